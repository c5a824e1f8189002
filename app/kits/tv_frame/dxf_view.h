#pragma once

#include "kits/tv_frame/dxf_drawing.h"

#include <QGraphicsObject>
#include <QTransform>

#include <memory>

/// A DXF drawing fitted into a box of the scene: centred, aspect kept, at least 16 px of margin,
/// y upward; paths in #0F172A at 1.1 screen pixels, texts of at least 3 px in #1D4ED8. The
/// wheel zooms (0.5 to 40 times) around the cursor, dragging pans as far as 400 px of free
/// space beside the box (both scaled with the zoom), a double click fits again. An empty
/// drawing or one without size paints nothing. UI thread.
class VaduDxfView final : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr double kMinZoom = 0.5;
    static constexpr double kMaxZoom = 40;
    static constexpr double kMargin = 400;

    VaduDxfView(std::shared_ptr<const VaduDxfDrawing> drawing, QSizeF size,
                QGraphicsItem *parent = nullptr);

    /// Repaints only when `drawing` is another drawing than the one shown.
    void setDrawing(std::shared_ptr<const VaduDxfDrawing> drawing);
    [[nodiscard]] const std::shared_ptr<const VaduDxfDrawing> &drawing() const { return m_drawing; }
    void setSize(QSizeF size);

    /// Drawing units to the points of a `canvas`-sized box (before pan and zoom); the identity
    /// when the drawing has no width and no height.
    [[nodiscard]] static QTransform fitTransform(const VaduDxfDrawing &drawing, QSizeF canvas);
    /// Paints `drawing` fitted into a `canvas`-sized box at the painter's origin.
    static void paintDrawing(QPainter &painter, const VaduDxfDrawing &drawing, QSizeF canvas);

    [[nodiscard]] double zoom() const { return m_zoom; }
    [[nodiscard]] QPointF pan() const { return m_pan; }
    /// The canvas point under the item point `at`.
    [[nodiscard]] QPointF toCanvas(QPointF at) const { return (at - m_pan) / m_zoom; }
    /// Zooms by `factor` keeping the canvas point under `anchor` (item coordinates) in place.
    void zoomAt(double factor, QPointF anchor);
    void panBy(QPointF delta);
    /// Back to the fitted drawing.
    void resetView();

    [[nodiscard]] QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

protected:
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void clampPan();

    std::shared_ptr<const VaduDxfDrawing> m_drawing;
    QSizeF m_size;
    double m_zoom = 1;
    QPointF m_pan;
};
