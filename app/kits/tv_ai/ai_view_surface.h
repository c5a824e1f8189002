#pragma once

#include "kits/tv_ai/ai_canvas.h"
#include "ui/runtime/load_cycle.h"

#include <QCursor>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

class AiFrameClock;
class QKeyEvent;
class QNativeGestureEvent;
class QTouchEvent;

/// A part of an AI view's picture that acts when tapped: its rectangle (logical pixels of the
/// surface), what it does, its tooltip (also its name for screen readers, which see it as a
/// push button) and the pointer's shape over it.
struct AiHitArea {
    QRectF rect;
    std::function<void()> action;
    QString tooltip;
    Qt::CursorShape cursor = Qt::PointingHandCursor;
};

/// A scale gesture of the surface, in logical pixels: a one-button drag (one pointer, `scale`
/// exactly 1), two touch points (their distance against the start's) or a native zoom
/// (`scale` the product of 1 + each zoom step).
struct AiScaleUpdate {
    QPointF focal;
    QPointF focalDelta; ///< since the last update
    double scale = 1;
    int pointers = 1;
};

/// The painted widget of one AI view: no child widgets, one frame per tick of its clock while
/// shown. Each paint starts the canvas at the widget's device pixels, runs the view's painter
/// (which draws the whole picture and sets the hit areas for it) and puts the frame on screen;
/// the paint is timed as the frame's raster (`AiFrameTimings`). The clock attached is paused
/// while the surface or its screen is hidden or covered or its window minimised.
///
/// Input in logical pixels: wheel (dy = −`angleDelta().y()`), tap (press and release within
/// `QStyleHints::startDragDistance`), scale start, update and end (drag, two touch points,
/// native zoom). A tap on a hit area runs its action instead, queued after the event, since
/// the action may delete the surface (a host rebuilding its view).
///
/// Late answers: the surface carries a `KLoadCycle` that shows no failure of its own (views
/// paint their status); loads take `loadTicket()`, polls share `pollTicket()`, and a coroutine
/// ends after any `co_await` whose ticket died (surface gone, newer load, account, workspace
/// or language changed). Owned by its parent; UI thread.
class AiViewSurface final : public QWidget {
    Q_OBJECT
public:
    using PaintFn = std::function<void(AiCanvas &canvas, QSizeF size)>;

    explicit AiViewSurface(QWidget *parent = nullptr);
    ~AiViewSurface() override;

    /// The view's scale at this surface's height: height / 1080 held within 0.5 and 1.6.
    [[nodiscard]] double scaleFactor() const;
    [[nodiscard]] static double scaleFactorFor(QSizeF size);

    /// The clock whose ticks repaint the surface; it is paused while the surface is not shown.
    /// The surface does not own it.
    void setClock(AiFrameClock *clock);
    [[nodiscard]] AiFrameClock *clock() const { return m_clock; }
    void setPainter(PaintFn paint) { m_paint = std::move(paint); }

    /// The hit areas of the frame on screen; the painter replaces them every frame.
    void setHitAreas(QList<AiHitArea> areas);
    void addHitArea(AiHitArea area);
    void clearHitAreas();
    [[nodiscard]] const QList<AiHitArea> &hitAreas() const { return m_hitAreas; }
    /// The topmost hit area at `pos` (the last added wins), or -1.
    [[nodiscard]] int hitAreaAt(QPointF pos) const;
    /// Runs hit area `index`'s action queued, as a tap on it would.
    void press(int index);

    std::function<void(double dy, QPointF pos)> onWheel;
    std::function<void(QPointF pos)> onTap;
    std::function<void(QPointF focal, int pointers)> onScaleStart;
    std::function<void(const AiScaleUpdate &update)> onScaleUpdate;
    std::function<void()> onScaleEnd;
    /// A key press; true when it was used.
    std::function<bool(QKeyEvent *event)> onKey;

    [[nodiscard]] KLoadCycle *cycle() const { return m_cycle; }
    /// A ticket for a load: supersedes the load before it and the polls' ticket.
    [[nodiscard]] KLoadTicket loadTicket();
    /// The ticket the polls share (the cycle's "poll" lane): taken when polling starts (the
    /// first call after a load ticket) and reused while it lives; a load does not end it.
    [[nodiscard]] KLoadTicket pollTicket();

    /// Frames painted so far.
    [[nodiscard]] int paintCount() const { return m_paintCount; }
    [[nodiscard]] const AiCanvas &canvas() const { return m_canvas; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void release(QPointF pos);
    void updateCursor(QPointF pos);
    bool touch(QTouchEvent *event);
    bool nativeGesture(QNativeGestureEvent *event);
    void endScale();

    AiCanvas m_canvas;
    PaintFn m_paint;
    QPointer<AiFrameClock> m_clock;
    QMetaObject::Connection m_frameConnection;
    QList<AiHitArea> m_hitAreas;
    KLoadCycle *m_cycle;
    KLoadTicket m_pollTicket;
    int m_paintCount = 0;

    // Pointer state.
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressPos;
    QPointF m_lastPos;
    // Scale gestures of two touch points or a native zoom.
    bool m_scaling = false;
    double m_startDistance = 0;
    double m_zoom = 1;
    QPointF m_lastFocal;
};
