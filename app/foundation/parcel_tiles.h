#pragma once

#include <QString>

/// A raster tile layer of a map: where its tiles come from and at which zooms it shows.
struct KTileLayer {
    QString urlTemplate; ///< with "{z}", "{x}" and "{y}"
    QString userAgentPackage;
    int minZoom = 0;
    int maxZoom = 0;
    int maxNativeZoom = 0; ///< deeper zooms enlarge the tiles of this zoom
    int keepBuffer = 1;
    bool ignoreTileErrors = true;
};

/// The land-parcel tiles of the core host, shown from zoom 16 to 22, fetched up to zoom 20.
[[nodiscard]] KTileLayer parcelTileLayer();
