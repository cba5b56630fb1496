#pragma once

#include "DatiGrafico.h"

#include <QChartView>
#include <QImage>
#include <QStringList>

class QBarCategoryAxis;
class QValueAxis;

// The monthly chart `Grafico`: the twelve months along the bottom, one series per column of
// the data, in the colours of the comparison rows (red, green, blue, yellow). Bars or lines; the
// "3D" kinds give every bar and every line a darker depth drawn up and to the right behind it.
//
// An empty series takes no value but keeps its place and its entry in the legend.
class GraficoMensile : public QChartView {
    Q_OBJECT

public:
    explicit GraficoMensile(QWidget *genitore = nullptr);

    // The data and the column labels (the series' names in the legend).
    void impostaDati(const DatiGrafico &dati, const QStringList &colonne);
    void impostaTipo(TipoGrafico tipo);
    TipoGrafico tipo() const { return m_tipo; }
    void mostraLegenda(bool visibile);

    // The chart as it shows, at the screen's resolution.
    QImage immagine();

    static QColor coloreSerie(int k);

protected:
    void drawBackground(QPainter *pittore, const QRectF &area) override;

private:
    void ricostruisci();
    void disegnaProfondita(QPainter &pittore);

    QBarCategoryAxis *m_mesi = nullptr;
    QValueAxis *m_valori = nullptr;
    DatiGrafico m_dati;
    QStringList m_colonne;
    TipoGrafico m_tipo = TipoGrafico::Isogramma;
};
