/*
 * Drives the desktop shell the way a user and a server would: each test sets up what a local
 * server answers, builds a shell or one of its parts, sends clicks, keys or calls, and compares
 * titles, routes, selections and pixels. DeskEnv supplies the signed-in window and fills the hub
 * and web menu singletons before a shell is made, so a shell starts with its modules known unless
 * the test clears them again. Much of the work is asynchronous, so tests drain events or wait on a
 * condition before they look, and look widgets up anew where the shell may have rebuilt them.
 * Singletons, preferences and the menu's unfolded sections outlive a single test, so tests that
 * change them put them back or depend on running in the order declared.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/prefs.h"
#include "core/session.h"
#include "core/snapshot.h"
#include "desktop/desktop_updater.h"
#include "desktop/work_habits.h"
#include "l10n/s.h"
#include "manual_clock.h"
#include "nav/hub.h"
#include "nav/nav.h"
#include "screens/menus/menus.h"
#include "screens/menus/model/rail_menu.h"
#include "screens/menus/model/web_menu.h"
#include "shell/desk_model.h"
#include "shell/desk_palette.h"
#include "shell/desk_shell.h"
#include "shell/desk_sidebar.h"
#include "shell/line_label.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/text_scale.h"
#include "ui/theme/theme.h"
#include "url_recorder.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextLayout>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// Paths the local test server answers. DeskEnv registers the first four for its tests; the logout
// path is registered by the one test that signs out. Some tests replace a handler with a raw one
// on the same path to hold the answer back.
constexpr char kModulesPath[] = "/api/mobile/brisel/v1/modules.php";
constexpr char kWebMenuPath[] = "/api/mobile/brisel/v1/web_menu.php";
constexpr char kRailPath[] = "/api/mobile/brisel/v1/rail_menu.php";
constexpr char kProfilePath[] = "/api/mobile/brisel/v1/profile_page.php";
constexpr char kLogoutPath[] = "/api/mobile/logout.php";

// Turns the parsed JSON back into bytes, so one file under shell/ can serve as an HTTP body and,
// read through kFixtureJson directly, as a stored object in theFirstColumnWaitsForTheStoredMenu.
QByteArray fixture(const QString &name)
{
    return QByteArray::fromStdString(
        boost::json::serialize(kFixtureJson(QStringLiteral("shell/") + name)));
}

/// Records, while it watches, every widget that moves into a parent while it or a widget under
/// it carries its own style sheet: Qt styles such a widget, and every widget under it, again
/// where it lands (and a widget polished before then twice). A widget that leaves its parent for
/// none (on its way out) is not one.
class MovedStyledWidgets final : public QObject {
public:
    // The filter sits on the application object, so it sees the events of widgets that do not
    // exist yet, which is what a test needs that starts watching before it makes the shell. The
    // application must exist by then; QTEST_MAIN creates it before the first test runs.
    MovedStyledWidgets() { QCoreApplication::instance()->installEventFilter(this); }
    ~MovedStyledWidgets() override { QCoreApplication::instance()->removeEventFilter(this); }
    // Lets a test make one move of its own without recording it: set it to false around that move
    // and back to true afterwards. The filter stays installed meanwhile.
    bool watching = true;
    // One readable entry for each recorded move, for the failure message: class and name of the
    // widget that moved, then in brackets class and name of the styled widget found first.
    QStringList moved;

protected:
    // Qt sends ParentChange after the parent has been changed, so parentWidget() is already the
    // new parent here. It returns false on every path: the filter only looks on, and swallowing
    // the event would change the behaviour under test.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watching || event->type() != QEvent::ParentChange || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        // No parent now means the widget was taken out, for instance on its way to deletion. That
        // costs no new styling under a parent, so it is not recorded.
        if (!widget->parentWidget())
            return false;
        // findChildren goes through all levels but leaves out the widget itself, so that is put in
        // front. A widget with its own sheet is therefore named in both halves of the entry,
        // before any styled child is looked at.
        QList<QWidget *> styled = widget->findChildren<QWidget *>();
        styled.prepend(widget);
        for (const QWidget *each : std::as_const(styled)) {
            if (!each->styleSheet().isEmpty()) {
                moved << QStringLiteral("%1 '%2' (%3 '%4')")
                             .arg(QString::fromLatin1(widget->metaObject()->className()),
                                  widget->objectName(),
                                  QString::fromLatin1(each->metaObject()->className()),
                                  each->objectName());
                // One entry a move is enough: a subtree with five styled widgets that moves once
                // is recorded once, under the first of them.
                break;
            }
        }
        return false;
    }
};

/// A signed-in workspace at 1440x900 whose screens are recorded placeholders; the hub lists
/// `modules`, the web menu answers `webMenu`, the rail is off.
struct DeskEnv : KScreenTestEnv {
    // The three bodies are what the server answers to the hub, the web menu and the profile. The
    // defaults give an empty hub, no menu tree and a profile with a name alone, so a test passes
    // just the parts it is about. The size goes to the base, which is built before the body below
    // runs.
    explicit DeskEnv(
        const QByteArray &modules = "{\"modules\":[]}",
        const QByteArray &webMenu = "{\"tree\":false}",
        const QByteArray &profile = "{\"desktop_profile\":{\"display_name\":\"Ana Lima\"}}")
        : KScreenTestEnv(QSize(1440, 900))
    {
        // Must come before a shell is made: the screens that shells open are then placeholders
        // listed in `made`, and tests identify a screen by the class name recorded there.
        recordScreens();
        *modulesAnswer = modules;
        *webMenuAnswer = webMenu;
        // The handler copies the shared pointer, not the bytes. Writing through env.modulesAnswer
        // later changes the next answer without registering a new handler, and the bytes live as
        // long as the handler does.
        server->on("GET", kModulesPath, [answer = modulesAnswer](const KLocalHttpRequest &) {
            return KScript::json(200, *answer);
        });
        server->on("GET", kWebMenuPath, [answer = webMenuAnswer](const KLocalHttpRequest &) {
            return KScript::json(200, *answer);
        });
        // Unlike the two before them, the rail and profile answers are fixed here. A test that
        // wants others replaces the handler, as tabFollowsTheShellWhenTheRailIsMadeAgain does for
        // the rail.
        server->on("GET", kRailPath, KScript::json(200, "{\"enabled\":false}"));
        server->on("GET", kProfilePath, KScript::json(200, profile));
        // The hub and the web menu are program-wide singletons and may still hold what an earlier
        // test gave them. Waiting for both answers here replaces that, and lets a shell made next
        // know its modules and menu from its first moment.
        kAwait(KHub::instance().refresh());
        kAwait(KWebMenu::instance().refresh(true));
    }

    /// What the hub and the web menu answer from now on.
    std::shared_ptr<QByteArray> modulesAnswer = std::make_shared<QByteArray>();
    // Both pointers are filled by member initialisers, so they are valid before the constructor
    // body writes the first answers through them.
    std::shared_ptr<QByteArray> webMenuAnswer = std::make_shared<QByteArray>();

    // Builds the shell, puts it into the test window and lets queued work run, so callers get it
    // laid out and with its first tabs. What waits for a worker or a held answer may still be
    // missing: such tests wait for their condition after this call.
    KDesktopShell *make()
    {
        auto *shell = new KDesktopShell;
        place(shell);
        kDrainEvents();
        return shell;
    }

    // The tab titles from left to right. Comparing the whole list checks number, order and names
    // of the tabs at once.
    static QStringList titles(const KDesktopShell *shell)
    {
        QStringList out;
        for (int i = 0; i < shell->tabCount(); ++i)
            out << shell->tabTitle(i);
        return out;
    }
    // The list of tabs as the shell stored it, or an empty string when nothing is stored. The
    // number in the key is the user id that identityComesFromTheProfilePage signs in with. Format:
    // the active index as a string, then one key for each tab, for example ["1","home","tasks"]
    // for two tabs with the second active.
    static QString saved()
    {
        return KPrefs::instance().getString(QStringLiteral("desk_tabs:7")).value_or(QString());
    }
    // Sends a single key combination to the window and lets its effects finish. Only the first
    // combination of the sequence is used, so a sequence of several chords cannot be tested
    // through this.
    void key(QKeySequence keys) const
    {
        const QKeyCombination combo = keys[0];
        QTest::keyClick(window.get(), combo.key(), combo.keyboardModifiers());
        kDrainEvents();
    }
    // Searches all levels below `root` and gives null when there is no such widget. Tests rely on
    // the null to show that a part does not exist, so a result that must exist is checked or used
    // directly after.
    static QWidget *named(const QWidget *root, const QString &name)
    {
        return root->findChild<QWidget *>(name);
    }
};

// Presses and releases in the middle of the widget, then drains. The click may make the shell
// rebuild the very widget that was clicked, so callers look rows up again afterwards instead of
// keeping the pointer.
void click(QWidget *widget, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers mods = {})
{
    QTest::mouseClick(widget, button, mods, widget->rect().center());
    kDrainEvents();
}

/// Opens `menu` as the menu bar does and closes it again.
void opened(QMenu *menu)
{
    // popup() returns at once, where exec() would run its own loop and block the test until the
    // menu closed. Showing the menu is what fills it: aMenusKeysWorkBeforeItFirstOpens checks that
    // it is empty until then.
    menu->popup(QPoint(0, 0));
    kDrainEvents();
    menu->hide();
    kDrainEvents();
}

/// The menu row `name`, unfolding its section `section` when it is folded (what is unfolded
/// lasts as long as the program, across the tests).
QWidget *menuRow(QWidget *shell, const QString &section, const QString &name)
{
    // A folded section has no row widgets at all, so a missing row is the sign that it is folded.
    // Clicking without this test would fold a section that an earlier test left open, and the row
    // would be gone. The result is null when the unfolded section has no such row.
    if (!shell->findChild<QWidget *>(name))
        click(shell->findChild<QWidget *>(QStringLiteral("wm_sec_") + section));
    return shell->findChild<QWidget *>(name);
}

/// The shell's widgets that Tab stops at, in the window's focus chain from its start, each
/// named after its part of the shell ("column", "bar", "strip", "pages") and itself.
QStringList tabStops(const KDesktopShell *shell)
{
    // The walk starts at the window and follows nextInFocusChain(), which is a ring, so coming
    // back to the window ends it. The chain holds all widgets of the window, also those Tab passes
    // over, hence the filter below.
    const QWidget *window = shell->window();
    // The roots of the four parts. They do not lie inside one another, so a stop gets one name at
    // most, whatever order they are tried in.
    const QList<std::pair<QString, const QWidget *>> parts{
        {QStringLiteral("column"), shell->sidebar()},
        {QStringLiteral("bar"), DeskEnv::named(shell, "desk_top_bar")},
        {QStringLiteral("strip"), shell->notificationArea()},
        {QStringLiteral("pages"), DeskEnv::named(shell, "desk_tab_pages")}};
    QStringList stops;
    const QWidget *w = window;
    do {
        // Keeps what Tab can really reach: inside the shell, accepting focus by Tab, enabled and
        // not hidden on the way up to the window. A hidden row of a column that is on its way out
        // does not count.
        if (w != shell && shell->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) &&
            w->isVisibleTo(window) && w->isEnabled()) {
            // Stays "?" for a stop outside the four parts. inShellOrder() does not know that name
            // and fails on it, so a widget placed beside the parts is noticed.
            QString part = QStringLiteral("?");
            for (const auto &[name, root] : parts)
                if (root->isAncestorOf(w))
                    part = name;
            // A widget without an object name is listed by its class, for example "pages
            // QPushButton", so the list in a failure message can still be read.
            stops << part + u' ' +
                         (w->objectName().isEmpty()
                              ? QString::fromLatin1(w->metaObject()->className())
                              : w->objectName());
        }
        w = w->nextInFocusChain();
    } while (w && w != window);
    return stops;
}

/// True when `stops` go through the parts in the shell's visual order, each part once.
bool inShellOrder(const QStringList &stops)
{
    // The left-to-right, top-to-bottom order of the shell; the position in this list is the rank
    // that is compared.
    static const QStringList order{QStringLiteral("column"), QStringLiteral("bar"),
                                   QStringLiteral("strip"), QStringLiteral("pages")};
    // Ranks may stay equal or rise, never fall. "column a", "bar b", "bar c" gives 0, 1, 1 and
    // passes; "column a", "bar b", "column c" gives 0, 1, 0 and fails at the third. An unknown
    // part has index -1, below the starting 0, and fails at once.
    qsizetype reached = 0;
    for (const QString &stop : stops) {
        const qsizetype part = order.indexOf(stop.section(u' ', 0, 0));
        if (part < reached)
            return false;
        reached = part;
    }
    // An empty list ends here too and counts as ordered, so callers also check that certain stops
    // are present.
    return true;
}

/// A menu tree with one television board in its TV section.
QByteArray flowBoardMenu()
{
    // The item has both a web address and a route with arguments. The tests find its row by the
    // address and expect the route's native screen, which opens over the whole window.
    kjson::Object board;
    board["label"] = "Flow · time per task";
    board["url"] = "/modules/tv/flow.php?panel=time_tasking";
    board["route"] = "flow_tv";
    board["args"] = kjson::Object{{"panel", "time_tasking"}};
    kjson::Object group;
    // An empty label is a group without a heading: its items stand directly under the section.
    group["label"] = "";
    group["items"] = kjson::Array{board};
    kjson::Object section;
    section["id"] = "tv";
    section["label"] = "TV";
    section["groups"] = kjson::Array{group};
    kjson::Object menu;
    menu["tree"] = true;
    menu["sections"] = kjson::Array{section};
    return QByteArray::fromStdString(boost::json::serialize(menu));
}

} // namespace

// Qt Test runs the private slots in the order they are declared here. That order carries meaning
// in places: the wordmark test must come before anything else makes a column, and tests that click
// a section open depend on no earlier one having unfolded it. A slot ending in _data fills the
// rows for the slot of the same name, which then runs once for each row with an environment of its
// own.
class TstDeskShell : public QObject {
    Q_OBJECT

private slots:

    // ---- column (first: the run's first column takes the wordmark prepared at start) -----

    void theWordmarkPreparedAtStartIsTheOneTheColumnDecodes()
    {
        // Decoding is handed to the global thread pool. Waiting for the pool makes the prepared
        // picture ready before the column asks for it, so the test is about that picture and not
        // about who finishes first.
        KDeskSidebar::prepareWordmark(1.0);
        QThreadPool::globalInstance()->waitForDone();
        DeskEnv env;
        KDesktopShell *shell = env.make();
        auto *mark = shell->findChild<QLabel *>("desk_wordmark");
        QVERIFY(mark);
        // The picture was prepared for a ratio of 1.0. On a screen with another ratio the heights
        // below would not be comparable, so this is checked first.
        QCOMPARE(mark->devicePixelRatioF(), 1.0);
        // The same steps done by hand: the resource scaled to 26 pixels high with smooth
        // filtering. The null check matters because two null images are equal, and a missing
        // resource would otherwise let the comparison pass.
        const QImage decoded = QImage(QStringLiteral(":/assets/brand/brisel-wordmark.png"))
                                   .scaledToHeight(26, Qt::SmoothTransformation);
        QVERIFY(!decoded.isNull());
        // The expected image goes through a pixmap and back as the label's did, so both have been
        // converted alike and only the pixels are compared.
        QCOMPARE(mark->pixmap().toImage(), QPixmap::fromImage(decoded).toImage());
    }

    // ---- tabs ----------------------------------------------------------------------------

    void savedTabsComeBack_data()
    {
        // `saved` is the stored string as it is read at start, `titles` and `active` what the
        // shell must make of it. The first element is the active index, the others are tab keys.
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("active");
        QTest::newRow("four, fourth active")
            << "[\"3\",\"home\",\"home\",\"home\",\"tasks\"]"
            << QStringList{"Home", "Home", "Home", "My tasks"} << 3;
        // A list of one tab is not brought back as such: the stored "tasks" gives a single home
        // tab.
        QTest::newRow("a single tab") << "[\"0\",\"tasks\"]" << QStringList{"Home"} << 0;
        QTest::newRow("module the hub lacks")
            << "[\"0\",\"home\",\"stock\"]" << QStringList{"Home"} << 0;
        // The index here is no number. It counts as 0 and the tabs after it are still restored, so
        // a bad index does not lose the list.
        QTest::newRow("module the hub has")
            << "[\"x\",\"home\",\"clients\"]" << QStringList{"Home", "Clients"} << 0;
        // Index 9 with two tabs is brought down to the last one, 1. "My reports" is the title of
        // the key "reports".
        QTest::newRow("index past the end")
            << "[\"9\",\"home\",\"reports\"]" << QStringList{"Home", "My reports"} << 1;
        // Valid JSON of the wrong shape falls back to one home tab, as if nothing had been stored.
        QTest::newRow("not a list") << "{\"a\":1}" << QStringList{"Home"} << 0;
    }
    void savedTabsComeBack()
    {
        QFETCH(QString, saved);
        QFETCH(QStringList, titles);
        QFETCH(int, active);
        DeskEnv env("{\"modules\":[{\"key\":\"clients\"}]}");
        // Stored before the shell is made, because the shell reads its tabs while it starts.
        KPrefs::instance().setString(QStringLiteral("desk_tabs:7"), saved);
        KDesktopShell *shell = env.make();
        QCOMPARE(DeskEnv::titles(shell), titles);
        QCOMPARE(shell->activeTab(), active);
        // The navigation singleton must point at the active tab's navigator, or screens opened
        // from elsewhere would be pushed into a tab that is not shown.
        QCOMPARE(KNav::instance().tabNavigator(), shell->tabNavigator(active));
        QVERIFY(KNav::instance().desktopActive());
        // Every tab holds its own navigator inside its print boundary, under the page stack.
        // The boundary is the stack's entry itself, the navigator's parent: no level between.
        auto *pages = shell->findChild<QWidget *>("desk_tab_pages");
        for (int i = 0; i < shell->tabCount(); ++i) {
            QCOMPARE(shell->tabPrintBoundary(i)->objectName(), QStringLiteral("desk-tab-print"));
            QVERIFY(shell->tabPrintBoundary(i)->isAncestorOf(shell->tabNavigator(i)));
            QCOMPARE(shell->tabPrintBoundary(i)->parentWidget(), pages);
            QCOMPARE(shell->tabNavigator(i)->parentWidget(), shell->tabPrintBoundary(i));
        }
        QCOMPARE(shell->findChild<QWidget *>("desk_tab_pages")->metaObject()->className(),
                 "QStackedWidget");
        // Deleting the shell has to withdraw all it registered with the navigation singleton.
        // Hooks left behind would call into a dead shell from the next test's navigation.
        delete shell;
        QVERIFY(!KNav::instance().desktopActive());
        QVERIFY(!KNav::instance().hasGoToTab());
        QVERIFY(!KNav::instance().openInNewTab());
    }

    void savedModuleTabsWaitForALateHub()
    {
        DeskEnv env("{\"modules\":[{\"key\":\"clients\"}]}");
        // A cold start: nothing of the hub is known yet, and its answer is held.
        KHub::instance().clear();
        // DeskEnv has already fetched the hub once, so clearing the live state is not enough:
        // stored copies under the snapshot prefix are removed as well, for the hub to know nothing
        // until the held answer is sent.
        kAwait(KPrefs::instance().removeSnapshots(QString::fromLatin1(KPrefs::kSnapshotPrefix)));
        // Requests are kept here unanswered. The test sends the answer itself at the moment it
        // wants, which makes "before" and "after" the answer two states it can look at.
        std::vector<std::shared_ptr<KLocalHttpExchange>> held;
        env.server->onRaw("GET", kModulesPath,
                          [&](std::shared_ptr<KLocalHttpExchange> e) { held.push_back(e); });
        KPrefs::instance().setString(QStringLiteral("desk_tabs:7"), "[\"1\",\"home\",\"clients\"]");
        KDesktopShell *shell = env.make();
        QVERIFY(kWaitFor([&] { return !held.empty(); }));
        // Without the hub it cannot be told whether "clients" is a module of this workspace, so
        // only the home tab is shown for now. The stored list must survive this time, since it is
        // still needed when the answer comes.
        QCOMPARE(DeskEnv::titles(shell), QStringList{"Home"});
        held.front()->respondJson(200, "{\"modules\":[{\"key\":\"clients\"}]}");
        // Waits for the tab as well as for the hub: the shell acts on the answer after the hub has
        // taken it, so loaded() alone could be true a moment too early.
        QVERIFY(kWaitFor([&] { return KHub::instance().loaded() && shell->tabCount() == 2; }));
        QCOMPARE(DeskEnv::titles(shell), (QStringList{"Home", "Clients"}));
        QCOMPARE(shell->activeTab(), 1);
        QCOMPARE(KNav::instance().tabNavigator(), shell->tabNavigator(1));
    }

    void aTabChosenBeforeTheHubAnswersWins()
    {
        DeskEnv env("{\"modules\":[{\"key\":\"clients\"}]}");
        KHub::instance().clear();
        kAwait(KPrefs::instance().removeSnapshots(QString::fromLatin1(KPrefs::kSnapshotPrefix)));
        std::vector<std::shared_ptr<KLocalHttpExchange>> held;
        env.server->onRaw("GET", kModulesPath,
                          [&](std::shared_ptr<KLocalHttpExchange> e) { held.push_back(e); });
        KPrefs::instance().setString(QStringLiteral("desk_tabs:7"), "[\"1\",\"home\",\"clients\"]");
        KDesktopShell *shell = env.make();
        QVERIFY(kWaitFor([&] { return !held.empty(); }));
        // The user's own choice while the stored tabs are still pending. It turns the one home tab
        // into a tasks tab and must make the shell give up the late restore.
        shell->select(QStringLiteral("tasks"));
        // All held requests are answered, as there may be more than one by now, and one left
        // hanging could keep the hub from finishing.
        for (const auto &exchange : held)
            exchange->respondJson(200, "{\"modules\":[{\"key\":\"clients\"}]}");
        QVERIFY(kWaitFor([&] { return KHub::instance().loaded(); }));
        // Gives a late restore the chance to happen before the check that it did not. Without
        // draining, the test could pass simply by looking too soon.
        kDrainEvents();
        QCOMPARE(DeskEnv::titles(shell), QStringList{"My tasks"});
    }

    void tabsAreSavedWithWebAndSearchAsHome()
    {
        DeskEnv env("{\"modules\":[]}", fixture("web_menu.json"));
        KDesktopShell *shell = env.make();
        // A "wm:" key names a menu item by its address, and the second argument asks for a new
        // tab. The title is the item's own label from the menu.
        shell->select(QStringLiteral("wm:/modules/rd/index.php"), true);
        QCOMPARE(shell->tabTitle(1), QStringLiteral("R&D"));
        shell->select(QStringLiteral("search"), true);
        shell->select(QStringLiteral("tasks"), true);
        QCOMPARE(shell->activeTab(), 3);
        // Tabs in order: home, the web item, the search, tasks. The two in the middle are stored
        // as "home", since neither is brought back as itself. The string equals the first row of
        // savedTabsComeBack, so together the two tests cover writing and reading.
        QCOMPARE(DeskEnv::saved(), QStringLiteral("[\"3\",\"home\",\"home\",\"home\",\"tasks\"]"));
        // Switching to the active tab, to -1 or past the end saves nothing.
        KPrefs::instance().setString(QStringLiteral("desk_tabs:7"), QString());
        // With four tabs the valid indexes are 0 to 3. 3 is already active, -1 and 4 lie outside.
        // The stored value was emptied before, so any write would show.
        for (int index : {3, -1, 4})
            shell->switchTo(index);
        QCOMPARE(DeskEnv::saved(), QString());
        QCOMPARE(shell->activeTab(), 3);
    }

    void theActiveTabTellsWorkHabitsItsPage()
    {
        DeskEnv env;
        BriselWorkHabits &habits = BriselWorkHabits::instance();
        // Work habits watch the window's navigator from before the shell exists, so the pages
        // inside the tabs have to be reported through the shell itself.
        habits.observeRoot(env.navigator);
        habits.start(true);
        // Gives the page by value, or nothing while no page is visible. Comparing an empty
        // optional with a page is false, so the waits below simply go on until a page is reported.
        const auto visiblePage = [&habits]() -> std::optional<HabitPage> {
            const std::optional<KHabitVisible> &visible = habits.collector().visible();
            return visible ? std::optional<HabitPage>(visible->page) : std::nullopt;
        };
        KDesktopShell *shell = env.make();
        QVERIFY(kWaitFor([&] { return visiblePage() == HabitPage::home; }));
        shell->select(QStringLiteral("tasks"), true);
        QVERIFY(kWaitFor([&] { return visiblePage() == HabitPage::tasks; }));
        shell->switchTo(0);
        QVERIFY(kWaitFor([&] { return visiblePage() == HabitPage::home; }));
        // The collector is a singleton; stopping it keeps it from recording the tests that follow.
        habits.stop();
    }

    void tabLimitClosingAndMiddlePress()
    {
        DeskEnv env;
        KDesktopShell *shell = env.make();
        QCOMPARE(DeskEnv::titles(shell), QStringList{"Home"});
        // A single tab has no close button: there would be nothing to fall back on but a new home
        // page.
        QVERIFY(!DeskEnv::named(shell, "desk_tab_close_0"));
        QVERIFY(DeskEnv::named(shell, "desk_tab_add")->isVisible());
        // One tab at the start and eleven more make twelve, the limit. The add button goes, and a
        // further Ctrl+T changes nothing but shows the message.
        for (int i = 0; i < 11; ++i)
            env.key(QKeySequence(Qt::CTRL | Qt::Key_T));
        QCOMPARE(shell->tabCount(), 12);
        QVERIFY(!DeskEnv::named(shell, "desk_tab_add")->isVisible());
        env.key(QKeySequence(Qt::CTRL | Qt::Key_T));
        QCOMPARE(shell->tabCount(), 12);
        QCOMPARE(env.snack(), QStringLiteral("Tab limit reached — close one to open another."));
        // A new tab from a link at the limit is refused too.
        KNav::instance().openInNewTab()(QStringLiteral("tasks"), {});
        QCOMPARE(shell->tabCount(), 12);

        // A middle press closes an inactive tab without activating it.
        shell->switchTo(5);
        QVERIFY(DeskEnv::named(shell, "desk_tab_close_0"));
        // Only a press is sent, no release: the tab has to close on the press. Tab 2 lies left of
        // active tab 5, so the active index must go down by one with the same tab staying active.
        QTest::mousePress(DeskEnv::named(shell, "desk_tab_2"), Qt::MiddleButton);
        kDrainEvents();
        QCOMPARE(shell->tabCount(), 11);
        QCOMPARE(shell->activeTab(), 4); // the same tab, one place to the left
        QVERIFY(DeskEnv::named(shell, "desk_tab_add")->isVisible());
        // Closing the active last tab activates the new last one.
        shell->switchTo(10);
        shell->closeTab();
        QCOMPARE(shell->activeTab(), 9);
        while (shell->tabCount() > 1)
            shell->closeTab();
        QVERIFY(!DeskEnv::named(shell, "desk_tab_close_0"));
        // Closing the only tab leaves a fresh home page, whatever was pushed on it.
        KNavigator *nav = shell->tabNavigator(0);
        // A guarded pointer turns null when the page is deleted. It shows that closing the only
        // tab really replaces the root page and not merely pops what lay on top of it.
        QPointer<QWidget> before = nav->pageAt(0);
        kDetach(KNav::instance().push(new QWidget), QStringLiteral("test push"));
        QVERIFY(kWaitFor([&] { return nav->depth() == 2; }));
        shell->closeTab();
        kDrainEvents();
        QCOMPARE(DeskEnv::titles(shell), QStringList{"Home"});
        QCOMPARE(nav->depth(), 1);
        QVERIFY(!before);
        QCOMPARE(nav->pageAt(0)->objectName(), QStringLiteral("HomeScreen"));
        // The part after # tells the fresh page from the one it replaced: the route is still home,
        // the page is another one.
        QCOMPARE(nav->pageAt(0)->property("deskRoute").toString(), QStringLiteral("home#1"));
    }

    void ctrlClickMovesTheNextPushIntoANewTab()
    {
        // Declared before the environment, so it takes over the time before the shell exists and,
        // as locals are destroyed in reverse order, goes only after it. The 1.5 seconds then pass
        // by calls to advance() and not by waiting.
        KManualClock clock;
        DeskEnv env;
        KDesktopShell *shell = env.make();
        QWidget *page = shell->tabNavigator(0)->pageAt(0);
        // Within 1.5 s: the pushed page moves into a new tab after the active one.
        QTest::mouseClick(page, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
        // 1400 ms is inside the window and 1500 ms further down is outside, so the limit itself no
        // longer counts.
        clock.advance(std::chrono::milliseconds(1400));
        QPointer<QWidget> pushed = new QWidget;
        pushed->setObjectName(QStringLiteral("pushed"));
        kDetach(KNav::instance().push(pushed), QStringLiteral("test push"));
        QVERIFY(kWaitFor([&] { return shell->tabCount() == 2; }));
        QCOMPARE(shell->activeTab(), 1);
        // The tab is there before its page: the move of the pushed widget is waited for
        // separately. It must be the same widget, not a second one made for the new tab.
        QVERIFY(kWaitFor([&] { return shell->tabNavigator(1)->top() == pushed; }));
        QCOMPARE(shell->tabNavigator(0)->depth(), 1);
        // After 1.5 s the push stays where it was made.
        QTest::mouseClick(shell->tabNavigator(1)->top(), Qt::LeftButton, Qt::ControlModifier,
                          QPoint(5, 5));
        clock.advance(std::chrono::milliseconds(1500));
        auto *stays = new QWidget;
        kDetach(KNav::instance().push(stays), QStringLiteral("test push"));
        kDrainEvents();
        QCOMPARE(shell->tabCount(), 2);
        QCOMPARE(shell->tabNavigator(1)->top(), stays);
    }

    void workspaceLinksOfTheMenuOpenInTheBrowser()
    {
        // "Stock" names no native screen and has a link of the workspace's own; "Stock panel"
        // is native.
        const QByteArray menu =
            "{\"tree\":true,\"sections\":[{\"id\":\"prod\",\"label\":\"Production\","
            "\"groups\":[{\"label\":\"Floor\",\"items\":["
            "{\"label\":\"Stock\",\"url\":\"/modules/stock/list.php\"},"
            "{\"label\":\"Stock "
            "panel\",\"url\":\"/modules/stock/panel.php\",\"route\":\"stock_panel\"},"
            "{\"label\":\"Elsewhere\",\"url\":\"https://example.org/x.php\"}]}]}]}";
        DeskEnv env("{\"modules\":[]}", menu);
        // Takes the addresses that would go to the system's browser, so a test can check them and
        // no real browser starts.
        KUrlRecorder browser;
        KDesktopShell *shell = env.make();
        // No Command key left held by an earlier click: each item opens in the active tab.
        QTest::keyRelease(env.window.get(), Qt::Key_Control);
        kDrainEvents();
        QVERIFY(!QApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
        // Builds a menu item as the web menu delivers it. Without the last argument the item has
        // no route at all, which is not the same as an empty one.
        auto item = [](const char *label, const char *url, const char *route = nullptr) {
            kjson::Object o;
            o["label"] = label;
            o["url"] = url;
            if (route)
                o["route"] = route;
            return o;
        };
        kDetach(shell->openWebItem(item("Stock panel", "/modules/stock/panel.php", "stock_panel")),
                QStringLiteral("test"));
        // Only for the failure message: the screens made so far and the addresses sent to the
        // browser, to show where an item went when it did not open in the tab.
        const auto made = [&] {
            QStringList names;
            for (const auto &m : env.made)
                names << m.className;
            for (const QUrl &url : browser.urls)
                names << url.toString();
            return names.join(u',');
        };
        QVERIFY2(kWaitFor([&] { return shell->tabNavigator(0)->depth() == 2; }),
                 qPrintable(made()));
        QWidget *panel = shell->tabNavigator(0)->top();
        QCOMPARE(shell->tabTitle(0), QStringLiteral("Stock panel"));

        // The browser gets the page on the workspace's web origin; the tab keeps page and title.
        kDetach(shell->openWebItem(item("Stock", "/modules/stock/list.php")),
                QStringLiteral("test"));
        kDrainEvents();
        // The item's address is a path only. The shell has to put the workspace's own web origin
        // in front, since a browser cannot open a bare path.
        QCOMPARE(browser.urls,
                 QList<QUrl>{QUrl("https://acme.brisel.test/modules/stock/list.php")});
        QCOMPARE(shell->tabNavigator(0)->top(), panel);
        QCOMPARE(shell->tabTitle(0), QStringLiteral("Stock panel"));
        QCOMPARE(env.snack(), QString());

        // A link that cannot be opened: a snack bar says so, the fallback page shows and the
        // tab's title no longer names the item whose screen is gone.
        kDetach(shell->openWebItem(item("Elsewhere", "https://example.org/x.php")),
                QStringLiteral("test"));
        // The depth is 2 before and after, so depth alone would prove nothing. The fallback has
        // arrived once the top page is no longer the stock panel.
        QVERIFY(kWaitFor([&] {
            return shell->tabNavigator(0)->depth() == 2 && shell->tabNavigator(0)->top() != panel;
        }));
        // Still the one address from before: the foreign host was not handed to the browser.
        QCOMPARE(browser.urls.size(), 1);
        QCOMPARE(env.made.last().className, QStringLiteral("NotificationsScreen"));
        QCOMPARE(env.snack(), QStringLiteral("The page could not be opened."));
        QCOMPARE(shell->tabTitle(0), QStringLiteral("Home"));
    }

    /// A menu link that names no route but that an area opens natively (the quote list, the
    /// presentations) is a screen of the program like a routed item: opened from its sidebar
    /// row, its tab carries the item's title, its row is chosen and no browser opens.
    void aLinkAnAreaOpensCarriesItsTitleAndRow_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("screen");
        // The two rows use different section ids. Unfolded sections stay unfolded for the whole
        // run and the test clicks the section header without asking, so with a shared id the
        // second click would fold it again.
        QTest::newRow("quotes") << "sales"
                                << "Orçamentos"
                                << "/system/modules/tickets/gyoumu/quote_list.php"
                                << "QuotesScreen";
        QTest::newRow("presentations") << "tv"
                                       << "Apresentações"
                                       << "/modules/developer/presentations"
                                       << "PresentationsScreen";
    }
    void aLinkAnAreaOpensCarriesItsTitleAndRow()
    {
        QFETCH(QString, section);
        QFETCH(QString, label);
        QFETCH(QString, url);
        QFETCH(QString, screen);
        kjson::Object link;
        link["label"] = kjson::jstr(label);
        link["url"] = kjson::jstr(url);
        kjson::Object stock;
        stock["label"] = "Stock";
        stock["url"] = "/modules/stock/list.php";
        kjson::Object group;
        group["label"] = "";
        // The second item, "Stock", is the counterexample: same section, no route, and no area
        // that opens it, so isNative() must tell the two apart by address alone.
        group["items"] = kjson::Array{link, stock};
        kjson::Object sectionObject;
        sectionObject["id"] = kjson::jstr(section);
        sectionObject["label"] = "Section";
        sectionObject["groups"] = kjson::Array{group};
        kjson::Object menu;
        menu["tree"] = true;
        menu["sections"] = kjson::Array{sectionObject};
        // The hub lists the quotes module, while the presentations row has no module of its own
        // here: its address alone has to be enough.
        DeskEnv env("{\"modules\":[{\"key\":\"quotes\",\"section\":\"work\"}]}",
                    QByteArray::fromStdString(boost::json::serialize(menu)));
        KUrlRecorder browser;
        KDesktopShell *shell = env.make();
        QTest::keyRelease(env.window.get(), Qt::Key_Control);
        kDrainEvents();
        QVERIFY(KWebMenu::isNative(link));
        QVERIFY(!KWebMenu::isNative(stock));

        click(DeskEnv::named(shell, QStringLiteral("wm_sec_") + section));
        QWidget *row = DeskEnv::named(shell, QStringLiteral("wm_item_") + url);
        QVERIFY(row);
        QVERIFY(!row->property("selected").toBool());
        QCOMPARE(shell->tabTitle(0), QStringLiteral("Home"));
        click(row);
        // Three conditions together: the tab has gained a page, a screen was recorded, and it is
        // the expected one. The empty test guards last(), which may not be called on an empty
        // list.
        QVERIFY(kWaitFor([&] {
            return shell->tabNavigator(0)->depth() == 2 && !env.made.isEmpty() &&
                   env.made.last().className == screen;
        }));
        QVERIFY(browser.urls.isEmpty());
        QCOMPARE(shell->tabTitle(0), label);
        // The selection is the "wm:" key of the item, the same form in which select() takes it.
        QCOMPARE(shell->selection(), QStringLiteral("wm:") + url);
        // Choosing a row can rebuild the list, so the row is looked up by name on each try and the
        // old pointer is not used again.
        QVERIFY(kWaitFor([&] {
            QWidget *chosen = DeskEnv::named(shell, QStringLiteral("wm_item_") + url);
            return chosen && chosen->property("selected").toBool();
        }));
    }

    /// A tab is titled by the page on top of it: a television board opened from the menu
    /// carries the item's title while it shows, and back on the home page below it the tab is
    /// a home tab again (title, row, what is saved).
    void backFromAMenuItemsScreenTitlesTheTabByItsPage()
    {
        kjson::Object board;
        board["label"] = "Flow · time per task";
        // No route is given: the address is one an area opens natively, so the screen lands inside
        // the tab. The next test uses a board with a route that covers the window, and the two
        // must end alike.
        board["url"] = "/modules/developer/presentations";
        kjson::Object group;
        group["label"] = "";
        group["items"] = kjson::Array{board};
        kjson::Object section;
        section["id"] = "tv";
        section["label"] = "TV";
        section["groups"] = kjson::Array{group};
        kjson::Object menu;
        menu["tree"] = true;
        menu["sections"] = kjson::Array{section};
        DeskEnv env("{\"modules\":[]}", QByteArray::fromStdString(boost::json::serialize(menu)));
        KDesktopShell *shell = env.make();
        QTest::keyRelease(env.window.get(), Qt::Key_Control);
        kDrainEvents();
        // Goes through menuRow() because the "tv" section may have been unfolded by an earlier
        // test.
        QWidget *row = menuRow(shell, QStringLiteral("tv"),
                               QStringLiteral("wm_item_/modules/developer/presentations"));
        QVERIFY(row);
        click(row);
        QVERIFY(kWaitFor([&] { return shell->tabNavigator(0)->depth() == 2; }));
        QCOMPARE(shell->tabTitle(0), QStringLiteral("Flow · time per task"));
        QVERIFY(shell->back());
        QVERIFY(kWaitFor([&] { return shell->tabNavigator(0)->depth() == 1; }));
        kDrainEvents();
        QCOMPARE(shell->tabTitle(0), QStringLiteral("Home"));
        // Title, route and selection are kept apart in the shell. All three must go back to home,
        // or the tab would be stored or highlighted as the item that is closed.
        QCOMPARE(shell->tabRoute(0), QStringLiteral("home"));
        QCOMPARE(shell->selection(), QStringLiteral("home"));
        auto *label = shell->findChild<QLabel *>(QStringLiteral("desk_tab_label"));
        QVERIFY(label);
        // The tool tip is compared and not the text, because the text may be cut to the width of
        // the tab.
        QCOMPARE(label->toolTip(), QStringLiteral("Home"));
    }

    /// A television board opened from the menu shows over the whole window, not in the tab:
    /// closed, the tab under it is a home tab again (its title and row), not the board's.
    void backFromATelevisionBoardTitlesTheTabHome()
    {
        DeskEnv env("{\"modules\":[]}", flowBoardMenu());
        KDesktopShell *shell = env.make();
        QTest::keyRelease(env.window.get(), Qt::Key_Control);
        kDrainEvents();
        QWidget *row = menuRow(shell, QStringLiteral("tv"),
                               QStringLiteral("wm_item_/modules/tv/flow.php?panel=time_tasking"));
        QVERIFY(row);
        click(row);
        // The window's navigator has the board as its second page, while the tab's own stays at
        // depth 1. So back must be asked of the window's navigator here, not of the shell.
        QVERIFY(kWaitFor([&] { return env.navigator->depth() == 2; }));
        QCOMPARE(env.made.last().className, QStringLiteral("DadiTvOverlays"));
        QCOMPARE(shell->tabNavigator(0)->depth(), 1);
        QVERIFY(env.navigator->back());
        QVERIFY(kWaitFor([&] { return env.navigator->depth() == 1; }));
        kDrainEvents();
        QCOMPARE(shell->tabTitle(0), QStringLiteral("Home"));
        QCOMPARE(shell->tabRoute(0), QStringLiteral("home"));
        QCOMPARE(shell->selection(), QStringLiteral("home"));
        auto *label = shell->findChild<QLabel *>(QStringLiteral("desk_tab_label"));
        QVERIFY(label);
        QCOMPARE(label->toolTip(), QStringLiteral("Home"));
    }

    void aTelevisionBoardOpenedInANewTabLeavesItAHomeTab()
    {
        DeskEnv env("{\"modules\":[]}", flowBoardMenu());
        KDesktopShell *shell = env.make();
        kDrainEvents();
        // What a Ctrl+click on the menu row or the palette's "new tab" asks for.
        shell->select(QStringLiteral("wm:/modules/tv/flow.php?panel=time_tasking"), true);
        QVERIFY(kWaitFor([&] { return env.navigator->depth() == 2; }));
        QCOMPARE(env.made.last().className, QStringLiteral("DadiTvOverlays"));
        // The new tab is made although the board does not go into it. What remains under the board
        // is a plain home page, and the tab must not keep the board's name.
        QCOMPARE(shell->tabCount(), 2);
        QCOMPARE(shell->tabNavigator(1)->depth(), 1);
        QVERIFY(env.navigator->back());
        QVERIFY(kWaitFor([&] { return env.navigator->depth() == 1; }));
        kDrainEvents();
        QCOMPARE(shell->tabTitle(1), QStringLiteral("Home"));
        QCOMPARE(shell->tabRoute(1), QStringLiteral("home"));
        QCOMPARE(shell->selection(), QStringLiteral("home"));
    }

    /// Screens opened over a module tab, from a hub's tile or another screen, title the tab
    /// while they show: the caller's label, else the module name of the route's key, else the
    /// page's own bar; the module's title comes back with its page.
    void aPushedScreenTitlesItsTab_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("title");
        // The first row passes a label, which wins over all else. The second passes none, so the
        // title comes from the name belonging to the key "office".
        QTest::newRow("floor tile") << "dadi_factory"
                                    << "Production control"
                                    << "Production control";
        QTest::newRow("office from the automation board") << "office"
                                                          << ""
                                                          << "Office (live)";
    }
    void aPushedScreenTitlesItsTab()
    {
        QFETCH(QString, route);
        QFETCH(QString, label);
        QFETCH(QString, title);
        DeskEnv env("{\"modules\":[{\"key\":\"dadi\",\"section\":\"work\"}]}");
        KDesktopShell *shell = env.make();
        shell->select(QStringLiteral("dadi"));
        kDrainEvents();
        // Taken from the translations and not written out, so the test holds for whatever the
        // module is called in the session's language.
        const QString moduleTitle = S::t(QStringLiteral("mod_dadi"));
        QCOMPARE(shell->tabTitle(0), moduleTitle);
        KOpenParams params;
        params.label = label;
        kDetach(KNav::instance().open(route, params), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return shell->tabNavigator(0)->depth() == 2; }));
        QCOMPARE(shell->tabTitle(0), title);
        // The label is looked up inside the wait because it may be made again when the title
        // changes, and a pointer kept from before could be dead.
        QVERIFY(kWaitFor([&] {
            auto *shown = shell->findChild<QLabel *>(QStringLiteral("desk_tab_label"));
            return shown && shown->toolTip() == title;
        }));
        QVERIFY(shell->back());
        QVERIFY(kWaitFor([&] { return shell->tabNavigator(0)->depth() == 1; }));
        QCOMPARE(shell->tabTitle(0), moduleTitle);

        // A page pushed without a route names its title in its bar.
        auto *page = new QWidget;
        // The bar is a child of the page and its constructor is all that is needed: the shell
        // finds the title by looking into the page. The page carries no route and no label, so
        // this is the last source it can fall back on.
        auto *bar = new KAppBar(QStringLiteral("Guide"), page);
        Q_UNUSED(bar);
        kDetach(KNav::instance().push(page), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return shell->tabNavigator(0)->depth() == 2; }));
        QCOMPARE(shell->tabTitle(0), QStringLiteral("Guide"));
    }

    /// Choosing a row near the end of a long menu keeps the list where it was: the chosen row
    /// stays in sight instead of the list going back to its top.
    void theMenuStaysScrolledToTheChosenRow()
    {
        kjson::Array items;
        // Forty rows are more than the window is high, so the list has to scroll. The addresses
        // differ only in their query, so a row is known by its full address, page=39 being the
        // last.
        for (int i = 0; i < 40; ++i) {
            kjson::Object item;
            item["label"] = kjson::jstr(QStringLiteral("Board %1").arg(i));
            item["url"] = kjson::jstr(QStringLiteral("/modules/stock/list.php?page=%1").arg(i));
            item["route"] = "module";
            item["args"] = kjson::Object{{"key", "stock"}};
            items.push_back(item);
        }
        kjson::Object group;
        group["label"] = "";
        group["items"] = items;
        kjson::Object section;
        section["id"] = "long";
        section["label"] = "Long";
        section["groups"] = kjson::Array{group};
        kjson::Object menu;
        menu["tree"] = true;
        menu["sections"] = kjson::Array{section};
        DeskEnv env("{\"modules\":[{\"key\":\"stock\",\"section\":\"work\"}]}",
                    QByteArray::fromStdString(boost::json::serialize(menu)));
        KDesktopShell *shell = env.make();
        QTest::keyRelease(env.window.get(), Qt::Key_Control);
        kDrainEvents();
        const QString last = QStringLiteral("wm_item_/modules/stock/list.php?page=39");
        QWidget *row = menuRow(shell, QStringLiteral("long"), last);
        QVERIFY(row);
        auto *tree = shell->findChild<KDeskWebMenu *>(QStringLiteral("desk_web_menu"));
        QVERIFY(tree);
        auto *scroll = tree->findChild<QScrollArea *>();
        QVERIFY(scroll);
        // Brings the last row into sight as a user would by scrolling. The bar's value above 0
        // proves that the list is long enough for the test to mean something.
        scroll->ensureWidgetVisible(row);
        kDrainEvents();
        const int scrolled = scroll->verticalScrollBar()->value();
        QVERIFY(scrolled > 0);
        click(row);
        // Waits for the row to be marked, for the rebuild that could send the list back to its top
        // comes with the choice.
        QVERIFY(kWaitFor([&] {
            QWidget *chosen = DeskEnv::named(shell, last);
            return chosen && chosen->property("selected").toBool();
        }));
        kDrainEvents();
        QWidget *chosen = DeskEnv::named(shell, last);
        QVERIFY(scroll->verticalScrollBar()->value() > 0);
        // The row's rectangle in the coordinates of the visible area. Being contained in it means
        // wholly visible; a row cut in half at the edge fails.
        const QRect shown(chosen->mapTo(scroll->viewport(), QPoint(0, 0)), chosen->size());
        QVERIFY2(scroll->viewport()->rect().contains(shown),
                 qPrintable(QStringLiteral("row at %1, value %2")
                                .arg(shown.y())
                                .arg(scroll->verticalScrollBar()->value())));
    }

    /// A module opened from the palette chooses the menu row that opens it, not the row
    /// chosen before.
    void aModuleOpenedElsewhereChoosesItsMenuRow()
    {
        kjson::Object stock;
        stock["label"] = "Stock";
        stock["url"] = "/modules/stock/list.php";
        // The route "module" with a key ties this row to the module of that name. It is the link
        // by which selecting "stock" elsewhere can find the row.
        stock["route"] = "module";
        stock["args"] = kjson::Object{{"key", "stock"}};
        kjson::Object quotes;
        quotes["label"] = "Quotes";
        quotes["url"] = "/system/modules/tickets/gyoumu/quote_list.php";
        quotes["route"] = "module";
        quotes["args"] = kjson::Object{{"key", "quotes"}};
        kjson::Object group;
        group["label"] = "";
        group["items"] = kjson::Array{quotes, stock};
        kjson::Object section;
        section["id"] = "work";
        section["label"] = "Work";
        section["groups"] = kjson::Array{group};
        kjson::Object menu;
        menu["tree"] = true;
        menu["sections"] = kjson::Array{section};
        DeskEnv env("{\"modules\":[{\"key\":\"stock\",\"section\":\"work\"}]}",
                    QByteArray::fromStdString(boost::json::serialize(menu)));
        KDesktopShell *shell = env.make();
        QTest::keyRelease(env.window.get(), Qt::Key_Control);
        kDrainEvents();
        // Clicked without asking whether the section is folded, so no earlier test may have
        // unfolded one with the id "work".
        click(DeskEnv::named(shell, QStringLiteral("wm_sec_work")));
        const QString quotesRow =
            QStringLiteral("wm_item_/system/modules/tickets/gyoumu/quote_list.php");
        click(DeskEnv::named(shell, quotesRow));
        QVERIFY(kWaitFor([&] {
            QWidget *row = DeskEnv::named(shell, quotesRow);
            return row && row->property("selected").toBool();
        }));
        shell->select(QStringLiteral("stock"));
        QVERIFY(kWaitFor([&] {
            QWidget *row = DeskEnv::named(shell, QStringLiteral("wm_item_/modules/stock/list.php"));
            return row && row->property("selected").toBool();
        }));
        // The old row must lose its mark too. Looking only at the new one would let two rows be
        // chosen at the same time.
        QVERIFY(!DeskEnv::named(shell, quotesRow)->property("selected").toBool());
    }

    /// The sidebar chooses the row of the screen on top of the active tab, however it was
    /// opened (a tile, a link inside another screen, a menu row): a screen the column does not
    /// list leaves the row of the nearest screen under it that it lists, else the tab's own.
    /// A row near the end of a long menu comes into sight without the list going back to its
    /// top.
    void theSidebarChoosesTheRowOfTheScreenOnTop()
    {
        kjson::Array items;
        // Thirty rows without a route come first, which puts the three rows the test is about
        // below the visible part of the list.
        for (int i = 0; i < 30; ++i) {
            kjson::Object filler;
            filler["label"] = kjson::jstr(QStringLiteral("Board %1").arg(i));
            filler["url"] = kjson::jstr(QStringLiteral("/modules/boards/b.php?n=%1").arg(i));
            items.push_back(filler);
        }
        // Adds a native row. With a module key the item also gets arguments, as the "module" route
        // needs to know which module it means.
        auto add = [&items](const char *label, const char *url, const char *route,
                            const char *moduleKey = nullptr) {
            kjson::Object item;
            item["label"] = label;
            item["url"] = url;
            item["route"] = route;
            if (moduleKey)
                item["args"] = kjson::Object{{"key", moduleKey}};
            items.push_back(item);
        };
        add("Floor", "/modules/dadi/index.php", "module", "dadi");
        add("Contracts", "/modules/dadi/contracts.php", "dadi_contracts");
        add("Events", "/modules/dadi/events.php", "dadi_events");
        kjson::Object group;
        group["label"] = "";
        group["items"] = items;
        kjson::Object section;
        section["id"] = "office";
        section["label"] = "Office";
        section["groups"] = kjson::Array{group};
        kjson::Object menu;
        menu["tree"] = true;
        menu["sections"] = kjson::Array{section};
        DeskEnv env("{\"modules\":[{\"key\":\"dadi\",\"section\":\"work\"}]}",
                    QByteArray::fromStdString(boost::json::serialize(menu)));
        KDesktopShell *shell = env.make();
        QTest::keyRelease(env.window.get(), Qt::Key_Control);
        kDrainEvents();
        const QString events = QStringLiteral("wm_item_/modules/dadi/events.php");
        const QString contracts = QStringLiteral("wm_item_/modules/dadi/contracts.php");
        const QString floor = QStringLiteral("wm_item_/modules/dadi/index.php");
        // The names of all chosen rows, joined. Compared with one name this also proves that no
        // second row is marked, and an empty string means that none is.
        auto chosen = [&]() -> QString {
            const QList<QWidget *> rows = shell->findChildren<QWidget *>();
            QStringList names;
            for (const QWidget *row : rows) {
                if (row->objectName().startsWith(QLatin1String("wm_item_")) &&
                    row->property("selected").toBool())
                    names << row->objectName();
            }
            return names.join(u',');
        };
        // Opens a route and waits until the active tab is one page deeper. The depth is read
        // first, so it works at any level. A failed QVERIFY inside a lambda leaves just the
        // lambda; the test counts as failed but its next lines still run.
        auto open = [&](const QString &route) {
            const int depth = shell->tabNavigator(shell->activeTab())->depth();
            kDetach(KNav::instance().open(route), QStringLiteral("test"));
            QVERIFY(kWaitFor(
                [&] { return shell->tabNavigator(shell->activeTab())->depth() == depth + 1; }));
            kDrainEvents();
        };
        // Pushes a page without route or title, which is a screen the column cannot list.
        auto pushPlain = [&] {
            const int depth = shell->tabNavigator(shell->activeTab())->depth();
            kDetach(KNav::instance().push(new QWidget), QStringLiteral("test"));
            QVERIFY(kWaitFor(
                [&] { return shell->tabNavigator(shell->activeTab())->depth() == depth + 1; }));
            kDrainEvents();
        };
        auto backOne = [&] {
            const int depth = shell->tabNavigator(shell->activeTab())->depth();
            QVERIFY(shell->back());
            QVERIFY(kWaitFor(
                [&] { return shell->tabNavigator(shell->activeTab())->depth() == depth - 1; }));
            kDrainEvents();
        };

        // Over the home tab, as a home tile opens it; the long list keeps its place at the
        // top and shows the chosen row at its end.
        QCOMPARE(chosen(), QString());
        // The section "office" has not been unfolded by this test. The chosen row must exist all
        // the same, so choosing a row has to unfold the section it lies in.
        open(QStringLiteral("dadi_events"));
        QCOMPARE(shell->selection(), QStringLiteral("dadi_events"));
        QCOMPARE(chosen(), events);
        auto *tree = shell->findChild<KDeskWebMenu *>(QStringLiteral("desk_web_menu"));
        QVERIFY(tree);
        auto *scroll = tree->findChild<QScrollArea *>();
        QVERIFY(scroll);
        QWidget *row = DeskEnv::named(shell, events);
        const QRect shown(row->mapTo(scroll->viewport(), QPoint(0, 0)), row->size());
        QVERIFY2(scroll->viewport()->rect().contains(shown),
                 qPrintable(QStringLiteral("row at %1, value %2")
                                .arg(shown.y())
                                .arg(scroll->verticalScrollBar()->value())));

        // A page the column does not list keeps the row of the screen under it.
        pushPlain();
        QCOMPARE(shell->selection(), QStringLiteral("dadi_events"));
        QCOMPARE(chosen(), events);
        // Twice back: first off the plain page, then off the events screen. Home is left, and it
        // has no row in this menu, so none is chosen.
        backOne();
        backOne();
        QCOMPARE(shell->selection(), QStringLiteral("home"));
        QCOMPARE(chosen(), QString());

        // Over a module tab: the module's row, then the row of what its hub opens.
        shell->select(QStringLiteral("dadi"));
        kDrainEvents();
        QCOMPARE(chosen(), floor);
        open(QStringLiteral("dadi_contracts"));
        QCOMPARE(chosen(), contracts);
        backOne();
        QCOMPARE(chosen(), floor);

        // Over a menu item's screen: the row of the screen opened from it, and the item's
        // own row again once it is closed.
        click(DeskEnv::named(shell, contracts));
        QVERIFY(kWaitFor([&] { return chosen() == contracts; }));
        // The depth after the click is measured and not assumed, as it does not matter here how
        // deep the item's screen lies, only that back returns to the same level.
        const int depth = shell->tabNavigator(0)->depth();
        open(QStringLiteral("dadi_events"));
        QCOMPARE(chosen(), events);
        backOne();
        QCOMPARE(shell->tabNavigator(0)->depth(), depth);
        QCOMPARE(chosen(), contracts);
    }

    // ---- frame ---------------------------------------------------------------------------

    void topBarSearchAndNotificationBadge_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("badge");
        QTest::newRow("0") << 0 << "";
        // The edges of the rule: 0 shows no badge, numbers up to 99 show as they are, and from 100
        // on it reads "99+". An empty expected text stands for a hidden badge.
        QTest::newRow("7") << 7 << "7";
        QTest::newRow("99") << 99 << "99";
        QTest::newRow("100") << 100 << "99+";
    }
    void topBarSearchAndNotificationBadge()
    {
        QFETCH(int, count);
        QFETCH(QString, badge);
        // The count comes with the hub's answer, under badges, and not from a request of its own.
        DeskEnv env(QStringLiteral("{\"modules\":[],\"badges\":{\"notifications\":%1}}")
                        .arg(count)
                        .toUtf8());
        KDesktopShell *shell = env.make();
        auto *hint = shell->findChild<QLabel *>("desk_search_hint");
        QCOMPARE(hint->toolTip(), QStringLiteral("Search people, tasks, reports, work orders…"));
        QCOMPARE(shell->findChild<QLabel *>("desk_search_keys")->text(), QStringLiteral("Ctrl+K"));
        QCOMPARE(shell->sidebar()->width(), 276);
        auto *label = shell->findChild<QLabel *>("notifications-badge");
        QCOMPARE(label->isVisible(), !badge.isEmpty());
        if (!badge.isEmpty())
            QCOMPARE(label->text(), badge);
    }

    void identityComesFromTheProfilePage_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("name");
        // One row for each source, in order of preference: the desktop profile with blanks
        // removed, then the card's name. In the last row the page has a name in a place that is
        // not read, so the session's own "QA Bot" stays.
        QTest::newRow("desktop profile")
            << QByteArray("{\"desktop_profile\":{\"display_name\":\"  Ana Lima \"}}") << "Ana Lima";
        QTest::newRow("card alone")
            << QByteArray("{\"card\":{\"name\":\"Rui Sato\"}}") << "Rui Sato";
        QTest::newRow("neither") << QByteArray("{\"name\":\"Someone\"}") << "QA Bot";
    }
    void identityComesFromTheProfilePage()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, name);
        DeskEnv env("{\"modules\":[]}", "{\"tree\":false}", answer);
        // Signs in with a known token and name, so the header below can be compared exactly and
        // the third row has a name to fall back on.
        kAwait(KSession::instance().signIn(
            "T", kjson::parse("{\"id\":7,\"name\":\"QA Bot\"}")->as_object()));
        kAwait(KSession::instance().setLang(QStringLiteral("en")));
        // Forgets requests made up to now, so that the count below covers what this shell asks and
        // nothing else.
        env.server->clearRequests();
        KDesktopShell *shell = env.make();
        QVERIFY(kWaitFor([&] { return !env.server->requestsTo(kProfilePath).isEmpty(); }));
        kDrainEvents();
        const QList<KLocalHttpRequest> calls = env.server->requestsTo(kProfilePath);
        // Exactly one request: the name is shown in the column only, and making the column again
        // must not ask the server a second time.
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().header("Authorization"), QByteArray("Bearer T"));
        QCOMPARE(calls.first().queryValue(QStringLiteral("ui_lang")), QStringLiteral("en"));
        QVERIFY(
            kWaitFor([&] { return shell->findChild<QLabel *>("desk_user_name")->text() == name; }));
    }

    /// The floor hub is named by what it holds, its brand after it: the module row and the tab,
    /// cut to their width, start with words a user reads; the brand still finds it.
    void theFloorHubReadsByWhatItHolds_data()
    {
        QTest::addColumn<QString>("lang");
        for (const char *lang : {"pt", "jp", "en"})
            QTest::newRow(lang) << QString::fromLatin1(lang);
    }
    void theFloorHubReadsByWhatItHolds()
    {
        QFETCH(QString, lang);
        DeskEnv env("{\"modules\":[{\"key\":\"dadi\",\"section\":\"work\"}]}");
        kAwait(KSession::instance().setLang(lang));
        KDesktopShell *shell = env.make();
        shell->select(QStringLiteral("dadi"));
        kDrainEvents();
        const QString name = S::t(QStringLiteral("mod_dadi"));
        // Guards the rest of the test: if the translation had no brand in it, the check that the
        // brand does not come first would pass without meaning.
        QVERIFY(name.contains(QStringLiteral("Dadi")));
        QWidget *row = DeskEnv::named(shell, "desk_side_dadi");
        QVERIFY(row);
        auto *side = row->findChild<QLabel *>(QStringLiteral("desk_side_label"));
        auto *tab = shell->findChild<QLabel *>(QStringLiteral("desk_tab_label"));
        QVERIFY(side && tab);
        for (const QString &shown : {side->text(), tab->text()}) {
            QVERIFY2(!shown.startsWith(QStringLiteral("Dadi"), Qt::CaseInsensitive),
                     qPrintable(shown));
            // A cut text ends in the ellipsis character U+2026. With that removed, what is left
            // must be the beginning of the full name and at least four characters long. An uncut
            // text goes through the same check unchanged.
            QString start = shown;
            if (start.endsWith(QChar(0x2026)))
                start.chop(1);
            QVERIFY2(start.size() >= 4 && name.startsWith(start), qPrintable(shown));
        }
    }

    void theFooterButtonShowsWhatFitsOnOneLine_data()
    {
        QTest::addColumn<QString>("lang");
        // Labels differ much in length between languages, so whether the button must cut depends
        // on the row. The test therefore checks the rule for both cases and does not fix which one
        // applies.
        for (const char *lang : {"pt", "jp", "en", "tl", "zh", "vi", "es"})
            QTest::newRow(lang) << QString::fromLatin1(lang);
    }
    void theFooterButtonShowsWhatFitsOnOneLine()
    {
        QFETCH(QString, lang);
        DeskEnv env;
        kAwait(KSession::instance().setLang(lang));
        KDesktopShell *shell = env.make();
        auto *button = qobject_cast<QPushButton *>(DeskEnv::named(shell, "desk_footer_web"));
        QVERIFY(button && button->isVisible());
        const QString label = S::t(QStringLiteral("mod_web"));
        // Holds after any resize: what is shown fits the button, and if it is not the full label
        // it is a beginning of it plus an ellipsis, with the full label as accessible name and a
        // tool tip to read it by.
        const auto fits = [&] {
            // The style's own measure of the shown text, padding and icon, in the button's font.
            QVERIFY2(button->sizeHint().width() <= button->width(),
                     qPrintable(QStringLiteral("%1 needs %2 of %3")
                                    .arg(button->text())
                                    .arg(button->sizeHint().width())
                                    .arg(button->width())));
            if (button->text() != label) {
                QVERIFY(button->text().endsWith(QChar(0x2026)));
                QVERIFY(label.startsWith(button->text().chopped(1)));
                QCOMPARE(button->accessibleName(), label);
                QVERIFY(!button->toolTip().isEmpty());
            }
        };
        QVERIFY(button->width() <= shell->sidebar()->width());
        fits();
        // A width that cannot hold it whole cuts it with an ellipsis; a wide one shows it whole.
        // (A visible widget takes its resize at once; the column's layout sets it back later.)
        button->resize(110, button->height());
        fits();
        QVERIFY(button->text().endsWith(QChar(0x2026)));
        button->resize(1000, button->height());
        QCOMPARE(button->text(), label);
        QVERIFY(button->toolTip().isEmpty());
    }

    void moduleListGroupsTheHubBySection()
    {
        // Five modules to sort: one in "work", one in "daily", one without a section, and two with
        // special places. Attendance appears in the main group as the time clock, and
        // notifications get no entry.
        DeskEnv env("{\"modules\":[{\"key\":\"stock\",\"section\":\"work\"},{\"key\":\"clients\"},"
                    "{\"key\":\"approvals\",\"section\":\"daily\"},{\"key\":\"attendance\"},{"
                    "\"key\":\"notifications\"}],"
                    "\"badges\":{\"approvals\":120}}");
        KDesktopShell *shell = env.make();
        QCOMPARE(shell->sidebar()->form(), QStringLiteral("modules"));
        // The group's title followed by its entries in order. The full names are read from the
        // tool tips, since the labels may be cut. A missing group gives "(none)", which fails the
        // comparison with a clear message.
        auto entries = [&](const char *section) {
            QStringList out;
            QWidget *group = DeskEnv::named(shell, QStringLiteral("desk_group_") + section);
            if (!group)
                return QStringList{"(none)"};
            out << group->findChild<QLabel *>("desk_group_title")->text();
            for (QLabel *label : group->findChildren<QLabel *>("desk_side_label"))
                out << label->toolTip();
            return out;
        };
        QCOMPARE(entries("main"),
                 (QStringList{"MAIN", "Home", "Tasks", "Reports", "My time clock"}));
        QCOMPARE(entries("work"), (QStringList{"OPERATIONS", "Stock (在庫)"}));
        // "clients" named no section and lands in the daily group. It stands before approvals
        // because the hub listed it first.
        QCOMPARE(entries("daily"), (QStringList{"DAILY", "Clients", "Approvals"}));
        QCOMPARE(shell->findChild<QLabel *>("desk_side_approvals_badge")->text(),
                 QStringLiteral("99+"));
        // Notifications have their bell in the top bar, so a row for them would double it.
        QVERIFY(!DeskEnv::named(shell, "desk_side_notifications"));
        // The entry of the active tab's page is highlighted; a middle press opens a new tab.
        QVERIFY(DeskEnv::named(shell, "desk_side_home")->property("selected").toBool());
        QTest::mousePress(DeskEnv::named(shell, "desk_side_stock"), Qt::MiddleButton);
        kDrainEvents();
        QCOMPARE(shell->tabCount(), 2);
        QCOMPARE(shell->tabRoute(1), QStringLiteral("stock"));
        QVERIFY(DeskEnv::named(shell, "desk_side_stock")->property("selected").toBool());
    }

    void aJapaneseNameInAnEnglishSessionDrawsWithAJapaneseFace()
    {
        // The module list cuts its names only once they show (a list replaced before it shows
        // loads no Japanese face); an English name with Japanese in it still draws each
        // character with a face that has it.
        DeskEnv env("{\"modules\":[{\"key\":\"stock\",\"section\":\"work\"}]}");
        kAwait(KSession::instance().setLang(QStringLiteral("en")));
        KDesktopShell *shell = env.make();
        QCOMPARE(shell->sidebar()->form(), QStringLiteral("modules"));
        QWidget *row = DeskEnv::named(shell, "desk_side_stock");
        QVERIFY(row);
        auto *label = row->findChild<QLabel *>(QStringLiteral("desk_side_label"));
        QVERIFY(label && label->isVisible());
        const QString name = S::t(QStringLiteral("mod_stock"));
        QVERIFY2(name.contains(QStringLiteral("在庫")), qPrintable(name));
        QCOMPARE(label->text(), name);
        QStringList japanese;
        // Of the fallback faces for an English session only those installed on this machine can be
        // expected in the drawing. If there are none the test is skipped, as it could not tell
        // anything.
        for (const QString &family : KTheme::fallbackFor(QStringLiteral("en"))) {
            if (QFontDatabase::hasFamily(family))
                japanese << family;
        }
        if (japanese.isEmpty())
            QSKIP("no Japanese face on this machine");
        // Lays the label's text out in the label's own font, which shows the faces Qt really takes
        // for each character and not only those the font asks for.
        QTextLayout layout(label->text(), label->font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        bool drewJapanese = false;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            for (quint32 glyph : run.glyphIndexes())
                QVERIFY2(glyph != 0, qPrintable(run.rawFont().familyName()));
            drewJapanese = drewJapanese || japanese.contains(run.rawFont().familyName());
        }
        // No missing glyph is not enough by itself: at least one run has to come from one of the
        // fallback families, which shows that they were in reach of this label.
        QVERIFY(drewJapanese);
    }

    void webMenuTreeFoldsAndSearches()
    {
        DeskEnv env("{\"modules\":[]}", fixture("web_menu.json"));
        KDesktopShell *shell = env.make();
        QCOMPARE(shell->sidebar()->form(), QStringLiteral("tree"));
        auto *tree = shell->findChild<KDeskWebMenu *>("desk_web_menu");
        QVERIFY(tree);
        // Sections start folded; "Operations" (9 items, two labelled groups) folds its groups,
        // "People" (8 items) shows captions.
        click(DeskEnv::named(tree, "wm_sec_ops"));
        click(DeskEnv::named(tree, "wm_sec_people"));
        // The name of a group is made of its section, the group's position and its label. The
        // group has a header but its items do not exist as widgets until it is clicked.
        QVERIFY(DeskEnv::named(tree, "wm_grp_ops/0/Stock"));
        QVERIFY(!DeskEnv::named(tree, "wm_item_/modules/stock/0.php"));
        QCOMPARE(tree->findChildren<QLabel *>("wm_caption").size(), 2);
        QVERIFY(DeskEnv::named(tree, "wm_item_/modules/staff/0.php"));
        click(DeskEnv::named(tree, "wm_grp_ops/0/Stock"));
        QVERIFY(DeskEnv::named(tree, "wm_item_/modules/stock/0.php"));

        // Blanks around the query are dropped and capitals do not count, so this searches for
        // "inv". Hits are shown as a flat list, whatever is folded in the tree.
        tree->setQuery(QStringLiteral("  INV "));
        QVERIFY(DeskEnv::named(tree, "wm_item_/modules/stock/0.php"));
        // A hit is one painted row: it reads its title, its place in the tree as description,
        // and holds its favourite star as a small button (no filled button of the style sheet).
        QWidget *hit = DeskEnv::named(tree, "wm_item_/modules/stock/0.php");
        QCOMPARE(hit->property("subtitle").toString(), QStringLiteral("Operations › Stock"));
        QCOMPARE(hit->accessibleDescription(), QStringLiteral("Operations › Stock"));
        QVERIFY(!hit->accessibleName().isEmpty());
        // The row paints its texts itself and has no labels to find, so title and place are
        // checked through its accessible texts and its property.
        QVERIFY(hit->findChildren<QLabel *>().isEmpty());
        auto *star = hit->findChild<QAbstractButton *>(QStringLiteral("wm_star"));
        QVERIFY(star && !star->accessibleName().isEmpty());
        QCOMPARE(star->size(), QSize(22, 22));
        tree->setQuery(QStringLiteral("zzz"));
        QCOMPARE(tree->findChild<QLabel *>("wm_no_results")->text(),
                 QStringLiteral("No menu item with that name."));
        // An empty query brings the tree back as it was before the search: the group opened by
        // hand is still open, and one never opened is still folded.
        tree->setQuery(QString());
        QVERIFY(DeskEnv::named(tree, "wm_item_/modules/stock/0.php"));
        QVERIFY(!DeskEnv::named(tree, "wm_item_/modules/buy/0.php")); // "Buying" stays folded
    }

    void theMenuSearchHoldsAWholeLineOfText_data()
    {
        QTest::addColumn<QString>("lang");
        for (const char *lang : {"pt", "jp", "en"})
            QTest::newRow(lang) << QString::fromLatin1(lang);
    }
    void theMenuSearchHoldsAWholeLineOfText()
    {
        // The hint and what is typed are drawn in the field's text rectangle and cut at its
        // edges: it must be at least one line of the field's font high, focused or not.
        QFETCH(QString, lang);
        DeskEnv env("{\"modules\":[]}", fixture("web_menu.json"));
        kAwait(KSession::instance().setLang(lang));
        KDesktopShell *shell = env.make();
        auto *field = qobject_cast<KSearchField *>(DeskEnv::named(shell, "wm_search"));
        QVERIFY(field && field->isVisible());
        QVERIFY(!field->placeholderText().isEmpty());
        // Both states are measured because a style sheet may give the focused field another border
        // or padding, which takes height from the text.
        for (bool focused : {false, true}) {
            if (focused) {
                field->setFocus(Qt::OtherFocusReason);
                // Focus may arrive only after the window has become active, so it is waited for.
                QTRY_VERIFY(field->hasFocus());
            }
            // The line edit's own way to fill this option is protected, so the parts that bear on
            // the result are set by hand: state and palette from the widget, its rectangle and the
            // frame width of its style.
            QStyleOptionFrame option;
            option.initFrom(field);
            option.rect = field->rect();
            option.lineWidth =
                field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
            const QRect line =
                field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
            QVERIFY2(line.height() >= field->fontMetrics().height(),
                     qPrintable(QStringLiteral("%1: a line of %2 px in %3 px (focused: %4)")
                                    .arg(field->placeholderText())
                                    .arg(field->fontMetrics().height())
                                    .arg(line.height())
                                    .arg(focused)));
        }
    }

    void theShellsStyledPartsAreMadeWhereTheyStay()
    {
        // The top bar's search field and tab, the column's head and foot carry style sheets of
        // their own: each is made in its place, never moved in.
        DeskEnv env("{\"modules\":[{\"key\":\"stock\",\"section\":\"work\"}]}",
                    fixture("web_menu.json"));
        // Started after the environment and before the shell, so it covers the shell's whole
        // construction and nothing that the window did before.
        MovedStyledWidgets watch;
        auto *shell = new KDesktopShell;
        // The test's own move of the whole shell into its window is not one.
        watch.watching = false;
        env.place(shell);
        watch.watching = true;
        kDrainEvents();
        // The profile's answer puts its name into the column's user panel.
        QVERIFY(kWaitFor(
            [&] { return shell->findChild<QLabel *>("desk_user_name")->text() == u"Ana Lima"; }));
        kDrainEvents();
        // The parts concerned must really be there and shown. Otherwise an empty list of moves
        // could simply mean that they were never made.
        QVERIFY(DeskEnv::named(shell, "desk_search")->isVisible());
        QVERIFY(DeskEnv::named(shell, "desk_tab_0")->isVisible());
        QVERIFY(DeskEnv::named(shell, "desk_package_version")->isVisible());
        QVERIFY(DeskEnv::named(shell, "desk_footer_web")->isVisible());
        QVERIFY2(watch.moved.isEmpty(), qPrintable(watch.moved.join(QStringLiteral(", "))));
    }

    void theColumnIsMadeOnceFromTheAnswers()
    {
        DeskEnv env("{\"modules\":[{\"key\":\"stock\",\"section\":\"work\"}]}",
                    fixture("web_menu.json"));
        // Made without make(), so that the column can be looked at before it is in the window and
        // before the profile's answer has arrived.
        auto *shell = new KDesktopShell;
        QCOMPARE(shell->sidebar()->form(), QStringLiteral("tree"));
        // Guarded pointers to what must survive. If the column were made again the old one would
        // be deleted and the pointer null, so the comparisons below cannot pass through a new
        // widget at the same address.
        const QPointer<QWidget> column = DeskEnv::named(shell, "desk_sidebar_classic");
        auto *tree = shell->findChild<KDeskWebMenu *>("desk_web_menu");
        const QPointer<QWidget> rows = tree->findChild<QScrollArea *>()->widget();
        QVERIFY(column && rows);
        // Makes sure the name is not there yet, so that its appearance later is the work of the
        // answer.
        QVERIFY(shell->findChild<QLabel *>("desk_user_name")->text() != u"Ana Lima");
        const QPointer<KDeskUserPanel> panel = shell->findChild<KDeskUserPanel *>();
        env.place(shell);
        kDrainEvents();
        // The profile's answer puts its name into the user panel of the same column.
        QVERIFY(kWaitFor(
            [&] { return shell->findChild<QLabel *>("desk_user_name")->text() == u"Ana Lima"; }));
        kDrainEvents();
        QCOMPARE(DeskEnv::named(shell, "desk_sidebar_classic"), column.data());
        QCOMPARE(shell->findChild<KDeskUserPanel *>(), panel.data());
        QCOMPARE(shell->findChildren<KDeskUserPanel *>().size(), 1);
        QVERIFY(shell->findChild<KDeskUserPanel *>()->isVisible());
        // The profile answer of this environment holds a name and no role. The role shown must
        // therefore be kept from elsewhere when the name is put in.
        QCOMPARE(shell->findChild<QLabel *>("desk_user_role")->text(), QStringLiteral("R&D lead"));
        QVERIFY(DeskEnv::named(shell, "desk_footer_web")->isVisible());

        // The menu answering what it had, and the hub answering other modules (none of which
        // shows beside the tree), leave the column and the rows as they are.
        *env.modulesAnswer = "{\"modules\":[{\"key\":\"clients\"}],\"badges\":{\"approvals\":3}}";
        kAwait(KHub::instance().refresh());
        kAwait(KWebMenu::instance().refresh(true));
        kDrainEvents();
        QCOMPARE(DeskEnv::named(shell, "desk_sidebar_classic"), column.data());
        QCOMPARE(tree->findChild<QScrollArea *>()->widget(), rows.data());

        // A different answer is shown.
        QByteArray changed = fixture("web_menu.json");
        // The quotation marks make it match the whole JSON string and no word inside a longer one.
        // Only the section's label changes and its id stays, so the row is still found as "ops".
        changed.replace("\"Operations\"", "\"Production\"");
        *env.webMenuAnswer = changed;
        kAwait(KWebMenu::instance().refresh(true));
        kDrainEvents();
        // New content means a new rows widget inside the same scroll area. The column around it is
        // kept, as the last comparison of this part shows.
        QVERIFY(tree->findChild<QScrollArea *>()->widget() != rows.data());
        QCOMPARE(DeskEnv::named(tree, "wm_sec_ops")->accessibleName(),
                 QStringLiteral("Production"));
        QCOMPARE(DeskEnv::named(shell, "desk_sidebar_classic"), column.data());

        // Without a tree the column lists the hub's modules and follows their changes.
        *env.webMenuAnswer = "{\"tree\":false}";
        kAwait(KWebMenu::instance().refresh(true));
        kDrainEvents();
        QCOMPARE(shell->sidebar()->form(), QStringLiteral("modules"));
        QVERIFY(DeskEnv::named(shell, "desk_side_clients"));
        *env.modulesAnswer = "{\"modules\":[{\"key\":\"stock\",\"section\":\"work\"}]}";
        kAwait(KHub::instance().refresh());
        kDrainEvents();
        // In this form the column does depend on the hub's modules: one change of the answer both
        // adds a row and takes one away.
        QVERIFY(DeskEnv::named(shell, "desk_side_stock"));
        QVERIFY(!DeskEnv::named(shell, "desk_side_clients"));
        // Changing the form makes a new column, and the name that arrived earlier must be carried
        // into it without another answer.
        QCOMPARE(shell->findChild<QLabel *>("desk_user_name")->text(), QStringLiteral("Ana Lima"));
    }

    void theFirstColumnWaitsForTheStoredMenu_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("form");
        QTest::newRow("a stored tree") << true << QStringLiteral("tree");
        QTest::newRow("nothing stored") << false << QStringLiteral("modules");
    }
    void theFirstColumnWaitsForTheStoredMenu()
    {
        QFETCH(bool, stored);
        QFETCH(QString, form);
        DeskEnv env("{\"modules\":[{\"key\":\"stock\",\"section\":\"work\"}]}");
        // A start: the menu holds nothing yet and its live answer is still on the way.
        KWebMenu::instance().clear();
        if (stored) {
            // The stored copy is looked up by sign-in and language, so the test writes it under
            // exactly that name. A copy under another one would be ignored and both rows would
            // behave as "nothing stored".
            const QString name = QStringLiteral("web_menu:") + KWebMenu::authContext() + u':' +
                                 KSession::instance().lang();
            kAwait(KSnapshot::write(
                name, kFixtureJson(QStringLiteral("shell/web_menu.json")).as_object()));
        }
        std::vector<std::shared_ptr<KLocalHttpExchange>> held;
        env.server->onRaw("GET", kWebMenuPath,
                          [&held](std::shared_ptr<KLocalHttpExchange> e) { held.push_back(e); });
        auto *shell = new KDesktopShell;
        // No module list is made while the stored copy is read (a read already done when it
        // is awaited is taken at once); the column keeps its width.
        if (shell->sidebar()->form().isEmpty())
            QVERIFY(!DeskEnv::named(shell, "desk_sidebar_classic"));
        else
            QCOMPARE(shell->sidebar()->form(), form);
        // A module list may exist at this point only if the read is already over and found
        // nothing. While the form is still empty there must be none, or the user would see it
        // replaced by the tree a moment later.
        QCOMPARE(bool(DeskEnv::named(shell, "desk_module_list")),
                 form == u"modules" && !shell->sidebar()->form().isEmpty());
        // Minimum and maximum are equal, so the column has a fixed width even with nothing in it.
        // The page beside it then does not jump when the content comes.
        const int width = shell->sidebar()->maximumWidth();
        QVERIFY(width < QWIDGETSIZE_MAX);
        QCOMPARE(shell->sidebar()->minimumWidth(), width);
        env.place(shell);
        QVERIFY(kWaitFor([&] { return !shell->sidebar()->form().isEmpty(); }));
        kDrainEvents();
        QCOMPARE(shell->sidebar()->form(), form);
        QVERIFY(!KWebMenu::instance().readingStored());
        QVERIFY(DeskEnv::named(shell, "desk_sidebar_classic")->isVisible());
        QCOMPARE(bool(DeskEnv::named(shell, "desk_module_list")), !stored);
        QCOMPARE(shell->sidebar()->maximumWidth(), width);
        // The live answer follows as before.
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        held.front()->respondJson(200, fixture("web_menu.json"));
        QVERIFY(kWaitFor([&] { return shell->sidebar()->form() == u"tree"; }));
        QVERIFY(!DeskEnv::named(shell, "desk_module_list"));
    }

    void tabFollowsTheShellWhenTheColumnIsMade()
    {
        // The column is made again when the menu, the profile or the hub answers, before or
        // after the home page shows what takes focus: Tab goes the same way either way.
        QList<QStringList> orders;
        // First pass: the menu is known before the shell. Second pass: the shell starts with the
        // module list and the tree replaces it later. In the second the column is younger than the
        // page, and its widgets would come last in the chain if their order were not set.
        for (const bool menuFirst : {true, false}) {
            // Without a menu before the shell, the module list shows until the menu answers.
            DeskEnv env("{\"modules\":[{\"key\":\"stock\",\"section\":\"work\"}]}",
                        menuFirst ? fixture("web_menu.json") : QByteArray("{\"tree\":false}"));
            std::vector<std::shared_ptr<KLocalHttpExchange>> menus;
            std::vector<std::shared_ptr<KLocalHttpExchange>> profiles;
            if (!menuFirst) {
                KWebMenu::instance().clear();
                env.server->onRaw(
                    "GET", kWebMenuPath,
                    [&menus](std::shared_ptr<KLocalHttpExchange> e) { menus.push_back(e); });
            }
            // The profile's answer is held in both passes, so the stops can be read before and
            // after the name is put into the user panel.
            env.server->onRaw(
                "GET", kProfilePath,
                [&profiles](std::shared_ptr<KLocalHttpExchange> e) { profiles.push_back(e); });
            auto *shell = env.make();
            // The column waits for the menu's stored copy, read on a worker.
            QVERIFY(kWaitFor([&] { return !shell->sidebar()->form().isEmpty(); }));
            QCOMPARE(shell->sidebar()->form(), menuFirst ? u"tree" : u"modules");
            // The home page shows its first widget that takes focus.
            auto *open = new QPushButton(QStringLiteral("Open"), shell->tabNavigator(0)->top());
            open->setObjectName(QStringLiteral("home_open"));
            open->show();
            kDrainEvents();
            if (!menuFirst) {
                QVERIFY(kWaitFor([&] { return menus.size() == 1; }));
                menus.front()->respondJson(200, fixture("web_menu.json"));
                QVERIFY(kWaitFor([&] { return shell->sidebar()->form() == u"tree"; }));
                kDrainEvents();
            }
            QStringList stops = tabStops(shell);
            QVERIFY2(inShellOrder(stops), qPrintable(stops.join(u", ")));
            // value(0) gives an empty string for an empty list, so the comparison fails with a
            // message where operator[] would go out of bounds.
            QCOMPARE(stops.value(0), QStringLiteral("column desk_user_panel"));
            QVERIFY(stops.contains(u"column wm_search"));
            QVERIFY(stops.contains(u"pages home_open"));

            // The profile's answer puts its name into the user panel at the top of the column.
            QVERIFY(kWaitFor([&] { return profiles.size() == 1; }));
            profiles.front()->respondJson(200,
                                          "{\"desktop_profile\":{\"display_name\":\"Ana Lima\"}}");
            QVERIFY(kWaitFor([&] {
                return shell->findChild<QLabel *>("desk_user_name")->text() == u"Ana Lima";
            }));
            kDrainEvents();
            stops = tabStops(shell);
            QVERIFY2(inShellOrder(stops), qPrintable(stops.join(u", ")));
            QCOMPARE(stops.value(0), QStringLiteral("column desk_user_panel"));
            orders << stops;

            // Rows made again by a search stay between the search box and the footer.
            shell->findChild<KDeskWebMenu *>("desk_web_menu")->setQuery(QStringLiteral("a"));
            kDrainEvents();
            stops = tabStops(shell);
            QVERIFY2(inShellOrder(stops), qPrintable(stops.join(u", ")));
            // The filter keeps the stops of the column in their order; the footer button must be
            // the last of them.
            QCOMPARE(stops.filter(QStringLiteral("column ")).last(),
                     QStringLiteral("column desk_footer_web"));

            // A second tab's close buttons, made now, stay in the top bar.
            shell->select(QStringLiteral("home"), true);
            kDrainEvents();
            stops = tabStops(shell);
            QVERIFY2(inShellOrder(stops), qPrintable(stops.join(u", ")));
            QVERIFY(stops.contains(u"bar desk_tab_close_1"));
            // The order inside the bar matters as well: the tab's close button before the button
            // that adds a tab, as they stand on the screen.
            QVERIFY(stops.indexOf(u"bar desk_tab_close_1") < stops.indexOf(u"bar desk_tab_add"));
        }
        // The stops taken after the profile's answer must be the same list in both passes, widget
        // for widget, not merely in a valid order.
        QCOMPARE(orders.value(1), orders.value(0));
    }

    void tabFollowsTheShellWhenTheRailIsMadeAgain()
    {
        DeskEnv env("{\"modules\":[{\"key\":\"stock\",\"section\":\"work\"}]}",
                    fixture("web_menu.json"));
        // Replaces the answer "off" that DeskEnv registered. The refresh that follows brings it
        // into the singleton before the shell asks which form its column has.
        env.server->onRaw("GET", kRailPath, [](std::shared_ptr<KLocalHttpExchange> e) {
            e->respondJson(200, "{\"enabled\":true}");
        });
        kAwait(KRailMenu::instance().refresh(true));
        KRailNav::resetRemembered();
        auto *shell = env.make();
        QCOMPARE(shell->sidebar()->form(), QStringLiteral("rail"));
        auto *open = new QPushButton(QStringLiteral("Open"), shell->tabNavigator(0)->top());
        open->setObjectName(QStringLiteral("home_open"));
        open->show();
        kDrainEvents();
        // A tap makes the rail and its panel again; the filter's text makes the list again. The
        // menus' answers may make the whole rail again meanwhile: the rail shown is looked up
        // anew.
        const auto shownRail = [shell] {
            KRailNav *shown = nullptr;
            for (KRailNav *rail : shell->findChildren<KRailNav *>())
                if (rail->isVisible())
                    shown = rail;
            return shown;
        };
        QVERIFY(shownRail());
        shownRail()->tap(QStringLiteral("people"));
        // The filter field belongs to the panel that the tap opens, so its presence among the
        // stops tells that the panel is there and can be reached by Tab.
        QVERIFY(kWaitFor([&] { return tabStops(shell).contains(u"column rail_filter"); }));
        QStringList stops = tabStops(shell);
        QVERIFY2(inShellOrder(stops), qPrintable(stops.join(u", ")));
        shownRail()->menuFilter()->setText(QStringLiteral("a"));
        kDrainEvents();
        stops = tabStops(shell);
        QVERIFY2(inShellOrder(stops), qPrintable(stops.join(u", ")));
        QVERIFY(stops.contains(u"pages home_open"));
    }

    void sectionColoursAndIdentityRules_data()
    {
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("expected");
        // The rule shown by the rows: six hexadecimal digits, with or without #, in either case.
        // Everything else gives the default blue #2563eb, including "abc" and eight digits, which
        // a QColor itself could read when written with a #.
        QTest::newRow("three digits") << "abc"
                                      << "#2563eb";
        QTest::newRow("lower case with #") << "#16a34a"
                                           << "#16a34a";
        QTest::newRow("upper case without #") << "D97706"
                                              << "#d97706";
        QTest::newRow("eight digits") << "#FF16A34A"
                                      << "#2563eb";
        QTest::newRow("not hex") << "zzzzzz"
                                 << "#2563eb";
    }
    void sectionColoursAndIdentityRules()
    {
        QFETCH(QString, color);
        QFETCH(QString, expected);
        kjson::Object section;
        section["color"] = kjson::jstr(color);
        // name() writes a colour as # and six lower-case digits, so "D97706" is expected as
        // "#d97706".
        QCOMPARE(kdesk::sectionColor(section).name(), expected);

        const auto user = [](const char *json) { return kjson::parse(json)->as_object(); };
        // From a signed-in user: blanks around the name go, the avatar address is taken as it is.
        const kdesk::Identity padded = kdesk::Identity::fromUser(
            user("{\"name\":\"  Ana \",\"avatarUrl\":\"https://x/a.png\"}"));
        QCOMPARE(padded.displayName, QStringLiteral("Ana"));
        QCOMPARE(padded.avatarUrl, QStringLiteral("https://x/a.png"));
        // A name that is not text is passed over: 5 is ignored and display_name is used.
        QCOMPARE(
            kdesk::Identity::fromUser(user("{\"name\":5,\"display_name\":\"Bo\"}")).displayName,
            QStringLiteral("Bo"));
        // Name and avatar are chosen separately. The desktop profile has no name, so the card's
        // "Cy" is taken; it does have an avatar, an empty one, and that counts as the answer, so
        // the card's picture is not used.
        const kdesk::Identity page = kdesk::Identity::fromProfilePage(
            user("{\"desktop_profile\":{\"avatar_url\":\"\"},\"card\":{\"name\":\"Cy\",\"avatar\":"
                 "\"https://x/c.png\"}}"));
        QCOMPARE(page.displayName, QStringLiteral("Cy"));
        QCOMPARE(page.avatarUrl, QString());
    }

    void theUserPanelShowsAnotherIdentityAsOneMadeForIt_data()
    {
        QTest::addColumn<QString>("fromName");
        QTest::addColumn<QString>("fromRole");
        QTest::addColumn<QString>("toName");
        QTest::addColumn<QString>("toRole");
        // Each row goes from one identity to another. The rows with a role on one side only matter
        // most, for there the panel has to add or remove a widget and not just change a text.
        QTest::newRow("another name") << QStringLiteral("QA Bot") << QStringLiteral("R&D lead")
                                      << QStringLiteral("Ana Lima") << QStringLiteral("R&D lead");
        QTest::newRow("another role")
            << QStringLiteral("Ana Lima") << QStringLiteral("R&D lead")
            << QStringLiteral("Ana Lima") << QStringLiteral("Supervisora de produção");
        QTest::newRow("the role dropped") << QStringLiteral("QA Bot") << QStringLiteral("R&D lead")
                                          << QStringLiteral("Ana Lima") << QString();
        QTest::newRow("a role given") << QStringLiteral("QA Bot") << QString()
                                      << QStringLiteral("Ana Lima") << QStringLiteral("R&D lead");
        QTest::newRow("no name yet")
            << QString() << QString() << QStringLiteral("Ana Lima") << QString();
    }

    void theUserPanelShowsAnotherIdentityAsOneMadeForIt()
    {
        QFETCH(QString, fromName);
        QFETCH(QString, fromRole);
        QFETCH(QString, toName);
        QFETCH(QString, toRole);
        // Each panel at the top of a column of its own, as the sidebar holds it.
        const auto column = [](KDeskUserPanel *panel) {
            auto *host = new QWidget;
            host->setFixedSize(256, 120);
            auto *layout = new QVBoxLayout(host);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(panel);
            layout->addStretch(1);
            host->show();
            return std::unique_ptr<QWidget>(host);
        };
        // One panel starts with the old identity and is changed, the other is made with the new
        // one. The second is the measure for everything compared below.
        auto *updated = new KDeskUserPanel(fromName, {}, fromRole);
        const std::unique_ptr<QWidget> updatedHost = column(updated);
        auto *made = new KDeskUserPanel(toName, {}, toRole);
        const std::unique_ptr<QWidget> madeHost = column(made);
        kDrainEvents();
        const QPointer<QLabel> nameLabel = updated->findChild<QLabel *>("desk_user_name");
        updated->showIdentity(toName, {}, toRole);
        kDrainEvents();
        // The same panel, showing what one made for the new identity shows.
        QCOMPARE(updated->findChild<QLabel *>("desk_user_name"), nameLabel.data());
        QCOMPARE(nameLabel->text(), toName);
        QCOMPARE(updated->accessibleName(), made->accessibleName());
        const auto *role = updated->findChild<QLabel *>("desk_user_role");
        // Without a role there must be no role label at all. An empty one left behind would still
        // take up space in the layout.
        QCOMPARE(role != nullptr, !toRole.isEmpty());
        if (role) {
            QCOMPARE(role->text(), toRole);
            QVERIFY(role->isVisible());
        }
        QCOMPARE(updated->findChildren<QWidget *>("desk_user_avatar").size(), 1);
        QCOMPARE(updated->geometry(), made->geometry());
        // Pixel for pixel the same, which also catches differences that the texts and sizes do not
        // show, such as a leftover spacing or the initials in the avatar.
        QCOMPARE(updatedHost->grab().toImage(), madeHost->grab().toImage());
    }

    void aLineLabelSizesAsALabel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("indent");
        QTest::addColumn<int>("alignment");
        // The columns are what a plain QLabel's size depends on: text, style sheet, margin,
        // indent, alignment and minimum width. An indent of -1 is QLabel's own default.
        QTest::addColumn<int>("minimumWidth");
        QTest::newRow("plain") << QStringLiteral("Production division") << QString() << 0 << -1
                               << int(Qt::AlignLeft | Qt::AlignVCenter) << 0;
        QTest::newRow("a chip") << QStringLiteral("Production supervisor")
                                << QStringLiteral("background: #eee; border-radius: 6px;"
                                                  " font-size: 10px; padding: 1px 6px;")
                                << 0 << -1 << int(Qt::AlignLeft | Qt::AlignVCenter) << 0;
        QTest::newRow("a bold caption")
            << QStringLiteral("LOGISTICS") << QStringLiteral("font-weight: 700; font-size: 9px;")
            << 0 << -1 << int(Qt::AlignLeft | Qt::AlignVCenter) << 0;
        QTest::newRow("a framed badge")
            << QStringLiteral("99+")
            << QStringLiteral("border: 1px solid red; font-size: 10px; padding: 0 4px;") << 0 << -1
            << int(Qt::AlignCenter) << 16;
        QTest::newRow("margin and indent") << QStringLiteral("Ctrl+K") << QString() << 3 << 5
                                           << int(Qt::AlignRight | Qt::AlignTop) << 0;
        QTest::newRow("a minimum width") << QStringLiteral("Search p…") << QString() << 0 << -1
                                         << int(Qt::AlignLeft | Qt::AlignVCenter) << 40;
        QTest::newRow("right to left") << QStringLiteral("مرحبا بالعالم") << QString() << 0 << -1
                                       << int(Qt::AlignLeading | Qt::AlignVCenter) << 0;
        QTest::newRow("a tab") << QStringLiteral("Ana\tLima") << QString() << 0 << -1
                               << int(Qt::AlignLeft | Qt::AlignVCenter) << 0;
        QTest::newRow("Japanese") << QStringLiteral("生産監督者") << QString() << 0 << -1
                                  << int(Qt::AlignLeft | Qt::AlignVCenter) << 0;
    }

    void aLineLabelSizesAsALabel()
    {
        QFETCH(QString, text);
        QFETCH(QString, style);
        QFETCH(int, margin);
        QFETCH(int, indent);
        QFETCH(int, alignment);
        QFETCH(int, minimumWidth);
        QWidget host;
        auto *line = new KLineLabel(text, &host);
        auto *label = new QLabel(&host);
        // QLabel by default guesses whether a text is rich text. Fixing it to plain text makes
        // both labels treat the string alike.
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        // A KLineLabel is a QLabel, so both get the same setters in the same order, and what
        // differs afterwards comes from how it measures.
        for (QLabel *each : {static_cast<QLabel *>(line), label}) {
            each->setStyleSheet(style);
            each->setMargin(margin);
            each->setIndent(indent);
            each->setAlignment(Qt::Alignment(alignment));
            each->setMinimumWidth(minimumWidth);
        }
        // QLabel keeps hints it took before a new minimum size, which layouts raise to it.
        const auto sameHints = [&] {
            const QSize minimum = label->minimumSize();
            return line->sizeHint() == label->sizeHint().expandedTo(minimum) &&
                   line->minimumSizeHint() == label->minimumSizeHint().expandedTo(minimum) &&
                   line->heightForWidth(120) == label->heightForWidth(120);
        };
        QVERIFY(sameHints());
        // What the kept hints were measured with changes: they are taken again, as QLabel's.
        const QList<std::function<void(QLabel *)>> changes = {
            [&](QLabel *each) { each->setText(text + text); },
            [](QLabel *each) {
                QFont font = each->font();
                // pixelSize() is -1 for a font set in points, so 23 is used then; otherwise 7 more
                // than now. Either way the font changes.
                font.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() + 7 : 23);
                each->setFont(font);
            },
            [&](QLabel *each) {
                each->setStyleSheet(style + QStringLiteral(" padding: 3px 9px;"));
            },
            [](QLabel *each) { each->setContentsMargins(4, 2, 6, 8); },
            [](QLabel *each) { each->setMargin(each->margin() + 2); },
            [](QLabel *each) { each->setIndent(11); },
            [](QLabel *each) { each->setMinimumSize(300, 40); },
            [](QLabel *each) { each->setText(QStringLiteral("Ana\nLima")); },
            [](QLabel *each) { each->setWordWrap(true); },
        };
        for (int i = 0; i < changes.size(); ++i) {
            const QSize before = line->sizeHint();
            changes[i](line);
            changes[i](label);
            QVERIFY2(sameHints(), qPrintable(QStringLiteral("change %1").arg(i)));
            // Doubling the text has to change the size. Without this, two labels that both kept
            // their old hint would agree and the test would not notice.
            if (i == 0)
                QVERIFY(line->sizeHint() != before);
        }
        // Shown, the two look the same.
        line->resize(line->sizeHint());
        label->resize(label->sizeHint());
        // Each at its own hint, which are equal by now, so the pictures have the same size and
        // differ only if the text is drawn differently.
        QCOMPARE(line->grab().toImage(), label->grab().toImage());
    }

    // ---- user menu -----------------------------------------------------------------------

    void userMenuShowsToolsAsTiles()
    {
        DeskEnv env("{\"modules\":[]}", fixture("web_menu.json"));
        KDesktopShell *shell = env.make();
        auto *panel = shell->findChild<KDeskUserPanel *>("desk_user_panel");
        QCOMPARE(shell->findChild<QLabel *>("desk_user_role")->text(), QStringLiteral("R&D lead"));
        // The panel is a named button (after the user once the profile is in): the keyboard
        // opens the menu as a click does.
        QVERIFY(kWaitFor([&] {
            for (KDeskUserPanel *shown : shell->findChildren<KDeskUserPanel *>("desk_user_panel")) {
                if (shown->isVisible())
                    panel = shown;
            }
            return panel->isVisible() && panel->accessibleName() == QStringLiteral("Ana Lima");
        }));
        // Return goes to the panel itself, which first has the focus as it would after Tab.
        panel->setFocus(Qt::TabFocusReason);
        QTest::keyClick(panel, Qt::Key_Return);
        QWidget *menu = nullptr;
        QVERIFY(kWaitFor([&] {
            return (menu = env.window->findChild<QWidget *>("desk_user_menu")) && menu->isVisible();
        }));
        // Three tools are expected, with a colour each from the menu's answer and readable as a
        // property.
        QWidget *tiles[3];
        for (int i = 0; i < 3; ++i)
            tiles[i] = DeskEnv::named(menu, QStringLiteral("desk_user_tool_%1").arg(i));
        QCOMPARE(tiles[0]->property("tone").toString(), QStringLiteral("#7c3aed"));
        QCOMPARE(tiles[1]->property("tone").toString(), QStringLiteral("#b45309"));
        QCOMPARE(tiles[2]->property("tone").toString(), QStringLiteral("#15803d"));
        QCOMPARE(tiles[0]->width(), tiles[1]->width());
        // The first two share a row and the third fills one alone. The 10 allows for the gap: with
        // tiles 100 wide the third must be wider than 190.
        QVERIFY(tiles[2]->width() > tiles[0]->width() * 2 - 10);
        QVERIFY(DeskEnv::named(menu, "desk_user_item_/modules/profile/me.php"));
        // Lists the controls without an accessible name. An empty list means that a screen reader
        // can announce each of them.
        QCOMPARE(kUnnamedControls(menu), QStringList());
        // A click outside closes the card without a choice.
        KOverlayHost::of(shell)->dismissTop();
        QVERIFY(kWaitFor([&] { return !env.window->findChild<QWidget *>("desk_user_menu"); }));
        QCOMPARE(shell->tabCount(), 1);
    }

    void signOutEndsTheSessionWhateverTheServerSays()
    {
        DeskEnv env;
        // The server refuses on purpose. Signing out must still drop the token here, or a user
        // could not leave while the server is down.
        env.server->on("POST", kLogoutPath, KScript::json(500, "{\"error\":\"down\"}"));
        KDesktopShell *shell = env.make();
        click(shell->findChild<KDeskUserPanel *>("desk_user_panel"));
        QWidget *logout = nullptr;
        QVERIFY(kWaitFor([&] {
            return (logout = env.window->findChild<QWidget *>("desk_user_logout")) != nullptr;
        }));
        click(logout);
        QVERIFY(kWaitFor([] { return !KSession::instance().token(); }));
        const QList<KLocalHttpRequest> calls = env.server->requestsTo(kLogoutPath);
        QCOMPARE(calls.size(), 1);
        // The request still carries the token, so it has to be built before the session forgets
        // it.
        QCOMPARE(calls.first().header("Authorization"), QByteArray("Bearer T"));
        QVERIFY(calls.first().body.isEmpty() || calls.first().body == "null");
        QVERIFY(env.server->requestsTo(QStringLiteral("/api/mobile/push_register.php")).isEmpty());
    }

    // ---- menus and keys ------------------------------------------------------------------

    void menuBarListsTheCommandsAndTheTabs()
    {
        DeskEnv env("{\"modules\":[]}", fixture("web_menu.json"));
        KDesktopShell *shell = env.make();
        QStringList titles;
        for (QMenu *menu : shell->menus())
            titles << menu->title();
        QCOMPARE(titles, (QStringList{"BRISEL", "File", "View", "Window", "Help"}));
        // Menus are filled when they are shown, so each is opened once before its entries are
        // read.
        for (QMenu *menu : shell->menus())
            opened(menu);
        QStringList help;
        for (QAction *action : shell->menus()[4]->actions())
            help << action->text() + u' ' + action->shortcut().toString();
        QCOMPARE(help, (QStringList{"Guide F1"}));
        QStringList file;
        // Separators have no text and are written as "-", so the list checks the grouping along
        // with the order and the keys.
        for (QAction *action : shell->menus()[1]->actions())
            file << (action->isSeparator() ? QStringLiteral("-")
                                           : action->text() + u' ' + action->shortcut().toString());
        QCOMPARE(file, (QStringList{"New report Ctrl+N", "New tab Ctrl+T", "Close tab Ctrl+W", "-",
                                    "Print Ctrl+P", "Save as PDF Ctrl+Shift+P"}));
        shell->select(QStringLiteral("wm:/modules/rd/index.php"));
        // One tab with a web item and nine home tabs make ten, one more than the window menu
        // lists.
        for (int i = 0; i < 9; ++i)
            shell->select(QStringLiteral("home"), true);
        QCOMPARE(shell->tabCount(), 10);
        QMenu *window = shell->menus()[3];
        // Opened a second time, since its entries follow the tabs that exist at the moment of
        // opening.
        opened(window);
        QCOMPARE(window->actions().size(), 9);
        // An ampersand in an action's text marks the next letter as its key. It has to be doubled
        // for the title "R&D" to show one.
        QCOMPARE(window->actions()[0]->text(), QStringLiteral("R&&D"));
        // A tab switch keeps the menus; Ctrl+Tab from the ninth reaches the tenth.
        shell->switchTo(8);
        // The same menu object as before the switch: a pointer held by the menu bar must stay
        // valid when only the active tab changes.
        QCOMPARE(shell->menus()[3], window);
        env.key(QKeySequence(Qt::CTRL | Qt::Key_Tab));
        QCOMPARE(shell->activeTab(), 9);
        // From the last tab, index 9, it goes round to the first.
        env.key(QKeySequence(Qt::CTRL | Qt::Key_Tab));
        QCOMPARE(shell->activeTab(), 0);
        window->actions()[4]->trigger();
        QCOMPARE(shell->activeTab(), 4);
    }

    void aMenusKeysWorkBeforeItFirstOpens()
    {
        DeskEnv env;
        KDesktopShell *shell = env.make();
        // Nothing has opened a menu: each is still empty and unstyled.
        for (QMenu *menu : shell->menus()) {
            QVERIFY2(menu->isEmpty(), qPrintable(menu->title()));
            // A widget gets this attribute when the style first prepares it. Its absence shows
            // that the menus cost no styling at start.
            QVERIFY2(!menu->testAttribute(Qt::WA_WState_Polished), qPrintable(menu->title()));
        }
        for (const char *name : {"desk_text_size", "desk_print_menu"}) {
            auto *button = shell->findChild<QToolButton *>(QString::fromLatin1(name));
            QVERIFY2(button && button->menu(), name);
            QVERIFY2(!button->menu()->testAttribute(Qt::WA_WState_Polished), name);
        }
        env.key(QKeySequence(Qt::CTRL | Qt::Key_T)); // File › New tab
        QCOMPARE(shell->tabCount(), 2);
        env.key(QKeySequence(Qt::CTRL | Qt::Key_2)); // View › Tasks
        QCOMPARE(shell->tabRoute(shell->activeTab()), QStringLiteral("tasks"));
        env.key(QKeySequence(Qt::CTRL | Qt::Key_W)); // File › Close tab
        QCOMPARE(shell->tabCount(), 1);
        // The keys worked and the menus are still empty, so the shortcuts belong to something
        // other than the menus' entries.
        for (QMenu *menu : shell->menus())
            QVERIFY2(menu->isEmpty(), qPrintable(menu->title()));
        // The first opening fills a menu once; opening it again adds nothing.
        QMenu *file = shell->menus()[1];
        opened(file);
        opened(file);
        // Five commands and one separator. A second opening that filled the menu again would give
        // twelve.
        QCOMPARE(file->actions().size(), 6);
        QCOMPARE(file->actions()[1]->objectName(), QStringLiteral("desk_cmd_new_tab"));
        file->actions()[1]->trigger();
        QCOMPARE(shell->tabCount(), 2);
    }

    void shortcutsNeedTheirExactKeys()
    {
        DeskEnv env("{\"modules\":[]}");
        KDesktopShell *shell = env.make();
        // None of these may do anything here: three are near relatives of real shortcuts with one
        // key more or another key, and Ctrl+4 has no page in a workspace without modules. The tab
        // stays at home and no overlay opens.
        for (const QKeySequence &keys :
             {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K),
              QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_1), QKeySequence(Qt::CTRL | Qt::Key_Escape),
              QKeySequence(Qt::CTRL | Qt::Key_4)}) {
            env.key(keys);
            QCOMPARE(shell->tabRoute(0), QStringLiteral("home"));
            QCOMPARE(KOverlayHost::of(shell)->count(), 0);
        }
        env.key(QKeySequence(Qt::CTRL | Qt::Key_2));
        QCOMPARE(shell->tabRoute(0), QStringLiteral("tasks"));
        // Ctrl+R on a pushed screen gives a fresh root page.
        KNavigator *nav = shell->tabNavigator(0);
        kDetach(KNav::instance().push(new QWidget), QStringLiteral("test push"));
        QVERIFY(kWaitFor([&] { return nav->depth() == 2; }));
        // A page that names no route keeps its tab's row.
        QCOMPARE(shell->selection(), QStringLiteral("tasks"));
        env.key(QKeySequence(Qt::CTRL | Qt::Key_R));
        QCOMPARE(nav->depth(), 1);
        // The pushed page is gone and the root is a new page of the same route, which the number
        // after # shows.
        QCOMPARE(nav->top()->property("deskRoute").toString(), QStringLiteral("tasks#1"));
        QCOMPARE(shell->selection(), QStringLiteral("tasks"));
        // Text size keeps its own keys on the window.
        KTextScale::installShortcuts(env.window.get());
        // The scale is shared by the whole program, so it starts from a known value and is put
        // back after the check. Otherwise later tests would measure with larger text. One step up
        // from 1.0 is 1.15.
        KTextScale::instance().set(1.0);
        env.key(QKeySequence(Qt::CTRL | Qt::Key_Equal));
        QCOMPARE(KTextScale::instance().value(), 1.15);
        KTextScale::instance().set(1.0);
    }

    // ---- palette -------------------------------------------------------------------------

    void paletteRanksPagesAndCommands()
    {
        DeskEnv env(
            "{\"modules\":[{\"key\":\"stock\"},{\"key\":\"clients\"},{\"key\":\"attendance\"}]}");
        KDesktopShell *shell = env.make();
        env.key(QKeySequence(Qt::CTRL | Qt::Key_K));
        KCommandPalette *palette = nullptr;
        QVERIFY(kWaitFor(
            [&] { return (palette = env.window->findChild<KCommandPalette *>()) != nullptr; }));
        QStringList rows;
        for (int i = 0; i < palette->total(); ++i)
            rows << palette->rowLabel(i);
        // With no query the nine commands come first, then the pages. The list ends with them: the
        // row that searches the workspace only appears once something is typed.
        QCOMPARE(rows.mid(0, 9), (QStringList{"New report", "New tab", "Print", "Save as PDF",
                                              "Reload", "Larger text", "Smaller text", "Guide",
                                              "Open BRISEL in the browser"}));
        QCOMPARE(rows.mid(9), (QStringList{"Home", "Tasks", "Reports", "My time clock",
                                           "Notifications", "Profile", "Stock (在庫)", "Clients"}));
        // A second Ctrl+K does nothing.
        env.key(QKeySequence(Qt::CTRL | Qt::Key_K));
        QCOMPARE(env.window->findChildren<KCommandPalette *>().size(), 1);
        // Up on the first row selects the last.
        QTest::keyClick(palette->findChild<QLineEdit *>("palette_q"), Qt::Key_Up);
        QCOMPARE(palette->selected(), palette->total() - 1);

        palette->setQuery(QStringLiteral("Ta"));
        // A new query puts the selection back on the first row, so Return after typing always
        // takes the best hit and not the place selected before.
        QCOMPARE(palette->selected(), 0);
        QCOMPARE(palette->rowLabel(0), QStringLiteral("Tasks"));
        QCOMPARE(palette->rowLabel(palette->total() - 1),
                 QStringLiteral("Search “Ta” in BRISEL (people, tasks, reports, work orders…)"));
        // Uses the way round again: from the first row up to the last, the search of the whole
        // workspace, and Return runs it. The screen must get the query as it was typed, with its
        // capital.
        QTest::keyClick(palette->findChild<QLineEdit *>("palette_q"), Qt::Key_Up);
        QTest::keyClick(palette->findChild<QLineEdit *>("palette_q"), Qt::Key_Return);
        QVERIFY(kWaitFor([&] { return !env.window->findChild<KCommandPalette *>(); }));
        QVERIFY(kWaitFor(
            [&] { return !env.made.isEmpty() && env.made.last().className == u"SearchScreen"; }));
        QCOMPARE(kjson::str(kjson::at(env.made.last().values, "query")), QStringLiteral("Ta"));
        QCOMPARE(shell->tabNavigator(0)->top()->objectName(), QStringLiteral("SearchScreen"));
        // The palette opens again once closed.
        env.key(QKeySequence(Qt::CTRL | Qt::Key_K));
        QVERIFY(kWaitFor([&] { return env.window->findChild<KCommandPalette *>() != nullptr; }));
    }

    /// With the web menu as a tree, the palette finds its items and every module of the hub
    /// that no item opens, of any section; case and accents do not count, and a module is
    /// found by its key and by its name in Portuguese, English and Japanese.
    /// A screen of the program offers a new tab of the program beside its row, not the arrow
    /// of a page that opens outside it; a page that leaves for the browser offers neither.
    void aScreenOfTheProgramOffersATabNotTheOutsideArrow()
    {
        const QByteArray menu =
            "{\"tree\":true,\"sections\":[{\"id\":\"office\",\"label\":\"Office\","
            "\"groups\":[{\"label\":\"\",\"items\":["
            "{\"label\":\"Invoices\",\"url\":\"/modules/invoices/index.php\","
            "\"route\":\"invoices\"},"
            "{\"label\":\"Elsewhere\",\"url\":\"https://example.org/x.php\"}]}]}]}";
        DeskEnv env("{\"modules\":[]}", menu);
        env.make();
        env.key(QKeySequence(Qt::CTRL | Qt::Key_K));
        KCommandPalette *palette = nullptr;
        QVERIFY(kWaitFor(
            [&] { return (palette = env.window->findChild<KCommandPalette *>()) != nullptr; }));
        // Types the label and returns the row that shows exactly it, or null. The next call makes
        // the rows again, so what is needed from one row has to be checked before asking for
        // another.
        auto rowOf = [&](const QString &label) -> QWidget * {
            palette->setQuery(label);
            kDrainEvents();
            for (const QLabel *shown : palette->findChildren<QLabel *>("palette_label")) {
                if (shown->text() == label)
                    return shown->parentWidget();
            }
            return nullptr;
        };
        // Icons cannot be compared with each other, but what they draw at one size can.
        const auto picture = [](const QIcon &icon) { return icon.pixmap(18, 18).toImage(); };
        QWidget *row = rowOf(QStringLiteral("Invoices"));
        QVERIFY(row);
        auto *invoices = row->findChild<QToolButton *>("palette_new_tab");
        QVERIFY(invoices);
        QCOMPARE(picture(invoices->icon()), picture(KIcons::of(u"tab", KTheme::kPrimary)));
        // Shows that the two icons really draw differently. Without this, the comparison before it
        // would also pass if both looked the same.
        QVERIFY(picture(invoices->icon()) != picture(KIcons::of(u"open_in_new", KTheme::kPrimary)));
        row = rowOf(QStringLiteral("Elsewhere"));
        QVERIFY(row);
        QVERIFY(!row->findChild<QToolButton *>("palette_new_tab"));
    }

    void paletteFindsEveryModuleAnyHowSpelt_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("labels");
        const QString deliveries = QStringLiteral("Relatório de entregas");
        QTest::newRow("no accents") << "relatorio de entregas" << QStringList{deliveries};
        QTest::newRow("capitals and accents") << "RELATÓRIO DE" << QStringList{deliveries};
        QTest::newRow("blanks around") << "  relatorio " << QStringList{deliveries};
        // The path of an item counts too.
        QTest::newRow("group") << "entregas" << QStringList{deliveries, "Orçamentos"};
        QTest::newRow("portuguese name")
            << "controle" << QStringList{"Attendance control (勤怠管理)"};
        QTest::newRow("module key") << "outsourced" << QStringList{"Outsourced staff (外注)"};
        QTest::newRow("other language")
            << "terceirizados" << QStringList{"Outsourced staff (外注)"};
        QTest::newRow("japanese name") << "外注" << QStringList{"Outsourced staff (外注)"};
        QTest::newRow("library") << "Biblioteca" << QStringList{"Project library"};
        // The quotes module is the menu's "Orçamentos" item: found once, through the item.
        QTest::newRow("module of an item") << "orcamento" << QStringList{"Orçamentos"};
        // An item is found by what it opens too (its route key), once.
        QTest::newRow("quotes key") << "quotes" << QStringList{"Orçamentos"};
    }
    void paletteFindsEveryModuleAnyHowSpelt()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, labels);
        const QByteArray menu =
            "{\"tree\":true,\"sections\":[{\"id\":\"log\",\"label\":\"Logística\","
            "\"groups\":[{\"label\":\"Entregas\",\"items\":["
            "{\"label\":\"Relatório de entregas\",\"url\":\"/modules/gyoumu/report.php\","
            "\"route\":\"delivery_report\"},"
            "{\"label\":\"Orçamentos\",\"url\":\"/modules/q.php\",\"route\":\"quotes\"}]}]}]}";
        // Of the four modules only quotes has an item in the menu. It must come up through that
        // item alone, while the other three are listed as modules.
        DeskEnv env("{\"modules\":[{\"key\":\"attendance_control\",\"section\":\"daily\"},"
                    "{\"key\":\"quotes\",\"section\":\"work\"},"
                    "{\"key\":\"outsourced\",\"section\":\"work\"},"
                    "{\"key\":\"project_library\",\"section\":\"work\"}]}",
                    menu);
        KDesktopShell *shell = env.make();
        Q_UNUSED(shell);
        env.key(QKeySequence(Qt::CTRL | Qt::Key_K));
        KCommandPalette *palette = nullptr;
        QVERIFY(kWaitFor(
            [&] { return (palette = env.window->findChild<KCommandPalette *>()) != nullptr; }));
        palette->setQuery(query);
        QStringList rows;
        // The last row searches the whole workspace.
        for (int i = 0; i + 1 < palette->total(); ++i)
            rows << palette->rowLabel(i);
        QCOMPARE(rows, labels);
    }

    /// The guide is one key away (F1) and found in the palette by "help" and "guide", in
    /// the interface's language and in English; a menu item is found by what it opens
    /// whatever language the menu speaks.
    void theGuideAndTheMenuItemsAreFoundInAnyLanguage()
    {
        kjson::Object mail;
        mail["label"] = "メール";
        mail["url"] = "/modules/mail/";
        mail["route"] = "native_mail";
        kjson::Object group;
        group["label"] = "";
        group["items"] = kjson::Array{mail};
        kjson::Object section;
        section["id"] = "office";
        section["label"] = "オフィス";
        section["groups"] = kjson::Array{group};
        kjson::Object menu;
        menu["tree"] = true;
        menu["sections"] = kjson::Array{section};
        DeskEnv env("{\"modules\":[]}", QByteArray::fromStdString(boost::json::serialize(menu)));
        // The session's language and the one of the translations are set separately here, and both
        // are put back before the test goes on.
        kAwait(KSession::instance().setLang(QStringLiteral("jp")));
        S::setLang(QStringLiteral("jp"));
        KDesktopShell *shell = env.make();
        const QList<kdesk::PaletteEntry> pages = shell->palettePages();
        const QList<kdesk::PaletteEntry> commands = shell->paletteCommands();
        const auto labels = [&](const QString &query) {
            QStringList out;
            // A hit is one number over both lists: below pages.size() it is a page, from there on
            // a command. With 8 pages, hit 10 is command 2.
            for (const int hit : kdesk::paletteHits(pages, commands, query))
                out << (hit < pages.size() ? pages[hit].label : commands[hit - pages.size()].label);
            return out;
        };
        // The label is Japanese and does not contain "mail". The item is found by what it opens,
        // its route or address, which is the same in all languages.
        QVERIFY2(labels(QStringLiteral("mail")).contains(u"メール"),
                 qPrintable(labels(QStringLiteral("mail")).join(u',')));
        for (const QString &query : {QStringLiteral("guide"), QStringLiteral("help"),
                                     QStringLiteral("ガイド"), QStringLiteral("ヘルプ")})
            QVERIFY2(labels(query).contains(u"ガイド"), qPrintable(query));
        QVERIFY(labels(QStringLiteral("print")).contains(S::t(QStringLiteral("desk_print"))));
        S::setLang(QStringLiteral("en"));
        kAwait(KSession::instance().setLang(QStringLiteral("en")));

        // The key is tried after the language has been set back, to show that it works on its own,
        // without the palette.
        env.key(QKeySequence(Qt::Key_F1));
        QVERIFY(kWaitFor([&] { return shell->tabNavigator(0)->depth() == 2; }));
        QCOMPARE(env.made.last().className, QStringLiteral("VelmarWikiScreen"));
    }

    void paletteRankingRules()
    {
        const auto entries = [](QStringList labels) {
            QList<kdesk::PaletteEntry> list;
            // Only the label is filled; the other fields stay empty, so the ranking below rests on
            // the label alone.
            for (const QString &label : labels)
                list << kdesk::PaletteEntry{label, {}, {}, {}, {}, false, {}};
            return list;
        };
        const QList<kdesk::PaletteEntry> pages = entries({"Data", "Tasks", "Stats", "Home"});
        // Pages take the indexes 0 to 3 and commands go on from there: "New tab" is 4 and "Print"
        // 5.
        const QList<kdesk::PaletteEntry> commands = entries({"New tab", "Print"});
        QCOMPARE(kdesk::paletteHits(pages, commands, QStringLiteral("ta")),
                 (QList<int>{1, 0, 2, 4}));
        // A query of blanks counts as none: everything is listed, commands before pages, each list
        // in its own order.
        QCOMPARE(kdesk::paletteHits(pages, commands, QStringLiteral("   ")),
                 (QList<int>{4, 5, 0, 1, 2, 3}));
        QCOMPARE(kdesk::paletteHits(pages, commands, QStringLiteral("zz")), QList<int>{});
    }

    void updateStripFollowsTheUpdater()
    {
        DeskEnv env;
        KDesktopShell *shell = env.make();
        auto *strip = shell->findChild<QWidget *>("desk_update_strip");
        QVERIFY(strip && strip->isHidden());
        // The status is program-wide and the strip follows it directly, without events being
        // drained in between. Version 1.2.4 must appear in the text; the build number is not
        // looked for.
        KDesktopUpdater::setStatus(
            kjson::Object{{"state", "ready"}, {"version", "1.2.4"}, {"build", 46}});
        QVERIFY(strip->isVisible());
        QStringList texts;
        for (const QLabel *label : strip->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY2(texts.join(u'|').contains("BRISEL 1.2.4 is ready — click to restart and update "
                                           "(or it installs when you close)"),
                 qPrintable(texts.join(u'|')));
        // Without a status the strip hides again. It also leaves no pending update behind for
        // another test's shell.
        KDesktopUpdater::setStatus(std::nullopt);
        QVERIFY(strip->isHidden());
        delete shell;
    }
};

// Makes the application object and runs the slots of the class. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstDeskShell)
#include "tst_desk_shell.moc"
