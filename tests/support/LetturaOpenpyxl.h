#pragma once

#include <QProcess>
#include <QString>

// The sheet "Foglio1" of a workbook as a second reader sees it: Debian's python3 with its
// openpyxl package. One line per row, its filled cells joined by "|": a text as "B2=text", any
// other cell with its type and number format, "G2=1234.5 [n #,##0.00]", a date as
// "A2=2024-03-01 [d dd/mm/yyyy]". The error text when the reader fails.
inline QString FoglioLettoDaOpenpyxl(const QString &percorso)
{
    QProcess python;
    python.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, datetime, openpyxl\n"
                        "ws = openpyxl.load_workbook(sys.argv[1])['Foglio1']\n"
                        "def cella(c):\n"
                        "    if c.data_type == 's':\n"
                        "        return f'{c.coordinate}={c.value}'\n"
                        "    v = c.value\n"
                        "    if isinstance(v, datetime.datetime) and v.time() == datetime.time():\n"
                        "        v = v.date()\n"
                        "    return f'{c.coordinate}={v} [{c.data_type} {c.number_format}]'\n"
                        "for row in ws.iter_rows():\n"
                        "    print('|'.join(cella(c) for c in row if c.value is not None))\n"),
         percorso});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return QStringLiteral("openpyxl failed: ") +
               QString::fromUtf8(python.readAllStandardError());
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}
