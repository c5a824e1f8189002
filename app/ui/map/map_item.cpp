/*
 * Shows a pannable, zoomable map as an item of a graphics scene. The surface owns the camera and
 * tiles and feeds the loader; the item turns mouse input into camera moves, paints the core and
 * keeps its markers on their positions. After moving the camera through the core, the item calls
 * `changed`, which asks for tiles, then signals a repaint and the camera change that makes the
 * markers follow.
 */
#include "ui/map/map_item.h"

#include "core/map/tile_loader.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <utility>

// ---- surface

KMapSurface::KMapSurface(QObject *parent) : QObject(parent), m_loader(new KTileLoader(this))
{
    connect(m_loader, &KTileLoader::tileReady, this,
            [this](const KTileKey &key, const QImage &image) {
                m_core.setTile(key, image);
                m_core.prune();
                Q_EMIT repaint();
            });
}

KMapSurface::~KMapSurface() = default;

void KMapSurface::setViewport(QSize size)
{
    if (size == m_core.viewport())
        return;
    m_core.setViewport(size);
    requestTiles();
    // `ready` comes once, at the first non-empty size, and from the event loop: the item's
    // constructor already sets the viewport, before its caller can connect.
    if (!m_ready && !m_readyQueued && !size.isEmpty()) {
        m_readyQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_ready = true;
            Q_EMIT ready();
        });
    }
}

void KMapSurface::moveTo(KLatLng centre, double zoom)
{
    m_core.moveTo(centre, zoom);
    changed(false);
}

void KMapSurface::fitBounds(const KLatLngBounds &bounds, const QMarginsF &padding, double minZoom,
                            double maxZoom)
{
    m_core.fitBounds(bounds, padding, minZoom, maxZoom);
    changed(false);
}

void KMapSurface::changed(bool gesture)
{
    requestTiles();
    m_core.prune();
    Q_EMIT repaint();
    Q_EMIT cameraChanged(gesture);
}

void KMapSurface::requestTiles()
{
    m_loader->want(m_core.wantedTiles());
}

// ---- item

namespace {

void placeMarker(const KMapCore &core, QGraphicsItem *marker, KLatLng position, QPointF shift)
{
    // View pixels serve as item coordinates, as markers are children of the item. A marker with
    // bounds (0, 0, 20, 30) at pixel (100, 50) gets the position (90, 35).
    const QPointF at = core.project(position) + shift;
    marker->setPos(at - marker->boundingRect().center());
}

} // namespace

KMapItem::KMapItem(KMapSurface *surface, QSizeF size, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_surface(surface)
{
    setFlag(ItemClipsChildrenToShape);
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(Qt::OpenHandCursor);
    connect(surface, &KMapSurface::repaint, this, [this] { update(); });
    connect(surface, &KMapSurface::cameraChanged, this, [this] { place(); });
    resize(size);
}

void KMapItem::resize(QSizeF size)
{
    prepareGeometryChange();
    m_size = size;
    if (m_surface)
        m_surface->setViewport(size.toSize());
    // A new viewport size shifts every projected point but emits no `cameraChanged`, so the
    // markers are placed here.
    place();
}

void KMapItem::addMarker(QGraphicsItem *marker, KLatLng position, QPointF shift)
{
    marker->setParentItem(this);
    m_markers.append(Marker{marker, position, shift});
    // Only the new marker: placing them all on each addition costs the square of their number.
    if (m_surface)
        placeMarker(m_surface->core(), m_markers.constLast().item, position, shift);
}

void KMapItem::clearMarkers()
{
    // The list is emptied before the deletions, so it never holds a dangling marker.
    const QList<Marker> markers = std::exchange(m_markers, {});
    for (const Marker &m : markers)
        delete m.item;
}

QPointF KMapItem::markerCentre(int index) const
{
    const Marker &m = m_markers[index];
    return m.item->pos() + m.item->boundingRect().center();
}

void KMapItem::place()
{
    if (!m_surface)
        return;
    const KMapCore &core = m_surface->core();
    for (const Marker &m : std::as_const(m_markers))
        placeMarker(core, m.item, m.position, m.shift);
}

void KMapItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_surface)
        return;
    painter->save();
    // The viewport is rounded to whole pixels and can exceed the item: a width of 100.6 gives 101.
    painter->setClipRect(boundingRect());
    m_surface->core().paint(*painter);
    painter->restore();
}

void KMapItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    m_dragFrom = event->pos();
    setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void KMapItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // The second press of a double click sets no drag start, so moves after it are ignored.
    if (!m_dragFrom || !m_surface)
        return;
    const QPointF delta = event->pos() - *m_dragFrom;
    // Each move pans by the step since the last one, not since the press.
    m_dragFrom = event->pos();
    m_surface->core().panBy(delta);
    m_surface->changed(true);
}

void KMapItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *)
{
    m_dragFrom.reset();
    setCursor(Qt::OpenHandCursor);
}

void KMapItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_surface)
        return;
    KMapCore &core = m_surface->core();
    // Goes to a whole zoom: 4.3 becomes 5, 4.6 becomes 6.
    core.zoomAbout(event->pos(), std::round(core.zoom()) + 1);
    m_surface->changed(true);
}

void KMapItem::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    if (!m_surface || event->delta() == 0)
        return;
    KMapCore &core = m_surface->core();
    // A delta of 120 zooms by half a level, -60 by a quarter level out.
    core.zoomAbout(event->pos(), core.zoom() + 0.5 * event->delta() / 120.0);
    m_surface->changed(true);
    event->accept();
}
