// The knowledge graph's frames on one core (the process is pinned to one processor), 1920 × 1080:
// the 10,000-note graph (15,000 links) laid out by the view's own worker, a hub with 200
// neighbours highlighted, the camera on it at the zoom where the painter places the most labels
// (220 at most; the `labels` counter says how many):
// - a live frame (links, highlight lines, nodes, ring, labels, top bar) within 10 ms of a
//   16 ms tick;
// - a frame of the prepared picture while the camera flies within 3 ms;
// - the picture itself, drawn by its worker from copies and installed, within 60 ms.
// Run with `make bench BENCH=ai_graph_frame`.
#include "bench_support.h"
#include "knowledge_graph.h"

#include "kits/tv_ai/ai_graph.h"
#include "kits/tv_ai/ai_view_surface.h"

#include <chrono>

namespace {

constexpr int kNotes = 10'000;
constexpr int kLinks = 15'000;
constexpr int kNeighbours = 200;
const QSizeF kFrame(1920, 1080);

kjson::Object graphJson(const KnowledgeGraph &g)
{
    kjson::Array nodes;
    for (std::size_t i = 0; i < g.nodes.size(); ++i) {
        const KnowledgeGraph::Node &node = g.nodes[i];
        kjson::Array entry;
        entry.push_back(kjson::jstr(QStringLiteral("n%1").arg(i)));
        entry.push_back(node.vault);
        entry.push_back(kjson::jstr(node.title));
        entry.push_back(node.weight);
        entry.push_back(1'767'000'000 + double(i));
        entry.push_back(node.level);
        nodes.push_back(std::move(entry));
    }
    kjson::Array links;
    for (const auto &[a, b] : g.links)
        links.push_back(kjson::Array{a, b});
    kjson::Object out;
    out["nodes"] = std::move(nodes);
    out["links"] = std::move(links);
    return out;
}

QList<ai_graph_data::GraphVault> vaults()
{
    const QStringList colors = {QStringLiteral("#38BDF8"), QStringLiteral("#F472B6"),
                                QStringLiteral("#34D399"), QStringLiteral("#FBBF24"),
                                QStringLiteral("#A78BFA"), QStringLiteral("#F87171")};
    QList<ai_graph_data::GraphVault> out;
    for (int v = 0; v < KnowledgeGraph::kVaults; ++v) {
        kjson::Object vault;
        vault["key"] = kjson::jstr(QStringLiteral("brain-%1").arg(v));
        vault["color"] = kjson::jstr(colors[v]);
        vault["name"] = kjson::jstr(QStringLiteral("Brain %1").arg(v + 1));
        out.append(ai_graph_data::GraphVault::fromJson(vault));
    }
    return out;
}

/// The settled graph on a surface, the hub highlighted and the camera on it.
struct Scene {
    AiViewSurface *surface = nullptr;
    VuridudGraphViewState *state = nullptr;
    AiGraphPainter *painter = nullptr;
    int hub = -1;
    int labels = 0;
    bool ok = false;
};

/// One frame as the view paints it: the ground, the graph, the top bar.
void frame(Scene &s, AiCanvas &canvas)
{
    canvas.begin(kFrame, 1, graph_style::kGround);
    s.surface->clearHitAreas();
    canvas.setBackground(graph_style::kGround);
    s.painter->paint(canvas, kFrame);
    s.state->paintTop(canvas, kFrame, AiViewSurface::scaleFactorFor(kFrame));
    canvas.end();
}

Scene &scene()
{
    static Scene s = [] {
        Scene out;
        const KnowledgeGraph g = knowledgeGraph(kNotes, kLinks, kNeighbours);
        out.hub = g.hub;
        out.surface = new AiViewSurface();
        out.surface->resize(kFrame.toSize());
        out.state = new VuridudGraphViewState(nullptr, QStringLiteral("en"), {}, out.surface);
        out.state->log = [](const QString &) {};
        out.state->_vaults = vaults();
        out.painter = new AiGraphPainter(out.state);
        out.state->resized(kFrame);
        if (!out.state->_setData(graphJson(g)))
            return out;
        if (!kRunUntil([&] { return !out.state->_settling; }, 120'000))
            return out;
        if (!kRunUntil([&] { return !out.state->_cache.isNull() && !out.state->_cacheBusy; },
                       20'000))
            return out;
        out.state->_camTo.reset();
        out.state->_camFrom.reset();
        out.state->_setHl(out.hub);
        out.state->_hlFade = 1;
        // The zoom at which the painter places the most labels (220 at most), on the hub.
        AiCanvas canvas;
        out.painter->record = true;
        double best = 1;
        for (double zoom = 0.5; zoom <= 4.0001; zoom += 0.1) {
            out.state->_cam = {out.state->_pos[2 * out.hub], out.state->_pos[2 * out.hub + 1],
                               zoom};
            frame(out, canvas);
            const int placed = int(out.painter->stats().labelled.size());
            if (placed > out.labels) {
                out.labels = placed;
                best = zoom;
            }
        }
        out.painter->record = false;
        out.state->_cam = {out.state->_pos[2 * out.hub], out.state->_pos[2 * out.hub + 1], best};
        out.ok = out.state->_adj[std::size_t(out.hub)].size() == std::size_t(kNeighbours);
        return out;
    }();
    return s;
}

void BM_LiveFrame(benchmark::State &state)
{
    Scene &s = scene();
    if (!s.ok) {
        state.SkipWithError("the graph did not settle");
        return;
    }
    s.state->_camTo.reset();
    AiCanvas canvas;
    frame(s, canvas); // grown buffers, the labels' images made
    for (auto _ : state) {
        frame(s, canvas);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
    state.counters["labels"] = s.labels;
    state.counters["links"] = s.painter->stats().links;
    state.counters["nodes"] = s.painter->stats().nodes;
    state.counters["highlight_lines"] = s.painter->stats().highlightLines;
}
BENCHMARK(BM_LiveFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_PictureFrame(benchmark::State &state)
{
    Scene &s = scene();
    if (!s.ok) {
        state.SkipWithError("the graph did not settle");
        return;
    }
    // A flight toward the whole graph: the painter draws the prepared picture.
    s.state->_camFrom = s.state->_cam;
    s.state->_camTo = AiGraphCam{0, 0, 0.3};
    AiCanvas canvas;
    frame(s, canvas);
    const bool picture = s.painter->stats().drewPicture;
    for (auto _ : state) {
        frame(s, canvas);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
    s.state->_camTo.reset();
    s.state->_camFrom.reset();
    if (!picture)
        state.SkipWithError("the painter did not draw the picture");
}
BENCHMARK(BM_PictureFrame)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_PictureBuild(benchmark::State &state)
{
    Scene &s = scene();
    if (!s.ok) {
        state.SkipWithError("the graph did not settle");
        return;
    }
    for (auto _ : state) {
        s.state->_cache = QImage();
        s.state->_buildCache();
        // From the request to the picture installed on the UI thread.
        if (!kRunUntil([&] { return !s.state->_cache.isNull() && !s.state->_cacheBusy; }, 20'000)) {
            state.SkipWithError("the picture was not made");
            return;
        }
    }
    state.counters["picture_px"] = double(s.state->_cache.width()) * s.state->_cache.height();
}
BENCHMARK(BM_PictureBuild)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    kPinToOneCore();
    return kWidgetBenchMain(argc, argv);
}
