#include "archive/AvvioSelezione.h"
#include "shared/Percorsi.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Contabrio"));
    AvvioSelezione avvio(CartellaEseguibile());
    avvio.show();
    return QApplication::exec();
}
