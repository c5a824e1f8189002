// What the 3D model viewer paints with its renderer: the orientation cube's sides and taps,
// the named views, the scene painter's repaint rule and picture, the axes, and the flat
// third-angle drawing's layout, labels and hidden parts.
#include "kit_samples.h"

#include "viewers/cad3d/cad_views.h"
#include "viewers/viewer_strings.h"

#include <QImage>
#include <QPainter>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <limits>
#include <vector>

namespace {

using ksamples::Mesh;

Mesh box(CadVec3 min, CadVec3 max)
{
    Mesh mesh;
    const std::vector<float> &unit = ksamples::cubePositions();
    for (std::size_t i = 0; i < unit.size(); ++i) {
        const std::size_t axis = i % 3;
        mesh.positions.push_back(float(min[axis] + unit[i] * (max[axis] - min[axis])));
    }
    mesh.indices.assign(ksamples::cubeIndices().begin(), ksamples::cubeIndices().end());
    return mesh;
}

std::shared_ptr<const CadModel> analysed(const Mesh &mesh)
{
    return std::make_shared<const CadModel>(
        analyzeCadMesh(kUnsetListOf(mesh.positions), KUnsetList<float>(mesh.positions.size(), 0.0f),
                       kUnsetListOf(mesh.indices), 0, std::nullopt));
}

QStringList names(const QList<CadCubeSide> &sides)
{
    QStringList out;
    for (const CadCubeSide &side : sides)
        out << side.name;
    return out;
}

bool near(double a, double b, double within = 0.05)
{
    return std::abs(a - b) <= within;
}

} // namespace

class TestCadViews : public QObject {
    Q_OBJECT

private slots:
    void namedViews()
    {
        QCOMPARE(*cadNamedView(QStringLiteral("iso")), (std::array<double, 2>{-35, 62}));
        QCOMPARE(*cadNamedView(QStringLiteral("left")), (std::array<double, 2>{-90, 90}));
        QVERIFY(!cadNamedView(QStringLiteral("side")));
        const CadAxes front = cadCameraAxes(0, 90);
        QVERIFY(near(front.right[0], 1, 1e-9) && near(front.up[1], 1, 1e-9));
    }

    void cubeFront()
    {
        const QList<CadCubeSide> sides = cadCubeSides(CadCamera{});
        QCOMPARE(names(sides), QStringList{QStringLiteral("front")});
        // Head-on: facing 1, painted white (20 · 1 + 235 = 255).
        QVERIFY(near(sides[0].facing, 1, 1e-6));
        QVERIFY(near(sides[0].corners[0].x(), 20, 1e-6));
        QVERIFY(near(sides[0].corners[0].y(), 64, 1e-6));
        QVERIFY(near(sides[0].corners[2].x(), 64, 1e-6));
        ViewerStrings strings(QStringLiteral("en"));
        QStringList taps;
        CadViewCube cube(strings, [&](const QString &name) { taps << name; });
        QCOMPARE(cube.objectName(), QStringLiteral("vw-cube"));
        QCOMPARE(cube.size(), QSize(84, 84));
        QCOMPARE(cube.toolTip(), QStringLiteral("Front / Top / Right…"));
        QImage picture(84, 84, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        cube.render(&picture);
        QCOMPARE(picture.pixel(24, 24), 0xFFFFFFFFu);
        QTest::mouseClick(&cube, Qt::LeftButton, {}, QPoint(42, 42));
        QTest::mouseClick(&cube, Qt::LeftButton, {}, QPoint(2, 2)); // outside every side
        QCOMPARE(taps, QStringList{QStringLiteral("front")});
    }

    void cubeIso()
    {
        const QList<CadCubeSide> sides = cadCubeSides(CadCamera{.theta = -35, .phi = 62});
        QStringList seen = names(sides);
        seen.sort();
        QCOMPARE(seen, (QStringList{QStringLiteral("front"), QStringLiteral("left"),
                                    QStringLiteral("top")}));
        for (qsizetype i = 1; i < sides.size(); ++i)
            QVERIFY(sides[i - 1].facing <= sides[i].facing);
    }

    void cubeTapOnASharedEdge()
    {
        // From above and in front, top and front meet along one edge: the tap there goes to
        // the side facing the viewer more.
        const QList<CadCubeSide> sides = cadCubeSides(CadCamera{.theta = 0, .phi = 30});
        QCOMPARE(sides.size(), 2);
        QCOMPARE(sides.last().name, QStringLiteral("top"));
        // The front side's top edge, corners 2 and 3, is the top side's front edge.
        const QPointF shared = (sides[0].corners[2] + sides[0].corners[3]) / 2;
        QCOMPARE(cadCubeTap(sides, shared), QStringLiteral("top"));
        const QList<CadCubeSide> lower = cadCubeSides(CadCamera{.theta = 0, .phi = 70});
        QCOMPARE(lower.last().name, QStringLiteral("front"));
        const QPointF edge = (lower[0].corners[0] + lower[0].corners[1]) / 2;
        QCOMPARE(cadCubeTap(lower, edge), QStringLiteral("front"));
    }

    void orthoLayout()
    {
        const CadOrthoLayout layout = cadOrthoLayout(QSizeF(600, 400), {100, 50, 20});
        QVERIFY(near(layout.scale, 232.0 / 70, 1e-9));
        QVERIFY(near(layout.front.width(), 331.4) && near(layout.front.height(), 165.7));
        QVERIFY(near(layout.top.width(), 331.4) && near(layout.top.height(), 66.3));
        QVERIFY(near(layout.right.width(), 66.3) && near(layout.right.height(), 165.7));
        QVERIFY(near(layout.top.bottom() + 56, layout.front.top(), 1e-9));   // top above front
        QVERIFY(near(layout.front.right() + 56, layout.right.left(), 1e-9)); // right beside
        QVERIFY(near(layout.right.top(), layout.front.top(), 1e-9));
        const CadOrthoLayout tiny = cadOrthoLayout(QSizeF(150, 400), {100, 50, 20});
        QCOMPARE(tiny.scale, 1e-6);
    }

    void orthoLabels_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QStringList>("labels");
        const QStringList en{"100.0", "50.0", "20.0", "20.0"};
        QTest::newRow("en") << "en" << QSize(600, 400) << en;
        QTest::newRow("pt") << "pt" << QSize(600, 400)
                            << QStringList{"100,0", "50,0", "20,0", "20,0"};
        QTest::newRow("under 168 pixels") << "en" << QSize(160, 160) << en;
    }
    void orthoLabels()
    {
        QFETCH(QString, lang);
        QFETCH(QSize, area);
        QFETCH(QStringList, labels);
        CadRenderer renderer(analysed(box({0, 0, 0}, {100, 50, 20})));
        CadOrtho2D view(&renderer);
        QCOMPARE(view.objectName(), QStringLiteral("vw-2d"));
        view.setView({}, lang);
        view.resize(area);
        QImage picture(area, QImage::Format_ARGB32_Premultiplied);
        view.render(&picture);
        QCOMPARE(view.labels(), labels);
    }

    void orthoHidesHiddenParts()
    {
        Mesh mesh = box({0, 0, 0}, {40, 40, 40});
        mesh.append(box({60, 0, 0}, {100, 40, 40}));
        CadRenderer renderer(analysed(mesh));
        CadOrtho2D view(&renderer);
        view.resize(600, 400);
        view.setView({}, QStringLiteral("en"));
        QImage warm(600, 400, QImage::Format_ARGB32_Premultiplied);
        view.render(&warm);
        const QRectF front = view.layout().front;
        // Along the middle row of the front view, over the second box (x 60 to 100): its
        // outlines are dark; without it only paper is left there.
        const auto outlines = [&](std::vector<uint8_t> hidden) {
            view.setView(std::move(hidden), QStringLiteral("en"));
            QImage picture(600, 400, QImage::Format_ARGB32_Premultiplied);
            view.render(&picture);
            int dark = 0;
            const int y = int(front.center().y());
            for (int x = int(front.center().x()); x <= int(front.right()) + 3; ++x)
                dark += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
            return dark;
        };
        QVERIFY(outlines({}) > 0);
        QCOMPARE(outlines({0, 1}), 0);
    }

    void orthoZoomLimits()
    {
        CadRenderer renderer(analysed(box({0, 0, 0}, {10, 10, 10})));
        CadOrtho2D view(&renderer);
        view.resize(400, 300);
        view.zoomBy(100, QPointF(200, 150));
        QCOMPARE(view.zoom(), 12.0);
        view.zoomBy(0.001, QPointF(200, 150));
        QCOMPARE(view.zoom(), 0.5);
        view.panBy(QPointF(5000, 5000));
        QVERIFY(view.pan().x() <= 400 + 200);
    }

    void scenePainter()
    {
        auto model = analysed(box({-1, -1, -1}, {1, 1, 1}));
        CadRenderer renderer(model);
        CadScenePainter scene;
        scene.renderer = &renderer;
        scene.camera = CadCamera{.theta = -35, .phi = 62};
        int overlays = 0;
        scene.overlay = [&](QPainter &, QSizeF size, const CadRenderer &drawn) {
            ++overlays;
            QCOMPARE(&drawn, &renderer);
            QCOMPARE(size, QSizeF(320, 240));
        };
        QImage picture(320, 240, QImage::Format_ARGB32_Premultiplied);
        picture.fill(0xFF123456);
        const uchar *bits = picture.constBits();
        scene.paint(picture, QSizeF(320, 240), 1);
        QCOMPARE(picture.constBits(), bits); // painted in place
        QCOMPARE(overlays, 1);
        QCOMPARE(picture.pixel(2, 2), 0xFFF4F6F9u);
        QVERIFY(picture.pixel(160, 120) != 0xFFF4F6F9u); // the model in the middle
        QImage ground;
        scene.paint(ground, QSizeF(0, 240), 1); // the background alone for no width
        QCOMPARE(overlays, 1);
        QCOMPARE(ground.size(), QSize(1, 240));
        QCOMPARE(ground.pixel(0, 120), 0xFFF4F6F9u);
        CadScenePainter same = scene;
        QVERIFY(!same.shouldRepaint(scene));
        same.style.mode = CadRenderMode::xray; // a style alone does not repaint
        QVERIFY(!same.shouldRepaint(scene));
        same.revision = 1;
        QVERIFY(same.shouldRepaint(scene));
        CadScenePainter turned = scene;
        turned.camera = scene.camera.copyWith({.theta = 10});
        QVERIFY(turned.shouldRepaint(scene));
    }

    // The bands meet where their work balances (here also off the middle, with the model in
    // the picture's lower part, and where a band has nothing): the picture is the one pass's,
    // for the plate and for frames by hand of thousands of triangles over each other, translucent
    // ones among them, small ones across the cuts or tall ones crossing every band, with one
    // taller than the picture, one beyond it, a sliver between two rows' centres and a NaN corner.
    void bandsMatchOneFill()
    {
        const auto compare = [](const Vadu3dFrame &frame, QSize size, const char *what) {
            QImage one(size, QImage::Format_ARGB32_Premultiplied);
            one.fill(0xFFF4F6F9);
            const QImage ground = one.copy();
            Vadu3dRenderer::fill(one, frame);
            QVERIFY(one != ground);
            for (const int bands : {1, 2, 3, 7}) {
                QImage many(size, QImage::Format_ARGB32_Premultiplied);
                many.fill(0xFF123456);
                cadFillFrame(many, 0xFFF4F6F9, frame, bands);
                QVERIFY2(
                    many == one,
                    qPrintable(QStringLiteral("%1, %2 bands").arg(QLatin1String(what)).arg(bands)));
            }
        };
        CadRenderer renderer(analysed(ksamples::boredPlate(3, 2)));
        for (const double panY : {0.0, 0.9}) {
            const Vadu3dFrame frame = renderer.build(
                QSizeF(300, 200), CadCamera{.theta = -35, .phi = 62, .panY = panY}, CadStyle{});
            compare(frame, QSize(300, 200), panY == 0 ? "plate" : "plate below");
        }
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const std::vector<float> odd = {
            5,  -50,   295, 700,   150, 260,   // taller than the picture
            0,  610,   300, 610,   150, 900,   // below the picture
            0,  63.6f, 300, 63.7f, 150, 64.4f, // between two rows' centres
            30, 30,    nan, 80,    90,  120,   // broken
        };
        for (const bool tall : {false, true}) {
            std::vector<float> positions = odd;
            std::vector<std::uint32_t> colors(odd.size() / 2, 0xFF2563EBu);
            std::uint32_t seed = 7;
            const auto next = [&seed](int range) {
                seed = seed * 1664525u + 1013904223u;
                return float((seed >> 8) % std::uint32_t(range));
            };
            for (int t = 0; t < 3000; ++t) {
                const float x = next(520) - 4;
                const float y = next(610) - 5;
                const float w = tall ? 2 : 3 + next(30);
                const float h = tall ? 600 : 3 + next(30);
                positions.insert(positions.end(), {x, tall ? -1 : y, x + w, y + h / 3, x + w / 2,
                                                   (tall ? -1 : y) + h});
                const std::uint32_t alpha = t % 3 == 0 ? 0x80u + std::uint32_t(next(0x7F)) : 0xFF;
                for (int corner = 0; corner < 3; ++corner) {
                    const std::uint32_t shade = std::uint32_t(next(alpha + 1));
                    colors.push_back(alpha << 24 | shade << 16 | (alpha - shade) << 8 |
                                     std::uint32_t(next(alpha + 1)));
                }
            }
            compare(Vadu3dFrame{positions, colors}, QSize(512, 600),
                    tall ? "by hand, tall" : "by hand, small");
        }
    }

    // A helper that has not started by the time the calling thread has filled the whole list
    // is not waited for (here every thread of the pool is held up), and when it does start it
    // finds the fill finished and leaves the picture alone.
    void lateHelpersLeaveThePictureAlone()
    {
        CadRenderer renderer(analysed(ksamples::boredPlate(3, 2)));
        const Vadu3dFrame frame =
            renderer.build(QSizeF(300, 200), CadCamera{.theta = -35, .phi = 62}, CadStyle{});
        QImage one(300, 200, QImage::Format_ARGB32_Premultiplied);
        one.fill(0xFFF4F6F9);
        Vadu3dRenderer::fill(one, frame);
        QImage marked(300, 200, QImage::Format_ARGB32_Premultiplied);
        marked.fill(0xFF123456);
        QThreadPool *pool = QThreadPool::globalInstance();
        const int threads = pool->maxThreadCount();
        QSemaphore started;
        QSemaphore go;
        for (int i = 0; i < threads; ++i) {
            pool->start([&started, &go] {
                started.release();
                go.acquire();
            });
        }
        started.acquire(threads);
        // Checked once the pool runs again, so that a failure does not leave it held up.
        QList<bool> filled;
        QList<QImage> pictures;
        for (const int bands : {2, 3, 7}) {
            QImage many = marked.copy();
            cadFillFrame(many, 0xFFF4F6F9, frame, bands);
            filled.append(many == one);
            many.fill(0xFF123456);
            pictures.append(many);
        }
        go.release(threads);
        pool->waitForDone();
        QCOMPARE(filled, QList<bool>({true, true, true}));
        for (const QImage &picture : pictures)
            QCOMPARE(picture, marked);
    }
};

QTEST_MAIN(TestCadViews)
#include "tst_cad_views.moc"
