#include "app_main.h"

#include "kits/report/brisel_report.h"
#include "kits/report/error_log.h"
#include "ui/theme/theme.h"

#include <QLabel>
#include <QMainWindow>

namespace brisel {

void appMain(QMainWindow *window, const QStringList &arguments)
{
    Q_UNUSED(arguments);
    // Errors of everything that follows, start-up included, land in the problem-report log.
    VelmarErrorLog::instance().install();
    KTheme::apply(QStringLiteral("pt"), KTheme::factor());
    window->setWindowTitle(QStringLiteral("BRISEL"));
    QWidget *content = window->takeCentralWidget();
    if (!content)
        content = new QWidget;
    // Screenshots for problem reports and Ctrl+Shift+R cover the whole content.
    window->setCentralWidget(briselWrapForReports(content));
}

} // namespace brisel
