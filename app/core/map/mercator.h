#pragma once

#include <QMarginsF>
#include <QPoint>
#include <QPointF>
#include <QSizeF>

#include <optional>

/// A position in degrees.
struct KLatLng {
    double lat = 0;
    double lng = 0;
    bool operator==(const KLatLng &) const = default;
};

/// A latitude and longitude box.
struct KLatLngBounds {
    KLatLng southWest;
    KLatLng northEast;
    /// The box around `points` (at least one).
    [[nodiscard]] static KLatLngBounds around(const QList<KLatLng> &points);
};

/// Web Mercator as pure functions: world pixels at a zoom are 256 · 2^zoom wide, (0, 0) at the
/// north-west corner. Latitudes are clamped to the projection's ±85.0511°.
namespace kmercator {

inline constexpr double kTileSize = 256.0;
inline constexpr double kMaxLatitude = 85.0511287798066;

/// True for finite degrees within ±90 and ±180.
[[nodiscard]] bool isValid(double lat, double lng);
/// The world pixel of `position` at `zoom` (fractional zooms allowed).
[[nodiscard]] QPointF project(KLatLng position, double zoom);
/// The position of a world pixel at `zoom`.
[[nodiscard]] KLatLng unproject(QPointF world, double zoom);
/// The tile holding `position` at the integer `zoom`.
[[nodiscard]] QPoint tileOf(KLatLng position, int zoom);
/// The zoom at which `bounds` fits `viewport` less `insetPx` on every side, at most `maxZoom`.
[[nodiscard]] double fitZoom(const KLatLngBounds &bounds, QSizeF viewport, double insetPx,
                             double maxZoom);
/// The zoom at which `bounds` fits `viewport` less `insets` (left, top, right, bottom; the free
/// size at least 0), kept within `minZoom` and `maxZoom`; `maxZoom` for a single point.
[[nodiscard]] double fitZoom(const KLatLngBounds &bounds, QSizeF viewport, const QMarginsF &insets,
                             double minZoom, double maxZoom);
/// The position in the middle of `bounds` in projected space.
[[nodiscard]] KLatLng centreOf(const KLatLngBounds &bounds);
/// Metres on the ground per world pixel at `lat` and `zoom`: 156,543.03392 · cos(lat) / 2^zoom.
[[nodiscard]] double metresPerPixel(double lat, double zoom);

} // namespace kmercator
