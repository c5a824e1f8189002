/*
 * Copies a JSON map's members into label texts by key; any other value gives none.
 */
#include "screens/stock/model/stock_labels.h"

StockLabels StockLabels::fromJson(const kjson::Value *labels)
{
    StockLabels out;
    if (const kjson::Object *map = kjson::obj(labels)) {
        for (const auto &member : *map)
            out.texts.insert(kjson::qstr(member.key()), kjson::str(&member.value()));
    }
    return out;
}
