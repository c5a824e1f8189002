/*
 * Divides a byte count by 1024 until it fits its unit, then labels it: 1536 becomes "1.5 KB".
 */
#include "ui/kit/file_size.h"

#include <cmath>

QString fmtSize(double bytes)
{
    if (!std::isfinite(bytes) || bytes <= 0)
        return {};
    static const char *const units[] = {"B", "KB", "MB", "GB"};
    int unit = 0;
    // The bound of 3 keeps the index inside the array.
    while (bytes >= 1024 && unit < 3) {
        bytes /= 1024;
        ++unit;
    }
    if (unit == 0)
        return QString::number(qint64(std::trunc(bytes))) + QStringLiteral(" B");
    return QString::number(bytes, 'f', 1) + QLatin1Char(' ') + QLatin1String(units[unit]);
}
