/*
 * Copies a JSON list into texts, keeping its order, duplicates and empty entries; a non-list gives
 * an empty result.
 */
#include "kits/tv_presentation/model/people_v2/id_list.h"

namespace people_v2 {

QStringList idList(const kjson::Object &map, std::string_view key)
{
    QStringList out;
    if (const kjson::Array *list = kjson::arr(kjson::at(map, key))) {
        for (const kjson::Value &id : *list)
            out << kjson::str(&id);
    }
    return out;
}

} // namespace people_v2
