// Every caption of every window fits its control, in the program's own font: the walk opens each
// window on a real archive, as the user meets it, and measures each label, button, check box,
// option button, frame title and locked caption box that is shown.

#include "shared/ui/CarattereProgramma.h"
#include "shared/ui/Controlli.h"
#include "shared/ui/PulsanteACapo.h"
#include "support/MainDiProva.h"
#include "support/ProvaSulleFinestre.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTextDocument>
#include <QtTest>

#include <algorithm>
#include <optional>

namespace {

// What a caption needs and the room its control draws it in, in pixels. The height counts only
// for a caption of several lines, where a line can be lost: one line is centred, and the ink of
// its letters stays inside where the font's full line height would not.
struct Spazio {
    QString testo;
    QSize serve;
    QSize ha;
    bool righe = false; // laid out on several lines

    bool entra() const
    {
        return serve.width() <= ha.width() && (!righe || serve.height() <= ha.height());
    }
};

// A label draws its text in its contents less its margin, and less its indent on the side the
// text is aligned to (a framed label with no indent set takes half an "x").
QRect areaEtichetta(const QLabel &l)
{
    const int m = l.margin();
    QRect area = l.contentsRect().adjusted(m, m, -m, -m);
    int rientro = l.indent();
    if (rientro < 0 && l.frameWidth() > 0)
        rientro = l.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - m;
    if (rientro > 0) {
        const Qt::Alignment a = QStyle::visualAlignment(l.layoutDirection(), l.alignment());
        if (a & Qt::AlignLeft)
            area.setLeft(area.left() + rientro);
        if (a & Qt::AlignRight)
            area.setRight(area.right() - rientro);
        if (a & Qt::AlignTop)
            area.setTop(area.top() + rientro);
        if (a & Qt::AlignBottom)
            area.setBottom(area.bottom() - rientro);
    }
    return area;
}

std::optional<Spazio> spazioEtichetta(const QLabel &l)
{
    if (l.text().isEmpty() || !l.pixmap().isNull())
        return std::nullopt;
    const QRect area = areaEtichetta(l);
    const bool ricco = l.textFormat() == Qt::RichText ||
                       (l.textFormat() == Qt::AutoText && Qt::mightBeRichText(l.text()));
    if (ricco) {
        QTextDocument documento;
        documento.setDocumentMargin(0);
        documento.setDefaultFont(l.font());
        documento.setHtml(l.text());
        if (l.wordWrap())
            documento.setTextWidth(area.width());
        return Spazio{l.text(), documento.size().toSize(), area.size(), true};
    }
    // As the label lays its text out: wrapped at its width when it wraps, so what a wrapped
    // caption may run out of is height.
    const int modo = int(l.alignment()) | (l.wordWrap() ? Qt::TextWordWrap : 0);
    const QRect serve = l.fontMetrics().boundingRect(area, modo, l.text());
    return Spazio{l.text(), serve.size(), area.size(),
                  l.wordWrap() || l.text().contains(QLatin1Char('\n'))};
}

// A button's caption (with its picture, 4 pixels apart, when it has one) in the area of the
// button the style draws its caption in, which also clips it: inside the frame for a push
// button, right of the indicator and its spacing for a check box or an option button. The
// button's size hint would not do: the style asks a minimum width of every push button with a
// caption, wider than a "+" needs, and it is the caption that must fit, not the hint. The
// program's push buttons break a long caption into lines: those lines are what must fit.
std::optional<Spazio> spazioPulsante(const QAbstractButton &b)
{
    if (b.text().isEmpty())
        return std::nullopt;
    QStyleOptionButton opzione;
    opzione.initFrom(&b);
    opzione.text = b.text();
    opzione.icon = b.icon();
    opzione.iconSize = b.iconSize();
    QStyle::SubElement parte = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox *>(&b)) {
        parte = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton *>(&b)) {
        parte = QStyle::SE_RadioButtonContents;
    } else if (const auto *p = qobject_cast<const QPushButton *>(&b)) {
        if (p->autoDefault())
            opzione.features |= QStyleOptionButton::AutoDefaultButton;
        if (p->isDefault())
            opzione.features |= QStyleOptionButton::DefaultButton;
        if (p->isFlat())
            opzione.features |= QStyleOptionButton::Flat;
    }
    const QRect area = b.style()->subElementRect(parte, &opzione, &b);
    QString disegnata = b.text();
    if (qobject_cast<const PulsanteACapo *>(&b) && b.icon().isNull())
        disegnata = PulsanteACapo::righe(disegnata, b.font(), area.width());
    QSize serve = b.fontMetrics().size(Qt::TextShowMnemonic, disegnata);
    if (!b.icon().isNull())
        serve = QSize(serve.width() + b.iconSize().width() + 4,
                      std::max(serve.height(), b.iconSize().height()));
    return Spazio{b.text(), serve, area.size(), disegnata.contains(QLatin1Char('\n'))};
}

// A frame's title, where the style places it: it must end inside the frame.
std::optional<Spazio> spazioTitolo(const QGroupBox &g)
{
    if (g.title().isEmpty())
        return std::nullopt;
    QStyleOptionGroupBox opzione;
    opzione.initFrom(&g);
    opzione.text = g.title();
    opzione.lineWidth = 1;
    opzione.textAlignment = g.alignment();
    opzione.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (g.isCheckable())
        opzione.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (g.isFlat())
        opzione.features |= QStyleOptionFrame::Flat;
    const QRect titolo =
        g.style()->subControlRect(QStyle::CC_GroupBox, &opzione, QStyle::SC_GroupBoxLabel, &g);
    return Spazio{g.title(), QSize(titolo.right() + 1, titolo.bottom() + 1), g.size()};
}

// A locked text box that takes no focus is a caption to the user. A line edit draws its text
// in its contents less its text margins and 2 pixels each side.
std::optional<Spazio> spazioCasellaDidascalia(const QLineEdit &e)
{
    if (!e.isReadOnly() || e.focusPolicy() != Qt::NoFocus || e.text().isEmpty())
        return std::nullopt;
    QStyleOptionFrame opzione;
    opzione.initFrom(&e);
    opzione.lineWidth = e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    opzione.state |= QStyle::State_Sunken | QStyle::State_ReadOnly;
    constexpr int MargineOrizzontale = 2;
    const QRect area = e.style()
                           ->subElementRect(QStyle::SE_LineEditContents, &opzione, &e)
                           .marginsRemoved(e.textMargins())
                           .adjusted(MargineOrizzontale, 0, -MargineOrizzontale, 0);
    return Spazio{e.text(), e.fontMetrics().size(0, e.text()), area.size()};
}

std::optional<Spazio> spazioDidascalia(const QWidget &c)
{
    if (const auto *e = qobject_cast<const QLineEdit *>(&c))
        return spazioCasellaDidascalia(*e);
    if (const auto *l = qobject_cast<const QLabel *>(&c))
        return spazioEtichetta(*l);
    if (const auto *b = qobject_cast<const QAbstractButton *>(&c))
        return spazioPulsante(*b);
    if (const auto *g = qobject_cast<const QGroupBox *>(&c))
        return spazioTitolo(*g);
    return std::nullopt;
}

struct Misure {
    int didascalie = 0;   // captions measured
    QStringList tagliate; // one line for each that does not fit or is not in the program's family
};

Misure misuraDidascalie(QWidget &finestra)
{
    finestra.ensurePolished();
    Misure m;
    QStringList &tagliate = m.tagliate;
    for (QWidget *c : finestra.findChildren<QWidget *>()) {
        if (!c->isVisibleTo(&finestra))
            continue;
        const std::optional<Spazio> s = spazioDidascalia(*c);
        if (!s)
            continue;
        ++m.didascalie;
        const QString chi = QStringLiteral("%1 \"%2\"").arg(c->objectName(), s->testo);
        const QString famiglia = QFontInfo(c->font()).family();
        if (famiglia != FamigliaPredefinita)
            tagliate.append(QStringLiteral("%1: drawn in %2").arg(chi, famiglia));
        if (!s->entra())
            tagliate.append(QStringLiteral("%1: needs %2 x %3, has %4 x %5")
                                .arg(chi)
                                .arg(s->serve.width())
                                .arg(s->serve.height())
                                .arg(s->ha.width())
                                .arg(s->ha.height()));
    }
    return m;
}

} // namespace

class TestDidascalie : public ProvaSulleFinestre {
    Q_OBJECT

private slots:
    // The captions below are measured in the font the user sees only if it is the one asked
    // for: a missing family would be replaced without a word, and every width with it.
    void theProgramsFontIsInstalledAndSizedInTwipPixels()
    {
        QWidget w;
        const QFontInfo carattere(w.font());
        QCOMPARE(carattere.family(), FamigliaPredefinita);
        // 8 points at 96 dots an inch, the resolution twips are turned into pixels at.
        QCOMPARE(carattere.pixelSize(), 11);
        QCOMPARE(QFontInfo(arial(9)).family(), FamigliaPredefinita);
    }

    void everyShownCaptionFitsItsControl_data() { FinestreDelProgramma::righe(); }
    void everyShownCaptionFitsItsControl()
    {
        QFETCH(int, finestra);
        QWidget &f = m_finestre->apri(finestra);
        const Misure m = misuraDidascalie(f);
        QVERIFY(m.didascalie > 0);
        // One line each, whole: a failure message of Qt Test is cut at its first thousand bytes.
        for (const QString &t : m.tagliate)
            qWarning("%s", qPrintable(t));
        QVERIFY2(m.tagliate.isEmpty(),
                 qPrintable(QStringLiteral("%1 captions do not fit").arg(m.tagliate.size())));
    }
};

CONTABRIO_QTEST_MAIN(TestDidascalie)
#include "tst_didascalie.moc"
