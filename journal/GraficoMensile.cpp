/*
 * Draws the monthly chart in a Qt chart view. Each change of data or kind clears the series and
 * rebuilds them on one fixed pair of axes, then fits the value scale to all of them. For the 3D
 * kinds, drawBackground paints a darker slanted face behind every bar and every line segment,
 * placing it by mapping chart values to scene points, so the chart's own backgrounds stay off to
 * keep those faces visible. immagine() completes any pending layout before it grabs the widget.
 */
#include "GraficoMensile.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCoreApplication>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPolygonF>
#include <QValueAxis>

#include <algorithm>

namespace {

// sposta adds this to x and takes it from y, because screen y grows downward.
constexpr qreal Profondita = 8; // pixels, up and to the right
// Factor for QColor::darker: the brightness is divided by 1.6, so a channel at 255 drops to about
// 159.
constexpr int ScurimentoProfondita = 160;

bool treD(TipoGrafico t)
{
    return t == TipoGrafico::Isogramma3D || t == TipoGrafico::Linee3D;
}

bool aBarre(TipoGrafico t)
{
    return t == TipoGrafico::Isogramma || t == TipoGrafico::Isogramma3D;
}

// The value axis spans every value and zero; without values, a plain 0 to 1.
void impostaScala(QValueAxis &asse, const DatiGrafico &dati)
{
    // Both ends start at zero, so zero is always on the axis: values from 3 to 9 give a range of 0
    // to 9 before rounding.
    double minimo = 0, massimo = 0;
    for (const SerieMensile &s : dati.serie) {
        // A missing series adds nothing to the range.
        if (!s)
            continue;
        // A series that is present must hold values, because both iterators are dereferenced.
        const auto [mi, ma] = std::minmax_element(s->begin(), s->end());
        minimo = std::min(minimo, *mi);
        massimo = std::max(massimo, *ma);
    }
    // When every value is zero, or there are none, the range would be 0 to 0; it becomes 0 to 1.
    if (minimo == massimo)
        massimo = minimo + 1;
    asse.setRange(minimo, massimo);
    // This may widen both ends to reach round tick steps.
    asse.applyNiceNumbers();
}

QPointF sposta(const QPointF &p)
{
    // For example, (50, 100) becomes (58, 92).
    return p + QPointF(Profondita, -Profondita);
}

} // namespace

GraficoMensile::GraficoMensile(QWidget *genitore)
    : QChartView(genitore)
{
    setRenderHint(QPainter::Antialiasing);
    // The depth is painted under the series, so nothing of the chart may paint over it.
    chart()->setBackgroundVisible(false);
    chart()->setPlotAreaBackgroundVisible(false);
    chart()->legend()->setAlignment(Qt::AlignBottom);
    // With an Italian locale and localized numbers, the axis labels use Italian separators.
    chart()->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    chart()->setLocalizeNumbers(true);
    // One pair of axes for the chart's life: the series change, the axes stay.
    m_mesi = new QBarCategoryAxis(chart());
    m_mesi->append(EtichetteMesi());
    m_valori = new QValueAxis(chart());
    chart()->addAxis(m_mesi, Qt::AlignBottom);
    chart()->addAxis(m_valori, Qt::AlignLeft);
    // An empty chart already gets its series and legend entries.
    ricostruisci();
}

QColor GraficoMensile::coloreSerie(int k)
{
    static const QColor colori[SerieGrafico] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    // The index is clamped: a negative k gets the first colour, and a k past the end gets the
    // last.
    return colori[std::clamp(k, 0, SerieGrafico - 1)];
}

void GraficoMensile::impostaDati(const DatiGrafico &dati, const QStringList &colonne)
{
    m_dati = dati;
    m_colonne = colonne;
    ricostruisci();
}

void GraficoMensile::impostaTipo(TipoGrafico tipo)
{
    // Choosing the same kind again does not remove and re-create the series.
    if (tipo == m_tipo)
        return;
    m_tipo = tipo;
    ricostruisci();
}

void GraficoMensile::mostraLegenda(bool visibile)
{
    chart()->legend()->setVisible(visibile);
}

QImage GraficoMensile::immagine()
{
    // The chart lays out its axes and legend on a posted request: a picture taken right after a
    // redraw would show the previous scale.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // grab() renders the widget at the screen's resolution.
    return grab().toImage();
}

void GraficoMensile::ricostruisci()
{
    QChart &c = *chart();
    // The series are removed, but the axes stay because they belong to the chart.
    c.removeAllSeries();
    QBarCategoryAxis *mesi = m_mesi;
    QValueAxis *valori = m_valori;

    // When there are fewer column names than series, the later series have no name but still get a
    // legend entry.
    const auto nome = [this](int k) { return k < m_colonne.size() ? m_colonne[k] : QString(); };
    if (aBarre(m_tipo)) {
        // One bar series with one set per column, so the sets stand side by side within each
        // month.
        auto *barre = new QBarSeries(&c);
        for (int k = 0; k < SerieGrafico; ++k) {
            auto *insieme = new QBarSet(nome(k), barre);
            insieme->setColor(coloreSerie(k));
            // The border uses the same darkening as the depth, so the front edge matches its side
            // faces.
            insieme->setBorderColor(coloreSerie(k).darker(ScurimentoProfondita));
            if (const SerieMensile &s = m_dati.serie[std::size_t(k)])
                for (double v : *s)
                    insieme->append(v);
            barre->append(insieme);
        }
        c.addSeries(barre);
        barre->attachAxis(mesi);
        barre->attachAxis(valori);
    } else {
        // One line series per column; x runs over the month indexes 0 to MesiGrafico-1, which are
        // the category positions.
        for (int k = 0; k < SerieGrafico; ++k) {
            auto *linea = new QLineSeries(&c);
            linea->setName(nome(k));
            linea->setPen(QPen(coloreSerie(k), 2));
            // A present series is read by index, so it must hold MesiGrafico values.
            if (const SerieMensile &s = m_dati.serie[std::size_t(k)])
                for (int m = 0; m < MesiGrafico; ++m)
                    linea->append(m, (*s)[std::size_t(m)]);
            c.addSeries(linea);
            linea->attachAxis(mesi);
            linea->attachAxis(valori);
        }
    }
    // Attaching a series fits the axis to it; the scale is set once all are attached.
    impostaScala(*valori, m_dati);
    // The viewport is repainted so that drawBackground draws the depth for the new series.
    viewport()->update();
}

void GraficoMensile::drawBackground(QPainter *pittore, const QRectF &area)
{
    // Filling with white replaces the chart background that was hidden.
    pittore->fillRect(area, Qt::white);
    if (treD(m_tipo))
        disegnaProfondita(*pittore);
}

void GraficoMensile::disegnaProfondita(QPainter &pittore)
{
    QChart &c = *chart();
    // Maps a value to its position on the series' axes, then into scene coordinates, which is
    // where drawBackground paints.
    const auto punto = [&c](const QPointF &valore, QAbstractSeries *serie) {
        return c.mapToScene(c.mapToPosition(valore, serie));
    };
    // save() and restore() keep this pen and brush out of any later painting.
    pittore.save();
    pittore.setPen(Qt::NoPen);
    for (QAbstractSeries *serie : c.series()) {
        if (auto *barre = qobject_cast<QBarSeries *>(serie)) {
            // Where the bars series lays its bars: each category's group is barWidth wide,
            // shared evenly by the sets.
            const qreal larghezza = barre->barWidth();
            const qreal n = qreal(barre->count());
            for (int k = 0; k < barre->count(); ++k) {
                QBarSet &insieme = *barre->barSets().at(k);
                pittore.setBrush(insieme.color().darker(ScurimentoProfondita));
                for (int m = 0; m < insieme.count(); ++m) {
                    // Example: with barWidth 0.5, two sets and month 3, set 0 spans 2.75 to 3.0
                    // and set 1 spans 3.0 to 3.25.
                    const qreal sinistra = m - larghezza / 2 + k / n * larghezza;
                    const qreal destra = m - larghezza / 2 + (k + 1) / n * larghezza;
                    // The front face runs from the bar's value down to zero; normalized() makes
                    // negative bars work too.
                    const QRectF fronte =
                        QRectF(punto({sinistra, insieme.at(m)}, barre), punto({destra, 0}, barre))
                            .normalized();
                    // One hexagon covers the top face and the right side; the bar itself, painted
                    // on top, hides the part of it behind the front face.
                    pittore.drawPolygon(QPolygonF{
                        fronte.topLeft(), sposta(fronte.topLeft()), sposta(fronte.topRight()),
                        sposta(fronte.bottomRight()), fronte.bottomRight(), fronte.topRight()});
                }
            }
        } else if (auto *linea = qobject_cast<QLineSeries *>(serie)) {
            pittore.setBrush(linea->pen().color().darker(ScurimentoProfondita));
            const QList<QPointF> punti = linea->points();
            // Each pair of neighbouring points gives a parallelogram; a series with fewer than two
            // points draws nothing.
            for (qsizetype i = 0; i + 1 < punti.size(); ++i) {
                const QPointF a = punto(punti[i], linea);
                const QPointF b = punto(punti[i + 1], linea);
                pittore.drawPolygon(QPolygonF{a, b, sposta(b), sposta(a)});
            }
        }
    }
    pittore.restore();
}
