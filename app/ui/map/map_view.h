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
///
/// Marker pictures: a frame in which only the map moved draws each marker from the picture
/// of its last painting (taken when the camera changes), since a pan repaints hundreds of them
/// for nothing. A marker is painted anew when it is shown or resized, its style, palette, font or
/// enabled state change, the pointer enters, leaves or hovers it, it is pressed or released, gains
/// or loses focus or takes keys, and when `refreshMarker` is called: a marker whose looks change
/// otherwise (a timer, a checked state set by code) calls `refreshMarker` after the change. Markers
/// that hold child widgets are always painted.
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

    /// Places `marker` (made a child of the view's marker plane) at `position`; it moves with the
    /// map.
    void addMarker(QWidget *marker, KLatLng position, KMapAnchor anchor = KMapAnchor::Centre);
    /// Deletes every marker.
    void clearMarkers();
    /// Has `marker` painted anew at the next frame (see the class note on marker pictures).
    void refreshMarker(QWidget *marker);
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
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Marker {
        QPointer<QWidget> widget;
        KLatLng position;
        KMapAnchor anchor;
        QImage picture; ///< its last painting, or null when it is to be painted anew
    };
    Marker *markerOf(const QObject *widget);
    [[nodiscard]] static bool cachable(const Marker &marker);
    bool paintMarker(Marker &marker);
    /// Paints the marker into its picture when it has none (never during a paint).
    void takePicture(Marker &marker);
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
    bool m_paintingMarker = false;
    QWidget *m_plane;                  ///< the markers' parent
    std::optional<double> m_planeZoom; ///< the zoom the plane was laid out for
    QPoint m_planeWorld;               ///< the world pixel of the plane's top-left at that zoom
    bool m_planeFollows = false;       ///< the plane is the view, markers placed one by one
};
