#include "app_main.h"

#include <QLabel>
#include <QMainWindow>

namespace brisel {

void appMain(QMainWindow *window, const QStringList &arguments)
{
    Q_UNUSED(arguments);
    window->setWindowTitle(QStringLiteral("BRISEL"));
    if (!window->centralWidget())
        window->setCentralWidget(new QWidget(window));
}

} // namespace brisel
