// Automatic dimensions of large and hostile drawings, on one core:
// - a 2,000 × 1,000 plate with 20,000 holes in 40 sizes, 2,000 slots (along x, along y and at
//   45°), 2,500 filleted pockets (10,000 fillet arcs) and 60 chamfers, within 12× of a tenth of
//   the same plate (200 × 1,000 with a tenth of every feature): the searches grow near linearly;
//   the pair tests made are reported beside the budget;
// - three hostile drawings (100,000 concentric arcs, 100,000 equal half arcs all facing one way,
//   200,000 lines through one point), each within 2× of the plate.
// Run with `make bench BENCH=dxf_dims`.
#include "bench_support.h"
#include "kit_samples.h"

#include "viewers/dxf/dxf_dims.h"
#include "viewers/dxf/dxf_drawing.h"

#include <QCoreApplication>

#include <cmath>
#include <numbers>

namespace {

/// A plate `columns` cells of 7.5 wide and 95 rows of 10 high (plus margins), with `blocks`
/// blocks of 49 cells: 40 holes (one of each size), 4 slots and 5 filleted pockets. The outline
/// has chamfered corners and, along its top edge, `notches` notches with chamfered inner corners.
DxfDrawing plate(int columns, int blocks, int notches)
{
    constexpr int kRows = 95;
    const double width = 20 + columns * 7.5 + 20;
    const double height = 1000;
    ksamples::DxfWriter w;
    // Outline: counter-clockwise from the bottom left, corners chamfered 5 × 5, notches 20 wide
    // and 10 deep with 2 × 2 chamfers at their bottom corners.
    QList<std::array<double, 3>> outline{{5, 0, 0}, {width - 5, 0, 0}, {width, 5, 0}};
    outline.append({width, height - 5, 0});
    outline.append({width - 5, height, 0});
    const double pitch = width / (notches + 1);
    for (int n = notches; n >= 1; --n) {
        const double x = n * pitch;
        outline.append({x + 10, height, 0});
        outline.append({x + 10, height - 8, 0});
        outline.append({x + 8, height - 10, 0});
        outline.append({x - 8, height - 10, 0});
        outline.append({x - 10, height - 8, 0});
        outline.append({x - 10, height, 0});
    }
    outline.append({5, height, 0});
    outline.append({0, height - 5, 0});
    outline.append({0, 5, 0});
    w.lwpoly(outline, true);

    const double r45 = std::numbers::sqrt2 / 2;
    for (int cell = 0; cell < blocks * 49; ++cell) {
        const double cx = 20 + (cell % columns) * 7.5 + 3.75;
        const double cy = 20 + (cell / columns) * 10 + 5;
        if (cell / columns >= kRows)
            break;
        const int k = cell % 49;
        if (k < 40) {
            w.circle(cx, cy, 1 + k * 0.05); // diameters 2.0 … 5.9
        } else if (k < 44) {
            // Slots of width 2: along x, along y (two of them) and at 45°.
            const double len = k == 40 ? 2 : k == 43 ? 1.5 : 3;
            const double ux = k == 40 ? 1 : k == 43 ? r45 : 0;
            const double uy = k == 40 ? 0 : k == 43 ? r45 : 1;
            const double ax = cx - ux * len / 2, ay = cy - uy * len / 2;
            const double bx = cx + ux * len / 2, by = cy + uy * len / 2;
            const double a = std::atan2(uy, ux) * 180 / std::numbers::pi;
            w.arc(ax, ay, 1, a + 90, a + 270).arc(bx, by, 1, a + 270, a + 90);
            w.line(ax - uy, ay + ux, bx - uy, by + ux).line(ax + uy, ay - ux, bx + uy, by - ux);
        } else {
            // A 5 × 7 pocket with fillets of radius 1 (or 1.5 in every other block).
            const double r = (cell / 49) % 2 ? 1.5 : 1;
            const double x0 = cx - 2.5, x1 = cx + 2.5, y0 = cy - 3.5, y1 = cy + 3.5;
            w.line(x0 + r, y0, x1 - r, y0).line(x1, y0 + r, x1, y1 - r);
            w.line(x1 - r, y1, x0 + r, y1).line(x0, y1 - r, x0, y0 + r);
            w.arc(x1 - r, y0 + r, r, 270, 360).arc(x1 - r, y1 - r, r, 0, 90);
            w.arc(x0 + r, y1 - r, r, 90, 180).arc(x0 + r, y0 + r, r, 180, 270);
        }
    }
    return DxfDrawing::parse(QString::fromLatin1(ksamples::dxfFile({}, w.body())));
}

const DxfDrawing &fullPlate()
{
    static const DxfDrawing drawing = plate(260, 500, 28);
    return drawing;
}

const DxfDrawing &tenthPlate()
{
    static const DxfDrawing drawing = plate(26, 50, 1);
    return drawing;
}

/// 100,000 quarter arcs about one centre, radii 0.01 apart.
const DxfDrawing &concentricArcs()
{
    static const DxfDrawing drawing = [] {
        ksamples::DxfWriter w;
        w.lwpoly({{-10, -10, 0}, {1100, -10, 0}, {1100, 1100, 0}, {-10, 1100, 0}}, true);
        for (int i = 0; i < 100'000; ++i)
            w.arc(0, 0, 1 + i * 0.01, 0, 90);
        return DxfDrawing::parse(QString::fromLatin1(ksamples::dxfFile({}, w.body())));
    }();
    return drawing;
}

/// 100,000 half arcs of one radius, all open to the right, on a 400 × 250 grid.
const DxfDrawing &halfArcsOneWay()
{
    static const DxfDrawing drawing = [] {
        ksamples::DxfWriter w;
        w.lwpoly({{-10, -10, 0}, {4010, -10, 0}, {4010, 2510, 0}, {-10, 2510, 0}}, true);
        for (int i = 0; i < 100'000; ++i)
            w.arc((i % 400) * 10, (i / 400) * 10, 3, 90, 270);
        return DxfDrawing::parse(QString::fromLatin1(ksamples::dxfFile({}, w.body())));
    }();
    return drawing;
}

/// 200,000 lines of length 100, every one through the origin.
const DxfDrawing &linesThroughOnePoint()
{
    static const DxfDrawing drawing = [] {
        ksamples::DxfWriter w;
        for (int i = 0; i < 200'000; ++i) {
            const double a = i * 2 * std::numbers::pi / 200'000;
            w.line(-50 * std::cos(a), -50 * std::sin(a), 50 * std::cos(a), 50 * std::sin(a));
        }
        return DxfDrawing::parse(QString::fromLatin1(ksamples::dxfFile({}, w.body())));
    }();
    return drawing;
}

void run(benchmark::State &state, const DxfDrawing &drawing)
{
    DxfDimsResult result;
    for (auto _ : state) {
        result = computeDxfDimsCounted(drawing);
        benchmark::DoNotOptimize(result.dims.size());
    }
    state.counters["dims"] = double(result.dims.size());
    state.counters["pair_tests"] = double(result.pairTests);
    state.counters["budget"] = double(kDxfDimsBudget);
    state.counters["over_budget"] = result.overBudget ? 1 : 0;
    state.counters["circles"] = double(drawing.circles().size());
    state.counters["arcs"] = double(drawing.arcs().size());
    state.counters["segments"] = double(drawing.segments().size());
}

void BM_Plate(benchmark::State &state)
{
    run(state, fullPlate());
}
BENCHMARK(BM_Plate)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlateTenth(benchmark::State &state)
{
    run(state, tenthPlate());
}
BENCHMARK(BM_PlateTenth)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ConcentricArcs(benchmark::State &state)
{
    run(state, concentricArcs());
}
BENCHMARK(BM_ConcentricArcs)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HalfArcsOneWay(benchmark::State &state)
{
    run(state, halfArcsOneWay());
}
BENCHMARK(BM_HalfArcsOneWay)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LinesThroughOnePoint(benchmark::State &state)
{
    run(state, linesThroughOnePoint());
}
BENCHMARK(BM_LinesThroughOnePoint)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
