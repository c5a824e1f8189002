// The AI office view's loading: the V3 boot (access alone, then layout, live and world
// together), refusal and retry, answers that went stale, the live, world and V3 polls with their
// bakes, pause and resume, the map and art documents by revision and the rebuild, feed lines and
// place names, and the celebrations. Answers come from the loopback server through the office
// host's source; timers run on the manual clock.
#include "test_support.h"

#include "core/prefs.h"
#include "core/session.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office/tv_office.h"
#include "manual_clock.h"
#include "screen_test_env.h"
#include "screens/hosts/office_screen.h"

#include <QTest>

using namespace std::chrono_literals;
using namespace office_world;

namespace {

// The tests script and count requests on this one path, and tell them apart by the "call" value in
// the query.
const QString kOffice = QStringLiteral("/api/mobile/brisel/v1/office_v3.php");

/// The layout answer: a few texts and one upper floor with the arcade.
const QByteArray kLayoutAnswer =
    "{\"copy\":{\"ov3_map_changed\":\"Updated\",\"ov3_map_new_rooms\":\"New: {n}\","
    "\"ov3_feed_sale\":\"{p} sold {a}\",\"ov3_upper_lobby\":\"Lobby {f}\","
    "\"ov3_room_builds\":\"Builds\",\"room_server\":\"Servers\",\"room_department\":\"Dept\","
    "\"feed_event\":\"{name}: {what}\",\"st_recent\":\"{min} min\"},"
    "\"layout\":{\"upper\":[{\"level\":3,\"cols\":3,\"rooms\":[{\"key\":\"game:arcade\","
    "\"kind\":\"game\",\"name\":\"Arcade\",\"color\":\"#ff6b9a\"}]}]}}";

// The uid is a JSON value and not an int, so a test can also send a text or a number too big for
// an int.
kjson::Object agent(const kjson::Value &uid, const QString &name)
{
    kjson::Object out;
    out["uid"] = uid;
    out["name"] = kjson::jstr(name);
    return out;
}

/// A live answer with agents of these uids and one person.
QByteArray liveWith(const QList<kjson::Value> &uids)
{
    kjson::Array agents;
    for (const kjson::Value &uid : uids)
        agents.push_back(agent(uid, QStringLiteral("Agent ") + kjson::str(&uid)));
    kjson::Object person;
    // This one person is why a bake holds the key "p2" beside the agents' keys.
    person["id"] = 2;
    person["name"] = "Ana Lima";
    person["present"] = true;
    kjson::Object out;
    out["agents"] = std::move(agents);
    out["people"] = kjson::Array{person};
    kjson::Object dept;
    dept["id"] = 3;
    dept["name_en"] = "Finance";
    kjson::Object deptPt;
    deptPt["id"] = 3;
    deptPt["name_pt"] = "Financeiro";
    kjson::Object deptOther;
    deptOther["id"] = 8;
    deptOther["name_tl"] = "Lohistika";
    // The order matters to the name tests. Id 8 has a Tagalog name alone, and id 3 comes twice,
    // first with an English name and then with a Portuguese one, so a lookup may have to go past
    // the first entry of an id.
    out["departments"] = kjson::Array{deptOther, dept, deptPt};
    return kjson::serialize(out);
}

QByteArray v3Answer(const QString &mapRev, const QString &artRev, bool fireworks = false)
{
    kjson::Object manifest;
    manifest["map_rev"] = kjson::jstr(mapRev);
    manifest["art_rev"] = kjson::jstr(artRev);
    kjson::Object game;
    // The same key as the arcade in kLayoutAnswer, so the fireworks flag finds a room in the built
    // world.
    game["key"] = "game:arcade";
    game["fireworks"] = fireworks;
    kjson::Object games;
    games["games"] = kjson::Array{game};
    kjson::Object out;
    out["manifest"] = manifest;
    out["games"] = games;
    return kjson::serialize(out);
}

// Builds a plan with the given rooms on floor 3. Each key is the lower-cased name behind "game:",
// so "Arcade" gives "game:arcade", which the layout already has, while "Karaoke" gives
// "game:karaoke", a new room.
QByteArray mapDoc(const QString &rev, const QStringList &rooms)
{
    kjson::Array list;
    for (const QString &name : rooms) {
        kjson::Object room;
        room["key"] = kjson::jstr(QStringLiteral("game:") + name.toLower());
        room["kind"] = "game";
        room["name"] = kjson::jstr(name);
        list.push_back(room);
    }
    kjson::Object floor;
    floor["level"] = 3;
    floor["rooms"] = list;
    kjson::Object out;
    out["rev"] = kjson::jstr(rev);
    out["floors"] = kjson::Array{floor};
    return kjson::serialize(out);
}

} // namespace

// Each test gets its own server, window, clock and source from init(). A test scripts the answers,
// makes a view, moves the manual clock and then checks the view's state and the requests that
// reached the server.
class TstOfficeView : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<OfficeV3Source> m_source;
    // Some tests delete the view themselves. The QPointer is then null, and the delete in
    // cleanup() does nothing.
    QPointer<AiOfficeV2View> m_view;
    // Scripts by the "call" value. The handler reads them at each request, so a test can change an
    // answer while a view is running.
    QHash<QString, QList<KScript>> m_answers;

    /// Scripts the answer of a call; several are used in turn, the last one stays.
    void answer(const QString &call, KScript script) { m_answers[call] = {std::move(script)}; }
    void answerInTurn(const QString &call, QList<KScript> scripts)
    {
        m_answers[call] = std::move(scripts);
    }
    // The calls in the order they reached the server, counted from the last clearRequests().
    QStringList calls() const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kOffice))
            out.append(request.queryValue(QStringLiteral("call")));
        return out;
    }
    int callsOf(const QString &call) const { return int(calls().count(call)); }

    // Makes and shows a view without waiting for its boot, for tests that look at the boot itself,
    // its failure or an early close.
    AiOfficeV2View *makeView(bool v3 = true, const QString &lang = QStringLiteral("en"))
    {
        AiOfficeViewInput input;
        input.source = m_source.get();
        input.lang = lang;
        input.v3 = v3;
        m_view = new AiOfficeV2View(input, m_env->window.get());
        m_view->resize(m_env->window->size());
        m_view->show();
        // The same seed for each view, so that what the celebrations draw from it repeats from run
        // to run.
        m_view->seedCelebrations(7);
        return m_view;
    }
    // Makes a view and waits until its frame clock runs, the sign of a finished boot. The first
    // bake is part of that wait, hence the long limit.
    AiOfficeV2View *bootedView(bool v3 = true)
    {
        AiOfficeV2View *view = makeView(v3);
        // QVERIFY leaves its function with a plain return, which does not compile where a pointer
        // is returned. The lambda takes that return; after a timeout the failure is recorded and
        // the view is still handed back.
        [&] { QVERIFY(kWaitFor([&] { return view->clock()->running(); }, 60000)); }();
        return view;
    }
    /// Moves the manual clock and lets every answer that follows arrive.
    void advance(std::chrono::milliseconds by)
    {
        // The timers fire here and their requests go out. A test that depends on an answer still
        // waits for its effect with kWaitFor, as the server answers in real time.
        m_clock->advance(by);
        kDrainEvents();
    }
    // Waits for a running bake to end, and returns at once when none runs. The drain then delivers
    // what the end of the bake has queued.
    void settle(AiOfficeV2View *view)
    {
        QVERIFY(kWaitFor([&] { return !view->baking(); }, 60000));
        kDrainEvents();
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row. The answers set here let a
    // boot succeed with agent 901 and person 2; a test replaces the ones it cares about.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1280, 720));
        m_clock = std::make_unique<KManualClock>();
        m_source = std::make_unique<OfficeV3Source>();
        m_answers.clear();
        answer("access", KScript::json(200, R"({"allowed":true,"copy":{"hello":"Hi"}})"));
        answer("layout", KScript::json(200, kLayoutAnswer));
        answer("live", KScript::json(200, liveWith({901})));
        answer("world", KScript::json(200, R"({"city":{"enabled":true}})"));
        answer("v3", KScript::json(200, v3Answer("", "")));
        m_env->server->on("GET", kOffice, [this](const KLocalHttpRequest &request) {
            // The reference lets takeFirst() change the stored list. A call without a script, such
            // as "ctl", gets an empty list here and is answered with an empty object.
            QList<KScript> &list = m_answers[request.queryValue(QStringLiteral("call"))];
            if (list.isEmpty())
                return KScript::json(200, "{}");
            // With scripts A, B and C, the first two requests use up A and B. C stays in the list
            // and answers the third request and those after it.
            return list.size() > 1 ? list.takeFirst() : list.first();
        });
    }
    void cleanup()
    {
        // The view goes first because it holds a plain pointer to the source. The drain runs what
        // its end has queued while the source, the clock and the server still exist.
        delete m_view.data();
        kDrainEvents();
        m_source.reset();
        m_clock.reset();
        m_env.reset();
    }

    // ---- Boot

    void v3BootAsksAccessAloneThenThreeTogether()
    {
        // The delay keeps access unanswered long enough to see that nothing else is asked beside
        // it.
        answer("access",
               KScript::json(200, R"({"allowed":true,"copy":{"hello":"Hi"}})").withDelay(150));
        // Changes the scripts set by init() in place. With 300 ms before their answers, the
        // requests can be counted while the view still has no layout.
        for (const char *call : {"layout", "live", "world"})
            m_answers[call].first().withDelay(300);
        // The view is given "ja", but the query below has to carry "jp", the name the server is
        // asked with.
        AiOfficeV2View *view = makeView(true, QStringLiteral("ja"));
        QVERIFY(kWaitFor([&] { return !m_env->server->requestsTo(kOffice).isEmpty(); }));
        kDrainEvents();
        QCOMPARE(calls(), QStringList{"access"});
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kOffice).first()),
                 QString("call=access&screen_lang=jp"));
        // Access plus the five that follow its answer.
        QVERIFY(kWaitFor([&] { return calls().size() == 6; }));
        // All five are out before any answer arrived: the three and, for the map and art
        // documents, "v3" and "ctl".
        QVERIFY(!view->layout());
        const QStringList together = calls().mid(1);
        // Compared as sets, since the order in which the five arrive is not fixed.
        QCOMPARE(QSet<QString>(together.begin(), together.end()),
                 (QSet<QString>{"layout", "live", "world", "v3", "ctl"}));
        QVERIFY(kWaitFor([&] { return view->clock()->running(); }, 60000));
        // A list this time: the order of the boot steps is part of what is checked.
        QCOMPARE(view->v3State().steps, (QStringList{"access", "world", "art", "agents", "queue"}));
        QVERIFY(view->ready());
        QVERIFY(view->online());
        QCOMPARE(view->text("hello"), QString("Hi"));
        QVERIFY(view->clock()->vsync());
    }

    // Access needs a JSON true. False, a missing field and the text "true" with status 200 must
    // all end like a plain 403.
    void refusedAccessShowsForbiddenAndNeverRetries_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("false") << QByteArray(R"({"allowed":false})") << 200;
        QTest::newRow("absent") << QByteArray(R"({})") << 200;
        QTest::newRow("text true") << QByteArray(R"({"allowed":"true"})") << 200;
        QTest::newRow("403") << QByteArray(R"({"error":"no_access"})") << 403;
    }
    void refusedAccessShowsForbiddenAndNeverRetries()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        answer("access", KScript::json(status, body));
        AiOfficeV2View *view = makeView();
        QVERIFY(kWaitFor([&] { return !view->bootError().isEmpty(); }));
        // None of these answers brings texts, so the key itself stands in the error.
        QCOMPARE(view->bootError(), QString("ov3_app_forbidden"));
        // Three times the ten-second retry of a failed boot, so a retry would show up as a second
        // access call.
        advance(30s);
        QCOMPARE(calls(), QStringList{"access"});
    }

    // A retry repeats the whole boot and not just the call that failed. Two failed live answers
    // therefore make three access calls by the time the view is ready.
    void failedLiveRetriesEveryTenSecondsUntilOneSucceeds()
    {
        answerInTurn("live", {KScript::json(500, "{}"), KScript::json(500, "{}"),
                              KScript::json(200, liveWith({901}))});
        AiOfficeV2View *view = makeView();
        QVERIFY(kWaitFor([&] { return !view->bootError().isEmpty(); }));
        // The layout's texts were not taken: the key shows.
        QCOMPARE(view->bootError(), QString("ov3_app_offline"));
        // The manual clock stands still while the test waits for the network, so the ten seconds
        // are exact: nothing at 9.9 s, the retry with the next 100 ms.
        advance(9900ms);
        QCOMPARE(callsOf("access"), 1);
        advance(100ms);
        QVERIFY(kWaitFor([&] { return callsOf("access") == 2; }));
        QVERIFY(kWaitFor([&] { return callsOf("live") == 2; }));
        // The second failure has set up the next try.
        QVERIFY(kWaitFor([&] { return m_clock->activeTimers() == 1; }));
        advance(10s);
        QVERIFY(kWaitFor([&] { return view->clock()->running(); }, 60000));
        QCOMPARE(callsOf("access"), 3);
        QVERIFY(view->ready());
    }

    // Without V3 the boot does not ask for access at all, and its error key is "offline" and not
    // "ov3_app_offline".
    void v2FailingBeforeTheLayoutShowsOffline()
    {
        answer("layout", KScript::json(500, "{}"));
        AiOfficeV2View *view = makeView(false);
        QVERIFY(kWaitFor([&] { return !view->bootError().isEmpty(); }));
        QCOMPARE(view->bootError(), QString("offline"));
        QCOMPARE(callsOf("access"), 0);
    }

    // ---- Freshness

    void answersAfterCloseOrSignInChangeChangeNothing()
    {
        // Holds the layout back, so that the close, and further down the change of session, fall
        // between the request and its answer.
        m_answers["layout"].first().withDelay(300);
        {
            AiOfficeV2View *view = makeView();
            QVERIFY(kWaitFor([&] { return callsOf("layout") == 1; }));
            delete view;
        }
        QVERIFY(kSettle());
        advance(60s);
        QCOMPARE(callsOf("layout"), 1);
        // Only the boot's own "v3" went out: no poll followed.
        QCOMPARE(callsOf("v3"), 1);

        // From here the counts belong to the second view. The layout script still has its delay,
        // so this boot is caught halfway too.
        m_env->server->clearRequests();
        AiOfficeV2View *view = makeView();
        QVERIFY(kWaitFor([&] { return callsOf("layout") == 1; }));
        // The session changes under a view that stays open. The answers still on their way are
        // stale from now on, so neither a layout nor a simulation may come of them, and no polls
        // start.
        kAwait(KSession::instance().setLang(QStringLiteral("pt")));
        QVERIFY(kSettle());
        advance(60s);
        QVERIFY(!view->layout());
        QVERIFY(!view->sim());
        QCOMPARE(callsOf("v3"), 1);
    }

    // Counts the timers on the manual clock directly, where the test before it looks at requests.
    // A timer left behind would fire into a view that is gone.
    void closedWhileTheBootWaitsLeavesNoTimer()
    {
        m_answers["layout"].first().withDelay(300);
        AiOfficeV2View *view = makeView();
        QVERIFY(kWaitFor([&] { return callsOf("layout") == 1; }));
        // Taken before the delete, so that it turns null if the frame clock goes with its view.
        QPointer<AiFrameClock> clock(view->clock());
        delete view;
        kDrainEvents();
        // No poll, retry or frame is left waiting; the late answers reach nothing.
        QCOMPARE(m_clock->activeTimers(), 0);
        QVERIFY(!clock);
        QVERIFY(kSettle());
        QCOMPARE(m_clock->activeTimers(), 0);
        advance(60s);
        QCOMPARE(callsOf("layout"), 1);
        QCOMPARE(callsOf("live"), 1);
    }

    // ---- Polls and bakes

    void pollsComeOnTimeAndBakeOnlyForNewCharacters()
    {
        AiOfficeV2View *view = bootedView();
        QCOMPARE(view->bakesStarted(), 1);
        // A baked key is a letter for the kind followed by the id: agent 901 is "a901" and person
        // 2 is "p2".
        QVERIFY(view->bakedKeys().contains("a901"));
        QVERIFY(view->bakedKeys().contains("p2"));
        m_env->server->clearRequests();
        // Live polls come every 5 s: none after 4.9 s, one after the last 100 ms.
        advance(4900ms);
        QCOMPARE(callsOf("live"), 0);
        advance(100ms);
        QVERIFY(kWaitFor([&] { return callsOf("live") == 1; }));
        settle(view);
        QCOMPARE(view->bakesStarted(), 1);

        // One new agent: one bake; the same again: none.
        answer("live", KScript::json(200, liveWith({901, 902})));
        advance(5s);
        QVERIFY(kWaitFor([&] { return view->bakedKeys().contains("a902"); }, 60000));
        QCOMPARE(view->bakesStarted(), 2);
        advance(5s);
        settle(view);
        QCOMPARE(view->bakesStarted(), 2);

        // Two polls with new agents while the first one's bake runs: one bake.
        answer("live", KScript::json(200, liveWith({901, 902, 903})));
        // Agent 903 starts the third bake. The wait makes sure it is running before the answer
        // with 904 is scripted.
        advance(5s);
        QVERIFY(kWaitFor([&] { return view->baking(); }, 10000));
        answer("live", KScript::json(200, liveWith({901, 902, 903, 904})));
        advance(5s);
        // The fifth live poll since the requests were cleared: one with nothing new, one with 902,
        // the same again, one with 903 and this one with 904.
        QVERIFY(kWaitFor([&] { return callsOf("live") == 5; }));
        settle(view);
        QCOMPARE(view->bakesStarted(), 3);

        // An agent without a whole-number uid is left out; the others bake.
        answer("live", KScript::json(200, liveWith({905, kjson::Value("x")})));
        advance(5s);
        QVERIFY(kWaitFor([&] { return view->bakedKeys().contains("a905"); }, 60000));
        QVERIFY(!view->bakedKeys().contains("ax"));

        // The world poll: 30 s after the boot.
        QCOMPARE(callsOf("world"), 1);
    }

    // An id that cannot be used must be left out for good. If it were merely missing from the
    // baked keys, each poll would see it as new and start another bake.
    void idsOutsideTheIdRangeDoNotBakeOnEveryPoll()
    {
        // 7 + 2^32 and 7 would share a figure once cut to int; 3e9 is beyond 2^31; 1e20 has no
        // integer form. Only 7 is someone; the polls that follow find nothing new to bake.
        answer("live",
               KScript::json(200, liveWith({kjson::Value(7), kjson::Value(4294967303LL),
                                            kjson::Value(3000000000LL), kjson::Value(1e20)})));
        AiOfficeV2View *view = bootedView();
        settle(view);
        QCOMPARE(view->bakesStarted(), 1);
        QCOMPARE(view->bakedKeys().contains("a7"), true);
        // The last key is what 3000000000 turns into when cut to 32 bits: 3000000000 - 4294967296
        // = -1294967296. Finding it would mean that the id was cut and not refused.
        for (const char *key : {"a4294967303", "a3000000000", "a-1294967296"})
            QVERIFY2(!view->bakedKeys().contains(QLatin1String(key)), key);
        m_env->server->clearRequests();
        for (int poll = 1; poll <= 2; ++poll) {
            advance(5s);
            QVERIFY(kWaitFor([&] { return callsOf("live") == poll; }));
            settle(view);
            QCOMPARE(view->bakesStarted(), 1);
        }
    }

    void firstWorldPollComesThirtySecondsAfterTheBoot()
    {
        AiOfficeV2View *view = bootedView(false);
        // Scripted after the boot, so weather in the world data can come from the poll alone.
        answer("world", KScript::json(200, R"({"weather":{"scene":{"cloud":0.9}}})"));
        m_env->server->clearRequests();
        advance(29900ms);
        QCOMPARE(callsOf("world"), 0);
        advance(100ms);
        QVERIFY(kWaitFor([&] {
            return kjson::obj(kjson::at(view->v3State().worldData, "weather")) != nullptr;
        }));
        QCOMPARE(callsOf("world"), 1);
        // Thirty seconds hold six live polls of 5 s, even though the clock was moved in just two
        // steps.
        QCOMPARE(callsOf("live"), 6);
    }

    // The first poll's answer, with agent 901, is held for 400 ms, and the second poll's empty one
    // overtakes it. If the late answer were still taken, the agent would be back and the count
    // would be 1.
    void olderLiveAnswerOvertakenIsDropped()
    {
        AiOfficeV2View *view = bootedView(false);
        answerInTurn("live", {KScript::json(200, liveWith({901})).withDelay(400),
                              KScript::json(200, liveWith({})).withDelay(0)});
        advance(5s);
        advance(5s);
        // One call from the boot and two polls; the requests were not cleared here.
        QVERIFY(kWaitFor([&] { return callsOf("live") == 3; }));
        QVERIFY(kSettle());
        settle(view);
        QCOMPARE(int(view->sim()->agents.size()), 0);
    }

    // A resume asks for live and V3 data at once and does not wait for the next poll. It must do
    // so once, and only if there was a pause before it.
    void resumeAfterPausePollsOnce()
    {
        AiOfficeV2View *view = bootedView();
        m_env->server->clearRequests();
        // Active without a pause before: nothing.
        view->setAppActive(true);
        kDrainEvents();
        QCOMPARE(calls(), QStringList());
        view->setAppActive(false);
        QVERIFY(view->clock()->paused());
        view->setAppActive(true);
        QVERIFY(kWaitFor([&] { return calls().size() == 2; }));
        // Lets a further request arrive, so that a double poll would be seen in the counts below.
        kDrainEvents();
        QCOMPARE(callsOf("live"), 1);
        QCOMPARE(callsOf("v3"), 1);
        QVERIFY(!view->clock()->paused());
        // A hidden office draws no frames; showing it again asks nothing.
        m_env->server->clearRequests();
        view->hide();
        QVERIFY(view->clock()->paused());
        view->show();
        kDrainEvents();
        QVERIFY(!view->clock()->paused());
        QCOMPARE(calls(), QStringList());
    }

    // ---- Documents

    void storedCameraChoicesAreReadWhenValid()
    {
        KPrefs::instance().setString("brisel.office.cam", "room");
        // This is the choice that gets refused: the layout has one upper floor, level 3, and the
        // view comes up on floor "1". The other two are taken as stored.
        KPrefs::instance().setString("brisel.office.floor", "5");
        KPrefs::instance().setString("brisel.office.room", "cafe");
        AiOfficeV2View *view = bootedView();
        QCOMPARE(view->v3State().camPref, QString("room"));
        QCOMPARE(view->v3State().floor, QString("1"));
        QCOMPARE(view->v3State().roomPref, QString("cafe"));
    }

    // Follows a plan from the manifest's revision to the fetch, the rebuild, the feed line and the
    // stored copy, and then checks that a second view uses that copy.
    void newPlanIsFetchedKeptAndAnnounced()
    {
        AiOfficeV2View *view = bootedView();
        answer("v3", KScript::json(200, v3Answer("m2", "")));
        // The layout already has the arcade, so the feed line may name just the other three rooms.
        answer("mapa", KScript::json(200, mapDoc("m2", {"Arcade", "Karaoke", "Bowling", "Darts"})));
        advance(5s);
        QVERIFY(kWaitFor([&] { return view->v3State().mapRev == u"m2"; }, 60000));
        QVERIFY(kWaitFor([&] { return !view->v3State().rebuilding; }, 60000));
        bool askedMap = false;
        // The whole query is compared, because the revision must be sent along with the call.
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kOffice))
            askedMap |= KScreenTestEnv::ownQuery(request) == u"call=mapa&screen_lang=en&rev=m2";
        QVERIFY(askedMap);
        QCOMPARE(view->v3State().docFrom.value("mapa"), QString("fetch"));
        QVERIFY(kWaitFor(
            [&] { return KPrefs::instance().getString("brisel.office.v3.mapa").has_value(); }));
        QCOMPARE(view->feed().front().text, QString("New: Karaoke, Bowling, Darts"));
        QCOMPARE(view->feed().front().color, QString("#8fd6ff"));
        // One bake for the boot and one for the rebuild.
        QCOMPARE(view->bakesStarted(), 2);

        // A new view finds it kept: not asked again.
        delete view;
        kDrainEvents();
        m_env->server->clearRequests();
        // The V3 script still names "m2", so this view needs the same plan and has to find it in
        // the preferences.
        view = bootedView();
        advance(5s);
        QVERIFY(kWaitFor([&] { return view->v3State().mapRev == u"m2"; }, 60000));
        QCOMPARE(callsOf("mapa"), 0);
        QCOMPARE(view->v3State().docFrom.value("mapa"), QString("cache"));
    }

    void wrongRevisionsAreNeitherUsedNorKept()
    {
        // Stored with a numeric revision: no hit for the text "2".
        KPrefs::instance().setString("brisel.office.v3.mapa", R"({"rev":2,"floors":[]})");
        AiOfficeV2View *view = bootedView();
        answer("v3", KScript::json(200, v3Answer("2", "")));
        // The manifest asks for "2" and the document says "m3". An answer with another revision
        // than the one asked for is dropped.
        answer("mapa", KScript::json(200, mapDoc("m3", {"Arcade"})));
        advance(5s);
        QVERIFY(kWaitFor([&] { return callsOf("mapa") == 1; }));
        QVERIFY(kWaitFor([&] { return !view->v3State().rebuilding; }));
        QCOMPARE(view->v3State().mapRev, QString());
        // The stored text is unchanged, so the dropped document did not overwrite it either.
        QCOMPARE(*KPrefs::instance().getString("brisel.office.v3.mapa"),
                 QString(R"({"rev":2,"floors":[]})"));
        // The next poll tries again.
        advance(5s);
        QVERIFY(kWaitFor([&] { return callsOf("mapa") == 2; }));
    }

    // New art alone does not interrupt the user. It is fetched at once, but the rebuilt world is
    // swapped in only after the selection has ended.
    void artOnlyRebuildWaitsForTheSelection()
    {
        AiOfficeV2View *view = bootedView();
        // A selected room holds the swap (a selected actor the office does not hold ends its
        // selection at the next frame).
        view->v3State().selRoom = QStringLiteral("hub");
        answer("v3", KScript::json(200, v3Answer("", "a2")));
        answer("arte", KScript::json(200, R"({"rev":"a2","agents":{}})"));
        advance(5s);
        QVERIFY(kWaitFor([&] { return callsOf("arte") == 1; }));
        kDrainEvents();
        // The document is there by now, yet the art revision stays unset for as long as the room
        // is selected.
        advance(2s);
        advance(2s);
        QCOMPARE(view->v3State().artRev, QString());
        // The old world's light map and veil, marked and kept as if just drawn.
        const QImage mark(1, 1, QImage::Format_ARGB32_Premultiplied);
        view->v3State().lightImg = mark;
        // A time far in the future makes the mark look fresh, so its age gives no reason to redraw
        // it. If the 1 x 1 image is gone later, the swap removed it.
        view->v3State().lightAt = view->clockTime() + 1e6;
        view->v3State().veilImg = mark;
        view->v3State().veilAt = view->clockTime() + 1e6;
        view->v3State().selRoom.clear();
        advance(2s);
        QVERIFY(kWaitFor([&] { return view->v3State().artRev == u"a2"; }, 60000));
        QVERIFY(kWaitFor([&] { return !view->v3State().rebuilding; }, 60000));
        // The new world never shows the old one's: both went with the swap.
        QVERIFY(view->v3State().lightImg.size() != QSize(1, 1));
        QVERIFY(view->v3State().veilImg.size() != QSize(1, 1));
        // An art document brings no new rooms, so the feed shows the general text without names.
        QCOMPARE(view->feed().front().text, QString("Updated"));
        QCOMPARE(view->feed().front().color, QString("#8fd6ff"));
    }

    // ---- Feed and names

    void feedKeepsFiveAndNamesPlaces()
    {
        AiOfficeV2View *view = bootedView();
        auto actor = std::make_shared<OActor>(QStringLiteral("agent"), 1, kjson::Object());
        actor->name = QStringLiteral("Kaori");
        // Five arrivals and then one event: the sixth item pushes out the oldest, and the event
        // must stand at the front.
        for (int i = 0; i < 6; ++i) {
            OFeedItem item;
            item.kind = i == 5 ? QStringLiteral("event") : QStringLiteral("arrive");
            item.actor = actor;
            view->onFeed(item);
        }
        QCOMPARE(int(view->feed().size()), 5);
        // "feed_event" puts the name before {what}, and for this event without data {what} becomes
        // "st_recent" with 0 minutes.
        QCOMPARE(view->feed().front().text, QString("Kaori: 0 min"));

        ORoom room;
        room.key = QStringLiteral("dept:3");
        QCOMPARE(view->roomName(room), QString("Finance"));
        room.key = QStringLiteral("dept:8");
        // Department 8 has no name this view can use, so the general text for departments stands
        // in.
        QCOMPARE(view->roomName(room), QString("Dept"));
        room.key = QStringLiteral("server");
        // A V3 view takes the text "ov3_room_builds" here; the next test shows a V2 view using
        // "room_server" for the same key.
        QCOMPARE(view->roomName(room), QString("Builds"));
        room.key = QStringLiteral("f3lobby");
        room.upper = 3;
        QCOMPARE(view->roomName(room), QString("Lobby 3"));
        room.upper = 0;
        room.key = QStringLiteral("cafe");
        // The layout answer has no text for this room, so the text key itself is shown.
        QCOMPARE(view->roomName(room), QString("room_cafe"));
    }

    void departmentNamesFollowTheLanguage()
    {
        AiOfficeV2View *jp = makeView(false, QStringLiteral("jp"));
        QVERIFY(kWaitFor([&] { return jp->clock()->running(); }, 60000));
        ORoom room;
        room.key = QStringLiteral("dept:3");
        // No "name_ja": the Portuguese name of the next entry of id 3.
        QCOMPARE(jp->roomName(room), QString("Financeiro"));
        room.key = QStringLiteral("server");
        QCOMPARE(jp->roomName(room), QString("Servers"));
    }

    // ---- Celebrations

    void celebrationsKeepTheCapAndSpacing()
    {
        AiOfficeV2View *view = bootedView();
        OSim &sim = *view->sim();
        // Starts from nothing, so that the limit below is measured on the confetti.
        sim.particles.clear();
        view->confetti(150, 100, 100);
        // Together 550 bits are asked for, but at most 401 particles may exist afterwards.
        view->confetti(400, 100, 100);
        QVERIFY(sim.particles.size() <= 401);
        QCOMPARE(sim.particles.back().kind, QString("bit"));

        sim.particles.clear();
        answer("v3", KScript::json(200, v3Answer("", "", true)));
        ORoom *arcade = nullptr;
        for (ORoom &room : view->world()->rooms)
            if (room.key == u"game:arcade")
                arcade = &room;
        int bursts = 0;
        std::size_t last = 0;
        for (int i = 0; i < 8; ++i) {
            // Cleared before each poll, so the bits found below come from this step and no burst
            // is counted twice.
            sim.particles.clear();
            advance(5s);
            // The boot made the first "v3" call, so the first poll, at i = 0, brings the count to
            // 2.
            QVERIFY(kWaitFor([&] { return callsOf("v3") >= 2 + i; }));
            kDrainEvents();
            // Fireworks bits are the ones with gravity 60.
            const auto fireworks =
                std::count_if(sim.particles.begin(), sim.particles.end(), [](const OParticle &p) {
                    return p.kind == u"bit" && p.gravity == 60;
                });
            if (fireworks > 0) {
                ++bursts;
                last = std::size_t(fireworks);
            }
        }
        // Forty seconds of polls and of frame-clock time: one burst per 20 s at most.
        QVERIFY(arcade);
        // Eight polls report fireworks, but bursts have to keep 20 s apart, which leaves room for
        // one or two in 40 s.
        QVERIFY(bursts >= 1 && bursts <= 2);
        QCOMPARE(last, std::size_t(108));
        // One entry, for the one room with fireworks: a later burst replaces its time and adds no
        // second entry.
        QCOMPARE(view->v3State().fireworksAt.size(), 1);

        ORoom shop;
        shop.key = QStringLiteral("saas:shop");
        shop.w = 4;
        shop.h = 4;
        view->v3Flash(shop, QStringLiteral("Web Shop"), std::nullopt);
        // No amount was given, so {a} becomes empty text and the space before it stays at the end.
        QCOMPARE(view->feed().front().text, QString("Web Shop sold "));
        QCOMPARE(view->feed().front().color, QString("#ffd166"));
    }

    // Both actors are visible agents at the same height in the room; what sets them apart for the
    // cheer is that one has a desk as its spot.
    void seatedActorsDoNotCheer()
    {
        AiOfficeV2View *view = bootedView();
        ORoom room;
        room.key = QStringLiteral("game:arcade");
        room.x = 0;
        room.y = 0;
        room.w = 10;
        room.h = 10;
        OSpot desk;
        desk.kind = QStringLiteral("desk");
        auto seated = std::make_shared<OActor>(QStringLiteral("agent"), 50, kjson::Object());
        seated->visible = true;
        seated->x = 40;
        seated->y = 40;
        seated->spot = &desk;
        auto standing = std::make_shared<OActor>(QStringLiteral("agent"), 51, kjson::Object());
        standing->visible = true;
        standing->x = 56;
        standing->y = 40;
        view->sim()->_addActor(seated);
        view->sim()->_addActor(standing);
        view->v3Fireworks(&room);
        QVERIFY(!seated->wavePose);
        QCOMPARE(standing->wavePose.value_or(QString()), QString("cheer"));
        // The spot is a plain pointer to the local desk, so it is cleared before the desk goes out
        // of scope.
        seated->spot = nullptr;
        // Takes the two test actors, the last ones added, out again, so the view's own simulation
        // does not go on with them.
        view->sim()->actors.erase(view->sim()->actors.end() - 2, view->sim()->actors.end());
    }

    // "negative" has six digits, where careless grouping would put a comma right after the minus
    // sign. "half" fixes the rounding: 2.5 becomes 3, while rounding to even would give 2.
    void yen_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("millions") << 1234567.4 << "1,234,567 ¥";
        QTest::newRow("negative") << -123456.0 << "-123,456 ¥";
        QTest::newRow("thousand") << 1000.0 << "1,000 ¥";
        QTest::newRow("small") << 999.0 << "999 ¥";
        QTest::newRow("half") << 2.5 << "3 ¥";
    }
    void yen()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(ai_office::v3Yen(amount), text);
        // A missing or infinite amount gives an empty text and not a number.
        QCOMPARE(ai_office::v3Yen(std::nullopt), QString());
        QCOMPARE(ai_office::v3Yen(std::numeric_limits<double>::infinity()), QString());
    }

    // ---- The worker

    void bakeInTheWorkerIsTheDirectBake()
    {
        // An empty layout and one agent are enough, as both ways get the same input and the whole
        // results are compared.
        const kjson::Object layout;
        std::vector<office_art::OCharReq> requests{
            OSim::charReq(QStringLiteral("agent"), 901, kjson::Object())};
        const ai_office::AiOfficeBake bake = ai_office::bakeForView(layout, requests);
        const office_art::OBaked direct = office_art::bakeOffice(layout, requests);
        QVERIFY(bake.baked == direct);
        // The images are made from the baked data, so their sizes have to agree with what the
        // direct bake reports.
        QCOMPARE(bake.images.background.width(), direct.backgroundWidth);
        QCOMPARE(bake.images.atlas.height(), direct.atlasHeight);
        QCOMPARE(bake.images.skyDay.height(), office_art::kSkylineH);
        QCOMPARE(bake.keys, QSet<QString>{"a901"});
    }

    void closingMidBakeIsSafe()
    {
        // Not bootedView(): that would wait until the first bake is over, and the close has to
        // come in the middle of it.
        AiOfficeV2View *view = makeView();
        QVERIFY(kWaitFor([&] { return view->baking(); }, 10000));
        delete view;
        // The worker finishes on its own copies; nothing of the view is touched.
        QThreadPool::globalInstance()->waitForDone();
        kDrainEvents();
        advance(30s);
        // The boot's "v3" went out beside its other loads; no poll followed.
        QCOMPARE(callsOf("v3"), 1);
    }
};

// Supplies main() with the application object and runs the test class. The include below is needed
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TstOfficeView)
#include "tst_office_view.moc"
