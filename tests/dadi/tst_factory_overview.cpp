/*
 * Runs the factory overview screen against a loopback server and checks what it requests, shows
 * and opens. The server takes its overview answers from m_overviews and its panel answers from
 * m_panelGet, so a test steers the screen by setting these and then loading. Loads are
 * asynchronous: a test waits with kWaitFor() on settled(), together with the request count once an
 * earlier load has left data behind. Screens opened through the recorded route are checked in
 * m_env->made, and a manual clock drives the refresh. A test that needs another window size
 * replaces m_env, and must then call serve() and recordScreens() again.
 */
#include "manual_clock.h"
#include "screen_test_env.h"

#include "core/json.h"
#include "dadi/dadi_routes.h"
#include "dadi/dadi_theme.h"
#include "dadi/model/dadi_api.h"
#include "screens/dadi_factory/factory_overview_screen.h"
#include "screens/dadi_factory/factory_panel.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

const QString kStation = QStringLiteral("/api/mobile/v1/station.php");
const QString kPanel = QStringLiteral("/api/mobile/v1/factory_panel.php");

// A factory page (the test's own copy of the sample workspace's).
QByteArray sampleFile(const QString &name)
{
    return kFixture(QStringLiteral("dadi/") + name + QStringLiteral(".json"));
}

/// The sample overview with some keys replaced (`null` removes a key).
QByteArray overviewWith(const char *patch)
{
    // The patch works on top-level keys only: a nested object such as "kpis" or "texts" replaces
    // the sample's whole object and is not merged into it. Both parse results are dereferenced
    // unchecked, so the patch must be valid JSON with an object at the top.
    kjson::Object overview = kjson::parse(sampleFile("factory_overview"))->as_object();
    const kjson::Value changes = *kjson::parse(patch);
    for (const auto &entry : changes.as_object()) {
        if (entry.value().is_null())
            overview.erase(entry.key());
        else
            overview[entry.key()] = entry.value();
    }
    return kjson::serialize(overview);
}

/// The history of the search cases: "ana" is in the actor of the first, the title of the
/// second (lower case) and nowhere in the third.
constexpr char kHistory[] = R"({"history":[
 {"ticket_id":4,"step_key":"weld","ticket":"OS-1","title":"Base","actor":"ANA","step":"Corte"},
 {"ticket_id":0,"step_key":"","ticket":"OS-2","title":"Panamá","actor":"Bo","step":"Solda"},
 {"ticket_id":5,"step_key":"cut","ticket":"OS-3","title":"Rack","actor":"Bo","step":"Montagem"}]})";

} // namespace

/// The factory overview: what it asks, the tabs by permission, the key figures by window width,
/// the history's search and taps, its refresh timer, failures and the newest-load rule.
class TestFactoryOverview : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    QList<KScript> m_overviews; ///< answered in turn; the last one stays
    KLoopbackServer::Responder m_panelGet;

    void serve()
    {
        // Answers are used up in request order, and the last one is repeated for later requests.
        // The list must hold at least one answer before a request comes, as first() needs an
        // element. It is read at request time, so a test may replace it between loads.
        m_env->server->on("GET", kStation, [this](const KLocalHttpRequest &) {
            return m_overviews.size() > 1 ? m_overviews.takeFirst() : m_overviews.first();
        });
        m_panelGet = [](const KLocalHttpRequest &) {
            return KScript::json(200, R"({"ok":true,"items":[],"total":0})");
        };
        // The handler looks up m_panelGet on each request instead of passing it to the server
        // directly, so a test can swap it after serve(). Swapping it before has no effect, because
        // serve() sets the default empty list.
        m_env->server->on("GET", kPanel,
                          [this](const KLocalHttpRequest &r) { return m_panelGet(r); });
    }
    FactoryOverviewScreen *openScreen()
    {
        auto *screen = new FactoryOverviewScreen(DadiApi::instance(), DadiS("en"), "Factory");
        m_env->place(screen);
        return screen;
    }
    // Counts the requests since the current m_env was made, including those still waiting for
    // their answer.
    int overviewGets() const { return int(m_env->server->requestsTo(kStation).size()); }
    static bool settled(const FactoryOverviewScreen *screen)
    {
        // Before the first answer there is neither data nor a failure, so a screen that has not
        // begun to load is not settled. After that, old data alone satisfies the second half,
        // which is why tests that reload also wait for the request count or for failed().
        return !screen->loadCycle().isLoading() && (screen->data() || screen->failed());
    }
    static QWidget *tile(const QWidget *screen, const QString &ticket)
    {
        // Tiles are found by their accessible name, the ticket. Hidden ones are passed over, so a
        // null result means that the ticket is not shown, not that no widget exists for it.
        for (QWidget *found : screen->findChildren<QWidget *>("station-history")) {
            if (found->accessibleName() == ticket && found->isVisibleTo(screen->window()))
                return found;
        }
        return nullptr;
    }
    static QStringList shownTickets(const FactoryOverviewScreen *screen)
    {
        QStringList tickets;
        // Reads the screen's filtered list and not its widgets. It is right as soon as the search
        // text changes, while tile() may need a wait until the widgets follow.
        for (const area::dadi_factory::FactoryHistoryEntry &entry : screen->shownHistory())
            tickets << entry.ticket;
        return tickets;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so every case gets
    // its own server, request count and window. 420 is narrow enough for the tab strip to
    // overflow, which the scrolling test relies on.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860));
        m_overviews = {KScript::json(200, sampleFile("factory_overview"))};
        serve();
        m_env->recordScreens();
    }
    // Destroys the server, whose handlers point into this object, before the next case builds its
    // own.
    void cleanup() { m_env.reset(); }

    void managersOpenOnPlanningAndKeepTheirTab()
    {
        // The first answer grants the permission and the second withdraws it; the reload further
        // down fetches the second.
        m_overviews = {KScript::json(200, sampleFile("factory_overview")),
                       KScript::json(200, overviewWith(R"({"can_manage_panel":false})"))};
        FactoryOverviewScreen *screen = openScreen();
        QVERIFY(kWaitFor([&] { return settled(screen); }));
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kStation).first()),
                 QString("op=overview&production_cards=1"));
        QCOMPARE(screen->tab(), QString("workflow"));
        QCOMPARE(screen->tabs(), (QStringList{"live", "history", "workflow", "done", "transit",
                                              "rudazo", "completed"}));
        auto *planning = screen->findChild<QAbstractButton *>("factory-tab-workflow");
        QVERIFY(planning);
        // The names are compared whole, so a badge count added to a tab's accessible name would
        // fail here.
        QCOMPARE(planning->accessibleName(), QString("Planning"));
        QVERIFY(screen->panel());
        QCOMPARE(screen->panel()->tab(), QString("workflow"));
        // Badges: the history counts its entries, the others read tab_counts.
        auto *history = screen->findChild<QAbstractButton *>("factory-tab-history");
        QCOMPARE(history->accessibleName(), QString("Recent history"));

        // A later reply without the permission keeps the chosen tab.
        screen->reload();
        // settled() alone could be true at once with the data of the first load; the count of 2
        // proves that the second request was made.
        QVERIFY(kWaitFor([&] { return overviewGets() == 2 && settled(screen); }));
        QCOMPARE(screen->tab(), QString("workflow"));
        // The list of tabs shrinks to the history while tab() still names "workflow", so the
        // chosen tab need not be in tabs().
        QCOMPARE(screen->tabs(), QStringList{"history"});
    }

    void routesStartOnATabAndAWorkOrdersDialog_data()
    {
        QTest::addColumn<QByteArray>("args");
        QTest::addColumn<bool>("manages");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("opened");
        QTest::newRow("tab only") << QByteArray(R"({"tab":"rudazo"})") << true << "rudazo"
                                  << "";
        // "opened" takes two forms: "plan" with the row's id for a screen that goes through
        // m_env->made, or the object name of a dialog shown as an overlay. Empty means that
        // nothing may open.
        QTest::newRow("plan") << QByteArray(R"({"tab":"workflow","open":"plan","order":23})")
                              << true << "workflow"
                              << "plan 23";
        QTest::newRow("site plan")
            << QByteArray(R"({"tab":"rudazo","open":"site","order":50})") << true << "rudazo"
            << "factory-site";
        QTest::newRow("delivery") << QByteArray(R"({"tab":"transit","open":"delivery","order":41})")
                                  << true << "transit"
                                  << "factory-delivery";
        // The two rows from here keep the tab they ask for and only drop the action: order 999 is
        // not in the list, and "plan" is no action of the transit tab.
        QTest::newRow("order not listed")
            << QByteArray(R"({"tab":"transit","open":"delivery","order":999})") << true << "transit"
            << "";
        QTest::newRow("action of another tab")
            << QByteArray(R"({"tab":"transit","open":"plan","order":40})") << true << "transit"
            << "";
        // An unknown tab falls back to the one a manager starts on. In the row after it the
        // permission is missing, so the tab becomes the history and the action is dropped with it.
        QTest::newRow("unknown tab") << QByteArray(R"({"tab":"nowhere"})") << true << "workflow"
                                     << "";
        QTest::newRow("panel tab without the permission")
            << QByteArray(R"({"tab":"rudazo","open":"site","order":50})") << false << "history"
            << "";
    }
    void routesStartOnATabAndAWorkOrdersDialog()
    {
        QFETCH(QByteArray, args);
        QFETCH(bool, manages);
        QFETCH(QString, tab);
        QFETCH(QString, opened);
        // init() has already made a narrow environment; it is destroyed first and a desktop-sized
        // one takes its place, with a new server that has no handlers until serve() runs.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900));
        m_overviews = {KScript::json(200, manages ? sampleFile("factory_overview")
                                                  : overviewWith(R"({"can_manage_panel":false})"))};
        serve();
        // Set after serve(), which would overwrite it. The options of the site dialog are answered
        // inline; any other tab gets the sample file named after it, so "transit" reads
        // factory_transit.
        m_panelGet = [](const KLocalHttpRequest &request) {
            const QString asked = request.queryValue("tab");
            if (asked == "rudazo_options")
                return KScript::json(200, R"({"ok":true,"steps":{"install":"Instalação"},)"
                                          R"("boxes":[{"id":1,"label":"Box 1"}]})");
            return KScript::json(200, sampleFile("factory_" + asked));
        };
        // Built through the route function rather than the constructor, so the reading of the
        // arguments is tested too. The cast gives null if the route yields another type of screen.
        auto *screen = qobject_cast<FactoryOverviewScreen *>(
            dadiScreen("dadi_factory", kjson::parse(args)->as_object(), "Factory"));
        QVERIFY(screen);
        m_env->recordScreens();
        m_env->place(screen);
        QVERIFY(kWaitFor([&] { return settled(screen); }));
        QCOMPARE(screen->tab(), tab);
        // On the history tab there is no panel to wait for. Otherwise both flags must clear, since
        // an action can only find its order once the rows are there.
        QVERIFY(!screen->panel() ||
                kWaitFor([&] { return !screen->panel()->loading() && !screen->panel()->busy(); }));

        QString seen;
        if (opened.startsWith("plan")) {
            QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
            QCOMPARE(m_env->made.first().className, QString("DadiFactoryPlanScreen"));
            const kjson::Object *row = kjson::obj(kjson::at(m_env->made.first().values, "row"));
            QVERIFY(row);
            seen = "plan " + QString::number(kjson::integer(kjson::at(*row, "id")));
        } else if (!opened.isEmpty()) {
            QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 1; }));
            // More than one widget may carry the name, so all are searched for a visible one; a
            // hidden dialog leaves "seen" empty and fails the compare.
            for (QWidget *widget : m_env->window->findChildren<QWidget *>(opened)) {
                if (widget->isVisible())
                    seen = opened;
            }
        } else {
            // Nothing signals that an action was ignored, so the test lets pending work finish
            // before it checks that no screen and no overlay came up.
            QVERIFY(kSettle());
            QVERIFY(m_env->made.isEmpty());
            QCOMPARE(m_env->overlays()->count(), 0);
        }
        QCOMPARE(seen, opened);
        // Once started, the action does not come back with the next load.
        if (screen->panel()) {
            const int before = int(m_env->made.size());
            screen->panel()->load();
            QVERIFY(kWaitFor([&] { return !screen->panel()->loading(); }));
            QCOMPARE(int(m_env->made.size()), before);
        }
    }

    void othersGetOnlyTheHistory()
    {
        // Removes the key, where other tests set it to false: a missing permission must count as
        // none. Without it the panel's address is not even asked.
        m_overviews = {KScript::json(200, overviewWith(R"({"can_manage_panel":null})"))};
        FactoryOverviewScreen *screen = openScreen();
        QVERIFY(kWaitFor([&] { return settled(screen); }));
        QCOMPARE(screen->tab(), QString("history"));
        QCOMPARE(screen->tabs(), QStringList{"history"});
        QVERIFY(!screen->panel());
        QVERIFY(!screen->findChild<QWidget *>("factory-tab-live"));
        QVERIFY(m_env->server->requestsTo(kPanel).isEmpty());
    }

    void figuresFollowTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The widths sit on both sides of each limit: six columns start above 1280 and three above
        // 900, so 1280 itself still gives three and 900 gives two.
        QTest::newRow("1281") << 1281 << 6;
        QTest::newRow("1280") << 1280 << 3;
        QTest::newRow("901") << 901 << 3;
        QTest::newRow("900") << 900 << 2;
    }
    void figuresFollowTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(width, 800));
        // The patch replaces both objects whole, so four of the six figures have no value, and the
        // only label in "texts" is an empty one.
        m_overviews = {
            KScript::json(200, overviewWith(R"({"kpis":{"active_orders":18,"active_stations":6},
                                  "texts":{"active_stations":""}})"))};
        serve();
        m_env->recordScreens();
        FactoryOverviewScreen *screen = openScreen();
        QVERIFY(kWaitFor([&] { return settled(screen); }));
        QCOMPARE(screen->figureColumns(), columns);
        const auto rows = [&] {
            // Each different y is one row of tiles. Six figures in 6, 3 or 2 columns must give 1,
            // 2 or 3 rows; the compare retries because the layout may settle after the data has
            // arrived.
            QList<int> tops;
            for (const char *key : {"active_orders", "active_stations", "in_progress_orders",
                                    "pending_start", "plan_missing", "ready_release"}) {
                QWidget *figure = screen->findChild<QWidget *>(QString("factory-kpi-") + key);
                if (figure && !tops.contains(figure->y()))
                    tops << figure->y();
            }
            return tops.size();
        };
        QTRY_COMPARE(rows(), 6 / columns);
        // A missing value shows 0; an empty server label leaves the tile without one.
        auto *missing = screen->findChild<QWidget *>("factory-kpi-plan_missing");
        QCOMPARE(missing->accessibleDescription(), QString("0"));
        // A label that is present but empty is kept empty, whereas "active_orders", which is
        // absent from "texts", gets the built-in wording.
        QCOMPARE(screen->findChild<QWidget *>("factory-kpi-active_stations")->accessibleName(),
                 QString());
        QCOMPARE(screen->findChild<QWidget *>("factory-kpi-active_orders")->accessibleName(),
                 QString("Open queue"));
    }

    void historySearchesAndOpensTickets()
    {
        m_overviews = {KScript::json(200, overviewWith(kHistory))};
        FactoryOverviewScreen *screen = openScreen();
        QVERIFY(kWaitFor([&] { return settled(screen); }));
        // A manager starts on planning, so the history has to be chosen first; this also removes
        // the panel.
        screen->selectTab("history");
        QVERIFY(!screen->panel());
        QCOMPARE(screen->searchField()->placeholderText(), QString("Search"));
        QCOMPARE(shownTickets(screen), (QStringList{"OS-1", "OS-2", "OS-3"}));

        // The match ignores case and looks inside words: "ana" finds the actor "ANA" and the title
        // "Panamá".
        screen->searchField()->setText("ana");
        QCOMPARE(shownTickets(screen), (QStringList{"OS-1", "OS-2"}));
        QVERIFY(kWaitFor([&] { return tile(screen, "OS-1") && tile(screen, "OS-2"); }));
        QVERIFY(!tile(screen, "OS-3"));
        screen->searchField()->setText("zzz");
        QVERIFY(shownTickets(screen).isEmpty());
        // The empty message belongs to a history without entries. A search without a hit leaves
        // the list blank and does not show it.
        QVERIFY(!screen->findChild<QWidget *>("factory-history-empty"));
        screen->searchField()->clear();
        QVERIFY(kWaitFor([&] { return tile(screen, "OS-3") != nullptr; }));

        // The entry without a ticket is drawn but does nothing; another opens its ticket.
        QWidget *none = tile(screen, "OS-2");
        QTest::mouseClick(none, Qt::LeftButton, {}, none->rect().center());
        QVERIFY(kSettle());
        QVERIFY(m_env->made.isEmpty());
        QWidget *first = tile(screen, "OS-1");
        QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
        QVERIFY(kWaitFor([&] { return m_env->top() != nullptr; }));
        QCOMPARE(m_env->made.size(), 1);
        QCOMPARE(m_env->made.first().className, QString("DadiTicketScreen"));
        QCOMPARE(kjson::integer(kjson::at(m_env->made.first().values, "ticketId")), 4);
        // The ticket opens on the entry's "step_key" and not on its display text, which is "Corte"
        // for this entry.
        QCOMPARE(kjson::str(kjson::at(m_env->made.first().values, "step")), QString("weld"));
        QVERIFY(qobject_cast<DadiThemed *>(m_env->top()));
    }

    void emptyHistorySaysSo()
    {
        // Without the permission the screen starts on the history, so no tab has to be chosen
        // here.
        m_overviews = {
            KScript::json(200, overviewWith(R"({"history":[],"can_manage_panel":false})"))};
        FactoryOverviewScreen *screen = openScreen();
        QVERIFY(kWaitFor([&] { return settled(screen); }));
        QLabel *empty = nullptr;
        QVERIFY(kWaitFor([&] {
            empty = screen->findChild<QLabel *>("factory-history-empty");
            return empty && empty->isVisible();
        }));
        QCOMPARE(empty->text(), QString("Nothing here"));
    }

    void historyRefreshesOnlyOnTop()
    {
        // Made before the screen, so that the refresh timer is driven by advance() from the start
        // and no real half minute has to pass.
        KManualClock clock;
        m_overviews = {KScript::json(200, overviewWith(R"({"can_manage_panel":false})"))};
        FactoryOverviewScreen *screen = openScreen();
        QVERIFY(kWaitFor([&] { return settled(screen); }));
        QCOMPARE(overviewGets(), 1);
        clock.advance(std::chrono::seconds(30));
        QVERIFY(kWaitFor([&] { return overviewGets() == 2 && settled(screen); }));

        // Under a pushed page: nothing.
        auto pushed = m_env->navigator->push(new QWidget);
        QVERIFY(kWaitFor([&] { return !screen->isVisible(); }));
        // Three intervals of 30 seconds pass while the screen is covered, and none of them may
        // cause a request.
        clock.advance(std::chrono::seconds(90));
        QVERIFY(kSettle());
        QCOMPARE(overviewGets(), 2);
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return screen->isVisible(); }));
        // No more time passes here, yet a refresh must follow the return. It is a single one: the
        // count goes from 2 to 3, although three intervals were missed.
        clock.advance(std::chrono::milliseconds(0));
        QVERIFY(kWaitFor([&] { return overviewGets() == 3 && settled(screen); }));

        // On a panel tab: nothing either.
        screen->selectTab("workflow");
        clock.advance(std::chrono::seconds(60));
        QVERIFY(kSettle());
        QCOMPARE(overviewGets(), 3);
    }

    void failuresShowTheErrorViewAndOnlyTheNewestApplies()
    {
        // Refused: the data goes; failed: it stays for the next load.
        m_overviews = {KScript::json(200, sampleFile("factory_overview")),
                       KScript::json(200, R"({"ok":false,"message":"Sem acesso"})"),
                       KScript::json(200, sampleFile("factory_overview")),
                       KScript::json(500, R"({"error":"boom"})")};
        FactoryOverviewScreen *screen = openScreen();
        QVERIFY(kWaitFor([&] { return settled(screen); }));
        screen->reload();
        // Waits for failed() because the first load's data is still there and would let settled()
        // pass too early.
        QVERIFY(kWaitFor([&] { return screen->failed(); }));
        QVERIFY(!screen->data());
        QWidget *error = nullptr;
        QVERIFY(kWaitFor([&] {
            error = screen->findChild<QWidget *>("factory-overview-error");
            return error && error->isVisible();
        }));
        // The view shows the screen's own wording, not the server's message "Sem acesso".
        QCOMPARE(error->findChild<QLabel *>()->text(), QString("Unable to load."));
        auto *retry = error->findChild<QPushButton *>("dadi-load-error-retry");
        retry->click();
        // The request count shows that the button started a load, and the cleared failure shows
        // that its good answer was applied.
        QVERIFY(
            kWaitFor([&] { return overviewGets() == 3 && settled(screen) && !screen->failed(); }));
        QVERIFY(screen->data());
        screen->reload();
        QVERIFY(kWaitFor([&] { return screen->failed(); }));
        QVERIFY(screen->data());

        // A slow load that a newer one overtook is dropped.
        m_overviews = {KScript::json(200, overviewWith(R"({"generated_at":"old"})")).withDelay(400),
                       KScript::json(200, overviewWith(R"({"generated_at":"new"})"))};
        screen->reload();
        // The second reload must wait until the server has received the first one. Otherwise it
        // could take the delayed answer itself, and the "old" data would rightly be the newest.
        QVERIFY(kWaitFor([&] { return overviewGets() == 5; }));
        screen->reload();
        QVERIFY(
            kWaitFor([&] { return overviewGets() == 6 && settled(screen) && !screen->failed(); }));
        QVERIFY(kSettle());
        // Compared only after the pending work has settled, so that a late answer which overwrote
        // the newer data would show.
        QCOMPARE(screen->data()->generatedAt, QString("new"));
    }

    void narrowWindowsScrollTheChosenTabIntoView()
    {
        // 420 wide: the seven tabs overflow the strip, the last ones start out of view.
        auto *screen = new FactoryOverviewScreen(DadiApi::instance(), DadiS("en"), "Factory");
        // Called before the screen is placed, so "completed" is the tab it opens on and not one
        // chosen after loading.
        screen->startOn("completed");
        m_env->place(screen);
        QVERIFY(kWaitFor([&] { return settled(screen); }));
        QCOMPARE(screen->tab(), QString("completed"));
        auto *strip = screen->findChild<QScrollArea *>("factory-tab-strip");
        QVERIFY(strip);
        const auto inView = [&](const QString &key) {
            auto *tab = screen->findChild<QWidget *>("factory-tab-" + key);
            if (!tab || !tab->isVisible())
                return false;
            // Maps the tab into the viewport's coordinates, where scrolling shifts it, and asks
            // for the whole rectangle: a tab cut off at the edge does not count as in view.
            const QRect box(tab->mapTo(strip->viewport(), QPoint(0, 0)), tab->size());
            return strip->viewport()->rect().contains(box);
        };
        QTRY_VERIFY(strip->horizontalScrollBar()->maximum() > 0);
        QTRY_VERIFY(inView("completed"));
        // Shows that the strip really scrolled: if all the tabs fitted, "completed" would be in
        // view without any work.
        QVERIFY(!inView("live"));

        // Another tab chosen (by a tap or in code) comes into view too, either way along.
        for (const QString &key :
             {QStringLiteral("live"), QStringLiteral("rudazo"), QStringLiteral("history")}) {
            screen->selectTab(key);
            QTRY_VERIFY2(inView(key), qPrintable(key));
        }
        auto *last = screen->findChild<QAbstractButton *>("factory-tab-completed");
        QVERIFY(last);
        last->click();
        QCOMPARE(screen->tab(), QString("completed"));
        QTRY_VERIFY(inView("completed"));

        // A narrower window keeps it in view.
        m_env->window->resize(360, 860);
        QTRY_VERIFY(inView("completed"));
    }

    void panelFollowsItsIdentityAndReportsTheLiveTotal()
    {
        // The total depends on the search text, 12 without and 1 with one, so the badge reveals
        // which load it was taken from.
        m_panelGet = [](const KLocalHttpRequest &request) {
            return KScript::json(200, request.queryValue("q").isEmpty()
                                          ? R"({"ok":true,"items":[],"total":12})"
                                          : R"({"ok":true,"items":[],"total":1})");
        };
        m_overviews = {KScript::json(200, sampleFile("factory_overview"))};
        FactoryOverviewScreen *screen = openScreen();
        QVERIFY(kWaitFor([&] { return settled(screen); }));
        // A QPointer turns null when its object is destroyed. The check right after selectTab()
        // therefore requires the old panel to be deleted at once and not in a later event loop
        // pass.
        QPointer<DadiFactoryPanel> planning = screen->panel();
        screen->selectTab("live");
        QVERIFY(!planning);
        QPointer<DadiFactoryPanel> live = screen->panel();
        QVERIFY(kWaitFor([&] { return screen->liveTotal() == 12; }));
        // A search does not change the badge.
        live->searchField()->setText("x");
        // The search would bring a total of 1. The badge must stay at 12, as it stands for the
        // whole live list and not for the filtered one.
        live->search();
        QVERIFY(kWaitFor([&] { return !live->loading(); }));
        QCOMPARE(screen->liveTotal(), 12);

        // Same generated_at: the panel stays; another one: a fresh panel.
        screen->reload();
        QVERIFY(kWaitFor([&] { return overviewGets() == 2 && settled(screen); }));
        QCOMPARE(screen->panel(), live.data());
        // From here on each load brings a new generated_at. That replaces the panel although the
        // tab is the same, so pointers to a panel must not be kept across a reload.
        m_overviews = {KScript::json(200, overviewWith(R"({"generated_at":"later"})"))};
        screen->reload();
        QVERIFY(kWaitFor([&] { return overviewGets() == 3 && settled(screen); }));
        QVERIFY(!live);
        QVERIFY(screen->panel());
    }

    void deliveryReportsStartTheOverviewLoad()
    {
        FactoryOverviewScreen *screen = openScreen();
        QVERIFY(kWaitFor([&] { return settled(screen); }));
        screen->selectTab("done");
        // The "done" tab has no panel. Its view is made through the recorded route and sits inside
        // the screen, which is why its button is found among the screen's children.
        QVERIFY(!screen->panel());
        QCOMPARE(m_env->made.size(), 1);
        QCOMPARE(m_env->made.first().className, QString("DadiFactoryDelivery"));
        auto *done = screen->findChild<QPushButton *>("done");
        QVERIFY(done);
        // The click stands for a report from the delivery view; a second overview request shows
        // that the screen listens to it.
        done->click();
        QVERIFY(kWaitFor([&] { return overviewGets() == 2 && settled(screen); }));
        // Leaving the tab closes the view.
        screen->selectTab("history");
        // The view may be deleted later than the tab change, so its button is looked for only
        // after pending work is done.
        QVERIFY(kSettle());
        QVERIFY(!screen->findChild<QPushButton *>("done"));
    }
};

QTEST_MAIN(TestFactoryOverview)
#include "tst_factory_overview.moc"
