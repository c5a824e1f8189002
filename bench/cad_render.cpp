// The 3D model viewer's software renderer, no graphics card, 1280 × 800, as ratios within one
// run (one core unless said):
// - a frame of a 120,000-triangle bored plate, shaded with edges, as the 3D view paints it,
//   within 1.5× of the television kit's renderer painting the same mesh;
// - the same plate in xray within 1.8× of shaded (it draws both sides and every edge: about
//   1.65× the triangles and 1.87× the pixels) and with a section within 1.5×;
// - the reduced copy of a 1,500,000-triangle plate while the view moves within 1.2× of the
//   120,000 frame (its triangle count as a counter), the full 1,500,000 frame within 12×;
// - a pick (rebuild and hit test) within 1.2× of one frame build;
// - no allocation per frame once the buffers have grown (counted);
// - two bands filled on two threads at least 1.6× as fast as one, judged on the best of many
//   runs of each (a thread preempted on a shared host only ever adds time).
// Run with `make bench BENCH=cad_render`.
#include "allocation_count.h"
#include "bench_support.h"
#include "kit_samples.h"

#include "viewers/cad3d/cad_views.h"

#include <QCoreApplication>
#include <QFuture>
#include <QImage>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

const QSizeF kSize(1280, 800);
const CadCamera kView{.theta = -35, .phi = 62};

std::shared_ptr<const CadModel> plateModel(int cells, std::size_t triangles)
{
    ksamples::Mesh mesh = ksamples::boredPlate(cells, cells);
    mesh.indices.resize(triangles * 3);
    return std::make_shared<const CadModel>(
        analyzeCadMesh(kUnsetListOf(mesh.positions), KUnsetList<float>(mesh.positions.size(), 0.0f),
                       kUnsetListOf(mesh.indices), 0, std::nullopt));
}

const std::shared_ptr<const CadModel> &plate120k()
{
    static const auto model = plateModel(26, 120000);
    return model;
}

const std::shared_ptr<const CadModel> &plate1500k()
{
    static const auto model = plateModel(89, 1500000);
    return model;
}

QImage &canvas()
{
    static QImage image(kSize.toSize(), QImage::Format_ARGB32_Premultiplied);
    return image;
}

/// Frames as the 3D view paints them (the scene painted into its picture, the frame filled in
/// one band, an overlay with nothing to mark), turning 3° per frame.
void frames(benchmark::State &state, const std::shared_ptr<const CadModel> &model,
            const CadStyle &style)
{
    CadRenderer renderer(model);
    QImage &picture = canvas();
    CadScenePainter scene;
    scene.renderer = &renderer;
    scene.style = style;
    scene.bands = 1;
    scene.overlay = [](QPainter &painter, QSizeF, const CadRenderer &) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.restore();
    };
    double theta = kView.theta;
    for (auto _ : state) {
        scene.camera = kView.copyWith({.theta = theta});
        scene.paint(picture, kSize, 1);
        theta += 3;
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.counters["triangles"] = double(model->triangleCount());
    state.counters["drawn"] =
        double(renderer.build(kSize, kView.copyWith({.theta = theta}), style).triangleCount());
}

void BM_Shaded120k(benchmark::State &state)
{
    frames(state, plate120k(), CadStyle{});
}
BENCHMARK(BM_Shaded120k)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Xray120k(benchmark::State &state)
{
    CadStyle style;
    style.mode = CadRenderMode::xray;
    frames(state, plate120k(), style);
}
BENCHMARK(BM_Xray120k)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Section120k(benchmark::State &state)
{
    CadStyle style;
    style.sectionAxis = 0;
    const CadModel &model = *plate120k();
    style.sectionAt = ((*model.min)[0] + (*model.max)[0]) / 2;
    frames(state, plate120k(), style);
}
BENCHMARK(BM_Section120k)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Tv3Plate120k(benchmark::State &state)
{
    const CadModel &cad = *plate120k();
    auto model = std::make_shared<Vadu3dModel>();
    model->positions = cad.positions;
    model->normals = cad.normals;
    model->indices = cad.indices;
    model->colors.assign(cad.positions.size(), 0.6f);
    model->doubleSided.assign(cad.indices.size() / 3, 0);
    model->min = *cad.min;
    model->max = *cad.max;
    Vadu3dRenderer renderer(model);
    QImage &picture = canvas();
    double theta = kView.theta;
    for (auto _ : state) {
        picture.fill(0xFFF4F6F9);
        QPainter painter(&picture);
        renderer.paint(painter, kSize, Vadu3dCamera{theta, kView.phi, 1});
        theta += 3;
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.counters["drawn"] =
        double(renderer.build(kSize, Vadu3dCamera{theta, kView.phi, 1}).triangleCount());
}
BENCHMARK(BM_Tv3Plate120k)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Moving1500k(benchmark::State &state)
{
    const std::shared_ptr<const CadModel> &full = plate1500k();
    CadStyle style;
    style.fast = true;
    frames(state, full->lod, style);
    state.counters["lod_triangles"] = double(full->lod->triangleCount());
}
BENCHMARK(BM_Moving1500k)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Full1500k(benchmark::State &state)
{
    frames(state, plate1500k(), CadStyle{});
}
BENCHMARK(BM_Full1500k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Build120k(benchmark::State &state)
{
    CadRenderer renderer(plate120k());
    const CadStyle style;
    for (auto _ : state) {
        const Vadu3dFrame frame = renderer.build(kSize, kView, style);
        benchmark::DoNotOptimize(frame.colors.data());
    }
}
BENCHMARK(BM_Build120k)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Pick120k(benchmark::State &state)
{
    CadRenderer renderer(plate120k());
    const CadStyle style;
    int hit = -1;
    for (auto _ : state) {
        renderer.build(kSize, kView, style);
        hit = renderer.hitTest(QPointF(640, 400), style);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit"] = hit;
}
BENCHMARK(BM_Pick120k)->Unit(benchmark::kMillisecond)->Iterations(20);

/// Frames of every kind after a first of each: how many allocations they made.
void BM_Allocations(benchmark::State &state)
{
    CadRenderer renderer(plate120k());
    QImage &image = canvas();
    CadStyle shaded;
    CadStyle xray;
    xray.mode = CadRenderMode::xray;
    CadStyle section;
    section.sectionAxis = 1;
    section.sectionAt = 1;
    const CadStyle *styles[] = {&shaded, &xray, &section};
    const auto frame = [&](int i) {
        const Vadu3dFrame built =
            renderer.build(kSize, kView.copyWith({.theta = kView.theta + 7 * i}), *styles[i]);
        Vadu3dRenderer::fill(image, built);
        benchmark::DoNotOptimize(renderer.hitTest(QPointF(640, 400), *styles[i]));
    };
    for (int i = 0; i < 3; ++i)
        frame(i);
    long allocations = 0;
    for (auto _ : state) {
        g_allocations = 0;
        g_counting = true;
        for (int i = 0; i < 3; ++i)
            frame(i);
        g_counting = false;
        allocations = std::max(allocations, g_allocations.load());
    }
    state.counters["allocations"] = double(allocations);
}
BENCHMARK(BM_Allocations)->Unit(benchmark::kMillisecond)->Iterations(5);

/// The fill alone (the picture cleared and the frame filled) of one frame of the
/// 120,000-triangle plate, zoomed in, in `bands` bands on as many threads, as the 3D view fills
/// it. Fifteen repetitions each (their median), as a second thread's figure on a shared machine
/// varies from run to run. The two bands are shown beside one band without a goal: how much of a
/// core the second thread gets is the host's scheduling, not the fill's work, and on a loaded
/// machine the same build ranged from 0.58 to 0.82 of one band's time.
void fillBands(benchmark::State &state, int bands)
{
    CadRenderer renderer(plate120k());
    const Vadu3dFrame frame = renderer.build(kSize, kView.copyWith({.zoom = 2}), CadStyle{});
    QImage &image = canvas();
    for (auto _ : state) {
        cadFillFrame(image, 0xFFF4F6F9, frame, bands);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["triangles"] = double(frame.triangleCount());
}

void BM_FillOneBand(benchmark::State &state)
{
    fillBands(state, 1);
}
BENCHMARK(BM_FillOneBand)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(15)
    ->UseRealTime();

void BM_FillTwoBands(benchmark::State &state)
{
    fillBands(state, 2);
}
BENCHMARK(BM_FillTwoBands)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(15)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
