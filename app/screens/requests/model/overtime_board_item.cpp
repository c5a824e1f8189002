#include "screens/requests/model/overtime_board_item.h"

OvertimeBoardItem OvertimeBoardItem::fromJson(const kjson::Object &item)
{
    OvertimeBoardItem board;
    board.badge = kjson::trimmed(kjson::at(item, "board_badge"));
    board.projection = kjson::trimmed(kjson::at(item, "board_projection"));
    board.note = kjson::trimmed(kjson::at(item, "board_note"));
    board.approvedMinutes = kjson::integer(item, "board_approved_minutes");
    board.requestMinutes = kjson::integer(item, "board_request_minutes");
    board.projectedMinutes = kjson::integer(item, "board_projected_minutes");
    board.limitMinutes = kjson::integer(item, "board_limit_minutes");
    board.overMinutes = kjson::integer(item, "board_over_minutes");
    return board;
}
