#pragma once

#include "core/json.h"

#include <QString>

namespace area::monthly_report {

/// A link record as the dashboard opens it: `route` and `url` as `str`, `id` as `integer` (0 for
/// none), `args` the map handed to the screen opened (empty when it is no map). A link map
/// without a member (or a value that is no map) opens nothing: `empty()`. Value type.
struct DprLink {
    QString route;
    qint64 id = 0;
    QString url;
    kjson::Object args;
    /// The map had a member.
    bool given = false;

    /// Nothing to open.
    [[nodiscard]] bool empty() const { return !given; }
    [[nodiscard]] static DprLink fromJson(const kjson::Object &link);
};

} // namespace area::monthly_report
