// BRISEL: the runner program. It creates the application and the main window and hands both
// to the App library.
#include "app_main.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BRISEL"));
    QApplication::setOrganizationName(QStringLiteral("VELMAR"));
    QApplication::setDesktopFileName(QStringLiteral("com.velmar.brisel"));
    QApplication::setQuitOnLastWindowClosed(true);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("BRISEL"));
    window.resize(1280, 820);
    brisel::appMain(&window, QCoreApplication::arguments());
    window.show();
    return app.exec();
}
