#pragma once

#include "screens/monthly_report/model/dpr_block.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

/// The department performance dashboard's trend charts and share donuts: what a chart or donut
/// block says, the geometry drawn from it (pure functions, tested by number) and the painted
/// widgets. UI thread.
namespace dpr {

struct BlockContext;

/// One series of a line chart: its colour and one value per horizontal position (none: a gap).
struct Series {
    QColor color;
    QList<std::optional<double>> values;
};
/// A grid line of the value axis.
struct Tick {
    double value = 0;
    QString label;
};
/// What a line chart draws.
struct LineChartData {
    QStringList x;
    double min = 0;
    double max = 0;
    QList<Tick> ticks;
    QList<Series> series;
};
/// A chart block's line chart: only JSON numbers are series values (a numeric text is a gap),
/// while a tick's `v` may also be a numeric text.
[[nodiscard]] LineChartData lineChartData(const area::monthly_report::DprBlock &block);

/// Where a line chart's parts stand in an area of `size`.
struct LineGeometry {
    /// The plot area: from x 52 to 8 short of the right edge, from y 8 to 20 above the bottom.
    QRectF plot;
    struct TickLine {
        double y = 0;
        QString label;
    };
    QList<TickLine> ticks;
    /// The x position of every label.
    QList<double> xs;
    /// The labels drawn: all up to 8, else the even ones and the last.
    QList<int> shownLabels;
    /// One run of a series between gaps: its points joined by segments, a dot at each.
    struct Line {
        QColor color;
        QList<QPointF> points;
    };
    QList<Line> lines;
};
[[nodiscard]] LineGeometry lineGeometry(const LineChartData &data, QSizeF size);
/// The y of `value` in a plot from `top` `height` high (an empty range counts as 1; values
/// outside it stand outside the plot).
[[nodiscard]] double valueY(double value, double min, double max, double top, double height);

/// A donut slice: its start and sweep in radians, clockwise from three o'clock (-π/2 is twelve
/// o'clock), and its colour.
struct Arc {
    double start = 0;
    double sweep = 0;
    QColor color;
};
/// The dashboard donut's arcs from twelve o'clock clockwise, a slice of no sweep left out;
/// none when the values sum to 0 or less (the pale ring).
[[nodiscard]] QList<Arc> donutArcs(const QList<double> &values, const QList<QColor> &colors);

/// A line chart painted from its data, 170 pixels high, as wide as it is laid out.
class LineChart final : public QWidget {
    Q_OBJECT
public:
    explicit LineChart(LineChartData data, QWidget *parent = nullptr);
    [[nodiscard]] const LineChartData &data() const { return m_data; }
    [[nodiscard]] QSize sizeHint() const override { return {300, 170}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 170}; }
    /// Paints the chart into `painter` over an area of `size`.
    static void paint(QPainter &painter, const LineChartData &data, QSizeF size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LineChartData m_data;
};

/// The dashboard's donut ring: stroke 0.14 of its width, arcs from `donutArcs`, else a pale
/// ring.
class Donut final : public QWidget {
    Q_OBJECT
public:
    Donut(QList<double> values, QList<QColor> colors, QWidget *parent = nullptr);
    [[nodiscard]] const QList<Arc> &arcs() const { return m_arcs; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Arc> m_arcs;
};

/// A chart block: title and unit, the line chart, the summary table, the collapsible data
/// table (also when empty) and the extra elements. Framed (a top-level block) it stands in a
/// white box; embedded, it has 8 pixels above and below.
[[nodiscard]] QWidget *chart(const area::monthly_report::DprBlock &block, bool framed,
                             const BlockContext &context);
/// A donut element: the 132-pixel ring with total and unit in its centre and the legend, beside
/// the ring from a width of 360, under it below.
[[nodiscard]] QWidget *donut(const area::monthly_report::DprBlock &element);

} // namespace dpr
