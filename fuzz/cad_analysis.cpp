// The 3D model analysis over small meshes: a flags byte (bit 0: part ranges follow), the vertex
// count, that many positions as little-endian floats, the ranges (a count, then one vertex count
// byte each) and the corners as little-endian 16-bit numbers (taken modulo the vertex count plus
// one, so that a corner beyond the vertices still turns up now and then). The analysis either
// fails with a named error or gives a model whose numbers all point inside it.
#include "viewers/cad3d/cad_mesh.h"

#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void checkModel(const CadModel &model, bool reduced)
{
    const std::size_t vertices = model.positions.size() / 3;
    const std::size_t triangles = model.indices.size() / 3;
    const std::size_t parts = model.parts ? model.parts->size() : 0;
    if (parts == 0 || model.normals.size() != model.positions.size() ||
        model.triFace.size() != triangles || model.triPart.size() != triangles ||
        model.vertPart.size() != vertices || model.edges.size() != 4 * model.edgeKinds.size())
        __builtin_trap();
    for (const uint32_t index : model.indices) {
        if (index >= vertices)
            __builtin_trap();
    }
    for (std::size_t t = 0; t < triangles; ++t) {
        const int32_t face = model.triFace[t];
        if (reduced ? face != -1 : (face < 0 || std::size_t(face) >= model.faces.size()))
            __builtin_trap();
        if (model.triPart[t] < 0 || std::size_t(model.triPart[t]) >= parts)
            __builtin_trap();
    }
    for (const int32_t part : model.vertPart) {
        if (part < 0 || std::size_t(part) >= parts)
            __builtin_trap();
    }
    for (std::size_t f = 0; f < model.faces.size(); ++f) {
        const CadFace &face = model.faces[f];
        if (face.id != int(f) || face.part < 0 || std::size_t(face.part) >= parts)
            __builtin_trap();
    }
    for (std::size_t e = 0; e < model.edges.size(); e += 4) {
        if (std::size_t(model.edges[e]) >= vertices ||
            std::size_t(model.edges[e + 1]) >= vertices ||
            std::size_t(model.edges[e + 2]) >= triangles ||
            (model.edges[e + 3] != -1 && std::size_t(model.edges[e + 3]) >= triangles))
            __builtin_trap();
    }
    if (model.lod)
        checkModel(*model.lod, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const bool withRanges = data[0] & 1;
    const std::size_t vertices = data[1];
    std::size_t at = 2;
    if (size < at + vertices * 12)
        return 0;
    KUnsetList<float> positions(vertices * 3); // every number written below
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const uint32_t bits = qFromLittleEndian<uint32_t>(data + at + 4 * i);
        std::memcpy(&positions[i], &bits, 4);
    }
    at += vertices * 12;
    std::optional<std::vector<CadPartRange>> ranges;
    int rangeVertices = 0;
    if (withRanges && at < size) {
        const std::size_t count = std::min<std::size_t>(data[at++], 16);
        ranges.emplace();
        for (std::size_t i = 0; i < count && at < size; ++i) {
            ranges->push_back({QStringLiteral("p%1").arg(i), int(data[at])});
            rangeVertices += data[at++];
        }
    }
    KUnsetList<uint32_t> indices;
    for (; at + 1 < size; at += 2)
        indices.push_back(qFromLittleEndian<uint16_t>(data + at) % uint32_t(vertices + 1));
    KUnsetList<float> normals(positions.size(), 0.0f);
    try {
        checkModel(analyzeCadMesh(std::move(positions), std::move(normals), std::move(indices),
                                  rangeVertices, ranges),
                   false);
    } catch (const CadModelError &error) {
        if (error.code().isEmpty())
            __builtin_trap();
    }
    return 0;
}
