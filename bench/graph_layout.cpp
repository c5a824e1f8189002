// The knowledge graph's force layout on one core (the process is pinned to one processor), run
// to its stop from the view's own first placement, on knowledge-shaped graphs (six vaults, their
// root hubs, hubs, notes, 1.5 links per node) of 1,000, 10,000 and 20,000 nodes:
// - 10,000 nodes settle within 3 s, at most 0.6 × the time per iteration of igraph's
//   Fruchterman–Reingold (grid, same start, as many iterations as the layout took);
// - 1,000 nodes settle within 150 ms;
// - igraph's DrL lays out the same graphs from the same start, for comparison of whole layouts.
// Each case reports `tick_ms` (time per iteration) and `ticks`.
// Run with `make bench BENCH=graph_layout`.
#include "bench_support.h"
#include "knowledge_graph.h"

#include "kits/tv_ai/ai_graph_layout.h"

#include <igraph/igraph.h>

#include <chrono>
#include <map>

namespace {

struct Case {
    KnowledgeGraph graph;
    std::vector<double> start;
};

const Case &graphOf(int n)
{
    static std::map<int, Case> made;
    auto found = made.find(n);
    if (found == made.end()) {
        Case c{knowledgeGraph(n, n * 3 / 2), {}};
        c.start = c.graph.placement();
        found = made.emplace(n, std::move(c)).first;
    }
    return found->second;
}

AiGraphSimInit initOf(const Case &c)
{
    AiGraphSimInit init;
    init.count = int(c.graph.nodes.size());
    init.maxTicks = 900;
    init.pos = c.start;
    init.mass = c.graph.masses();
    init.dist = c.graph.factors();
    for (const auto &[a, b] : c.graph.links) {
        init.src.push_back(a);
        init.dst.push_back(b);
    }
    return init;
}

/// How many ticks the layout takes on the graph of `n` nodes (it repeats: fixed generators).
std::map<int, int> &ticksTaken()
{
    static std::map<int, int> ticks;
    return ticks;
}

int ticksFor(int n)
{
    auto &ticks = ticksTaken();
    if (!ticks.contains(n)) {
        AiGraphSim sim(initOf(graphOf(n)));
        sim.run([](QList<float> &&, bool, int) {});
        ticks[n] = sim.ticks();
    }
    return ticks[n];
}

double msSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_Layout(benchmark::State &state, int n)
{
    const Case &c = graphOf(n);
    double ms = 0;
    int ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AiGraphSimInit init = initOf(c);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        AiGraphSim sim(std::move(init));
        // The worker's messages: the positions are made as they would be for the UI thread.
        sim.run([](QList<float> &&positions, bool, int) {
            benchmark::DoNotOptimize(positions.constData());
        });
        ms += msSince(t0);
        ticks += sim.ticks();
        ticksTaken()[n] = sim.ticks();
    }
    state.counters["tick_ms"] = ms / std::max(1, ticks);
    state.counters["ticks"] = double(ticks) / double(state.iterations());
}

struct IGraph {
    igraph_t graph{};
    explicit IGraph(const Case &c)
    {
        igraph_vector_int_t edges;
        igraph_vector_int_init(&edges, igraph_integer_t(2 * c.graph.links.size()));
        for (std::size_t i = 0; i < c.graph.links.size(); ++i) {
            VECTOR(edges)[2 * i] = c.graph.links[i].first;
            VECTOR(edges)[2 * i + 1] = c.graph.links[i].second;
        }
        igraph_create(&graph, &edges, igraph_integer_t(c.graph.nodes.size()), IGRAPH_UNDIRECTED);
        igraph_vector_int_destroy(&edges);
    }
    ~IGraph() { igraph_destroy(&graph); }
    IGraph(const IGraph &) = delete;
    IGraph &operator=(const IGraph &) = delete;
};

void seed(igraph_matrix_t &res, const Case &c)
{
    const auto n = igraph_integer_t(c.graph.nodes.size());
    igraph_matrix_resize(&res, n, 2);
    for (igraph_integer_t i = 0; i < n; ++i) {
        MATRIX(res, i, 0) = c.start[std::size_t(2 * i)];
        MATRIX(res, i, 1) = c.start[std::size_t(2 * i + 1)];
    }
}

void BM_FR(benchmark::State &state, int n)
{
    const Case &c = graphOf(n);
    const int iterations = ticksFor(n);
    IGraph g(c);
    igraph_matrix_t res;
    igraph_matrix_init(&res, 0, 0);
    double ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        seed(res, c);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        igraph_layout_fruchterman_reingold(&g.graph, &res, true, iterations, std::sqrt(double(n)),
                                           IGRAPH_LAYOUT_GRID, nullptr, nullptr, nullptr, nullptr,
                                           nullptr);
        ms += msSince(t0);
        benchmark::DoNotOptimize(MATRIX(res, 0, 0));
    }
    igraph_matrix_destroy(&res);
    state.counters["tick_ms"] = ms / (double(iterations) * double(state.iterations()));
    state.counters["ticks"] = iterations;
}

void BM_DrL(benchmark::State &state, int n)
{
    const Case &c = graphOf(n);
    IGraph g(c);
    igraph_layout_drl_options_t options;
    igraph_layout_drl_options_init(&options, IGRAPH_LAYOUT_DRL_DEFAULT);
    const igraph_integer_t iterations = options.init_iterations + options.liquid_iterations +
                                        options.expansion_iterations + options.cooldown_iterations +
                                        options.crunch_iterations + options.simmer_iterations;
    igraph_matrix_t res;
    igraph_matrix_init(&res, 0, 0);
    double ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        seed(res, c);
        igraph_rng_seed(igraph_rng_default(), 7);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        igraph_layout_drl(&g.graph, &res, true, &options, nullptr);
        ms += msSince(t0);
        benchmark::DoNotOptimize(MATRIX(res, 0, 0));
    }
    igraph_matrix_destroy(&res);
    state.counters["tick_ms"] = ms / (double(iterations) * double(state.iterations()));
    state.counters["ticks"] = double(iterations);
}

void BM_Layout1k(benchmark::State &state)
{
    BM_Layout(state, 1'000);
}
void BM_Layout10k(benchmark::State &state)
{
    BM_Layout(state, 10'000);
}
void BM_Layout20k(benchmark::State &state)
{
    BM_Layout(state, 20'000);
}
void BM_FR1k(benchmark::State &state)
{
    BM_FR(state, 1'000);
}
void BM_FR10k(benchmark::State &state)
{
    BM_FR(state, 10'000);
}
void BM_FR20k(benchmark::State &state)
{
    BM_FR(state, 20'000);
}
void BM_DrL1k(benchmark::State &state)
{
    BM_DrL(state, 1'000);
}
void BM_DrL10k(benchmark::State &state)
{
    BM_DrL(state, 10'000);
}
void BM_DrL20k(benchmark::State &state)
{
    BM_DrL(state, 20'000);
}

// The layout of each size runs before the references, which take as many iterations.
BENCHMARK(BM_Layout1k)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Layout10k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Layout20k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FR1k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FR10k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FR20k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DrL1k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DrL10k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DrL20k)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    kPinToOneCore();
    QCoreApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
