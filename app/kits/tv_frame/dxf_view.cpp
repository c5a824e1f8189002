/*
 * Shows a shared, read-only drawing inside a graphics item, with wheel zoom, drag pan and
 * double-click reset. Coordinates pass through two stages: fitTransform maps drawing units to a
 * canvas of the item's size, then paint puts zoom and pan on top, so item = pan + zoom * canvas.
 * The mouse handlers change only that second stage. Whatever can push the pan out of range, a
 * resize, zoom or drag, ends in clampPan before the repaint.
 */
#include "kits/tv_frame/dxf_view.h"

#include "kits/tv_frame/tv_frame_style.h"
#include "kits/tv_frame/tv_frame_type.h"

#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <numbers>

VaduDxfView::VaduDxfView(std::shared_ptr<const VaduDxfDrawing> drawing, QSizeF size,
                         QGraphicsItem *parent)
    : QGraphicsObject(parent), m_drawing(std::move(drawing)), m_size(size)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setFlag(QGraphicsItem::ItemClipsToShape);
    setCursor(Qt::OpenHandCursor);
}

void VaduDxfView::setDrawing(std::shared_ptr<const VaduDxfDrawing> drawing)
{
    if (drawing == m_drawing)
        return;
    m_drawing = std::move(drawing);
    update();
}

void VaduDxfView::setSize(QSizeF size)
{
    if (size == m_size)
        return;
    // Must come before m_size changes, because boundingRect reads it and the scene still needs the
    // old area.
    prepareGeometryChange();
    m_size = size;
    clampPan();
    update();
}

QRectF VaduDxfView::boundingRect() const
{
    return {QPointF(0, 0), m_size};
}

QTransform VaduDxfView::fitTransform(const VaduDxfDrawing &drawing, QSizeF canvas)
{
    const QRectF box = drawing.bounds();
    const double bw = box.width();
    const double bh = box.height();
    if (!(bw > 0) && !(bh > 0))
        return {};
    const double w = canvas.width();
    const double h = canvas.height();
    // The smaller ratio wins, and a flat side divides by 1 instead of 0. A 100 x 50 box on a 232 x
    // 132 canvas gives min(200/100, 100/50) = 2, and its lower left corner lands at (16, 116).
    const double k = std::min((w - 32) / (bw > 0 ? bw : 1), (h - 32) / (bh > 0 ? bh : 1));
    if (!std::isfinite(k) || !(k > 0) || !std::isfinite(box.left() * k) ||
        !std::isfinite(box.top() * k))
        return {};
    const double ox = (w - bw * k) / 2;
    const double oy = (h - bh * k) / 2;
    // (x, y) → (ox + (x − minX)·k, h − (oy + (y − minY)·k))
    return QTransform(k, 0, 0, -k, ox - box.left() * k, h - oy + box.top() * k);
}

void VaduDxfView::paintDrawing(QPainter &painter, const VaduDxfDrawing &drawing, QSizeF canvas)
{
    const QRectF box = drawing.bounds();
    if (!(box.width() > 0) && !(box.height() > 0))
        return;
    const QTransform fit = fitTransform(drawing, canvas);
    const double k = fit.m11();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(tv_frame_style::kPaintDrawingBlack), 1.1);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Strokes made with the drawing in its worker, at the detail this scale can show, and
    // only those that reach the visible part.
    const double pixelsPerUnit = k * std::sqrt(std::abs(painter.deviceTransform().determinant()));
    const QRectF shown =
        painter.hasClipping() ? painter.clipBoundingRect() : QRectF(QPointF(), canvas);
    const QRectF visible = fit.inverted().mapRect(shown);
    // Touching edges count as visible. QRectF::intersects would reject the zero-height box of a
    // horizontal line.
    const auto shows = [&visible](const QRectF &b) {
        return b.right() >= visible.left() && b.left() <= visible.right() &&
               b.bottom() >= visible.top() && b.top() <= visible.bottom();
    };
    for (const QPolygonF &path : drawing.paths()) {
        if (path.size() <= VaduDxfDrawing::kStrokeFrom && shows(path.boundingRect()))
            painter.drawPolyline(fit.map(path));
    }
    for (const VaduDxfStroke &stroke : drawing.strokes(pixelsPerUnit > 0 ? 1 / pixelsPerUnit : 0)) {
        if (shows(stroke.box))
            painter.drawPolyline(fit.map(stroke.points));
    }

    painter.setPen(QColor(tv_frame_style::kPaintDrawingRoyalBlue));
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    for (const VaduDxfText &text : drawing.texts()) {
        const double screenHeight = text.height * k;
        // Measured on the canvas before the view zoom, so zooming does not change which texts
        // appear. The negated test also drops NaN.
        if (!(screenHeight >= 3))
            continue;
        QFont font = painter.font();
        // Sized in pixels of the canvas, whatever the device's resolution.
        const int dpi = painter.device() ? painter.device()->logicalDpiY() : 72;
        font.setPointSizeF(tv_frame_type::kPaintDrawingPt * screenHeight * 72.0 / std::max(dpi, 1));
        const QFontMetricsF metrics(font);
        const QRectF extent =
            metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, text.text);
        painter.save();
        painter.setFont(font);
        painter.translate(fit.map(text.at));
        // Drawing angles run counter-clockwise, QPainter's clockwise. The rectangle then ends at y
        // = 0, so a text of several lines grows upward from its position.
        painter.rotate(-text.rotation * 180 / std::numbers::pi);
        painter.drawText(QRectF(0, -extent.height(), extent.width() + 1, extent.height()),
                         text.text, option);
        painter.restore();
    }
    painter.restore();
}

void VaduDxfView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_drawing || m_drawing->isEmpty())
        return;
    painter->save();
    // Set before pan and zoom so the clip stays on the item; paintDrawing reads it back in canvas
    // coordinates to skip hidden paths.
    painter->setClipRect(boundingRect());
    painter->translate(m_pan);
    painter->scale(m_zoom, m_zoom);
    paintDrawing(*painter, *m_drawing, m_size);
    painter->restore();
}

void VaduDxfView::clampPan()
{
    // The box grown by the margin on every side, zoomed, must still cover the view.
    auto clampAxis = [this](double value, double extent) {
        const double low = extent - m_zoom * (extent + kMargin);
        const double high = m_zoom * kMargin;
        // At extent 800 and zoom 1 the pan runs from -400 to 400. At extent 1000 and zoom 0.5 the
        // limits cross (300 and 200), and their mean, 250, centres the box.
        return low <= high ? std::clamp(value, low, high) : (low + high) / 2;
    };
    m_pan = QPointF(clampAxis(m_pan.x(), m_size.width()), clampAxis(m_pan.y(), m_size.height()));
}

void VaduDxfView::zoomAt(double factor, QPointF anchor)
{
    if (!std::isfinite(factor) || factor <= 0)
        return;
    const double next = std::clamp(m_zoom * factor, kMinZoom, kMaxZoom);
    // Uses the clamped zoom, so at a limit the ratio is 1 and nothing moves. From zoom 1 and pan
    // 0, doubling at 100 gives pan -100. Needs the old m_zoom, hence the order.
    m_pan = anchor - (anchor - m_pan) * (next / m_zoom);
    m_zoom = next;
    clampPan();
    update();
}

void VaduDxfView::panBy(QPointF delta)
{
    m_pan += delta;
    clampPan();
    update();
}

void VaduDxfView::resetView()
{
    m_zoom = 1;
    m_pan = QPointF();
    update();
}

void VaduDxfView::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    // One wheel notch is 120, a factor of 1.1; a notch back divides by the same.
    zoomAt(std::pow(1.1, event->delta() / 120.0), event->pos());
    event->accept();
}

void VaduDxfView::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void VaduDxfView::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    panBy(event->pos() - event->lastPos());
    event->accept();
}

void VaduDxfView::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    setCursor(Qt::OpenHandCursor);
    event->accept();
}

void VaduDxfView::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    resetView();
    event->accept();
}
