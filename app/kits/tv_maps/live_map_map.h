#pragma once

#include "core/map/mercator.h"
#include "core/map/tile_layer.h"
#include "kits/tv_maps/live_map_style.h"
#include "kits/tv_maps/model/live_map_lists.h"
#include "kits/tv_maps/model/live_map_page.h"
#include "ui/map/map_core.h"

#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <optional>

#include "ui/map/map_item.h"
class QVariantAnimation;
class LiveMapSource;

/// The live map's map: what it frames, the camera it computes, and the layers it draws (tiles,
/// route lines, trails, stop dots, avatar markers). The pure parts take the page's records and
/// the "map" settings block; `LmMapState` keeps the camera and tiles across rebuilds.
namespace live_map {

/// The zoom band that sizes markers and stop dots: low below 12, mid below 14, high above.
enum class Band { Low, Mid, High };
[[nodiscard]] Band bandOf(double zoom);

struct Camera {
    KLatLng centre;
    double zoom = 0;
    bool operator==(const Camera &) const = default;
};

/// The positions to frame: the moving and stopped drivers with the open stops of their
/// routes; when there are none, every driver, stop and shared position.
[[nodiscard]] QList<KLatLng> framedPoints(const LmRecords &records);
/// The position keys ("d:" driver, "o:" person sharing a position) of the page.
[[nodiscard]] QSet<QString> positionKeys(const LmRecords &records);
/// The camera position that shows `point` at the centre of the area `insets` leave free.
[[nodiscard]] KLatLng freeCentre(KLatLng point, double zoom, const QMarginsF &insets);
/// The camera that frames `points` in `size` less `insets`: the home view when there are none
/// (or no size); single zoom for points within 30 m; else the fitted zoom floored to a
/// quarter and held within the settings' bounds.
[[nodiscard]] Camera fitTarget(const QList<KLatLng> &points, const Settings &settings, QSizeF size,
                               const QMarginsF &insets);
/// The text that changes when the framed points, the insets or the size change.
[[nodiscard]] QString fitSignature(const QList<KLatLng> &points, const QMarginsF &insets,
                                   QSizeF size);
/// How long an animated move takes: 1,400 ms when the zoom changes by 1.5 or more or the
/// centre moves more than 3 km, else 450 ms (before the motion factor).
[[nodiscard]] int moveMs(const Camera &from, const Camera &to);
/// The ease-in-out curve of camera moves (cubic Bezier 0.42, 0, 0.58, 1) at `x` in 0..1.
[[nodiscard]] double ease(double x);

/// The colour matrix that darkens the pale tiles (white to black, black to a light grey).
[[nodiscard]] const QList<float> &darkTiles();
/// The base layer ("tiles" when it is a template the maps may fetch, else the pale map) and,
/// with "overlay_tiles", the overlay; both darkened when `dark`.
[[nodiscard]] QList<KTileLayer> tileLayers(const Settings &map, bool dark);

/// A company's colour; #94A3B8 when the key names none or its colour does not read.
[[nodiscard]] QColor companyColour(const LmRecords &records, const QString &key);
/// The dashed route lines: each route's open stops, led by its driver when the driver has a
/// position and is not offline.
[[nodiscard]] QList<KMapPolyline> routeLines(const LmRecords &records);
/// The drivers' solid trails.
[[nodiscard]] QList<KMapPolyline> trails(const LmRecords &records);

/// One stop dot on the map.
struct StopDot {
    KLatLng position;
    QString key;
    QString status;
    QString number;
    double size = 0;
    double opacity = 1;
    bool showNumber = false;
    QColor glow;
};
/// Paints a stop dot centred at `centre`; `onMap` adds its glow and shadow.
void paintStopDot(QPainter &p, const QPointF &centre, const StopDot &dot, const LmPalette &pal,
                  bool onMap);
/// The stop dots, the done ones first and the late ones last (drawn on top).
[[nodiscard]] QList<StopDot> stopDots(const LmRecords &records, Band band);

/// One avatar marker of a driver or of a person sharing a position.
struct PersonMarker {
    KLatLng position;
    QString kind; ///< "driver" or "online"
    QString key;
    QString status;
    QString initial;
    QString label;
    QColor colour;
    QString photoKey;
    std::optional<double> heading;
    bool free = false;
    bool gpsOff = false;
    bool shared = false;
    [[nodiscard]] bool dimmed() const;
};
/// The shared positions, then the drivers (moving ones last), in drawing order.
[[nodiscard]] QList<PersonMarker> personMarkers(const LmRecords &records);

} // namespace live_map

/// What one build of the live map's map needs from the view.
struct LmMapInput {
    int dataVersion = 0;
    const LmRecords *records = nullptr;
    live_map::Settings settings;
    bool dark = false;
    LmMetrics metrics;
    QMarginsF insets;
    QString attribution;
    LiveMapSource *source = nullptr;
    QString company;
    std::function<bool()> modalOpen;
    std::function<void()> onUserMove;
    std::function<void(const QString &kind, const QString &key)> onOpen;
};

/// The lasting state of the live map's map: the camera and tiles (a `KMapSurface`), the map
/// item with its marker layer (kept across the view's rebuilds and rebuilt only for a new data
/// version, zoom band, palette or frame height class), the user's hold, the fit signature and
/// the animated moves. Every operation does nothing before the map is ready. UI thread.
class LmMapState final : public QObject {
    Q_OBJECT
public:
    explicit LmMapState(std::function<void()> rebuild, QObject *parent = nullptr);
    ~LmMapState() override;

    [[nodiscard]] KMapSurface *surface() const { return m_surface; }
    [[nodiscard]] KMapItem *item() const { return m_item; }
    [[nodiscard]] bool ready() const { return m_ready; }
    [[nodiscard]] live_map::Band band() const { return m_band; }
    [[nodiscard]] qint64 userMs() const { return m_userMs; }
    [[nodiscard]] const QString &fitSig() const { return m_fitSig; }
    [[nodiscard]] bool animating() const;
    /// The camera a running animation heads to.
    [[nodiscard]] std::optional<live_map::Camera> animationTarget() const { return m_animTo; }
    [[nodiscard]] int lastMoveMs() const { return m_lastMoveMs; }
    [[nodiscard]] int contentBuilds() const { return m_contentBuilds; }
    /// The stop dots and avatar markers of the content, in drawing order (a tap takes the
    /// topmost), and where one stands now in the map item's coordinates.
    [[nodiscard]] int markerCount() const;
    [[nodiscard]] QRectF markerBox(int index) const;

    /// Lays the map out in `size` for `input`; returns the kept map item.
    QGraphicsItem *build(const LmMapInput &input, QSizeF size);
    /// Takes the map item out of the scene's tree before the view clears it; hidden unless
    /// `placedAgain` (the build that follows places it).
    void release(bool placedAgain = false);

    void refit(bool force = false, bool release = false, bool smooth = false);
    void focusOn(double lat, double lng);
    void zoomBy(double delta);
    void reset();

    /// The photo of a key decoded at `side` pixels square from the per-company cache; when it
    /// is not there yet it is asked of the source once (`photoArrived` tells when it came).
    [[nodiscard]] std::optional<QImage> photo(const QString &key, int side);

Q_SIGNALS:
    /// A photo came into the cache under "<key>@<side>".
    void photoArrived(const QString &cacheKey);

private:
    void moveTo(const live_map::Camera &to, bool smooth);
    void afterData();
    void checkBand(double zoom);
    void buildContent();
    void loadPhoto(const QString &key, int side);
    [[nodiscard]] QList<KLatLng> points() const;

    std::function<void()> m_rebuild;
    KMapSurface *m_surface;
    QPointer<KMapItem> m_item;
    /// The item that places, paints and hit-tests the markers (a child of the map item).
    QPointer<QGraphicsObject> m_layer;
    LmMapInput m_input;
    bool m_hasInput = false;
    bool m_ready = false;
    bool m_optionsBuilt = false;
    qint64 m_userMs = 0;
    QString m_fitSig;
    std::optional<QSet<QString>> m_knownKeys;
    live_map::Band m_band = live_map::Band::High;
    QString m_viewKey;
    bool m_moving = false;
    QVariantAnimation *m_anim = nullptr;
    live_map::Camera m_animFrom;
    std::optional<live_map::Camera> m_animTo;
    int m_lastMoveMs = 0;
    QSizeF m_size;
    std::optional<bool> m_tilesDark;
    int m_contentBuilds = 0;
    QHash<QString, QImage> m_photos;
    QSet<QString> m_photoAsked;
    QString m_photoCompany;
};
