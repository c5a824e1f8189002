// The dimension overlay of the drawing view: the placement engine's choices on small scenes,
// the figures' rows, leaders and file dimensions, the text cache, the hint in three languages,
// and the view's state across drawings.
#include "kit_samples.h"
#include "test_support.h"

#include "viewers/dxf/dxf_scene.h"
#include "viewers/dxf/dxf_transform.h"
#include "viewers/dxf/dxf_view.h"
#include "viewers/dxf/dxf_worker.h"

#include "ui/theme/motion.h"

#include <QMouseEvent>
#include <QTest>

#include <cmath>

namespace {

using ksamples::DxfWriter;
using Scene = DxfDimScene;

constexpr QSizeF kView(800, 600);
const QRectF kBox(0, 0, 100, 50);

/// A scene over a 100 × 50 box fitted into 800 × 600 with the overlay's margin (k = 6.2).
struct Bench {
    DxfTextCache cache;
    QList<QRectF> boxes;
    KDxfFit fit = KDxfFit::of(kBox, kView, 90);
    Scene scene{kView, fit, QTransform(), kBox, cache, boxes};
};

Scene::Pending label(QList<QRectF> rects, int group = 1)
{
    Scene::Pending p;
    for (const QRectF &r : rects)
        p.cands.append({r, {}, {}});
    p.group = group;
    return p;
}

DxfDim dim(DxfDimKind kind, const QString &text, QPointF p1, QPointF p2 = {}, double r = 0)
{
    DxfDim d;
    d.kind = kind;
    d.text = text;
    d.p1 = p1;
    d.p2 = p2;
    d.r = r;
    return d;
}

/// The dimension lines (width 1) of a scene, as their y (horizontal ones) or x (vertical).
QList<double> dimLinesAcross(const Scene &scene, bool vertical)
{
    QList<double> out;
    for (const Scene::Line &l : scene.lines()) {
        if (l.width != 1)
            continue;
        if (vertical && std::abs(l.a.x() - l.b.x()) < 1e-9)
            out.append(l.a.x());
        if (!vertical && std::abs(l.a.y() - l.b.y()) < 1e-9)
            out.append(l.a.y());
    }
    return out;
}

} // namespace

class TstDxfScene : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { KMotion::setFactor(0); }

    void choosing()
    {
        // Equal scores: the earlier candidate wins (both half outside the view by as much).
        {
            Bench b;
            const auto [i, ok] =
                b.scene.choose(label({QRectF(-10, 100, 20, 10), QRectF(-10, 200, 20, 10)}));
            QCOMPARE(i, 0);
            QVERIFY(!ok);
        }
        // Ending exactly on the right edge is outside the view; one pixel in is accepted.
        {
            Bench b;
            QCOMPARE(b.scene.choose(label({QRectF(700, 100, 100, 20)})).second, false);
            QCOMPARE(b.scene.choose(label({QRectF(699, 100, 100, 20)})).second, true);
            b.scene.place(label({QRectF(700, 100, 100, 20)}));
            QCOMPARE(b.scene.hidden(), 1);
            // Wholly outside, without an anchor in view: dropped without counting.
            b.scene.place(label({QRectF(900, 100, 100, 20)}));
            QCOMPARE(b.scene.hidden(), 1);
        }
        // A dimension label ignores its own lines and meets another's; a text label ignores
        // the drawing's lines but not dimension lines.
        {
            Bench b;
            const QRectF across(100, 100, 60, 20);
            b.scene.addLine({QPointF(90, 110), QPointF(170, 110), 1, 1, Qt::black}, 1);
            b.scene.addLine({QPointF(90, 310), QPointF(170, 310), 1, 1, Qt::black}, -1);
            b.scene.indexObstacles();
            QVERIFY(b.scene.choose(label({across}, 1)).second);
            QVERIFY(!b.scene.choose(label({across}, 2)).second);
            Scene::Pending text = label({across.translated(0, 200)}, -2);
            text.avoidGeometry = false;
            QVERIFY(b.scene.choose(text).second);
            text.cands = {{across, {}, {}}};
            QVERIFY(!b.scene.choose(text).second);
            QVERIFY(!b.scene.choose(label({across.translated(0, 200)}, 2)).second);
        }
        // Only a hole's square in the way: accepted, the least overlap first.
        {
            Bench b;
            b.scene.addRing(QPointF(400, 300), 50);
            b.scene.indexObstacles();
            const auto [i, ok] =
                b.scene.choose(label({QRectF(360, 290, 20, 10), QRectF(370, 295, 10, 5)}));
            QCOMPARE(i, 1);
            QVERIFY(ok);
            // Across the circle line: refused.
            QVERIFY(!b.scene.choose(label({QRectF(340, 290, 20, 10)})).second);
        }
        // A leader through a placed label costs 50 once, however many of its points fall in
        // it: less than an overlap of 60 square pixels.
        {
            Bench b;
            b.scene.addObstacle(QRectF(500, 500, 10, 6));
            b.scene.indexObstacles();
            b.scene.place(label({QRectF(100, 100, 200, 20)}, 5));
            QCOMPARE(b.scene.labels().size(), 1);
            Scene::Pending leader = label({QRectF(400, 400, 20, 10), QRectF(500, 500, 20, 10)});
            leader.cands[0].testLines = {QLineF(QPointF(110, 110), QPointF(290, 110))};
            const auto [i, ok] = b.scene.choose(leader);
            QCOMPARE(i, 0);
            QVERIFY(!ok);
        }
    }

    void scoringBeyondTheGrid_data()
    {
        // The grid reaches 240 px about the 800 × 600 view; past it, what lies about a place is
        // looked up by position up to 1,264 px about the view, and walked for beyond.
        QTest::addColumn<QPointF>("at");
        QTest::newRow("past the grid") << QPointF(1400, 300);
        QTest::newRow("across the looked-up region's edge") << QPointF(2064, 300);
        QTest::newRow("past the looked-up region") << QPointF(2600, -900);
    }
    void scoringBeyondTheGrid()
    {
        QFETCH(QPointF, at);
        // Off the view neither place is accepted, and the one that meets nothing scores less (it
        // reaches into the grid: a label none of whose places does is settled unscored).
        const QRectF onTheLine(at.x() - 60, at.y() - 10, 20, 10);
        const QRectF clear(1030, 700, 20, 10);
        const auto chosen = [&](Scene &scene, int group = 1) {
            return scene.choose(label({onTheLine, clear}, group));
        };
        {
            Bench b;
            b.scene.indexObstacles();
            QCOMPARE(chosen(b.scene), std::pair(0, false));
            // A ring, a box and another figure's line added after the first look are met too.
            b.scene.addRing(at, 50);
            QCOMPARE(chosen(b.scene), std::pair(1, false));
        }
        {
            Bench b;
            b.scene.indexObstacles();
            QCOMPARE(chosen(b.scene), std::pair(0, false));
            b.scene.addObstacle(onTheLine.adjusted(5, 2, -5, -2));
            QCOMPARE(chosen(b.scene), std::pair(1, false));
        }
        {
            Bench b;
            b.scene.addLine({onTheLine.center() - QPointF(30, 0),
                             onTheLine.center() + QPointF(30, 0), 1, 1, Qt::black},
                            2);
            b.scene.indexObstacles();
            QCOMPARE(chosen(b.scene, 2), std::pair(0, false));
            QCOMPARE(chosen(b.scene, 1), std::pair(1, false));
        }
    }

    void gridContents()
    {
        // No paths: only the scene's own objects are indexed.
        {
            Bench b;
            b.scene.addObstacle(QRectF(10, 10, 5, 5));
            DxfDrawing empty;
            b.scene.placeAll(empty);
            QCOMPARE(b.scene.gridCount(0), 1);
            QCOMPARE(b.scene.gridCount(3, -1), 0);
        }
        // 7,000 visible segments: 6,001 indexed; a circle path is not indexed at all.
        {
            DxfWriter w;
            QList<std::array<double, 3>> zigzag;
            for (int i = 0; i <= 7000; ++i)
                zigzag.append({i * 100.0 / 7000, i % 2 ? 50.0 : 0.0, 0});
            w.lwpoly(zigzag, false).circle(50, 25, 20);
            const KDxfLoaded loaded = dxfLoad(ksamples::dxfFile({}, w.body()));
            QCOMPARE(loaded.circlePaths, (std::vector<bool>{false, true}));
            DxfTextCache cache;
            const KDxfFit fit = KDxfFit::of(loaded.drawing->bounds(), kView, 90);
            Scene scene(kView, fit, QTransform(), loaded.outline, cache, loaded.pathBoxes,
                        loaded.circlePaths);
            scene.placeAll(*loaded.drawing);
            QCOMPARE(scene.gridCount(3, -1), 6001);
        }
    }

    void textCache()
    {
        DxfTextCache cache;
        const DxfLaidText &a = cache.get(QStringLiteral("12"), Qt::black, 12);
        QCOMPARE(&cache.get(QStringLiteral("12"), Qt::black, 12), &a);
        QVERIFY(&cache.get(QStringLiteral("12"), Qt::black, 12, 500) != &a);
        const DxfLaidText &two = cache.get(QStringLiteral("a\nb"), Qt::black, 12);
        QCOMPARE(two.height, 2 * 1.15 * 12);
        while (cache.size() < DxfTextCache::kMaxEntries)
            cache.get(QString::number(cache.size()), Qt::black, 10);
        cache.trim();
        QCOMPARE(cache.size(), DxfTextCache::kMaxEntries);
        cache.get(QStringLiteral("one more"), Qt::black, 10);
        cache.trim();
        QCOMPARE(cache.size(), 0);
    }

    void rows()
    {
        // The width row: 22 px below the outline, 44 below with an outline chain row.
        const auto widthRow = [](bool withChain) {
            Bench b;
            QList<DxfDim> dims{dim(DxfDimKind::width, "100", {0, 50}, {100, 50})};
            if (withChain)
                dims.prepend(dim(DxfDimKind::outlineX, "60", {0, 50}, {60, 50}));
            b.scene.addFigures(dims, DxfDrawing());
            const double bottom = b.scene.scr(QPointF(0, 0)).y();
            return dimLinesAcross(b.scene, false).last() - bottom;
        };
        QCOMPARE(widthRow(false), 22.0);
        QCOMPARE(widthRow(true), 44.0);

        // A width stop on the outline's edge starts 2 px below it even with a hole on that x;
        // one inside starts 2 px below the hole.
        {
            Bench b;
            b.scene.addFigures({dim(DxfDimKind::width, "100", {0, 50}, {100, 50}),
                                dim(DxfDimKind::width, "30", {30, 50}, {60, 50}),
                                dim(DxfDimKind::center, {}, {0, 25}, {}, 3),
                                dim(DxfDimKind::center, {}, {30, 25}, {}, 3)},
                               DxfDrawing());
            const double bottom = b.scene.scr(QPointF(0, 0)).y();
            QList<double> feet;
            for (const Scene::Line &l : b.scene.lines()) {
                if (l.width == 0.8)
                    feet.append(l.a.y());
            }
            QCOMPARE(feet.size(), 4);
            QCOMPARE(feet[0], bottom + 2);
            QCOMPARE(feet[2], b.scene.scr(QPointF(30, 25)).y() + 3 * b.fit.k() + 2);
        }

        // 18.9 px: arrows outside pointing in, the line 13 px longer each side; 19: inside.
        const auto span = [](double px) {
            Bench b;
            const double len = px / b.fit.k();
            b.scene.addFigures({dim(DxfDimKind::width, "1", {10, 50}, {10 + len, 50})},
                               DxfDrawing());
            return std::pair{b.scene.arrows(), b.scene.lines().last()};
        };
        const auto [narrow, narrowLine] = span(18.9);
        QCOMPARE(narrow[0].dir, QPointF(1, 0));
        QCOMPARE(narrow[1].dir, QPointF(-1, 0));
        QVERIFY(std::abs(narrowLine.b.x() - narrowLine.a.x() - (18.9 + 26)) < 1e-6);
        const auto [wide, wideLine] = span(19);
        QCOMPARE(wide[0].dir, QPointF(-1, 0));
        QVERIFY(std::abs(wideLine.b.x() - wideLine.a.x() - 19) < 1e-6);
    }

    void leadersAndFileDims()
    {
        // Eight equal holes: leaders from the first six only, 6 × 6 × 4 places.
        {
            Bench b;
            DxfDim holes = dim(DxfDimKind::hole, "8-\u03C65", {10, 10}, {}, 2.5);
            for (int i = 0; i < 8; ++i)
                holes.points.append(QPointF(10 + 10 * i, 10));
            b.scene.addFigures({holes}, DxfDrawing());
            QCOMPARE(b.scene.pending().size(), 1);
            QCOMPARE(b.scene.pending().first().cands.size(), 144);
        }
        // File dimensions: steeper than 45° reads turned; a radius without a text position
        // offers six places, alternating between the arc end and the centre end.
        {
            DxfWriter w;
            w.line(0, 0, 100, 0).line(100, 0, 100, 50);
            w.linearDim(20, 10, 20, 40, 10, 25, 90).radialDim(4, 50, 25, 55, 25, "R5");
            const KDxfLoaded loaded = dxfLoad(ksamples::dxfFile({}, w.body()));
            QCOMPARE(loaded.drawing->fileDims().size(), 2);
            const DxfFileDim radius = loaded.drawing->fileDims()[1];
            QVERIFY(!radius.textPos);
            Bench b;
            b.scene.addFigures({}, *loaded.drawing);
            QCOMPARE(b.scene.pending().size(), 2);
            QVERIFY(b.scene.pending()[0].vertical);
            QCOMPARE(b.scene.pending()[0].source, QStringLiteral("file"));
            const QList<Scene::Cand> &six = b.scene.pending()[1].cands;
            QCOMPARE(six.size(), 6);
            const double arcX = b.scene.scr(radius.b).x();
            const double centreX = b.scene.scr(radius.a).x();
            QVERIFY(six[0].rect.left() > arcX);
            QVERIFY(six[1].rect.right() < centreX);
            QVERIFY(six[2].rect.left() > six[0].rect.left());
        }
    }

    void drawingTexts()
    {
        // A text turned by 90° moves its candidates along the view's x; each is placed with
        // the scene, after the dimensions.
        DxfWriter w;
        w.line(0, 0, 100, 0).line(100, 0, 100, 50);
        w.raw("0\nTEXT\n10\n50\n20\n25\n40\n3\n50\n90\n1\nNOTE\n");
        const KDxfLoaded loaded = dxfLoad(ksamples::dxfFile({}, w.body()));
        QCOMPARE(loaded.drawing->texts().size(), 1);
        Bench b;
        b.scene.build({}, *loaded.drawing);
        QCOMPARE(b.scene.labels().size(), 1);
        QCOMPARE(b.scene.labels().first().source, QStringLiteral("text"));
        QCOMPARE(b.scene.placed().first().label.angle, loaded.drawing->texts().first().rotation);
        // The box around the turned text is taller than wide.
        const QRectF r = b.scene.labels().first().rect;
        QVERIFY(r.height() > r.width());
    }

    void hint()
    {
        QCOMPARE(DxfView::hiddenHint(QStringLiteral("en"), 1),
                 QStringLiteral("+1 dimensions/texts appear when zoomed in"));
        QCOMPARE(DxfView::hiddenHint(QStringLiteral("jp"), 1),
                 QString::fromUtf8("拡大すると他に1件の寸法・文字を表示"));
        QCOMPARE(DxfView::hiddenHint(QStringLiteral("ja"), 1),
                 QString::fromUtf8("拡大すると他に1件の寸法・文字を表示"));
        QCOMPARE(DxfView::hiddenHint(QStringLiteral("fil"), 3),
                 QStringLiteral("+3 sukat/teksto kapag ni-zoom"));
        QCOMPARE(DxfView::hiddenHint(QStringLiteral("de"), 2),
                 QStringLiteral("+2 dimensions/texts appear when zoomed in"));
    }

    // A drag moves the overlay painted at its start with the drawing; it is laid out again
    // once the drag has carried it far, and when the drag ends.
    void dragKeepsOverlay()
    {
        const KDxfLoaded loaded = dxfLoad(ksamples::guardBracketDxf());
        KDxfTransform transform;
        DxfView view(loaded, true, &transform);
        view.resize(1200, 800);
        view.grab();
        const int start = view.overlayLayouts();
        const auto mouse = [&view](QEvent::Type type, QPointF at) {
            QMouseEvent event(type, at, view.mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(&view, &event);
        };
        mouse(QEvent::MouseButtonPress, QPointF(600, 400));
        mouse(QEvent::MouseMove, QPointF(610, 400));
        view.grab();
        QCOMPARE(view.overlayLayouts(), start + 1);
        mouse(QEvent::MouseMove, QPointF(640, 420));
        const QImage moved = view.grab().toImage();
        QCOMPARE(view.overlayLayouts(), start + 1);

        // The moved overlay is the picture a view laid out there shows (texts may differ by
        // their antialiasing on a clear layer).
        const auto asLaidOut = [&loaded, &transform](const QImage &shown) {
            KDxfTransform there;
            there.setValue(transform.value());
            DxfView fresh(loaded, true, &there);
            fresh.resize(1200, 800);
            const QImage laid = fresh.grab().toImage();
            if (shown.size() != laid.size())
                return QStringLiteral("size");
            qsizetype differing = 0;
            for (int y = 0; y < laid.height(); ++y)
                for (int x = 0; x < laid.width(); ++x) {
                    const QRgb a = shown.pixel(x, y);
                    const QRgb b = laid.pixel(x, y);
                    if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                            std::abs(qBlue(a) - qBlue(b)) >
                        96)
                        ++differing;
                }
            return differing < laid.width() * laid.height() / 500 ? QString()
                                                                  : QString::number(differing);
        };
        QString differs = asLaidOut(moved);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));

        // Laid out again into the same layer: nothing of the first layout stays in it.
        mouse(QEvent::MouseMove, QPointF(700, 420));
        const QImage again = view.grab().toImage();
        QCOMPARE(view.overlayLayouts(), start + 2);
        differs = asLaidOut(again);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        mouse(QEvent::MouseButtonRelease, QPointF(700, 420));
        view.grab();
        QCOMPARE(view.overlayLayouts(), start + 3);
        // At rest every frame is laid out for its own transform.
        view.grab();
        QCOMPARE(view.overlayLayouts(), start + 4);
    }

    void viewState()
    {
        KDxfTransform transform;
        DxfWriter w;
        w.line(0, 0, 100, 0).line(100, 0, 100, 50).line(100, 50, 0, 50).line(0, 50, 0, 0);
        w.circle(30, 25, 5).text(60, 20, 4, "NOTE");
        const QByteArray file = ksamples::dxfFile({}, w.body());
        DxfView view(dxfLoad(file), true, &transform);
        view.resize(800, 600);
        view.grab();
        QVERIFY(view.scene());
        QVERIFY(!view.scene()->labels().isEmpty());
        QVERIFY(view.textCache().size() > 0);
        // Zoomed far in, labels leave the view and are counted.
        transform.setValue(QTransform(40, 0, 0, 40, -12000, -9000));
        view.grab();
        QVERIFY(view.scene());
        // A new drawing empties the cache; the transform is the caller's and stays.
        view.setDrawing(dxfLoad(file));
        QCOMPARE(view.textCache().size(), 0);
        QCOMPARE(transform.scale(), 40.0);
        // The same drawing without the overlay: another view, the same transform.
        DxfView plain(dxfLoad(file), false, &transform);
        plain.resize(800, 600);
        plain.grab();
        QVERIFY(!plain.scene());
        QCOMPARE(transform.scale(), 40.0);
    }
};

QTEST_MAIN(TstDxfScene)
#include "tst_dxf_scene.moc"
