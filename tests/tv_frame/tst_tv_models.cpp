// The television kit's GLB reader and the decoders of compressed buffer views: the container,
// the scene walk, accessors of every kind, the limits that keep hostile files small, and the
// compressed streams produced by the reference encoder.
#include "kit_samples.h"
#include "test_support.h"

#include "kits/tv_frame/meshopt_decode.h"
#include "kits/tv_frame/tv_frame.h"

#include <QTest>
#include <QThreadPool>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>

using ksamples::GlbBuilder;
using ksamples::kChunkBin;
using ksamples::kChunkJson;

namespace {

/// The code `parse` fails with, or "" when it reads.
QString failureOf(const std::function<void()> &parse)
{
    // Vadu3dError is the one exception turned into text. Another kind passes through and is not
    // mistaken for a refusal of the file.
    try {
        parse();
    } catch (const Vadu3dError &error) {
        return error.code();
    }
    return QString();
}

/// The model as stored, long edges kept.
Vadu3dModel stored(const QByteArray &bytes)
{
    // Exact counts of vertices and triangles need this call: left to its default, the parser
    // splits long edges and adds vertices, as refine shows.
    return vadu3dParseGlb(bytes, Vadu3dEdges::keep);
}

// Parses with the default edge handling and drops the model, so a failure during splitting would
// be reported here as well.
QString glbFailure(const QByteArray &bytes)
{
    return failureOf([&bytes] { (void)vadu3dParseGlb(bytes); });
}

// The index counts vertices, not floats: vertex 2 is read from floats 6 to 8. The list must hold
// at least 3 * i + 3 values, since nothing is checked here. Widening float to double is exact, so
// results can be compared with ==.
std::array<double, 3> vertex(std::span<const float> list, std::size_t i)
{
    return {list[3 * i], list[3 * i + 1], list[3 * i + 2]};
}

// Right-handed: x cross y gives z. For two edges of a triangle the result points to the side from
// which the corners run counter-clockwise, and its length is twice the area.
std::array<double, 3> cross(std::array<double, 3> a, std::array<double, 3> b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// With the same vector given twice this is the squared length, which the tests use for unit
// normals and edge lengths.
double dot(std::array<double, 3> a, std::array<double, 3> b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The vector leads from b to a, so the order of the arguments decides the sign that facesOutward
// tests.
std::array<double, 3> minus(std::array<double, 3> a, std::array<double, 3> b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

/// Whether every triangle of a closed convex model faces away from its centre.
bool facesOutward(const Vadu3dModel &model)
{
    // The test needs the centre to lie inside the body, which holds for a convex model; on a
    // hollow or bent shape a correct triangle could face its centre.
    const auto centre = model.center();
    for (std::size_t t = 0; t < model.triangleCount(); ++t) {
        const auto a = vertex(model.positions, model.indices[3 * t]);
        const auto b = vertex(model.positions, model.indices[3 * t + 1]);
        const auto c = vertex(model.positions, model.indices[3 * t + 2]);
        const auto face = cross(minus(b, a), minus(c, a));
        const std::array<double, 3> middle{(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3,
                                           (a[2] + b[2] + c[2]) / 3};
        // A zero product counts as a failure, so a triangle without area does not pass as facing
        // outward.
        if (dot(face, minus(middle, centre)) <= 0)
            return false;
    }
    return true;
}

/// A one-triangle model whose positions are `count` elements of `bytes` read as
/// `componentType`, optionally normalised.
QByteArray triangleOf(const QByteArray &bytes, int componentType, bool normalized, int stride = 0)
{
    // The accessor has three elements and the mesh has no indices, so the vertices are taken in
    // turn as one triangle. A stride is needed when elements are padded, as with three signed
    // bytes in four.
    GlbBuilder builder;
    const int pos =
        builder.addAccessor(builder.addView(bytes, stride), componentType, 3, "VEC3", normalized);
    builder.addNode({{"mesh", builder.addMesh(pos)}});
    return builder.glb();
}

/// Each triangle turned to start at its smallest index (the index codec may turn triangles,
/// keeping their winding).
template <typename List>
std::vector<quint32> turned(const List &indices)
{
    std::vector<quint32> out;
    // A remainder of one or two indices at the end is left out of the result.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const quint32 v[3] = {quint32(indices[t]), quint32(indices[t + 1]),
                              quint32(indices[t + 2])};
        // Finds where the smallest index stands; on a tie the earlier place wins. The triangle 5,
        // 2, 9 has it at place 1 and becomes 2, 9, 5. The reversed triangle 5, 9, 2 becomes 2, 5,
        // 9, so a change of winding still shows.
        const int first = v[0] <= v[1] && v[0] <= v[2] ? 0 : v[1] <= v[2] ? 1 : 2;
        for (int k = 0; k < 3; ++k)
            out.push_back(v[(first + k) % 3]);
    }
    return out;
}

std::vector<quint32> turnedWords(const QByteArray &bytes)
{
    // The decoders return raw bytes, read here as little-endian 32-bit words whatever the byte
    // order of the machine. Up to three bytes left over at the end are ignored.
    std::vector<quint32> words(std::size_t(bytes.size() / 4));
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = qFromLittleEndian<quint32>(bytes.constData() + 4 * i);
    return turned(words);
}

QByteArray littleWords(std::initializer_list<quint32> words)
{
    return ksamples::packed(std::vector<quint32>(words));
}

/// A wavy sheet of `side` × `side` cells, two triangles each, with one point that is not a
/// number; its triangles in the order t · `scramble` modulo their count (1 keeps them in
/// order). Options: normals of its own, a first small mesh before it, its node's transform, a
/// long thin triangle that makes the reader split edges, and a last index past the vertices.
struct Sheet {
    // At 200 cells a side the sheet has 201 × 201 = 40,401 vertices and 200 × 200 × 2 = 80,000
    // triangles.
    int side = 200;
    // Must share no factor with the number of triangles, or some would be repeated and others
    // lost. 7919 is prime and does not divide 80,000.
    int scramble = 1;
    bool ownNormals = false;
    bool meshBefore = false;
    bool longTriangle = false;
    bool indexPast = false;
    // Holds transform members such as scale or rotation; glb adds the mesh to a copy, so the sheet
    // itself stays unchanged.
    boost::json::object node;

    // The steps depend on their order: the grid comes first, then the shuffled triangles, then the
    // extra triangle, then the bad index, and the accessors last, so that their counts cover
    // whatever was appended.
    [[nodiscard]] QByteArray glb() const
    {
        std::vector<float> positions;
        std::vector<float> normals;
        for (int y = 0; y <= side; ++y) {
            for (int x = 0; x <= side; ++x) {
                const float z = float(std::sin(x * 0.3) * std::cos(y * 0.2) * 2);
                positions.insert(positions.end(), {float(x) * 0.7f, float(y) * 1.3f, z});
                // These normals are deliberately simple and not of unit length.
                normals.insert(normals.end(), {-z, 0.25f, 1.0f});
            }
        }
        // Float 17 is the z of vertex 5, in the first row. Triangles use that vertex, so the value
        // that is not a number takes part in the smooth normals as well as in the box.
        positions[3 * 5 + 2] = std::numeric_limits<float>::quiet_NaN();
        std::vector<quint32> cells;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // a is a corner of the cell and c the corner one row further. For the first cell
                // of the default sheet a is 0 and c is 201, giving the triangles 0, 1, 202 and 0,
                // 202, 201.
                const quint32 a = quint32(y * (side + 1) + x);
                const quint32 c = a + quint32(side + 1);
                cells.insert(cells.end(), {a, a + 1, c + 1, a, c + 1, c});
            }
        }
        const std::size_t triangles = cells.size() / 3;
        std::vector<quint32> indices(cells.size());
        for (std::size_t t = 0; t < triangles; ++t) {
            // Whole triangles move and keep their winding. With 7919 and 80,000 triangles, place
            // 11 takes triangle 87,109 modulo 80,000 = 7,109.
            const std::size_t from = t * std::size_t(scramble) % triangles;
            std::copy_n(cells.begin() + std::ptrdiff_t(3 * from), 3,
                        indices.begin() + std::ptrdiff_t(3 * t));
        }
        // The three vertices are appended behind the grid, so the indices already written stay
        // valid. An edge of 900 is far above 4 % of the diagonal of the enlarged box, which is
        // about 937, so the splitting has work to do.
        if (longTriangle) {
            const auto far = quint32(positions.size() / 3);
            positions.insert(positions.end(), {0, 0, 0, 900, 0, 0, 900, 1, 0});
            normals.insert(normals.end(), {0, 0, 1, 0, 0, 1, 0, 0, 1});
            indices.insert(indices.end(), {far, far + 1, far + 2});
        }
        // The number of vertices is the first index that is out of range. It is worked out after
        // the long triangle was added, since earlier it would name a real vertex.
        if (indexPast)
            indices.back() = quint32(positions.size() / 3);
        GlbBuilder builder;
        // Eight cube vertices then stand before the sheet in the model, so an index of the sheet
        // that is not moved along by 8 would point into the cube.
        if (meshBefore) {
            const int cube = builder.addAccessor(
                builder.addView(ksamples::packed(ksamples::cubePositions())), 5126, 8, "VEC3");
            const int cubeIdx = builder.addAccessor(
                builder.addView(ksamples::packed(ksamples::cubeIndices())), 5123, 36, "SCALAR");
            builder.addNode({{"mesh", builder.addMesh(cube, cubeIdx)}});
        }
        const int count = int(positions.size() / 3);
        const int pos =
            builder.addAccessor(builder.addView(ksamples::packed(positions)), 5126, count, "VEC3");
        // -1 stands for no normals, which leaves the reader to work out smooth ones.
        const int nor = ownNormals ? builder.addAccessor(builder.addView(ksamples::packed(normals)),
                                                         5126, count, "VEC3")
                                   : -1;
        const int idx = builder.addAccessor(builder.addView(ksamples::packed(indices)), 5125,
                                            int(indices.size()), "SCALAR");
        boost::json::object sheetNode = node;
        // Set after the copy, so the transform in node is kept beside the mesh.
        sheetNode["mesh"] = builder.addMesh(pos, idx, nor);
        builder.addNode(std::move(sheetNode));
        return builder.glb();
    }
};

// Compares bytes because the sheet holds a value that is not a number, which == would call unequal
// to itself. It is also stricter: 0.0 and -0.0 differ here. The sizes are compared first, so
// memcmp does not read past the shorter list.
template <typename List>
bool sameBits(const List &a, const List &b)
{
    return a.size() == b.size() &&
           std::memcmp(a.data(), b.data(), a.size() * sizeof(typename List::value_type)) == 0;
}

} // namespace

// Most checks build a small file with GlbBuilder, change one thing in its JSON or bytes, and
// compare either the code of the failure or the model that was read. Slots ending in _data fill
// the rows for the slot named before that ending.
class TstTvModels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows start from one readable cube and alter its container, its JSON or its data, so a
    // row's result can be put down to that change.
    void container_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("failure");
        GlbBuilder cube;
        ksamples::addCube(cube);
        cube.addNode({{"mesh", 0}});
        const QByteArray json = cube.jsonText();
        const QByteArray bin = cube.bin;
        const QByteArray good = cube.glb();
        QTest::newRow("plain") << good << QString();
        QTest::newRow("version 1")
            << ksamples::glbContainer({{kChunkJson, json}, {kChunkBin, bin}}, 1) << QString();
        QTest::newRow("any version")
            << ksamples::glbContainer({{kChunkJson, json}, {kChunkBin, bin}}, 77) << QString();
        // A length word larger than the file does no harm: the chunks are read as far as the bytes
        // go.
        QTest::newRow("length word beyond the file")
            << ksamples::glbContainer({{kChunkJson, json}, {kChunkBin, bin}}, 2, 1u << 30)
            << QString();
        // The container header takes 12 bytes and a chunk header 8, so a stated length of 19
        // leaves no room for a chunk, although the bytes are there.
        QTest::newRow("length word hides the chunks")
            << ksamples::glbContainer({{kChunkJson, json}, {kChunkBin, bin}}, 2, 19)
            << QStringLiteral("no_json");
        // The first JSON chunk could not be parsed, so the row passes because a later one replaces
        // it before parsing.
        QTest::newRow("second json wins")
            << ksamples::glbContainer(
                   {{kChunkJson, "{ not json"}, {kChunkJson, json}, {kChunkBin, bin}})
            << QString();
        // The second binary chunk has 8 bytes, too few for the cube's views; taking it would fail
        // the row.
        QTest::newRow("first bin wins")
            << ksamples::glbContainer(
                   {{kChunkJson, json}, {kChunkBin, bin}, {kChunkBin, QByteArray(8, '\xFF')}})
            << QString();
        // The unknown chunk comes first, so the reader has to step over its length to find the
        // JSON at all.
        QTest::newRow("unknown chunk skipped")
            << ksamples::glbContainer({{0x12345678, "abc"}, {kChunkJson, json}, {kChunkBin, bin}})
            << QString();
        // One byte less than the 12 + 8 needed for the header and a first chunk header.
        QTest::newRow("19 bytes") << good.left(19) << QStringLiteral("not_glb");
        QByteArray magic = good;
        magic[0] = 'G';
        QTest::newRow("wrong magic") << magic << QStringLiteral("not_glb");
        // The last chunk still states its full length, which now reaches 4 bytes beyond the end of
        // the file.
        QTest::newRow("chunk past the end")
            << good.left(good.size() - 4) << QStringLiteral("truncated");
        QTest::newRow("no json") << ksamples::glbContainer({{kChunkBin, bin}})
                                 << QStringLiteral("no_json");
        QTest::newRow("json not an object")
            << ksamples::glbContainer({{kChunkJson, "[1,2]"}}) << QStringLiteral("bad_json");
        // The byte C3 opens a two-byte character and 28 cannot continue it, so the text is invalid
        // although its brackets and quotes are in order.
        QTest::newRow("json not utf-8")
            << ksamples::glbContainer({{kChunkJson, "{\"asset\":\"\xC3\x28\"}"}})
            << QStringLiteral("bad_json");
        QByteArray external = json;
        external.replace("\"buffer\":0", "\"buffer\":1");
        QTest::newRow("external buffer")
            << ksamples::glbContainer({{kChunkJson, external}, {kChunkBin, bin}})
            << QStringLiteral("external_buffer");
        // 96 bytes are the cube's 8 positions of three 4-byte floats.
        QByteArray longView = json;
        longView.replace("\"byteLength\":96", "\"byteLength\":200");
        // Proves that the text to be replaced was found; otherwise the row would hold an intact
        // file.
        QVERIFY(longView != json);
        QTest::newRow("view beyond the bin")
            << ksamples::glbContainer({{kChunkJson, longView}, {kChunkBin, bin}})
            << QStringLiteral("truncated");
    }
    // For readable files the triangle count and the far corner are checked as well, which shows
    // that the right chunks were used and not merely that nothing failed.
    void container()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, failure);
        QCOMPARE(glbFailure(bytes), failure);
        if (failure.isEmpty()) {
            const Vadu3dModel model = stored(bytes);
            QCOMPARE(model.triangleCount(), std::size_t(12));
            QCOMPARE(model.max, (std::array<double, 3>{1, 1, 1}));
        }
    }

    void unpaddedJsonLength()
    {
        // A JSON chunk of 13 bytes: the BIN chunk starts at 12 + 8 + 16.
        GlbBuilder builder;
        const int pos = builder.addAccessor(
            builder.addView(ksamples::packed(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0})), 5126,
            3, "VEC3");
        builder.addNode({{"mesh", builder.addMesh(pos)}});
        QByteArray json = builder.jsonText();
        // Trailing spaces are valid JSON. At most three are added, until the length is one more
        // than a multiple of four and the chunk needs three bytes of padding.
        while (json.size() % 4 != 1)
            json.append(' ');
        const QByteArray bytes =
            ksamples::glbContainer({{kChunkJson, json}, {kChunkBin, builder.bin}}, 2, 0, false);
        // Byte 12 is the first chunk's length word. The check makes sure that it holds the
        // unpadded size; with a rounded one the test would not reach the case it is for.
        QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 12), quint32(json.size()));
        const Vadu3dModel model = vadu3dParseGlb(bytes);
        QCOMPARE(model.max, (std::array<double, 3>{1, 1, 0}));
    }

    void instancesAndTransforms()
    {
        // One mesh under two nodes: two copies, each with its own transform.
        const Vadu3dModel two = stored(ksamples::twoNodeGlb());
        // The cube's 8 vertices and 12 triangles are counted twice, since the copies share nothing
        // in the model.
        QCOMPARE(two.vertexCount(), std::size_t(16));
        QCOMPARE(two.triangleCount(), std::size_t(24));
        QCOMPARE(two.min, (std::array<double, 3>{0, 0, 0}));
        QCOMPARE(two.max, (std::array<double, 3>{4, 2, 2}));
        QVERIFY(facesOutward(vadu3dParseGlb(ksamples::cubeGlb())));

        // Mirrored by a negative scale, the faces still point out.
        GlbBuilder mirrored;
        ksamples::addCube(mirrored);
        // Negating x alone turns every triangle inside out, so the reader has to reverse the
        // winding to keep the faces outward. The cube then spans -1 to 0 in x.
        mirrored.addNode({{"mesh", 0}, {"scale", boost::json::array{-1, 1, 1}}});
        const Vadu3dModel flipped = vadu3dParseGlb(mirrored.glb());
        QCOMPARE(flipped.min[0], -1.0);
        QVERIFY(facesOutward(flipped));

        // A matrix of 16 numbers is used as it stands (column order); a rotation turns the
        // cube a quarter about z.
        GlbBuilder matrix;
        ksamples::addCube(matrix);
        // In column order the translation is in elements 12 to 14, here 5, 6 and 7; read by rows
        // it would end up in the wrong place and the box would not start there.
        matrix.addNode(
            {{"mesh", 0},
             {"matrix", boost::json::array{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1}}});
        QCOMPARE(vadu3dParseGlb(matrix.glb()).min, (std::array<double, 3>{5, 6, 7}));
        GlbBuilder turned;
        ksamples::addCube(turned);
        // A quaternion holds the sine and cosine of half the angle, and for 90° both are √0.5. The
        // turn takes x to y and y to -x, so the box runs from -1 to 0 in x and up to 1 in y.
        const double half = std::sqrt(0.5);
        turned.addNode({{"mesh", 0}, {"rotation", boost::json::array{0, 0, half, half}}});
        const Vadu3dModel quarter = vadu3dParseGlb(turned.glb());
        QVERIFY(std::abs(quarter.min[0] + 1) < 1e-6 && std::abs(quarter.max[1] - 1) < 1e-6);
        QVERIFY(facesOutward(quarter));
    }

    void sceneRoots()
    {
        // Node 0 holds node 1 (the cube); node 2 is a second cube; the scene lists only node 2.
        auto build = [](boost::json::value scene) {
            GlbBuilder builder;
            ksamples::addCube(builder);
            builder.addNode({{"children", boost::json::array{1}}});
            builder.addNode({{"mesh", 0}});
            builder.addNode({{"mesh", 0}, {"translation", boost::json::array{5, 0, 0}}});
            builder.setScene({2});
            if (!scene.is_null())
                builder.json["scene"] = scene;
            return stored(builder.glb()).vertexCount();
        };
        QCOMPARE(build(nullptr), std::size_t(8));
        // A scene beyond the list: every node that is nobody's child is a root.
        QCOMPARE(build(5), std::size_t(16));
        // A negative scene number is treated like one beyond the list, while 0.9 loses its
        // fraction and selects scene 0.
        QCOMPARE(build(-1), std::size_t(16));
        QCOMPARE(build(0.9), std::size_t(8));

        // A node holding itself stops 64 levels below its root: 65 copies.
        GlbBuilder cycle;
        ksamples::addCube(cycle);
        // Children 7 and -3 name no node and are passed over without a failure; child 0 is the
        // node itself.
        cycle.addNode({{"mesh", 0}, {"children", boost::json::array{0, 7, -3}}});
        // Node 0 is its own child, so the rule that takes nodes without a parent would not find
        // it; the scene has to name it.
        cycle.setScene({0});
        QCOMPARE(stored(cycle.glb()).vertexCount(), std::size_t(65 * 8));

        // Each node listing the next one twice: 2^64 paths, refused after the visit limit.
        GlbBuilder dag;
        ksamples::addCube(dag);
        // The mesh at node 64 is 64 levels below the root, still within the depth allowed above,
        // so the limit on depth alone would not end this walk.
        for (int i = 0; i < 64; ++i)
            dag.addNode({{"children", boost::json::array{i + 1, i + 1}}});
        dag.addNode({{"mesh", 0}});
        QCOMPARE(glbFailure(dag.glb()), QStringLiteral("too_big"));
    }

    void accessors()
    {
        // Without a buffer view every position is at the origin.
        GlbBuilder empty;
        // The view -1 leaves the accessor without data, and its three elements then read as zeros.
        const int pos = empty.addAccessor(-1, 5126, 3, "VEC3");
        empty.addNode({{"mesh", empty.addMesh(pos)}});
        const Vadu3dModel origin = vadu3dParseGlb(empty.glb());
        QCOMPARE(origin.positions, std::vector<float>(9, 0.0f));
        // No indices were given, so the vertices are numbered in turn.
        QCOMPARE(origin.indices, (std::vector<std::uint32_t>{0, 1, 2}));

        // Signed 16-bit positions without normalisation stay in their integer units.
        const Vadu3dModel raw = vadu3dParseGlb(ksamples::quantisedGlb(1.0));
        QCOMPARE(raw.max, (std::array<double, 3>{1000, 1000, 1000}));
        const Vadu3dModel scaled = vadu3dParseGlb(ksamples::quantisedGlb());
        QVERIFY(std::abs(scaled.max[0] - 1) < 1e-6);
        // Normalised signed bytes: −128 reads as −1, 127 as 1.
        const Vadu3dModel bytes = vadu3dParseGlb(triangleOf(
            QByteArray("\x80\x00\x00\x00\x7F\x00\x00\x00\x00\x7F\x00\x00", 12), 5120, true, 4));
        QCOMPARE(bytes.min[0], -1.0);
        QCOMPARE(bytes.max[0], 1.0);
        QCOMPARE(bytes.max[1], 1.0);
        // Normalised unsigned 16-bit and unsigned bytes reach 1; normalised signed shorts −1.
        const Vadu3dModel shorts = vadu3dParseGlb(triangleOf(
            ksamples::packed(std::vector<quint16>{0, 0, 0, 65535, 0, 0, 0, 65535, 0}), 5123, true));
        QCOMPARE(shorts.max[0], 1.0);
        // -32768 / 32767 lies just below -1 and has to be clamped like the signed byte.
        const Vadu3dModel signedShorts = vadu3dParseGlb(triangleOf(
            ksamples::packed(std::vector<qint16>{-32768, 0, 0, 32767, 0, 0, 0, 32767, 0}), 5122,
            true));
        QCOMPARE(signedShorts.min[0], -1.0);

        // Normals read as given (normalised bytes), smooth normals when none are given, and a
        // vertex of no triangle keeps a zero normal.
        const Vadu3dModel withNormals = vadu3dParseGlb(ksamples::quantisedGlb());
        QVERIFY(std::abs(withNormals.normals[0] + std::sqrt(0.5)) < 1e-3);
        QVERIFY(std::abs(withNormals.normals[2] - std::sqrt(0.5)) < 1e-3);
        GlbBuilder spare;
        std::vector<float> positions = ksamples::cubePositions();
        // Becomes vertex 8, which none of the 36 cube indices names.
        positions.insert(positions.end(), {9, 9, 9});
        const int sparePos =
            spare.addAccessor(spare.addView(ksamples::packed(positions)), 5126, 9, "VEC3");
        const int spareIdx = spare.addAccessor(
            spare.addView(ksamples::packed(ksamples::cubeIndices())), 5123, 36, "SCALAR");
        spare.addNode({{"mesh", spare.addMesh(sparePos, spareIdx)}});
        const Vadu3dModel smooth = stored(spare.glb());
        // A vertex without triangles has a sum of zero to normalise, and dividing by its length
        // would give values that are not numbers.
        QCOMPARE(vertex(smooth.normals, 8), (std::array<double, 3>{0, 0, 0}));
        const std::array<double, 3> centre{0.5, 0.5, 0.5};
        for (std::size_t i = 0; i < 8; ++i) {
            const auto n = vertex(smooth.normals, i);
            // Smooth normals must have length 1, and the next check has them point away from the
            // cube's centre at all eight corners.
            QVERIFY(std::abs(dot(n, n) - 1) < 1e-5);
            QVERIFY(dot(n, minus(vertex(smooth.positions, i), centre)) > 0);
        }
    }

    void materials()
    {
        GlbBuilder builder;
        ksamples::addCube(builder);
        // Two components lie outside 0 to 1 on purpose: 1.5 is expected back as 1 and -1 as 0,
        // while 0.25 is kept.
        builder.addMaterial(1.5, 0.25, -1, true);
        // Works on a copy of the builder, so the calls do not affect one another, and writes the
        // material number straight into the primitive that addCube made.
        auto meshWith = [&builder](int material) {
            GlbBuilder copy = builder;
            copy.json["meshes"]
                .as_array()[0]
                .as_object()["primitives"]
                .as_array()[0]
                .as_object()["material"] = material;
            copy.addNode({{"mesh", 0}});
            return stored(copy.glb());
        };
        const Vadu3dModel coloured = meshWith(0);
        QCOMPARE(vertex(coloured.colors, 3), (std::array<double, 3>{1, 0.25, 0}));
        QCOMPARE(coloured.doubleSided, std::vector<std::uint8_t>(12, 1));
        // The file has one material, number 0, so 1 and -1 both name none and give the default:
        // grey 0.8, seen from one side.
        for (const int beyond : {1, -1}) {
            const Vadu3dModel grey = meshWith(beyond);
            // 0.8 has no exact float, hence the tolerance.
            QVERIFY(std::abs(grey.colors[0] - 0.8) < 1e-6);
            QCOMPARE(grey.doubleSided, std::vector<std::uint8_t>(12, 0));
        }
    }

    void primitivesTakingPart()
    {
        // Lines only: nothing to draw.
        GlbBuilder lines;
        const int pos = lines.addAccessor(
            lines.addView(ksamples::packed(ksamples::cubePositions())), 5126, 8, "VEC3");
        lines.addNode({{"mesh", lines.addMesh(pos, -1, -1, -1, 1)}});
        QCOMPARE(glbFailure(lines.glb()), QStringLiteral("empty"));
        // A node without a mesh is allowed, but a model without a triangle is refused with the
        // same code as one of lines.
        GlbBuilder none;
        none.addNode({{"name", "empty"}});
        QCOMPARE(glbFailure(none.glb()), QStringLiteral("empty"));

        // An index naming a vertex beyond the primitive.
        GlbBuilder beyond;
        const int bpos = beyond.addAccessor(
            beyond.addView(ksamples::packed(ksamples::cubePositions())), 5126, 8, "VEC3");
        // The cube has vertices 0 to 7, so 8 is the first bad index. The accessor counts three
        // indices, and the fourth value is not read.
        const int bidx = beyond.addAccessor(
            beyond.addView(ksamples::packed(std::vector<quint16>{0, 1, 8, 0})), 5123, 3, "SCALAR");
        beyond.addNode({{"mesh", beyond.addMesh(bpos, bidx)}});
        QCOMPARE(glbFailure(beyond.glb()), QStringLiteral("index_range"));

        // A view too short for its accessor, for positions and for indices.
        GlbBuilder shortView;
        // 8 positions need 96 bytes and the view has 92. The view itself lies within the data,
        // which is why the accessor is blamed and the code is not "truncated".
        const int spos = shortView.addAccessor(
            shortView.addView(ksamples::packed(ksamples::cubePositions()).left(92)), 5126, 8,
            "VEC3");
        shortView.addNode({{"mesh", shortView.addMesh(spos)}});
        QCOMPARE(glbFailure(shortView.glb()), QStringLiteral("accessor_range"));
        GlbBuilder shortIndices;
        const int ipos = shortIndices.addAccessor(
            shortIndices.addView(ksamples::packed(ksamples::cubePositions())), 5126, 8, "VEC3");
        // Two 16-bit indices fill 4 bytes, while the accessor asks for three, 6 bytes.
        const int iidx = shortIndices.addAccessor(
            shortIndices.addView(ksamples::packed(std::vector<quint16>{0, 1})), 5123, 3, "SCALAR");
        shortIndices.addNode({{"mesh", shortIndices.addMesh(ipos, iidx)}});
        QCOMPARE(glbFailure(shortIndices.glb()), QStringLiteral("accessor_range"));

        // Wrong kinds of values fail as a whole.
        GlbBuilder wrongType;
        const int wpos = wrongType.addAccessor(-1, 5126, 3, "VEC3");
        wrongType.json["accessors"].as_array()[0].as_object()["type"] = 3;
        wrongType.addNode(
            {{"mesh", wrongType.addMesh(wpos)}, {"translation", boost::json::array{1, 2}}});
        QCOMPARE(glbFailure(wrongType.glb()), QStringLiteral("bad_value"));
        GlbBuilder negative;
        const int npos = negative.addAccessor(-1, 5126, 3, "VEC3");
        // A negative count is reported as a bad value, not as a size that is too big.
        negative.json["accessors"].as_array()[0].as_object()["count"] = -3;
        negative.addNode({{"mesh", negative.addMesh(npos)}});
        QCOMPARE(glbFailure(negative.glb()), QStringLiteral("bad_value"));
    }

    void limits()
    {
        // 1,500,001 triangles are refused from the counts alone: the index view lies beyond
        // the data, which reading it would report.
        GlbBuilder many;
        const int pos = many.addAccessor(-1, 5126, 3, "VEC3");
        // 4,500,003 indices make 1,500,001 triangles, one more than is allowed.
        const int idx =
            many.addAccessor(many.addView(QByteArray(4, '\0')), 5125, 4'500'003, "SCALAR");
        // 4,500,003 × 4 bytes = 18,000,012, so the accessor fits its view and the one remaining
        // error is that the view exceeds the data.
        many.json["bufferViews"].as_array()[0].as_object()["byteLength"] = 18'000'012;
        many.addNode({{"mesh", many.addMesh(pos, idx)}});
        QCOMPARE(glbFailure(many.glb()), QStringLiteral("too_big"));
        // Exactly 1,500,000 triangles pass the limit. The reader then gets as far as the view,
        // whose length now shows up as "truncated".
        many.json["accessors"].as_array()[1].as_object()["count"] = 4'500'000;
        QCOMPARE(glbFailure(many.glb()), QStringLiteral("truncated"));

        // A count of four billion, or more vertices than any model needs, is refused before
        // anything is allocated.
        for (const double count : {4e9, 1e300, 4'500'001.0}) {
            GlbBuilder huge;
            const int hpos = huge.addAccessor(-1, 5126, 3, "VEC3");
            huge.json["accessors"].as_array()[0].as_object()["count"] = count;
            // Three indices make a single triangle, so the limit on triangles cannot be what
            // refuses the file; the number of vertices has to be.
            const int hidx =
                huge.addAccessor(huge.addView(QByteArray(12, '\0')), 5125, 3, "SCALAR");
            huge.addNode({{"mesh", huge.addMesh(hpos, hidx)}});
            QCOMPARE(glbFailure(huge.glb()), QStringLiteral("too_big"));
        }
        // The same for a normal accessor, which the counts do not cover.
        GlbBuilder normals;
        // The positions are a modest three, so the refusal has to come from the normal accessor's
        // own count.
        const int npos = normals.addAccessor(-1, 5126, 3, "VEC3");
        const int nnor = normals.addAccessor(-1, 5126, 3, "VEC3");
        normals.json["accessors"].as_array()[1].as_object()["count"] = 4e9 - 1;
        normals.addNode({{"mesh", normals.addMesh(npos, -1, nnor)}});
        QCOMPARE(glbFailure(normals.glb()), QStringLiteral("too_big"));
        // Many primitives each with its own large normal accessor: together too much.
        GlbBuilder spread;
        const int spos = spread.addAccessor(-1, 5126, 3, "VEC3");
        boost::json::array primitives;
        // Each accessor of 4,000,000 is below the limit of 4,500,000 for one; eight of them add up
        // to 32,000,000.
        for (int i = 0; i < 8; ++i) {
            const int nor = spread.addAccessor(-1, 5126, 4'000'000, "VEC3");
            primitives.push_back(boost::json::object{
                {"attributes", boost::json::object{{"POSITION", spos}, {"NORMAL", nor}}}});
        }
        // One mesh holds all eight primitives, so a single node brings in the whole sum.
        spread.json["meshes"] = boost::json::array{boost::json::object{{"primitives", primitives}}};
        spread.addNode({{"mesh", 0}});
        QCOMPARE(glbFailure(spread.glb()), QStringLiteral("too_big"));
    }

    void refine()
    {
        // Edges all shorter than 4 % of the diagonal: the very triangles come back.
        const QByteArray gridBytes = ksamples::gridGlb(30, 30);
        const Vadu3dModel grid = vadu3dParseGlb(gridBytes);
        // 30 × 30 cells with two triangles each, over 31 × 31 shared corners: no triangle was
        // split and no vertex was added or doubled.
        QCOMPARE(grid.triangleCount(), std::size_t(1800));
        QCOMPARE(grid.vertexCount(), std::size_t(31 * 31));

        // One 100-unit quad is split until every edge is short enough.
        GlbBuilder quad;
        const int pos = quad.addAccessor(quad.addView(ksamples::packed(std::vector<float>{
                                             0, 0, 0, 100, 0, 0, 100, 100, 0, 0, 100, 0})),
                                         5126, 4, "VEC3");
        const int idx =
            quad.addAccessor(quad.addView(ksamples::packed(std::vector<quint16>{0, 1, 2, 0, 2, 3})),
                             5123, 6, "SCALAR");
        // The colour and the double-sided flag are there to see whether the pieces of a split
        // triangle inherit them.
        quad.addNode({{"mesh", quad.addMesh(pos, idx, -1, quad.addMaterial(0.1, 0.2, 0.3, true))}});
        const Vadu3dModel split = vadu3dParseGlb(quad.glb());
        QVERIFY(split.triangleCount() > 2);
        // The flag is stored per triangle, so its list has to grow with the triangles.
        QCOMPARE(split.doubleSided.size(), split.triangleCount());
        QCOMPARE(split.doubleSided, std::vector<std::uint8_t>(split.triangleCount(), 1));
        QCOMPARE(split.max, (std::array<double, 3>{100, 100, 0}));
        // The diagonal is 100 × √2, about 141.42, and 4 % of it about 5.66. The added 1e-9 allows
        // for rounding in the lengths measured here.
        const double limit = 0.04 * std::sqrt(2.0) * 100 + 1e-9;
        double area = 0;
        for (std::size_t t = 0; t < split.triangleCount(); ++t) {
            const auto a = vertex(split.positions, split.indices[3 * t]);
            const auto b = vertex(split.positions, split.indices[3 * t + 1]);
            const auto c = vertex(split.positions, split.indices[3 * t + 2]);
            // All three sides are measured, so one long side left over in a sliver is found.
            for (const auto &[p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}})
                QVERIFY(std::sqrt(dot(minus(p, q), minus(p, q))) <= limit);
            const auto face = cross(minus(b, a), minus(c, a));
            QVERIFY(face[2] > 0); // still facing +z
            // The piece is flat, so the z of its cross product is twice its area. With every piece
            // facing the same way, a total of 100 × 100 means that the pieces neither overlap nor
            // leave gaps.
            area += face[2] / 2;
            QCOMPARE(vertex(split.colors, split.indices[3 * t]), vertex(split.colors, 0));
        }
        QVERIFY(std::abs(area - 10000) < 1e-3);

        // With normals of its own the quad is measured and split all the same.
        GlbBuilder lit;
        const int litPos = lit.addAccessor(lit.addView(ksamples::packed(std::vector<float>{
                                               0, 0, 0, 100, 0, 0, 100, 100, 0, 0, 100, 0})),
                                           5126, 4, "VEC3");
        const int litNormals = lit.addAccessor(
            lit.addView(ksamples::packed(std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1})),
            5126, 4, "VEC3");
        const int litIdx =
            lit.addAccessor(lit.addView(ksamples::packed(std::vector<quint32>{0, 1, 2, 0, 2, 3})),
                            5125, 6, "SCALAR");
        lit.addNode({{"mesh", lit.addMesh(litPos, litIdx, litNormals)}});
        const Vadu3dModel litSplit = vadu3dParseGlb(lit.glb());
        // Splitting goes by the positions alone, so normals in the file must not change the number
        // of triangles.
        QCOMPARE(litSplit.triangleCount(), split.triangleCount());
        // The last vertex lies beyond the four that were given, so this looks at a point whose
        // normal came from the split.
        QCOMPARE(vertex(litSplit.normals, litSplit.vertexCount() - 1),
                 (std::array<double, 3>{0, 0, 1}));
    }

    void positionsAndIndicesAsStored()
    {
        // Two meshes under nodes without a transform: positions come back as written, a point
        // with a coordinate that is not a number stays out of the box, and the second mesh's
        // indices (none stored: its vertices in turn) follow the first mesh's vertices.
        const float inf = std::numeric_limits<float>::infinity();
        GlbBuilder builder;
        // Five vertices: number 3 has an infinite y, and number 4 starts with a negative zero.
        const int first =
            builder.addAccessor(builder.addView(ksamples::packed(std::vector<float>{
                                    0, 0, 0, 1, 0, 0, 0, 1, 0, 5, inf, 0, -0.0f, 0.5f, 0})),
                                5126, 5, "VEC3");
        const int firstIdx = builder.addAccessor(
            builder.addView(ksamples::packed(std::vector<quint32>{0, 1, 2, 1, 3, 2, 4, 1, 2})),
            5125, 9, "SCALAR");
        const int second = builder.addAccessor(
            builder.addView(ksamples::packed(std::vector<float>{2, 2, 2, 3, 2, 2, 2, 3, 2})), 5126,
            3, "VEC3");
        builder.addNode({{"mesh", builder.addMesh(first, firstIdx)}});
        builder.addNode({{"mesh", builder.addMesh(second)}});
        const Vadu3dModel model = stored(builder.glb());
        // The second mesh starts at vertex 5, so its own 0, 1, 2 become 5, 6, 7. The triangle
        // through the infinite vertex 3 is kept.
        QCOMPARE(model.indices, (std::vector<std::uint32_t>{0, 1, 2, 1, 3, 2, 4, 1, 2, 5, 6, 7}));
        QCOMPARE(model.vertexCount(), std::size_t(8));
        // Vertex 3 is missing from the list because its values are not promised, beyond not being
        // finite. Vertex 4 matches since -0.0 equals 0.
        const std::pair<std::size_t, std::array<double, 3>> written[] = {
            {0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {0, 1, 0}}, {4, {0, 0.5, 0}},
            {5, {2, 2, 2}}, {6, {3, 2, 2}}, {7, {2, 3, 2}}};
        for (const auto &[i, at] : written)
            QCOMPARE(vertex(model.positions, i), at);
        // Float 10 is the y of vertex 3: 3 × 3 + 1.
        QVERIFY(!std::isfinite(model.positions[10]));
        QCOMPARE(model.min, (std::array<double, 3>{0, 0, 0}));
        // The x of 3 shows that vertex 3 is left out as a whole: its x of 5 is a proper number and
        // would otherwise widen the box.
        QCOMPARE(model.max, (std::array<double, 3>{3, 3, 2}));
        QCOMPARE(vertex(model.normals, 6), (std::array<double, 3>{0, 0, 1}));

        // An index past the vertices of its own mesh is refused, also in the second mesh.
        GlbBuilder past;
        const int pastPos = past.addAccessor(
            past.addView(ksamples::packed(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0})), 5126, 3,
            "VEC3");
        // Index 3 is one past the mesh's own three vertices, yet below the six of the whole model,
        // so it has to be compared with the count of its own mesh.
        const int pastIdx = past.addAccessor(
            past.addView(ksamples::packed(std::vector<quint32>{0, 1, 3})), 5125, 3, "SCALAR");
        past.addNode({{"mesh", past.addMesh(pastPos)}});
        past.addNode({{"mesh", past.addMesh(pastPos, pastIdx)}});
        QCOMPARE(glbFailure(past.glb()), QStringLiteral("index_range"));
    }

    void storedPointsBoxedAndColoured_data()
    {
        // The counts 7 and 13 are no multiples of four, so reading in groups leaves a remainder.
        // The bad point stands at the start, inside or at the very end, and -1 means that there is
        // none.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("bad");
        QTest::addColumn<float>("badValue");
        const float inf = std::numeric_limits<float>::infinity();
        const float nan = std::numeric_limits<float>::quiet_NaN();
        QTest::newRow("four, all finite") << 4 << -1 << 0.0f;
        QTest::newRow("seven, all finite") << 7 << -1 << 0.0f;
        QTest::newRow("twelve, first point infinite") << 12 << 0 << inf;
        QTest::newRow("thirteen, sixth point not a number") << 13 << 5 << nan;
        QTest::newRow("thirteen, last point below every number") << 13 << 12 << -inf;
        QTest::newRow("sixteen, eighth point not a number") << 16 << 7 << nan;
    }

    void storedPointsBoxedAndColoured()
    {
        // Points under a node without a transform, some lists long enough to be read several
        // points at a time: each comes back as written (a zero without its sign), one with a
        // coordinate that is not finite has none finite and stays out of the box, and every
        // vertex takes the material's colour.
        QFETCH(int, count);
        QFETCH(int, bad);
        QFETCH(float, badValue);
        std::vector<float> points;
        for (int i = 0; i < count; ++i) {
            // Steps of 1.5 from -7.25 are exact in a float, so they can come back unchanged: point
            // 1 has x -5.75 and point 2 has -4.25. Points 0, 3, 6 and so on get a negative zero
            // instead.
            const float x = i % 3 == 0 ? -0.0f : float(i) * 1.5f - 7.25f;
            points.insert(points.end(), {x, -0.0f, float((i * 7) % 5) - 2.0f});
        }
        // One coordinate, y, is spoiled, and below all three of that point are expected not to be
        // finite.
        if (bad >= 0)
            points[3 * std::size_t(bad) + 1] = badValue;
        GlbBuilder builder;
        const int pos =
            builder.addAccessor(builder.addView(ksamples::packed(points)), 5126, count, "VEC3");
        // The three shares are exact in binary, so the colours can be compared without a
        // tolerance.
        const int material = builder.addMaterial(0.25, 0.5, 0.75);
        builder.addNode({{"mesh", builder.addMesh(pos, -1, -1, material)}});
        const Vadu3dModel model = stored(builder.glb());
        // Vertices that do not fill a last triangle are kept: with a count of 4 there is one
        // triangle and one vertex to spare.
        QCOMPARE(model.vertexCount(), std::size_t(count));
        // The expected box is built here from the finite points. The starting values lie outside
        // all coordinates used, so the first point replaces them.
        std::array<double, 3> low{1e9, 1e9, 1e9};
        std::array<double, 3> high{-1e9, -1e9, -1e9};
        for (int i = 0; i < count; ++i) {
            for (int j = 0; j < 3; ++j) {
                const float read = model.positions[3 * std::size_t(i) + std::size_t(j)];
                const float given = points[3 * std::size_t(i) + std::size_t(j)];
                if (i == bad) {
                    QVERIFY(!std::isfinite(read));
                    continue;
                }
                // Fails for a negative zero alone. It needs its own check because -0.0 and 0.0
                // count as equal in the comparison that follows.
                QVERIFY(!std::signbit(read) || read != 0);
                QCOMPARE(read, given);
                low[j] = std::min(low[j], double(given));
                high[j] = std::max(high[j], double(given));
            }
            QCOMPARE(vertex(model.colors, std::size_t(i)),
                     (std::array<double, 3>{0.25, 0.5, 0.75}));
        }
        QCOMPARE(model.min, low);
        QCOMPARE(model.max, high);
    }

    void sharedOutAsOnOneThread_data()
    {
        QTest::addColumn<QByteArray>("file");
        // 80,000 triangles by default, which makes the mesh large enough to be shared out.
        QTest::newRow("in order") << Sheet{}.glb();
        QTest::newRow("triangles scrambled") << Sheet{.scramble = 7919}.glb();
        // The scale mirrors the sheet and stretches z, so winding and normals both have to be
        // adapted, while the cube moves the sheet's first vertex to 8.
        QTest::newRow("mirrored after a cube")
            << Sheet{.meshBefore = true, .node = {{"scale", boost::json::array{-1, 1, 2}}}}.glb();
        // The squares 0.04, 0.01 and 0.95 add up to 1, so the four numbers are a proper rotation.
        QTest::newRow("own normals, turned")
            << Sheet{.ownNormals = true,
                     .node = {{"rotation", boost::json::array{0.2, 0.1, 0.0, 0.9746794}}}}
                   .glb();
        QTest::newRow("split") << Sheet{.scramble = 7919, .longTriangle = true}.glb();
        QTest::newRow("split, own normals")
            << Sheet{.ownNormals = true, .longTriangle = true}.glb();
        // A refusal has to be the same too: the last index is bad, and with several threads the
        // code must not depend on which of them finds it.
        QTest::newRow("index past the vertices") << Sheet{.indexPast = true}.glb();
    }

    void sharedOutAsOnOneThread()
    {
        // A large mesh is read by several threads: the model is the one a single thread reads,
        // bit for bit (positions, smooth normals summed in the same order, the box, the split).
        QFETCH(QByteArray, file);
        QThreadPool *pool = QThreadPool::globalInstance();
        // The pool belongs to the whole program, so its thread count is noted here and put back
        // straight after the first read, before the comparisons that may leave the function.
        const int threads = pool->maxThreadCount();
        // Catches the failure beside the model, so that two refused reads can be compared like two
        // successful ones.
        const auto read = [&file] {
            std::optional<Vadu3dModel> model;
            const QString failure = failureOf([&] { model = vadu3dParseGlb(file); });
            return std::pair{model, failure};
        };
        pool->setMaxThreadCount(1);
        const auto [alone, aloneFailure] = read();
        pool->setMaxThreadCount(threads);
        const auto [shared, sharedFailure] = read();
        QCOMPARE(sharedFailure, aloneFailure);
        // Has to come before the values are used: once both sides are known to agree, testing
        // alone is enough to dereference either.
        QCOMPARE(bool(shared), bool(alone));
        if (!alone)
            return;
        // A plain == would fail here on the sheet's point that is not a number, even for identical
        // models.
        QVERIFY(sameBits(shared->positions, alone->positions));
        QVERIFY(sameBits(shared->normals, alone->normals));
        QVERIFY(sameBits(shared->colors, alone->colors));
        QVERIFY(shared->indices == alone->indices);
        QVERIFY(shared->doubleSided == alone->doubleSided);
        QCOMPARE(shared->min, alone->min);
        QCOMPARE(shared->max, alone->max);
    }

    void readsInAWorker()
    {
        QFuture<Vadu3dOutcome> good = vadu3dParseGlbAsync(ksamples::cubeGlb());
        // Four bytes with the right beginning but no header, so the worker is bound to fail. The
        // error is expected as text in the outcome and not as an exception from result().
        QFuture<Vadu3dOutcome> bad = vadu3dParseGlbAsync(QByteArray("glTF"));
        good.waitForFinished();
        bad.waitForFinished();
        QVERIFY(good.result().model);
        QCOMPARE(good.result().model->indices, vadu3dParseGlb(ksamples::cubeGlb()).indices);
        QVERIFY(good.result().error.isEmpty());
        QVERIFY(!bad.result().model);
        QCOMPARE(bad.result().error, QStringLiteral("not_glb"));
    }

    // The expected sizes follow 8192 bytes divided by the stride, rounded down to a multiple of 16
    // and capped at 256. A stride of 48 gives 170 and so 160, 100 gives 81 and so 80, and 12 gives
    // 682 and so the cap.
    void vertexBlocks_data()
    {
        QTest::addColumn<int>("stride");
        QTest::addColumn<int>("block");
        QTest::newRow("12") << 12 << 256;
        QTest::newRow("48") << 48 << 160;
        QTest::newRow("4") << 4 << 256;
        QTest::newRow("256") << 256 << 32;
        QTest::newRow("100") << 100 << 80;
    }
    void vertexBlocks()
    {
        QFETCH(int, stride);
        QFETCH(int, block);
        QCOMPARE(vaduMeshoptVertexBlockSize(stride), block);
    }

    void filters()
    {
        // Octahedral: a zero element stays zero, +z stays +z, component 3 is left alone.
        QByteArray bytes("\x00\x00\x00\x11\x00\x00\x7F\x22", 8);
        meshoptDecodeFilterOct(bytes.data(), 2, 4);
        QCOMPARE(bytes, QByteArray("\x00\x00\x00\x11\x00\x00\x7F\x22", 8));
        QByteArray shorts =
            ksamples::packed(std::vector<qint16>{0, 0, 32767, 9, 16384, 0, 16383, 9});
        meshoptDecodeFilterOct(shorts.data(), 2, 8);
        QCOMPARE(qFromLittleEndian<qint16>(shorts.constData() + 4), qint16(32767));
        QCOMPARE(qFromLittleEndian<qint16>(shorts.constData() + 6), qint16(9));
        // The second element starts at byte 8, with its z at byte 12. The result should have the
        // full length 32767 in whatever direction it points; x and z are both rounded, hence the
        // margin of 2.
        const double x = qFromLittleEndian<qint16>(shorts.constData() + 8);
        const double z = qFromLittleEndian<qint16>(shorts.constData() + 12);
        QVERIFY(std::abs(std::hypot(x, z) - 32767) < 2);

        // Exponential: e 1, m 3 → 6; e −1, m 3 → 1.5; e 0, every mantissa bit → −1.
        QByteArray words = littleWords({0x01000003, 0xFF000003, 0x00FFFFFF, 0x00000000});
        meshoptDecodeFilterExp(words.data(), 4, 4);
        const float expected[] = {6.0f, 1.5f, -1.0f, 0.0f};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(qFromLittleEndian<float>(words.constData() + 4 * i), expected[i]);
    }

    void viewModesAndFilters_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("failure");
        // The refused name is part of the code, so a failure tells which filter or mode the file
        // asked for.
        QTest::newRow("quaternion") << "ATTRIBUTES"
                                    << "QUATERNION"
                                    << "meshopt_filter_QUATERNION";
        QTest::newRow("mode X") << "X"
                                << "NONE"
                                << "meshopt_mode_X";
    }
    void viewModesAndFilters()
    {
        QFETCH(QString, mode);
        QFETCH(QString, filter);
        QFETCH(QString, failure);
        GlbBuilder builder;
        // Four vertices of 12 bytes: per byte column one group header byte saying "all
        // zero", then the 32-byte tail.
        QByteArray stream(1 + 12 + 32, '\0');
        // The stream itself is well formed: the checks below refuse B0 as a header and A1 as a
        // version. The failure must therefore come from the name of the mode or filter.
        stream[0] = char(0xA0);
        // The temporary byte arrays live until the end of the whole statement, so the pointers
        // stay valid during the call.
        const int view = builder.addPackedView(stream, 4, 12, mode.toLatin1().constData(),
                                               filter.toLatin1().constData());
        const int pos = builder.addAccessor(view, 5126, 4, "VEC3");
        builder.addNode({{"mesh", builder.addMesh(pos)}});
        QCOMPARE(glbFailure(builder.glb()), failure);
    }

    void streamChecks_data()
    {
        QTest::addColumn<QString>("codec");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QString>("failure");
        // Long enough that the check for short streams does not fire first in rows about sizes,
        // headers or versions.
        const QByteArray zeros(64, '\0');
        // A vertex size has to be a multiple of 4 and at most 256; 6 breaks the first rule and 260
        // the second.
        QTest::newRow("vertex size 6")
            << "ATTRIBUTES" << 1 << 6 << "\xA0" + zeros << "meshopt_vertex_size";
        QTest::newRow("vertex size 260")
            << "ATTRIBUTES" << 1 << 260 << "\xA0" + zeros << "meshopt_vertex_size";
        // A header with nothing behind it, not even the tail that closes a vertex stream.
        QTest::newRow("vertex short")
            << "ATTRIBUTES" << 1 << 12 << QByteArray("\xA0", 1) << "meshopt_short";
        QTest::newRow("vertex header")
            << "ATTRIBUTES" << 1 << 12 << "\xB0" + zeros << "meshopt_vertex_header";
        QTest::newRow("vertex version")
            << "ATTRIBUTES" << 1 << 12 << "\xA1" + zeros << "meshopt_vertex_version";
        // Four indices do not make whole triangles.
        QTest::newRow("index count")
            << "TRIANGLES" << 4 << 4 << "\xE1" + zeros << "meshopt_index_size";
        // An index may take 2 or 4 bytes; the sequence codec refuses a size of 3 with the same
        // code.
        QTest::newRow("index size")
            << "TRIANGLES" << 3 << 1 << "\xE1" + zeros << "meshopt_index_size";
        QTest::newRow("index short")
            << "TRIANGLES" << 3 << 4 << QByteArray("\xE1\x00", 2) << "meshopt_short";
        QTest::newRow("index header")
            << "TRIANGLES" << 3 << 4 << "\xD1" + zeros << "meshopt_index_header";
        QTest::newRow("index version")
            << "TRIANGLES" << 3 << 4 << "\xE2" + zeros << "meshopt_index_version";
        QTest::newRow("sequence size")
            << "INDICES" << 3 << 3 << "\xD1" + zeros << "meshopt_index_size";
        QTest::newRow("sequence short")
            << "INDICES" << 3 << 4 << QByteArray("\xD1\x00\x00", 3) << "meshopt_short";
        // E1 opens a triangle stream and D1 a sequence, so exchanging them between the two codecs
        // is caught by the header and not by the version.
        QTest::newRow("sequence header")
            << "INDICES" << 3 << 4 << "\xE1" + zeros << "meshopt_seq_header";
        QTest::newRow("sequence version")
            << "INDICES" << 3 << 4 << "\xD2" + zeros << "meshopt_seq_version";
    }
    void streamChecks()
    {
        QFETCH(QString, codec);
        QFETCH(int, count);
        QFETCH(int, size);
        QFETCH(QByteArray, stream);
        QFETCH(QString, failure);
        // The filter is NONE throughout, so the failure comes from the codec itself.
        QCOMPARE(failureOf([&] {
                     (void)vaduMeshoptDecodeView(codec, QStringLiteral("NONE"), std::size_t(count),
                                                 std::size_t(size), stream);
                 }),
                 failure);
    }

    void encodedStreams()
    {
#if !KSAMPLES_ENCODER
        // The streams below are made by the encoder, so a build without it reports the test as
        // skipped and not as passed.
        QSKIP("built without the compressed-view decoder");
#else
        // A compressed cube reads like the plain one.
        const Vadu3dModel plain = stored(ksamples::cubeGlb());
        const Vadu3dModel packed = stored(ksamples::packedCubeGlb());
        // Positions have to match in order and value, while triangles may start at another corner
        // and are turned before they are compared.
        QCOMPARE(packed.positions, plain.positions);
        QCOMPARE(turned(packed.indices), turned(plain.indices));

        // Vertex streams of several strides round-trip; one byte more is the codec's tail.
        for (const int stride : {4, 12, 48, 256}) {
            // 700 vertices fill several blocks and leave the last one short: 256 + 256 + 188 at a
            // stride of 12, and 21 × 32 + 28 at a stride of 256.
            const int count = 700;
            QByteArray vertices(count * stride, Qt::Uninitialized);
            // The second term shifts the pattern by one per vertex, so neighbouring vertices
            // differ in a varied way.
            for (int i = 0; i < vertices.size(); ++i)
                vertices[i] = char((i * 7 + i / stride) & 0xFF);
            const QByteArray stream =
                ksamples::encodeVertices(vertices, std::size_t(count), std::size_t(stride));
            QCOMPARE(meshoptDecodeVertexBuffer(std::size_t(count), std::size_t(stride), stream),
                     vertices);
            // The decoder has to end exactly at the last byte, so one zero too many is refused and
            // not ignored.
            QCOMPARE(failureOf([&] {
                         (void)meshoptDecodeVertexBuffer(std::size_t(count), std::size_t(stride),
                                                         stream + '\0');
                     }),
                     QStringLiteral("meshopt_vertex_tail"));
            QCOMPARE(failureOf([&] {
                         (void)meshoptDecodeVertexBuffer(std::size_t(count), std::size_t(stride),
                                                         stream.left(stride + 2));
                     }),
                     QStringLiteral("meshopt_short"));
        }

        // Triangles in both index codec versions. Version 1 names "last free index ± 1" with
        // codes 13 and 14, which version 0 reads from the vertex FIFO instead.
        // A strip over vertices 1000, 1001, …: each triangle shares an edge with the one before
        // and adds the vertex after the last one named, which version 1 writes as "last + 1".
        std::vector<unsigned> triangles{1000, 1001, 1002};
        for (unsigned k = 3; k < 120; ++k) {
            const std::size_t t = triangles.size() - 3;
            // After 1000, 1001, 1002 comes 1002, 1001, 1003: the shared edge is named backwards,
            // which keeps the winding of the strip the same throughout.
            triangles.insert(triangles.end(), {triangles[t + 2], triangles[t + 1], 1000 + k});
        }
        const QByteArray version1 = ksamples::encodeTriangles(triangles, 1001, 1);
        const QByteArray version0 = ksamples::encodeTriangles(triangles, 1001, 0);
        // The low digit of the first byte is the codec version. These checks make sure that the
        // encoder really wrote two versions.
        QCOMPARE(quint8(version1[0]), quint8(0xE1));
        QCOMPARE(quint8(version0[0]), quint8(0xE0));
        QCOMPARE(turnedWords(meshoptDecodeIndexBuffer(triangles.size(), 4, version1)),
                 turned(triangles));
        QCOMPARE(turnedWords(meshoptDecodeIndexBuffer(triangles.size(), 4, version0)),
                 turned(triangles));
        // Shows that the version digit is heeded: the same bytes read under the other version must
        // give other triangles or fail.
        QByteArray readAsVersion0 = version1;
        readAsVersion0[0] = char(0xE0);
        bool differs = false;
        // If the decoder throws, differs keeps its false and the code of the failure is what
        // counts.
        const QString misread = failureOf([&] {
            differs = turnedWords(meshoptDecodeIndexBuffer(triangles.size(), 4, readAsVersion0)) !=
                      turned(triangles);
        });
        QVERIFY(differs || !misread.isEmpty());
        QCOMPARE(failureOf(
                     [&] { (void)meshoptDecodeIndexBuffer(triangles.size(), 4, version1 + '\0'); }),
                 QStringLiteral("meshopt_index_tail"));

        // Sizes of 2 keep the low 16 bits; sequences have their own tail.
        const std::vector<unsigned> sequence{70000, 70001, 70002, 5, 70003};
        const QByteArray seq = ksamples::encodeSequence(sequence, 70004);
        QCOMPARE(meshoptDecodeIndexSequence(5, 2, seq),
                 ksamples::packed(std::vector<quint16>{4464, 4465, 4466, 5, 4467}));
        QCOMPARE(failureOf([&] { (void)meshoptDecodeIndexSequence(5, 4, seq + '\0'); }),
                 QStringLiteral("meshopt_seq_tail"));
        // A triangle stream cut to 16 bits follows the same rule: 70000 comes back as 4464 beside
        // 0 and 1.
        const std::vector<unsigned> wide{0, 1, 70000};
        const QByteArray low =
            meshoptDecodeIndexBuffer(3, 2, ksamples::encodeTriangles(wide, 70001));
        std::vector<quint16> lowIndices(3);
        for (int i = 0; i < 3; ++i)
            lowIndices[std::size_t(i)] = qFromLittleEndian<quint16>(low.constData() + 2 * i);
        QCOMPARE(turned(lowIndices), turned(std::vector<quint16>{0, 1, 4464}));

        // Exponential positions through a compressed view: 1000 × 2^-3 = 125.
        GlbBuilder builder;
        QByteArray words;
        // Nine words make three vertices: the origin, one at 125 in x and one at 125 in y. The top
        // byte FD is the exponent -3 and 3E8 the mantissa 1000.
        for (const quint32 word : {0u, 0u, 0u, 0xFD0003E8u, 0u, 0u, 0u, 0xFD0003E8u, 0u})
            words += littleWords({word});
        // Takes the whole path through the reader: the stream is unpacked, the filter turns the
        // words into floats, and the accessor then reads them as ordinary positions.
        const int view = builder.addPackedView(ksamples::encodeVertices(words, 3, 12), 3, 12,
                                               "ATTRIBUTES", "EXPONENTIAL");
        builder.addNode({{"mesh", builder.addMesh(builder.addAccessor(view, 5126, 3, "VEC3"))}});
        QCOMPARE(vadu3dParseGlb(builder.glb()).max, (std::array<double, 3>{125, 125, 0}));
#endif
    }
};

// As in the other test, the moc output has to follow the class because Q_OBJECT is used inside a
// .cpp file.
QTEST_MAIN(TstTvModels)
#include "tst_tv_models.moc"
