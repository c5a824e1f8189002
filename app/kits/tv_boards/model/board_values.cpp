#include "kits/tv_boards/model/board_values.h"

#include <cmath>

QString tvb::s(const kjson::Value *value)
{
    if (!value || value->is_null())
        return {};
    return kjson::textOrJson(value);
}

double tvb::num0(const kjson::Value *value)
{
    if (!value || value->is_null())
        return 0;
    double result = 0;
    if (value->is_number()) {
        result = value->to_number<double>();
    } else {
        bool ok = false;
        result = s(value).trimmed().toDouble(&ok);
        if (!ok)
            return 0;
    }
    return std::isfinite(result) ? result : 0;
}
