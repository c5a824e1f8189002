#pragma once

// The analysed 3D model that every part of the model viewer reads, and the analysis that builds
// it from a plain triangle mesh: welding, neighbours, parts, winding, flat regions grown into
// recognised faces (planes, cylinders, holes, curved surfaces), feature and soft edges, filled
// vertex normals and, for large meshes, a reduced copy drawn while the view moves.
//
// Everything here is a pure function of its arguments and runs on the one worker that reads the
// model file; the finished model is handed to the UI thread whole (as a shared pointer to const)
// and never changed afterwards, so any number of readers may share it.

#include "core/unset_list.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

using CadVec3 = std::array<double, 3>;

/// What a face of the model was recognised as.
enum class CadFaceKind { plane, cylinder, hole, curved };

/// How the renderer draws a model.
enum class CadRenderMode { shaded, wire, xray, drawing };

/// "CadFaceKind.hole" and the like.
[[nodiscard]] QString cadFaceKindText(CadFaceKind kind);
/// "CadRenderMode.xray" and the like.
[[nodiscard]] QString cadRenderModeText(CadRenderMode mode);

/// One part of a model: the name of its part range (or empty) and the box of its triangles'
/// corners ((0, 0, 0) twice for a part without triangles).
struct CadPart {
    QString name;
    CadVec3 min{0, 0, 0};
    CadVec3 max{0, 0, 0};

    [[nodiscard]] CadVec3 size() const
    {
        return {max[0] - min[0], max[1] - min[1], max[2] - min[2]};
    }
    friend bool operator==(const CadPart &, const CadPart &) = default;
};

/// One recognised face. Planes carry `d` (normal · p = d); cylinders and holes their axis,
/// centre halfway along their extent, radius and length; the other fields keep their defaults.
struct CadFace {
    int id = 0;
    int part = 0;
    CadFaceKind kind = CadFaceKind::curved;
    double area = 0;
    CadVec3 normal{0, 0, 0};
    CadVec3 centroid{0, 0, 0};
    double d = 0;
    CadVec3 axis{0, 1, 0};
    CadVec3 center{0, 0, 0};
    double radius = 0;
    double length = 0;

    friend bool operator==(const CadFace &, const CadFace &) = default;
};

/// A named run of leading vertices that forms one part.
struct CadPartRange {
    QString name;
    int vertexCount = 0;
};

/// The analysed model: flat arrays indexed by vertex and triangle (-1 for "none"). `lod`, when
/// present, is the reduced copy; it shares this model's very `parts`, `min` and `max`.
/// Positions, normals and corners are the GLB reader's own list type, so that its lists move in
/// whole; so are the per-triangle and per-vertex numbers (`resize(n)` on any of them leaves the
/// new numbers unset, so that the threads that write a list are the first to touch its memory).
class CadModel final {
public:
    KUnsetList<float> positions;  ///< x, y, z per vertex
    KUnsetList<float> normals;    ///< per vertex; zero ones filled from their triangles
    KUnsetList<uint32_t> indices; ///< three per triangle, wound outwards per part
    KUnsetList<int32_t> triFace;  ///< face per triangle (-1 in a reduced copy)
    KUnsetList<int32_t> triPart;  ///< part per triangle
    KUnsetList<int32_t> vertPart; ///< part per vertex (0 when nothing gives it one)
    std::vector<CadFace> faces;   ///< the face at index i has id i
    std::shared_ptr<const std::vector<CadPart>> parts;
    std::vector<int32_t> edges;     ///< a, b, triangle, triangle across (or -1), per edge
    std::vector<uint8_t> edgeKinds; ///< 1 feature, 0 soft, per edge
    std::shared_ptr<const CadVec3> min;
    std::shared_ptr<const CadVec3> max;
    std::shared_ptr<const CadModel> lod;

    [[nodiscard]] int vertexCount() const { return int(positions.size() / 3); }
    [[nodiscard]] int triangleCount() const { return int(indices.size() / 3); }
    [[nodiscard]] int edgeCount() const { return int(edges.size() / 4); }
    [[nodiscard]] CadVec3 center() const;
    [[nodiscard]] CadVec3 size() const;
    /// Half the box diagonal, never below 1e-6.
    [[nodiscard]] double radius() const;
};

/// The failure of the analysis: "empty" (no complete triangle), "not_finite" (a coordinate that
/// is not a finite number), "index_range" (a corner beyond the vertices); of a file's read
/// (`cadModelFromGlb`) also "degenerate" (no triangle with an area: nothing to show).
class CadModelError final : public std::runtime_error {
public:
    explicit CadModelError(const QString &code)
        : std::runtime_error(("CadModelError: " + code).toStdString()), m_code(code)
    {
    }

    [[nodiscard]] QString code() const { return m_code; }

private:
    QString m_code;
};

/// Whether no triangle of the mesh has an area (all its points at one place, or every triangle
/// on a line): nothing of it would show. Without `indices` every three vertices make a
/// triangle; corners beyond the vertices are not looked at. Ends at the first triangle with an
/// area. Pure; any thread.
[[nodiscard]] bool cadMeshDegenerate(std::span<const float> positions,
                                     std::span<const uint32_t> indices = {});

/// A mesh read and checked, ready to be drawn shaded before its analysis: `model` holds its
/// lists (vertex normals that were zero filled from their first triangle with one, as wound in
/// the file), its box and one part of that box; every triangle is part 0 and face -1, and there
/// are no faces, edges or reduced copy. `filled` has a bit per vertex whose normal was filled.
struct CadReadMesh {
    std::shared_ptr<CadModel> model;
    std::vector<uint64_t> filled;
    int rangeVertexCount = 0;
    std::optional<std::vector<CadPartRange>> ranges;
};

/// What the analysis of a read mesh adds: everything the finished model has beyond the read
/// lists, with its own indices and normals only where parts turned inside out were turned back.
struct CadAnalysis {
    std::optional<KUnsetList<uint32_t>> indices;
    std::optional<KUnsetList<float>> normals;
    KUnsetList<int32_t> triFace;
    /// Empty when every triangle is in part 0: the read model's list is the part list then.
    KUnsetList<int32_t> triPart;
    KUnsetList<int32_t> vertPart;
    std::vector<CadFace> faces;
    std::shared_ptr<const std::vector<CadPart>> parts;
    std::vector<int32_t> edges;
    std::vector<uint8_t> edgeKinds;
    std::shared_ptr<const CadModel> lod;
};

/// The checks and the shaded-ready lists of `analyzeCadMesh`, taking the arrays over. Throws
/// `CadModelError` ("too_big", "empty", "index_range", "not_finite").
[[nodiscard]] CadReadMesh cadReadMesh(KUnsetList<float> positions, KUnsetList<float> normals,
                                      KUnsetList<uint32_t> indices, int rangeVertexCount,
                                      std::optional<std::vector<CadPartRange>> ranges);
/// The analysis of a read mesh. Only reads it, so the read model may be drawn meanwhile on
/// another thread.
[[nodiscard]] CadAnalysis cadAnalyzeRead(const CadReadMesh &read);
/// The finished model: the read model's lists handed over (it is left without them) with the
/// analysis. Whoever drew the read model lets it go for the finished one.
[[nodiscard]] CadModel cadFinishModel(CadModel &read, CadAnalysis analysis);

/// Analyses a triangle mesh into a model (`cadReadMesh`, `cadAnalyzeRead`, `cadFinishModel`). The
/// arrays are taken over (the winding of inside-out parts is reversed in `indices` itself);
/// `normals` should match `positions` in length (zero vectors where the file has none).
/// `rangeVertexCount` is how many leading vertices `ranges` cover (below 1 or beyond the vertices:
/// all of them). Throws `CadModelError`.
[[nodiscard]] CadModel analyzeCadMesh(KUnsetList<float> positions, KUnsetList<float> normals,
                                      KUnsetList<uint32_t> indices, int rangeVertexCount,
                                      const std::optional<std::vector<CadPartRange>> &ranges);

/// The part ranges of a GLB: one (name, vertex count) per visit of a node with a mesh, in the
/// reader's walk order, so that consecutive ranges cover the reader's vertices from vertex 0 on.
/// Nothing when the file cannot be read for them.
[[nodiscard]] std::optional<std::vector<CadPartRange>> cadGlbPartRanges(const QByteArray &bytes);

/// Reads a GLB (with the file's own triangles) for its analysis: `cadModelFromGlb` up to the
/// analysis.
[[nodiscard]] CadReadMesh cadReadGlb(const QByteArray &bytes, bool metres);

/// Reads a GLB (with the file's own triangles) and analyses it. `metres` tells that the file
/// came as glTF, so that a model under 20 units is scaled to millimetres. A file without a
/// triangle of any area is refused before the analysis ("degenerate"). Throws `Vadu3dError`
/// and `CadModelError`.
[[nodiscard]] CadModel cadModelFromGlb(const QByteArray &bytes, bool metres);

/// Triangle counts above which the edges are left out and a reduced copy is built.
constexpr int kCadEdgeTriangleLimit = 400000;
constexpr int kCadLodTriangleLimit = 150000;

/// The analysis' routines, public for their tests and benchmarks.
namespace cad_detail {

/// Per-triangle geometry of the analysis: unit normals (zero for degenerate triangles),
/// areas and centroids, as 32-bit floats (lists whose `resize(n)` leaves the numbers unset, so
/// that the threads that write them are the first to touch their memory).
struct TriangleGeometry {
    KUnsetList<float> normals;
    KUnsetList<float> areas;
    KUnsetList<float> centroids;
};

/// The geometry of every triangle (corners within the positions).
[[nodiscard]] TriangleGeometry fillNormals(std::span<const float> positions,
                                           std::span<const uint32_t> indices);

/// Recognises one face from its triangles (ascending numbers).
[[nodiscard]] CadFace classify(int faceId, std::span<const int32_t> triangles,
                               std::span<const float> positions, std::span<const uint32_t> indices,
                               const TriangleGeometry &geometry, std::span<const int32_t> triPart,
                               int rangeVertexCount);

/// Eigenvalues and eigenvectors (column i belongs to value i) of a symmetric 3 × 3 matrix.
struct Eigen3 {
    std::array<double, 3> values;
    std::array<double, 9> vectors;
};
[[nodiscard]] Eigen3 jacobi3(const std::array<double, 9> &matrix);

/// The algebraic circle fit about the given means: centre x, centre y, radius.
[[nodiscard]] std::optional<std::array<double, 3>>
kasa(std::span<const double> xs, std::span<const double> ys, double meanX, double meanY);

/// Cramer's rule; nothing for a singular matrix.
[[nodiscard]] std::optional<std::array<double, 3>> solve3(const std::array<double, 9> &matrix,
                                                          const std::array<double, 3> &rhs);

/// Runs `work(from, to)` over `count` independent items in even ranges, on up to four threads
/// for a large count (the calling one among them), and returns when all are done. An error
/// that the work throws in a range ends that range only: once all are done, the first one (in
/// the order of the ranges) is thrown to the caller.
void shareOut(std::size_t count, const std::function<void(std::size_t, std::size_t)> &work);

/// The reduced copy by vertex clustering on a grid of 97 cells per axis, per part.
[[nodiscard]] CadModel lod(const KUnsetList<float> &positions, const KUnsetList<float> &normals,
                           const KUnsetList<uint32_t> &indices, const KUnsetList<int32_t> &triPart,
                           const KUnsetList<int32_t> &vertPart,
                           const std::shared_ptr<const std::vector<CadPart>> &parts,
                           const std::shared_ptr<const CadVec3> &min,
                           const std::shared_ptr<const CadVec3> &max);

/// The weld number of every vertex (numbered in order of first appearance) and their count:
/// vertices weld when they quantise to the same cell of a millionth of the box diagonal.
struct Weld {
    KUnsetList<int32_t> ids;
    int count = 0;
};
[[nodiscard]] Weld weld(std::span<const float> positions, const CadVec3 &min, const CadVec3 &max);

} // namespace cad_detail
