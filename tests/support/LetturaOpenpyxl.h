#pragma once

#include <QProcess>
#include <QString>

// The sheet "Foglio1" of a workbook as a second reader sees it: Debian's python3 with its
// openpyxl package. One line per row, its filled cells as "A1=value" joined by "|"; the error
// text when the reader fails.
inline QString FoglioLettoDaOpenpyxl(const QString &percorso)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, openpyxl\n"
                                 "ws = openpyxl.load_workbook(sys.argv[1])['Foglio1']\n"
                                 "for row in ws.iter_rows():\n"
                                 "    print('|'.join(f'{c.coordinate}={c.value}' for c in row "
                                 "if c.value is not None))\n"),
                  percorso});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return QStringLiteral("openpyxl failed: ") +
               QString::fromUtf8(python.readAllStandardError());
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}
