// The AI office's people from the server: who is in and where each belongs, what they decide,
// idle agents' routines and print errands, the feed and particles, conversations in the frame
// step, and whole deterministic runs of the demo office.
#include "test_support.h"

#include "kits/tv_office_world/model/office_world/office_sim.h"

#include <QFile>
#include <QTest>
#include <QThread>
#include <QTimeZone>

#include <cmath>
#include <set>

using namespace office_world;

namespace {

// Returns the parsed map by value, so a caller can edit its copy freely. A missing file, broken
// JSON or a top level that is not a map ends the whole test program through qFatal, which is why
// no caller checks for failure.
kjson::Object readMap(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing %s", qPrintable(path));
    std::optional<kjson::Value> value = kjson::parse(file.readAll());
    if (!value || !value->is_object())
        qFatal("not a map: %s", qPrintable(path));
    return value->get_object();
}

// Reads the file again on each call, so a test can change one answer and still get the untouched
// one from the next call.
kjson::Object fixture(const char *name)
{
    return readMap(kSourceDir() + QStringLiteral("/tests/fixtures/kits/office/") +
                   QLatin1String(name));
}

// Takes JSON written in the test itself and does not check the result: the text must be valid and
// its top level a map, because the empty result of a failed parse would be dereferenced.
kjson::Object parseMap(const char *json)
{
    return kjson::parse(QByteArray(json))->get_object();
}

// Builds a new world on each call. The simulation writes into its world (printer busy times,
// monitor states, room counts), so two runs that shared one would influence each other.
std::shared_ptr<OWorld> demoWorld()
{
    return buildWorld(readMap(kSampleDataDir() + QStringLiteral("/office/layout.json")));
}

/// 2026-03-02 01:00:00 UTC (10:00 in Japan) plus the frame clock.
struct Clock {
    double seconds = 0;
    // Starts from a fixed date instead of the system clock, so ages such as "5 minutes ago" come
    // out the same on any day. The product is cut to whole milliseconds: one frame, 1/60 s, adds
    // 16 ms.
    QDateTime operator()() const
    {
        return QDateTime(QDate(2026, 3, 2), QTime(1, 0), QTimeZone::utc())
            .addMSecs(qint64(seconds * 1000));
    }
};

// One simulation with its world and a clock the test controls. The world and the clock are
// declared before the simulation because the constructor body needs both to build it; on
// destruction the order reverses and the simulation goes first.
struct Run {
    std::shared_ptr<OWorld> world;
    std::shared_ptr<Clock> clock = std::make_shared<Clock>();
    std::unique_ptr<OSim> sim;
    double t = 0;
    int frame = 0;

    explicit Run(std::uint64_t seed, std::shared_ptr<OWorld> builtWorld = demoWorld())
        : world(std::move(builtWorld))
    {
        // The callback holds its own shared pointer to the clock rather than a pointer to this
        // Run, so it reads later changes of the seconds and does not depend on where the Run
        // lives.
        std::shared_ptr<Clock> shared = clock;
        sim = std::make_unique<OSim>(world, seed, [shared] { return (*shared)(); });
    }
    // Advances by one frame of 1/60 s. The clock is set before the update, so code that asks for
    // the date and code that uses the frame time see the same moment. A value a test wrote into
    // the clock by hand is overwritten here.
    void step()
    {
        ++frame;
        // Time is derived from the frame number, not summed up, so rounding errors do not pile up:
        // frame 3600 gives exactly 60.0.
        t = frame / 60.0;
        clock->seconds = t;
        sim->update(1.0 / 60.0, t, 0);
    }
    // Runs n frames and calls the optional check after each one. 60 frames are one simulated
    // second, so frames(600) means ten seconds.
    void frames(int n, const std::function<void()> &each = {})
    {
        for (int i = 0; i < n; ++i) {
            step();
            if (each)
                each();
        }
    }
};

// Gives a shared pointer, or null when nobody has this id. Holding it keeps the actor readable
// after the simulation has dropped it, which the tests on removal rely on.
std::shared_ptr<OActor> personOf(OSim &sim, int id)
{
    std::shared_ptr<OActor> *found = sim.people.find(id);
    return found ? *found : nullptr;
}

std::shared_ptr<OActor> agentOf(OSim &sim, int id)
{
    std::shared_ptr<OActor> *found = sim.agents.find(id);
    return found ? *found : nullptr;
}

// Counts feed items of one kind. A negative actorId matches any actor and also items without one;
// with a real id, items without an actor are left out. The feed is bounded, so items already
// pushed out are not counted.
int feedCount(const OSim &sim, const QString &kind, int actorId = -1)
{
    int n = 0;
    for (const OFeedItem &item : sim.feed) {
        if (item.kind == kind && (actorId < 0 || (item.actor && item.actor->id == actorId)))
            ++n;
    }
    return n;
}

/// The world rules every frame keeps: positions are numbers, visible figures stand on
/// walkable or spot tiles, no spot is claimed twice, particles and feed stay bounded.
QString frameFault(const OSim &sim)
{
    std::set<const OSpot *> spotTiles;
    QSet<int> spotAt;
    const int w = sim.world->W();
    for (const OSpot &spot : sim.world->spots) {
        // A seat's point may sit on the furniture's row (a sofa's back): both tiles count.
        spotAt.insert(spot.tx + spot.ty * w);
        // Tiles are stored as one number, x + y * width. In a world 100 tiles wide, tile (3, 2)
        // becomes 203, which no other tile inside the grid shares.
        const auto [sx, sy] = sim._tileOf(spot.x, spot.y);
        spotAt.insert(sx + sy * w);
    }
    std::map<const OSpot *, int> claims;
    for (const std::shared_ptr<OActor> &actor : sim.actors) {
        // Must come before the tile lookup below: a NaN or infinite position has no tile, and
        // converting it would give a meaningless index into the walk grid.
        if (!std::isfinite(actor->x) || !std::isfinite(actor->y))
            return QStringLiteral("NaN position of %1").arg(actor->cid());
        // Temporary spots are left out of the claim count. The count comes before the visibility
        // test, so a hidden actor still counts as holding its spot.
        if (actor->spot && !actor->spot->temp)
            ++claims[actor->spot.get()];
        if (!actor->visible)
            continue;
        const auto [tx, ty] = sim._tileOf(actor->x, actor->y);
        // Walkable tiles are marked 1. A figure on any other tile passes only if a spot covers
        // that tile, as with someone sitting on furniture.
        if (sim.world->walk()[std::size_t(sim.world->idx(tx, ty))] != 1 &&
            !spotAt.contains(tx + ty * w))
            return QStringLiteral("%1 off the floor at %2,%3 (%4, %5, routine %6, spot %7)")
                .arg(actor->cid())
                .arg(tx)
                .arg(ty)
                .arg(actor->state, actor->intent ? actor->intent->key : QString(),
                     actor->routine ? actor->routine->kind : QString(),
                     actor->target ? QStringLiteral("%1@%2,%3 %4,%5")
                                         .arg(actor->target->kind)
                                         .arg(actor->target->tx)
                                         .arg(actor->target->ty)
                                         .arg(actor->x)
                                         .arg(actor->y)
                                   : QStringLiteral("-"));
    }
    for (const auto &[spot, n] : claims) {
        if (n > 1)
            return QStringLiteral("a spot held %1 times").arg(n);
    }
    // The limit is 401 and not 400 because the list may reach 401 entries before adding one more
    // drops the oldest; feedAndParticles() pins this down.
    if (sim.particles.size() > 401)
        return QStringLiteral("%1 particles").arg(sim.particles.size());
    if (sim.feed.size() > 30)
        return QStringLiteral("%1 feed items").arg(sim.feed.size());
    return {};
}

// An empty key falls back to the kind, so intentOf("idle") has "idle" as both kind and key.
OIntent intentOf(const QString &kind, const QString &key = {})
{
    OIntent intent;
    intent.kind = kind;
    intent.key = key.isEmpty() ? kind : key;
    return intent;
}

} // namespace

// Each slot is one test, and a slot ending in _data supplies the rows for the test of the same
// name. The class has no fields: every test that needs a simulation builds its own Run, so the
// tests do not depend on their order.
class TestOfficeRoster : public QObject {
    Q_OBJECT
private slots:
    void firstAnswerPlacesEveryoneAtHome();
    void laterArrivalsAndDepartures();
    void factoryWorkersAndRoles();
    void factoryComingOnDealsHomesOnce();
    void homesAndColours();
    void badRecordsAreSkipped();
    void wholeNumbersWithinTheIdRange_data();
    void wholeNumbersWithinTheIdRange();
    void decisions();
    void minutesAgo_data();
    void minutesAgo();
    void reapplyingWorkIsQuiet();
    void routines();
    void printErrands();
    void feedAndParticles();
    void conversationEnds();
    void departureAndSteam();
    void keySetsStayBounded();
    void deterministicDemoRun();
    void manySeedsKeepTheRules();
};

void TestOfficeRoster::firstAnswerPlacesEveryoneAtHome()
{
    Run run(0x5EED);
    OSim &sim = *run.sim;
    sim.applyData(fixture("live-1.json"));
    QVERIFY(sim.hasLive);
    QCOMPARE(int(sim.people.size()), 14);
    QCOMPARE(int(sim.agents.size()), 6);
    // With the first answer nobody walks in: no frame has run yet, and still each actor is
    // visible, has an intent and, if it has a home, stands exactly on it.
    for (const std::shared_ptr<OActor> &actor : sim.actors) {
        QVERIFY2(actor->visible, qPrintable(actor->cid()));
        QVERIFY(actor->intent);
        if (actor->home) {
            QCOMPARE(actor->x, actor->home->x);
            QCOMPARE(actor->y, actor->home->y);
        }
    }
    // Events in the first answer are noted as seen but not announced. Without that, opening the
    // office would replay old events as news.
    QVERIFY(sim.seenEvents.contains(QStringLiteral("ev-5120")));
    QVERIFY(sim.feed.empty());
    // Old work must not start a machine either, so each object's busy time is still zero.
    for (const OObj &obj : sim.world->objs)
        QCOMPARE(obj.busy, 0.0);
    // The same events again do nothing.
    sim.applyData(fixture("live-1.json"));
    QCOMPARE(feedCount(sim, QStringLiteral("event")), 0);
}

void TestOfficeRoster::laterArrivalsAndDepartures()
{
    Run run(0x5EED);
    OSim &sim = *run.sim;
    sim.applyData(fixture("live-1.json"));
    // Not const, because the same answer is cut down below and applied once more.
    kjson::Object live = fixture("live-2.json");
    sim.applyData(live);
    // The new person comes up in a car; the missing one walks out first.
    const std::shared_ptr<OActor> newcomer = personOf(sim, 16);
    QVERIFY(newcomer);
    QVERIFY(newcomer->inElevator);
    QVERIFY(!newcomer->visible);
    const std::shared_ptr<OActor> leaver = personOf(sim, 9);
    QVERIFY(leaver);
    // Missing from the answer does not mean removed: the person is still found by id and is only
    // marked as leaving, since the walk to the exit takes frames. Agents, below, go without that
    // walk.
    QVERIFY(leaver->leaving);
    // An agent gone from the answer vanishes at once.
    kjson::Array agents = live["agents"].as_array();
    // Index 5 is the sixth agent, uid 906. The array is a copy, so the shortened list has to be
    // written back into the answer before it is applied.
    agents.erase(agents.begin() + 5);
    live["agents"] = agents;
    sim.applyData(live);
    QVERIFY(!agentOf(sim, 906));
    QCOMPARE(int(sim.agents.size()), 5);
    // Equal timestamps: the earlier entry is the newest event.
    kjson::Object twins = parseMap(R"({"agents":[{"uid":905}],"events":[
        {"event_key":"e1","agent_uid":905,"created_at":"2026-03-02 09:58:00"},
        {"event_key":"e2","agent_uid":905,"created_at":"2026-03-02 09:58:00"}]})");
    // Two events of one agent share the same second, so time alone cannot order them. The lookup
    // by agent has to keep e1, which stands first in the list.
    sim.applyData(twins);
    QCOMPARE(kjson::str(kjson::at(*sim.eventByAgent.find(905), "event_key")), QStringLiteral("e1"));

    // A person whose decision names a factory room walks in by the factory door.
    Run factory(3);
    factory.sim->applyData(fixture("live-1.json"));
    factory.sim->applyWorld(fixture("world-1.json"));
    kjson::Object withFloor = fixture("live-1.json");
    withFloor["people"].as_array().push_back(
        kjson::parse(R"({"id":30,"name":"Pedro Alves","present":true,
        "department_id":1,"attendance":{"state":"working"}})")
            ->as_object());
    kjson::Object worldAnswer = fixture("world-1.json");
    worldAnswer["factory"].as_object()["roles"].as_object()["30"] =
        kjson::parse(R"({"kind":"floor"})")->as_object();
    // The role has to be known before the person appears: the entrance is chosen on arrival, and
    // here it must be the factory door and not an elevator.
    factory.sim->applyWorld(worldAnswer);
    factory.sim->applyData(withFloor);
    const std::shared_ptr<OActor> floor = personOf(*factory.sim, 30);
    QVERIFY(floor->visible);
    QVERIFY(!floor->inElevator);
    // Person 30 has the floor role but no process to work at, so the intent is "fabidle". Exactly
    // one "arrive" item shows that the arrival was announced once.
    QCOMPARE(floor->intent->kind, QStringLiteral("fabidle"));
    QCOMPARE(feedCount(*factory.sim, QStringLiteral("arrive"), 30), 1);
}

void TestOfficeRoster::factoryWorkersAndRoles()
{
    Run run(1);
    OSim &sim = *run.sim;
    sim.applyData(fixture("live-1.json"));
    // The people alone do not turn the factory on; it takes the world answer applied next.
    QVERIFY(!sim.fabOn());
    sim.applyWorld(fixture("world-1.json"));
    QVERIFY(sim.fabOn());
    // Worker 21 is not among the people but works at a process; 22 is stale.
    const std::shared_ptr<OActor> offClock = personOf(sim, 21);
    QVERIFY(offClock);
    QCOMPARE(kjson::integer(kjson::at(offClock->data, "department_id")), 1);
    QVERIFY(kjson::isTrue(kjson::at(offClock->data, "offClock")));
    const kjson::Object *attendance = kjson::obj(kjson::at(offClock->data, "attendance"));
    QCOMPARE(kjson::str(kjson::at(*attendance, "state")), QStringLiteral("working"));
    QCOMPARE(kjson::str(kjson::at(*attendance, "source")), QStringLiteral("process"));
    QCOMPARE(offClock->intent->kind, QStringLiteral("fab"));
    // The key carries the process and the number of the work, so a change of either gives a
    // different key even though the kind stays "fab".
    QCOMPARE(offClock->intent->key, QStringLiteral("fab:solda:4520"));
    QVERIFY(!personOf(sim, 22));
    QCOMPARE(personOf(sim, 23)->intent->kind, QStringLiteral("patrol"));
    QCOMPARE(personOf(sim, 24)->intent->kind, QStringLiteral("fabidle"));
    QCOMPARE(personOf(sim, 5)->intent->key, QStringLiteral("fabvisit:fabp:dobra:inspeção"));
    // The counts from the world answer are attached to the room itself, so they are read from the
    // room here and not from the answer.
    QCOMPARE(kjson::integer(
                 kjson::at(*sim.world->roomOf(QStringLiteral("fabp:corte"))->counts, "waiting")),
             3);

    // ok false turns the factory off whatever "available" says.
    kjson::Object failed = fixture("world-1.json");
    failed["factory"].as_object()["ok"] = false;
    sim.applyWorld(failed);
    QVERIFY(!sim.fabOn());
}

void TestOfficeRoster::factoryComingOnDealsHomesOnce()
{
    Run run(2);
    OSim &sim = *run.sim;
    sim.applyData(fixture("live-1.json"));
    const std::shared_ptr<OActor> floor = personOf(sim, 24);
    // A plain pointer to a spot owned by the world. Comparing such pointers tells whether it is
    // the very same place, not just one of the same kind.
    const OSpot *officeHome = floor->home;
    QVERIFY(officeHome);
    QVERIFY(officeHome->room->key != QLatin1String("fabrest"));
    sim.applyWorld(fixture("world-1.json"));
    QVERIFY(sim.fabSeen);
    QCOMPARE(floor->home->room->key, QStringLiteral("fabrest"));
    // Moved across the factory line at once, onto a floor tile of its new room.
    QVERIFY(floor->x >= 2048 && floor->y < 816);
    // A later answer moves nobody across the line.
    const OSpot *dealt = floor->home;
    // The exact coordinates are kept because an unchanged home alone would not prove that the
    // person stayed put: the second answer could still have moved them.
    const double x = floor->x;
    const double y = floor->y;
    sim.applyWorld(fixture("world-1.json"));
    QCOMPARE(floor->home, dealt);
    QCOMPARE(floor->x, x);
    QCOMPARE(floor->y, y);
}

void TestOfficeRoster::homesAndColours()
{
    Run run(4);
    OSim &sim = *run.sim;
    sim.applyData(fixture("live-1.json"));
    // Agents take desks first, by id: the first desk of their department.
    const std::shared_ptr<OActor> agent = agentOf(sim, 901);
    QCOMPARE(agent->home->room->key, QStringLiteral("dept:3"));
    QCOMPARE(agent->home->kind, QStringLiteral("desk"));
    // Walks the room's spots in their stored order and compares only with the first desk. Agent
    // 901 has the lowest uid, so no other agent may have taken that desk before it.
    for (OSpot *spot : sim.spotsByRoom.value(QStringLiteral("dept:3"))) {
        if (spot->kind == QLatin1String("desk")) {
            QCOMPARE(agent->home, spot);
            break;
        }
    }
    // Without a department an agent sits in "dept:15".
    QCOMPARE(agentOf(sim, 906)->home->room->key, QStringLiteral("dept:15"));

    QCOMPARE(oDeptColor(4), QStringLiteral("#c47dff"));
    QCOMPARE(oDeptColor(5), QStringLiteral("#ff8fb1"));
    QCOMPARE(oDeptColor(15), QStringLiteral("#5ad1e6"));
    // charReq() is called without a simulation, so the request depends on the kind, the id and the
    // record alone. With no name in the record a person falls back to the key "p12".
    const office_art::OCharReq person =
        OSim::charReq(QStringLiteral("person"), 12, parseMap(R"({"department_id":2})"));
    QCOMPARE(person.key, QStringLiteral("p12"));
    QCOMPARE(person.name, QStringLiteral("p12"));
    QVERIFY(person.uniform);
    QCOMPARE(person.uniformColor, QStringLiteral("#3f5f8c"));
    QCOMPARE(person.accent, QStringLiteral("#3f6fb5"));
    // An empty record must still give a usable request. For an agent the key has the prefix,
    // "a905", while the name falls back to the bare number "905".
    const office_art::OCharReq bare = OSim::charReq(QStringLiteral("agent"), 905, {});
    QCOMPARE(bare.key, QStringLiteral("a905"));
    QCOMPARE(bare.name, QStringLiteral("905"));
    // A key of another type counts as missing.
    const office_art::OCharReq odd =
        OSim::charReq(QStringLiteral("agent"), 905, parseMap(R"({"agent_key":7})"));
    QCOMPARE(odd.name, QStringLiteral("905"));
}

void TestOfficeRoster::badRecordsAreSkipped()
{
    Run run(5);
    OSim &sim = *run.sim;
    // Each list mixes broken entries with usable ones. A bad entry may cost only itself: two of
    // four agents and one of three people remain, and the good work item still reaches agent 902.
    const kjson::Object bad = parseMap(R"({
        "people":[7,{"id":"x","present":true},{"id":3,"present":true,"department_id":3}],
        "agents":["a",{"uid":null},{"uid":901,"base_department_id":3},{"uid":902}],
        "working":[3,{"agent_uid":902,"key":"w","room":"dept:8"}],
        "conversations":[{"a":901,"b":"902","key":"k","created_at":"2026-03-02 09:59:00"}],
        "events":[1,{"event_key":"ok","agent_uid":901,"created_at":"2026-03-02 09:59:00"}]})");
    sim.applyData(bad);
    QVERIFY(sim.hasLive);
    QCOMPARE(int(sim.agents.size()), 2);
    QCOMPARE(int(sim.people.size()), 1);
    QCOMPARE(agentOf(sim, 902)->intent->kind, QStringLiteral("work"));
    // The conversation's other side is no number: skipped, so 901 follows its event.
    QCOMPARE(agentOf(sim, 901)->intent->kind, QStringLiteral("recent"));

    // Ids outside the office's range name nobody: 7 + 2^32 would be 7 once cut, 2^31 would
    // turn negative, and 1e20 has no integer form at all.
    Run far(5);
    // Each list holds one usable id among three that do not fit. The agents repeat the idea with
    // other numbers: 4294967297 is 2^32 + 1 and would be cut to 1, and -2147483649 is one below
    // the smallest 32-bit integer.
    far.sim->applyData(parseMap(R"({
        "people":[{"id":4294967303,"present":true},{"id":7,"present":true},
                  {"id":2147483648,"present":true},{"id":1e20,"present":true}],
        "agents":[{"uid":4294967297},{"uid":1},{"uid":-2147483649},{"uid":-1e20}]})"));
    QCOMPARE(int(far.sim->people.size()), 1);
    QVERIFY(personOf(*far.sim, 7));
    QCOMPARE(int(far.sim->agents.size()), 1);
    QVERIFY(agentOf(*far.sim, 1));
}

// The rows sit on both sides of each limit: 2147483647 and -2147483648 are accepted, the next
// number outward is not. Whole doubles count as whole numbers, so 42.0 gives 42, but 42.5 gives
// nothing.
void TestOfficeRoster::wholeNumbersWithinTheIdRange_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("expected"); // -1: none
    QTest::newRow("int") << QByteArray("42") << qint64(42);
    QTest::newRow("whole double") << QByteArray("42.0") << qint64(42);
    QTest::newRow("fraction") << QByteArray("42.5") << qint64(-1);
    QTest::newRow("int max") << QByteArray("2147483647") << qint64(2147483647);
    QTest::newRow("int min") << QByteArray("-2147483648") << qint64(-2147483648LL);
    QTest::newRow("above int") << QByteArray("2147483648") << qint64(-1);
    QTest::newRow("below int") << QByteArray("-2147483649") << qint64(-1);
    QTest::newRow("2^32 + 7") << QByteArray("4294967303") << qint64(-1);
    QTest::newRow("uint64") << QByteArray("18446744073709551615") << qint64(-1);
    QTest::newRow("1e20") << QByteArray("1e20") << qint64(-1);
    QTest::newRow("-1e20") << QByteArray("-1e20") << qint64(-1);
    QTest::newRow("2147483648.0") << QByteArray("2147483648.0") << qint64(-1);
    QTest::newRow("text") << QByteArray("\"7\"") << qint64(-1);
}

void TestOfficeRoster::wholeNumbersWithinTheIdRange()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, expected);
    // Has to stay alive while the number is read, because kjson::number() receives a pointer into
    // it.
    const std::optional<kjson::Value> value = kjson::parse(json);
    QVERIFY(value);
    const std::optional<qint64> got = oWholeNumber(kjson::number(&*value));
    QCOMPARE(got.value_or(-1), expected);
    // The first comparison alone could not tell a missing result from a real -1, as both read as
    // -1. This one checks that a result exists exactly when the row expects one.
    QCOMPARE(got.has_value(), expected != -1);
}

void TestOfficeRoster::decisions()
{
    Run run(6);
    OSim &sim = *run.sim;
    sim.applyData(fixture("live-1.json"));
    sim.applyWorld(fixture("world-1.json"));
    // Builds an actor that is not added to the simulation. _decidePerson() can then be asked about
    // any attendance without touching the real person with the same id.
    auto person = [&](int id, const char *attendance) {
        auto actor = std::make_shared<OActor>(QStringLiteral("person"), id, parseMap(attendance));
        return actor;
    };
    // A schedule's break keeps a worker at the process; a clocked one sends it to rest.
    auto scheduled = person(
        20, R"({"department_id":1,"attendance":{"state":"break","source":"company_schedule"}})");
    QCOMPARE(sim._decidePerson(*scheduled).kind, QStringLiteral("fab"));
    auto clocked =
        person(20, R"({"department_id":1,"attendance":{"state":"break","source":"clock"}})");
    const OIntent rest = sim._decidePerson(*clocked);
    QCOMPARE(rest.kind, QStringLiteral("break"));
    QVERIFY(rest.factory);
    // Every break of a person whose hash says so is outside.
    for (int id = 1; id < 40; ++id) {
        auto office = person(id, R"({"department_id":3,"attendance":{"state":"break"}})");
        // The expected side is computed with the same hash the office uses, so a person goes to
        // the same place on every break. About one id in three goes outside, the others to the
        // cafe.
        const bool outside = office_art::ahash(QStringLiteral("b") + QString::number(id)) % 3 == 0;
        const OIntent intent = sim._decidePerson(*office);
        if (intent.kind != QLatin1String("break") || intent.factory)
            continue; // floor staff of the fixture
        // A decision without a room reads as empty text here and fails the comparison, since
        // neither expected name is empty.
        QCOMPARE(intent.room.value_or(QString()),
                 outside ? QStringLiteral("outside") : QStringLiteral("cafe"));
    }
    // A visit to a process without a station goes to the hall.
    kjson::Object world = fixture("world-1.json");
    world["factory"].as_object()["visits"].as_object()["5"] =
        kjson::parse(R"({"process":"lixa","reason":"r"})")->as_object();
    sim.applyWorld(world);
    const std::shared_ptr<OActor> visitor = personOf(sim, 5);
    QCOMPARE(visitor->intent->room, QStringLiteral("fab"));
    // Someone still walking has a target; someone already there has a spot and no target. Either
    // one must belong to the hall.
    QCOMPARE(visitor->target ? visitor->target->room->key : visitor->spot->room->key,
             QStringLiteral("fab"));

    // Agents: two work items → the first's room; a report mapped to "saas" → "saaslobby".
    kjson::Object live = fixture("live-1.json");
    // A reference, so the items pushed here land in the answer itself. The item for 901 goes to
    // the end, behind the one already in the fixture, and the first must win.
    kjson::Array &working = live["working"].as_array();
    working.push_back(
        kjson::parse(R"({"agent_uid":901,"key":"second","kind":"task","room":"dept:8"})")
            ->as_object());
    working.push_back(
        kjson::parse(R"({"agent_uid":905,"key":"rep","kind":"report","ref_id":77})")->as_object());
    sim.applyData(live);
    QCOMPARE(agentOf(sim, 901)->intent->room, QStringLiteral("dept:3"));
    // The expected room depends on the layout: with a "saaslobby" the report is shown there,
    // otherwise the agent works in its home room.
    const bool lobby = sim.world->roomOf(QStringLiteral("saaslobby")) != nullptr;
    QCOMPARE(agentOf(sim, 905)->intent->room,
             lobby ? QStringLiteral("saaslobby") : agentOf(sim, 905)->home->room->key);
    QCOMPARE(agentOf(sim, 905)->intent->screen, QStringLiteral("report"));

    // Conversations: 46 minutes old, or with a working partner, are skipped.
    Run talks(7);
    kjson::Object old = fixture("live-1.json");
    // The clock reads 10:00 in Japan, so 09:14 is 46 minutes ago. The talk is dropped and 902 has
    // nothing else to do, hence "idle".
    old["conversations"].as_array()[0].as_object()["created_at"] = "2026-03-02 09:14:00";
    talks.sim->applyData(old);
    QCOMPARE(agentOf(*talks.sim, 902)->intent->kind, QStringLiteral("idle"));
    Run busy(7);
    kjson::Object partnerWorks = fixture("live-1.json");
    // Work goes before talk. With 903 at work the conversation lacks a partner, so 902 must not
    // wait for it and is idle.
    partnerWorks["working"].as_array().push_back(
        kjson::parse(R"({"agent_uid":903,"key":"x","room":"dept:10"})")->as_object());
    busy.sim->applyData(partnerWorks);
    QCOMPARE(agentOf(*busy.sim, 902)->intent->kind, QStringLiteral("idle"));

    // "ai_reply" 5 minutes ago → "recent" with the chat screen; 16 minutes → idle.
    const std::shared_ptr<OActor> replier = agentOf(sim, 904);
    QCOMPARE(replier->intent->kind, QStringLiteral("recent"));
    QCOMPARE(replier->intent->screen, QStringLiteral("chat"));
    // Moves only the date clock, by 11 minutes: the reply was 5 minutes old and is now 16. No
    // frame runs in between, so the decision is asked for directly.
    run.clock->seconds = 11 * 60;
    QCOMPARE(sim._decideAgent(*replier).kind, QStringLiteral("idle"));
}

void TestOfficeRoster::minutesAgo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("minutes");
    // The clock reads 2026-03-02 01:00 UTC.
    QTest::newRow("Japan time") << QStringLiteral("2026-03-02 09:00:00") << 60.0;
    QTest::newRow("UTC") << QStringLiteral("2026-03-02T00:00:00Z") << 60.0;
    QTest::newRow("a day before, Japan") << QStringLiteral("2026-03-01 10:00:00") << 1440.0;
    // The same digits as the row above, but in UTC: from 10:00 one day to 01:00 the next is 15
    // hours, or 900 minutes. The nine hours between the rows are Japan's offset.
    QTest::newRow("a day before, UTC") << QStringLiteral("2026-03-01T10:00:00Z") << 900.0;
    // A time still to come gives a negative age and is not clamped to zero: 10:30 in Japan is half
    // an hour ahead of the clock.
    QTest::newRow("future") << QStringLiteral("2026-03-02 10:30:00") << -30.0;
    // Unreadable or empty text counts as extremely old, so a test such as "within the last 15
    // minutes" fails for it without a special case.
    QTest::newRow("unreadable") << QStringLiteral("x") << 1e9;
    QTest::newRow("empty") << QString() << 1e9;
}

void TestOfficeRoster::minutesAgo()
{
    QFETCH(QString, text);
    QFETCH(double, minutes);
    Run run(1);
    // No step has run, so the clock still stands at its start and the ages are exact.
    QCOMPARE(run.sim->_minutesAgo(text), minutes);
}

void TestOfficeRoster::reapplyingWorkIsQuiet()
{
    Run run(8);
    OSim &sim = *run.sim;
    sim.applyData(fixture("live-1.json"));
    sim.applyWorld(fixture("world-1.json"));
    const std::size_t feedBefore = sim.feed.size();
    const std::size_t particlesBefore = sim.particles.size();
    const std::shared_ptr<OActor> worker = agentOf(sim, 901);
    // A copy, because applying an intent can replace the one the actor holds. The same copy is
    // applied again further down, after the agent has been idle.
    const OIntent work = *worker->intent;
    sim._applyIntent(*worker, work);
    const std::shared_ptr<OActor> fabber = personOf(sim, 20);
    const OIntent fab = *fabber->intent;
    sim._applyIntent(*fabber, fab);
    QCOMPARE(sim.feed.size(), feedBefore);
    QCOMPARE(sim.particles.size(), particlesBefore);
    // A new kind of work does announce itself.
    sim._applyIntent(*worker, intentOf(QStringLiteral("idle")));
    sim._applyIntent(*worker, work);
    QCOMPARE(sim.feed.front().kind, QStringLiteral("start"));
    QCOMPARE(sim.particles.back().kind, QStringLiteral("note"));
    QCOMPARE(sim.particles.back().color, QStringLiteral("#ff9f43"));
}

void TestOfficeRoster::routines()
{
    Run run(9);
    OSim &sim = *run.sim;
    sim.applyData(fixture("live-1.json"));
    run.frames(30);
    const std::shared_ptr<OActor> idle = agentOf(sim, 906);
    QCOMPARE(idle->intent->kind, QStringLiteral("idle"));

    // A nap at the desk: asleep until it ends, then reading, staying put.
    sim.night = true;
    // The routine is drawn at random, so the loop draws until a nap comes up, at most 50 times.
    // After any other routine the agent gets its intent again and ten seconds to walk back,
    // because a nap needs it in place.
    for (int tries = 0; tries < 50 && !idle->routine; ++tries) {
        idle->routine.reset();
        sim._startRoutine(*idle);
        if (idle->routine && idle->routine->kind != QLatin1String("nap")) {
            sim._applyIntent(*idle, *idle->intent);
            run.frames(600);
            idle->routine.reset();
        }
    }
    QVERIFY(idle->routine && idle->routine->kind == QLatin1String("nap"));
    const double until = idle->routine->until;
    // No frame has run since the nap was drawn, so sim.now is still its start and the length can
    // be checked directly: from 25 up to, but not including, 65 seconds.
    QVERIFY(until >= sim.now + 25 && until < sim.now + 65);
    const double x = idle->x;
    if (idle->spot && idle->spot->kind == QLatin1String("desk")) {
        run.frames(10);
        QCOMPARE(idle->pose, QStringLiteral("sleep"));
        // Runs three frames, 0.05 s, past the end, so the frame that ends the nap has surely been
        // processed.
        while (sim.now <= until + 0.05)
            run.step();
        QVERIFY(!idle->routine);
        QCOMPARE(idle->pose, QStringLiteral("read"));
        QCOMPARE(idle->x, x);
        QCOMPARE(idle->state, QStringLiteral("arrived"));
    }
    sim.night = false;

    // "chat" with nobody free: a stroll. Force the choice by making every other agent busy.
    for (const std::shared_ptr<OActor> &other : sim.actors)
        if (other != idle)
            other->routine = std::make_shared<ORoutine>();
    idle->routine.reset();
    for (int n = 0; n < 30; ++n) {
        sim._startRoutine(*idle);
        QVERIFY(idle->routine);
        QVERIFY(idle->routine->kind != QLatin1String("chat"));
        const QString kind = idle->routine->kind;
        QVERIFY2(
            QStringList({"coffee", "stroll", "cooler", "sofa", "window", "terrace"}).contains(kind),
            qPrintable(kind));
        // On arrival the routine lasts 25–39 s on the sofa, 10–24 s elsewhere.
        for (int f = 0; f < 3600 && idle->routine && idle->routine->until == 0; ++f)
            run.step();
        if (idle->routine && idle->routine->until > 0) {
            const double left = idle->routine->until - sim.now;
            if (kind == QLatin1String("sofa"))
                QVERIFY(left >= 25 - 0.02 && left < 39);
            else
                QVERIFY2(left >= 10 - 0.02 && left < 24, qPrintable(kind));
        }
        idle->routine.reset();
    }

    // A chat lasts 60 s from its start, for both.
    for (const std::shared_ptr<OActor> &other : sim.actors)
        other->routine.reset();
    agentOf(sim, 905)->state = QStringLiteral("arrived");
    bool chatted = false;
    for (int n = 0; n < 60 && !chatted; ++n) {
        // Clears everyone before each draw, because a draw can occupy a second agent too, and
        // anyone still busy could not be chosen as partner.
        for (const std::shared_ptr<OActor> &other : sim.actors)
            other->routine.reset();
        sim._startRoutine(*idle);
        chatted = idle->routine && idle->routine->kind == QLatin1String("chat");
    }
    QVERIFY(chatted);
    QCOMPARE(idle->routine->until, sim.now + 60);
    // The routine refers to its partner weakly and does not keep it alive. Locking it gives the
    // test a strong pointer, so the partner can still be examined after it is removed.
    const std::shared_ptr<OActor> partner = idle->routine->partner.lock();
    QVERIFY(partner && partner->kind == QLatin1String("agent"));
    QCOMPARE(partner->intent->kind, QStringLiteral("idle"));
    QVERIFY(partner->routine && partner->routine->kind == QLatin1String("chat"));
    QCOMPARE(partner->routine->until, sim.now + 60);

    // The partner leaves mid-chat: the chat runs out on its own and nobody touches the leaver.
    sim._removeActor(*partner);
    // Copied first, because the routine may be gone or replaced by the time the loop ends.
    const double chatEnd = idle->routine->until;
    while (sim.now <= chatEnd + 0.1) {
        run.step();
        const QString fault = frameFault(sim);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    QVERIFY(!idle->routine || idle->routine->kind != QLatin1String("chat"));
    // A removed actor gets no more frames, so its routine is still the old chat. Had the end of
    // the chat reached over to the partner, it would have been cleared.
    QVERIFY(partner->routine && partner->routine->kind == QLatin1String("chat"));
}

void TestOfficeRoster::printErrands()
{
    Run run(10);
    OSim &sim = *run.sim;
    sim.applyData(fixture("live-1.json"));
    // Ten seconds for everybody to settle, so the errand starts from a normal situation.
    run.frames(600);
    // At work: only the printer prints.
    const std::shared_ptr<OActor> worker = agentOf(sim, 901);
    sim._printFor(*worker);
    QVERIFY(!worker->routine);
    bool busy = false;
    // Looks for any busy printer and does not name one, since the choice of printer is left to the
    // simulation.
    for (const OObj &obj : sim.world->objs)
        busy = busy || (obj.kind == QLatin1String("printer") && obj.busy > 0);
    QVERIFY(busy);
    // Idle: fetches the printout, carries it for 1.5 s, then goes back.
    const std::shared_ptr<OActor> idle = agentOf(sim, 906);
    idle->routine.reset();
    sim._printFor(*idle);
    QVERIFY(idle->routine && idle->routine->kind == QLatin1String("printer"));
    int f = 0;
    // Waits, at most one minute, until the agent stands at the printer; the end time above zero
    // marks the arrival.
    while (f++ < 3600 && !(idle->routine && idle->routine->until > 0))
        run.step();
    QVERIFY(idle->carrying);
    // Exact equality works because the loop stops on the very frame that sets the end time, so
    // sim.now is the value it was computed from.
    QCOMPARE(idle->routine->until, sim.now + 1.5);
    const double reached = sim.now;
    while (idle->routine && idle->routine->kind == QLatin1String("printer"))
        run.step();
    // The pickup lasts 1.5 s, which is 90 frames, and the upper limit leaves six frames for
    // noticing the end.
    QVERIFY(sim.now > reached + 1.5 && sim.now < reached + 1.6);
    QVERIFY(!idle->carrying);
}

void TestOfficeRoster::feedAndParticles()
{
    Run run(11);
    OSim &sim = *run.sim;
    auto person = std::make_shared<OActor>(QStringLiteral("person"), 1, kjson::Object{});
    auto task = std::make_shared<OActor>(QStringLiteral("task"), 2, kjson::Object{});
    int heard = 0;
    sim.onFeed = [&](const OFeedItem &) { ++heard; };
    for (int i = 0; i < 31; ++i) {
        person->id = i;
        // Pushes a new copy each time because a feed item holds a shared pointer to its actor.
        // With a single actor all items would end up showing the last id.
        sim._pushFeed(QStringLiteral("arrive"), std::make_shared<OActor>(*person), std::nullopt);
    }
    // 31 items with ids 0 to 30 went in and 30 fit. The newest is at the front, so id 30 comes
    // first and id 0 has dropped off the end.
    QCOMPARE(sim.feed.size(), std::size_t(30));
    QCOMPARE(sim.feed.front().actor->id, 30);
    QCOMPARE(sim.feed.back().actor->id, 1);
    // A "task" actor makes no feed item: the front stays as it was, and the listener count stays
    // at 31 and does not become 32.
    sim._pushFeed(QStringLiteral("leave"), task, std::nullopt);
    QCOMPARE(sim.feed.front().actor->id, 30);
    QCOMPARE(heard, 31);

    for (int i = 0; i < 401; ++i)
        sim.emitParticle(OParticle{QStringLiteral("bit"), double(i)});
    // Positions 0 to 400 all fit. One more pushes out the oldest, x = 0, so the list then starts
    // at 1 and ends with 999. Unlike the feed, the newest is at the back.
    QCOMPARE(sim.particles.size(), std::size_t(401));
    sim.emitParticle(OParticle{QStringLiteral("bit"), 999});
    QCOMPARE(sim.particles.size(), std::size_t(401));
    QCOMPARE(sim.particles.front().x, 1.0);
    QCOMPARE(sim.particles.back().x, 999.0);
}

void TestOfficeRoster::conversationEnds()
{
    Run run(12);
    OSim &sim = *run.sim;
    sim.applyData(fixture("live-1.json"));
    const std::shared_ptr<OActor> a = agentOf(sim, 902);
    const std::shared_ptr<OActor> b = agentOf(sim, 903);
    QCOMPARE(a->intent->kind, QStringLiteral("talk"));
    // Both sides of a conversation share one key, which is how one end of it can be recorded for
    // both.
    QCOMPARE(b->intent->key, a->intent->key);
    int f = 0;
    // talkSince stays 0 while they are walking and is set to the same moment for both, so neither
    // starts the talk alone.
    while (f++ < 3600 && a->talkSince == 0)
        run.step();
    QVERIFY(a->talkSince > 0);
    QCOMPARE(b->talkSince, a->talkSince);
    // Both stand on the two spots of one talk pair.
    QCOMPARE(a->spot->kind, QStringLiteral("talk"));
    QCOMPARE(a->spot->pair, b->spot.get());
    const double since = a->talkSince;
    while (sim.now <= since + 75)
        run.step();
    // One more frame after the 75 seconds, so the end has been handled before the results are
    // read.
    run.step();
    QVERIFY(sim.talksDone.contains(QStringLiteral("talk:c-77")));
    QCOMPARE(a->intent->kind, QStringLiteral("idle"));
    QCOMPARE(b->intent->kind, QStringLiteral("idle"));
    // The same conversation is not played again.
    sim.applyData(fixture("live-1.json"));
    QCOMPARE(a->intent->kind, QStringLiteral("idle"));

    // A partner gone from the answer reads as absent: the talk waits where it is.
    Run gone(13);
    gone.sim->applyData(fixture("live-1.json"));
    kjson::Object without = fixture("live-1.json");
    without["agents"].as_array().erase(without["agents"].as_array().begin() + 2);
    gone.sim->applyData(without);
    gone.frames(600);
    QVERIFY(frameFault(*gone.sim).isEmpty());
}

void TestOfficeRoster::departureAndSteam()
{
    Run run(14);
    OSim &sim = *run.sim;
    sim.applyData(fixture("live-1.json"));
    const std::shared_ptr<OActor> leaver = personOf(sim, 9);
    // Puts the person straight into the last stage of leaving, already out of sight, instead of
    // waiting for the walk. Removal is due in 0.5 s, or 30 frames, and 40 are run.
    leaver->visible = false;
    leaver->exitsOutside = true;
    leaver->goneAt = sim.now + 0.5;
    run.frames(40);
    QVERIFY(!personOf(sim, 9));
    QCOMPARE(sim.feed.front().kind, QStringLiteral("leave"));

    // Drinking steams only on the second animation frame.
    const std::shared_ptr<OActor> drinker = personOf(sim, 2);
    drinker->intent = intentOf(QStringLiteral("present"));
    drinker->state = QStringLiteral("arrived");
    for (int alt : {0, 1}) {
        sim.particles.clear();
        // Steam is a matter of chance, so one step proves nothing; 200 long steps make it all but
        // certain to show up. The pose, animation frame and timer are set again each time because
        // a step may change them.
        for (int i = 0; i < 200; ++i) {
            drinker->pose = QStringLiteral("drink");
            drinker->altFrame = alt;
            drinker->frameTimer = 0;
            sim._stepActor(*drinker, 0.5);
        }
        int steam = 0;
        // Counts steam only at the height of the drinker's cup, 16 above its position, so steam
        // rising from elsewhere does not count. The tiny tolerance allows for rounding.
        for (const OParticle &p : sim.particles)
            steam += p.kind == QLatin1String("steam") && std::abs(p.y - (drinker->y - 16)) < 1e-9;
        QCOMPARE(steam > 0, alt == 1);
    }
}

void TestOfficeRoster::keySetsStayBounded()
{
    Run run(15);
    OSim &sim = *run.sim;
    QString json = QStringLiteral(R"({"agents":[{"uid":901}],"events":[)");
    for (int i = 0; i < 5003; ++i)
        json += QStringLiteral(
                    R"({"event_key":"k%1","agent_uid":901,"created_at":"2026-01-01 00:00:00"},)")
                    .arg(i);
    // Removes the comma after the last event, which JSON does not allow.
    json.chop(1);
    json += QStringLiteral("]}");
    sim.applyData(kjson::parse(json.toUtf8())->as_object());
    // Every key of the current answer stays, even over the bound.
    QCOMPARE(sim.seenEvents.size(), 5003);
    sim.applyData(
        parseMap(R"({"agents":[{"uid":901}],"events":[{"event_key":"new","agent_uid":901}]})"));
    // 5003 old keys and the new one make 5004, so four have to go. The oldest leave first: k0 is
    // gone, and the key of the current answer stays.
    QCOMPARE(sim.seenEvents.size(), 5000);
    QVERIFY(sim.seenEvents.contains(QStringLiteral("new")));
    QVERIFY(!sim.seenEvents.contains(QStringLiteral("k0")));
}

namespace {

// What one run leaves behind: a digest for each simulated second, to compare runs with each other,
// and the first broken rule, empty if there was none.
struct DemoResult {
    QStringList digests;
    QString fault;
};

// Plays the same script for any seed: both answers at the start, the second live answer after 30
// seconds, rules checked on each frame. The world is handed over and changed by the run, so every
// call needs a new one.
DemoResult demoRun(std::uint64_t seed, std::shared_ptr<OWorld> world, int frames,
                   const std::function<void(Run &)> &at60 = {})
{
    DemoResult result;
    Run run(seed, std::move(world));
    run.sim->applyData(fixture("live-1.json"));
    run.sim->applyWorld(fixture("world-1.json"));
    for (int f = 1; f <= frames; ++f) {
        // Frame 1801 is the first after 30 full seconds, so the 30th digest still shows the office
        // before the new answer.
        if (f == 30 * 60 + 1)
            run.sim->applyData(fixture("live-2.json"));
        run.step();
        // Only the first fault is kept, with its frame number: later ones often follow from it.
        // The run goes on all the same, so the digests stay complete.
        if (result.fault.isEmpty()) {
            const QString fault = frameFault(*run.sim);
            if (!fault.isEmpty())
                result.fault = QStringLiteral("frame %1: %2").arg(f).arg(fault);
        }
        if (f % 60 == 0)
            result.digests << simDigest(*run.sim);
        // Called once, after the digest of frame 3600 has been taken, so the callback cannot alter
        // that digest. A run shorter than 3600 frames does not reach it.
        if (f == 3600 && at60)
            at60(run);
    }
    return result;
}

} // namespace

void TestOfficeRoster::deterministicDemoRun()
{
    // The checks need the live simulation, so they run inside the callback while it still exists.
    // The lambda returns nothing because QVERIFY and QCOMPARE leave the function they stand in
    // with a plain return.
    const DemoResult one = demoRun(0x5EED, demoWorld(), 3600, [](Run &run) {
        OSim &sim = *run.sim;
        // Office staff at work sit at their homes.
        int atHome = 0;
        for (const std::shared_ptr<OActor> &person : sim.actors) {
            if (person->kind != QLatin1String("person") || person->leaving || !person->home ||
                !person->intent || person->intent->kind != QLatin1String("present"))
                continue;
            QVERIFY2(person->spot.get() == person->home,
                     qPrintable(QStringLiteral("%1 %2 spot %3")
                                    .arg(person->id)
                                    .arg(person->state,
                                         person->spot ? person->spot->kind : QStringLiteral("-"))));
            ++atHome;
        }
        // Without a minimum the loop above would also pass if it skipped everybody.
        QVERIFY(atHome >= 6);
        // The working agent types at a desk of its work room with the monitor on.
        const std::shared_ptr<OActor> worker = agentOf(sim, 901);
        QCOMPARE(worker->pose, QStringLiteral("type"));
        QCOMPARE(worker->spot->room->key, QStringLiteral("dept:3"));
        QVERIFY(worker->spot->monitor);
        QCOMPARE(worker->spot->monitor->state, QStringLiteral("ocr"));
        // The talkers face each other on one pair.
        const std::shared_ptr<OActor> a = agentOf(sim, 902);
        const std::shared_ptr<OActor> b = agentOf(sim, 903);
        QCOMPARE(a->spot->pair, b->spot.get());
        QVERIFY(a->facing != b->facing);
        // The leaver went by an elevator with one "leave" item, the newcomer came up.
        QVERIFY(!personOf(sim, 9));
        // Exactly one item, which also rules out a departure that is announced again on later
        // frames.
        QCOMPARE(feedCount(sim, QStringLiteral("leave"), 9), 1);
        QVERIFY(personOf(sim, 16)->visible);
        QCOMPARE(feedCount(sim, QStringLiteral("arrive"), 16), 1);
        QCOMPARE(feedCount(sim, QStringLiteral("event"), 905), 1);
        // The lead patrols.
        QCOMPARE(personOf(sim, 23)->intent->kind, QStringLiteral("patrol"));
    });
    QVERIFY2(one.fault.isEmpty(), qPrintable(one.fault));
    const DemoResult two = demoRun(0x5EED, demoWorld(), 3600);
    // Same seed and same script must give the same 60 digests. The first run had a callback and
    // this one does not, so the checks in it must leave no trace either.
    QCOMPARE(two.digests, one.digests);
    std::shared_ptr<OWorld> threaded;
    // Builds the world on another thread, to show that its content does not depend on where it was
    // built. wait() returns after the thread has finished, so reading the pointer and deleting the
    // thread afterwards is in order.
    QThread *worker = QThread::create([&] { threaded = demoWorld(); });
    worker->start();
    worker->wait();
    delete worker;
    const DemoResult three = demoRun(0x5EED, threaded, 3600);
    QCOMPARE(three.digests, one.digests);
}

void TestOfficeRoster::manySeedsKeepTheRules()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    // Twenty seeds of 3600 frames are 20 simulated minutes. Digests are not compared, since
    // different seeds may act differently; only the rules of frameFault() must hold for all of
    // them.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        const DemoResult run = demoRun(seed, demoWorld(), 3600);
        // The message names the seed, and the fault text names the frame, so a failure can be
        // replayed exactly.
        QVERIFY2(run.fault.isEmpty(),
                 qPrintable(QStringLiteral("seed %1, ").arg(seed) + run.fault));
    }
}

// Starts the tests with a QCoreApplication and no GUI application, so they also run on a machine
// without a display; code under test here must not need a window.
QTEST_GUILESS_MAIN(TestOfficeRoster)
#include "tst_office_roster.moc"
