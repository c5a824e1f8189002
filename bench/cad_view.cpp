// The 3D viewer page at 1280 × 800 (the scene fills in two bands where there are two cores), as
// ratios within one run and one bound of its own:
// - a drag step (one orbit update and the scene painted again) on a 1,500,000-triangle bored
//   plate, drawn through its reduced copy while moving, within 1.3× of a drag step on a
//   150,000-triangle one;
// - the full frame painted after the release in at most 50 ms on the large plate;
// - a pick on the frame on show (the hit test on the list the last paint built) within 1.2× of
//   one frame build of the same model;
// - a pick after another frame was built (as after the 2D tab: the model placed again at the
//   view's size for the hit test, then the hit test) within 1.2× of one frame build.
// Run with `make bench BENCH=cad_view`.
#include "bench_support.h"
#include "kit_samples.h"

#include "ui/theme/motion.h"
#include "viewers/cad3d/cad3d_view.h"

#include <QElapsedTimer>

namespace {

std::shared_ptr<const CadModel> plateModel(int cells, std::size_t triangles)
{
    ksamples::Mesh mesh = ksamples::boredPlate(cells, cells);
    mesh.indices.resize(triangles * 3);
    return std::make_shared<const CadModel>(
        analyzeCadMesh(kUnsetListOf(mesh.positions), KUnsetList<float>(mesh.positions.size(), 0.0f),
                       kUnsetListOf(mesh.indices), 0, std::nullopt));
}

const std::shared_ptr<const CadModel> &plate150k()
{
    static const auto model = plateModel(28, 150000);
    return model;
}

const std::shared_ptr<const CadModel> &plate1500k()
{
    static const auto model = plateModel(89, 1500000);
    return model;
}

// A shown view of `model`, loaded, with its scene laid out.
std::unique_ptr<Cad3dView> viewOf(const std::shared_ptr<const CadModel> &model)
{
    KMotion::setFactor(0);
    Cad3dView::loader = [model](QString, QByteArray,
                                CadReadShown) -> QCoro::Task<std::shared_ptr<const CadModel>> {
        co_return model;
    };
    Cad3dView::Inputs in;
    in.name = QStringLiteral("plate.glb");
    in.load = []() -> QCoro::Task<QByteArray> { co_return QByteArray("plate"); };
    in.strings = ViewerStrings(QStringLiteral("en"));
    auto view = std::make_unique<Cad3dView>(std::move(in));
    view->resize(1600, 900);
    view->show();
    QElapsedTimer waited;
    waited.start();
    while (!view->model() && waited.elapsed() < 60000)
        QCoreApplication::processEvents();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    return view;
}

QWidget *sceneOf(const Cad3dView &view)
{
    return view.findChild<QWidget *>(QStringLiteral("vw-scene"));
}

void dragSteps(benchmark::State &state, const std::shared_ptr<const CadModel> &model)
{
    const std::unique_ptr<Cad3dView> view = viewOf(model);
    QWidget *scene = sceneOf(*view);
    view->scaleStart(QPointF(400, 400), 1);
    double x = 400;
    for (auto _ : state) {
        x += 3;
        view->scaleUpdate(QPointF(x, 400), 1, 1);
        scene->repaint();
    }
    state.counters["fast"] = view->style(false).fast ? 1 : 0;
    state.counters["triangles"] = double(model->triangleCount());
    view->scaleEnd();
}

void BM_Drag150k(benchmark::State &state)
{
    dragSteps(state, plate150k());
}
BENCHMARK(BM_Drag150k)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_Drag1500k(benchmark::State &state)
{
    dragSteps(state, plate1500k());
}
BENCHMARK(BM_Drag1500k)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_Release1500k(benchmark::State &state)
{
    const std::unique_ptr<Cad3dView> view = viewOf(plate1500k());
    QWidget *scene = sceneOf(*view);
    double x = 400;
    for (auto _ : state) {
        state.PauseTiming();
        view->scaleStart(QPointF(x, 400), 1);
        x += 3;
        view->scaleUpdate(QPointF(x, 400), 1, 1);
        scene->repaint();
        state.ResumeTiming();
        view->scaleEnd();
        scene->repaint();
    }
}
BENCHMARK(BM_Release1500k)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_Pick150k(benchmark::State &state)
{
    const std::unique_ptr<Cad3dView> view = viewOf(plate150k());
    const QPointF middle(view->viewSize().width() / 2, view->viewSize().height() / 2);
    for (auto _ : state)
        view->pick(middle, false);
    state.counters["picked"] = double(view->selection().size());
}
BENCHMARK(BM_Pick150k)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_PickRebuilt150k(benchmark::State &state)
{
    const std::unique_ptr<Cad3dView> view = viewOf(plate150k());
    const QPointF middle(view->viewSize().width() / 2, view->viewSize().height() / 2);
    CadCamera other = view->camera();
    other.theta += 40;
    for (auto _ : state) {
        state.PauseTiming();
        view->renderer()->build(view->viewSize(), other, view->style(false));
        state.ResumeTiming();
        view->pick(middle, false);
    }
    state.counters["picked"] = double(view->selection().size());
}
BENCHMARK(BM_PickRebuilt150k)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_Build150k(benchmark::State &state)
{
    const std::unique_ptr<Cad3dView> view = viewOf(plate150k());
    CadRenderer *renderer = view->renderer();
    const CadStyle style = view->style(false);
    for (auto _ : state) {
        const Vadu3dFrame frame = renderer->build(view->viewSize(), view->camera(), style);
        benchmark::DoNotOptimize(frame.colors.data());
    }
}
BENCHMARK(BM_Build150k)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
