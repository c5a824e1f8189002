/*
 * Reads a link map into its members and records whether there was anything in it.
 */
#include "screens/monthly_report/model/dpr_link.h"
#include "core/json_fields.h"

namespace area::monthly_report {

DprLink DprLink::fromJson(const kjson::Object &link)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&DprLink::route, "route"), kfield::integer(&DprLink::id, "id"),
                   kfield::text(&DprLink::url, "url"), kfield::map(&DprLink::args, "args")};
    DprLink out = kfield::read<DprLink>(link, kFields);
    // Looks at the whole map, so a single member that the table does not name also counts.
    out.given = !link.empty();
    return out;
}

} // namespace area::monthly_report
