#pragma once

#include <QImage>
#include <QList>
#include <QString>

/// A raster tile layer of a map: where its tiles come from and at which zooms it shows.
struct KTileLayer {
    QString urlTemplate; ///< with "{z}", "{x}" and "{y}"
    QString userAgentPackage;
    int minZoom = 0;
    int maxZoom = 0;
    int maxNativeZoom = 0; ///< deeper zooms enlarge the tiles of this zoom
    int keepBuffer = 1;    ///< rows of tiles kept beyond the view
    /// The side of the layer's tiles in pixels as its server makes them (512 for double-density
    /// tiles); a larger tile is decoded down to it.
    int tilePixels = 256;
    bool ignoreTileErrors = true;
    /// A 4 × 5 colour matrix (rows R, G, B, A; columns R, G, B, A and an offset in 0..255
    /// units) applied to every tile as it is decoded; empty for none.
    QList<float> colourMatrix;
};

/// `image` (any format) through a 4 × 5 colour matrix as `KTileLayer::colourMatrix` holds it,
/// each channel clamped to 0..255; the image itself when `matrix` is not 20 numbers. Pure; any
/// thread.
[[nodiscard]] QImage kApplyColourMatrix(const QImage &image, const QList<float> &matrix);

/// The URL template of the maps' base tiles (the build setting `BRISEL_MAP_TILE_URL`).
[[nodiscard]] QString kMapTileTemplate();
/// The URL template of the pale base map (the build setting `BRISEL_PALE_TILE_URL`).
[[nodiscard]] QString kPaleTileTemplate();
/// The credit of the tiles of `kMapTileTemplate` (the build setting `BRISEL_MAP_TILE_CREDIT`).
[[nodiscard]] QString kMapTileCredit();
/// The credit of the tiles of `kPaleTileTemplate` (the build setting `BRISEL_PALE_TILE_CREDIT`).
[[nodiscard]] QString kPaleTileCredit();
/// True for a template the maps may fetch: https, with "{z}", "{x}" and "{y}".
[[nodiscard]] bool kIsTileTemplate(const QString &urlTemplate);
