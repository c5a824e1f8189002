/*
 * Draws monthly figures as bars on a rounded axis and shares as a ring with percentages. The trend
 * chart turns its points into plain numbers and one scale at construction; painting and tool tips
 * then read these, so bars, labels and hit areas share the same geometry. The donut's segments are
 * likewise worked out once from the items, and painting only fits them to the size given. The free
 * functions at the top round the axis ends and choose fonts and language.
 */
#include "screens/finance/finance_charts.h"

#include "core/session.h"
#include "screens/finance/dashboard_common.h"
#include "screens/finance/finance_style.h"
#include "screens/finance/model/dashboard_values.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/theme.h"

#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace finance_charts {

constexpr double kLn10 = 2.302585092994046;
constexpr int kBarInset = 8;
constexpr int kAxisPx = 10;
constexpr int kValuePx = 9;
constexpr int kPeriodPx = 11;
constexpr int kTargetPx = 9;
constexpr int kValueLift = 18;
constexpr double kGridLine = 1.0;
constexpr double kZeroLine = 1.5;
constexpr double kMinBar = 2.0;
constexpr double kLabelShare = 0.02;
constexpr int kDonutLabelPx = 10;
constexpr int kDonutCaptionPx = 13;
constexpr double kDonutMargin = 10;
constexpr double kRingRadius = 0.76;
constexpr double kRingThickness = 0.43;

// Falls back to Portuguese when no session exists, so a chart can be built and painted without
// one.
QString sessionLang()
{
    return KSession::hasInstance() ? KSession::instance().lang() : QStringLiteral("pt");
}

/// The value label's font: its size, or smaller (down to a floor) until `text` fits `width`.
QFont fitted(QFont font, const QString &text, double width)
{
    constexpr qreal kFloor = 6;
    while (font.pixelSize() > kFloor && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

/// A font of `px` pixels that ignores the application's text scale.
QFont unscaled(int px, QFont::Weight weight)
{
    QFont font = KKitStyle::font(px, weight);
    font.setPixelSize(px);
    return font;
}

} // namespace finance_charts

namespace area::finance {

namespace fc = finance_charts;

// Rounds up to 1, 2, 5 or 10 times a power of ten: 340 gives p = 100 and r = 3.4, hence 500. The
// negated test also catches NaN, which compares false with everything.
double nice(double x)
{
    if (!(x > 0) || !std::isfinite(x))
        return 0;
    // If rounding in the logarithm puts e one too low, r comes out near 10 and the last return
    // still gives the right power of ten.
    const double e = std::floor(std::log(x) / fc::kLn10);
    const double p = std::pow(10.0, e);
    const double r = x / p;
    if (r <= 1)
        return p;
    if (r <= 2)
        return 2 * p;
    if (r <= 5)
        return 5 * p;
    return 10 * p;
}

// Like nice, but with 8% of headroom and finer steps: 12 becomes 12.96, so p = 10, r = 1.296 and
// the axis ends at 16.
double axisAbove(double x)
{
    if (!(x > 0) || !std::isfinite(x))
        return 0;
    // The figure printed over the highest bar needs its line of room under the top; the steps
    // keep the quarter lines round (12 → 9, 6, 3; 1.6 → 1.2, 0.8, 0.4).
    const double wanted = x * 1.08;
    const double e = std::floor(std::log(wanted) / fc::kLn10);
    const double p = std::pow(10.0, e);
    const double r = wanted / p;
    for (const double step : {1.0, 1.2, 1.6, 2.0, 2.4, 3.0, 4.0, 5.0, 6.0, 8.0}) {
        // The tiny tolerance keeps rounding noise in r from pushing a figure that lands exactly on
        // a step up to the next one.
        if (r <= step * (1 + 1e-12))
            return step * p;
    }
    // Reached when r lies above 8: 9 becomes 9.72, which gives 10.
    return 10 * p;
}

// ---- trend scale

FinanceTrendScale FinanceTrendScale::of(const QList<double> &values, double target)
{
    // The target takes part in the maximum so that its height stays on the plot even when the bars
    // are all lower; one that is not finite counts as 0.
    double largest = std::max(0.0, std::isfinite(target) ? target : 0.0);
    double smallest = 0;
    for (double v : values) {
        // The running figure stands first in both calls: std::max and std::min return their first
        // argument when the comparison is false, so a NaN is passed over.
        largest = std::max(largest, v);
        smallest = std::min(smallest, v);
    }
    FinanceTrendScale scale;
    scale.top = axisAbove(largest);
    // The lower end gets no headroom, so a negative bar can reach the bottom edge. Figures of 12
    // and -3 give top 16, bottom 5 and range 21.
    scale.bottom = nice(-smallest);
    scale.range = scale.top + scale.bottom;
    // The range divides in the methods below, so it must not be 0, as it would be without figures
    // or target.
    if (scale.range == 0)
        scale.range = 1;
    return scale;
}

// Five labels from top down to -bottom in equal steps. With top 16 and bottom 0 they are 16, 12,
// 8, 4 and 0; with bottom 5 the step is 5.25 and zero falls between two labels, which is why the
// chart draws a separate zero line.
QStringList FinanceTrendScale::axisLabels(QStringView lang) const
{
    QStringList out;
    for (int i = 0; i <= 4; ++i)
        out.append(wholeNumber(top - i * range / 4.0, lang));
    return out;
}

// A value other than 0 gets at least kMinBar pixels, so a tiny month stays visible. The plot must
// be at least that high, since std::clamp needs its bounds in order. On a range of 21 and 210
// pixels, 12 gives 120.
double FinanceTrendScale::barHeight(double value, double plotHeight) const
{
    if (value == 0 || !std::isfinite(value))
        return 0;
    return std::clamp(std::abs(value) / range * plotHeight, fc::kMinBar, plotHeight);
}

// Distance of the zero line from the top of the plot: top 16 of range 21 on 210 pixels gives 160.
double FinanceTrendScale::zeroY(double plotHeight) const
{
    return std::clamp(top / range * plotHeight, 0.0, plotHeight);
}

// ---- trend chart

FinanceTrendChart::FinanceTrendChart(QList<FinanceTrendPoint> points, QString valueKey,
                                     QString targetLabel, QColor barColor, double targetValue,
                                     QWidget *parent)
    : QWidget(parent), m_points(std::move(points)), m_valueKey(std::move(valueKey)),
      m_targetLabel(std::move(targetLabel)), m_barColor(barColor), m_targetValue(targetValue)
{
    setObjectName(QStringLiteral("finance-trend-chart"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
    QStringList spoken;
    for (const FinanceTrendPoint &point : m_points) {
        const std::optional<double> figure = point.figure(m_valueKey);
        // A missing figure is plotted as 0 to keep m_values index for index with m_points; the
        // spoken text is built from the optional itself.
        m_values.append(figure.value_or(0.0));
        spoken.append(point.key + QStringLiteral(": ") + yenOf(figure));
    }
    m_scale = FinanceTrendScale::of(m_values, m_targetValue);
    setAccessibleName(spoken.join(QStringLiteral(", ")));
}

QStringList FinanceTrendChart::axisLabels() const
{
    return m_scale.axisLabels(fc::sessionLang());
}

QSize FinanceTrendChart::sizeHint() const
{
    return {kAxisWidth + 60 * std::max(1, int(m_points.size())), kHeight};
}

QSize FinanceTrendChart::minimumSizeHint() const
{
    return {kAxisWidth + 40, kHeight};
}

// An equal share of the room right of the axis. It is 0 without points or when the widget is no
// wider than the axis, so callers test it before dividing.
double FinanceTrendChart::columnWidth() const
{
    if (m_points.isEmpty())
        return 0;
    return std::max(0.0, double(width() - kAxisWidth) / double(m_points.size()));
}

// Positive bars stand on the zero line and negative ones hang from it. A zero value gives an empty
// rectangle, and so does a column of 16 pixels or less, where the two insets leave no width.
QRectF FinanceTrendChart::barRect(int index) const
{
    if (index < 0 || index >= m_values.size())
        return {};
    const double v = m_values.at(index);
    const double h = plotHeight();
    const double barH = m_scale.barHeight(v, h);
    if (barH == 0)
        return {};
    const double column = columnWidth();
    const double x = kAxisWidth + index * column + fc::kBarInset;
    const double w = std::max(0.0, column - 2 * fc::kBarInset);
    const double zero = m_scale.zeroY(h);
    return v >= 0 ? QRectF(x, zero - barH, w, barH) : QRectF(x, zero, w, barH);
}

QString FinanceTrendChart::toolTipAt(int x) const
{
    const double column = columnWidth();
    // Positions left of the axis are refused here because the cast below truncates towards zero
    // and would count them as the first column.
    if (column <= 0 || x < kAxisWidth)
        return {};
    const int index = int((x - kAxisWidth) / column);
    if (index < 0 || index >= m_points.size())
        return {};
    const double v = m_values.at(index);
    return m_points.at(index).key + QStringLiteral(": ") + yenAmount(v, fc::sessionLang());
}

bool FinanceTrendChart::event(QEvent *event)
{
    // Events the helper does not answer must reach QWidget, which dispatches painting, resizing
    // and the rest from there.
    if (dashboardChartTip(this, event, [this](QPoint at) { return toolTipAt(at.x()); }))
        return true;
    return QWidget::event(event);
}

// Later layers cover earlier ones: axis labels, grid, zero line and target label first, then the
// bars with their figures and months.
void FinanceTrendChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QString lang = fc::sessionLang();
    const double h = plotHeight();
    const double plotLeft = kAxisWidth;
    const double plotWidth = std::max(0.0, double(width()) - plotLeft);

    // The axis labels, spread from the top edge to the bottom edge of the plot.
    const QFont axisFont = KKitStyle::font(fc::kAxisPx);
    p.setFont(axisFont);
    p.setPen(finance_style::kSlate);
    const QStringList labels = m_scale.axisLabels(lang);
    const int axisLine = QFontMetrics(axisFont).height();
    for (int i = 0; i < labels.size(); ++i) {
        const double y = i * h / 4.0;
        // Labels are centred on their grid line, but the first and last are pushed inwards so that
        // they are not cut at the plot's edges.
        const double top = std::clamp(y - axisLine / 2.0, 0.0, h - axisLine);
        p.drawText(QRectF(0, top, kAxisWidth - 8, axisLine), Qt::AlignRight | Qt::AlignVCenter,
                   labels.at(i));
    }

    for (int i = 0; i <= 4; ++i) {
        // The last line would start at h, just below the plot, so it is pulled up by its own
        // thickness.
        const double y = std::min(i * h / 4.0, h - fc::kGridLine);
        p.fillRect(QRectF(plotLeft, y, plotWidth, fc::kGridLine), finance_style::kChartGrid);
    }
    const double zero = m_scale.zeroY(h);
    p.fillRect(QRectF(plotLeft, std::min(zero, h - fc::kZeroLine), plotWidth, fc::kZeroLine),
               finance_style::kChartZero);

    if (m_targetValue > 0) {
        const QFont targetFont = KKitStyle::font(fc::kTargetPx);
        const double y = std::clamp((m_scale.top - m_targetValue) / m_scale.range * h, 0.0, h);
        p.setFont(targetFont);
        p.setPen(finance_style::kRed);
        // The label stands at an end of the line, under it or over it, wherever it covers
        // neither the first nor the last month's figure (else over the last month's figure).
        const double textH = QFontMetrics(targetFont).height();
        const double figureH = QFontMetrics(KKitStyle::font(fc::kValuePx, QFont::Bold)).height();
        // Must give the same top as labelTop in the loop over the months below; otherwise the
        // target label is placed around figures that stand elsewhere.
        const auto figureTop = [&](qsizetype i) {
            const double v = m_values.at(i);
            const double barH = m_scale.barHeight(v, h);
            return v >= 0 ? std::max(0.0, zero - barH - fc::kValueLift)
                          : std::min(zero + barH, h - fc::kValueLift);
        };
        // Tests vertical overlap only; boxes that merely touch are clear. Without values an index
        // is out of range and counts as clear, so the first place is taken.
        const auto clearOf = [&](qsizetype i, double top) {
            if (i < 0 || i >= m_values.size())
                return true;
            const double figure = figureTop(i);
            return top + textH <= figure || top >= figure + figureH;
        };
        const qsizetype last = m_values.size() - 1;
        const double over = std::max(0.0, y - textH);
        // Last, over the end figure itself.
        const double overLast = last >= 0 ? std::max(0.0, figureTop(last) - textH) : over;
        const std::tuple<Qt::Alignment, double, qsizetype> places[] = {
            {Qt::AlignRight, y, last},
            {Qt::AlignLeft, y, 0},
            {Qt::AlignRight, over, last},
            {Qt::AlignLeft, over, 0},
            {Qt::AlignRight, overLast, last}};
        // The starting values equal the fifth place, so it is used even if it fails its own test.
        Qt::Alignment side = Qt::AlignRight;
        double top = overLast;
        for (const auto &[align, at, end] : places) {
            if (clearOf(end, at)) {
                side = align;
                top = at;
                break;
            }
        }
        p.drawText(QRectF(plotLeft + 4, top, plotWidth - 8, textH), side | Qt::AlignTop,
                   m_targetLabel + QStringLiteral(" ") + yenAmount(m_targetValue, lang));
    }

    const double column = columnWidth();
    const QFont valueFont = KKitStyle::font(fc::kValuePx, QFont::Bold);
    const QFont periodFont = KKitStyle::font(fc::kPeriodPx, QFont::Bold);
    const int valueLine = QFontMetrics(valueFont).height();
    for (int i = 0; i < m_values.size(); ++i) {
        const double v = m_values.at(i);
        const QRectF bar = barRect(i);
        if (!bar.isEmpty())
            p.fillRect(bar, v >= 0 ? m_barColor : finance_style::kRed);
        const double barH = m_scale.barHeight(v, h);
        const double x = plotLeft + i * column;
        // With zero at 160 and a bar of 120 the figure starts at 160 - 120 - 18 = 22. A bar
        // hanging 50 down would put it at 210, so on a plot of 210 it is held at 192 and crosses
        // the bar.
        const double labelTop = v >= 0 ? std::max(0.0, zero - barH - fc::kValueLift)
                                       : std::min(zero + barH, h - fc::kValueLift);
        // Narrow columns shrink the figure rather than cut it.
        const QString value = yenAmount(v, lang);
        p.setFont(fc::fitted(valueFont, value, column - 2));
        // Wider than the column by the inset on both sides, so a figure still too wide at the
        // smallest font size can spill over its column's edges while staying centred.
        const QRectF labelBox(x - fc::kBarInset, labelTop, column + 2 * fc::kBarInset, valueLine);
        // Where the figure crosses its bar (a bar near the top or bottom edge) it is drawn
        // light on the bar and dark beside it, so it stays readable on both.
        QRegion beside(labelBox.toAlignedRect());
        // The aligned rectangle covers pixels the bar fills only in part, so the dark text stays
        // off the bar's soft edges.
        if (!bar.isEmpty())
            beside -= QRegion(bar.toAlignedRect());
        p.save();
        p.setClipRegion(beside);
        p.setPen(KTheme::kText);
        p.drawText(labelBox, Qt::AlignHCenter | Qt::AlignTop, value);
        p.restore();
        if (!bar.isEmpty() && bar.intersects(labelBox)) {
            p.save();
            // Second pass of the same text in the same box, clipped to the bar, so the light and
            // dark parts line up within a glyph.
            p.setClipRect(bar);
            p.setPen(finance_style::kOnChart);
            p.drawText(labelBox, Qt::AlignHCenter | Qt::AlignTop, value);
            p.restore();
        }
        p.setFont(periodFont);
        p.setPen(finance_style::kSlate);
        const QString &period = m_points.at(i).key;
        p.drawText(QRectF(x, h, column, kLabelsBelow), Qt::AlignHCenter | Qt::AlignBottom,
                   QFontMetrics(periodFont).elidedText(period, Qt::ElideRight, int(column)));
    }
}

// ---- donut

FinanceDonutPainter::FinanceDonutPainter(const QList<FinanceShare> &items)
{
    double total = 0;
    QList<double> amounts;
    for (const FinanceShare &item : items) {
        // Negative amounts and NaN count as 0. Amounts 3, 1 and -2 total 4 and give sweeps of 270
        // and 90 degrees, labelled 75.0% and 25.0%.
        const double amount = std::max(0.0, item.value);
        amounts.append(amount);
        total += amount;
    }
    // No segments are made here, which paint answers with the plain empty ring.
    if (!(total > 0) || !std::isfinite(total))
        return;
    double start = 0;
    for (int i = 0; i < items.size(); ++i) {
        const double amount = amounts.at(i);
        if (amount <= 0)
            continue;
        const double share = amount / total;
        Segment segment;
        segment.start = start;
        segment.sweep = share * 360.0;
        segment.color = colorOf(items.at(i).color);
        // A share below 2% is still drawn, but without a label: 1% is an arc of only 3.6 degrees.
        if (share >= fc::kLabelShare)
            segment.label = QString::number(share * 100.0, 'f', 1) + QStringLiteral("%");
        m_segments.append(segment);
        start += segment.sweep;
    }
}

// Reads six hex digits as RGB or eight as ARGB, with or without a leading #; other text gives the
// brand blue.
QColor FinanceDonutPainter::colorOf(const QString &text)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    if (digits.size() != 6 && digits.size() != 8)
        return finance_style::kBrandBlue;
    for (const QChar c : digits) {
        if (!c.isDigit() && !(c.toLower() >= u'a' && c.toLower() <= u'f'))
            return finance_style::kBrandBlue;
    }
    bool ok = false;
    // Putting ff in front and keeping the last eight digits makes six-digit colours opaque and
    // leaves the alpha of eight-digit ones alone.
    const quint32 argb = (QStringLiteral("ff") + digits).right(8).toUInt(&ok, 16);
    if (!ok)
        return finance_style::kBrandBlue;
    return QColor::fromRgba(argb);
}

// Radius of the middle of the ring's stroke, not of its edge. For a side of 200 the room is 90, so
// the radius is 68.4 and the thickness 38.7: the ring runs from 49.05 to 87.75.
double FinanceDonutPainter::ringRadius(QSizeF size)
{
    return fc::kRingRadius * (std::min(size.width(), size.height()) / 2.0 - fc::kDonutMargin);
}

double FinanceDonutPainter::ringThickness(QSizeF size)
{
    return fc::kRingThickness * (std::min(size.width(), size.height()) / 2.0 - fc::kDonutMargin);
}

void FinanceDonutPainter::paint(QPainter &painter, QSizeF size) const
{
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    const double radius = ringRadius(size);
    const double thickness = ringThickness(size);
    // Sides of 20 or less leave nothing after the margin.
    if (radius <= 0 || thickness <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ring(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    if (m_segments.isEmpty()) {
        painter.setPen(QPen(finance_style::kDonutEmpty, thickness, Qt::SolidLine, Qt::FlatCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(ring);
        painter.restore();
        return;
    }
    for (const Segment &segment : m_segments) {
        painter.setPen(QPen(segment.color, thickness, Qt::SolidLine, Qt::FlatCap));
        painter.setBrush(Qt::NoBrush);
        // A single share is drawn as a closed ellipse, which has no seam where an arc's two ends
        // would meet.
        if (segment.sweep >= 360.0) {
            painter.drawEllipse(ring);
        } else {
            // Qt counts angles anticlockwise from three o'clock in 1/16 degree.
            const double qtStart = 90.0 - segment.start;
            // Segments start at twelve o'clock and run clockwise, hence the 90 and the negative
            // span: start 270 with sweep 90 becomes -2880 and -1440.
            painter.drawArc(ring, int(std::lround(qtStart * 16)),
                            -int(std::lround(segment.sweep * 16)));
        }
    }
    const QFont font = fc::unscaled(fc::kDonutLabelPx, QFont::Bold);
    painter.setFont(font);
    painter.setPen(finance_style::kOnChart);
    const QFontMetrics metrics(font);
    // Labels get their own pass after the arcs, so that no later segment paints over an earlier
    // label.
    for (const Segment &segment : m_segments) {
        if (segment.label.isEmpty())
            continue;
        // Screen y grows downwards, so the angle runs clockwise as the segments do. A segment from
        // 0 to 270 has its middle at 135, which becomes 45 degrees: right of and below the centre.
        const double middle = (segment.start + segment.sweep / 2.0 - 90.0) * M_PI / 180.0;
        const QPointF at(centre.x() + radius * std::cos(middle),
                         centre.y() + radius * std::sin(middle));
        const double w = metrics.horizontalAdvance(segment.label);
        const double h = metrics.height();
        painter.drawText(QRectF(at.x() - w / 2.0 - 2, at.y() - h / 2.0, w + 4, h), Qt::AlignCenter,
                         segment.label);
    }
    painter.restore();
}

FinanceDonutView::FinanceDonutView(const QList<FinanceShare> &items, QString caption,
                                   QWidget *parent)
    : QWidget(parent), m_painter(items), m_caption(std::move(caption))
{
    setObjectName(QStringLiteral("finance-donut"));
    setFixedSize(kSide, kSide);
    QStringList spoken{m_caption};
    // Shares without a printed label are left out of the spoken text too.
    for (const FinanceDonutPainter::Segment &segment : m_painter.segments()) {
        if (!segment.label.isEmpty())
            spoken.append(segment.label);
    }
    setAccessibleName(spoken.join(QStringLiteral(", ")));
}

void FinanceDonutView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_painter.paint(p, QSizeF(size()));
    // The ring's inner edge: half the stroke lies inside the radius. The caption wraps in a box
    // twice this wide.
    const double hole = FinanceDonutPainter::ringRadius(QSizeF(size())) -
                        FinanceDonutPainter::ringThickness(QSizeF(size())) / 2.0;
    const QFont font = KKitStyle::font(fc::kDonutCaptionPx, QFont::Bold);
    p.setFont(font);
    p.setPen(KTheme::kText);
    const QRectF middle(width() / 2.0 - hole, height() / 2.0 - hole, 2 * hole, 2 * hole);
    p.drawText(middle, Qt::AlignCenter | Qt::TextWordWrap, m_caption);
}

} // namespace area::finance
