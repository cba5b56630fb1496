/*
 * Paints a journal page with QPainter in tenths of a millimetre, which a small helper converts to
 * device pixels, so the same layout fits any printer or preview resolution. The entry point draws
 * the header on the first page only. On every page it then draws a grey band of column heads and
 * the rows, shading every second row. On the last page it adds the totals, and every page gets the
 * footer. The column list is rebuilt for each page from the record's captions and ties each column
 * to a row member by pointer-to-member, so heads and cells share order and widths.
 */
#include "PittoreGiornale.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace I = Impaginazione;

namespace {

// The page's own unit, a tenth of a millimetre, in the device's pixels.
class Foglio {
public:
    explicit Foglio(QPainter &p)
        : m_p(p)
        , m_scala(p.device()->logicalDpiY() / 254.0)
    {
    }

    QRectF r(double x, double y, double w, double h) const
    {
        return {x * m_scala, y * m_scala, w * m_scala, h * m_scala};
    }

    void testo(const QRectF &dove, const QString &t, const QFont &f,
               Qt::Alignment allineamento = Qt::AlignLeft) const
    {
        m_p.setFont(f);
        // Cut to the room there is, never wrapped: every row keeps its height.
        const QString corto =
            QFontMetricsF(f, m_p.device()).elidedText(t, Qt::ElideRight, dove.width());
        // Vertical centring and a single line are always added to whatever horizontal alignment
        // the caller passes.
        m_p.drawText(dove, int(allineamento | Qt::AlignVCenter | Qt::TextSingleLine), corto);
    }

    void linea(double x1, double y, double x2) const
    {
        m_p.drawLine(QPointF(x1 * m_scala, y * m_scala), QPointF(x2 * m_scala, y * m_scala));
    }

    QPainter &p() const { return m_p; }

private:
    // Borrowed reference: a Foglio must not outlive the painter it was built on.
    QPainter &m_p;
    double m_scala;
};

QFont carattere(double punti, bool grassetto = false)
{
    // Asks for Arial with a sans-serif hint, so a system without it falls back to another
    // sans-serif face.
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(punti);
    f.setBold(grassetto);
    return f;
}

struct ColonnaStampa {
    QString didascalia;
    int larghezza;
    // The row member this column prints, read as row.*campo when the cells are painted.
    QString RigaReport::*campo;
    bool importo;
};

std::vector<ColonnaStampa> colonne(const RecordStampa &r)
{
    // The competence-date column appears only when its caption is non-empty.
    const bool competenza = !r.didascalie[5].isEmpty();
    // Widths are in page units; with the competence column the description gives up 200, so both
    // layouts total 2770 and the right edge stays put.
    std::vector<ColonnaStampa> c{
        {r.didascalie[0], 200, &RigaReport::data, false},
        {r.didascalie[1], competenza ? 700 : 900, &RigaReport::descrizione, false},
        {r.didascalie[2], 300, &RigaReport::tipo, false},
        {r.didascalie[3], 400, &RigaReport::soggetto, false},
        {r.didascalie[4], 350, &RigaReport::tipologiaConto, false},
    };
    if (competenza)
        c.push_back({r.didascalie[5], 200, &RigaReport::dataCompetenza, false});
    c.push_back({r.didascalie[6], 310, &RigaReport::dare, true});
    c.push_back({r.didascalie[7], 310, &RigaReport::avere, true});
    return c;
}

// "Caption: value" for each filter the print was made under: the period and the reference
// year on one line, the lists, the income or expense ticks and the visibility on the next.
QStringList valoriFiltro(const ContenutoReport &c)
{
    // Index 0 is the date caption and 5 the competence-date caption, in RecordStampa order.
    const auto &d = c.record.didascalie;
    QStringList righe;
    const auto intervallo = [](const QString &nome, const QString &da, const QString &a) {
        if (da.isEmpty() && a.isEmpty())
            return QString();
        // An empty caption falls back to "Periodo"; e.g. caption "Data" with only a start "01/01"
        // gives "Data dal 01/01".
        QString t = nome.isEmpty() ? QStringLiteral("Periodo") : nome;
        if (!da.isEmpty())
            t += QStringLiteral(" dal ") + da;
        if (!a.isEmpty())
            t += QStringLiteral(" al ") + a;
        return t;
    };
    const auto voce = [](const QString &nome, const QString &valore) {
        return valore.isEmpty() ? QString() : nome + QStringLiteral(": ") + valore;
    };
    const FiltriFormula &f = c.filtri;
    QString visibilita;
    // Stays empty when the filter says nothing about hidden movements, so no visibility entry is
    // printed.
    if (f.nascosti)
        visibilita = *f.nascosti ? QStringLiteral("Nascosti") : QStringLiteral("Visibili");
    QStringList periodo{
        voce(QStringLiteral("Anno di Rif."), f.anno ? QString::number(*f.anno) : QString()),
        intervallo(d[0], c.parametro("Dadata"), c.parametro("adata")),
        intervallo(d[5], c.parametro("DaDataCom"), c.parametro("aDataCom"))};
    QStringList liste{voce(d[2], c.parametro("Tipo")),
                      voce(d[3], c.parametro("soggetto")),
                      voce(d[4], c.parametro("Tipologia")),
                      f.conEntrate ? QStringLiteral("Solo Entrate") : QString(),
                      f.conUscite ? QStringLiteral("Solo Uscite") : QString(),
                      voce(QStringLiteral("Movimenti"), visibilita)};
    // Dropping empty entries keeps an unused group from printing a blank line and keeps separators
    // from doubling.
    periodo.removeAll(QString());
    liste.removeAll(QString());
    for (const QStringList &parti : {periodo, liste})
        if (!parti.isEmpty())
            righe.append(parti.join(QStringLiteral("    ")));
    return righe;
}

void testata(const Foglio &f, const ContenutoReport &c)
{
    const double alto = I::Margine;
    double sinistra = I::Margine;
    // Logo and company lines show only when this parameter is exactly "1"; the title and the
    // filters print either way.
    if (c.parametro("VisualizzaLogoIntestazione") == QLatin1String("1")) {
        const RecordStampa &r = c.record;
        if (r.mostraLogo && !r.logo.isNull()) {
            // The logo is fitted into 600 × 250 units keeping its proportions, anchored top-left.
            const QRectF box = f.r(I::Margine, alto, 600, 250);
            QSizeF dim = r.logo.size();
            dim.scale(box.size(), Qt::KeepAspectRatio);
            f.p().drawImage(QRectF(box.topLeft(), dim), r.logo);
            // The company lines then start 50 units right of the logo box.
            sinistra += 650;
        }
        if (r.mostraIntestazione) {
            // The first line, the company name, is 11-point bold; the others are 8-point, 50 units
            // apart.
            for (qsizetype i = 0; i < r.azienda.size(); ++i)
                f.testo(f.r(sinistra, alto + 50 * double(i), 1500, 50), r.azienda[i],
                        carattere(i == 0 ? 11 : 8, i == 0));
        }
    }
    f.testo(f.r(I::Larghezza - I::Margine - 900, alto, 900, 60), QStringLiteral("MOVIMENTI"),
            carattere(12, true), Qt::AlignRight);
    const QStringList filtri = valoriFiltro(c);
    // Filter lines start 290 units down, just below the 250-unit logo box.
    for (qsizetype i = 0; i < filtri.size(); ++i)
        f.testo(f.r(I::Margine, alto + 290 + 50 * double(i), I::Larghezza - 2 * I::Margine, 50),
                filtri[i], carattere(8));
}

void totali(const Foglio &f, const ContenutoReport &c, double alto)
{
    const double destra = I::Larghezza - I::Margine;
    const auto &d = c.record.didascalie;
    // A rule 15 units under the last row, then three right-aligned lines at 30, 80 and 130 units
    // below it.
    f.linea(I::Margine, alto + 15, destra);
    const QFont grassetto = carattere(8, true);
    const QString righe[] = {
        QStringLiteral("N° movimenti: ") + QString::number(c.movimenti),
        QStringLiteral("Totale ") + d[6] + QStringLiteral(": ") + c.totaleUscite +
            QStringLiteral("    Totale ") + d[7] + QStringLiteral(": ") + c.totaleEntrate,
        c.parametro("TotDifferenza"),
    };
    for (int i = 0; i < 3; ++i)
        f.testo(f.r(I::Margine, alto + 30 + 50 * i, destra - I::Margine, 50), righe[i], grassetto,
                Qt::AlignRight);
}

} // namespace

void DisegnaPaginaGiornale(QPainter &pittore, const ContenutoReport &c,
                           const std::vector<RigaReport> &righe, const PosizionePagina &pos)
{
    const Foglio f(pittore);
    // Saved before any pen or font change and restored at the end, so the caller gets its painter
    // state back.
    pittore.save();
    pittore.setPen(Qt::black);
    const bool prima = pos.pagina == 0;
    if (prima)
        testata(f, c);

    const std::vector<ColonnaStampa> col = colonne(c.record);
    // Only the first page leaves room for the header; later pages start their column heads at the
    // margin.
    const double alto = I::Margine + (prima ? I::Testata : 0);
    const double destra = I::Larghezza - I::Margine;
    pittore.fillRect(f.r(I::Margine, alto, destra - I::Margine, I::IntestazioneColonne),
                     QColor(220, 220, 220));
    double x = I::Margine;
    for (const ColonnaStampa &k : col) {
        f.testo(f.r(x + 10, alto, k.larghezza - 20, I::IntestazioneColonne), k.didascalia,
                carattere(7, true), k.importo ? Qt::AlignRight : Qt::AlignLeft);
        x += k.larghezza;
    }

    const QFont normale = carattere(7);
    double y = alto + I::IntestazioneColonne;
    // y grows one row height per row, so after the loop it is the bottom of the last row, where
    // the totals begin.
    for (size_t i = 0; i < righe.size(); ++i, y += I::Riga) {
        // Odd indices, the second, fourth and so on of each page, get the light band.
        if (i % 2 == 1)
            pittore.fillRect(f.r(I::Margine, y, destra - I::Margine, I::Riga),
                             QColor(242, 242, 242));
        x = I::Margine;
        for (const ColonnaStampa &k : col) {
            // Each cell's text is inset 10 units from both column edges.
            f.testo(f.r(x + 10, y, k.larghezza - 20, I::Riga), righe[i].*k.campo, normale,
                    k.importo ? Qt::AlignRight : Qt::AlignLeft);
            x += k.larghezza;
        }
    }
    if (pos.ultima)
        totali(f, c, y);

    // The footer sits at a fixed height from the bottom whatever the row count.
    const double piede = I::Altezza - I::Margine - I::Piede;
    f.linea(I::Margine, piede + 10, destra);
    // The date is the one stored when the report was opened, not the painting time.
    f.testo(f.r(I::Margine, piede + 20, 1000, 50), c.data.toString(QStringLiteral("dd/MM/yyyy")),
            carattere(7));
    f.testo(f.r(destra - 1000, piede + 20, 1000, 50), TestoPagina(pos.pagina, pos.numeroPagine),
            carattere(7), Qt::AlignRight);
    pittore.restore();
}
