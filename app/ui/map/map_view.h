#pragma once

#include "ui/map/map_core.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class KTileLoader;

/// Where a marker stands on its position.
enum class KMapAnchor {
    Centre, ///< the marker's centre on the point
    Above,  ///< the middle of its bottom edge on the point
};

/// What a map view starts with.
struct KMapViewOptions {
    KLatLng centre;
    double zoom = 11;
    double minZoom = 0;
    double maxZoom = 20;
    QList<KTileLayer> layers; ///< bottom first
    QString attribution;
};

/// A raster tile map on screen: a `KMapCore` painted by the widget, its tiles fetched by a
/// `KTileLoader` and markers placed as child widgets on or above their positions. Drag pans,
/// the wheel zooms about the cursor, a double-click zooms in about the point, "+" and "−" zoom
/// and the arrow keys pan. `ready` comes once, after the view first has a size; camera
/// operations before it still set the camera. `cameraChanged(gesture)` follows every camera
/// change (true when the user's input made it). Owned by its parent; UI thread.
class KMapView final : public QWidget {
    Q_OBJECT
public:
    explicit KMapView(const KMapViewOptions &options, QWidget *parent = nullptr);
    ~KMapView() override;

    [[nodiscard]] bool isReady() const { return m_ready; }
    [[nodiscard]] double zoom() const { return m_core.zoom(); }
    [[nodiscard]] KLatLng centre() const { return m_core.centre(); }
    void moveTo(KLatLng centre, double zoom);
    void fitBounds(const KLatLngBounds &bounds, double insetPx,
                   std::optional<double> maxZoom = std::nullopt);

    /// Places `marker` (made a child of the view) at `position`; it moves with the map.
    void addMarker(QWidget *marker, KLatLng position, KMapAnchor anchor = KMapAnchor::Centre);
    /// Deletes every marker.
    void clearMarkers();
    [[nodiscard]] QList<QWidget *> markers() const;

    void setPolylines(QList<KMapPolyline> lines);

    [[nodiscard]] const KMapCore &core() const { return m_core; }
    [[nodiscard]] KTileLoader *loader() const { return m_loader; }

Q_SIGNALS:
    void ready();
    void cameraChanged(bool gesture);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Marker {
        QPointer<QWidget> widget;
        KLatLng position;
        KMapAnchor anchor;
    };
    void changed(bool gesture);
    void requestTiles();
    void placeMarkers();
    void becomeReady();

    KMapCore m_core;
    KTileLoader *m_loader;
    QList<Marker> m_markers;
    std::optional<QPointF> m_dragFrom;
    bool m_ready = false;
    bool m_readyQueued = false;
};
