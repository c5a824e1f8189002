/*
 * Reads the overtime-limit figures of a request through a table that pairs each field with its
 * key.
 */
#include "screens/requests/model/overtime_board_item.h"
#include "core/json_fields.h"

OvertimeBoardItem OvertimeBoardItem::fromJson(const kjson::Object &item)
{
    // The keys sit beside the request's own members, so callers pass the whole request map, as
    // `RequestDetailPage::fromJson` does with its answer, and not a nested one.
    static constexpr auto kFields =
        std::tuple{kfield::trimmed(&OvertimeBoardItem::badge, "board_badge"),
                   kfield::trimmed(&OvertimeBoardItem::projection, "board_projection"),
                   kfield::trimmed(&OvertimeBoardItem::note, "board_note"),
                   kfield::integer(&OvertimeBoardItem::approvedMinutes, "board_approved_minutes"),
                   kfield::integer(&OvertimeBoardItem::requestMinutes, "board_request_minutes"),
                   kfield::integer(&OvertimeBoardItem::projectedMinutes, "board_projected_minutes"),
                   kfield::integer(&OvertimeBoardItem::limitMinutes, "board_limit_minutes"),
                   kfield::integer(&OvertimeBoardItem::overMinutes, "board_over_minutes")};
    return kfield::read<OvertimeBoardItem>(item, kFields);
}
