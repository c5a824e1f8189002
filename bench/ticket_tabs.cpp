// The work-order ticket's long tabs: an order with 1,000 history entries, 500 time-report
// lines and 300 materials, each material with its own 4000 × 3000 JPEG photo served by a local
// server. The goals: each tab paints its first screen within 100 ms of the click
// (first_paint_ms per tab), scrolling the history 48 px a frame takes at most 16 ms at the
// 95th percentile (p95_ms), and a material thumbnail is decoded at no more than
// (1.5 × 96 × device pixel ratio)² pixels (decoded_px against limit_px). Run with `make bench`.
#include "bench_support.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "dadi/dadi_theme.h"
#include "dadi/model/dadi_api.h"
#include "screens/dadi_ticket/ticket_materials_tab.h"
#include "screens/dadi_ticket/ticket_rows.h"
#include "screens/dadi_ticket/ticket_screen.h"
#include "ui/kit/tappable.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QImageWriter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

// The single colour keeps the file small, but decoding it at full size still yields 12 million
// pixels, 48 MB at four bytes each.
QByteArray bigJpeg()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    image.fill(QColor(0x33, 0x66, 0x99));
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(70);
    writer.write(image);
    return bytes;
}

// The server's whole answer for one order, serialized once. Its id must match the one the Bench
// constructor gives the screen.
QByteArray bigTicket()
{
    kjson::Array history;
    for (int i = 0; i < 1000; ++i) {
        kjson::Object entry{{"actor", "Pessoa " + std::to_string(i % 17)},
                            {"action", i % 5 == 0 ? "pause" : "start"},
                            {"action_label", i % 5 == 0 ? "Pausa" : "Início"},
                            {"step", "Etapa " + std::to_string(i % 9)},
                            {"source", "tablet"},
                            {"at_label", "07/03 14:05"}};
        // Every fourth entry has a note, 250 of the 1,000, so the history mixes entries with and
        // without one.
        if (i % 4 == 0)
            entry["notes"] = "Aguardando material do depósito 3 para seguir com a etapa";
        history.push_back(std::move(entry));
    }
    kjson::Array time;
    for (int i = 0; i < 500; ++i)
        time.push_back(
            kjson::Object{{"day", "17/12"},
                          {"person", kjson::Object{{"name", "Pessoa " + std::to_string(i)}}},
                          {"production", "2h 05min"},
                          {"justified", "10min"},
                          {"active", i == 0}});
    kjson::Array materials;
    // Each material has its own photo path, so no picture can be reused for another row by its
    // address.
    for (int i = 0; i < 300; ++i)
        materials.push_back(kjson::Object{
            {"name", "Material " + std::to_string(i)},
            {"photo", "/uploads/records/bench-" + std::to_string(i) + ".jpg"},
            {"state", kjson::Object{{"label", "Em estoque"}, {"tone", "success"}}},
            {"qty_label", "6 chapas"},
            {"eta", "Previsto 19/12"},
            {"eta_late", i % 3 == 0},
            {"usage",
             kjson::Array{kjson::Object{{"by", "Ana"}, {"process", "Corte"}, {"at", "17/12"}}}}});
    kjson::Object answer{{"ok", true},
                         {"ticket", kjson::Object{{"id", 1003}, {"ref", "OS-1003"}}},
                         {"labels", kjson::Object()},
                         {"steps", kjson::Array()},
                         {"history", std::move(history)},
                         {"time_report", std::move(time)},
                         {"materials", std::move(materials)}};
    return kjson::serialize(answer);
}

// Sets up the server, the answers and the open ticket screen for one benchmark. The fallback
// handler keeps `this` and reads `photo` on each request, so a Bench has to stay where it was
// built and must not be copied or moved.
struct Bench {
    KScreenTestEnv env{QSize(1280, 900), {}, "pt"};
    QByteArray photo = bigJpeg();
    DadiTicketScreen *screen = nullptr;

    Bench()
    {
        const QByteArray answer = bigTicket();
        // Both answers are registered before the screen exists, so its first request already finds
        // them.
        env.server->on("GET", QStringLiteral("/api/mobile/v1/station.php"),
                       KScript::json(200, answer));
        // Photo paths have no route of their own; every one of them gets the same JPEG bytes.
        env.server->setFallback([this](std::shared_ptr<KLocalHttpExchange> exchange) {
            exchange->respond(200, {{"Content-Type", "image/jpeg"}}, photo);
        });
        screen = new DadiTicketScreen(DadiApi::instance(), DadiS("pt"), 1003);
        kDetach(env.navigator->push(dadiThemed(screen)), "bench");
        // The ticket has to be there before a tab is opened, otherwise the first tab's time would
        // include loading it.
        kWaitFor([&] { return screen->page().has_value(); }, 20000);
    }

    /// Clicks a tab and lets the first screen of it paint; milliseconds.
    double open(const QString &key)
    {
        // The button is looked up before the clock starts, so searching the widget tree does not
        // count towards the paint time.
        auto *tab = screen->findChild<QAbstractButton *>(QStringLiteral("dadi-ticket-tab-") + key);
        QElapsedTimer clock;
        clock.start();
        // Without a button of that name the tab is selected directly, so the opening is still
        // timed.
        if (tab)
            tab->click();
        else
            screen->selectTab(key);
        // Handles what the click posted, such as layout requests, before the whole window is
        // painted synchronously. Both belong to the time the user waits.
        QCoreApplication::processEvents();
        screen->window()->repaint();
        return double(clock.nsecsElapsed()) / 1e6;
    }
};

// Each opening is timed by open() itself and reported in counters, because the benchmark's own
// figure covers a pass through all four tabs.
void BM_TicketTabsFirstPaint(benchmark::State &state)
{
    Bench bench;
    double worst = 0;
    for (auto _ : state) {
        for (const char *key : {"history", "time", "materials", "released"}) {
            const double ms = bench.open(QString::fromLatin1(key));
            state.counters[std::string(key) + "_first_paint_ms"] = ms;
            // The maximum over all tabs and passes, so a slow first opening still shows when later
            // ones are quicker.
            worst = std::max(worst, ms);
        }
    }
    state.counters["worst_first_paint_ms"] = worst;
    state.counters["goal_ms"] = 100;
}
BENCHMARK(BM_TicketTabsFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TicketHistoryScroll(benchmark::State &state)
{
    Bench bench;
    bench.open(QStringLiteral("history"));
    auto *scroll = bench.screen->findChild<QScrollArea *>(QStringLiteral("dadi-ticket-scroll"));
    std::vector<double> frames;
    for (auto _ : state) {
        QScrollBar *bar = scroll->verticalScrollBar();
        // Each pass starts again from the top, and the jump back is settled outside the frame
        // clock.
        bar->setValue(0);
        QCoreApplication::processEvents();
        // The maximum is read again at each step, so the loop follows a range that changes while
        // scrolling. With a maximum of 100 it paints at 0, 48 and 96.
        for (int y = 0; y < bar->maximum(); y += 48) {
            QElapsedTimer clock;
            clock.start();
            bar->setValue(y);
            scroll->viewport()->repaint();
            frames.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
    }
    std::sort(frames.begin(), frames.end());
    state.counters["frames"] = double(frames.size());
    // Needs the sorted list. With 200 frames it takes index 190; the index stays below the size
    // for any list that is not empty.
    state.counters["p95_ms"] = frames.empty() ? 0 : frames[frames.size() * 95 / 100];
    state.counters["goal_ms"] = 16;
}
BENCHMARK(BM_TicketHistoryScroll)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_TicketMaterialThumbnails(benchmark::State &state)
{
    Bench bench;
    double decoded = 0;
    for (auto _ : state) {
        bench.open(QStringLiteral("materials"));
        auto *tab =
            bench.screen->findChild<DadiMaterialsTab *>(QStringLiteral("dadi-materials-tab"));
        if (!tab || !tab->rows())
            continue;
        KRecordPictures *pictures = tab->rows()->pictures();
        // The picture is fetched and decoded after the tab has opened, so the size stays empty
        // until the first thumbnail is done.
        kWaitFor([&] { return !pictures->lastDecoded().isEmpty(); }, 20000);
        const QSize size = pictures->lastDecoded();
        // The width is widened first, so the product is computed in floating point. The largest
        // decode seen is kept.
        decoded = std::max(decoded, double(size.width()) * size.height());
    }
    const qreal ratio = bench.screen->devicePixelRatioF();
    state.counters["decoded_px"] = decoded;
    // At a device pixel ratio of 1 the limit is 144 × 144 = 20,736 pixels, at 2 it is 82,944; the
    // full photo has 12,000,000.
    state.counters["limit_px"] = (1.5 * 96 * ratio) * (1.5 * 96 * ratio);
}
BENCHMARK(BM_TicketMaterialThumbnails)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // Offscreen is only the default: a platform set by the caller is kept, for instance to watch
    // the run on a display. It has to be decided before QApplication is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
