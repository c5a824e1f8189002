/*
 * Reads the departments in one pass over three payload lists that share a set of seen keys;
 * lookups scan the result.
 */
#include "kits/tv_maps/model/team_map_data.h"

#include "core/json_read.h"
#include "kits/tv_maps/model/maps_model_style.h"

#include <QRegularExpression>
#include <QSet>

namespace team_map {

bool TeamMapData::hasDept(const QString &key) const
{
    for (const Dept &dept : depts) {
        if (dept.key == key)
            return true;
    }
    return false;
}

TeamMapData TeamMapData::fromJson(const kjson::Object &payload)
{
    // Stricter than QColor's own parser, which also takes "#fff" and names such as "red"; here
    // both become slate.
    static const QRegularExpression kHex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    TeamMapData data;
    QSet<QString> seen;
    for (const char *list : {"groups", "departments", "app_departments"}) {
        for (const kjson::Object &dept : kjson::objects(payload, list)) {
            const QString key = kjson::textOrJson(dept, "key");
            if (seen.contains(key))
                continue;
            // Marked before the colour is read: a first entry with an unreadable colour stays
            // slate, whatever a later list gives that key.
            seen.insert(key);
            const QString color = kjson::textOrJson(dept, "color");
            data.depts.append(Dept{key, kjson::textOrJson(dept, "name"),
                                   kHex.match(color).hasMatch()
                                       ? QColor(color)
                                       : QColor(maps_model_style::kFromJsonDeptDarkSlateGray)});
        }
    }
    return data;
}

} // namespace team_map
