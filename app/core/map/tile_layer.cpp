#include "core/map/tile_layer.h"

#include "brisel_build_config.h"

#include <QUrl>

QString kMapTileTemplate()
{
    return QString::fromUtf8(brisel::build::kMapTileUrl);
}

QString kPaleTileTemplate()
{
    return QString::fromUtf8(brisel::build::kPaleTileUrl);
}

bool kIsTileTemplate(const QString &urlTemplate)
{
    if (!urlTemplate.startsWith(QLatin1String("https://")) ||
        !urlTemplate.contains(QLatin1String("{z}")) ||
        !urlTemplate.contains(QLatin1String("{x}")) || !urlTemplate.contains(QLatin1String("{y}")))
        return false;
    const QUrl url(urlTemplate);
    return url.isValid() && !url.host().isEmpty();
}
