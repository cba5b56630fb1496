// The panels of the configuration window and their controls, placed in twips.

#include "F_Configurazioni.h"

#include "shared/ui/Controlli.h"
#include "shared/ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Heights shared by every panel, in twips, so that rows line up. A label is centred on the box
// beside it: a box at 390 with height 315 and a label at 420 with height 255 both have their
// middle at 547.5.
constexpr int AltezzaCasella = 315;
constexpr int AltezzaPulsante = 420;
constexpr int AltezzaEtichetta = 255;

// Colours are kept as plain integers with a zero top byte. Each one becomes a QColor only through
// coloreBgr, which every use in this file calls.
constexpr unsigned int Bianco = 0x00FFFFFF;
constexpr unsigned int AzzurroChiaro = 0x00FFC0C0;
constexpr unsigned int RosaRipristino = 0x00C0C0FF;
constexpr unsigned int GialloChiaro = 0x0080FFFF;
constexpr unsigned int GrigioScuro = 0x00404040;
constexpr unsigned int GrigioBarra = 0x00808080;

// The box is parented to genitore, so Qt deletes it with the panel. Tab moves focus instead of
// inserting a tab character, which lets m_percorsoBackup take part in the order set by
// impostaOrdineTabulazione.
QPlainTextEdit *casellaMultiriga(QWidget &genitore, const QString &nome, const QRect &posto)
{
    auto *c = new QPlainTextEdit(&genitore);
    nomina(*c, nome);
    c->setGeometry(posto);
    c->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    c->setTabChangesFocus(true);
    return c;
}

// A combo box whose text comes from its list: what is typed is discarded by its key handler.
QComboBox *elencoStampanti(QWidget &genitore, const QString &nome, int lunghezza,
                           const QRect &posto)
{
    auto *c = new QComboBox(&genitore);
    nomina(*c, nome);
    // QComboBox::lineEdit() is null while the combo box is not editable, so the length limit below
    // can only be set after rendiModificabile.
    rendiModificabile(*c);
    c->lineEdit()->setMaxLength(lunghezza);
    c->setGeometry(posto);
    return c;
}

} // namespace

// The box is registered in m_caselle under the same name that gives its column length.
// impostaOrdineTabulazione later looks the boxes up by these names, so a box must be built here
// before the tab order is set.
QLineEdit *F_Configurazioni::casellaColonna(QWidget &pannello, const QString &nome,
                                            const QRect &posto)
{
    auto *c = new QLineEdit(&pannello);
    nomina(*c, nome);
    c->setGeometry(posto);
    // Only what the column holds can be typed, so a save never meets a text too long.
    c->setMaxLength(LunghezzaMassima(nome));
    m_caselle.insert(nome, c);
    return c;
}

// Labels sit in a column from x=120 that is 1380 wide and ends at 1500. Boxes start at x=1560,
// leaving a 60-twip gap. Rows step by 360 twips. On a shared row the gaps are also 60: Cap spans
// 1560 to 2340, Comune 2400 to 5040 and Provincia 5100 to 5640, ending 120 inside the panel's 5760
// width.
void F_Configurazioni::costruisciIntestazione()
{
    QGroupBox &p = *conDidascalia<QGroupBox>(*this, QStringLiteral("PannelloIntestazione"),
                                             QStringLiteral("Intestazione Azienda"),
                                             inTwip(120, 120, 5760, 2520));
    const int x = 1560;
    etichetta(p, QStringLiteral("EtichettaRagSociale"), QStringLiteral("Rag. Sociale:"),
              inTwip(120, 420, 1380, AltezzaEtichetta));
    casellaColonna(p, QStringLiteral("RagSociale"), inTwip(x, 390, 4080, AltezzaCasella));
    etichetta(p, QStringLiteral("EtichettaIndirizzo"), QStringLiteral("Indirizzo/N°:"),
              inTwip(120, 780, 1380, AltezzaEtichetta));
    casellaColonna(p, QStringLiteral("Indirizzo"), inTwip(x, 750, 4080, AltezzaCasella));
    etichetta(p, QStringLiteral("EtichettaCapComune"), QStringLiteral("Cap/Comune/Pr:"),
              inTwip(120, 1140, 1380, AltezzaEtichetta));
    casellaColonna(p, QStringLiteral("Cap"), inTwip(x, 1110, 780, AltezzaCasella));
    casellaColonna(p, QStringLiteral("Comune"), inTwip(2400, 1110, 2640, AltezzaCasella));
    casellaColonna(p, QStringLiteral("Provincia"), inTwip(5100, 1110, 540, AltezzaCasella));
    etichetta(p, QStringLiteral("EtichettaPiva"), QStringLiteral("P.Iva/Cod.Fis.:"),
              inTwip(120, 1500, 1380, AltezzaEtichetta));
    casellaColonna(p, QStringLiteral("Piva"), inTwip(x, 1470, 1980, AltezzaCasella));
    casellaColonna(p, QStringLiteral("CodiceFiscale"), inTwip(3600, 1470, 2040, AltezzaCasella));
    etichetta(p, QStringLiteral("EtichettaTelFax"), QStringLiteral("Tel/Fax:"),
              inTwip(120, 1860, 1380, AltezzaEtichetta));
    casellaColonna(p, QStringLiteral("Tel"), inTwip(x, 1830, 1980, AltezzaCasella));
    casellaColonna(p, QStringLiteral("Fax"), inTwip(3600, 1830, 2040, AltezzaCasella));
    // The checkbox is kept in a member because the tab order needs it. Its bottom, at 2220 + 255 =
    // 2475, stays inside the panel's 2520 height.
    m_visualizzaIntestazione = conDidascalia<QCheckBox>(
        p, QStringLiteral("VisualizzaIntestazione"),
        QStringLiteral(" Visualizza Intestazione in Stampa"), inTwip(120, 2220, 4200, 255));
}

// The panel starts at y=2760, which is the header panel's 120 + 2520 plus a 120 gap. The buttons'
// column at x=3240 starts 240 twips right of the 2880-wide picture box.
void F_Configurazioni::costruisciLogo()
{
    QGroupBox &p =
        *conDidascalia<QGroupBox>(*this, QStringLiteral("PannelloLogo"),
                                  QStringLiteral("Scegli Logo: "), inTwip(120, 2760, 5760, 2520));
    m_logo = new QLabel(&p);
    nomina(*m_logo, QStringLiteral("Logo"));
    m_logo->setGeometry(inTwip(120, 300, 2880, 2100));
    m_logo->setFrameShape(QFrame::Box);
    m_logo->setScaledContents(true); // the picture stretched to the box
    m_command8 = pulsante(p, QStringLiteral("Command8"), QStringLiteral("Seleziona Immagine"),
                          inTwip(3240, 360, 2400, 450));
    m_command20 = pulsante(p, QStringLiteral("Command20"), QStringLiteral("Cancella Immagine"),
                           inTwip(3240, 900, 2400, 450));
    // The 480-twip height has room for about two label lines of 255. Word wrap lets the note use
    // both lines within its 2400 width.
    QLabel *nota = etichetta(p, QStringLiteral("EtichettaLogo"),
                             QStringLiteral("Immagine 800 x 600 pixel  JPG o BMP"),
                             inTwip(3240, 1440, 2400, 480));
    nota->setWordWrap(true);
    m_visualizzaLogo = conDidascalia<QCheckBox>(p, QStringLiteral("VisualizzaLogo"),
                                                QStringLiteral(" Visualizza Logo in Stampa"),
                                                inTwip(3240, 2040, 2400, 255));
}

// The panel starts at y=5400, which is the logo panel's 2760 + 2520 plus a 120 gap.
void F_Configurazioni::costruisciPassword()
{
    QGroupBox &p = *conDidascalia<QGroupBox>(*this, QStringLiteral("PannelloPassword"),
                                             QStringLiteral("Password Programma"),
                                             inTwip(120, 5400, 5760, 900));
    // The password box is not made by casellaColonna, so it is not put in m_caselle. It still
    // takes the "Password" column's length limit, and it joins the tab order directly through
    // m_password.
    m_password = new QLineEdit(&p);
    nomina(*m_password, QStringLiteral("Password"));
    m_password->setGeometry(inTwip(120, 390, 4080, AltezzaCasella));
    m_password->setMaxLength(LunghezzaMassima(QStringLiteral("Password")));
    // This is real text, not a placeholder. Password_GotFocus clears it and masks the echo as soon
    // as the box gains focus.
    m_password->setText(QStringLiteral("-----------------Inserisci password----------------"));
    m_command11 = pulsante(p, QStringLiteral("Command11"), QStringLiteral("Salva"),
                           inTwip(4320, 345, 1320, 405));
}

// The right-hand column starts at x=6000, which is the left panels' 120 + 5760 plus a 120 gap.
void F_Configurazioni::costruisciStampante()
{
    QGroupBox &p = *conDidascalia<QGroupBox>(*this, QStringLiteral("PannelloStampante"),
                                             QStringLiteral("Seleziona Stampante Predefinita"),
                                             inTwip(6000, 120, 5745, 780));
    m_prnDocs =
        elencoStampanti(p, QStringLiteral("prnDocs"), LunghezzaMassima(QStringLiteral("prnDocs")),
                        inTwip(120, 345, 5505, AltezzaCasella));
}

// The panel starts at y=1020, which is the printer panel's 120 + 780 plus 120. Its buttons sit at
// x=3840, which is 120 past the 3600-wide path box, and they step by 480: a 420-twip button plus a
// 60 gap.
void F_Configurazioni::costruisciBackup()
{
    QGroupBox &p =
        *conDidascalia<QGroupBox>(*this, QStringLiteral("PannelloBackup"), QStringLiteral("Backup"),
                                  inTwip(6000, 1020, 5745, 2280));
    m_percorsoBackup =
        casellaMultiriga(p, QStringLiteral("PercorsoBackup"), inTwip(120, 300, 3600, 900));
    impostaSfondo(*m_percorsoBackup, coloreBgr(AzzurroChiaro));
    impostaSuggerimento(*m_percorsoBackup,
                        QStringLiteral("DOPPIO CLICK PER IMPOSTARE IL PERCORSO"));
    m_command5 = pulsante(p, QStringLiteral("Command5"), QStringLiteral("Seleziona Percorso"),
                          inTwip(3840, 300, 1785, AltezzaPulsante));
    m_backup = pulsante(p, QStringLiteral("Backup"), QStringLiteral("Effettua Backup"),
                        inTwip(3840, 780, 1785, AltezzaPulsante));
    m_command3 = pulsante(p, QStringLiteral("Command3"), QStringLiteral("Ottimizza Archivio"),
                          inTwip(3840, 1260, 1785, AltezzaPulsante));
    // The checkbox at y=1320 sits just under the path box, which ends at 300 + 900 = 1200.
    m_salvataggioAutomatico = conDidascalia<QCheckBox>(
        p, QStringLiteral("SalvataggioAutomatico"),
        QStringLiteral("Abilita Salvataggio Automatico Archivi"), inTwip(120, 1320, 3600, 255));
}

// The panel runs from y=3420, which is 1020 + 2280 + 120, to 6720. That leaves 120 twips above the
// window buttons at 6840.
void F_Configurazioni::costruisciRipristino()
{
    QGroupBox &p = *conDidascalia<QGroupBox>(*this, QStringLiteral("PannelloRipristino"),
                                             QStringLiteral("Ripristino Backup Archivi "),
                                             inTwip(6000, 3420, 5745, 3300));
    m_command9 =
        pulsante(p, QStringLiteral("Command9"), QStringLiteral("Visualizza backup effettuati"),
                 inTwip(120, 300, 5505, AltezzaPulsante));
    m_list1 = new QListWidget(&p);
    nomina(*m_list1, QStringLiteral("List1"));
    m_list1->setGeometry(inTwip(120, 840, 3000, 2340));
    etichetta(p, QStringLiteral("EtichettaDataBackup"),
              QStringLiteral("Data del Backup selezionato"),
              inTwip(3240, 840, 2385, AltezzaEtichetta));
    m_dataBackup = new QLineEdit(&p);
    nomina(*m_dataBackup, QStringLiteral("DataBackup"));
    m_dataBackup->setGeometry(inTwip(3240, 1140, 2385, AltezzaCasella));
    m_ripristinaDb = pulsante(p, QStringLiteral("RipristinaDb"),
                              QStringLiteral("Ripristina Backup"), inTwip(3240, 1620, 2385, 600));
    // The restore button starts disabled. Its pink background sets it apart from the other
    // buttons.
    m_ripristinaDb->setEnabled(false);
    impostaSfondo(*m_ripristinaDb, coloreBgr(RosaRipristino));
}

// Both panels are hidden as soon as they are built. They cover the same rectangles as the header
// panel (120,120) and the printer panel (6000,120). Their boxes still go through casellaColonna,
// so they get column limits and entries in m_caselle. They are left out of the tab order.
void F_Configurazioni::costruisciPannelliNascosti()
{
    QGroupBox &banca = *conDidascalia<QGroupBox>(*this, QStringLiteral("PannelloBanca"),
                                                 QStringLiteral("Coordinate Bancarie"),
                                                 inTwip(120, 120, 5760, 1800));
    banca.hide();
    etichetta(banca, QStringLiteral("EtichettaBanca"), QStringLiteral("Banca:"),
              inTwip(120, 330, 1380, AltezzaEtichetta));
    casellaColonna(banca, QStringLiteral("Banca"), inTwip(1560, 300, 4080, AltezzaCasella));
    etichetta(banca, QStringLiteral("EtichettaCab"), QStringLiteral("Cab/Abi/Cin/CC:"),
              inTwip(120, 690, 1380, AltezzaEtichetta));
    // The bank codes share one row with 60-twip gaps: Cab 1560 to 2460, Abi 2520 to 3420, Cin 3480
    // to 3960 and CC 4020 to 5640.
    casellaColonna(banca, QStringLiteral("Cab"), inTwip(1560, 660, 900, AltezzaCasella));
    casellaColonna(banca, QStringLiteral("Abi"), inTwip(2520, 660, 900, AltezzaCasella));
    casellaColonna(banca, QStringLiteral("Cin"), inTwip(3480, 660, 480, AltezzaCasella));
    casellaColonna(banca, QStringLiteral("CC"), inTwip(4020, 660, 1620, AltezzaCasella));
    etichetta(banca, QStringLiteral("EtichettaIban"), QStringLiteral("Iban:"),
              inTwip(120, 1050, 1380, AltezzaEtichetta));
    casellaColonna(banca, QStringLiteral("Iban"), inTwip(1560, 1020, 4080, AltezzaCasella));
    etichetta(banca, QStringLiteral("EtichettaAgenzia"), QStringLiteral("Agenzia:"),
              inTwip(120, 1410, 1380, AltezzaEtichetta));
    casellaColonna(banca, QStringLiteral("Agenzia"), inTwip(1560, 1380, 4080, AltezzaCasella));

    QGroupBox &pdf = *conDidascalia<QGroupBox>(
        *this, QStringLiteral("PannelloStampantePDF"),
        QStringLiteral("Seleziona Stampante Predefinita PDF"), inTwip(6000, 120, 5745, 780));
    pdf.hide();
    m_prnDocsPDF = elencoStampanti(pdf, QStringLiteral("prnDocsPDF"),
                                   LunghezzaMassima(QStringLiteral("prnDocsPDF")),
                                   inTwip(120, 345, 5505, AltezzaCasella));
}

void F_Configurazioni::costruisciDatiComputer()
{
    // Below the window's area: it is there, and loaded, but never seen.
    QGroupBox &p =
        *conDidascalia<QGroupBox>(*this, QStringLiteral("PannelloDatiComputer"),
                                  QStringLiteral("Dati Computer"), inTwip(120, 9150, 5760, 1800));
    // Each call builds one row at height alto and returns its checkbox: a grey bar, a white
    // caption, a value label and the checkbox. The value label is named by risultato itself, for
    // example "lblnome". The bar and the caption get that name with "Barra" or "Etichetta" in
    // front.
    const auto riga = [&p](int alto, const QString &nome, const QString &didascalia,
                           const QString &risultato) {
        auto *barra = new QLabel(&p);
        nomina(*barra, QStringLiteral("Barra") + risultato);
        barra->setGeometry(inTwip(120, alto, 5520, 360));
        impostaSfondo(*barra, coloreBgr(GrigioBarra));
        QLabel *e = etichetta(p, QStringLiteral("Etichetta") + risultato, didascalia,
                              inTwip(180, alto + 60, 1200, AltezzaEtichetta));
        impostaColoreTesto(*e, coloreBgr(Bianco));
        // With 30 twips above and below, the 300-twip value label is centred in the 360-twip bar.
        QLabel *valore = etichetta(p, risultato, QString(), inTwip(1440, alto + 30, 3600, 300));
        // A downloaded page fills one of these: its text is shown as it is, never as markup.
        valore->setTextFormat(Qt::PlainText);
        valore->setFrameShape(QFrame::Box);
        valore->setAlignment(Qt::AlignCenter);
        impostaSfondo(*valore, coloreBgr(Bianco));
        return conDidascalia<QCheckBox>(p, nome, QString(), inTwip(5160, alto + 60, 300, 255));
    };
    // Rows step by 420, a 360 bar plus a 60 gap: 300, 720 and 1140. The button at 1560 keeps the
    // same step.
    m_mostraNome =
        riga(300, QStringLiteral("MostraNome"), QStringLiteral("Nome:"), QStringLiteral("lblnome"));
    m_mostraIpPrivato = riga(720, QStringLiteral("MostraIpPrivato"), QStringLiteral("IP Privato:"),
                             QStringLiteral("lblprivato"));
    m_mostraIpPubblico = riga(1140, QStringLiteral("MostraIpPubblico"),
                              QStringLiteral("IP Pubblico:"), QStringLiteral("lblpubblico"));
    m_mostraDati = pulsante(p, QStringLiteral("MostraDati"), QStringLiteral("Mostra Dati Computer"),
                            inTwip(120, 1560, 5520, 360));
}

void F_Configurazioni::costruisciCreazione()
{
    // The archive-creation action and the archive-path panel sit on a panel the user never sees.
    QGroupBox &p = *conDidascalia<QGroupBox>(*this, QStringLiteral("PannelloCreazione"), QString(),
                                             inTwip(6000, 120, 5745, 3600));
    // Hidden like the other extra panels, it shares the printer panel's corner at (6000,120).
    p.hide();
    m_command2 = pulsante(p, QStringLiteral("Command2"), QStringLiteral("CREAZIONE ARCHIVI"),
                          inTwip(120, 120, 5505, AltezzaPulsante));
    impostaSfondo(*m_command2, coloreBgr(Bianco));
    m_statoCreazione = new QLineEdit(&p);
    nomina(*m_statoCreazione, QStringLiteral("StatoCreazione"));
    m_statoCreazione->setGeometry(inTwip(120, 600, 5505, 375));
    // Disabled, so the status box only displays text.
    m_statoCreazione->setEnabled(false);
    m_statoCreazione->setAlignment(Qt::AlignCenter);
    m_statoCreazione->setFont(arial(12, true));

    // A line edit is used as a dark title bar. The palette sets its base to dark grey and its text
    // to white.
    auto *titolo = new QLineEdit(QStringLiteral("PERCORSO ARCHIVIO LOCALE O DI RETE"), &p);
    nomina(*titolo, QStringLiteral("Text1"));
    titolo->setGeometry(inTwip(120, 1080, 5505, AltezzaCasella));
    QPalette scuro = titolo->palette();
    scuro.setColor(QPalette::Base, coloreBgr(GrigioScuro));
    scuro.setColor(QPalette::Text, coloreBgr(Bianco));
    titolo->setPalette(scuro);
    // Three buttons fill the row with 60-twip gaps: 120 to 1320, 1380 to 2580 and 2640 to 5625.
    // That last edge, 120 + 5505, is shared by the full-width controls above.
    m_command10 = pulsante(p, QStringLiteral("Command10"), QStringLiteral("Default"),
                           inTwip(120, 1500, 1200, AltezzaPulsante));
    impostaSuggerimento(*m_command10, QStringLiteral("IMPOSTA PERCORSO DI DEFAULT"));
    m_command6 = pulsante(p, QStringLiteral("Command6"), QStringLiteral("Salva"),
                          inTwip(1380, 1500, 1200, AltezzaPulsante));
    impostaSuggerimento(*m_command6, QStringLiteral("SALVA PERCORSO SELEZIONATO"));
    m_command21 = pulsante(p, QStringLiteral("Command21"), QStringLiteral("Seleziona Archivio"),
                           inTwip(2640, 1500, 2985, AltezzaPulsante));
    impostaSuggerimento(*m_command21, QStringLiteral("SELEZIONA IL PERCORSO DELL'ARCHIVIO"));
    impostaSfondo(*m_command21, coloreBgr(GialloChiaro));
    m_backupNew = casellaMultiriga(p, QStringLiteral("BackupNew"), inTwip(120, 2000, 5505, 600));
    m_backupNew->setReadOnly(true); // takes no typed key
    m_text2 = casellaMultiriga(p, QStringLiteral("Text2"), inTwip(120, 2700, 5505, 780));
    m_text2->setReadOnly(true);
    // preparaPercorsoArchivio appends a space and the default path to this text. It must therefore
    // run after this builder, and the path ends up on the second line after a leading space.
    m_text2->setPlainText(QStringLiteral("PERCORSO DI DEFAULT DEL DATABASE:\n"));
}

// The buttons sit on the window itself at y=6840, below the restore panel. Command4 spans 7080 to
// 9360 and Command1 spans 9480 to 11640, leaving a 120 gap between them.
void F_Configurazioni::costruisciPulsanti()
{
    m_command4 = pulsante(*this, QStringLiteral("Command4"), QStringLiteral("Salva Configurazione"),
                          inTwip(7080, 6840, 2280, 450));
    m_command1 = pulsante(*this, QStringLiteral("Command1"), QStringLiteral("Chiudi"),
                          inTwip(9480, 6840, 2160, 450));
}

// This must run after every builder, since it reads the pointers they store. Controls on hidden or
// off-screen panels are not listed. The order follows the visible panels: header, logo, password,
// printer, backup, restore, then the window buttons.
void F_Configurazioni::impostaOrdineTabulazione()
{
    m_ordineTabulazione = {
        m_caselle.value(QStringLiteral("RagSociale")),
        m_caselle.value(QStringLiteral("Indirizzo")),
        m_caselle.value(QStringLiteral("Cap")),
        m_caselle.value(QStringLiteral("Comune")),
        m_caselle.value(QStringLiteral("Provincia")),
        m_caselle.value(QStringLiteral("Piva")),
        m_caselle.value(QStringLiteral("CodiceFiscale")),
        m_caselle.value(QStringLiteral("Tel")),
        m_caselle.value(QStringLiteral("Fax")),
        m_visualizzaIntestazione,
        m_command8,
        m_command20,
        m_visualizzaLogo,
        m_password,
        m_command11,
        m_prnDocs,
        m_percorsoBackup,
        m_command5,
        m_backup,
        m_command3,
        m_salvataggioAutomatico,
        m_command9,
        m_list1,
        m_dataBackup,
        m_ripristinaDb,
        m_command4,
        m_command1,
    };
    // Each consecutive pair is chained: 27 widgets give 26 setTabOrder calls. Starting at 1 means
    // an empty or one-item list makes no call at all.
    for (qsizetype i = 1; i < m_ordineTabulazione.size(); ++i)
        setTabOrder(m_ordineTabulazione.at(i - 1), m_ordineTabulazione.at(i));
}
