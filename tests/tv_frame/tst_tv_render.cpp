// The television kit's software renderer and its 3D model view: the camera frame, culling,
// depth order, lighting, a grabbed picture of a cube, the view's states, tools and gestures,
// and loads that overtake or outlive each other.
#include "kit_samples.h"
#include "screen_test_env.h"
#include "test_support.h"

#include "kits/tv_frame/model_check_page.h"
#include "kits/tv_frame/model_view.h"
#include "kits/tv_frame/tv_frame.h"

#include <QGraphicsScene>
#include <QGraphicsSceneWheelEvent>
#include <QPainter>
#include <QPointer>
#include <QPromise>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace {

/// A model of the given triangles (nine numbers each), one normal for all their corners, a
/// grey colour, and bounds from the finite positions unless given.
std::shared_ptr<Vadu3dModel> renderModel(const std::vector<float> &corners,
                                         std::array<float, 3> normal = {0, 0, 1},
                                         std::vector<std::uint8_t> doubleSided = {})
{
    auto model = std::make_shared<Vadu3dModel>();
    model->positions.assign(corners.begin(), corners.end());
    const std::size_t vertices = corners.size() / 3;
    model->min = {INFINITY, INFINITY, INFINITY};
    model->max = {-INFINITY, -INFINITY, -INFINITY};
    for (std::size_t v = 0; v < vertices; ++v) {
        model->normals.insert(model->normals.end(), normal.begin(), normal.end());
        model->colors.insert(model->colors.end(), {0.5f, 0.5f, 0.5f});
        model->indices.push_back(std::uint32_t(v));
        for (int k = 0; k < 3; ++k) {
            const double c = corners[3 * v + std::size_t(k)];
            if (std::isfinite(c)) {
                model->min[std::size_t(k)] = std::min(model->min[std::size_t(k)], c);
                model->max[std::size_t(k)] = std::max(model->max[std::size_t(k)], c);
            }
        }
    }
    doubleSided.resize(vertices / 3, 0);
    model->doubleSided.assign(doubleSided.begin(), doubleSided.end());
    return model;
}

/// The unit square's bounds around the origin, whatever the triangles are.
void unitBounds(Vadu3dModel &model)
{
    model.min = {-0.5, -0.5, -0.5};
    model.max = {0.5, 0.5, 0.5};
}

/// A unit cube of one red material with a normal per face (four corners of its own each).
QByteArray redCubeGlb()
{
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<quint16> indices;
    // Each face: its normal axis and sign; corners counter-clockwise seen from outside.
    for (int axis = 0; axis < 3; ++axis) {
        for (const int sign : {-1, 1}) {
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            const float fixed = sign > 0 ? 1.0f : 0.0f;
            const std::array<std::array<float, 2>, 4> square =
                sign > 0 ? std::array<std::array<float, 2>, 4>{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}
                         : std::array<std::array<float, 2>, 4>{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
            const auto base = quint16(positions.size() / 3);
            for (const auto &corner : square) {
                std::array<float, 3> p{};
                p[std::size_t(axis)] = fixed;
                p[std::size_t(u)] = corner[0];
                p[std::size_t(v)] = corner[1];
                positions.insert(positions.end(), p.begin(), p.end());
                std::array<float, 3> n{};
                n[std::size_t(axis)] = float(sign);
                normals.insert(normals.end(), n.begin(), n.end());
            }
            indices.insert(indices.end(), {base, quint16(base + 1), quint16(base + 2), base,
                                           quint16(base + 2), quint16(base + 3)});
        }
    }
    ksamples::GlbBuilder builder;
    const int pos =
        builder.addAccessor(builder.addView(ksamples::packed(positions)), 5126, 24, "VEC3");
    const int nor =
        builder.addAccessor(builder.addView(ksamples::packed(normals)), 5126, 24, "VEC3");
    const int idx =
        builder.addAccessor(builder.addView(ksamples::packed(indices)), 5123, 36, "SCALAR");
    builder.addNode({{"mesh", builder.addMesh(pos, idx, nor, builder.addMaterial(1, 0, 0))}});
    return builder.glb();
}

/// A GLB whose index accessor names 1,500,001 triangles.
QByteArray heavyGlb()
{
    ksamples::GlbBuilder many;
    const int pos = many.addAccessor(-1, 5126, 3, "VEC3");
    const int idx = many.addAccessor(many.addView(QByteArray(4, '\0')), 5125, 4'500'003, "SCALAR");
    many.json["bufferViews"].as_array()[0].as_object()["byteLength"] = 18'000'012;
    many.addNode({{"mesh", many.addMesh(pos, idx)}});
    return many.glb();
}

/// A loader that hands over `bytes` once the event loop turns.
std::function<QCoro::Task<QByteArray>()> bytesLoader(QByteArray bytes)
{
    return [bytes]() -> QCoro::Task<QByteArray> {
        QByteArray copy = bytes;
        QTimer pause;
        pause.setSingleShot(true);
        pause.start(0);
        co_await pause;
        co_return copy;
    };
}

/// A loader that waits for `future`'s bytes.
std::function<QCoro::Task<QByteArray>()> promisedLoader(QFuture<QByteArray> future)
{
    return [future]() -> QCoro::Task<QByteArray> {
        QFuture<QByteArray> waiting = future;
        QByteArray bytes = co_await waiting;
        co_return bytes;
    };
}

/// Lets every model read in a worker finish and its result reach the event loop.
void drainModelWorkers()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QThreadPool::globalInstance()->waitForDone();
    }
    QCoreApplication::processEvents();
}

Vadu3dViewConfig viewConfig(QString key, QByteArray bytes, int *interactions = nullptr)
{
    Vadu3dViewConfig config;
    config.key = std::move(key);
    config.loader = bytesLoader(std::move(bytes));
    config.lang = QStringLiteral("en");
    if (interactions)
        config.onInteract = [interactions] { ++*interactions; };
    return config;
}

bool closeTo(double a, double b, double tolerance = 1e-9)
{
    return std::abs(a - b) <= tolerance * std::max(1.0, std::abs(b));
}

} // namespace

class TstTvRender : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cameraFrame()
    {
        // A flat model takes its radius from x and z; one point gets the smallest radius.
        const Vadu3dRenderer flat(renderModel({0, 0, 0, 4, 0, 0, 0, 0, 3}));
        QCOMPARE(flat.radius(), 2.5);
        const Vadu3dRenderer point(renderModel({1, 1, 1, 1, 1, 1, 1, 1, 1}));
        QCOMPARE(point.radius(), 1e-6);

        // Straight from the top is drawn from 0.05 degrees: a defined frame, and no shadow
        // below 12 degrees.
        const Vadu3dRenderer cube(renderModel({0, 0, 0, 1, 0, 0, 1, 1, 1}));
        const Vadu3dBasis top = cube.basis(QSizeF(640, 480), Vadu3dCamera{0, 0, 1});
        const Vadu3dBasis almost = cube.basis(QSizeF(640, 480), Vadu3dCamera{0, 0.05, 1});
        QCOMPARE(top.eye, almost.eye);
        QCOMPARE(top.up, almost.up);
        for (double c : top.right)
            QVERIFY(std::isfinite(c));
        QVERIFY(!cube.floor(QSizeF(640, 480), Vadu3dCamera{0, 11.9, 1}));
        QVERIFY(cube.floor(QSizeF(640, 480), Vadu3dCamera{0, 12, 1}));

        // Wide: the height decides the distance; tall and narrow: the width does, through β.
        const double alpha = std::numbers::pi / 12;
        const double r = cube.radius();
        QVERIFY(closeTo(cube.basis(QSizeF(640, 480), {}).distance, r / std::sin(alpha) * 1.08));
        const double beta = std::atan(200.0 / 800 * std::tan(alpha));
        const Vadu3dBasis tall = cube.basis(QSizeF(200, 800), Vadu3dCamera{0, 90, 1});
        QVERIFY(closeTo(tall.distance, r / std::sin(beta) * 1.08));
        // The camera keeps its limits only through copyWith.
        const Vadu3dCamera wild{500, -20, 40};
        QCOMPARE(wild.phi, -20.0);
        QCOMPARE(wild.copyWith(std::nullopt), (Vadu3dCamera{500, 0, 12}));
        QCOMPARE(wild.copyWith(-900, 400, 0.01), (Vadu3dCamera{-900, 180, 0.35}));
    }

    void cullingAndLighting_data()
    {
        QTest::addColumn<bool>("facesViewer");
        QTest::addColumn<bool>("doubleSided");
        QTest::addColumn<bool>("drawn");
        // From the front (eye on +z) a triangle wound counter-clockwise in x, y faces the viewer.
        QTest::newRow("front face") << true << false << true;
        QTest::newRow("back face, single-sided") << false << false << false;
        QTest::newRow("back face, double-sided") << false << true << true;
    }

    void cullingAndLighting()
    {
        QFETCH(bool, facesViewer);
        QFETCH(bool, doubleSided);
        QFETCH(bool, drawn);
        const std::vector<float> front{0, 0, 0, 1, 0, 0, 0, 1, 0};
        const std::vector<float> back{0, 0, 0, 0, 1, 0, 1, 0, 0};
        const std::array<float, 3> normal =
            facesViewer ? std::array<float, 3>{0, 0, 1} : std::array<float, 3>{0, 0, -1};
        Vadu3dRenderer renderer(
            renderModel(facesViewer ? front : back, normal, {std::uint8_t(doubleSided)}));
        const Vadu3dCamera camera{0, 90, 1};
        const QSizeF size(640, 480);
        const Vadu3dFrame frame = renderer.build(size, camera);
        QCOMPARE(frame.triangleCount(), std::size_t(drawn));
        if (!drawn)
            return;

        // Lit from the side that faces the viewer: 0.42 + 0.58 × the diffuse term, through
        // the sRGB table.
        const Vadu3dBasis b = renderer.basis(size, camera);
        std::array<double, 3> light{};
        for (int k = 0; k < 3; ++k)
            light[std::size_t(k)] = -0.8 * b.forward[std::size_t(k)] + 0.45 * b.up[std::size_t(k)] -
                                    0.3 * b.right[std::size_t(k)];
        const double length = std::hypot(light[0], light[1], light[2]);
        const double diffuse = std::max(0.0, light[2] / length); // the viewer-side normal is +z
        const double lit = std::clamp(0.5 * (0.42 + 0.58 * diffuse), 0.0, 1.0);
        const std::uint8_t expected = Vadu3dRenderer::srgbTable()[std::size_t(lit * 1023)];
        QCOMPARE(frame.colors[0], 0xFF000000u | expected << 16 | expected << 8 | expected);
    }

    void srgbTable()
    {
        const auto &table = Vadu3dRenderer::srgbTable();
        QCOMPARE(table[0], std::uint8_t(0));
        QCOMPARE(table[1023], std::uint8_t(255));
        QCOMPARE(table[1], std::uint8_t(3)); // 12.92 × 255 / 1023, the linear toe
        QVERIFY(std::is_sorted(table.begin(), table.end()));
    }

    void depthKeysAndOrder()
    {
        // Bounds of a unit box at the origin; triangles placed far outside it.
        const std::vector<float> corners{
            -0.1f, 0, 0,   0.1f, 0, 0,   0, 0.1f, 0,   // 0: moved nearer than D − 1.05 r below
            -0.1f, 0, 0,   0.1f, 0, 0,   0, 0.1f, 0,   // 1: inside the box
            -0.1f, 0, -90, 0.1f, 0, -90, 0, 0.1f, -90, // 2: farther than D + 1.05 r
            -0.1f, 0, 0,   0.1f, 0, 0,   0, 0.1f, 0,   // 3: nearer too, after 0 in model order
            -0.1f, 0, -60, 0.1f, 0, -60, 0, 0.1f, -60, // 4: far too, after 2
        };
        auto model = renderModel(corners);
        unitBounds(*model);
        // The eye is D in front of the box's centre: put triangles 0 and 3 between it and the box.
        const double distance =
            Vadu3dRenderer(model).basis(QSizeF(640, 480), Vadu3dCamera{0, 90, 1}).distance;
        for (const std::size_t i : {std::size_t(0), std::size_t(3)})
            for (std::size_t k = 0; k < 3; ++k)
                model->positions[9 * i + 3 * k + 2] = float(distance * (i == 0 ? 0.5 : 0.4));
        Vadu3dRenderer renderer(model);
        const Vadu3dFrame frame = renderer.build(QSizeF(640, 480), Vadu3dCamera{0, 90, 1});
        QCOMPARE(frame.triangleCount(), std::size_t(5));
        const std::vector<std::uint16_t> keys(renderer.keys().begin(), renderer.keys().end());
        QCOMPARE(keys[0], std::uint16_t(0));
        QCOMPARE(keys[2], std::uint16_t(4095));
        QCOMPARE(keys[3], std::uint16_t(0));
        QCOMPARE(keys[4], std::uint16_t(4095));
        QVERIFY(keys[1] > 0 && keys[1] < 4095);
        // Far to near; equal keys in model order.
        const std::vector<std::uint32_t> order(renderer.drawOrder().begin(),
                                               renderer.drawOrder().end());
        QCOMPARE(order, (std::vector<std::uint32_t>{2, 4, 1, 0, 3}));
    }

    void cornersBehindTheEyeAndNonFinite()
    {
        auto model =
            renderModel({-0.5f, -0.5f, 0,    0.5f, -0.5f, 0,    0, 0.5f, 0,    // in view
                         -0.5f, -0.5f, 0,    0.5f, -0.5f, 0,    0, 0.5f, 1000, // one corner behind
                         -0.5f, -0.5f, 0,    NAN,  -0.5f, 0,    0, 0.5f, 0,    // a NaN corner
                         0,     0,     1000, 1,    0,     1000, 0, 1,    1000}); // wholly behind
        unitBounds(*model);
        Vadu3dRenderer renderer(model);
        const QSizeF size(640, 480);
        const Vadu3dCamera camera{0, 90, 1};
        const Vadu3dFrame frame = renderer.build(size, camera);
        QCOMPARE(frame.triangleCount(), std::size_t(2));
        QCOMPARE(std::vector<std::uint32_t>(renderer.kept().begin(), renderer.kept().end()),
                 (std::vector<std::uint32_t>{0, 1}));
        for (float v : frame.positions)
            QVERIFY(std::isfinite(v));
        // The corner behind the eye is projected at the near distance.
        const Vadu3dBasis b = renderer.basis(size, camera);
        const double x = 0 - b.eye[0];
        const double y = 0.5 - b.eye[1];
        const std::size_t slot = renderer.drawOrder()[0] == 1 ? 0 : 1;
        QVERIFY(closeTo(frame.positions[6 * slot + 4], x / b.nearDistance * b.focal + 320, 1e-4));
        QVERIFY(closeTo(frame.positions[6 * slot + 5], 240 - y / b.nearDistance * b.focal, 1e-4));
    }

    void countingSortMatchesAStableSort()
    {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> key(0, 4095);
        std::vector<std::uint16_t> keys(20'000);
        for (auto &k : keys)
            k = std::uint16_t(key(random));
        keys[5] = 0;
        keys[6] = 4095;
        std::vector<std::uint32_t> order(keys.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = std::uint32_t(i * 3);
        std::vector<std::uint32_t> hist(4097), out(keys.size());
        Vadu3dRenderer::countingSort(keys.data(), order.data(), keys.size(), hist.data(),
                                     out.data());
        std::vector<std::uint32_t> expected = order;
        std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
            return keys[a / 3] > keys[b / 3];
        });
        QCOMPARE(out, expected);
    }

    void pictureOfARedCube()
    {
        Vadu3dRenderer renderer(std::make_shared<const Vadu3dModel>(vadu3dParseGlb(redCubeGlb())));
        const QRgb background = qRgb(0xF1, 0xF5, 0xF9);
        QImage picture(640, 480, QImage::Format_ARGB32_Premultiplied);
        picture.fill(background);
        {
            QPainter painter(&picture);
            renderer.paint(painter, QSizeF(640, 480), Vadu3dCamera{-35, 62, 1});
        }
        QSet<QRgb> reds;
        bool otherColour = false;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb p = picture.pixel(x, y);
                if (qGreen(p) == 0 && qBlue(p) == 0) {
                    QVERIFY2(qRed(p) >= 173, qPrintable(QString::number(qRed(p))));
                    reds.insert(p);
                } else if (qRed(p) > qGreen(p) + 40) {
                    otherColour = true; // a reddish pixel mixed with something else
                }
            }
        }
        // Flat faces of one normal each: three reds, no blends between them.
        QCOMPARE(reds.size(), qsizetype(3));
        QVERIFY(!otherColour);
        // A grey oval below the cube: darker than the background, not red.
        QRect cube;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (reds.contains(picture.pixel(x, y)))
                    cube |= QRect(x, y, 1, 1);
        const QRgb under = picture.pixel(cube.center().x(), cube.bottom() + 6);
        QVERIFY(qGray(under) < qGray(background));
        QVERIFY(qAbs(qRed(under) - qBlue(under)) < 30);
        for (const QPoint corner : {QPoint(0, 0), QPoint(639, 0), QPoint(0, 479), QPoint(639, 479)})
            QCOMPARE(picture.pixel(corner), background);
    }

    void oneColourTrianglesComposeInOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("pixelSized");
        QTest::newRow("mixed sizes") << 1500 << false;
        // Most no larger than a pixel and of one row, as in a frame of a model of millions (the
        // count is no multiple of four).
        QTest::newRow("pixel-sized") << 6001 << true;
    }
    void oneColourTrianglesComposeInOrder()
    {
        // Triangles of one colour each (opaque and translucent, overlapping, some far taller than
        // others, one taller than the picture, a shaded one among them) over a ground of every
        // colour: a pixel whose centre lies clearly inside or outside each of them is the
        // triangles over it composed in their order, each channel
        // (source · a + ground · (255 − a) + 127) / 255, alpha a + (ground · (255 − a) + 127) / 255
        // (within a few steps where the shaded one lies below).
        QFETCH(int, count);
        QFETCH(bool, pixelSized);
        constexpr int kWidth = 64, kHeight = 700;
        std::uint32_t seed = 2024;
        const auto next = [&seed](std::uint32_t range) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % range;
        };
        QImage ground(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const std::uint32_t a = y % 7 == 0 ? 0 : next(256);
                ground.setPixel(x, y, a << 24 | next(a + 1) << 16 | next(a + 1) << 8 | next(a + 1));
            }
        }
        std::vector<float> positions;
        std::vector<std::uint32_t> colors;
        const std::uint32_t alphas[] = {0xFF, 0x55, 0xCC, 0x01, 0x80, 0xFE};
        for (int t = 0; t < count; ++t) {
            const float x = float(next(kWidth + 8)) - 4;
            const float y = t == 700 ? -3 : float(next(kHeight + 8)) - 4;
            const float tall = t == 700      ? kHeight + 6
                               : pixelSized  ? 0.2f + float(next(160)) / 100
                               : t % 60 == 0 ? 90
                                             : 1 + float(next(9));
            const float wide =
                pixelSized ? 0.2f + float(next(160)) / 100 : 1 + float(next(t % 3 == 0 ? 3 : 14));
            const float shift = float(next(100)) / 100 * wide - wide / 2;
            positions.insert(positions.end(), {x, y, x + wide, y + tall * float(next(100)) / 100,
                                               x + shift, y + tall});
            const std::uint32_t a = alphas[t % 6];
            const std::uint32_t colour =
                a << 24 | next(a + 1) << 16 | next(a + 1) << 8 | next(a + 1);
            for (int corner = 0; corner < 3; ++corner)
                colors.push_back(t == 900 ? colour ^ corner : colour);
        }
        QImage image = ground.copy();
        Vadu3dRenderer::fill(image, {positions, colors});

        QImage expected = ground.copy();
        std::vector<bool> unsure(std::size_t(kWidth * kHeight), false);
        std::vector<bool> shaded(std::size_t(kWidth * kHeight), false);
        for (std::size_t t = 0; t < colors.size() / 3; ++t) {
            const float *p = positions.data() + 6 * t;
            const double area = (double(p[2]) - p[0]) * (double(p[5]) - p[1]) -
                                (double(p[3]) - p[1]) * (double(p[4]) - p[0]);
            const std::uint32_t c = colors[3 * t];
            const std::uint32_t a = c >> 24;
            if (area == 0)
                continue; // not drawn
            for (int y = std::max(0, int(std::min({p[1], p[3], p[5]})) - 1);
                 y < std::min(kHeight, int(std::max({p[1], p[3], p[5]})) + 2); ++y) {
                for (int x = std::max(0, int(std::min({p[0], p[2], p[4]})) - 1);
                     x < std::min(kWidth, int(std::max({p[0], p[2], p[4]})) + 2); ++x) {
                    double low = INFINITY;
                    for (int k = 0; k < 3; ++k) {
                        const float *from = p + 2 * ((k + 1) % 3);
                        const float *to = p + 2 * ((k + 2) % 3);
                        const double w = ((to[0] - from[0]) * (y + 0.5 - from[1]) -
                                          (to[1] - from[1]) * (x + 0.5 - from[0])) /
                                         area;
                        low = std::min(low, w);
                    }
                    if (low < -1e-3)
                        continue; // clearly outside
                    if (low < 1e-3) {
                        unsure[std::size_t(y * kWidth + x)] = true;
                        continue;
                    }
                    if (t == 900) // opaque, its blue within three steps of the first corner's
                        shaded[std::size_t(y * kWidth + x)] = true;
                    const QRgb d = expected.pixel(x, y);
                    const auto over = [&](std::uint32_t source, int shift) {
                        return (source * a + ((d >> shift) & 0xFF) * (255 - a) + 127) / 255;
                    };
                    expected.setPixel(x, y,
                                      over(255, 24) << 24 | over(c >> 16 & 0xFF, 16) << 16 |
                                          over(c >> 8 & 0xFF, 8) << 8 | over(c & 0xFF, 0));
                }
            }
        }
        int checked = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (unsure[std::size_t(y * kWidth + x)])
                    continue;
                ++checked;
                const QRgb have = image.pixel(x, y);
                const QRgb want = expected.pixel(x, y);
                const int off = std::max(
                    {std::abs(qAlpha(have) - qAlpha(want)), std::abs(qRed(have) - qRed(want)),
                     std::abs(qGreen(have) - qGreen(want)), std::abs(qBlue(have) - qBlue(want))});
                if (off > (shaded[std::size_t(y * kWidth + x)] ? 4 : 0))
                    QFAIL(qPrintable(QStringLiteral("pixel %1, %2: %3, not %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(have, 8, 16)
                                         .arg(want, 8, 16)));
            }
        }
        QVERIFY(checked > kWidth * kHeight / 4);
        QVERIFY(image != ground);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("en") << "en"
                            << "loading"
                            << "Loading the 3D model…";
        QTest::newRow("pt") << "pt"
                            << "error"
                            << "Não foi possível abrir o modelo 3D.";
        QTest::newRow("tl") << "tl"
                            << "fit"
                            << "Igitna";
        QTest::newRow("other language, Japanese") << "es"
                                                  << "error"
                                                  << "3Dモデルを開けませんでした。";
        QTest::newRow("unknown key") << "en"
                                     << "nothing"
                                     << "";
    }

    void texts()
    {
        QFETCH(QString, lang);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QCOMPARE(vadu3dText(key, lang), text);
    }

    void viewStates()
    {
        QGraphicsScene scene;
        auto *view =
            new Vadu3dView(viewConfig(QStringLiteral("3d:cube"), redCubeGlb()), QSizeF(640, 480));
        scene.addItem(view);
        QCOMPARE(view->state(), Vadu3dView::State::Loading);
        QCOMPARE(view->noticeText(), QStringLiteral("Loading the 3D model…"));
        QSignalSpy settled(view, &Vadu3dView::settled);
        QVERIFY(settled.wait(10000));
        QCOMPARE(view->state(), Vadu3dView::State::Ready);
        QVERIFY(view->renderer());
        QVERIFY(view->noticeText().isEmpty());

        // Too many triangles: the heavy notice without the host's button.
        bool pressed = false;
        Vadu3dViewConfig heavy = viewConfig(QStringLiteral("3d:heavy"), heavyGlb());
        heavy.action = Vadu3dAction{QStringLiteral("Open in the viewer"), VaduIcon{},
                                    [&pressed] { pressed = true; }};
        view->setConfig(heavy);
        QCOMPARE(view->state(), Vadu3dView::State::Loading);
        QVERIFY(!view->renderer());
        QVERIFY(settled.wait(10000));
        QCOMPARE(view->state(), Vadu3dView::State::Heavy);
        QCOMPARE(view->noticeText(), QStringLiteral("This 3D model is too large for the TV. Open "
                                                    "it on the PC (DADI) to view and turn it."));
        QVERIFY(!view->showsAction());

        // A broken file: the error notice with the button; in Spanish the Japanese texts.
        Vadu3dViewConfig broken =
            viewConfig(QStringLiteral("3d:broken"), QByteArray("not a model"));
        broken.action = heavy.action;
        broken.lang = QStringLiteral("es");
        view->setConfig(broken);
        QVERIFY(settled.wait(10000));
        QCOMPARE(view->state(), Vadu3dView::State::Failed);
        QCOMPARE(view->noticeText(), QStringLiteral("3Dモデルを開けませんでした。"));
        QVERIFY(view->showsAction());
        QVERIFY(!view->error().isEmpty());

        // A loader that fails ends the same way.
        Vadu3dViewConfig failing;
        failing.key = QStringLiteral("3d:failing");
        failing.loader = []() -> QCoro::Task<QByteArray> {
            throw std::runtime_error("connection refused");
            co_return QByteArray();
        };
        // (It fails before its first wait, so the view may settle within setConfig.)
        const qsizetype before = settled.size();
        view->setConfig(failing);
        QVERIFY(kWaitFor([&] { return settled.size() > before; }));
        QCOMPARE(view->state(), Vadu3dView::State::Failed);
        QVERIFY(!view->showsAction());
        QVERIFY(!pressed);
    }

    void toolsAndGestures()
    {
        QGraphicsScene scene;
        int interactions = 0;
        auto *view = new Vadu3dView(
            viewConfig(QStringLiteral("3d:cube"), redCubeGlb(), &interactions), QSizeF(640, 480));
        scene.addItem(view);
        QSignalSpy settled(view, &Vadu3dView::settled);
        QVERIFY(settled.wait(10000));

        for (int i = 0; i < 30; ++i)
            view->press(QStringLiteral("zoom_in"));
        QCOMPARE(view->camera().zoom, 12.0);
        for (int i = 0; i < 30; ++i)
            view->press(QStringLiteral("zoom_out"));
        QCOMPARE(view->camera().zoom, 0.35);
        QCOMPARE(interactions, 60);

        const struct {
            const char *tool;
            Vadu3dCamera camera;
        } presets[] = {{"iso", {-35, 62, 1}},
                       {"front", {0, 90, 1}},
                       {"side", {90, 90, 1}},
                       {"top", {0, 0, 1}}};
        for (const auto &preset : presets) {
            view->press(QStringLiteral("zoom_in"));
            view->press(QString::fromLatin1(preset.tool));
            QCOMPARE(view->camera(), preset.camera);
        }
        view->press(QStringLiteral("side"));
        view->press(QStringLiteral("zoom_in"));
        view->press(QStringLiteral("fit"));
        QCOMPARE(view->camera(), (Vadu3dCamera{90, 90, 1}));

        // The wheel: down (negative) moves away, up and sideways come closer.
        interactions = 0;
        view->wheelStep(-120);
        QVERIFY(closeTo(view->camera().zoom, 1 / 1.12));
        view->press(QStringLiteral("fit"));
        view->wheelStep(120);
        QVERIFY(closeTo(view->camera().zoom, 1.12));
        view->press(QStringLiteral("fit"));
        QGraphicsSceneWheelEvent sideways(QEvent::GraphicsSceneWheel);
        sideways.setDelta(120);
        sideways.setOrientation(Qt::Horizontal);
        scene.sendEvent(view, &sideways);
        QVERIFY(closeTo(view->camera().zoom, 1.12));
        QCOMPARE(interactions, 5);

        // Dragging down lowers phi towards the top view and stops at 0; up stops at 180;
        // theta turns on without a limit. 180 / 480 degrees per pixel.
        interactions = 0;
        view->press(QStringLiteral("front"));
        view->dragStep(QPointF(0, 48));
        QVERIFY(closeTo(view->camera().phi, 90 - 18));
        for (int i = 0; i < 10; ++i)
            view->dragStep(QPointF(0, 100));
        QCOMPARE(view->camera().phi, 0.0);
        for (int i = 0; i < 20; ++i)
            view->dragStep(QPointF(0, -100));
        QCOMPARE(view->camera().phi, 180.0);
        for (int i = 0; i < 40; ++i)
            view->dragStep(QPointF(-480, 0));
        QVERIFY(closeTo(view->camera().theta, 40 * 180.0));
        QCOMPARE(interactions, 1 + 1 + 10 + 20 + 40);

        // A pinch scales the zoom it started from.
        view->press(QStringLiteral("fit"));
        view->pinchStart();
        view->pinchUpdate(2);
        view->pinchUpdate(3);
        QCOMPARE(view->camera().zoom, 3.0);
        view->pinchUpdate(100);
        QCOMPARE(view->camera().zoom, 12.0);
    }

    void loadsThatOvertakeOrOutlive()
    {
        QGraphicsScene scene;
        auto *view =
            new Vadu3dView(viewConfig(QStringLiteral("3d:a"), redCubeGlb()), QSizeF(400, 300));
        scene.addItem(view);
        QSignalSpy settled(view, &Vadu3dView::settled);
        QVERIFY(settled.wait(10000));
        view->press(QStringLiteral("top"));
        Vadu3dRenderer *first = view->renderer();

        // Same key, another loader: model and camera stay.
        view->setConfig(viewConfig(QStringLiteral("3d:a"), QByteArray("broken")));
        QCOMPARE(view->renderer(), first);
        QCOMPARE(view->camera(), (Vadu3dCamera{0, 0, 1}));

        // Two new keys in quick succession: only the last model shows, the camera resets. The
        // first one's bytes arrive after the second model is drawn.
        auto late = std::make_shared<QPromise<QByteArray>>();
        late->start();
        Vadu3dViewConfig overtaken;
        overtaken.key = QStringLiteral("3d:b");
        overtaken.loader = promisedLoader(late->future());
        settled.clear();
        view->setConfig(overtaken);
        QCOMPARE(view->camera(), Vadu3dView::kInitialCamera);
        view->setConfig(viewConfig(QStringLiteral("3d:c"), ksamples::gridGlb(4, 3)));
        QVERIFY(settled.wait(10000));
        late->addResult(ksamples::twoNodeGlb());
        late->finish();
        // The overtaken load reads its model to the end, and nothing shows it.
        drainModelWorkers();
        QCOMPARE(settled.size(), 1);
        QVERIFY(view->renderer());
        QCOMPARE(view->renderer()->model().triangleCount(),
                 vadu3dParseGlb(ksamples::gridGlb(4, 3)).triangleCount());

        // Removed while its bytes are on their way: nothing happens afterwards.
        auto promise = std::make_shared<QPromise<QByteArray>>();
        promise->start();
        Vadu3dViewConfig pending;
        pending.key = QStringLiteral("3d:pending");
        pending.loader = promisedLoader(promise->future());
        int interactions = 0;
        pending.onInteract = [&interactions] { ++interactions; };
        QPointer<Vadu3dView> doomed = new Vadu3dView(pending, QSizeF(400, 300));
        scene.addItem(doomed);
        delete doomed.data();
        promise->addResult(redCubeGlb());
        promise->finish();
        drainModelWorkers();
        QCOMPARE(interactions, 0);
        QVERIFY(!doomed);
    }

    void modelOfAWorkspaceUpload()
    {
        auto env = std::make_unique<KScreenTestEnv>(QSize(1440, 900));
        // A model among the workspace's uploads; any other name is missing (404).
        env->server->on(
            "GET", QStringLiteral("/api/mobile/brisel/v1/media.php"),
            [](const KLocalHttpRequest &request) {
                if (request.queryValue(QStringLiteral("u")) != u"/uploads/models/flange-dn80.glb")
                    return KScript::json(404, R"({"error":"not_found"})");
                return KScript::raw(200, "model/gltf-binary", ksamples::gridGlb(30, 20))
                    .withHeader("Content-Disposition", "attachment; filename=\"upload\"");
            });
        auto *page = new VaduModelCheckPage(QStringLiteral("/uploads/models/flange-dn80.glb"));
        QSignalSpy settled(page, &VaduModelCheckPage::settled);
        env->place(page);
        QVERIFY(settled.wait(10000));
        QVERIFY(page->view());
        QCOMPARE(page->view()->state(), Vadu3dView::State::Ready);
        QVERIFY(page->view()->renderer()->model().triangleCount() > 1000);
        page->view()->press(QStringLiteral("front"));
        QCOMPARE(page->interactions(), 1);

        auto *missing = new VaduModelCheckPage(QStringLiteral("/uploads/models/none.glb"));
        QSignalSpy failed(missing, &VaduModelCheckPage::settled);
        env->place(missing);
        QVERIFY(failed.wait(10000));
        QCOMPARE(missing->view()->state(), Vadu3dView::State::Failed);
    }
};

QTEST_MAIN(TstTvRender)
#include "tst_tv_render.moc"
