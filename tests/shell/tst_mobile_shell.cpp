/*
 * Drives the whole shell in a window against a scripted server and checks how its layout, tabs and
 * badges follow the hub, the window width, the session's permissions and the language. Each test
 * makes its own ShellTestEnv, loads a session, shows the app and waits for the hub before it looks
 * at the shell. Widgets are found by object name, so those names are part of what the tests rely
 * on. Page reloads are measured as differences in a load cycle's seq(), taken before and after an
 * action. A QPointer tells whether a page or bar was kept or destroyed.
 */
#include "shell_test_env.h"

#include "shell/desk_shell.h"

#include "nav/screen_registry.h"
#include "screens/home/home_screen.h"
#include "screens/menus/model/rail_menu.h"
#include "screens/reports/reports_screen.h"
#include "screens/tasks/tasks_screen.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Counts the modules requests the server has received so far; callers compare two readings instead
// of relying on a total.
int modulesRequests(const ShellTestEnv &env)
{
    return int(env.server->requestsTo(QString::fromLatin1(ShellTestEnv::kModulesPath)).size());
}

/// The tasks tab's screen inside the shell.
TasksScreen *tasksPage(const ShellTestEnv &env)
{
    // Null until the tab pages are built, which lets a test wait for the page to appear.
    return env.shell()->findChild<TasksScreen *>(QStringLiteral("TasksScreen"));
}

/// A signed-in shell whose hub has loaded.
void showLoadedShell(ShellTestEnv &env, int width = 899, const QString &lang = "en")
{
    // The session has to be in place before the app is shown. The default width of 899 is the
    // widest that still gives the narrow layout, one pixel under the desktop's 900.
    env.loadSession(QStringLiteral("T1"), lang);
    env.showApp(width);
    QVERIFY(kWaitFor([] { return KHub::instance().loaded(); }));
}

} // namespace

class TestMobileShell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The middle place of the bar holds either the clock button or the approvals tab. With the
    // clock, the expected badge is "100" on More; without it, "99+" on Approvals and nothing on
    // More.
    void barFollowsTheHub_data()
    {
        QTest::addColumn<QByteArray>("hub");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("badges");
        QTest::newRow("clock button") << QByteArray(ShellTestEnv::kHubWithClock)
                                      << QStringList{"Home", "Tasks", "Clock in", "Reports", "More"}
                                      << QStringList{"", "", "", "", "100"};
        QTest::newRow("approvals") << QByteArray(ShellTestEnv::kHubWithoutClock)
                                   << QStringList{"Home", "Tasks", "Approvals", "Reports", "More"}
                                   << QStringList{"", "", "99+", "", ""};
    }

    void barFollowsTheHub()
    {
        QFETCH(QByteArray, hub);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, badges);
        ShellTestEnv env(200, hub);
        showLoadedShell(env);
        KMobileShell *shell = env.shell();
        QVERIFY(!shell->showsDesktop());
        QCOMPARE(env.barLabels(), labels);
        QStringList shown;
        // Badges are gathered in bar order, so a badge on the wrong destination fails as well as a
        // wrong count.
        for (KNavDestination *d : shell->destinations())
            shown << d->badge();
        QCOMPARE(shown, badges);
        const bool clock = labels.contains("Clock in");
        // The approvals tab must exist exactly when the clock button does not.
        QCOMPARE(bool(shell->findChild<KNavDestination *>("approvals-tab")), !clock);
        if (clock) {
            QCOMPARE(shell->findChild<KNavDestination *>("clock-fab")->toolTip(),
                     QStringLiteral("You haven't clocked in today yet"));
        }
        // This badge sits outside the five bar destinations and is the same for both hubs.
        QCOMPARE(shell->findChild<KNavDestination *>("notifications")->badge(),
                 QStringLiteral("3"));
        QCOMPARE(shell->title(), QStringLiteral("Home"));
    }

    // The two rows sit on either side of the breakpoint: 899 is still narrow, 900 is the first
    // desktop width.
    void wideWindowShowsTheDesktopShell_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("desktop");
        QTest::newRow("899") << 899 << false;
        QTest::newRow("900") << 900 << true;
    }

    void wideWindowShowsTheDesktopShell()
    {
        QFETCH(int, width);
        QFETCH(bool, desktop);
        ShellTestEnv env;
        showLoadedShell(env, width);
        KMobileShell *shell = env.shell();
        QCOMPARE(shell->showsDesktop(), desktop);
        // desktopShell() is null while the narrow layout shows, so callers have to check it before
        // use.
        QCOMPARE(bool(shell->desktopShell()), desktop);
        if (desktop)
            QCOMPARE(shell->desktopShell()->objectName(), QStringLiteral("KDesktopShell"));
        if (!desktop)
            return;
        // The desktop shell takes over the tab switch: it changes the page of its active tab.
        auto *desk = qobject_cast<KDesktopShell *>(shell->desktopShell());
        QVERIFY(desk);
        QCOMPARE(desk->tabRoute(0), QStringLiteral("home"));
        // Tab changes made through the shell and through KNav must both reach the desktop's tab 0,
        // which changes its route in place: home, tasks, then home again.
        shell->goToTab(KNav::TasksTab);
        QCOMPARE(desk->tabRoute(0), QStringLiteral("tasks"));
        KNav::instance().goToTab(KNav::HomeTab);
        QCOMPARE(desk->tabRoute(0), QStringLiteral("home"));
        QCOMPARE(desk->tabNavigator(0)->top()->objectName(), QStringLiteral("HomeScreen"));
    }

    // The narrow parts are built lazily and then kept: the window goes from 1280 to 899, back to
    // 1280 and to 899 again, and the second narrow pass must find the same bar.
    void theNarrowLayoutIsMadeWhenTheWindowFirstGoesNarrow()
    {
        ShellTestEnv env;
        showLoadedShell(env, 1280);
        KMobileShell *shell = env.shell();
        QVERIFY(shell->showsDesktop());
        // A wide start makes none of the narrow layout's parts.
        for (const char *name : {"app-bar", "bottom-bar", "store-update-banner", "search"})
            QVERIFY2(!shell->findChild<QWidget *>(name), name);
        QVERIFY(shell->destinations().isEmpty());

        env.window->resize(899, 700);
        env.app->resize(899, 700);
        // The layout switch is checked once the pending resize and layout events have run.
        kDrainEvents();
        QVERIFY(!shell->showsDesktop());
        QVERIFY(!shell->desktopShell());
        // Becomes null if the bar is deleted, so the checks further down can tell a hidden bar
        // from a rebuilt one.
        QPointer<QWidget> bar = shell->findChild<QWidget *>("bottom-bar");
        QVERIFY(bar && bar->isVisible());
        QVERIFY(shell->findChild<QWidget *>("app-bar")->isVisible());
        QCOMPARE(env.barLabels(), (QStringList{"Home", "Tasks", "Clock in", "Reports", "More"}));
        QCOMPARE(shell->title(), QStringLiteral("Home"));
        QVERIFY(shell->tabPage(0) && shell->tabPage(0)->isVisible());
        // Leaves the first tab on purpose: the title "My reports" must still stand after the trip
        // through the desktop layout.
        shell->goToTab(3);
        QCOMPARE(shell->title(), QStringLiteral("My reports"));

        // Wide again, the desktop shows; the narrow parts stay for the next time.
        env.window->resize(1280, 700);
        env.app->resize(1280, 700);
        kDrainEvents();
        QVERIFY(shell->showsDesktop());
        QVERIFY(bar && !bar->isVisible());
        env.window->resize(899, 700);
        env.app->resize(899, 700);
        kDrainEvents();
        QCOMPARE(shell->findChild<QWidget *>("bottom-bar"), bar.data());
        QVERIFY(bar->isVisible());
        QCOMPARE(shell->title(), QStringLiteral("My reports"));
    }

    void aStoredHubReadBeforeTheShellHasItsSizeBuildsNoNarrowPart()
    {
        // A stored hub can be read at once, inside the shell's construction, before any
        // layout has given the shell its size: a wide start still makes only the desktop.
        ShellTestEnv env;
        env.loadSession(QStringLiteral("T1"));
        // The window is put together by hand here, so that the hub's signal can fall between the
        // shell's construction and its first layout.
        auto window = std::make_unique<QWidget>();
        window->resize(1280, 700);
        auto *column = new QVBoxLayout(window.get());
        auto *shell = new KMobileShell;
        // Emitted while the shell has neither parent nor size; a shell that picked its layout from
        // its width at this moment could take the narrow one.
        Q_EMIT KHub::instance().changed();
        column->addWidget(shell);
        window->show();
        QVERIFY(kWaitFor([] { return KHub::instance().loaded(); }));
        kDrainEvents();
        QVERIFY(shell->showsDesktop());
        for (const char *name : {"app-bar", "bottom-bar", "MoreScreen", "TasksScreen"})
            QVERIFY2(!shell->findChild<QWidget *>(name), name);
        // No tab page exists either, since those belong to the narrow layout.
        QVERIFY(!shell->tabPage(0));
    }

    // With the rail menu on, 720 is the first width that shows the rail; at 719 the drawer and the
    // bottom bar serve instead.
    void railLayoutFollowsTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("rail");
        QTest::newRow("719: drawer and bottom bar") << 719 << false;
        QTest::newRow("720: rail") << 720 << true;
    }

    void railLayoutFollowsTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, rail);
        ShellTestEnv env;
        // Switched on before the app is shown, so the shell is built with the rail menu already
        // enabled.
        KRailMenu::instance().setEnabled(true);
        showLoadedShell(env, width);
        KMobileShell *shell = env.shell();
        QCOMPARE(bool(shell->findChild<QWidget *>("KRailNav")), rail);
        QCOMPARE(bool(shell->findChild<QWidget *>("rail_drawer")), !rail);
        // The rail replaces the bottom bar, so the list of destinations is empty exactly when the
        // rail shows.
        QCOMPARE(shell->destinations().isEmpty(), rail);
    }

    void choosingATabReloadsItsPageOnce()
    {
        ShellTestEnv env;
        showLoadedShell(env);
        KMobileShell *shell = env.shell();
        TasksScreen *tasks = tasksPage(env);
        QVERIFY(tasks);
        auto *home = shell->findChild<HomeScreen *>();
        QVERIFY(home);
        auto *reports = shell->findChild<ReportsScreen *>();
        QVERIFY(reports);
        // Lets loads still queued from the start run first, otherwise they could be counted as
        // reloads caused by the clicks.
        kDrainEvents();
        const int homeLoads = home->loadCycle().seq();
        const int taskLoads = tasks->loadCycle().seq();
        QTest::mouseClick(shell->findChild<KNavDestination *>("tasks-tab"), Qt::LeftButton);
        QCOMPARE(shell->tab(), 2);
        QCOMPARE(tasks->loadCycle().seq(), taskLoads + 1);
        QCOMPARE(shell->title(), QStringLiteral("My tasks"));
        // A click on the tab already shown must not load again, so the count stays at taskLoads +
        // 1. The home page, now hidden, must not have reloaded at all.
        QTest::mouseClick(shell->findChild<KNavDestination *>("tasks-tab"), Qt::LeftButton);
        QCOMPARE(tasks->loadCycle().seq(), taskLoads + 1);
        QCOMPARE(home->loadCycle().seq(), homeLoads);

        // The reports tab is the real screen: choosing it reloads it once.
        const int reportLoads = reports->loadCycle().seq();
        QTest::mouseClick(shell->findChild<KNavDestination *>("reports-tab"), Qt::LeftButton);
        QCOMPARE(shell->tab(), 3);
        QCOMPARE(shell->title(), QStringLiteral("My reports"));
        QCOMPARE(reports->loadCycle().seq(), reportLoads + 1);
        QTest::mouseClick(shell->findChild<KNavDestination *>("reports-tab"), Qt::LeftButton);
        QCOMPARE(reports->loadCycle().seq(), reportLoads + 1);
    }

    void closingTheTimeClockRefreshesHubAndShownTab()
    {
        ShellTestEnv env;
        showLoadedShell(env);
        KMobileShell *shell = env.shell();
        shell->goToTab(2);
        TasksScreen *tasks = tasksPage(env);
        QVERIFY(tasks);
        // Read after goToTab, because choosing the tab reloads its page by itself and would spoil
        // the count.
        const int reloads = tasks->loadCycle().seq();
        const int before = modulesRequests(env);
        KNavDestination *clock = shell->findChild<KNavDestination *>("clock-fab");
        QTest::mouseClick(clock, Qt::LeftButton);
        KNavigator *root = KNav::instance().rootNavigator();
        // Depth 2 is the shell plus the page pushed over it.
        QVERIFY(kWaitFor([&] { return root->depth() == 2; }));
        auto *page = qobject_cast<KTitledPage *>(root->top());
        QVERIFY(page);
        QCOMPARE(page->title(), QStringLiteral("My time clock"));
        QCOMPARE(page->content()->objectName(), QStringLiteral("AttendanceScreen"));
        // The clock button opens a page instead of choosing a tab: tab 2 stays current and the
        // button does not stay checked.
        QCOMPARE(shell->tab(), 2);
        QVERIFY(!clock->isChecked());
        root->pop();
        // Popping the page is what sets off the refresh: one reload of the shown tab and one new
        // modules request.
        QVERIFY(kWaitFor([&] { return tasks->loadCycle().seq() == reloads + 1; }));
        QCOMPARE(modulesRequests(env), before + 1);
    }

    void menuPermissionsRebuildNothingThatFollowsTheLanguage()
    {
        ShellTestEnv env;
        std::shared_ptr<KLocalHttpExchange> menu; // held until the shell stands
        env.server->onRaw(
            "GET", QString::fromLatin1(ShellTestEnv::kMenuPath),
            [&menu](std::shared_ptr<KLocalHttpExchange> exchange) { menu = std::move(exchange); });
        env.loadSession(QStringLiteral("T1"));
        // Context object of the connection below, which ends when this widget is destroyed.
        QWidget languageListener;
        int languageRebuilds = 0;
        connect(&KSession::instance(), &KSession::langChanged, &languageListener,
                [&languageRebuilds] { ++languageRebuilds; });
        // Both spies start after the session is loaded, so the signals of loading it are not
        // counted.
        QSignalSpy permissions(&KSession::instance(), &KSession::permissionsChanged);
        QSignalSpy changed(&KSession::instance(), &KSession::changed);
        env.showApp();
        QVERIFY(kWaitFor([&] { return menu && tasksPage(env); }));
        QPointer<TasksScreen> tasks = tasksPage(env);

        // The menu is answered once the tab pages stand, so the permissions arrive as a change to
        // a running shell.
        menu->respondJson(200, R"({"permissions":{"reports":true}})");
        QVERIFY(kWaitFor([] { return KSession::instance().can(QStringLiteral("reports")); }));
        // One answer gives one permissionsChanged and one changed, but no langChanged: whatever
        // rebuilds on the language must hang on langChanged, or each permission update would throw
        // the pages away.
        QCOMPARE(permissions.size(), 1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(languageRebuilds, 0);
        QVERIFY(tasks); // the language-built tab pages were kept
    }

    // The counterpart of the permissions test: a new language does replace the tab pages. The
    // chosen tab 3 survives, so its title goes from "Meus relatos" to "My reports".
    void languageChangeRetitlesAndRebuildsTabs()
    {
        ShellTestEnv env;
        showLoadedShell(env, 899, QStringLiteral("pt"));
        KMobileShell *shell = env.shell();
        shell->goToTab(3);
        QCOMPARE(shell->title(), QStringLiteral("Meus relatos"));
        QPointer<TasksScreen> before = tasksPage(env);
        kAwait(KSession::instance().setLang(QStringLiteral("en")));
        QCOMPARE(shell->title(), QStringLiteral("My reports"));
        QVERIFY(shell->findChild<QWidget *>("tabs-en"));
        // The old page must be destroyed by now, not just hidden behind the new one.
        QVERIFY(!before);
    }
};

QTEST_MAIN(TestMobileShell)
#include "tst_mobile_shell.moc"
