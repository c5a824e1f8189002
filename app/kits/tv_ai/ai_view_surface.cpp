/*
 * Paints one AI view as a single picture and turns mouse, touch, wheel, native gesture and key
 * input into the callbacks its owner sets. Each clock tick asks for a repaint, and each paint runs
 * the view's painter on the canvas before the finished image goes to the window. Taps, cursor
 * shapes, tooltips and the accessible children all look up the same list of hit areas by index, so
 * they follow the picture last painted. Drags, pinches and native zooms share the three scale
 * callbacks; a two-finger touch closes an open drag before it starts its own gesture.
 */
#include "kits/tv_ai/ai_view_surface.h"

#include "kits/tv_ai/ai_kit.h"
#include "kits/tv_ai/ai_style.h"
#include "ui/kit/painted_part_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QStyleHints>
#include <QToolTip>
#include <QTouchEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ai_surface {

constexpr double kBaseHeight = 1080;
constexpr double kMinScale = 0.5;
constexpr double kMaxScale = 1.6;

/// One hit area for screen readers: a push button named by its tooltip.
class HitAccessible final : public KPaintedPartAccessible {
public:
    HitAccessible(AiViewSurface *surface, int index) : KPaintedPartAccessible(surface, index) {}

    // The hit areas change with the picture while this object keeps its index, so validity is read
    // from the list at each call. When a list of five shrinks to three, parts 3 and 4 turn invalid
    // until it grows again.
    [[nodiscard]] bool isValid() const override
    {
        const AiViewSurface *shown = surface();
        return shown && index() < shown->hitAreas().size();
    }
    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        if (!isValid() || kind != QAccessible::Name)
            return {};
        return surface()->hitAreas().at(index()).tooltip;
    }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::Button; }
    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !surface() || !surface()->isVisible();
        return state;
    }

protected:
    // Indexes the list unchecked, so it needs isValid() to hold. The rounding goes outwards: an
    // area from x 10.4 to 20.2 reports the whole pixels from 10 to 21.
    [[nodiscard]] QRect partRect() const override
    {
        return surface()->hitAreas().at(index()).rect.toAlignedRect();
    }
    // Takes the same queued path as a tap, so an action that deletes the surface does not do so
    // inside the screen reader's call.
    void pressPart() override { surface()->press(index()); }

private:
    [[nodiscard]] AiViewSurface *surface() const { return static_cast<AiViewSurface *>(owner()); }
};

// Presents the hit areas as child buttons of a canvas. The count is read from the surface at each
// call, so it changes with the list and nothing has to be kept in step here.
class SurfaceAccessible final : public QAccessibleWidget {
public:
    explicit SurfaceAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Canvas) {}
    [[nodiscard]] int childCount() const override { return int(surface()->hitAreas().size()); }
    [[nodiscard]] QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        return m_children.at(index, [&] { return new HitAccessible(surface(), index); });
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *child) const override
    {
        return m_children.indexOf(child);
    }
    [[nodiscard]] QAccessibleInterface *childAt(int x, int y) const override
    {
        // Screen readers ask in screen coordinates, hence the mapping. A miss comes back from
        // hitAreaAt() as -1, which child() answers with null.
        return child(surface()->hitAreaAt(surface()->mapFromGlobal(QPoint(x, y))));
    }

private:
    [[nodiscard]] AiViewSurface *surface() const { return static_cast<AiViewSurface *>(widget()); }
    mutable KChildInterfaces m_children;
};

// Qt offers each object's class name to the installed factories, and null means this one does not
// handle it. The name is matched as text, so renaming the widget class without changing it here
// would silently lose the hit areas for screen readers.
QAccessibleInterface *surfaceFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("AiViewSurface") && object && object->isWidgetType())
        return new SurfaceAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace ai_surface

AiViewSurface::AiViewSurface(QWidget *parent) : QWidget(parent), m_cycle(new KLoadCycle(this))
{
    // The initialiser of a local static runs once, with the first surface, so later surfaces do
    // not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(ai_surface::surfaceFactory);
        return true;
    }();
    Q_UNUSED(installed);
    m_cycle->setHostShowsFailure(true);
    // The frame is only drawn onto the window from where it stands: the painter stays begun.
    m_canvas.setKeepsPainter(true);
    // Qt no longer clears the background before a paint, so the frame has to cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without this attribute Qt delivers no touch events here, and two fingers could not make a
    // pinch.
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Moves without a button held arrive only with tracking on; updateCursor() depends on them.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// The clock is held by a QPointer, so one deleted before the surface reads as null here and is not
// called.
AiViewSurface::~AiViewSurface()
{
    // The clock belongs to the view's state; it stops following this surface.
    if (m_clock)
        m_clock->followVisibility(nullptr);
}

double AiViewSurface::scaleFactorFor(QSizeF size)
{
    const double h = size.height();
    // Tested before the clamp, because a NaN would pass through std::clamp unchanged.
    if (!std::isfinite(h))
        return 1;
    // A height of 1080 gives 1 and 1350 gives 1.25; 2160 would give 2 and is held at 1.6, while
    // 300 is raised to 0.5.
    return std::clamp(h / ai_surface::kBaseHeight, ai_surface::kMinScale, ai_surface::kMaxScale);
}

double AiViewSurface::scaleFactor() const
{
    return scaleFactorFor(size());
}

void AiViewSurface::setClock(AiFrameClock *clock)
{
    if (m_clock == clock)
        return;
    // Without this the previous clock would go on repainting the surface. On the first call the
    // connection is still empty and disconnecting it does nothing.
    disconnect(m_frameConnection);
    if (m_clock)
        m_clock->followVisibility(nullptr);
    m_clock = clock;
    if (!clock)
        return;
    m_frameConnection = connect(clock, &AiFrameClock::frame, this, [this] { update(); });
    clock->followVisibility(this);
}

void AiViewSurface::setHitAreas(QList<AiHitArea> areas)
{
    m_hitAreas = std::move(areas);
}

void AiViewSurface::addHitArea(AiHitArea area)
{
    m_hitAreas.append(std::move(area));
}

void AiViewSurface::clearHitAreas()
{
    m_hitAreas.clear();
}

// Searches from the end, so of overlapping areas the one added last wins. QRectF counts its edges
// as inside: where one area ends at x 50 and the next starts there, a point at 50 is in both and
// goes to the later one.
int AiViewSurface::hitAreaAt(QPointF pos) const
{
    for (qsizetype i = m_hitAreas.size() - 1; i >= 0; --i)
        if (m_hitAreas.at(i).rect.contains(pos))
            return int(i);
    return -1;
}

void AiViewSurface::press(int index)
{
    if (index < 0 || index >= m_hitAreas.size() || !m_hitAreas.at(index).action)
        return;
    // After the event, on the application's queue: the action may delete this surface (the
    // host rebuilds its view at once), which must not happen inside its own handler.
    const QPointer<AiViewSurface> guard(this);
    // Copied out of the list, since a repaint may replace the areas before the queued call runs
    // and the index could then mean another one.
    std::function<void()> action = m_hitAreas.at(index).action;
    QMetaObject::invokeMethod(
        qApp,
        [guard, action = std::move(action)] {
            // The surface may be deleted between queuing and delivery; the action is then dropped.
            if (guard)
                action();
        },
        Qt::QueuedConnection);
}

KLoadTicket AiViewSurface::loadTicket()
{
    // Polls begun before this load answer for the state it replaces.
    m_cycle->dropSide(QStringLiteral("poll"));
    // Emptied so that the next pollTicket() takes a new ticket from the lane instead of the one
    // just dropped.
    m_pollTicket = {};
    return m_cycle->nextTicket();
}

KLoadTicket AiViewSurface::pollTicket()
{
    if (!m_pollTicket.alive())
        m_pollTicket = m_cycle->side(QStringLiteral("poll"));
    return m_pollTicket;
}

void AiViewSurface::paintEvent(QPaintEvent *)
{
    // Lives to the end of the method, so its scope takes in the copy to the window as well as the
    // view's painter.
    const AiFrameTimings::Paint timing;
    const qreal dpr = devicePixelRatioF();
    // The size is logical and the pixel ratio goes beside it, so the painter, the hit areas and
    // the event positions share one unit.
    m_canvas.begin(QSizeF(size()), dpr, ai_style::kGround);
    if (m_paint)
        m_paint(m_canvas, QSizeF(size()));
    m_canvas.end();
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_canvas.image());
    ++m_paintCount;
}

void AiViewSurface::wheelEvent(QWheelEvent *event)
{
    // Qt reports a turn away from the user as positive, so one notch of 120 arrives as a dy of
    // -120. The event is accepted even without a callback, which keeps a parent from scrolling.
    if (onWheel)
        onWheel(-double(event->angleDelta().y()), event->position());
    event->accept();
}

void AiViewSurface::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_dragging = false;
    m_pressPos = m_lastPos = event->position();
    event->accept();
}

void AiViewSurface::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    if (!m_pressed) {
        updateCursor(pos);
        return;
    }
    if (!m_dragging) {
        // Until the pointer leaves the drag distance the press may still be a tap, so nothing is
        // reported. With a distance of 10, a move of 8 is silent and one of 12 starts the drag.
        if (ai_surface::distance(pos, m_pressPos) <=
            QGuiApplication::styleHints()->startDragDistance())
            return;
        m_dragging = true;
        // The first update counts from the press, so the distance used to detect the drag is not
        // lost: pressed at x 100 and moved to 115, its delta is 15.
        m_lastPos = m_pressPos;
        if (onScaleStart)
            onScaleStart(m_pressPos, 1);
    }
    const AiScaleUpdate update{pos, pos - m_lastPos, 1, 1};
    m_lastPos = pos;
    if (onScaleUpdate)
        onScaleUpdate(update);
    event->accept();
}

void AiViewSurface::mouseReleaseEvent(QMouseEvent *event)
{
    // A pinch clears m_pressed, so a left release that follows one ends here and is not taken for
    // a tap.
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    release(event->position());
}

void AiViewSurface::release(QPointF pos)
{
    // The flags are copied and cleared before any callback, so the owner's code runs with the
    // pointer already idle.
    const bool dragged = m_dragging;
    m_pressed = false;
    m_dragging = false;
    if (dragged) {
        if (onScaleEnd)
            onScaleEnd();
        return;
    }
    // Reached when the pointer jumped away without a move that began a drag; such a release is
    // neither a tap nor the end of a gesture.
    if (ai_surface::distance(pos, m_pressPos) > QGuiApplication::styleHints()->startDragDistance())
        return;
    if (const int hit = hitAreaAt(pos); hit >= 0) {
        press(hit);
        return;
    }
    if (onTap)
        onTap(pos);
}

void AiViewSurface::updateCursor(QPointF pos)
{
    const int hit = hitAreaAt(pos);
    if (hit >= 0)
        setCursor(m_hitAreas.at(hit).cursor);
    else
        unsetCursor();
}

void AiViewSurface::keyPressEvent(QKeyEvent *event)
{
    if (onKey && onKey(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool AiViewSurface::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto *help = static_cast<QHelpEvent *>(event);
        const int hit = hitAreaAt(help->pos());
        const QString tip = hit >= 0 ? m_hitAreas.at(hit).tooltip : QString();
        // Hides a tip still showing from another area once the pointer rests where there is none.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip.toHtmlEscaped(), this);
        return true;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        if (touch(static_cast<QTouchEvent *>(event)))
            return true;
        break;
    case QEvent::NativeGesture:
        if (nativeGesture(static_cast<QNativeGestureEvent *>(event)))
            return true;
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool AiViewSurface::touch(QTouchEvent *event)
{
    const QList<QEventPoint> &points = event->points();
    int down = 0;
    QPointF a;
    QPointF b;
    for (const QEventPoint &p : points) {
        // A lifted finger is still listed in the event that reports it; counting it would keep the
        // pinch going with one finger left. Fingers past the second are counted but their
        // positions are not used.
        if (p.state() == QEventPoint::Released)
            continue;
        if (down == 0)
            a = p.position();
        else if (down == 1)
            b = p.position();
        ++down;
    }
    // One finger behaves as the mouse (Qt synthesises it); two make a pinch.
    if (down < 2 || event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel) {
        if (m_scaling)
            endScale();
        // Qt makes mouse events only from touches nobody accepted, so the single finger is refused
        // here to arrive as a press.
        if (event->type() == QEvent::TouchBegin) {
            event->ignore();
            return false;
        }
        return m_scaling;
    }
    const QPointF focal = (a + b) / 2;
    const double d = ai_surface::distance(a, b);
    if (!m_scaling) {
        // A drag already under way gives way to the pinch.
        if (m_dragging && onScaleEnd)
            onScaleEnd();
        // With both flags down, later mouse events of the same fingers can neither move nor end
        // the drag a second time.
        m_pressed = m_dragging = false;
        m_scaling = true;
        // Held at 1 or more because later updates divide by it, and two points may start at the
        // same place.
        m_startDistance = std::max(d, 1.0);
        m_lastFocal = focal;
        if (onScaleStart)
            onScaleStart(focal, 2);
        event->accept();
        return true;
    }
    // The scale is measured against the start, not the last update: fingers first 200 apart and
    // now 300 give 1.5. The focal delta, in contrast, is since the last update.
    const AiScaleUpdate update{focal, focal - m_lastFocal, d / m_startDistance, 2};
    m_lastFocal = focal;
    if (onScaleUpdate)
        onScaleUpdate(update);
    event->accept();
    return true;
}

bool AiViewSurface::nativeGesture(QNativeGestureEvent *event)
{
    const QPointF pos = event->position();
    switch (event->gestureType()) {
    case Qt::BeginNativeGesture:
        return true;
    case Qt::ZoomNativeGesture: {
        // The gesture opens with the first zoom step and not at BeginNativeGesture, so one that
        // never zooms reports neither a start nor an end.
        if (!m_scaling) {
            m_scaling = true;
            m_zoom = 1;
            m_lastFocal = pos;
            if (onScaleStart)
                onScaleStart(pos, 2);
        }
        // Each event carries only its own step, so the steps are multiplied up: two of 0.1 give
        // 1.1 and then 1.21.
        m_zoom *= 1 + event->value();
        const AiScaleUpdate update{pos, pos - m_lastFocal, m_zoom, 2};
        m_lastFocal = pos;
        if (onScaleUpdate)
            onScaleUpdate(update);
        return true;
    }
    case Qt::EndNativeGesture:
        if (m_scaling)
            endScale();
        return true;
    default:
        return false;
    }
}

// Closes a pinch or a native zoom. The state is reset before the callback, and the zoom returns to
// 1 so that the next gesture does not continue from this one's product.
void AiViewSurface::endScale()
{
    m_scaling = false;
    m_zoom = 1;
    if (onScaleEnd)
        onScaleEnd();
}
