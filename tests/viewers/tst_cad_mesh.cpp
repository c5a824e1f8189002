// The 3D model analysis: welding, neighbours, parts and their ranges, winding, recognised faces
// (planes, cylinders, holes, curved surfaces), feature and soft edges, filled normals, the
// reduced copy of large meshes, the numeric routines behind the recognition, and its limits.
#include "kit_samples.h"

#include "viewers/cad3d/cad_mesh.h"
#include "viewers/cad3d/mesh_to_glb.h"

#include <QTest>
#include <QThread>

#include <sched.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>

using ksamples::Mesh;

namespace {

QString failureOf(const std::function<void()> &run)
{
    try {
        run();
    } catch (const CadModelError &error) {
        return error.code();
    }
    return QString();
}

CadModel analyze(const Mesh &mesh, int rangeVertexCount = 0,
                 const std::optional<std::vector<CadPartRange>> &ranges = std::nullopt)
{
    return analyzeCadMesh(kUnsetListOf(mesh.positions),
                          KUnsetList<float>(mesh.positions.size(), 0.0f),
                          kUnsetListOf(mesh.indices), rangeVertexCount, ranges);
}

Mesh moved(Mesh mesh, double dx, double dy, double dz)
{
    for (std::size_t i = 0; i < mesh.positions.size(); i += 3) {
        mesh.positions[i] += float(dx);
        mesh.positions[i + 1] += float(dy);
        mesh.positions[i + 2] += float(dz);
    }
    return mesh;
}

/// Two models are the same when every field is, the reduced copy included.
bool sameModel(const CadModel &a, const CadModel &b)
{
    if (a.positions != b.positions || a.normals != b.normals || a.indices != b.indices ||
        a.triFace != b.triFace || a.triPart != b.triPart || a.vertPart != b.vertPart ||
        a.faces != b.faces || *a.parts != *b.parts || a.edges != b.edges ||
        a.edgeKinds != b.edgeKinds || *a.min != *b.min || *a.max != *b.max)
        return false;
    if (!a.lod || !b.lod)
        return !a.lod && !b.lod;
    return sameModel(*a.lod, *b.lod);
}

int countKind(const CadModel &model, CadFaceKind kind)
{
    return int(std::count_if(model.faces.begin(), model.faces.end(),
                             [kind](const CadFace &face) { return face.kind == kind; }));
}

int countEdges(const CadModel &model, uint8_t kind)
{
    return int(std::count(model.edgeKinds.begin(), model.edgeKinds.end(), kind));
}

double distance(const CadModel &model, int a, int b)
{
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        const double d =
            model.positions[std::size_t(3 * a + i)] - model.positions[std::size_t(3 * b + i)];
        sum += d * d;
    }
    return std::sqrt(sum);
}

Mesh withTriangle(Mesh mesh, double x)
{
    const quint32 a = mesh.vertex(x, 0, 5);
    const quint32 b = mesh.vertex(x + 1, 0, 5);
    const quint32 c = mesh.vertex(x, 1, 5);
    mesh.triangle(a, b, c);
    return mesh;
}

/// The reduced copy of a cloud of one part, in the box from the origin to `max`, with one
/// triangle over its first three points.
CadModel lodOfCloud(const std::vector<float> &positions, const std::vector<float> &normals,
                    const CadVec3 &max)
{
    const KUnsetList<int32_t> vertPart(positions.size() / 3, 0);
    return cad_detail::lod(kUnsetListOf(positions), kUnsetListOf(normals), {0, 1, 2}, {0}, vertPart,
                           std::make_shared<const std::vector<CadPart>>(1),
                           std::make_shared<const CadVec3>(CadVec3{0, 0, 0}),
                           std::make_shared<const CadVec3>(max));
}

/// `run` on the first `cores` of the cores this process may use (all of them for 0), its
/// affinity given back afterwards; false when it may use fewer.
bool onCores(int cores, const std::function<void()> &run)
{
    cpu_set_t before;
    if (sched_getaffinity(0, sizeof before, &before) != 0)
        return false;
    cpu_set_t some;
    CPU_ZERO(&some);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && (cores == 0 || taken < cores); ++cpu) {
        if (CPU_ISSET(cpu, &before)) {
            CPU_SET(cpu, &some);
            ++taken;
        }
    }
    if (taken < cores || sched_setaffinity(0, sizeof some, &some) != 0)
        return false;
    run();
    sched_setaffinity(0, sizeof before, &before);
    return true;
}

/// A bored plate large enough for the analysis to share its passes out, roughened the way
/// files come: triangles without an area here and there, some too small for a normal, a
/// negative zero at the first corner, an edge of three triangles and a second part wound inwards.
Mesh roughPlate()
{
    Mesh mesh = ksamples::boredPlate(48, 48);
    std::mt19937 random(7);
    const std::size_t vertices = mesh.positions.size() / 3;
    for (int i = 0; i < 400; ++i) {
        const quint32 a = quint32(random() % vertices);
        const quint32 b = quint32(random() % vertices);
        mesh.triangle(a, a, b);
    }
    // Near the origin, where a float holds their corners apart.
    for (int i = 0; i < 50; ++i) {
        const double x = 1e-20 * (i + 1);
        const quint32 a = mesh.vertex(x, 0, 2);
        const quint32 b = mesh.vertex(x + 1e-25, 0, 2);
        const quint32 c = mesh.vertex(x, 1e-25, 2);
        mesh.triangle(a, b, c);
    }
    mesh.positions[2] = -0.0f;
    const quint32 apex = mesh.vertex(200, 200, 30);
    mesh.triangle(mesh.indices[0], mesh.indices[1], apex);
    mesh.append(moved(ksamples::boredPlate(2, 2), 0, 0, 50).flipped());
    // The shuffled order spreads every kind over all the ranges the passes are shared out in.
    std::vector<std::array<quint32, 3>> triangles(mesh.indices.size() / 3);
    std::memcpy(triangles.data(), mesh.indices.data(), mesh.indices.size() * sizeof(quint32));
    std::shuffle(triangles.begin(), triangles.end(), random);
    std::memcpy(mesh.indices.data(), triangles.data(), mesh.indices.size() * sizeof(quint32));
    return mesh;
}

} // namespace

class TstCadMesh : public QObject {
    Q_OBJECT

private slots:
    void tooFewCornersAreEmpty()
    {
        Mesh mesh = ksamples::cubeMesh();
        mesh.indices.resize(2);
        QCOMPARE(failureOf([&] { (void)analyze(mesh); }), QStringLiteral("empty"));
        mesh.indices.clear();
        QCOMPARE(failureOf([&] { (void)analyze(mesh); }), QStringLiteral("empty"));
        try {
            (void)analyze(mesh);
        } catch (const CadModelError &error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("CadModelError: empty"));
        }
    }

    void refusedInput_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("code");
        QTest::newRow("NaN") << 4 << std::numeric_limits<float>::quiet_NaN() << "not_finite";
        QTest::newRow("infinity") << 23 << std::numeric_limits<float>::infinity() << "not_finite";
        QTest::newRow("huge but finite") << 0 << 3e38f << "";
        QTest::newRow("tiny") << 7 << 1e-30f << "";
    }
    void refusedInput()
    {
        QFETCH(int, at);
        QFETCH(float, value);
        QFETCH(QString, code);
        Mesh mesh = ksamples::cubeMesh();
        mesh.positions[std::size_t(at)] = value;
        QCOMPARE(failureOf([&] { (void)analyze(mesh); }), code);
    }

    void cornerBeyondTheVertices()
    {
        Mesh mesh = ksamples::cubeMesh();
        mesh.indices[5] = 8;
        QCOMPARE(failureOf([&] { (void)analyze(mesh); }), QStringLiteral("index_range"));
    }

    void closedCube()
    {
        const CadModel model = analyze(ksamples::cubeMesh());
        QCOMPARE(model.parts->size(), std::size_t(1));
        QCOMPARE(model.parts->front().name, QString());
        QCOMPARE(model.parts->front().min, (CadVec3{0, 0, 0}));
        QCOMPARE(model.parts->front().max, (CadVec3{1, 1, 1}));
        QCOMPARE(model.indices, ksamples::cubeMesh().indices);
        QCOMPARE(model.faces.size(), std::size_t(6));
        for (std::size_t f = 0; f < model.faces.size(); ++f) {
            const CadFace &face = model.faces[f];
            QCOMPARE(face.id, int(f));
            QCOMPARE(face.kind, CadFaceKind::plane);
            QCOMPARE(face.area, 1.0);
            const double d = face.normal[0] * face.centroid[0] + face.normal[1] * face.centroid[1] +
                             face.normal[2] * face.centroid[2];
            QCOMPARE(face.d, d);
            // Outwards: away from the cube's centre.
            double out = 0;
            for (int i = 0; i < 3; ++i)
                out += face.normal[std::size_t(i)] * (face.centroid[std::size_t(i)] - 0.5);
            QVERIFY(out > 0.49);
            QCOMPARE(face.axis, (CadVec3{0, 1, 0}));
        }
        QCOMPARE(model.triFace, (std::vector<int32_t>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}));
        QCOMPARE(model.edgeCount(), 12);
        QCOMPARE(countEdges(model, 1), 12);
        for (int e = 0; e < model.edgeCount(); ++e) {
            // The cube's own edges, none on a face diagonal, each between two faces.
            QCOMPARE(distance(model, model.edges[std::size_t(4 * e)],
                              model.edges[std::size_t(4 * e + 1)]),
                     1.0);
            QVERIFY(model.edges[std::size_t(4 * e + 3)] > model.edges[std::size_t(4 * e + 2)]);
        }
        for (std::size_t v = 0; v < 8; ++v) {
            const float *n = model.normals.data() + 3 * v;
            QCOMPARE(double(n[0]) * n[0] + double(n[1]) * n[1] + double(n[2]) * n[2], 1.0);
        }
        QCOMPARE(model.center(), (CadVec3{0.5, 0.5, 0.5}));
        QCOMPARE(model.size(), (CadVec3{1, 1, 1}));
        QVERIFY(std::abs(model.radius() - std::sqrt(3.0) / 2) < 1e-12);
        QVERIFY(!model.lod);
    }

    void cubeWoundInwardsIsTurnedOutwards()
    {
        const CadModel inwards = analyze(ksamples::cubeMesh(true));
        const CadModel outwards = analyze(ksamples::cubeMesh());
        // Corners 1 and 2 exchanged in all twelve triangles (and their neighbour slots with
        // them): the very model of the cube wound outwards.
        QCOMPARE(inwards.indices, ksamples::cubeMesh().indices);
        QVERIFY(sameModel(inwards, outwards));
    }

    void sameInputSameModel()
    {
        const Mesh mesh = ksamples::boredPlate(3, 2);
        QVERIFY(sameModel(analyze(mesh), analyze(mesh)));
        const Mesh soup = ksamples::cappedCylinder(32, 4, 10).unwelded();
        QVERIFY(sameModel(analyze(soup), analyze(soup)));
    }

    void cylinderOf32Segments()
    {
        const double radius = 4;
        const double height = 10;
        const CadModel model = analyze(ksamples::cappedCylinder(32, radius, height));
        QCOMPARE(model.faces.size(), std::size_t(3));
        QCOMPARE(countKind(model, CadFaceKind::plane), 2);
        QCOMPARE(countKind(model, CadFaceKind::cylinder), 1);
        const CadFace &side =
            *std::find_if(model.faces.begin(), model.faces.end(),
                          [](const CadFace &f) { return f.kind == CadFaceKind::cylinder; });
        QVERIFY(std::abs(side.radius - radius) < 1e-3);
        QVERIFY(std::abs(side.length - height) < 1e-6);
        QVERIFY(std::abs(std::abs(side.axis[2]) - 1) < 1e-9);
        QVERIFY(std::abs(side.center[0]) < 1e-6 && std::abs(side.center[1]) < 1e-6);
        QVERIFY(std::abs(side.center[2] - height / 2) < 1e-6);
        QCOMPARE(side.d, 0.0);
        // Rims are feature edges, the bends between the side's facets soft; nothing else.
        QCOMPARE(countEdges(model, 1), 64);
        QCOMPARE(countEdges(model, 0), 32);
        for (int e = 0; e < model.edgeCount(); ++e) {
            const int t = model.edges[std::size_t(4 * e + 2)];
            const int u = model.edges[std::size_t(4 * e + 3)];
            const bool bothSide = model.faces[std::size_t(model.triFace[std::size_t(t)])].kind ==
                                      CadFaceKind::cylinder &&
                                  model.faces[std::size_t(model.triFace[std::size_t(u)])].kind ==
                                      CadFaceKind::cylinder;
            QCOMPARE(model.edgeKinds[std::size_t(e)], uint8_t(bothSide ? 0 : 1));
        }
    }

    void cylinderOf12SegmentsStaysFaceted()
    {
        const CadModel model = analyze(ksamples::cappedCylinder(12, 4, 10));
        QCOMPARE(model.faces.size(), std::size_t(14));
        QCOMPARE(countKind(model, CadFaceKind::plane), 14);
        QCOMPARE(countEdges(model, 0), 0);
    }

    void recognisedSurfaces_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("faces");
        QTest::addColumn<CadFaceKind>("kind");
        QTest::newRow("sphere patch") << 0 << 1 << CadFaceKind::curved;
        QTest::newRow("plate and chamfer at 20 degrees") << 1 << 2 << CadFaceKind::plane;
        QTest::newRow("plate and chamfer at 28 degrees") << 2 << 2 << CadFaceKind::plane;
    }
    void recognisedSurfaces()
    {
        QFETCH(int, shape);
        QFETCH(int, faces);
        QFETCH(CadFaceKind, kind);
        const Mesh meshes[] = {ksamples::spherePatch(10), ksamples::chamferedPlate(20),
                               ksamples::chamferedPlate(28)};
        const CadModel model = analyze(meshes[shape]);
        QCOMPARE(int(model.faces.size()), faces);
        for (const CadFace &face : model.faces)
            QCOMPARE(face.kind, kind);
    }

    void regionsOfComparableArea_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("unwelded");
        QTest::addColumn<int>("faces");
        // Six strips of area 100 on a flat region of 30 × rows: they join it while it holds at
        // most six times their area. The flat region has more than a thousand triangles.
        QTest::newRow("five and a half times") << 19 << false << 1;
        QTest::newRow("exactly six times") << 20 << false << 1;
        QTest::newRow("exactly six times, unwelded") << 20 << true << 1;
        QTest::newRow("six times and a row") << 21 << false << 7;
    }

    void regionsOfComparableArea()
    {
        QFETCH(int, rows);
        QFETCH(bool, unwelded);
        QFETCH(int, faces);
        const Mesh grid = ksamples::stripedGrid(rows);
        const CadModel model = analyze(unwelded ? grid.unwelded() : grid);
        QCOMPARE(model.faces.size(), std::size_t(faces));
        // Joined, the seven flat regions make one face and the strips' hinges bend within it;
        // apart, the hinges are creases between planes.
        int soft = 0;
        for (const uint8_t kind : model.edgeKinds)
            soft += kind == 0 ? 1 : 0;
        QCOMPARE(soft, faces == 1 ? 24 : 0);
        if (faces == 7) {
            for (const CadFace &face : model.faces)
                QCOMPARE(face.kind, CadFaceKind::plane);
        }
    }

    void boresOfAPlate()
    {
        // Two by one cells, each pierced by a bore of radius 3 through the plate's 4.
        const CadModel model = analyze(ksamples::boredPlate(2, 1));
        QCOMPARE(model.parts->size(), std::size_t(1));
        QCOMPARE(countKind(model, CadFaceKind::hole), 2);
        QCOMPARE(countKind(model, CadFaceKind::plane), 6);
        QCOMPARE(int(model.faces.size()), 8);
        for (const CadFace &face : model.faces) {
            if (face.kind != CadFaceKind::hole)
                continue;
            QVERIFY(std::abs(face.radius - 3) < 1e-3);
            QVERIFY(std::abs(face.length - 4) < 1e-5);
            QVERIFY(std::abs(face.center[2] - 2) < 1e-5);
            QVERIFY(std::abs(face.center[1] - 5) < 1e-5);
        }
        // The solid is closed: every edge has a triangle across.
        for (int e = 0; e < model.edgeCount(); ++e)
            QVERIFY(model.edges[std::size_t(4 * e + 3)] >= 0);
    }

    void boreWalls_data()
    {
        QTest::addColumn<int>("segments");
        QTest::addColumn<double>("sweep");
        QTest::addColumn<CadFaceKind>("kind");
        QTest::newRow("full bore") << 32 << 360.0 << CadFaceKind::hole;
        QTest::newRow("half bore") << 16 << 180.0 << CadFaceKind::cylinder;
        QTest::newRow("270 degrees") << 36 << 270.0 << CadFaceKind::hole;
        QTest::newRow("250 degrees") << 36 << 250.0 << CadFaceKind::cylinder;
        QTest::newRow("3600 facets, 21,600 corner entries") << 3600 << 360.0 << CadFaceKind::hole;
    }
    void boreWalls()
    {
        // The walls alone, facing their axis, recognised as they stand (an open wall on its
        // own would be turned outwards by the analysis' winding step).
        QFETCH(int, segments);
        QFETCH(double, sweep);
        QFETCH(CadFaceKind, kind);
        const Mesh wall = ksamples::boreWall(segments, sweep, 5, 20);
        const cad_detail::TriangleGeometry geometry =
            cad_detail::fillNormals(wall.positions, wall.indices);
        std::vector<int32_t> all(wall.indices.size() / 3);
        std::iota(all.begin(), all.end(), 0);
        const std::vector<int32_t> triPart(all.size(), 0);
        const int vertices = int(wall.positions.size() / 3);
        const CadFace face =
            cad_detail::classify(0, all, wall.positions, wall.indices, geometry, triPart, vertices);
        QCOMPARE(face.kind, kind);
        QVERIFY(std::abs(face.radius - 5) < 1e-3);
        QVERIFY(std::abs(face.length - 20) < 1e-4);
        QVERIFY(std::abs(face.center[2] - 10) < 1e-4);
        // With every vertex at or beyond the range count the fit takes all the corners.
        QCOMPARE(cad_detail::classify(0, all, wall.positions, wall.indices, geometry, triPart, 0),
                 face);
    }

    void parts_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("parts");
        QTest::newRow("two triangles sharing a vertex") << 0 << 1;
        QTest::newRow("two triangles sharing nothing") << 1 << 2;
        QTest::newRow("200 pieces") << 2 << 200;
        QTest::newRow("201 pieces") << 3 << 1;
    }
    void parts()
    {
        QFETCH(int, shape);
        QFETCH(int, parts);
        Mesh mesh;
        if (shape < 2) {
            const quint32 a = mesh.vertex(0, 0, 0);
            mesh.triangle(a, mesh.vertex(1, 0, 0), mesh.vertex(0, 1, 0));
            const quint32 b = shape == 0 ? a : mesh.vertex(0, 0, 3);
            mesh.triangle(b, mesh.vertex(-1, 0, 1), mesh.vertex(0, -1, 2));
        } else {
            mesh = ksamples::tetrahedra(shape == 2 ? 200 : 201);
        }
        const CadModel model = analyze(mesh);
        QCOMPARE(int(model.parts->size()), parts);
        for (int t = 0; t < model.triangleCount(); ++t) {
            const int expected = shape >= 2 && parts > 1 ? t / 4 : (shape == 1 ? t : 0);
            QCOMPARE(model.triPart[std::size_t(t)], expected);
        }
        if (shape == 3) {
            const CadPart &only = model.parts->front();
            QCOMPARE(only.name, QString());
            QCOMPARE(only.min, (CadVec3{0, 0, 0}));
            QCOMPARE(only.max, (CadVec3{401, 1, 1}));
        }
    }

    void partRanges()
    {
        // A grid of 24 vertices (range "a"), one of 36 above it (range "b"), then a triangle on
        // the second grid's open rim whose vertices lie beyond the ranges, and a loose one.
        Mesh mesh = ksamples::gridMesh(5, 3);
        QCOMPARE(mesh.positions.size(), std::size_t(72));
        mesh.append(moved(ksamples::gridMesh(5, 5), 0, 0, 10));
        QCOMPARE(mesh.positions.size(), std::size_t(180));
        const quint32 corner0 = mesh.vertex(0, 0, 10);
        const quint32 corner1 = mesh.vertex(1, 0, 10);
        mesh.triangle(corner0, corner1, mesh.vertex(0.5, -1, 10));
        mesh = withTriangle(mesh, 30);
        const std::vector<CadPartRange> ranges{{QStringLiteral("a"), 24},
                                               {QStringLiteral("b"), 36}};
        const CadModel model = analyze(mesh, 60, ranges);
        QCOMPARE(model.parts->size(), std::size_t(2));
        QCOMPARE(model.parts->at(0).name, QStringLiteral("a"));
        QCOMPARE(model.parts->at(1).name, QStringLiteral("b"));
        for (int t = 0; t < 30; ++t)
            QCOMPARE(model.triPart[std::size_t(t)], 0);
        for (int t = 30; t < 80; ++t)
            QCOMPARE(model.triPart[std::size_t(t)], 1);
        QCOMPARE(model.triPart[80], 1); // through the flood from the second grid
        QCOMPARE(model.triPart[81], 0); // reached by no seed
        QCOMPARE(model.vertPart[23], 0);
        QCOMPARE(model.vertPart[24], 1);
        QCOMPARE(model.vertPart[std::size_t(corner0)], 1);
        QCOMPARE(model.vertPart[std::size_t(corner0) + 3], 0);
        QCOMPARE(model.parts->at(1).min, (CadVec3{0, -1, 10}));
        QCOMPARE(model.parts->at(1).max, (CadVec3{5, 5, 10}));
        QCOMPARE(model.parts->at(0).max, (CadVec3{31, 3, 5}));
    }

    void rangeWithoutTrianglesKeepsItsPart()
    {
        Mesh mesh = ksamples::cubeMesh();
        mesh.vertex(5, 5, 5);
        mesh.vertex(6, 5, 5);
        const std::vector<CadPartRange> ranges{{QStringLiteral("body"), 8},
                                               {QStringLiteral("pin"), 2}};
        const CadModel model = analyze(mesh, 10, ranges);
        QCOMPARE(model.parts->size(), std::size_t(2));
        QCOMPARE(model.parts->at(1).name, QStringLiteral("pin"));
        QCOMPARE(model.parts->at(1).min, (CadVec3{0, 0, 0}));
        QCOMPARE(model.parts->at(1).max, (CadVec3{0, 0, 0}));
        QCOMPARE(model.parts->at(1).size(), (CadVec3{0, 0, 0}));
        QCOMPARE(model.vertPart[9], 1);
    }

    void edgeOfThreeTriangles()
    {
        const CadModel model = analyze(ksamples::threeOnOneEdge());
        int shared = 0;
        for (int e = 0; e < model.edgeCount(); ++e) {
            const int a = model.edges[std::size_t(4 * e)];
            const int b = model.edges[std::size_t(4 * e + 1)];
            QCOMPARE(model.edges[std::size_t(4 * e + 3)], -1);
            QCOMPARE(model.edgeKinds[std::size_t(e)], uint8_t(1));
            if ((a == 0 && b == 1) || (a == 1 && b == 0)) {
                QCOMPARE(model.edges[std::size_t(4 * e + 2)], shared);
                ++shared;
            }
        }
        QCOMPARE(shared, 3);
        QCOMPARE(model.edgeCount(), 9);
    }

    void weldingByCell_data()
    {
        QTest::addColumn<float>("a");
        QTest::addColumn<float>("b");
        QTest::addColumn<bool>("welded");
        // The box spans 1,000,000 along x, so a cell is (just over) 1 wide.
        QTest::newRow("0.2 apart across a cell border") << 0.4f << 0.6f << false;
        QTest::newRow("0.02 apart across a cell border") << 0.49f << 0.51f << false;
        QTest::newRow("0.8 apart in one cell") << 0.6f << 1.4f << true;
        QTest::newRow("equal") << 7.0f << 7.0f << true;
    }
    void weldingByCell()
    {
        QFETCH(float, a);
        QFETCH(float, b);
        QFETCH(bool, welded);
        const std::vector<float> positions{0, 0, 0, 1000000, 0, 0, a, 1, 0, b, 1, 0};
        const cad_detail::Weld weld =
            cad_detail::weld(positions, CadVec3{0, 0, 0}, CadVec3{1000000, 1, 0});
        QCOMPARE(weld.ids[2] == weld.ids[3], welded);
        QCOMPARE(weld.count, welded ? 3 : 4);
        QCOMPARE(weld.ids[0], 0);
        QCOMPARE(weld.ids[1], 1);
    }

    void weldOfManyPointsMatchesOneTable()
    {
        // The weld of large meshes works block by block; these point sets put copies of one
        // point far apart in the order, points on both sides of cell and block borders, and
        // most points in one crowded spot. Each must weld exactly as one table of all keys does.
        std::mt19937 random(190);
        const auto uniform = [&](double low, double high) {
            return std::uniform_real_distribution<double>(low, high)(random);
        };
        std::vector<std::pair<const char *, std::vector<float>>> cases;
        {
            std::vector<float> distinct;
            for (int i = 0; i < 30000; ++i)
                distinct.insert(distinct.end(), {float(uniform(0, 500)), float(uniform(0, 300)),
                                                 float(uniform(0, 20))});
            std::vector<float> points;
            for (int copy = 0; copy < 3; ++copy) {
                std::vector<int> order(30000);
                std::iota(order.begin(), order.end(), 0);
                std::shuffle(order.begin(), order.end(), random);
                for (const int i : order)
                    points.insert(points.end(), distinct.begin() + 3 * i,
                                  distinct.begin() + 3 * i + 3);
            }
            cases.emplace_back("copies far apart", std::move(points));
        }
        {
            // Enough points that the weld shares them out over threads (where the machine has
            // more than one core): copies of a point fall into different threads' runs, and
            // the blocks are numbered by different threads.
            std::vector<float> distinct;
            for (int i = 0; i < 110000; ++i)
                distinct.insert(distinct.end(), {float(uniform(0, 800)), float(uniform(0, 600)),
                                                 float(uniform(0, 40))});
            std::vector<float> points;
            for (int copy = 0; copy < 3; ++copy) {
                std::vector<int> order(110000);
                std::iota(order.begin(), order.end(), 0);
                std::shuffle(order.begin(), order.end(), random);
                for (const int i : order)
                    points.insert(points.end(), distinct.begin() + 3 * i,
                                  distinct.begin() + 3 * i + 3);
            }
            cases.emplace_back("copies far apart, shared out", std::move(points));
        }
        {
            // The box spans 1,000,000 along x (a cell just over 1 wide); the points sit a
            // little either side of halves of a cell, among them the multiples of 512.
            std::vector<float> points{0, 0, 0, 1000000, 1, 1};
            for (int k = 0; k < 40000; ++k) {
                const double at = k % 2 ? k * 25.0 : (k / 2) * 512.0;
                for (const double offset : {-0.51, -0.49, 0.0, 0.49, 0.51})
                    points.insert(points.end(), {float(at + offset), float(k % 3), 0.5f});
            }
            cases.emplace_back("cell and block borders", std::move(points));
        }
        {
            // Far corners make the box; nearly everything lies in a spot a few cells wide or
            // in one cube of a thousand cells along each axis.
            std::vector<float> points{0, 0, 0, 1000, 1000, 1000};
            for (int i = 0; i < 60000; ++i) {
                const double size = i % 2 ? 0.005 : 1.7;
                points.insert(points.end(),
                              {float(400 + uniform(0, size)), float(400 + uniform(0, size)),
                               float(400 + uniform(0, size))});
            }
            cases.emplace_back("crowded", std::move(points));
        }
        cases.emplace_back("unwelded plate", ksamples::boredPlate(6, 5).unwelded().positions);

        for (const auto &[name, points] : cases) {
            CadVec3 min{1e300, 1e300, 1e300};
            CadVec3 max{-1e300, -1e300, -1e300};
            for (std::size_t i = 0; i < points.size(); ++i) {
                min[i % 3] = std::min(min[i % 3], double(points[i]));
                max[i % 3] = std::max(max[i % 3], double(points[i]));
            }
            const double diagonal = std::sqrt((max[0] - min[0]) * (max[0] - min[0]) +
                                              (max[1] - min[1]) * (max[1] - min[1]) +
                                              (max[2] - min[2]) * (max[2] - min[2]));
            const double scale = 1 / std::max(diagonal * 1e-6, 1e-9);
            std::unordered_map<uint64_t, int32_t> table;
            std::vector<int32_t> expected;
            for (std::size_t v = 0; v * 3 < points.size(); ++v) {
                uint64_t key = 0;
                for (std::size_t i = 0; i < 3; ++i)
                    key = (key << 21) |
                          (uint64_t((points[v * 3 + i] - min[i]) * scale + 0.5) & 0x1FFFFF);
                expected.push_back(table.emplace(key, int32_t(table.size())).first->second);
            }
            const cad_detail::Weld weld = cad_detail::weld(points, min, max);
            QVERIFY2(weld.ids == expected, name);
            QVERIFY2(weld.count == int(table.size()), name);
            QVERIFY2(weld.count < int(expected.size()), name);
        }
    }

    void zeroNormalsAreFilled()
    {
        Mesh mesh;
        const quint32 a = mesh.vertex(0, 0, 0);
        const quint32 b = mesh.vertex(1, 0, 0);
        const quint32 c = mesh.vertex(0, 1, 0);
        const quint32 d = mesh.vertex(0, 0, 1);
        mesh.triangle(a, b, b); // degenerate: no normal to give
        mesh.triangle(a, b, c); // +z
        mesh.triangle(a, d, b);
        std::vector<float> normals(mesh.positions.size(), 0.0f);
        normals[9 + 0] = 0.5f; // d has a normal of its own, kept as it is
        const CadModel model = analyzeCadMesh(kUnsetListOf(mesh.positions), kUnsetListOf(normals),
                                              kUnsetListOf(mesh.indices), 0, std::nullopt);
        QCOMPARE(model.normals[0], 0.0f);
        QCOMPARE(model.normals[2], 1.0f);
        QCOMPARE(model.normals[5], 1.0f);
        QCOMPARE(model.normals[8], 1.0f);
        QCOMPARE(model.normals[9], 0.5f);
        QCOMPARE(model.normals[10], 0.0f);
        QCOMPARE(model.normals[11], 0.0f);
    }

    void degenerateTrianglesMakeAnEmptyCurvedFace()
    {
        Mesh mesh;
        const quint32 a = mesh.vertex(0, 0, 0);
        const quint32 b = mesh.vertex(1, 0, 0);
        const quint32 c = mesh.vertex(2, 0, 0);
        mesh.triangle(a, b, c);
        mesh.triangle(b, c, a);
        const CadModel model = analyze(mesh);
        QCOMPARE(model.faces.size(), std::size_t(2));
        for (const CadFace &face : model.faces) {
            QCOMPARE(face.kind, CadFaceKind::curved);
            QCOMPARE(face.area, 0.0);
            QCOMPARE(face.normal, (CadVec3{0, 0, 0}));
            QCOMPARE(face.centroid, (CadVec3{0, 0, 0}));
        }
    }

    void edgeAndReductionLimits()
    {
        const CadModel atEdgeLimit = analyze(ksamples::gridMesh(400, 500));
        QCOMPARE(atEdgeLimit.triangleCount(), 400000);
        QVERIFY(atEdgeLimit.edgeCount() > 0);
        QVERIFY(atEdgeLimit.lod);
        const CadModel beyondEdgeLimit = analyze(withTriangle(ksamples::gridMesh(400, 500), 0));
        QCOMPARE(beyondEdgeLimit.edgeCount(), 0);
        QVERIFY(beyondEdgeLimit.edgeKinds.empty());

        const CadModel atLodLimit = analyze(ksamples::gridMesh(300, 250));
        QCOMPARE(atLodLimit.triangleCount(), 150000);
        QVERIFY(!atLodLimit.lod);
        const CadModel reduced = analyze(withTriangle(ksamples::gridMesh(300, 250), 0));
        QVERIFY(reduced.lod);
        const CadModel &lod = *reduced.lod;
        QCOMPARE(lod.parts.get(), reduced.parts.get());
        QCOMPARE(lod.min.get(), reduced.min.get());
        QCOMPARE(lod.max.get(), reduced.max.get());
        QVERIFY(lod.faces.empty() && lod.edges.empty() && lod.edgeKinds.empty() && !lod.lod);
        QVERIFY(lod.triangleCount() > 0 && lod.triangleCount() < 150001);
        QVERIFY(
            std::all_of(lod.triFace.begin(), lod.triFace.end(), [](int32_t f) { return f == -1; }));
        QCOMPARE(lod.triPart.size(), std::size_t(lod.triangleCount()));
        QCOMPARE(lod.vertPart.size(), std::size_t(lod.vertexCount()));
        QCOMPARE(lod.normals.size(), lod.positions.size());
    }

    void reductionCellsAtTheirBoundaries()
    {
        // Box 0 … 9.6 along x: cells of 0.1, which no binary number holds exactly, so many of
        // these vertices lie within a rounding of a cell boundary. Each goes to the cell of the
        // exact quotient; the run is walked twice, so every cluster is met again after others.
        const double cell = 9.6 / 96;
        std::vector<float> positions;
        for (int pass = 0; pass < 2; ++pass) {
            for (int k = 0; k <= 96; ++k)
                positions.insert(positions.end(), {float(k * cell), 0, 0});
        }
        const std::size_t vertices = positions.size() / 3;
        const std::vector<float> normals(positions.size(), 0.0f);
        const CadModel lod = lodOfCloud(positions, normals, CadVec3{9.6, 0, 0});
        // The clusters as the quotient makes them, in order of first appearance, with their
        // sums added in vertex order.
        std::vector<int> cellOrder;
        std::vector<double> sums;
        std::vector<int> counts;
        for (std::size_t v = 0; v < vertices; ++v) {
            const int c =
                int(std::clamp(double(positions[v * 3]) / std::max(cell, 1e-9), 0.0, 96.0));
            const auto at = std::find(cellOrder.begin(), cellOrder.end(), c);
            const std::size_t i = std::size_t(at - cellOrder.begin());
            if (at == cellOrder.end()) {
                cellOrder.push_back(c);
                sums.push_back(0);
                counts.push_back(0);
            }
            sums[i] += positions[v * 3];
            ++counts[i];
        }
        QCOMPARE(lod.vertexCount(), int(cellOrder.size()));
        for (std::size_t i = 0; i < cellOrder.size(); ++i)
            QCOMPARE(lod.positions[i * 3], float(sums[i] / counts[i]));
    }

    void reductionSumsAcrossAlternatingCells()
    {
        // Box 0 … 96 along x and y: cells of 1. The vertices wander among four cells, mostly
        // back and forth between two, each cluster's sums taken in vertex order.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> inCell(0.05f, 0.95f);
        const std::array<std::array<int, 2>, 4> cells{{{3, 3}, {4, 3}, {3, 4}, {4, 4}}};
        std::vector<float> positions;
        std::vector<float> normals;
        std::vector<int> cellOf;
        int cell = 0;
        for (int v = 0; v < 3000; ++v) {
            const unsigned step = random() % 8;
            cell = step < 5 ? cell ^ 1 : step < 7 ? cell : int(random() % 4);
            cellOf.push_back(cell);
            positions.insert(positions.end(),
                             {float(cells[std::size_t(cell)][0]) + inCell(random),
                              float(cells[std::size_t(cell)][1]) + inCell(random), inCell(random)});
            normals.insert(normals.end(), {inCell(random), -inCell(random), inCell(random)});
        }
        positions.insert(positions.end(), {96, 96, 0});
        normals.insert(normals.end(), {0, 0, 1});
        cellOf.push_back(4);
        const std::size_t vertices = positions.size() / 3;
        const CadModel lod = lodOfCloud(positions, normals, CadVec3{96, 96, 0});
        std::vector<int> order;
        std::vector<std::array<double, 6>> sums;
        std::vector<int> counts;
        for (std::size_t v = 0; v < vertices; ++v) {
            const auto at = std::find(order.begin(), order.end(), cellOf[v]);
            const std::size_t i = std::size_t(at - order.begin());
            if (at == order.end()) {
                order.push_back(cellOf[v]);
                sums.push_back({0, 0, 0, 0, 0, 0});
                counts.push_back(0);
            }
            for (std::size_t k = 0; k < 3; ++k) {
                sums[i][k] += positions[v * 3 + k];
                sums[i][3 + k] += normals[v * 3 + k];
            }
            ++counts[i];
        }
        QCOMPARE(lod.vertexCount(), int(order.size()));
        for (std::size_t i = 0; i < order.size(); ++i) {
            const std::array<double, 6> &sum = sums[i];
            const double length = std::sqrt(sum[3] * sum[3] + sum[4] * sum[4] + sum[5] * sum[5]);
            for (std::size_t k = 0; k < 3; ++k) {
                QCOMPARE(lod.positions[i * 3 + k], float(sum[k] / counts[i]));
                QCOMPARE(lod.normals[i * 3 + k], float(sum[3 + k] / length));
            }
        }
    }

    void reductionClusters()
    {
        // Box 0..96 along x: cells of 1. Vertices 0, 1 and 2 share a cell, 1 in another part;
        // 3 lies on the far side, in the last cell.
        const KUnsetList<float> positions{0.2f, 0, 0, 0.4f, 0, 0, 0.6f, 0, 0, 96, 0, 0, 5, 1, 0};
        const KUnsetList<float> normals{0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0};
        const KUnsetList<uint32_t> indices{0, 3, 4, 1, 4, 3, 0, 2, 3};
        const KUnsetList<int32_t> triPart{0, 1, 0};
        const KUnsetList<int32_t> vertPart{0, 1, 0, 0, 0};
        auto parts = std::make_shared<const std::vector<CadPart>>(2);
        auto min = std::make_shared<const CadVec3>(CadVec3{0, 0, 0});
        auto max = std::make_shared<const CadVec3>(CadVec3{96, 1, 0});
        const CadModel lod =
            cad_detail::lod(positions, normals, indices, triPart, vertPart, parts, min, max);
        QCOMPARE(lod.vertexCount(), 4);
        QCOMPARE(lod.vertPart, (std::vector<int32_t>{0, 1, 0, 0}));
        QVERIFY(qFuzzyCompare(lod.positions[0], 0.4f));
        QCOMPARE(lod.positions[6], 96.0f);
        QVERIFY(qFuzzyCompare(lod.normals[0], float(1 / std::sqrt(2.0))));
        QVERIFY(qFuzzyCompare(lod.normals[2], float(1 / std::sqrt(2.0))));
        QCOMPARE(lod.normals[3 * 3 + 2], 0.0f);
        // The third triangle collapses (corners 0 and 2 share a cluster); the others keep their
        // corner order.
        QCOMPARE(lod.indices, (std::vector<uint32_t>{0, 2, 3, 1, 3, 2}));
        QCOMPARE(lod.triPart, (std::vector<int32_t>{0, 1}));
        QCOMPARE(lod.triFace, (std::vector<int32_t>{-1, -1}));
        QCOMPARE(lod.parts.get(), parts.get());
        QCOMPARE(lod.min.get(), min.get());

        // A box of no extent: cell 1e-9 and every vertex in cell 0.
        const KUnsetList<float> point{3, 3, 3, 3, 3, 3, 3, 3, 3};
        auto at = std::make_shared<const CadVec3>(CadVec3{3, 3, 3});
        const CadModel flat = cad_detail::lod(point, KUnsetList<float>(9, 0.0f), {0, 1, 2}, {0},
                                              {0, 0, 0}, parts, at, at);
        QCOMPARE(flat.vertexCount(), 1);
        QCOMPARE(flat.triangleCount(), 0);
    }

    void jacobiOfADiagonalMatrix()
    {
        const cad_detail::Eigen3 eigen = cad_detail::jacobi3({3, 0, 0, 0, 1, 0, 0, 0, 2});
        QCOMPARE(eigen.values, (std::array<double, 3>{3, 1, 2}));
        QCOMPARE(eigen.vectors, (std::array<double, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
        const cad_detail::Eigen3 tiny = cad_detail::jacobi3({1, 1e-19, 0, 1e-19, 1, 0, 0, 0, 1});
        QCOMPARE(tiny.values, (std::array<double, 3>{1, 1, 1}));
        QCOMPARE(tiny.vectors, (std::array<double, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    }

    void jacobiOfASymmetricMatrix()
    {
        const std::array<double, 9> m{4, 1, 2, 1, 3, 0.5, 2, 0.5, 5};
        const cad_detail::Eigen3 eigen = cad_detail::jacobi3(m);
        for (int i = 0; i < 3; ++i) {
            double length = 0;
            for (int row = 0; row < 3; ++row) {
                double product = 0;
                for (int k = 0; k < 3; ++k)
                    product += m[std::size_t(row * 3 + k)] * eigen.vectors[std::size_t(k * 3 + i)];
                const double expected =
                    eigen.values[std::size_t(i)] * eigen.vectors[std::size_t(row * 3 + i)];
                QVERIFY(std::abs(product - expected) < 1e-9);
                length += eigen.vectors[std::size_t(row * 3 + i)] *
                          eigen.vectors[std::size_t(row * 3 + i)];
            }
            QVERIFY(std::abs(length - 1) < 1e-12);
        }
        QVERIFY(std::abs(eigen.values[0] + eigen.values[1] + eigen.values[2] - 12) < 1e-9);
    }

    void solveAndCircleFit()
    {
        QVERIFY(!cad_detail::solve3({1, 2, 3, 2, 4, 6, 0, 1, 1}, {1, 2, 3}));
        QVERIFY(!cad_detail::solve3({0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0}));
        const auto x = cad_detail::solve3({2, 0, 0, 0, 4, 0, 1, 0, 1}, {2, 8, 4});
        QVERIFY(x);
        QCOMPARE(*x, (std::array<double, 3>{1, 2, 3}));

        std::vector<double> xs, ys;
        for (int k = 0; k < 12; ++k) {
            xs.push_back(10 + 3 * std::cos(k * 0.5));
            ys.push_back(-2 + 3 * std::sin(k * 0.5));
        }
        double mx = 0, my = 0;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            mx += xs[i] / 12;
            my += ys[i] / 12;
        }
        const auto circle = cad_detail::kasa(xs, ys, mx, my);
        QVERIFY(circle);
        QVERIFY(std::abs((*circle)[0] - 10) < 1e-9);
        QVERIFY(std::abs((*circle)[1] + 2) < 1e-9);
        QVERIFY(std::abs((*circle)[2] - 3) < 1e-9);
        // Points on a line: no circle.
        const std::vector<double> line{0, 1, 2, 3};
        QVERIFY(!cad_detail::kasa(line, line, 1.5, 1.5));
    }

    void classifyRoutine()
    {
        // One triangle is a plane.
        Mesh one;
        one.triangle(one.vertex(0, 0, 2), one.vertex(1, 0, 2), one.vertex(0, 1, 2));
        const CadModel single = analyze(one);
        QCOMPARE(single.faces.front().kind, CadFaceKind::plane);
        QCOMPARE(single.faces.front().normal, (CadVec3{0, 0, 1}));
        QVERIFY(std::abs(single.faces.front().d - 2) < 1e-6);

        // A strip folded back onto its own plane: not flat, and its cross-section is a line, so
        // no circle fits.
        Mesh folded;
        const quint32 a = folded.vertex(0, 0, 0);
        const quint32 b = folded.vertex(1, 0, 0);
        const quint32 c = folded.vertex(0, 1, 0);
        const quint32 d = folded.vertex(1, 1, 0);
        folded.triangle(a, b, c);
        folded.triangle(b, c, d);
        folded.triangle(c, b, a);
        const std::vector<int32_t> all{0, 1, 2};
        cad_detail::TriangleGeometry geometry;
        geometry.normals = {0, 0, 1, 0, 0, -1, 0, 0, -1};
        geometry.areas = {0.5f, 0.5f, 0.5f};
        geometry.centroids = {1 / 3.f, 1 / 3.f, 0, 2 / 3.f, 2 / 3.f, 0, 1 / 3.f, 1 / 3.f, 0};
        const std::vector<int32_t> triPart{0, 0, 0};
        const CadFace face =
            cad_detail::classify(4, all, folded.positions, folded.indices, geometry, triPart, 4);
        QCOMPARE(face.kind, CadFaceKind::curved);
        QCOMPARE(face.id, 4);
        QCOMPARE(face.area, 1.5);
        QCOMPARE(face.normal, (CadVec3{0, 0, -1}));
    }

    void textForms()
    {
        QCOMPARE(cadFaceKindText(CadFaceKind::hole), QStringLiteral("CadFaceKind.hole"));
        QCOMPARE(cadFaceKindText(CadFaceKind::plane), QStringLiteral("CadFaceKind.plane"));
        QCOMPARE(cadRenderModeText(CadRenderMode::xray), QStringLiteral("CadRenderMode.xray"));
        QCOMPARE(cadRenderModeText(CadRenderMode::drawing),
                 QStringLiteral("CadRenderMode.drawing"));
    }

    // A process pinned to fewer cores than the machine has (a wall PC's player, a bench on one
    // core) shares a large range out over the cores it may use, not over the machine's.
    void shareOutKeepsToTheCoresItMayUse()
    {
        cpu_set_t before;
        QVERIFY(sched_getaffinity(0, sizeof before, &before) == 0);
        int first = 0;
        while (first < CPU_SETSIZE && !CPU_ISSET(first, &before))
            ++first;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        QVERIFY(sched_setaffinity(0, sizeof one, &one) == 0);
        std::atomic<int> parts{0};
        std::atomic<std::size_t> covered{0};
        const std::size_t count = std::size_t(1) << 20;
        cad_detail::shareOut(count, [&](std::size_t from, std::size_t to) {
            ++parts;
            covered += to - from;
        });
        QVERIFY(sched_setaffinity(0, sizeof before, &before) == 0);
        QCOMPARE(parts.load(), 1);
        QCOMPARE(covered.load(), count);
    }

    // A range that fails on another thread (memory running out in a pass, say) fails the call
    // on the calling thread once every range is done, instead of ending the process; the first
    // failure in the order of the ranges is the one thrown.
    void shareOutHandsAThreadsErrorToTheCaller()
    {
        if (QThread::idealThreadCount() < 2)
            QSKIP("one core: every range runs on the calling thread");
        const std::size_t count = std::size_t(4) << 17;
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<std::size_t> covered{0};
        std::atomic<int> failedElsewhere{0};
        std::atomic<std::size_t> firstFailed{count};
        QByteArray caught;
        try {
            cad_detail::shareOut(count, [&](std::size_t from, std::size_t to) {
                // The calling thread always takes the first range; every other one fails.
                if (from == 0) {
                    covered += to - from;
                    return;
                }
                if (std::this_thread::get_id() != caller)
                    ++failedElsewhere;
                std::size_t seen = firstFailed.load();
                while (from < seen && !firstFailed.compare_exchange_weak(seen, from))
                    ;
                throw std::runtime_error("range from " + std::to_string(from));
            });
        } catch (const std::runtime_error &error) {
            caught = error.what();
        }
        QVERIFY(failedElsewhere.load() >= 1);
        QCOMPARE(caught, QByteArray("range from ") + QByteArray::number(qulonglong(firstFailed)));
        QVERIFY(covered.load() > 0 && covered.load() < count);
    }

    // Calls made from several threads at once, each of whose ranges shares out a pass of its
    // own, all finish with every item run once (the threads that run the ranges serve them
    // all, the calls from inside a range included).
    void shareOutFinishesCallsMadeAtOnceAndFromInsideARange()
    {
        const std::size_t count = std::size_t(4) << 17;
        constexpr int kCallers = 3;
        std::vector<std::atomic<int>> outer(std::size_t(kCallers) * count);
        std::atomic<std::size_t> inner{0};
        std::vector<std::thread> callers;
        for (int c = 0; c < kCallers; ++c) {
            callers.emplace_back([&, c] {
                cad_detail::shareOut(count, [&](std::size_t from, std::size_t to) {
                    for (std::size_t i = from; i < to; ++i)
                        ++outer[std::size_t(c) * count + i];
                    cad_detail::shareOut(count, [&](std::size_t innerFrom, std::size_t innerTo) {
                        inner += innerTo - innerFrom;
                    });
                });
            });
        }
        for (std::thread &caller : callers)
            caller.join();
        QVERIFY(std::all_of(outer.begin(), outer.end(),
                            [](const std::atomic<int> &n) { return n.load() == 1; }));
        const std::size_t cores = std::size_t(std::max(1, QThread::idealThreadCount()));
        const std::size_t ranges = std::min<std::size_t>(4, cores);
        QCOMPARE(inner.load(), std::size_t(kCallers) * ranges * count);
    }

    // The read checks and the analysis share their passes out over the cores they may use; a
    // large mesh and its STL file come out the same on one, two and all of them.
    void sameModelOnOneTwoAndAllCores()
    {
        const Mesh mesh = roughPlate();
        QVERIFY(mesh.positions.size() / 3 > 2 * (std::size_t(1) << 17));
        const QByteArray stl = ksamples::stlBinary(mesh);
        std::vector<CadModel> indexed;
        std::vector<CadModel> read;
        for (const int cores : {1, 2, 0}) {
            const bool ran = onCores(cores, [&] {
                indexed.push_back(analyze(mesh));
                read.push_back(loadCadModelNow(QStringLiteral("plate.stl"), stl));
            });
            if (!ran)
                QVERIFY(cores > 1);
        }
        QVERIFY(indexed.size() >= 2);
        const CadModel &one = indexed.front();
        QCOMPARE(one.triangleCount(), int(mesh.indices.size() / 3));
        // The box keeps the first of equal lows, here the negative zero of vertex 0 (a
        // comparison of the boxes alone would not tell it from a zero).
        QCOMPARE(mesh.positions[2], -0.0f);
        QVERIFY(std::signbit((*one.min)[2]));
        QVERIFY(one.lod);
        QVERIFY(countKind(one, CadFaceKind::hole) > 1000);
        // The STL's triangles without an area are gone, and its tiny ones have normals filled.
        QCOMPARE(read.front().triangleCount(), int(mesh.indices.size() / 3) - 400);
        for (std::size_t i = 1; i < indexed.size(); ++i) {
            QVERIFY(sameModel(indexed[i], one));
            QVERIFY(std::signbit((*indexed[i].min)[2]));
            QVERIFY(sameModel(read[i], read.front()));
        }
    }

    void singlePointBox()
    {
        Mesh mesh;
        const quint32 a = mesh.vertex(2, 2, 2);
        mesh.triangle(a, a, a);
        const CadModel model = analyze(mesh);
        QCOMPARE(model.size(), (CadVec3{0, 0, 0}));
        QCOMPARE(model.radius(), 1e-6);
        QCOMPARE(model.edgeCount(), 0);
    }

    void largeListsStartOnALargePage()
    {
        // A list of a large page or more starts on one, a smaller one lies where the heap puts
        // it; growing across that size and back, and copies, keep every number.
        constexpr std::size_t kLarge = kLargePageBytes / sizeof(int32_t);
        const auto onLargePage = [](const KUnsetList<int32_t> &list) {
            return reinterpret_cast<std::uintptr_t>(list.data()) % kLargePageBytes == 0;
        };
        const auto counts = [](const KUnsetList<int32_t> &list, std::size_t size) {
            if (list.size() != size)
                return false;
            for (std::size_t i = 0; i < size; ++i) {
                if (list[i] != int32_t(i))
                    return false;
            }
            return true;
        };
        KUnsetList<int32_t> list(kLarge - 1);
        std::iota(list.begin(), list.end(), 0);
        QVERIFY(counts(list, kLarge - 1));
        list.push_back(int32_t(kLarge - 1));
        list.push_back(int32_t(kLarge));
        QVERIFY(list.capacity() >= kLarge);
        QVERIFY(onLargePage(list));
        QVERIFY(counts(list, kLarge + 1));
        const KUnsetList<int32_t> copy = list;
        QVERIFY(onLargePage(copy));
        QVERIFY(counts(copy, kLarge + 1));
        list.resize(10);
        list.shrink_to_fit();
        QVERIFY(counts(list, 10));
        KUnsetList<int32_t> moved = std::move(list);
        QVERIFY(counts(moved, 10));
        KUnsetList<int32_t> large(3 * kLarge + 5);
        QVERIFY(onLargePage(large));
        large.swap(moved);
        QVERIFY(counts(large, 10));
    }
};

QTEST_MAIN(TstCadMesh)
#include "tst_cad_mesh.moc"
