#pragma once

#include "core/json.h"

#include <QString>

namespace area::monthly_report {

/// A link map of the monthly report's pages as the report opens it: `route` and `web_url` as
/// `str`, `id` a whole number when its text (`str`, trimmed) is one (else 0), `args` the map
/// handed to the screen opened (empty when it is no map). A link map without a member (or a
/// value that is no map) is no link: `empty()`. Value type.
struct MonthlyReportLink {
    QString route;
    qint64 id = 0;
    QString webUrl;
    kjson::Object args;
    /// The map had a member.
    bool given = false;

    /// No link to open.
    [[nodiscard]] bool empty() const { return !given; }
    [[nodiscard]] static MonthlyReportLink fromJson(const kjson::Object &link);
};

} // namespace area::monthly_report
