#include "app_main.h"

#include "core/config.h"
#include "core/prefs.h"
#include "core/services.h"
#include "core/session.h"
#include "core/workspace.h"
#include "kits/intro/velmar_intro.h"
#include "kits/report/brisel_report.h"
#include "kits/report/error_log.h"
#include "l10n/lang.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme.h"

#include <QLabel>
#include <QMainWindow>

namespace {

/// The status line shown until the intro takes over: workspace, base URL, language and who is
/// signed in.
QString statusLine()
{
    const KWorkspace &workspace = KWorkspaceStore::instance().current();
    const KSession &session = KSession::instance();
    const QString who = session.signedIn() ? QStringLiteral("signed in as ") + session.displayName()
                                           : QStringLiteral("not signed in");
    return QStringLiteral("%1 (%2) · %3 · %4 · %5")
        .arg(workspace.name(), workspace.key(), KConfig::baseUrl(), session.lang(), who);
}

/// Start-up behind the intro: the stored workspace, then the session. A failure shows the
/// intro's error view, whose retry runs every step again.
QCoro::Task<void> bootstrap(std::shared_ptr<VelmarIntroProgress> progress)
{
    progress->report(0.2);
    progress->report(0.4);
    co_await KWorkspaceStore::instance().load();
    progress->report(0.6);
    co_await KSession::instance().load();
    progress->report(0.8);
}

/// The intro's language: the stored interface language, else the device language when the
/// program speaks it, else Japanese.
QString introLanguage()
{
    QString code = KPrefs::instance().getString(QStringLiteral("brisel_lang")).value_or(QString());
    if (!KLang::isKnown(code))
        code = KLang::fromIso(QLocale::system().name()).value_or(QStringLiteral("jp"));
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
    if (!window->centralWidget())
        window->setCentralWidget(new QWidget(window));

    // The composition root lives as long as the window.
    auto *services = new KServices(KServices::Options{});
    QObject::connect(window, &QObject::destroyed, [services] { delete services; });

    auto *line = new QLabel(window->centralWidget());
    line->setTextFormat(Qt::PlainText);
    line->setObjectName(QStringLiteral("core-status-line"));
    line->setMargin(16);
    const auto refresh = [line] { line->setText(statusLine()); };
    QObject::connect(&KSession::instance(), &KSession::changed, line, refresh);
    QObject::connect(&KWorkspaceStore::instance(), &KWorkspaceStore::changed, line, refresh);
    refresh();

    // The intro runs start-up and then fades into the content built above, wrapped so that
    // problem-report screenshots and Ctrl+Shift+R cover the whole of it.
    QWidget *content = briselWrapForReports(window->takeCentralWidget());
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
