/*
 * Gives the tile URL templates and credits set at build time, checks the form of a template and
 * recolours decoded tiles. The functions share no state, so a result depends on the arguments and
 * the build settings alone.
 */
#include "core/map/tile_layer.h"

#include "brisel_build_config.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

QString kMapTileTemplate()
{
    return QString::fromUtf8(brisel::build::kMapTileUrl);
}

QString kPaleTileTemplate()
{
    return QString::fromUtf8(brisel::build::kPaleTileUrl);
}

QString kMapTileCredit()
{
    return QString::fromUtf8(brisel::build::kMapTileCredit);
}

QString kPaleTileCredit()
{
    return QString::fromUtf8(brisel::build::kPaleTileCredit);
}

bool kIsTileTemplate(const QString &urlTemplate)
{
    if (!urlTemplate.startsWith(QLatin1String("https://")) ||
        !urlTemplate.contains(QLatin1String("{z}")) ||
        !urlTemplate.contains(QLatin1String("{x}")) || !urlTemplate.contains(QLatin1String("{y}")))
        return false;
    const QUrl url(urlTemplate);
    // A template with nothing between the scheme and the path passes the text tests above but has
    // no host, so it is refused here.
    return url.isValid() && !url.host().isEmpty();
}

QImage kApplyColourMatrix(const QImage &image, const QList<float> &matrix)
{
    if (matrix.size() != 20 || image.isNull())
        return image;
    // Plain ARGB32 holds colours not multiplied by alpha, so the matrix sees the real channel
    // values of half-transparent pixels.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const auto channel = [](float v) { return std::clamp(int(std::lround(v)), 0, 255); };
    for (int y = 0; y < out.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb px = row[x];
            const float c[4] = {float(qRed(px)), float(qGreen(px)), float(qBlue(px)),
                                float(qAlpha(px))};
            int v[4];
            for (int r = 0; r < 4; ++r) {
                const float *m = matrix.constData() + 5 * r;
                // A row of 1.5, 0, 0, 0, 10 turns red 200 into 310, which is clamped to 255.
                v[r] = channel(m[0] * c[0] + m[1] * c[1] + m[2] * c[2] + m[3] * c[3] + m[4]);
            }
            row[x] = qRgba(v[0], v[1], v[2], v[3]);
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
