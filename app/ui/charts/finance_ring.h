#pragma once

#include <QColor>
#include <QList>
#include <QSizeF>

class QPainter;

/// Draws the status ring of one side of the finance chart: a 28-px stroke on the circle
/// inscribed 15 px inside the area, one arc per status from 12 o'clock clockwise, its length
/// its share of the total, without gaps; a full grey circle when the total is 0. A pure function
/// of its items and a size. `arcs` on any thread; `paint` on the painter's thread.
class KFinanceRing final {
public:
    struct Item {
        double value = 0; ///< non-finite values count 0
        QColor color;
    };
    explicit KFinanceRing(QList<Item> items);

    struct Arc {
        int start = 0; ///< QPainter angle: 1/16 degree, counter-clockwise from 3 o'clock
        int span = 0;  ///< negative: clockwise
        QColor color;
    };
    /// The arcs one paint strokes, in order (one full grey circle when the total is 0).
    [[nodiscard]] QList<Arc> arcs() const;
    [[nodiscard]] double total() const;
    void paint(QPainter &painter, QSizeF size) const;

    static constexpr double kStroke = 28;

private:
    QList<Item> m_items;
};
