#include "app_main.h"

#include "core/config.h"
#include "core/error_hook.h"
#include "core/services.h"
#include "core/session.h"
#include "core/workspace.h"
#include "kits/report/brisel_report.h"
#include "kits/report/error_log.h"
#include "ui/theme/theme.h"

#include <QLabel>
#include <QMainWindow>
#include <QPointer>

namespace {

/// The status line shown until the intro takes over: workspace, base URL, language and who is
/// signed in.
QString statusLine()
{
    const KWorkspace &workspace = KWorkspaceStore::instance().current();
    const KSession &session = KSession::instance();
    const QString who = session.signedIn()
                            ? QStringLiteral("signed in as ") + session.displayName()
                            : QStringLiteral("not signed in");
    return QStringLiteral("%1 (%2) · %3 · %4 · %5")
        .arg(workspace.name(), workspace.key(), KConfig::baseUrl(), session.lang(), who);
}

QCoro::Task<void> loadWorkspaceAndSession()
{
    try {
        co_await KWorkspaceStore::instance().load();
        if (!KSession::hasInstance())
            co_return;
        co_await KSession::instance().load();
    } catch (...) {
        KErrorHook::report(QStringLiteral("loading the workspace and the session"),
                           std::current_exception());
    }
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
    loadWorkspaceAndSession();

    QWidget *content = window->takeCentralWidget();
    if (!content)
        content = new QWidget;
    // Screenshots for problem reports and Ctrl+Shift+R cover the whole content.
    window->setCentralWidget(briselWrapForReports(content));
}

} // namespace brisel
