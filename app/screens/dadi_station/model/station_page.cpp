/*
 * Converts the station reply into typed values in one pass, from the page down to its orders,
 * their first step and the people on it. Flat text members are read through constexpr field
 * tables, while ids, maps and the nested step are filled in by hand afterwards.
 * StationPage::fromJson is the entry for a whole reply; the history entry's reader also works
 * alone on a single map.
 */
#include "screens/dadi_station/model/station_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace area::dadi_station {

namespace {

// Returns a copy, so the ticket keeps its drawing and business case after the reply is gone.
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
    // The upper bound stays below the qint64 limit of about 9.223e18, because converting a larger
    // double would be undefined. 0.5 gives none, and 12.7 is cut to 12.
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
    static constexpr auto kFields =
        std::tuple{kfield::text(&StationTicket::ref, "ref"),
                   kfield::text(&StationTicket::title, "title"),
                   kfield::text(&StationTicket::client, "client"),
                   kfield::text(&StationTicket::pieceQuantity, "piece_quantity"),
                   kfield::text(&StationTicket::pieceQuantityLabel, "piece_quantity_label"),
                   kfield::text(&StationTicket::dueDate, "due_date"),
                   kfield::text(&StationTicket::durationLabel, "duration_label")};
    // The table read creates the whole ticket, so it has to come before the members assigned
    // below.
    StationTicket t = kfield::read<StationTicket>(ticket, kFields);
    t.id = ticketIdOf(ticket);
    t.drawing = mapOf(ticket, "drawing");
    t.gyoumu = mapOf(ticket, "gyoumu");
    const QList<kjson::Object> steps = kjson::objects(ticket, "steps");
    // Only the first step is read; with no steps the ticket keeps a default StationStep, whose
    // status is "not_started".
    if (!steps.isEmpty()) {
        const kjson::Object &step = steps.first();
        t.step.key = kjson::str(step, "key");
        const QString status = kjson::str(step, "status");
        // An empty status must not overwrite that default, since the card picks its action buttons
        // from this text.
        if (!status.isEmpty())
            t.step.status = status;
        t.step.statusLabel = kjson::str(step, "status_label");
        t.step.tone = kjson::str(step, "tone");
        t.step.activePeople.append(kfield::listOf<StationPerson>(kjson::at(step, "active_people")));
    }
    return t;
}

StationHistoryEntry StationHistoryEntry::fromJson(const kjson::Object &entry)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&StationHistoryEntry::actor, "actor"),
                   kfield::trimmed(&StationHistoryEntry::actorPhoto, "actor_photo"),
                   kfield::text(&StationHistoryEntry::actionLabel, "action_label"),
                   kfield::text(&StationHistoryEntry::step, "step"),
                   kfield::text(&StationHistoryEntry::ticket, "ticket"),
                   kfield::text(&StationHistoryEntry::title, "title"),
                   kfield::text(&StationHistoryEntry::notes, "notes"),
                   kfield::text(&StationHistoryEntry::atLabel, "at_label"),
                   kfield::text(&StationHistoryEntry::source, "source")};
    return kfield::read<StationHistoryEntry>(entry, kFields);
}

StationPage StationPage::fromJson(const kjson::Object &answer)
{
    StationPage page;
    if (const kjson::Object *station = kjson::obj(kjson::at(answer, "station"))) {
        // Set for any `station` map, even one whose label is empty, so a present station can be
        // told from an absent one.
        page.hasStation = true;
        page.label = kjson::str(*station, "label");
        page.queueCount = kjson::str(*station, "queue_count");
        page.inProgressCount = kjson::str(*station, "in_progress_count");
    }
    page.tickets.append(kfield::listOf<StationTicket>(kjson::at(answer, "tickets")));
    page.history.append(kfield::listOf<StationHistoryEntry>(kjson::at(answer, "history")));
    return page;
}

} // namespace area::dadi_station
