// The company's live operations in the office: the V3 layer's structure and frame step, task
// placement and waiting, the build farm, the reception, the presence layer, the status texts
// and signs, and a deterministic run of the demo office over three answers.
#include "test_support.h"

#include "kits/tv_office_world/model/office_world/office_v3.h"

#include "handlers/auth.h"
#include "sample_server.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QTimeZone>

#include <cmath>

using namespace office_world;

namespace {

// Ends the test program through qFatal when the file can't be opened or isn't a JSON object, so
// callers use the returned map without a check of their own.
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

kjson::Object fixture(const char *name)
{
    return readMap(kSourceDir() + QStringLiteral("/tests/fixtures/kits/office/") +
                   QLatin1String(name));
}

// Stops on text that isn't a JSON object, so a typo in an inline literal shows up as a fatal
// message with that text instead of as a puzzling comparison further on.
kjson::Object parseMap(const char *json)
{
    std::optional<kjson::Value> value = kjson::parse(QByteArray(json));
    if (!value || !value->is_object())
        qFatal("bad test json: %s", json);
    return value->get_object();
}

/// The demo building as the V3 view builds it (with the reception's sofas).
std::shared_ptr<OWorld> demoWorld()
{
    // The flag has to be in the layout before buildWorld reads it. Each call loads the file again
    // and builds a fresh world, so a test may remove rooms or claim spots without touching another
    // stage.
    kjson::Object layout = readMap(kSampleDataDir() + QStringLiteral("/office/layout.json"));
    layout["v3"] = true;
    return buildWorld(layout);
}

// Counts bursts by their exact particle number, the third tuple member, which lets a test tell a
// finished build (60) from a finished task (70) within the same answer.
int confettiOf(const std::vector<std::tuple<double, double, int>> &bursts, int count)
{
    int n = 0;
    for (const auto &burst : bursts)
        n += std::get<2>(burst) == count ? 1 : 0;
    return n;
}

/// The text lookup of the tests: the key, then its placeholders in key order ("k(a=1,b=2)").
QString testTr(const QString &key, const OTextValues &values)
{
    if (values.isEmpty())
        return key;
    QStringList keys = values.keys();
    // Sorting fixes the placeholder order, so the values q, t and u print as "(q=1,t=4,u=1)"
    // whatever order the map hands them out in.
    keys.sort();
    QStringList parts;
    for (const QString &k : keys)
        parts.append(k + QLatin1Char('=') + values.value(k));
    return key + QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

/// 2026-03-02 01:00:00 UTC (the fixtures' "at") plus the frame clock.
constexpr qint64 kBase = 1772413200;

// Bundles a world, its simulation, the layer on top and what the layer reports, driven by a frame
// counter instead of real time. A step moves the wall clock and the simulation by 1/60 s together,
// so timers, bubbles and waiting times can be checked against exact moments. The layer's callbacks
// capture this, so a stage has to stay where it was built.
struct Stage {
    std::shared_ptr<OWorld> world;
    // Shared with the clock function given to the simulation, which holds its own pointer to the
    // number and so doesn't depend on the stage's address.
    std::shared_ptr<double> wall = std::make_shared<double>(0);
    // Declared before the layer that is built on it: members are destroyed in reverse order, so
    // the layer goes first.
    std::unique_ptr<OSim> sim;
    std::unique_ptr<OV3Layer> v3;
    QStringList feed;
    QStringList feedColors;
    std::vector<std::tuple<double, double, int>> confetti;
    QStringList flashes;
    // The one source of time. Dividing a whole frame count by 60 avoids the rounding error that
    // adding 1/60 over and over would pile up.
    int frame = 0;

    explicit Stage(std::shared_ptr<OWorld> builtWorld = demoWorld(), std::uint64_t seed = 7)
        : world(std::move(builtWorld))
    {
        std::shared_ptr<double> shared = wall;
        // Turns the shared seconds into a UTC time counted from kBase, cut to whole milliseconds:
        // after the first frame it reads 16 ms past 01:00:00.
        sim = std::make_unique<OSim>(world, seed, [shared] {
            return QDateTime::fromSecsSinceEpoch(kBase, QTimeZone::utc())
                .addMSecs(qint64(*shared * 1000));
        });
        sim->v3Elevators = true;
        v3 = std::make_unique<OV3Layer>(
            *sim, testTr, [this](double x, double y, int n) { confetti.emplace_back(x, y, n); },
            [this](const QString &text, const QString &color) {
                feed.append(text);
                feedColors.append(color);
            });
        // Records the room the layer settled on, not the key in the answer, which is how a
        // fallback room becomes visible. A missing amount is written as -1 and so stays apart from
        // an amount of 0.
        v3->onFlash = [this](ORoom &room, const QString &product, std::optional<double> amount) {
            flashes.append(room.key + QLatin1Char('/') + product + QLatin1Char('/') +
                           QString::number(amount.value_or(-1)));
        };
    }
    [[nodiscard]] double now() const { return frame / 60.0; }
    void step()
    {
        // The wall clock moves before the simulation updates, so code that reads it during the
        // frame sees the same moment as now().
        ++frame;
        *wall = now();
        sim->update(1.0 / 60.0, now(), 0);
    }
    // The target is a moment on the stage's clock, not a length: calling until(20) twice runs no
    // frame the second time. The tolerance of 1e-9 keeps rounding from adding a frame when the
    // target falls right on one, and the callback runs after each frame.
    void until(double t, const std::function<void()> &each = {})
    {
        while (now() < t - 1e-9) {
            step();
            if (each)
                each();
        }
    }
    // Null when the layer has no entry under the key. The returned pointer keeps the actor alive
    // after the layer or the simulation lets go of it, which the tests about leaving rely on.
    std::shared_ptr<OActor> actor(const QString &key)
    {
        std::shared_ptr<OActor> *found = v3->actors.find(key);
        return found ? *found : nullptr;
    }
    // For keys that must exist, since an unknown one ends the program. The reference points into
    // the actor's companion record and is good only as long as something still holds that actor.
    OV3Actor &rec(const QString &key)
    {
        std::shared_ptr<OActor> a = actor(key);
        if (!a)
            qFatal("no actor %s", qPrintable(key));
        return *a->v3Actor;
    }
    // Asks the simulation, not the layer, so a test can tell an actor that was really removed from
    // one that is merely no longer listed. A null pointer counts as not present.
    [[nodiscard]] bool inSim(const std::shared_ptr<OActor> &a) const
    {
        return a && sim->_sharedOf(*a) != nullptr;
    }
    // Matches by prefix, so the end of a line can be left out when it has no bearing on the test;
    // a short prefix also counts longer names that begin the same way.
    [[nodiscard]] int feedWith(const QString &prefix) const
    {
        int n = 0;
        for (const QString &line : feed)
            n += line.startsWith(prefix) ? 1 : 0;
        return n;
    }
};

/// The answer with only the parts given.
kjson::Object answer(const char *json)
{
    return parseMap(json);
}

QString tileOf(const OActor &a)
{
    // Tiles measure 16 units, and a spot's y lies 11 below its tile's top edge, so taking off 4
    // stays within the tile: y 683 gives floor(679 / 16) = 42. Flooring also sends negative
    // coordinates down, where a bare cast would round them toward zero.
    return QString::number(int(std::floor(a.x / 16))) + QLatin1Char(':') +
           QString::number(int(std::floor((a.y - 4) / 16)));
}

/// Visible actors per room and floor after a frame: the caps must hold.
QString capFault(const OSim &sim)
{
    // The first fault ends the scan, and an empty result means that both caps hold. Hidden actors
    // and those on tiles outside any room enter neither count.
    QHash<const ORoom *, int> perRoom;
    QHash<int, int> perFloor;
    for (const std::shared_ptr<OActor> &a : sim.actors) {
        if (!a->visible)
            continue;
        const auto [tx, ty] = sim._tileOf(a->x, a->y);
        const ORoom *room = sim.world->roomAt(tx, ty);
        if (!room)
            continue;
        // A missing entry starts at 0, so the ninth visible actor brings the count to 9 and trips
        // the check, while eight pass.
        if (++perRoom[room] > 8)
            return QStringLiteral("room %1 shows more than 8").arg(room->key);
        if (++perFloor[OPresenceLayer::floorOf(*room)] > 40)
            return QStringLiteral("floor %1 shows more than 40")
                .arg(OPresenceLayer::floorOf(*room));
    }
    return {};
}

} // namespace

// The slots share no state: a test that needs a world builds its own stage, so a single slot can
// be run alone.
class TestOfficeV3 : public QObject {
    Q_OBJECT

private slots:
    void hash();
    void structure();
    void applyAndTimers();
    void tickBubbles();
    void placement();
    void waitingOrder();
    void buildFarm();
    void buildResults();
    void tasks();
    void taskEnds();
    void reception();
    void receptionLeaving();
    void presencePlanRules();
    void presenceFigures();
    void presenceCapAndSigns();
    void statusTexts();
    void totalsAndRacks();
    void hostileValues();
    void boundedMarkers();
    void deterministicRun();
    void sampleServerAnswers();
};

// The empty string yields the start value, and each byte is xored in before a multiplication that
// wraps at 32 bits; ō goes in as the two bytes C5 and 8D. Actor ids, presence sprites and presence
// rotations derive from these values, so another hash would change all three.
void TestOfficeV3::hash()
{
    QCOMPARE(ov3Fnv(QString()), 2166136261U);
    QCOMPARE(presenceHash(QStringLiteral("a")), 0xE40C292CU);
    // UTF-8 bytes, not UTF-16 units.
    QCOMPARE(ov3Fnv(QStringLiteral("ō")),
             ((((2166136261U ^ 0xC5U) * 16777619U) ^ 0x8DU) * 16777619U));
    // The two hashes disagree on text outside ASCII, so one can't stand in for the other.
    QVERIFY(ov3Fnv(QStringLiteral("ō")) != office_art::ahash(QStringLiteral("ō")));
    // Layer ids keep the low 30 bits; keys whose hashes differ above bit 29 share an id, and
    // removing one of the two leaves the other's by-id entry alone.
    Stage s;
    const auto a =
        s.v3->_make(QStringLiteral("k1"), QStringLiteral("build"), {}, QStringLiteral("bd0"),
                    QStringLiteral("a"), true, QStringLiteral("server"));
    // The mask clears the two top bits, so the value fits an int and can't turn negative. Negative
    // ids are used for presence figures.
    QCOMPARE(a->id, int(ov3Fnv(QStringLiteral("k1")) & 0x3FFFFFFF));
    QVERIFY(a->id >= 0);
    // Reusing the id creates the collision directly instead of searching for two keys whose low 30
    // bits agree. The check afterwards compares pointers, because an entry that merely exists
    // under this id could be the wrong actor.
    auto twin = s.sim->makeTask(a->id, {}, QStringLiteral("bd1"));
    s.sim->_removeActor(*a);
    QVERIFY(s.sim->tasks.find(twin->id) && s.sim->tasks.find(twin->id)->get() == twin.get());
}

void TestOfficeV3::structure()
{
    Stage s;
    OV3Layer &v3 = *s.v3;
    QCOMPARE(int(v3.benches.size()), 4);
    for (const OV3Bench &bench : v3.benches) {
        QCOMPARE(int(bench.racks.size()), 3);
        QCOMPARE(int(bench.spots.size()), 3);
        QCOMPARE(bench.spots[0]->facing, QStringLiteral("up"));
        QVERIFY(bench.spots[0]->temp);
    }
    // These tiles belong to the demo layout and move with it: bench 0 starts at 1:42, the middle
    // of bench 1 is 6:42 and the end of bench 3 is 7:45. A spot lies at the tile's centre in x and
    // 11 below its top in y, so tile 6:42 gives 104 and 683.
    QCOMPARE(v3.benches[0].spots[0]->tx, 1);
    QCOMPARE(v3.benches[0].spots[0]->ty, 42);
    QCOMPARE(v3.benches[3].spots[2]->tx, 7);
    QCOMPARE(v3.benches[3].spots[2]->ty, 45);
    QCOMPARE(v3.benches[1].spots[1]->x, 6 * 16 + 8.0);
    QCOMPARE(v3.benches[1].spots[1]->y, 42 * 16 + 11.0);
    QCOMPARE(int(v3.corridorSpots.size()), 8);
    // The line runs from its head at tile 8 back to tile 1 on row 36, with y = 36 · 16 + 11 = 587.
    // Index 0 is the front and faces down, while the rest face right, toward the one ahead of
    // them.
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(v3.corridorSpots[std::size_t(i)]->tx, 8 - i);
        QCOMPARE(v3.corridorSpots[std::size_t(i)]->ty, 36);
        QCOMPARE(v3.corridorSpots[std::size_t(i)]->y, 587.0);
        QCOMPARE(v3.corridorSpots[std::size_t(i)]->facing,
                 i == 0 ? QStringLiteral("down") : QStringLiteral("right"));
    }
    QCOMPARE(int(v3.attendantSpots.size()), 2);
    // The centre of tile 71: 71 · 16 + 8 = 1144.
    QCOMPARE(v3.attendantSpots[1]->x, 1144.0);
    QCOMPARE(int(v3.counterSpots.size()), 3);
    // Counter places are handed out from tile 70 leftwards, and reception() depends on it: the
    // first client served stands at 70:10, the second at 69:10.
    QCOMPARE(v3.counterSpots[0]->tx, 70);
    QCOMPARE(v3.counterSpots[1]->tx, 69);
    QVERIFY(!v3.sofaSpots.empty());
    // Strictly ascending by row and then by column, which rules out duplicates too. Waiting
    // clients fill the sofas from index 0, so this order decides who sits where.
    for (std::size_t i = 1; i < v3.sofaSpots.size(); ++i) {
        QVERIFY(std::pair(v3.sofaSpots[i - 1]->ty, v3.sofaSpots[i - 1]->tx) <
                std::pair(v3.sofaSpots[i]->ty, v3.sofaSpots[i]->tx));
    }
    QVERIFY(!v3.queueSpots.empty() && v3.queueSpots.size() <= 8);
    // Without this flag an empty product list would pass the loop below unnoticed.
    bool sawWebShop = false;
    for (const auto &[key, product] : v3._productRooms) {
        QCOMPARE(QStringLiteral("saas:") + product, key);
        sawWebShop = sawWebShop || product == QLatin1String("web_shop");
    }
    QVERIFY(sawWebShop);
    // The layer installed itself.
    QVERIFY(bool(s.sim->onTick) && bool(s.sim->onArrived));

    // The fixed characters of the bake.
    const QList<office_art::OCharReq> chars = ov3CharReqs(nullptr);
    // The assertions go by index, so the order of the list counts as much as its content: a
    // character inserted in the middle shifts the later ones and fails here. The two attendants
    // come last, at 22 and 23.
    QCOMPARE(chars.size(), 24);
    QCOMPARE(chars[0].key, QStringLiteral("tk0"));
    QCOMPARE(chars[7].accent.value_or(QString()), QStringLiteral("#f78c6b"));
    QCOMPARE(chars[8].name, QStringLiteral("build_0"));
    QCOMPARE(chars[12].accent.value_or(QString()), QStringLiteral("#7dd3fc"));
    QCOMPARE(chars[14].kind, QStringLiteral("person"));
    QVERIFY(chars[14].jacket.value_or(false));
    QCOMPARE(chars[14].tint.value_or(QString()), QStringLiteral("#57b8ff"));
    QCOMPARE(chars[22].key, QStringLiteral("ra35"));
    QCOMPARE(chars[23].name, QStringLiteral("velchat_ai"));

    // A world without lobby and server: no places, and answers and ticks still run.
    std::shared_ptr<OWorld> bare = demoWorld();
    // Only the lookup entries go, while the rooms stay in the world's list; that is enough for the
    // layer to find no places in them. It has to happen before the stage is made, because the
    // layer collects its places while it is being constructed.
    bare->roomByKey.remove(QStringLiteral("lobby"));
    bare->roomByKey.remove(QStringLiteral("server"));
    Stage b(bare);
    QVERIFY(b.v3->benches.empty() && b.v3->corridorSpots.empty());
    QVERIFY(b.v3->attendantSpots.empty() && b.v3->counterSpots.empty() && b.v3->sofaSpots.empty() &&
            b.v3->queueSpots.empty());
    b.v3->apply(fixture("v3-1.json"));
    b.until(2);
    b.v3->apply(fixture("v3-2.json"));
    b.until(4);
    QVERIFY(b.v3->attendants.empty());
    // Builds and clients need places in the two removed rooms, so tasks are the only kind of actor
    // left, although the fixtures carry builds as well.
    for (const auto &[key, actor] : b.v3->actors)
        QCOMPARE(actor->v3Actor->kind, QStringLiteral("task"));
}

void TestOfficeV3::applyAndTimers()
{
    Stage s;
    // An answer without a single block still counts as loaded. The view falls back to "none" and
    // the three first-answer flags are cleared, so whatever the next answer brings is no longer
    // taken as the opening state.
    s.v3->apply({});
    QCOMPARE(s.v3->view, QStringLiteral("none"));
    QVERIFY(s.v3->loaded);
    QVERIFY(!s.v3->stale);
    QVERIFY(!s.v3->firstTasks && !s.v3->firstBuilds && !s.v3->firstReception);

    // "builds" as a list stops after the tasks; the caller marks the layer stale.
    Stage t;
    t.v3->stale = true;
    // Blocks are applied in turn, tasks before builds before reception, and a failure undoes
    // nothing: t1 exists afterwards. The flag firstReception still being set and loaded still
    // being false show that the steps after the throw never ran, and stale, set by hand above,
    // isn't cleared by a failed answer.
    bool threw = false;
    try {
        t.v3->apply(answer(
            R"({"view":"full","vps":{"available":true,"tasks":[{"key":"t1","state":"queue"}]},
                                "builds":[],"reception":{"available":true}})"));
    } catch (const OV3Error &) {
        threw = true;
    }
    QVERIFY(threw);
    QVERIFY(t.actor(QStringLiteral("t1")));
    QVERIFY(t.v3->firstReception);
    QVERIFY(t.v3->stale);
    QVERIFY(!t.v3->loaded);

    // A timer of an actor that came back before it was due is dropped.
    Stage u;
    const auto a =
        u.v3->_make(QStringLiteral("x1"), QStringLiteral("build"), {}, QStringLiteral("bd0"),
                    QStringLiteral("x"), true, QStringLiteral("server"));
    u.sim->placeAt(*a, u.v3->benches[0].spots[0]);
    // The two timers add 1 and 10, so the sum tells which of them ran: 1 means just the first, 11
    // would mean both.
    int ran = 0;
    // The flag is needed for the first timer to have an effect, because a timer set for a
    // departure counts only while its actor is leaving.
    a->v3Actor->leaving = true;
    u.v3->_later(
        *a, [&ran] { ++ran; }, 1.0);
    u.v3->_later(
        *a, [&ran] { ran += 10; }, 3.0);
    u.until(1.5);
    QCOMPARE(ran, 1);
    // Cleared at 1.5 s, between the two due times of 1 s and 3 s. The second timer must then be
    // thrown away when it comes due, not kept in the list for a later departure.
    a->v3Actor->leaving = false;
    u.until(4);
    QCOMPARE(ran, 1);
    QVERIFY(u.v3->timers.empty());
}

void TestOfficeV3::tickBubbles()
{
    Stage s;
    // Set directly, without an answer, because a builder's step text is shown in the full view
    // only.
    s.v3->view = QStringLiteral("full");
    // Forty characters, more than the 34 a step bubble keeps, so the cut is visible in the
    // expected text.
    const QString step40 = QStringLiteral("0123456789012345678901234567890123456789");
    kjson::Object data;
    data["step"] = kjson::jstr(step40);
    const auto b =
        s.v3->_make(QStringLiteral("bstep"), QStringLiteral("build"), data, QStringLiteral("bd0"),
                    QStringLiteral("b"), true, QStringLiteral("server"));
    s.sim->placeAt(*b, s.v3->benches[0].spots[0]);
    std::optional<QString> seen;
    // The bubble comes up at some frame within these 13 s, so the callback keeps the first text it
    // meets and doesn't pin the exact moment.
    s.until(13, [&] {
        if (b->bubble && !seen)
            seen = b->bubble;
    });
    QCOMPARE(seen.value_or(QString()), QStringLiteral("🔨 ") + step40.left(34));
    QCOMPARE(b->pose, QStringLiteral("type"));
    QCOMPARE(b->facing, QStringLiteral("up"));
    // Outside the full view no step bubble.
    s.v3->view = QStringLiteral("tv");
    // The bubble left over from the full view has to go first, or it would set the flag itself.
    // The run then lasts another 13 s, the same span in which the full view did show one.
    b->bubble.reset();
    bool any = false;
    s.until(26, [&] { any = any || b->bubble.has_value(); });
    QVERIFY(!any);

    // Queue position bubbles stay without end.
    kjson::Object queued = parseMap(R"({"state":"queue","queue_pos":3})");
    const auto q =
        s.v3->_make(QStringLiteral("tq"), QStringLiteral("task"), queued, QStringLiteral("tk0"),
                    QStringLiteral("q"), true, QStringLiteral("hub"));
    s.sim->placeAt(*q, s.v3->corridorSpots[0]);
    // No queue_pos here: the bubble then reads "#?" and not a made-up number.
    kjson::Object unknown = parseMap(R"({"state":"queue"})");
    const auto q2 =
        s.v3->_make(QStringLiteral("tq2"), QStringLiteral("task"), unknown, QStringLiteral("tk0"),
                    QStringLiteral("q"), true, QStringLiteral("hub"));
    s.sim->placeAt(*q2, s.v3->corridorSpots[1]);
    s.until(27);
    QCOMPARE(q->bubble.value_or(QString()), QStringLiteral("#3"));
    QCOMPARE(q->bubbleUntil, 0.0);
    QCOMPARE(q2->bubble.value_or(QString()), QStringLiteral("#?"));

    // Attendants: one whose id is a multiple of 9 talks while (now·0.7) mod 9 < 1.2.
    Stage r;
    r.v3->apply(answer(R"({"reception":{"available":true}})"));
    QCOMPARE(int(r.v3->attendants.size()), 2);
    const std::shared_ptr<OActor> att35 = *r.v3->attendants.find(35);
    QCOMPARE(att35->sprite.value_or(QString()), QStringLiteral("ra35"));
    QCOMPARE(att35->name, QStringLiteral("Quenra"));
    QCOMPARE((*r.v3->attendants.find(120))->name, QStringLiteral("VELCHAT AI"));
    // An id divisible by 9 puts the attendant at phase zero, so the talking part opens the cycle.
    // Only the actor's own id changes; the layer still lists it under 35.
    att35->id = 9 * 1000;
    int talking = 0;
    int frames = 0;
    // Three whole cycles of 9 / 0.7 ≈ 12.86 s, so the share of talking frames comes to 1.2 / 9 ≈
    // 0.133. The margin of 0.01 absorbs the frames that fall on the edges of a cycle.
    r.until(12.86 * 3, [&] {
        ++frames;
        talking += att35->pose == QLatin1String("talk") ? 1 : 0;
    });
    QVERIFY(std::abs(double(talking) / frames - 1.2 / 9.0) < 0.01);
}

void TestOfficeV3::placement()
{
    Stage s;
    OV3Layer &v3 = *s.v3;
    const auto room = [&](const char *json) { return v3.roomForTask(parseMap(json)); };
    // Matching is loose: the product may be part of a longer name, accents are dropped, a hyphen
    // or underscore may replace the space, and the title or the work's project serves when the
    // name doesn't help. A task that matches nothing goes to dept:15.
    QCOMPARE(room(R"({"name":"New Web Shop banner"})"), QStringLiteral("saas:web_shop"));
    QCOMPARE(room(R"({"name":"Tōkyō Desk"})"), QStringLiteral("saas:tokyo_desk"));
    QCOMPARE(room(R"({"name":"x","work":{"project":"tokyo-desk"}})"),
             QStringLiteral("saas:tokyo_desk"));
    QCOMPARE(room(R"({"title":"Web_Shop fix"})"), QStringLiteral("saas:web_shop"));
    QCOMPARE(room(R"({})"), QStringLiteral("dept:15"));
    // The expected key follows the world, so the spellings below are tested whether or not the
    // demo layout contains this room.
    const bool hasHome = s.world->roomOf(QStringLiteral("saas:brisel_home")) != nullptr;
    for (const char *name : {"brisel-home app", "Brisel Home", "brisel_home", "briselhome"}) {
        kjson::Object task;
        task["name"] = name;
        QCOMPARE(v3.roomForTask(task),
                 hasHome ? QStringLiteral("saas:brisel_home") : QStringLiteral("dept:15"));
    }
    // A dot is not among the accepted separators, so this name falls through to dept:15 even where
    // the room exists, as the next block confirms.
    QCOMPARE(room(R"({"name":"brisel.home"})"), QStringLiteral("dept:15"));
    // With a brisel_home room added to the world the home names find it.
    {
        std::shared_ptr<OWorld> w = demoWorld();
        // The room enters both the list and the key lookup, and before the stage is built. It
        // needs no size or furniture, since the test asks only for the key that roomForTask
        // returns.
        ORoom &extra = w->rooms.emplace_back();
        extra.key = QStringLiteral("saas:brisel_home");
        w->roomByKey.insert(extra.key, &extra);
        Stage h(w);
        QCOMPARE(h.v3->roomForTask(parseMap(R"({"name":"the brisel home page"})")),
                 QStringLiteral("saas:brisel_home"));
        QCOMPARE(h.v3->roomForTask(parseMap(R"({"name":"brisel.home"})")),
                 QStringLiteral("dept:15"));
    }
    // Without dept:15 the hub.
    {
        std::shared_ptr<OWorld> w = demoWorld();
        w->roomByKey.remove(QStringLiteral("dept:15"));
        Stage h(w);
        QCOMPARE(h.v3->roomForTask({}), QStringLiteral("hub"));
    }

    // Waiting places: six hub sofas in this world or not, index beyond them → floor row.
    const auto &[sofas, floor] = v3._waitSpots();
    QVERIFY(!floor.empty());
    const ORoom *hub = s.world->roomOf(QStringLiteral("hub"));
    QCOMPARE(floor[0]->ty, hub->y + hub->h - 2);
    const int n = int(sofas.size());
    kjson::Object waiting = parseMap(R"({"key":"w1","state":"paused"})");
    const auto w1 =
        v3._make(QStringLiteral("w1"), QStringLiteral("task"), waiting, QStringLiteral("tk1"),
                 QStringLiteral("w"), true, QStringLiteral("hub"));
    // Index n + 2 lies two past the sofas, so it maps to floor place 2, wrapping round if the row
    // is shorter. The slot text keeps the unwrapped index. Taking n from the world makes this hold
    // with no sofas at all.
    v3._place(*w1, waiting, true, n + 2);
    QCOMPARE(w1->spot.get(), floor[2 % floor.size()].get());
    QCOMPARE(w1->pose, QStringLiteral("stand"));
    QCOMPARE(w1->v3Actor->slot, QStringLiteral("wait:%1").arg(n + 2));
    if (n >= 4) {
        // A claimed sofa sends the task to the floor, to the first place there because index 3
        // isn't past the sofas. Once the claim is gone the same index gets the sofa, and the pose
        // changes from standing to sitting.
        sofas[3]->claimedBy = QStringLiteral("1:person");
        const auto w2 =
            v3._make(QStringLiteral("w2"), QStringLiteral("task"), waiting, QStringLiteral("tk1"),
                     QStringLiteral("w"), true, QStringLiteral("hub"));
        v3._place(*w2, waiting, true, 3);
        QCOMPARE(w2->spot.get(), floor[0].get());
        sofas[3]->claimedBy.reset();
        const auto w3 =
            v3._make(QStringLiteral("w3"), QStringLiteral("task"), waiting, QStringLiteral("tk1"),
                     QStringLiteral("w"), true, QStringLiteral("hub"));
        v3._place(*w3, waiting, true, 3);
        QCOMPARE(w3->spot.get(), sofas[3].get());
        QCOMPARE(w3->pose, QStringLiteral("sit"));
    }

    // An instant desk placement holds the chair, seats the actor and lights the monitor.
    kjson::Object running = parseMap(R"({"key":"r1","state":"running","name":"Web Shop"})");
    const auto r1 =
        v3._make(QStringLiteral("r1"), QStringLiteral("task"), running, QStringLiteral("tk2"),
                 QStringLiteral("r"), true, QStringLiteral("saas:web_shop"));
    v3._place(*r1, running, true, 0);
    QVERIFY(r1->spot);
    QCOMPARE(r1->spot->room->key, QStringLiteral("saas:web_shop"));
    // The room may hand out a spot without a chair, so the chair bookkeeping is checked only where
    // there is one: it must be marked as held, and the actor must point to the same chair.
    if (r1->spot->kind == QLatin1String("desk") && r1->spot->chair) {
        QVERIFY(r1->spot->chair->held);
        QVERIFY(r1->atDesk);
        QCOMPARE(r1->chair, r1->spot->chair);
    }
    if (r1->spot->kind == QLatin1String("desk") || r1->spot->kind == QLatin1String("saasdesk")) {
        QCOMPARE(r1->pose, QStringLiteral("type"));
        if (r1->spot->monitor)
            QCOMPARE(r1->spot->monitor->state, QStringLiteral("task"));
    }

    // A move asked while riding waits for the step out; a build stepping out gets its slot.
    Stage e;
    // An answer with an idle machine comes first, so that b42 in the second one counts as new and
    // rides in by elevator instead of appearing at its bench.
    e.v3->apply(answer(R"({"builds":{"available":true,"machines":[{"key":"m","running":[]}]}})"));
    e.v3->apply(answer(
        R"({"builds":{"available":true,"machines":[{"key":"m","running":[{"key":"b42"}]}]}})"));
    const std::shared_ptr<OActor> b42 = e.actor(QStringLiteral("b42"));
    QVERIFY(b42);
    QVERIFY(b42->inElevator);
    // The bench asked for is parked here during the ride. After 60 s, enough for ride and walk, it
    // must have been used up, with the actor on the bench's first tile.
    QVERIFY(b42->v3Actor->pending.has_value());
    const OSpotRef bench = e.v3->benches[0].spots[0];
    e.until(60);
    QVERIFY(!b42->v3Actor->pending);
    QCOMPARE(b42->v3Actor->slot, QStringLiteral("build:%1:%2").arg(bench->tx).arg(bench->ty));
    QCOMPARE(tileOf(*b42), QStringLiteral("%1:%2").arg(bench->tx).arg(bench->ty));
    QCOMPARE(b42->pose, QStringLiteral("type"));
}

void TestOfficeV3::waitingOrder()
{
    Stage s;
    // Queued tasks come before paused ones whatever their numbers: p has position 1 and still ends
    // last. Among the queued, one with a position precedes one without. The running task and the
    // stray 7 aren't waiting at all.
    s.v3->vps = parseMap(R"({"tasks":[{"key":"p","state":"paused","queue_pos":1},
        {"key":"q2","state":"queue","queue_pos":2},{"key":"run","state":"running"},
        {"key":"qn","state":"queue"}, 7]})");
    QStringList order;
    for (const kjson::Object &task : s.v3->_waiting())
        order.append(kjson::str(kjson::at(task, "key")));
    QCOMPARE(order, QStringList({"q2", "qn", "p"}));
}

void TestOfficeV3::buildFarm()
{
    Stage s;
    // The first answer: everything at its place at once, nothing announced.
    s.v3->apply(fixture("v3-1.json"));
    QCOMPARE(s.feed, QStringList());
    const OV3Actor &b1 = s.rec(QStringLiteral("ba1b2c3"));
    QCOMPARE(b1.kind, QStringLiteral("build"));
    // A slot text joins the purpose and the tile: build:1:42 is the first spot of bench 0, the
    // emulator below gets the next spot of the same bench, and queue:8:36 is the head of the
    // corridor line.
    QCOMPARE(b1.slot, QStringLiteral("build:1:42"));
    const std::shared_ptr<OActor> builder = s.actor(QStringLiteral("ba1b2c3"));
    QCOMPARE(tileOf(*builder), QStringLiteral("1:42"));
    QCOMPARE(builder->pose, QStringLiteral("type"));
    QCOMPARE(builder->color, QStringLiteral("#ff9f43"));
    QCOMPARE(builder->name, QStringLiteral("web-shop"));
    QCOMPARE(kjson::str(kjson::at(b1.data, "mlabel")), QStringLiteral("Mac mini 1"));
    QCOMPARE(s.rec(QStringLiteral("e77d1e0")).slot, QStringLiteral("emu:2:42"));
    QCOMPARE(s.actor(QStringLiteral("e77d1e0"))->color, QStringLiteral("#7dd3fc"));
    QCOMPARE(s.rec(QStringLiteral("q100001")).slot, QStringLiteral("queue:8:36"));
    QCOMPARE(s.rec(QStringLiteral("q100002")).pos, 2);
    QCOMPARE(s.rec(QStringLiteral("qe20001")).kind, QStringLiteral("qemu"));
    QCOMPARE(s.rec(QStringLiteral("qe20001")).pos, 3);
    QVERIFY(s.actor(QStringLiteral("ba1b2c3"))->sprite->startsWith(QLatin1String("bd")));
    QVERIFY(s.actor(QStringLiteral("qe20001"))->sprite->startsWith(QLatin1String("em")));
    // Machines take the benches in the order of the answer, so the two in this fixture leave the
    // third bench without one.
    QCOMPARE(*s.v3->benches[1].machine->find("key")->value().if_string(), "linux-1");
    QVERIFY(!s.v3->benches[2].machine);
    // Outside the full view the builder's text and four characters of the key.
    s.v3->view = QStringLiteral("tv");
    // The key's first character is skipped and the next four are put in upper case: ba1b2c3 gives
    // A1B2 and a1b2c3 gives 1B2C.
    QCOMPARE(s.v3->_bShort(b1.data, QStringLiteral("build")), QStringLiteral("ov3_b_builder A1B2"));
    QCOMPARE(s.v3->_bName(parseMap(R"({"key":"a1b2c3"})"), QStringLiteral("emu")),
             QStringLiteral("ov3_b_emu_actor 1B2C"));
    s.v3->view = QStringLiteral("full");
    // The short name is the part before the colon, as in "web-shop" for "web-shop: release 4.2".
    // Without a colon the text is cut to 22 characters, and with a single letter before the colon,
    // as in "x: y", the name stays whole.
    QCOMPARE(s.v3->_bShort(parseMap(R"({"name":"a name without a colon that runs on and on"})"),
                           QStringLiteral("build")),
             QStringLiteral("a name without a colon"));
    QCOMPARE(s.v3->_bShort(parseMap(R"({"name":"x: y"})"), QStringLiteral("build")),
             QStringLiteral("x: y"));

    // Not available: nothing moves, even for jobs that are gone.
    s.v3->apply(answer(R"({"view":"full","builds":{"available":false}})"));
    QVERIFY(!s.rec(QStringLiteral("ba1b2c3")).leaving);
    QVERIFY(s.v3->benches[1].machine);

    // Four running and an emulator on one machine: the first three builds; a key also queued
    // shows once, at the bench; ten queued over eight places: eight, the ninth when the line
    // moves; a queued entry without pos at index 2 is number 3.
    Stage f;
    f.v3->apply(answer(R"({"view":"full","builds":{"available":true,
        "machines":[{"key":"m1","running":[{"key":"r1"},{"key":"r2"},{"key":"r3"},{"key":"r4"}],
                     "emulators":[{"key":"em1"}]}],
        "queues":{"build":[{"key":"r2"},{"key":"k1","pos":1},{"key":"k2"},{"key":"k3"},{"key":"k4"},
                           {"key":"k5"},{"key":"k6"},{"key":"k7"},{"key":"k8"},{"key":"k9"}]}}})"));
    QVERIFY(f.actor(QStringLiteral("r3")) && !f.actor(QStringLiteral("r4")) &&
            !f.actor(QStringLiteral("em1")));
    QCOMPARE(f.rec(QStringLiteral("r2")).kind, QStringLiteral("build"));
    // k2 carries no pos and sits at index 2 of the list, which still counts r2 although r2 is
    // shown elsewhere: 2 + 1 = 3.
    QCOMPARE(f.rec(QStringLiteral("k2")).pos, 3);
    // r2 uses up one of the eight entries considered, even though it stands at its bench. That
    // makes k7 the last one to appear and leaves k8 for a later answer.
    QVERIFY(f.actor(QStringLiteral("k7")) && !f.actor(QStringLiteral("k8")));
    f.until(1);
    f.v3->apply(answer(R"({"view":"full","builds":{"available":true,
        "machines":[{"key":"m1","running":[{"key":"r1"},{"key":"r2"},{"key":"r3"}]}],
        "queues":{"build":[{"key":"k1","pos":1},{"key":"k2"},{"key":"k3"},{"key":"k4"},
                           {"key":"k5"},{"key":"k6"},{"key":"k7"},{"key":"k8"},{"key":"k9"}]}}})"));
    QVERIFY(f.actor(QStringLiteral("k8")));
    QVERIFY(!f.actor(QStringLiteral("k9")));
    // With r2 out of the list, k1 heads the line at 8:36 and k2 comes next at 7:36. k8 is now the
    // eighth entry and gets a place.
    QCOMPARE(f.rec(QStringLiteral("k2")).slot, QStringLiteral("queue:7:36"));
    // A queued job moving to a bench drops its "#" bubble and walks there.
    f.until(2);
    QCOMPARE(f.actor(QStringLiteral("k1"))->bubble.value_or(QString()), QStringLiteral("#1"));
    f.v3->apply(answer(R"({"view":"full","builds":{"available":true,
        "machines":[{"key":"m1","running":[{"key":"r1"},{"key":"k1"}]}]}})"));
    QVERIFY(!f.actor(QStringLiteral("k1"))->bubble);
    // k1 is second among the running jobs of the first machine, hence the second spot of bench 0.
    QCOMPARE(f.rec(QStringLiteral("k1")).slot, QStringLiteral("build:2:42"));
    QCOMPARE(f.actor(QStringLiteral("k1"))->state, QStringLiteral("walking"));
    // Jobs gone without a recent entry leave at once and say nothing.
    QVERIFY(f.rec(QStringLiteral("r2")).leaving);
    QCOMPARE(f.feed, QStringList());
}

void TestOfficeV3::buildResults()
{
    Stage s;
    s.v3->apply(fixture("v3-1.json"));
    s.until(20);
    const std::shared_ptr<OActor> ok = s.actor(QStringLiteral("ba1b2c3"));
    const std::shared_ptr<OActor> bad = s.actor(QStringLiteral("bc9d8e7"));
    // Counts the red exclamation marks present in the simulation right now. It is called just
    // before and just after the answer with no frame in between, so the difference comes from the
    // answer alone.
    const auto notes = [&] {
        int n = 0;
        for (const OParticle &particle : s.sim->particles)
            n +=
                particle.text == QStringLiteral("!") && particle.color == QStringLiteral("#ff6b5a");
        return n;
    };
    const int before = notes();
    s.v3->apply(fixture("v3-2.json"));
    // The success: done bubble, a cheer of 2.6 s, 60 confetti, one line, away after 2.6 s.
    QCOMPARE(ok->bubble.value_or(QString()), QStringLiteral("ov3_b_done"));
    QCOMPARE(ok->bubbleTone, QStringLiteral("ok"));
    // An exact comparison of doubles works here because no frame runs between the answer and the
    // check, so both sides add 2.6 to the same time.
    QCOMPARE(ok->v3Actor->cheerUntil, s.now() + 2.6);
    QCOMPARE(confettiOf(s.confetti, 60), 1);
    QCOMPARE(s.feedWith(QStringLiteral("ov3_feed_build_done(name=web-shop: release 4.2,r=)")), 1);
    // The failure: the reason's text, red, 20 s bubble, one "!", away after 15 s.
    QCOMPARE(s.feedWith(QStringLiteral(
                 "ov3_feed_build_fail(name=velmail: android 2.8,r=ov3_reason_timeout)")),
             1);
    QCOMPARE(bad->color, QStringLiteral("#ff6b5a"));
    QCOMPARE(bad->bubble.value_or(QString()), QStringLiteral("ov3_b_failed"));
    QCOMPARE(bad->bubbleUntil, s.now() + 20);
    // One "!" for the failed build and one for the failed task of the same answer.
    QCOMPARE(notes(), before + 2);
    // The queued job now at a bench, the old recent entry never announced.
    QCOMPARE(s.rec(QStringLiteral("q100001")).kind, QStringLiteral("build"));
    QCOMPARE(s.feedWith(QStringLiteral("ov3_feed_build_done(name=velmail: ios 2.7")), 0);
    // The same entries again: nothing more.
    const int lines = int(s.feed.size());
    // A result is remembered by its key together with its end time, so the same list of recent
    // jobs adds no second line.
    s.v3->apply(fixture("v3-2.json"));
    QCOMPARE(int(s.feed.size()), lines);

    // The departures are bracketed by a tenth of a second on either side: 2.5 and 2.7 s around the
    // 2.6 s of the success, 14.9 and 15.1 s around the 15 s of the failure.
    const double t0 = s.now();
    s.until(t0 + 2.5);
    QVERIFY(ok->intent->kind != QLatin1String("leaving"));
    s.until(t0 + 2.7);
    QCOMPARE(ok->intent->kind, QStringLiteral("leaving"));
    s.until(t0 + 14.9);
    QVERIFY(bad->intent->kind != QLatin1String("leaving"));
    s.until(t0 + 15.1);
    QCOMPARE(bad->intent->kind, QStringLiteral("leaving"));

    // A recent entry whose job never had an actor writes its line once.
    Stage r;
    // An answer without jobs goes first, because the opening answer announces nothing and would
    // swallow the result this case is about.
    r.v3->apply(answer(R"({"view":"full","builds":{"available":true}})"));
    r.v3->apply(answer(
        R"({"view":"full","builds":{"available":true,"recent":[{"key":"zz","ended":"t","ok":false}]}})"));
    r.v3->apply(answer(
        R"({"view":"full","builds":{"available":true,"recent":[{"key":"zz","ended":"t","ok":false}]}})"));
    // The two-letter key is too short to lose its first character, so it shows whole as ZZ. The
    // part after "r=" is empty because the entry gives no reason.
    QCOMPARE(r.feed, QStringList({"ov3_feed_build_fail(name=ov3_b_builder ZZ,r=)"}));

    // A build started later is announced once, even when its key starts again.
    r.v3->apply(answer(
        R"({"view":"full","builds":{"available":true,"machines":[{"key":"m","running":[{"key":"nb","name":"n: 1"}]}]}})"));
    r.v3->apply(answer(
        R"({"view":"full","builds":{"available":true,"machines":[{"key":"m","running":[{"key":"nb","name":"n: 1"}]}]}})"));
    QCOMPARE(r.feedWith(QStringLiteral("ov3_feed_build_start(name=n: 1")), 1);
    QCOMPARE(r.feedColors.last(), QStringLiteral("#ff9f43"));
}

void TestOfficeV3::tasks()
{
    Stage s;
    s.v3->apply(fixture("v3-1.json"));
    QCOMPARE(s.feed, QStringList());
    const std::shared_ptr<OActor> banner = s.actor(QStringLiteral("t7f3a21"));
    // A running task's slot names its room, while a waiting one's carries its index in the waiting
    // order, where queued comes before paused. A changed slot text is how the tests recognise that
    // an actor was sent elsewhere.
    QCOMPARE(banner->v3Actor->slot, QStringLiteral("run:saas:web_shop"));
    QCOMPARE(banner->spot->room->key, QStringLiteral("saas:web_shop"));
    QCOMPARE(banner->color, QStringLiteral("#ff9f43"));
    QCOMPARE(banner->name, QStringLiteral("Banner da Web Shop"));
    QVERIFY(banner->sprite->startsWith(QLatin1String("tk")));
    const std::shared_ptr<OActor> queued = s.actor(QStringLiteral("t8c4e02"));
    QCOMPARE(queued->v3Actor->slot, QStringLiteral("wait:0"));
    QCOMPARE(queued->color, QStringLiteral("#8fd6ff"));
    const std::shared_ptr<OActor> paused = s.actor(QStringLiteral("t91bd55"));
    QCOMPARE(paused->v3Actor->slot, QStringLiteral("wait:1"));
    QCOMPARE(paused->color, QStringLiteral("#ff6b5a"));
    QCOMPARE(queued->spot->room->key, QStringLiteral("hub"));
    s.until(1);
    QCOMPARE(paused->bubble.value_or(QString()), QStringLiteral("⌛ ov3_phase_paused"));
    QCOMPARE(paused->bubbleTone, QStringLiteral("alert"));
    QCOMPARE(queued->bubble.value_or(QString()), QStringLiteral("#1"));

    // The running task whose room stays put does not move.
    const OSpot *desk = banner->spot;
    s.v3->apply(fixture("v3-1.json"));
    // Compares the spot's address and not just its room, since another desk in the same room would
    // also count as a move.
    QCOMPARE(banner->spot.get(), desk);
    QCOMPARE(banner->state, QStringLiteral("arrived"));

    // A queued task starts: "▶" and the reading text for 3 s, then walks to its room.
    kjson::Object next = fixture("v3-1.json");
    // This reference points into next, so the edits below change the very answer that is applied
    // afterwards. Entry 1 is the queued t8c4e02.
    kjson::Array &list = next["vps"].as_object()["tasks"].as_array();
    list[1].as_object()["state"] = "running";
    list.push_back(kjson::parse(R"({"key":"a1b2c3","state":"queue"})")->get_object());
    s.v3->view = QStringLiteral("full");
    s.v3->apply(next);
    QCOMPARE(queued->bubble.value_or(QString()), QStringLiteral("▶ ov3_phase_reading"));
    QCOMPARE(queued->bubbleUntil, s.now() + 3);
    QCOMPARE(queued->v3Actor->slot, QStringLiteral("run:saas:velmail"));
    QCOMPARE(queued->state, QStringLiteral("walking"));
    // The new task rides in and is announced once.
    const std::shared_ptr<OActor> fresh = s.actor(QStringLiteral("a1b2c3"));
    QVERIFY(fresh && fresh->inElevator);
    // A placeholder for the time of the ride: the actor gets a proper waiting slot only after
    // stepping out, as the check at 45 s shows.
    QCOMPARE(fresh->v3Actor->slot, QStringLiteral("arriving"));
    // The entry has neither a short name nor a name, so even the full view falls back to the team
    // name built from the key.
    QCOMPARE(s.feed, QStringList({"ov3_feed_start(name=ov3_team_name(k=1B2C),r=)"}));
    s.v3->apply(next);
    QCOMPARE(int(s.feed.size()), 1);
    s.until(45);
    QVERIFY(fresh->visible);
    QCOMPARE(fresh->state, QStringLiteral("arrived"));
    QVERIFY(fresh->spot);
    QCOMPARE(fresh->spot->room->key, QStringLiteral("hub"));
    QVERIFY(fresh->v3Actor->slot.startsWith(QLatin1String("wait:")));
    // The short name only in the full view.
    QCOMPARE(s.v3->displayName(parseMap(R"({"key":"a1b2c3","short":"S"})")), QStringLiteral("S"));
    s.v3->view = QStringLiteral("tv");
    QCOMPARE(s.v3->displayName(parseMap(R"({"key":"a1b2c3","short":"S"})")),
             QStringLiteral("ov3_team_name(k=1B2C)"));
    QCOMPARE(s.v3->displayName(parseMap(R"({"key":"abc"})")),
             QStringLiteral("ov3_team_name(k=ABC)"));

    // "quota" is red and waits in the hub.
    QCOMPARE(OV3Layer::phaseColor(parseMap(R"({"state":"quota"})")), QStringLiteral("#ff6b5a"));
    QCOMPARE(OV3Layer::phaseColor(parseMap(R"({"state":"running"})")), QStringLiteral("#ffd166"));
    QCOMPARE(s.v3->_targetFor(parseMap(R"({"state":"quota"})"), 4),
             std::pair(QStringLiteral("wait:4"), QStringLiteral("hub")));

    // Not available: nothing moves, but removed actors are forgotten.
    const std::shared_ptr<OActor> gone = s.actor(QStringLiteral("t91bd55"));
    s.sim->_removeActor(*gone);
    // The actor was taken out of the simulation without the layer's doing, and the next answer
    // clears it from the layer's map even though its block is not available. The other tasks are
    // left as they are.
    s.v3->apply(answer(R"({"vps":{"available":false}})"));
    QVERIFY(!s.actor(QStringLiteral("t91bd55")));
    QVERIFY(!s.rec(QStringLiteral("t7f3a21")).leaving);
}

void TestOfficeV3::taskEnds()
{
    Stage s;
    s.v3->apply(fixture("v3-1.json"));
    s.until(20);
    const std::shared_ptr<OActor> done = s.actor(QStringLiteral("t7f3a21"));
    const std::shared_ptr<OActor> failed = s.actor(QStringLiteral("t91bd55"));
    s.v3->apply(fixture("v3-2.json"));
    QCOMPARE(done->bubble.value_or(QString()), QStringLiteral("ov3_done"));
    // The desk is given up the moment the task ends, not when the figure walks off later.
    QVERIFY(!done->atDesk);
    QCOMPARE(confettiOf(s.confetti, 70), 1);
    QCOMPARE(s.feedWith(QStringLiteral("ov3_feed_done(name=Banner da Web Shop,r=)")), 1);
    QCOMPARE(failed->bubble.value_or(QString()), QStringLiteral("ov3_fail(r=ov3_reason_error)"));
    QCOMPARE(failed->bubbleUntil, s.now() + 30);
    QCOMPARE(failed->color, QStringLiteral("#ff6b5a"));
    QCOMPARE(s.feedWith(QStringLiteral("ov3_feed_fail(name=Relatório mensal,r=)")), 1);
    QCOMPARE(s.v3->statusLine(*failed), QStringLiteral("ov3_fail(r=ov3_reason_error)"));
    QCOMPARE(s.v3->statusLine(*done), QStringLiteral("ov3_done"));
    const double t0 = s.now();
    s.until(t0 + 2.7);
    QCOMPARE(done->intent->kind, QStringLiteral("leaving"));
    // The failed task leaves 25 s after reaching the last floor place, not after failing.
    const OSpotRef last = s.v3->_waitSpots().second.back();
    double reached = -1;
    // Steps frame by frame because the arrival time depends on the path walked. The 60 s limit
    // ends the loop if the actor never gets there, and reached then stays at -1, which the next
    // check reports.
    while (reached < 0 && s.now() < t0 + 60) {
        s.step();
        if (failed->state == QLatin1String("arrived") && failed->spot.get() == last.get())
            reached = s.now();
    }
    QVERIFY(reached > t0);
    QCOMPARE(failed->pose, QStringLiteral("stand"));
    s.until(reached + 24.9);
    QVERIFY(failed->intent->kind != QLatin1String("leaving"));
    s.until(reached + 25.1);
    QCOMPARE(failed->intent->kind, QStringLiteral("leaving"));

    // One back while walking out stays.
    Stage b;
    b.v3->apply(fixture("v3-1.json"));
    b.until(5);
    b.v3->apply(fixture("v3-2.json"));
    const std::shared_ptr<OActor> back = b.actor(QStringLiteral("t91bd55"));
    b.until(10);
    // The third answer lists the failed task again, which clears its leaving flag and its bubble.
    // The departure planned for it must not happen either, so it is looked for once more at 70 s,
    // far beyond the waiting time of a failed task.
    b.v3->apply(fixture("v3-3.json"));
    QVERIFY(!back->v3Actor->leaving);
    QCOMPARE(back->bubble, std::optional<QString>());
    b.until(70);
    QVERIFY(b.inSim(back));
    QCOMPARE(back->v3Actor->slot, QStringLiteral("wait:0"));
    // One back after the simulation removed it is made anew.
    const std::shared_ptr<OActor> old = b.actor(QStringLiteral("t8c4e02"));
    b.sim->_removeActor(*old);
    b.v3->apply(fixture("v3-3.json"));
    const std::shared_ptr<OActor> renewed = b.actor(QStringLiteral("t8c4e02"));
    // The pointer held in old keeps the removed actor alive, so a new one can't be given the same
    // address and the comparison really tells two objects apart.
    QVERIFY(renewed && renewed.get() != old.get());
}

void TestOfficeV3::reception()
{
    Stage s;
    s.v3->apply(answer(R"({"view":"full","reception":{"available":true,
        "serving":[{"key":"c1","first":"Aiko"}],
        "waiting":[{"key":"c2","pos":1},{"key":"c3"}],"totals":{"waiting":2}},
        "fronts":{"available":true,"flash":[{"key":"f1","room":"saas:web_shop","product":"Web Shop","amount":10}]}})"));
    const std::shared_ptr<OActor> c1 = s.actor(QStringLiteral("c1"));
    QCOMPARE(tileOf(*c1), QStringLiteral("70:10"));
    QVERIFY(c1->v3Actor->serving);
    QCOMPARE(c1->name, QStringLiteral("Aiko"));
    QCOMPARE(c1->color, QStringLiteral("#5af27a"));
    const std::shared_ptr<OActor> c2 = s.actor(QStringLiteral("c2"));
    QCOMPARE(c2->spot.get(), s.v3->sofaSpots[0].get());
    QCOMPARE(c2->pose, QStringLiteral("sit"));
    // c3 carries no pos, so its number comes from its index in the waiting list: 1 + 1 = 2.
    QCOMPARE(s.rec(QStringLiteral("c3")).pos, 2);
    // The opening answer is silent: the attendant calls nobody, no line is written, and flash f1
    // is only remembered as seen.
    QVERIFY(!(*s.v3->attendants.find(35))->bubble);
    QCOMPARE(s.feed, QStringList());
    QCOMPARE(s.flashes, QStringList());
    s.until(1);

    // c2 is called to the counter; waiting grows from 2 to 3: one line; a new flash plays once.
    s.v3->apply(answer(R"({"view":"full","reception":{"available":true,
        "serving":[{"key":"c1"},{"key":"c2"}],
        "waiting":[{"key":"c3"},{"key":"c4"},{"key":"c5"}],"totals":{"waiting":3}},
        "fronts":{"available":true,"flash":[{"key":"f1","room":"saas:web_shop"},
                                            {"key":"f2","room":"nowhere","product":"VelMail","amount":5}]}})"));
    QCOMPARE(c2->v3Actor->slot, QStringLiteral("69:10"));
    QCOMPARE(c2->state, QStringLiteral("walking"));
    const std::shared_ptr<OActor> caller = *s.v3->attendants.find(35);
    QCOMPARE(caller->bubble.value_or(QString()), QStringLiteral("ov3_recep_call"));
    QCOMPARE(caller->bubbleUntil, s.now() + 4);
    QCOMPARE(s.feed, QStringList({"ov3_feed_recep(n=3)"}));
    QCOMPARE(s.feedColors, QStringList({"#8fd6ff"}));
    // The unknown room "nowhere" is replaced by dept:15. f1 is missing here because it was already
    // known from the first answer.
    QCOMPARE(s.flashes, QStringList({"dept:15/VelMail/5"}));
    // Waiting falls from 3 to 2, and only a rise writes a line, so the feed stays at one entry. f2
    // comes a second time and isn't played again.
    s.v3->apply(answer(R"({"view":"full","reception":{"available":true,
        "serving":[{"key":"c1"},{"key":"c2"}],"waiting":[{"key":"c3"},{"key":"c4"}],"totals":{"waiting":2}},
        "fronts":{"available":true,"flash":[{"key":"f2"}]}})"));
    QCOMPARE(int(s.feed.size()), 1);
    QCOMPARE(s.flashes.size(), 1);

    // Not available: nothing changes, the last total stays.
    s.v3->apply(answer(R"({"reception":{"available":false,"totals":{"waiting":9}}})"));
    // The 9 of an unavailable block must not be taken over, because this number is what the next
    // total is compared with to detect a rise.
    QCOMPARE(s.v3->lastWaiting, 2);
    QVERIFY(!s.rec(QStringLiteral("c4")).leaving);

    // More waiting than sofas and queue places: only as many as places.
    Stage m;
    QString many = QStringLiteral(R"({"reception":{"available":true,"waiting":[)");
    // Forty clients prove the limit only while the world has fewer sofas and queue places than
    // that.
    for (int i = 0; i < 40; ++i)
        many += QStringLiteral(R"({"key":"w%1"},)").arg(i);
    // Drops the comma after the last entry, which JSON doesn't allow.
    many.chop(1);
    many += QStringLiteral("]}}");
    m.v3->apply(kjson::parse(many.toUtf8())->get_object());
    int clients = 0;
    for (const auto &[key, a] : m.v3->actors)
        clients += a->v3Actor->kind == QLatin1String("rclient") ? 1 : 0;
    QCOMPARE(clients, int(m.v3->sofaSpots.size() + m.v3->queueSpots.size()));

    // Client names outside the full view.
    s.v3->view = QStringLiteral("tv");
    // The given first name is ignored outside the full view, and the text uses the four characters
    // after the first one of the key: c123456 becomes 1234.
    QCOMPARE(s.v3->clientName(parseMap(R"({"key":"c123456","first":"Aiko"})")),
             QStringLiteral("ov3_recep_team_name(k=1234)"));
    QCOMPARE(s.v3->clientName(parseMap(R"({"key":"abc"})")),
             QStringLiteral("ov3_recep_team_name(k=ABC)"));
}

void TestOfficeV3::receptionLeaving()
{
    Stage s;
    const char *both = R"({"reception":{"available":true,"waiting":[{"key":"c1"},{"key":"c2"}]}})";
    const char *one = R"({"reception":{"available":true,"waiting":[{"key":"c1"}]}})";
    s.v3->apply(answer(both));
    s.until(1);
    const std::shared_ptr<OActor> c2 = s.actor(QStringLiteral("c2"));
    s.v3->apply(answer(one));
    QVERIFY(c2->v3Actor->leaving);
    QCOMPARE(c2->bubble.value_or(QString()), QStringLiteral("👋"));
    QCOMPARE(c2->bubbleUntil, s.now() + 3);
    const double t0 = s.now();
    // The walk out begins with the 1.2 s timer and not with the answer itself, so there is no
    // leaving intent at 1.1 s and there is one at 1.3 s. The intent may still be null at the first
    // check, hence the test for it.
    s.until(t0 + 1.1);
    QVERIFY(!c2->intent || c2->intent->kind != QLatin1String("leaving"));
    s.until(t0 + 1.3);
    QCOMPARE(c2->intent->kind, QStringLiteral("leaving"));

    // Back within the 1.2 s: walks to its new place and never leaves.
    Stage b;
    b.v3->apply(answer(both));
    b.until(1);
    const std::shared_ptr<OActor> c = b.actor(QStringLiteral("c2"));
    b.v3->apply(answer(one));
    // Half a second into the goodbye, before its 1.2 s are over. The next answer also puts c2
    // ahead of c1, so it has to take sofa 0, which was c1's.
    b.until(1.5);
    b.v3->apply(
        answer(R"({"reception":{"available":true,"waiting":[{"key":"c2"},{"key":"c1"}]}})"));
    QVERIFY(!c->v3Actor->leaving);
    b.until(30);
    QVERIFY(b.inSim(c));
    QCOMPARE(c->spot.get(), b.v3->sofaSpots[0].get());
}

void TestOfficeV3::presencePlanRules()
{
    const auto people = [](const char *json) {
        QList<kjson::Object> out;
        const std::optional<kjson::Value> parsed = kjson::parse(QByteArray(json));
        for (const kjson::Value &v : parsed->get_array())
            out.append(v.get_object());
        return out;
    };
    const QList<kjson::Object> rooms = people(R"([{"key":"A","floor":2},{"key":"B","floor":2},
        {"key":"C","available":false,"floor":2}])");
    // Weights 60 and 30: 60 slots in A, then 30 in B, in turn.
    const QList<kjson::Object> one =
        people(R"([{"key":"u","rooms":[{"key":"A","weight":60},{"key":"B","weight":30}]}])");
    // Plan slots last 12 s, and the user's hash shifts its place in the cycle of 60 + 30 = 90
    // slots. Beginning at slot 90 − hash mod 90 cancels the shift: a remainder of 20 gives slot
    // 70, and 70 + 20 = 90 is the start of a cycle, so the sequence opens with room A.
    const qint64 start = 12 * (90 - qint64(presenceHash(QStringLiteral("u")) % 90));
    QString seq;
    for (int slot = 0; slot < 90; ++slot)
        seq += presencePlan(one, rooms, start + 12 * slot).at(0).room;
    QCOMPARE(seq, QString(60, QLatin1Char('A')) + QString(30, QLatin1Char('B')));
    // 100 counts as 60; weight 0, missing and unavailable rooms are never chosen.
    const QList<kjson::Object> capped =
        people(R"([{"key":"u","rooms":[{"key":"A","weight":100},{"key":"B","weight":30},
                   {"key":"B","weight":0},{"key":"C","weight":50},{"key":"A"}]}])");
    // With 100 capped to 60 the cycle is 90 slots again and the loop covers it exactly once, so
    // the count equals the capped weight. Without the cap the cycle would be 130 slots long.
    int inA = 0;
    for (int slot = 0; slot < 90; ++slot)
        inA += presencePlan(capped, rooms, start + 12 * slot).at(0).room == QLatin1String("A");
    QCOMPARE(inA, 60);
    QVERIFY(presencePlan(
                people(R"([{"key":"z","rooms":[{"key":"C","weight":9},{"key":"A","weight":0}]}])"),
                rooms, 0)
                .empty());
    // The ninth user of a room and the 41st of a floor are left out in key order.
    QString nine = QStringLiteral("[");
    // Nine users with the keys u0 to u8, each with room A as the only choice, so no one can move
    // to another room when A is full.
    for (int i = 0; i < 9; ++i)
        nine += QStringLiteral(R"({"key":"u%1","rooms":[{"key":"A","weight":5}]},)").arg(i);
    nine.chop(1);
    nine += QLatin1Char(']');
    const std::vector<OPresencePlanEntry> plan =
        presencePlan(people(nine.toUtf8().constData()), rooms, 0);
    QCOMPARE(int(plan.size()), 8);
    QCOMPARE(kjson::str(kjson::at(plan.back().person, "key")), QStringLiteral("u7"));
    // The slot is the user's index within the room, from 0 to 7, and later selects the seat.
    QCOMPARE(plan.back().slot, 7);
    QList<kjson::Object> crowd;
    QList<kjson::Object> floorRooms;
    // Six rooms with eight people each put 48 on one floor. No room goes beyond its own cap of 8,
    // so only the floor's cap of 40 can leave anyone out.
    for (int r = 0; r < 6; ++r)
        floorRooms.append(
            parseMap(QStringLiteral(R"({"key":"R%1","floor":3})").arg(r).toUtf8().constData()));
    // Keys are padded to two digits so that text order equals number order; unpadded, p10 would
    // sort before p2 and the last key checked below would be a different one.
    for (int i = 0; i < 48; ++i) {
        crowd.append(parseMap(QStringLiteral(R"({"key":"p%1","rooms":[{"key":"R%2","weight":1}]})")
                                  .arg(i, 2, 10, QLatin1Char('0'))
                                  .arg(i / 8)
                                  .toUtf8()
                                  .constData()));
    }
    const std::vector<OPresencePlanEntry> full = presencePlan(crowd, floorRooms, 0);
    QCOMPARE(int(full.size()), 40);
    // p39 is the fortieth in key order, so the whole sixth room, p40 to p47, is left out.
    QCOMPARE(kjson::str(kjson::at(full.back().person, "key")), QStringLiteral("p39"));
}

void TestOfficeV3::presenceFigures()
{
    Stage s;
    // Staff from the demo roster so that twins exist.
    s.sim->applyData(fixture("live-1.json"));
    s.v3->apply(fixture("v3-1.json"));
    OPresenceLayer &p = *s.v3->presence;
    QVERIFY(!p.actors.empty());
    for (const auto &[key, figure] : p.actors) {
        QVERIFY(figure->id < 0);
        // Inverting a value of 31 bits gives -1 or less: hash 0 becomes -1 and hash 5 becomes -6.
        // Presence ids therefore can't meet the non-negative ids of tasks and builds.
        QCOMPARE(figure->id, ~int(presenceHash(key) & 0x7FFFFFFF));
        // The low three bits pick one of rc0 to rc7, so a user has the same sprite in each run.
        QCOMPARE(figure->sprite.value_or(QString()),
                 QStringLiteral("rc%1").arg(presenceHash(key) & 7U));
        const QString room = kjson::str(kjson::at(figure->data, "room"));
        QVERIFY(room == QLatin1String("saas:velmail") || room == QLatin1String("saas:web_shop"));
        if (figure->visible) {
            QCOMPARE(figure->spot->room->key, room);
            QCOMPARE(figure->state, QStringLiteral("arrived"));
        }
    }
    // The anonymous user's name; twins by actor_uid and by actor_key are hidden.
    if (std::shared_ptr<OActor> *anon = p.actors.find(QStringLiteral("u1008")))
        QCOMPARE((*anon)->name, QStringLiteral("ov3_p_user"));
    // One frame runs before the twins are read, so that the per-frame hiding and restoring has
    // been applied to them.
    s.step();
    const std::shared_ptr<OActor> maria = *s.sim->people.find(5);
    const std::shared_ptr<OActor> yuki = *s.sim->people.find(6);
    // The fixture's twins: u1012 names person 5 by actor_uid, u1013 person 6 by actor_key.
    QVERIFY(p.actors.find(QStringLiteral("u1012")) && p.actors.find(QStringLiteral("u1013")));
    QCOMPARE(maria->visible, !p.actors.find(QStringLiteral("u1012")));
    QCOMPARE(yuki->visible, !p.actors.find(QStringLiteral("u1013")));

    // Seats: an 8 × 8 room of walkable tiles has 8; users share seats from the start again.
    std::shared_ptr<OWorld> w = demoWorld();
    ORoom &box = w->rooms.emplace_back();
    box.key = QStringLiteral("box");
    box.x = 90;
    box.y = 20;
    box.w = 8;
    box.h = 8;
    w->roomByKey.insert(box.key, &box);
    // The accessor returns a const reference, and the cast lets the test mark the tiles of its two
    // extra rooms as walkable. This happens before the stage is made, so the seats are worked out
    // from the changed map.
    std::vector<std::uint8_t> &walk = const_cast<std::vector<std::uint8_t> &>(w->walk());
    for (int ty = box.y; ty < box.y + 8; ++ty) {
        for (int tx = box.x; tx < box.x + 8; ++tx)
            walk[std::size_t(w->idx(tx, ty))] = 1;
    }
    ORoom &tiny = w->rooms.emplace_back();
    tiny.key = QStringLiteral("tiny");
    tiny.x = 100;
    tiny.y = 20;
    tiny.w = 5;
    tiny.h = 6;
    w->roomByKey.insert(tiny.key, &tiny);
    for (int ty = tiny.y; ty < tiny.y + 6; ++ty) {
        for (int tx = tiny.x; tx < tiny.x + 5; ++tx)
            walk[std::size_t(w->idx(tx, ty))] = 1;
    }
    Stage b(w);
    // Two seats in the tiny room: its three users sit on seats 0, 1 and 0 again.
    b.v3->apply(answer(R"({"occupancy":{"at":1772413200,"rooms":[{"key":"tiny","available":true}],
        "people":[{"key":"a","rooms":[{"key":"tiny","weight":5}]},{"key":"b","rooms":[{"key":"tiny","weight":5}]},
                  {"key":"c","rooms":[{"key":"tiny","weight":5}]}]}})"));
    const std::vector<OSpotRef> &tinySeats = b.v3->presence->seats(QStringLiteral("tiny"));
    // The reference to the seat list is what the actors' spots are compared with by address: the
    // third user shares the very object of the first, not a copy on the same tile.
    QCOMPARE(int(tinySeats.size()), 2);
    QCOMPARE((*b.v3->presence->actors.find(QStringLiteral("a")))->spot.get(), tinySeats[0].get());
    QCOMPARE((*b.v3->presence->actors.find(QStringLiteral("b")))->spot.get(), tinySeats[1].get());
    QCOMPARE((*b.v3->presence->actors.find(QStringLiteral("c")))->spot.get(), tinySeats[0].get());
    const std::vector<OSpotRef> &seats = b.v3->presence->seats(QStringLiteral("box"));
    QCOMPARE(int(seats.size()), 8);
    // The room starts at 90:20, so the first seat is one column in and three rows down, and the
    // next seat follows three columns further, at 94.
    QCOMPARE(seats[0]->tx, 91);
    QCOMPARE(seats[0]->ty, 23);
    QCOMPARE(seats[1]->tx, 94);
    QCOMPARE(seats[0]->facing, QStringLiteral("down"));

    // A new user stands on its seat at once; a moved one walks and faces down; one leaving
    // the plan vanishes at once and its twin shows again in that tick.
    Stage m;
    m.sim->applyData(fixture("live-1.json"));
    // kBase divides by 12 without a remainder (147701100), so a plan slot begins exactly at frame
    // 0 and the next one 12 s later.
    const qint64 slot = kBase / 12;
    const QString key = QStringLiteral("mover");
    const qint64 h = presenceHash(key);
    // Choose a start at which the user's rotation is in room A for one slot, then B.
    auto occ = [&](qint64 at, bool withUser) {
        QString json = QStringLiteral(R"({"occupancy":{"at":%1,"rooms":[
            {"key":"saas:velmail","available":true},{"key":"saas:web_shop","available":true}],
            "people":[)")
                           .arg(at);
        if (withUser)
            json += QStringLiteral(
                R"({"key":"mover","actor_uid":5,"rooms":[{"key":"saas:velmail","weight":1},
                                                             {"key":"saas:web_shop","weight":1}]})");
        json += QStringLiteral("]}}");
        return kjson::parse(json.toUtf8())->get_object();
    };
    m.v3->apply(occ(kBase, true));
    const std::shared_ptr<OActor> mover = *m.v3->presence->actors.find(key);
    // Two rooms of weight 1 make a cycle of two slots, so the parity of hash plus slot decides
    // which room comes first.
    const QString firstRoom =
        (h + slot) % 2 == 0 ? QStringLiteral("saas:velmail") : QStringLiteral("saas:web_shop");
    QCOMPARE(kjson::str(kjson::at(mover->data, "room")), firstRoom);
    QCOMPARE(mover->state, QStringLiteral("arrived"));
    QCOMPARE(mover->pose, QStringLiteral("stand"));
    QVERIFY(mover->visible);
    // Passes the slot border at 12 s, so the user changes rooms by the clock alone, without a new
    // answer.
    m.until(12.5);
    QVERIFY(kjson::str(kjson::at(mover->data, "room")) != firstRoom);
    QCOMPARE(mover->state, QStringLiteral("walking"));
    m.until(60);
    QCOMPARE(mover->facing, QStringLiteral("down"));
    const std::shared_ptr<OActor> twin = *m.sim->people.find(5);
    QVERIFY(!twin->visible);
    // The time in this answer matches the stage's clock at 60 s, so it counts as fresh and the
    // figure vanishes because the user is missing, not because the data is old.
    m.v3->apply(occ(kBase + 60, false));
    QVERIFY(!m.inSim(mover));
    QVERIFY(twin->visible);

    // Data older than 180 s hides every figure; no "at" keeps them 180 s.
    Stage t;
    // The data is 170 s old on arrival. At 9 s its age is 179 s and the figure still shows; at 11
    // s it is 181 s, past the limit.
    t.v3->apply(occ(kBase - 170, true));
    const std::shared_ptr<OActor> shown = *t.v3->presence->actors.find(key);
    t.until(9);
    QVERIFY(shown->visible);
    t.until(11);
    QVERIFY(!shown->visible);
    // Old data hides the figure but leaves it in the simulation, so the same object can show again
    // with the next fresh answer.
    QVERIFY(t.inSim(shown));
    t.v3->apply(occ(kBase + 11, true));
    t.step();
    QVERIFY(shown->visible);
    Stage u;
    kjson::Object noAt = occ(kBase, true);
    // Without a time of its own the answer ages from the moment it was applied, here 0 s, so the
    // figure is still there at 170 s and gone at 182 s.
    noAt["occupancy"].as_object().erase("at");
    u.v3->apply(noAt);
    const std::shared_ptr<OActor> f = *u.v3->presence->actors.find(key);
    u.until(170);
    QVERIFY(f->visible);
    u.until(182);
    QVERIFY(!f->visible);
}

void TestOfficeV3::presenceCapAndSigns()
{
    Stage s;
    const ORoom *cafe = s.world->roomOf(QStringLiteral("cafe"));
    QVERIFY(cafe);
    std::vector<std::shared_ptr<OActor>> crowd;
    // Nine tasks are put into the cafe by hand, four to a row on tiles of their own. They don't
    // come from the presence layer, which shows that its cap covers actors made elsewhere.
    for (int i = 0; i < 9; ++i) {
        auto a = s.sim->makeTask(5000 + i, {}, QStringLiteral("tk0"));
        a->x = (cafe->x + 1 + i % 4) * 16 + 8;
        a->y = (cafe->y + 2 + i / 4) * 16 + 11;
        a->visible = true;
        a->state = QStringLiteral("arrived");
        crowd.push_back(a);
    }
    s.step();
    // Everybody else in the cafe counts too: the last of the nine is hidden this frame.
    QVERIFY(!crowd.back()->visible);
    QVERIFY(crowd.front()->visible);
    // At least one and not exactly one, since other figures may be in the cafe and count toward
    // the same cap.
    QVERIFY(s.v3->presence->overflow.value(QStringLiteral("cafe")) >= 1);
    QCOMPARE(s.v3->roomSuffix(*cafe),
             QStringLiteral("+%1").arg(s.v3->presence->overflow.value(QStringLiteral("cafe"))));
    QCOMPARE(capFault(*s.sim), QString());
    // The next frame starts from scratch: restore shows it, cap hides it again.
    s.v3->presence->restore();
    QVERIFY(crowd.back()->visible);

    // Presence signs: counts and the extra online users not shown; unavailable.
    Stage p;
    p.v3->apply(answer(R"({"occupancy":{"at":1772413200,"rooms":[
        {"key":"saas:velmail","available":true,"online":12,"today":30},
        {"key":"saas:web_shop","available":false},{"key":"saas:velcad","available":true}],"people":[]}})"));
    const ORoom &velmail = *p.world->roomOf(QStringLiteral("saas:velmail"));
    // The number of figures shown is set directly: 12 online minus 8 shown leaves the "+4" at the
    // end of the sign.
    p.v3->presence->shown.insert(QStringLiteral("saas:velmail"), 8);
    QCOMPARE(p.v3->roomSuffix(velmail), QStringLiteral("ov3_p_counts(d=30,n=12) +4"));
    QCOMPARE(p.v3->roomSuffix(*p.world->roomOf(QStringLiteral("saas:web_shop"))),
             QStringLiteral("ov3_p_unavailable"));
    QCOMPARE(p.v3->roomSuffix(*p.world->roomOf(QStringLiteral("saas:velcad"))),
             QStringLiteral("ov3_p_counts(d=—,n=—)"));
}

void TestOfficeV3::statusTexts()
{
    Stage s;
    // Returns an actor despite its name: one with a companion record but no place in the
    // simulation, since statusLine works from the kind, the data and the flags alone.
    const auto line = [&](const QString &kind, const char *json) {
        auto a = std::make_shared<OActor>(QStringLiteral("task"), 1, kjson::Object{});
        a->v3Actor = std::make_shared<OV3Actor>();
        a->v3Actor->kind = kind;
        a->v3Actor->data = parseMap(json);
        return a;
    };
    QCOMPARE(s.v3->statusLine(*line(QStringLiteral("task"), R"({"state":"queue"})")),
             QStringLiteral("ov3_queue_pos(n=?)"));
    QCOMPARE(s.v3->statusLine(
                 *line(QStringLiteral("task"),
                       R"({"state":"running","work":{"phase":"editing","project":"Web Shop"}})")),
             QStringLiteral("ov3_phase_editing · Web Shop"));
    QCOMPARE(s.v3->statusLine(*line(QStringLiteral("task"), R"({"state":"running"})")),
             QStringLiteral("ov3_phase_working"));
    auto failed = line(QStringLiteral("task"), R"({})");
    failed->v3Actor->leaving = true;
    // The reason is taken from the failure record, as the task's own data is empty here.
    failed->v3Actor->failure = parseMap(R"({"reason":"quota"})");
    QCOMPARE(s.v3->statusLine(*failed), QStringLiteral("ov3_fail(r=ov3_reason_quota)"));
    QCOMPARE(s.v3->statusLine(*line(QStringLiteral("build"), R"({})")),
             QStringLiteral("ov3_b_build · "));
    QCOMPARE(s.v3->statusLine(*line(QStringLiteral("emu"), R"({"mlabel":"Mac mini 1"})")),
             QStringLiteral("ov3_b_emu · Mac mini 1"));
    auto queued = line(QStringLiteral("qemu"), R"({})");
    queued->v3Actor->pos = 4;
    QCOMPARE(s.v3->statusLine(*queued), QStringLiteral("ov3_queue_pos(n=4)"));
    auto left = line(QStringLiteral("build"), R"({})");
    left->v3Actor->leaving = true;
    QCOMPARE(s.v3->statusLine(*left), QStringLiteral("ov3_b_done"));
    QCOMPARE(s.v3->statusLine(*line(QStringLiteral("ratt"), R"({"uid":35})")),
             QStringLiteral("ov3_recep_attendant"));
    // Waiting times by the wall clock.
    for (const auto &[waited, text] : std::vector<std::pair<qint64, QString>>{
             {59 * 60, "59min"}, {60 * 60, "1h00"}, {75 * 60 + 30, "1h15"}, {-90, "-2min"}}) {
        // No frame has run, so the clock stands at kBase and the waiting time is exactly the first
        // number. From 60 minutes on the text has hours and two-digit minutes, with seconds
        // dropped: 4530 s gives 1h15. A start 90 s in the future is -1.5 minutes and is rounded
        // down to -2.
        auto client =
            line(QStringLiteral("rclient"), QStringLiteral(R"({"since":%1,"product":"VelMail"})")
                                                .arg(kBase - waited)
                                                .toUtf8()
                                                .constData());
        client->v3Actor->pos = 2;
        QCOMPARE(s.v3->statusLine(*client),
                 QStringLiteral("ov3_recep_waiting(n=2) · ov3_recep_wait_for(m=%1) · VelMail")
                     .arg(text));
    }
    // With no start time the wait counts as 0 minutes, and a missing product takes its separator
    // with it. A build without a machine label, by contrast, keeps the separator at the end.
    QCOMPARE(s.v3->statusLine(*line(QStringLiteral("rclient"), R"({})")),
             QStringLiteral("ov3_recep_waiting(n=0) · ov3_recep_wait_for(m=0min)"));
    auto serving = line(QStringLiteral("rclient"), R"({"product":"VelCAD"})");
    serving->v3Actor->serving = true;
    QCOMPARE(s.v3->statusLine(*serving), QStringLiteral("ov3_recep_serving · VelCAD"));
    // An actor without companion has no line.
    QCOMPARE(s.v3->statusLine(OActor(QStringLiteral("person"), 3, {})), QString());

    // Signs: server only while available, hub only after the first apply while available.
    const ORoom &server = *s.world->roomOf(QStringLiteral("server"));
    const ORoom &hub = *s.world->roomOf(QStringLiteral("hub"));
    const ORoom &lobby = *s.world->roomOf(QStringLiteral("lobby"));
    // Assigned directly instead of through apply, so the block says available while no answer has
    // been applied yet; the hub's sign must stay empty in that state.
    s.v3->vps = parseMap(R"({"available":true})");
    QCOMPARE(s.v3->roomSuffix(hub), QString());
    QCOMPARE(s.v3->roomSuffix(server), QString());
    s.v3->apply(fixture("v3-1.json"));
    QCOMPARE(s.v3->roomSuffix(hub), QStringLiteral("ov3_sign_wait(q=1,t=4,u=1)"));
    QCOMPARE(s.v3->roomSuffix(server),
             QStringLiteral("ov3_sign_builds(bt=5,bu=2,et=1,eu=1,m=2,mt=2,qb=2,qe=1,t=6,u=3)"));
    QCOMPARE(s.v3->roomSuffix(lobby), QStringLiteral("ov3_recep_sign(s=2,w=15)"));
    s.v3->apply(answer(R"({"builds":{"available":false},"reception":{"available":false}})"));
    QCOMPARE(s.v3->roomSuffix(server), QString());
    QCOMPARE(s.v3->receptionSign(), QString());
}

void TestOfficeV3::totalsAndRacks()
{
    Stage s;
    const std::map<QString, qint64> zero = s.v3->buildTotals();
    QCOMPARE(int(zero.size()), 10);
    // All ten names are present before the first answer, so a sign can be filled in without
    // checking for gaps.
    for (const auto &[key, n] : zero)
        QCOMPARE(n, qint64(0));
    // -1 stands for a bench that has no machine.
    QCOMPARE(s.v3->rackState(*s.v3->benches[0].racks[0]), std::optional<double>(-1.0));
    s.v3->apply(answer(R"({"builds":{"available":true,"machines":[
        {"key":"a","online":true,"build":{"used":3,"total":4},"emu":{"used":1,"total":0}},
        {"key":"b","online":true},
        {"key":"c","online":false,"build":{"used":1,"total":1}},
        {"key":"d","online":true,"build":{"used":1,"total":4}}]}})"));
    // A rack shows its machine's load, with two markers below zero: -1 as above and -2 for a
    // machine that is offline. b is online but sends no figures and counts as idle at 0, while d
    // uses one of four places and gives 0.25. The racks of a bench share its machine, so any index
    // will do.
    QCOMPARE(s.v3->rackState(*s.v3->benches[0].racks[1]), std::optional<double>(1.0));
    QCOMPARE(s.v3->rackState(*s.v3->benches[1].racks[0]), std::optional<double>(0.0));
    QCOMPARE(s.v3->rackState(*s.v3->benches[2].racks[2]), std::optional<double>(-2.0));
    QCOMPARE(s.v3->rackState(*s.v3->benches[3].racks[0]), std::optional<double>(0.25));
    OObj elsewhere;
    // An object that isn't one of the bench racks gets no value, which differs from 0, the value
    // of an idle machine.
    QCOMPARE(s.v3->rackState(elsewhere), std::optional<double>());
    // The benches keep their machines while later blocks are not available.
    s.v3->apply(answer(R"({"builds":{"available":false}})"));
    QCOMPARE(s.v3->rackState(*s.v3->benches[2].racks[0]), std::optional<double>(-2.0));
    const OV3Layer::VpsCounts none = s.v3->vpsCounts();
    QCOMPARE(none.queued + none.total + none.used, 0);
}

void TestOfficeV3::hostileValues()
{
    // Values of the wrong kind in what is painted count as missing; nothing throws.
    Stage s;
    // The blocks are assigned directly because apply would stop at a wrong container such as a
    // list for the reception's totals. This part is about the code that reads them for painting,
    // which must cope on its own.
    s.v3->vps = parseMap(R"({"available":true,"tasks":"x","slots":[1]})");
    s.v3->builds = parseMap(R"({"available":true,"totals":[1,2]})");
    s.v3->reception = parseMap(R"({"available":true,"totals":"many"})");
    s.v3->loaded = true;
    const OV3Layer::VpsCounts counts = s.v3->vpsCounts();
    QCOMPARE(counts.queued + counts.used + counts.total, 0);
    for (const auto &[key, n] : s.v3->buildTotals())
        QCOMPARE(n, qint64(0));
    QCOMPARE(s.v3->receptionSign(), QStringLiteral("ov3_recep_sign(s=0,w=0)"));
    s.v3->builds = parseMap(R"({"available":true,"totals":{"build_used":"x","build_total":2.9}})");
    // Text counts as 0 and a fraction is cut, so 2.9 gives 2; one bad member doesn't spoil its
    // neighbour.
    QCOMPARE(s.v3->buildTotals().at(QStringLiteral("bu")), qint64(0));
    QCOMPARE(s.v3->buildTotals().at(QStringLiteral("bt")), qint64(2));
    auto a = std::make_shared<OActor>(QStringLiteral("task"), 1, kjson::Object{});
    a->v3Actor = std::make_shared<OV3Actor>();
    a->v3Actor->kind = QStringLiteral("task");
    a->v3Actor->data = parseMap(R"({"state":"running","work":"busy"})");
    QCOMPARE(s.v3->statusLine(*a), QStringLiteral("ov3_phase_working"));
    a->v3Actor->kind = QStringLiteral("ratt");
    // A textual uid matches no attendant's number, and the general attendant text still comes out.
    a->v3Actor->data = parseMap(R"({"uid":"7"})");
    QCOMPARE(s.v3->statusLine(*a), QStringLiteral("ov3_recep_attendant"));

    // Presence: a weight "x", rooms that are no list, actor_uid "7": missing, frames go on.
    s.v3->apply(answer(
        R"({"occupancy":{"at":1772413200,"rooms":[{"key":"saas:velmail","available":true,"online":"x"}],
        "people":[{"key":"a","rooms":"velmail"},{"key":"b","rooms":[{"key":"saas:velmail","weight":"x"}]},
                  {"key":"c","actor_uid":"7","rooms":[{"key":"saas:velmail","weight":3}]}, 5]}})"));
    // Only c has a usable room: a's rooms are a string, b's weight is text, and 5 is no map. The
    // textual actor_uid of c doesn't stop it from getting a figure.
    QCOMPARE(int(s.v3->presence->actors.size()), 1);
    s.until(1);
    QVERIFY(s.v3->presence->actors.find(QStringLiteral("c")));
    // The online value is printed as it came, here "x", while the missing count for today becomes
    // a dash.
    QCOMPARE(s.v3->roomSuffix(*s.world->roomOf(QStringLiteral("saas:velmail"))),
             QStringLiteral("ov3_p_counts(d=—,n=x)"));

    // Entries that are no map are skipped; containers of the wrong kind stop the answer.
    Stage t;
    t.v3->apply(
        answer(R"({"vps":{"available":true,"tasks":[1,{"key":"k","state":"queue"}],"recent":["x"]},
        "builds":{"available":true,"machines":[3,{"key":"m","running":["r",{"key":"b"}]}]},
        "reception":{"available":true,"waiting":[null,{"key":"c"}]},"fronts":{"available":true,"flash":[2]}})"));
    QVERIFY(t.actor(QStringLiteral("k")) && t.actor(QStringLiteral("b")) &&
            t.actor(QStringLiteral("c")));
    // These answers go one after another to the same stage, so the layer must still accept an
    // answer after the previous one stopped halfway, and it must go on ticking for two seconds at
    // the end. On a miss QVERIFY2 prints the answer that failed to throw.
    for (const char *bad :
         {R"({"vps":{"available":true,"tasks":{}}})",
          R"({"vps":{"available":true,"tasks":[{"key":"z","work":[]}]}})",
          R"({"builds":{"available":true,"queues":[]}})",
          R"({"builds":{"available":true,"queues":{"build":[{"key":"p","pos":"1"}]}}})",
          R"({"reception":{"available":true,"serving":{}}})",
          R"({"reception":{"available":true,"totals":[]}})", R"({"occupancy":{"rooms":{}}})",
          R"({"occupancy":{"at":"now"}})", R"({"fronts":"x"})"}) {
        t.v3->stale = false;
        bool threw = false;
        try {
            t.v3->apply(answer(bad));
        } catch (const OV3Error &) {
            threw = true;
        }
        QVERIFY2(threw, bad);
    }
    t.until(2);
}

void TestOfficeV3::boundedMarkers()
{
    // Finished jobs and feed lines are remembered up to 5,000 each, never one of the answer
    // being applied; a flash key likewise.
    Stage s;
    s.v3->apply(answer(R"({"vps":{"available":true},"fronts":{"available":true}})"));
    // Six rounds of 1,000 keys exceed the limit of 5,000 by one round, so the keys of the first
    // round have to make room: k0-0 is gone and k5-0 is still known.
    for (int round = 0; round < 6; ++round) {
        kjson::Array recent;
        kjson::Array flash;
        for (int i = 0; i < 1000; ++i) {
            const QString key = QStringLiteral("k%1-%2").arg(round).arg(i);
            recent.push_back(
                kjson::Object{{"key", kjson::jstr(key)}, {"ended", "e"}, {"outcome", "done"}});
            flash.push_back(kjson::Object{{"key", kjson::jstr(key)}});
        }
        kjson::Object next;
        next["vps"] = kjson::Object{{"available", true}, {"recent", recent}};
        next["fronts"] = kjson::Object{{"available", true}, {"flash", flash}};
        s.v3->apply(next);
    }
    QCOMPARE(int(s.v3->endedSeen.size()), OV3Layer::kMarkers);
    QCOMPARE(int(s.v3->fedKeys.size()), OV3Layer::kMarkers);
    QCOMPARE(int(s.v3->flashSeen.size()), OV3Layer::kMarkers);
    // All 6,000 lines were written: the limit applies to what the layer remembers, not to what it
    // reports.
    QCOMPARE(s.feed.size(), 6000);
    QVERIFY(s.v3->endedSeen.contains(QStringLiteral("k5-999:e")));
    // The first key of the newest round is the one at risk if trimming ever reached into the
    // answer being applied.
    QVERIFY(s.v3->endedSeen.contains(QStringLiteral("k5-0:e")));
    QVERIFY(!s.v3->endedSeen.contains(QStringLiteral("k0-0:e")));
    QVERIFY(s.v3->flashSeen.contains(QStringLiteral("k5-0")));
    // The newest answer seen again announces nothing.
    const qsizetype lines = s.feed.size();
    kjson::Array recent;
    for (int i = 0; i < 1000; ++i)
        recent.push_back(kjson::Object{{"key", kjson::jstr(QStringLiteral("k5-%1").arg(i))},
                                       {"ended", "e"},
                                       {"outcome", "done"}});
    kjson::Object again;
    again["vps"] = kjson::Object{{"available", true}, {"recent", recent}};
    // Had trimming dropped a key of the newest answer, that job would count as new again and add a
    // line here.
    s.v3->apply(again);
    QCOMPARE(s.feed.size(), lines);
}

void TestOfficeV3::deterministicRun()
{
    // Returns six strings in a fixed order that the checks below use by index: three digests, the
    // first cap fault, the message about the finished task and the number of its feed lines.
    const auto run = [](std::uint64_t seed, QStringList *feedOut) {
        Stage s(demoWorld(), seed);
        s.sim->applyData(fixture("live-1.json"));
        s.sim->applyWorld(fixture("world-1.json"));
        QStringList digests;
        QString fault;
        const auto check = [&] {
            // Keeps the first fault only, so the message names the moment things went wrong and
            // not its consequences.
            if (fault.isEmpty())
                fault = capFault(*s.sim);
        };
        s.v3->apply(fixture("v3-1.json"));
        // Fetched before the second answer ends the task. Holding the pointer lets the test ask at
        // 60 s whether the simulation still has this very actor.
        const std::shared_ptr<OActor> doneTask = s.actor(QStringLiteral("t7f3a21"));
        s.until(20, check);
        s.v3->apply(fixture("v3-2.json"));
        // Taken after the answer with no frame in between, so the digest also covers the changes
        // that apply makes on its own.
        digests.append(simDigest(*s.sim));
        s.until(40, check);
        s.v3->apply(fixture("v3-3.json"));
        digests.append(simDigest(*s.sim));
        s.until(60, check);
        digests.append(simDigest(*s.sim));
        if (!fault.isEmpty())
            qWarning("%s", qPrintable(fault));
        digests.append(fault);
        // At 60 s the done task is gone, announced once.
        digests.append(s.inSim(doneTask) ? QStringLiteral("done task still here: %1 %2 %3")
                                               .arg(doneTask->x)
                                               .arg(doneTask->y)
                                               .arg(doneTask->state)
                                         : QString());
        digests.append(
            QString::number(s.feedWith(QStringLiteral("ov3_feed_done(name=Banner da Web Shop"))));
        *feedOut = s.feed;
        return digests;
    };
    QStringList feedA;
    QStringList feedB;
    // The same seed with two separately built worlds: equal digests and feeds show that nothing
    // carries over from the first run and that nothing comes from the real clock.
    const QStringList a = run(0x5EED, &feedA);
    const QStringList b = run(0x5EED, &feedB);
    QCOMPARE(a, b);
    QCOMPARE(feedA, feedB);
    QCOMPARE(a.at(3), QString());
    QCOMPARE(a.at(4), QString());
    QCOMPARE(a.at(5), QStringLiteral("1"));
}

void TestOfficeV3::sampleServerAnswers()
{
    // The sample workspace's live operations, asked over HTTP in each office language, apply
    // as they are; the texts come in the same language.
    KSampleServer server(kSampleDataDir());
    // Port 0 asks for any free port, and the requests below take the resulting address from
    // origin().
    QVERIFY(server.listen(0));
    QNetworkAccessManager http;
    const auto get = [&](const QString &query) {
        QNetworkRequest request(
            QUrl(server.origin() + "/api/mobile/brisel/v1/office_v3.php?" + query));
        request.setRawHeader("Authorization", QByteArray("Bearer ") + kSampleDemoToken);
        std::optional<kjson::Value> value = kjson::parse(kReplyBody(http.get(request)));
        // A failed request or an answer that is no map becomes an empty object, so the check for
        // "vps" reports it as an ordinary test failure.
        return value && value->is_object() ? value->get_object() : kjson::Object{};
    };
    QStringList names;
    for (const char *lang : {"pt", "jp", "en"}) {
        const kjson::Object copy =
            kjson::object(get(QStringLiteral("call=layout&screen_lang=%1").arg(lang)), "copy");
        const kjson::Object v3Answer = get(QStringLiteral("call=v3&screen_lang=%1").arg(lang));
        QVERIFY(kjson::at(v3Answer, "vps"));
        Stage s;
        s.sim->applyData(fixture("live-1.json"));
        // A key without a text comes back as the key itself, and a placeholder without a value
        // stays in braces. The searches for "ov3_" and "{" further down depend on both to find a
        // missing translation or a value that wasn't passed.
        const OTr serverTexts = [copy](const QString &key, const OTextValues &values) {
            QString text =
                kjson::at(copy, key.toStdString()) ? kjson::str(copy, key.toStdString()) : key;
            for (auto it = values.begin(); it != values.end(); ++it)
                text.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value());
            return text;
        };
        // The layer and its presence part hold separate lookups, so both are replaced, and before
        // the answer is applied, because names and bubbles are written from then on.
        s.v3->tr = serverTexts;
        s.v3->presence->tr = serverTexts;
        s.v3->apply(v3Answer);
        // A failed QCOMPARE returns from the lambda only: the test is marked as failed, but the
        // frames up to 3 s still run.
        s.until(3, [&] { QCOMPARE(capFault(*s.sim), QString()); });
        QVERIFY(s.actor(QStringLiteral("t7f3a21")) && s.actor(QStringLiteral("ba1b2c3")));
        QVERIFY(!s.v3->presence->actors.empty());
        names.append(s.actor(QStringLiteral("t7f3a21"))->name);
        // Every text key the layer shows has a text in this language.
        for (const auto &[key, actor] : s.v3->actors) {
            const QString line = s.v3->statusLine(*actor);
            QVERIFY2(!line.contains(QLatin1String("ov3_")), qPrintable(line));
        }
        for (const ORoom &room : s.world->rooms) {
            const QString sign = s.v3->roomSuffix(room);
            QVERIFY2(!sign.contains(QLatin1String("ov3_")) && !sign.contains(QLatin1Char('{')),
                     qPrintable(sign));
        }
    }
    // The order follows the loop over pt, jp and en, so a wrong entry points straight to its
    // language.
    QCOMPARE(names, QStringList({"Banner da Web Shop", "Web Shop バナー", "Web Shop banner"}));
}

// Starts a QCoreApplication, so no display is needed, while the HTTP test still has the event
// handling it relies on.
QTEST_GUILESS_MAIN(TestOfficeV3)
#include "tst_office_v3.moc"
