#pragma once

// Small generators of the files the television kit reads: GLB models (plain, quantised,
// normalised and compressed through the reference encoder) and DXF drawings. Used by the kit's
// reader tests, the reader benchmark and the writer of the readers' fuzz seeds.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <boost/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

// The compressed samples need the reference encoder (the package of the decoder).
#if __has_include(<meshoptimizer.h>)
#include <meshoptimizer.h>
#define KSAMPLES_ENCODER 1
#else
#define KSAMPLES_ENCODER 0
#endif

namespace ksamples {

inline void putWord(QByteArray &out, quint32 word)
{
    char bytes[4];
    qToLittleEndian<quint32>(word, bytes);
    out.append(bytes, 4);
}

constexpr quint32 kChunkJson = 0x4E4F534A;
constexpr quint32 kChunkBin = 0x004E4942;

/// A GLB container of the given chunks, each padded to four bytes (JSON with spaces, others
/// with zeros); with `declarePadding` false a chunk's length word leaves its padding out.
/// `lengthWord` replaces the header's length when not 0.
inline QByteArray glbContainer(const QList<std::pair<quint32, QByteArray>> &chunks,
                               quint32 version = 2, quint32 lengthWord = 0,
                               bool declarePadding = true)
{
    QByteArray body;
    for (const auto &[type, payload] : chunks) {
        QByteArray data = payload;
        while (data.size() % 4 != 0)
            data.append(declarePadding && type == kChunkJson ? ' ' : '\0');
        putWord(body, quint32(declarePadding ? data.size() : payload.size()));
        putWord(body, type);
        body.append(data);
    }
    QByteArray out;
    putWord(out, 0x46546C67);
    putWord(out, version);
    putWord(out, lengthWord ? lengthWord : quint32(12 + body.size()));
    out.append(body);
    return out;
}

template <typename T>
QByteArray packed(const std::vector<T> &values)
{
    QByteArray out(qsizetype(values.size() * sizeof(T)), Qt::Uninitialized);
    for (std::size_t i = 0; i < values.size(); ++i)
        qToLittleEndian<T>(values[i], out.data() + i * sizeof(T));
    return out;
}

/// Builds a glTF document and its binary buffer.
class GlbBuilder {
public:
    boost::json::object json;
    QByteArray bin;

    GlbBuilder() { json["asset"] = boost::json::object{{"version", "2.0"}}; }

    /// A plain buffer view over `bytes` (appended at a multiple of four).
    int addView(const QByteArray &bytes, int stride = 0)
    {
        align();
        boost::json::object view{
            {"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", bytes.size()}};
        if (stride > 0)
            view["byteStride"] = stride;
        bin.append(bytes);
        return push("bufferViews", std::move(view));
    }

    /// A view compressed as `mode` ("ATTRIBUTES", "TRIANGLES", "INDICES") with `filter`;
    /// `encoded` is the compressed stream, `count` × `stride` the decoded size.
    int addPackedView(const QByteArray &encoded, int count, int stride, const char *mode,
                      const char *filter = "NONE")
    {
        align();
        boost::json::object packed{
            {"buffer", 0},          {"byteOffset", bin.size()}, {"byteLength", encoded.size()},
            {"byteStride", stride}, {"count", count},           {"mode", mode}};
        if (std::strcmp(filter, "NONE") != 0)
            packed["filter"] = filter;
        bin.append(encoded);
        boost::json::object view{
            {"buffer", 1},
            {"byteLength", count * stride},
            {"extensions", boost::json::object{{"EXT_meshopt_compression", packed}}}};
        return push("bufferViews", std::move(view));
    }

    int addAccessor(int view, int componentType, int count, const char *type,
                    bool normalized = false, int byteOffset = 0)
    {
        boost::json::object accessor{
            {"componentType", componentType}, {"count", count}, {"type", type}};
        if (view >= 0)
            accessor["bufferView"] = view;
        if (normalized)
            accessor["normalized"] = true;
        if (byteOffset)
            accessor["byteOffset"] = byteOffset;
        return push("accessors", std::move(accessor));
    }

    /// A mesh of one primitive; `indices` and `normal` below 0 leave them out.
    int addMesh(int position, int indices = -1, int normal = -1, int material = -1, int mode = 4)
    {
        boost::json::object attributes{{"POSITION", position}};
        if (normal >= 0)
            attributes["NORMAL"] = normal;
        boost::json::object primitive{{"attributes", attributes}};
        if (indices >= 0)
            primitive["indices"] = indices;
        if (material >= 0)
            primitive["material"] = material;
        if (mode != 4)
            primitive["mode"] = mode;
        return push("meshes", boost::json::object{{"primitives", boost::json::array{primitive}}});
    }

    int addNode(boost::json::object node) { return push("nodes", std::move(node)); }

    int addMaterial(double r, double g, double b, bool doubleSided = false)
    {
        boost::json::object material{
            {"pbrMetallicRoughness",
             boost::json::object{{"baseColorFactor", boost::json::array{r, g, b, 1.0}}}}};
        if (doubleSided)
            material["doubleSided"] = true;
        return push("materials", std::move(material));
    }

    void setScene(const boost::json::array &roots)
    {
        json["scenes"] = boost::json::array{boost::json::object{{"nodes", roots}}};
        json["scene"] = 0;
    }

    [[nodiscard]] QByteArray jsonText() const
    {
        boost::json::object doc = json;
        if (!bin.isEmpty())
            doc["buffers"] = boost::json::array{boost::json::object{{"byteLength", bin.size()}}};
        const std::string text = boost::json::serialize(doc);
        return QByteArray::fromStdString(text);
    }

    [[nodiscard]] QByteArray glb() const
    {
        QList<std::pair<quint32, QByteArray>> chunks{{kChunkJson, jsonText()}};
        if (!bin.isEmpty())
            chunks.append({kChunkBin, bin});
        return glbContainer(chunks);
    }

private:
    void align()
    {
        while (bin.size() % 4 != 0)
            bin.append('\0');
    }
    int push(const char *key, boost::json::object value)
    {
        if (!json.contains(key))
            json[key] = boost::json::array();
        boost::json::array &list = json[key].as_array();
        list.push_back(std::move(value));
        return int(list.size() - 1);
    }
};

/// A unit cube from (0,0,0) to (1,1,1): 8 float positions, 12 triangles of 16-bit indices,
/// outward and counter-clockwise; no normals.
inline const std::vector<float> &cubePositions()
{
    static const std::vector<float> positions{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0,
                                              0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
    return positions;
}
inline const std::vector<quint16> &cubeIndices()
{
    static const std::vector<quint16> indices{0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                              2, 3, 7, 2, 7, 6, 1, 2, 6, 1, 6, 5, 0, 4, 7, 0, 7, 3};
    return indices;
}

/// The cube's mesh (mesh 0) added to `builder`.
inline int addCube(GlbBuilder &builder, int material = -1)
{
    const int positions =
        builder.addAccessor(builder.addView(packed(cubePositions())), 5126, 8, "VEC3");
    const int indices =
        builder.addAccessor(builder.addView(packed(cubeIndices())), 5123, 36, "SCALAR");
    return builder.addMesh(positions, indices, -1, material);
}

/// The cube under one node.
inline QByteArray cubeGlb()
{
    GlbBuilder builder;
    const int mesh = addCube(builder, builder.addMaterial(0.2, 0.4, 0.9));
    builder.addNode({{"mesh", mesh}});
    return builder.glb();
}

/// The cube's mesh under two nodes, one moved by (3, 0, 0), the other scaled by 2.
inline QByteArray twoNodeGlb()
{
    GlbBuilder builder;
    const int mesh = addCube(builder);
    builder.addNode({{"mesh", mesh}, {"translation", boost::json::array{3, 0, 0}}});
    builder.addNode({{"mesh", mesh}, {"scale", boost::json::array{2, 2, 2}}});
    return builder.glb();
}

/// A quantised cube: int16 positions (un-normalised, in units of 1/1000 scaled back by the
/// node) and normalised int8 normals (padded to four bytes).
inline QByteArray quantisedGlb(double scale = 0.001)
{
    GlbBuilder builder;
    std::vector<qint16> positions;
    const std::vector<float> &cube = cubePositions();
    for (std::size_t i = 0; i < 8; ++i) {
        positions.insert(positions.end(),
                         {qint16(cube[3 * i] * 1000), qint16(cube[3 * i + 1] * 1000),
                          qint16(cube[3 * i + 2] * 1000), 0});
    }
    std::vector<qint8> normals;
    for (int i = 0; i < 8; ++i)
        normals.insert(normals.end(), {qint8(-128), 0, 127, 0});
    const int pos = builder.addAccessor(builder.addView(packed(positions), 8), 5122, 8, "VEC3");
    const int nor = builder.addAccessor(builder.addView(packed(normals)), 5120, 8, "VEC3", true);
    const int idx = builder.addAccessor(builder.addView(packed(cubeIndices())), 5123, 36, "SCALAR");
    const int mesh = builder.addMesh(pos, idx, nor);
    builder.addNode({{"mesh", mesh}, {"scale", boost::json::array{scale, scale, scale}}});
    return builder.glb();
}

#if KSAMPLES_ENCODER
/// A vertex stream through the reference encoder.
inline QByteArray encodeVertices(const QByteArray &vertices, std::size_t count, std::size_t size)
{
    QByteArray out(qsizetype(meshopt_encodeVertexBufferBound(count, size)), Qt::Uninitialized);
    out.resize(qsizetype(meshopt_encodeVertexBuffer(reinterpret_cast<unsigned char *>(out.data()),
                                                    std::size_t(out.size()), vertices.constData(),
                                                    count, size)));
    return out;
}

/// A triangle list through the reference encoder, in index codec `version`.
inline QByteArray encodeTriangles(const std::vector<unsigned> &indices, std::size_t vertexCount,
                                  int version = 1)
{
    meshopt_encodeIndexVersion(version);
    QByteArray out(qsizetype(meshopt_encodeIndexBufferBound(indices.size(), vertexCount)),
                   Qt::Uninitialized);
    out.resize(qsizetype(meshopt_encodeIndexBuffer(reinterpret_cast<unsigned char *>(out.data()),
                                                   std::size_t(out.size()), indices.data(),
                                                   indices.size())));
    meshopt_encodeIndexVersion(1);
    return out;
}

/// An index sequence through the reference encoder.
inline QByteArray encodeSequence(const std::vector<unsigned> &indices, std::size_t vertexCount)
{
    QByteArray out(qsizetype(meshopt_encodeIndexSequenceBound(indices.size(), vertexCount)),
                   Qt::Uninitialized);
    out.resize(qsizetype(meshopt_encodeIndexSequence(reinterpret_cast<unsigned char *>(out.data()),
                                                     std::size_t(out.size()), indices.data(),
                                                     indices.size())));
    return out;
}

/// The cube with its positions (stride 12) and indices (32-bit, triangle codec) compressed.
inline QByteArray packedCubeGlb()
{
    GlbBuilder builder;
    const QByteArray vertices = packed(cubePositions());
    const int posView = builder.addPackedView(encodeVertices(vertices, 8, 12), 8, 12, "ATTRIBUTES");
    std::vector<unsigned> triangles(cubeIndices().begin(), cubeIndices().end());
    const int idxView = builder.addPackedView(encodeTriangles(triangles, 8), 36, 4, "TRIANGLES");
    const int pos = builder.addAccessor(posView, 5126, 8, "VEC3");
    const int idx = builder.addAccessor(idxView, 5125, 36, "SCALAR");
    builder.addNode({{"mesh", builder.addMesh(pos, idx)}});
    return builder.glb();
}
#endif

/// A grid of `columns` × `rows` quads (two triangles each) in the z = 0 plane, one unit apart,
/// with 32-bit indices.
inline QByteArray gridGlb(int columns, int rows)
{
    std::vector<float> positions;
    for (int y = 0; y <= rows; ++y) {
        for (int x = 0; x <= columns; ++x)
            positions.insert(positions.end(), {float(x), float(y), 0.0f});
    }
    std::vector<quint32> indices;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            const quint32 a = quint32(y * (columns + 1) + x);
            const quint32 b = a + 1;
            const quint32 c = a + quint32(columns + 1);
            indices.insert(indices.end(), {a, b, c + 1, a, c + 1, c});
        }
    }
    GlbBuilder builder;
    const int vertexCount = (columns + 1) * (rows + 1);
    const int pos =
        builder.addAccessor(builder.addView(packed(positions)), 5126, vertexCount, "VEC3");
    const int idx =
        builder.addAccessor(builder.addView(packed(indices)), 5125, int(indices.size()), "SCALAR");
    builder.addNode({{"mesh", builder.addMesh(pos, idx)}});
    return builder.glb();
}

// ---- Plain triangle meshes (the 3D model viewer's analysis) ----

/// A triangle mesh as the analysis takes it: three floats per vertex, three corners per
/// triangle, no normals.
struct Mesh {
    std::vector<float> positions;
    std::vector<quint32> indices;

    quint32 vertex(double x, double y, double z)
    {
        positions.insert(positions.end(), {float(x), float(y), float(z)});
        return quint32(positions.size() / 3 - 1);
    }
    void triangle(quint32 a, quint32 b, quint32 c) { indices.insert(indices.end(), {a, b, c}); }
    /// Appends `other`, its corners moved past this mesh's vertices.
    void append(const Mesh &other)
    {
        const quint32 base = quint32(positions.size() / 3);
        positions.insert(positions.end(), other.positions.begin(), other.positions.end());
        for (const quint32 index : other.indices)
            indices.push_back(base + index);
    }
    /// Every corner its own vertex (an unindexed triangle soup).
    [[nodiscard]] Mesh unwelded() const
    {
        Mesh out;
        for (const quint32 index : indices) {
            out.positions.insert(out.positions.end(), positions.begin() + 3 * index,
                                 positions.begin() + 3 * index + 3);
            out.indices.push_back(quint32(out.indices.size()));
        }
        return out;
    }
    /// Corners 1 and 2 exchanged in every triangle.
    [[nodiscard]] Mesh flipped() const
    {
        Mesh out = *this;
        for (std::size_t t = 0; t + 2 < out.indices.size(); t += 3)
            std::swap(out.indices[t + 1], out.indices[t + 2]);
        return out;
    }
};

/// The unit cube of `cubePositions`, wound outwards (or, `inwards`, the other way).
inline Mesh cubeMesh(bool inwards = false)
{
    Mesh mesh;
    mesh.positions = cubePositions();
    mesh.indices.assign(cubeIndices().begin(), cubeIndices().end());
    return inwards ? mesh.flipped() : mesh;
}

inline constexpr double kSamplePi = 3.14159265358979323846;

/// A cylinder around the z axis from z 0 to `height`, of `segments` flat facets, with its two
/// end caps as fans from their centres; wound outwards.
inline Mesh cappedCylinder(int segments, double radius, double height)
{
    Mesh mesh;
    std::vector<quint32> bottom, top;
    for (int k = 0; k < segments; ++k) {
        const double angle = 2 * kSamplePi * k / segments;
        bottom.push_back(mesh.vertex(radius * std::cos(angle), radius * std::sin(angle), 0));
        top.push_back(mesh.vertex(radius * std::cos(angle), radius * std::sin(angle), height));
    }
    const quint32 bottomCentre = mesh.vertex(0, 0, 0);
    const quint32 topCentre = mesh.vertex(0, 0, height);
    for (int k = 0; k < segments; ++k) {
        const int n = (k + 1) % segments;
        mesh.triangle(bottom[k], bottom[n], top[n]);
        mesh.triangle(bottom[k], top[n], top[k]);
        mesh.triangle(topCentre, top[k], top[n]);
        mesh.triangle(bottomCentre, bottom[n], bottom[k]);
    }
    return mesh;
}

/// The wall of a bore around the z axis from z 0 to `height`: `segments` facets over
/// `sweepDegrees` from the +x axis, facing the axis (as the wall of a hole in a solid does).
inline Mesh boreWall(int segments, double sweepDegrees, double radius, double height)
{
    Mesh mesh;
    const bool full = sweepDegrees >= 360;
    const int columns = full ? segments : segments + 1;
    std::vector<quint32> bottom, top;
    for (int k = 0; k < columns; ++k) {
        const double angle = sweepDegrees * kSamplePi / 180 * k / segments;
        bottom.push_back(mesh.vertex(radius * std::cos(angle), radius * std::sin(angle), 0));
        top.push_back(mesh.vertex(radius * std::cos(angle), radius * std::sin(angle), height));
    }
    for (int k = 0; k < segments; ++k) {
        const int n = (k + 1) % columns;
        mesh.triangle(bottom[k], top[n], bottom[n]);
        mesh.triangle(bottom[k], top[k], top[n]);
    }
    return mesh;
}

/// A patch of the sphere of `radius` about the origin, from latitude -45° to 45° and longitude
/// 0° to 90°, in 10° steps; wound outwards.
inline Mesh spherePatch(double radius)
{
    Mesh mesh;
    constexpr int kSteps = 9;
    std::vector<quint32> grid;
    for (int i = 0; i <= kSteps; ++i) {
        const double latitude = (-45.0 + 10.0 * i) * kSamplePi / 180;
        for (int j = 0; j <= kSteps; ++j) {
            const double longitude = 10.0 * j * kSamplePi / 180;
            grid.push_back(mesh.vertex(radius * std::cos(latitude) * std::cos(longitude),
                                       radius * std::cos(latitude) * std::sin(longitude),
                                       radius * std::sin(latitude)));
        }
    }
    const auto at = [&](int i, int j) { return grid[std::size_t(i * (kSteps + 1) + j)]; };
    for (int i = 0; i < kSteps; ++i) {
        for (int j = 0; j < kSteps; ++j) {
            mesh.triangle(at(i, j), at(i, j + 1), at(i + 1, j + 1));
            mesh.triangle(at(i, j), at(i + 1, j + 1), at(i + 1, j));
        }
    }
    return mesh;
}

/// A flat 10 × 10 plate in z 0 with a chamfer facet of width 1 along its x = 10 side, rising at
/// `chamferDegrees`: the facet holds about a tenth of the plate's area.
inline Mesh chamferedPlate(double chamferDegrees)
{
    Mesh mesh;
    const quint32 a = mesh.vertex(0, 0, 0);
    const quint32 b = mesh.vertex(10, 0, 0);
    const quint32 c = mesh.vertex(10, 10, 0);
    const quint32 d = mesh.vertex(0, 10, 0);
    const double rise = std::tan(chamferDegrees * kSamplePi / 180);
    const quint32 e = mesh.vertex(11, 0, rise);
    const quint32 f = mesh.vertex(11, 10, rise);
    mesh.triangle(a, b, c);
    mesh.triangle(a, c, d);
    mesh.triangle(b, e, f);
    mesh.triangle(b, f, c);
    return mesh;
}

/// `count` separate tetrahedra in a row, two units apart.
inline Mesh tetrahedra(int count)
{
    Mesh mesh;
    for (int i = 0; i < count; ++i) {
        const double x = 2.0 * i;
        const quint32 a = mesh.vertex(x, 0, 0);
        const quint32 b = mesh.vertex(x + 1, 0, 0);
        const quint32 c = mesh.vertex(x, 1, 0);
        const quint32 d = mesh.vertex(x, 0, 1);
        mesh.triangle(a, c, b);
        mesh.triangle(a, b, d);
        mesh.triangle(a, d, c);
        mesh.triangle(b, c, d);
    }
    return mesh;
}

/// Three triangles on one edge from (0, 0, 0) to (1, 0, 0), fanned out around it.
inline Mesh threeOnOneEdge()
{
    Mesh mesh;
    const quint32 a = mesh.vertex(0, 0, 0);
    const quint32 b = mesh.vertex(1, 0, 0);
    mesh.triangle(a, b, mesh.vertex(0.5, 1, 0));
    mesh.triangle(b, a, mesh.vertex(0.5, -1, 0.2));
    mesh.triangle(a, b, mesh.vertex(0.5, 0, 1));
    return mesh;
}

/// A flat grid of `columns` × `rows` unit squares (two triangles each) in z 0.
inline Mesh gridMesh(int columns, int rows)
{
    Mesh mesh;
    for (int y = 0; y <= rows; ++y) {
        for (int x = 0; x <= columns; ++x)
            mesh.vertex(x, y, 0);
    }
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            const quint32 a = quint32(y * (columns + 1) + x);
            const quint32 c = a + quint32(columns + 1);
            mesh.triangle(a, a + 1, c + 1);
            mesh.triangle(a, c + 1, c);
        }
    }
    return mesh;
}

/// The grid of 30 × `rows` unit squares with six strips hinged on its far side (y = `rows`), each
/// four units wide, one unit apart, reaching (0, 24, 7) and so rising at about 16°: each strip
/// holds 8 triangles and an area of exactly 100, the grid exactly 30 × `rows`.
inline Mesh stripedGrid(int rows)
{
    Mesh mesh = gridMesh(30, rows);
    const auto onEdge = [&](int x) { return quint32(rows * 31 + x); };
    for (int k = 0; k < 6; ++k) {
        const quint32 top = quint32(mesh.positions.size() / 3);
        for (int x = 0; x <= 4; ++x)
            mesh.vertex(5 * k + x, rows + 24, 7);
        for (int x = 0; x < 4; ++x) {
            const quint32 a = onEdge(5 * k + x);
            mesh.triangle(a, a + 1, top + quint32(x) + 1);
            mesh.triangle(a, top + quint32(x) + 1, top + quint32(x));
        }
    }
    return mesh;
}

/// A plate of `cellsX` × `cellsY` square cells of side 10 and thickness 4, each pierced by a bore
/// of radius 3 with `segments` facets (a multiple of 8; 32 make the bores holes): top and bottom
/// faces and bore walls, 6 × `segments` triangles per cell, each cell with its own vertices
/// (they weld at the cell borders), and the outer rim's walls: a closed solid wound outwards.
/// Grows to any size for the benchmarks.
inline Mesh boredPlate(int cellsX, int cellsY, int segments = 32)
{
    Mesh mesh;
    constexpr double kHalf = 5;
    constexpr double kBore = 3;
    constexpr double kThickness = 4;
    for (int cy = 0; cy < cellsY; ++cy) {
        for (int cx = 0; cx < cellsX; ++cx) {
            const double ox = 10.0 * cx + kHalf;
            const double oy = 10.0 * cy + kHalf;
            const quint32 base = quint32(mesh.positions.size() / 3);
            // Per segment: outer and inner point, bottom and top.
            for (int k = 0; k < segments; ++k) {
                const double angle = 2 * kSamplePi * k / segments;
                const double c = std::cos(angle);
                const double s = std::sin(angle);
                const double reach = kHalf / std::max(std::abs(c), std::abs(s));
                for (const double z : {0.0, kThickness}) {
                    mesh.vertex(ox + reach * c, oy + reach * s, z);
                    mesh.vertex(ox + kBore * c, oy + kBore * s, z);
                }
            }
            const auto outer = [&](int k, int level) {
                return base + quint32(4 * (k % segments) + 2 * level);
            };
            const auto inner = [&](int k, int level) { return outer(k, level) + 1; };
            for (int k = 0; k < segments; ++k) {
                mesh.triangle(outer(k, 1), outer(k + 1, 1), inner(k + 1, 1));
                mesh.triangle(outer(k, 1), inner(k + 1, 1), inner(k, 1));
                mesh.triangle(outer(k, 0), inner(k + 1, 0), outer(k + 1, 0));
                mesh.triangle(outer(k, 0), inner(k, 0), inner(k + 1, 0));
                mesh.triangle(inner(k, 0), inner(k + 1, 1), inner(k + 1, 0));
                mesh.triangle(inner(k, 0), inner(k, 1), inner(k + 1, 1));
                // The outer rim: segment k lies on the cell's right, top, left or bottom side.
                const int side = int((8.0 * (k + 0.5) / segments + 1) / 2) % 4;
                if ((side == 0 && cx == cellsX - 1) || (side == 1 && cy == cellsY - 1) ||
                    (side == 2 && cx == 0) || (side == 3 && cy == 0)) {
                    mesh.triangle(outer(k, 0), outer(k + 1, 0), outer(k + 1, 1));
                    mesh.triangle(outer(k, 0), outer(k + 1, 1), outer(k, 1));
                }
            }
        }
    }
    return mesh;
}

/// A binary STL of `mesh` (its coordinates as they stand), with `header` at the start of the
/// 80-byte header.
inline QByteArray stlBinary(const Mesh &mesh, const QByteArray &header = QByteArray())
{
    QByteArray out(80, '\0');
    std::memcpy(out.data(), header.constData(),
                std::size_t(std::min<qsizetype>(80, header.size())));
    const std::size_t triangles = mesh.indices.size() / 3;
    putWord(out, quint32(triangles));
    for (std::size_t t = 0; t < triangles; ++t) {
        out.append(QByteArray(12, '\0'));
        for (int c = 0; c < 3; ++c) {
            const float *p = mesh.positions.data() + 3 * mesh.indices[3 * t + std::size_t(c)];
            out.append(packed(std::vector<float>{p[0], p[1], p[2]}));
        }
        out.append(QByteArray(2, '\0'));
    }
    return out;
}

/// An ASCII STL of `mesh`.
inline QByteArray stlAscii(const Mesh &mesh)
{
    QByteArray out = "solid sample\n";
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        out += "  facet normal 0 0 0\n    outer loop\n";
        for (std::size_t c = 0; c < 3; ++c) {
            const float *p = mesh.positions.data() + 3 * mesh.indices[t + c];
            out += "      vertex " + QByteArray::number(p[0]) + ' ' + QByteArray::number(p[1]) +
                   ' ' + QByteArray::number(p[2]) + '\n';
        }
        out += "    endloop\n  endfacet\n";
    }
    return out + "endsolid sample\n";
}

/// A Wavefront OBJ of `mesh`: its vertices, then one face line per triangle.
inline QByteArray objText(const Mesh &mesh)
{
    QByteArray out = "# sample\no part\n";
    for (std::size_t v = 0; v + 2 < mesh.positions.size(); v += 3) {
        out += "v " + QByteArray::number(mesh.positions[v]) + ' ' +
               QByteArray::number(mesh.positions[v + 1]) + ' ' +
               QByteArray::number(mesh.positions[v + 2]) + '\n';
    }
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        out += "f " + QByteArray::number(mesh.indices[t] + 1) + ' ' +
               QByteArray::number(mesh.indices[t + 1] + 1) + ' ' +
               QByteArray::number(mesh.indices[t + 2] + 1) + '\n';
    }
    return out;
}

/// The GLB of `builder` as a .gltf file: its binary buffer as a Base64 data URI.
inline QByteArray gltfText(const GlbBuilder &builder)
{
    boost::json::object doc = builder.json;
    if (!builder.bin.isEmpty()) {
        const QByteArray uri = "data:application/octet-stream;base64," + builder.bin.toBase64();
        doc["buffers"] = boost::json::array{
            boost::json::object{{"byteLength", builder.bin.size()}, {"uri", uri.toStdString()}}};
    }
    return QByteArray::fromStdString(boost::json::serialize(doc));
}

/// `meshes` as one node each (named by `names` where given) with 32-bit indices and float
/// positions, in a GLB builder.
inline GlbBuilder meshNodes(const QList<Mesh> &meshes, const QStringList &names = {})
{
    GlbBuilder builder;
    boost::json::array roots;
    for (qsizetype i = 0; i < meshes.size(); ++i) {
        const Mesh &mesh = meshes[i];
        const int pos = builder.addAccessor(builder.addView(packed(mesh.positions)), 5126,
                                            int(mesh.positions.size() / 3), "VEC3");
        const int idx = builder.addAccessor(builder.addView(packed(mesh.indices)), 5125,
                                            int(mesh.indices.size()), "SCALAR");
        boost::json::object node{{"mesh", builder.addMesh(pos, idx)}};
        if (i < names.size())
            node["name"] = names[i].toStdString();
        roots.push_back(builder.addNode(std::move(node)));
    }
    builder.setScene(roots);
    return builder;
}

using CadVec3Sample = std::array<double, 3>;

/// `mesh` stood up: (x, y, z) becomes (x, z, -y) (a turn, so the winding holds), then moved by
/// (dx, dy, dz).
inline Mesh stoodUp(const Mesh &mesh, double dx = 0, double dy = 0, double dz = 0)
{
    Mesh out = mesh;
    for (std::size_t v = 0; v + 2 < out.positions.size(); v += 3) {
        const float y = out.positions[v + 1];
        const float z = out.positions[v + 2];
        out.positions[v] = float(out.positions[v] + dx);
        out.positions[v + 1] = float(z + dy);
        out.positions[v + 2] = float(-y + dz);
    }
    return out;
}

/// A closed box from (x, y, z) of size w × h × d, wound outwards, each side a grid of
/// `tiles` × `tiles` squares (as CAD exports tessellate large faces).
inline Mesh boxMesh(double x, double y, double z, double w, double h, double d, int tiles = 1)
{
    struct Side {
        CadVec3Sample o, u, v;
    };
    const Side sides[] = {{{0, 0, d}, {w, 0, 0}, {0, h, 0}},  {{w, 0, 0}, {-w, 0, 0}, {0, h, 0}},
                          {{w, 0, d}, {0, 0, -d}, {0, h, 0}}, {{0, 0, 0}, {0, 0, d}, {0, h, 0}},
                          {{0, h, d}, {w, 0, 0}, {0, 0, -d}}, {{0, 0, 0}, {w, 0, 0}, {0, 0, d}}};
    Mesh mesh;
    const int n = std::max(1, tiles);
    for (const Side &side : sides) {
        const quint32 base = quint32(mesh.positions.size() / 3);
        for (int j = 0; j <= n; ++j) {
            for (int i = 0; i <= n; ++i) {
                const double a = double(i) / n;
                const double b = double(j) / n;
                mesh.vertex(x + side.o[0] + a * side.u[0] + b * side.v[0],
                            y + side.o[1] + a * side.u[1] + b * side.v[1],
                            z + side.o[2] + a * side.u[2] + b * side.v[2]);
            }
        }
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                const quint32 c = base + quint32(j * (n + 1) + i);
                const quint32 up = c + quint32(n + 1);
                mesh.triangle(c, c + 1, up + 1);
                mesh.triangle(c, up + 1, up);
            }
        }
    }
    return mesh;
}

/// `mesh` scaled by `k` about the origin.
inline Mesh scaledMesh(const Mesh &mesh, double k)
{
    Mesh out = mesh;
    for (float &v : out.positions)
        v = float(v * k);
    return out;
}

/// The inspection bench of the sample library (millimetres, y up): a 1,000 × 500 top 10 thick
/// pierced by 800 bores of Ø15 on a 25 mm grid ("Tampo perfurado", over 150,000 triangles),
/// four legs of Ø40 and 850 high with two stretchers ("Estrutura") and a drawer unit of three
/// drawers ("Gaveteiro"), one named node each.
inline QByteArray benchGlb()
{
    const Mesh top = stoodUp(scaledMesh(boredPlate(40, 20), 2.5), 0, 850, 500);
    Mesh legs;
    for (const auto &[x, z] : {std::pair{40.0, 40.0}, {960.0, 40.0}, {40.0, 460.0}, {960.0, 460.0}})
        legs.append(stoodUp(cappedCylinder(48, 20, 850), x, 0, z));
    legs.append(boxMesh(40, 150, 30, 920, 40, 20, 12));
    legs.append(boxMesh(40, 150, 450, 920, 40, 20, 12));
    Mesh drawers = boxMesh(560, 440, 60, 360, 380, 399, 10);
    drawers.append(boxMesh(575, 710, 460, 330, 100, 6, 6));
    drawers.append(boxMesh(575, 590, 460, 330, 110, 6, 6));
    drawers.append(boxMesh(575, 460, 460, 330, 120, 6, 6));
    return meshNodes({top, legs, drawers},
                     {QStringLiteral("Tampo perfurado"), QStringLiteral("Estrutura"),
                      QStringLiteral("Gaveteiro")})
        .glb();
}

/// A sliding gate's frame, as the conversion service previews portao.step: posts, rails and
/// round bars between them, 2,400 × 1,800.
inline QByteArray gateGlb()
{
    Mesh frame = boxMesh(0, 0, 0, 60, 1800, 60, 12);
    frame.append(boxMesh(2340, 0, 0, 60, 1800, 60, 12));
    Mesh rails = boxMesh(60, 0, 10, 2280, 50, 40, 16);
    rails.append(boxMesh(60, 1750, 10, 2280, 50, 40, 16));
    rails.append(boxMesh(60, 880, 10, 2280, 40, 40, 16));
    Mesh bars;
    for (int i = 1; i < 22; ++i)
        bars.append(stoodUp(cappedCylinder(24, 10, 1700), 60 + i * 103.6, 50, 30));
    return meshNodes({frame, rails, bars}, {QStringLiteral("Colunas"), QStringLiteral("Travessas"),
                                            QStringLiteral("Barras")})
        .glb();
}

/// A motor bracket: an L of two plates with four Ø8.5 bores in its foot (binary STL sample).
inline Mesh motorBracket()
{
    Mesh mesh = stoodUp(boredPlate(4, 1, 32), 0, 0, 10);
    mesh.append(boxMesh(0, 4, 0, 40, 60, 4, 4));
    return mesh;
}

/// A V-belt pulley: a disc with a hub (OBJ sample).
inline Mesh pulley()
{
    Mesh mesh = stoodUp(cappedCylinder(64, 60, 18));
    mesh.append(stoodUp(cappedCylinder(48, 22, 40), 0, -11, 0));
    return mesh;
}

/// The analysis fuzz target's input for `mesh` (at most 255 vertices): a flags byte (bit 0:
/// part ranges follow), the vertex count, the positions as little-endian floats, the ranges
/// (a count and one vertex count byte each) and the corners as little-endian 16-bit numbers.
inline QByteArray cadAnalysisInput(const Mesh &mesh, const std::vector<quint8> &ranges = {})
{
    QByteArray out;
    out.append(char(ranges.empty() ? 0 : 1));
    out.append(char(quint8(mesh.positions.size() / 3)));
    out.append(packed(mesh.positions));
    if (!ranges.empty()) {
        out.append(char(quint8(ranges.size())));
        for (const quint8 count : ranges)
            out.append(char(count));
    }
    std::vector<quint16> corners(mesh.indices.begin(), mesh.indices.end());
    out.append(packed(corners));
    return out;
}

/// A DXF file of an ENTITIES section holding `body` (group code / value lines).
inline QByteArray dxfEntities(const QByteArray &body)
{
    return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
}

/// A bracket plate as a shop drawing has it: an outline with a rounded corner (bulge), two
/// holes, a slot of arcs and lines, a centre mark block inserted at each hole, an ellipse, a
/// spline edge, a title text and a multi-line note, plus a dimension the reader ignores.
inline QByteArray bracketDxf()
{
    return QByteArray(
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
        "0\nSECTION\n2\nBLOCKS\n"
        "0\nBLOCK\n2\nCENTRE_MARK\n10\n0\n20\n0\n"
        "0\nLINE\n10\n-4\n20\n0\n11\n4\n21\n0\n"
        "0\nLINE\n10\n0\n20\n-4\n11\n0\n21\n4\n"
        "0\nENDBLK\n"
        "0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n"
        "0\nLWPOLYLINE\n8\nOUTLINE\n90\n6\n70\n1\n"
        "10\n0\n20\n0\n10\n160\n20\n0\n10\n160\n20\n70\n42\n0.4142135\n"
        "10\n140\n20\n90\n10\n20\n20\n90\n10\n0\n20\n70\n"
        "0\nCIRCLE\n8\nHOLES\n10\n30\n20\n45\n40\n9\n"
        "0\nCIRCLE\n8\nHOLES\n10\n130\n20\n45\n40\n9\n"
        "0\nINSERT\n2\nCENTRE_MARK\n10\n30\n20\n45\n"
        "0\nINSERT\n2\nCENTRE_MARK\n10\n130\n20\n45\n"
        "0\nARC\n10\n65\n20\n20\n40\n6\n50\n90\n51\n270\n"
        "0\nARC\n10\n95\n20\n20\n40\n6\n50\n270\n51\n90\n"
        "0\nLINE\n10\n65\n20\n26\n11\n95\n21\n26\n"
        "0\nLINE\n10\n65\n20\n14\n11\n95\n21\n14\n"
        "0\nELLIPSE\n10\n80\n20\n62\n11\n14\n21\n0\n40\n0.45\n"
        "0\nSPLINE\n11\n20\n21\n90\n11\n60\n21\n98\n11\n100\n21\n98\n11\n140\n21\n90\n"
        "0\nTEXT\n10\n0\n20\n-16\n40\n6\n1\nSUPORTE 42-B  %%c9 x2\n"
        "0\nMTEXT\n10\n0\n20\n-26\n40\n4\n3\nChapa 3 mm, {\\fArial|b0;aço SAE 1020}\n1\n\\Pdobrar "
        "a 90%%d\n"
        "0\nDIMENSION\n10\n0\n20\n-5\n11\n80\n21\n-5\n1\n160\n"
        "0\nENDSEC\n0\nEOF\n");
}

/// Writes DXF group-code lines: the drawing viewer's samples and test fixtures.
class DxfWriter {
public:
    DxfWriter &pair(int code, const QByteArray &value)
    {
        m_out += QByteArray::number(code) + '\n' + value + '\n';
        return *this;
    }
    DxfWriter &pair(int code, double value) { return pair(code, num(value)); }
    static QByteArray num(double value) { return QByteArray::number(value, 'g', 17); }

    DxfWriter &line(double x1, double y1, double x2, double y2)
    {
        return pair(0, "LINE").pair(8, "0").pair(10, x1).pair(20, y1).pair(11, x2).pair(21, y2);
    }
    DxfWriter &circle(double x, double y, double r)
    {
        return pair(0, "CIRCLE").pair(10, x).pair(20, y).pair(40, r);
    }
    DxfWriter &arc(double x, double y, double r, double a0, double a1)
    {
        return pair(0, "ARC").pair(10, x).pair(20, y).pair(40, r).pair(50, a0).pair(51, a1);
    }
    /// An LWPOLYLINE through (x, y, bulge) vertices.
    DxfWriter &lwpoly(const QList<std::array<double, 3>> &vertices, bool closed)
    {
        pair(0, "LWPOLYLINE").pair(90, double(vertices.size())).pair(70, closed ? "1" : "0");
        for (const auto &v : vertices) {
            pair(10, v[0]).pair(20, v[1]);
            if (v[2] != 0)
                pair(42, v[2]);
        }
        return *this;
    }
    /// An old-style POLYLINE with VERTEX entities and SEQEND.
    DxfWriter &polyline(const QList<std::array<double, 3>> &vertices, bool closed)
    {
        pair(0, "POLYLINE").pair(66, "1").pair(70, closed ? "1" : "0");
        for (const auto &v : vertices) {
            pair(0, "VERTEX").pair(10, v[0]).pair(20, v[1]);
            if (v[2] != 0)
                pair(42, v[2]);
        }
        return pair(0, "SEQEND");
    }
    DxfWriter &text(double x, double y, double h, const QByteArray &value)
    {
        return pair(0, "TEXT").pair(10, x).pair(20, y).pair(40, h).pair(1, value);
    }
    DxfWriter &mtext(double x, double y, double h, int attach, const QByteArray &value)
    {
        return pair(0, "MTEXT")
            .pair(10, x)
            .pair(20, y)
            .pair(40, h)
            .pair(71, QByteArray::number(attach))
            .pair(1, value);
    }
    DxfWriter &insert(const QByteArray &block, double x, double y, double sx = 1, double sy = 1,
                      double rotation = 0)
    {
        pair(0, "INSERT").pair(2, block).pair(10, x).pair(20, y);
        if (sx != 1)
            pair(41, sx);
        if (sy != 1)
            pair(42, sy);
        if (rotation != 0)
            pair(50, rotation);
        return *this;
    }
    /// A linear dimension (type 0, rotation `angle`) between two origins, its line through
    /// (dx, dy); `text` is the user text (none when empty).
    DxfWriter &linearDim(double x1, double y1, double x2, double y2, double dx, double dy,
                         double angle = 0, const QByteArray &text = {})
    {
        pair(0, "DIMENSION").pair(70, "32").pair(10, dx).pair(20, dy);
        pair(11, (x1 + x2) / 2).pair(21, dy + 2.5);
        if (!text.isNull())
            pair(1, text);
        pair(13, x1).pair(23, y1).pair(14, x2).pair(24, y2);
        return angle != 0 ? pair(50, angle) : *this;
    }
    /// A diameter (type 3) or radius (type 4) dimension from (cx, cy) to (px, py).
    DxfWriter &radialDim(int type, double cx, double cy, double px, double py,
                         const QByteArray &text = {})
    {
        pair(0, "DIMENSION").pair(70, QByteArray::number(32 + type)).pair(10, cx).pair(20, cy);
        if (!text.isNull())
            pair(1, text);
        return pair(15, px).pair(25, py);
    }
    /// An angular dimension drawn by its block; `radians` below 0 leaves group 42 out.
    DxfWriter &angularDim(const QByteArray &block, double x, double y, double radians,
                          const QByteArray &text = {})
    {
        pair(0, "DIMENSION").pair(70, "34").pair(2, block).pair(10, x).pair(20, y);
        if (radians >= 0)
            pair(42, radians);
        return text.isNull() ? *this : pair(1, text);
    }
    DxfWriter &raw(const QByteArray &lines)
    {
        m_out += lines;
        return *this;
    }
    [[nodiscard]] const QByteArray &body() const { return m_out; }

private:
    QByteArray m_out;
};

/// A block definition (for a BLOCKS section): its name, base point and entity lines.
inline QByteArray dxfBlock(const QByteArray &name, double bx, double by, const QByteArray &body)
{
    return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n" + DxfWriter::num(bx) + "\n20\n" +
           DxfWriter::num(by) + "\n" + body + "0\nENDBLK\n8\n0\n";
}

/// A whole file: optional BLOCKS (already `dxfBlock` texts) and the ENTITIES body.
inline QByteArray dxfFile(const QByteArray &blocks, const QByteArray &entities)
{
    QByteArray out = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n"
                     "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nCUT\n"
                     "0\nLINE\n10\n999\n20\n999\n11\n-999\n21\n-999\n0\nENDTAB\n0\nENDSEC\n";
    if (!blocks.isEmpty())
        out += "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n";
    return out + "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

/// The angular dimension's block: its two arms and its text.
inline QByteArray dxfAngleBlock(const QByteArray &name)
{
    DxfWriter w;
    w.line(0, 0, 20, 0).line(0, 0, 0, 20).arc(0, 0, 15, 0, 90).text(12, 12, 2.5, "90%%d");
    return dxfBlock(name, 0, 0, w.body());
}

/// A column base plate as the shop draws it: 300 × 300 with chamfered corners, four anchor
/// holes, a centre bore, two slots (a plain one along x and one of an old-style polyline with
/// bulges), a filleted notch, a centre mark block inserted at every hole (a base point of its
/// own), its own dimensions of every kind and a title in TEXT and MTEXT.
inline QByteArray basePilarDxf()
{
    DxfWriter mark;
    mark.line(96, 100, 104, 100).line(100, 96, 100, 104);
    DxfWriter anchor;
    anchor.circle(0, 0, 11).insert("MARK", 0, 0, 1.5, 1.5);
    const QByteArray blocks = dxfBlock("MARK", 100, 100, mark.body()) +
                              dxfBlock("ANCHOR", 0, 0, anchor.body()) + dxfAngleBlock("*D1");
    DxfWriter w;
    w.lwpoly({{10, 0, 0},
              {290, 0, 0},
              {300, 10, 0},
              {300, 290, 0},
              {290, 300, 0},
              {10, 300, 0},
              {0, 290, 0},
              {0, 10, 0}},
             true);
    for (const auto &[x, y] :
         QList<std::pair<double, double>>{{40, 40}, {260, 40}, {260, 260}, {40, 260}})
        w.insert("ANCHOR", x, y);
    w.circle(150, 150, 30);
    w.arc(120, 90, 7, 90, 270)
        .arc(180, 90, 7, 270, 90)
        .line(120, 97, 180, 97)
        .line(120, 83, 180, 83);
    w.polyline({{143, 190, 0}, {157, 190, 1}, {157, 230, 0}, {143, 230, 1}}, true);
    w.lwpoly({{120, 300, 0},
              {120, 285, -0.4142135623730951},
              {130, 275, 0},
              {170, 275, 0.4142135623730951},
              {180, 285, 0},
              {180, 300, 0}},
             false);
    w.linearDim(0, 0, 300, 0, 0, -25);
    w.linearDim(300, 0, 300, 300, 325, 0, 90);
    w.linearDim(40, 40, 260, 40, 40, -12, 0, "<> (4x)");
    w.radialDim(3, 150, 150, 171.213, 171.213);
    w.radialDim(4, 180, 90, 187, 90);
    w.angularDim("*D1", 0, 0, 1.5707963267948966);
    w.text(0, -45, 8, "BASE PILAR P-12  CH 19 mm");
    w.mtext(0, -58, 5, 1, "Furos {\\fArial|b1;4x %%c22} \\PA36 \\S1/2; galvanizado");
    return dxfFile(blocks, w.body());
}

/// A guard bracket: an L-shaped plate with a step, filleted inner corner, two holes of one size,
/// a slot at 45°, a 5 × 5 chamfer and a few notes.
inline QByteArray guardBracketDxf()
{
    DxfWriter w;
    w.lwpoly({{0, 0, 0},
              {195, 0, 0},
              {200, 5, 0},
              {200, 60, 0},
              {120, 60, 0},
              {120, 130, 0},
              {0, 130, 0}},
             true);
    w.arc(126, 66, 6, 180, 270);
    w.circle(30, 30, 6.5).circle(170, 30, 6.5).circle(60, 100, 4.25);
    const double c = 0.7071067811865476;
    w.arc(40, 65, 5, 45 + 90, 45 + 270)
        .arc(40 + 15 * c, 65 + 15 * c, 5, 45 + 270, 45 + 90)
        .line(40 - 5 * c, 65 + 5 * c, 40 + 15 * c - 5 * c, 65 + 15 * c + 5 * c)
        .line(40 + 5 * c, 65 - 5 * c, 40 + 15 * c + 5 * c, 65 + 15 * c - 5 * c);
    w.linearDim(0, 0, 200, 0, 0, -20);
    w.text(0, -35, 6, "PROTEÇÃO GUARDA - SUPORTE");
    w.mtext(130, 120, 4, 3, "2x %%c13 PASSANTE\\PChapa 6,35 mm");
    return dxfFile({}, w.body());
}

/// A cut part of work order 42: a flange with a bolt circle of six holes and a bore.
inline QByteArray flangeDxf()
{
    DxfWriter w;
    w.circle(0, 0, 80).circle(0, 0, 25);
    for (int k = 0; k < 6; ++k) {
        const double a = k * 3.14159265358979323846 / 3;
        w.circle(60 * std::cos(a), 60 * std::sin(a), 7);
    }
    w.radialDim(3, 0, 0, 56.5685, 56.5685, "<> EXT");
    w.mtext(0, -95, 6, 8, "FLANGE F-6  6x %%c14");
    return dxfFile({}, w.body());
}

} // namespace ksamples
