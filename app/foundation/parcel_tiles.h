#pragma once

#include "core/map/tile_layer.h"

/// The land-parcel tiles of the core host, shown from zoom 16 to 22, fetched up to zoom 20.
[[nodiscard]] KTileLayer parcelTileLayer();
