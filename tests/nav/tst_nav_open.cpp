/*
 * Opens route keys, web links and notices through the KNav singleton and checks the outcome: the
 * screen class and values recorded in `env.made`, the page on top of the navigator, a tab switch,
 * an overlay, or a URL caught before it reaches the system. Before a test function or data row
 * runs, `init()` renews the loopback server and empties the caught URLs. Where the module hub
 * decides the outcome, its answer has to be served before the hub is refreshed or the route is
 * opened. An open that shows a page completes only when that page is popped, so such tests hold
 * the task and poll instead of awaiting it.
 */
#include "nav_test_env.h"

#include "loopback_server.h"
#include "ui/runtime/snack_bar.h"

#include "ui/runtime/overlay_host.h"
#include <QDesktopServices>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QTest>

namespace {

// The text must be valid JSON holding an object, since the parse result is unwrapped without a
// check.
kjson::Object object(const QString &text)
{
    return kjson::parse(text.toUtf8()).value().as_object();
}

// `id` and `args` stay separate channels: a row with id 5 and args `{}` shows whether a route
// reads the one or the other.
KOpenParams params(qint64 id, const QString &webUrl, const QString &args)
{
    KOpenParams p;
    p.id = id;
    p.webUrl = webUrl;
    p.args = object(args);
    return p;
}

// Builds the hub's answer by hand: `approvals` gives `{"modules":[{"key":"approvals"}]}` and no
// keys give an empty array. Keys are not escaped, so they must hold no quotes or backslashes.
QByteArray modulesAnswer(const QStringList &keys)
{
    QByteArray list;
    // The list is still empty at the first key, so that one gets no leading comma.
    for (const QString &key : keys)
        list += (list.isEmpty() ? "" : ",") + ("{\"key\":\"" + key.toUtf8() + "\"}");
    return "{\"modules\":[" + list + "]}";
}

/// True when every member of `expected` is in `values` with the same JSON value.
bool contains(const kjson::Object &values, const kjson::Object &expected)
{
    // Only the expected side is walked: further members in `values` are ignored, and an expected
    // `{}` matches whatever the screen was given.
    for (const auto &entry : expected) {
        const kjson::Value *v = kjson::at(values, entry.key());
        if (!v || *v != entry.value())
            return false;
    }
    return true;
}

} // namespace

/// Takes the URLs that QDesktopServices hands to the system.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder()
    {
        // Qt calls the handler by its name, so `handle` has to stay a slot taking a QUrl. A scheme
        // left out of this list would go to the real desktop.
        for (const char *scheme : {"http", "https", "velchat"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "handle");
    }
    QStringList urls;
public Q_SLOTS:
    void handle(const QUrl &url) { urls << url.toString(); }
};

// The recorder is a member and so stays installed across all tests; its URLs therefore have to be
// cleared between them.
class TestNavOpen : public QObject {
    Q_OBJECT
private:
    UrlRecorder m_opened;
    QPointer<KLoopbackServer> m_server;

    // Sets only what the server will answer. The hub sees it at its next fetch, so call this
    // before `refresh()` or before an open that loads the hub.
    void serveModules(const QStringList &keys)
    {
        m_server->on("GET", "/api/mobile/brisel/v1/modules.php",
                     KScript::json(200, modulesAnswer(keys)));
    }

private Q_SLOTS:
    // Qt Test runs this before each data row too, so neither scripted answers nor caught URLs leak
    // from one row into the next.
    void init()
    {
        m_server = NavTestEnv::freshServer(this, m_server);
        m_opened.urls.clear();
    }

    void opensTheRowsScreen_data()
    {
        QTest::addColumn<QString>("route");
        // Streamed values must match the column type exactly, which is why the ids below carry the
        // LL suffix: a plain 0 is an int and is rejected at run time.
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("webUrl");
        QTest::addColumn<QStringList>("hub");
        QTest::addColumn<QString>("screen"); // empty: nothing opens
        QTest::addColumn<QString>("values"); // members the screen must be given

        const QStringList none;
        const QStringList approvals{"approvals"};
        // This row and the next differ only in the hub's modules: with `approvals` listed the part
        // after the colon becomes the filter, without it the user's own requests open instead.
        QTest::newRow("approvals in hub") << "approvals:overtime" << 0LL << "{}"
                                          << "" << approvals << "ApprovalsScreen"
                                          << R"({"filter":"overtime"})";
        QTest::newRow("approvals not in hub") << "approvals:overtime" << 0LL << "{}"
                                              << "" << none << "AttendanceRequestsScreen"
                                              << R"({"scope":"mine"})";
        // The kind in the route beats the one in the args: `overtime` wins over `absence`.
        QTest::newRow("request kind from route")
            << "attendance_request:overtime" << 0LL << R"({"kind":"absence"})"
            << "" << none << "AttendanceRequestFormScreen"
            << R"({"kind":"overtime","date":""})";
        // The id 5 outside the args is ignored, so the list opens. The next row passes it as the
        // text "5" in the args, and the screen gets the number 5.
        QTest::newRow("stock item reads only args") << "stock_item" << 5LL << "{}"
                                                    << "" << none << "StockScreen"
                                                    << R"({"stockType":""})";
        QTest::newRow("stock item from args") << "stock_item" << 0LL << R"({"id":"5"})"
                                              << "" << none << "StockItemScreen"
                                              << R"({"id":5})";
        // The limits differ by route: 1000000000 opens nothing here, while the private asset below
        // still accepts 9999999999 and refuses 10000000000.
        QTest::newRow("map preview too big") << "daskel_map_preview" << 1000000000LL << "{}"
                                             << "" << none << ""
                                             << "";
        QTest::newRow("private asset")
            << "daskel_private_asset" << 9999999999LL << R"({"kind":"staff"})"
            << "" << none << "DaskelPrivateAssetScreen"
            << R"({"kind":"staff","id":9999999999})";
        QTest::newRow("private asset id out of range")
            << "daskel_private_asset" << 10000000000LL << R"({"kind":"staff"})"
            << "" << none << ""
            << "";
        // With the same args, this key ends at the notifications fallback, whereas `people_v2_tv`
        // opens nothing at all.
        QTest::newRow("tv board falls through") << "tv_board" << 0LL << R"({"key":"x"})"
                                                << "" << none << "NotificationsScreen"
                                                << "{}";
        QTest::newRow("people tv opens nothing") << "people_v2_tv" << 0LL << R"({"key":"x"})"
                                                 << "" << none << ""
                                                 << "";
        QTest::newRow("flow tv empty panel") << "flow_tv" << 0LL << "{}"
                                             << "" << none << "DadiTvOverlays"
                                             << R"({"overlayKey":"_flow_tv"})";
        QTest::newRow("ai screen") << "ai_screen_tv" << 0LL << R"({"screen":"graph"})"
                                   << "" << none << "DadiTvOverlays"
                                   << R"({"overlayKey":"vuridud"})";
        // Module keys are matched by exact case, so `Stock` finds no module and the fallback
        // opens.
        QTest::newRow("module key case") << "module" << 0LL << R"({"key":"Stock"})"
                                         << "" << none << "NotificationsScreen"
                                         << "{}";
        QTest::newRow("monthly pl") << "monthly_pl" << 0LL << "{}"
                                    << "" << none << "DisabledMonthlyPlScreen"
                                    << "{}";
        // The link is matched to a screen inside the program and is not handed to the browser; it
        // ends at the same screen as the `monthly_pl` key.
        QTest::newRow("retired report link")
            << "web" << 0LL << "{}"
            << "/modules/reports/relatorio_mensal_pl.php" << none << "DisabledMonthlyPlScreen"
            << "{}";
        // A JSON number written as 12.0 is not taken as an id, so the id 3 from the params stands.
        QTest::newRow("decimal text only") << "meetings" << 3LL << R"({"id":12.0})"
                                           << "" << none << "MeetingsScreen"
                                           << R"({"id":3})";
        // The text exceeds the largest qint64, 9223372036854775807, so it counts as no id and 3 is
        // used again.
        QTest::newRow("number overflow") << "meetings" << 3LL << R"({"id":"99999999999999999999"})"
                                         << "" << none << "MeetingsScreen"
                                         << R"({"id":3})";
        QTest::newRow("outsourced record without id") << "outsourced:record" << 0LL << "{}"
                                                      << "" << none << "OutsourcedScreen"
                                                      << "{}";
        QTest::newRow("event production without id") << "event" << 0LL << R"({"tab":"production"})"
                                                     << "" << none << "EventsScreen"
                                                     << "{}";
        // Only a JSON boolean would switch this on; the text "true" leaves `onlyMine` false.
        QTest::newRow("mine as text") << "stock_receiving" << 0LL << R"({"mine":"true"})"
                                      << "" << none << "StockReceivingScreen"
                                      << R"({"onlyMine":false})";
        // An overflowing id in the link's query becomes 0, and the screen still opens.
        QTest::newRow("announcement overflow")
            << "web" << 0LL << "{}"
            << "/modules/announcements/view.php?id=99999999999999999999" << none
            << "AnnouncementsScreen"
            << R"({"id":0})";
        // Here the params win: id 7 is used and the 3 in the args is dropped, the reverse of
        // `stock_item` above.
        QTest::newRow("floor copy takes id") << "dadi_ticket" << 7LL << R"({"id":3})"
                                             << "" << none << "DadiTicketScreen"
                                             << R"({"ticketId":7,"step":"","action":null})";
        // The station route chooses by step and id. A step alone opens the queue, a step with an
        // id opens that ticket at the step, and an id without a step falls back to the
        // notifications.
        QTest::newRow("floor station at a step")
            << "dadi_station" << 0LL << R"({"step":"cut","label":"Corte"})"
            << "" << none << "StationQueueScreen"
            << R"({"step":"cut","label":"Corte"})";
        QTest::newRow("floor ticket at a step") << "dadi_station" << 42LL << R"({"step":"cut"})"
                                                << "" << none << "DadiTicketScreen"
                                                << R"({"ticketId":42,"step":"cut",)"
                                                   R"("focusMaterialId":null})";
        // An id written as the text "42" counts, but the number 42.0 in the next row does not, so
        // that one opens the queue.
        QTest::newRow("floor station id as text")
            << "dadi_station" << 0LL << R"({"step":"cut","id":"42"})"
            << "" << none << "DadiTicketScreen"
            << R"({"ticketId":42})";
        QTest::newRow("floor station decimal id")
            << "dadi_station" << 0LL << R"({"step":"cut","id":42.0})"
            << "" << none << "StationQueueScreen"
            << R"({"step":"cut"})";
        QTest::newRow("floor station without step") << "dadi_station" << 4LL << "{}"
                                                    << "" << none << "NotificationsScreen"
                                                    << "{}";
        // "x" is no number, so no ticket is known and the lookup screen opens instead.
        QTest::newRow("floor lookup") << "dadi_ticket" << 0LL << R"({"id":"x"})"
                                      << "" << none << "TicketLookupScreen"
                                      << R"({"label":"Operação da fábrica"})";
        QTest::newRow("floor factory") << "dadi_factory" << 0LL << "{}"
                                       << "" << none << "FactoryOverviewScreen"
                                       << R"({"label":"Controle de fabricação"})";
        QTest::newRow("floor stock by code") << "dadi_stock_qr" << 0LL << "{}"
                                             << "" << none << "DadiStockQrScreen"
                                             << R"({"label":"QrCode在庫","code":""})";
        // The id 9 in the args does not become the stock item: `stockItemId` stays 0.
        QTest::newRow("floor purchase") << "dadi_purchase" << 0LL << R"({"id":9})"
                                        << "" << none << "DadiPurchaseScreen"
                                        << R"({"stockItemId":0})";
        QTest::newRow("unknown key") << "nope:x:y" << 0LL << "{}"
                                     << "" << none << "NotificationsScreen"
                                     << "{}";
        // The host alone does not make a link acceptable: https links to brisel.test open in other
        // tests, but the ftp scheme is refused.
        QTest::newRow("browser refused") << "browser" << 0LL << "{}"
                                         << "ftp://brisel.test/x" << none << "NotificationsScreen"
                                         << "{}";
        QTest::newRow("web without link") << "web" << 0LL << "{}"
                                          << "" << none << "NotificationsScreen"
                                          << "{}";
        // If `chatroom` counted as the chat word, the chat page would be launched. It does not, so
        // the link is judged as an ordinary one and refused for its scheme.
        QTest::newRow("chatroom is no chat")
            << "web" << 0LL << "{}"
            << "ftp://brisel.test/chatroom" << none << "NotificationsScreen"
            << "{}";
    }
    void opensTheRowsScreen()
    {
        QFETCH(QString, route);
        QFETCH(qint64, id);
        QFETCH(QString, args);
        QFETCH(QString, webUrl);
        QFETCH(QStringList, hub);
        QFETCH(QString, screen);
        QFETCH(QString, values);
        NavTestEnv env;
        serveModules(hub);
        // The approvals rows depend on the hub's modules, so the hub must hold this row's answer
        // before the route is opened.
        kAwait(KHub::instance().refresh());
        auto task = KNav::instance().open(route, params(id, webUrl, args));
        // Awaiting the task would hang on a page nobody pops. A made screen or a finished task,
        // whichever comes first, marks the decision.
        QVERIFY(kWaitFor([&] { return !env.made.isEmpty() || task.isReady(); }));
        if (screen.isEmpty()) {
            QVERIFY(env.made.isEmpty());
            QVERIFY(!env.top());
            return;
        }
        QCOMPARE(env.made.size(), 1);
        QCOMPARE(env.made.first().className, screen);
        QVERIFY2(contains(env.made.first().values, object(values)),
                 kjson::serialize(env.made.first().values).constData());
        // The screen is recorded when it is made, which may be before it is on the navigator, so
        // the top page needs its own wait.
        QVERIFY(kWaitFor([&] { return env.top() != nullptr; }));
        QCOMPARE(env.top()->objectName(), screen);
    }

    void floorCallOpensTheWizardOverTheWindow()
    {
        NavTestEnv env;
        auto task = KNav::instance().open("dadi_call", params(0, "", "{}"));
        QWidget *window = KNav::instance().rootNavigator()->window();
        // The overlay host may not exist yet, so the null check comes first, and the count must be
        // 1 before surface 0 is looked at.
        QVERIFY(kWaitFor([&] {
            KOverlayHost *host = KOverlayHost::find(window);
            return host && host->count() == 1 &&
                   host->surfaceAt(0)->findChild<QWidget *>("eca-wizard");
        }));
        // The wizard is an overlay and not a routed screen, so nothing is recorded; dismissing it
        // is what completes the task.
        QVERIFY(env.made.isEmpty());
        KOverlayHost::find(window)->dismissTop();
        QVERIFY(kWaitFor([&] { return task.isReady(); }));
    }

    void calendarModuleIsATitledPage()
    {
        NavTestEnv env;
        // The title compared below is translated text, so the language is fixed before the page is
        // built.
        NavTestEnv::useLanguage("en");
        auto task = KNav::instance().open("module", params(0, "", R"({"key":"calendar"})"));
        QVERIFY(kWaitFor([&] { return env.top() != nullptr; }));
        // The top page is the titled frame and not the screen itself, which is why the screen's
        // name is looked up on `content()`.
        auto *page = qobject_cast<KTitledPage *>(env.top());
        QVERIFY(page);
        QCOMPARE(page->title(), QString("My calendar"));
        QCOMPARE(page->content()->objectName(), QString("CalendarScreen"));
    }

    void abandonedNoticeSurvivesThePop()
    {
        NavTestEnv env;
        {
            // The task is destroyed at the closing brace, before the page is awaited. The page
            // must still appear, and the pop must cope with having no one to take its result.
            auto task = KNav::instance().openNotice(
                "approvals", 0, "/modules/cadastros/ponto/manage_zangyo.php?id=8");
        }
        QVERIFY(kWaitFor([&] { return env.top() != nullptr; }));
        env.navigator->pop(7);
        QVERIFY(kWaitFor([&] { return !env.top(); }));
    }

    void openCompletesWithThePopResult()
    {
        NavTestEnv env;
        auto task = KNav::instance().open("projects");
        QVERIFY(kWaitFor([&] { return env.top() != nullptr; }));
        env.navigator->pop(7);
        // The value given to `pop` comes back through the task, which is moved because awaiting it
        // consumes it.
        QCOMPARE(kAwait(std::move(task)).toInt(), 7);
    }

    void noticeOfApprovalsOpensTheRequest()
    {
        NavTestEnv env;
        // The link decides, not the route key: `manage_zangyo` gives the kind `overtime` and its
        // query gives id 8, though the id passed in is 0.
        auto task = KNav::instance().openNotice("approvals", 0,
                                                "/modules/cadastros/ponto/manage_zangyo.php?id=8");
        QVERIFY(kWaitFor([&] { return env.top() != nullptr; }));
        QCOMPARE(env.made.first().className, QString("AttendanceRequestDetailScreen"));
        QVERIFY(contains(env.made.first().values, object(R"({"id":8,"kind":"overtime"})")));
    }

    void tabRowsUseTheShellsSwitch()
    {
        NavTestEnv env;
        QList<int> tabs;
        auto owner = std::make_unique<QObject>();
        kAwait(KNav::instance().open("clock")); // no shell yet: nothing
        // KNav outlives this test while the switch captures the local `tabs` by reference, so it
        // must not be called once its owner is gone.
        KNav::instance().setGoToTab(owner.get(), [&](int tab) { tabs.append(tab); });
        // Appends 1, 0, 2, 3, 2, 3: without an id, `task` and `report` go to the same tabs as
        // `tasks` and `reports`. A tab switch shows no page to pop, so awaiting is fine here.
        for (const char *route : {"clock", "home", "tasks", "reports", "task", "report"})
            kAwait(KNav::instance().open(route));
        // A release counts only from the owner that set the switch, so the next `attendance` still
        // appends the final 1; the one after `owner.reset()` appends nothing.
        KNav::instance().releaseGoToTab(nullptr); // another owner: kept
        kAwait(KNav::instance().open("attendance"));
        owner.reset(); // the shell is gone: its switch is not called
        kAwait(KNav::instance().open("attendance"));
        QCOMPARE(tabs, (QList<int>{1, 0, 2, 3, 2, 3, 1}));
        QVERIFY(env.made.isEmpty());
    }

    void ticketLinkWaitsForTheHubThenGoesToTheBrowser_data()
    {
        QTest::addColumn<QString>("webUrl");
        QTest::addColumn<bool>("launched");
        QTest::newRow("trusted") << "https://acme.brisel.test/modules/tickets/v2/view.php?id=12"
                                 << true;
        QTest::newRow("refused") << "https://elsewhere.test/t?id=12" << false;
    }
    void ticketLinkWaitsForTheHubThenGoesToTheBrowser()
    {
        QFETCH(QString, webUrl);
        QFETCH(bool, launched);
        NavTestEnv env;
        serveModules({"approvals"});
        // Guards the premise: with a hub already loaded, the single request counted below would
        // not prove that `open` itself fetched it.
        QVERIFY(!KHub::instance().loaded());
        kAwait(KNav::instance().open("ticket", params(0, webUrl, R"({"id":12})")));
        QCOMPARE(m_server->requestsTo("/api/mobile/brisel/v1/modules.php").size(), 1);
        if (launched)
            QVERIFY(kWaitFor([&] { return m_opened.urls == QStringList{webUrl}; }));
        QVERIFY(env.made.isEmpty());
        QVERIFY(!env.top());
    }

    void workspaceLinksOpenOnTheWorkspaceOrigin_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("webUrl");
        QTest::addColumn<QString>("opened"); // empty: refused, the fallback and a snack bar
        QTest::newRow("web, path") << "web"
                                   << "/modules/stock/list.php"
                                   << "https://acme.brisel.test/modules/stock/list.php";
        // The spaces around the link are trimmed, and the query survives when the path is joined
        // to the workspace's origin.
        QTest::newRow("web, path and query")
            << "web"
            << " /modules/tickets/list.php?tab=open "
            << "https://acme.brisel.test/modules/tickets/list.php?tab=open";
        QTest::newRow("browser, path") << "browser"
                                       << "/chatroom"
                                       << "https://acme.brisel.test/chatroom";
        QTest::newRow("web, full link") << "web"
                                        << "https://brisel.test/help.php"
                                        << "https://brisel.test/help.php";
        // It starts with a slash like a path, but `//` names another host, so joining it to the
        // workspace origin by its first character would be wrong.
        QTest::newRow("web, other host") << "web"
                                         << "//elsewhere.test/x.php"
                                         << "";
        QTest::newRow("browser, untrusted") << "browser"
                                            << "https://elsewhere.test/x"
                                            << "";
    }
    void workspaceLinksOpenOnTheWorkspaceOrigin()
    {
        QFETCH(QString, route);
        QFETCH(QString, webUrl);
        QFETCH(QString, opened);
        NavTestEnv env;
        NavTestEnv::useLanguage("en");
        serveModules({});
        kAwait(KHub::instance().refresh());
        auto task = KNav::instance().open(route, params(0, webUrl, "{}"));
        // A launched link finishes the task without a page; a refused one makes the fallback
        // screen, whose page stays open, so either sign ends the wait.
        QVERIFY(kWaitFor([&] { return !env.made.isEmpty() || task.isReady(); }));
        const KSnackBar *snack = KSnackBar::current(env.navigator);
        if (opened.isEmpty()) {
            QVERIFY(m_opened.urls.isEmpty());
            QCOMPARE(env.made.size(), 1);
            QCOMPARE(env.made.first().className, QStringLiteral("NotificationsScreen"));
            QVERIFY(snack);
            QCOMPARE(snack->text(), QStringLiteral("The page could not be opened."));
            QCOMPARE(snack->tone(), KSnackTone::Failure);
        } else {
            QCOMPARE(m_opened.urls, QStringList{opened});
            QVERIFY(env.made.isEmpty());
            QVERIFY(!snack);
        }
    }

    void chatLinksAreKnownInAnyCase_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("chat");
        QTest::newRow("page") << "/system/messenger.php" << true;
        QTest::newRow("upper case") << "/system/MESSENGER.php" << true;
        QTest::newRow("mixed case module") << "/modules/Chat/list.php?b=2" << true;
        // %63 is an escaped "c", so the path has to be decoded before the word is looked for.
        QTest::newRow("escaped") << "/%63hat/" << true;
        // U+017F, the long s, folds to "s" under Unicode case folding, so plain ASCII lowering
        // would miss this one.
        QTest::newRow("folds to the word") << QStringLiteral("/me\u017f\u017fenger/") << true;
        // The word must be a whole path part: `chatter` only begins with it, and in the next row
        // the query does not count.
        QTest::newRow("word inside another") << "/modules/chatter/list.php" << false;
        QTest::newRow("word in the query") << "/modules/stock/list.php?q=chat" << false;
        QTest::newRow("no word") << "/modules/stock/list.php" << false;
        QTest::newRow("beyond ASCII, no word") << QStringLiteral("/m\u00f3dulos/list.php") << false;
    }
    void chatLinksAreKnownInAnyCase()
    {
        QFETCH(QString, url);
        QFETCH(bool, chat);
        QCOMPARE(KVelchat::isChatItem(kjson::Object{{"route", "web"}, {"url", kjson::jstr(url)}}),
                 chat);
    }

    void chatGoesToTheSchemeOrThePage_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("webUrl");
        QTest::addColumn<bool>("handler");
        QTest::addColumn<QString>("opened");
        const QString page = "https://brisel.test/velchat";
        QTest::newRow("key, no handler") << "messenger"
                                         << "" << false << page;
        QTest::newRow("link, no handler") << "web"
                                          << "/system/messenger.php" << false << page;
        QTest::newRow("key, handler") << "messenger"
                                      << "" << true << "velchat://";
        QTest::newRow("link, handler") << "web"
                                       << "/system/messenger.php" << true << "velchat://";
    }
    void chatGoesToTheSchemeOrThePage()
    {
        QFETCH(QString, route);
        QFETCH(QString, webUrl);
        QFETCH(bool, handler);
        QFETCH(QString, opened);
        NavTestEnv env;
        // Both variables must point at scratch directories, because the test deletes and rewrites
        // files below them.
        const QString list = qEnvironmentVariable("XDG_CONFIG_HOME") + "/mimeapps.list";
        const QString apps = qEnvironmentVariable("XDG_DATA_HOME") + "/applications";
        // Removed in both cases, so a row without a handler does not inherit the default set by an
        // earlier one.
        QFile::remove(list);
        if (handler) {
            QDir().mkpath(apps);
            QFile desktop(apps + "/velchat.desktop");
            QVERIFY(desktop.open(QIODevice::WriteOnly));
            // The desktop entry offers an application for the scheme and the list below makes it
            // the default. `true` does nothing, and the recorder catches the URL in any case.
            desktop.write("[Desktop Entry]\nType=Application\nName=Velchat\nExec=true %u\n"
                          "MimeType=x-scheme-handler/velchat;\n");
            desktop.close();
            QFile mime(list);
            QVERIFY(mime.open(QIODevice::WriteOnly));
            mime.write("[Default Applications]\nx-scheme-handler/velchat=velchat.desktop\n");
        }
        kAwait(KNav::instance().open(route, params(0, webUrl, "{}")));
        QVERIFY(kWaitFor([&] { return m_opened.urls == QStringList{opened}; }));
        QVERIFY(env.made.isEmpty());
    }

    void hangingHandlerQueryIsKilledAndReaped()
    {
        QTemporaryDir bin;
        QFile script(bin.filePath("xdg-mime"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // `exec` replaces the shell with `sleep`, so killing the started process ends the sleeper
        // itself and leaves no child behind.
        script.write("#!/bin/sh\nexec sleep 60\n");
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        // The scratch directory comes first, so a lookup of `xdg-mime` finds this script before
        // the real tool.
        qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
        // QProcess warns with these words when it is destroyed while its program still runs; this
        // turns a process that was not reaped into a failure.
        QTest::failOnWarning(QRegularExpression("Destroyed while process"));
        const bool can = kAwait(KVelchat::canOpenScheme());
        // Restored before the check, since a failing QVERIFY returns at once and would leave the
        // altered PATH to later tests.
        qputenv("PATH", path);
        QVERIFY(!can);
    }
};

QTEST_MAIN(TestNavOpen)
#include "tst_nav_open.moc"
