#pragma once

#include "core/json.h"

#include <QColor>
#include <QList>
#include <QString>

/// The team location board's own reading of its staff payload, without widgets: the
/// departments of its chips. Any thread.
namespace team_map {

/// A department: key and name as texts (any value as text, "" for none or null) and its
/// colour ("#" and six hexadecimal digits, else slate).
struct Dept {
    QString key;
    QString name;
    QColor color;
};

/// The board's data from the staff payload: the departments of "groups", then "departments",
/// then "app_departments", each key once (its first entry wins), in that order. Nothing fails:
/// a list that is not a list reads as empty, entries that are no maps are left out.
struct TeamMapData {
    QList<Dept> depts;

    /// Whether a department has key `key`.
    [[nodiscard]] bool hasDept(const QString &key) const;

    [[nodiscard]] static TeamMapData fromJson(const kjson::Object &payload);
};

} // namespace team_map
