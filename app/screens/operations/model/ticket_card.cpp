#include "screens/operations/model/ticket_card.h"

namespace area::operations {

TicketCard TicketCard::fromJson(const kjson::Object &ticket)
{
    TicketCard out;
    const kjson::Value *id = kjson::at(ticket, "id");
    out.id = id && id->is_number() ? kjson::integer(id) : 0;
    out.code = kjson::str(ticket, "code");
    out.title = kjson::str(ticket, "title");
    out.client = kjson::str(ticket, "client");
    out.statusLabel = kjson::str(ticket, "status_label");
    const kjson::Object tone = kjson::object(ticket, "status_tone");
    out.statusFg = kjson::str(tone, "fg");
    out.statusBg = kjson::str(tone, "bg");
    out.stageLabel = kjson::str(ticket, "stage_label");
    out.dueDate = kjson::str(ticket, "due_date");
    out.dueState = kjson::str(ticket, "due_state");
    out.responsible = kjson::str(ticket, "responsible");
    return out;
}

} // namespace area::operations
