#pragma once

#include "core/map/mercator.h"

#include <optional>

/// Distances on the WGS-84 ellipsoid. Pure; any thread.

/// The geodesic distance between two positions by Vincenty's inverse formula, in whole metres
/// (rounded). Nearly antipodal points, where the iteration does not settle, give none.
[[nodiscard]] std::optional<qint64> kVincentyMetres(KLatLng a, KLatLng b);
