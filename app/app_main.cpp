#include "app_main.h"

#include "kits/intro/velmar_intro.h"
#include "kits/report/error_log.h"
#include "l10n/lang.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme.h"

#include <QLabel>
#include <QMainWindow>

namespace {

/// Start-up behind the intro. The workspace and session loads join here when their services
/// exist; until then the steps only report their progress.
QCoro::Task<void> bootstrap(std::shared_ptr<VelmarIntroProgress> progress)
{
    for (double step : {0.2, 0.4, 0.6, 0.8})
        progress->report(step);
    co_return;
}

/// The intro's language: the device language when the program speaks it, else Japanese.
QString introLanguage()
{
    const QString code = KLang::fromIso(QLocale::system().name()).value_or(QStringLiteral("jp"));
    return code == QLatin1String("jp") ? QStringLiteral("ja") : code;
}

} // namespace

namespace brisel {

void appMain(QMainWindow *window, const QStringList &arguments)
{
    Q_UNUSED(arguments);
    // Errors of everything that follows, start-up included, land in the problem-report log.
    VelmarErrorLog::instance().install();
    KTheme::apply(QStringLiteral("pt"), KTheme::factor());
    window->setWindowTitle(QStringLiteral("BRISEL"));
    // The intro runs start-up and then fades into whatever content the window was given.
    QWidget *content = window->centralWidget() ? window->takeCentralWidget() : new QWidget;
    content->setParent(window);
    content->hide();
    VelmarIntroSettings intro;
    intro.bootstrap = bootstrap;
    intro.builder = [content](QWidget *parent) {
        content->setParent(parent);
        return content;
    };
    intro.language = introLanguage();
    intro.motionFactor = KMotion::factor();
    window->setCentralWidget(new VelmarIntro(std::move(intro), window));
}

} // namespace brisel
