// The TV host screens against the sample workspace server: the TV board page, the staff
// location page with its stream token, the AI screens' page, the web menu's TV section, and
// the department board route showing the sample map, the factory V2 page, and the staff
// boards' pages that follow today.
#include "../support/screen_test_env.h"
#include "core/json_read.h"
#include "manual_clock.h"
#include "sample_workspace.h"

#include "core/api.h"
#include "core/config.h"
#include "core/media_cache.h"
#include "core/prefs.h"
#include "kits/tv_boards/tv_boards.h"
#include "kits/tv_factory/factory_v2_view.h"
#include "kits/tv_factory/factory_v3_view.h"
#include "kits/tv_factory/ops_v2_view.h"
#include "kits/tv_maps/team_map_view.h"
#include "kits/tv_overlays/tv_overlays.h"
#include "kits/tv_people/staff_map_view.h"
#include "nav/nav.h"
#include "screens/tv_hosts/model/endpoints.h"
#include "screens/tv_hosts/tv_screens.h"
#include "screens/tv_hosts/tv_sources.h"
#include "ui/map/map_item.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>
#include <QTest>

using namespace std::chrono_literals;

namespace {

/// The factory page's requests the sample server saw, as their own queries, and those of the
/// operations and team location pages with their page's name.
QStringList factoryQueries;
// Entries carry the page's file name, as in "team_location_page.php?screen_lang=en", because two
// pages share this list and their order matters.
QStringList boardQueries;
// These lists live as long as the program and init() does not empty them, so a test that reads one
// clears it first.
QStringList factoryV3Queries;

// Notes requests as they pass. It is a global object that no test refers to: constructing it is
// what puts it in place, for all the sample servers the tests start.
const KSampleGate pageRecorder([](KSampleServer &,
                                  const std::shared_ptr<KLocalHttpExchange> &exchange) {
    const QString &path = exchange->request().path;
    // The leading slash makes the whole file name match, so a page whose name merely ends in the
    // same way is not counted.
    if (path.endsWith(QLatin1String("/factory_v2_page.php")))
        factoryQueries << KScreenTestEnv::ownQuery(exchange->request());
    if (path.endsWith(QLatin1String("/factory_v3_page.php")))
        factoryV3Queries << KScreenTestEnv::ownQuery(exchange->request());
    for (const char *page : {"operations_v2_page.php", "team_location_page.php"}) {
        if (path.endsWith(QLatin1Char('/') + QLatin1String(page)))
            boardQueries << QLatin1String(page) + u'?' +
                                KScreenTestEnv::ownQuery(exchange->request());
    }
    // False leaves the request unhandled here, and the sample server goes on to answer it.
    // Returning true would take the recorded pages away from the tests.
    return false;
});

} // namespace

// Checks two layers against one sample server. The page tests ask through the API or a source
// object and read the JSON the boards depend on; the route tests open a screen through KNav, wait
// for the view's response, flush the layout and then look at blocks, boxes and keys. init() gives
// each test a new environment and server, so a fixture chosen through the server's state ends with
// its test. The query lists above are the exception: they outlive a test and are cleared by hand.
class TstTvSample : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    // Gives a refusal as a number so that it can be compared. 200 stands for "nothing was thrown";
    // other kinds of exception are not caught and fail the test.
    static int status(const QString &url, kjson::Object query)
    {
        try {
            kAwait(KApi::instance().get(url, std::move(query)));
        } catch (const KApiError &error) {
            return error.status();
        }
        return 200;
    }

private Q_SLOTS:
    // The server is started after the environment, and its pointer is checked because the later
    // steps have nothing to ask without it.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1920, 1080));
        m_sample = kSampleWorkspace();
        QVERIFY(m_sample);
    }
    void cleanup()
    {
        m_env.reset();
        m_sample.reset();
    }

    void departmentBoardPage()
    {
        DadiBoardSource source;
        for (const char *lang : {"pt", "jp", "en"}) {
            // The last argument is the signature the caller already holds. Empty means none, so
            // the full board comes back.
            const kjson::Object board = kAwait(source.board(QStringLiteral("department_tasks_tv"),
                                                            QString::fromLatin1(lang), QString()));
            QCOMPARE(kjson::str(board, "kind"), QString("department"));
            QCOMPARE(kjson::integer(board, "refresh_ms"), 30000);
            QCOMPARE(kjson::str(board, "lang"), QString::fromLatin1(lang));
            QVERIFY(!kjson::str(kjson::object(board, "copy"), "title").isEmpty());
            const QList<kjson::Object> departments =
                kjson::objects(kjson::object(board, "payload"), "departments");
            QCOMPARE(departments.size(), 5);
            int empty = 0;
            int most = 0;
            for (const kjson::Object &department : departments) {
                // Looks for the two extremes a layout has to bear: a department with a count of
                // zero and the longest task list.
                empty += kjson::integer(department, "count") == 0 ? 1 : 0;
                most = std::max(most, int(kjson::objects(department, "tasks").size()));
            }
            // Exactly one of the five departments is empty, and the longest list has 23 tasks, in
            // each of the languages.
            QCOMPARE(empty, 1);
            QCOMPARE(most, 23);
            const QString sig = kjson::str(board, "sig");
            QVERIFY(!sig.isEmpty());
            // Sending back the signature just received must be answered with "same" and not with a
            // changed board. Language and key stay as they were, so that the signature is the one
            // that belongs to this board.
            const kjson::Object same = kAwait(source.board(QStringLiteral("department_tasks_tv"),
                                                           QString::fromLatin1(lang), sig));
            QVERIFY(kjson::isTrue(kjson::at(same, "same")));
        }
        // A key the server does not know is refused, not answered with a default board.
        QCOMPARE(status(area::tv_hosts::endpoints::kTvBoardPage.url(),
                        {{"key", "nope"}, {"screen_lang", "en"}}),
                 404);
    }

    void operationsFixture()
    {
        // The choice is made on the server: the board is still asked for by its usual key and now
        // answers with the operations kind. It has to be set before the request.
        m_sample->state().insert(QStringLiteral("tv_boards/fixture"), QStringLiteral("operations"));
        DadiBoardSource source;
        const kjson::Object board = kAwait(
            source.board(QStringLiteral("department_tasks_tv"), QStringLiteral("jp"), QString()));
        QCOMPARE(kjson::str(board, "kind"), QString("operations"));
        const kjson::Object data = kjson::object(board, "data");
        QCOMPARE(kjson::str(data, "lang"), QString("jp"));
        QVERIFY(!kjson::str(kjson::object(data, "labels"), "overview").isEmpty());
        QVERIFY(!kjson::str(kjson::object(board, "copy"), "os_flash_title").isEmpty());
        QStringList ids;
        for (const kjson::Object &domain : kjson::objects(data, "domains"))
            ids << kjson::str(domain, "id");
        // Tests for presence, so further domains may be added. The id is passed as the message
        // because a bare failure in a loop would not tell which one is missing.
        for (const char *id :
             {"factory", "cleaning", "people", "agents", "ai-usage", "finance-month", "tasks",
              "time-task", "zangyo-limit", "reports", "calendar", "announcements"})
            QVERIFY2(ids.contains(QString::fromLatin1(id)), id);
        // The first order is made at the current five-minute mark (Japan time).
        const QList<kjson::Object> orders = kjson::objects(board, "os");
        QCOMPARE(orders.size(), 5);
        // Adds nine hours, then cuts down to a multiple of 300 seconds. At 01:07:40 UTC that is
        // 4060 + 32400 = 36460, which gives 36300, or 10:05:00. The result is read as UTC because
        // the shift is already in the number; a local zone would move it again.
        const QDateTime mark = QDateTime::fromSecsSinceEpoch(
            (QDateTime::currentSecsSinceEpoch() + 9 * 3600) / 300 * 300, Qt::UTC);
        const QString first = kjson::str(orders.first(), "created_at");
        // Two marks are accepted because a five-minute boundary can pass between the server's
        // answer and this calculation. An answer made at 10:04:59 carries 10:00:00, while the mark
        // here may already be 10:05:00.
        QVERIFY2(first == mark.toString("yyyy-MM-dd HH:mm:ss") ||
                     first == mark.addSecs(-300).toString("yyyy-MM-dd HH:mm:ss"),
                 qPrintable(first));
        // Comparing as text is enough, since the format runs from year to second with fixed
        // widths. The newest order comes first.
        QVERIFY(first > kjson::str(orders[1], "created_at"));
    }

    void groupsFixtures_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("variant");
        // The name gives both columns: "calendar" asks for the fixture groups_calendar and expects
        // the variant calendar.
        for (const char *name : {"rudazo", "calendar", "meeting", "staff", "services"})
            QTest::newRow(name) << QStringLiteral("groups_%1").arg(QLatin1String(name))
                                << QString::fromLatin1(name);
        // Kept out of the loop because its two names differ: the maintenance fixture answers as a
        // staff board.
        QTest::newRow("maintenance") << "groups_maintenance"
                                     << "staff";
    }
    void groupsFixtures()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, variant);
        m_sample->state().insert(QStringLiteral("tv_boards/fixture"), fixture);
        DadiBoardSource source;
        // Taken before the request, so that the start times can be measured against a moment the
        // answer cannot precede.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const kjson::Object board = kAwait(
            source.board(QStringLiteral("department_tasks_tv"), QStringLiteral("pt"), QString()));
        QCOMPARE(kjson::str(board, "kind"), QString("groups"));
        QCOMPARE(kjson::str(board, "variant"), variant);
        QVERIFY(!kjson::str(kjson::object(board, "header"), "title").isEmpty());
        // Running orders and work periods began a fixed time before now.
        int running = 0;
        for (const kjson::Object &group : kjson::objects(board, "groups")) {
            for (const kjson::Object &card : kjson::objects(group, "cards")) {
                // The sample stores ages, and the answer must hold the times made from them. An
                // age left in a card would mean that the conversion missed it.
                QVERIFY(!card.contains("started_ago_s") && !card.contains("worked_open_ago_s"));
                for (const char *key : {"started_ts", "worked_open_ts"}) {
                    if (!card.contains(key))
                        continue;
                    const qint64 ts = kjson::integer(card, key);
                    // Allows two seconds for the request itself and one day backwards. An age
                    // passed on unconverted, such as 600, would fall far below the lower bound.
                    QVERIFY(ts < before + 2 && ts > before - 86400);
                    ++running;
                }
            }
        }
        // Compares two truths, so it also demands that the other fixtures have no running card.
        // Staff is matched by fixture, not by variant: the maintenance board has the variant staff
        // too, yet must have none running.
        QCOMPARE(running > 0, variant == u"services" || fixture == u"groups_staff");
        // The urgent notice shows for 8 seconds in each minute.
        if (fixture == u"groups_services") {
            const kjson::Object urgent = kjson::object(board, "urgent");
            QCOMPARE(kjson::integer(urgent, "display_ms"), 8000);
            QCOMPARE(kjson::integer(urgent, "interval_ms"), 60000);
        }
        if (fixture == u"groups_maintenance")
            QVERIFY(!kjson::object(board, "maintenance").empty());
    }

    void teamLocationAndAiPages()
    {
        DadiTeamMapSource team;
        const kjson::Object page = kAwait(team.page(QStringLiteral("pt")));
        const kjson::Object payload = kjson::object(page, "payload");
        // The people list may grow, hence the lower bound; the stale list is counted exactly.
        QVERIFY(kjson::objects(payload, "people").size() >= 20);
        QCOMPARE(kjson::objects(payload, "stale").size(), 4);
        QCOMPARE(kjson::str(kjson::object(page, "copy"), "title"), QString("Equipe no mapa"));
        QVERIFY(!kAwait(team.sig()).isEmpty());
        // The signature and the stream's token come in one answer. This is the request the nudges
        // make before they open their stream.
        const kjson::Object rt =
            kAwait(KApi::instance().get(dadiTeamLocationPage(), {{"sig", "1"}, {"rt", "1"}}));
        QVERIFY(!kjson::str(kjson::object(rt, "rt"), "token").isEmpty());
        DadiAiSource ai;
        kjson::Object extra;
        extra["window"] = "15m";
        // Screens without their own sample answer echo the call.
        const kjson::Object echoed = kAwait(
            ai.get(QStringLiteral("lab"), QStringLiteral("live"), QStringLiteral("en"), extra));
        // The echo shows what arrived: the extra argument has reached the server as a query
        // parameter, next to the screen's name.
        QCOMPARE(kjson::str(kjson::object(echoed, "query"), "window"), QString("15m"));
        QCOMPARE(kjson::str(echoed, "screen"), QString("lab"));
    }

    void aiOperationsMap()
    {
        DadiAiSource ai;
        const kjson::Object map =
            kAwait(ai.get(QStringLiteral("opsmap"), QStringLiteral("map"), QStringLiteral("ja")));
        const QList<kjson::Object> nodes = kjson::objects(map, "nodes");
        QVERIFY(nodes.size() >= 80);
        // Collected here and used at the end of the test, where the events' paths are looked up
        // among these ids.
        QSet<QString> ids;
        QSet<QString> roots;
        QSet<QString> statuses;
        for (const kjson::Object &node : nodes) {
            ids << kjson::str(node, "id");
            statuses << kjson::str(node, "status");
            // Gathers the levels that have a root. As a set it ignores repeats, so the seven below
            // are seven different levels.
            if (kjson::str(node, "kind") == u"root")
                roots << kjson::str(node, "level");
        }
        QCOMPARE(roots.size(), 7);
        // Equality and not mere presence: a status missing from the sample fails, and so does a
        // new one that the map has no expectation for.
        QCOMPARE(statuses, QSet<QString>({"ok", "warn", "off", "error"}));
        QSet<QString> linkKinds;
        // A link without a kind is an ordinary tree link and is counted under that name; the other
        // kinds are sent by the server.
        for (const kjson::Object &link : kjson::objects(map, "links"))
            linkKinds << (kjson::str(link, "kind").isEmpty() ? QStringLiteral("tree")
                                                             : kjson::str(link, "kind"));
        QCOMPARE(linkKinds, QSet<QString>({"tree", "fallback", "pin", "flow"}));
        kjson::Object extra;
        extra["window"] = "15m";
        const kjson::Object live = kAwait(
            ai.get(QStringLiteral("opsmap"), QStringLiteral("live"), QStringLiteral("en"), extra));
        const QList<kjson::Object> events = kjson::objects(live, "events");
        QCOMPARE(events.size(), 40);
        // The total may exceed the 40 events sent, but it cannot be smaller than the list that
        // comes with it.
        QVERIFY(kjson::integer(live, "total") >= 40);
        QCOMPARE(kjson::arr(kjson::at(live, "hist"))->size(), 30u);
        QCOMPARE(kjson::arr(kjson::at(live, "hist_big"))->size(), 30u);
        // What the now card reads: the cascade's accounts with the one in use among them, the
        // resolver's workers and the delegated agents with their start.
        const kjson::Object state = kjson::object(live, "state");
        const kjson::Object cascade = kjson::object(state, "cascade");
        QSet<QString> engines;
        for (const kjson::Object &account : kjson::objects(cascade, "accounts"))
            engines << kjson::str(account, "engine_id");
        // The account in use is given by its engine id, so it has to be found among the listed
        // accounts, or the card would point at nothing.
        QVERIFY(engines.contains(kjson::str(cascade, "in_use")));
        // Asks for the array itself and accepts an empty one: no worker being busy is a valid
        // state, a missing field is not.
        QVERIFY(kjson::arr(kjson::at(kjson::object(state, "resolver"), "working")));
        const QList<kjson::Object> running = kjson::objects(kjson::object(state, "ops"), "running");
        QVERIFY(!running.isEmpty());
        // A missing start becomes 0 and fails. The bound of 1e9 seconds lies in 2001, so a point
        // in time passes, while an age in seconds, such as 300, does not.
        for (const kjson::Object &agent : running)
            QVERIFY(kjson::number(kjson::at(agent, "started")).value_or(0) > 1e9);
        // Descriptions and event labels come in the asked language.
        QStringList descs;
        QStringList labels;
        for (const char *lang : {"pt", "jp", "en"}) {
            const kjson::Object asked = kAwait(
                ai.get(QStringLiteral("opsmap"), QStringLiteral("map"), QLatin1String(lang)));
            // Picks the same node in each language, which adds one description per round and three
            // in all.
            for (const kjson::Object &node : kjson::objects(asked, "nodes"))
                if (kjson::str(node, "id") == u"resolver")
                    descs << kjson::str(node, "desc");
            const kjson::Object feed = kAwait(
                ai.get(QStringLiteral("opsmap"), QStringLiteral("live"), QLatin1String(lang)));
            // The number 1042 is the part of the label that is not translated, so it finds the
            // event's label in whatever language came back.
            for (const kjson::Object &event : kjson::objects(feed, "events"))
                if (kjson::str(event, "lbl").contains(u"1042"))
                    labels << kjson::str(event, "lbl");
        }
        QCOMPARE(descs.size(), 3);
        // Turning the list into a set removes equal texts: a language that fell back to another
        // would leave fewer than three.
        QCOMPARE(QSet<QString>(descs.begin(), descs.end()).size(), 3);
        QVERIFY(labels.contains("Relato #1042") && labels.contains("報告 #1042") &&
                labels.contains("Report #1042"));
        int missing = 0;
        for (const kjson::Object &event : events) {
            QVERIFY(kjson::str(event, "k").startsWith(u"ev-"));
            // Adds up the steps that name a node the map did not send. The events are the ones
            // from the earlier live answer, checked against the ids of the earlier map.
            for (const QString &id : kjson::strings(kjson::at(event, "path")))
                missing += ids.contains(id) ? 0 : 1;
        }
        // At least one such step is required, so the sample keeps the case of a path that leads
        // through an unknown node.
        QVERIFY(missing >= 1);
    }

    void factoryV2Page()
    {
        const QString url = area::tv_hosts::endpoints::kFactoryV2Page.url();
        // Read before the first request and used as a lower bound for the server's clock and an
        // upper one for the start of running stages.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        QStringList titles;
        for (const char *lang : {"pt", "jp", "en", "tl"}) {
            const kjson::Object page =
                kAwait(KApi::instance().get(url, kjson::Object{{"screen_lang", lang}}));
            const kjson::Object payload = kjson::object(page, "payload");
            QVERIFY(kjson::isTrue(kjson::at(payload, "ok")));
            QVERIFY(kjson::integer(payload, "now_ms") >= before);
            QVERIFY(!kjson::str(payload, "sig").isEmpty());
            const QList<kjson::Object> cards = kjson::objects(payload, "cards");
            QCOMPARE(cards.size(), 14);
            // Gathered over all the cards of one language, so no single card needs to show all
            // four.
            QSet<QString> statuses;
            int priority = 0;
            int missing = 0;
            for (const kjson::Object &card : cards) {
                const QList<kjson::Object> stages = kjson::objects(card, "stages");
                // The range of stages a card can have in the sample; a card with one stage or
                // seven would fail here.
                QVERIFY(stages.size() >= 2 && stages.size() <= 6);
                for (const kjson::Object &stage : stages) {
                    statuses.insert(kjson::str(stage, "status"));
                    // Ages became times before now.
                    if (kjson::str(stage, "status") == u"in_progress")
                        QVERIFY(kjson::integer(stage, "run_since_ms") < before);
                    // The relative field must be gone from the answer, not merely joined by the
                    // absolute one.
                    QVERIFY(!kjson::at(stage, "run_since_ago_ms"));
                }
                QVERIFY(kjson::str(kjson::object(card, "owner"), "photo")
                            .startsWith(QLatin1String("/media/uploads/people/")));
                priority += kjson::isTrue(kjson::at(card, "priority")) ? 1 : 0;
                missing += kjson::isTrue(kjson::at(card, "missing")) ? 1 : 0;
            }
            // Sets are compared whole: each of the four statuses must occur and no fifth may.
            QCOMPARE(statuses, (QSet<QString>{"done", "in_progress", "paused", "not_started"}));
            QCOMPARE(priority, 1);
            QCOMPARE(missing, 1);
            QCOMPARE(kjson::objects(payload, "processes").size(), 6);
            titles << kjson::str(kjson::object(page, "copy"), "h_orders");
        }
        // One heading per language, in the order of the loop. The comparison would show a language
        // that was answered with another's text.
        QCOMPARE(titles, (QStringList{"Ordens", "指示", "Orders", "Mga order"}));
        // The change check asks without a language and gets a signature with this page's own
        // prefix.
        const kjson::Object sig = kAwait(KApi::instance().get(url, kjson::Object{{"sig", 1}}));
        QVERIFY(kjson::str(sig, "sig").startsWith(QLatin1String("fv2-")));

        const kjson::Object seven =
            kAwait(KApi::instance().get(url, kjson::Object{{"detail", 7}, {"screen_lang", "pt"}}));
        QCOMPARE(kjson::integer(kjson::object(seven, "card"), "id"), 7);
        QVERIFY(!kjson::str(kjson::object(seven, "detail"), "web_url").isEmpty());
        // The restricted order still answers with its card but leaves out the detail. That differs
        // from the unknown order below, which is refused with 404.
        const kjson::Object restricted =
            kAwait(KApi::instance().get(url, kjson::Object{{"detail", 13}, {"screen_lang", "pt"}}));
        QCOMPARE(kjson::integer(kjson::object(restricted, "card"), "id"), 13);
        QVERIFY(!kjson::at(restricted, "detail"));
        QCOMPARE(status(url, kjson::Object{{"detail", 999}, {"screen_lang", "pt"}}), 404);
    }

    void teamMapRouteShowsTheStaffMap()
    {
        KOpenParams params;
        // The route's argument is text, and the department keys are compared as text all through
        // this test.
        params.args["dept"] = "4";
        // The task is held in a local variable while the screen is open; the test goes on without
        // awaiting its result.
        QCoro::Task<QVariant> opened = KNav::instance().open(QStringLiteral("team_map_tv"), params);
        auto *screen =
            (m_env->top()
                 ? m_env->top()->findChild<TeamMapTvScreen *>(QString(), Qt::FindDirectChildrenOnly)
                 : nullptr);
        QVERIFY(screen);
        auto *view = qobject_cast<TeamMapView *>(screen->view());
        QVERIFY(view);
        QVERIFY(kWaitFor([view] { return view->response().has_value(); }));
        // Blocks and pins are read after a flush, since the arrival of the answer alone does not
        // mean that the layout has been done.
        view->flush();
        StaffBoard &board = view->board();
        // A snapshot of what the board shows now. The list, the chips and the groups below are all
        // measured against it.
        const staff_map::Board derived = board.derive();
        // The department "4" only, in its two teams' groups, which hold all its people.
        QVERIFY(!derived.shown.isEmpty());
        for (const staff_map::StaffItem &item : derived.shown)
            QCOMPARE(kjson::textOrJson(item.entry, "dept_key"), QString("4"));
        QCOMPARE(derived.groups.size(), 2);
        QCOMPARE(board.ts(QStringLiteral("title")), QString("Team on the map"));
        // The list shows a head per section and every shown entry; the chips name every
        // department of the sample company, and the department's chip counts all its people.
        const V2Block *list = view->findBlock(StaffBoard::kListBlock);
        QVERIFY(list);
        // Two is the number of section heads, one for each group. With 9 people shown the list
        // would have 11 lines.
        QCOMPARE(list->lines.size(), qsizetype(2 + derived.shown.size()));
        const QList<team_map::Dept> depts = view->depts();
        QVERIFY(depts.size() >= 5);
        // The department the route asked for leads the chips, ahead of the rest of the company's
        // departments.
        QCOMPARE(depts.first().key, QString("4"));
        QCOMPARE(view->deptCount(QStringLiteral("4")), int(derived.shown.size()));
        // The map lays out its people once it is ready, and a pin opens the person sheet.
        StaffMapState &map = board.mapState();
        // The map becomes ready on its own schedule, apart from the page's answer, so it needs a
        // wait of its own.
        QVERIFY(kWaitFor([&map] { return map.ready(); }));
        view->flush();
        QVERIFY(!map.entries().isEmpty());
        QList<StaffPin *> pins;
        // The scene returns all kinds of items mixed together, so the cast picks out the pins and
        // gives null for the rest.
        for (QGraphicsItem *item : view->frame()->scene()->items())
            if (auto *pin = dynamic_cast<StaffPin *>(item))
                pins.append(pin);
        QVERIFY(!pins.isEmpty());
        pins.first()->tap();
        // The tap opens the sheet at once: the request is there without another wait.
        QVERIFY(view->modalRequest());
        QCOMPARE(view->modalRequest()->kind, QString("info"));
        QVERIFY(!view->modalRequest()->infoCard->head.title.isEmpty());
    }

    void factoryV3Page()
    {
        const QString url = area::tv_hosts::endpoints::kFactoryV3Page.url();
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        QStringList labels;
        for (const char *lang : {"pt", "jp", "en", "tl"}) {
            // The asked list has a doubled key and an unknown one. From "paint,nope,cut,paint" the
            // answer keeps paint and cut, in the order asked and not in the order of the factory.
            const kjson::Object page = kAwait(KApi::instance().get(
                url, kjson::Object{{"screen_lang", lang}, {"procs", "paint,nope,cut,paint"}}));
            QCOMPARE(kjson::strings(kjson::at(page, "selected")), (QStringList{"paint", "cut"}));
            QCOMPARE(kjson::integer(page, "idle_resume_ms"), 30000);
            const kjson::Object payload = kjson::object(page, "payload");
            QVERIFY(kjson::isTrue(kjson::at(payload, "ok")));
            QVERIFY(kjson::integer(payload, "now_ms") >= before);
            // The footer's time of the last update.
            QVERIFY(QTime::fromString(kjson::str(payload, "updated"), QStringLiteral("HH:mm"))
                        .isValid());
            // Three columns are proposed by default, one below the most that the screen takes.
            QCOMPARE(kjson::integer(payload, "max_columns"), 4);
            QCOMPARE(kjson::strings(kjson::at(payload, "default")).size(), 3);
            const QList<kjson::Object> processes = kjson::objects(payload, "processes");
            QStringList keys;
            int coloured = 0;
            int orders = 0;
            // The cases the process columns show: a problem without a note, orders queued
            // behind another process, and that process paused with and without a problem.
            bool noteless = false;
            bool queued = false;
            bool atPaused = false;
            bool atProblem = false;
            for (const kjson::Object &process : processes) {
                for (const kjson::Object &entry : kjson::objects(process, "paused")) {
                    const kjson::Object stage = kjson::object(entry, "stage");
                    // All three parts must hold for one stage: marked as a problem, with no note,
                    // and still with the time it began.
                    noteless = noteless || (kjson::isTrue(kjson::at(stage, "problem")) &&
                                            kjson::str(stage, "problem_note").isEmpty() &&
                                            kjson::integer(stage, "problem_since_ms") > 0);
                }
                for (const kjson::Object &entry : kjson::objects(process, "waiting")) {
                    const kjson::Object current = kjson::object(entry, "current");
                    // One order with a process still ahead of it is enough. The flag keeps its
                    // value once set, whichever column the order was found in.
                    queued = queued || kjson::integer(entry, "before") >= 1;
                    if (kjson::str(current, "status") == QLatin1String("paused")) {
                        // Splits the paused stage an order is waiting behind into two cases, and
                        // both have to turn up somewhere in the sample.
                        const bool problem = kjson::isTrue(kjson::at(current, "problem"));
                        atPaused = atPaused || !problem;
                        atProblem = atProblem || problem;
                    }
                }
                keys << kjson::str(process, "key");
                const kjson::Object colors = kjson::object(process, "colors");
                // Counts the processes that bring colours of their own. Four of six do, so the
                // sample also keeps two that have to be drawn without any.
                coloured += colors.empty() ? 0 : 1;
                const kjson::Object counts = kjson::object(process, "counts");
                // The number in a column's head must be the length of its list. The list's name is
                // also its key in the counts, so one loop checks the three.
                for (const char *list : {"running", "paused", "waiting"}) {
                    const QList<kjson::Object> entries = kjson::objects(process, list);
                    QCOMPARE(kjson::integer(counts, list), entries.size());
                    orders += int(entries.size());
                    for (const kjson::Object &entry : entries) {
                        // The factory page's orders, at this process's stage.
                        QVERIFY(kjson::str(entry, "code").startsWith(QLatin1String("OP-24")));
                        // An order that passes through several processes appears with the stage of
                        // the column it stands in, not with another of its stages.
                        QCOMPARE(kjson::str(kjson::object(entry, "stage"), "key"),
                                 kjson::str(process, "key"));
                    }
                }
                QVERIFY(kjson::object(process, "st").contains("planned_minutes"));
            }
            // The order is part of the check, as the first process is used for the labels at the
            // end of the loop.
            QCOMPARE(keys, (QStringList{"cut", "weld", "bend", "paint", "assy", "ship"}));
            QVERIFY(noteless && queued && atPaused && atProblem);
            QCOMPARE(coloured, 4);
            QVERIFY(orders >= 10);
            // The material lines' cases: late (by 3 and 1 days), not released, to order, the
            // next delivery soon and on time, nothing pending, an order without a summary and
            // a ticket id sent as text.
            const kjson::Object byTicket = kjson::object(payload, "materials_by_ticket");
            // Each material line adds the name of the case it shows. After the loop the wanted
            // names are looked up, so it does not matter which process brings them.
            QSet<QString> cases;
            for (const kjson::Object &process : processes) {
                const kjson::Object counts = kjson::object(process, "counts");
                // Both sums start again for each process, because the counts they are compared
                // with belong to that process.
                qint64 items = 0;
                qint64 lateItems = 0;
                for (const kjson::Object &material : kjson::objects(process, "materials")) {
                    const kjson::Value *id = kjson::at(material, "ticket_id");
                    // Noted in addition to the line's other case, so one line can add two names.
                    if (id && id->is_string())
                        cases << QStringLiteral("text id");
                    // The summaries are keyed by the ticket number as text. Going through an
                    // integer gives the same key whether the id came as a number or as text: 12
                    // and "12" both look up "12".
                    const kjson::Object *summary =
                        kjson::obj(kjson::at(byTicket, std::to_string(kjson::integer(id))));
                    // A ticket without a summary is valid. It adds nothing to the sums and is left
                    // before the fields are read.
                    if (!summary) {
                        cases << QStringLiteral("no summary");
                        continue;
                    }
                    items += kjson::integer(*summary, "total");
                    lateItems += kjson::integer(*summary, "late");
                    QList<qint64> days;
                    for (const kjson::Object &item : kjson::objects(*summary, "items")) {
                        QVERIFY(!kjson::str(item, "eta_text").isEmpty());
                        // Negative days lie in the past, so -3 is a delivery three days late. The
                        // list is what tells the mixed late case from a simple one.
                        days << kjson::integer(item, "eta_days");
                    }
                    const kjson::Object next = kjson::object(*summary, "next");
                    // The first match decides, from worst to mildest: late, not released, to
                    // order, nothing next, then the next delivery's tone. A ticket with one late
                    // and two unreleased items counts as late and does not add a "not released"
                    // name.
                    if (kjson::integer(*summary, "late") >= 1)
                        cases << (days.contains(-3) && days.contains(-1) ? QStringLiteral("late 3")
                                                                         : QStringLiteral("late"));
                    else if (kjson::integer(*summary, "not_released") >= 1)
                        cases << (kjson::integer(*summary, "to_order") >= 1
                                      ? QStringLiteral("not released, to order")
                                      : QStringLiteral("not released"));
                    else if (kjson::integer(*summary, "to_order") >= 1)
                        cases << QStringLiteral("to order");
                    else if (next.empty())
                        cases << QStringLiteral("none");
                    else
                        cases << kjson::str(next, "eta_tone");
                }
                // The column's figures are sums over its material lines. With totals of 3 and 2
                // and one line without a summary, the head must say 5.
                QCOMPARE(kjson::integer(counts, "material_items"), items);
                QCOMPARE(kjson::integer(counts, "materials_late"), lateItems);
                QCOMPARE(kjson::integer(counts, "total"), kjson::integer(counts, "running") +
                                                              kjson::integer(counts, "paused") +
                                                              kjson::integer(counts, "waiting"));
            }
            // Plain "late" and plain "not released" are missing from this list on purpose of the
            // check: the mixed forms are the ones required.
            for (const char *want : {"late 3", "not released, to order", "to order", "ok", "soon",
                                     "none", "no summary", "text id"})
                QVERIFY2(cases.contains(QLatin1String(want)), want);
            const kjson::Object kpi = kjson::object(payload, "kpi");
            QVERIFY(kjson::integer(kpi, "in_progress") >= 1);
            QVERIFY(kjson::integer(kpi, "people") >= 1);
            QVERIFY(kjson::integer(kpi, "overdue") >= 1);
            const kjson::Object copy = kjson::object(page, "copy");
            // The texts the screen takes from the page, checked in each language. A key that is
            // not translated would come back empty, and the message names it.
            for (const char *key :
                 {"kicker",         "subtitle3",  "title",        "in_progress",
                  "k_people",       "overdue",    "refresh",      "pause",
                  "resume",         "legend",     "lg_clock",     "lg_stopped",
                  "n_waiting",      "lg_late",    "lg_problem",   "v2",
                  "method3",        "urgent",     "pick",         "pick_max",
                  "pick_min",       "pick_saved", "pick_default", "pick_default_hint",
                  "pick_orders",    "h_material", "mat_none",     "eta_late",
                  "b_not_released", "b_to_order", "eta_none",     "mat_items",
                  "b_late",         "c_eta",      "col_empty",    "live",
                  "offline",        "updated",    "click_hint"})
                QVERIFY2(!kjson::str(copy, key).isEmpty(), key);
            QCOMPARE(kjson::objects(payload, "notices").size(), 2);
            QCOMPARE(kjson::str(kjson::objects(payload, "notices").value(0), "type"),
                     QString("urgent"));
            // The second notice has a type without a text in the copy, so the sample holds the
            // case where a view has no label for it.
            QVERIFY(kjson::str(copy, kjson::str(kjson::objects(payload, "notices").value(1), "type")
                                         .toStdString())
                        .isEmpty());
            // Joins a text from the data and one from the copy, so that one comparison shows both
            // in the asked language.
            labels << kjson::str(processes.constFirst(), "label") + u'/' +
                          kjson::str(kjson::object(page, "copy"), "st_title");
        }
        QCOMPARE(labels, (QStringList{"Corte/Tempo padrão", "切断/標準時間",
                                      "Cutting/Standard time", "Pagputol/Karaniwang oras"}));
        const kjson::Object sig = kAwait(KApi::instance().get(url, kjson::Object{{"sig", 1}}));
        QVERIFY(kjson::str(sig, "sig").startsWith(QLatin1String("fv3-")));
        const kjson::Object one =
            kAwait(KApi::instance().get(url, kjson::Object{{"detail", 1}, {"screen_lang", "en"}}));
        // The card's stages are translated as well: the first stage comes in English because
        // English was asked for.
        QCOMPARE(kjson::str(kjson::objects(kjson::object(one, "card"), "stages").value(0), "label"),
                 QString("Cutting"));
        QVERIFY(!kjson::objects(kjson::object(one, "detail"), "materials").isEmpty());
        // The same order is restricted here as on the other factory page: the card answers, the
        // detail is left out.
        const kjson::Object restricted =
            kAwait(KApi::instance().get(url, kjson::Object{{"detail", 13}, {"screen_lang", "pt"}}));
        QCOMPARE(kjson::integer(kjson::object(restricted, "card"), "id"), 13);
        QVERIFY(!kjson::at(restricted, "detail"));
        QCOMPARE(status(url, kjson::Object{{"detail", 999}, {"screen_lang", "pt"}}), 404);
    }

    void factoryV3RouteShowsTheView()
    {
        KOpenParams params;
        // The two keys are known processes in an order of the route's choosing.
        params.args["procs"] = "weld,paint";
        QCoro::Task<QVariant> opened =
            KNav::instance().open(QStringLiteral("factory_v3_tv"), params);
        auto *screen = (m_env->top() ? m_env->top()->findChild<FactoryV3TvScreen *>(
                                           QString(), Qt::FindDirectChildrenOnly)
                                     : nullptr);
        QVERIFY(screen);
        auto *view = qobject_cast<FactoryV3View *>(screen->view());
        QVERIFY(view);
        // The selection is read after the answer, because the server has a say in which columns
        // are shown.
        QVERIFY(kWaitFor([view] { return view->response().has_value(); }));
        // The server's proposal for the screen's source makes the columns.
        QCOMPARE(view->selection(), (QStringList{"weld", "paint"}));
        view->flush();
        // The column blocks exist after the flush has laid out the answer.
        QVERIFY(view->findBlock(QStringLiteral("col1")));
        QVERIFY(kUnnamedControls(screen).isEmpty());
    }

    void factoryV3ThroughTheHost()
    {
        // The web menu's route in Portuguese, over the sample page.
        m_sample.reset();
        m_env.reset();
        // The third argument gives the session its language, which the menu's labels and the
        // page's request then follow. A session is built once, so the one from init() has to be
        // replaced and not changed.
        m_env = std::make_unique<KScreenTestEnv>(QSize(1920, 1080), QStringList{}, "pt");
        m_sample = kSampleWorkspace();
        // Earlier tests have asked for this page too; what they left would satisfy the check of
        // the query below.
        factoryV3Queries.clear();
        // "TV" → "Telas" → "Fábrica · processos".
        const kjson::Object menu =
            kAwait(KApi::instance().get(KConfig::baseUrl() + "/api/mobile/brisel/v1/web_menu.php"));
        std::optional<kjson::Object> entry;
        // Finds the item by the labels of its three levels, the way a user would. All three must
        // match, since a label alone may occur in more than one group.
        for (const kjson::Object &section : kjson::objects(menu, "sections"))
            for (const kjson::Object &group : kjson::objects(section, "groups"))
                for (const kjson::Object &item : kjson::objects(group, "items"))
                    if (kjson::str(section, "label") == u"TV" &&
                        kjson::str(group, "label") == u"Telas" &&
                        kjson::str(item, "label") == QStringLiteral("Fábrica · processos"))
                        entry = item;
        QVERIFY(entry);
        QCOMPARE(kjson::str(*entry, "route"), QString("factory_v3_tv"));
        // The menu item carries its columns, and these are passed on unchanged when the route is
        // opened.
        QCOMPARE(kjson::str(kjson::object(*entry, "args"), "procs"), QString("cut,weld"));
        KOpenParams params;
        params.args = kjson::object(*entry, "args");
        QCoro::Task<QVariant> opened = KNav::instance().open(kjson::str(*entry, "route"), params);
        auto *screen = (m_env->top() ? m_env->top()->findChild<FactoryV3TvScreen *>(
                                           QString(), Qt::FindDirectChildrenOnly)
                                     : nullptr);
        QVERIFY(screen);
        auto *view = qobject_cast<FactoryV3View *>(screen->view());
        QVERIFY(view);
        QVERIFY(kWaitFor([view] { return view->response().has_value(); }));
        // Looks for the query among those recorded, so other requests of the screen, such as
        // change checks, do not disturb it.
        QVERIFY(factoryV3Queries.contains(QStringLiteral("screen_lang=pt&procs=cut,weld")));
        QCOMPARE(view->selection(), (QStringList{"cut", "weld"}));
        view->flush();
        kDrainEvents();
        // The shown columns are also told to a shared object outside the view, the one the
        // overlays read. Events are drained first so that the telling has taken place.
        QCOMPARE(VudProcessColumns::instance().value(), std::optional(QStringList{"cut", "weld"}));
        QVERIFY(view->findBlock(QStringLiteral("mat1")));
        QVERIFY(!view->findBlock(QStringLiteral("mat1"))->lines.isEmpty());

        // The remote's keys reach the board with no click first.
        QCOMPARE(screen->focusWidget(), view->frame());
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        // The key is sent straight to the frame, so this line alone does not show that a real key
        // would get there. The focus check before it does.
        QCoreApplication::sendEvent(view->frame(), &down);
        QVERIFY(view->cursor());

        // A chip adds its column: kept in the preferences, told to the overlays.
        V2Box *bend = nullptr;
        for (QGraphicsItem *item : view->frame()->scene()->items()) {
            // Boxes are told apart by their object names, and a hidden box is passed over because
            // it could not be tapped.
            auto *box = dynamic_cast<V2Box *>(item);
            if (box && box->isVisible() && box->objectName() == u"fv3-chip-bend")
                bend = box;
        }
        QVERIFY(bend);
        bend->tap();
        // The stored text keeps the route's own list as "src" next to the chosen "keys". From cut
        // and weld, the added chip gives cut, weld and bend, with "src" still naming the first
        // two.
        QVERIFY(kWaitFor([] {
            return KPrefs::instance().getString("dadi.factory_v3_tv.procs") ==
                   QLatin1String(R"({"src":"cut,weld","keys":["cut","weld","bend"]})");
        }));
        // The notice once the text is on disk.
        QVERIFY(kWaitFor([view] { return view->live()->notice() == u"Colunas salvas"; }));
        view->flush();
        kDrainEvents();
        // The overlays are told the new list, not the route's. The added column comes last.
        QCOMPARE(VudProcessColumns::instance().value(),
                 std::optional(QStringList{"cut", "weld", "bend"}));

        // Closing leaves no columns told.
        m_env->navigator->pop();
        QVERIFY(kSettle());
        // An empty optional and not an empty list: with the screen closed, no columns are told at
        // all.
        QVERIFY(!VudProcessColumns::instance().value());
    }

    void factoryRouteShowsTheViewAndKeepsItsFilter()
    {
        QCoro::Task<QVariant> opened = KNav::instance().open(QStringLiteral("factory_v2_tv"), {});
        auto *screen = (m_env->top() ? m_env->top()->findChild<FactoryV2TvScreen *>(
                                           QString(), Qt::FindDirectChildrenOnly)
                                     : nullptr);
        QVERIFY(screen);
        auto *view = qobject_cast<FactoryV2View *>(screen->view());
        QVERIFY(view);
        QVERIFY(kWaitFor([view] { return view->response().has_value(); }));
        QCOMPARE(view->cardCount(), 14);
        QCOMPARE(view->t(QStringLiteral("h_orders")), QStringLiteral("Orders"));
        // Set before the language changes, so that the check after the reload shows whether the
        // filter survived it.
        view->setStatusFilter(QStringLiteral("overdue"));
        view->flush();
        // The header's language button.
        V2Box *jp = nullptr;
        for (QGraphicsItem *item : view->frame()->scene()->items()) {
            // The cast gives null for items that are not boxes, and the test for null comes first,
            // as the calls after it need a box.
            auto *box = dynamic_cast<V2Box *>(item);
            if (box && box->isVisible() && box->objectName() == u"tv-v2-lang-jp")
                jp = box;
        }
        QVERIFY(jp);
        jp->tap();
        // The same view reloads in place.
        QCOMPARE(screen->view(), view);
        // Waits for the new text and not just for an answer: the view already had one, so that
        // condition would be met at once.
        QVERIFY(kWaitFor([view] { return view->t(QStringLiteral("h_orders")) == u"指示"; }));
        QCOMPARE(view->statusFilter(), QStringLiteral("overdue"));
        view->flush();
        QVERIFY(kUnnamedControls(screen).isEmpty());
        // The picker takes its spoken name from the copy, so after the change it has to match the
        // new language.
        QCOMPARE(view->processPicker()->accessibleName(), view->t(QStringLiteral("process")));
        QVERIFY(!view->searchBox()->accessibleName().isEmpty());

        // The sample's key figures are those of its orders; its notices an urgent one and one
        // whose type has no copy.
        const kjson::Object kpi = kjson::object(view->p(), "kpi");
        QCOMPARE(kjson::integer(kpi, "all"), view->cardCount());
        view->setStatusFilter(QStringLiteral("overdue"));
        // The figure in the header and the list behind the filter are made separately, so they are
        // compared: a mismatch would announce a number of orders that the filter does not show.
        QCOMPARE(kjson::integer(kpi, "overdue"), view->shownCards().size());
        view->setStatusFilter(QStringLiteral("paused"));
        QCOMPARE(kjson::integer(kpi, "paused"), view->shownCards().size());
        QCOMPARE(kjson::integer(kpi, "people"), 4);
        QStringList types;
        for (const kjson::Object &notice : kjson::objects(view->p(), "notices"))
            types << kjson::str(notice, "type");
        // The second type is the one without a text in the copy, as the two checks below confirm.
        QCOMPARE(types, (QStringList{"urgent", "stock"}));
        QVERIFY(!view->t(QStringLiteral("urgent")).isEmpty());
        QVERIFY(view->t(QStringLiteral("stock")).isEmpty());

        // The first Down moves the cursor: the frame holds the focus, no click needed.
        QCOMPARE(screen->focusWidget(), view->frame());
        // Must be read before the key goes out; otherwise a cursor that was there already would
        // make the next check pass.
        QVERIFY(!view->cursor());
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(view->frame(), &down);
        QVERIFY(view->cursor());

        // Escape in the search box only leaves the box; the next one leaves the screen.
        const int depth = m_env->navigator->depth();
        view->searchBox()->setFocus();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // The box takes this key for itself. Were it passed on to the screen as well, the depth
        // would change here.
        QCoreApplication::sendEvent(view->searchBox(), &escape);
        QCOMPARE(m_env->navigator->depth(), depth);
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // It goes to the frame, which holds the focus again: the remote's back first takes the
        // cursor away, then leaves the screen.
        QCOMPARE(screen->focusWidget(), view->frame());
        QCoreApplication::sendEvent(view->frame(), &back);
        QVERIFY(!view->cursor());
        QCOMPARE(m_env->navigator->depth(), depth);
        // Each press is an event of its own: the earlier ones have been delivered and may carry
        // the mark of having been accepted.
        QKeyEvent leave(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(view->frame(), &leave);
        // The third press is the one that closes: the first left the search box, the second took
        // the cursor away.
        QCOMPARE(m_env->navigator->depth(), depth - 1);
    }

    void factoryRouteAsksItsServer()
    {
        // A Portuguese session on the manual clock.
        m_env.reset();
        m_sample.reset();
        // Stands before the new environment, so the timers of the session and the view are created
        // under the manual clock.
        KManualClock clock;
        m_env = std::make_unique<KScreenTestEnv>(QSize(1920, 1080), QStringList{}, "pt");
        m_sample = kSampleWorkspace();
        QVERIFY(m_sample);
        // Emptied before the route opens, since the first request is part of what is checked.
        factoryQueries.clear();
        QCoro::Task<QVariant> opened = KNav::instance().open(QStringLiteral("factory_v2_tv"), {});
        auto *screen = (m_env->top() ? m_env->top()->findChild<FactoryV2TvScreen *>(
                                           QString(), Qt::FindDirectChildrenOnly)
                                     : nullptr);
        QVERIFY(screen);
        auto *view = qobject_cast<FactoryV2View *>(screen->view());
        QVERIFY(view);
        // Moves no time, but lets what is due at once run; the page's answer then arrives while
        // the events settle.
        clock.advance(0ms);
        QVERIFY(kSettle());
        QVERIFY(view->response().has_value());
        QCOMPARE(factoryQueries, QStringList{"screen_lang=pt"});

        // The change check every 10 s, nothing in between.
        clock.advance(9900ms);
        // The time stands 100 ms before the first check. Events are drained and settled first, so
        // a request sent too early would have been recorded by now.
        kDrainEvents();
        QVERIFY(kSettle());
        QCOMPARE(factoryQueries.size(), 1);
        for (int i = 1; i <= 2; ++i) {
            // The first round adds the missing 100 ms to the 9900 and reaches 10 s; the second
            // adds a full period and reaches 20 s. The list grows to 2 and then 3.
            clock.advance(i == 1 ? 100ms : 10000ms);
            kDrainEvents();
            QVERIFY(kSettle());
            QCOMPARE(factoryQueries.size(), 1 + i);
            QCOMPARE(factoryQueries.last(), QStringLiteral("sig=1"));
        }

        // A tapped order asks for its detail in the view's language.
        view->flush();
        QList<V2Row *> lines;
        // Looks for the visible rows of the order list. Rows of other blocks have other names and
        // would answer a tap differently.
        for (QGraphicsItem *item : view->frame()->scene()->items()) {
            auto *row = dynamic_cast<V2Row *>(item);
            if (row && row->isVisible() && row->objectName() == u"fv2-order-line")
                lines << row;
        }
        QVERIFY(!lines.isEmpty());
        // The scene does not return its items from top to bottom, so the rows are put in that
        // order by their place in the scene.
        std::sort(lines.begin(), lines.end(), [](const V2Row *a, const V2Row *b) {
            return a->scenePos().y() < b->scenePos().y();
        });
        // The pages have turned meanwhile: the first line of the page on show.
        const V2Block *orders = view->findBlock(FactoryV2View::kOrders);
        // Turns the page on show into an index: the first entry of the page's range is a place in
        // the filtered cards. With 5 orders to a page, the second page would start at place 5.
        const qint64 first = view->shownCards().at(orders->range(orders->page).first).card.id;
        // Cleared just before the tap, so that the comparison sees the tap's own request and shows
        // that there is just one.
        factoryQueries.clear();
        lines.constFirst()->tap();
        clock.advance(0ms);
        QVERIFY(kSettle());
        QCOMPARE(factoryQueries,
                 QStringList{QStringLiteral("detail=%1&screen_lang=pt").arg(first)});
    }

    void operationsV2Page()
    {
        // In the afternoon of a working day: the demo user is at work, in the company.
        m_sample->setFixedNow(QDateTime::fromString("2027-01-20T15:00:00+09:00", Qt::ISODate));
        const QString url = area::tv_hosts::endpoints::kOperationsV2Page.url();
        QStringList titles;
        for (const char *lang : {"pt", "jp", "en", "tl"}) {
            const kjson::Object page =
                kAwait(KApi::instance().get(url, kjson::Object{{"screen_lang", lang}}));
            // The times a board stays lie between 25 and 60 seconds, and the pages within it turn
            // every 10.
            QCOMPARE(kjson::integer(page, "board_min_ms"), 25000);
            QCOMPARE(kjson::integer(page, "board_max_ms"), 60000);
            QCOMPARE(kjson::integer(page, "page_ms"), 10000);
            const kjson::Object payload = kjson::object(page, "payload");
            QVERIFY(kjson::isTrue(kjson::at(payload, "ok")));
            const QList<kjson::Object> kpis = kjson::objects(payload, "kpis");
            QCOMPARE(kpis.size(), 12);
            QSet<QString> tones;
            for (const kjson::Object &kpi : kpis) {
                tones.insert(kjson::str(kpi, "tone"));
                // A key figure has to lead to a block that can flash. One with a new key and no
                // target would fail here and not on the screen.
                QVERIFY(!OpsV2View::flashTarget(kjson::str(kpi, "key")).isEmpty());
            }
            // All seven tones occur among the twelve figures, and no other does.
            QCOMPARE(tones,
                     (QSet<QString>{"green", "red", "amber", "violet", "cyan", "blue", "slate"}));
            QCOMPARE(kjson::objects(payload, "os_new").size(), 3);
            // These blocks must bring rows in all four languages; the id is the message, as the
            // loop alone would not tell which is empty.
            for (const char *id : {"cleaning", "zangyo", "time_task", "calendar", "announcements",
                                   "reports", "agents", "finance", "ai"})
                QVERIFY2(!kjson::objects(kjson::object(payload, id), "rows").isEmpty(), id);
            // The operations board: the factory V2 board's orders, the staff in three groups.
            const QList<kjson::Object> orders =
                kjson::objects(kjson::object(payload, "factory"), "orders");
            QCOMPARE(orders.size(), 9);
            QCOMPARE(kjson::str(orders[0], "code"), QString("OP-2401"));
            const kjson::Object people = kjson::object(payload, "people");
            // The staff is split into present, departed and absent: 6, 3 and 4.
            QCOMPARE(kjson::objects(people, "present").size(), 6);
            QCOMPARE(kjson::objects(people, "departed").size(), 3);
            QCOMPARE(kjson::objects(people, "absent").size(), 4);
            const kjson::Object tasks = kjson::object(payload, "tasks");
            QVERIFY(!kjson::objects(tasks, "by_people").isEmpty());
            QVERIFY(!kjson::objects(tasks, "by_department").isEmpty());
            QVERIFY(!kjson::object(page, "staff_map").empty());
            // Pairs a text of the copy with one of the data. The two are translated apart, as the
            // last entry below shows: its heading is in Tagalog, its order's title in English.
            titles << kjson::str(kjson::object(page, "copy"), "board_company") + u'/' +
                          kjson::str(kjson::objects(payload, "os_new")[0], "title");
        }
        QCOMPARE(titles, (QStringList{"Empresa/Troca de vidro temperado", "会社/強化ガラス交換",
                                      "Company/Tempered glass replacement",
                                      "Kumpanya/Tempered glass replacement"}));
        QVERIFY(kjson::str(kAwait(KApi::instance().get(url, kjson::Object{{"sig", 1}})), "sig")
                    .startsWith(u"ops-"));
        // The page has two change checks. This one is about the staff block and answers with
        // another prefix than the board's own, so the two signatures cannot be mixed up.
        const kjson::Object staff =
            kAwait(KApi::instance().get(url, kjson::Object{{"staff_sig", 1}, {"rt", 1}}));
        QVERIFY(kjson::str(staff, "sig").startsWith(u"tm-"));
        QVERIFY(!kjson::str(kjson::object(staff, "rt"), "token").isEmpty());
        // The detail request serves both lists of the page: 501 is a service order, and 1 below is
        // an order of the factory board.
        const kjson::Object detail = kAwait(
            KApi::instance().get(url, kjson::Object{{"detail", 501}, {"screen_lang", "jp"}}));
        QCOMPARE(kjson::str(kjson::object(detail, "detail"), "code"), QString("OS-0912"));
        const kjson::Object order =
            kAwait(KApi::instance().get(url, kjson::Object{{"detail", 1}, {"screen_lang", "en"}}));
        QCOMPARE(kjson::str(kjson::object(order, "detail"), "title"),
                 QString("Stainless guardrail"));
        // An order the viewer may not open answers without its record.
        const kjson::Object closed =
            kAwait(KApi::instance().get(url, kjson::Object{{"detail", 7}, {"screen_lang", "pt"}}));
        QVERIFY(!kjson::at(closed, "detail"));
        // Two ids that are refused, in contrast to the closed order above, which answers without a
        // detail.
        QCOMPARE(status(url, kjson::Object{{"detail", 999}, {"screen_lang", "pt"}}), 404);
        QCOMPARE(status(url, kjson::Object{{"detail", 3}, {"screen_lang", "pt"}}), 404);
    }

    void operationsRouteShowsItsBoards()
    {
        QCoro::Task<QVariant> opened =
            KNav::instance().open(QStringLiteral("operations_v2_tv"), {});
        auto *screen =
            (m_env->top()
                 ? m_env->top()->findChild<OpsV2TvScreen *>(QString(), Qt::FindDirectChildrenOnly)
                 : nullptr);
        QVERIFY(screen);
        auto *view = qobject_cast<OpsV2View *>(screen->view());
        QVERIFY(view);
        QVERIFY(kWaitFor([view] { return view->response().has_value(); }));
        QCOMPARE(view->boardCount(), 3);
        QVERIFY(view->listensToPokes());
        QCOMPARE(view->t(QStringLiteral("board_ops")), QStringLiteral("Operations"));
        QCOMPARE(view->ts(QStringLiteral("tab_staff")), QStringLiteral("Staff"));
        view->flush();
        QVERIFY(kUnnamedControls(screen).isEmpty());
        // Board 2: the sample's staff block in the grouped list, the first group open.
        view->showBoard(2);
        // Switching boards is followed by a rebuild and a flush, so the staff block is made for
        // the board now on show before it is read.
        view->rebuild();
        view->flush();
        const V2Block *list = view->findBlock(OpsV2View::kStaffMap);
        QVERIFY(list);
        const staff_map::Board staff = view->staffBoardState().derive();
        QVERIFY(staff.groups.size() > 2);
        // Each group has a head, and the first group alone adds its people. With 4 groups and 6
        // people in the first, that makes 10 lines.
        QCOMPARE(list->lines.size(),
                 qsizetype(staff.groups.size() + staff.groups.first().items.size()));
        // The staff check goes to the page; the team page is fetched only when the block's
        // signature moved on (the sample's moves every 30 s).
        boardQueries.clear();
        // Kept for the comparison after the check: whether it moved decides how many requests are
        // expected.
        const QString before = view->staffSig();
        view->refreshStaffNow();
        // The nudges' stream stays open, so the check is awaited rather than every request.
        QVERIFY(kWaitFor([view] { return !view->staffRefreshing(); }));
        kDrainEvents();
        QVERIFY(view->staffSig().startsWith(u"tm-"));
        // The nudges' stream asks for its token beside them.
        QVERIFY(boardQueries.removeAll(QStringLiteral("operations_v2_page.php?staff_sig=1&rt=1")) <=
                1);
        // The check itself is expected in any case. The team page joins it, in the session's
        // language, when the signature has changed.
        QStringList expected{QStringLiteral("operations_v2_page.php?staff_sig=1")};
        if (view->staffSig() != before)
            expected << QStringLiteral("team_location_page.php?screen_lang=en");
        // The lists are compared with their order: the check goes first, and the team page follows
        // from its answer.
        QCOMPARE(boardQueries, expected);
        // The language is changed on the screen, and the view must stay the same object, so that
        // what it holds is not lost.
        screen->setLang(QStringLiteral("pt"));
        QCOMPARE(screen->view(), view);
        QVERIFY(kWaitFor([view] { return view->t(QStringLiteral("board_ops")) == u"Operações"; }));
        // The first factory order opens with one request for its detail, in the view's language.
        view->flush();
        const V2Block *factory = view->findBlock(QStringLiteral("factory"));
        QVERIFY(factory && !factory->lines.isEmpty());
        boardQueries.clear();
        // A cell is a callable action. Calling it does what choosing the line's first cell on the
        // screen would do.
        factory->lines[0].cells[0]();
        // The window opens before its record is there, so the wait also needs the loading to have
        // ended.
        QVERIFY(kWaitFor([view] { return view->modal() && !view->modal()->loading(); }));
        // The whole list is compared, so a second request for the same detail would fail.
        QCOMPARE(boardQueries, QStringList{"operations_v2_page.php?detail=1&screen_lang=pt"});
        QCOMPARE(kjson::str(*view->modal()->detail(), "code"), QString("OP-2401"));
        view->closeModal();
    }

    void productionMonitorPage()
    {
        QStringList titles;
        for (const char *lang : {"pt", "jp", "en", "tl"}) {
            // The route's arguments go in as pairs. "board" names the board to begin with, and
            // "dwell" is in seconds: 30 comes back as a board_min_ms of 30000.
            DadiZftSource source({{QStringLiteral("board"), QStringLiteral("pending")},
                                  {QStringLiteral("dwell"), QStringLiteral("30")}});
            const kjson::Object page = kAwait(source.page(QString::fromLatin1(lang)));
            QCOMPARE(kjson::strings(kjson::at(page, "boards")),
                     (QStringList{"map", "pending", "daskel", "zvr"}));
            QCOMPARE(kjson::str(page, "start_key"), QString("pending"));
            QCOMPARE(kjson::integer(page, "board_min_ms"), 30000);
            QCOMPARE(kjson::integer(page, "map_ms"), 45000);
            const kjson::Object copy = kjson::object(page, "copy");
            for (const char *key :
                 {"kicker", "title", "subtitle", "next", "pause", "start", "auto", "board_hold",
                  "board_map", "board_pending", "board_daskel", "board_zvr_list", "legend",
                  "lg_late", "lg_working", "lg_route", "click_hint", "live", "updated"})
                QVERIFY2(!kjson::str(copy, key).isEmpty(), key);
            titles << kjson::str(copy, "title");
            const kjson::Object payload = kjson::object(page, "payload");
            QVERIFY(kjson::isTrue(kjson::at(payload, "ok")));
            QVERIFY(kjson::isTrue(kjson::at(kjson::object(payload, "daskel"), "ok")));
            // The signature stands both inside the payload and beside it, and the two must agree,
            // whichever of them a reader takes.
            QCOMPARE(kjson::str(payload, "sig"), kjson::str(page, "sig"));
            // The server's clock may differ from this one by less than a minute, in either
            // direction.
            QVERIFY(std::abs(kjson::integer(payload, "now_ms") -
                             QDateTime::currentMSecsSinceEpoch()) < 60000);
            // The signature it holds is answered as the same page: nothing kept for later.
            QCOMPARE(kAwait(source.sig()), source.lastSig());
            // With an unchanged signature the source must not hold back a page to show later.
            QVERIFY(!source.hasPending());
        }
        // Equal titles next to each other or apart are removed, so four remain only if each
        // language has its own.
        titles.removeDuplicates();
        QCOMPARE(titles.size(), 4);
        // The route's list narrows the boards; the map can be left out.
        DadiZftSource narrow({{QStringLiteral("boards"), QStringLiteral("map,zvr")},
                              {QStringLiteral("map"), QStringLiteral("0")}});
        const kjson::Object page = kAwait(narrow.page(QStringLiteral("en")));
        // The list asks for map and zvr, and the second argument takes the map out again, which
        // leaves zvr alone.
        QCOMPARE(kjson::strings(kjson::at(page, "boards")), QStringList{"zvr"});
        // Without a dwell argument the server's own 25 seconds apply.
        QCOMPARE(kjson::integer(page, "board_min_ms"), 25000);
    }

    void webMenuListsEveryTvRoute()
    {
        const kjson::Object menu =
            kAwait(KApi::instance().get(KConfig::baseUrl() + "/api/mobile/brisel/v1/web_menu.php"));
        QStringList routes;
        for (const kjson::Object &section : kjson::objects(menu, "sections")) {
            if (kjson::str(section, "label") != u"TV")
                continue;
            for (const kjson::Object &group : kjson::objects(section, "groups")) {
                for (const kjson::Object &item : kjson::objects(group, "items"))
                    routes << kjson::str(item, "route");
            }
        }
        // The TV section may list further routes, but each of these has to be there. The name is
        // the message if one is missing.
        for (const char *route : {"sales_design_tv", "operations_v2_tv", "factory_v2_tv",
                                  "factory_v3_tv", "people_v2_tv", "live_map_tv", "tv_board",
                                  "zvr_fenlo_tv", "team_map_tv", "ai_screen_tv"})
            QVERIFY2(routes.contains(QString::fromLatin1(route)), route);
        // Every staff-board kind is listed.
        QStringList people;
        for (const kjson::Object &section : kjson::objects(menu, "sections")) {
            for (const kjson::Object &group : kjson::objects(section, "groups")) {
                for (const kjson::Object &item : kjson::objects(group, "items")) {
                    if (kjson::str(item, "route") == u"people_v2_tv")
                        people << kjson::str(kjson::object(item, "args"), "key");
                }
            }
        }
        // Eight items and one route: they differ in their "key" argument. This pass goes through
        // all sections, so an item placed elsewhere would count too.
        QCOMPARE(people.size(), 8);
        QVERIFY(people.contains(QStringLiteral("services_in_out_v2_tv")));
    }

    void staffBoardPages()
    {
        // The keys that the server knows for this page. A new kind also needs its prefix in the
        // choice below, since an unlisted one falls through to the last.
        const QStringList kinds{"tv_staff_v2",      "calendar_v2_tv",       "mural_v2_tv",
                                "rudazo_v2_tv",     "time_tasking_v2_tv",   "tasks_flow_v2_tv",
                                "stock_flow_v2_tv", "services_in_out_v2_tv"};
        for (const QString &kind : kinds) {
            DadiPeopleSource source(kind);
            for (const char *lang : {"pt", "jp", "en", "tl"}) {
                const kjson::Object page = kAwait(source.page(QString::fromLatin1(lang)));
                const kjson::Object copy = kjson::object(page, "copy");
                QVERIFY2(!kjson::str(copy, "title").isEmpty(), qPrintable(kind));
                QVERIFY(!kjson::str(copy, "live").isEmpty());
                QVERIFY(kjson::integer(page, "page_ms") > 0);
                const kjson::Object payload = kjson::object(page, "payload");
                QVERIFY(kjson::isTrue(kjson::at(payload, "ok")));
                // The time in the answer is the server's at the request, in seconds; it may be up
                // to a minute away from the local clock.
                QVERIFY(std::abs(kjson::integer(payload, "server_ts") -
                                 QDateTime::currentSecsSinceEpoch()) < 60);
                QVERIFY(!kjson::str(payload, "updated").isEmpty());
                if (kind == u"rudazo_v2_tv")
                    QVERIFY(!kjson::str(kjson::object(payload, "labels"), "st_open").isEmpty());
                // The header: the kind's title, its figures, an urgent and a maintenance notice.
                const QString prefix = kind == u"tv_staff_v2"          ? QStringLiteral("st")
                                       : kind == u"calendar_v2_tv"     ? QStringLiteral("cal")
                                       : kind == u"mural_v2_tv"        ? QStringLiteral("mu")
                                       : kind == u"rudazo_v2_tv"       ? QStringLiteral("gb")
                                       : kind == u"time_tasking_v2_tv" ? QStringLiteral("tt")
                                       : kind == u"tasks_flow_v2_tv"   ? QStringLiteral("tf")
                                       : kind == u"stock_flow_v2_tv"   ? QStringLiteral("sk")
                                                                       : QStringLiteral("sv");
                // The header's texts are found by prefix: for the calendar the keys are cal_title
                // and cal_sub.
                QVERIFY2(!kjson::str(copy, (prefix + "_title").toStdString()).isEmpty(),
                         qPrintable(kind));
                QVERIFY(!kjson::str(copy, (prefix + "_sub").toStdString()).isEmpty());
                QVERIFY(!kjson::str(copy, "urgent").isEmpty());
                QVERIFY(!kjson::str(copy, "maintenance").isEmpty());
                const QList<kjson::Object> notices = kjson::objects(kjson::at(payload, "notices"));
                QCOMPARE(notices.size(), 2);
                // The order of the two notices counts: the urgent one is first, and the last has a
                // message of its own.
                QCOMPARE(kjson::str(notices.first(), "type"), QString("urgent"));
                QVERIFY(!kjson::str(notices.last(), "message").isEmpty());
                const kjson::Value *figures = kjson::at(payload, "kpis");
                // The figures differ in shape: the staff board sends a list of eight, the mural is
                // checked by its week instead, and the other kinds send an object. The null test
                // comes first because the field may be missing.
                if (kind == u"tv_staff_v2")
                    QCOMPARE(kjson::objects(figures).size(), 8);
                else if (kind == u"mural_v2_tv")
                    QVERIFY(!kjson::str(kjson::object(payload, "week"), "from").isEmpty());
                else
                    QVERIFY2(figures && figures->is_object(), qPrintable(kind));
            }
            // The signature starts with the board's kind, so that signatures of two boards on the
            // same page address cannot be equal.
            QVERIFY(kAwait(source.sig()).startsWith(kind));
        }
        // The Portuguese and English texts differ: the language is honoured.
        DadiPeopleSource staff(QStringLiteral("tv_staff_v2"));
        const kjson::Object pt = kAwait(staff.page(QStringLiteral("pt")));
        const kjson::Object en = kAwait(staff.page(QStringLiteral("en")));
        QVERIFY(kjson::str(kjson::object(pt, "copy"), "title") !=
                kjson::str(kjson::object(en, "copy"), "title"));
        // So is every person's kind chip, and the staff kind the board compares it with.
        const auto kindsOf = [](const kjson::Object &page) {
            const kjson::Object payload = kjson::object(page, "payload");
            QStringList kinds;
            // The blocks are read in a fixed order, so the same person stands at the same place in
            // both languages' lists.
            for (const char *block : {"working", "interval", "left", "off"}) {
                for (const kjson::Object &person : kjson::objects(payload, block))
                    kinds << kjson::str(person, "kind");
            }
            return kinds;
        };
        const QStringList ptKinds = kindsOf(pt);
        const QStringList enKinds = kindsOf(en);
        // Equal lengths are needed before the loop below may use one index for both lists.
        QCOMPARE(enKinds.size(), ptKinds.size());
        // The board compares a person's kind with this text, so it must be written as the people's
        // own entries are, in the same language.
        QVERIFY(enKinds.contains(kjson::str(kjson::object(en, "payload"), "kind_staff")));
        for (qsizetype i = 0; i < ptKinds.size(); ++i) {
            // People without a kind have an empty text in each language, which would otherwise
            // count as not translated.
            if (!ptKinds[i].isEmpty())
                QVERIFY2(enKinds[i] != ptKinds[i], qPrintable(ptKinds[i]));
        }
        // A key written like a path is refused in the same way as one that does not exist.
        QCOMPARE(status(area::tv_hosts::endpoints::kPeopleV2Page.url(),
                        kjson::Object{{"key", "../secret"}}),
                 404);
    }

    void staffBoardSamplesFollowToday()
    {
        // Makes a source for one request and gives back the payload alone. The source can go at
        // once, because the JSON is returned by value.
        const auto payloadOf = [](const char *kind) {
            DadiPeopleSource source(QString::fromLatin1(kind));
            return kjson::object(kAwait(source.page(QStringLiteral("en"))), "payload");
        };
        // The calendar: 16 days from this week's Sunday, today with its nine events.
        const kjson::Object calendar = payloadOf("calendar_v2_tv");
        const QList<kjson::Object> days = kjson::objects(calendar, "days");
        QCOMPARE(days.size(), 16);
        // Day 0 of the week is Sunday, which fixes the first entry. The other days are then
        // checked by counting on from it.
        QCOMPARE(kjson::integer(days.first(), "dow"), 0);
        const QDate first = QDate::fromString(kjson::str(days.first(), "date"), Qt::ISODate);
        QVERIFY(first.isValid());
        int todays = 0;
        for (qsizetype i = 0; i < days.size(); ++i) {
            // Each day is the first one plus its index, so a gap, a repeat or a wrong month's end
            // would show.
            QCOMPARE(kjson::str(days[i], "date"), first.addDays(i).toString(Qt::ISODate));
            // The weekday starts again after seven entries: index 8 is a Monday, as index 1 is.
            QCOMPARE(kjson::integer(days[i], "dow"), i % 7);
            if (kjson::isTrue(kjson::at(days[i], "today"))) {
                ++todays;
                // Its nine events and the absence that spans it.
                QCOMPARE(kjson::strings(kjson::at(days[i], "items")).size(), 10);
                // The list begins with this week's Sunday, so today must lie among the first seven
                // days.
                QVERIFY(i < 7);
            } else {
                // Before today has been met the count is still 0 and the day must be past; after
                // it the day must not be. With today at index 3, the days 0 to 2 are past and 4 to
                // 15 are not.
                QCOMPARE(kjson::isTrue(kjson::at(days[i], "past")), todays == 0);
            }
        }
        QCOMPARE(todays, 1);
        // The list has the nine events; the absence that spans the day is left out of it, though
        // the day's own items include it.
        QCOMPARE(kjson::strings(kjson::at(calendar, "today_list")).size(), 9);
        QVERIFY(!kjson::strings(kjson::at(calendar, "next_list")).isEmpty());
        QVERIFY(kjson::isTrue(
            kjson::at(kjson::object(kjson::object(calendar, "items"), "e09"), "all_day")));

        // The time board's timers and plans run from the request's time.
        const kjson::Object time = payloadOf("time_tasking_v2_tv");
        // Taken after the answer, so the differences below also contain the time the request took,
        // which the margin of a minute covers.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const kjson::Object ana = kjson::object(kjson::object(time, "items"), "p301");
        const kjson::Object act = kjson::object(ana, "act");
        // The sample's activity began 40 minutes before the request, which is 2400 seconds. A
        // stored date would drift away from this by the day.
        QVERIFY(std::abs(now - 40 * 60 - kjson::integer(act, "since_ts")) < 60);
        QVERIFY(std::abs(now - 40 * 60 - kjson::integer(ana, "worked_open_ts")) < 60);
        // The same 40 minutes in milliseconds, so both sides are multiplied by 1000 and the margin
        // becomes 60000.
        QVERIFY(std::abs(now * 1000 - 40 * 60 * 1000 -
                         kjson::integer(kjson::object(act, "st"), "now_ms")) < 60000);
        // Five characters, as in "09:05": a time of day with both parts in two digits.
        QCOMPARE(kjson::str(ana, "since_hm").size(), 5);
        QCOMPARE(kjson::strings(kjson::at(time, "order")).size(), 18);

        // The task flow's days end today; the site installs' dates are dates.
        const QList<kjson::Object> flow = kjson::objects(payloadOf("tasks_flow_v2_tv"), "flow");
        QCOMPARE(flow.size(), 7);
        // The seven days are listed from the oldest, so today is the last of them.
        QVERIFY(kjson::isTrue(kjson::at(flow.last(), "today")));
        QCOMPARE(kjson::str(flow[2], "in"), QString("12"));
        QVERIFY(!kjson::str(flow.first(), "dow").isEmpty());
        const kjson::Object orders = kjson::object(payloadOf("rudazo_v2_tv"), "items");
        // Parsing proves that the field has become a real date; an offset or a placeholder left in
        // the sample would give an invalid one.
        QVERIFY(QDate::fromString(kjson::str(kjson::object(orders, "g803"), "install"), Qt::ISODate)
                    .isValid());
    }

    void departmentRouteShowsTheSampleMap()
    {
        KOpenParams params;
        params.args["key"] = "department_tasks_tv";
        QCoro::Task<QVariant> opened = KNav::instance().open(QStringLiteral("tv_board"), params);
        auto *screen =
            (m_env->top()
                 ? m_env->top()->findChild<TvBoardTvScreen *>(QString(), Qt::FindDirectChildrenOnly)
                 : nullptr);
        QVERIFY(screen);
        auto *board = qobject_cast<TvBoardView *>(screen->view());
        QVERIFY(board);
        // The view starts without data, and this pointer becomes non-null when the board has
        // arrived. The checks below read through it.
        QVERIFY(kWaitFor([board] { return board->data() != nullptr; }));
        QCOMPARE(kjson::str(*board->data(), "kind"), QString("department"));
        QVERIFY(board->error().isEmpty());
        QVERIFY(board->board());
        // The kind in the answer decides which board is built, and the object name tells which one
        // it was.
        QCOMPARE(board->board()->objectName(), QString("tv-board-department"));
    }

    void boardPicturesArePublic()
    {
        for (const char *path : {"/media/uploads/brand/logo.png", "/media/uploads/people/7.jpg",
                                 "/media/uploads/records/pallet.jpg"}) {
            // Boards send no credentials with their pictures.
            const KCachedImage picture(KConfig::baseUrl() + QString::fromLatin1(path), {}, 82);
            // The picture stays in scope until its loading has been awaited. The task is moved
            // into the wait because a task has one owner.
            QCoro::Task<QImage> loading = picture.load();
            const QImage image = kAwait(std::move(loading));
            QVERIFY2(!image.isNull(), path);
        }
        // A missing file is refused like a missing record, and is not answered with a substitute
        // picture.
        QCOMPARE(status(KConfig::baseUrl() + "/media/uploads/records/nope.jpg", {}), 404);
    }
};

QTEST_MAIN(TstTvSample)
#include "tst_tv_sample.moc"
