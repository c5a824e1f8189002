// The dashboard's line chart at scale: 12 series × 366 daily points painted 1,400 × 170 into an
// image (geometry included) against drawing the same points directly, one polyline per series
// and one dot per point, with the same pens. Run with `make bench`.
#include "bench_support.h"

#include "core/json.h"
#include "screens/monthly_report/dpr_charts.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

constexpr int kSeries = 12;
constexpr int kPoints = 366;
const QSize kSize(1400, 170);

// Both benchmarks take their points from here, and the formula is fixed, so they draw identical
// data in every run.
dpr::LineChartData data()
{
    dpr::LineChartData out;
    for (int i = 0; i < kPoints; ++i)
        out.x << QStringLiteral("D%1").arg(i + 1);
    out.min = 0;
    out.max = 1000;
    // Five ticks, 0 to 1000 in steps of 250, so the first and last sit on `min` and `max`.
    for (int t = 0; t <= 4; ++t)
        out.ticks.append({t * 250.0, QString::number(t * 250)});
    for (int s = 0; s < kSeries; ++s) {
        dpr::Series series;
        // Twelve series take hues 0 to 330 without a repeat. A thirteenth would reach 360, beyond
        // the 0 to 359 Qt documents.
        series.color = QColor::fromHsv(s * 30, 200, 200);
        // Scatters the values over 0 to 999, so neighbouring points jump: series 0 starts 0, 757,
        // 514. The largest product, 365 × 14 × 7919, is about 40 million and fits an int.
        for (int i = 0; i < kPoints; ++i)
            series.values.append(double((i * (s + 3) * 7919) % 1000));
        out.series.append(series);
    }
    return out;
}

// The chart data is made once, but paint() gets it afresh each pass, so working out the geometry
// is timed along with the drawing.
void BM_LineChartPaint(benchmark::State &state)
{
    const dpr::LineChartData chart = data();
    QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        dpr::LineChart::paint(p, chart, kSize);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_LineChartPaint)->Unit(benchmark::kMillisecond);

void BM_PointsDrawnDirectly(benchmark::State &state)
{
    const dpr::LineChartData chart = data();
    // The same points, placed once outside the loop: only the drawing is measured.
    QList<QList<QPointF>> lines;
    // The plot keeps 52 pixels free on the left and 8 on the right, 8 above and 20 below, leaving
    // 1340 × 142. Day 0 falls at x = 52 and day 365 at 1392; value 1000 lies at y = 8 and 0 at
    // 150.
    const double w = kSize.width() - 60;
    const double h = kSize.height() - 28;
    for (const dpr::Series &series : chart.series) {
        QList<QPointF> points;
        // The values are dereferenced unchecked, which holds because data() fills every one. The
        // 1000 repeats its `max` and must follow it.
        for (int i = 0; i < kPoints; ++i)
            points.append(
                QPointF(52 + i * w / (kPoints - 1), 8 + h * (1 - *series.values[i] / 1000)));
        lines.append(points);
    }
    QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        for (qsizetype s = 0; s < lines.size(); ++s) {
            const QColor color = chart.series[s].color;
            // Pen and brush are set again for each series, since the one before leaves a line pen
            // and no brush. Dots go first, so the line lies over them.
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            for (const QPointF &point : lines[s])
                p.drawEllipse(point, 3, 3);
            QPen pen(color, 2.2);
            pen.setJoinStyle(Qt::RoundJoin);
            pen.setCapStyle(Qt::RoundCap);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(lines[s].constData(), int(lines[s].size()));
        }
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PointsDrawnDirectly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
