#include "kits/tv_boards/model/board_values.h"

#include "core/json_read.h"

#include <cmath>

double tvb::num0(const kjson::Value *value)
{
    if (!value || value->is_null())
        return 0;
    double result = 0;
    if (value->is_number()) {
        result = value->to_number<double>();
    } else {
        bool ok = false;
        result = kjson::textOrJson(value).trimmed().toDouble(&ok);
        if (!ok)
            return 0;
    }
    return std::isfinite(result) ? result : 0;
}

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
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}
