#include "journal/ArchivioPredefinito.h"
#include "journal/F_Contabrio.h"
#include "shared/Messaggi.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Contabrio"));
    if (const auto errore = ScegliArchivioPredefinito()) {
        MsgBox(errore->descrizione(), Messaggi::Pulsanti::OK, Messaggi::Icona::Critico);
        return 1;
    }
    F_Contabrio::mostra();
    const int esito = QApplication::exec();
    F_Contabrio::scarica();
    return esito;
}
