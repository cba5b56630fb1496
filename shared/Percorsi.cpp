/*
 * Maps Windows-style paths and named folders onto the local file system, and shows the folder and
 * file choosers. Each chooser goes through a replaceable hook held in a function-local static that
 * starts on the Qt dialog; SfogliaCartella, SelezionaCartella and ScegliFile call through the
 * hook, and the folder ones then check and clean what it returns.
 */
#include "Percorsi.h"

#include "shared/Aggancio.h"
#include "shared/db/ErroreDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace Percorsi {
namespace {

// Qt's chooser opens where the process was started when it is given no folder; the home
// folder is the nearest thing to the top of the Windows browser.
QString dialogoQt(QWidget *proprietario, const QString &titolo, const QString &cartellaIniziale)
{
    const QString inizio = cartellaIniziale.isEmpty() ? QDir::homePath() : cartellaIniziale;
    return QFileDialog::getExistingDirectory(proprietario, titolo, inizio,
                                             QFileDialog::ShowDirsOnly);
}

Aggancio<QString(QWidget *, const QString &, const QString &)> &sceltaCartella()
{
    // Built on the first call, with the Qt dialog as its starting function.
    static Aggancio<QString(QWidget *, const QString &, const QString &)> a(dialogoQt);
    return a;
}

// Qt's dialog asks for an existing file and has no read-only box to hide.
QString fileQt(QWidget *proprietario, const QString &titolo, const QString &filtro,
               const QString &nomeProposto)
{
    return QFileDialog::getOpenFileName(proprietario, titolo, nomeProposto, filtro);
}

Aggancio<QString(QWidget *, const QString &, const QString &, const QString &)> &sceltaFile()
{
    static Aggancio<QString(QWidget *, const QString &, const QString &, const QString &)> a(
        fileQt);
    return a;
}

QString cartellaStandard(QStandardPaths::StandardLocation dove)
{
    const QString cartella = QStandardPaths::writableLocation(dove);
    return cartella.isEmpty() ? QString() : QDir::cleanPath(cartella);
}

bool haLetteraDiUnita(const QString &percorso)
{
    // Only an ASCII letter before the colon counts: "C:\x" and "c:" qualify, "é:" and a
    // one-character text do not.
    return percorso.size() >= 2 && percorso.at(1) == QLatin1Char(':') &&
           percorso.at(0).isLetter() && percorso.at(0).unicode() < 0x80;
}

} // namespace

void impostaSceltaCartella(SceltaCartella scelta)
{
    sceltaCartella().imposta(std::move(scelta));
}

void impostaSceltaFile(SceltaFile scelta)
{
    sceltaFile().imposta(std::move(scelta));
}

} // namespace Percorsi

QString PercorsoSpeciale([[maybe_unused]] QWidget *proprietario, const QString &nome)
{
    using Percorsi::cartellaStandard;
    if (nome == QLatin1String("CartellaProgrammi")) {
        // Example: this gives the home folder plus "/Program Files", such as "/home/u/Program
        // Files".
        const QString cartella = PercorsoLocale(QStringLiteral("C:\\Program Files"));
        return cartella.isEmpty() ? QString() : QDir::cleanPath(cartella);
    }
    if (nome == QLatin1String("CartellaDocumenti"))
        return cartellaStandard(QStandardPaths::DocumentsLocation);
    if (nome == QLatin1String("Desktop"))
        return cartellaStandard(QStandardPaths::DesktopLocation);
    throw ErroreDb(NumeroErrore::TipoNonCorrispondente, QStringLiteral("Tipo non corrispondente."));
}

QString PercorsoLocale(const QString &percorso)
{
    const bool rete = percorso.startsWith(QLatin1String("\\\\"));
    if (percorso.isEmpty() || percorso.startsWith(QLatin1Char('/')) || rete)
        return percorso;

    const bool conUnita = Percorsi::haLetteraDiUnita(percorso);
    // "\Cartella" is rooted on the current drive, as good as "C:\Cartella".
    const bool radicato = conUnita || percorso.startsWith(QLatin1Char('\\'));
    // A drive letter with no backslash after it, as in "C:dati", leaves "dati", which the "/"
    // prepended below roots under home.
    QString resto = conUnita ? percorso.mid(2) : percorso;
    resto.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!radicato)
        return resto;

    QString casa = QDir::homePath();
    // Trimmed so that joining with resto never doubles the slash; a home of "/" becomes "", which
    // is why the empty case below returns "/".
    if (casa.endsWith(QLatin1Char('/')))
        casa.chop(1);
    if (resto.isEmpty())
        return casa.isEmpty() ? QStringLiteral("/") : casa;
    if (!resto.startsWith(QLatin1Char('/')))
        resto.prepend(QLatin1Char('/'));
    // Example: "C:\QBShared\" with home "/home/u" gives "/home/u/QBShared/"; a relative "dati\x"
    // left earlier as "dati/x".
    return casa + resto;
}

QString CartellaEseguibile()
{
    return QCoreApplication::applicationDirPath();
}

QString CartellaLavoro()
{
    const QString cartella = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // mkpath also succeeds when the folder already exists, so each call returns the same folder.
    if (cartella.isEmpty() || !QDir().mkpath(cartella))
        return {};
    return QDir::cleanPath(cartella);
}

QString SfogliaCartella(const QString &cartellaIniziale, QWidget *proprietario)
{
    // A start folder that is missing or not a directory is dropped, letting the chooser use its
    // own default.
    const bool esiste = !cartellaIniziale.isEmpty() && QFileInfo(cartellaIniziale).isDir();
    const QString scelto =
        Percorsi::sceltaCartella()(proprietario, QStringLiteral("Seleziona una cartella:"),
                                   esiste ? cartellaIniziale : QString());
    if (scelto.isEmpty())
        return {};
    const QFileInfo info(scelto);
    // Checked again because an installed chooser may return any text.
    if (!info.isDir())
        return {};
    // cleanPath drops a trailing separator except on the root, and toNativeSeparators leaves "/"
    // unchanged on POSIX.
    return QDir::toNativeSeparators(QDir::cleanPath(info.absoluteFilePath()));
}

QString SelezionaCartella(QWidget *proprietario)
{
    QString cartella = SfogliaCartella({}, proprietario);
    // The root "/" already ends in the separator, so it is not doubled; "" on cancel stays "".
    if (!cartella.isEmpty() && !cartella.endsWith(QDir::separator()))
        cartella += QDir::separator();
    return cartella;
}

QString ScegliFile(QWidget *proprietario, const QString &titolo, const QString &filtro,
                   const QString &nomeProposto)
{
    return Percorsi::sceltaFile()(proprietario, titolo, filtro, nomeProposto);
}
