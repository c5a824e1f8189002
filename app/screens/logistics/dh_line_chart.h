#pragma once

#include "core/json.h"
#include "screens/logistics/model/delivery_history_page.h"

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QWidget>

class QFontMetricsF;
class QPainter;

/// One line of a delivery history chart: its colour and the server's points
/// ({`label`, `value`}).
struct DhChartSeries {
    QColor colour;
    QList<area::logistics::DeliveryChartPoint> points;
};

/// A text of the chart and where it goes.
struct DhChartLabel {
    QString text;
    QRectF rect;
};

/// Everything a delivery history chart draws, in canvas pixels: the four dashed grid lines
/// with their value labels, the category labels and one polyline per series with points.
/// Empty when no series has a point.
struct DhChartGeometry {
    QRectF plot;
    QList<double> gridY;
    QList<QLineF> dashes;
    QList<DhChartLabel> valueLabels;
    QList<DhChartLabel> categoryLabels;
    QList<std::pair<QColor, QPolygonF>> lines;
    double scaleMax = 1;
    [[nodiscard]] bool isEmpty() const { return gridY.isEmpty(); }
};

/// The chart's geometry for a canvas of `size` with labels measured by `metrics`: a plot
/// inset 34 left, 12 right, 10 top and 26 at the bottom; the scale from 0 to the greatest value
/// (at least 1); the category labels of the first series with points, one per 60 pixels of
/// plot (and the last), kept inside the canvas. Values that are not finite numbers read 0.
/// Pure.
[[nodiscard]] DhChartGeometry dhChartGeometry(QSizeF size, const QList<DhChartSeries> &series,
                                              const QFontMetricsF &metrics);
/// Paints `geometry` with labels in `font`.
void dhPaintChart(QPainter &painter, const DhChartGeometry &geometry, const QFont &font);
/// The label font of the charts (11 px).
[[nodiscard]] QFont dhChartFont(const QFont &base);

/// The chart on screen: 230 pixels high, full width. Owned by its card; UI thread.
class DhLineChart final : public QWidget {
public:
    explicit DhLineChart(QList<DhChartSeries> series, QWidget *parent = nullptr);
    [[nodiscard]] const QList<DhChartSeries> &series() const { return m_series; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<DhChartSeries> m_series;
};
