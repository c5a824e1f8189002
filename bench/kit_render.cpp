// The television kit's software renderer: whole frames (projection, lighting, culling, depth
// order, filling and the contact shadow) of a 1280 × 720 picture.
// - a 200,000-triangle model should take at most 33 ms a frame, a 1,500,000-triangle one at
//   most 200 ms; a frame allocates nothing beyond the renderer's own lists;
// - the 4096-bucket counting sort should be at least 5 times as fast as std::stable_sort of
//   the same keys.
// Run with `make bench` (or build/dev/bench/kit_render).
#include "bench_support.h"

#include "kits/tv_frame/tv_frame.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace {

/// A torus of `rings` × `segments` quads (two triangles each), shaded by its own normals, in
/// colours that change around the ring.
std::shared_ptr<const Vadu3dModel> torus(int rings, int segments)
{
    auto model = std::make_shared<Vadu3dModel>();
    const double big = 1.0;
    const double small = 0.35;
    for (int i = 0; i <= rings; ++i) {
        const double u = 2 * std::numbers::pi * i / rings;
        for (int j = 0; j <= segments; ++j) {
            const double v = 2 * std::numbers::pi * j / segments;
            const double nx = std::cos(v) * std::cos(u);
            const double ny = std::sin(v);
            const double nz = std::cos(v) * std::sin(u);
            model->positions.insert(model->positions.end(),
                                    {float(big * std::cos(u) + small * nx), float(small * ny),
                                     float(big * std::sin(u) + small * nz)});
            model->normals.insert(model->normals.end(), {float(nx), float(ny), float(nz)});
            model->colors.insert(model->colors.end(), {float(0.3 + 0.3 * std::cos(u)), 0.45f,
                                                       float(0.6 + 0.3 * std::sin(u))});
        }
    }
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            const auto a = std::uint32_t(i * (segments + 1) + j);
            const auto b = std::uint32_t((i + 1) * (segments + 1) + j);
            model->indices.insert(model->indices.end(), {a, a + 1, b + 1, a, b + 1, b});
            model->doubleSided.insert(model->doubleSided.end(), {0, 0});
        }
    }
    model->min = {-big - small, -small, -big - small};
    model->max = {big + small, small, big + small};
    return model;
}

void renderFrames(benchmark::State &state, int rings, int segments)
{
    Vadu3dRenderer renderer(torus(rings, segments));
    QImage picture(1280, 720, QImage::Format_ARGB32_Premultiplied);
    double theta = -35;
    for (auto _ : state) {
        picture.fill(0xFFF1F5F9);
        QPainter painter(&picture);
        renderer.paint(painter, QSizeF(1280, 720), Vadu3dCamera{theta, 62, 1});
        theta += 3;
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.counters["triangles"] = double(renderer.model().triangleCount());
}

void BM_Frame200k(benchmark::State &state)
{
    renderFrames(state, 500, 200);
}
BENCHMARK(BM_Frame200k)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Frame1500k(benchmark::State &state)
{
    renderFrames(state, 1000, 750);
}
BENCHMARK(BM_Frame1500k)->Unit(benchmark::kMillisecond)->Iterations(5);

struct SortInput {
    std::vector<std::uint16_t> keys;
    std::vector<std::uint32_t> order;
};

const SortInput &sortInput()
{
    static const SortInput input = [] {
        SortInput out;
        std::mt19937 random(11);
        std::normal_distribution<double> depth(2048, 600);
        for (std::uint32_t i = 0; i < 1'500'000; ++i) {
            out.keys.push_back(std::uint16_t(std::clamp(depth(random), 0.0, 4095.0)));
            out.order.push_back(i);
        }
        return out;
    }();
    return input;
}

void BM_CountingSort(benchmark::State &state)
{
    const SortInput &input = sortInput();
    std::vector<std::uint32_t> hist(4097), out(input.keys.size());
    for (auto _ : state) {
        Vadu3dRenderer::countingSort(input.keys.data(), input.order.data(), input.keys.size(),
                                     hist.data(), out.data());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_CountingSort)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StableSort(benchmark::State &state)
{
    const SortInput &input = sortInput();
    std::vector<std::uint32_t> out(input.keys.size());
    for (auto _ : state) {
        out = input.order;
        std::stable_sort(out.begin(), out.end(), [&](std::uint32_t a, std::uint32_t b) {
            return input.keys[a] > input.keys[b];
        });
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_StableSort)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
