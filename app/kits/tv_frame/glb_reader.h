#pragma once

// The frame kit's reader of GLB models and its error (see tv_frame.h).

#include "core/unset_list.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFuture>
#include <QString>

#include <atomic>
#include <boost/json/fwd.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

/// Why a model file could not be read: one code word ("not_glb", "truncated", "meshopt_short",
/// …); the text form is "Vadu3dError: <code>". Thrown by the model reader and the decoders of
/// compressed buffer views; no partial model is ever returned with it.
class Vadu3dError final : public std::runtime_error {
public:
    explicit Vadu3dError(const QString &code)
        : std::runtime_error(("Vadu3dError: " + code).toStdString()), m_code(code)
    {
    }

    [[nodiscard]] QString code() const { return m_code; }

private:
    QString m_code;
};

// The kit's reader of glTF 2.0 models in their one-file GLB form: one flat triangle mesh in
// world space, for the kit's software renderer and the 3D model viewer. Widget-free; a pure
// function of the bytes, run in a one-shot worker.

/// One list of a model: its numbers are left unset by `resize(n)`, for a reader that writes
/// every one of them next.
template <typename T>
using Vadu3dList = KUnsetList<T>;

/// A model read from a GLB file: every mesh instance of the scene, transformed into world
/// space and merged. Vertices are never shared between primitives.
struct Vadu3dModel {
    Vadu3dList<float> positions;       ///< x, y, z per vertex (may hold non-finite values)
    Vadu3dList<float> normals;         ///< unit normal per vertex, zero where none was formed
    Vadu3dList<float> colors;          ///< linear r, g, b in 0..1 per vertex
    Vadu3dList<std::uint32_t> indices; ///< three per triangle, counter-clockwise from the front
    std::array<double, 3> min{};       ///< over the finite positions
    std::array<double, 3> max{};
    Vadu3dList<std::uint8_t> doubleSided; ///< one per triangle

    [[nodiscard]] std::array<double, 3> center() const
    {
        return {(min[0] + max[0]) / 2, (min[1] + max[1]) / 2, (min[2] + max[2]) / 2};
    }
    [[nodiscard]] std::size_t vertexCount() const { return positions.size() / 3; }
    [[nodiscard]] std::size_t triangleCount() const { return indices.size() / 3; }
};

/// Limits of one parse: triangles counted from the accessors, vertices counted the same way
/// (positions and normals read together at most twice that), node visits of the scene walk,
/// the bytes of one decoded compressed view and of all of them. Beyond any of them the parse
/// fails with "too_big" before allocating.
inline constexpr std::uint64_t kVadu3dMaxTriangles = 1'500'000;
inline constexpr std::uint64_t kVadu3dMaxVertices = 4'500'000;
inline constexpr std::uint64_t kVadu3dMaxNodeVisits = 100'000;
/// Primitives met over every mesh instance (an instance of a mesh of n primitives counts n,
/// empty ones included).
inline constexpr std::uint64_t kVadu3dMaxPrimitiveVisits = 1'000'000;
inline constexpr std::uint64_t kVadu3dMaxViewBytes = 256ull << 20;
inline constexpr std::uint64_t kVadu3dMaxDecodedBytes = 1ull << 30;
/// Long edges are split until each is at most this share of the box diagonal (12 levels deep,
/// and no more once the index list holds kVadu3dRefineMaxIndices).
inline constexpr double kVadu3dRefineShare = 0.04;
inline constexpr std::size_t kVadu3dRefineMaxIndices = 4'500'000;

/// Whether long edges are split for per-vertex lighting (the kit's renderer) or kept as stored
/// (for a viewer that lights per pixel, and for counting what a file holds).
enum class Vadu3dEdges { split, keep };

/// Reads a GLB file. Throws `Vadu3dError`: "not_glb", "truncated", "no_json", "too_big",
/// "empty", "index_range", "accessor_range", "external_buffer", the "meshopt_" codes of
/// compressed views, "bad_json" for a JSON chunk that is not UTF-8 JSON holding an object,
/// "unsupported" for Draco-compressed geometry, "cancelled" once `cancel` is set (checked as
/// the parse goes), and "bad_value" for a JSON value of the wrong kind or a number out of its
/// range (a component type outside glTF 2.0's among them).
[[nodiscard]] Vadu3dModel vadu3dParseGlb(const QByteArray &bytes,
                                         Vadu3dEdges edges = Vadu3dEdges::split,
                                         const std::atomic<bool> *cancel = nullptr);

/// The JSON chunk that `vadu3dParseGlb` reads (the last one of type JSON), or nothing when the
/// bytes are no GLB, a chunk runs past the end or none is JSON. A view into `bytes`.
[[nodiscard]] std::optional<QByteArrayView> vadu3dGlbJson(const QByteArray &bytes);

/// The root nodes that `vadu3dParseGlb` walks, in order: the chosen scene's nodes (a negative
/// number as the largest unsigned one, which names no node), else every node without a parent.
/// Throws `Vadu3dError` "bad_value" for a scene or node that is no object.
[[nodiscard]] std::vector<std::uint32_t> vadu3dSceneRoots(const boost::json::object &document);

/// A model read in a worker: the model, or the code it failed with ("too_big" also when memory
/// ran out, "bad_value" for any other failure).
struct Vadu3dOutcome {
    std::shared_ptr<const Vadu3dModel> model;
    QString error;
};

/// Reads `bytes` in a one-shot worker of the global thread pool; any thread. Setting `cancel`
/// ends the read early with "cancelled" and frees the worker.
[[nodiscard]] QFuture<Vadu3dOutcome>
vadu3dParseGlbAsync(QByteArray bytes, std::shared_ptr<const std::atomic<bool>> cancel = {});
