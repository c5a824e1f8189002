// A report with 300 conversation items (comments, status changes, a reply card every 25th) and
// 30 photos: from the push (both loopback answers included) the page should be built and laid
// out at 1440 × 900 within 200 ms, and every photo tile should decode its 2400 px photo at about
// the tile's size (the counter "widest_decode_px" stays near the tile's width, far below 2400).
// Run with `make bench`.
#include "bench_support.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "screens/reports/report_detail_screen.h"
#include "ui/image/image.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kItems = 300;
constexpr int kPhotos = 30;

// A 2400 × 1800 JPEG, the full size the tiles' decoded widths are compared with. The gradient
// covers the whole image, so its undefined initial pixels never reach the file.
QByteArray rdetBenchPhoto()
{
    QImage image(2400, 1800, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient shade(0, 0, 2400, 1800);
    shade.setColorAt(0, QColor(0x47, 0x55, 0x69));
    shade.setColorAt(1, QColor(0xE2, 0xE8, 0xF0));
    painter.fillRect(image.rect(), shade);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

QByteArray rdetBenchPage()
{
    kjson::Array timeline;
    for (int i = 0; i < kItems; ++i) {
        kjson::Object item;
        // Items 3, 10, 17 and so on to 297 are status changes: 43 of the 300, leaving 257
        // comments.
        if (i % 7 == 3) {
            item["kind"] = "status";
            item["actor"] = "Kenji Sato";
            item["status_label"] = "In progress";
            item["status_color"] = "#7C3AED";
        } else {
            item["kind"] = "comment";
            item["id"] = 1000 + i;
            item["user_name"] = i % 2 ? "Ana Lima" : "Kenji Sato";
            item["is_mine"] = i % 2 == 1;
            item["text"] = kjson::jstr(
                QStringLiteral("Message %1: the guard still rattles when the door closes.").arg(i));
            // Tested among the comments alone: of the 12 multiples of 25 below 300, item 150 is a
            // status (150 % 7 = 3), so 11 cards are sent.
            if (i % 25 == 0) {
                kjson::Object tab{{"lang", "en"},
                                  {"label", "English"},
                                  {"title", "Fixed"},
                                  {"summary", "Replaced the panel."}};
                item["card"] = kjson::Object{{"state", "done"}, {"tabs", kjson::Array{tab}}};
            }
        }
        item["at"] = "2026-12-16 10:00";
        timeline.push_back(item);
    }
    kjson::Object report{{"id", 7},
                         {"type", "incident"},
                         {"subject", "Cracked guard panel"},
                         {"description", "Long description of the incident."},
                         {"status_label", "Open"},
                         {"is_awaiting", true}};
    kjson::Object page{{"ok", true},
                       {"report", report},
                       {"timeline", timeline},
                       {"can", kjson::Object{{"confirm", true}, {"reopen", true}}}};
    return kjson::serialize(kjson::Value(page));
}

// The entries share one name and are told apart by `index`; the benchmark registers a single photo
// as the answer for the file path.
QByteArray rdetBenchFiles()
{
    kjson::Array items;
    for (int i = 0; i < kPhotos; ++i)
        items.push_back(kjson::Object{
            {"index", i}, {"name", "photo.jpg"}, {"viewer", "image"}, {"group", "report"}});
    return kjson::serialize(kjson::Value(kjson::Object{{"items", items}}));
}

void BM_ReportDetailLayout(benchmark::State &state)
{
    KScreenTestEnv env(QSize(1440, 900));
    const QByteArray page = rdetBenchPage();
    const QByteArray files = rdetBenchFiles();
    const QByteArray photo = rdetBenchPhoto();
    // The answers must be in place before the first push, since opening the screen triggers the
    // requests; building them ahead of the loop keeps that work off the clock.
    env.server->on("GET", QStringLiteral("/api/mobile/brisel/v1/report_view_page.php"),
                   KScript::json(200, page));
    env.server->on("GET", QStringLiteral("/api/mobile/files.php"), KScript::json(200, files));
    env.server->on("GET", QStringLiteral("/api/mobile/file.php"),
                   KScript::raw(200, "image/jpeg", photo));
    double widest = 0;
    for (auto _ : state) {
        auto *screen = new ReportDetailScreen(7);
        // The clock runs from the push, so it holds the two loopback requests too: a stricter
        // measure than from the answers on.
        QElapsedTimer timer;
        timer.start();
        kDetach(KNav::instance().push(screen), QStringLiteral("bench"));
        kRunUntil([&] { return screen->page().has_value(); }, 20000);
        QApplication::processEvents();
        // grab() renders the screen into a pixmap, which forces pending layout, so the time
        // includes a full layout and paint; the picture itself is dropped.
        screen->grab();
        // Given in seconds: 150,000,000 ns is 0.15. Setting it here keeps the photo wait and the
        // pop below out of the result.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        const QList<KImage *> tiles = screen->findChildren<KImage *>();
        kWaitFor(
            [&] {
                // all_of is true for an empty list, so with no tiles found the wait ends at once
                // and `widest` stays as it was.
                return std::all_of(tiles.begin(), tiles.end(),
                                   [](KImage *t) { return t->state() == KImage::State::Shown; });
            },
            20000);
        // Read after the wait, when the decoded pictures are there to measure; the maximum runs
        // over the tiles of all passes, so one oversized decode is enough to raise it.
        for (KImage *tile : tiles)
            widest = std::max(widest, double(tile->picture().width()));
        // Takes the screen off again so that passes don't pile up screens; `screen` and `tiles`
        // must not be used after this.
        KNav::instance().rootNavigator()->pop();
        QApplication::processEvents();
    }
    // The first two counters repeat the constants; they aren't counted from the screen.
    state.counters["items"] = kItems;
    state.counters["photos"] = kPhotos;
    state.counters["widest_decode_px"] = widest;
}
BENCHMARK(BM_ReportDetailLayout)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::None);
}
