/*
 * Starts the program: prepares the interface and installs the window hooks before any window
 * exists, then shows the launcher on the executable's folder and runs the event loop.
 */
#include "app/AvvioSelezione.h"
#include "app/CollegaFinestre.h"
#include "shared/Percorsi.h"
#include "shared/db/FileProvvisorio.h"
#include "shared/ui/CarattereProgramma.h"
#include "shared/ui/Interfaccia.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    db::ignoraSegnaleLimiteFile();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Contabrio"));
    preparaInterfaccia();
    CollegaFinestre();
    AvvioSelezione avvio(CartellaEseguibile());
    avvio.show();
    return QApplication::exec();
}
