// The 3D model viewer's software renderer: the camera frame and its copies, the four modes on
// generated models at 640 × 480, the section cut and the exploded view, which edges are drawn,
// picking and projection, and the triangle filler's blending of translucent triangles.
#include "kit_samples.h"

#include "viewers/cad3d/cad_renderer.h"

#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using ksamples::Mesh;

const QSizeF kView(640, 480);

std::shared_ptr<const CadModel> analysed(const Mesh &mesh,
                                         std::optional<std::vector<CadPartRange>> ranges = {},
                                         int rangeVertices = 0)
{
    return std::make_shared<const CadModel>(
        analyzeCadMesh(kUnsetListOf(mesh.positions), KUnsetList<float>(mesh.positions.size(), 0.0f),
                       kUnsetListOf(mesh.indices), rangeVertices, ranges));
}

/// A bored plate beside a cylinder: two parts with feature and soft edges.
std::shared_ptr<const CadModel> plateBesideCylinder()
{
    Mesh mesh = ksamples::boredPlate(3, 2);
    Mesh cylinder = ksamples::cappedCylinder(24, 0.4, 1.5);
    for (std::size_t i = 0; i < cylinder.positions.size(); i += 3)
        cylinder.positions[i] += 4;
    mesh.append(cylinder);
    return analysed(mesh);
}

/// A box from `min` to `max`, wound outwards.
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

/// The colours of the frame's triangles that stand for model triangle `t` (the first match of
/// its three screen corners).
std::optional<std::array<uint32_t, 3>> colorsOf(const CadRenderer &renderer,
                                                const Vadu3dFrame &frame, int t)
{
    const uint32_t *corner = renderer.model().indices.data() + std::size_t(t) * 3;
    for (std::size_t j = 0; j < frame.triangleCount(); ++j) {
        bool same = true;
        for (std::size_t i = 0; i < 3 && same; ++i) {
            const QPointF p = renderer.screenPoint(int(corner[i]));
            same = frame.positions[j * 6 + i * 2] == float(p.x()) &&
                   frame.positions[j * 6 + i * 2 + 1] == float(p.y());
        }
        if (same)
            return std::array<uint32_t, 3>{frame.colors[j * 3], frame.colors[j * 3 + 1],
                                           frame.colors[j * 3 + 2]};
    }
    return std::nullopt;
}

} // namespace

class TestCadRenderer : public QObject {
    Q_OBJECT

private slots:
    void cameraAxes_data()
    {
        QTest::addColumn<double>("theta");
        QTest::addColumn<double>("phi");
        QTest::addColumn<CadVec3>("right");
        QTest::addColumn<CadVec3>("up");
        QTest::newRow("front") << 0.0 << 90.0 << CadVec3{1, 0, 0} << CadVec3{0, 1, 0};
        QTest::newRow("right side") << 90.0 << 90.0 << CadVec3{0, 0, -1} << CadVec3{0, 1, 0};
        QTest::newRow("top, drawn at 0.05") << 0.0 << 0.0 << CadVec3{1, 0, 0} << CadVec3{0, 0, -1};
    }
    void cameraAxes()
    {
        QFETCH(double, theta);
        QFETCH(double, phi);
        QFETCH(CadVec3, right);
        QFETCH(CadVec3, up);
        CadRenderer renderer(analysed(ksamples::cubeMesh()));
        QVERIFY(!renderer.axes());
        renderer.build(kView, CadCamera{.theta = theta, .phi = phi}, {});
        const std::optional<CadAxes> axes = renderer.axes();
        QVERIFY(axes);
        for (std::size_t i = 0; i < 3; ++i) {
            QVERIFY2(std::abs(axes->right[i] - right[i]) < 1e-3, qPrintable(QString::number(i)));
            QVERIFY2(std::abs(axes->up[i] - up[i]) < 1e-3, qPrintable(QString::number(i)));
        }
        // Drawn at 0.05°, not 0: the view direction still leans a little.
        if (phi == 0)
            QCOMPARE_NE(axes->fwd[2], 0.0);
    }

    void copyWithLimits()
    {
        const CadCamera camera;
        QCOMPARE(camera.copyWith({.phi = 200}).phi, 180.0);
        QCOMPARE(camera.copyWith({.phi = -5}).phi, 0.0);
        QCOMPARE(camera.copyWith({.zoom = 100}).zoom, 40.0);
        QCOMPARE(camera.copyWith({.zoom = 0.1}).zoom, 0.2);
        QCOMPARE(camera.copyWith({.theta = 400}).theta, 400.0);
        const CadCamera panned = camera.copyWith({.panX = 7, .panY = -3});
        QCOMPARE(panned.panX, 7.0);
        QCOMPARE(panned.panY, -3.0);
        QCOMPARE(panned.theta, camera.theta);
        // A kept zoom is limited too.
        CadCamera wild;
        wild.zoom = 90;
        QCOMPARE(wild.copyWith({.theta = 1}).zoom, 40.0);
    }

    void cameraEquality()
    {
        const auto target = std::make_shared<const CadVec3>(CadVec3{1, 2, 3});
        CadCamera a;
        a.target = target;
        CadCamera b = a;
        QVERIFY(a == b);
        QCOMPARE(qHash(a), qHash(b));
        b.target = std::make_shared<const CadVec3>(CadVec3{1, 2, 3});
        QVERIFY(a != b); // the same numbers in another object
        CadCamera nan;
        nan.theta = std::nan("");
        QVERIFY(!(nan == nan));
    }

    void zoomFitsTheSphere()
    {
        CadRenderer renderer(analysed(ksamples::cubeMesh()));
        const double r = renderer.radius();
        const CadBasis one = renderer.basis(QSizeF(500, 500), CadCamera{});
        QVERIFY(std::abs(one.dist - r / std::sin(std::numbers::pi / 12) * 1.08) < 1e-9);
        const CadBasis half = renderer.basis(QSizeF(500, 500), CadCamera{.zoom = 0.5});
        QVERIFY(std::abs(half.dist - 2 * one.dist) < 1e-9);
        // The sphere's silhouette stays inside the square view with the margin.
        const double pixels = std::tan(std::asin(r / one.dist)) * one.focal;
        QVERIFY(pixels < 250);
        QVERIFY(pixels > 250 / 1.09);
        QVERIFY(std::abs(renderer.worldPerPixel(QSizeF(500, 500), CadCamera{}) -
                         one.dist / one.focal) < 1e-12);
    }

    void shadedCullsBackFaces()
    {
        CadRenderer renderer(analysed(ksamples::cubeMesh()));
        const CadCamera iso{.theta = 30, .phi = 60};
        const Vadu3dFrame frame = renderer.build(kView, iso, {});
        int drawn = 0;
        for (int t = 0; t < 12; ++t) {
            QCOMPARE(renderer.visibility()[std::size_t(t)], renderer.facing()[std::size_t(t)]);
            drawn += renderer.visibility()[std::size_t(t)];
        }
        QCOMPARE(drawn, 6); // three sides of two triangles
        int triangles = 0;
        for (std::size_t j = 0; j < frame.triangleCount(); ++j)
            triangles += frame.colors[j * 3] >> 24 == 0xFF ? 1 : 0;
        QVERIFY(triangles >= 6);
        // The shaded colours are opaque and lit from the default.
        for (int t = 0; t < 12; ++t) {
            if (!renderer.visibility()[std::size_t(t)])
                continue;
            const auto colors = colorsOf(renderer, frame, t);
            QVERIFY(colors);
            QCOMPARE((*colors)[0] >> 24, 0xFFu);
        }
    }

    void xrayAlphas()
    {
        const auto model = analysed(ksamples::cubeMesh());
        CadRenderer renderer(model);
        CadStyle style;
        style.mode = CadRenderMode::xray;
        Vadu3dFrame frame = renderer.build(kView, CadCamera{.theta = 30, .phi = 60}, style);
        // Every triangle is drawn, both sides, translucent; the edges at 0xCC.
        int drawn = 0;
        for (int t = 0; t < 12; ++t)
            drawn += renderer.visibility()[std::size_t(t)] ? 1 : 0;
        QCOMPARE(drawn, 12);
        QCOMPARE(int(frame.triangleCount()), 12 + 2 * model->edgeCount());
        for (std::size_t j = 0; j < frame.triangleCount(); ++j) {
            const uint32_t alpha = frame.colors[j * 3] >> 24;
            QVERIFY(alpha == 0x55 || alpha == 0xCC);
        }
        QCOMPARE(frame.colors[frame.colors.size() - 1], 0xCC1E293Bu);
        // A default corner at full light: 0x55 with the colour brightened.
        QCOMPARE(CadRenderer::shade(0x559AA6B5, 1.27) >> 24, 0x55u);
        // A tinted face: flat, 0xCC.
        style.faceTint.insert(model->triFace[0], 0xFF2563EB);
        frame = renderer.build(kView, CadCamera{.theta = 30, .phi = 60}, style);
        const auto tinted = colorsOf(renderer, frame, 0);
        QVERIFY(tinted);
        QCOMPARE((*tinted)[0], 0xCC2563EBu);
        QCOMPARE((*tinted)[2], 0xCC2563EBu);
    }

    void shadeRoundsAndClamps()
    {
        QCOMPARE(CadRenderer::shade(0xFF808080, 0.5), 0xFF404040u);
        QCOMPARE(CadRenderer::shade(0x80FF0001, 1.27), 0x80FF0001u); // 1.27 rounds to 1
        QCOMPARE(CadRenderer::shade(0xFF030303, 0.5), 0xFF020202u);  // 1.5 away from zero
    }

    void sectionCutsAndShowsTheInside()
    {
        // A closed box from y -1 to 1, cut at y 0 and seen from above: the top is gone, the
        // walls are clipped, and the floor's inner side shows in the cut colour.
        const auto model = analysed(box({-1, -1, -1}, {1, 1, 1}));
        CadRenderer renderer(model);
        CadStyle style;
        style.sectionAxis = 1;
        style.sectionAt = 0;
        const Vadu3dFrame frame = renderer.build(kView, CadCamera{.theta = 20, .phi = 30}, style);
        bool inside = false;
        for (int t = 0; t < model->triangleCount(); ++t) {
            const uint32_t *corner = model->indices.data() + std::size_t(t) * 3;
            int above = 0;
            for (int i = 0; i < 3; ++i)
                above += model->positions[std::size_t(corner[i]) * 3 + 1] > 0 ? 1 : 0;
            const uint8_t vis = renderer.visibility()[std::size_t(t)];
            if (above == 3)
                QCOMPARE(vis, uint8_t(0));
            else if (above > 0)
                QCOMPARE(vis, uint8_t(1));
            if (vis == 2) {
                inside = true;
                const auto colors = colorsOf(renderer, frame, t);
                QVERIFY(colors);
                // 0xFFB8C2CF shaded per corner: opaque, its channels in the same proportions.
                for (const uint32_t color : *colors) {
                    QCOMPARE(color >> 24, 0xFFu);
                    const double k = double((color >> 16) & 0xFF) / 0xB8;
                    QVERIFY(std::abs(double((color >> 8) & 0xFF) - 0xC2 * k) <= 1.5);
                    QVERIFY(std::abs(double(color & 0xFF) - 0xCF * k) <= 1.5);
                }
            }
        }
        QVERIFY(inside);
        // The clipped walls became fragments with corners at y 0 at most.
        QVERIFY(int(frame.triangleCount()) > 0);
    }

    void explodeMovesPartsAndKeepsTheCut()
    {
        // Two boxes side by side, one part each.
        Mesh mesh = box({-3, -1, -1}, {-1, 1, 1});
        mesh.append(box({1, -1, -1}, {3, 1, 1}));
        const auto model = analysed(mesh);
        QCOMPARE(int(model->parts->size()), 2);
        CadRenderer renderer(model);
        QCOMPARE(renderer.partOffset(0), (CadVec3{-2, 0, 0}));
        QCOMPARE(renderer.partOffset(1), (CadVec3{2, 0, 0}));
        CadStyle style;
        const CadCamera front{};
        renderer.build(kView, front, style);
        const QPointF before = renderer.screenPoint(0);
        style.explode = 0.5;
        style.sectionAxis = 1;
        style.sectionAt = 0.25;
        renderer.build(kView, front, style);
        const QPointF after = renderer.screenPoint(0);
        // Part 0 moved by (-2, 0, 0) · 0.5 = one unit left; the projection of the moved point
        // is where the renderer now draws the vertex.
        const auto expected = renderer.project({-3, -1, -1}, 0.5, 0);
        QVERIFY(expected);
        QVERIFY(std::abs(expected->x() - after.x()) < 1e-3);
        QVERIFY(after.x() < before.x());
        // The cut stays at y 0.25 in both parts: a vertex at y 1 is cut away in each.
        for (int t = 0; t < model->triangleCount(); ++t) {
            const uint32_t *corner = model->indices.data() + std::size_t(t) * 3;
            bool allAbove = true;
            for (int i = 0; i < 3; ++i)
                allAbove = allAbove && model->positions[std::size_t(corner[i]) * 3 + 1] > 0.25f;
            if (allAbove)
                QCOMPARE(renderer.visibility()[std::size_t(t)], uint8_t(0));
        }
    }

    void edgeRules()
    {
        // A coarse 12-sided cylinder: its side edges are features (30°), its rims too.
        const auto coarse = analysed(ksamples::cappedCylinder(12, 1, 2));
        CadRenderer renderer(coarse);
        const CadCamera view{.theta = 10, .phi = 70};
        const auto edgeTriangles = [&](const CadStyle &style) {
            const Vadu3dFrame frame = renderer.build(kView, view, style);
            int staged = 0;
            for (int t = 0; t < coarse->triangleCount(); ++t)
                staged += renderer.visibility()[std::size_t(t)] ? 1 : 0;
            return int(frame.triangleCount()) - (style.mode == CadRenderMode::wire ? 0 : staged);
        };
        CadStyle shaded;
        CadStyle wire;
        wire.mode = CadRenderMode::wire;
        CadStyle xray;
        xray.mode = CadRenderMode::xray;
        CadStyle drawing;
        drawing.mode = CadRenderMode::drawing;
        // Every edge in xray (a faceted body in xray draws all triangles and edges).
        QCOMPARE(edgeTriangles(xray), 2 * coarse->edgeCount());
        QCOMPARE(edgeTriangles(wire), 2 * coarse->edgeCount());
        // Edges between two back faces are left out when culling.
        QVERIFY(edgeTriangles(shaded) < 2 * coarse->edgeCount());
        QCOMPARE(edgeTriangles(drawing), edgeTriangles(shaded));
        // A section below the body cuts nothing but turns culling off: all edges again.
        CadStyle cut;
        cut.sectionAxis = 2;
        cut.sectionAt = 10;
        QCOMPARE(edgeTriangles(cut), 2 * coarse->edgeCount());

        // A smooth cylinder: soft side edges between two front faces are not drawn; only
        // silhouettes, and none while moving.
        const auto smooth = analysed(ksamples::cappedCylinder(32, 1, 2));
        CadRenderer round(smooth);
        int soft = 0;
        for (int e = 0; e < smooth->edgeCount(); ++e)
            soft += smooth->edgeKinds[std::size_t(e)] == 0 ? 1 : 0;
        QVERIFY(soft > 0);
        CadStyle still;
        const int withSilhouettes = int(round.build(kView, view, still).triangleCount());
        CadStyle moving;
        moving.fast = true;
        const int withoutSilhouettes = int(round.build(kView, view, moving).triangleCount());
        QVERIFY(withSilhouettes > withoutSilhouettes);
        QVERIFY(withSilhouettes - withoutSilhouettes < 2 * soft);

        // Too short on the screen: the whole model 0.2 pixels wide draws no edge.
        const Vadu3dFrame tiny = renderer.build(
            QSizeF(640, 480),
            CadCamera{.theta = 10, .phi = 70, .zoom = 0.2, .ortho = true, .orthoScale = 0.05}, xray,
            false);
        QCOMPARE(int(tiny.triangleCount()), coarse->triangleCount());
    }

    void picking()
    {
        // Two triangles on top of each other at the same depth: the lower number wins.
        Mesh twin;
        for (int copy = 0; copy < 2; ++copy) {
            const quint32 a = twin.vertex(-1, -1, 0);
            const quint32 b = twin.vertex(1, -1, 0);
            const quint32 c = twin.vertex(0, 1, 0);
            twin.triangle(a, b, c);
        }
        CadRenderer renderer(analysed(twin));
        CadStyle style;
        QCOMPARE(renderer.hitTest(QPointF(320, 240), style), -1); // before any build
        QVERIFY(!renderer.project({0, 0, 0}));
        renderer.build(kView, CadCamera{}, style);
        QCOMPARE(renderer.hitTest(QPointF(320, 240), style), 0);
        QCOMPARE(renderer.hitTest(QPointF(2, 2), style), -1);

        // A hidden part is never picked.
        Mesh pair = box({-1, -1, -1}, {1, 1, 1});
        pair.append(box({-1, -1, 3}, {1, 1, 5})); // nearer the eye, in front
        const auto model = analysed(pair);
        CadRenderer two(model);
        two.build(kView, CadCamera{}, style);
        const int front = two.hitTest(QPointF(320, 240), style);
        QVERIFY(front >= 0);
        QCOMPARE(model->triPart[std::size_t(front)], 1);
        style.hidden = {0, 1};
        two.build(kView, CadCamera{}, style);
        const int behind = two.hitTest(QPointF(320, 240), style);
        QVERIFY(behind >= 0);
        QCOMPARE(model->triPart[std::size_t(behind)], 0);

        // Wire mode picks the facing surface behind the wires.
        CadStyle wire;
        wire.mode = CadRenderMode::wire;
        two.build(kView, CadCamera{}, wire);
        const int wired = two.hitTest(QPointF(320, 240), wire);
        QVERIFY(wired >= 0);
        QCOMPARE(model->triPart[std::size_t(wired)], 1);
        QVERIFY(two.facing()[std::size_t(wired)]);

        // A point behind the near plane projects to nothing.
        const CadBasis b = two.basis(kView, CadCamera{});
        QVERIFY(!two.project(b.eye));
        QVERIFY(two.project(b.target));
    }

    // A frame kept from the last build answers the queries only when a new build would give the
    // same answers: the same size and camera, the same triangles drawn the same way.
    void keptFrameAnswers_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("answers");
        const char *names[] = {"same",       "face tint",  "part tint",    "fast",
                               "edge width", "size",       "camera",       "mode",
                               "no section", "section at", "section flip", "explode",
                               "hidden part"};
        for (int i = 0; i < int(std::size(names)); ++i)
            QTest::newRow(names[i]) << i << (i < 5);
    }

    void keptFrameAnswers()
    {
        QFETCH(int, change);
        QFETCH(bool, answers);
        Mesh pair = ksamples::boredPlate(2, 2);
        pair.append(box({-1, -1, 3}, {1, 1, 5}));
        const auto model = analysed(pair);
        QSizeF size = kView;
        CadCamera camera{.theta = 30, .phi = 60};
        CadStyle style;
        style.sectionAxis = 1;
        style.sectionAt = 0.5;
        style.hidden = {0, 0};
        CadRenderer kept(model);
        kept.build(size, camera, style);
        switch (change) {
        case 1:
            style.faceTint.insert(model->triFace[0], 0xFF7DD3FC);
            break;
        case 2:
            style.partTint.insert(1, 0xFFBFDBFE);
            break;
        case 3:
            style.fast = true;
            break;
        case 4:
            style.edgeWidth = 2;
            break;
        case 5:
            size = QSizeF(641, 480);
            break;
        case 6:
            camera.theta = 31;
            break;
        case 7:
            style.mode = CadRenderMode::xray;
            break;
        case 8:
            style.sectionAxis = -1;
            break;
        case 9:
            style.sectionAt = 0.25;
            break;
        case 10:
            style.sectionFlip = true;
            break;
        case 11:
            style.explode = 0.5;
            break;
        case 12:
            style.hidden = {0, 1};
            break;
        default:
            break;
        }
        QCOMPARE(kept.answersFor(size, camera, style), answers);
        if (!answers) {
            kept.build(size, camera, style);
            QVERIFY(kept.answersFor(size, camera, style));
        }
        CadRenderer fresh(model);
        fresh.build(size, camera, style);
        QVERIFY(std::ranges::equal(kept.visibility(), fresh.visibility()));
        QVERIFY(std::ranges::equal(kept.facing(), fresh.facing()));
        for (int v = 0; v < model->vertexCount(); ++v)
            QCOMPARE(kept.screenPoint(v), fresh.screenPoint(v));
        for (int y = 0; y < 480; y += 12)
            for (int x = 0; x < 640; x += 16)
                QCOMPARE(kept.hitTest(QPointF(x, y), style), fresh.hitTest(QPointF(x, y), style));
    }

    // Placing the model for the queries alone leaves what a build with the same arguments leaves
    // for them, whatever the renderer drew before.
    void placingAnswersAsBuilding_data()
    {
        QTest::addColumn<CadRenderMode>("mode");
        QTest::addColumn<int>("axis");
        QTest::addColumn<double>("at");
        QTest::addColumn<bool>("flip");
        QTest::addColumn<double>("explode");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<CadCamera>("camera");
        const CadCamera orbit{.theta = 30, .phi = 60};
        const CadCamera flat{.theta = 10, .phi = 80, .ortho = true, .orthoScale = 20};
        // Close up and panned: the near distance cuts through the model.
        const CadCamera close{.theta = 30, .phi = 60, .zoom = 40, .panX = 0.2, .panY = -0.1};
        const CadCamera below{.theta = 200, .phi = 170};
        const CadRenderMode shaded = CadRenderMode::shaded, wire = CadRenderMode::wire,
                            xray = CadRenderMode::xray, drawing = CadRenderMode::drawing;
        QTest::newRow("shaded") << shaded << -1 << 0.0 << false << 0.0 << false << orbit;
        QTest::newRow("wire") << wire << -1 << 0.0 << false << 0.0 << false << orbit;
        QTest::newRow("xray") << xray << -1 << 0.0 << false << 0.0 << false << orbit;
        QTest::newRow("drawing") << drawing << -1 << 0.0 << false << 0.0 << false << flat;
        QTest::newRow("section x") << shaded << 0 << 10.0 << false << 0.0 << false << orbit;
        QTest::newRow("section y flipped") << shaded << 1 << 0.5 << true << 0.0 << false << below;
        QTest::newRow("section z in xray") << xray << 2 << 3.5 << false << 0.0 << false << orbit;
        QTest::newRow("section in wire") << wire << 1 << 8.0 << false << 0.0 << false << orbit;
        QTest::newRow("exploded") << shaded << -1 << 0.0 << false << 0.7 << false << orbit;
        QTest::newRow("exploded and cut") << xray << 0 << 4.0 << true << 0.7 << false << orbit;
        QTest::newRow("hidden part") << shaded << -1 << 0.0 << false << 0.0 << true << orbit;
        QTest::newRow("hidden part in xray") << xray << 2 << 4.5 << false << 0.0 << true << orbit;
        QTest::newRow("hidden part in wire") << wire << -1 << 0.0 << false << 0.0 << true << below;
        QTest::newRow("orthographic") << shaded << -1 << 0.0 << false << 0.0 << false << flat;
        QTest::newRow("close up") << shaded << -1 << 0.0 << false << 0.0 << false << close;
        QTest::newRow("close up in xray") << xray << 1 << 6.0 << false << 0.0 << false << close;
        QTest::newRow("from below") << xray << -1 << 0.0 << false << 0.0 << false << below;
    }

    void placingAnswersAsBuilding()
    {
        QFETCH(CadRenderMode, mode);
        QFETCH(int, axis);
        QFETCH(double, at);
        QFETCH(bool, flip);
        QFETCH(double, explode);
        QFETCH(bool, hidden);
        QFETCH(CadCamera, camera);
        Mesh pair = ksamples::boredPlate(2, 2);
        pair.append(box({-1, -1, 3}, {1, 1, 5}));
        const auto model = analysed(pair);
        CadStyle style;
        style.mode = mode;
        style.sectionAxis = axis;
        style.sectionAt = at;
        style.sectionFlip = flip;
        style.explode = explode;
        style.hidden = {0, uint8_t(hidden ? 1 : 0)};
        style.faceTint.insert(model->triFace[0], 0xFF7DD3FC);
        CadRenderer fresh(model);
        fresh.build(kView, camera, style);
        for (const int pieces : {1, 2}) {
            // The last frame another one: another camera, mode, section and part shown.
            CadRenderer placed(model);
            placed.setPieces(pieces);
            CadStyle before;
            before.mode = mode == CadRenderMode::xray ? CadRenderMode::wire : CadRenderMode::xray;
            before.sectionAxis = axis >= 0 ? -1 : 2;
            before.sectionAt = 1;
            before.hidden = {1, 0};
            placed.build(kView, CadCamera{.theta = 120, .phi = 100, .zoom = 2}, before);
            placed.place(kView, camera, style);
            QVERIFY(placed.answersFor(kView, camera, style));
            QVERIFY(std::ranges::equal(placed.visibility(), fresh.visibility()));
            QVERIFY(std::ranges::equal(placed.facing(), fresh.facing()));
            for (int v = 0; v < model->vertexCount(); ++v)
                QCOMPARE(placed.screenPoint(v), fresh.screenPoint(v));
            for (int y = 0; y < 480; y += 8)
                for (int x = 0; x < 640; x += 8)
                    QCOMPARE(placed.hitTest(QPointF(x, y), style),
                             fresh.hitTest(QPointF(x, y), style));
            const CadVec3 corner{20, 20, 4};
            QCOMPARE(placed.project(corner, explode, 0), fresh.project(corner, explode, 0));
        }
    }

    void bufferReuse()
    {
        CadRenderer renderer(analysed(ksamples::boredPlate(2, 2)));
        CadStyle style;
        style.sectionAxis = 1;
        style.sectionAt = 2;
        renderer.build(kView, CadCamera{.theta = 30, .phi = 60}, style);
        const std::size_t grown = renderer.bufferCapacity();
        for (int i = 0; i < 5; ++i)
            renderer.build(kView, CadCamera{.theta = 30.0 + i * 40, .phi = 60}, style);
        QCOMPARE(renderer.bufferCapacity(), grown);
    }

    // A first frame that sees little of the model, then frames that see all of it: the list
    // grows, the buffers do not.
    void longerListsKeepTheBuffers()
    {
        const auto plate = analysed(ksamples::boredPlate(3, 2));
        const CadCamera whole{.theta = 30, .phi = 60};
        for (const CadRenderMode mode : {CadRenderMode::shaded, CadRenderMode::xray}) {
            CadStyle style;
            style.mode = mode;
            CadRenderer renderer(plate);
            const std::size_t few =
                renderer.build(kView, whole.copyWith({.zoom = 40, .panX = 0.9}), style)
                    .triangleCount();
            const std::size_t grown = renderer.bufferCapacity();
            for (int i = 0; i < 4; ++i) {
                const std::size_t count =
                    renderer.build(kView, whole.copyWith({.theta = 30.0 + i * 50}), style)
                        .triangleCount();
                QVERIFY2(count > few + 200, qPrintable(QString("%1, %2").arg(few).arg(count)));
            }
            QCOMPARE(renderer.bufferCapacity(), grown);
        }
    }

    void piecesBuildTheSameFrame()
    {
        // A bored plate beside a cylinder (two parts, feature and soft edges): every style, cut
        // and camera gives the same list, visibility and facing however many pieces make it.
        const auto model = plateBesideCylinder();
        QVERIFY(model->parts->size() >= 2);
        QVERIFY(model->edgeCount() > 0);
        struct Case {
            const char *name;
            CadStyle style;
            CadCamera camera;
            bool filledAtSize = true;
        };
        const CadCamera iso{.theta = -35, .phi = 62};
        const auto styled = [](auto change) {
            CadStyle style;
            change(style);
            return style;
        };
        CadCamera flat{.theta = 0, .phi = 0, .ortho = true, .orthoScale = 40};
        const std::vector<Case> cases = {
            {"shaded", {}, iso},
            {"shaded, all kept", {}, iso, false},
            {"fast", styled([](CadStyle &s) { s.fast = true; }), iso},
            {"xray", styled([](CadStyle &s) { s.mode = CadRenderMode::xray; }), iso},
            {"wire", styled([](CadStyle &s) { s.mode = CadRenderMode::wire; }), iso},
            {"drawing", styled([](CadStyle &s) { s.mode = CadRenderMode::drawing; }), flat, false},
            {"section x", styled([](CadStyle &s) {
                 s.sectionAxis = 0;
                 s.sectionAt = 1.5;
             }),
             iso},
            {"section y flipped", styled([](CadStyle &s) {
                 s.sectionAxis = 1;
                 s.sectionAt = 0.1;
                 s.sectionFlip = true;
             }),
             CadCamera{.theta = 20, .phi = 30}},
            {"exploded and cut", styled([](CadStyle &s) {
                 s.explode = 0.6;
                 s.sectionAxis = 2;
                 s.sectionAt = 0;
             }),
             iso},
            {"tinted", styled([&](CadStyle &s) {
                 s.faceTint.insert(model->triFace[0], 0xFF2563EB);
                 s.partTint.insert(1, 0xFFDC2626);
             }),
             iso},
            {"hidden part", styled([](CadStyle &s) {
                 s.hidden = {0, 1};
             }),
             iso},
            {"close up", {}, CadCamera{.theta = 80, .phi = 95, .zoom = 30}},
        };
        CadRenderer one(model);
        one.setPieces(1);
        CadRenderer split(model);
        for (const Case &c : cases) {
            const Vadu3dFrame expected = one.build(kView, c.camera, c.style, c.filledAtSize);
            for (const int pieces : {2, 3, 7}) {
                const QByteArray what =
                    QByteArray(c.name) + ", pieces " + QByteArray::number(pieces);
                split.setPieces(pieces);
                const Vadu3dFrame got = split.build(kView, c.camera, c.style, c.filledAtSize);
                QCOMPARE(split.lastPieces(), pieces);
                QVERIFY2(got.positions.size() == expected.positions.size(), what);
                QVERIFY2(std::memcmp(got.positions.data(), expected.positions.data(),
                                     got.positions.size_bytes()) == 0,
                         what);
                QVERIFY2(std::ranges::equal(got.colors, expected.colors), what);
                QVERIFY2(std::ranges::equal(split.visibility(), one.visibility()), what);
                QVERIFY2(std::ranges::equal(split.facing(), one.facing()), what);
            }
        }
    }

    void clearPartFlagsBuildTheSameFrame()
    {
        // The view passes a hide flag for every part: with all of them clear the frame is the
        // one of no flags at all (list, colours, visibility, facing and picks), in every mode,
        // highlighted or not.
        const auto model = plateBesideCylinder();
        QVERIFY(model->parts->size() >= 2);
        CadRenderer none(model);
        CadRenderer clear(model);
        const CadCamera iso{.theta = -35, .phi = 62};
        for (const CadRenderMode mode : {CadRenderMode::shaded, CadRenderMode::xray,
                                         CadRenderMode::wire, CadRenderMode::drawing}) {
            for (const bool tinted : {false, true}) {
                for (const bool filledAtSize : {true, false}) {
                    CadStyle style;
                    style.mode = mode;
                    if (tinted)
                        style.faceTint.insert(model->triFace[0], 0xFF2563EB);
                    const QByteArray what = QByteArray::number(int(mode)) +
                                            (tinted ? " tinted" : "") +
                                            (filledAtSize ? "" : " all kept");
                    const Vadu3dFrame expected = none.build(kView, iso, style, filledAtSize);
                    style.hidden.assign(model->parts->size(), 0);
                    const Vadu3dFrame got = clear.build(kView, iso, style, filledAtSize);
                    QVERIFY2(got.positions.size() == expected.positions.size(), what);
                    QVERIFY2(std::memcmp(got.positions.data(), expected.positions.data(),
                                         got.positions.size_bytes()) == 0,
                             what);
                    QVERIFY2(std::ranges::equal(got.colors, expected.colors), what);
                    QVERIFY2(std::ranges::equal(clear.visibility(), none.visibility()), what);
                    QVERIFY2(std::ranges::equal(clear.facing(), none.facing()), what);
                    for (const QPointF at :
                         {QPointF(320, 240), QPointF(250, 200), QPointF(400, 260)})
                        QVERIFY2(clear.hitTest(at, style) == none.hitTest(at, {}), what);
                }
            }
        }
    }

    void trianglesWithoutAPixelLeaveTheList()
    {
        // A bored plate drawn small: most of its triangles fall between pixel centres. The list
        // to be filled at its size leaves them out, yet fills the very same picture, and they
        // still count as drawn; a list kept for another size holds them all.
        const auto plate = analysed(ksamples::boredPlate(3, 3));
        CadRenderer renderer(plate);
        const QSize size(48, 36);
        const CadCamera view{.theta = -35, .phi = 62};
        for (const CadRenderMode mode : {CadRenderMode::shaded, CadRenderMode::xray}) {
            CadStyle style;
            style.mode = mode;
            const auto picture = [&](const Vadu3dFrame &frame) {
                QImage image(size, QImage::Format_ARGB32_Premultiplied);
                image.fill(0xFFF4F6F9);
                Vadu3dRenderer::fill(image, frame);
                return image;
            };
            const Vadu3dFrame all = renderer.build(QSizeF(size), view, style, false);
            const QImage full = picture(all);
            const std::size_t allCount = all.triangleCount();
            const std::vector<uint8_t> drawn(renderer.visibility().begin(),
                                             renderer.visibility().end());
            const Vadu3dFrame culled = renderer.build(QSizeF(size), view, style);
            QVERIFY(culled.triangleCount() < allCount);
            QCOMPARE(picture(culled), full);
            QVERIFY(std::equal(drawn.begin(), drawn.end(), renderer.visibility().begin()));
        }
    }

    void brokenCornersStayOutOfTheList()
    {
        // Corners that land at infinity (an orthographic scale far too large for a float) or
        // nowhere (a NaN orbit centre) leave their triangles and edges out in every mode, kept
        // for the size or not; what stays is finite and drawn, and a NaN frame draws nothing.
        const auto plate = analysed(ksamples::boredPlate(3, 2));
        CadRenderer renderer(plate);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const CadCamera huge{.theta = 0, .phi = 90, .ortho = true, .orthoScale = 1e300};
        CadCamera lost{.theta = -35, .phi = 62};
        lost.target = std::make_shared<const CadVec3>(CadVec3{nan, 0, 0});
        for (const CadRenderMode mode :
             {CadRenderMode::shaded, CadRenderMode::xray, CadRenderMode::drawing}) {
            for (const bool filledAtSize : {true, false}) {
                CadStyle style;
                style.mode = mode;
                const QByteArray what =
                    QByteArray::number(int(mode)) + (filledAtSize ? "" : " kept");
                const Vadu3dFrame far = renderer.build(kView, huge, style, filledAtSize);
                QVERIFY2(
                    std::ranges::all_of(far.positions, [](float v) { return std::isfinite(v); }),
                    what);
                const Vadu3dFrame none = renderer.build(kView, lost, style, filledAtSize);
                QCOMPARE(none.triangleCount(), std::size_t(0));
                QVERIFY2(std::ranges::none_of(renderer.visibility(), [](uint8_t v) { return v; }),
                         what);
            }
        }
    }

    void fillFollowsTheCornerColours()
    {
        // Triangles of every shape, one per picture, against the exact edge functions and
        // interpolated colours: a pixel whose centre lies clearly inside takes the colour within
        // one step (translucent ones composed over the white ground), one clearly outside keeps
        // the ground.
        uint32_t seed = 12345;
        const auto next = [&seed](double range) {
            seed = seed * 1664525u + 1013904223u;
            return double(seed >> 8) / double(1 << 24) * range;
        };
        for (int round = 0; round < 300; ++round) {
            const bool translucent = round % 3 == 2;
            const double scale = round % 4 == 0 ? 3 : 40;
            double xy[6];
            for (int i = 0; i < 6; ++i)
                xy[i] = next(scale) - scale / 8 + (i % 2 == 0 ? 2 : 1);
            uint32_t corners[3];
            for (uint32_t &corner : corners) {
                const uint32_t alpha =
                    translucent ? (round % 2 ? 0x55 : 0x40 + uint32_t(next(190))) : 0xFF;
                corner = alpha << 24 | uint32_t(next(256)) << 16 | uint32_t(next(256)) << 8 |
                         uint32_t(next(256));
            }
            if (translucent && round % 2) {
                for (uint32_t &corner : corners)
                    corner = (corner & 0xFFFFFF) | 0x55000000u;
            }
            QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
            image.fill(0xFFFFFFFF);
            const std::vector<float> positions(xy, xy + 6);
            const std::vector<uint32_t> colors(corners, corners + 3);
            Vadu3dRenderer::fill(image, {positions, colors});
            const double area =
                (xy[2] - xy[0]) * (xy[5] - xy[1]) - (xy[3] - xy[1]) * (xy[4] - xy[0]);
            if (std::abs(area) < 1e-3)
                continue;
            for (int y = 0; y < 48; ++y) {
                for (int x = 0; x < 48; ++x) {
                    const double px = x + 0.5, py = y + 0.5;
                    double w[3];
                    for (int k = 0; k < 3; ++k) {
                        const double *p1 = xy + ((k + 1) % 3) * 2;
                        const double *p2 = xy + ((k + 2) % 3) * 2;
                        w[k] = ((p2[0] - p1[0]) * (py - p1[1]) - (p2[1] - p1[1]) * (px - p1[0])) /
                               area;
                    }
                    const double margin = 1e-3 / std::max(1.0, std::abs(area));
                    const bool inside = w[0] > margin && w[1] > margin && w[2] > margin;
                    const bool outside = w[0] < -margin || w[1] < -margin || w[2] < -margin;
                    const QRgb got = image.pixel(x, y);
                    if (outside) {
                        QCOMPARE(got, 0xFFFFFFFFu);
                        continue;
                    }
                    if (!inside)
                        continue;
                    for (int shift : {24, 16, 8, 0}) {
                        double value = 0;
                        double alpha = 0;
                        for (int k = 0; k < 3; ++k) {
                            value += w[k] * double((corners[k] >> shift) & 0xFF);
                            alpha += w[k] * double(corners[k] >> 24);
                        }
                        const double a = std::round(alpha);
                        const double expected =
                            shift == 24 ? 255 : (std::round(value) * a + 255 * (255 - a)) / 255;
                        const int have = int((got >> shift) & 0xFF);
                        if (std::abs(have - expected) > 1.6) {
                            qWarning() << round << x << y << shift << have << expected;
                            QFAIL("colour off");
                        }
                    }
                }
            }
        }
    }

    void fillBlendsTranslucentTriangles()
    {
        QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
        image.fill(0xFFFFFFFF);
        const std::vector<float> positions{-10, -10, 30, -10, -10, 30};
        const std::vector<uint32_t> colors{0x55000000, 0x55000000, 0x55000000};
        Vadu3dRenderer::fill(image, {positions, colors});
        // Black at 0x55 over white: 255 · (255 − 85) / 255 = 170.
        QCOMPARE(image.pixel(0, 0), 0xFFAAAAAAu);
        // Opaque triangles are filled as before, and only within the given rows.
        QImage banded(4, 4, QImage::Format_ARGB32_Premultiplied);
        banded.fill(0xFFFFFFFF);
        const std::vector<uint32_t> opaque{0xFF102030, 0xFF102030, 0xFF102030};
        Vadu3dRenderer::fill(banded, {positions, opaque}, 0, 2);
        QCOMPARE(banded.pixel(0, 1), 0xFF102030u);
        QCOMPARE(banded.pixel(0, 2), 0xFFFFFFFFu);
    }
};

QTEST_GUILESS_MAIN(TestCadRenderer)
#include "tst_cad_renderer.moc"
