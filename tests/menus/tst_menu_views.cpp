/*
 * Drives the web menu, the rail, the drawer and the More screen as real widgets in a shown window,
 * with a loopback server giving scripted answers. A test usually signs in and loads the menus
 * first, then builds a view, acts on it by click, key or direct call, and looks up the resulting
 * widgets by object name. The hub and the menu models are single instances shared by the views,
 * and some view state is static, so init() resets that state and takes a new server before each
 * test. Widgets may be rebuilt after an action, so they are looked up again instead of being kept.
 */
#include "../nav/nav_test_env.h"

#include "core/detach.h"
#include "desktop/desktop_updater.h"
#include "screens/menus/menu_widgets.h"
#include "screens/menus/menus.h"
#include "screens/menus/model/rail_menu.h"
#include "screens/menus/model/web_menu.h"
#include "screens/menus/more_screen.h"
#include "screens/menus/rail_parts.h"
#include "screens/menus/web_menu_view.h"
#include "ui/kit/search_field.h"
#include "ui/runtime/snack_bar.h"
#include "url_recorder.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

const QString kWebMenuPath = "/api/mobile/brisel/v1/web_menu.php";
const QString kRailPath = "/api/mobile/brisel/v1/rail_menu.php";
const QString kModulesPath = "/api/mobile/brisel/v1/modules.php";

/// A shown window of 420 x 860 holding one view.
struct Host {
    QWidget window;
    explicit Host(QWidget *view)
    {
        // Adding the view to the window's layout makes it a child of the window, so it is deleted
        // together with the host. Tests therefore create views with new and never delete them, and
        // must not use one after its host has gone out of scope.
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        window.resize(420, 860);
        window.show();
        kDrainEvents();
    }
};

/// The shown widget of that key (rebuilt views leave their former widgets for a moment).
template <typename T = QWidget>
T *find(const QWidget *root, const QString &name)
{
    // isVisibleTo() asks whether the widget would show if root did, so a hidden parent between the
    // two also rules it out. Null means that no such widget is shown, which tests use to check for
    // absence.
    for (T *w : root->findChildren<T *>(name)) {
        if (w->isVisibleTo(root))
            return w;
    }
    return nullptr;
}

/// The visible pressables whose key starts with `prefix`.
QStringList keys(const QWidget *root, const QString &prefix)
{
    // findChildren() walks the tree depth first in child order, so the expected lists check the
    // order of the entries as well as their presence.
    QStringList out;
    for (const QWidget *w : root->findChildren<QWidget *>()) {
        if (w->objectName().startsWith(prefix) && w->isVisibleTo(root))
            out << w->objectName();
    }
    return out;
}

// The texts are whole labels: contains() on this list needs the complete text of a label, not a
// part of it.
QStringList labelsIn(const QWidget *root)
{
    QStringList out;
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisibleTo(root))
            out << label->text();
    }
    return out;
}

// Gives empty text when there is no bar, so a test can wait for a message by waiting for text that
// is not empty.
QString snackText(QWidget *anyInWindow)
{
    KSnackBar *bar = KSnackBar::current(anyInWindow);
    return bar ? bar->text() : QString();
}

// An entry with nothing but its url, enough to open it or to match it with an item of the tree.
kjson::Object itemWithUrl(const QString &url)
{
    kjson::Object item;
    item["url"] = kjson::jstr(url);
    return item;
}

} // namespace

class TestMenuViews : public QObject {
    Q_OBJECT
private:
    // A QPointer turns null by itself when the server is deleted, so init() can hand over the
    // former server without a dangling pointer.
    QPointer<KLoopbackServer> m_server;

    // Scripts the three menu answers, signs in and waits until the hub, the web menu and the rail
    // menu have been refreshed. Views built after this call find their data in place, which is why
    // many checks below need no waiting. The handlers come before the sign-in so that the first
    // request already meets an answer.
    void loadMenus(NavTestEnv &env, const QByteArray &modules = R"({"modules":[]})",
                   const QByteArray &rail = R"({"enabled":true})")
    {
        // The checks compare English interface texts. Labels such as "Ferramentas" are menu data
        // and stay as the server sends them.
        NavTestEnv::useLanguage("en");
        m_server->on("GET", kWebMenuPath, KScript::json(200, kFixture("menus/web_menu.json")));
        m_server->on("GET", kModulesPath, KScript::json(200, modules));
        // One path serves three answers, chosen by the query value "part"; without a known part it
        // is the rail menu itself. `rail` is captured by copy because the handler runs for later
        // requests, when the argument may no longer exist.
        m_server->on("GET", kRailPath, [rail](const KLocalHttpRequest &request) {
            const QString part = request.queryValue("part");
            if (part == "profile")
                return KScript::json(200, R"({"name":"Ana","badge":"data:image/png,abc"})");
            if (part == "marketplace")
                return KScript::json(200,
                                     "{\"ok\":true,\"account\":{\"billing_status\":\"PAST_DUE\","
                                     "\"plan\":\"Pro\"},\"modules\":[{\"key\":\"crm\",\"label\":"
                                     "\"CRM\",\"in_plan\":true,\"price\":\"9\"}],\"url\":"
                                     "\"https:/"
                                     "/acme.brisel.test/market/\"}");
            return KScript::json(200, rail);
        });
        env.signIn();
        kAwait(KHub::instance().refresh());
        kAwait(KWebMenu::instance().refresh(true));
        kAwait(KRailMenu::instance().refresh(true));
    }

private Q_SLOTS:
    // Qt Test calls this before each test function. Open sections, the rail's remembered selection
    // and the updater's status outlive the widgets, so without the resets a test would start with
    // what the previous one left, for example a section already unfolded.
    void init()
    {
        m_server = NavTestEnv::freshServer(this, m_server);
        KWebMenuView::resetOpenState();
        KRailNav::resetRemembered();
        KDesktopUpdater::setStatus(std::nullopt);
    }

    void webMenuSearch()
    {
        NavTestEnv env;
        loadMenus(env);
        auto *view = new KWebMenuView;
        Host host(view);
        // Spaces around the query and its case are ignored. The four items are found through the
        // label of their group, Rotina, and the result names section and group together.
        view->setQuery("  ROTINA ");
        QCOMPARE(
            keys(view, "wm_item_"),
            QStringList({"wm_item_/modules/tasks/list.php", "wm_item_/modules/calendar/index.php",
                         "wm_item_/system/modules/tasks/view.php?id=12",
                         "wm_item_/modules/announcements/list.php"}));
        QVERIFY(labelsIn(view).contains(QString("Central › Rotina")));
        view->setQuery("ferramentas"); // a tool by its group
        QCOMPARE(keys(view, "wm_item_"), QStringList({"wm_item_/modules/tools/calc.php"}));
        QVERIFY(labelsIn(view).contains(QString("Ferramentas")));
        view->setQuery("zzz");
        QVERIFY(labelsIn(view).contains(QString("No menu item with that name.")));
        // A query of spaces counts as no search, so the folded sections come back.
        view->setQuery("   ");
        QVERIFY(find(view, "wm_sec_prototype-central"));
    }

    void sectionsFoldAndStayOpen()
    {
        NavTestEnv env;
        loadMenus(env);
        {
            // Nothing is open at first, so no item is shown until its section is clicked.
            auto *view = new KWebMenuView;
            Host host(view);
            QVERIFY(keys(view, "wm_item_").isEmpty());
            QTest::mouseClick(find(view, "wm_sec_prototype-central"), Qt::LeftButton);
            // 9 items in two labelled groups: those fold, the unlabelled one stays open.
            QVERIFY(find(view, "wm_grp_prototype-central/0/Rotina"));
            QVERIFY(!keys(view, "wm_item_").contains("wm_item_/modules/tasks/list.php"));
            QVERIFY(keys(view, "wm_item_").contains("wm_item_/modules/reports/panel.php"));
            // Rows are named buttons: Space opens a group as a click does.
            QCOMPARE(kUnnamedControls(view), QStringList());
            QWidget *group = find(view, "wm_grp_prototype-central/0/Rotina");
            group->setFocus(Qt::TabFocusReason);
            QTest::keyClick(group, Qt::Key_Space);
            QVERIFY(keys(view, "wm_item_").contains("wm_item_/modules/tasks/list.php"));
            // 8 items in three labelled groups do not fold.
            QTest::mouseClick(find(view, "wm_sec_prototype-logistics"), Qt::LeftButton);
            QVERIFY(!find(view, "wm_grp_prototype-logistics/0/Entregas"));
            QVERIFY(keys(view, "wm_item_").contains("wm_item_/modules/logistics/fuel.php"));
        }
        // The first view was deleted with its host at the end of the block. The new one shows
        // items of both sections without a click, so the open state is kept outside the view, for
        // sections and groups alike, and opening the second section did not close the first.
        auto *again = new KWebMenuView;
        Host host(again);
        QVERIFY(keys(again, "wm_item_").contains("wm_item_/modules/logistics/fuel.php"));
        QVERIFY(keys(again, "wm_item_").contains("wm_item_/modules/tasks/list.php"));
    }

    void favouritesRecentsAndMyMenu()
    {
        NavTestEnv env;
        KUrlRecorder recorder;
        loadMenus(env, R"({"modules":[{"key":"approvals"}],"badges":{"approvals":5}})");
        KWebMenu &menu = KWebMenu::instance();
        auto *view = new KWebMenuView;
        Host host(view);
        QVERIFY(labelsIn(view).contains(QString(
            "Touch and hold an item to add it to your favorites (shown here at the top).")));
        // "My menu" starts with the approvals shortcut and the hub's badge.
        const QStringList tiles = keys(view, "wm_tile_");
        // Just the first name is compared: the prefix also matches the badge inside a tile, whose
        // name is wm_tile_badge.
        QCOMPARE(tiles.first(), QString("wm_tile_approvals"));
        auto *badge = find(view, "wm_tile_approvals")->findChild<KMenuCount *>("wm_tile_badge");
        QCOMPARE(badge->text(), QString("5"));

        // Holding an entry makes it a favourite, holding it again removes it.
        auto *tile = find<KMenuPress>(view, "wm_tile_/modules/profile/me.php");
        tile->holdNow();
        QVERIFY(kWaitFor([&] { return !snackText(view).isEmpty(); }));
        QCOMPARE(snackText(view), QString("\"Meu perfil\" added to favorites."));
        QCOMPARE(menu.favoriteUrls(), QStringList({"/modules/profile/me.php"}));
        // The tile is looked up again because the change of favourites may have rebuilt the view,
        // leaving `tile` pointing to a former widget.
        find<KMenuPress>(view, "wm_tile_/modules/profile/me.php")->holdNow();
        // Waits for the word itself, since the message of the first hold may still be showing and
        // text that is not empty would prove nothing.
        QVERIFY(kWaitFor([&] { return snackText(view).contains("removed"); }));
        QCOMPARE(snackText(view), QString("\"Meu perfil\" removed from favorites."));

        // Eight recents, one a favourite: six chips.
        const QStringList opened = {"/modules/tasks/list.php",   "/modules/calendar/index.php",
                                    "/modules/staff/list.php",   "/modules/departments/list.php",
                                    "/modules/staff/roles.php",  "/modules/reports/panel.php",
                                    "/modules/tickets/list.php", "/modules/stock/list.php"};
        for (const QString &link : opened)
            kDetach(menu.open(itemWithUrl(link)), "test");
        kAwait(menu.toggleFavorite("/modules/stock/list.php"));
        // Chips run from the newest to the oldest. The stock list, opened last, is left out
        // because it is now a favourite with its own tile. Seven recents remain for six chips, so
        // the oldest, the tasks list, drops out.
        QCOMPARE(keys(view, "wm_chip_"),
                 QStringList(
                     {"wm_chip_/modules/tickets/list.php", "wm_chip_/modules/reports/panel.php",
                      "wm_chip_/modules/staff/roles.php", "wm_chip_/modules/departments/list.php",
                      "wm_chip_/modules/staff/list.php", "wm_chip_/modules/calendar/index.php"}));
        QVERIFY(find(view, "wm_tile_/modules/stock/list.php"));
    }

    void sectionColours()
    {
        // A known section id has a fixed colour that wins over the one sent: black is ignored for
        // the logistics section but used for "custom". The three-digit "#abc" is not accepted and
        // gives the default blue.
        kjson::Object s;
        s["id"] = "prototype-logistics";
        s["color"] = "#000000";
        QCOMPARE(KWebMenuView::colorFor(KMenuSection::fromJson(s)), QColor(0x16, 0xA3, 0x4A));
        s["id"] = "custom";
        QCOMPARE(KWebMenuView::colorFor(KMenuSection::fromJson(s)), QColor(0, 0, 0));
        s["color"] = "#abc";
        QCOMPARE(KWebMenuView::colorFor(KMenuSection::fromJson(s)), QColor(0x1E, 0x5D, 0xC8));
    }

    void railTapsFoldAndTheDrawerStaysOpen()
    {
        NavTestEnv env;
        loadMenus(env);
        {
            auto *rail = new KRailNav(KRailNavOptions{});
            Host host(rail);
            QVERIFY(!rail->panelOpen());
            QCOMPARE(rail->width(), KRailNav::kRailWidth);
            // Tapping the selected section closes its panel and clears the selection. The third
            // tap opens it again, so that there is a selection for the drawer to take over further
            // down.
            rail->tap("prototype-central");
            QVERIFY(rail->panelOpen());
            QCOMPARE(rail->width(), KRailNav::kRailWidth + KRailNav::kPanelWidth);
            QVERIFY(find<KRailButton>(rail, "rail_sec_prototype-central")->selected());
            rail->tap("prototype-central");
            QVERIFY(!rail->panelOpen());
            QVERIFY(!find<KRailButton>(rail, "rail_sec_prototype-central")->selected());
            rail->tap("prototype-central");
            QVERIFY(rail->panelOpen());
            // The section panel's search finds a whole group by its label.
            rail->menuFilter()->setText("  ROTINA ");
            QCOMPARE(keys(rail, "rail_item_"),
                     QStringList({"rail_item_/modules/tasks/list.php",
                                  "rail_item_/modules/calendar/index.php",
                                  "rail_item_/system/modules/tasks/view.php?id=12",
                                  "rail_item_/modules/announcements/list.php"}));
        }
        // The rail above is gone by now, so the selection found here comes from the remembered
        // state that init() clears.
        auto *drawer = new KRailDrawer({});
        Host host(drawer);
        KRailNav *nav = drawer->nav();
        QVERIFY(nav->panelOpen()); // remembered selection, drawer always open
        QCOMPARE(nav->current(), QString("prototype-central"));
        // In the drawer a tap on the current section does not close the panel as it does in the
        // rail; it empties the filter instead.
        nav->menuFilter()->setText("abc");
        nav->tap("prototype-central");
        QVERIFY(nav->panelOpen());
        QVERIFY(nav->menuFilter()->text().isEmpty());
        // A narrow window limits the drawer, 280 of 300, while a wide one does not stretch it past
        // its own width: 364 of 1000.
        QCOMPARE(KRailDrawer::widthFor(300), 280);
        QCOMPARE(KRailDrawer::widthFor(1000), 364);
    }

    void railButtonsAndLabels()
    {
        // A count of zero gives no badge text at all, and 100 no longer fits the two digits, so it
        // reads "99+".
        QCOMPARE(KRailButton("house", "A", "", false, 0, false).badgeText(), QString());
        QCOMPARE(KRailButton("house", "A", "", false, 7, false).badgeText(), QString("7"));
        QCOMPARE(KRailButton("house", "A", "", false, 100, false).badgeText(), QString("99+"));
        QFont font;
        font.setPixelSize(10);
        font.setWeight(QFont::Medium);
        // The width is measured with the font in use instead of being written as a number, so the
        // test holds whichever font the machine has. It leaves room for "Market" and two pixels
        // more.
        const int narrow = QFontMetrics(font).horizontalAdvance("Market") + 2;
        // "Marketplace" becomes the whole word "Market" with no dot, whereas the long made-up
        // label below is cut and ends in one.
        QCOMPARE(KRailNav::fitLabel("Marketplace", font, narrow), QString("Market"));
        // The Japanese name comes back whole, although ten pixels cannot hold it on one line.
        QCOMPARE(KRailNav::fitLabel("製造事業部の長い名前", font, 10),
                 QString("製造事業部の長い名前"));
        const QString cut = KRailNav::fitLabel("Abcdefghijklmnop", font, narrow);
        QVERIFY(cut.endsWith('.'));
        QVERIFY(QFontMetrics(font).horizontalAdvance(cut) <= narrow - 1);
        // A name of spaces has no first letter and gives "?". Otherwise leading spaces are skipped
        // and the letter is put in upper case, accent included.
        QCOMPARE(KRailAvatar(40, false, "", "  ").letter(), QString("?"));
        QCOMPARE(KRailAvatar(40, false, "", " élia").letter(), QString("É"));
    }

    void panelsShowTheProfileAndTheMarketplace()
    {
        NavTestEnv env;
        KUrlRecorder recorder;
        loadMenus(env);
        auto *rail = new KRailNav(KRailNavOptions{});
        Host host(rail);
        // Keys with a leading underscore open the rail's own panels instead of a section of the
        // menu.
        rail->tap("_profile");
        QVERIFY(kWaitFor([] { return KRailMenu::instance().profile().has_value(); }));
        // The scripted badge claims to be a PNG, but its content "abc" is no image, so the panel
        // shows a text in place of the code.
        QVERIFY(kWaitFor([&] { return find(rail, "rail_qr_unavailable") != nullptr; }));
        QCOMPARE(find<QLabel>(rail, "rail_qr_unavailable")->text(),
                 QString("Badge QR unavailable"));

        rail->tap("_market");
        QVERIFY(kWaitFor([&] { return find(rail, "rail_mk_tone") != nullptr; }));
        // The text comes from the billing status PAST_DUE in the marketplace answer.
        QCOMPARE(find<QLabel>(rail, "rail_mk_tone")->text(), QString("Payment pending"));
        QTest::mouseClick(find(rail, "rail_mk_module_crm"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return !recorder.urls.isEmpty(); }));
        // The opened link is the marketplace url from the answer with "#module-" and the module's
        // key, crm, added to it.
        QCOMPARE(recorder.urls.first().toString(),
                 QString("https://acme.brisel.test/market/#module-crm"));

        // An item that differs from a tree item only in its query order opens the tree item.
        rail->openItem(KMenuItem::fromJson(itemWithUrl("/reports/list.php?a=1&b=2")));
        QCOMPARE(KWebMenu::instance().recentUrls().first(),
                 QString("/system/reports/list.php?b=2&a=1"));
    }

    void moreListsModulesBySection()
    {
        NavTestEnv env;
        NavTestEnv::useLanguage("en");
        // Without a tree the More screen lists the hub's modules by section instead of embedding
        // the web menu.
        m_server->on("GET", kWebMenuPath, KScript::json(200, R"({"tree":false})"));
        m_server->on("GET", kModulesPath,
                     KScript::json(200, R"({"modules":[{"key":"calendar"},)"
                                        R"({"key":"stock","section":"work"},)"
                                        R"({"key":"approvals","section":"daily"},)"
                                        R"({"key":"chat"}],"badges":{"approvals":150}})"));
        env.signIn();
        auto *more = new MoreScreen;
        Host host(more);
        // This test does not use loadMenus(), so it has to wait for both models to load and then
        // for the list to be built from them.
        QVERIFY(
            kWaitFor([] { return KHub::instance().loaded() && KWebMenu::instance().loaded(); }));
        QVERIFY(kWaitFor([&] { return find(more, "more_sec_work") != nullptr; }));
        // Headings and modules are gathered in one pass, since two calls of keys() would lose
        // their order relative to each other. Calendar names no section and lands under daily,
        // ahead of approvals as in the answer; chat gets no module row but an entry of its own.
        QStringList order;
        for (const QWidget *w : more->findChildren<QWidget *>()) {
            if (w->objectName().startsWith("more_sec_") || w->objectName().startsWith("more_mod_"))
                order << w->objectName();
        }
        QCOMPARE(order, QStringList({"more_sec_daily", "more_mod_calendar", "more_mod_approvals",
                                     "more_sec_work", "more_mod_stock"}));
        QVERIFY(labelsIn(more).contains("Daily"));
        QVERIFY(labelsIn(more).contains("Operations"));
        QVERIFY(find(more, "more_velchat"));
        QVERIFY(labelsIn(more).contains("Open VELCHAT"));

        // The update check tells the status: the channel offers the update already held, then
        // the running version.
        QByteArray offer = "{\"version\":\"2.0.1\",\"build\":7,\"platforms\":{\"linux-x86_64\":"
                           "{\"url\":\"https:\\/\\/updates.brisel.test\\/brisel-desktop\\/"
                           "BRISEL-2.0.1-7.tar.gz\"}}}";
        // `offer` is captured by reference, so assigning a new text to it below changes the next
        // answer without another handler. It must stay alive as long as requests can arrive.
        m_server->on("GET", "/brisel-desktop/latest.json",
                     [&offer](const KLocalHttpRequest &) { return KScript::json(200, offer); });
        m_server->mapHosts({"acme.brisel.test", "updates.brisel.test"});
        // The held update has the same version and build as the offer, 2.0.1 and 7, so the check
        // reports it as ready to install.
        KDesktopUpdater::setStatus(
            kjson::parse(R"({"state":"ready","version":"2.0.1","build":7})")->as_object());
        QTest::mouseClick(find(more, "more_update"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return !snackText(more).isEmpty(); }));
        QCOMPARE(snackText(more), QString("BRISEL 2.0.1 is ready — click to restart and update "
                                          "(or it installs when you close)"));
        KDesktopUpdater::setStatus(std::nullopt);
        offer = "{\"version\":\"0.0.1\",\"build\":1}";
        // Takes the former message away first, so that the text read after the second check can
        // only be its own.
        KSnackBar::hide(more);
        kAwait(kCheckForUpdate(more));
        QCOMPARE(snackText(more), QString("You are on the latest version."));
    }

    void moreShowsTheWebMenuInTreeForm()
    {
        NavTestEnv env;
        loadMenus(env, R"({"modules":[{"key":"chat"}]})");
        auto *more = new MoreScreen;
        Host host(more);
        // The tree was loaded before the screen was built, so the embedded menu is there at once
        // and nothing has to be waited for.
        QVERIFY(more->webMenuView());
        QVERIFY(find(more, "wm_search"));
        QVERIFY(find(more, "more_web"));
        QVERIFY(!find(more, "more_velchat")); // the tree form carries its own chat entry
        QVERIFY(find(more, "wm_tile_velchat"));
    }
};

QTEST_MAIN(TestMenuViews)
#include "tst_menu_views.moc"
