#pragma once

#include <QTableView>

// The view of the journal grid `RigheArt`. It tells the window when the user moves the current
// cell, by a click on a cell or by a key, apart from the moves the window's own code makes.
class GrigliaMovimenti final : public QTableView {
    Q_OBJECT

public:
    explicit GrigliaMovimenti(QWidget *genitore = nullptr);

signals:
    // The user chose a cell: every click on one, also on the cell already current, and every key
    // that moved the current cell.
    void selChange();

protected:
    void mousePressEvent(QMouseEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
};
