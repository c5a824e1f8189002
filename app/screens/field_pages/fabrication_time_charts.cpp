/*
 * Draws three charts of working time: paired bars of expected and actual minutes, a donut of each
 * group's share with its legend, and a trend line. Each chart's constructor either puts in an
 * empty pane or builds its painted widget, which keeps its own copy of the data, so new data needs
 * a new chart. The painted widgets take their geometry from the free functions below, which hold
 * the scaling and the guards against dividing by zero. Taps on a column or a legend row go back to
 * the caller through onTap.
 */
#include "screens/field_pages/fabrication_time_charts.h"
#include "core/json_read.h"

#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/field_pages_type.h"
#include "screens/field_pages/field_style.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/panes.h"
#include "ui/kit/tappable.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace area::field_pages {

namespace ft_chart {

using namespace ft_tone;

// The legend squares and the bars share these two colours, which is what ties an entry to its bar.
constexpr QColor kExpected = KTone::kTeal600;
constexpr QColor kActual = KTone::kAmber500;
constexpr QColor kTrend = KTone::kViolet500;
// A pair of bars takes 15 + 4 + 15 = 34 pixels around the middle of its column, so the column must
// be wider than that.
constexpr int kBarWidth = 15;
constexpr int kBarGap = 4;
// The gap and the label box are taken off the widget's height to find where the bars' field
// begins; a change here moves the bars as well.
constexpr int kLabelGap = 6;
constexpr int kLabelBox = 32;
constexpr double kTrendFill = 0.18;

QWidget *emptyPane(const QHash<QString, QString> &labels, const QString &icon)
{
    return new KEmpty(ftLabel(labels, "no_data", QStringLiteral("No data")),
                      KIcons::named(icon, KRole::kTextMuted));
}

/// A one-line text that ends in "…" when it gets less room than it asks for.
class ElidedText final : public QLabel {
public:
    // The full text is also set on the label, which keeps its height hint and its text for
    // assistive tools, while paintEvent draws from m_full.
    ElidedText(const QString &text, qreal px, QFont::Weight weight, const QColor &color)
        : m_full(text)
    {
        setFont(KKitStyle::font(px, weight));
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, color);
        setPalette(pal);
        setText(text);
        // A plain label asks for the width of its whole text and would not shrink below it.
        // Ignored lets the layout give it less, and only then is there something to elide.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    // Replaces the label's own drawing. The text is cut to the present width at each paint, so it
    // follows a resize.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(m_full, Qt::ElideRight, width()));
    }

private:
    QString m_full;
};

/// A legend entry of the bar chart: the rounded square and its text.
QWidget *legendEntry(const QColor &color, const QString &text)
{
    auto *entry = new QWidget;
    auto *row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *square = new QLabel;
    QPixmap mark(11, 11);
    // A new pixmap has undefined content, so it is cleared before the rounded square is drawn;
    // otherwise the corners could show noise.
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(0, 0, 11, 11), 3, 3);
    // Painting has to end before the pixmap is handed to the label.
    painter.end();
    square->setPixmap(mark);
    row->addWidget(square);
    row->addWidget(new KKitLabel(text, field_pages_type::kFabricationTimeChartsTextPx,
                                 QFont::DemiBold, kMuted));
    return entry;
}

/// The columns of the bar chart, painted: one tap target per column.
class Bars final : public QWidget {
public:
    // One scale serves the whole chart, so the columns can be compared with each other. `onTap` is
    // called without a test and must hold a function.
    Bars(const QList<FtRow> &rows, std::function<void(const QString &)> onTap)
        : m_rows(rows), m_scale(ftBarScale(rows)), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("ft-bars"));
        // The width is exactly one kColumn per row. mouseReleaseEvent relies on that to find the
        // column, and the surrounding scroll area scrolls when it is wider than the view.
        setFixedSize(int(rows.size()) * FtExpectedActualChart::kColumn,
                     FtExpectedActualChart::kArea);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font = this->font();
        font.setPixelSize(field_pages_type::kBarsPx);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        // Counted from the bottom up: label box, gap, then the field in which the bars stand.
        const double fieldTop = height() - kLabelBox - kLabelGap - FtExpectedActualChart::kField;
        for (int i = 0; i < m_rows.size(); ++i) {
            const FtRow &row = m_rows.at(i);
            const double left = i * FtExpectedActualChart::kColumn;
            const double mid = left + FtExpectedActualChart::kColumn / 2.0;
            const double bottom = fieldTop + FtExpectedActualChart::kField;
            const double pair[2] = {row.expectedMinutes, row.avgMinutes};
            const QColor colors[2] = {kExpected, kActual};
            for (int b = 0; b < 2; ++b) {
                const double h = ftBarHeight(pair[b], m_scale, FtExpectedActualChart::kField);
                // A value of zero or less draws nothing but keeps its place, so the other bar of
                // the pair does not move.
                if (h <= 0)
                    continue;
                // With the middle at 50, the expected bar runs from 33 to 48 and the actual one
                // from 52 to 67.
                const double x = b == 0 ? mid - kBarGap / 2.0 - kBarWidth : mid + kBarGap / 2.0;
                QPainterPath bar;
                // Only the top corners are rounded. The radius never exceeds the bar's height: a
                // bar 2 pixels high gets a radius of 2, as 3 would start the curve below the
                // baseline.
                const double r = std::min(3.0, h);
                bar.moveTo(x, bottom);
                bar.lineTo(x, bottom - h + r);
                bar.quadTo(x, bottom - h, x + r, bottom - h);
                bar.lineTo(x + kBarWidth - r, bottom - h);
                bar.quadTo(x + kBarWidth, bottom - h, x + kBarWidth, bottom - h + r);
                bar.lineTo(x + kBarWidth, bottom);
                bar.closeSubpath();
                painter.fillPath(bar, colors[b]);
            }
            const QRectF box(left + 4, bottom + kLabelGap, FtExpectedActualChart::kColumn - 8,
                             kLabelBox);
            const QString &label = row.label;
            const QFontMetricsF metrics(font);
            // At most two lines: the second ends in "…" when the name is longer.
            QString first = label;
            QString rest;
            // Drops characters from the end until the first line fits, keeping at least one, then
            // goes back to the last space if there is one. If "Steel frame l" is what fits of
            // "Steel frame left", the lines are "Steel frame" and "left". A first word that is too
            // long is broken inside the word.
            if (metrics.horizontalAdvance(label) > box.width()) {
                int cut = label.size();
                while (cut > 1 && metrics.horizontalAdvance(label.left(cut)) > box.width())
                    --cut;
                const int space = label.left(cut).lastIndexOf(u' ');
                // A space at position 0 does not count, since breaking there would leave the first
                // line empty.
                if (space > 0)
                    cut = space;
                first = label.left(cut);
                rest = metrics.elidedText(label.mid(cut).trimmed(), Qt::ElideRight, box.width());
            }
            painter.setPen(KTheme::kText);
            painter.drawText(QRectF(box.left(), box.top(), box.width(), box.height() / 2),
                             Qt::AlignHCenter | Qt::AlignVCenter, first);
            if (!rest.isEmpty())
                painter.drawText(
                    QRectF(box.left(), box.center().y(), box.width(), box.height() / 2),
                    Qt::AlignHCenter | Qt::AlignVCenter, rest);
        }
    }
    // Qt also delivers the release when the pointer has left the widget during the press, so the
    // position is checked against the rectangle. The column test alone would not do: a small
    // negative x divides to column 0.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const int column = int(event->position().x()) / FtExpectedActualChart::kColumn;
        if (column >= 0 && column < m_rows.size() && rect().contains(event->position().toPoint()))
            m_onTap(m_rows.at(column).key);
    }

private:
    QList<FtRow> m_rows;
    double m_scale;
    std::function<void(const QString &)> m_onTap;
};

/// The donut: one flat-ended arc per value from 12 o'clock, clockwise.
class Donut final : public QWidget {
public:
    // Both lists must have the same length, as value and colour are read by the same index.
    Donut(QList<double> values, QList<QColor> colors)
        : m_values(std::move(values)), m_colors(std::move(colors))
    {
        setObjectName(QStringLiteral("ft-donut"));
        setFixedSize(FtGroupShareChart::kDonut, FtGroupShareChart::kDonut);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double side = std::min(width(), height());
        const FtRing ring = ftRing(side);
        // A pen paints half its width on either side of its path, so the box is inset by half the
        // thickness. For a side of 100 the thickness is 26, the box runs from 13 to 87, and the
        // ring covers the radii 24 to 50.
        const QRectF arcBox = QRectF(0, 0, side, side)
                                  .adjusted(ring.thickness / 2, ring.thickness / 2,
                                            -ring.thickness / 2, -ring.thickness / 2);
        double total = 0;
        for (double v : m_values)
            total += v;
        if (total <= 0)
            return;
        // Qt counts angles anticlockwise from 3 o'clock in sixteenths of a degree.
        double start = 90.0;
        // A negative span turns clockwise. Values of 30 and 10 sweep 270 and 90 degrees: the first
        // arc starts at 90 degrees, the second at -180, and it ends back at 12 o'clock.
        for (int i = 0; i < m_values.size(); ++i) {
            const double sweep = m_values.at(i) / total * 360.0;
            QPen pen(m_colors.at(i), ring.thickness);
            // The default square cap would run past the arc's ends and over its neighbours.
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawArc(arcBox, int(std::lround(start * 16)), -int(std::lround(sweep * 16)));
            start -= sweep;
        }
    }

private:
    QList<double> m_values;
    QList<QColor> m_colors;
};

/// The trend's plot: the area at 18 %, the line and a dot on every point.
class TrendPlot final : public QWidget {
public:
    // Only the height is fixed. The points are worked out at each paint, so the plot fills
    // whatever width the layout gives it.
    explicit TrendPlot(QList<double> values) : m_values(std::move(values))
    {
        setObjectName(QStringLiteral("ft-trend-plot"));
        setFixedHeight(FtTrendChart::kPlot);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QList<QPointF> points = ftTrendPoints(m_values, width(), height());
        // An area or a line needs two points; a single value shows as a dot only. The area drops
        // to the bottom edge below the first and the last point to close.
        if (points.size() > 1) {
            QPainterPath area;
            area.moveTo(points.first().x(), height());
            for (const QPointF &p : points)
                area.lineTo(p);
            area.lineTo(points.last().x(), height());
            area.closeSubpath();
            QColor fill = kTrend;
            fill.setAlphaF(kTrendFill);
            painter.fillPath(area, fill);
            QPen pen(kTrend, 2.4);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            painter.setPen(pen);
            painter.drawPolyline(points.constData(), int(points.size()));
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(kTrend);
        for (const QPointF &p : points)
            painter.drawEllipse(p, 2.6, 2.6);
    }

private:
    QList<double> m_values;
};

} // namespace ft_chart

using namespace ft_chart;

// Rounds the magnitude and puts the sign back, so halves go away from zero on both sides: with one
// decimal, 12.25 gives "12.3" and -12.25 gives "-12.3".
QString ftFixed(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double magnitude = std::round(std::abs(value) * scale) / scale;
    const QString digits = QString::number(magnitude, 'f', decimals);
    return value < 0 ? QStringLiteral("-") + digits : digits;
}

// The value is already a percentage. 12.25 gives "+12.3%", and zero carries no sign: "0.0%".
QString ftDevText(double value)
{
    return (value > 0 ? QStringLiteral("+") : QString()) + ftFixed(value, 1) + u'%';
}

// Halves round up: 1 of 8 is 12.5 and gives "13%". Each share is rounded by itself, so the texts
// need not add up to 100; three equal groups show 33% each. A total of zero or less gives "0%".
QString ftShareText(double value, double total)
{
    const double share = total > 0 ? value / total * 100.0 : 0.0;
    return QString::number(qint64(std::floor(share + 0.5))) + u'%';
}

// 30 of 120 in a field of 200 gives 50. Negative values give 0, and values above the scale stop at
// the field's height.
double ftBarHeight(double value, double max, double field)
{
    if (max <= 0)
        return 0;
    return std::clamp(value / max * field, 0.0, field);
}

// The largest of all expected and actual minutes. It starts at 1, so rows of zeros leave a scale
// that can be divided by, and a highest value of 0.5 fills half the field, not all of it.
double ftBarScale(const QList<FtRow> &rows)
{
    double max = 1;
    for (const FtRow &row : rows)
        max = std::max({max, row.expectedMinutes, row.avgMinutes});
    return max;
}

// Thickness, outer radius and inner radius, in that order: a side of 100 gives 26, 50 and 24.
FtRing ftRing(double side)
{
    const double thickness = side * 0.26;
    return {thickness, side / 2, side / 2 - thickness};
}

// Spreads the values evenly from edge to edge, with the highest at y = 0 because y grows
// downwards. 2, 4 and 1 on 100 by 80 give (0, 40), (50, 0) and (100, 60).
QList<QPointF> ftTrendPoints(const QList<double> &values, double width, double height)
{
    double max = 0;
    for (double v : values)
        max = std::max(max, v);
    // With no positive value the scale becomes 1, so a row of zeros lies on the bottom edge.
    if (max <= 0)
        max = 1;
    QList<QPointF> out;
    const qsizetype n = values.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A single value goes in the middle; the general formula would divide by zero.
        const double x = n == 1 ? width / 2 : double(i) * width / double(n - 1);
        out.append(QPointF(x, height - values.at(i) / max * height));
    }
    return out;
}

// Takes the first, middle and last label, the middle one only from three labels on. Five labels
// give positions 0, 2 and 4, four give 0, 2 and 3.
QStringList ftAxisTexts(const QStringList &labels)
{
    if (labels.isEmpty())
        return {};
    QStringList out{labels.first()};
    if (labels.size() > 2)
        out.append(labels.at(labels.size() / 2));
    out.append(labels.last());
    return out;
}

// The second selector goes through the viewport to the widget inside it; each would otherwise
// paint its own background over what lies behind.
void ftPlainScroller(QScrollArea *scroll)
{
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                         "{ background: transparent; }"));
}

// Scrolls sideways only, at the table's full height. The scroll area takes ownership of the table.
QScrollArea *ftTableScroller(QWidget *table, const QString &name)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    ftPlainScroller(scroll);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(table);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Measured once, so the table must be filled before the call. The scroll bar's height is added
    // so that it does not cover the last row.
    scroll->setFixedHeight(table->sizeHint().height() +
                           scroll->horizontalScrollBar()->sizeHint().height());
    return scroll;
}

// Starts again at the first colour when there are more groups than colours. The index must not be
// negative.
QColor ftGroupColor(int index)
{
    return field_style::kGroupColors[index % int(field_style::kGroupColors.size())];
}

FtExpectedActualChart::FtExpectedActualChart(const QList<FtRow> &rows,
                                             const QHash<QString, QString> &labels,
                                             std::function<void(const QString &)> onTap,
                                             QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ft-expected-actual"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (rows.isEmpty()) {
        column->addWidget(emptyPane(labels, QStringLiteral("bar_chart")));
        return;
    }
    auto *legend = new QHBoxLayout;
    legend->setSpacing(16);
    legend->addWidget(
        legendEntry(kExpected, ftLabel(labels, "legend_expected", QStringLiteral("Expected"))));
    legend->addWidget(
        legendEntry(kActual, ftLabel(labels, "legend_actual", QStringLiteral("Actual"))));
    legend->addStretch(1);
    column->addLayout(legend);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("ft-bars-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    ftPlainScroller(scroll);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The scroll area owns the bars from setWidget on. `onTap` is moved from here and must not be
    // used after this line.
    auto *bars = new Bars(rows, std::move(onTap));
    // The columns are painted, not built from labels, so the name is all that assistive tools can
    // read.
    bars->setAccessibleName(ftLabel(labels, "legend_expected", QStringLiteral("Expected")) +
                            QStringLiteral(" / ") +
                            ftLabel(labels, "legend_actual", QStringLiteral("Actual")));
    scroll->setWidget(bars);
    // Room for the horizontal bar is kept even when it is hidden, so the chart has the same height
    // for few and for many rows.
    scroll->setFixedHeight(kArea + scroll->horizontalScrollBar()->sizeHint().height());
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    column->addWidget(scroll);
}

FtGroupShareChart::FtGroupShareChart(const QList<FtRow> &rows,
                                     const QHash<QString, QString> &labels,
                                     std::function<void(const QString &)> onTap, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ft-group-share"));
    QList<FtRow> shown;
    QList<double> values;
    QList<QColor> colors;
    double total = 0;
    // Groups without time are left out before anything is stored, which keeps the three lists in
    // step. Minutes of 60, 0 and 20 leave two groups with the first two colours, a total of 80 and
    // shares of 75% and 25%.
    for (const FtRow &row : rows) {
        const double minutes = row.totalMinutes;
        if (minutes <= 0)
            continue;
        // The size before the append is the position the row is about to take, so skipped groups
        // use up no colour.
        colors.append(ftGroupColor(int(shown.size())));
        shown.append(row);
        values.append(minutes);
        total += minutes;
    }
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    if (shown.isEmpty()) {
        line->addWidget(emptyPane(labels, QStringLiteral("pie_chart")));
        return;
    }
    line->setSpacing(16);
    line->addWidget(new Donut(values, colors), 0, Qt::AlignTop);
    auto *legend = new QVBoxLayout;
    legend->setSpacing(0);
    for (int i = 0; i < shown.size(); ++i) {
        const QString label = shown.at(i).label;
        auto *content = new QWidget;
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto *dot = new QLabel;
        QPixmap mark(11, 11);
        mark.fill(Qt::transparent);
        QPainter painter(&mark);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.at(i));
        painter.drawEllipse(QRectF(0, 0, 11, 11));
        painter.end();
        dot->setPixmap(mark);
        row->addWidget(dot);
        auto *name = new ElidedText(label, field_pages_type::kFabricationTimeChartsLabelPx,
                                    QFont::DemiBold, KTheme::kText);
        name->setObjectName(QStringLiteral("ft-group-name"));
        // The name takes the space left over and elides, so the percentage beside it keeps its
        // full width.
        row->addWidget(name, 1);
        auto *share = new KKitLabel(ftShareText(values.at(i), total),
                                    field_pages_type::kFabricationTimeChartsSharePx,
                                    QFont::ExtraBold, kMuted);
        share->setObjectName(QStringLiteral("ft-group-share-value"));
        row->addWidget(share);
        auto *tap = new KTapArea(content, QMargins(0, 4, 0, 4));
        tap->setObjectName(QStringLiteral("ft-group-%1").arg(i));
        tap->setAccessibleName(label);
        // Copies go into the handler because it outlives the constructor. It hands over the
        // group's label, whereas the bars hand over a row's key.
        connect(tap, &QAbstractButton::clicked, this, [onTap, label] { onTap(label); });
        legend->addWidget(tap);
    }
    legend->addStretch(1);
    line->addLayout(legend, 1);
}

FtTrendChart::FtTrendChart(const FtTrend &trend, const QHash<QString, QString> &labels,
                           QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ft-trend"));
    const QList<double> &values = trend.hours;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The hours alone decide whether there is a chart; the axis labels are a separate list.
    if (values.isEmpty()) {
        column->addWidget(emptyPane(labels, QStringLiteral("show_chart")));
        return;
    }
    column->addWidget(new TrendPlot(values));
    column->addSpacing(6);
    const QStringList &texts = trend.labels;
    auto *axis = new QHBoxLayout;
    axis->setContentsMargins(0, 0, 0, 0);
    const QStringList shown = ftAxisTexts(texts);
    // The stretches between the texts push the first to the left edge and the last to the right.
    // The middle one is centred in the space left, not set under a certain point.
    for (int i = 0; i < shown.size(); ++i) {
        if (i > 0)
            axis->addStretch(1);
        auto *text = new KKitLabel(shown.at(i), field_pages_type::kFabricationTimeChartsShownAtPx,
                                   QFont::Normal, kMuted);
        text->setObjectName(QStringLiteral("ft-axis-%1").arg(i));
        axis->addWidget(text);
    }
    if (shown.isEmpty())
        axis->addSpacing(12);
    column->addLayout(axis);
    column->addSpacing(2);
    auto *unit =
        new KKitLabel(ftLabel(labels, "hours_abbr", QStringLiteral("h")),
                      field_pages_type::kFabricationTimeChartsUnitPx, QFont::Normal, kMuted);
    unit->setObjectName(QStringLiteral("ft-trend-unit"));
    column->addWidget(unit);
}

} // namespace area::field_pages
