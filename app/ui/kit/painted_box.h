#pragma once

#include <QBrush>
#include <QColor>
#include <QFrame>

class QPainter;

/// Paints `rect` as a rounded box, antialiased: `fill` inside a one-pixel `line` drawn half a
/// pixel inside the rectangle, corners of `radius`. The painter keeps that pen and brush, for
/// what the caller draws next.
void kPaintBox(QPainter &p, const QRect &rect, const QBrush &fill, const QColor &line,
               qreal radius);
/// Fills `rect` as a rounded box of `fill` without a line, antialiased, corners of `radius`;
/// the painter keeps no pen and that brush.
void kFillBox(QPainter &p, const QRect &rect, const QBrush &fill, qreal radius);

/// A rounded box painted in one fill and one border (none when `lineWidth` is 0), drawn inside
/// its rectangle. Screens frame sections with it instead of a style sheet, which would reset
/// the palettes of the labels inside. Owned by its parent; UI thread.
class KPaintedBox final : public QFrame {
    Q_OBJECT
public:
    KPaintedBox(QColor fill, QColor line, qreal lineWidth, qreal radius, QWidget *parent = nullptr);
    [[nodiscard]] QColor fill() const { return m_fill; }
    [[nodiscard]] QColor line() const { return m_line; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_line;
    qreal m_lineWidth;
    qreal m_radius;
};
