// Arriving and choosing places in the AI office: seats, claims, desk chairs and monitors, the
// pose of a place, turning towards each other, the best free spot, a place beside a worker and
// a factory lead's patrol.
#include "test_support.h"

#include "kits/tv_office_world/model/office_world/office_sim.h"

#include <QFile>
#include <QTest>

#include <cmath>
#include <set>

using namespace office_world;

namespace {

// Places actors on spots of the sample world, or on spots made by hand, and checks what arriving,
// leaving, choosing and patrolling do to the actor and to the spot. Most tests call one method of
// OSim directly and read the result at once; only the busy patrol steps update() through time.
// arriveAt() and _goTo() lead through the seat and the claim to a callback, which is where
// _seatedArrive and _standArrive set pose, monitor and machine. Claims are texts of the form
// "3:person", so id and kind together decide who holds a place.
std::shared_ptr<OWorld> demoWorld()
{
    QFile file(kSampleDataDir() + QStringLiteral("/office/layout.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the demo layout is missing");
    std::optional<kjson::Value> value = kjson::parse(file.readAll());
    if (!value || !value->is_object())
        qFatal("the demo layout is no map");
    return buildWorld(value->get_object());
}

// The clock is fixed, so only the seed can change a random choice. Tests that need both outcomes
// of such a choice run through several seeds.
std::unique_ptr<OSim> makeSim(const std::shared_ptr<OWorld> &world, std::uint64_t seed = 1)
{
    return std::make_unique<OSim>(
        world, seed, [] { return QDateTime(QDate(2026, 4, 1), QTime(9, 30), QTimeZone::utc()); });
}

// The position is in pixels here, not in tiles, because the tests on distance and facing need
// exact offsets. The actor counts as arrived from the start.
std::shared_ptr<OActor> actorOn(OSim &sim, const QString &kind, int id, double x, double y)
{
    auto actor = std::make_shared<OActor>(kind, id, kjson::Object{});
    actor->x = x;
    actor->y = y;
    actor->visible = true;
    actor->state = QStringLiteral("arrived");
    sim._addActor(actor);
    return actor;
}

// Takes the first spot in world order and returns null if the layout has none of this kind, so
// callers check the result or make a spot themselves.
OSpot *firstSpot(OWorld &world, const QString &kind)
{
    for (OSpot &spot : world.spots) {
        if (spot.kind == kind)
            return &spot;
    }
    return nullptr;
}

/// Walks the actor onto `spot` (placed at once: the actor starts on the spot's tile).
void arriveAt(OSim &sim, OActor &actor, OSpot *spot, OActorStep then = {})
{
    // Standing on the goal's tile already, the actor has nothing to walk, so the arrival and the
    // `then` callback run inside the _goTo call. The tests can look at the outcome on the next
    // line without any update().
    actor.x = spot->tx * kTilePx + 8;
    actor.y = spot->ty * kTilePx + 11;
    sim._goTo(actor, spot, std::move(then));
}

// The key equals the kind unless a test replaces it. Conversations do that, because two talks must
// be told apart by their key.
OIntent intentOf(const QString &kind, std::optional<QString> screen = std::nullopt)
{
    OIntent intent;
    intent.kind = kind;
    intent.key = kind;
    intent.screen = std::move(screen);
    return intent;
}

/// A test room of made spots in `spotsByRoom` (the world's spots stay as they are).
struct TestRoom {
    // The simulation keeps pointers to these spots. A deque leaves its elements in place when it
    // grows at the end, whereas a vector could move them and break the pointers.
    std::deque<OSpot> spots;
    OSpot &add(OSim &sim, const QString &kind, double x, double y)
    {
        OSpot &spot = spots.emplace_back();
        spot.kind = kind;
        spot.x = x;
        spot.y = y;
        // The list for "test" comes into being on first use. A second TestRoom with the same
        // simulation adds to the same list, so its spots need a kind that the first one does not
        // use.
        sim.spotsByRoom[QStringLiteral("test")].push_back(&spot);
        return spot;
    }
};

void run(OSim &sim, double &t, double seconds, double dt = 0.05)
{
    const double end = t + seconds;
    while (t < end) {
        t += dt;
        sim.update(dt, t, 0);
    }
}

} // namespace

class TestOfficeSpots : public QObject {
    Q_OBJECT
private slots:
    void arrivingSeats_data();
    void arrivingSeats();
    void tempSpotsAreNeverClaimed();
    void gettingUpFromADesk();
    void leaveSpotKeepsAnotherClaim();
    void deskMonitor_data();
    void deskMonitor();
    void seatedPoses_data();
    void seatedPoses();
    void drawingWorkWhileTheFactoryRuns_data();
    void drawingWorkWhileTheFactoryRuns();
    void standingPoses_data();
    void standingPoses();
    void faceTo_data();
    void faceTo();
    void faceEach_data();
    void faceEach();
    void talkStartsWithTheSecondArrival();
    void pickSpotOrder();
    void pickSpotClaims();
    void pickSpotPreferred();
    void besideWorker();
    void patrolWithOneStation();
    void patrolVisitsTheBusyStation();
};

// Sitting down and being at a desk are separate things: a meeting place seats the actor but gives
// neither a desk nor a chair of its own.
void TestOfficeSpots::arrivingSeats_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("pose");
    QTest::addColumn<bool>("atDesk");
    QTest::newRow("desk") << QStringLiteral("desk") << QStringLiteral("sit") << true;
    QTest::newRow("meeting") << QStringLiteral("meeting") << QStringLiteral("sit") << false;
    QTest::newRow("standing place") << QStringLiteral("stroll") << QStringLiteral("stand") << false;
}

void TestOfficeSpots::arrivingSeats()
{
    QFETCH(QString, kind);
    QFETCH(QString, pose);
    QFETCH(bool, atDesk);
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    OSpot *spot = firstSpot(*world, kind);
    QVERIFY2(spot, qPrintable(kind));
    auto actor = actorOn(*sim, QStringLiteral("person"), 3, 0, 0);
    QString seenPose;
    // The callback copies the pose at the moment it runs. Reading it only afterwards would not
    // show whether the seat was taken before or after the callback.
    arriveAt(*sim, *actor, spot, [&](OActor &a) { seenPose = a.pose; });
    QCOMPARE(seenPose, pose); // the callback runs after the seat is taken
    QCOMPARE(actor->atDesk, atDesk);
    QCOMPARE(actor->chair != nullptr, atDesk);
    // The actor and the spot point to the same chair, and `held` marks it as taken while somebody
    // sits there.
    if (atDesk) {
        QCOMPARE(actor->chair, spot->chair);
        QVERIFY(spot->chair->held);
    }
    QCOMPARE(actor->spot.get(), spot);
    QCOMPARE(actor->facing, spot->facing);
    // A missing claim turns into an empty text here, so it fails the comparison with a readable
    // message.
    QCOMPARE(spot->claimedBy.value_or(QString()), QStringLiteral("3:person"));
}

// A floor spot is made for one visit and belongs to no list of places to choose from, so a claim
// on it would have no use. The actor still refers to it as its spot.
void TestOfficeSpots::tempSpotsAreNeverClaimed()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    auto actor = actorOn(*sim, QStringLiteral("person"), 3, 0, 0);
    const OSpotRef spot = sim->_floorSpot(QStringLiteral("hub"));
    arriveAt(*sim, *actor, spot.get());
    QCOMPARE(actor->spot.get(), spot.get());
    QVERIFY(!spot->claimedBy);
}

// Leaving a desk undoes all that arriving did: monitor off, chair released, claim gone, and the
// actor's links to spot and chair cleared.
void TestOfficeSpots::gettingUpFromADesk()
{
    std::set<double> signs;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        const std::shared_ptr<OWorld> world = demoWorld();
        const std::unique_ptr<OSim> sim = makeSim(world, seed);
        OSpot *desk = firstSpot(*world, QStringLiteral("desk"));
        QVERIFY(desk->monitor);
        auto actor = actorOn(*sim, QStringLiteral("person"), 3, 0, 0);
        // The intent is needed before the arrival, because _seatedArrive reads it to choose what
        // the monitor shows.
        actor->intent = intentOf(QStringLiteral("work"));
        arriveAt(*sim, *actor, desk, [sim = sim.get()](OActor &a) { sim->_seatedArrive(a); });
        QCOMPARE(desk->monitor->state, QStringLiteral("task"));
        sim->_leaveSpot(*actor);
        QCOMPARE(desk->monitor->state, QStringLiteral("off"));
        QVERIFY(!desk->chair->held);
        // The chair is put on frame 4 and given 6 to just under 12 frames of turn, which update()
        // would then run down. The sign gives the direction.
        QCOMPARE(desk->chair->frame, 4.0);
        QVERIFY(std::abs(desk->chair->spin) >= 6 && std::abs(desk->chair->spin) < 12);
        // Only the direction is stored, so the set can hold at most two values. Finding both after
        // twelve seeds shows that the chair may turn either way.
        signs.insert(desk->chair->spin > 0 ? 1.0 : -1.0);
        QVERIFY(!desk->claimedBy);
        QVERIFY(!actor->spot && !actor->chair && !actor->atDesk);
    }
    QCOMPARE(signs.size(), std::size_t(2)); // either way
}

void TestOfficeSpots::leaveSpotKeepsAnotherClaim()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    OSpot *desk = firstSpot(*world, QStringLiteral("desk"));
    auto actor = actorOn(*sim, QStringLiteral("person"), 3, 0, 0);
    arriveAt(*sim, *actor, desk);
    // The claim passes to another actor while the first still sits there. Leaving may clear a
    // claim only if it is the actor's own; otherwise the newcomer would lose the desk.
    desk->claimedBy = QStringLiteral("4:agent");
    sim->_leaveSpot(*actor);
    QCOMPARE(desk->claimedBy.value_or(QString()), QStringLiteral("4:agent"));
    // The actor gives up its own link to the spot even though the claim on it stays.
    QVERIFY(!actor->spot);
}

// A screen named in the intent wins over the default, as with "ocr" and "chat". Without one, work
// shows "task", an idle agent shows "idle" and a person who is merely present shows "recent". Only
// work makes the actor type; the other rows read.
void TestOfficeSpots::deskMonitor_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("intent");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("monitor");
    QTest::addColumn<QString>("pose");
    QTest::newRow("work without screen") << "agent"
                                         << "work"
                                         << ""
                                         << "task"
                                         << "type";
    QTest::newRow("work on ocr") << "agent"
                                 << "work"
                                 << "ocr"
                                 << "ocr"
                                 << "type";
    QTest::newRow("recent chat") << "agent"
                                 << "recent"
                                 << "chat"
                                 << "chat"
                                 << "read";
    QTest::newRow("person present") << "person"
                                    << "present"
                                    << ""
                                    << "recent"
                                    << "read";
    QTest::newRow("person, no intent") << "person"
                                       << ""
                                       << ""
                                       << "recent"
                                       << "read";
    QTest::newRow("agent idle") << "agent"
                                << "idle"
                                << ""
                                << "idle"
                                << "read";
}

void TestOfficeSpots::deskMonitor()
{
    QFETCH(QString, kind);
    QFETCH(QString, intent);
    QFETCH(QString, screen);
    QFETCH(QString, monitor);
    QFETCH(QString, pose);
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    OSpot *desk = firstSpot(*world, QStringLiteral("desk"));
    auto actor = actorOn(*sim, kind, 3, 0, 0);
    // The row without an intent leaves the actor with none at all, which is a case of its own: a
    // person then gets the same monitor and pose as one who is present.
    if (!intent.isEmpty())
        actor->intent =
            intentOf(intent, screen.isEmpty() ? std::nullopt : std::optional<QString>(screen));
    arriveAt(*sim, *actor, desk, [sim = sim.get()](OActor &a) { sim->_seatedArrive(a); });
    QCOMPARE(desk->monitor->state, monitor);
    QCOMPARE(actor->pose, pose);
}

// On a rest seat or a dining place the direction matters: lunch is eaten only when facing down,
// and the same lunch facing up gives plain sitting. At a rest seat the intent matters as well,
// since a break there means sitting in either case.
void TestOfficeSpots::seatedPoses_data()
{
    QTest::addColumn<QString>("spotKind");
    QTest::addColumn<QString>("facing");
    QTest::addColumn<QString>("intent");
    QTest::addColumn<QString>("pose");
    QTest::addColumn<QString>("machine");
    QTest::newRow("restseat down, lunch") << "restseat"
                                          << "down"
                                          << "lunch"
                                          << "eat"
                                          << "";
    QTest::newRow("restseat down, break") << "restseat"
                                          << "down"
                                          << "break"
                                          << "sit"
                                          << "";
    QTest::newRow("restseat up, lunch") << "restseat"
                                        << "up"
                                        << "lunch"
                                        << "sit"
                                        << "";
    QTest::newRow("dining down") << "dining"
                                 << "down"
                                 << "lunch"
                                 << "eat"
                                 << "";
    QTest::newRow("dining up") << "dining"
                               << "up"
                               << "lunch"
                               << "sit"
                               << "";
    QTest::newRow("bench") << "bench"
                           << "up"
                           << "present"
                           << "bench"
                           << "";
    // The two factory benches differ only in the machine: "fabwork" sets "generic", while
    // "fabwork2" leaves the actor without one.
    QTest::newRow("fabwork") << "fabwork"
                             << "up"
                             << "fab"
                             << "bench"
                             << "generic";
    QTest::newRow("fabwork2") << "fabwork2"
                              << "up"
                              << "fab"
                              << "bench"
                              << "";
    QTest::newRow("fabvend") << "fabvend"
                             << "up"
                             << "break"
                             << "drink"
                             << "";
    QTest::newRow("fabsmoke") << "fabsmoke"
                              << "up"
                              << "break"
                              << "phone"
                              << "";
    QTest::newRow("sofa keeps sit") << "sofa"
                                    << "up"
                                    << "idle"
                                    << "sit"
                                    << "";
}

void TestOfficeSpots::seatedPoses()
{
    QFETCH(QString, spotKind);
    QFETCH(QString, facing);
    QFETCH(QString, intent);
    QFETCH(QString, pose);
    QFETCH(QString, machine);
    const std::unique_ptr<OSim> sim = makeSim(demoWorld());
    // The spot is not part of the world, so the shared pointer given to _goTo is what keeps it
    // alive. Actor and spot share the pixel position (488, 411), which makes the arrival
    // immediate.
    auto spot = std::make_shared<OSpot>();
    spot->kind = spotKind;
    spot->facing = facing;
    spot->tx = 30;
    spot->ty = 25;
    spot->x = 30 * 16 + 8;
    spot->y = 25 * 16 + 11;
    auto actor = actorOn(*sim, QStringLiteral("person"), 3, spot->x, spot->y);
    // A machine left over from earlier work is put in first. The rows that expect none thus show
    // that arriving clears it, and "fabwork" shows that it is replaced.
    actor->machine = QStringLiteral("weld");
    actor->intent = intentOf(intent);
    sim->_goTo(*actor, OSpotRef(spot), [sim = sim.get()](OActor &a) { sim->_seatedArrive(a); });
    QCOMPARE(actor->pose, pose);
    QCOMPARE(actor->machine.value_or(QString()), machine);
}

// An office worker of the factory draws at the desk while the factory runs: typing, with "cad" on
// the monitor. With the factory off, the same person falls back to the ordinary pose and monitor
// of someone who is present.
void TestOfficeSpots::drawingWorkWhileTheFactoryRuns_data()
{
    QTest::addColumn<bool>("factoryOn");
    QTest::addColumn<QString>("spotKind");
    QTest::addColumn<QString>("pose");
    QTest::addColumn<QString>("monitor");
    QTest::newRow("desk, factory on") << true << "desk"
                                      << "type"
                                      << "cad";
    QTest::newRow("desk, factory off") << false << "desk"
                                       << "read"
                                       << "recent";
    QTest::newRow("bench, factory on") << true << "bench"
                                       << "stand"
                                       << "";
    QTest::newRow("bench, factory off") << false << "bench"
                                        << "bench"
                                        << "";
}

void TestOfficeSpots::drawingWorkWhileTheFactoryRuns()
{
    QFETCH(bool, factoryOn);
    QFETCH(QString, spotKind);
    QFETCH(QString, pose);
    QFETCH(QString, monitor);
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    QVERIFY(world->fab().live);
    // The roles are keyed by the actor's id as text, so "3" matches the actor created below. The
    // factory counts as running when the layout has a live factory hall and this data does not say
    // otherwise.
    sim->worldData = kjson::Object{
        {"factory",
         kjson::Object{{"available", true},
                       {"roles", kjson::Object{{"3", kjson::Object{{"kind", "office"}}}}}}}};
    if (!factoryOn)
        (*sim->worldData)["factory"].as_object()["ok"] = false;
    // Checked before the arrival, so that a mistake in the setup shows up here and not as a
    // puzzling wrong pose later.
    QCOMPARE(sim->fabOn(), factoryOn);
    auto actor = actorOn(*sim, QStringLiteral("person"), 3, 0, 0);
    actor->data = kjson::Object{{"department_id", 1}};
    // The role stays "office" in both cases. What differs between the rows is therefore fabOn()
    // and not who the actor is.
    QCOMPARE(sim->roleOf(*actor), QStringLiteral("office"));
    actor->intent = intentOf(QStringLiteral("present"));
    OSpot *spot = firstSpot(*world, spotKind);
    // Used if the layout has no spot of this kind. It is declared outside the branch because the
    // actor refers to it until the end of the test.
    OSpot made;
    if (!spot) {
        made.kind = spotKind;
        spot = &made;
    }
    arriveAt(*sim, *actor, spot, [sim = sim.get()](OActor &a) { sim->_seatedArrive(a); });
    QCOMPARE(actor->pose, pose);
    if (!monitor.isEmpty())
        QCOMPARE(spot->monitor->state, monitor);
}

// Places with something to drink give "drink", the terrace gives "phone", and a kind without a
// pose of its own falls back to standing.
void TestOfficeSpots::standingPoses_data()
{
    QTest::addColumn<QString>("spotKind");
    QTest::addColumn<QString>("pose");
    QTest::newRow("cafe_sit") << "cafe_sit"
                              << "drink";
    QTest::newRow("coffee") << "coffee"
                            << "drink";
    QTest::newRow("terrace") << "terrace"
                             << "phone";
    QTest::newRow("floor") << "floor"
                           << "stand";
}

void TestOfficeSpots::standingPoses()
{
    QFETCH(QString, spotKind);
    QFETCH(QString, pose);
    const std::unique_ptr<OSim> sim = makeSim(demoWorld());
    auto spot = std::make_shared<OSpot>();
    spot->kind = spotKind;
    spot->tx = 30;
    spot->ty = 25;
    spot->x = 30 * 16 + 8;
    spot->y = 25 * 16 + 11;
    auto actor = actorOn(*sim, QStringLiteral("person"), 3, spot->x, spot->y);
    sim->_goTo(*actor, OSpotRef(spot), [sim = sim.get()](OActor &a) { sim->_standArrive(a); });
    QCOMPARE(actor->pose, pose);
    // Without a spot the method must not look for a kind and simply lets the actor stand. After
    // the "drink" and "phone" rows this also shows that the old pose is replaced.
    actor->spot = nullptr;
    sim->_standArrive(*actor);
    QCOMPARE(actor->pose, QStringLiteral("stand"));
}

// The larger offset decides the axis and a tie goes to the horizontal one, so (5, 5) gives right
// and not down. Left is what remains when dx is not positive, which is why two actors on the same
// point give left. Since y grows downwards, (1, 4) gives down.
void TestOfficeSpots::faceTo_data()
{
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<QString>("facing");
    QTest::newRow("|dx| = |dy| right") << 5.0 << 5.0 << "right";
    QTest::newRow("|dx| = |dy| left") << -5.0 << -5.0 << "left";
    QTest::newRow("on the spot") << 0.0 << 0.0 << "left";
    QTest::newRow("below") << 1.0 << 4.0 << "down";
    QTest::newRow("above") << -1.0 << -4.0 << "up";
}

void TestOfficeSpots::faceTo()
{
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(QString, facing);
    OActor a(QStringLiteral("person"), 1, {});
    OActor b(QStringLiteral("person"), 2, {});
    a.x = 100;
    a.y = 100;
    b.x = 100 + dx;
    b.y = 100 + dy;
    OSim::_faceTo(a, b);
    QCOMPARE(a.facing, facing);
}

// Here a fixed limit on dx decides, not the larger offset. At 4 px apart the two face each other
// sideways although they are 10 px apart in height; at 3 px they count as standing one above the
// other.
void TestOfficeSpots::faceEach_data()
{
    QTest::addColumn<double>("dx");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::newRow("3 px apart") << 3.0 << "down"
                                << "up";
    QTest::newRow("4 px apart") << 4.0 << "right"
                                << "left";
    QTest::newRow("4 px the other way") << -4.0 << "left"
                                        << "right";
}

void TestOfficeSpots::faceEach()
{
    QFETCH(double, dx);
    QFETCH(QString, a);
    QFETCH(QString, b);
    OActor first(QStringLiteral("agent"), 1, {});
    OActor second(QStringLiteral("agent"), 2, {});
    first.x = 100;
    first.y = 100;
    second.x = 100 + dx;
    // The second actor is lower on the screen, so in the vertical case the first looks down and
    // the second up.
    second.y = 110;
    OSim::_faceEach(first, second);
    QCOMPARE(first.facing, a);
    QCOMPARE(second.facing, b);
}

// The first to arrive only waits. The talk gets its start time when the second one arrives, and
// both receive the same time.
void TestOfficeSpots::talkStartsWithTheSecondArrival()
{
    const std::unique_ptr<OSim> sim = makeSim(demoWorld());
    auto a = actorOn(*sim, QStringLiteral("agent"), 1, 400, 400);
    auto b = actorOn(*sim, QStringLiteral("agent"), 2, 460, 300);
    OIntent talk = intentOf(QStringLiteral("talk"));
    talk.key = QStringLiteral("talk:c1");
    talk.peer = b;
    a->intent = talk;
    // The intent was copied into the first actor, so the same object can be changed and given to
    // the second. Both now share one key and name each other as peer.
    talk.peer = a;
    b->intent = talk;
    b->state = QStringLiteral("walking");
    // No update() runs in this test, so the simulation's time is set by hand. The start time of
    // the talk is taken from it.
    sim->now = 12;
    sim->_onTalkArrive(*a);
    QCOMPARE(a->pose, QStringLiteral("stand"));
    // A start time of 0 means that the talk has not begun. It stays 0 here because the peer is
    // still walking.
    QCOMPARE(a->talkSince, 0.0);
    b->state = QStringLiteral("arrived");
    b->x = 420;
    b->y = 400;
    sim->now = 15;
    sim->_onTalkArrive(*b);
    QCOMPARE(a->talkSince, 15.0);
    QCOMPARE(b->talkSince, 15.0);
    QCOMPARE(a->facing, QStringLiteral("right"));
    QCOMPARE(b->facing, QStringLiteral("left"));
    // A peer in another conversation is left alone.
    auto c = actorOn(*sim, QStringLiteral("agent"), 3, 500, 500);
    OIntent other = intentOf(QStringLiteral("talk"));
    other.key = QStringLiteral("talk:c2");
    // This actor names the first one as its peer, but that one is in a talk with another key.
    // Starting here would reset a running conversation from 15 to 20.
    other.peer = a;
    c->intent = other;
    sim->now = 20;
    sim->_onTalkArrive(*c);
    QCOMPARE(c->talkSince, 0.0);
    // The running talk keeps its first start time.
    QCOMPARE(a->talkSince, 15.0);
}

// The spots are chosen so that distance alone would give the wrong answer. Another person's desk
// is 1 px away and is not picked even when nothing else is left, and the free desk without an
// owner wins from 1000 px away (800 across, 600 down).
void TestOfficeSpots::pickSpotOrder()
{
    const std::unique_ptr<OSim> sim = makeSim(demoWorld());
    auto actor = actorOn(*sim, QStringLiteral("person"), 1, 100, 100);
    auto other = actorOn(*sim, QStringLiteral("person"), 2, 0, 0);
    TestRoom room;
    OSpot &bench = room.add(*sim, QStringLiteral("bench"), 102, 100);
    OSpot &home = room.add(*sim, QStringLiteral("desk"), 110, 100);
    home.owner = actor.get();
    OSpot &othersHome = room.add(*sim, QStringLiteral("desk"), 101, 100);
    othersHome.owner = other.get();
    OSpot &farDesk = room.add(*sim, QStringLiteral("desk"), 900, 700);
    const QStringList kinds{"desk", "bench"};
    QCOMPARE(sim->_pickSpot(QStringLiteral("test"), kinds, *actor), &farDesk);
    // Claiming the winner each time reveals the next choice: first the actor's own desk, then the
    // bench, then nothing. The kind listed first thus beats a nearer spot of a later kind, since
    // the bench is only 2 px away.
    farDesk.claimedBy = QStringLiteral("2:person");
    QCOMPARE(sim->_pickSpot(QStringLiteral("test"), kinds, *actor), &home);
    home.claimedBy = QStringLiteral("2:person");
    QCOMPARE(sim->_pickSpot(QStringLiteral("test"), kinds, *actor), &bench);
    bench.claimedBy = QStringLiteral("2:person");
    QCOMPARE(sim->_pickSpot(QStringLiteral("test"), kinds, *actor), nullptr);
    // An unknown room gives null, the same answer as a room without a free spot, so callers need
    // only one check.
    QCOMPARE(sim->_pickSpot(QStringLiteral("nowhere"), kinds, *actor), nullptr);
    // Equal in everything: world order.
    TestRoom twins;
    // Both sofas are 20 px from the actor, one on each side, so neither kind, owner nor distance
    // separates them and the one added first must win.
    OSpot &firstTwin = twins.add(*sim, QStringLiteral("sofa"), 120, 100);
    twins.add(*sim, QStringLiteral("sofa"), 80, 100);
    QCOMPARE(sim->_pickSpot(QStringLiteral("test"), {"sofa"}, *actor), &firstTwin);
}

void TestOfficeSpots::pickSpotClaims()
{
    const std::unique_ptr<OSim> sim = makeSim(demoWorld());
    auto actor = actorOn(*sim, QStringLiteral("person"), 1, 100, 100);
    TestRoom room;
    OSpot &near = room.add(*sim, QStringLiteral("desk"), 101, 100);
    OSpot &far = room.add(*sim, QStringLiteral("desk"), 400, 100);
    near.claimedBy = QStringLiteral("1:agent"); // another actor with the same id
    QCOMPARE(sim->_pickSpot(QStringLiteral("test"), {"desk"}, *actor), &far);
    // The actor's own claim does not block the spot. Otherwise an actor that chooses again would
    // be driven from the place it already holds.
    near.claimedBy = QStringLiteral("1:person");
    QCOMPARE(sim->_pickSpot(QStringLiteral("test"), {"desk"}, *actor), &near);
    QVERIFY(OSim::_free(near, *actor));
    QVERIFY(!OSim::_free(near, OActor(QStringLiteral("agent"), 1, {})));
}

// A preferred spot beats a nearer one, here 500 px against 1 px, but only if it is among the spots
// of the room asked for and is free. Otherwise the choice goes on as if none had been named.
void TestOfficeSpots::pickSpotPreferred()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    auto actor = actorOn(*sim, QStringLiteral("agent"), 1, 100, 100);
    TestRoom room;
    OSpot &near = room.add(*sim, QStringLiteral("desk"), 101, 100);
    OSpot &far = room.add(*sim, QStringLiteral("desk"), 600, 100);
    QCOMPARE(sim->_pickSpot(QStringLiteral("test"), {"desk"}, *actor, &far), &far);
    // This desk belongs to the world and not to the room "test", so the preference must be dropped
    // and not lead the actor into another room.
    OSpot *elsewhere = firstSpot(*world, QStringLiteral("desk"));
    QCOMPARE(sim->_pickSpot(QStringLiteral("test"), {"desk"}, *actor, elsewhere), &near);
    far.claimedBy = QStringLiteral("9:agent");
    QCOMPARE(sim->_pickSpot(QStringLiteral("test"), {"desk"}, *actor, &far), &near);
}

void TestOfficeSpots::besideWorker()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    const ORoom *station = world->fab().stations.front().room;
    const int tx = station->x + 4;
    const int ty = station->y + 4;
    auto worker = actorOn(*sim, QStringLiteral("person"), 2, tx * 16 + 8, ty * 16 + 11);
    OIntent fab = intentOf(QStringLiteral("fab"));
    // A worker is found through the intent: its kind is "fab" and its room is the key of the
    // station.
    fab.room = station->key;
    worker->intent = fab;
    auto visitor = actorOn(*sim, QStringLiteral("person"), 1, 100, 100);
    const auto walkable = [&](int x, int y) {
        return world->walk()[std::size_t(world->idx(x, y))] == 1;
    };
    // Both neighbours must be floor to begin with. Otherwise a wall could explain the choice of
    // the left side and the door would prove nothing.
    QVERIFY(walkable(tx + 1, ty) && walkable(tx - 1, ty));
    // A door on the worker's right: the visitor stands on its left.
    ODoor door;
    // The door is entered only in the index of door tiles, and the world's own doors stay as they
    // are. This is enough to rule out the tile on the right, so nobody stops to talk in a doorway.
    sim->doorAt.insert(tx + 1 + ty * world->W(), &door);
    auto [found, spot] = sim->_besideWorker(*visitor, station->key);
    QCOMPARE(found.get(), worker.get());
    QVERIFY(spot);
    QCOMPARE(OTileStep(spot->tx, spot->ty), OTileStep(tx - 1, ty));
    QCOMPARE(spot->facing, QStringLiteral("up"));
    QVERIFY(spot->temp);
    QCOMPARE(spot->room, station);
    // All eight tiles taken: the worker, and no spot.
    const std::vector<OTileStep> around{{1, 0},  {-1, 0}, {0, 1},  {1, 1},
                                        {-1, 1}, {2, 0},  {-2, 0}, {0, 2}};
    // The ids start at 10 to stay clear of the worker and the visitor. The eight offsets are the
    // tiles that can serve as a place beside the worker, so filling them leaves no choice.
    int id = 10;
    for (const auto &[dx, dy] : around)
        actorOn(*sim, QStringLiteral("person"), id++, (tx + dx) * 16 + 8, (ty + dy) * 16 + 11);
    auto [again, none] = sim->_besideWorker(*visitor, station->key);
    // The worker is returned even though no place is free, so a caller must check the two results
    // separately.
    QCOMPARE(again.get(), worker.get());
    QVERIFY(!none);
    // Nobody working there, or no such room.
    QVERIFY(!sim->_besideWorker(*visitor, world->fab().stations.back().room->key).first);
    QVERIFY(!sim->_besideWorker(*visitor, QStringLiteral("fabp:nope")).first);
}

void TestOfficeSpots::patrolWithOneStation()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    // The list is cut down before the simulation is built, so the constructor already sees a
    // factory with a single station.
    world->fab().stations.resize(1);
    const std::unique_ptr<OSim> sim = makeSim(world);
    const ORoom *station = world->fab().stations.front().room;
    const ORoom *hall = world->roomOf(QStringLiteral("fab"));
    auto lead = actorOn(*sim, QStringLiteral("person"), 1, 150 * 16 + 8, 30 * 16 + 11);
    lead->intent = intentOf(QStringLiteral("patrol"));
    // The first call has no previous station to avoid, so the only one there is becomes the goal
    // and is remembered in patrolRoom.
    sim->_patrolNext(*lead);
    QCOMPARE(lead->patrolRoom.value_or(QString()), station->key);
    QCOMPARE(lead->target->room, station);
    // A station is not visited twice in a row, so with a single one the lead goes to the hall.
    // patrolRoom keeps the station through all three stops, which is why the hall comes up each
    // time.
    for (int stop = 0; stop < 3; ++stop) {
        // The target is cleared by hand, so that a target seen after the next call was set by that
        // call.
        lead->target = nullptr;
        sim->_patrolNext(*lead);
        QCOMPARE(lead->target->room, hall);
        QCOMPARE(lead->patrolRoom.value_or(QString()), station->key);
    }
}

void TestOfficeSpots::patrolVisitsTheBusyStation()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    world->fab().stations.resize(2);
    const std::unique_ptr<OSim> sim = makeSim(world);
    const ORoom *busy = world->fab().stations[1].room;
    const int tx = busy->x + 4;
    const int ty = busy->y + 4;
    // Someone working in the second station makes it the busy one. It is not the first in the
    // list, so picking it cannot be a matter of order.
    auto worker = actorOn(*sim, QStringLiteral("person"), 2, tx * 16 + 8, ty * 16 + 11);
    OIntent fab = intentOf(QStringLiteral("fab"));
    fab.room = busy->key;
    worker->intent = fab;
    QVERIFY(sim->_stationBusy(*busy));
    QVERIFY(!sim->_stationBusy(*world->fab().stations[0].room));
    auto lead = actorOn(*sim, QStringLiteral("person"), 1, 150 * 16 + 8, 30 * 16 + 11);
    lead->intent = intentOf(QStringLiteral("patrol"));
    sim->_patrolNext(*lead);
    QCOMPARE(lead->patrolRoom.value_or(QString()), busy->key);
    // Kept as a copy, because the lead's target does not stay the same for the rest of the test.
    // The tile is at most two away from the worker on either axis, as the places beside a worker
    // are.
    const OTileStep goal(lead->target->tx, lead->target->ty);
    QVERIFY(std::abs(goal.first - tx) <= 2 && std::abs(goal.second - ty) <= 2);

    double t = 0;
    constexpr double dt = 0.05;
    // patrolUntil is 0 while the lead walks and holds the end time once it has arrived. The limit
    // of 120 s ends the loop if the lead does not get there.
    while (lead->patrolUntil == 0 && t < 120) {
        t += dt;
        sim->update(dt, t, 0);
    }
    QVERIFY(lead->patrolUntil > 0);
    const double arrived = t;
    // A stop lasts between 5 and 15 s, so the talk, which is over 4.5 s after the arrival, fits
    // into even the shortest one.
    QVERIFY(lead->patrolUntil >= arrived + 5 && lead->patrolUntil <= arrived + 15);
    // The buddy is a weak link, so it has to be locked before it can be compared.
    QCOMPARE(lead->patrolBuddy.lock().get(), worker.get());
    QCOMPARE(sim->_tileOf(lead->x, lead->y), goal);
    // Talking from 1 to 4.5 s after arriving, standing otherwise, on after the stop.
    const double until = lead->patrolUntil;
    while (lead->patrolUntil > 0) {
        t += dt;
        sim->update(dt, t, 0);
        // The update that ends the stop also sends the lead on its way, so the pose in that frame
        // belongs to the next walk and is not checked.
        if (lead->patrolUntil == 0)
            break;
        // The time is a sum of many steps of 0.05 and may land slightly to either side of 1 or 4.5
        // s. Frames within a millionth of these limits are accepted with either pose.
        const double since = t - arrived;
        if (since > 1 + 1e-6 && since < 4.5 - 1e-6)
            QCOMPARE(lead->pose, QStringLiteral("talk"));
        else if (since < 1 - 1e-6 || since > 4.5 + 1e-6)
            QCOMPARE(lead->pose, QStringLiteral("stand"));
    }
    // The stop ends in the first frame after its end time, so it can run over by one frame of 0.05
    // s at most.
    QVERIFY(t > until && t <= until + dt + 1e-9);
    // The busy station was patrolled last: the next stop is the other one.
    QCOMPARE(lead->patrolRoom.value_or(QString()), world->fab().stations[0].room->key);
    QCOMPARE(lead->state, QStringLiteral("walking"));
}

QTEST_GUILESS_MAIN(TestOfficeSpots)
#include "tst_office_spots.moc"
