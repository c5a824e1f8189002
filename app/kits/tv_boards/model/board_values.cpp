/*
 * Parses a colour text and hands back the caller's fallback when its length or digits do not fit.
 */
#include "kits/tv_boards/model/board_values.h"

#include "core/json_read.h"

QColor tvb::hexColor(const QString &text, const QColor &fallback)
{
    QString hex = text.trimmed();
    const qsizetype hash = hex.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        hex.remove(hash, 1);
    if (hex.size() != 6)
        return fallback;
    bool ok = false;
    const uint rgb = hex.toUInt(&ok, 16);
    if (!ok)
        return fallback;
    // "#2563EB" parses to 0x2563EB and splits into 37, 99 and 235.
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}
