#pragma once

#include <QPainterPath>
#include <QString>
#include <QWidget>

class QPainter;

/// The outline width of a steel-shape drawing of side `side`: the larger of 1.2 and 1.8 % of it.
[[nodiscard]] double jisShapeOutlineWidth(double side);
/// The single outlined silhouette of a shape key of side `side` (rectangles united, pipes with
/// the even-odd rule); empty for the keys drawn as figures of their own and for unknown keys.
[[nodiscard]] QPainterPath jisShapePath(const QString &shape, double side);
/// Paints the cross-section of `shape` into a square of side `side` at the painter's origin
/// (the background is the caller's). Any key that is none of the 24 draws the plain bar.
void jisPaintShape(QPainter &painter, const QString &shape, double side);

/// A steel-shape family's cross-section (angle, channel, beams, bars, pipes, plates, meshes …)
/// in a fixed white square of `size` logical pixels. It repaints only when given a new key.
/// Owned by its parent; UI thread.
class JisShapeIcon final : public QWidget {
    Q_OBJECT
public:
    JisShapeIcon(QString shape, int size, QWidget *parent = nullptr);

    [[nodiscard]] const QString &shape() const { return m_shape; }
    void setShape(const QString &shape);
    [[nodiscard]] QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_shape;
    int m_size;
};
