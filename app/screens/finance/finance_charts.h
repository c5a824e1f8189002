#pragma once

#include "core/json.h"
#include "screens/finance/model/finance_monthly_page.h"

#include <QColor>
#include <QList>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

// The monthly finance report's two charts: a signed bar chart of one figure over periods and a
// ring of a breakdown's shares. Both read the page's rows as they come (maps) through the
// dashboard readers and hold no state. UI thread.
namespace area::finance {

/// The axis step for `x` (0 or more): the smallest of 1, 2 or 5 times a power of ten, or the
/// next power of ten, that is not below `x` (3.2 → 5, 7 → 10, 0.034 → 0.05, 1000 → 1000); 0 for
/// 0 (and for anything that is not a positive finite number).
[[nodiscard]] double nice(double x);
/// The top of a chart's axis over a largest figure `x`: the smallest of 1, 1.2, 1.6, 2, 2.4,
/// 3, 4, 5, 6 or 8 times a power of ten (or the next power) that leaves 8 % of room above `x`
/// for the figure printed over its bar (9,910,000 → 12,000,000; 300 → 400); 0 for 0.
[[nodiscard]] double axisAbove(double x);

/// The vertical scale of a trend chart.
struct FinanceTrendScale {
    double top = 0;
    double bottom = 0;
    /// top + bottom, or 1 when both are 0.
    double range = 1;

    /// The scale of `values` with an optional target (0 or less for none): `axisAbove` the
    /// largest, `nice` below zero.
    [[nodiscard]] static FinanceTrendScale of(const QList<double> &values, double target);
    /// The five axis labels, top to bottom (whole numbers without a currency sign).
    [[nodiscard]] QStringList axisLabels(QStringView lang) const;
    /// The height of a bar of `value` in a plot `plotHeight` high: 0 for 0, else |v| / range of
    /// the height kept within 2 and the height.
    [[nodiscard]] double barHeight(double value, double plotHeight) const;
    /// Where the zero line lies, from the plot's top, kept within the plot.
    [[nodiscard]] double zeroY(double plotHeight) const;
};

/// A signed bar chart of `valueKey` over `points` (one column each, labelled by "key"): bars of
/// non-negative figures grow up from the zero line in `barColor`, negative ones hang below it in
/// red; five rounded axis labels at the left; the target's caption and amount in red where the
/// target lies (no line); each column's tooltip reads "period: ¥amount". 230 high.
class FinanceTrendChart final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 230;
    static constexpr int kAxisWidth = 85;
    static constexpr int kLabelsBelow = 34;

    FinanceTrendChart(QList<FinanceTrendPoint> points, QString valueKey, QString targetLabel,
                      QColor barColor, double targetValue, QWidget *parent = nullptr);

    [[nodiscard]] const FinanceTrendScale &scale() const { return m_scale; }
    [[nodiscard]] const QList<double> &values() const { return m_values; }
    /// The axis labels as drawn.
    [[nodiscard]] QStringList axisLabels() const;
    /// The bar of point `index` in widget coordinates (empty for a figure of 0).
    [[nodiscard]] QRectF barRect(int index) const;
    /// The tooltip of the column at `x`, or "" outside the columns.
    [[nodiscard]] QString toolTipAt(int x) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] double plotHeight() const { return kHeight - kLabelsBelow; }
    [[nodiscard]] double columnWidth() const;

    QList<FinanceTrendPoint> m_points;
    QString m_valueKey;
    QString m_targetLabel;
    QColor m_barColor;
    double m_targetValue;
    QList<double> m_values;
    FinanceTrendScale m_scale;
};

/// The ring of a breakdown: one arc per item with a positive "amount", clockwise from the top,
/// in the item's "color"; shares of 2 % and more carry their percentage in white. Items of 0 or
/// less take no angle; with nothing positive the ring is pale grey alone.
class FinanceDonutPainter final {
public:
    struct Segment {
        double start = 0; ///< degrees clockwise from the top
        double sweep = 0;
        QColor color;
        QString label; ///< empty below 2 %
    };

    explicit FinanceDonutPainter(const QList<FinanceShare> &items);

    /// The colour of a "color" text: "#" and six (opaque) or eight (alpha first) hexadecimal
    /// digits; anything else gives brand blue.
    [[nodiscard]] static QColor colorOf(const QString &text);
    /// The ring's centre-line radius and thickness in an area of `size`.
    [[nodiscard]] static double ringRadius(QSizeF size);
    [[nodiscard]] static double ringThickness(QSizeF size);
    /// The arcs drawn, in order (none when nothing is positive).
    [[nodiscard]] const QList<Segment> &segments() const { return m_segments; }

    void paint(QPainter &painter, QSizeF size) const;

private:
    QList<Segment> m_segments;
};

/// A square view that paints a `FinanceDonutPainter` with a caption in its middle (the
/// breakdown's word: sales or expenses).
class FinanceDonutView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 210;

    FinanceDonutView(const QList<FinanceShare> &items, QString caption, QWidget *parent = nullptr);

    [[nodiscard]] const FinanceDonutPainter &donut() const { return m_painter; }
    [[nodiscard]] QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    FinanceDonutPainter m_painter;
    QString m_caption;
};

} // namespace area::finance
