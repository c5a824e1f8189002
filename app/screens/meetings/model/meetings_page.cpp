#include "screens/meetings/model/meetings_page.h"

kjson::Object MeetingRecord::toJson() const
{
    kjson::Object out;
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
    MeetingRecord out;
    out.id = kjson::str(record, "id");
    out.title = kjson::str(record, "title");
    out.statusLabel = kjson::str(record, "status_label");
    out.statusColor = kjson::str(record, "status_color");
    out.countdown = kjson::str(record, "countdown");
    out.date = kjson::str(record, "date");
    out.time = kjson::str(record, "time");
    out.mode = kjson::str(record, "mode");
    out.room = kjson::str(record, "room");
    out.client = kjson::str(record, "client");
    out.responsible = kjson::str(record, "responsible");
    out.responsiblePhoto = kjson::str(record, "responsible_photo");
    out.description = kjson::str(record, "description");
    out.onlineUrl = kjson::str(record, "online_url");
    out.webUrl = kjson::str(record, "web_url");
    for (const kjson::Object &person : kjson::objects(record, "people"))
        out.people.append({kjson::str(person, "name"), kjson::str(person, "response"),
                           kjson::str(person, "photo")});
    if (const kjson::Array *list = kjson::arr(kjson::at(record, "needs"))) {
        for (const kjson::Value &entry : *list)
            out.needs.append(kjson::textOrJson(&entry));
    }
    return out;
}

MeetingLabels meetingLabelsFromJson(const kjson::Object &labels)
{
    MeetingLabels out;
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
    MeetingsPage out;
    out.title = kjson::str(answer, "title");
    out.subtitle = kjson::str(answer, "subtitle");
    out.webUrl = kjson::str(answer, "web_url");
    out.canCreate = kjson::isTrue(kjson::at(answer, "can_create"));
    out.labels = meetingLabelsFromJson(kjson::object(answer, "labels"));
    for (const kjson::Object &scope : kjson::objects(answer, "scopes"))
        out.scopes.append({kjson::str(scope, "value"), kjson::str(scope, "label")});
    for (const kjson::Object &item : kjson::objects(answer, "items"))
        out.items.append(MeetingRecord::fromJson(item));
    return out;
}
