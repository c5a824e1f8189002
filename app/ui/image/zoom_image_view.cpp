/*
 * Resizes and moves a content widget to follow a zoom factor and an offset. Wheel, keys and
 * pinches go through setZoom, while dragging changes the offset itself; both then call place(),
 * which limits the offset and sets the geometry. At zoom 1 the content covers the view exactly.
 */
#include "ui/image/zoom_image_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

KZoomImageView::KZoomImageView(QWidget *content, QWidget *parent)
    : KZoomImageView(content, kMinZoom, kMaxZoom, parent)
{
}

KZoomImageView::KZoomImageView(QWidget *content, double minZoom, double maxZoom, QWidget *parent)
    : QWidget(parent), m_content(content)
{
    setFocusPolicy(Qt::StrongFocus);
    content->setParent(this);
    // Mouse input goes to the view, which pans and zooms the content.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    setZoomRange(minZoom, maxZoom);
    // setZoomRange places the content only if it had to change the zoom, so the first placement is
    // made here.
    place();
}

void KZoomImageView::setZoomRange(double minZoom, double maxZoom)
{
    // A minimum that is not positive and finite becomes kMinZoom. The maximum is then raised to at
    // least that minimum, because std::clamp needs an ordered range: 2 and 1 give 2 to 2.
    m_minZoom = minZoom > 0 && std::isfinite(minZoom) ? minZoom : kMinZoom;
    m_maxZoom = std::isfinite(maxZoom) ? std::max(maxZoom, m_minZoom) : m_minZoom;
    const double kept = std::clamp(m_zoom, m_minZoom, m_maxZoom);
    if (!qFuzzyCompare(kept, m_zoom))
        setZoom(kept, QRectF(rect()).center());
}

void KZoomImageView::setZoom(double zoom, QPointF anchor)
{
    zoom = std::clamp(zoom, m_minZoom, m_maxZoom);
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    // Keep the point under the anchor where it is.
    const QPointF inContent = (anchor - m_offset) / m_zoom;
    // At zoom 1 with offset 0 and an anchor at 100, zooming to 2 gives the offset 100 − 100 × 2 =
    // −100. place() may still shift this to close a gap at an edge.
    m_zoom = zoom;
    m_offset = anchor - inContent * m_zoom;
    place();
}

void KZoomImageView::place()
{
    if (!m_content)
        return;
    const QSizeF scaled = QSizeF(size()) * m_zoom;
    // Larger than the view, the content never leaves a gap at an edge; smaller, it is centred.
    const auto keep = [](double offset, double view, double content) {
        // A 100-pixel view over 300 pixels of content allows offsets from −200 to 0; 50 pixels of
        // content are put at 25.
        return content <= view ? (view - content) / 2 : std::clamp(offset, view - content, 0.0);
    };
    m_offset.setX(keep(m_offset.x(), width(), scaled.width()));
    m_offset.setY(keep(m_offset.y(), height(), scaled.height()));
    m_content->setGeometry(QRectF(m_offset, scaled).toRect());
}

bool KZoomImageView::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The value is the change of scale since the last event of the pinch.
            setZoom(m_zoom * (1.0 + gesture->value()), gesture->position());
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void KZoomImageView::resizeEvent(QResizeEvent *)
{
    place();
}

void KZoomImageView::wheelEvent(QWheelEvent *event)
{
    // A common wheel notch is 120 units and zooms by 1.25. Finer devices send fractions of it, and
    // the power makes two half steps equal one whole step.
    const double steps = event->angleDelta().y() / 120.0;
    setZoom(m_zoom * std::pow(1.25, steps), event->position());
    event->accept();
}

void KZoomImageView::keyPressEvent(QKeyEvent *event)
{
    const QPointF centre = QRectF(rect()).center();
    if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal)
        setZoom(m_zoom * 1.25, centre);
    else if (event->key() == Qt::Key_Minus)
        setZoom(m_zoom / 1.25, centre);
    else if (event->key() == Qt::Key_0)
        setZoom(1.0, centre);
    else
        QWidget::keyPressEvent(event);
}

void KZoomImageView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_dragged = false;
    m_pressAt = event->position();
    m_offsetAtPress = m_offset;
}

void KZoomImageView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPointF delta = event->position() - m_pressAt;
    // Movement below the platform's drag distance still counts as a tap. Once it is passed,
    // m_dragged stays set, so returning to the start does not turn the drag back into a tap.
    if (!m_dragged && delta.manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragged = true;
    // Counted from the offset at the press, not from the last move, so after overshooting an edge
    // the content lines up with the pointer again on the way back.
    m_offset = m_offsetAtPress + delta;
    place();
}

void KZoomImageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    if (!m_dragged)
        Q_EMIT tapped();
}
