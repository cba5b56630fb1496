#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Contabrio"));
    QMainWindow finestra;
    finestra.setWindowTitle(QStringLiteral("Contabrio"));
    finestra.show();
    return QApplication::exec();
}
