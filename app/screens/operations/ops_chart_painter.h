#pragma once

#include "screens/operations/model/operations_chart_model.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QStaticText>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

/// Where the parts of one operations chart stand in a box: the value axis, its five ticks and
/// the bars with their labels (vertical or horizontal bars), or the sectors of a pie or ring.
/// Computed apart from painting, for tests and the benchmark. Value type.
struct KOpsChartGeometry {
    struct Label {
        QString text;
        QPointF at;
        double maxWidth = 0;
    };
    struct Bar {
        QRectF rect;
        QColor color;
        /// Vertical bars label only every k-th point.
        std::optional<Label> label;
    };
    struct Tick {
        double value = 0;
        /// Where the tick stands on the value axis.
        double position = 0;
        Label label;
    };
    struct Sector {
        /// Radians from twelve o'clock, clockwise.
        double start = 0;
        double sweep = 0;
        QColor color;
    };

    /// Nothing to draw: a box under 90 wide or no points.
    bool empty = true;
    bool pie = false;
    bool horizontal = false;
    // Bars.
    double lo = 0;
    double hi = 1;
    double band = 0;
    QRectF plot;
    double zero = 0;
    double slot = 0;
    int every = 1;
    QList<Tick> ticks;
    QList<Bar> bars;
    // Pie and doughnut.
    bool ring = false;
    QRectF square;
    double radius = 0;
    /// All values 0: a disc in the grid colour only.
    bool blank = false;
    QList<Sector> sectors;

    [[nodiscard]] static KOpsChartGeometry of(const QList<opschart::Point> &points,
                                              const QString &style, QSizeF size);
};

/// The colour of point `index`: the chart palette, from the 17th point on again.
[[nodiscard]] QColor kOpsChartColor(int index);

/// The drawing of one chart card of the operations chart page: vertical bars with a value
/// axis, horizontal bars ("hbar"), a pie ("pie") or a ring ("doughnut") of the card's points;
/// no title and no legend. Texts in size 10, cut with "…". The geometry is computed once per
/// box and text size. Owned by its card; UI thread.
class KOperationsChartPainter final : public QWidget {
    Q_OBJECT
public:
    KOperationsChartPainter(QList<opschart::Point> points, QString style, QColor text, QColor grid,
                            QWidget *parent = nullptr);
    [[nodiscard]] const QList<opschart::Point> &points() const { return m_points; }
    [[nodiscard]] const QString &style() const { return m_style; }
    /// Paints into `p` in a box of `size` (the widget's paint, the benchmark's).
    void paintInto(QPainter &p, QSizeF size) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    /// The geometry and the cut label texts of one box size and text size, kept between
    /// paints: a repaint only draws.
    struct Cache {
        QSizeF size;
        int pixels = 0;
        KOpsChartGeometry geometry;
        QList<QStaticText> ticks;
        QList<QStaticText> bars;
    };
    [[nodiscard]] const Cache &cached(QSizeF size, const QFont &font) const;

    QList<opschart::Point> m_points;
    QString m_style;
    QColor m_text;
    QColor m_grid;
    mutable std::optional<Cache> m_cache;
};
