#include "screens/dadi_station/model/station_page.h"

#include "core/json_read.h"

namespace area::dadi_station {

namespace {

std::optional<kjson::Object> mapOf(const kjson::Object &object, std::string_view key)
{
    if (const kjson::Object *map = kjson::obj(kjson::at(object, key)))
        return *map;
    return std::nullopt;
}

/// A work order's id when it is a JSON number above 0 (a text holding one does not count).
std::optional<qint64> ticketIdOf(const kjson::Object &ticket)
{
    const std::optional<double> id = kjson::number(ticket, "id");
    if (!id || *id < 1 || *id >= 9.2e18)
        return std::nullopt;
    return qint64(*id);
}

} // namespace

StationPerson StationPerson::fromJson(const kjson::Object &person)
{
    return {kjson::str(person, "name"), kjson::trimmed(person, "photo")};
}

StationTicket StationTicket::fromJson(const kjson::Object &ticket)
{
    StationTicket t;
    t.id = ticketIdOf(ticket);
    t.ref = kjson::str(ticket, "ref");
    t.title = kjson::str(ticket, "title");
    t.client = kjson::str(ticket, "client");
    t.pieceQuantity = kjson::str(ticket, "piece_quantity");
    t.pieceQuantityLabel = kjson::str(ticket, "piece_quantity_label");
    t.dueDate = kjson::str(ticket, "due_date");
    t.durationLabel = kjson::str(ticket, "duration_label");
    t.drawing = mapOf(ticket, "drawing");
    t.gyoumu = mapOf(ticket, "gyoumu");
    const QList<kjson::Object> steps = kjson::objects(ticket, "steps");
    if (!steps.isEmpty()) {
        const kjson::Object &step = steps.first();
        t.step.key = kjson::str(step, "key");
        const QString status = kjson::str(step, "status");
        if (!status.isEmpty())
            t.step.status = status;
        t.step.statusLabel = kjson::str(step, "status_label");
        t.step.tone = kjson::str(step, "tone");
        for (const kjson::Object &person : kjson::objects(step, "active_people"))
            t.step.activePeople.append(StationPerson::fromJson(person));
    }
    return t;
}

StationHistoryEntry StationHistoryEntry::fromJson(const kjson::Object &entry)
{
    StationHistoryEntry e;
    e.actor = kjson::str(entry, "actor");
    e.actorPhoto = kjson::trimmed(entry, "actor_photo");
    e.actionLabel = kjson::str(entry, "action_label");
    e.step = kjson::str(entry, "step");
    e.ticket = kjson::str(entry, "ticket");
    e.title = kjson::str(entry, "title");
    e.notes = kjson::str(entry, "notes");
    e.atLabel = kjson::str(entry, "at_label");
    e.source = kjson::str(entry, "source");
    return e;
}

StationPage StationPage::fromJson(const kjson::Object &answer)
{
    StationPage page;
    if (const kjson::Object *station = kjson::obj(kjson::at(answer, "station"))) {
        page.hasStation = true;
        page.label = kjson::str(*station, "label");
        page.queueCount = kjson::str(*station, "queue_count");
        page.inProgressCount = kjson::str(*station, "in_progress_count");
    }
    for (const kjson::Object &ticket : kjson::objects(answer, "tickets"))
        page.tickets.append(StationTicket::fromJson(ticket));
    for (const kjson::Object &entry : kjson::objects(answer, "history"))
        page.history.append(StationHistoryEntry::fromJson(entry));
    return page;
}

} // namespace area::dadi_station
