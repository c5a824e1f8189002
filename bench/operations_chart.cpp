// The operations chart at scale. Repainting a card of 2,000 vertical bars (1200 × 230) should
// cost at most 1.5 times one plain QPainter pass drawing the same 2,000 rectangles and five
// tick labels. Building the overview's six cards (their points and drawings' geometry) from a
// 1 MB answer should cost at most 3 times parsing that answer with kjson::parse. Run with
// `make bench`.
#include "bench_support.h"

#include "core/json.h"
#include "screens/operations/model/operations_chart_model.h"
#include "screens/operations/ops_chart_painter.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

QList<opschart::Point> bars(int count)
{
    QList<opschart::Point> out;
    for (int i = 0; i < count; ++i)
        out.append({QStringLiteral("W%1").arg(i), double((i * 37) % 500 + 10)});
    return out;
}

void BM_ChartBars2000(benchmark::State &state)
{
    KOperationsChartPainter painter(bars(2000), QStringLiteral("bar"), Qt::darkGray, Qt::lightGray);
    QImage image(1200, 230, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        painter.paintInto(p, QSizeF(1200, 230));
    }
}
BENCHMARK(BM_ChartBars2000)->Unit(benchmark::kMillisecond);

void BM_PlainRects2000(benchmark::State &state)
{
    const KOpsChartGeometry g =
        KOpsChartGeometry::of(bars(2000), QStringLiteral("bar"), QSizeF(1200, 230));
    QImage image(1200, 230, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        for (const KOpsChartGeometry::Bar &bar : g.bars)
            p.fillRect(bar.rect, bar.color);
        for (const KOpsChartGeometry::Tick &tick : g.ticks)
            p.drawText(tick.label.at, tick.label.text);
    }
}
BENCHMARK(BM_PlainRects2000)->Unit(benchmark::kMillisecond);

/// An answer of about 1 MB: the chart's row lists, long.
QByteArray answer()
{
    QByteArray rows;
    const auto list = [](const char *key, const char *category, int count) {
        QByteArray out = "\"" + QByteArray(key) + "\":[";
        for (int i = 0; i < count; ++i)
            out += QByteArray(i ? "," : "") + "{\"" + category + "\":\"Name of entry " +
                   QByteArray::number(i) + "\",\"hours\":" + QByteArray::number((i * 37) % 900) +
                   ".25,\"accounted\":" + QByteArray::number((i * 7919) % 100000) +
                   ",\"reports\":" + QByteArray::number(i % 40) + "}";
        return out + "]";
    };
    const QByteArray chart =
        "{" + list("by_worker", "worker", 2600) + "," + list("by_stage", "stage", 2600) + "," +
        list("by_status", "status", 2600) + "," + list("daily_hours", "date", 2600) + "," +
        list("monthly_revenue", "month", 2600) + "}";
    return "{\"chart\":" + chart + ",\"labels\":{\"card_worker_hours\":\"Hours\"}}";
}

void BM_OverviewCards1MB(benchmark::State &state)
{
    const QByteArray bytes = answer();
    const std::optional<kjson::Value> parsed = kjson::parse(bytes);
    const kjson::Object chart = kjson::object(kjson::at(parsed->as_object(), "chart"));
    state.counters["bytes"] = double(bytes.size());
    for (auto _ : state) {
        // The cards' points as the answer's arrival reads them, then their geometry.
        for (const opschart::ChartCard &chartCard : opschart::cardsOf(QStringLiteral("overview"))) {
            const QList<opschart::Point> points = opschart::points(chart, chartCard);
            const KOpsChartGeometry g = KOpsChartGeometry::of(
                points, opschart::styleFor(chartCard, QStringLiteral("bar")), QSizeF(1200, 230));
            benchmark::DoNotOptimize(g.bars.size());
        }
    }
}
BENCHMARK(BM_OverviewCards1MB)->Unit(benchmark::kMillisecond);

void BM_ParseAnswer1MB(benchmark::State &state)
{
    const QByteArray bytes = answer();
    for (auto _ : state) {
        std::optional<kjson::Value> parsed = kjson::parse(bytes);
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_ParseAnswer1MB)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
