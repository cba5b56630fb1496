/*
 * Reads results back from outside the program. TestoPdf runs pdftotext over a file.
 * CartellaCupsPdf finds cups-pdf's output folder from its settings, expanding ${USER} and ${HOME}.
 */
#include "TestoPdf.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <pwd.h>
#include <unistd.h>

QString TestoPdf(const QString &percorso)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), percorso, QStringLiteral("-")});
    // A missing tool, a run past 60 seconds or a nonzero exit all give "".
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString CartellaCupsPdf()
{
    QFile impostazioni(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (!impostazioni.open(QIODevice::ReadOnly))
        return {};
    // Multiline lets ^ and $ match each line: "Out ${HOME}/PDF" captures "${HOME}/PDF".
    static const QRegularExpression riga(QStringLiteral("^Out\\s+(\\S.*)$"),
                                         QRegularExpression::MultilineOption);
    const auto m = riga.match(QString::fromUtf8(impostazioni.readAll()));
    if (!m.hasMatch())
        return {};
    // The placeholders are filled from the real user id's password entry, and no entry gives "".
    const passwd *utente = getpwuid(getuid());
    if (!utente)
        return {};
    QString cartella = m.captured(1).trimmed();
    cartella.replace(QStringLiteral("${USER}"), QString::fromLocal8Bit(utente->pw_name));
    cartella.replace(QStringLiteral("${HOME}"), QString::fromLocal8Bit(utente->pw_dir));
    return cartella;
}
