// The AI office's simulation on one thread: the demo office with its sample live and world
// answers (about 35 figures), frames of 1/60 s. `update` per frame (median, and its slowest
// 1 % as a counter) against a 16 ms frame, and `applyData` with an answer that gives every
// figure a new intent against one frame. The same office in the live-operations mode with its
// V3 and presence layers at their caps (about 300 figures): `update` per frame against a 16 ms
// frame, and every room's sign (`roomSuffix`) as painted once a frame. Run with `make bench`.
#include "kits/tv_office_world/model/office_world/office_sim.h"
#include "bench_support.h"
#include "kits/tv_office_world/model/office_world/office_v3.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimeZone>

#include <algorithm>
#include <chrono>

using namespace office_world;

namespace {

// A file that cannot be opened ends the process with its path, so a case never runs on an empty
// office.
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

// The simulation keeps a reference to the caller's t and derives its wall clock from it: 01:00 UTC
// plus t seconds, cut to whole milliseconds (frame 1 gives 16 ms, frame 2 gives 33 ms). So t must
// outlive the simulation and be set to its start value before this call. The seed is fixed, so
// each office starts alike.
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
        // 3600 frames are 60 simulated seconds. A run with more iterations goes on with a fresh
        // office instead of an ever older one, and building it stays out of the measured time. t
        // goes back to 0 first because the new office's clock reads it.
        if (frame == 3600) {
            state.PauseTiming();
            t = 0;
            frame = 0;
            sim = demoOffice(t);
            state.ResumeTiming();
        }
        ++frame;
        // Taken from the frame count instead of adding 1/60 each time, so rounding errors do not
        // pile up and the wall clock moves with the same t that update receives.
        t = frame / 60.0;
        // The library gives a figure per run, not per frame, so each update is also timed on its
        // own for the slowest frames.
        const auto start = std::chrono::steady_clock::now();
        sim->update(1.0 / 60.0, t, 0);
        frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    // The counter is the frame time at the 99 % mark, not a mean of the slowest frames: of 3600
    // sorted times it takes index 3564, with 35 entries after it. The check for an empty list
    // keeps index 0 from being read where there is none.
    std::sort(frameMs.begin(), frameMs.end());
    if (!frameMs.empty())
        state.counters["slowest_1pct_ms"] = frameMs[std::size_t(double(frameMs.size()) * 0.99)];
    state.counters["figures"] = double(sim->actors.size());
}
BENCHMARK(BM_OfficeUpdate)->Unit(benchmark::kMillisecond)->Iterations(3600)->Repetitions(5);

/// The live answer with every figure's reason changed: everybody at lunch, every agent working.
kjson::Object everyoneElsewhere()
{
    // Starts from the same answer that demoOffice applied, so the people and agents are the same
    // and only what they are doing changes.
    kjson::Object live = fixture("live-1.json");
    for (kjson::Value &person : live["people"].as_array())
        person.as_object()["attendance"] = kjson::parse(R"({"state":"lunch"})")->as_object();
    // One work item per agent, tied to it by its uid; all of them point to the same room.
    kjson::Array working;
    for (const kjson::Value &agent : live["agents"].as_array()) {
        kjson::Object item;
        item["agent_uid"] = agent.as_object().at("uid");
        item["key"] = "bench";
        item["room"] = "hub";
        working.push_back(std::move(item));
    }
    // Both lists are replaced, not added to, so no work item or conversation of the sample answer
    // remains beside the new ones.
    live["working"] = std::move(working);
    live["conversations"] = kjson::Array();
    return live;
}

// An answer brings new intents only the first time, so each iteration builds an office of its own.
// It first runs 120 frames (2 simulated seconds), so the answer meets an office already in motion.
// Building, these frames and the teardown are all paused; applyData is what gets measured.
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

/// A live-operations answer that fills every place: 150 AI tasks (a third of them running in
/// the product rooms), three jobs at each of the four benches and eight in the corridor, three
/// clients at the counter and every waiting place taken, and 120 people online in the products.
kjson::Object busyOperations(const OWorld &world, qint64 at)
{
    kjson::Object answer;
    answer["view"] = "full";
    kjson::Array tasks;
    const char *products[] = {"velmail", "velcad", "web_shop", "tokyo_desk"};
    for (int i = 0; i < 150; ++i) {
        kjson::Object task;
        task["key"] = kjson::jstr(QStringLiteral("t%1").arg(i));
        // The states go round in threes and the products in fours, so each state meets each
        // product within 12 tasks: the running ones 0, 3, 6 and 9 belong to velmail, tokyo_desk,
        // web_shop and velcad. Of 150 tasks 50 run, which is the "used" count of the slots below.
        task["state"] = i % 3 == 0 ? "running" : (i % 3 == 1 ? "queue" : "paused");
        task["queue_pos"] = i;
        task["name"] = kjson::jstr(QString::fromLatin1(products[i % 4]) + QStringLiteral(" task"));
        task["work"] = kjson::Object{{"phase", "editing"}, {"project", products[i % 4]}};
        tasks.push_back(std::move(task));
    }
    answer["vps"] = kjson::Object{{"available", true},
                                  {"tasks", std::move(tasks)},
                                  {"slots", kjson::Object{{"used", 50}, {"total", 64}}}};
    kjson::Array machines;
    // Four machines with three jobs each give the 12 used and 12 total written by hand under
    // "totals"; change the loops and those numbers together. Keys such as "b2-1" stay unique
    // across machines.
    for (int m = 0; m < 4; ++m) {
        kjson::Array running;
        for (int j = 0; j < 3; ++j)
            running.push_back(
                kjson::Object{{"key", kjson::jstr(QStringLiteral("b%1-%2").arg(m).arg(j))},
                              {"step", "compiling"}});
        machines.push_back(kjson::Object{{"key", m},
                                         {"label", "mac"},
                                         {"online", true},
                                         {"running", std::move(running)},
                                         {"build", kjson::Object{{"used", 3}, {"total", 3}}}});
    }
    kjson::Array queue;
    for (int q = 0; q < 10; ++q)
        queue.push_back(kjson::Object{{"key", kjson::jstr(QStringLiteral("q%1").arg(q))}});
    answer["builds"] =
        kjson::Object{{"available", true},
                      {"machines", std::move(machines)},
                      {"queues", kjson::Object{{"build", std::move(queue)}}},
                      {"totals", kjson::Object{{"build_used", 12}, {"build_total", 12}}}};
    kjson::Array serving;
    kjson::Array waiting;
    // Clients 0 to 2 are being served and the other 27 wait, as the totals below repeat. Each came
    // a minute before the one ahead of it in the list, so client 29 has been there longest, 29
    // minutes.
    for (int c = 0; c < 30; ++c) {
        kjson::Object client{{"key", kjson::jstr(QStringLiteral("c%1").arg(c))},
                             {"since", at - 60 * c}};
        (c < 3 ? serving : waiting).push_back(std::move(client));
    }
    answer["reception"] = kjson::Object{{"available", true},
                                        {"serving", std::move(serving)},
                                        {"waiting", std::move(waiting)},
                                        {"totals", kjson::Object{{"waiting", 27}, {"serving", 3}}}};
    kjson::Array rooms;
    kjson::Array people;
    // Room keys come from the built world, not from a fixed list, so the answer names rooms that
    // this layout really has.
    for (const ORoom &room : world.rooms) {
        if (room.key.startsWith(QLatin1String("saas:")) || room.game)
            rooms.push_back(kjson::Object{{"key", kjson::jstr(room.key)},
                                          {"available", true},
                                          {"online", 30},
                                          {"today", 90}});
    }
    for (int u = 0; u < 120; ++u) {
        kjson::Array memberships;
        // Every third room, shifted by the person's number, spreads people over all rooms: with
        // six rooms, person 1 gets rooms 1 and 4. No room comes twice for one person, and without
        // rooms the loop does not run, so the remainder is never taken by zero.
        for (std::size_t r = 0; r < rooms.size(); r += 3)
            memberships.push_back(kjson::Object{
                {"key", rooms[(r + std::size_t(u)) % rooms.size()].as_object().at("key")},
                {"weight", 10 + u % 50}});
        people.push_back(kjson::Object{{"key", kjson::jstr(QStringLiteral("u%1").arg(u))},
                                       {"name", "user"},
                                       {"rooms", std::move(memberships)}});
    }
    // The rooms are moved away here, so this has to come after the loop above, which still reads
    // their keys.
    answer["occupancy"] =
        kjson::Object{{"at", at}, {"rooms", std::move(rooms)}, {"people", std::move(people)}};
    return answer;
}

// The layer is built on a reference to the simulation. Declared second, it is destroyed first;
// moving the struct moves only the pointers, so the reference stays good.
struct LiveOffice {
    std::unique_ptr<OSim> sim;
    std::unique_ptr<OV3Layer> v3;
};

// As with demoOffice, t is held by reference and must outlive the result. The layout gets its V3
// flag before the world is built from it, and the layer comes last because it needs the finished
// simulation.
LiveOffice liveOffice(double &t)
{
    kjson::Object layout = readMap(kSampleDataDir() + QStringLiteral("/office/layout.json"));
    layout["v3"] = true;
    LiveOffice office;
    office.sim = std::make_unique<OSim>(buildWorld(layout), 0x5EED, [&t] {
        return QDateTime(QDate(2026, 3, 2), QTime(1, 0), QTimeZone::utc())
            .addMSecs(qint64(t * 1000));
    });
    office.sim->v3Elevators = true;
    office.sim->applyData(fixture("live-1.json"));
    office.sim->applyWorld(fixture("world-1.json"));
    office.v3 = std::make_unique<OV3Layer>(
        *office.sim, [](const QString &key, const OTextValues &) { return key; },
        [](double, double, int) {}, [](const QString &, const QString &) {});
    // The first answer places everything at once.
    office.v3->apply(busyOperations(*office.sim->world, 1772413200));
    return office;
}

void BM_OfficeUpdateLiveOperations(benchmark::State &state)
{
    double t = 0;
    LiveOffice office = liveOffice(t);
    std::vector<double> frameMs;
    int frame = 0;
    for (auto _ : state) {
        if (frame == 3600) {
            state.PauseTiming();
            t = 0;
            frame = 0;
            office = LiveOffice{};
            office = liveOffice(t);
            state.ResumeTiming();
        }
        ++frame;
        t = frame / 60.0;
        const auto start = std::chrono::steady_clock::now();
        // The layer's answer was applied once, in liveOffice; the loop itself calls only the
        // simulation's update.
        office.sim->update(1.0 / 60.0, t, 0);
        frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(frameMs.begin(), frameMs.end());
    if (!frameMs.empty())
        state.counters["slowest_1pct_ms"] = frameMs[std::size_t(double(frameMs.size()) * 0.99)];
    state.counters["figures"] = double(office.sim->actors.size());
}
BENCHMARK(BM_OfficeUpdateLiveOperations)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3600)
    ->Repetitions(5);

void BM_OfficeRoomSigns(benchmark::State &state)
{
    double t = 0;
    LiveOffice office = liveOffice(t);
    // One simulated second passes before measuring; after that the office stands still, so each
    // iteration asks for the signs of the same state.
    for (int f = 1; f <= 60; ++f) {
        t = f / 60.0;
        office.sim->update(1.0 / 60.0, t, 0);
    }
    for (auto _ : state) {
        // Adding up the lengths uses every sign, so the compiler cannot drop the calls. One
        // iteration is one frame's worth of signs.
        std::size_t chars = 0;
        for (const ORoom &room : office.sim->world->rooms)
            chars += std::size_t(office.v3->roomSuffix(room).size());
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(BM_OfficeRoomSigns)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
