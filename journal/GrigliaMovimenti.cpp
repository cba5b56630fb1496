/*
 * Lets the base table view handle clicks and keys first, then emits selChange when the user's
 * action picked a cell or moved the current one.
 */
#include "GrigliaMovimenti.h"

#include <QMouseEvent>

GrigliaMovimenti::GrigliaMovimenti(QWidget *genitore)
    : QTableView(genitore)
{
}

void GrigliaMovimenti::mousePressEvent(QMouseEvent *evento)
{
    QTableView::mousePressEvent(evento);
    // A click on empty space, or with any other button, emits nothing.
    if (evento->button() == Qt::LeftButton && indexAt(evento->position().toPoint()).isValid())
        emit selChange();
}

void GrigliaMovimenti::keyPressEvent(QKeyEvent *evento)
{
    const QModelIndex prima = currentIndex();
    QTableView::keyPressEvent(evento);
    // A key that leaves the current cell where it was emits nothing.
    if (currentIndex() != prima && currentIndex().isValid())
        emit selChange();
}
