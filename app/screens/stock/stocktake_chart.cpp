/*
 * Draws the stocktake's charts with plain QPainter calls and lays them out as widgets.
 * KStocktakeChart reads its data once, in the constructor: it takes the total and the largest
 * value, then builds either the empty text or an optional donut and a row for each label. The
 * donut and the bars share paletteColour() by index, so a bar also tells which arc is its own. The
 * texts and fills shown are kept for the accessors.
 */
#include "screens/stock/stocktake_chart.h"
#include "screens/stock/stock_thumb.h"

#include "screens/stock/stock_type.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kStocktakeDonutSide = 200;
constexpr int kStocktakeDonutArea = 220;
constexpr int kStocktakeEmptyHeight = 180;

/// A bar on its light track, filled to a share of its width.
class StocktakeBar final : public QWidget {
public:
    // The fill is held to 0..1, so a negative share draws the bare track and 1.2 a full bar.
    StocktakeBar(double fill, QColor colour, int height)
        : m_fill(std::clamp(fill, 0.0, 1.0)), m_colour(colour)
    {
        setFixedHeight(height);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const qreal radius = height() / 2.0;
        p.setBrush(KStockLook::kQuietGround);
        p.drawRoundedRect(QRectF(rect()), radius, radius);
        if (m_fill > 0) {
            p.setBrush(m_colour);
            p.drawRoundedRect(QRectF(0, 0, width() * m_fill, height()), radius, radius);
        }
    }

private:
    double m_fill;
    QColor m_colour;
};

} // namespace

// ---- readers and painting

QColor stocktake::paletteColour(qsizetype index)
{
    static constexpr QColor palette[] = {{0xB4, 0x23, 0x18}, {0xF9, 0x73, 0x16}, {0x0F, 0x76, 0x6E},
                                         {0x0F, 0x4C, 0x81}, {0xEA, 0xB3, 0x08}, {0x11, 0x18, 0x27},
                                         {0xFB, 0x71, 0x85}, {0x14, 0xB8, 0xA6}};
    // The index must not be negative, since % keeps the sign. Entry 9 takes colour 1.
    return palette[index % 8];
}

QString stocktake::yen(double value)
{
    // The C locale leaves group separators out unless its number options are reset. Using it keeps
    // the text the same whatever the system's language.
    QLocale grouped = QLocale::c();
    grouped.setNumberOptions(QLocale::DefaultNumberOptions);
    return QStringLiteral("¥ ") + grouped.toString(value, 'f', 2);
}

void stocktake::paintDonut(QPainter &p, const QRectF &area, const QList<double> &values)
{
    double total = 0;
    for (double v : values)
        total += v;
    // Written as a negation so that a NaN total stops here too, before the division below.
    if (!(total > 0))
        return;
    const double d = std::min(area.width(), area.height());
    // The pen is centred on this circle, so the ring just fills the area: at d = 200 the circle is
    // 162 across and the pen 38 wide, which gives 200 outside and 124 inside.
    const double side = 0.81 * d;
    const QRectF ring(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // Qt's angles run counter-clockwise from three o'clock: twelve o'clock is 90°, and a
    // clockwise sweep is negative.
    double start = 90.0;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const double sweep = values.at(i) / total * 360.0;
        // Values 1 and 3 sweep 90° and 270°, starting at 90° and 0°. A zero draws nothing but
        // still uses up its colour.
        if (sweep > 0) {
            QPainterPath arc;
            // Without this move arcTo() would draw a line from the path's origin to the arc.
            arc.arcMoveTo(ring, start);
            arc.arcTo(ring, start, -sweep);
            QPen pen(paletteColour(i), 0.19 * d);
            pen.setCapStyle(Qt::FlatCap);
            p.strokePath(arc, pen);
        }
        start -= sweep;
    }
    p.restore();
}

// ---- KStocktakeDonut

KStocktakeDonut::KStocktakeDonut(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("stocktake-donut"));
    setFixedSize(kStocktakeDonutSide, kStocktakeDonutSide);
}

void KStocktakeDonut::setValues(const QList<double> &values)
{
    QStringList parts;
    for (double v : values)
        parts.append(QString::number(v));
    const QString text = parts.join(QLatin1Char(','));
    // Replaced even when the text is equal. QString::number() keeps six significant digits, so
    // 1234567 and 1234568 count as the same and ask for no repaint.
    m_values = values;
    if (text == m_text)
        return;
    m_text = text;
    ++m_repaints;
    update();
}

void KStocktakeDonut::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    stocktake::paintDonut(p, QRectF(rect()), m_values);
}

// ---- KStocktakeChart

KStocktakeChart::KStocktakeChart(const StocktakeChartData &chart, bool donut,
                                 const QString &emptyText, QWidget *parent)
    : QWidget(parent)
{
    const QStringList &labels = chart.labels;
    const QList<double> &values = chart.values;
    double total = 0;
    double top = 0;
    for (const double v : values) {
        total += v;
        top = std::max(top, v);
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Past this test `top` is above 0 and can divide. The early return leaves m_donut null and the
    // lists empty, which isEmpty() reads.
    if (labels.isEmpty() || !(top > 0)) {
        auto *empty = new KKitLabel(emptyText, stock_type::kKStocktakeChartEmptyNormalPx,
                                    QFont::Normal, KTheme::kMuted);
        empty->setObjectName(QStringLiteral("stocktake-chart-empty"));
        empty->setTextFormat(Qt::PlainText);
        empty->setAlignment(Qt::AlignCenter);
        empty->setMinimumHeight(kStocktakeEmptyHeight);
        column->addWidget(empty);
        return;
    }
    if (donut) {
        auto *area = new QWidget;
        area->setFixedHeight(kStocktakeDonutArea);
        auto *centre = new QHBoxLayout(area);
        centre->setContentsMargins(0, 0, 0, 0);
        m_donut = new KStocktakeDonut;
        m_donut->setValues(values);
        centre->addWidget(m_donut, 0, Qt::AlignCenter);
        column->addWidget(area);
    }
    for (qsizetype i = 0; i < labels.size(); ++i) {
        // Needs a value for each label, since at() has no fallback.
        const double v = values.at(i);
        const QString amount = stocktake::yen(v);
        QString shown = amount;
        if (donut)
            shown +=
                QStringLiteral(" · ") + QString::number(v * 100 / total, 'f', 1) + QLatin1Char('%');
        // For 30 out of 120 with a largest value of 60, the donut's entry shows 25.0% and fills to
        // 0.25, while the plain one fills to 0.5.
        const double fill = donut ? v / total : v / top;
        m_amounts.append(shown);
        m_fills.append(fill);

        auto *entry = new QWidget;
        entry->setObjectName(QStringLiteral("stocktake-chart-entry-%1").arg(i));
        const QString tip = labels.at(i) + QStringLiteral(": ") + amount;
        // A tooltip is read as rich text when it looks like markup, so the label is escaped here;
        // the accessible name is plain text and takes it as it is.
        entry->setToolTip(tip.toHtmlEscaped());
        entry->setAccessibleName(tip);
        auto *lines = new QVBoxLayout(entry);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(KTheme::kSpaceXs);
        auto *head = new QHBoxLayout;
        auto *name = new KKitLabel(labels.at(i), stock_type::kKStocktakeChartNameNormalPx,
                                   QFont::Normal, KTheme::kText);
        name->setTextFormat(Qt::PlainText);
        head->addWidget(name, 1);
        auto *value =
            new KKitLabel(shown, stock_type::kKStocktakeChartBoldPx, QFont::Bold, KTheme::kInk);
        value->setTextFormat(Qt::PlainText);
        head->addWidget(value);
        lines->addLayout(head);
        lines->addWidget(new StocktakeBar(fill, stocktake::paletteColour(i), donut ? 5 : 14));
        column->addWidget(entry);
    }
}
