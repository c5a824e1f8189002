// The television kit's readers against other readers of the same formats:
// - a 40 MiB DXF drawing read into a flat drawing (pairs, entities, blocks, flattening) should
//   go at least as fast as dxflib reading its entities into an adapter that keeps nothing;
// - a GLB model of 1,000,000 triangles read into one world-space mesh in at most 1.5 s, next to
//   tinygltf loading the same file (which only copies the binary chunk and builds no mesh) and
//   tinygltf loading it and then copying positions and indices out of its accessors, and
//   that followed by the rest of the model the kit's reader gives (box, colours, normals
//   summed from the faces, sides) formed in plain loops.
// Run with `make bench` (or build/dev/bench/kit_readers).
#include "bench_support.h"
#include "kit_samples.h"

#include "kits/tv_frame/dxf_drawing.h"
#include "kits/tv_frame/tv_frame.h"

#include <QCoreApplication>

#include <array>
#include <cmath>
#include <sstream>
#include <string>

#if __has_include(<dl_dxf.h>)
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#define KIT_BENCH_DXFLIB 1
#endif
#if __has_include(<tiny_gltf.h>)
#include <tiny_gltf.h>
#define KIT_BENCH_TINYGLTF 1
#endif

namespace {

/// The bracket drawing's entities repeated side by side until the file holds 40 MiB.
const QByteArray &bigDxf()
{
    static const QByteArray text = [] {
        const QByteArray sample = ksamples::bracketDxf();
        const qsizetype start = sample.indexOf("2\nENTITIES\n") + 11;
        const qsizetype end = sample.lastIndexOf("0\nENDSEC\n");
        const QByteArray entities = sample.mid(start, end - start);
        QByteArray out = sample.left(start);
        out.reserve(41 << 20);
        while (out.size() < (40 << 20))
            out += entities;
        out += "0\nENDSEC\n0\nEOF\n";
        return out;
    }();
    return text;
}

/// A 708 × 708 grid: 1,002,528 triangles.
const QByteArray &bigGlb()
{
    static const QByteArray bytes = ksamples::gridGlb(708, 708);
    return bytes;
}

void BM_DxfOurs(benchmark::State &state)
{
    const QByteArray &text = bigDxf();
    for (auto _ : state) {
        const VaduDxfDrawing drawing = VaduDxfDrawing::parse(text);
        benchmark::DoNotOptimize(drawing.paths().size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_DxfOurs)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef KIT_BENCH_DXFLIB
void BM_DxfDxflib(benchmark::State &state)
{
    const std::string text = bigDxf().toStdString();
    for (auto _ : state) {
        std::istringstream stream(text);
        DL_CreationAdapter adapter;
        DL_Dxf reader;
        benchmark::DoNotOptimize(reader.in(stream, &adapter));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_DxfDxflib)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

void BM_GlbOurs(benchmark::State &state)
{
    const QByteArray &bytes = bigGlb();
    for (auto _ : state) {
        const Vadu3dModel model = vadu3dParseGlb(bytes);
        benchmark::DoNotOptimize(model.indices.data());
    }
    state.counters["triangles"] = double(vadu3dParseGlb(bytes).triangleCount());
}
BENCHMARK(BM_GlbOurs)->Unit(benchmark::kMillisecond)->Iterations(5);

#ifdef KIT_BENCH_TINYGLTF
void BM_GlbTinygltf(benchmark::State &state)
{
    const QByteArray &bytes = bigGlb();
    for (auto _ : state) {
        tinygltf::TinyGLTF loader;
        tinygltf::Model model;
        std::string error;
        std::string warning;
        benchmark::DoNotOptimize(loader.LoadBinaryFromMemory(
            &model, &error, &warning, reinterpret_cast<const unsigned char *>(bytes.constData()),
            unsigned(bytes.size())));
    }
}
BENCHMARK(BM_GlbTinygltf)->Unit(benchmark::kMillisecond)->Iterations(5);

/// tinygltf loading `bytes`, then the positions and indices copied out of its accessors (as
/// BM_GlbTinygltfMesh does), for the check that both readers give the same model.
void tinygltfMesh(const QByteArray &bytes, std::vector<float> &positions,
                  std::vector<std::uint32_t> &indices)
{
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error;
    std::string warning;
    loader.LoadBinaryFromMemory(&model, &error, &warning,
                                reinterpret_cast<const unsigned char *>(bytes.constData()),
                                unsigned(bytes.size()));
    for (const tinygltf::Mesh &mesh : model.meshes) {
        for (const tinygltf::Primitive &primitive : mesh.primitives) {
            const tinygltf::Accessor &pos =
                model.accessors[std::size_t(primitive.attributes.at("POSITION"))];
            const tinygltf::BufferView &posView = model.bufferViews[std::size_t(pos.bufferView)];
            const auto *floats = reinterpret_cast<const float *>(
                model.buffers[std::size_t(posView.buffer)].data.data() + posView.byteOffset +
                pos.byteOffset);
            positions.assign(floats, floats + 3 * pos.count);
            const tinygltf::Accessor &idx = model.accessors[std::size_t(primitive.indices)];
            const tinygltf::BufferView &idxView = model.bufferViews[std::size_t(idx.bufferView)];
            const auto *words = reinterpret_cast<const std::uint32_t *>(
                model.buffers[std::size_t(idxView.buffer)].data.data() + idxView.byteOffset +
                idx.byteOffset);
            indices.assign(words, words + idx.count);
        }
    }
}

void BM_GlbTinygltfMesh(benchmark::State &state)
{
    const QByteArray &bytes = bigGlb();
    for (auto _ : state) {
        tinygltf::TinyGLTF loader;
        tinygltf::Model model;
        std::string error;
        std::string warning;
        loader.LoadBinaryFromMemory(&model, &error, &warning,
                                    reinterpret_cast<const unsigned char *>(bytes.constData()),
                                    unsigned(bytes.size()));
        std::vector<float> positions;
        std::vector<std::uint32_t> indices;
        for (const tinygltf::Mesh &mesh : model.meshes) {
            for (const tinygltf::Primitive &primitive : mesh.primitives) {
                const tinygltf::Accessor &pos =
                    model.accessors[std::size_t(primitive.attributes.at("POSITION"))];
                const tinygltf::BufferView &posView =
                    model.bufferViews[std::size_t(pos.bufferView)];
                const auto *floats = reinterpret_cast<const float *>(
                    model.buffers[std::size_t(posView.buffer)].data.data() + posView.byteOffset +
                    pos.byteOffset);
                positions.assign(floats, floats + 3 * pos.count);
                const tinygltf::Accessor &idx = model.accessors[std::size_t(primitive.indices)];
                const tinygltf::BufferView &idxView =
                    model.bufferViews[std::size_t(idx.bufferView)];
                const auto *words = reinterpret_cast<const std::uint32_t *>(
                    model.buffers[std::size_t(idxView.buffer)].data.data() + idxView.byteOffset +
                    idx.byteOffset);
                indices.assign(words, words + idx.count);
            }
        }
        benchmark::DoNotOptimize(indices.data());
    }
    // Both readers give the same model: the file's positions and indices (the grid lies in
    // world space as stored and has no edge long enough to split).
    std::vector<float> positions;
    std::vector<std::uint32_t> indices;
    tinygltfMesh(bytes, positions, indices);
    const Vadu3dModel ours = vadu3dParseGlb(bytes);
    if (ours.positions != positions || ours.indices != indices)
        state.SkipWithError("the readers disagree on the positions or indices");
}
BENCHMARK(BM_GlbTinygltfMesh)->Unit(benchmark::kMillisecond)->Iterations(5);

/// The rest of the model the kit's reader gives, formed in plain loops from tinygltf's
/// positions and indices: the box, a colour per vertex (the default grey: the grid has no
/// material), each vertex's normal as the sum of its faces (cross product in double, made
/// float, added in triangle order) made unit in double, and a side flag per triangle.
struct PlainModel {
    std::vector<float> normals;
    std::vector<float> colors;
    std::vector<std::uint8_t> doubleSided;
    std::array<double, 3> min{};
    std::array<double, 3> max{};
};

PlainModel plainModel(const std::vector<float> &positions,
                      const std::vector<std::uint32_t> &indices)
{
    PlainModel out;
    const std::size_t n = positions.size() / 3;
    out.min = {INFINITY, INFINITY, INFINITY};
    out.max = {-INFINITY, -INFINITY, -INFINITY};
    for (std::size_t i = 0; i < n; ++i) {
        for (int j = 0; j < 3; ++j) {
            out.min[j] = std::min(out.min[j], double(positions[3 * i + j]));
            out.max[j] = std::max(out.max[j], double(positions[3 * i + j]));
        }
    }
    out.colors.resize(3 * n, 0.8f);
    out.normals.assign(3 * n, 0.0f);
    for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
        const float *a = positions.data() + 3 * std::size_t(indices[k]);
        const float *b = positions.data() + 3 * std::size_t(indices[k + 1]);
        const float *c = positions.data() + 3 * std::size_t(indices[k + 2]);
        const double e1[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
        const double e2[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
        const float face[3] = {float(e1[1] * e2[2] - e1[2] * e2[1]),
                               float(e1[2] * e2[0] - e1[0] * e2[2]),
                               float(e1[0] * e2[1] - e1[1] * e2[0])};
        for (int corner = 0; corner < 3; ++corner) {
            float *sum = out.normals.data() + 3 * std::size_t(indices[k + std::size_t(corner)]);
            sum[0] += face[0];
            sum[1] += face[1];
            sum[2] += face[2];
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        float *v = out.normals.data() + 3 * i;
        const double len =
            std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
        if (len > 1e-20) {
            for (int j = 0; j < 3; ++j)
                v[j] = float(v[j] / len);
        }
    }
    out.doubleSided.assign(indices.size() / 3, 0);
    return out;
}

// tinygltf's load and copies as above, then the rest of the model formed plainly: the same
// lists the kit's reader hands over, for a comparison that gives what it gives.
void BM_GlbTinygltfModel(benchmark::State &state)
{
    const QByteArray &bytes = bigGlb();
    for (auto _ : state) {
        std::vector<float> positions;
        std::vector<std::uint32_t> indices;
        tinygltfMesh(bytes, positions, indices);
        const PlainModel rest = plainModel(positions, indices);
        benchmark::DoNotOptimize(rest.normals.data());
        benchmark::DoNotOptimize(indices.data());
    }
    std::vector<float> positions;
    std::vector<std::uint32_t> indices;
    tinygltfMesh(bytes, positions, indices);
    const PlainModel rest = plainModel(positions, indices);
    const Vadu3dModel ours = vadu3dParseGlb(bytes);
    if (ours.positions != positions || ours.indices != indices || ours.normals != rest.normals ||
        ours.colors != rest.colors || ours.doubleSided != rest.doubleSided ||
        ours.min != rest.min || ours.max != rest.max)
        state.SkipWithError("the plain model is not the kit reader's model");
}
BENCHMARK(BM_GlbTinygltfModel)->Unit(benchmark::kMillisecond)->Iterations(5);
#endif

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
