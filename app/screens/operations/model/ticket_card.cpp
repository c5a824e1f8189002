/*
 * Fills a ticket card from one JSON map in a single pass: a field table copies the plain texts,
 * then the id and the two nested colours are read by hand.
 */
#include "screens/operations/model/ticket_card.h"
#include "core/json_fields.h"

namespace area::operations {

TicketCard TicketCard::fromJson(const kjson::Object &ticket)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&TicketCard::code, "code"),
                   kfield::text(&TicketCard::title, "title"),
                   kfield::text(&TicketCard::client, "client"),
                   kfield::text(&TicketCard::statusLabel, "status_label"),
                   kfield::text(&TicketCard::stageLabel, "stage_label"),
                   kfield::text(&TicketCard::dueDate, "due_date"),
                   kfield::text(&TicketCard::dueState, "due_state"),
                   kfield::text(&TicketCard::responsible, "responsible")};
    TicketCard out = kfield::read<TicketCard>(ticket, kFields);
    // Kept out of the table because its kind matters: the number 12 gives 12, while the text "12"
    // and a missing id both give 0.
    const kjson::Value *id = kjson::at(ticket, "id");
    out.id = id && id->is_number() ? kjson::integer(id) : 0;
    const kjson::Object tone = kjson::object(ticket, "status_tone");
    out.statusFg = kjson::str(tone, "fg");
    out.statusBg = kjson::str(tone, "bg");
    return out;
}

} // namespace area::operations
