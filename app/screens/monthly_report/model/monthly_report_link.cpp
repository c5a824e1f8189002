/*
 * Reads a link map through a field table, then adds what the table leaves out: the parsed `id` and
 * the `given` flag.
 */
#include "screens/monthly_report/model/monthly_report_link.h"
#include "core/json_fields.h"

namespace area::monthly_report {

MonthlyReportLink MonthlyReportLink::fromJson(const kjson::Object &link)
{
    static constexpr auto kFields = std::tuple{kfield::text(&MonthlyReportLink::route, "route"),
                                               kfield::text(&MonthlyReportLink::webUrl, "web_url"),
                                               kfield::map(&MonthlyReportLink::args, "args")};
    MonthlyReportLink out = kfield::read<MonthlyReportLink>(link, kFields);
    bool ok = false;
    // The text " 42 " gives 42, while "4.5" or "" gives 0.
    const qint64 id = kjson::str(link, "id").trimmed().toLongLong(&ok);
    out.id = ok ? id : 0;
    // Any member counts, so a map with an unusable `id` alone is still a link.
    out.given = !link.empty();
    return out;
}

} // namespace area::monthly_report
