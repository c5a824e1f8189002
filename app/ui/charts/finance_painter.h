#pragma once

#include "core/json.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QPainter;

/// One line of the finance chart: its name (for the legend and read-out, not painted), one
/// value per slot, its colour and whether it is a compared period (dashed, thinner, no area).
struct FinancePlotSeries {
    QString name;
    QList<double> values;
    QColor color;
    bool dashed = false;
};

/// A number of the finance chart's answers: a JSON number or a text that reads as one;
/// anything else, and anything not finite, counts 0.
[[nodiscard]] double kFinanceNumber(const kjson::Value *value);
/// A status colour of the finance chart's answers ("#RRGGBB"): the first "#" of its text form
/// becomes "FF" and the rest is read as a hexadecimal ARGB number; grey (slate 500) when it
/// does not read or holds more than eight digits.
[[nodiscard]] QColor kFinanceHex(const QString &text);

namespace finance_painter {
/// Dashes of 5 px every 9 px along an open polyline (one subpath each, starting at the line's
/// start), each following the corners it spans and cut at the polyline's end; empty under two
/// points. Linear in points + dashes. With `within`, dashes wholly outside it may be left out
/// (every dash that meets it is kept, unchanged), so the work stays linear in the points and the
/// dashes that show however far the line runs outside.
[[nodiscard]] QPainterPath dashesAlong(const QList<QPointF> &points,
                                       const std::optional<QRectF> &within = std::nullopt);
} // namespace finance_painter

/// Draws the finance chart's lines: every series over a row of captioned slots on a value axis
/// from zero to the largest value (at least 1), five grid lines with their labels, and every
/// caption that fits one in ceil(slots / 12). The plot keeps 60 px at the left, 16 at the right,
/// 8 above and 32 below the zero line. A current period is a solid line with a faint area, a
/// compared one a dashed thinner line without area; every point has a dot. A pure function of
/// its inputs and a size: it keeps nothing between paints and takes no pointer input. `scene`
/// on any thread; `paint` on the painter's thread.
class KFinancePainter final {
public:
    using Format = std::function<QString(double)>;

    static constexpr double kLeft = 60;
    static constexpr double kRight = 16;

    KFinancePainter(QStringList labels, QList<FinancePlotSeries> series, QFont style,
                    Format format);

    struct Text {
        QString text;
        QPointF at; ///< top-left corner
    };
    struct Line {
        QColor color;
        bool dashed = false;
        QPainterPath path;   ///< through every point, open
        QList<QPointF> dots; ///< one per value
        QPainterPath dashes; ///< the dashes of a dashed line (5 on, 4 off)
        QPainterPath area;   ///< closed down to the zero line; empty when dashed or no values
        [[nodiscard]] int dashCount() const { return dashes.elementCount() / 2; }
    };
    struct Scene {
        double top = 1;          ///< the value at the top grid line
        QList<double> gridY;     ///< from the zero line up
        QList<Text> axisLabels;  ///< one per grid line, in the same order
        QList<int> captionSlots; ///< the slots whose caption is drawn
        QList<Text> captions;
        QList<Line> lines;
    };
    [[nodiscard]] Scene scene(QSizeF size) const;
    void paint(QPainter &painter, QSizeF size) const;

    /// The slot under a horizontal position of a chart `width` wide with `count` captions:
    /// 0 left of the plot, the last one right of it, 0 when there is no room or no caption.
    [[nodiscard]] static int slotAt(double x, double width, int count);

    [[nodiscard]] const QStringList &labels() const { return m_labels; }
    [[nodiscard]] const QList<FinancePlotSeries> &series() const { return m_series; }

private:
    [[nodiscard]] QFont font() const;

    QStringList m_labels;
    QList<FinancePlotSeries> m_series;
    QFont m_style;
    Format m_format;
};
