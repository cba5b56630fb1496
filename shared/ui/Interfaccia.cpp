/*
 * Prepares the application before any window: the program's font, Qt's Italian translations (only
 * a warning when they are missing), and keeping Tab off controls out of view.
 */
#include "Interfaccia.h"

#include "CarattereProgramma.h"
#include "FuocoInVista.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void preparaInterfaccia()
{
    impostaCarattereProgramma();
    if (!caricaTraduzioniQt())
        qWarning("Qt's Italian translations are not installed: its dialogs will speak English");
    limitaFuocoAiControlliInVista();
}

bool caricaTraduzioniQt()
{
    // Owned by the application, which keeps it installed until the program ends.
    auto *traduzioni = new QTranslator(qApp);
    // Looks for the qtbase file named with "_" and the Italian locale in Qt's translations folder.
    if (!traduzioni->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traduzioni;
        return false;
    }
    QApplication::installTranslator(traduzioni);
    return true;
}
