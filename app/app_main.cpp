#include "app_main.h"

#include "ui/theme/theme.h"

#include <QLabel>
#include <QMainWindow>

namespace brisel {

void appMain(QMainWindow *window, const QStringList &arguments)
{
    Q_UNUSED(arguments);
    KTheme::apply(QStringLiteral("pt"), KTheme::factor());
    window->setWindowTitle(QStringLiteral("BRISEL"));
    if (!window->centralWidget())
        window->setCentralWidget(new QWidget(window));
}

} // namespace brisel
