// The home screens at scale. Building the desktop home from a dashboard with 40 department
// cards and 200 work rows (five shown per box, the rest behind "+N"), laid out at 1440 pixels;
// and appending a page of 50 notification rows to 1,000 rows already shown. Each step should
// stay under 16 ms. Reported per step: wall clock and this thread's CPU time (on a busy
// machine the CPU time shows the work apart from the waiting for a core).
// Run with `make bench`.
#include "bench_support.h"

#include "screens/home/desk_home.h"
#include "screens/home/notifications_screen.h"
#include "shell/services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QTemporaryDir>

#include <ctime>

#include <benchmark/benchmark.h>

namespace {

// Converts the calling thread's CPU clock to milliseconds: 2 s and 500,000,000 ns give 2500. Only
// the difference between two calls on the same thread is meaningful, and work done by other
// threads is not in it.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The two colours use different notations, hex and `rgb()`, so reading the rows exercises both.
// The index varies the rest: row 10 belongs to "Ordem 41" and has a count of 3.
kjson::Object workRow(int i)
{
    kjson::Object row;
    row["title"] = "Revisar desenho da peça " + std::to_string(i);
    row["meta"] = "Ordem " + std::to_string(40 + i % 9) + " · prazo hoje";
    row["icon"] = "fas fa-drafting-compass";
    row["bg"] = "#FEE2E2";
    row["fg"] = "rgb(185, 28, 28)";
    row["count"] = i % 7;
    return row;
}

// Splits the 200 work rows evenly: 0 to 99 are urgent and 100 to 199 normal, so no title repeats
// between the two lists.
kjson::Object dashboard()
{
    kjson::Array urgent;
    kjson::Array normal;
    for (int i = 0; i < 100; ++i) {
        urgent.push_back(workRow(i));
        normal.push_back(workRow(100 + i));
    }
    kjson::Array cards;
    for (int i = 0; i < 40; ++i) {
        kjson::Object card;
        card["key"] = "dept" + std::to_string(i);
        card["title"] = "Departamento " + std::to_string(i);
        card["dept"] = "Fábrica 1";
        card["icon"] = "fa-industry";
        card["tone"] = i % 2 ? "teal" : "indigo";
        card["url"] = "https:"
                      "//core.brisel.test/modules/x.php";
        // Cycles from 0 to 4, so eight of the 40 cards have a count of zero.
        card["n"] = i % 5;
        card["n_label"] = "atrasadas";
        card["stats"] =
            kjson::Array{kjson::Object{{"l", "Em andamento"}, {"v", 4}, {"tone", "info"}},
                         kjson::Object{{"l", "Paradas"}, {"v", 0}, {"tone", "danger"}},
                         kjson::Object{{"l", "Taxa"}, {"txt", "87%"}, {"v", 87}}};
        card["trend"] = kjson::Object{{"pts", kjson::Array{3, 5, 4, 8, 6, 9, 7}}, {"l", "7 dias"}};
        card["items"] =
            kjson::Array{kjson::Object{{"t", "Ordem 42"}, {"m", "Atraso"}, {"tag", "Late"}}};
        cards.push_back(std::move(card));
    }
    kjson::Object page;
    page["hero"] = kjson::Object{{"greeting", "Bom dia"}, {"name", "Ana"}};
    // The arrays are moved into the page to avoid copying them, so they must not be read after
    // this point.
    page["attention"] = kjson::Object{
        {"title", "Prioridades"}, {"urgent", std::move(urgent)}, {"normal", std::move(normal)}};
    page["dept"] = kjson::Object{{"title", "Áreas"}, {"cards", std::move(cards)}};
    return page;
}

// Ids run from `first` up to but not including `first + count`. The benchmark's two calls, (0,
// 1000) and (1000, 50), therefore meet without overlapping: 0 to 999, then 1000 to 1049.
kjson::Object notificationPage(int first, int count)
{
    kjson::Array items;
    for (int i = first; i < first + count; ++i) {
        kjson::Object row;
        row["id"] = i;
        row["ids"] = kjson::Array{i};
        row["is_read"] = i % 3 == 0;
        row["tone"] = "blue";
        row["icon"] = "fas fa-list-check";
        row["title"] = "Tarefa " + std::to_string(i) + " atribuída a você";
        row["body"] = "Ordem 42: revisar desenho, conferir peças e liberar.";
        row["created_at"] = "hoje 08:12";
        row["type"] = "task";
        row["type_label"] = "Tarefas";
        row["target"] = kjson::Object{{"route", "report"}, {"id", i}};
        items.push_back(std::move(row));
    }
    kjson::Object page;
    page["title"] = "Notificações";
    page["items"] = std::move(items);
    page["has_more"] = true;
    return page;
}

// The JSON is made once outside the loop, but turning it into the page model is part of each timed
// step, along with creating the widgets and laying them out.
void BM_DeskHomeBuild(benchmark::State &state)
{
    const kjson::Object data = dashboard();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const double cpu = threadCpuMs();
        auto *home = new KDeskHome(area::home::DeskHomePage::fromJson(data),
                                   [](const QString &, qint64, const QString &) {}, {}, {});
        home->resize(1440, 900);
        home->widget()->adjustSize();
        // Forces the layout now; the home is never shown and no events are processed, so painting
        // is not included.
        home->widget()->layout()->activate();
        // The registration uses manual time, so this value is what gets reported. It is in
        // seconds: 12,000,000 ns become 0.012. Taking it before the `delete` keeps the teardown
        // out of the result.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // Overwritten in each iteration, so the counter ends up with the last iteration's CPU
        // time, not an average.
        state.counters["cpu_ms"] = threadCpuMs() - cpu;
        delete home;
    }
}
BENCHMARK(BM_DeskHomeBuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Each iteration starts from a new screen with 1,000 rows; reusing one would make the second
// append work on 1,050.
void BM_NotificationsAppend50(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        NotificationsScreen screen;
        screen.resize(1440, 900);
        screen.show();
        screen.applyPage(notificationPage(0, 1000), 20, false);
        // Handles the events of the first page now, so they are not charged to the append.
        QCoreApplication::processEvents();
        const kjson::Object next = notificationPage(1000, 50);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const double cpu = threadCpuMs();
        screen.applyPage(next, 21, true);
        // Inside the measured span, so the layout and painting that the append leaves queued count
        // towards the step.
        QCoreApplication::processEvents();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["cpu_ms"] = threadCpuMs() - cpu;
    }
}
BENCHMARK(BM_NotificationsAppend50)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
