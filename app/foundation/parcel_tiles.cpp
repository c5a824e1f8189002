/*
 * Fills a new layer description on each call; the tile address is the configured one with
 * placeholders for zoom, column and row appended.
 */
#include "foundation/parcel_tiles.h"

#include "core/config.h"

KTileLayer parcelTileLayer()
{
    KTileLayer layer;
    layer.urlTemplate = KConfig::parcelTiles() + QStringLiteral("?z={z}&x={x}&y={y}&r=2");
    layer.userAgentPackage = QStringLiteral("com.velmar.brisel");
    layer.minZoom = 16;
    layer.maxZoom = 22;
    layer.maxNativeZoom = 20;
    layer.keepBuffer = 1;
    layer.tilePixels = 512; // r=2: double-density tiles
    layer.ignoreTileErrors = true;
    return layer;
}
