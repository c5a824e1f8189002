#pragma once

#include <QString>

/// A raster tile layer of a map: where its tiles come from and at which zooms it shows.
struct KTileLayer {
    QString urlTemplate; ///< with "{z}", "{x}" and "{y}"
    QString userAgentPackage;
    int minZoom = 0;
    int maxZoom = 0;
    int maxNativeZoom = 0; ///< deeper zooms enlarge the tiles of this zoom
    int keepBuffer = 1;    ///< rows of tiles kept beyond the view
    bool ignoreTileErrors = true;
};

/// The URL template of the maps' base tiles (the build setting `BRISEL_MAP_TILE_URL`).
[[nodiscard]] QString kMapTileTemplate();
/// The URL template of the pale base map (the build setting `BRISEL_PALE_TILE_URL`).
[[nodiscard]] QString kPaleTileTemplate();
/// True for a template the maps may fetch: https, with "{z}", "{x}" and "{y}".
[[nodiscard]] bool kIsTileTemplate(const QString &urlTemplate);
