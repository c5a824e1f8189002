#pragma once

#include "ui/map/map_core.h"

#include <QGraphicsObject>
#include <QPointer>

#include <optional>

class KTileLoader;

/// The lasting part of a map shown on a graphics scene: the camera and tiles (`KMapCore`) and
/// the tile loader, kept while the views that show it come and go (a scene rebuilt on every
/// data change makes a new `KMapItem` on the same surface and keeps camera and tiles). `ready`
/// comes once, after a view first gave it a size; `cameraChanged(gesture)` follows every camera
/// change (true when a user's drag, wheel or double-click made it); `changed` asks the views to
/// paint again. Owned by whoever keeps the map's state; UI thread.
class KMapSurface final : public QObject {
    Q_OBJECT
public:
    explicit KMapSurface(QObject *parent = nullptr);
    ~KMapSurface() override;

    [[nodiscard]] KMapCore &core() { return m_core; }
    [[nodiscard]] const KMapCore &core() const { return m_core; }
    [[nodiscard]] KTileLoader *loader() const { return m_loader; }
    [[nodiscard]] bool isReady() const { return m_ready; }

    void setViewport(QSize size);
    void moveTo(KLatLng centre, double zoom);
    void fitBounds(const KLatLngBounds &bounds, const QMarginsF &padding, double minZoom,
                   double maxZoom);
    /// Reports a camera change made on the core (a gesture or code).
    void changed(bool gesture);
    /// Asks the loader for the tiles the view wants now.
    void requestTiles();

Q_SIGNALS:
    void ready();
    void cameraChanged(bool gesture);
    void repaint();

private:
    KMapCore m_core;
    KTileLoader *m_loader;
    bool m_ready = false;
    bool m_readyQueued = false;
};

/// A map on a graphics scene, drawn from a `KMapSurface`: the tiles, circles and lines of its
/// core over the item's box, and marker items (its children) centred on their positions, moved
/// by a shift in pixels, placed again whenever the camera changes. Drag pans, the wheel zooms
/// half a step per notch about the pointer and a double-click zooms in about the point; markers
/// take their own presses. The surface must outlive the item; UI thread.
class KMapItem final : public QGraphicsObject {
    Q_OBJECT
public:
    KMapItem(KMapSurface *surface, QSizeF size, QGraphicsItem *parent = nullptr);

    [[nodiscard]] KMapSurface *surface() const { return m_surface; }
    void resize(QSizeF size);
    [[nodiscard]] QSizeF size() const { return m_size; }

    /// Places `marker` (made a child of the item) centred on `position` moved by `shift`.
    void addMarker(QGraphicsItem *marker, KLatLng position, QPointF shift = {});
    [[nodiscard]] int markerCount() const { return int(m_markers.size()); }
    /// Deletes every marker.
    void clearMarkers();
    /// Where a marker's centre stands now, in item coordinates.
    [[nodiscard]] QPointF markerCentre(int index) const;

    [[nodiscard]] QRectF boundingRect() const override { return {QPointF(0, 0), m_size}; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;

private:
    struct Marker {
        QGraphicsItem *item;
        KLatLng position;
        QPointF shift;
    };
    void place();

    QPointer<KMapSurface> m_surface;
    QSizeF m_size;
    QList<Marker> m_markers;
    std::optional<QPointF> m_dragFrom;
};
