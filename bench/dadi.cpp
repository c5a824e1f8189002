// The floor hub's area page at scale: 8 sections of two shelves, 200 action cards in all,
// laid out wide (1440 pixels) and narrow (420 pixels), each under 50 ms; and switching
// shelves in shelf mode (the tabs and one shelf's 25 cards drawn again), under 16 ms. Reported
// per step: wall clock and this thread's CPU time. Run with `make bench`.
#include "bench_support.h"

#include "dadi/dadi_blocks.h"
#include "shell/services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <ctime>

#include <benchmark/benchmark.h>

namespace {

// Gives the CPU time the calling thread has used, in milliseconds, so 2 s and 500,000 ns become
// 2000.5. Only the difference between two calls on the same thread is meaningful; work on other
// threads is not counted.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

const char *const kRoles[] = {"qr", "lookup", "routine", "report", "register", "view", "scan"};

// Every fifth item is a station with a metric, so 13 items hold three (0, 5 and 10) with metrics
// "0", "1" and "2". `index` reaches only the shelf's own label: two shelves of one section repeat
// the same item labels.
kjson::Object shelf(int section, int index, int items)
{
    kjson::Array list;
    for (int i = 0; i < items; ++i) {
        kjson::Object item;
        item["label"] = "Atalho " + std::to_string(section) + "." + std::to_string(i);
        item["desc"] = "Abrir a tela da estação";
        item["icon"] = "fas fa-boxes-stacked";
        // The 7 is the length of kRoles and must change with it, or the index runs past the array.
        item["role"] = kRoles[i % 7];
        if (i % 5 == 0) {
            item["kind"] = "station";
            item["metric"] = std::to_string(i % 4);
            item["metric_label"] = "na fila";
        }
        item["route"] = "dadi_station";
        list.push_back(std::move(item));
    }
    return kjson::Object{{"label", "Prateleira " + std::to_string(index)},
                         {"icon", "fas fa-warehouse"},
                         {"items", std::move(list)}};
}

// Each section splits its 25 cards 13 and 12, which must keep adding up to the stated `count`.
// Tones cycle through 0 to 4, so sections 5 to 7 reuse 0 to 2.
QList<area::dadi::DadiSection> sections()
{
    QList<area::dadi::DadiSection> all;
    for (int s = 0; s < 8; ++s)
        all.append(area::dadi::DadiSection::fromJson(
            kjson::Object{{"label", "Seção " + std::to_string(s)},
                          {"tone", s % 5},
                          {"count", 25},
                          {"icon", "fas fa-industry"},
                          {"shelves", kjson::Array{shelf(s, 0, 13), shelf(s, 1, 12)}}}));
    return all;
}

// Builds, sizes and lays out one whole page per pass; the section data is made once, before the
// loop. The window is never shown, so the time holds no painting.
void areaPage(benchmark::State &state, int width)
{
    const QList<area::dadi::DadiSection> all = sections();
    const bool wide = width >= kDadiWideFrom;
    QWidget window;
    window.resize(width, 900);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const double cpu = threadCpuMs();
        auto *page = new QWidget(&window);
        auto *column = new QVBoxLayout(page);
        column->addWidget(new dadi_blocks::AdminSections(all, wide, [](int) {}));
        for (const area::dadi::DadiSection &section : all)
            column->addWidget(dadi_blocks::stripedPanel(dadiToneColor(section.tone),
                                                        dadi_blocks::adminSection(section, wide)));
        // heightForWidth() gives -1 when the layout's height does not depend on its width; the
        // page then takes 900.
        page->resize(width, page->heightForWidth(width) > 0 ? page->heightForWidth(width) : 900);
        // Lays the page out at once. Otherwise the layout would wait for a posted event, and its
        // cost would miss the timed span.
        page->layout()->activate();
        // UseManualTime() makes the benchmark report this value, which must be in seconds.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // Each pass overwrites the counter, so the figure shown is the last pass's, while the wall
        // time is averaged over all passes.
        state.counters["cpu_ms"] = threadCpuMs() - cpu;
        // Deleted after both clocks are read, so teardown is not timed and pages do not pile up in
        // the window.
        delete page;
    }
}

void BM_AreaPageWide(benchmark::State &state)
{
    areaPage(state, 1440);
}
BENCHMARK(BM_AreaPageWide)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_AreaPageNarrow(benchmark::State &state)
{
    areaPage(state, 420);
}
BENCHMARK(BM_AreaPageNarrow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Both shelves are parsed before the loop; a pass pays for new tabs, one new grid and their
// layout.
void BM_ShelfSwitch(benchmark::State &state)
{
    const QList<area::dadi::DadiShelf> shelves = {area::dadi::DadiShelf::fromJson(shelf(0, 0, 25)),
                                                  area::dadi::DadiShelf::fromJson(shelf(0, 1, 25))};
    QWidget window;
    window.resize(420, 900);
    int selected = 0;
    for (auto _ : state) {
        // Alternates 1, 0, 1 and so on, so every pass shows the shelf the previous one did not.
        selected = 1 - selected;
        QElapsedTimer timer;
        timer.start();
        const double cpu = threadCpuMs();
        auto *page = new QWidget(&window);
        auto *column = new QVBoxLayout(page);
        column->addWidget(new dadi_blocks::SubTabs(shelves, selected, false, [](int) {}));
        column->addWidget(dadi_blocks::stripedPanel(
            dadiToneColor(2), dadi_blocks::actionGrid(shelves[selected].items, 2, false)));
        page->resize(420, 900);
        page->layout()->activate();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["cpu_ms"] = threadCpuMs() - cpu;
        delete page;
    }
}
BENCHMARK(BM_ShelfSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

// Widgets need a QApplication, which a plain BENCHMARK_MAIN() would not create.
int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
