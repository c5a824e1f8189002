/*
 * Tests the recording of work habits against a scripted local HTTP server: the names events may
 * carry, the consent read from the server, and the collector that queues, stores and uploads
 * events. Tests of the whole service use the process-wide BriselWorkHabits and wait on the real
 * event loop; tests of the collector alone build a CollectorRig, whose time moves only when told.
 * In both, the server's answers are scripted before the code that asks for them runs. The service
 * outlives each test, so a test that starts it stops it again, and one that gave it a local
 * navigator takes that back.
 */
#include "work_habits_env.h"

#include "manual_clock.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "ui/runtime/navigator.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

#include <QCoro/QCoroTask>

namespace {

const QString kCore = QStringLiteral("https://core.brisel.test");
constexpr qint64 kWallStart = 1'800'000'000'000; // a fixed wall clock, in ms

// The url is a local of the coroutine and so lives in its frame until the awaited request has
// ended, whatever the call keeps of it.
QCoro::Task<kjson::Object> habitsGet()
{
    kjson::Object query;
    query["action"] = "status";
    const QString url = BriselWorkHabits::endpointOf(kCore);
    QCoro::Task<kjson::Object> pending = KApi::instance().get(url, std::move(query));
    co_return co_await std::move(pending);
}

// The body is taken by value: a coroutine parameter moves into the frame, so the caller's object
// may be gone while the request runs.
QCoro::Task<kjson::Object> habitsPost(kjson::Object body)
{
    const QString url = BriselWorkHabits::endpointOf(kCore);
    QCoro::Task<kjson::Object> pending = KApi::instance().post(url, std::move(body));
    co_return co_await std::move(pending);
}

// Wraps one batch in the envelope of an upload and sends it through habitsPost. The "ingest"
// action is what the tests later look for when they count uploads.
QCoro::Task<kjson::Object> habitsIngest(kjson::Array events)
{
    kjson::Object body;
    body["action"] = "ingest";
    body["surface"] = "brisel_desktop";
    body["events"] = std::move(events);
    QCoro::Task<kjson::Object> pending = habitsPost(std::move(body));
    co_return co_await std::move(pending);
}

// Gives the events of an upload, or an empty array when the body does not parse or has none, so a
// wrong request fails a size check instead of a dereference. The array is returned as a copy
// because the pointer leads into the local body.
kjson::Array eventsOf(const KLocalHttpRequest &request)
{
    const std::optional<kjson::Value> body = kjson::parse(request.body);
    const kjson::Array *events = body ? kjson::arr(kjson::at(*body, "events")) : nullptr;
    return events ? *events : kjson::Array();
}

// Events are compared as text, which also catches a field too many, not only a wrong value.
QByteArray compact(const kjson::Value &value)
{
    return kjson::serialize(value);
}

/// A collector of its own on a manual clock: consent on for the core account, a queue file in
/// a folder of its own, the wall clock at `kWallStart` plus the manual clock.
struct CollectorRig {
    // The consent gets three functions: one that asks for the status, one that posts an empty
    // object whatever the choice, as no test makes a choice through the rig, and one that answers
    // yes. The collector gets two clocks over the same manual one: wall time for the events'
    // timestamps, and bare elapsed time. Both lambdas hold this, so a rig must stay where it was
    // built.
    explicit CollectorRig(KHabitsEnv &env, const QString &file)
        : consent([] { return habitsGet(); },
                  [](WorkHabitsChoice) { return habitsPost(kjson::Object()); },
                  [] { return true; }),
          collector([](kjson::Array events) { return habitsIngest(std::move(events)); }, &consent,
                    [this] { return kWallStart + clock.now().count(); },
                    [this] { return clock.now().count(); }, [file] { return file; })
    {
        // Connected before the first refresh; otherwise the change to "on" would pass before the
        // collector listens.
        QObject::connect(&consent, &WorkHabitsConsent::changed, &collector,
                         &KWorkHabitsCollector::syncConsent);
        env.server->on("GET", KHabitsEnv::kPath,
                       KScript::json(200, KHabitsEnv::status("on", false, true)));
        const KHabitAccount account{kCore, QStringLiteral("T1")};
        // The scope is set before the consent is known, so that when collection is allowed the
        // collector can already tell whose queue file it finds. A test that wants a file restored
        // therefore writes it before building the rig.
        collector.setScope(kHabitScopeOf(account));
        consent.setAccount(account);
        kAwait(consent.refresh());
        collector.setForeground(true);
    }
    // The route widget is the same for each page, so visits here differ by page alone, and ready()
    // has to be given this widget.
    void show(HabitPage page) { collector.setVisible(KHabitVisible{page, &route}); }
    void advanceMinutes(int minutes, bool pressEachMinute)
    {
        // The press follows the minute it belongs to. After advanceMinutes(2, true) the last press
        // is at exactly 120 000 ms, and the idle time counts from there.
        for (int i = 0; i < minutes; ++i) {
            clock.advance(std::chrono::minutes(1));
            if (pressEachMinute)
                collector.touch();
        }
    }

    // Members are built in this order and destroyed in reverse. The clock comes first because the
    // collector's functions read it, and the collector last because it holds a pointer to the
    // consent.
    KManualClock clock;
    QWidget route;
    WorkHabitsConsent consent;
    KWorkHabitsCollector collector;
};

} // namespace

class TestWorkHabits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ---- catalogue ----

    void navigationKeysName_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("page"); // empty: none
        QTest::newRow("mfg_docs") << "mfg_docs"
                                  << "invoices";
        QTest::newRow("stock") << "stock"
                               << "inventory";
        QTest::newRow("stock_item") << "stock_item"
                                    << "materials";
        QTest::newRow("notification") << "notification"
                                      << "notifications";
        QTest::newRow("time_report") << "time_report"
                                     << "attendance";
        QTest::newRow("gyoumu_worklist") << "gyoumu_worklist"
                                         << "workload";
        // The match is exact: "Home" with a capital finds no page.
        QTest::newRow("other case") << "Home"
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("floor module") << "dadi_ticket"
                                      << "";
    }
    void navigationKeysName()
    {
        QFETCH(QString, key);
        QFETCH(QString, page);
        const std::optional<HabitPage> found = habitPageForNavigation(key);
        // A missing page becomes an empty string, which equals the empty cell in the table.
        QCOMPARE(found ? habitPageName(*found) : QString(), page);
    }

    void routeKeysOfPages()
    {
        QCOMPARE(habitPageKey(HabitPage::tasks), QStringLiteral("tasks/list"));
        QCOMPARE(habitPageKey(HabitPage::monthlyReport), QStringLiteral("finance/monthly_report"));
        QCOMPARE(habitPageKey(HabitPage::organization), QStringLiteral("organization"));
        // Every page must survive the way to its name and back, and to its route and back. The
        // loop casts plain numbers, so the enum has to run from 0 to kHabitPageCount - 1 without
        // gaps; a page added without a name or a route key fails here.
        for (int i = 0; i < kHabitPageCount; ++i) {
            const auto page = static_cast<HabitPage>(i);
            QCOMPARE(habitPageFromName(habitPageName(page)), page);
            QCOMPARE(habitPageFromRoute("app:" + habitPageKey(page)), page);
        }
        // The tasks screen's chips never send free text.
        QCOMPARE(habitScopeFilter("my"), HabitFilter::tasksMine);
        // Text outside the known chips yields a filter without a value, so the words themselves go
        // no further.
        QCOMPARE(habitFilterValue(habitScopeFilter("secret project")), QString());
        // An empty bucket still has a filter of its own, "any", and is not treated as unknown.
        QCOMPARE(habitBucketFilter(QString()), HabitFilter::tasksAnyBucket);
        // A period without its own entry is folded into "other"; the word "year" is not passed on.
        QCOMPARE(habitPeriodFilter("year"), HabitFilter::tasksPeriodOther);
    }

    // Queue file entries are read back only within the catalogue and its limits.
    void eventsReadBackStrictly_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QByteArray>("readBack"); // empty: skipped
        const QByteArray screen =
            "{\"route\":\"app:home\",\"ts\":5,\"kind\":\"screen\",\"dur_ms\":600000}";
        QTest::newRow("screen") << screen << screen;
        // The limit is inclusive: 4 × 3600 × 1000 = 14 400 000 ms is still read.
        QTest::newRow("four hours")
            << QByteArray(
                   "{\"route\":\"app:home\",\"ts\":5,\"kind\":\"screen\",\"dur_ms\":14400000}")
            << QByteArray(
                   "{\"route\":\"app:home\",\"ts\":5,\"kind\":\"screen\",\"dur_ms\":14400000}");
        // One millisecond over the limit drops the entry as a whole; the time is not cut down to
        // four hours.
        QTest::newRow("longer than four hours")
            << QByteArray(
                   "{\"route\":\"app:home\",\"ts\":5,\"kind\":\"screen\",\"dur_ms\":14400001}")
            << QByteArray();
        // Screen time has a lower limit too, and one second is below it. The next row shows that
        // the limit does not hold for "perf", where 0 ms is a valid measurement.
        QTest::newRow("short screen")
            << QByteArray("{\"route\":\"app:home\",\"ts\":5,\"kind\":\"screen\",\"dur_ms\":1000}")
            << QByteArray();
        QTest::newRow("perf of 0 ms")
            << QByteArray("{\"route\":\"app:search\",\"ts\":5,\"kind\":\"perf\",\"dur_ms\":0}")
            << QByteArray("{\"route\":\"app:search\",\"ts\":5,\"kind\":\"perf\",\"dur_ms\":0}");
        QTest::newRow("unknown page")
            << QByteArray(
                   "{\"route\":\"app:nope\",\"ts\":5,\"kind\":\"action\",\"action\":\"tab:home\"}")
            << QByteArray();
        // A number written as text is not converted; the entry is skipped.
        QTest::newRow("ts as text") << QByteArray("{\"route\":\"app:home\",\"ts\":\"5\",\"kind\":"
                                                  "\"action\",\"action\":\"tab:home\"}")
                                    << QByteArray();
        QTest::newRow("task search reads as the search")
            << QByteArray("{\"route\":\"app:tasks/"
                          "list\",\"ts\":5,\"kind\":\"search\",\"action\":\"search:q\"}")
            << QByteArray("{\"route\":\"app:tasks/"
                          "list\",\"ts\":5,\"kind\":\"search\",\"action\":\"search:q\"}");
        // The action exists in the catalogue, but only under its own kind: "tab:home" reads back
        // with "action" and not with "submit".
        QTest::newRow("action of another kind")
            << QByteArray(
                   "{\"route\":\"app:home\",\"ts\":5,\"kind\":\"submit\",\"action\":\"tab:home\"}")
            << QByteArray();
        QTest::newRow("filter")
            << QByteArray(
                   "{\"route\":\"app:tasks/"
                   "list\",\"ts\":5,\"kind\":\"filter\",\"filters\":{\"bucket\":\"overdue\"}}")
            << QByteArray(
                   "{\"route\":\"app:tasks/"
                   "list\",\"ts\":5,\"kind\":\"filter\",\"filters\":{\"bucket\":\"overdue\"}}");
        // Both the name and the value are known words, but the value has to belong to its name:
        // "mine" is no bucket, while "overdue" in the row before is.
        QTest::newRow("filter value out of the catalogue")
            << QByteArray("{\"route\":\"app:tasks/"
                          "list\",\"ts\":5,\"kind\":\"filter\",\"filters\":{\"bucket\":\"mine\"}}")
            << QByteArray();
        QTest::newRow("not an object") << QByteArray("[1]") << QByteArray();
    }
    void eventsReadBackStrictly()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QByteArray, readBack);
        // The parse result is dereferenced unchecked, so each row must be valid JSON, even the one
        // that is not an object. Reading and writing back shows that an accepted entry loses and
        // gains nothing.
        const std::optional<KHabitEvent> event = KHabitEvent::fromJson(*kjson::parse(entry));
        QCOMPARE(event ? compact(event->toJson()) : QByteArray(), readBack);
    }

    void profilePageOnlyOnTheCoreHost_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "https://core.brisel.test/modules/profile/work_habits" << true;
        // 443 is the default port of https, so naming it still means the same host; 8443 in a
        // later row does not.
        QTest::newRow("port 443") << "https://core.brisel.test:443/modules/profile/work_habits"
                                  << true;
        QTest::newRow("php") << "https://core.brisel.test/modules/profile/work_habits.php" << true;
        // Nothing may be added to the address, not even a query or a fragment that would lead to
        // the same page.
        QTest::newRow("query") << "https://core.brisel.test/modules/profile/work_habits?x=1"
                               << false;
        QTest::newRow("fragment") << "https://core.brisel.test/modules/profile/work_habits#a"
                                  << false;
        QTest::newRow("user") << "https://u@core.brisel.test/modules/profile/work_habits" << false;
        QTest::newRow("port") << "https://core.brisel.test:8443/modules/profile/work_habits"
                              << false;
        QTest::newRow("http") << "http://core.brisel.test/modules/profile/work_habits" << false;
        // A neighbour under the same parent domain is refused: the whole host name has to match,
        // not its ending.
        QTest::newRow("host") << "https://acme.brisel.test/modules/profile/work_habits" << false;
        QTest::newRow("path") << "https://core.brisel.test/modules/profile" << false;
    }
    void profilePageOnlyOnTheCoreHost()
    {
        QFETCH(QString, page);
        QFETCH(bool, accepted);
        const kjson::Value value = kjson::jstr(page);
        QCOMPARE(WorkHabitsConsent::profileUri(&value).has_value(), accepted);
    }

    // ---- the service and the consent ----

    void startAsksTheCoreHostOnce()
    {
        KHabitsEnv env;
        env.server->on("GET", KHabitsEnv::kPath,
                       KScript::json(200, KHabitsEnv::status("unasked", true, false)));
        BriselWorkHabits &habits = BriselWorkHabits::instance();
        habits.start(true);
        WorkHabitsConsent &consent = habits.consent();
        // The request runs on the event loop, so the answer is waited for before the consent is
        // read.
        QVERIFY(kWaitFor([&] { return consent.loaded(); }));
        QVERIFY(consent.ask());
        QCOMPARE(consent.status(), WorkHabitsStatus::unasked);
        QCOMPARE(consent.page()->toString(),
                 QStringLiteral("https://core.brisel.test/modules/profile/work_habits"));
        const KLocalHttpRequest request = *env.server->lastTo(KHabitsEnv::kPath);
        // The raw query is compared as a whole, which fixes the interface language beside the
        // action as well as their order.
        QCOMPARE(request.rawQuery, QByteArray("action=status&ui_lang=en"));
        QCOMPARE(request.host(), QStringLiteral("core.brisel.test"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer T1"));

        // Coming back to the front within ten minutes asks no more.
        habits.setForeground(false);
        habits.setForeground(true);
        habits.setForeground(false);
        habits.setForeground(true);
        // Lets any request still on its way arrive first; counting at once could miss a second one
        // and pass wrongly.
        QVERIFY(kSettle());
        QCOMPARE(env.calls("GET", "status").size(), 1);
        habits.stop();
    }

    void statusAnswersRead_data()
    {
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("collect");
        QTest::addColumn<bool>("hasPage");
        QTest::newRow("on") << 200 << KHabitsEnv::status("on", false, true)
                            << int(WorkHabitsStatus::on) << true << true;
        // The answer claims "on", collect and ask, but "ok" is false, and that alone makes the
        // status unavailable.
        QTest::newRow("not ok")
            << 200 << QByteArray("{\"ok\":false,\"status\":\"on\",\"collect\":true,\"ask\":true}")
            << int(WorkHabitsStatus::unavailable) << false << false;
        // The answer says collect, yet an older notice date keeps collection off. Status and page
        // are still taken, so only the permission to record is lost.
        QTest::newRow("old notice") << 200 << KHabitsEnv::status("on", false, true, "2026-01-01")
                                    << int(WorkHabitsStatus::on) << false << true;
        // A status word that is not known invalidates the whole answer: the collect flag and the
        // page sent with it are dropped too.
        QTest::newRow("unknown status") << 200 << KHabitsEnv::status("maybe", false, true)
                                        << int(WorkHabitsStatus::unavailable) << false << false;
        QTest::newRow("server error")
            << 500 << QByteArray("{}") << int(WorkHabitsStatus::unavailable) << false << false;
    }
    void statusAnswersRead()
    {
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(bool, collect);
        QFETCH(bool, hasPage);
        KHabitsEnv env;
        env.server->on("GET", KHabitsEnv::kPath, KScript::json(httpStatus, answer));
        BriselWorkHabits::instance().start(true);
        WorkHabitsConsent &consent = BriselWorkHabits::instance().consent();
        // loaded() also becomes true after a refused or failed answer; the rows with status 500 or
        // "ok" false rely on it here.
        QVERIFY(kWaitFor([&] { return consent.loaded(); }));
        QCOMPARE(int(consent.status()), status);
        QCOMPARE(consent.collect(), collect);
        QCOMPARE(consent.page().has_value(), hasPage);
        BriselWorkHabits::instance().stop();
    }

    // Outside the core workspace nothing is asked, and a queue file left behind goes.
    void customDomainNeverAsksAndDropsTheQueue()
    {
        KHabitsEnv env{QString()};
        KHabitsEnv::useAcme();
        const QString file = KWorkHabitsCollector::applicationCacheFile();
        // Opening a file for writing does not create its folder, which may not exist yet.
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile left(file);
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.write("{\"scope\":\"x\",\"events\":[]}");
        // Closed before the service starts, so the text is on disk and no open handle stands in
        // the way of the deletion.
        left.close();
        BriselWorkHabits::instance().start(true);
        // Signing in after the start makes the running service look at a real account with a token
        // and still decline it because of the domain.
        kAwait(KSession::instance().signIn("T1", kjson::parse("{\"id\":7}")->as_object()));
        kAwait(KSession::instance().load());
        QVERIFY(kWaitFor([&] { return !QFile::exists(file); }));
        QVERIFY(!BriselWorkHabits::instance().account());
        QCOMPARE(BriselWorkHabits::instance().consent().status(), WorkHabitsStatus::unavailable);
        QVERIFY(kSettle());
        // Read after kSettle, so zero means that nothing was sent, not that nothing has arrived
        // yet.
        QCOMPARE(env.server->requestsTo(KHabitsEnv::kPath).size(), 0);
        BriselWorkHabits::instance().stop();
    }

    // Another token of the core workspace starts again at "unavailable" and asks again;
    // signing out leaves no account.
    void accountChangesRebind()
    {
        KHabitsEnv env;
        env.server->on("GET", KHabitsEnv::kPath,
                       KScript::json(200, KHabitsEnv::status("on", false, true)));
        BriselWorkHabits &habits = BriselWorkHabits::instance();
        habits.start(true);
        QVERIFY(kWaitFor([&] { return habits.consent().collect(); }));
        // A ticket stands for the account bound at this moment. Once T2 is bound it is no longer
        // the newest, which is how work begun for T1 can be recognised as outdated.
        const KLoadTicket bound = habits.consent().accountTicket();
        kAwait(KSession::instance().signIn("T2", kjson::parse("{\"id\":8}")->as_object()));
        QVERIFY(!bound.newest());
        QVERIFY(habits.consent().accountTicket().newest());
        // Two in total: one status request for T1 at the start and one for T2 after the sign-in.
        QVERIFY(kWaitFor([&] { return env.calls("GET", "status").size() == 2; }));
        QCOMPARE(env.server->lastTo(KHabitsEnv::kPath)->header("Authorization"),
                 QByteArray("Bearer T2"));
        // The host is the same for both sign-ins, so the token alone sets T2's queue apart from
        // T1's.
        QCOMPARE(habits.collector().scope(),
                 kHabitScopeOf(KHabitAccount{kCore, QStringLiteral("T2")}));
        kAwait(KSession::instance().signOut());
        QVERIFY(!habits.account());
        // Without an account there is no scope, so no queue file counts as the user's own.
        QVERIFY(!habits.collector().scope());
        QCOMPARE(habits.consent().status(), WorkHabitsStatus::unavailable);
        habits.stop();
    }

    void choicesReachTheServer_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("status");
        QTest::newRow("pause") << int(WorkHabitsChoice::paused)
                               << QByteArray("{\"action\":\"consent\",\"choice\":\"paused\"}")
                               << QByteArray("{\"ok\":true,\"status\":\"paused\"}") << true
                               << int(WorkHabitsStatus::paused);
        // Deleting has an action of its own instead of a consent choice, and the status that
        // follows, "off", comes from the server's answer.
        QTest::newRow("delete") << int(WorkHabitsChoice::deleteAll)
                                << QByteArray("{\"action\":\"delete_all\"}")
                                << QByteArray("{\"ok\":true,\"status\":\"off\"}") << true
                                << int(WorkHabitsStatus::off);
        // The answer carries "off" along with "ok": false, so it is not believed: choose() reports
        // false and the status stays "on".
        QTest::newRow("refused") << int(WorkHabitsChoice::off)
                                 << QByteArray("{\"action\":\"consent\",\"choice\":\"off\"}")
                                 << QByteArray("{\"ok\":false,\"status\":\"off\"}") << false
                                 << int(WorkHabitsStatus::on);
    }
    void choicesReachTheServer()
    {
        QFETCH(int, choice);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, answer);
        QFETCH(bool, taken);
        QFETCH(int, status);
        KHabitsEnv env;
        env.server->on("GET", KHabitsEnv::kPath,
                       KScript::json(200, KHabitsEnv::status("on", false, true)));
        env.server->on("POST", KHabitsEnv::kPath, KScript::json(200, answer));
        BriselWorkHabits::instance().start(true);
        WorkHabitsConsent &consent = BriselWorkHabits::instance().consent();
        QVERIFY(kWaitFor([&] { return consent.loaded(); }));
        // The ticket is taken right at the call, so it belongs to the bound account and the
        // outcome depends on the server's answer alone.
        QCOMPARE(
            kAwait(consent.choose(static_cast<WorkHabitsChoice>(choice), consent.accountTicket())),
            taken);
        // This reads the newest request of any method, so it also shows that no status request
        // followed the choice.
        QCOMPARE(kHabitsBody(*env.server->lastTo(KHabitsEnv::kPath)), body);
        QCOMPARE(int(consent.status()), status);
        // After a refused choice collection stays off until the next good status.
        QCOMPARE(consent.collect(), false);
        BriselWorkHabits::instance().stop();
    }

    void choiceGuards()
    {
        KHabitsEnv env;
        env.server->on(
            "GET", KHabitsEnv::kPath,
            KScript::json(200, KHabitsEnv::status("unasked", true, false, "2026-01-01")));
        // Taken before start() binds the account, so this ticket is already outdated when the
        // second choice below uses it.
        const KLoadTicket signedOut = BriselWorkHabits::instance().consent().accountTicket();
        BriselWorkHabits::instance().start(true);
        WorkHabitsConsent &consent = BriselWorkHabits::instance().consent();
        QVERIFY(kWaitFor([&] { return consent.loaded(); }));
        // An old notice cannot be agreed to, and a choice of another account is refused.
        QVERIFY(!kAwait(consent.choose(WorkHabitsChoice::on, consent.accountTicket())));
        QVERIFY(!kAwait(consent.choose(WorkHabitsChoice::later, signedOut)));
        // Both refusals happen on this side; the server never hears of them.
        QCOMPARE(env.calls("POST", "consent").size(), 0);
        BriselWorkHabits::instance().stop();
    }

    // A choice made while an upload runs is posted after the upload ends.
    void choiceWaitsForTheUpload()
    {
        KHabitsEnv env;
        env.server->on("GET", KHabitsEnv::kPath,
                       KScript::json(200, KHabitsEnv::status("on", false, true)));
        // One handler serves both kinds of post and tells them apart by the action in the body.
        // Only the upload is held back, by 300 ms, so that it is still running when the choice is
        // made.
        env.server->on("POST", KHabitsEnv::kPath, [](const KLocalHttpRequest &request) {
            const bool ingest = kjson::str(*kjson::parse(request.body), "action") == "ingest";
            return ingest ? KScript::json(200, "{\"ok\":true,\"collect\":true,\"status\":\"on\"}")
                                .withDelay(300)
                          : KScript::json(200, "{\"ok\":true,\"status\":\"off\"}");
        });
        BriselWorkHabits &habits = BriselWorkHabits::instance();
        KNavigator navigator;
        navigator.push(new QWidget);
        habits.observeRoot(&navigator);
        habits.start(true);
        QVERIFY(kWaitFor([&] { return habits.consent().collect(); }));
        QVERIFY(kWaitFor([&] { return habits.collector().enabled(); }));
        habits.collector().action(HabitAction::homeTab);
        QCOMPARE(habits.collector().queue().size(), 1);
        // Started without being awaited, because the test has to go on while the upload runs.
        // flushing() is true on the very next line, so the flush begins within the call and not on
        // a later turn of the event loop.
        kDetach(habits.collector().flush(), QStringLiteral("test upload"));
        QVERIFY(habits.collector().flushing());
        QVERIFY(kAwait(
            habits.consent().choose(WorkHabitsChoice::off, habits.consent().accountTicket())));
        const QList<KLocalHttpRequest> posts = env.server->requestsTo(KHabitsEnv::kPath);
        // The last two requests in the order of arrival: the upload, then the choice. Had the
        // choice overtaken the delayed upload, the two would be swapped.
        QCOMPARE(kjson::str(*kjson::parse(posts.at(posts.size() - 2).body), "action"),
                 QStringLiteral("ingest"));
        QCOMPARE(kHabitsBody(posts.last()),
                 QByteArray("{\"action\":\"consent\",\"choice\":\"off\"}"));
        habits.stop();
        // The navigator is a local of this test, so the service has to let go of it before it is
        // destroyed.
        habits.observeRoot(nullptr);
    }

    // ---- the collector ----

    void screenTimeFollowsActivity()
    {
        KHabitsEnv env;
        QTemporaryDir dir;
        CollectorRig rig(env, dir.filePath("queue.json"));
        env.server->on("POST", KHabitsEnv::kPath,
                       KScript::json(200, "{\"ok\":true,\"collect\":true,\"status\":\"on\"}"));
        KWorkHabitsCollector &collector = rig.collector;
        rig.show(HabitPage::home);
        // Ten minutes with a press in each: no gap reaches the idle limit, so the visit counts in
        // full, 600 000 ms.
        rig.advanceMinutes(10, true);
        // The moment of leaving. A screen event is stamped with the end of its visit, so this is
        // the "ts" expected for the home page.
        const qint64 left = kWallStart + rig.clock.now().count();
        rig.show(HabitPage::tasks);

        // 1.4 s on a page is no visit.
        rig.clock.advance(std::chrono::milliseconds(1400));
        rig.show(HabitPage::search);
        // A search on the search page is counted without its text; a filter off the tasks
        // page is not.
        collector.action(HabitAction::globalSearch, HabitPage::search);
        // The save names the task form while the search page is showing, and it leaves no event.
        collector.action(HabitAction::saveTask, HabitPage::taskForm);
        collector.filter(HabitFilter::tasksOverdue);
        // The clock has not moved since the search page was shown, so that visit has no length and
        // is not recorded.
        rig.show(HabitPage::tasks);
        collector.filter(HabitFilter::tasksOverdue);

        kAwait(collector.flush());
        const kjson::Array sent = eventsOf(*env.server->lastTo(KHabitsEnv::kPath));
        // What remains is the home visit, the search and the second filter. The short tasks visit,
        // the save and the filter set on the search page are missing.
        QCOMPARE(sent.size(), std::size_t(3));
        QCOMPARE(compact(sent[0]), "{\"route\":\"app:home\",\"ts\":" + QByteArray::number(left) +
                                       ",\"kind\":\"screen\",\"dur_ms\":600000}");
        // The clock moved 1400 ms after the home page was left, so the search and the filter share
        // the time left + 1400.
        QCOMPARE(compact(sent[1]),
                 "{\"route\":\"app:search\",\"ts\":" + QByteArray::number(left + 1400) +
                     ",\"kind\":\"search\",\"action\":\"search:q\"}");
        QCOMPARE(compact(sent[2]),
                 "{\"route\":\"app:tasks/list\",\"ts\":" + QByteArray::number(left + 1400) +
                     ",\"kind\":\"filter\",\"filters\":{\"bucket\":\"overdue\"}}");
        QVERIFY(collector.queue().isEmpty());
    }

    void idlePageEndsFiveMinutesAfterTheLastPress()
    {
        KHabitsEnv env;
        QTemporaryDir dir;
        CollectorRig rig(env, dir.filePath("queue.json"));
        KWorkHabitsCollector &collector = rig.collector;
        rig.show(HabitPage::reports);
        rig.advanceMinutes(2, true);
        // No press for twenty minutes: the visit closes by itself, without a page change.
        rig.advanceMinutes(20, false);
        QCOMPARE(collector.queue().size(), 1);
        // The last press came at 120 000 ms and five minutes are granted after it, which makes 420
        // 000 ms. The other fifteen minutes are not counted.
        QCOMPARE(collector.queue().at(0).durMs, std::optional<qint64>(120'000 + 300'000));
        // Leaving the page later adds nothing for that visit.
        rig.show(HabitPage::home);
        QCOMPARE(collector.queue().size(), 1);
        // Readiness counts once per visit, from the page becoming visible while active.
        collector.touch();
        rig.show(HabitPage::calendar);
        rig.clock.advance(std::chrono::milliseconds(250));
        // The first call records the 250 ms since the calendar became visible. The second belongs
        // to the same visit and adds nothing, so the queue grows from one to two.
        collector.ready(HabitPage::calendar, &rig.route);
        collector.ready(HabitPage::calendar, &rig.route);
        QCOMPARE(collector.queue().size(), 2);
        QCOMPARE(collector.queue().at(1).kind, QStringLiteral("perf"));
        QCOMPARE(collector.queue().at(1).durMs, std::optional<qint64>(250));
    }

    void queueIsBoundedAndUploadedInBatches()
    {
        KHabitsEnv env;
        QTemporaryDir dir;
        CollectorRig rig(env, dir.filePath("queue.json"));
        env.server->on("POST", KHabitsEnv::kPath,
                       KScript::json(200, "{\"ok\":true,\"collect\":true,\"status\":\"on\"}"));
        rig.show(HabitPage::home);
        // More events than the queue holds. The uploads below add up to 10 × 120 = 1200, so 50 of
        // the 1250 are dropped.
        for (int i = 0; i < 1250; ++i)
            rig.collector.action(HabitAction::moreTab);
        QCOMPARE(rig.collector.queue().size(), KWorkHabitsCollector::kMaxQueue);
        // One flush goes on batch after batch until the queue is empty, so a single call produces
        // all ten posts.
        kAwait(rig.collector.flush());
        const QList<KLocalHttpRequest> posts = env.calls("POST", "ingest");
        QCOMPARE(posts.size(), 10);
        for (const KLocalHttpRequest &post : posts)
            QCOMPARE(eventsOf(post).size(), std::size_t(120));
        // The file work runs in the background; looking at the folder before it is idle could
        // still find an earlier state.
        QVERIFY(kWaitFor([&] { return rig.collector.filesIdle(); }));
        // An empty queue is stored as no file at all.
        QVERIFY(!QFile::exists(dir.filePath("queue.json")));
    }

    void refusedUploadStopsCollection()
    {
        KHabitsEnv env;
        QTemporaryDir dir;
        const QString file = dir.filePath("queue.json");
        CollectorRig rig(env, file);
        // The upload itself is accepted, but its answer also carries the consent: "collect" is
        // false and the status "paused". This is how a choice made elsewhere reaches a running
        // collector.
        env.server->on("POST", KHabitsEnv::kPath,
                       KScript::json(200, "{\"ok\":true,\"collect\":false,\"status\":\"paused\"}"));
        rig.show(HabitPage::home);
        rig.collector.action(HabitAction::homeTab);
        kAwait(rig.collector.flush());
        QVERIFY(kWaitFor([&] { return rig.collector.filesIdle(); }));
        QCOMPARE(rig.consent.status(), WorkHabitsStatus::paused);
        QVERIFY(!rig.collector.enabled());
        // Stopping empties the queue in memory and removes the file, so nothing recorded earlier
        // can be sent later.
        QVERIFY(rig.collector.queue().isEmpty());
        QVERIFY(!QFile::exists(file));
        // With collection off, the action is not queued and the flush has nothing to send, which
        // leaves the count of uploads at one.
        rig.collector.action(HabitAction::homeTab);
        kAwait(rig.collector.flush());
        QCOMPARE(env.calls("POST", "ingest").size(), 1);
    }

    void failedUploadKeepsEvents()
    {
        KHabitsEnv env;
        QTemporaryDir dir;
        CollectorRig rig(env, dir.filePath("queue.json"));
        // The counter is static, so it keeps counting for the rest of the run; the two answers
        // come in the right order only because this test runs once.
        env.server->on("POST", KHabitsEnv::kPath, [](const KLocalHttpRequest &) {
            static int calls = 0;
            return ++calls == 1 ? KScript::json(200, "{\"ok\":true}") : KScript::json(500, "{}");
        });
        rig.show(HabitPage::home);
        rig.collector.action(HabitAction::homeTab);
        kAwait(rig.collector.flush()); // ok without collect: stops, keeps
        kAwait(rig.collector.flush()); // 500: keeps
        // The same single event after two failed attempts: neither lost nor queued twice.
        QCOMPARE(rig.collector.queue().size(), 1);
        QVERIFY(kWaitFor([&] { return rig.collector.filesIdle(); }));
        const QFile kept(dir.filePath("queue.json"));
        QVERIFY(kept.exists());
    }

    // A queue file is restored once the consent allows, entries checked one by one, and
    // uploaded; a file of another account is deleted unread.
    void restoreReadsOnlyItsOwnValidEntries_data()
    {
        QTest::addColumn<bool>("ownScope");
        QTest::newRow("own") << true;
        QTest::newRow("another account") << false;
    }
    void restoreReadsOnlyItsOwnValidEntries()
    {
        QFETCH(bool, ownScope);
        KHabitsEnv env;
        QTemporaryDir dir;
        const QString file = dir.filePath("queue.json");
        // The rig signs in as T1, so a file written under T9's scope belongs to someone else
        // although the host is the same.
        const QString scope = kHabitScopeOf(KHabitAccount{kCore, ownScope ? "T1" : "T9"});
        const qint64 now = kWallStart;
        const QByteArray good = "{\"route\":\"app:home\",\"ts\":" + QByteArray::number(now - 1000) +
                                ",\"kind\":\"action\",\"action\":\"tab:home\"}";
        // Four entries, of which only the first is to survive. The second is one millisecond over
        // four hours, the third names an unknown page, and the fourth is well formed but 37 hours
        // old, so age is checked as well as form.
        QByteArray text = "{\"scope\":\"" + scope.toLatin1() + "\",\"events\":[" + good +
                          ",{\"route\":\"app:home\",\"ts\":" + QByteArray::number(now) +
                          ",\"kind\":\"screen\",\"dur_ms\":14400001}"
                          ",{\"route\":\"app:nope\",\"ts\":" +
                          QByteArray::number(now) +
                          ",\"kind\":\"action\",\"action\":\"tab:home\"}"
                          ",{\"route\":\"app:home\",\"ts\":" +
                          QByteArray::number(now - 37LL * 3600 * 1000) +
                          ",\"kind\":\"action\",\"action\":\"tab:home\"}]}";
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text);
        out.close();
        env.server->on("POST", KHabitsEnv::kPath,
                       KScript::json(200, "{\"ok\":true,\"collect\":true,\"status\":\"on\"}"));
        // Built only now, because its constructor lets the consent arrive and with that the file
        // is read.
        CollectorRig rig(env, file);
        // Reading is done in the background; a flush before it ends would find an empty queue and
        // upload nothing.
        QVERIFY(kWaitFor([&] { return rig.collector.filesIdle(); }));
        kAwait(rig.collector.flush());
        // Both conditions are needed: the file must be gone and no write may be pending that could
        // bring it back.
        QVERIFY(kWaitFor([&] { return rig.collector.filesIdle() && !QFile::exists(file); }));
        const QList<KLocalHttpRequest> posts = env.calls("POST", "ingest");
        if (ownScope) {
            QCOMPARE(posts.size(), 1);
            // Exactly the one good entry, unchanged: the bad ones neither spoil the rest of the
            // file nor get repaired.
            QCOMPARE(compact(kjson::Value(eventsOf(posts.at(0)))), "[" + good + "]");
        } else {
            QCOMPARE(posts.size(), 0);
        }
    }

    // Closing with the server failing ends within its limit and leaves the queue file, which
    // the next start of the same account uploads after its first status answer.
    void closingLeavesTheQueueForTheNextStart()
    {
        const QString file = KWorkHabitsCollector::applicationCacheFile();
        {
            // The inner block ends the first run: its server and session are gone before the
            // second environment is set up, and the file on disk is what carries over.
            KHabitsEnv env;
            env.server->on("GET", KHabitsEnv::kPath,
                           KScript::json(200, KHabitsEnv::status("on", false, true)));
            env.server->on("POST", KHabitsEnv::kPath, KScript::json(500, "{}"));
            BriselWorkHabits &habits = BriselWorkHabits::instance();
            KNavigator navigator;
            navigator.push(new QWidget);
            habits.observeRoot(&navigator);
            habits.start(true);
            QVERIFY(kWaitFor([&] { return habits.collector().enabled(); }));
            habits.collector().action(HabitAction::tasksTab);
            habits.collector().action(HabitAction::moreTab);
            QElapsedTimer took;
            took.start();
            // Finishing still tries to upload, and with the server answering 500 it must neither
            // hang nor retry for long. The limit is measured in real time, as the service does not
            // run on a manual clock here.
            kAwait(habits.finish());
            QVERIFY(took.elapsed() < 2500);
            QVERIFY(kWaitFor([&] { return habits.collector().filesIdle(); }));
            const kjson::Value left = KHabitsEnv::queueFile();
            // The scope is kept as 64 hexadecimal digits, so the file shows neither the address
            // nor the token of its account.
            QVERIFY(
                QRegularExpression("^[0-9a-f]{64}$").match(kjson::str(left, "scope")).hasMatch());
            QCOMPARE(kjson::arr(kjson::at(left, "events"))->size(), std::size_t(2));
            habits.stop();
            habits.observeRoot(nullptr);
        }
        QVERIFY(QFile::exists(file));
        // What the user did stays the user's: neither group nor others may read the queue.
        QCOMPARE(int(QFileInfo(file).permissions() & 0x00FF), 0);
        // The same token gives the same scope, so the file left behind counts as this account's
        // own.
        KHabitsEnv env(QStringLiteral("T1"), true);
        env.server->on("GET", KHabitsEnv::kPath,
                       KScript::json(200, KHabitsEnv::status("on", false, true)));
        env.server->on("POST", KHabitsEnv::kPath,
                       KScript::json(200, "{\"ok\":true,\"collect\":true,\"status\":\"on\"}"));
        BriselWorkHabits::instance().start(true);
        // No action is recorded in this run: start, status answer, restore and upload follow from
        // one another, and the two events come from the file.
        QVERIFY(kWaitFor([&] { return env.calls("POST", "ingest").size() == 1; }));
        QCOMPARE(eventsOf(env.calls("POST", "ingest").at(0)).size(), std::size_t(2));
        QVERIFY(kWaitFor([&] { return !QFile::exists(file); }));
        BriselWorkHabits::instance().stop();
    }

    // The visible page follows the root navigator: the shell counts as the mobile tab's page,
    // a pushed screen only with its work-habits page.
    void visiblePageFollowsTheRootNavigator()
    {
        KHabitsEnv env;
        env.server->on("GET", KHabitsEnv::kPath,
                       KScript::json(200, KHabitsEnv::status("on", false, true)));
        BriselWorkHabits &habits = BriselWorkHabits::instance();
        KNavigator navigator;
        navigator.push(new QWidget);
        habits.observeRoot(&navigator);
        habits.start(true);
        QVERIFY(kWaitFor([&] { return habits.collector().enabled(); }));
        // Sets the page that the bottom of the stack stands for. It is remembered while other
        // screens cover it, as the end of the test shows.
        habits.selectMobile(HabitPage::reports);
        QCOMPARE(habits.collector().visible()->page, HabitPage::reports);
        auto *plain = new QWidget;
        // A screen without the property hides the shell's page instead of letting it count on: the
        // time spent there belongs to no page.
        navigator.push(plain);
        QVERIFY(!habits.collector().visible());
        auto *search = new QWidget;
        // Set before the push, since the check right after it expects the page at once.
        search->setProperty("habitPage", QStringLiteral("search"));
        navigator.push(search);
        QCOMPARE(habits.collector().visible()->page, HabitPage::search);
        // The route is the pushed widget itself, which ties the visit to this one screen and not
        // just to its kind.
        QVERIFY(habits.collector().visible()->route == search);
        navigator.pop();
        // Unlike a push, a pop is waited for. Below the search lies the plain screen, so there is
        // again no page.
        QVERIFY(kWaitFor([&] { return !habits.collector().visible(); }));
        navigator.popToFirst();
        QVERIFY(kWaitFor([&] { return habits.collector().visible().has_value(); }));
        QCOMPARE(habits.collector().visible()->page, HabitPage::reports);
        habits.stop();
        habits.observeRoot(nullptr);
    }
};

QTEST_MAIN(TestWorkHabits)
#include "tst_work_habits.moc"
