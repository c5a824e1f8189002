// The finance chart under the pointer: a chart of 366 captions and four series, answered by a
// loopback server. One hover move (the slot, the read-out and a repaint of both painters) is
// measured against one plain repaint of the two painters with no selection; a status ring of
// 50 items against its 50 arcs stroked with QPainter::drawArc. Run with `make bench`.
#include "bench_support.h"

#include "screen_test_env.h"

#include "screens/charts/chart_period.h"
#include "screens/charts/finance_chart.h"
#include "ui/charts/finance_ring.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// Builds one synthetic answer of fixed numbers, has a local server give it to a real chart widget,
// and times painting of that widget into off-screen images. The two chart benchmarks each make
// their own loaded chart, check that its canvas and rings were found, then paint through the same
// helper, so the hover figure differs from the plain one by the mouse event and the read-out. The
// two ring benchmarks need no window: both start from the same 50 items, one painting through the
// ring class and the other stroking the arcs that class computed.
constexpr int kSlots = 366;

QByteArray bigAnswer()
{
    kjson::Object series;
    for (const char *key : {"receivable", "payable"}) {
        kjson::Array now;
        kjson::Array before;
        for (int i = 0; i < kSlots; ++i) {
            // The remainders spread the amounts without randomness, so each run draws the same
            // curve: slot 1 gives 107919 now and 114729 before.
            now.push_back(100000.0 + (i * 7919 % 50000));
            before.push_back(90000.0 + (i * 104729 % 40000));
        }
        kjson::Object current;
        current["amount"] = now;
        kjson::Object previous;
        previous["amount"] = before;
        kjson::Object buckets;
        buckets["current"] = current;
        buckets["previous"] = previous;
        kjson::Object side;
        side["buckets"] = buckets;
        series[key] = side;
    }
    kjson::Array labels;
    for (int i = 0; i < kSlots; ++i)
        labels.push_back(
            kjson::jstr(QDate(2025, 1, 1).addDays(i).toString(QStringLiteral("dd/MM"))));
    kjson::Array status;
    for (int i = 0; i < 5; ++i) {
        kjson::Object item;
        item["label"] = kjson::jstr(QStringLiteral("Status %1").arg(i));
        item["value"] = 10 + i;
        item["color"] = "#2563EB";
        status.push_back(item);
    }
    kjson::Object breakdown;
    breakdown["receivable_status"] = status;
    breakdown["payable_status"] = status;
    kjson::Object chart;
    chart["series"] = series;
    chart["labels"] = labels;
    chart["breakdown"] = breakdown;
    kjson::Object root;
    root["labels"] = kjson::Object{};
    root["chart"] = chart;
    return kjson::serialize(root);
}

/// A loaded finance chart in a window 1440 wide.
struct Loaded {
    // Declared first and so destroyed last, after the destructor's body has put the clock back.
    KScreenTestEnv env{QSize(1440, 2200)};
    FinanceChart *view = nullptr;
    QWidget *canvas = nullptr;
    QList<QWidget *> rings;
    QImage image{1400, 260, QImage::Format_ARGB32_Premultiplied};
    QImage ringImage{180, 180, QImage::Format_ARGB32_Premultiplied};

    Loaded()
    {
        // The clock is pinned before the view exists, so the period does not depend on the day of
        // the run.
        chart_period::setClock([] { return QDateTime(QDate(2026, 3, 4), QTime(10, 0)); });
        const QByteArray body = bigAnswer();
        env.server->onRaw("GET", QStringLiteral("/api/mobile/brisel/v1/finance_chart_page.php"),
                          [body](std::shared_ptr<KLocalHttpExchange> exchange) {
                              exchange->respondJson(200, body);
                          });
        view = new FinanceChart(QStringLiteral("Bench"));
        env.place(view);
        (void)kSettle();
        canvas = env.window->findChild<QWidget *>(QStringLiteral("finance-comparison-chart"));
        rings = env.window->findChildren<QWidget *>(QStringLiteral("finance-ring"));
    }
    ~Loaded() { chart_period::setClock({}); }

    // Needs a canvas and at least one ring, so callers check both first. Rendering is synchronous,
    // and the images are reused to keep their allocation out of the timing.
    void paintBoth()
    {
        canvas->render(&image);
        rings.front()->render(&ringImage);
    }
};

void BM_FinancePlainRepaint(benchmark::State &state)
{
    Loaded loaded;
    if (!loaded.canvas || loaded.rings.isEmpty()) {
        state.SkipWithError("the chart did not load");
        return;
    }
    for (auto _ : state) {
        loaded.paintBoth();
        benchmark::DoNotOptimize(loaded.image.constBits());
    }
}
BENCHMARK(BM_FinancePlainRepaint)->Unit(benchmark::kMillisecond);

void BM_FinanceHoverMove(benchmark::State &state)
{
    Loaded loaded;
    if (!loaded.canvas || loaded.rings.isEmpty()) {
        state.SkipWithError("the chart did not load");
        return;
    }
    int x = 60;
    for (auto _ : state) {
        // Steps 3 pixels a move and wraps before the right edge: on a canvas 1400 wide, x runs 63,
        // 66 and on to 1380, then returns to 60.
        x = x >= loaded.canvas->width() - 20 ? 60 : x + 3;
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 100), QPointF(x, 100), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // Delivered directly, so the hover is handled before the paint that follows.
        QApplication::sendEvent(loaded.canvas, &move);
        loaded.paintBoth();
        benchmark::DoNotOptimize(loaded.view->readOut());
    }
}
BENCHMARK(BM_FinanceHoverMove)->Unit(benchmark::kMillisecond);

QList<KFinanceRing::Item> ringItems()
{
    QList<KFinanceRing::Item> items;
    // Values cycle from 1 to 7 and total 197; the largest hue is 343, inside the 0 to 359 that
    // fromHsv accepts.
    for (int i = 0; i < 50; ++i)
        items.append({double(1 + i % 7), QColor::fromHsv(i * 7, 200, 200)});
    return items;
}

void BM_FinanceRing50(benchmark::State &state)
{
    const KFinanceRing ring(ringItems());
    QImage image(180, 180, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        ring.paint(p, image.size());
    }
}
BENCHMARK(BM_FinanceRing50)->Unit(benchmark::kMicrosecond);

void BM_PlainArcs50(benchmark::State &state)
{
    const KFinanceRing ring(ringItems());
    // Computed outside the loop, so only the stroking is timed.
    const QList<KFinanceRing::Arc> arcs = ring.arcs();
    QImage image(180, 180, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen;
        pen.setWidthF(KFinanceRing::kStroke);
        // Qt's default square cap would run each arc past its ends into its neighbours.
        pen.setCapStyle(Qt::FlatCap);
        for (const KFinanceRing::Arc &arc : arcs) {
            pen.setColor(arc.color);
            p.setPen(pen);
            // The rectangle leaves 15 pixels on each side of the 180-pixel image; drawArc reads
            // both angles in sixteenths of a degree.
            p.drawArc(QRectF(15, 15, 150, 150), arc.start, arc.span);
        }
    }
}
BENCHMARK(BM_PlainArcs50)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
