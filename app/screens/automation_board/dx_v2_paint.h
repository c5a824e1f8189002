#pragma once

#include "core/json.h"
#include "screens/automation_board/model/dx_v2_page.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPolygonF>
#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QStringList>

#include <optional>

class QPainter;
class QWidget;

/// The dashboard's backdrop: a near-black fill, three large soft glows (two centred outside
/// the canvas) and a faint 32-pixel grid. Stateless; the screen paints it once per size.
struct DxBackgroundPainter {
    static void paint(QPainter &p, QSizeF size);
};

/// The thin gradient outline over every panel: a cyan sheen at the top left and a violet one
/// at the bottom right. Nothing is drawn for an empty size.
struct DxGlassBorderPainter {
    double radius = 14;
    void paint(QPainter &p, QSizeF size) const;
};

/// The flow panel's day chart: per hour of the day, bars of finished and failed tasks and of
/// builds, a line of started tasks up to the current hour and a band over the current hour.
/// Drawn in a 1000 × 120 space scaled to the canvas. Value; UI thread.
struct DxDayPainter {
    /// The snapshot's figures per hour.
    area::automation_board::DxHoursRecord hours;
    /// The current hour, 0..23.
    int now = 0;
    QStringList fonts;

    struct Bar {
        QRectF rect;
        QColor color;
    };
    /// What one paint draws, in the chart's own 1000 × 120 space.
    struct Plan {
        double scale = 1;
        QRectF band;
        QList<Bar> bars;
        /// Hour labels and the point where each one's baseline starts.
        QStringList labels;
        QList<QPointF> labelAt;
        QPolygonF started;
        QLineF baseline;
    };

    [[nodiscard]] Plan plan() const;
    void paint(QPainter &p, QSizeF size) const;
    [[nodiscard]] bool shouldRepaint(const DxDayPainter &old) const;
    /// The current hour of a snapshot's day: whole hours since its start `day0`, clamped to
    /// 0..23.
    [[nodiscard]] static int hourNow(qint64 day0, qint64 nowS);
};

/// A small line chart of a short series on a scale from 0 to `max` (or the largest value, at
/// least 1). Value; UI thread.
struct DxSparkPainter {
    QList<double> values;
    QRgb color = 0;
    std::optional<double> max;

    /// The line's points for a canvas of `size`; empty with fewer than two values.
    [[nodiscard]] QPolygonF points(QSizeF size) const;
    void paint(QPainter &p, QSizeF size) const;
    [[nodiscard]] bool shouldRepaint(const DxSparkPainter &old) const;
};

/// A sparkline of percentages (top 100), `h` high with 4 of space above, as wide as its
/// parent allows; with fewer than two values an empty widget that takes no room.
[[nodiscard]] QWidget *dxSpark(QList<double> values, QRgb color, int h = 22,
                               QWidget *parent = nullptr);

/// A soft glow behind a rounded box: the box grown by `spread`, in `color`, blurred by `blur`
/// (about twice the standard deviation, as a style sheet's shadow blur). The blurred shape is
/// rendered once per size, radius, blur, spread and colour and kept in the pixmap cache, so
/// a repaint costs one pixmap copy.
void dxPaintGlow(QPainter &p, const QRectF &box, double radius, const QColor &color, double blur,
                 double spread = 0);
/// The blurred shape `dxPaintGlow` draws, and the offset of its top left from the box's.
[[nodiscard]] QPixmap dxGlowPixmap(QSizeF box, double radius, const QColor &color, double blur,
                                   double spread, QPointF *offset = nullptr);
