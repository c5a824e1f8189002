// The office camera: the time of day, the zoom rules, flights, the automatic tour, wheel and
// pinch, the V3 floor boxes and framing, the stored camera at boot, the elevators, the static
// drawing order and the statistics line. Views boot against the loopback server through the
// office host's source; timers and the frame clock run on the manual clock.
#include "test_support.h"

#include "core/prefs.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office/tv_office.h"
#include "manual_clock.h"
#include "screen_test_env.h"
#include "screens/hosts/office_screen.h"

#include <QLoggingCategory>
#include <QTest>

#include <cmath>

using namespace std::chrono_literals;
using namespace office_world;
using namespace ai_office;

namespace {

// One path serves the whole office API; the `call` query parameter picks the document, so a single
// handler in init() can answer for the access check, the layout and the world.
const QString kOffice = QStringLiteral("/api/mobile/brisel/v1/office_v3.php");

/// A layout with one upper floor of level 3.
const QByteArray kLayoutAnswer =
    "{\"copy\":{\"room_hub\":\"Hub\"},"
    "\"layout\":{\"upper\":[{\"level\":3,\"cols\":3,\"rooms\":[{\"key\":\"game:arcade\","
    "\"kind\":\"game\",\"name\":\"Arcade\",\"color\":\"#ff6b9a\"}]}]}}";

// Gives the UTC instant at which clocks in Japan show this time on 1 June 2026. The nine hours are
// taken off after the date is fixed, so early hours land on the day before: japan(3) is 18:00 UTC
// on 31 May.
QDateTime japan(int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 6, 1), QTime(0, 0), Qt::UTC)
        .addSecs(qint64(hour) * 3600 + minute * 60 - 9 * 3600);
}

// Wraps the two figures the way the server nests them, as weather, then scene, then cloud and
// rain. The values go in unchecked, so a test can also pass one above 1, such as rain 2.
kjson::Object weather(double cloud, double rain)
{
    kjson::Object scene;
    scene["cloud"] = cloud;
    scene["rain"] = rain;
    kjson::Object weather;
    weather["scene"] = scene;
    kjson::Object world;
    world["weather"] = weather;
    return world;
}

// Text that does not parse, or is not an object, gives the same world as "{}". A slip in a test's
// layout therefore shows up as missing upper floors rather than as an error here, which is why
// floorBoxes() checks `uppers` before it measures anything.
std::shared_ptr<OWorld> worldOf(const QByteArray &layoutJson)
{
    const std::optional<kjson::Value> value = kjson::parse(layoutJson);
    return buildWorld(value && value->is_object() ? value->as_object() : kjson::Object());
}

// Adds a visible actor with a work intent, which is what the tour counts as busy. x and y are
// world pixels, not tiles. The caller keeps the shared pointer, so the actor outlives its removal
// from the simulation: tests that remove it check that the view notices the departure and does not
// merely see a weak pointer expire.
std::shared_ptr<OActor> busyActor(OSim &sim, int id, double x, double y)
{
    auto actor = std::make_shared<OActor>(QStringLiteral("agent"), id, kjson::Object());
    actor->name = QStringLiteral("Agent ") + QString::number(id);
    actor->visible = true;
    actor->x = x;
    actor->y = y;
    OIntent intent;
    intent.kind = QStringLiteral("work");
    intent.key = QStringLiteral("w") + QString::number(id);
    actor->intent = intent;
    sim._addActor(actor);
    return actor;
}

} // namespace

// The pure rules are called directly and need no view. The other tests get one from bootedView(),
// change the camera, the simulation or the V3 state through its accessors, and move time with
// advance(). The frame clock runs on the manual clock, so a flight, the tour or a timer moves on
// when a test says so.
class TstOfficeCamera : public QObject {
    Q_OBJECT

private:
    // Declared in the order in which init() builds them. The view holds a plain pointer to the
    // source and is a child of the environment's window, so cleanup() takes them down from the
    // view backwards.
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<OfficeV3Source> m_source;
    // A QPointer because the window, as parent, could delete the view too. It stays null in tests
    // of pure rules, and deleting null in cleanup() does nothing.
    QPointer<AiOfficeV2View> m_view;

    // Returns a view that has finished its start: first the frame clock has to run, then the
    // baking has to end. Both waits use real time, up to 60 s each, because the loopback server
    // and the baking do not follow the manual clock.
    AiOfficeV2View *bootedView(bool v3)
    {
        AiOfficeViewInput input;
        input.source = m_source.get();
        input.lang = QStringLiteral("en");
        input.v3 = v3;
        m_view = new AiOfficeV2View(input, m_env->window.get());
        // Fixed at noon in Japan so that the light in the office does not depend on when the tests
        // run.
        m_view->setWallClock([] { return japan(12); });
        m_view->resize(m_env->window->size());
        m_view->show();
        AiOfficeV2View *view = m_view;
        // QVERIFY leaves the enclosing function with a bare `return;`, which does not compile in a
        // function that returns a pointer. The lambda, called on the spot, gives it a void
        // function to leave. A failed wait is still recorded, but bootedView() goes on and returns
        // the view.
        [&] { QVERIFY(kWaitFor([&] { return view->clock()->running(); }, 60000)); }();
        [&] { QVERIFY(kWaitFor([&] { return !view->baking(); }, 60000)); }();
        kDrainEvents();
        return view;
    }
    // Draining the events after the step lets work that the timers queued finish before the test
    // looks at the result.
    void advance(std::chrono::milliseconds by)
    {
        m_clock->advance(by);
        kDrainEvents();
    }

private Q_SLOTS:
    // Runs before each test and each data row, so no camera, simulation or request log carries
    // over. Stored preferences are not part of this; tests that write them remove them by hand.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1280, 720));
        m_clock = std::make_unique<KManualClock>();
        m_source = std::make_unique<OfficeV3Source>();
        // Stands for the whole server. A test that needs other documents registers its own handler
        // for the same path before it calls bootedView().
        m_env->server->on("GET", kOffice, [](const KLocalHttpRequest &request) {
            const QString call = request.queryValue(QStringLiteral("call"));
            if (call == u"access")
                return KScript::json(200, R"({"allowed":true})");
            if (call == u"layout")
                return KScript::json(200, kLayoutAnswer);
            if (call == u"world")
                return KScript::json(200, R"({"weather":{"scene":{"cloud":0.2}}})");
            // Calls without a case here succeed with an empty object, so the view's other requests
            // do not end in errors.
            return KScript::json(200, "{}");
        });
    }
    void cleanup()
    {
        // The view goes first because it reads from the source and is driven by the clock. The
        // drain that follows runs what the deletion left in the queue while source, clock and
        // server still exist.
        delete m_view.data();
        kDrainEvents();
        m_source.reset();
        m_clock.reset();
        m_env.reset();
    }

    // ---- Pure rules

    void timeOfDay_data()
    {
        // The columns are the input (moment, cloud, rain) followed by the expected darkness, dusk
        // glow, sunlight and progress of the day. The last one is checked in every row, so it has
        // no use for the -1 mark.
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<double>("cloud");
        QTest::addColumn<double>("rain");
        QTest::addColumn<double>("dark");
        QTest::addColumn<double>("dusk");
        QTest::addColumn<double>("sun");
        QTest::addColumn<double>("dayT");
        // At 17:00 the values overlap: the sun still gives 0.624 while the glow is already at 0.9
        // and the darkness at 0.2331. The same moment is the end of the day's progress, 1.0.
        QTest::newRow("dusk") << japan(17) << 0.0 << 0.0 << 0.2331 << 0.9 << 0.624 << 1.0;
        // The progress runs from 6:00 to 17:00, so noon is (12 - 6) / (17 - 6) = 6 / 11, or
        // 0.5454.
        QTest::newRow("noon") << japan(12) << 0.0 << 0.0 << 0.0 << 0.0 << 1.0 << 0.5454;
        // Full rain at night would go past the limit for darkness; the row expects it to stop at
        // 0.66.
        QTest::newRow("rainy night held") << japan(3) << 0.0 << 1.0 << 0.66 << 0.0 << 0.0 << 0.0;
        // Differs from the noon row in the cloud alone, so the 0.06 of darkness comes from the
        // cloud. The sun value stays at 1.0.
        QTest::newRow("overcast noon") << japan(12) << 1.0 << 0.0 << 0.06 << 0.0 << 1.0 << 0.5454;
        // One minute outside the range at either end: the progress has to stay at 0 before six and
        // at 1 after five, without going negative or above 1.
        QTest::newRow("before six") << japan(5, 59) << 0.0 << 0.0 << -1.0 << -1.0 << -1.0 << 0.0;
        QTest::newRow("after five") << japan(17, 1) << 0.0 << 0.0 << -1.0 << -1.0 << -1.0 << 1.0;
        QTest::newRow("dawn glow") << japan(5, 54) << 0.0 << 0.0 << -1.0 << 0.5 << -1.0 << 0.0;
    }
    void timeOfDay()
    {
        QFETCH(QDateTime, at);
        QFETCH(double, cloud);
        QFETCH(double, rain);
        QFETCH(double, dark);
        QFETCH(double, dusk);
        QFETCH(double, sun);
        QFETCH(double, dayT);
        const kjson::Object world = weather(cloud, rain);
        // The world is passed by pointer and may be null, as the next test shows; it is read for
        // the weather.
        const AiOfficeEnv env = officeEnv(at, &world);
        // -1: not checked in this row.
        if (dark >= 0)
            QVERIFY2(std::abs(env.dark - dark) < 0.001, qPrintable(QString::number(env.dark)));
        if (dusk >= 0)
            QVERIFY2(std::abs(env.dusk - dusk) < 0.001, qPrintable(QString::number(env.dusk)));
        if (sun >= 0)
            QVERIFY2(std::abs(env.sun - sun) < 0.001, qPrintable(QString::number(env.sun)));
        QVERIFY2(std::abs(env.dayT - dayT) < 0.001, qPrintable(QString::number(env.dayT)));
        // The hour has to be the Japanese one whatever the zone of the QDateTime or of the
        // machine. For japan(3) the UTC hour is 18, and adding nine hours gives 3 again.
        QCOMPARE(env.hour, at.toUTC().addSecs(9 * 3600).time().hour());
    }

    // The weather comes from a server, so each level may be absent or of the wrong type. The text
    // "0.9x" must not be read as 0.9, and null must not count as rain. Noon is used because a
    // clear noon has a darkness of exactly 0.0.
    void timeOfDayReadsWeatherTolerantly()
    {
        // No world, no weather, texts and nonsense: a clear sky.
        for (const char *json : {"{}", R"({"weather":[]})", R"({"weather":{"scene":"x"}})",
                                 R"({"weather":{"scene":{"cloud":"0.9x","rain":null}}})"}) {
            const std::optional<kjson::Value> value = kjson::parse(json);
            QVERIFY(value && value->is_object());
            QCOMPARE(officeEnv(japan(12), &value->as_object()).dark, 0.0);
        }
        QCOMPARE(officeEnv(japan(12), nullptr).dark, 0.0);
        // The 3:00 rain adds 0.1 before the cap; the cap holds it at 0.66.
        const kjson::Object wet = weather(0.9, 2);
        // The rain of 2 lies above the full rain of the table, yet the result is the same 0.66,
        // since the cap is applied after the weather has been added.
        QCOMPARE(officeEnv(japan(3), &wet).dark, 0.66);
    }

    // Zooms are logical pixels per world pixel. Multiplied by the device pixel ratio they must be
    // whole, or the pixels of the art would come out in unequal sizes.
    void zoomRules()
    {
        struct Case {
            double height;
            double dpr;
            double zoom;
        };
        // The last two cases show the lower end: at 200 px height a ratio of 1 allows nothing
        // below zoom 1, while a ratio of 2 allows 0.5, which is still one device pixel. In the
        // fourth case 4 × 1.5 gives 6 device pixels.
        for (const Case &c : {Case{1080, 1, 3}, Case{1080, 2, 3}, Case{700, 1, 1},
                              Case{1440, 1.5, 4}, Case{200, 1, 1}, Case{200, 2, 0.5}}) {
            const double z = officeCloseZoom(c.height, c.dpr);
            QVERIFY2(std::abs(z - c.zoom) < 1e-9,
                     qPrintable(QString("%1@%2 → %3").arg(c.height).arg(c.dpr).arg(z)));
            // Whole device pixels per world pixel.
            QCOMPARE(std::fmod(z * c.dpr, 1.0), 0.0);
        }
        // Snapping rounds down in device pixels. 2.7 at ratio 1 becomes 2; at ratio 2 it is 5.4
        // device pixels, cut to 5, which is 2.5. 0.3 would be cut to 0, so it is raised to one
        // device pixel.
        QCOMPARE(officeSnapZoom(2.7, 1), 2.0);
        QCOMPARE(officeSnapZoom(2.7, 2), 2.5);
        QCOMPARE(officeSnapZoom(0.3, 1), 1.0);
        // A world narrower than one tile counts as one tile: no division by zero.
        QVERIFY(std::isfinite(officeFitZoom(QSizeF(1920, 1080), 0)));
        QCOMPARE(officeFitZoom(QSizeF(1920, 1080), 0), officeFitZoom(QSizeF(1920, 1080), 1));
        // 100 tiles of 16 px are 1600 px, exactly the width of the view, so the plain ratio is 1
        // and the remaining 0.98 leaves a narrow margin around the world.
        QCOMPARE(officeFitZoom(QSizeF(1600, 1212), 100), 0.98);
        // A user's zoom is kept between 0.9 times the whole-world zoom and 7. With a fit of 0.5
        // the lower end is 0.45, so 0.1 is raised to it and 9 is cut to 7.
        QCOMPARE(officeUserZoom(0.1, 0.5), 0.45);
        QCOMPARE(officeUserZoom(9, 0.5), 7.0);
        // Comparisons with NaN are false, so a plain clamp could let it through and spoil every
        // later position. It has to come out as the lower end.
        QCOMPARE(officeUserZoom(std::nan(""), 0.5), 0.45);
    }

    // The zoom moves evenly in its logarithm, so the picture grows at a steady rate. Halfway
    // between 0.5 and 4 that gives the square root of 2, about 1.414, where a straight line would
    // give 2.25. The position is halfway in the ordinary sense, at 500.
    void flightEndsAtItsAimWithTheGeometricMeanHalfway()
    {
        AiOfficeCamera cam;
        cam.fromX = 0;
        cam.fromY = 100;
        cam.fromZoom = 0.5;
        cam.toX = 1000;
        cam.toY = 300;
        cam.toZoom = 4;
        cam.tweenStart = 10;
        cam.tweenDur = 1.8;
        // 10.9 is the start at 10 plus half of the 1.8 s duration.
        cam.stepFlight(10.9);
        QVERIFY(std::abs(cam.zoom - std::sqrt(0.5 * 4)) < 1e-9);
        QVERIFY(std::abs(cam.x - 500) < 1e-9);
        QVERIFY(cam.flying());
        // At the end the aim is compared exactly, with no rounding left from the interpolation,
        // and the flight counts as over.
        cam.stepFlight(10 + 1.8);
        QVERIFY(!cam.flying());
        QCOMPARE(cam.x, 1000.0);
        QCOMPARE(cam.y, 300.0);
        QCOMPARE(cam.zoom, 4.0);
        // A zoom of 0 never reaches a logarithm.
        cam.fromZoom = 0;
        // The logarithm of 0 is minus infinity, and interpolating from it would give a zoom that
        // no later step could repair.
        cam.tweenStart = 0;
        cam.stepFlight(0.5);
        QVERIFY(std::isfinite(cam.zoom));
    }

    // Boxes are in tiles, not pixels. Floor 1, floor 2 and the factory lie side by side in one
    // wide world, and the yard runs below them over the full width. A key that names no floor gets
    // the whole world, so a stale or mistyped key still frames something.
    void floorBoxes()
    {
        const std::shared_ptr<OWorld> plain = worldOf("{}");
        const std::shared_ptr<OWorld> upper =
            worldOf(R"({"upper":[{"level":3,"cols":3,"rooms":[{"key":"game:a","kind":"game"}]}]})");
        QVERIFY(plain->uppers.empty());
        QCOMPARE(upper->uppers.size(), std::size_t(1));
        // Exact comparison of doubles is fine here because the edges are whole tile numbers.
        auto same = [](AiOfficeBox box, double l, double t, double r, double b) {
            return box.left == l && box.top == t && box.right == r && box.bottom == b;
        };
        QVERIFY(same(officeFloorBox("1", *plain), 0, 1, 79, 50));
        QVERIFY(same(officeFloorBox("2", *plain), 80, 1, 127, 50));
        QVERIFY(same(officeFloorBox("fab", *plain), 128, 1, plain->W(), 51));
        QVERIFY(same(officeFloorBox("yard", *plain), 0, 50, plain->W(), 72));
        QVERIFY(same(officeFloorBox("all", *plain), 0, 0, plain->W(), 72));
        QVERIFY(same(officeFloorBox("9", *plain), 0, 0, plain->W(), 72));
        // Without that upper floor "3" is any other key.
        QVERIFY(same(officeFloorBox("3", *plain), 0, 0, plain->W(), 72));
        // The box of an upper floor begins one tile left of its first column, and its edges come
        // from where the world put the floor, so the test takes them from there instead of fixing
        // numbers.
        const OUpper &floor = upper->uppers.front();
        QVERIFY(same(officeFloorBox("3", *upper), floor.x0 - 1, 1, floor.x0 + floor.span, 50));
        // Without upper floors the factory's box may run to the right edge of the world. With them
        // the world goes on beyond the factory, so the box has to end at x2 + 2; the next check
        // makes sure that this really is short of the full width.
        QVERIFY(same(officeFloorBox("fab", *upper), 128, 1, upper->fab().x2 + 2, 51));
        QVERIFY(upper->fab().x2 + 2 < upper->W());
    }

    // The order is drawn from back to front by `base`. Where depths are equal, objects come before
    // doors, and objects keep the order in which the world lists them.
    void staticOrderKeepsObjectsBeforeDoorsOfEqualDepth()
    {
        const std::shared_ptr<OWorld> world = worldOf("{}");
        const std::vector<AiOfficeStatic> order = officeStaticOrder(*world);
        QCOMPARE(order.size(), world->objs.size() + world->doors.size());
        // The entries are a variant of pointers to objects and doors. Both have a `base`, so one
        // generic visitor reads either.
        auto depth = [](const AiOfficeStatic &thing) {
            return std::visit([](auto *p) { return p->base; }, thing);
        };
        for (std::size_t i = 1; i < order.size(); ++i)
            QVERIFY(depth(order[i - 1]) <= depth(order[i]));

        // The door is added first so that the expected result cannot come from the order of
        // insertion. Depths 50 (door), 50, 50 and 10 have to become: the object at 10, "first",
        // "second", the door.
        OWorld small;
        small.doors.push_back({});
        small.doors.back().base = 50;
        small.objs.push_back({});
        small.objs.back().base = 50;
        small.objs.back().kind = QStringLiteral("first");
        small.objs.push_back({});
        small.objs.back().base = 50;
        small.objs.back().kind = QStringLiteral("second");
        small.objs.push_back({});
        small.objs.back().base = 10;
        // Called after the last push_back: the result points into the vectors, and a vector that
        // grows would move its elements away from under those pointers.
        const std::vector<AiOfficeStatic> few = officeStaticOrder(small);
        QCOMPARE(few.size(), std::size_t(4));
        QCOMPARE(std::get<OObj *>(few[0]), &small.objs[2]);
        QCOMPARE(std::get<OObj *>(few[1])->kind, QString("first"));
        QCOMPARE(std::get<OObj *>(few[2])->kind, QString("second"));
        QVERIFY(std::holds_alternative<ODoor *>(few[3]));
    }

    // Without upper floors the elevators keep 9 levels. With them the highest level present is the
    // limit, so floors 3 and 4 give 4.
    void elevatorsInV3()
    {
        {
            const std::shared_ptr<OWorld> world = worldOf("{}");
            OSim sim(world, 1);
            officeElevSetup(sim, *world);
            QVERIFY(sim.v3Elevators);
            QCOMPARE(sim.elevatorLevels, 9);
        }
        const std::shared_ptr<OWorld> world =
            worldOf(R"({"upper":[{"level":3,"cols":2,"rooms":[{"key":"game:a","kind":"game"}]}]})");
        // A second upper floor, as a map document with two would give.
        world->uppers.emplace_back().level = 4;
        // Built after the second floor has been added, so both the simulation and the elevator
        // setup see two upper floors.
        OSim sim(world, 1);
        officeElevSetup(sim, *world);
        QCOMPARE(sim.elevatorLevels, 4);
        QVERIFY(!world->elevators.empty());
        // Each cabin has to start at rest on its own level. If position and target differed, it
        // would travel as soon as the simulation ran.
        for (const OElevator &elevator : world->elevators) {
            QCOMPARE(elevator.home, elevator.level);
            QCOMPARE(elevator.pos, double(elevator.level));
            QCOMPARE(elevator.target, double(elevator.level));
        }
    }

    // ---- The V2 view: gestures and the tour

    void wheelZoomsAboutThePointer()
    {
        AiOfficeV2View *view = bootedView(false);
        AiOfficeCamera &cam = view->camera();
        QCOMPARE(cam.viewSize, QSizeF(1280, 720));
        // A precondition of the cases below: one step out from zoom 1 ends at about 0.5898. If the
        // lower limit were above that, the limit would be measured instead of the step.
        QVERIFY(0.9 * view->fitZ() < 0.59);
        struct Case {
            double dy;
            double zoom;
        };
        // Away from the centre of the 1280 × 720 view on purpose; at the centre, a zoom that
        // ignored the pointer would pass as well.
        const QPointF p(300, 200);
        for (const Case &c : {Case{240, std::exp(-0.528)}, Case{-240, std::exp(0.528)},
                              Case{1000, std::exp(-0.528)}, Case{-1000, std::exp(0.528)}}) {
            // Each case starts from the same camera, because the previous one has moved it.
            cam.x = 800;
            cam.y = 500;
            cam.zoom = 1;
            // The world point under the pointer is noted before the zoom and has to be found under
            // the pointer again afterwards, to within half a pixel.
            const QPointF under = cam.toWorld(p);
            view->wheelZoom(c.dy, p);
            QVERIFY2(std::abs(cam.zoom - c.zoom) < 1e-9, qPrintable(QString::number(cam.zoom)));
            const QPointF back = cam.toScreen(under);
            QVERIFY(std::abs(back.x() - p.x()) < 0.5 && std::abs(back.y() - p.y()) < 0.5);
        }
        // Twenty steps in and then forty steps out are far more than the range needs, so both
        // limits are reached and must be met exactly.
        for (int i = 0; i < 20; ++i)
            view->wheelZoom(-240, p);
        QCOMPARE(cam.zoom, 7.0);
        for (int i = 0; i < 40; ++i)
            view->wheelZoom(240, p);
        QCOMPARE(cam.zoom, 0.9 * view->fitZ());
        // A wheel step is input like any other: it ends the tour and lets go of the target.
        QVERIFY(!cam.autoTour);
        QVERIFY(!cam.target);
    }

    // One gesture covers dragging and pinching. Both are measured from the state at scaleStart(),
    // not from the previous update, so rounding does not add up over a long gesture.
    void pinchAndDragFeedOneGesture()
    {
        AiOfficeV2View *view = bootedView(false);
        AiOfficeCamera &cam = view->camera();
        cam.x = 1000;
        cam.y = 500;
        cam.zoom = 2;
        view->scaleStart(QPointF(640, 360));
        // A drag of scale 1: the world follows the pointer.
        view->scaleUpdate(QPointF(740, 380), 1);
        // The pointer moved by 100 and 20 px. At zoom 2 that is 50 and 10 world pixels, and the
        // camera goes the other way: 1000 - 50 and 500 - 10.
        QCOMPARE(cam.x, 950.0);
        QCOMPARE(cam.y, 490.0);
        QCOMPARE(cam.zoom, 2.0);
        // Two fingers: zoom about their centre.
        view->scaleUpdate(QPointF(640, 360), 1.5);
        // 2 × 1.5, with 2 being the zoom at the start of the gesture. A scale of 100 would give
        // 200 and is cut to 7 by the same limit as the wheel's.
        QCOMPARE(cam.zoom, 3.0);
        view->scaleUpdate(QPointF(640, 360), 100);
        QCOMPARE(cam.zoom, 7.0);
    }

    // The tour goes back and forth between busy actors and rooms, with the overview due at steps
    // that leave 4 when divided by 5. `tourStep` also tells where the search in the room list
    // begins.
    void tourAlternatesBusyActorsAndRooms()
    {
        AiOfficeV2View *view = bootedView(false);
        AiOfficeCamera &cam = view->camera();
        OSim &sim = *view->sim();
        QCOMPARE(cam.target->kind, QString("overview"));
        // Nobody busy, a room target, step 9: the overview and step 10.
        cam.target = AiOfficeTarget{QStringLiteral("room"), view->world()->roomOf("hub"), {}, {}};
        // 9 leaves 4 when divided by 5, so this is the overview's turn even though the target
        // before it was a room.
        cam.tourStep = 9;
        view->nextTarget();
        QCOMPARE(cam.target->kind, QString("overview"));
        QCOMPARE(cam.tourStep, 10);
        QCOMPARE(cam.tweenDur, 1.8);
        QVERIFY(cam.flying());

        const std::shared_ptr<OActor> actor = busyActor(sim, 77, 400, 300);
        cam.tourStep = 0;
        view->nextTarget();
        QCOMPARE(cam.target->kind, QString("actor"));
        QCOMPARE(cam.target->actor.lock(), actor);
        QCOMPARE(cam.target->label, QString("Agent 77"));
        QCOMPARE(cam.tourStep, 1);
        // The last target was an actor, so a room has to follow although the actor is still busy.
        view->nextTarget();
        QCOMPARE(cam.target->kind, QString("room"));
        const QStringList &rooms = officeTourRooms();
        QString expected;
        int steps = 0;
        // Repeats the search the tour has to make: from step 1 onwards, round the end of the list,
        // past the factory (nobody is in it) and past rooms this world does not have. The step
        // grows by the number of keys looked at, so if the first one fits, it goes from 1 to 2.
        for (int i = 0; i < rooms.size(); ++i) {
            const QString &key = rooms.at((1 + i) % rooms.size());
            if (key != u"fab" && view->world()->roomOf(key)) {
                expected = key;
                steps = i + 1;
                break;
            }
        }
        QCOMPARE(cam.target->room->key, expected);
        QCOMPARE(cam.tourStep, 1 + steps);
        QCOMPARE(cam.target->label, view->roomName(*cam.target->room));
        // After a room the actor's turn comes again, unless the new step happens to be one of the
        // overview's; then there is nothing to check here.
        if (cam.tourStep % 5 != 4) {
            view->nextTarget();
            QCOMPARE(cam.target->actor.lock(), actor);
        }
        // Room zooms are whole device pixels per world pixel, at most the close-up zoom.
        for (const char *key : {"hub", "cafe", "outside"}) {
            if (ORoom *room = view->world()->roomOf(key)) {
                // A duration of 0 puts the camera in place at once, so the zoom can be read
                // without running a flight.
                view->goTarget({QStringLiteral("room"), room, {}, {}}, 0);
                QCOMPARE(std::fmod(cam.zoom * cam.dpr, 1.0), 0.0);
                QVERIFY(cam.zoom <= view->roomZ());
            }
        }
    }

    void factoryIsToldOnlyWithSomebodyInIt()
    {
        AiOfficeV2View *view = bootedView(false);
        AiOfficeCamera &cam = view->camera();
        OSim &sim = *view->sim();
        QVERIFY(view->world()->roomOf("fab"));
        // Used as the step, the index makes the factory the first room the search looks at.
        const int fab = int(officeTourRooms().indexOf("fab"));
        // Nobody visible means nobody busy and nobody in the factory, so the tour has to choose a
        // room and has to pass over this one.
        for (const std::shared_ptr<OActor> &actor : sim.actors)
            actor->visible = false;
        cam.target = AiOfficeTarget{QStringLiteral("overview"), nullptr, {}, {}};
        cam.tourStep = fab;
        view->nextTarget();
        QVERIFY(cam.target->room);
        QVERIFY(cam.target->room->key != u"fab");

        auto worker = std::make_shared<OActor>(QStringLiteral("person"), 5, kjson::Object());
        worker->visible = true;
        // 2100 / 16 is tile 131.25 and 700 / 16 is tile 43.75, which lies inside the factory's box
        // that begins at tile 128. The worker is given no work intent, so the tour's choice is the
        // room and not the worker.
        worker->x = 2100;
        worker->y = 700;
        sim._addActor(worker);
        cam.target = AiOfficeTarget{QStringLiteral("overview"), nullptr, {}, {}};
        cam.tourStep = fab;
        view->nextTarget();
        QCOMPARE(cam.target->room->key, QString("fab"));

        // A world without any of the tour's rooms: the overview at every step.
        worker->visible = false;
        // With the lookup emptied the search goes once round the list and finds nothing. It has to
        // end there, show the overview and leave the step as it was.
        view->world()->roomByKey.clear();
        for (int i = 0; i < 3; ++i) {
            const int step = cam.tourStep;
            view->nextTarget();
            QCOMPARE(cam.target->kind, QString("overview"));
            QCOMPARE(cam.tourStep, step);
        }
    }

    void followedActorLeavingPicksANewTarget()
    {
        AiOfficeV2View *view = bootedView(false);
        AiOfficeCamera &cam = view->camera();
        OSim &sim = *view->sim();
        const std::shared_ptr<OActor> actor = busyActor(sim, 78, 600, 400);
        // The camera's target refers to the actor weakly, while the test's own pointer keeps the
        // actor alive. Its absence from the simulation is what has to end the pursuit.
        view->goTarget({QStringLiteral("actor"), nullptr, actor, actor->name}, 0);
        advance(16ms);
        // The camera follows.
        QCOMPARE(cam.target->actor.lock(), actor);
        sim._removeActor(*actor);
        advance(16ms);
        QVERIFY(cam.target);
        // The tour is still running, so the lost actor is replaced by another target instead of
        // leaving the camera without one.
        QVERIFY(cam.target->actor.lock() != actor);
    }

    void inputStopsTheTourForFortySeconds()
    {
        AiOfficeV2View *view = bootedView(false);
        AiOfficeCamera &cam = view->camera();
        busyActor(*view->sim(), 79, 600, 400);
        view->nextTarget();
        QVERIFY(cam.flying());
        // 160 ms into a flight of 1.8 s, so the camera is stopped in mid-air.
        advance(160ms);
        const double x = cam.x;
        const double zoom = cam.zoom;
        view->scaleStart(QPointF(10, 10));
        QVERIFY(!cam.flying());
        QVERIFY(!cam.target);
        // Touching the screen freezes the picture where it is. A jump to the flight's aim, or back
        // to its start, would pull the world away from under the finger.
        QCOMPARE(cam.x, x);
        QCOMPARE(cam.zoom, zoom);
        advance(39s);
        QVERIFY(!cam.autoTour);
        QVERIFY(!cam.target);
        // Brings the pause to 40.2 s, just past the limit of 40 s. The two checks together hold
        // the limit between 39 s and that.
        advance(1200ms);
        QVERIFY(cam.autoTour);
        QVERIFY(cam.target);
    }

    void statisticsLineEveryFifteenSeconds()
    {
        AiOfficeV2View *view = bootedView(true);
        // Set by hand so that the line's z field has a known value, 1.00, whatever zoom the boot
        // chose.
        view->camera().zoom = 1;
        QVERIFY(view->statsLine().startsWith("[ai-tv] office fps="));
        QVERIFY2(view->statsLine().endsWith(" z=1.00 v3=true"), qPrintable(view->statsLine()));
        QVERIFY(view->statsLine().contains(" atores="));

        // Static because qInstallMessageHandler() takes a plain function pointer: the lambda may
        // capture nothing and can reach no local variable of the test.
        static QStringList lines;
        lines.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("brisel.office.view.debug=true"));
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) {
                if (message.startsWith(u"[ai-tv] office fps="))
                    lines.append(message);
            });
        // 31 s contains two periods of 15 s, at 15 and at 30.
        advance(31s);
        // Put back before the checks, since a failing QCOMPARE returns from the test at once and
        // would leave the handler in place for the tests after it.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.first().contains(" v3=true"));
    }

    // ---- V3: floors, rooms and the camera at boot

    void v3FramesFloorsIntoTheFreeArea()
    {
        AiOfficeV2View *view = bootedView(true);
        AiOfficeCamera &cam = view->camera();
        const OWorld &world = *view->world();
        QVERIFY(!cam.autoTour);
        for (const char *key : {"1", "2", "3", "fab", "yard", "all"}) {
            view->v3Floor(key, 0);
            const AiOfficeBox box = officeFloorBox(key, world);
            const QRectF free = view->v3Free();
            QCOMPARE(free.top(), 64.0);
            // Boxes are in tiles and the camera in pixels, hence the factor 16.
            const QPointF centre = cam.toScreen(
                QPointF((box.left + box.right) / 2 * 16, (box.top + box.bottom) / 2 * 16));
            QVERIFY(std::abs(centre.x() - free.center().x()) < 1e-6);
            QVERIFY(std::abs(centre.y() - free.center().y()) < 1e-6);
            // One tile is added to each side length as a margin, so floor 1, 79 tiles wide and 49
            // high, is fitted as 80 × 50 tiles or 1280 × 800 px.
            const double fitting = std::min(free.width() / ((box.width() + 1) * 16),
                                            free.height() / ((box.height() + 1) * 16));
            QCOMPARE(cam.zoom, std::max(0.9 * view->fitZ(), std::min(fitting, 6.0)));
            QCOMPARE(view->v3State().cam, QString("floor"));
            QCOMPARE(view->v3State().floor, QString(key));
        }
        // A flight with a duration.
        view->v3Floor("1", 0.45);
        QVERIFY(cam.flying());
        QCOMPARE(cam.tweenDur, 0.45);

        // A tiny free area keeps 0.9 × the whole-world zoom; large views stop at 6 and 7.
        cam.viewSize = QSizeF(2000, 120);
        // Less than 56 of the 120 px remain below the top bar, while floor 1 needs 800 px at zoom
        // 1. The fitting zoom is therefore under 0.07, and the lower limit takes over.
        view->v3Floor("1", 0);
        QCOMPARE(cam.zoom, 0.9 * view->fitZ());
        cam.viewSize = QSizeF(20000, 16000);
        // 20000 px across 1280 px would allow a zoom of about 15, so the upper limit decides: 6
        // for a floor and 7 for a room.
        view->v3Floor("1", 0);
        QCOMPARE(cam.zoom, 6.0);
        view->v3Room(*world.roomOf("hub"), 0);
        QCOMPARE(cam.zoom, 7.0);
        QCOMPARE(view->v3State().cam, QString("room"));
        cam.viewSize = QSizeF(1280, 720);

        // A selected room is centred below the card's 150 px; a floor clears the selection.
        const ORoom &hub = *world.roomOf("hub");
        // Set before the framing because v3Free() reads the selection: the room's card needs 150
        // px at the top instead of 64.
        view->v3State().selRoom = hub.key;
        view->v3Room(hub, 0);
        QCOMPARE(view->v3Free().top(), 150.0);
        const QPointF centre =
            cam.toScreen(QPointF((hub.x + hub.w / 2.0) * 16, (hub.y + hub.h / 2.0) * 16));
        // The free area runs from 150 to 672 in a view 720 px high, so the room's centre has to be
        // at 411.
        QVERIFY(std::abs(centre.y() - (150 + 672) / 2.0) < 1e-6);
        view->v3Floor("2", 0);
        QVERIFY(view->v3State().selRoom.isEmpty());
        QCOMPARE(view->v3Free().top(), 64.0);
    }

    // The stored floor is the user's choice. Framing the present floor again must not write it,
    // and neither must a call whose third argument is false.
    void v3FloorIsStoredOnlyWhenItChanges()
    {
        AiOfficeV2View *view = bootedView(true);
        KPrefs::instance().remove("brisel.office.floor");
        view->v3Floor(view->v3State().floor, 0);
        // Gives a write that might have been queued the time to appear, so the check for its
        // absence means something.
        kDrainEvents();
        QVERIFY(!KPrefs::instance().getString("brisel.office.floor"));
        view->v3Floor("3", 0, false);
        kDrainEvents();
        QVERIFY(!KPrefs::instance().getString("brisel.office.floor"));
        view->v3Floor("fab", 0);
        // The stored value is waited for, not read at once, because the write need not be done
        // when v3Floor() returns.
        QVERIFY(kWaitFor(
            [] { return KPrefs::instance().getString("brisel.office.floor").has_value(); }));
        QCOMPARE(*KPrefs::instance().getString("brisel.office.floor"), QString("fab"));
    }

    // The first three columns are the stored camera, floor and room. "mode" is the camera state
    // expected after the boot, and "framed" is what must be in the picture: a floor key, or
    // "room:" and a room key.
    void v3CameraBootRestoresTheChoice_data()
    {
        QTest::addColumn<QString>("cam");
        QTest::addColumn<QString>("floor");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("framed");
        QTest::newRow("room") << "room"
                              << "2"
                              << "hub"
                              << "room"
                              << "room:hub";
        // The room no longer exists, so the boot falls back to the stored floor, both for the mode
        // and for the picture.
        QTest::newRow("room gone") << "room"
                                   << "2"
                                   << "nowhere"
                                   << "floor"
                                   << "2";
        // A free camera has no stored position to return to. It shows the whole world and leaves
        // the stored floor and room aside.
        QTest::newRow("free") << "free"
                              << "2"
                              << "hub"
                              << "free"
                              << "all";
        QTest::newRow("floor") << "floor"
                               << "3"
                               << ""
                               << "floor"
                               << "3";
    }
    void v3CameraBootRestoresTheChoice()
    {
        QFETCH(QString, cam);
        QFETCH(QString, floor);
        QFETCH(QString, room);
        QFETCH(QString, mode);
        QFETCH(QString, framed);
        // Written before the view exists, because the choice is read during the boot.
        KPrefs::instance().setString("brisel.office.cam", cam);
        KPrefs::instance().setString("brisel.office.floor", floor);
        KPrefs::instance().setString("brisel.office.room", room);
        AiOfficeV2View *view = bootedView(true);
        const AiOfficeV3State &state = view->v3State();
        const AiOfficeCamera &camera = view->camera();
        QCOMPARE(state.cam, mode);
        // Differs from the mode above when the room is gone: the state falls back to "floor" while
        // the user's preference stays "room".
        QCOMPARE(state.camPref, cam);
        // Framed at once.
        QVERIFY(!camera.flying());
        AiOfficeBox box;
        if (framed.startsWith("room:")) {
            const ORoom &r = *view->world()->roomOf(framed.mid(5));
            QCOMPARE(state.selRoom, r.key);
            // A room has a corner and a size, and the box wants edges, so the right and bottom
            // edges are sums.
            box = {double(r.x), double(r.y), double(r.x + r.w), double(r.y + r.h)};
        } else {
            QVERIFY(state.selRoom.isEmpty());
            box = officeFloorBox(framed, *view->world());
        }
        const QRectF free = view->v3Free();
        const QPointF centre = camera.toScreen(
            QPointF((box.left + box.right) / 2 * 16, (box.top + box.bottom) / 2 * 16));
        QVERIFY(std::abs(centre.x() - free.center().x()) < 1e-6);
        QVERIFY(std::abs(centre.y() - free.center().y()) < 1e-6);
        // The preferences belong to the process, not to the environment, and would otherwise
        // decide how the views of later tests start.
        KPrefs::instance().remove("brisel.office.cam");
        KPrefs::instance().remove("brisel.office.floor");
        KPrefs::instance().remove("brisel.office.room");
    }

    void v3SelectedActorLeavingEndsTheSelection()
    {
        AiOfficeV2View *view = bootedView(true);
        OSim &sim = *view->sim();
        const std::shared_ptr<OActor> actor = busyActor(sim, 90, 500, 400);
        // Selection, follow flag and camera target are set together, as they would be for an actor
        // the user follows.
        view->v3State().selActor = actor;
        view->v3State().follow = true;
        view->goTarget({QStringLiteral("actor"), nullptr, actor, actor->name}, 0);
        advance(16ms);
        QCOMPARE(view->v3State().selActor.lock(), actor);
        const int ui = view->uiCounter();
        sim._removeActor(*actor);
        advance(16ms);
        // `actor` still holds the object, so an expired pointer here means that the view has
        // cleared its selection itself.
        QVERIFY(view->v3State().selActor.expired());
        QVERIFY(!view->v3State().follow);
        QVERIFY(view->uiCounter() > ui);
        // The frames after that do not tick the interface for it again.
        const int after = view->uiCounter();
        // Ten frames of 16 ms. A view that kept finding the actor gone would raise the counter on
        // each of them.
        advance(160ms);
        QCOMPARE(view->uiCounter(), after);
    }

    void v3BootLoadsTheDocumentsBesideTheLayout()
    {
        // Takes the place of the answers from init(), and has to be set before the boot asks for
        // them. The layout has no upper floor, so the one found later can come from the map
        // document alone.
        m_env->server->on("GET", kOffice, [](const KLocalHttpRequest &request) {
            const QString call = request.queryValue(QStringLiteral("call"));
            if (call == u"access")
                return KScript::json(200, R"({"allowed":true})");
            if (call == u"layout")
                return KScript::json(200, R"({"layout":{}})");
            // The revisions m1 and a1 are the same as in the map and art documents below, so a
            // later comparison finds nothing newer to load.
            if (call == u"v3")
                return KScript::json(200, R"({"manifest":{"map_rev":"m1","art_rev":"a1"}})");
            if (call == u"ctl")
                return KScript::json(200, R"({"ops":[1]})");
            if (call == u"mapa")
                return KScript::json(
                    200, R"({"rev":"m1","floors":[{"level":3,"cols":2,"rooms":[{"key":"game:x",)"
                         R"("kind":"game","name":"X"}]}],"products":[]})");
            if (call == u"arte")
                return KScript::json(200, R"({"rev":"a1","agents":{}})");
            if (call == u"ctl")
                return KScript::json(500, "{}");
            return KScript::json(200, "{}");
        });
        AiOfficeV2View *view = bootedView(true);
        QCOMPARE(view->v3State().mapRev, QString("m1"));
        QCOMPARE(view->v3State().artRev, QString("a1"));
        QVERIFY(kjson::at(view->v3State().ctl, "ops"));
        // The upper floor of the map document is in the first world.
        QCOMPARE(view->world()->uppers.size(), std::size_t(1));
        QCOMPARE(view->world()->uppers.front().level, 3);
        // With the documents in use the first poll starts no rebuild.
        QVERIFY(!view->v3State().rebuilding);
        // With upper floors the elevators stop at 3 levels.
        QCOMPARE(view->sim()->elevatorLevels, 3);
        QVERIFY(view->sim()->v3Elevators);
    }
};

QTEST_MAIN(TstOfficeCamera)
#include "tst_office_camera.moc"
