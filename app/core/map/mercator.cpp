/*
 * Converts between latitude and longitude and the square Web Mercator plane, and builds tile
 * lookup, zoom fitting and centring on that projection. The plane is `kTileSize` times two to the
 * zoom wide, with x growing east and y growing south. Fitting and centring work at zoom 0, since
 * extents scale from there.
 */
#include "core/map/mercator.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <numbers>

KLatLngBounds KLatLngBounds::around(const QList<KLatLng> &points)
{
    KLatLngBounds box;
    if (points.isEmpty())
        return box;
    box.southWest = box.northEast = points.first();
    for (const KLatLng &p : points) {
        box.southWest.lat = std::min(box.southWest.lat, p.lat);
        box.southWest.lng = std::min(box.southWest.lng, p.lng);
        box.northEast.lat = std::max(box.northEast.lat, p.lat);
        box.northEast.lng = std::max(box.northEast.lng, p.lng);
    }
    return box;
}

namespace kmercator {

bool isValid(double lat, double lng)
{
    return std::isfinite(lat) && std::isfinite(lng) && lat >= -90 && lat <= 90 && lng >= -180 &&
           lng <= 180;
}

QPointF project(KLatLng position, double zoom)
{
    const double scale = kTileSize * std::exp2(zoom);
    // At a pole sinLat would be 1 or -1, and the logarithm below would not be finite.
    const double lat = std::clamp(position.lat, -kMaxLatitude, kMaxLatitude);
    const double sinLat = std::sin(lat * std::numbers::pi / 180.0);
    const double x = (position.lng + 180.0) / 360.0;
    const double y = 0.5 - std::log((1 + sinLat) / (1 - sinLat)) / (4 * std::numbers::pi);
    return {x * scale, y * scale};
}

KLatLng unproject(QPointF world, double zoom)
{
    const double scale = kTileSize * std::exp2(zoom);
    const double x = world.x() / scale;
    const double y = 0.5 - world.y() / scale;
    // Inverts `project`: the middle of the plane gives exp(0) = 1, an arctangent of 45 degrees and
    // so latitude 0.
    const double lat =
        90.0 - 360.0 * std::atan(std::exp(-y * 2 * std::numbers::pi)) / std::numbers::pi;
    return {lat, x * 360.0 - 180.0};
}

QPoint tileOf(KLatLng position, int zoom)
{
    const QPointF world = project(position, zoom);
    // `zoom` must be 0 to 30 for the shift to fit an int. At zoom 3 the last tile is 7; longitude
    // 180 lands on 8 and is clamped.
    const int last = (1 << zoom) - 1;
    return {std::clamp(int(std::floor(world.x() / kTileSize)), 0, last),
            std::clamp(int(std::floor(world.y() / kTileSize)), 0, last)};
}

double fitZoom(const KLatLngBounds &bounds, QSizeF viewport, double insetPx, double maxZoom)
{
    const QPointF a = project(bounds.southWest, 0);
    const QPointF b = project(bounds.northEast, 0);
    const double w = std::abs(b.x() - a.x());
    const double h = std::abs(b.y() - a.y());
    const double availW = std::max(1.0, viewport.width() - 2 * insetPx);
    const double availH = std::max(1.0, viewport.height() - 2 * insetPx);
    double zoom = maxZoom;
    // Each zoom level doubles the extent, so 64 pixels fill 512 at log2(8) = 3; a single point has
    // no extent and keeps `maxZoom`.
    if (w > 0)
        zoom = std::min(zoom, std::log2(availW / w));
    if (h > 0)
        zoom = std::min(zoom, std::log2(availH / h));
    return std::max(0.0, zoom);
}

double fitZoom(const KLatLngBounds &bounds, QSizeF viewport, const QMarginsF &insets,
               double minZoom, double maxZoom)
{
    const QPointF a = project(bounds.southWest, 0);
    const QPointF b = project(bounds.northEast, 0);
    const double w = std::abs(b.x() - a.x());
    const double h = std::abs(b.y() - a.y());
    const double freeW = std::max(0.0, viewport.width() - insets.left() - insets.right());
    const double freeH = std::max(0.0, viewport.height() - insets.top() - insets.bottom());
    double zoom = maxZoom;
    // With no free width the logarithm would be minus infinity, so `minZoom` is taken.
    if (w > 0)
        zoom = std::min(zoom, freeW > 0 ? std::log2(freeW / w) : minZoom);
    if (h > 0)
        zoom = std::min(zoom, freeH > 0 ? std::log2(freeH / h) : minZoom);
    return std::clamp(zoom, minZoom, maxZoom);
}

KLatLng centreOf(const KLatLngBounds &bounds)
{
    const QPointF a = project(bounds.southWest, 0);
    const QPointF b = project(bounds.northEast, 0);
    // The midpoint is taken on the plane, not between the latitudes, so the box sits evenly on
    // screen.
    return unproject((a + b) / 2, 0);
}

double metresPerPixel(double lat, double zoom)
{
    // Halves with each zoom level and shrinks with the cosine: latitude 60 at zoom 1 gives about
    // 39135.76.
    return 156543.03392 * std::cos(lat * std::numbers::pi / 180) / std::exp2(zoom);
}

} // namespace kmercator
