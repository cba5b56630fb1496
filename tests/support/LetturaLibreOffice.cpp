/*
 * Turns a workbook into one text per sheet row for the tests to compare: FoglioLettoDaLibreOffice
 * runs LibreOffice to convert the file to flat OpenDocument in a temporary folder, then walks the
 * XML to the table named Foglio1. foglio reads its rows, cella reads each cell's type, value and
 * shown text, ripetute expands the repeat counts that store runs of identical rows or cells once,
 * and colonna turns a zero-based column index into its letters.
 */
#include "LetturaLibreOffice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include <utility>

namespace {

// Zero-based index to spreadsheet letters, a base-26 count with no zero digit: 0 gives "A", 25
// gives "Z", 26 gives 27, then 'A' + 26 % 26 = "A" and c = 1 adds another "A", so "AA".
QString colonna(int c)
{
    QString lettere;
    for (++c; c > 0; c = (c - 1) / 26)
        lettere.prepend(QChar(u'A' + (c - 1) % 26));
    return lettere;
}

// An absent repeat attribute means the element stands once.
int ripetute(const QXmlStreamReader &xml, QLatin1String attributo)
{
    const auto n = xml.attributes().value(attributo);
    return n.isEmpty() ? 1 : n.toInt();
}

// The cell the reader stands on, as a line shows it; empty for an empty cell.
QString cella(QXmlStreamReader &xml)
{
    const auto a = xml.attributes();
    const QString tipo = a.value(QLatin1String("office:value-type")).toString();
    const QString valore = tipo == QLatin1String("date")
                               ? a.value(QLatin1String("office:date-value")).toString()
                               : a.value(QLatin1String("office:value")).toString();
    QString mostrato;
    // Consumes every child, so the reader ends on the cell's end element and the caller's loop
    // moves on to the next cell.
    while (xml.readNextStartElement()) {
        if (xml.qualifiedName() == QLatin1String("text:p"))
            mostrato += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else
            xml.skipCurrentElement();
    }
    // A cell with no value type counts as empty even when it shows text.
    if (tipo.isEmpty())
        return {};
    if (tipo == QLatin1String("string"))
        return mostrato;
    // A number such as 1234.5 shown as "1.234,50" comes out as "1234.5 (1.234,50)".
    return valore + QStringLiteral(" (") + mostrato + QLatin1Char(')');
}

QString foglio(QXmlStreamReader &xml)
{
    QStringList righe;
    int riga = 0;
    // Each iteration reads one row element; `riga` counts the sheet rows passed so far, repeats
    // included.
    while (xml.readNextStartElement()) {
        if (xml.qualifiedName() != QLatin1String("table:table-row")) {
            // Columns, forms: nothing of the cells.
            xml.skipCurrentElement();
            continue;
        }
        const int volte = ripetute(xml, QLatin1String("table:number-rows-repeated"));
        // Each filled cell as its column and its text; the row number comes with each row.
        QList<std::pair<QString, QString>> celle;
        int c = 0;
        while (xml.readNextStartElement()) {
            const int colonne = ripetute(xml, QLatin1String("table:number-columns-repeated"));
            const QString testo = cella(xml);
            // A filled cell repeated across columns puts its text in each of them: starting at c =
            // 1 with three repeats it fills B, C and D.
            if (!testo.isEmpty())
                for (int i = 0; i < colonne; ++i)
                    celle.append({colonna(c + i), testo});
            c += colonne;
        }
        if (!celle.isEmpty()) {
            // Empty rows before a filled one become empty lines, so line n of the result is always
            // sheet row n; empty rows after the last filled one add nothing.
            while (righe.size() < riga)
                righe.append(QString());
            // Identical rows in a run are stored once with their count: each is a row of its own.
            for (int r = riga + 1; r <= riga + volte; ++r) {
                QStringList linea;
                for (const auto &[lettere, testo] : celle)
                    linea.append(lettere + QString::number(r) + QLatin1Char('=') + testo);
                righe.append(linea.join(QLatin1Char('|')));
            }
        }
        // Empty and filled runs alike advance the count, so later rows keep their true numbers.
        riga += volte;
    }
    return righe.join(QLatin1Char('\n'));
}

} // namespace

QString FoglioLettoDaLibreOffice(const QString &percorso)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // Every failure is a text starting "LibreOffice failed:", which a comparison with the expected
    // lines then shows.
    if (soffice.isEmpty())
        return QStringLiteral("LibreOffice failed: soffice is not installed");
    // The folder holds the profile and the output, and goes with everything in it when the
    // function returns.
    QTemporaryDir lavoro;
    const QString uscita = lavoro.filePath(QStringLiteral("uscita"));
    QProcess programma;
    // A profile of its own: an office the user has open, or another test's, is not disturbed.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // The Italian locale decides the shown texts, such as "1.234,50" and "01/03/2024".
    ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("it_IT.UTF-8"));
    programma.setProcessEnvironment(ambiente);
    programma.start(soffice,
                    {QStringLiteral("-env:UserInstallation=") +
                         QUrl::fromLocalFile(lavoro.filePath(QStringLiteral("profilo"))).toString(),
                     QStringLiteral("--headless"), QStringLiteral("--norestore"),
                     QStringLiteral("--convert-to"), QStringLiteral("fods"),
                     QStringLiteral("--outdir"), uscita, percorso});
    // Three minutes at most for a conversion.
    if (!programma.waitForFinished(180000) || programma.exitCode() != 0)
        return QStringLiteral("LibreOffice failed: ") +
               QString::fromUtf8(programma.readAllStandardError());
    // LibreOffice names its output after the input's base name, so "Libro.xlsx" becomes
    // "Libro.fods" in the output folder.
    QFile piatto(
        QDir(uscita).filePath(QFileInfo(percorso).completeBaseName() + QStringLiteral(".fods")));
    if (!piatto.open(QIODevice::ReadOnly))
        return QStringLiteral("LibreOffice failed: no converted file. ") +
               QString::fromUtf8(programma.readAllStandardOutput() +
                                 programma.readAllStandardError());
    QXmlStreamReader xml(&piatto);
    // foglio starts reading inside the matching table element, so only that sheet's rows are read.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.qualifiedName() == QLatin1String("table:table") &&
            xml.attributes().value(QLatin1String("table:name")) == QLatin1String("Foglio1"))
            return foglio(xml);
    return QStringLiteral("LibreOffice failed: no sheet Foglio1");
}
