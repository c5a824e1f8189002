#pragma once

#include "core/map/mercator.h"

#include <optional>

/// Distances on the WGS-84 ellipsoid. Pure; any thread.

/// The geodesic distance between two positions by Vincenty's inverse formula, in whole metres
/// (rounded). Nearly antipodal points, where the iteration does not settle, give none.
[[nodiscard]] std::optional<qint64> kVincentyMetres(KLatLng a, KLatLng b);

/// `kVincentyMetres`, or for points where it does not settle the great-circle distance on a
/// sphere of the mean earth radius (6,371,008.8 m), in whole metres.
[[nodiscard]] qint64 kGeodesicMetres(KLatLng a, KLatLng b);
