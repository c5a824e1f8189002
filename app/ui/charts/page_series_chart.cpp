/*
 * Reads a JSON block into labels and coloured series and shows them as a wrapping legend, a line
 * plot and a text read-out. The chart's read() parses the block through KSeriesBlock, hands the
 * result to legend and plot, then refreshes the read-out. The plot renders grid, ticks and lines
 * into a cached pixmap and draws the selection line over it at each paint. Pointer input leaves
 * the plot as the pointed signal and reaches select(), which the arrow, Home and End keys call
 * directly. The plot holds the selected index, and the read-out is derived from it.
 */
#include "ui/charts/page_series_chart.h"
#include "core/json_read.h"
#include "ui/charts/charts_type.h"

#include "ui/blocks/block_palette.h"
#include "ui/theme/palette_table.h"
#include "ui/theme/theme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace series_chart {

constexpr int kDot = 10;
constexpr int kDotGap = 6;
constexpr int kEntryGap = 18;
constexpr int kLineGap = 8;
constexpr int kValueTextWidth = 44;
constexpr int kLabelTextWidth = 56;

QFont axisFont()
{
    QFont font = KTheme::font(KTheme::Type::Body);
    font.setPixelSize(KTheme::px(charts_type::kSeriesAxisPx));
    return font;
}

QFont legendFont()
{
    return KTheme::font(KTheme::Type::Caption);
}

/// The series' names with a dot of their colour, flowing left to right and wrapping.
class Legend final : public QWidget {
public:
    explicit Legend(QWidget *parent = nullptr) : QWidget(parent)
    {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Wrapping makes the height depend on the width; without this flag a layout would not ask
        // heightForWidth().
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void setSeries(QList<KSeriesBlock::Series> series)
    {
        m_series = std::move(series);
        // New names can wrap into a different number of lines, so the layout has to ask for the
        // height again; a repaint alone would keep the old one.
        updateGeometry();
        update();
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        const QList<QRect> boxes = place(width);
        int bottom = 0;
        // QRect::bottom() is top + height - 1, hence the + 1. Without series the height stays 0.
        for (const QRect &box : boxes)
            bottom = std::max(bottom, box.bottom() + 1);
        return bottom;
    }
    [[nodiscard]] QSize sizeHint() const override { return {320, heightForWidth(320)}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFont font = legendFont();
        p.setFont(font);
        // Uses the same placement as heightForWidth(), so the painted lines fit the reserved
        // height. There is one box per series in the same order, which keeps at(i) valid.
        const QList<QRect> boxes = place(width());
        for (int i = 0; i < m_series.size(); ++i) {
            const QRect box = boxes.at(i);
            p.setPen(Qt::NoPen);
            p.setBrush(m_series.at(i).color);
            p.drawEllipse(QRectF(box.left(), box.center().y() - kDot / 2.0 + 0.5, kDot, kDot));
            p.setPen(KTheme::kText);
            p.drawText(QRect(box.left() + kDot + kDotGap, box.top(), box.width() - kDot - kDotGap,
                             box.height()),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetrics(font).elidedText(m_series.at(i).label, Qt::ElideRight,
                                                     box.width() - kDot - kDotGap));
        }
    }

private:
    [[nodiscard]] QList<QRect> place(int width) const
    {
        // Boxes flow left to right and move down a line when they would pass the right edge. At
        // width 100, boxes of 60 and 50 px do not share a line: the second would start at 60 + 18
        // = 78 and end at 128.
        const QFontMetrics fm(legendFont());
        const int lineHeight = std::max(fm.height(), kDot);
        QList<QRect> boxes;
        int x = 0;
        int y = 0;
        for (const KSeriesBlock::Series &series : m_series) {
            // A name too long for the widget gets a box of the widget's width and is elided when
            // painted; the inner maximum keeps room for the dot.
            const int w = std::min(kDot + kDotGap + fm.horizontalAdvance(series.label),
                                   std::max(width, kDot));
            // The test for x > 0 keeps the first box on the first line even when it fills the
            // whole width.
            if (x > 0 && x + w > width) {
                x = 0;
                y += lineHeight + kLineGap;
            }
            boxes.append(QRect(x, y, w, lineHeight));
            x += w + kEntryGap;
        }
        return boxes;
    }

    QList<KSeriesBlock::Series> m_series;
};

// Text drawn from its top-left anchor, one line, cut with "…" past `maxWidth`.
void anchoredText(QPainter &p, double x, double y, const QString &text, int maxWidth)
{
    const QFontMetrics fm(p.font());
    p.drawText(QRectF(x, y, maxWidth, fm.height()), Qt::AlignLeft | Qt::AlignTop,
               fm.elidedText(text, Qt::ElideRight, maxWidth));
}

} // namespace series_chart

// ---- tick labels

QString kPageChartTickLabel(double value, double step)
{
    // The number of decimals comes from the logarithm of the step, so the step has to be finite
    // and positive.
    if (!std::isfinite(value) || !std::isfinite(step) || step <= 0)
        return QStringLiteral("—");
    // The fixed form below stops at six decimals, where ticks this close together would look
    // alike, so small values switch to an exponent.
    if (step < 0.000001 && std::abs(value) < 1) {
        if (value == 0)
            return QStringLiteral("0");
        // "1.0e-07" → "1.0e-7": the exponent without leading zeros.
        QString text = QString::number(value, 'e', 1);
        const qsizetype e = text.indexOf(QLatin1Char('e'));
        QString mantissa = text.left(e);
        QString exponent = text.mid(e + 1);
        QString sign;
        if (exponent.startsWith(QLatin1Char('-')) || exponent.startsWith(QLatin1Char('+'))) {
            if (exponent.startsWith(QLatin1Char('-')))
                sign = QStringLiteral("-");
            exponent = exponent.mid(1);
        }
        // One digit is kept even when all are zeros: 0.999 rounds to "1.0e+00" and becomes
        // "1.0e0".
        while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
            exponent = exponent.mid(1);
        return mantissa + QLatin1Char('e') + sign + exponent;
    }
    const double magnitude = std::abs(value);
    double divisor = 1;
    QString suffix;
    // The unit follows the value, not the step, so ticks of one axis can differ in suffix: with
    // step 500, 500 reads "500" and 1500 reads "1.5k".
    if (magnitude >= 1000000) {
        divisor = 1000000;
        suffix = QStringLiteral("M");
    } else if (magnitude >= 1000) {
        divisor = 1000;
        suffix = QStringLiteral("k");
    }
    const double q = step / divisor;
    int decimals = 0;
    if (q >= 1) {
        decimals = divisor > 1 ? 1 : 0;
    } else {
        // The divisor is ln 10, so this is ceil(1 - log10(q)), one decimal more than the step's
        // leading digit needs: 0.25 gives 2 and 0.05 gives 3.
        const double wanted = std::ceil(1 - std::log(q) / 2.302585092994046);
        decimals = int(std::clamp(wanted, 0.0, 6.0));
    }
    QString text = QString::number(value / divisor, 'f', decimals);
    // Without the test for a point, a whole number such as 100 would be cut to 1.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // Rounding can leave "-0", as for -0.3 with step 1; this drops the sign.
    if (text.toDouble() == 0)
        text = QStringLiteral("0");
    return text + suffix;
}

// ---- reading rules

QStringList KSeriesBlock::labels(const kjson::Object &block)
{
    QStringList labels;
    if (const kjson::Array *list = kjson::arr(kjson::at(block, "labels"))) {
        // Null entries keep their place in the list, because labels and series values are matched
        // by index alone.
        for (const kjson::Value &entry : *list)
            labels.append(entry.is_null() ? QStringLiteral("null") : kjson::textOrJson(&entry));
    }
    return labels;
}

namespace page_series_chart {

// A series' colour name and its colour; another name is green.
constexpr KPaletteRow<QColor> kSeriesColours[] = {
    {u"red", KBlockPalette::kSeriesRed},
    {u"slate", KBlockPalette::kSeriesSlate},
    {u"blue", KBlockPalette::kSeriesBlue},
};

} // namespace page_series_chart

QColor KSeriesBlock::toneColor(const QString &tone)
{
    return kPaletteOf(page_series_chart::kSeriesColours, tone, KBlockPalette::kSeriesGreen);
}

QList<KSeriesBlock::Series> KSeriesBlock::series(const kjson::Object &block)
{
    QList<Series> all;
    for (const kjson::Object &object : kjson::objects(kjson::at(block, "series"))) {
        Series series;
        series.label = kjson::str(kjson::at(object, "label"));
        series.color = toneColor(kjson::str(kjson::at(object, "tone")));
        if (const kjson::Array *values = kjson::arr(kjson::at(object, "values"))) {
            for (const kjson::Value &entry : *values) {
                // A number as it is, else its text read as a decimal, else 0.
                series.values.append(kjson::real(&entry));
                // Grows in step with values, so readout() finds the text belonging to a plotted
                // number at the same index.
                series.received.append(kjson::str(&entry));
            }
        }
        if (const kjson::Array *display = kjson::arr(kjson::at(object, "display"))) {
            for (const kjson::Value &entry : *display) {
                // A null entry counts as no display text, and readout() then falls back to the
                // received text at that index.
                series.hasDisplay.append(!entry.is_null());
                series.display.append(kjson::str(&entry));
            }
        }
        all.append(std::move(series));
    }
    return all;
}

std::pair<double, double> KSeriesBlock::range(const QList<Series> &series)
{
    // Both bounds start at 0, so zero is part of the range: 5 and 8 give 0 to 8, while -3 and -1
    // give -3 to 0.
    double lower = 0;
    double upper = 0;
    for (const Series &one : series) {
        for (double v : one.values) {
            lower = std::min(lower, v);
            upper = std::max(upper, v);
        }
    }
    // With no values or only zeros both bounds are 0; widening to 1 keeps the plot's scale from
    // dividing by zero.
    if (!(upper > lower))
        upper = lower + 1;
    return {lower, upper};
}

QString KSeriesBlock::readout(const QStringList &labels, const QList<Series> &series, int index)
{
    if (index < 0 || index >= labels.size())
        return {};
    // Label "May" and a series "Sold" with the text "12" give "May · Sold: 12". A series may be
    // shorter than the labels, so each list's size is checked before it is read; the dash stands
    // for a missing value.
    QStringList parts{labels.at(index)};
    for (const Series &one : series) {
        QString value;
        if (index < one.hasDisplay.size() && one.hasDisplay.at(index))
            value = one.display.at(index);
        else if (index < one.received.size())
            value = one.received.at(index);
        else
            value = QStringLiteral("—");
        parts.append(one.label + QStringLiteral(": ") + value);
    }
    return parts.join(QStringLiteral(" · "));
}

// ---- the plot

KPageSeriesPlot::KPageSeriesPlot(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("page_series_plot"));
    // Without tracking, Qt sends move events only while a button is held, and mouseMoveEvent()
    // reacts only when none is.
    setMouseTracking(true);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void KPageSeriesPlot::setData(QStringList labels, QList<KSeriesBlock::Series> series)
{
    m_labels = std::move(labels);
    m_series = std::move(series);
    // paintEvent() renders again only when the pixmap is null or its size differs, so old data
    // would stay visible without this reset. The selection is left as it was.
    m_still = QPixmap();
    update();
}

void KPageSeriesPlot::setSelected(std::optional<int> index)
{
    if (index == m_selected)
        return;
    m_selected = index;
    // The selection line is not part of the cached pixmap, so a repaint is enough and the cache
    // stays valid.
    update();
}

double KPageSeriesPlot::xOf(int index, int count, double width)
{
    // Spreads the slots evenly: at width 360, four slots lie 300 / 3 = 100 px apart, starting at
    // kLeft. The divisor is at least 1, so a single slot sits at kLeft.
    return kLeft + index * (width - 60) / std::max(count - 1, 1);
}

std::optional<int> KPageSeriesPlot::indexAt(double x, double width, int count)
{
    if (count <= 0)
        return std::nullopt;
    // Inverts xOf() and rounds to the nearest slot: at width 360 with four slots, 140 px right of
    // kLeft gives 1.4 and so slot 1. Clamping before the conversion to int gives positions outside
    // the plot the first or last slot.
    const double at = std::round((x - kLeft) / std::max(width - 60, 1.0) * (count - 1));
    return int(std::clamp(at, 0.0, double(count - 1)));
}

QStringList KPageSeriesPlot::tickTexts(const QList<KSeriesBlock::Series> &series)
{
    // The texts run from the lower bound up, the order in which paintStill() draws its grid lines.
    // A range of 0 to 90 gives 0, 30, 60 and 90.
    const auto [lower, upper] = KSeriesBlock::range(series);
    const double step = (upper - lower) / 3;
    QStringList texts;
    for (int i = 0; i < 4; ++i)
        texts.append(kPageChartTickLabel(lower + i * step, step));
    return texts;
}

void KPageSeriesPlot::paintStill(QPainter &p, QSize size, const QStringList &labels,
                                 const QList<KSeriesBlock::Series> &series)
{
    const double w = size.width();
    const double h = size.height();
    const int n = int(labels.size());
    if (n == 0 || w <= 60)
        return;
    const auto [lower, upper] = KSeriesBlock::range(series);
    const double bottom = h - kBottomGap;
    // A range that overflows (values near ±1.7e308 of both signs) has no finite scale: the
    // grid and labels stay, the lines are left out and the ticks read "—".
    const bool scaled = std::isfinite(upper - lower);
    const auto yOf = [&](double v) {
        // Painter y grows downwards, so the lower bound maps to bottom and the upper one to kTop.
        return bottom - (v - lower) * (bottom - kTop) / (upper - lower);
    };
    p.setFont(series_chart::axisFont());
    const QStringList ticks = tickTexts(series);
    for (int i = 0; i < 4; ++i) {
        // Both branches space the lines evenly; the second does so without using the range, which
        // is infinite there.
        const double y =
            scaled ? yOf(lower + i * (upper - lower) / 3) : bottom - i * (bottom - kTop) / 3;
        p.setPen(QPen(KBlockPalette::kChartGrid, 1));
        p.drawLine(QPointF(kLeft, y), QPointF(w - kRightGap, y));
        p.setPen(KBlockPalette::kChartText);
        series_chart::anchoredText(p, 0, y - 6, ticks.at(i), series_chart::kValueTextWidth);
    }
    QList<int> indices;
    // Captions go to the first and last slot and about the thirds between: 10 labels give 0, 3, 6
    // and 9. Short lists repeat an index, which the check drops, so 2 labels give just 0 and 1.
    for (int index : {0, n / 3, (2 * n) / 3, n - 1}) {
        if (!indices.contains(index))
            indices.append(index);
    }
    p.setPen(KBlockPalette::kChartText);
    for (int index : indices) {
        // The clamp keeps outer captions inside the widget. Its upper bound is raised to kLeft on
        // narrow widgets, since std::clamp requires that it not be below the lower one.
        const double x = std::clamp(xOf(index, n, w) - 18, kLeft, std::max(w - 58, kLeft));
        series_chart::anchoredText(p, x, bottom + 8, labels.at(index),
                                   series_chart::kLabelTextWidth);
    }
    if (!scaled)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    for (const KSeriesBlock::Series &one : series) {
        // Values beyond the last label are not drawn, and a shorter series ends early instead of
        // being stretched, because xOf() still gets the label count.
        const int points = int(std::min<qsizetype>(n, one.values.size()));
        if (points == 0)
            continue;
        QPainterPath path(QPointF(xOf(0, n, w), yOf(one.values.at(0))));
        for (int j = 1; j < points; ++j)
            path.lineTo(xOf(j, n, w), yOf(one.values.at(j)));
        p.setPen(QPen(one.color, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        // A single point gives a path without length, so a dot marks the value.
        if (one.values.size() == 1) {
            p.setPen(Qt::NoPen);
            p.setBrush(one.color);
            p.drawEllipse(QPointF(xOf(0, n, w), yOf(one.values.at(0))), 3, 3);
        }
    }
}

void KPageSeriesPlot::paintEvent(QPaintEvent *)
{
    if (m_labels.isEmpty() || width() <= 60)
        return;
    const qreal ratio = devicePixelRatioF();
    // The cache is measured in device pixels, so a resize or a change of the screen's pixel ratio
    // both lead to a new rendering.
    const QSize pixels = size() * ratio;
    if (m_still.isNull() || m_still.size() != pixels) {
        m_still = QPixmap(pixels);
        // Set before the painter opens, so that paintStill() can work in the widget's logical
        // coordinates.
        m_still.setDevicePixelRatio(ratio);
        m_still.fill(Qt::transparent);
        QPainter still(&m_still);
        paintStill(still, size(), m_labels, m_series);
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_still);
    // setData() does not reset the selection, so the index may lie past a shorter label list; no
    // line is drawn then.
    if (m_selected && *m_selected < m_labels.size()) {
        const double x = xOf(*m_selected, int(m_labels.size()), width());
        p.setPen(QPen(KBlockPalette::kChartSelection, 1));
        p.drawLine(QPointF(x, kTop), QPointF(x, height() - kBottomGap));
    }
}

void KPageSeriesPlot::point(double x)
{
    const std::optional<int> index = indexAt(x, width(), int(m_labels.size()));
    // Moves within the selected slot emit nothing. The plot only reports the slot here; its
    // selection changes when setSelected() is called.
    if (index && index != m_selected)
        Q_EMIT pointed(*index);
}

void KPageSeriesPlot::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging with a button held leaves the selection alone; the press itself has already
    // reported its slot.
    if (event->buttons() == Qt::NoButton)
        point(event->position().x());
    QWidget::mouseMoveEvent(event);
}

void KPageSeriesPlot::mousePressEvent(QMouseEvent *event)
{
    point(event->position().x());
    QWidget::mousePressEvent(event);
}

// ---- the chart

KPageSeriesChart::KPageSeriesChart(kjson::Object block, QWidget *parent)
    : QWidget(parent), m_block(std::move(block))
{
    setObjectName(QStringLiteral("page_series_chart"));
    setFocusPolicy(Qt::TabFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_legend = new series_chart::Legend;
    m_legend->setObjectName(QStringLiteral("page_series_legend"));
    column->addWidget(m_legend);
    column->addSpacing(8);
    m_plot = new KPageSeriesPlot;
    column->addWidget(m_plot);
    m_readout = new QLabel;
    m_readout->setObjectName(QStringLiteral("page_chart_selected"));
    // Names and values come from the block, and plain text keeps any markup in them from being
    // interpreted.
    m_readout->setTextFormat(Qt::PlainText);
    m_readout->setWordWrap(true);
    m_readout->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_readout->setFont(KTheme::font(KTheme::Type::Caption));
    m_readout->setContentsMargins(0, KTheme::kSpaceXs, 0, 0);
    m_readout->hide();
    column->addWidget(m_readout);
    connect(m_plot, &KPageSeriesPlot::pointed, this, [this](int index) { select(index); });
    // Has to come after the three child widgets exist, as it fills them all.
    read();
}

void KPageSeriesChart::setBlock(kjson::Object block)
{
    // A different block clears the selection, while setting an equal one again keeps it. The
    // comparison has to happen before m_block is replaced.
    if (block != m_block)
        m_plot->setSelected(std::nullopt);
    m_block = std::move(block);
    read();
}

void KPageSeriesChart::read()
{
    m_labels = KSeriesBlock::labels(m_block);
    m_series = KSeriesBlock::series(m_block);
    // The cast holds because the constructor creates m_legend as a Legend.
    static_cast<series_chart::Legend *>(m_legend)->setSeries(m_series);
    m_plot->setData(m_labels, m_series);
    // Comes last because it combines the new labels and series with the plot's current selection.
    showReadout();
}

void KPageSeriesChart::select(std::optional<int> index)
{
    m_plot->setSelected(index);
    showReadout();
}

void KPageSeriesChart::showReadout()
{
    const std::optional<int> index = m_plot->selected();
    const bool shown = index && *index < m_labels.size();
    m_readout->setText(shown ? KSeriesBlock::readout(m_labels, m_series, *index) : QString());
    // A hidden label takes no room in the column, so the chart grows only while a slot is
    // selected.
    m_readout->setVisible(shown);
}

void KPageSeriesChart::keyPressEvent(QKeyEvent *event)
{
    const int n = int(m_labels.size());
    const int key = event->key();
    // Other keys, and all keys when there are no labels, go to the base class so that they can
    // still reach a parent widget.
    if (n == 0 || (key != Qt::Key_Home && key != Qt::Key_End && key != Qt::Key_Left &&
                   key != Qt::Key_Right)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // With nothing selected, counting starts at slot 0, so with several labels Right selects slot
    // 1 and Left slot 0. Home relies on the initial value of next.
    const int current = m_plot->selected().value_or(0);
    int next = 0;
    if (key == Qt::Key_End)
        next = n - 1;
    else if (key == Qt::Key_Left)
        next = std::clamp(current - 1, 0, n - 1);
    else if (key == Qt::Key_Right)
        next = std::clamp(current + 1, 0, n - 1);
    select(next);
    event->accept();
}
