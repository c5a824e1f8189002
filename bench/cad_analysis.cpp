// The 3D model analysis on one core, as ratios within one run:
// - a welded bored plate of about 1,000,000 triangles against the same plate at about 100,000
//   (near-linear growth: within 11× for ten times the triangles);
// - an unindexed soup of 1,500,000 triangles (4,500,000 vertices) against its first 150,000;
// - the weld step against meshoptimizer's vertex remap over the same positions;
// - the process' peak resident memory after the big cases, as the counter peak_mb.
// Run with `make bench BENCH=cad_analysis`.
#include "bench_support.h"
#include "kit_samples.h"

#include "viewers/cad3d/cad_mesh.h"

#include <QCoreApplication>

#include <meshoptimizer.h>

#include <malloc.h>
#include <sys/resource.h>

namespace {

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

/// 23 × 23 cells: 101,568 triangles.
const ksamples::Mesh &plate100k()
{
    static const ksamples::Mesh mesh = ksamples::boredPlate(23, 23);
    return mesh;
}

/// 72 × 72 cells: 995,328 triangles.
const ksamples::Mesh &plate1m()
{
    static const ksamples::Mesh mesh = ksamples::boredPlate(72, 72);
    return mesh;
}

/// The first `triangles` triangles of a large plate, every corner its own vertex.
ksamples::Mesh soup(std::size_t triangles)
{
    ksamples::Mesh mesh = ksamples::boredPlate(89, 89);
    mesh.indices.resize(triangles * 3);
    return mesh.unwelded();
}

const ksamples::Mesh &soup150k()
{
    static const ksamples::Mesh mesh = soup(150000);
    return mesh;
}

const ksamples::Mesh &soup1500k()
{
    static const ksamples::Mesh mesh = soup(1500000);
    return mesh;
}

void analyse(benchmark::State &state, const ksamples::Mesh &mesh)
{
    // One untimed run first, so that every timed run finds the heap as the previous one left it.
    {
        const CadModel model = analyzeCadMesh(kUnsetListOf(mesh.positions),
                                              KUnsetList<float>(mesh.positions.size(), 0.0f),
                                              kUnsetListOf(mesh.indices), 0, std::nullopt);
        benchmark::DoNotOptimize(model.faces.data());
    }
    for (auto _ : state) {
        state.PauseTiming();
        KUnsetList<float> positions = kUnsetListOf(mesh.positions);
        KUnsetList<float> normals(mesh.positions.size(), 0.0f);
        KUnsetList<uint32_t> indices = kUnsetListOf(mesh.indices);
        state.ResumeTiming();
        const CadModel model = analyzeCadMesh(std::move(positions), std::move(normals),
                                              std::move(indices), 0, std::nullopt);
        benchmark::DoNotOptimize(model.faces.data());
    }
    state.counters["triangles"] = double(mesh.indices.size() / 3);
    state.counters["peak_mb"] = peakMegabytes();
}

void BM_Plate100k(benchmark::State &state)
{
    analyse(state, plate100k());
}
BENCHMARK(BM_Plate100k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Plate1M(benchmark::State &state)
{
    analyse(state, plate1m());
}
BENCHMARK(BM_Plate1M)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Soup150k(benchmark::State &state)
{
    analyse(state, soup150k());
}
BENCHMARK(BM_Soup150k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Soup1500k(benchmark::State &state)
{
    analyse(state, soup1500k());
}
BENCHMARK(BM_Soup1500k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Weld(benchmark::State &state)
{
    const std::vector<float> &positions = soup1500k().positions;
    CadVec3 min{1e300, 1e300, 1e300};
    CadVec3 max{-1e300, -1e300, -1e300};
    for (std::size_t i = 0; i < positions.size(); ++i) {
        min[i % 3] = std::min(min[i % 3], double(positions[i]));
        max[i % 3] = std::max(max[i % 3], double(positions[i]));
    }
    for (auto _ : state) {
        const cad_detail::Weld weld = cad_detail::weld(positions, min, max);
        benchmark::DoNotOptimize(weld.ids.data());
    }
}
BENCHMARK(BM_Weld)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MeshoptRemap(benchmark::State &state)
{
    const std::vector<float> &positions = soup1500k().positions;
    const std::size_t vertices = positions.size() / 3;
    for (auto _ : state) {
        std::vector<unsigned> remap(vertices);
        const std::size_t unique = meshopt_generateVertexRemap(remap.data(), nullptr, vertices,
                                                               positions.data(), vertices, 12);
        benchmark::DoNotOptimize(unique);
    }
}
BENCHMARK(BM_MeshoptRemap)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // Large blocks stay in the heap when freed instead of going back to the system: otherwise
    // every block above malloc's mapping threshold (at most 32 MiB) comes back as fresh pages
    // on each run, which the kernel clears one fault at a time, while the small cases reuse
    // theirs; the growth ratios would then compare page faults, not the analysis.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    QCoreApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
