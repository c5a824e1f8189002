#include "ui/map/map_view.h"

#include "core/map/tile_loader.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

KMapView::KMapView(const KMapViewOptions &options, QWidget *parent)
    : QWidget(parent), m_core(options.centre, options.zoom), m_loader(new KTileLoader(this))
{
    m_core.setZoomRange(options.minZoom, options.maxZoom);
    m_core.moveTo(options.centre, options.zoom);
    for (const KTileLayer &layer : options.layers)
        m_core.addLayer(layer);
    m_core.setAttribution(options.attribution);
    setFocusPolicy(Qt::StrongFocus);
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

void KMapView::addMarker(QWidget *marker, KLatLng position, KMapAnchor anchor)
{
    marker->setParent(this);
    m_markers.append(Marker{marker, position, anchor});
    placeMarkers();
    marker->show();
}

void KMapView::clearMarkers()
{
    for (const Marker &m : std::as_const(m_markers))
        delete m.widget.data();
    m_markers.clear();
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

void KMapView::changed(bool gesture)
{
    requestTiles();
    placeMarkers();
    update();
    Q_EMIT cameraChanged(gesture);
}

void KMapView::requestTiles()
{
    if (m_core.viewport().isEmpty())
        return;
    m_core.prune();
    m_loader->want(m_core.wantedTiles());
}

void KMapView::placeMarkers()
{
    for (const Marker &m : std::as_const(m_markers)) {
        if (!m.widget)
            continue;
        const QPointF at = m_core.project(m.position);
        const double w = m.widget->width();
        const double h = m.widget->height();
        const double top = m.anchor == KMapAnchor::Above ? at.y() - h : at.y() - h / 2;
        const QPoint topLeft(int(std::lround(at.x() - w / 2)), int(std::lround(top)));
        m.widget->move(topLeft);
    }
}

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
    m_core.setViewport(size());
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
    m_core.zoomAbout(event->position(), std::round(m_core.zoom()) + 1);
    changed(true);
}

void KMapView::wheelEvent(QWheelEvent *event)
{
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
        return;
    }
    changed(true);
}
