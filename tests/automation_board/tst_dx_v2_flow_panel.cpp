// The dashboard's flow panel: the hit test and the pointer's outline and taps, edge widths and
// paths, the two layers' pixels (active and idle nodes, quiet and live edges, motion from one
// tick to the next), the scrolling layout's sideways scroller and the wall layout's fit, zoom
// and pan; against the loopback server where the screen is involved.
#include "dx_board_env.h"

#include "screens/automation_board/dx_v2_drawer.h"
#include "screens/automation_board/dx_v2_flow_panel.h"
#include "ui/theme/motion.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QWheelEvent>

using namespace area::automation_board;

namespace {

// wallZoomSurvivesSnapshotsAndRefitsOnResize edits this text by exact match, at "who":"Ana" and at
// the closing 9,10,9], so a change of spelling or spacing here would leave its edited snapshots
// equal to this one. liveEdgesHaveNoQuietLine needs the data to yield both live and quiet edges.
const QByteArray kLive =
    "{\"generated_at\":" + QByteArray::number(KDxBoardEnv::kWall) +
    R"(,"day0":1746975600,"kpis":{"done_today":4},)"
    R"("tasks":[{"name":"a","state":"running","who":"Ana","account":"Contact","machine":"m1"},)"
    R"({"name":"b","state":"queue","who":"Bruno"}],)"
    R"("machines":[{"id":"m1","name":"Mac","online":true}],)"
    R"("hours":{"started":[0,1,2,3,4,5,6,7,8,9,10,9]}})";

// x and y are the box's top left corner in layout units. The expectations below take a box as 164
// wide and 46 high.
DxNode nodeAt(QString key, double x, double y, int count, bool build, QRgb color)
{
    DxNode n;
    n.key = std::move(key);
    n.label = QStringLiteral("L");
    n.count = count;
    n.build = build;
    n.color = color;
    n.x = x;
    n.y = y;
    return n;
}

// The boxes span x 100 to 264 and x 400 to 564, both y 60 to 106. Both counts are 0, so the build
// flag alone makes "busy" the active node.
DxFlow twoNodes()
{
    DxFlow flow;
    flow.height = 200;
    for (DxNode n : {nodeAt(QStringLiteral("busy"), 100, 60, 0, true, 0xFF3DFFA8),
                     nodeAt(QStringLiteral("idle"), 400, 60, 0, false, 0xFF3DFFA8)}) {
        // Order and lookup are two containers joined by the key, and with no DxFlow::build here
        // both have to be filled by hand.
        flow.order.append(n.key);
        flow.nodes.insert(n.key, n);
    }
    return flow;
}

// The canvas is 1000 wide, the width of the layout, so one pixel is one layout unit and the tests
// read layout positions straight from the image.
QImage paintStatic(const DxFlow &flow, const QString &hover = {})
{
    QImage image(1000, int(flow.height), QImage::Format_ARGB32_Premultiplied);
    // A fresh QImage has undefined pixels. Clearing it to alpha 0 lets a test tell an unpainted
    // spot from a faint line.
    image.fill(Qt::transparent);
    QPainter p(&image);
    DxFlowNodesPainter{&flow, {}, hover, {QStringLiteral("DejaVu Sans")}}.paint(
        p, QSizeF(image.size()));
    return image;
}

// With animate false the live edges are unbroken and can be sampled at any point. With it true,
// tick sets how far the dashes have moved.
QImage paintLive(const DxFlow &flow, bool animate, int tick)
{
    QImage image(1000, int(flow.height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    DxFlowLivePainter(flow, animate).paint(p, QSizeF(image.size()), tick);
    return image;
}

void send(QWidget *w, QEvent::Type type, QPointF pos, Qt::MouseButton button = Qt::NoButton)
{
    // The held buttons are filled in for a press alone. A MouseMove sent through here is therefore
    // a hover, and a drag needs its own event with the left button held, as in
    // panStopsBeyondTheMargin.
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::MouseButtons();
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

void click(QWidget *w, QPointF pos)
{
    send(w, QEvent::MouseButtonPress, pos, Qt::LeftButton);
    send(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton);
}

/// Distance from `p` to the nearest segment of the polylines.
double distanceTo(const QList<DxFlowLivePainter::Contour> &contours, QPointF p)
{
    // Without any segment this large start value comes back, which fails every tolerance it is
    // compared with.
    double best = 1e9;
    for (const auto &c : contours) {
        // Segments are formed within one contour, so the gap between two contours does not count
        // as a line.
        for (qsizetype i = 1; i < c.points.size(); ++i) {
            const QPointF a = c.points[i - 1];
            const QPointF b = c.points[i];
            const QPointF ab = b - a;
            const double len2 = QPointF::dotProduct(ab, ab);
            // The projection of p is clamped to the segment's ends. For a (0,0), b (10,0) and p
            // (13,4) it is 130 / 100 = 1.3, cut to 1, and the distance is 5. Two equal points have
            // length 0 and would divide by zero, so a itself is measured.
            const double t =
                len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0;
            best = std::min(best, QLineF(p, a + ab * t).length());
        }
    }
    return best;
}

} // namespace

// The first tests work on flows built in memory and on images painted from them; those with a
// KDxBoardEnv open the screen against the loopback server. A _data slot feeds its rows to the slot
// of the same name, which runs once for each row.
class TstDxV2FlowPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The motion factor is global. Resetting it after each run, even one that stopped at a failed
    // check, keeps the 1 set by motionChangesOnlyLiveEdges away from the tests that expect a still
    // graph.
    void cleanup() { KMotion::setFactor(0); }

    void hitTest_data()
    {
        // dx and dy count from the box's top left corner. Both far edges belong to the box, so 164
        // and 46 hit while a hundredth more misses.
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<bool>("hits");
        QTest::newRow("top left corner") << 0.0 << 0.0 << true;
        QTest::newRow("bottom right corner") << 164.0 << 46.0 << true;
        QTest::newRow("right of it") << 164.01 << 20.0 << false;
        QTest::newRow("below it") << 20.0 << 46.01 << false;
        QTest::newRow("left of it") << -0.01 << 20.0 << false;
    }
    void hitTest()
    {
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(bool, hits);
        const DxFlow flow = twoNodes();
        // "idle" starts at (400,60), so the bottom right row asks for (564,106) and the row right
        // of it for (564.01,80).
        const DxNode *n = flow.hit(400 + dx, 60 + dy);
        QCOMPARE(n != nullptr, hits);
        if (n)
            QCOMPARE(n->key, QStringLiteral("idle"));
    }

    void strokeWidths_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<double>("width");
        // The expected numbers fit 1.4 + 1.3 times the root of the count: 2.7 for 1 and about
        // 6.915 for 18. For 19 that would be about 7.07, so 19 is the first count held at 7.
        QTest::newRow("1") << 1 << false << 2.7;
        QTest::newRow("18") << 18 << false << 6.9155;
        QTest::newRow("19") << 19 << false << 7.0;
        QTest::newRow("40") << 40 << false << 7.0;
        QTest::newRow("fixed") << 0 << true << 1.2;
    }
    void strokeWidths()
    {
        QFETCH(int, count);
        QFETCH(bool, fixed);
        QFETCH(double, width);
        DxEdge e;
        e.count = count;
        e.fixed = fixed;
        QVERIFY2(std::abs(dxEdgeWidth(e) - width) < 0.01,
                 qPrintable(QString::number(dxEdgeWidth(e))));
        // An edge is live when it is not fixed and carries at least one item. This decides which
        // of the two layers draws it.
        QCOMPARE(dxEdgeLive(e), !fixed && count > 0);
    }

    void edgePaths()
    {
        DxFlow flow = twoNodes();
        DxNode below = nodeAt(QStringLiteral("below"), 400, 160, 1, false, 0xFF3EE6FF);
        below.col = flow.nodes[QStringLiteral("idle")].col;
        flow.order.append(below.key);
        flow.nodes.insert(below.key, below);
        // The columns choose the shape of an edge: different columns give a curve between the
        // facing sides, the same column a straight vertical line.
        flow.nodes[QStringLiteral("busy")].col = 0;
        flow.nodes[QStringLiteral("idle")].col = 1;
        flow.nodes[QStringLiteral("below")].col = 1;
        const QPainterPath across =
            dxEdgePath(flow, DxEdge{QStringLiteral("busy"), QStringLiteral("idle"), 0, false, 1});
        // A move and one cubic curve make four elements. The curve starts at the middle of the
        // right side, 100 + 164 = 264 and 60 + 23 = 83, and ends at the middle of the left side of
        // "idle". Both control points sit halfway, at (264 + 400) / 2 = 332.
        QCOMPARE(across.elementCount(), 4);
        QCOMPARE(QPointF(across.elementAt(0)), QPointF(264, 83));
        QCOMPARE(QPointF(across.elementAt(1)), QPointF(332, 83));
        QCOMPARE(QPointF(across.elementAt(2)), QPointF(332, 83));
        QCOMPARE(QPointF(across.elementAt(3)), QPointF(400, 83));
        const QPainterPath down =
            dxEdgePath(flow, DxEdge{QStringLiteral("idle"), QStringLiteral("below"), 0, true, 0});
        // A move and one line. It runs from the bottom of the upper box, 60 + 46 = 106, to the top
        // of the lower one at 160, and stands 146 units right of their left edge, not in the
        // middle.
        QCOMPARE(down.elementCount(), 2);
        QCOMPARE(QPointF(down.elementAt(0)), QPointF(546, 106));
        QCOMPARE(QPointF(down.elementAt(1)), QPointF(546, 160));
        // An edge whose target has no node gives an empty path rather than a line to nowhere.
        QVERIFY(dxEdgePath(flow, DxEdge{QStringLiteral("busy"), QStringLiteral("zz"), 0, false, 1})
                    .isEmpty());
    }

    void activeAndIdleNodes()
    {
        const QImage image = paintStatic(twoNodes());
        // Bodies: #111B32 at 0xF2, the idle one inside a layer at 0.55.
        const QColor busyBody = image.pixelColor(180, 103);
        // Both samples lie 80 right of and 43 below their box's corner, so the two bodies differ
        // by the dimming and not by the place.
        const QColor idleBody = image.pixelColor(480, 103);
        QVERIFY2(std::abs(busyBody.alpha() - 0xF2) <= 2,
                 qPrintable(QString::number(busyBody.alpha())));
        // 0xF2 is 242, and 242 * 0.55 is 133.1, so an alpha from 131 to 136 passes.
        QVERIFY2(std::abs(idleBody.alpha() - 0xF2 * 0.55) <= 3,
                 qPrintable(QString::number(idleBody.alpha())));
        // Just outside the idle box: half of its 1-wide border in #78AAFF at 0x4D, dimmed.
        const QColor idleEdge = image.pixelColor(399, 83);
        // The pen is centred on x = 400 and covers half of pixel 399: 0x4D is 77, 77 / 2 * 0.55 is
        // about 21, the middle of the allowed range.
        QVERIFY2(idleEdge.alpha() >= 14 && idleEdge.alpha() <= 28,
                 qPrintable(idleEdge.name(QColor::HexArgb)));
        // The image is premultiplied, so at an alpha near 21 one stored step is about 12 steps of
        // the colour read back. That is why the channels get such a wide tolerance.
        QVERIFY2(std::abs(idleEdge.red() - 0x78) <= 30 && std::abs(idleEdge.green() - 0xAA) <= 30 &&
                     idleEdge.blue() >= 0xD0,
                 qPrintable(idleEdge.name(QColor::HexArgb)));
        // The glow is the active node's alone: around the build node, none around the idle one.
        QVERIFY(image.pixelColor(96, 83).alpha() > 20);
        // Four pixels out is beyond the half pixel of border, so anything painted here could come
        // from a glow alone.
        QCOMPARE(image.pixelColor(396, 83).alpha(), 0);
        // The active border is in the node's green.
        const QColor busyEdge = image.pixelColor(99, 83);
        // Border and glow mix in this pixel, so the check looks at the order of the channels and
        // not at exact values.
        QVERIFY2(busyEdge.green() > busyEdge.red() + 60 && busyEdge.green() > busyEdge.blue(),
                 qPrintable(busyEdge.name(QColor::HexArgb)));
        // The hovered node's border is cyan and wider.
        const QImage hovered = paintStatic(twoNodes(), QStringLiteral("idle"));
        const QColor hoverEdge = hovered.pixelColor(399, 83);
        QVERIFY2(hoverEdge.alpha() > idleEdge.alpha() + 20 && hoverEdge.blue() > hoverEdge.red(),
                 qPrintable(hoverEdge.name(QColor::HexArgb)));
    }

    void liveEdgesHaveNoQuietLine()
    {
        const DxFlow flow = DxFlow::build(DxV2Page::fromJson(kjson::parse(kLive)->as_object()),
                                          DxText(QStringLiteral("en"), {}),
                                          DxRules(DxText(QStringLiteral("en"), {})));
        // A snapshot without a live edge would leave the comparison of the two layers without half
        // of its cases.
        QVERIFY(flow.anyLive());
        const QImage still = paintStatic(flow);
        // Solid lines are needed here, since with dashes the midpoint sampled below could fall
        // into a gap.
        const QImage solid = paintLive(flow, false, 0);
        int live = 0;
        int quiet = 0;
        for (const DxEdge &e : flow.edges) {
            // The midpoint of the path is well away from the boxes at both ends, which the static
            // layer paints too.
            const QPointF mid = dxEdgePath(flow, e).pointAtPercent(0.5);
            const QPoint at = mid.toPoint();
            if (dxEdgeLive(e)) {
                ++live;
                QVERIFY2(still.pixelColor(at).alpha() == 0, qPrintable(e.from + u'>' + e.to));
                QVERIFY2(solid.pixelColor(at).alpha() > 100, qPrintable(e.from + u'>' + e.to));
            } else {
                ++quiet;
                // Quiet lines are faint, hence a limit of 10 against the 100 asked of live ones.
                QVERIFY2(still.pixelColor(at).alpha() > 10, qPrintable(e.from + u'>' + e.to));
                QCOMPARE(solid.pixelColor(at).alpha(), 0);
            }
        }
        // Either kind missing would let the loop pass without having tested its branch.
        QVERIFY(live > 0 && quiet > 0);
    }

    void dashesAdvanceTowardTheTarget()
    {
        using Pieces = QList<std::pair<double, double>>;
        // A dash is 3 long and a new one starts every 12. Each tick moves the row by 3, so tick 1
        // starts at 3, 15 and 27.
        QCOMPARE(DxFlowLivePainter::dashes(30, 0), (Pieces{{0, 3}, {12, 15}, {24, 27}}));
        QCOMPARE(DxFlowLivePainter::dashes(30, 1), (Pieces{{3, 6}, {15, 18}, {27, 30}}));
        // Tick 5 equals tick 1, and the dash that would start at 27 lies past the end of a path 26
        // long.
        QCOMPARE(DxFlowLivePainter::dashes(26, 5), (Pieces{{3, 6}, {15, 18}}));
        // The picture repeats every four ticks.
        QCOMPARE(DxFlowLivePainter::dashes(30, 4), DxFlowLivePainter::dashes(30, 0));
        QCOMPARE(DxFlowLivePainter::dashes(0, 3), Pieces{});
    }

    void motionChangesOnlyLiveEdges()
    {
        KDxBoardEnv env(QSize(1000, 860), kLive);
        // Set before the screen opens, so the graph and the timer already run with motion when the
        // checks read them.
        KMotion::setFactor(1);
        DxV2Screen *screen = env.open();
        auto *graph = screen->findChild<DxFlowGraph *>(QStringLiteral("dx2_flow"));
        QVERIFY(graph);
        QVERIFY(graph->live().animate());
        QVERIFY(screen->animTimer()->isActive());
        // The first grab may be the graph's first paint, which makes the static layer.
        const QImage before = graph->grab().toImage();
        // Read after the first grab, otherwise the initial rendering of the static layer would
        // count as one caused by the tick.
        const int renders = graph->staticRenders();
        const int tick = screen->tick();
        env.pass(std::chrono::milliseconds(200));
        kDrainEvents();
        // 200 ms bring exactly one tick. The counter wraps at 8, so 7 is followed by 0.
        QCOMPARE(screen->tick(), (tick + 1) % 8);
        const QImage after = graph->grab().toImage();
        // A tick repaints the live edges over the kept static layer and must not render that layer
        // again.
        QCOMPARE(graph->staticRenders(), renders);
        QCOMPARE(before.size(), after.size());
        const qreal dpr = before.devicePixelRatio();
        const double k = graph->view().m11();
        int changed = 0;
        for (int y = 0; y < before.height(); ++y) {
            for (int x = 0; x < before.width(); ++x) {
                if (before.pixel(x, y) == after.pixel(x, y))
                    continue;
                ++changed;
                // From the pixel's centre back to layout units: device pixels by the pixel ratio
                // to widget units, then by the scale. No offset is taken off, so this holds for a
                // view that only scales.
                const QPointF layout((x + 0.5) / dpr / k, (y + 0.5) / dpr / k);
                // 3.5 is half of the widest edge, and 2 / k allows two widget pixels of smoothing,
                // expressed in layout units.
                QVERIFY2(distanceTo(graph->live().contours(), layout) <= 3.5 + 2 / k,
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
        // Two equal pictures would pass the loop above without a single check.
        QVERIFY(changed > 0);
    }

    void withoutMotionLiveEdgesAreStill()
    {
        KDxBoardEnv env(QSize(1000, 860), kLive);
        DxV2Screen *screen = env.open();
        auto *graph = screen->findChild<DxFlowGraph *>(QStringLiteral("dx2_flow"));
        QVERIFY(graph);
        QVERIFY(!graph->live().animate());
        QVERIFY(!screen->animTimer()->isActive());
        const QImage before = graph->grab().toImage();
        // At a tick per 200 ms a second is five ticks, one past the repeat after four, so running
        // dashes could not give the same picture by chance.
        env.pass(std::chrono::seconds(1));
        kDrainEvents();
        QCOMPARE(graph->grab().toImage(), before);
    }

    void pointerOutlinesAndTaps()
    {
        KDxBoardEnv env(QSize(1000, 860), kLive);
        DxV2Screen *screen = env.open();
        auto *graph = screen->findChild<DxFlowGraph *>(QStringLiteral("dx2_flow"));
        QVERIFY(graph);
        const DxNode *wait = screen->flow()->node(QStringLiteral("q:wait"));
        QVERIFY(wait);
        const QTransform view = graph->view();
        // The box's far corner counts.
        QCOMPARE(graph->nodeAt(view.map(QPointF(wait->x + 164, wait->y + 46)))->key,
                 QStringLiteral("q:wait"));
        // Half of 164 by 46, the centre of the box. The next point is 185 - 164 = 21 units to the
        // right of the box, where no node is hit.
        const QPointF on = view.map(QPointF(wait->x + 82, wait->y + 23));
        const QPointF beside = view.map(QPointF(wait->x + 185, wait->y + 23));
        const int renders = graph->staticRenders();
        send(graph, QEvent::MouseMove, on);
        QCOMPARE(graph->hover(), QStringLiteral("q:wait"));
        QCOMPARE(screen->flowState().hover, QStringLiteral("q:wait"));
        QCOMPARE(graph->cursor().shape(), Qt::PointingHandCursor);
        graph->grab();
        // The outline belongs to the static layer, so a changed hover costs exactly one new
        // rendering.
        QCOMPARE(graph->staticRenders(), renders + 1);
        send(graph, QEvent::MouseMove, beside);
        QCOMPARE(graph->hover(), QString());
        send(graph, QEvent::MouseMove, on);
        // Leaving the widget sends no move to an empty spot, so the hover has to be cleared by
        // this event as well.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(graph, &leave);
        QCOMPARE(graph->hover(), QString());
        // A tap beside the nodes opens nothing; one on the queue opens its node.
        click(graph, beside);
        // Settling first gives a wrongly opened drawer the time to appear before the count is
        // taken.
        QVERIFY(kSettle());
        QCOMPARE(env.drawers(), 0);
        click(graph, on);
        QVERIFY(kSettle());
        QCOMPARE(env.drawers(), 1);
        QCOMPARE(env.host()->surfaceAt(0)->objectName(), QStringLiteral("dx2_drawer"));
        QCOMPARE(env.drawer()->kind(), QStringLiteral("node"));
        QCOMPARE(env.drawer()->key(), QStringLiteral("q:wait"));
    }

    void scrollingLayoutScrollsBelow700_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("graph");
        // Below 700 the graph keeps a width of 700 and is scrolled; from 700 on it takes the width
        // of the scroller.
        QTest::newRow("699") << 699 << 700;
        QTest::newRow("700") << 700 << 700;
        QTest::newRow("820") << 820 << 820;
    }
    void scrollingLayoutScrollsBelow700()
    {
        QFETCH(int, width);
        QFETCH(int, graph);
        KDxBoardEnv env(QSize(420, 860), kLive);
        DxV2Screen *screen = env.open();
        auto *scroller = screen->findChild<QScrollArea *>(QStringLiteral("dx2_flow_scroll"));
        QVERIFY(scroller);
        auto *view = screen->findChild<DxFlowGraph *>(QStringLiteral("dx2_flow"));
        // The narrow window scrolls the graph sideways.
        QCOMPARE(view->width(), 700);
        // The scroller is resized by itself, so the widths tested are its own and not what the
        // window's margins leave of them.
        scroller->resize(width, scroller->height());
        QCOMPARE(view->width(), graph);
        QCOMPARE(view->height(), view->heightForWidth(graph));
        // The layout is 1000 units wide, so a graph of 820 has a scale of 0.82 and its height
        // follows from heightForWidth.
        QCOMPARE(view->view().m11(), graph / 1000.0);
    }

    void wallFit_data()
    {
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("flow");
        QTest::addColumn<double>("k");
        QTest::addColumn<double>("tx");
        QTest::addColumn<double>("ty");
        QTest::addColumn<QString>("sig");
        // The height asks for 100 / 250 = 0.4, but the scale stops at 0.8. The spare width is
        // halved, (1000 - 800) / 2 = 100, and a flow taller than the view starts at the top.
        QTest::newRow("shrinks no more than 80 %")
            << 1000.0 << 100.0 << 250.0 << 0.8 << 100.0 << 0.0 << "1000x100x250";
        // The width sets 0.8, the flow is then 260 * 0.8 = 208 high, and (400 - 208) / 2 = 96
        // centres it.
        QTest::newRow("fits the height")
            << 800.0 << 400.0 << 260.0 << 0.8 << 0.0 << 96.0 << "800x400x260";
        // 180 / 200 = 0.9 lies between the limit and the full width, so the flow fills the height
        // and 50 is left on either side.
        QTest::newRow("shrinks to the height")
            << 1000.0 << 180.0 << 200.0 << 0.9 << 50.0 << 0.0 << "1000x180x200";
        // The signature rounds the sizes, 800.5 to 801 and 399.4 to 399, while scale and offsets
        // keep the fractions: (399.4 - 208.13) / 2 = 95.635.
        QTest::newRow("halves round away")
            << 800.5 << 399.4 << 260.0 << 0.8005 << 0.0 << 95.635 << "801x399x260";
    }
    void wallFit()
    {
        QFETCH(double, w);
        QFETCH(double, h);
        QFETCH(double, flow);
        QFETCH(double, k);
        QFETCH(double, tx);
        QFETCH(double, ty);
        QFETCH(QString, sig);
        const DxFlowFit fit = DxFlowFit::of(w, h, flow);
        QVERIFY2(std::abs(fit.k - k) < 1e-9, qPrintable(QString::number(fit.k)));
        QVERIFY2(std::abs(fit.tx - tx) < 1e-6, qPrintable(QString::number(fit.tx)));
        QVERIFY2(std::abs(fit.ty - ty) < 0.01, qPrintable(QString::number(fit.ty)));
        QCOMPARE(fit.sig, sig);
    }

    void wallZoomSurvivesSnapshotsAndRefitsOnResize()
    {
        KDxBoardEnv env(QSize(1440, 900), kLive);
        DxV2Screen *screen = env.open();
        QVERIFY(screen->currentLayout().fixed);
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("dx2_flow_zoom")));
        auto *graph = screen->findChild<DxFlowGraph *>(QStringLiteral("dx2_flow"));
        QVERIFY(graph);
        const DxFlowFit fit =
            DxFlowFit::of(graph->width(), graph->height(), screen->flow()->height);
        QCOMPARE(graph->view(), fit.transform());
        const QPointF at(graph->width() / 2.0, graph->height() / 2.0);
        // Taken before the wheel turns, this is the layout point that has to be under the pointer
        // afterwards too.
        const QPointF layoutAt = graph->view().inverted().map(at);
        // A usual wheel notch is 120, so 240 stands for two notches forward.
        QWheelEvent wheel(at, graph->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(graph, &wheel);
        const QTransform zoomed = graph->view();
        QVERIFY(zoomed.m11() > fit.k * 1.3);
        // The point under the pointer stays where it was.
        QVERIFY((zoomed.map(layoutAt) - at).manhattanLength() < 0.01);
        // Zoom stays within its limits.
        for (int i = 0; i < 20; ++i) {
            QWheelEvent in(at, graph->mapToGlobal(at), QPoint(), QPoint(0, 480), Qt::NoButton,
                           Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(graph, &in);
        }
        QCOMPARE(graph->view().m11(), DxFlowGraph::kMaxZoom);
        // Back to a zoom that is neither the fit nor the limit, so a view kept by the reloads
        // below cannot be mistaken for either.
        graph->setZoom(zoomed);
        // The same snapshot again keeps the graph itself.
        QVERIFY(env.reload());
        QCOMPARE(screen->findChild<DxFlowGraph *>(QStringLiteral("dx2_flow")), graph);
        // A task further on in the same place keeps it too.
        QByteArray moved = kLive;
        moved.replace(R"("who":"Ana")", R"("who":"Ana","progress_pct":40)");
        QVERIFY(env.reload(moved));
        QCOMPARE(screen->findChild<DxFlowGraph *>(QStringLiteral("dx2_flow")), graph);
        // Another day chart builds the panel anew, on the same graph: the view stays.
        moved.replace("9,10,9]", "9,10,11]");
        // The text still holds the progress added above, so the day chart is the one difference
        // from the last snapshot. From here on the old pointer is compared and no longer used.
        QVERIFY(env.reload(moved));
        auto *next = screen->findChild<DxFlowGraph *>(QStringLiteral("dx2_flow"));
        QVERIFY(next && next != graph);
        QVERIFY(next->isVisible());
        QCOMPARE(next->view(), zoomed);
        // Another window size fits again.
        env.env->window->resize(1500, 900);
        env.env->navigator->resize(1500, 900);
        kDrainEvents();
        next = screen->findChild<DxFlowGraph *>(QStringLiteral("dx2_flow"));
        // A new window size drops the user's zoom in favour of the fit for the new size. The graph
        // is looked up again because the resize may have replaced it.
        QCOMPARE(next->view(),
                 DxFlowFit::of(next->width(), next->height(), screen->flow()->height).transform());
    }

    void panStopsBeyondTheMargin()
    {
        KDxBoardEnv env(QSize(1440, 900), kLive);
        DxV2Screen *screen = env.open();
        auto *graph = screen->findChild<DxFlowGraph *>(QStringLiteral("dx2_flow"));
        QVERIFY(graph);
        const double k = graph->view().m11();
        // An offset far beyond any margin shows that setZoom itself limits the view, not just the
        // dragging.
        graph->setZoom(QTransform(k, 0, 0, k, 5000, 5000));
        // At most 120 layout units of margin show at the left and top.
        QVERIFY(graph->view().dx() <= k * DxFlowGraph::kPanMargin + 0.01);
        // A flow lower than the view may move further down, until its end plus the margin meets
        // the bottom. With scale 0.8, height 600 and a flow of 260 that is 600 - 0.8 * 380 = 296,
        // more than the 96 of the margin.
        QVERIFY(graph->view().dy() <=
                std::max(k * DxFlowGraph::kPanMargin,
                         graph->height() - k * (screen->flow()->height + DxFlowGraph::kPanMargin)) +
                    0.01);
        // A drag pans; its release opens nothing.
        graph->setZoom(
            DxFlowFit::of(graph->width(), graph->height(), screen->flow()->height).transform());
        const QTransform start = graph->view();
        const DxNode *wait = screen->flow()->node(QStringLiteral("q:wait"));
        // The drag starts on a node, where a plain click would open the drawer.
        const QPointF from = start.map(QPointF(wait->x + 82, wait->y + 23));
        send(graph, QEvent::MouseButtonPress, from, Qt::LeftButton);
        QMouseEvent move(QEvent::MouseMove, from + QPointF(30, 0), graph->mapToGlobal(from),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(graph, &move);
        send(graph, QEvent::MouseButtonRelease, from + QPointF(30, 0), Qt::LeftButton);
        QVERIFY(kSettle());
        QCOMPARE(env.drawers(), 0);
        // The pan follows the pointer in widget pixels, whatever the scale: 30 pixels of drag are
        // 30 of offset.
        QVERIFY2(std::abs(graph->view().dx() - start.dx() - 30) < 0.01,
                 qPrintable(QString::number(graph->view().dx() - start.dx())));
    }
};

// The test class has its Q_OBJECT in this source file and not in a header, so its moc file is
// included at the end.
QTEST_MAIN(TstDxV2FlowPanel)
#include "tst_dx_v2_flow_panel.moc"
