#pragma once

#include "core/map/mercator.h"
#include "core/map/tile_layer.h"
#include "core/map/tile_loader.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QRect>
#include <QRegion>
#include <QSet>
#include <QSize>
#include <QString>

#include <optional>

class QPainter;

/// A line through positions: its colour (with its alpha), width in pixels, round ends and joins,
/// and a dash pattern (lengths in pixels, on and off in turn; empty for a solid line).
struct KMapPolyline {
    QList<KLatLng> points;
    QColor colour;
    double width = 3;
    QList<double> dash;
    /// Stretches the dash pattern so that a whole number of repetitions fits the line.
    bool wholeDashes = false;
};

/// The factor (1 or more) by which `dash` (on and off lengths) grows so that a whole number of
/// its repetitions fits a line `length` pixels long; 1 for a line shorter than one repetition.
[[nodiscard]] double kDashStretch(const QList<double> &dash, double length);

/// A circle on the ground: its centre, its radius in metres, its fill and its outline (width in
/// pixels; 0 for none).
struct KMapCircle {
    KLatLng centre;
    double radiusMetres = 0;
    QColor fill;
    QColor outline;
    double outlineWidth = 1;
};

/// The widget-free heart of the program's maps: the camera (centre and fractional zoom over a
/// viewport), the raster tile layers with the tiles they hold and the ones they want next, the
/// lines and the attribution, and painting all of it into any painter. `KMapView` puts it on
/// screen; other views (a scene item, a picture) can drive it the same way.
///
/// Tiles: each layer shows while the rounded zoom lies within its zoom range and asks tiles of
/// that zoom, or of its native zoom when deeper (enlarged then); a tile that failed stays empty
/// and is not asked again; tiles of the view and `keepBuffer` rows around it are kept, others
/// of that zoom are dropped, and tiles of other zooms are kept only until the view's own are
/// all there (they stand in, scaled, meanwhile). Value-like; not thread-safe.
class KMapCore final {
public:
    KMapCore();
    KMapCore(KLatLng centre, double zoom);

    void setViewport(QSize size);
    [[nodiscard]] QSize viewport() const { return m_viewport; }
    /// The camera never zooms outside this range.
    void setZoomRange(double minZoom, double maxZoom);
    [[nodiscard]] double minZoom() const { return m_minZoom; }
    [[nodiscard]] double maxZoom() const { return m_maxZoom; }

    [[nodiscard]] KLatLng centre() const { return m_centre; }
    [[nodiscard]] double zoom() const { return m_zoom; }
    void moveTo(KLatLng centre, double zoom);
    /// Fits `bounds` into the viewport less `insetPx` on every side, at most `maxZoom` (and the
    /// camera's own highest zoom).
    void fitBounds(const KLatLngBounds &bounds, double insetPx,
                   std::optional<double> maxZoom = std::nullopt);
    /// Fits `bounds` into the viewport less `padding` (left, top, right, bottom), its centre in
    /// the middle of what remains, at a zoom within `minZoom` and `maxZoom` (and the camera's
    /// own range). The zoom is not rounded.
    void fitBounds(const KLatLngBounds &bounds, const QMarginsF &padding, double minZoom,
                   double maxZoom);
    /// Moves the content by `deltaPx` (a drag).
    void panBy(QPointF deltaPx);
    /// Zooms to `zoom` keeping the position under `viewPos` where it is.
    void zoomAbout(QPointF viewPos, double zoom);

    /// The view pixel of a position, and back.
    [[nodiscard]] QPointF project(KLatLng position) const;
    [[nodiscard]] KLatLng unproject(QPointF viewPos) const;

    /// Adds a layer above the others; returns its index.
    int addLayer(const KTileLayer &layer);
    /// Replaces every layer (and drops the tiles they held) with `layers`, bottom first.
    void replaceLayers(const QList<KTileLayer> &layers);
    [[nodiscard]] int layerCount() const { return int(m_layers.size()); }
    [[nodiscard]] const KTileLayer &layer(int index) const { return m_layers[index].layer; }
    /// The zoom whose tiles `layer` shows now, or -1 while it is hidden.
    [[nodiscard]] int tileZoom(int layer) const;
    /// The address of a tile.
    [[nodiscard]] QString tileUrl(const KTileKey &key) const;
    /// The tiles of the view that are neither held nor failed, nearest the centre first, the
    /// lower layers first at equal distance.
    [[nodiscard]] QList<KTileWant> wantedTiles() const;
    /// Takes a tile; a null image marks it failed.
    void setTile(const KTileKey &key, const QImage &image);
    [[nodiscard]] bool holds(const KTileKey &key) const;
    /// The tile held for `key` (null when none).
    [[nodiscard]] QImage tile(const KTileKey &key) const;
    [[nodiscard]] bool failed(const KTileKey &key) const;
    [[nodiscard]] int heldTiles() const;
    /// Drops the tiles no longer kept.
    void prune();

    void setPolylines(QList<KMapPolyline> lines);
    [[nodiscard]] const QList<KMapPolyline> &polylines() const { return m_lines; }
    /// Circles drawn over the tiles and under the lines.
    void setCircles(QList<KMapCircle> circles);
    [[nodiscard]] const QList<KMapCircle> &circles() const { return m_circles; }
    /// The radius in view pixels of `metres` on the ground at `position`.
    [[nodiscard]] double pixelsOf(double metres, KLatLng position) const;
    /// The colour under the tiles.
    void setBackground(const QColor &colour);
    [[nodiscard]] QColor background() const { return m_background; }
    void setAttribution(const QString &text) { m_attribution = text; }
    [[nodiscard]] QString attribution() const { return m_attribution; }

    /// Paints the map into `painter` over (0, 0, viewport).
    void paint(QPainter &painter) const;
    /// The device pixels drawn into the kept picture of tiles and lines so far: where the
    /// device's pixels are the world's, a pan lays the picture down again and draws only the
    /// band it brings into view, a tile only its square.
    [[nodiscard]] qint64 pictureDrawnPixels() const { return m_pictureDrawn; }

private:
    struct Layer {
        KTileLayer layer;
        QHash<KTileKey, QImage> tiles;
        QSet<KTileKey> failed;
    };
    /// The tile columns and rows of `layer` at `z` that the view covers, grown by `ring`.
    [[nodiscard]] QRect tileRange(int z, int ring) const;
    void clampCamera();
    /// Whether every tile of the view is held or failed.
    [[nodiscard]] bool viewComplete() const;
    void paintScene(QPainter &painter) const;
    /// Paints background, tiles and lines of `world` (world pixels at the camera's zoom) into
    /// `painter`, whose coordinates are world pixels.
    void drawScene(QPainter &painter, const QRectF &world) const;
    void paintLayer(QPainter &painter, int index, const QRectF &world) const;
    void paintCircles(QPainter &painter) const;
    /// Strokes the lines into `painter`, whose (0, 0) is the world pixel `origin` at the
    /// camera's zoom; with `within` (world pixels), only the lines that may reach into it.
    void strokeLines(QPainter &painter, QPointF origin, const QRectF &within = {}) const;
    /// Marks the square of `key` (at the camera's zoom) to be drawn again in the kept picture.
    void touchTile(const KTileKey &key);
    /// Makes the kept picture hold `area` (device pixels of the world at the camera's zoom),
    /// keeping what it holds of it already, and draws what it lacks.
    void updatePicture(const QRect &area, double scale) const;
    void paintAttribution(QPainter &painter) const;

    QSize m_viewport;
    KLatLng m_centre;
    double m_zoom = 0;
    double m_minZoom = 0;
    double m_maxZoom = 20;
    QList<Layer> m_layers;
    QList<KMapPolyline> m_lines;
    QList<KMapCircle> m_circles;
    QColor m_background;
    /// The tiles and lines drawn once for the current zoom over the view (and a margin around
    /// it once the view is complete), in device pixels.
    struct Picture {
        QImage image;
        QPoint origin; ///< the world pixel (at `zoom`, in device pixels) of its top-left
        double zoom = -1;
        double scale = 0;
        /// What is to be drawn again (device pixels of the world, as `origin`).
        QRegion stale;
    };
    mutable Picture m_picture;
    mutable qint64 m_pictureDrawn = 0;
    QString m_attribution;
};
