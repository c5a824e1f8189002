/*
 * Reads the meetings answer into value types and writes one meeting and its labels back to JSON
 * for the detail screen. `MeetingsPage::fromJson` reads the single members through a field table,
 * then adds labels, scopes and meetings, which need reading of their own. `MeetingRecord::toJson`
 * and `fromJson` form a pair over the same keys, as do the two label functions, so a key changed
 * on one side must change on the other. The functions share no state.
 */
#include "screens/meetings/model/meetings_page.h"
#include "core/json_fields.h"

kjson::Object MeetingRecord::toJson() const
{
    kjson::Object out;
    // The table holds pointers to this record's own members, so it must not outlive the call. A
    // new text member needs a row here and one in `fromJson`, else it arrives empty on the detail
    // screen.
    const std::pair<const char *, const QString *> texts[] = {
        {"id", &id},
        {"title", &title},
        {"status_label", &statusLabel},
        {"status_color", &statusColor},
        {"countdown", &countdown},
        {"date", &date},
        {"time", &time},
        {"mode", &mode},
        {"room", &room},
        {"client", &client},
        {"responsible", &responsible},
        {"responsible_photo", &responsiblePhoto},
        {"description", &description},
        {"online_url", &onlineUrl},
        {"web_url", &webUrl}};
    for (const auto &[key, value] : texts)
        out[key] = kjson::jstr(*value);
    kjson::Array persons;
    for (const MeetingPerson &person : people)
        persons.push_back(kjson::Object{{"name", kjson::jstr(person.name)},
                                        {"response", kjson::jstr(person.response)},
                                        {"photo", kjson::jstr(person.photo)}});
    out["people"] = std::move(persons);
    kjson::Array entries;
    for (const QString &need : needs)
        entries.push_back(kjson::jstr(need));
    out["needs"] = std::move(entries);
    return out;
}

MeetingRecord MeetingRecord::fromJson(const kjson::Object &record)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&MeetingRecord::id, "id"),
                   kfield::text(&MeetingRecord::title, "title"),
                   kfield::text(&MeetingRecord::statusLabel, "status_label"),
                   kfield::text(&MeetingRecord::statusColor, "status_color"),
                   kfield::text(&MeetingRecord::countdown, "countdown"),
                   kfield::text(&MeetingRecord::date, "date"),
                   kfield::text(&MeetingRecord::time, "time"),
                   kfield::text(&MeetingRecord::mode, "mode"),
                   kfield::text(&MeetingRecord::room, "room"),
                   kfield::text(&MeetingRecord::client, "client"),
                   kfield::text(&MeetingRecord::responsible, "responsible"),
                   kfield::text(&MeetingRecord::responsiblePhoto, "responsible_photo"),
                   kfield::text(&MeetingRecord::description, "description"),
                   kfield::text(&MeetingRecord::onlineUrl, "online_url"),
                   kfield::text(&MeetingRecord::webUrl, "web_url")};
    MeetingRecord out = kfield::read<MeetingRecord>(record, kFields);
    // The field table covers single texts; the two lists are read by hand. Entries keep their
    // order, and `toJson` writes them in that order.
    for (const kjson::Object &person : kjson::objects(record, "people"))
        out.people.append({kjson::str(person, "name"), kjson::str(person, "response"),
                           kjson::str(person, "photo")});
    // `needs` stays empty when the value is no list. A list of "Beamer" and 2 becomes the texts
    // "Beamer" and "2".
    if (const kjson::Array *list = kjson::arr(kjson::at(record, "needs"))) {
        for (const kjson::Value &entry : *list)
            out.needs.append(kjson::textOrJson(&entry));
    }
    return out;
}

MeetingLabels meetingLabelsFromJson(const kjson::Object &labels)
{
    MeetingLabels out;
    // A label whose value is a map is stored as "", which `label` cannot tell from a missing key.
    for (const auto &entry : labels)
        out.insert(kjson::qstr(entry.key()), kjson::str(&entry.value()));
    return out;
}

kjson::Object meetingLabelsToJson(const MeetingLabels &labels)
{
    kjson::Object out;
    for (auto it = labels.cbegin(); it != labels.cend(); ++it)
        out[kjson::jstr(it.key())] = kjson::jstr(it.value());
    return out;
}

// Walks the list in order, so of two meetings with the same id the first is returned. The pointer
// leads into `items` and holds until that list changes or the page is destroyed.
const MeetingRecord *MeetingsPage::find(const QString &id) const
{
    for (const MeetingRecord &item : items) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

MeetingsPage MeetingsPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&MeetingsPage::title, "title"),
                   kfield::text(&MeetingsPage::subtitle, "subtitle"),
                   kfield::text(&MeetingsPage::webUrl, "web_url"),
                   kfield::isTrue(&MeetingsPage::canCreate, "can_create")};
    MeetingsPage out = kfield::read<MeetingsPage>(answer, kFields);
    out.labels = meetingLabelsFromJson(kjson::object(answer, "labels"));
    for (const kjson::Object &scope : kjson::objects(answer, "scopes"))
        out.scopes.append({kjson::str(scope, "value"), kjson::str(scope, "label")});
    out.items.append(kfield::listOf<MeetingRecord>(kjson::at(answer, "items")));
    return out;
}
