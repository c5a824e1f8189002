// The knowledge graph given an answer far past what a wall shows: 200,000 notes and 600,000
// links. Reading it and placing what is laid out runs on the UI thread (within 100 ms); one
// tick of the layout worker on what is laid out (it runs up to 900 of them; 0.48 s each when
// every note was laid out). And a million notes: checked and placed on the UI thread as the view
// once did, against the UI thread's part now that a worker checks and places them (the worker's
// own time in `worker_ms`). Run with `make bench BENCH=ai_graph_cap`.
#include "bench_support.h"

#include "kits/tv_ai/ai_graph.h"
#include "kits/tv_ai/ai_graph_layout.h"
#include "kits/tv_ai/ai_view_surface.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kNotes = 200'000;
constexpr int kLinksPerNote = 3;

const kjson::Object &answer()
{
    static const kjson::Object out = [] {
        kjson::Array nodes;
        nodes.reserve(kNotes);
        for (int i = 0; i < kNotes; ++i) {
            kjson::Array entry;
            entry.push_back(kjson::jstr(QStringLiteral("n%1").arg(i)));
            entry.push_back(i % 5);
            entry.push_back(kjson::jstr(QStringLiteral("Note %1").arg(i)));
            entry.push_back(i % 40);
            entry.push_back(1700000000 + i);
            entry.push_back(i < 5 ? 2 : i < 500 ? 1 : 0);
            nodes.push_back(std::move(entry));
        }
        kjson::Array links;
        links.reserve(std::size_t(kNotes) * kLinksPerNote);
        std::uint64_t x = 88172645463325252ULL;
        for (int i = 0; i < kNotes; ++i) {
            for (int j = 0; j < kLinksPerNote; ++j) {
                x ^= x << 13;
                x ^= x >> 7;
                x ^= x << 17;
                links.push_back(kjson::Array{i, int(x % kNotes)});
            }
        }
        kjson::Object graph;
        graph["nodes"] = std::move(nodes);
        graph["links"] = std::move(links);
        return graph;
    }();
    return out;
}

void BM_GraphHugeAnswerPlaced(benchmark::State &state)
{
    const kjson::Object &graph = answer();
    double laidOut = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto *surface = new AiViewSurface();
        surface->resize(1920, 1080);
        auto *view = new VuridudGraphViewState(nullptr, QStringLiteral("en"), {}, surface);
        view->log = [](const QString &) {};
        view->resized(QSizeF(1920, 1080));
        state.ResumeTiming();
        const bool read = view->_setData(graph);
        state.PauseTiming();
        laidOut = double(view->_nodes.size());
        // Its layout stops with it.
        delete surface;
        state.ResumeTiming();
        if (!read) {
            state.SkipWithError("the answer did not read");
            break;
        }
    }
    state.counters["laid_out"] = laidOut;
}
BENCHMARK(BM_GraphHugeAnswerPlaced)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GraphHugeAnswerTick(benchmark::State &state)
{
    const ai_graph_data::GraphData data = ai_graph_data::GraphData::fromJson(answer());
    const int n = int(data.notes.size());
    AiGraphSimInit init;
    init.count = n;
    init.pos.resize(std::size_t(n) * 2);
    for (int i = 0; i < n; ++i) {
        init.pos[2 * std::size_t(i)] = 7.0 * std::cos(i * 0.37) * std::sqrt(double(i));
        init.pos[2 * std::size_t(i) + 1] = 7.0 * std::sin(i * 0.37) * std::sqrt(double(i));
    }
    init.mass.assign(std::size_t(n), 1);
    for (const auto &[a, b] : data.links) {
        if (a == b || a < 0 || b < 0 || a >= n || b >= n)
            continue;
        init.src.push_back(a);
        init.dst.push_back(b);
        init.dist.push_back(1);
    }
    AiGraphSim sim(std::move(init));
    for (auto _ : state)
        benchmark::DoNotOptimize(sim.tick());
    state.counters["laid_out"] = double(n);
}
BENCHMARK(BM_GraphHugeAnswerTick)->Unit(benchmark::kMillisecond)->Iterations(5);

/// A million notes with a link each: the answer a wall may be sent.
const kjson::Object &millionAnswer()
{
    static const kjson::Object out = [] {
        constexpr int notes = 1'000'000;
        kjson::Array nodes;
        nodes.reserve(notes);
        kjson::Array links;
        links.reserve(notes);
        for (int i = 0; i < notes; ++i) {
            kjson::Array entry;
            entry.push_back(kjson::jstr(QStringLiteral("n%1").arg(i)));
            entry.push_back(i % 5);
            entry.push_back(kjson::jstr(QStringLiteral("Note %1").arg(i)));
            entry.push_back(i % 40);
            entry.push_back(1700000000 + i);
            entry.push_back(i < 5 ? 2 : i < 500 ? 1 : 0);
            nodes.push_back(std::move(entry));
            links.push_back(kjson::Array{i, (i * 7919) % notes});
        }
        kjson::Object graph;
        graph["nodes"] = std::move(nodes);
        graph["links"] = std::move(links);
        return graph;
    }();
    return out;
}

/// The old way: the million-note answer checked and placed on the UI thread (`_setData`).
void BM_GraphMillionNotesSetOnTheUiThread(benchmark::State &state)
{
    const kjson::Object &graph = millionAnswer();
    for (auto _ : state) {
        state.PauseTiming();
        auto *surface = new AiViewSurface();
        surface->resize(1920, 1080);
        auto *view = new VuridudGraphViewState(nullptr, QStringLiteral("en"), {}, surface);
        view->log = [](const QString &) {};
        view->resized(QSizeF(1920, 1080));
        state.ResumeTiming();
        const bool read = view->_setData(graph);
        state.PauseTiming();
        delete surface;
        state.ResumeTiming();
        if (!read) {
            state.SkipWithError("the answer did not read");
            break;
        }
    }
}
BENCHMARK(BM_GraphMillionNotesSetOnTheUiThread)->Unit(benchmark::kMillisecond)->Iterations(5);

/// The view as it is: the UI thread's part once a worker has checked and placed the answer
/// (`aiPlaceGraph`), taking the placed notes in.
void BM_GraphMillionNotesTakenIn(benchmark::State &state)
{
    const kjson::Object &graph = millionAnswer();
    double worker = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto started = std::chrono::steady_clock::now();
        std::optional<AiGraphPlaced> placed = aiPlaceGraph(graph);
        worker =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        auto *surface = new AiViewSurface();
        surface->resize(1920, 1080);
        auto *view = new VuridudGraphViewState(nullptr, QStringLiteral("en"), {}, surface);
        view->log = [](const QString &) {};
        view->resized(QSizeF(1920, 1080));
        state.ResumeTiming();
        view->_takePlaced(std::move(*placed));
        state.PauseTiming();
        delete surface;
        state.ResumeTiming();
    }
    state.counters["worker_ms"] = worker;
}
BENCHMARK(BM_GraphMillionNotesTakenIn)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
