// The goods receiving page at 1180 pixels (its one-line rows) over the loopback server, with 60
// expected orders of 10 items each, every item with its own photo and its requester's:
// - a date chip that keeps every item (the list filtered again, its 660 rows made and measured,
//   the page laid out) should fit in one 16 ms frame (`receiptsFilterLayout`);
// - one scroll step of the page (three lines of the wheel, then the page's frame painted whole)
//   with every thumbnail already in memory should take at most a quarter of that
//   (`receiptsScrollStep`; counter `thumbnail_loads`: the steps that had to load a picture).
// Run with `make bench BENCH=goods_receipts`.
#include "bench_support.h"

#include "screen_test_env.h"

#include "core/detach.h"
#include "screens/field_pages/receipts_list.h"
#include "screens/field_pages/receipts_screen.h"
#include "ui/kit/record_row.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

using namespace area::field_pages;

namespace {

// Together with `kItems` this sizes both the generated answer and the row check in `Receiving`: 60
// orders × (10 items + 1 row for the order) = 660 rows.
constexpr int kOrders = 60;
// Also the modulus that indexes `names` in `pageJson`, so that array must hold at least this many
// entries.
constexpr int kItems = 10;
// Each path serves as a route of the loopback server; the two picture paths are also the prefix of
// the addresses written into the page's JSON, so both sides change together.
const QString kPage = QStringLiteral("/api/mobile/brisel/v1/receipts_page.php");
const QString kPhoto = QStringLiteral("/api/mobile/brisel/v1/purchase_photo.php");
const QString kFace = QStringLiteral("/api/mobile/v1/photo.php");

// Paints a 160 × 160 diagonal gradient between the two colours and encodes it in memory, so the
// benchmark needs no picture files on disk.
QByteArray png(QColor from, QColor to)
{
    QImage image(160, 160, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient ground(0, 0, 160, 160);
    ground.setColorAt(0, from);
    ground.setColorAt(1, to);
    p.fillRect(image.rect(), ground);
    // Painting has to finish before the image is encoded below; until then the painter still holds
    // the image as its device.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Builds the whole server answer from the two loop indices and a fixed date, with no clock or
// random source, so every run measures the same content.
QByteArray pageJson()
{
    // The `dates` object further down repeats this day and the ends of its periods as plain text,
    // so moving it means moving those too. Items fall due at most 17 days later, on 30 January,
    // which keeps them all inside the month that ends on 2027-01-31.
    const QDate today(2027, 1, 13);
    const char *const names[] = {"Rolamento 6204-2RS",     "Correia dentada HTD 8M",
                                 "Chapa inox 304 2 mm",    "Parafuso sextavado M10",
                                 "Tubo quadrado 40 × 40",  "Disco de corte 7\"",
                                 "Eletrodo E7018 3,25 mm", "Tinta epóxi cinza",
                                 "Cantoneira 2\" × 1/4\"", "Luva de vaqueta"};
    const char *const people[] = {"Bruno Sato", "Carla Mendes", "Kenji Ito", "Ana Souza"};
    kjson::Array orders;
    // Runs on across orders instead of restarting, giving 1000 to 1599. The item's photo address
    // is made from it, so no two items share a photo address.
    int id = 1000;
    for (int o = 0; o < kOrders; ++o) {
        // Orders 0, 3, 6 and so on are tickets: 20 of the 60, the other 40 being supplier orders.
        const bool ticket = o % 3 == 0;
        kjson::Array items;
        kjson::Array receivable;
        for (int i = 0; i < kItems; ++i, ++id) {
            const QString name = QString::fromUtf8(names[(o + i) % kItems]);
            const QDate eta = today.addDays((o + i) % 18);
            // Ordered amounts lie between 4 and 23 and received ones are 0 or 2, so at least 2 are
            // always pending. For order 1, item 3: 4 + (7 + 3) % 20 = 14 ordered, 2 received
            // because 4 % 4 is 0, and 12 pending.
            const double ordered = 4 + (o * 7 + i) % 20;
            const double received = (o + i) % 4 == 0 ? 2 : 0;
            receivable.push_back(id);
            // Photo addresses differ for each item, while requester photos cycle through four. The
            // search text is lower case throughout: item 1 of order 0 gets "correia dentada htd 8m
            // sku-1001 misumi".
            items.push_back(kjson::Object{
                {"id", id},
                {"name", kjson::jstr(name)},
                {"sku", kjson::jstr(QStringLiteral("SKU-%1").arg(id))},
                {"supplier", "Misumi"},
                {"ticket_code", ticket ? kjson::jstr(QStringLiteral("OS-%1").arg(4500 + o)) : ""},
                {"pending", kjson::jstr(QString::number(ordered - received))},
                {"unit", "pcs"},
                {"ordered", kjson::jstr(QString::number(ordered))},
                {"received_value", received},
                {"pending_value", ordered - received},
                {"requester", people[(o + i) % 4]},
                {"requester_photo", kjson::jstr(kFace + QStringLiteral("?id=%1").arg(1 + i % 4))},
                {"dest_kind", "direct"},
                {"destination", "Doca 1"},
                {"eta", kjson::jstr(eta.toString(QStringLiteral("dd/MM")))},
                {"eta_raw", kjson::jstr(eta.toString(Qt::ISODate))},
                {"late", false},
                {"days_late", 0},
                {"can_receive", i % 5 != 4},
                {"mine", i % 3 == 0},
                {"photo", kjson::jstr(kPhoto + QStringLiteral("?id=%1").arg(id))},
                {"search", kjson::jstr(name.toLower() + QStringLiteral(" sku-%1 misumi").arg(id))},
                {"partial_ok", true}});
        }
        // Uses the same formula as the items' `ticket_code`, so an order and its items carry one
        // code: order 3 is OS-4503, while order 4 is PO-304 and its items have an empty ticket
        // code.
        const QString code =
            ticket ? QStringLiteral("OS-%1").arg(4500 + o) : QStringLiteral("PO-%1").arg(300 + o);
        orders.push_back(kjson::Object{
            {"kind", ticket ? "ticket" : "supplier"},
            {"code", kjson::jstr(code)},
            {"title", ticket ? "Guarda-corpo inox" : "Materiais de consumo"},
            {"refs", kjson::Array{"R1", "R2", "R3", "R4"}},
            {"suppliers", ticket ? kjson::Array{"Misumi", "Aços Vale"} : kjson::Array{"Misumi"}},
            {"label_count", kItems},
            {"label_url", "/labels"},
            {"detail_url", "/detail"},
            {"first_eta", kjson::jstr(today.toString(Qt::ISODate))},
            {"receivable", receivable},
            {"search", kjson::jstr(code.toLower() + QStringLiteral(" misumi"))},
            {"items", items}});
    }
    kjson::Object page{{"title", "Recebimento"},
                       {"poll_seconds", 0},
                       {"can_edit", true},
                       {"can_open_queue", true},
                       {"queue_url", "/fila"},
                       {"stats", kjson::Object{{"items", kOrders * kItems},
                                               {"orders", kOrders},
                                               {"late", 0},
                                               {"today", 40},
                                               {"no_eta", 0}}},
                       {"dates", kjson::Object{{"today", "2027-01-13"},
                                               {"tomorrow", "2027-01-14"},
                                               {"week", "2027-01-17"},
                                               {"month", "2027-01-31"}}},
                       {"labels", kjson::Object{{"purchase_receiving_btn", "Receber"},
                                                {"view_details", "Detalhes"},
                                                {"logistics_print_label", "Etiqueta"},
                                                {"purchase_receipts_print_all", "%d etiquetas"},
                                                {"purchase_receipts_receive_order", "Receber tudo"},
                                                {"purchase_receipts_items_count", "%1$s itens"},
                                                {"purchase_receipts_scope_waiting", "A receber"},
                                                {"purchase_receipts_scope_on_time", "No prazo"},
                                                {"purchase_receipts_kpi_late", "Atrasados"},
                                                {"purchase_receipts_scope_received", "Recebidos"},
                                                {"purchase_receiving_only_mine", "Só os meus"},
                                                {"purchase_receiving_no_eta", "Sem previsão"},
                                                {"financial_buy_items_rt_polling", "a cada %d s"},
                                                {"this_week", "Esta semana"},
                                                {"this_month", "Este mês"},
                                                {"all", "Todos"},
                                                {"today", "Hoje"},
                                                {"tomorrow", "Amanhã"}}},
                       {"orders", orders},
                       {"received", kjson::Array{}}};
    return kjson::serialize(page);
}

/// The page open at 1180 × 900 with its answer in.
struct Receiving {
    // Declared first and therefore destroyed last. The two pointers below are only borrowed from
    // the widgets found through it, and nothing here deletes them.
    KScreenTestEnv env{QSize(1180, 900)};
    ReceiptsScreen *screen = nullptr;
    QScrollArea *scroll = nullptr;
    // Empty means the page is ready. Callers must test it before using `screen` or `scroll`, which
    // can still be null after a failed load.
    QString error;

    // The routes are registered before the page is opened, so that its first request already finds
    // an answer. A failure is recorded in `error` rather than thrown, and the benchmarks turn it
    // into a skipped run.
    Receiving()
    {
        env.server->on("GET", kPage, KScript::json(200, pageJson()));
        env.server->on("GET", kPhoto,
                       KScript::raw(200, "image/png", png(QColor(0x2A6F97), QColor(0xA9D6E5))));
        env.server->on("GET", kFace,
                       KScript::raw(200, "image/png", png(QColor(0xB5838D), QColor(0xFFCDB2))));
        // Opening is started but not awaited; the wait below decides when the page is ready.
        kDetach(KNav::instance().open(QStringLiteral("receipts")), QStringLiteral("bench"));
        // The screen is looked up again on each check, since it may not be on top yet. The
        // conditions run from left to right, so a null screen is never asked for its payload or
        // its list.
        const bool loaded = kRunUntil([this] {
            screen = qobject_cast<ReceiptsScreen *>(KScreen::within(env.top()));
            return screen && screen->receivePayload() && screen->list();
        });
        if (!loaded) {
            error = QStringLiteral("the page did not load");
            return;
        }
        settle();
        scroll = screen->frame().scroll;
        // Catches a page that loaded but shows fewer or more rows than the 660 expected, which
        // would make the timings describe a different amount of work.
        if (screen->list()->rows()->rowCount() != kOrders * (kItems + 1))
            error = QStringLiteral("not every row is shown");
    }
    // Delivers pending layout requests first, then deletes retired objects, then handles the
    // remaining events. The deletions are sent explicitly because `processEvents` does not carry
    // them out when no event loop is running.
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

// Loading the page stays outside the timed loop, and all steps work on that one page.
void receiptsFilterLayout(benchmark::State &state)
{
    Receiving page;
    if (!page.error.isEmpty()) {
        state.SkipWithError(page.error.toStdString().c_str());
        return;
    }
    bool month = false;
    for (auto _ : state) {
        // Every item is due this month: both chips keep all 600.
        month = !month;
        page.screen->chooseEta(month ? QStringLiteral("month") : QStringLiteral("all"));
        // Only layout requests and deferred deletions are delivered, so queued repaints stay out
        // of the figure. Deleting the retired objects within the step also keeps them from piling
        // up over the iterations.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Read once after the loop as a check on what was measured: with every item kept, this is 660
    // rows and 600 shown items.
    state.counters["rows"] = page.screen->list()->rows()->rowCount();
    state.counters["shown_items"] = page.screen->shownCount();
    state.counters["list_height"] = page.screen->list()->height();
    state.counters["list_width"] = page.screen->list()->width();
}
BENCHMARK(receiptsFilterLayout)->Unit(benchmark::kMillisecond);

void receiptsScrollStep(benchmark::State &state)
{
    Receiving page;
    if (!page.error.isEmpty()) {
        state.SkipWithError(page.error.toStdString().c_str());
        return;
    }
    QScrollBar *bar = page.scroll->verticalScrollBar();
    QWidget *viewport = page.scroll->viewport();
    // Allocated once at the size of the viewport and painted over in each step, so no step pays
    // for a new image.
    QImage frame(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    KRecordPictures *pictures = page.screen->list()->pictures();
    // Every thumbnail in memory first: the whole page painted a screen at a time, each
    // screen's pictures waited for.
    for (int at = 0;; at += viewport->height() / 2) {
        bar->setValue(at);
        viewport->render(&frame);
        // Waits after painting because the count covers only loads already under way; before any
        // picture is asked for it is 0 and the wait would end at once. Ten seconds without
        // reaching 0 skips the benchmark.
        if (!kRunUntil([pictures] { return pictures->loadingCount() == 0; }, 10000)) {
            state.SkipWithError("the thumbnails did not load");
            return;
        }
        viewport->render(&frame);
        if (at >= bar->maximum())
            break;
    }
    // Returns to the top and clears the events left by the warm-up before timing starts.
    bar->setValue(0);
    page.settle();
    const int step = 3 * bar->singleStep();
    int direction = 1;
    int loads = 0;
    for (auto _ : state) {
        // Turns round before a step that would leave the range, so the bar is not clamped into a
        // shorter move. With a maximum of 1000, a step of 60 and the bar at 960, 1020 is too far,
        // so the bar goes back to 900.
        if (bar->value() + direction * step > bar->maximum() || bar->value() + direction * step < 0)
            direction = -direction;
        bar->setValue(bar->value() + direction * step);
        // Paints the whole viewport at once into the image, without waiting for the event loop to
        // deliver a paint event.
        viewport->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
        // Counts steps, not pictures: a step that leaves three loads under way adds one.
        if (pictures->loadingCount() > 0)
            ++loads;
    }
    state.counters["thumbnail_loads"] = loads;
    state.counters["step_px"] = step;
    // The scroll range excludes the part visible at its end, so the viewport's height is added to
    // get the full height of the content.
    state.counters["page_height"] = bar->maximum() + viewport->height();
}
BENCHMARK(receiptsScrollStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
