/*
 * Shows a pannable, zoomable tile map in a widget and keeps marker widgets standing on their
 * positions. Gestures, keys and calls alter the camera in `m_core` and then go through `changed`,
 * which asks for tiles, places the markers, schedules a repaint and only then tells listeners.
 * Fetched tiles come back through the loader's signal and are painted from the core. Markers live
 * on a separate child plane, and an event filter on each of them answers paints from a stored
 * picture until an event that may alter its looks drops that picture.
 */
#include "ui/map/map_view.h"

#include "core/map/tile_loader.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

KMapView::KMapView(const KMapViewOptions &options, QWidget *parent)
    : QWidget(parent), m_core(options.centre, options.zoom), m_loader(new KTileLoader(this)),
      m_plane(new QWidget(this))
{
    // The markers' plane passes the presses, drags and wheel turns it does not take to the map.
    m_plane->setFocusPolicy(Qt::NoFocus);
    // The zoom range is set before the camera is set again, so the starting zoom is applied with
    // the range in force.
    m_core.setZoomRange(options.minZoom, options.maxZoom);
    m_core.moveTo(options.centre, options.zoom);
    for (const KTileLayer &layer : options.layers)
        m_core.addLayer(layer);
    m_core.setAttribution(options.attribution);
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not clear the background before a paint with this attribute, so the core's painting
    // has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::OpenHandCursor);
    connect(m_loader, &KTileLoader::tileReady, this,
            [this](const KTileKey &key, const QImage &image) {
                m_core.setTile(key, image);
                m_core.prune();
                update();
            });
}

KMapView::~KMapView() = default;

void KMapView::moveTo(KLatLng centre, double zoom)
{
    m_core.moveTo(centre, zoom);
    changed(false);
}

void KMapView::fitBounds(const KLatLngBounds &bounds, double insetPx, std::optional<double> maxZoom)
{
    m_core.fitBounds(bounds, insetPx, maxZoom);
    changed(false);
}

// `setParent` hides the widget, so it needs the `show` at the end, which comes after placing so
// that the marker first appears where it belongs. Dropping the laid-out zoom forces a full layout,
// since the plane may have to grow to hold the newcomer. Still hidden while `placeMarkers` runs,
// the marker gets no picture there; that waits for a later placing.
void KMapView::addMarker(QWidget *marker, KLatLng position, KMapAnchor anchor)
{
    marker->setParent(m_plane);
    marker->installEventFilter(this);
    m_markers.append(Marker{marker, position, anchor, {}});
    m_planeZoom.reset();
    placeMarkers();
    marker->show();
}

void KMapView::clearMarkers()
{
    // A marker destroyed elsewhere has left a null pointer here, and deleting null does nothing.
    for (const Marker &m : std::as_const(m_markers))
        delete m.widget.data();
    m_markers.clear();
}

void KMapView::refreshMarker(QWidget *marker)
{
    // With its picture gone, the scheduled paint falls through to the widget's own painting. A
    // widget that is not a marker is left alone.
    if (Marker *m = markerOf(marker)) {
        m->picture = {};
        marker->update();
    }
}

// The pointer leads into `m_markers`, so it holds only until the list changes; null for a widget
// that is not in it.
KMapView::Marker *KMapView::markerOf(const QObject *widget)
{
    for (Marker &m : m_markers)
        if (m.widget == widget)
            return &m;
    return nullptr;
}

bool KMapView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint:
        // `takePicture` renders the widget through this same filter, and that paint must reach the
        // widget itself. Otherwise a true result from `paintMarker` ends the event here, so the
        // widget's own paint code does not run.
        if (!m_paintingMarker)
            if (Marker *m = markerOf(watched))
                return paintMarker(*m);
        break;
    case QEvent::Show:
    case QEvent::Resize:
    case QEvent::EnabledChange:
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::LanguageChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::ContentsRectChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::ApplicationFontChange:
    case QEvent::ThemeChange:
    case QEvent::ScreenChangeInternal:
    case QEvent::StyleAnimationUpdate:
    case QEvent::DynamicPropertyChange:
    case QEvent::ToolTipChange:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::UpdateLater:
        // These events may change how the marker looks, so its picture is dropped. The event still
        // goes on to the marker.
        if (Marker *m = markerOf(watched))
            m->picture = {};
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool KMapView::cachable(const Marker &marker)
{
    for (const QObject *child : marker.widget->children())
        if (child->isWidgetType())
            return false; // painted by Qt as it stands, children and all
    return true;
}

bool KMapView::paintMarker(Marker &marker)
{
    QWidget *widget = marker.widget;
    // Pictures are compared in device pixels: a 40 by 20 marker at ratio 1.5 needs a 60 by 30
    // picture. One taken at another size or ratio does not match and is not drawn.
    const QSize size = (QSizeF(widget->size()) * widget->devicePixelRatioF()).toSize();
    if (marker.picture.isNull() || marker.picture.size() != size || !cachable(marker))
        return false; // painted as usual; its picture is taken at the next camera change
    QPainter painter(widget);
    painter.drawImage(QPoint(0, 0), marker.picture);
    return true;
}

void KMapView::takePicture(Marker &marker)
{
    QWidget *widget = marker.widget;
    const double ratio = widget->devicePixelRatioF();
    const QSize size = (QSizeF(widget->size()) * ratio).toSize();
    // A picture that still fits is kept, so a plain pan renders nothing again. A hidden or empty
    // marker is passed over, as is one with child widgets, which the render below would leave out.
    if (!widget->isVisible() || size.isEmpty() || !cachable(marker) ||
        (!marker.picture.isNull() && marker.picture.size() == size))
        return;
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    // The ratio lets the widget paint in its logical units and still fill every device pixel. The
    // fill is needed because a new QImage holds undefined pixels, and what the marker leaves
    // unpainted must stay see-through.
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    m_paintingMarker = true;
    // The empty flags leave out the window background and child widgets, which Qt's default flags
    // would draw.
    widget->render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
    m_paintingMarker = false;
    marker.picture = std::move(picture);
}

QList<QWidget *> KMapView::markers() const
{
    QList<QWidget *> out;
    for (const Marker &m : m_markers)
        if (m.widget)
            out.append(m.widget);
    return out;
}

void KMapView::setPolylines(QList<KMapPolyline> lines)
{
    m_core.setPolylines(std::move(lines));
    update();
}

// Every camera change ends here. The signal goes last, so a listener finds the markers already at
// their new places.
void KMapView::changed(bool gesture)
{
    requestTiles();
    placeMarkers();
    update();
    Q_EMIT cameraChanged(gesture);
}

void KMapView::requestTiles()
{
    // Without a size there is no view to fill; `resizeEvent` asks again once there is one.
    if (m_core.viewport().isEmpty())
        return;
    m_core.prune();
    m_loader->want(m_core.wantedTiles());
}

void KMapView::placeMarkers()
{
    // The markers stand on a plane of their own: while only the centre moves, the plane moves
    // as one widget instead of each marker; a zoom or a new marker lays them out again.
    const QPointF topLeft =
        kmercator::project(m_core.centre(), m_core.zoom()) - QPointF(width(), height()) / 2;
    // Gives a marker's top-left in world pixels at the current zoom. For a 40 by 20 marker on the
    // point (1000, 500), that is (980, 480) with `Above` and (980, 490) with `Centre`.
    const auto worldTopLeftOf = [this](const Marker &m) {
        const QPointF at = kmercator::project(m.position, m_core.zoom());
        const double w = m.widget->width();
        const double h = m.widget->height();
        const double top = m.anchor == KMapAnchor::Above ? at.y() - h : at.y() - h / 2;
        return QPoint(int(std::lround(at.x() - w / 2)), int(std::lround(top)));
    };
    // An empty `m_planeZoom` differs from any zoom, so resetting it forces this layout. The plane
    // is sized to the union of all marker boxes, because a child widget is clipped to its parent.
    if (m_planeZoom != m_core.zoom()) {
        QRect reach;
        for (const Marker &m : std::as_const(m_markers))
            if (m.widget)
                reach |= QRect(worldTopLeftOf(m), m.widget->size());
        // 8,388,608 pixels, below Qt's largest widget size of 16,777,215.
        constexpr int kLargest = 1 << 23;
        m_planeZoom = m_core.zoom();
        m_planeFollows = reach.width() > kLargest || reach.height() > kLargest;
        m_planeWorld = m_planeFollows ? QPoint() : reach.topLeft();
        if (!m_planeFollows) {
            // Without markers the union is empty, and the plane still gets one pixel.
            m_plane->resize(reach.size().expandedTo(QSize(1, 1)));
            for (const Marker &m : std::as_const(m_markers))
                if (m.widget)
                    m.widget->move(worldTopLeftOf(m) - m_planeWorld);
        }
    }
    if (m_planeFollows) {
        // Spread too far for one plane (a whole-world view deep in): the plane is the view and
        // each marker is placed on it.
        const QPoint world(int(std::floor(topLeft.x())), int(std::floor(topLeft.y())));
        m_plane->setGeometry(rect());
        for (const Marker &m : std::as_const(m_markers))
            if (m.widget)
                m.widget->move(worldTopLeftOf(m) - world);
    } else {
        // With the plane's corner at world (980, 480) and the view's at (900.4, 400), the plane
        // moves to (80, 80). Rounding once for the whole plane keeps the markers' spacing steady
        // during a pan.
        m_plane->move(int(std::lround(m_planeWorld.x() - topLeft.x())),
                      int(std::lround(m_planeWorld.y() - topLeft.y())));
    }
    for (Marker &m : m_markers)
        if (m.widget)
            takePicture(m);
}

// The zero timer sends `ready` from the event loop, not from inside a resize or show event.
// `m_readyQueued` covers the time until it fires, so a second resize does not queue another.
void KMapView::becomeReady()
{
    if (m_ready || m_readyQueued || size().isEmpty())
        return;
    m_readyQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_ready = true;
        Q_EMIT ready();
    });
}

void KMapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_core.paint(painter);
}

void KMapView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The viewport has to be set before `requestTiles`, which reads it. A resize places the
    // markers anew but sends no `cameraChanged`.
    m_core.setViewport(size());
    m_planeZoom.reset();
    requestTiles();
    placeMarkers();
    becomeReady();
}

void KMapView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    becomeReady();
}

void KMapView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragFrom = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
    QWidget::mousePressEvent(event);
}

void KMapView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragFrom)
        return;
    const QPointF delta = event->position() - *m_dragFrom;
    // The start moves along with the pointer, so each step pans only by the latest movement: from
    // x 100 to 110 to 125 pans by 10, then 15.
    m_dragFrom = event->position();
    m_core.panBy(delta);
    changed(true);
}

void KMapView::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragFrom.reset();
    setCursor(Qt::OpenHandCursor);
    QWidget::mouseReleaseEvent(event);
}

void KMapView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Goes to the next whole level after rounding: 11.4 becomes 12, and 11.6 becomes 13.
    m_core.zoomAbout(event->position(), std::round(m_core.zoom()) + 1);
    changed(true);
}

void KMapView::wheelEvent(QWheelEvent *event)
{
    // An ordinary wheel notch is 120 units, so it zooms by 0.5, and a finer turn of 60 units by
    // 0.25.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return;
    m_core.zoomAbout(event->position(), m_core.zoom() + steps * 0.5);
    changed(true);
    event->accept();
}

void KMapView::keyPressEvent(QKeyEvent *event)
{
    const QPointF middle(width() / 2.0, height() / 2.0);
    constexpr double kStep = 80;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        m_core.zoomAbout(middle, std::round(m_core.zoom()) + 1);
        break;
    case Qt::Key_Minus:
        m_core.zoomAbout(middle, std::round(m_core.zoom()) - 1);
        break;
    // `panBy` takes a drag's movement, so the Left key acts as a drag of 80 pixels to the right
    // and brings in what lies to the left.
    case Qt::Key_Left:
        m_core.panBy({kStep, 0});
        break;
    case Qt::Key_Right:
        m_core.panBy({-kStep, 0});
        break;
    case Qt::Key_Up:
        m_core.panBy({0, kStep});
        break;
    case Qt::Key_Down:
        m_core.panBy({0, -kStep});
        break;
    default:
        QWidget::keyPressEvent(event);
        // Leaves before `changed`, as an unhandled key has not touched the camera.
        return;
    }
    changed(true);
}
