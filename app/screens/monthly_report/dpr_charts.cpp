/*
 * Turns page blocks into two views: a line chart with its summary table, and a donut with its
 * legend. Data flows one way: `lineChartData` and `donutArcs` reduce a block to plain values,
 * `lineGeometry` places the line chart for a given size, and the paint code only draws the result.
 * `chart` and `donut` assemble the widgets around those drawings and return them without a parent,
 * so the caller takes ownership. Line geometry is worked out again on every paint, while the
 * donut's arcs are fixed at construction.
 */
#include "screens/monthly_report/dpr_charts.h"

#include "screens/monthly_report/dpr_blocks.h"
#include "screens/monthly_report/dpr_model.h"
#include "screens/monthly_report/monthly_report_type.h"
#include "screens/monthly_report/mr_palette.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace dpr {

using area::monthly_report::DprBlock;
using area::monthly_report::DprItem;

namespace {

// Tied to literals further down: `lineGeometry` takes 60 off the width (these 52 plus 8 at the
// right), and `LineChart::paint` right-aligns the tick labels just left of 52. Change them
// together.
constexpr double kPlotLeft = 52;
constexpr double kPlotTop = 8;
constexpr int kChartHeight = 170;
// Both the ring's fixed size and the space `DonutElement` reserves for it, so the two cannot drift
// apart.
constexpr int kDonutSide = 132;

KKitLabel *chartLabel(const QString &value, qreal px, QFont::Weight weight, const QColor &color,
                      bool wrap = false)
{
    auto *l = new KKitLabel(value, px, weight, color);
    l->setWordWrap(wrap);
    return l;
}

/// One row of the summary table: four cells sharing the width 2.2 : 1.5 : 1.3 : 1.1.
QWidget *summaryRow(const QList<QWidget *> &cells)
{
    // The cells become children of the returned row through its layout. A short list or a null
    // entry gets an empty widget, which holds the column's place; entries past the fourth are not
    // placed.
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(6);
    static constexpr int kShares[] = {22, 15, 13, 11};
    for (int c = 0; c < 4; ++c) {
        QWidget *cell = c < cells.size() && cells[c] ? cells[c] : new QWidget;
        // `Ignored` drops the cell's own width hint, so the stretch factors alone set the widths
        // and the columns line up from row to row. At 628 pixels, the three gaps take 18 and the
        // cells get 220, 150, 130 and 110.
        cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(cell, kShares[c]);
    }
    return line;
}

/// A swatch square of `side` in `color`.
QWidget *swatch(const QColor &color, int side)
{
    auto *square = new Box(color, color, 2);
    square->setFixedSize(side, side);
    return square;
}

/// The donut with its centre texts and the legend, side by side from 360 pixels.
class DonutElement final : public QWidget {
public:
    // Takes both widgets as children and places them by hand in `resizeEvent`; there is no layout
    // on this widget.
    DonutElement(QWidget *ring, QWidget *legend) : m_ring(ring), m_legend(legend)
    {
        ring->setParent(this);
        legend->setParent(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    // The same 360 threshold decides the height in `heightForWidth`. If the two differed, the
    // parent would reserve the height of one arrangement while the other was placed.
    [[nodiscard]] bool beside() const { return width() >= 360; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        // Mirrors the placing in `resizeEvent`: 16 is 8 above and 8 below, 18 the gap beside the
        // ring, 10 the gap under it. At width 360 the legend gets 210 pixels, and a 60 pixel
        // legend gives 132 + 16 = 148. At width 300 the same legend height gives 132 + 10 + 60 +
        // 16 = 218.
        if (width >= 360)
            return std::max(kDonutSide, legendHeight(width - kDonutSide - 18)) + 16;
        return kDonutSide + 10 + legendHeight(width) + 16;
    }
    [[nodiscard]] QSize sizeHint() const override { return {360, heightForWidth(360)}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, kDonutSide + 16}; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (beside()) {
            const int room = std::max(0, width() - kDonutSide - 18);
            m_ring->setGeometry(0, 8, kDonutSide, kDonutSide);
            const int h = legendHeight(room);
            // Centres a legend shorter than the ring: at height 60 it starts at 8 + 36 = 44. A
            // taller one starts level with the ring's top, since the offset is kept from going
            // negative.
            m_legend->setGeometry(kDonutSide + 18, 8 + std::max(0, (kDonutSide - h) / 2), room, h);
        } else {
            m_ring->setGeometry(0, 8, kDonutSide, kDonutSide);
            m_legend->setGeometry(0, 8 + kDonutSide + 10, width(), legendHeight(width()));
        }
    }

private:
    [[nodiscard]] int legendHeight(int width) const
    {
        // Wrapping labels make the legend's height depend on its width, so the size hint serves
        // only when the legend reports no such dependence.
        return m_legend->hasHeightForWidth() ? m_legend->heightForWidth(width)
                                             : m_legend->sizeHint().height();
    }
    QWidget *m_ring;
    QWidget *m_legend;
};

} // namespace

// Missing values are passed on as empty optionals rather than dropped, because a value's index is
// its position on the x axis.
LineChartData lineChartData(const DprBlock &block)
{
    LineChartData data;
    data.x = block.x;
    data.min = block.min;
    data.max = block.max;
    for (const area::monthly_report::DprTick &tick : block.ticks)
        data.ticks.append({tick.value, tick.label});
    for (const area::monthly_report::DprSeries &entry : block.series) {
        Series series;
        series.color = hex(entry.color);
        series.values = entry.values;
        data.series.append(series);
    }
    return data;
}

// Maps a value to a y coordinate that grows downwards: `max` lands on `top`, `min` on `top +
// height`. With 0…200, top 8 and height 142, the value 50 gives 8 + 142 × 0.75 = 114.5. Values
// outside the range are not clamped and fall outside the plot.
double valueY(double value, double min, double max, double top, double height)
{
    double range = max - min;
    // A flat range would divide by zero; taken as 1, it puts a value equal to `min` on the bottom
    // edge.
    if (std::abs(range) < 1e-9)
        range = 1;
    return top + height * (1 - (value - min) / range);
}

LineGeometry lineGeometry(const LineChartData &data, QSizeF size)
{
    LineGeometry out;
    // At 400 × 170 the plot is 340 × 142, running from x 52 to 392 and y 8 to 150; the 20 pixels
    // below it hold the x labels.
    const double W = size.width() - 60;
    const double H = size.height() - 28;
    out.plot = QRectF(kPlotLeft, kPlotTop, W, H);
    for (const Tick &tick : data.ticks)
        out.ticks.append({valueY(tick.value, data.min, data.max, kPlotTop, H), tick.label});
    const qsizetype n = data.x.size();
    // Points are spread from edge to edge: five over a width of 340 sit at 52, 137, 222, 307 and
    // 392. A single point goes to the middle, which also avoids dividing by n - 1 = 0.
    for (qsizetype i = 0; i < n; ++i)
        out.xs.append(n >= 2 ? kPlotLeft + double(i) * W / double(n - 1) : kPlotLeft + W / 2);
    // Above eight labels only every other one is shown, plus the last so that the axis end is
    // named: twelve give 0, 2, 4, 6, 8, 10 and 11.
    for (qsizetype i = 0; i < n; ++i)
        if (n <= 8 || i % 2 == 0 || i == n - 1)
            out.shownLabels.append(int(i));
    for (const Series &series : data.series) {
        LineGeometry::Line line{series.color, {}};
        // Stops at the shorter of the two lists, as a value without an x label has no entry in
        // `out.xs`.
        for (qsizetype k = 0; k < series.values.size() && k < n; ++k) {
            const std::optional<double> &value = series.values[k];
            if (!value) {
                // A gap ends the current run, and the next value starts a new one in the same
                // colour. Values 1, 2, none, 4 give a run of two points and a run of one. Empty
                // runs are not stored, so leading or repeated gaps add nothing.
                if (!line.points.isEmpty())
                    out.lines.append(line);
                line.points.clear();
                continue;
            }
            const double y = valueY(*value, data.min, data.max, kPlotTop, H);
            // An overflowing range gives no place: a gap.
            if (!std::isfinite(y)) {
                if (!line.points.isEmpty())
                    out.lines.append(line);
                line.points.clear();
                continue;
            }
            line.points.append(QPointF(out.xs[k], y));
        }
        if (!line.points.isEmpty())
            out.lines.append(line);
    }
    return out;
}

// Gives each value its share of the circle, in radians from twelve o'clock with positive sweeps
// running clockwise. Values 1 and 3 give an arc from -π/2 sweeping π/2, then one from 0 sweeping
// 3π/2.
QList<Arc> donutArcs(const QList<double> &values, const QList<QColor> &colors)
{
    double total = 0;
    for (double value : values)
        total += value;
    QList<Arc> out;
    // Written as a negation so that a NaN total also ends here. The empty list makes `Donut` paint
    // its plain ring.
    if (!(total > 0))
        return out;
    double start = -std::numbers::pi / 2;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const double sweep = values[i] / total * 2 * std::numbers::pi;
        // A zero value yields no arc, yet colours are looked up by the value's own index, so later
        // slices keep theirs.
        if (sweep > 0)
            out.append({start, sweep, i < colors.size() ? colors[i] : kDprDefault});
        start += sweep;
    }
    return out;
}

LineChart::LineChart(LineChartData data, QWidget *parent) : QWidget(parent), m_data(std::move(data))
{
    // The height is fixed and the width left to the parent layout; a new width needs no handling
    // beyond the repaint.
    setFixedHeight(kChartHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Draws from its arguments alone, without the widget's state. The painter's font, pen, brush and
// render hint are left changed, so a caller that goes on drawing must save and restore them.
void LineChart::paint(QPainter &p, const LineChartData &data, QSizeF size)
{
    const LineGeometry g = lineGeometry(data, size);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = KKitStyle::font(monthly_report_type::kLineChartPx);
    p.setFont(font);
    const QFontMetricsF metrics(font);
    for (const LineGeometry::TickLine &tick : g.ticks) {
        p.setPen(QPen(kDprGrid, 1));
        p.drawLine(QPointF(g.plot.left(), tick.y), QPointF(g.plot.right(), tick.y));
        p.setPen(kDprGrey);
        const double w = metrics.horizontalAdvance(tick.label);
        // The box ends at x 49, three pixels short of the plot, whatever the label's width; a 30
        // pixel label spans 17 to 49. Half the text height is taken off to centre it on its grid
        // line.
        p.drawText(QRectF(48 - w - 1, tick.y - metrics.height() / 2, w + 2, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, tick.label);
    }
    p.setPen(kDprGrey);
    for (int i : g.shownLabels) {
        const double w = metrics.horizontalAdvance(data.x[i]) + 2;
        p.drawText(
            QRectF(g.xs[i] - w / 2, size.height() - 9 - metrics.height() / 2, w, metrics.height()),
            Qt::AlignCenter, data.x[i]);
    }
    for (const LineGeometry::Line &line : g.lines) {
        // Pen and brush are set anew for each run, since drawing the previous polyline leaves a
        // coloured pen and no brush.
        p.setPen(Qt::NoPen);
        p.setBrush(line.color);
        for (const QPointF &point : line.points)
            p.drawEllipse(point, 3, 3);
        // A run of one point has no segment to draw, so its dot is the only trace of a value
        // between two gaps.
        if (line.points.size() > 1) {
            QPen pen(line.color, 2.2);
            pen.setJoinStyle(Qt::RoundJoin);
            pen.setCapStyle(Qt::RoundCap);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(line.points.constData(), int(line.points.size()));
        }
    }
}

void LineChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setClipRect(rect());
    paint(p, m_data, size());
}

Donut::Donut(QList<double> values, QList<QColor> colors, QWidget *parent)
    : QWidget(parent), m_arcs(donutArcs(values, colors))
{
    setObjectName(QStringLiteral("dpr_donut_ring"));
    setFixedSize(kDonutSide, kDonutSide);
}

void Donut::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The stroke is centred on its path, so the path is inset by half the stroke to keep the ring
    // inside the widget. At 132 pixels the stroke is 18.48 and the inset 9.24.
    const double s = 0.14 * width();
    const QRectF ring(s / 2, s / 2, width() - s, height() - s);
    QPen pen(kDprDonutEmpty, s);
    pen.setCapStyle(Qt::FlatCap);
    p.setBrush(Qt::NoBrush);
    if (m_arcs.isEmpty()) {
        p.setPen(pen);
        p.drawEllipse(ring);
        return;
    }
    // `drawArc` takes sixteenths of a degree, so a quarter turn is 1440. Negating both angles
    // turns the clockwise arcs into Qt's direction: a start of -π/2 becomes 1440, twelve o'clock.
    constexpr double kSixteenthsPerRadian = 180.0 / std::numbers::pi * 16;
    for (const Arc &arc : m_arcs) {
        pen.setColor(arc.color);
        p.setPen(pen);
        // Qt counts angles anticlockwise from three o'clock.
        p.drawArc(ring, int(std::lround(-arc.start * kSixteenthsPerRadian)),
                  int(std::lround(-arc.sweep * kSixteenthsPerRadian)));
    }
}

// Stacks the title row, the plot, the optional summary, the collapsible table and any extra
// elements. `framed` chooses between a bordered card and a bare widget with vertical margins only.
// `context` is not used here but handed on to the nested views.
QWidget *chart(const DprBlock &block, bool framed, const BlockContext &context)
{
    QWidget *host = framed ? new Box(kDprWhite, kDprCardBorder, 12) : new QWidget;
    host->setObjectName(QStringLiteral("dpr_chart"));
    auto *box = new QVBoxLayout(host);
    box->setSpacing(0);
    if (framed)
        box->setContentsMargins(12, 12, 12, 12);
    else
        box->setContentsMargins(0, 8, 0, 8);
    auto *head = new QWidget;
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 6);
    headRow->setSpacing(8);
    KKitLabel *title =
        chartLabel(block.title, monthly_report_type::kChartTitleBoldPx, QFont::Bold, kDprInk, true);
    headRow->addWidget(title, 1);
    headRow->addWidget(
        chartLabel(block.unit, monthly_report_type::kChartNormalPx, QFont::Normal, kDprGrey), 0,
        Qt::AlignRight | Qt::AlignVCenter);
    box->addWidget(head);
    auto *plot = new LineChart(lineChartData(block));
    plot->setObjectName(QStringLiteral("dpr_line_chart"));
    box->addWidget(plot);
    box->addSpacing(6);

    const QStringList &head4 = block.summaryHead;
    const QList<DprItem> &summary = block.summary;
    // Either part is enough to build the table. With rows but no headings, the heading row is
    // still made, from empty labels.
    if (!head4.isEmpty() || !summary.isEmpty()) {
        auto *table = new QWidget;
        table->setObjectName(QStringLiteral("dpr_chart_summary"));
        auto *rows = new QVBoxLayout(table);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        QList<QWidget *> cells;
        for (int c = 0; c < 4; ++c) {
            KKitLabel *cell =
                chartLabel(c < head4.size() ? head4[c] : QString(),
                           monthly_report_type::kChartCellBoldPx, QFont::Bold, kDprGrey);
            cell->setAlignment((c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            cells << cell;
        }
        rows->addWidget(summaryRow(cells));
        auto *rule = new Box(kDprCardBorder, kDprCardBorder, 0);
        rule->setFixedHeight(1);
        rows->addWidget(rule);
        for (const DprItem &entry : summary) {
            auto *first = new QWidget;
            auto *firstRow = new QHBoxLayout(first);
            firstRow->setContentsMargins(0, 0, 0, 0);
            firstRow->setSpacing(6);
            firstRow->addWidget(swatch(hex(entry.color), 8));
            firstRow->addWidget(chartLabel(entry.label, monthly_report_type::kChartDemiBoldPx,
                                           QFont::DemiBold, kDprInk),
                                1);
            // Figures shrink to fit their column rather than being cut.
            auto figure = [](const QString &text, const QString &key, QFont::Weight weight,
                             QColor color) {
                auto *f = new Figure(text, 12, color);
                f->setWeight(weight);
                f->setAlignment(Qt::AlignRight);
                f->setObjectName(QStringLiteral("dpr_summary_") + key);
                return f;
            };
            rows->addWidget(summaryRow(
                {first, figure(entry.prev, QStringLiteral("prev"), QFont::Medium, kDprInk),
                 figure(entry.cur, QStringLiteral("cur"), QFont::ExtraBold, kDprInk),
                 figure(entry.delta, QStringLiteral("delta"), QFont::Medium, kDprGrey)}));
        }
        box->addWidget(table);
    }

    // Added whether or not there is a summary.
    box->addWidget(
        accordion(block.tableLabel, {block.sheet()}, context, QStringLiteral("dpr_chart_table")));
    for (const DprBlock &extra : block.extra)
        box->addWidget(element(extra, context));
    return host;
}

// Builds the ring and legend from the same slices in the same order, so `colors[i]` serves both
// the arc and its swatch. Without slices the ring is plain and the legend empty.
QWidget *donut(const DprBlock &el)
{
    QList<double> values;
    QList<QColor> colors;
    const QList<DprItem> &slices = el.slices;
    for (const DprItem &slice : slices) {
        values.append(slice.amount);
        colors.append(hex(slice.color));
    }
    auto *ring = new Donut(values, colors);
    auto *centre = new QVBoxLayout(ring);
    // The margins exceed the 18.48 pixel stroke, which keeps the texts in the hole. They leave 88
    // pixels of width, and the total, being a `Figure`, shrinks its font to fit.
    centre->setContentsMargins(22, 22, 22, 22);
    centre->setSpacing(0);
    centre->addStretch(1);
    auto *total = new Figure(el.total, 17, kDprInk);
    total->setAlignment(Qt::AlignHCenter);
    total->setObjectName(QStringLiteral("dpr_donut_total"));
    centre->addWidget(total);
    KKitLabel *unit =
        chartLabel(el.unit, monthly_report_type::kDonutUnitNormalPx, QFont::Normal, kDprGrey);
    unit->setAlignment(Qt::AlignCenter);
    centre->addWidget(unit);
    centre->addStretch(1);

    auto *legend = new QWidget;
    legend->setObjectName(QStringLiteral("dpr_donut_legend"));
    auto *lines = new QVBoxLayout(legend);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);
    for (qsizetype i = 0; i < slices.size(); ++i) {
        auto *line = new QWidget;
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(swatch(colors[i], 9));
        row->addWidget(chartLabel(slices[i].label, monthly_report_type::kDonutNormalPx,
                                  QFont::Normal, kDprInk, true),
                       1);
        row->addWidget(
            chartLabel(slices[i].text, monthly_report_type::kDonutBoldPx, QFont::Bold, kDprInk));
        lines->addWidget(line);
    }
    auto *view = new DonutElement(ring, legend);
    view->setObjectName(QStringLiteral("dpr_donut"));
    return view;
}

} // namespace dpr
