// The AI office's simulation on one thread: the demo office with its sample live and world
// answers (about 35 figures), frames of 1/60 s. `update` per frame (median, and its slowest
// 1 % as a counter) against a 16 ms frame, and `applyData` with an answer that gives every
// figure a new intent against one frame. Run with `make bench`.
#include "kits/tv_presentation/model/office_world/office_sim.h"
#include "bench_support.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimeZone>

#include <algorithm>
#include <chrono>

using namespace office_world;

namespace {

kjson::Object readMap(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing %s", qPrintable(path));
    return kjson::parse(file.readAll())->get_object();
}

kjson::Object fixture(const char *name)
{
    return readMap(kSourceDir() + QStringLiteral("/tests/fixtures/kits/office/") +
                   QLatin1String(name));
}

std::unique_ptr<OSim> demoOffice(double &t)
{
    auto sim = std::make_unique<OSim>(
        buildWorld(readMap(kSampleDataDir() + QStringLiteral("/office/layout.json"))), 0x5EED,
        [&t] {
            return QDateTime(QDate(2026, 3, 2), QTime(1, 0), QTimeZone::utc())
                .addMSecs(qint64(t * 1000));
        });
    sim->applyData(fixture("live-1.json"));
    sim->applyWorld(fixture("world-1.json"));
    return sim;
}

void BM_OfficeUpdate(benchmark::State &state)
{
    double t = 0;
    std::unique_ptr<OSim> sim = demoOffice(t);
    std::vector<double> frameMs;
    int frame = 0;
    for (auto _ : state) {
        if (frame == 3600) {
            state.PauseTiming();
            t = 0;
            frame = 0;
            sim = demoOffice(t);
            state.ResumeTiming();
        }
        ++frame;
        t = frame / 60.0;
        const auto start = std::chrono::steady_clock::now();
        sim->update(1.0 / 60.0, t, 0);
        frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(frameMs.begin(), frameMs.end());
    if (!frameMs.empty())
        state.counters["slowest_1pct_ms"] = frameMs[std::size_t(double(frameMs.size()) * 0.99)];
    state.counters["figures"] = double(sim->actors.size());
}
BENCHMARK(BM_OfficeUpdate)->Unit(benchmark::kMillisecond)->Iterations(3600)->Repetitions(5);

/// The live answer with every figure's reason changed: everybody at lunch, every agent working.
kjson::Object everyoneElsewhere()
{
    kjson::Object live = fixture("live-1.json");
    for (kjson::Value &person : live["people"].as_array())
        person.as_object()["attendance"] = kjson::parse(R"({"state":"lunch"})")->as_object();
    kjson::Array working;
    for (const kjson::Value &agent : live["agents"].as_array()) {
        kjson::Object item;
        item["agent_uid"] = agent.as_object().at("uid");
        item["key"] = "bench";
        item["room"] = "hub";
        working.push_back(std::move(item));
    }
    live["working"] = std::move(working);
    live["conversations"] = kjson::Array();
    return live;
}

void BM_OfficeApplyDataNewIntents(benchmark::State &state)
{
    const kjson::Object elsewhere = everyoneElsewhere();
    for (auto _ : state) {
        state.PauseTiming();
        double t = 0;
        std::unique_ptr<OSim> sim = demoOffice(t);
        for (int f = 1; f <= 120; ++f) {
            t = f / 60.0;
            sim->update(1.0 / 60.0, t, 0);
        }
        state.ResumeTiming();
        sim->applyData(elsewhere);
        benchmark::DoNotOptimize(sim->actors.size());
        state.PauseTiming();
        sim.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OfficeApplyDataNewIntents)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
