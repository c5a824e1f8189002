// The office scene painter: its primitives and pixel font, the filtering of the world image on
// the view, the sky band, the depth order of objects, doors and movers, the night veils, the
// glows and the dusk tint, and the V3 caches and overlays. Views boot against the loopback
// server through the office host's source; timers run on the manual clock, and frames are
// painted by hand.
#include "test_support.h"

#include "kits/tv_office/office_view.h"
#include "kits/tv_office/tv_office.h"
#include "manual_clock.h"
#include "screen_test_env.h"
#include "screens/hosts/office_screen.h"

#include <QTest>

#include <cmath>

using namespace office_world;
using namespace ai_office;

namespace {

// The one route that init() registers. Requests to it are told apart by their `call` query
// parameter, not by their path.
const QString kOffice = QStringLiteral("/api/mobile/brisel/v1/office_v3.php");

// The defaults leave dusk at 0 and sun at 1, so envOf(0.6) varies the darkness alone.
AiOfficeEnv envOf(double dark, double dusk = 0, double sun = 1)
{
    AiOfficeEnv env;
    env.dark = dark;
    env.dusk = dusk;
    env.sun = sun;
    return env;
}

/// The lit pixels of a batch's 1 × 1 entries.
QSet<std::pair<int, int>> pixels(const std::vector<AiOfficeItem> &batch)
{
    // A set drops order and repeats: two entries on the same pixel count once. A test that cares
    // about repeats has to check the batch size as well.
    QSet<std::pair<int, int>> out;
    for (const AiOfficeItem &item : batch)
        out.insert({int(item.x), int(item.y)});
    return out;
}

} // namespace

// QtTest runs init() and cleanup() around each test function, so no view, server or source is
// shared between tests. A painting test boots a view, sets its environment and camera by hand,
// calls paintFrame() and then reads the canvas, the painter's stats, its batch or its world image.
// Tests that call fillBatch() directly inspect the draw list without a canvas.
class TstOfficePainter : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<OfficeV3Source> m_source;
    // Becomes null when the view is destroyed, so a test may delete its view itself and cleanup()
    // then deletes a null pointer, which does nothing.
    QPointer<AiOfficeV2View> m_view;

    // Creates a view as a child of the test window and returns it once its clock runs and its
    // baking is over. A second call overwrites m_view, which is why the tests that loop over v2
    // and v3 delete their view at the end of each pass.
    AiOfficeV2View *bootedView(bool v3)
    {
        AiOfficeViewInput input;
        // The view gets a raw pointer while m_source keeps the ownership, so the view has to go
        // before the source does.
        input.source = m_source.get();
        input.lang = QStringLiteral("en");
        input.v3 = v3;
        m_view = new AiOfficeV2View(input, m_env->window.get());
        m_view->resize(m_env->window->size());
        m_view->show();
        AiOfficeV2View *view = m_view;
        // QVERIFY leaves its function with a bare `return;`, which a function returning a pointer
        // cannot contain, so each wait sits in a void lambda called on the spot. A timeout marks
        // the test as failed but leaves just the lambda; bootedView() still goes on and returns
        // the view.
        [&] { QVERIFY(kWaitFor([&] { return view->clock()->running(); }, 60000)); }();
        // A running clock does not say that baking has ended, so this is a wait of its own. Tests
        // that look up atlas frames by key depend on it.
        [&] { QVERIFY(kWaitFor([&] { return !view->baking(); }, 60000)); }();
        kDrainEvents();
        return view;
    }
    /// Paints one frame of the view into `canvas` at `size`.
    static void paintFrame(AiOfficeV2View *view, AiCanvas &canvas, QSizeF size)
    {
        // Scale 1 keeps one image pixel per view unit, which the pixel comparisons rely on. The
        // opaque black is also the ground that theScaledWorldIsOneSmoothDraw() fills its expected
        // picture with.
        canvas.begin(size, 1, 0xFF000000);
        view->painter().paint(canvas, size);
        canvas.end();
    }

private Q_SLOTS:
    void init()
    {
        // The environment comes first because it holds the window and the server used below. The
        // manual clock is in place before the source and the view exist, so the timers they start
        // run on it.
        m_env = std::make_unique<KScreenTestEnv>(QSize(1280, 720));
        m_clock = std::make_unique<KManualClock>();
        m_source = std::make_unique<OfficeV3Source>();
        // Answers by the `call` parameter; a call not named here gets an empty object with status
        // 200 rather than an error. The live reply holds uid 901, the same uid the tests give to
        // the figures they add and then look for under "ch:a901:" keys.
        m_env->server->on("GET", kOffice, [](const KLocalHttpRequest &request) {
            const QString call = request.queryValue(QStringLiteral("call"));
            if (call == u"access")
                return KScript::json(200, R"({"allowed":true})");
            if (call == u"layout")
                return KScript::json(200, R"({"layout":{}})");
            if (call == u"live")
                return KScript::json(200, R"({"agents":[{"uid":901,"name":"Ada"}]})");
            return KScript::json(200, "{}");
        });
    }
    void cleanup()
    {
        // The order matters. The view is a child of the window and borrows m_source, so leaving it
        // to the window would destroy it after the source was gone. Events still queued are
        // drained while the source, the clock and the server exist.
        delete m_view.data();
        kDrainEvents();
        m_source.reset();
        m_clock.reset();
        m_env.reset();
    }

    // ---- Primitives

    void primitives()
    {
        AiOfficeV2View *view = bootedView(false);
        AiOfficePainter &p = view->painter();
        // One rectangle size and the widths of the batch entries it must produce, in batch order.
        struct Case {
            double w;
            double h;
            QList<double> widths;
        };
        // A rectangle is cut into pieces of at most 64 × 64, left to right and then row by row.
        // 150 wide gives 64 + 64 + 22, and 65 × 65 gives four pieces with widths 64, 1, 64, 1. A
        // zero or negative side gives no entry, and a fractional size such as 2.5 is kept as it
        // is.
        for (const Case &c :
             {Case{0, 5, {}}, Case{5, -3, {}}, Case{64, 64, {64}}, Case{65, 10, {64, 1}},
              Case{150, 20, {64, 64, 22}}, Case{2.5, 3, {2.5}}, Case{65, 65, {64, 1, 64, 1}}}) {
            // The batch keeps growing until it is cleared, so each check starts by emptying it.
            p.clearBatch();
            p.rect(10, 20, c.w, c.h, 0xFF112233);
            QList<double> widths;
            for (const AiOfficeItem &item : p.batch())
                widths.append(item.w);
            QCOMPARE(widths, c.widths);
        }
        p.clearBatch();
        p.rect(0, 0, 65, 65, 0xFF112233);
        // Entry 2 opens the second row: it starts 64 below the top and has the one remaining row
        // as its height.
        QCOMPARE(p.batch()[2].y, 64.0);
        QCOMPARE(p.batch()[2].h, 1.0);
        // A filled rectangle is the "white" frame with a tint, which is why the depth test lets
        // "white" entries follow the last figure.
        QCOMPARE(p.batch()[0].frame, p.frameOf("white"));

        // A colour text and the number give the same tint.
        p.clearBatch();
        p.rect(0, 0, 1, 1, QStringLiteral("#fff"));
        p.rect(0, 0, 1, 1, 0xFFFFFFFF);
        QCOMPARE(p.batch()[0].tint, p.batch()[1].tint);
        // Text that does not parse as a colour falls back to an opaque grey instead of failing.
        QCOMPARE(AiOfficePainter::cc("not a colour"), QRgb(0xFF999999));

        p.clearBatch();
        // A line whose ends coincide still lights one pixel.
        p.line(QPointF(10, 10), QPointF(10, 10), 0xFFFFFFFF);
        QCOMPARE(pixels(p.batch()), (QSet<std::pair<int, int>>{{10, 10}}));
        p.clearBatch();
        p.line(QPointF(0, 0), QPointF(3, 1), 0xFFFFFFFF);
        // One entry per column: the height at x = 1 is 0.33 and rounds to 0, at x = 2 it is 0.67
        // and rounds to 1. The size is checked because pixels() would hide a pixel drawn twice.
        QCOMPARE(p.batch().size(), std::size_t(4));
        QCOMPARE(pixels(p.batch()), (QSet<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));

        // "a_b" is A?B; "12" lights only its two glyph columns.
        p.clearBatch();
        p.text("a_b", 0, 0, 0xFFFFFFFF);
        const QSet<std::pair<int, int>> lower = pixels(p.batch());
        p.clearBatch();
        p.text("A?B", 0, 0, 0xFFFFFFFF);
        QCOMPARE(lower, pixels(p.batch()));
        p.clearBatch();
        p.text("12", 0, 0, 0xFFFFFFFF);
        // A glyph is 3 columns by 5 rows and the next one starts 4 columns on, so two glyphs cover
        // x 0 to 2 and 4 to 6, with column 3 left empty between them.
        for (const auto &[x, y] : pixels(p.batch())) {
            QVERIFY(x <= 2 || (x >= 4 && x <= 6));
            QVERIFY(y >= 0 && y <= 4);
        }
        p.clearBatch();
        p.text(" ", 0, 0, 0xFFFFFFFF);
        QVERIFY(p.batch().empty());
        // A glyph is 15 characters, three for each of five rows. The single 1 is at index 7, which
        // is row 2, column 1: the middle of the cell.
        QCOMPARE(QString(AiOfficePainter::glyph(QChar(0x00B7))), QString("000000010000000"));
        // A key the atlas does not hold adds nothing.
        p.clearBatch();
        p.spr("no such frame", 0, 0);
        QVERIFY(p.batch().empty());
    }

    // ---- Filtering and sky

    void worldImageIsCrispFromZoomOne()
    {
        AiOfficeV2View *view = bootedView(false);
        AiOfficeCamera &cam = view->camera();
        view->setEnv(envOf(0));
        AiCanvas canvas;
        const QSizeF size(400, 300);
        // The zooms lie on both sides of the limit: 1 and 3 must be drawn unfiltered, 0.99
        // smoothed.
        for (const double zoom : {1.0, 3.0, 0.99}) {
            cam.x = 600;
            cam.y = 400;
            cam.zoom = zoom;
            paintFrame(view, canvas, size);
            const AiOfficePainter &p = view->painter();
            QCOMPARE(p.stats().smooth, zoom < 1);
            const QImage &world = p.worldImage();
            const QPoint origin = p.worldOrigin();
            const QRectF box = p.visibleBox(size);
            // Unfiltered scaling can only repeat colours that the world image already has, while
            // smoothing blends neighbours into new ones. Counting view pixels whose colour is not
            // in this set therefore tells the two apart.
            QSet<QRgb> worldColours;
            for (int y = 0; y < world.height(); ++y)
                for (int x = 0; x < world.width(); ++x)
                    worldColours.insert(world.pixel(x, y));
            // The names over rooms and figures are not world pixels.
            QList<QRectF> names;
            // Each name's box is widened by a pixel on all sides so that its edge pixels are left
            // out too.
            for (const AiOfficeRoomLabel &label : p.labelPlan().labels)
                names.append(QRectF(label.at, label.box).adjusted(-1, -1, 1, 1));
            for (const AiOfficeLabel &tag : p.labelPlan().tags)
                names.append(tag.box.adjusted(-1, -1, 1, 1));
            auto named = [&](int x, int y) {
                return std::any_of(names.begin(), names.end(),
                                   [&](const QRectF &r) { return r.contains(x, y); });
            };
            int foreign = 0;
            // Samples every third pixel and keeps 10 pixels away from the border.
            for (int y = 10; y < 290; y += 3) {
                for (int x = 10; x < 390; x += 3) {
                    if (!named(x, y) && !worldColours.contains(canvas.image().pixel(x, y)))
                        ++foreign;
                }
            }
            if (zoom >= 1) {
                QCOMPARE(foreign, 0);
                // One world pixel is a block of zoom × zoom view pixels.
                const QPointF wp(std::floor(box.left()) + 20, std::floor(box.top()) + 20);
                // The world image starts at worldOrigin(), not at world pixel (0, 0), so world
                // coordinates are shifted by the origin before reading from it.
                const QRgb expected =
                    world.pixel(int(wp.x()) - origin.x(), int(wp.y()) - origin.y());
                const QPointF sp((wp.x() - box.left()) * zoom + 0.5 * zoom,
                                 (wp.y() - box.top()) * zoom + 0.5 * zoom);
                if (!named(sp.toPoint().x(), sp.toPoint().y()))
                    QCOMPARE(canvas.image().pixel(sp.toPoint()), expected);
            } else {
                // Below zoom 1 at least one sampled pixel has to be a blend, which also shows that
                // the foreign count can detect smoothing at all.
                QVERIFY(foreign > 0);
            }
        }
    }

    void skyBandOnlyWhileTheTopRowsShow()
    {
        AiOfficeV2View *view = bootedView(false);
        AiOfficeCamera &cam = view->camera();
        view->setEnv(envOf(0));
        AiCanvas canvas;
        const QSizeF size(200, 100);
        cam.zoom = 1;
        cam.x = 500;
        // At zoom 1 a view 100 high starts at cam.y - 50, so this puts its top edge at 47.9, just
        // inside the first 48 world pixels (three tiles of 16). The second frame starts at exactly
        // 48, where the band is no longer drawn.
        cam.y = 47.9 + 50;
        paintFrame(view, canvas, size);
        QVERIFY(view->painter().stats().sky);
        cam.y = 48 + 50;
        paintFrame(view, canvas, size);
        QVERIFY(!view->painter().stats().sky);
    }

    // ---- Depth

    void moversInterleaveWithObjectsByDepth()
    {
        AiOfficeV2View *view = bootedView(false);
        AiOfficePainter &p = view->painter();
        OSim &sim = *view->sim();
        OWorld &world = *view->world();
        // The booted actors are hidden, and robots and cars removed, so that the two figures added
        // below are the movers the batch can be searched for.
        for (const std::shared_ptr<OActor> &a : sim.actors)
            a->visible = false;
        sim.robots.clear();
        sim.cars.clear();
        // A desk and a figure standing at its depth.
        OObj *desk = nullptr;
        for (OObj &o : world.objs) {
            if (o.kind == u"desk" && !o.floorDecor) {
                desk = &o;
                break;
            }
        }
        QVERIFY(desk);
        auto figure = std::make_shared<OActor>(QStringLiteral("agent"), 901, kjson::Object());
        figure->visible = true;
        figure->x = desk->x + 10;
        // A tie on purpose: the figure's depth equals the desk's base, so the test fixes which of
        // the two is drawn first.
        figure->y = desk->base;
        sim._addActor(figure);
        double deepest = 0;
        // The static order holds pointers to different types, each with a `base`; the generic
        // visitor reads it whichever type is held. One more than the largest base puts the second
        // figure in front of all of them.
        for (const AiOfficeStatic &thing : view->staticOrder())
            deepest = std::max(deepest, std::visit([](auto *o) { return o->base; }, thing));
        auto last = std::make_shared<OActor>(QStringLiteral("agent"), 901, kjson::Object());
        last->visible = true;
        last->x = 100;
        last->y = deepest + 1;
        sim._addActor(last);
        // Covers the whole world with a margin of 100, so nothing is culled: the world is W()
        // tiles of 16 pixels wide and 72 tiles, or 1152 pixels, high, and this box reaches down to
        // 1300.
        const QRectF all(-100, -100, world.W() * 16 + 200, 1400);
        p.fillBatch(all, envOf(0));
        const std::vector<AiOfficeItem> &batch = p.batch();
        // Gives the index of the first matching entry, or -1. The batch is in drawing order, so a
        // smaller index lies further back.
        auto indexOf = [&](auto match) {
            for (std::size_t i = 0; i < batch.size(); ++i)
                if (match(batch[i]))
                    return int(i);
            return -1;
        };
        const int deskAt = indexOf([&](const AiOfficeItem &it) {
            return it.x == desk->x && it.y == desk->y && p.keyOf(it.frame).startsWith("desk");
        });
        const int figureAt = indexOf([&](const AiOfficeItem &it) {
            // Both figures have uid 901 and so the same key prefix; their x tells them apart. A
            // figure's frame starts 8 pixels left of its position, rounded to a whole pixel.
            return p.keyOf(it.frame).startsWith("ch:a901:") && it.x == std::round(figure->x - 8);
        });
        const int lastAt = indexOf([&](const AiOfficeItem &it) {
            return p.keyOf(it.frame).startsWith("ch:a901:") && it.x == std::round(last->x - 8);
        });
        QVERIFY(deskAt >= 0 && figureAt >= 0 && lastAt >= 0);
        // At the desk's depth the figure is behind the desk; the deepest comes after every
        // object and door.
        QVERIFY(figureAt < deskAt);
        // Past the deepest figure, only "white" pieces and entries without a key may follow; a
        // sprite with a key here would be an object or door drawn over it.
        for (std::size_t i = std::size_t(lastAt) + 1; i < batch.size(); ++i) {
            const QString key = p.keyOf(batch[i].frame);
            QVERIFY2(key == u"white" || key.isEmpty(), qPrintable(key));
        }
    }

    void takenChairIsDrawnAsTheSeatedFiguresBack()
    {
        AiOfficeV2View *view = bootedView(false);
        AiOfficePainter &p = view->painter();
        OSim &sim = *view->sim();
        for (const std::shared_ptr<OActor> &a : sim.actors)
            a->visible = false;
        OObj *chair = nullptr;
        for (OObj &o : view->world()->objs) {
            if (o.kind == u"chair") {
                chair = &o;
                break;
            }
        }
        QVERIFY(chair);
        // Marks the chair as taken and gives it frame 2, so that the ":4" expected below cannot
        // come from the chair's own frame.
        chair->held = true;
        chair->frame = 2;
        auto seated = std::make_shared<OActor>(QStringLiteral("agent"), 901, kjson::Object());
        seated->visible = true;
        seated->x = chair->x + 8;
        seated->y = chair->y + 12;
        seated->pose = QStringLiteral("sit");
        // Ties the figure to this very chair. Together with the "sit" pose it makes the chair part
        // of the figure's drawing.
        seated->chair = chair;
        sim._addActor(seated);
        p.fillBatch(QRectF(chair->x - 100, chair->y - 100, 200, 200), envOf(0));
        QStringList atChair;
        int figureAt = -1;
        // Stores each chair entry as "index=key", so one list serves to check the count, the frame
        // and the place in the order.
        for (std::size_t i = 0; i < p.batch().size(); ++i) {
            const AiOfficeItem &item = p.batch()[i];
            const QString key = p.keyOf(item.frame);
            if (key.startsWith("ch:a901:"))
                figureAt = int(i);
            if (key.startsWith("chair:") && item.x == chair->x && item.y == chair->y)
                atChair.append(QString::number(i) + QLatin1Char('=') + key);
        }
        // One entry means the chair is not drawn a second time in its own turn. That entry ends in
        // ":4" and comes after the figure, so the back covers the sitter.
        QCOMPARE(atChair.size(), 1);
        QVERIFY(atChair.first().endsWith(":4"));
        QVERIFY(atChair.first().section('=', 0, 0).toInt() > figureAt);
    }

    // ---- Night, lights and dusk

    void veilsByDarkness()
    {
        ORoom dark;
        dark.dark = true;
        dark.lit = 0.2;
        // The veil here is 0.649 × 0.5 = 0.3245, well above the 0.11 of the fully lit room below.
        QVERIFY(std::abs(AiOfficePainter::roomVeil(dark, 0.5) - (1 - 0.351) * 0.5) < 1e-9);
        ORoom outdoor;
        outdoor.outdoor = true;
        outdoor.lit = 1;
        // Outdoors the lit value does not count: even at 1 the veil is the full darkness.
        QCOMPARE(AiOfficePainter::roomVeil(outdoor, 0.5), 0.5);
        ORoom lit;
        lit.lit = 1;
        // 0.11 is 0.22 × 0.5: a fully lit room still keeps 22 % of the veil.
        QVERIFY(std::abs(AiOfficePainter::roomVeil(lit, 0.5) - 0.11) < 1e-9);

        AiOfficeV2View *view = bootedView(false);
        AiOfficeCamera &cam = view->camera();
        OWorld &world = *view->world();
        // A room with daylight: the same at 0 and 0.019, darker at 0.02.
        const ORoom *room = nullptr;
        for (const ORoom &r : world.rooms) {
            // The 64 × 64 view at zoom 1 spans 4 tiles, so a room larger than 4 × 4 fills it
            // completely when the camera stands at its centre.
            if (!r.dark && !r.outdoor && r.w > 4 && r.h > 4) {
                room = &r;
                break;
            }
        }
        QVERIFY(room);
        cam.zoom = 1;
        // Rooms are measured in tiles and the camera in world pixels, hence the factor 16.
        cam.x = (room->x + room->w / 2.0) * 16;
        cam.y = (room->y + room->h / 2.0) * 16;
        AiCanvas canvas;
        const QSizeF size(64, 64);
        // Repaints at the given darkness and reads the middle pixel, so the results differ through
        // the darkness alone.
        auto centre = [&](double darkness) {
            view->setEnv(envOf(darkness));
            paintFrame(view, canvas, size);
            return canvas.image().pixel(32, 32);
        };
        const QRgb day = centre(0);
        QCOMPARE(centre(0.019), day);
        const QRgb night = centre(0.02);
        QVERIFY(night != day);
        // The veil at 0.02 is so thin that the grey value may round to the same level, so equality
        // is allowed here while the colour itself must differ.
        QVERIFY(qGray(night) <= qGray(day));
    }

    void lightLevels()
    {
        OLight street;
        street.kind = QStringLiteral("street");
        // The limit itself still counts as off. Just above it the level is 0.35 × 0.21 = 0.0735,
        // so a street lamp comes on with a step rather than from zero.
        QCOMPARE(AiOfficePainter::lightLevel(street, 0.2), 0.0);
        QVERIFY(std::abs(AiOfficePainter::lightLevel(street, 0.21) - 0.0735) < 1e-12);
        OObj monitor;
        OLight screen;
        screen.kind = QStringLiteral("monitor");
        // The light keeps a pointer to the monitor and reads its state at each call, so changing
        // the state below changes the level without touching the light.
        screen.refObj = &monitor;
        monitor.state = QStringLiteral("off");
        QCOMPARE(AiOfficePainter::lightLevel(screen, 0.4), 0.0);
        monitor.state = QStringLiteral("task");
        // A monitor on a task shines with a fixed part plus one that grows with the darkness: 0.22
        // + 0.1 = 0.32 at 0.4.
        QVERIFY(std::abs(AiOfficePainter::lightLevel(screen, 0.4) - (0.22 + 0.25 * 0.4)) < 1e-12);
        ORoom room;
        room.lit = 0.5;
        OLight ceiling;
        ceiling.kind = QStringLiteral("ceiling");
        // A ceiling light takes its strength from its room. With the room half lit it gives
        // nothing at darkness 0.2 and 0.02 at 0.4.
        ceiling.room = &room;
        QCOMPARE(AiOfficePainter::lightLevel(ceiling, 0.2), 0.0);
        QVERIFY(std::abs(AiOfficePainter::lightLevel(ceiling, 0.4) - 0.02) < 1e-12);
        OLight seat;
        seat.kind = QStringLiteral("seat");
        // This seat light has no object attached and stays dark even at 0.6.
        QCOMPARE(AiOfficePainter::lightLevel(seat, 0.6), 0.0);
        OLight headlight;
        headlight.kind = QStringLiteral("dyn");
        headlight.glow = 0.5;
        // A "dyn" light follows its own glow, 0.5 × 0.35 = 0.175, and shines even at darkness 0.
        QCOMPARE(AiOfficePainter::lightLevel(headlight, 0), 0.175);
    }

    // A frame as tall as a window draws its scaled world on this thread (Qt's raster engine
    // would hand the fill to its thread pool): the pixels of one smooth QPainter draw of it,
    // within the rounding of the sampling weights.
    void theScaledWorldIsOneSmoothDraw()
    {
        for (const bool v3 : {false, true}) {
            AiOfficeV2View *view = bootedView(v3);
            AiOfficeCamera &cam = view->camera();
            const QSizeF size(640, 600);
            AiCanvas canvas;
            // The world's rows at a smooth scale (more than a band of them), and at night with
            // the dusk tint over it.
            view->setEnv(envOf(0.6, 0.5, 0));
            cam.viewSize = size;
            cam.zoom = 0.75;
            cam.x = 700;
            cam.y = 560;
            paintFrame(view, canvas, size);
            const AiOfficePainter &p = view->painter();
            QVERIFY(p.stats().smooth);
            const QImage &world = p.worldImage();
            // At zoom 0.75 a view 600 high shows 800 world rows. The check makes sure the picture
            // is taller than one band, so that the joins between bands are among the compared
            // pixels.
            QVERIFY(world.height() > 200);
            const QRectF box = p.visibleBox(size);
            QImage expected(size.toSize(), QImage::Format_ARGB32_Premultiplied);
            expected.fill(0xFF000000);
            {
                QPainter one(&expected);
                one.setRenderHint(QPainter::SmoothPixmapTransform, true);
                // The origin is a whole world pixel while the view's edge need not be: 640 / 0.75
                // is 853.33 wide, which puts the left edge at 273.33. The target is therefore
                // placed with fractions, as rounding it would shift all the sampling weights.
                one.drawImage(QRectF((p.worldOrigin().x() - box.left()) * cam.zoom,
                                     (p.worldOrigin().y() - box.top()) * cam.zoom,
                                     world.width() * cam.zoom, world.height() * cam.zoom),
                              world);
            }
            QList<QRectF> names;
            for (const AiOfficeRoomLabel &label : p.labelPlan().labels)
                names.append(QRectF(label.at, label.box).adjusted(-2, -2, 2, 2));
            for (const AiOfficeLabel &tag : p.labelPlan().tags)
                names.append(tag.box.adjusted(-2, -2, 2, 2));
            int compared = 0;
            int worst = 0;
            for (int y = 0; y < expected.height(); ++y) {
                for (int x = 0; x < expected.width(); ++x) {
                    if (std::any_of(names.begin(), names.end(),
                                    [&](const QRectF &r) { return r.contains(x, y); }))
                        continue;
                    ++compared;
                    const QRgb got = canvas.image().pixel(x, y);
                    const QRgb want = expected.pixel(x, y);
                    // Takes the four 8-bit channels one by one and keeps the largest difference
                    // found in any of them.
                    for (const int shift : {0, 8, 16, 24})
                        worst = std::max(worst, std::abs(int((got >> shift) & 0xFF) -
                                                         int((want >> shift) & 0xFF)));
                }
            }
            // The frame has 640 × 600 = 384000 pixels. Requiring more than 300000 ensures that
            // leaving out the names has not emptied the comparison.
            QVERIFY(compared > 300000);
            QVERIFY2(worst <= 8, qPrintable(QStringLiteral("v3 %1: %2").arg(v3).arg(worst)));

            delete view;
        }
    }

    // The V3 veil (a pixel a tile, stretched unfiltered) and light map (four pixels a tile,
    // smooth, added) cover the part of the world in view as one QPainter draw of each whole
    // picture would, wherever in a tile the part begins.
    void theV3VeilAndLightMapAreOneDrawEach()
    {
        AiOfficeV2View *view = bootedView(true);
        // Each position is painted twice and the frames are compared, so the scene must stand
        // still between them. The paused clock also keeps the replaced pictures at age 0.
        view->clock()->pause(true);
        AiOfficeCamera &cam = view->camera();
        const QSizeF size(640, 480);
        view->setEnv(envOf(0.7, 0, 0));
        cam.viewSize = size;
        cam.zoom = 1.25;
        cam.y = 880; // the street's lamps and the rooms above it
        AiOfficeV3State &state = view->v3State();
        AiCanvas canvas;
        QSet<int> phases;
        int worst = 0;
        qint64 lit = 0;
        // At zoom 1.25 the view is 512 world pixels wide, so its left edge falls at 386, 390, 394
        // and 398: four different places within a 16-pixel tile.
        for (const double x : {642.0, 646.0, 650.0, 654.0}) {
            cam.x = x;
            paintFrame(view, canvas, size);
            const AiOfficePainter &p = view->painter();
            // These copies share their pixels with the state's pictures and keep them when the
            // state's members are replaced below.
            const QImage lights = state.lightImg;
            const QImage veil = state.veilImg;
            QVERIFY(!lights.isNull());
            QVERIFY(!veil.isNull());
            // A deep copy, because worldImage() refers to the painter's own picture and the second
            // paintFrame() draws over it.
            const QImage lighted = p.worldImage().copy();
            const QPoint origin = p.worldOrigin();
            phases.insert(origin.x() % 16);
            // The same frame with a dark map and a clear veil (kept as if just drawn).
            state.lightImg = QImage(lights.size(), QImage::Format_ARGB32_Premultiplied);
            state.lightImg.fill(0);
            // A map with a current time stamp is reused for a second. Without the stamp the
            // painter could draw a new map in place of this empty one, and the frame would no
            // longer show the bare world.
            state.lightAt = view->clockTime();
            state.veilImg = QImage(veil.size(), QImage::Format_ARGB32_Premultiplied);
            state.veilImg.fill(0);
            state.veilAt = view->clockTime();
            paintFrame(view, canvas, size);
            // Both pictures must begin at the same world pixel, or comparing them pixel by pixel
            // would mean nothing.
            QCOMPARE(p.worldOrigin(), origin);
            QImage expected = p.worldImage().copy();
            {
                // Rebuilds the lit frame from the bare one. The veil goes first, before smoothing
                // is switched on, so each of its pixels becomes a hard 16 × 16 block; the lights
                // are then added on top, smoothed. The negative offset lines up the whole picture
                // with the visible part and the image clips the rest.
                QPainter add(&expected);
                add.drawImage(
                    QRectF(-origin.x(), -origin.y(), veil.width() * 16.0, veil.height() * 16.0),
                    veil);
                add.setCompositionMode(QPainter::CompositionMode_Plus);
                add.setRenderHint(QPainter::SmoothPixmapTransform, true);
                add.drawImage(
                    QRectF(-origin.x(), -origin.y(), lights.width() * 4.0, lights.height() * 4.0),
                    lights);
            }
            QCOMPARE(lighted.size(), expected.size());
            for (int y = 0; y < expected.height(); ++y)
                for (int xx = 0; xx < expected.width(); ++xx) {
                    const QRgb got = lighted.pixel(xx, y);
                    const QRgb want = expected.pixel(xx, y);
                    // By now worldImage() is the bare frame, so this counts the pixels that the
                    // veil or the lights changed. The check for more than 10000 shows that there
                    // was something to compare.
                    lit += got != p.worldImage().pixel(xx, y);
                    for (const int shift : {0, 8, 16, 24})
                        worst = std::max(worst, std::abs(int((got >> shift) & 0xFF) -
                                                         int((want >> shift) & 0xFF)));
                }
            // The next frame draws its map and veil again.
            state.lightImg = QImage();
            state.veilImg = QImage();
        }
        QCOMPARE(phases.size(), 4);
        QVERIFY(lit > 10000);
        QVERIFY2(worst <= 3, qPrintable(QString::number(worst)));
        delete view;
    }

    void glowsDuskAndEmptyFrames()
    {
        AiOfficeV2View *view = bootedView(false);
        AiOfficeCamera &cam = view->camera();
        AiCanvas canvas;
        const QSizeF size(320, 200);
        cam.zoom = 1;
        cam.x = 600;
        cam.y = 880; // the street
        view->setEnv(envOf(0.6));
        paintFrame(view, canvas, size);
        QVERIFY(view->painter().stats().glows > 0);
        // However many glows there are, they go out in a single draw call.
        QCOMPARE(view->painter().stats().glowCalls, 1);
        view->setEnv(envOf(0));
        paintFrame(view, canvas, size);
        QCOMPARE(view->painter().stats().glowCalls, 0);

        // Dusk of exactly 0.05 tints nothing.
        view->setEnv(envOf(0, 0));
        paintFrame(view, canvas, size);
        // The canvas is painted again below, so the reference frame needs its own copy. The manual
        // clock is not advanced in between, which leaves the dusk as the difference between the
        // frames.
        const QImage plain = canvas.image().copy();
        view->setEnv(envOf(0, 0.05));
        paintFrame(view, canvas, size);
        QCOMPARE(canvas.image(), plain);
        view->setEnv(envOf(0, 0.5));
        paintFrame(view, canvas, size);
        QVERIFY(canvas.image() != plain);

        // Far away from the world: no batch entry, no glow, no blit of either.
        cam.x = -5000;
        cam.y = -5000;
        // Darkness is back at 0.6, where the street had glows, so the zero below comes from the
        // place and not from daylight.
        view->setEnv(envOf(0.6));
        paintFrame(view, canvas, size);
        QCOMPARE(view->painter().stats().batchCalls, 0);
        QCOMPARE(view->painter().stats().glowCalls, 0);
    }

    // Pictures to look at (BRISEL_OFFICE_SHOTS names a folder): the overview and a close-up
    // at Japan 12:00 and 21:00.
    void pictures()
    {
        const QString folder = qEnvironmentVariable("BRISEL_OFFICE_SHOTS");
        if (folder.isEmpty())
            QSKIP("BRISEL_OFFICE_SHOTS is not set");
        for (const bool v3 : {false, true}) {
            AiOfficeV2View *view = bootedView(v3);
            for (const int hour : {12, 21}) {
                view->setWallClock([hour] {
                    // Japan is nine hours ahead of UTC: 12:00 there is 03:00 UTC and 21:00 is
                    // 12:00 UTC, hence the subtraction.
                    return QDateTime(QDate(2026, 6, 1), QTime(hour, 0), Qt::UTC).addSecs(-9 * 3600);
                });
                // Takes the light conditions for the wall clock just set, in place of the fixed
                // values the other tests use.
                view->setEnv(view->currentEnv());
                AiCanvas canvas;
                const QSizeF size(1280, 720);
                AiOfficeCamera &cam = view->camera();
                cam.viewSize = size;
                cam.zoom = v3 ? view->roomZ() : view->fitZ();
                // W() × 8 is half the world's width of W() × 16 pixels, and 576 is half of its
                // 1152 rows, so the v2 picture is centred on the world.
                cam.x = v3 ? 560 : view->world()->W() * 8.0;
                cam.y = v3 ? 420 : 576;
                paintFrame(view, canvas, size);
                QVERIFY(canvas.image().save(
                    QString("%1/office-%2-%3.png").arg(folder, v3 ? "v3" : "v2").arg(hour)));
            }
            delete view;
        }
    }

    // ---- V3

    void v3VeilAndLightMapKeepForASecond()
    {
        AiOfficeV2View *view = bootedView(true);
        AiOfficeV3State &state = view->v3State();
        const OWorld &world = *view->world();
        // Drops any veil left from the boot, so that the first call has to build one.
        state.veilImg = QImage();
        const QImage first = state.veil(world, 0.3, 10);
        QVERIFY(state.veilRebuilt);
        // One pixel per tile: W() columns by 72 rows.
        QCOMPARE(first.size(), QSize(world.W(), 72));
        // At an age of 0.9 s the kept veil is returned although the darkness asked for has
        // doubled. At exactly 1 s it is built anew and takes over the new value.
        const QImage second = state.veil(world, 0.6, 10.9);
        QVERIFY(!state.veilRebuilt);
        QCOMPARE(second, first);
        state.veil(world, 0.6, 11);
        QVERIFY(state.veilRebuilt);
        QVERIFY(state.veilImg != first);
        QCOMPARE(state.veilAlpha, 0.6);

        int draws = 0;
        state.lightImg = QImage();
        // The callback runs only when the map is drawn afresh, so counting its calls shows when
        // the kept map was used: drawn at 3, kept at 3.5, drawn again at 4.
        const QImage lights = state.lightmap(
            world, [&](AiCanvas &) { ++draws; }, 3);
        // Four pixels per tile in both directions, so 72 rows give 288.
        QCOMPARE(lights.size(), QSize(world.W() * 4, 288));
        state.lightmap(
            world, [&](AiCanvas &) { ++draws; }, 3.5);
        QCOMPARE(draws, 1);
        state.lightmap(
            world, [&](AiCanvas &) { ++draws; }, 4);
        QCOMPARE(draws, 2);
    }

    void v3SpriteCacheEvictsTheLeastRecentlyUsed()
    {
        AiOfficeV3State state;
        // Fills the cache exactly to its limit of 320, with nothing evicted yet.
        for (int i = 0; i < 320; ++i)
            state.sprite(QString::number(i), {}, 10, 10, 1);
        QCOMPARE(state.spriteCount(), std::size_t(320));
        // The first one is used again; the 321st key evicts the second.
        state.sprite("0", {}, 10, 10, 1);
        state.sprite("new", {}, 10, 10, 1);
        QCOMPARE(state.spriteCount(), std::size_t(320));
        QVERIFY(state.hasSprite("0", 1));
        QVERIFY(!state.hasSprite("1", 1));
        QVERIFY(state.hasSprite("new", 1));
        // The scale is part of the key; a width that rounds to nothing is one pixel.
        QVERIFY(!state.hasSprite("new", 2));
        // The height of 0 is raised to one pixel like the width, so the cached picture is never
        // empty.
        const QImage &tiny = state.sprite("tiny", {}, 0.001, 0, 1);
        QCOMPARE(tiny.size(), QSize(1, 1));
    }

    void v3BubblesByZoomAndPlace()
    {
        AiOfficeV2View *view = bootedView(true);
        AiOfficeCamera &cam = view->camera();
        OSim &sim = *view->sim();
        std::shared_ptr<OActor> task = sim.makeTask(4242, kjson::Object(), QStringLiteral("tk1"));
        task->visible = true;
        task->bubble = QStringLiteral("Deploying");
        AiCanvas canvas;
        const QSizeF size(800, 600);
        view->setEnv(envOf(0));
        struct Case {
            double zoom;
            double sx; // the anchor's screen place
            double sy;
            int bubbles;
        };
        // Each pair straddles one limit: zoom 0.9 still shows a bubble and 0.89 does not; an
        // anchor may lie up to about 80 pixels past the right edge of the 800-wide view; and it
        // must be about 40 pixels below the top.
        for (const Case &c :
             {Case{0.89, 400, 300, 0}, Case{0.9, 400, 300, 1}, Case{1, 800 + 81, 300, 0},
              Case{1, 800 + 79, 300, 1}, Case{1, 400, 39, 0}, Case{1, 400, 41, 1}}) {
            cam.zoom = c.zoom;
            cam.x = 1000;
            cam.y = 500;
            // The visible box depends on the zoom and the camera's place, so it is asked for after
            // both are set.
            const QRectF box = view->painter().visibleBox(size);
            // Turns the wanted screen place into a world place: at zoom 0.9, 400 view pixels are
            // 444.4 world pixels. The anchor is 30 world pixels above the figure's position, which
            // is why 30 is added to y.
            task->x = box.left() + c.sx / c.zoom;
            task->y = box.top() + c.sy / c.zoom + 30;
            paintFrame(view, canvas, size);
            QVERIFY2(view->painter().stats().bubbles == c.bubbles,
                     qPrintable(QString("%1 %2 %3").arg(c.zoom).arg(c.sx).arg(c.sy)));
        }
    }

    void v3RingOnlyForAVisibleSelection()
    {
        AiOfficeV2View *view = bootedView(true);
        AiOfficeCamera &cam = view->camera();
        OSim &sim = *view->sim();
        for (const std::shared_ptr<OActor> &a : sim.actors)
            a->visible = false;
        auto chosen = std::make_shared<OActor>(QStringLiteral("agent"), 901, kjson::Object());
        chosen->x = 640;
        chosen->y = 420;
        // Pure red, so that the ring shows up in the red channel counted at the end.
        chosen->color = QStringLiteral("#ff0000");
        sim._addActor(chosen);
        view->setEnv(envOf(0));
        cam.zoom = 2;
        cam.x = chosen->x;
        cam.y = chosen->y;
        AiCanvas canvas;
        const QSizeF size(200, 200);
        // Returns a copy, since all the frames are painted into the same canvas.
        auto picture = [&] {
            paintFrame(view, canvas, size);
            return canvas.image().copy();
        };
        const QImage none = picture();
        view->v3State().selActor = chosen;
        // Not visible (another floor): nothing.
        QCOMPARE(picture(), none);
        chosen->visible = true;
        const QImage shown = picture();
        // Clears the selection but leaves the figure visible, so the figure cancels out and what
        // differs between the two pictures is the marking.
        view->v3State().selActor.reset();
        const QImage unselected = picture();
        QVERIFY(shown != unselected);
        // The difference lies around the figure's feet and above its head only.
        int redder = 0;
        // Counts pixels whose red rises by more than 40 through the selection, which passes over
        // small differences in shade.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (qRed(shown.pixel(x, y)) > qRed(unselected.pixel(x, y)) + 40)
                    ++redder;
        QVERIFY(redder > 10);
    }

    void v3OfflineBenchPlateIsGrey()
    {
        AiOfficeV2View *view = bootedView(true);
        AiOfficePainter &p = view->painter();
        OV3Layer *layer = view->v3Layer();
        QVERIFY(layer);
        OObj *rack = nullptr;
        for (OObj &o : view->world()->objs) {
            if (o.kind == u"rack") {
                rack = &o;
                break;
            }
        }
        QVERIFY(rack);
        // Leaves the layer with a single bench standing at the chosen rack, so its plate is the
        // one examined.
        layer->benches.clear();
        OV3Bench bench;
        bench.racks = {rack};
        const std::optional<kjson::Value> data =
            kjson::parse(R"({"label":"mac1","online":false,"build":{"used":2},"emu":{"used":1}})");
        bench.machine = data->as_object();
        layer->benches.push_back(bench);
        // Refills the batch on each call and collects the tints of single pixels in the five rows
        // from 7 to 3 above the rack, which is the height of one line of the pixel font.
        auto colours = [&] {
            p.fillBatch(QRectF(rack->x - 50, rack->y - 50, 100, 100), envOf(0));
            QSet<QRgb> tints;
            for (const AiOfficeItem &item : p.batch())
                if (item.w == 1 && item.h == 1 && item.y >= rack->y - 7 && item.y < rack->y - 2)
                    tints.insert(item.tint);
            return tints;
        };
        QVERIFY(colours().contains(AiOfficePainter::cc("#8a8f9c")));
        QVERIFY(!colours().contains(AiOfficePainter::cc("#ffd08a")));
        // push_back() stored a copy, so the change is made to the layer's bench and not to the
        // local one. The next colours() call then finds the online colour.
        layer->benches.back().machine->insert_or_assign("online", true);
        QVERIFY(colours().contains(AiOfficePainter::cc("#ffd08a")));
    }
};

// Provides main(). The .moc file is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TstOfficePainter)
#include "tst_office_painter.moc"
