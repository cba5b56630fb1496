/*
 * Adds an export button and a hidden progress bar to the form. On a click it asks for a folder,
 * reads the workbook template from the program folder, and writes the grid's rows into a file
 * named after today's date in that folder. Once the template has been read, a scope guard clears
 * the busy flag and hides the bar on every way out. A failed read or write ends with an error
 * message; success ends with a closing message.
 */
#include "F_Contabrio.h"

#include "journal/Esportazione.h"
#include "journal/ImpostazioniGiornale.h"
#include "journal/RigheEsportate.h"
#include "shared/Globali.h"
#include "shared/Messaggi.h"
#include "shared/Percorsi.h"
#include "shared/ui/Controlli.h"
#include "shared/ui/Twips.h"

#include <QDate>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>

void F_Contabrio::costruisciEsportazione()
{
    // Top bar, beside the chart button.
    m_esportaExcel =
        pulsante(*m_areaFiltri, QStringLiteral("EsportaExcel"), QStringLiteral("Esporta"),
                 inTwip(13650, 240, 1650, 600), QStringLiteral("ESPORTA IN EXCEL"));
    m_progressBar = new QProgressBar(m_barraInferiore);
    nomina(*m_progressBar, QStringLiteral("ProgressBar"));
    m_progressBar->setGeometry(inTwip(5300, 1020, 3600, 240));
    m_progressBar->setTextVisible(false);
    m_progressBar->hide();
    connect(m_esportaExcel, &QPushButton::clicked, this, &F_Contabrio::EsportaExcel_Click);
}

QString F_Contabrio::BrowseForFolder(const QString &cartellaIniziale)
{
    return SfogliaCartella(cartellaIniziale, this);
}

std::optional<ModelloFoglio> F_Contabrio::CreaFileXLS()
{
    // The target name is set before the template is read, so it is already in place when the
    // write-failure message shows it.
    m_fileEsportazione = CartellaEsportazione + NomeFileEsportazione(QDate::currentDate());
    return LeggiModello(QDir(CartellaProgramma).filePath(NomeModello));
}

void F_Contabrio::EsportaExcel_Click()
{
    if (inLavorazione())
        return;
    // Cleared first, so a cancelled folder choice leaves it empty rather than holding the folder
    // from the last export.
    CartellaEsportazione.clear();
    const QString cartella = BrowseForFolder(QString());
    if (cartella.isEmpty())
        return;
    // The file name is appended directly, so the slash is added only when it is missing: "C:/Dati"
    // becomes "C:/Dati/".
    CartellaEsportazione =
        cartella.endsWith(QLatin1Char('/')) ? cartella : cartella + QLatin1Char('/');

    // A template that cannot be read gives no workbook: an earlier file of the day stays as it is.
    const std::optional<ModelloFoglio> modello = CreaFileXLS();
    if (!modello) {
        MsgBox(QStringLiteral("IMPOSSIBILE LEGGERE IL MODELLO ") +
                   QDir::toNativeSeparators(QDir(CartellaProgramma).filePath(NomeModello)) +
                   QStringLiteral(", OPERAZIONE ANNULLATA"),
               Messaggi::Pulsanti::OK, Messaggi::Icona::Critico);
        return;
    }

    // The guard's reset also covers the write-failure return below, so the flag never stays set.
    m_esportazioneInCorso = true;
    const auto fine = qScopeGuard([this] {
        m_esportazioneInCorso = false;
        m_progressBar->hide();
    });
    const EsitoScrittura esito = [&] {
        // The rows' source holds the archive open: gone before the closing message waits.
        const SorgenteRighe righe = RigheDellaGriglia(*m_modello);
        // The range is the row count, so the callback's count of rows done fills the bar exactly.
        m_progressBar->setRange(0, righe.righe);
        m_progressBar->setValue(0);
        m_progressBar->show();
        return ScriviEsportazione(m_fileEsportazione, *modello, righe, [this](int fatte) {
            m_progressBar->setValue(fatte);
            // repaint() draws at once, where update() would wait for the event loop.
            m_progressBar->repaint();
        });
    }();
    if (esito == EsitoScrittura::Fallito) {
        MsgBox(QStringLiteral("IMPOSSIBILE SCRIVERE IL FILE ") +
                   QDir::toNativeSeparators(m_fileEsportazione) +
                   QStringLiteral(", OPERAZIONE ANNULLATA"),
               Messaggi::Pulsanti::OK, Messaggi::Icona::Critico);
        return;
    }
    MsgBox(QStringLiteral("PROCEDURA TERMINATA"), Messaggi::Pulsanti::OK,
           Messaggi::Icona::Informazione);
}
