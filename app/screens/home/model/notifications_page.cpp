#include "screens/home/model/notifications_page.h"

#include "core/json_shape.h"

namespace area::home {

namespace {

QList<NotificationsChoice> choicesOf(const kjson::Object &answer, std::string_view key,
                                     std::string_view valueKey)
{
    QList<NotificationsChoice> choices;
    for (const kjson::Object &choice : kjson::objects(answer, key))
        choices.append({kjson::str(choice, valueKey), kjson::str(choice, "label")});
    return choices;
}

} // namespace

NotificationRecord NotificationRecord::fromJson(const kjson::Object &record)
{
    NotificationRecord out;
    out.id = kjson::str(record, "id");
    out.title = KReaderText::of(record, QStringLiteral("title"));
    out.body = KReaderText::of(record, QStringLiteral("body"));
    out.read = kjson::isTrue(kjson::at(record, "is_read"));
    out.archived = kjson::isTrue(kjson::at(record, "archived"));
    out.tone = kjson::str(record, "tone");
    out.icon = kjson::str(record, "icon");
    out.grouped = kjson::integer(kjson::at(record, "grouped_count"), 1);
    out.createdAt = kjson::str(record, "created_at");
    if (const kjson::Object *actor = kjson::obj(kjson::at(record, "actor")))
        out.actor = NotificationActor{kjson::str(*actor, "name"), kjson::str(*actor, "label"),
                                      kjson::str(*actor, "photo_url")};
    out.readAt = kjson::str(record, "read_at");
    out.type = kjson::str(record, "type");
    out.typeLabel = kjson::str(record, "type_label");
    if (const kjson::Array *list = kjson::arr(kjson::at(record, "ids"))) {
        for (const kjson::Value &id : *list) {
            if (id.is_number())
                out.ids.append(kjson::integer(&id));
        }
    }
    const kjson::Object &target = kjson::mapRef(record, "target");
    out.route = kjson::str(target, "route");
    out.targetId = kjson::integer(kjson::at(target, "id"));
    out.targetArgs = kjson::mapRef(target, "args");
    out.webUrl = kjson::str(record, "web_url");
    return out;
}

NotificationsPage NotificationsPage::fromJson(const kjson::Object &answer)
{
    NotificationsPage page;
    NotificationsHead &head = page.head;
    head.title = kjson::str(answer, "title");
    head.subtitle = kjson::str(answer, "subtitle");
    head.unread = kjson::integer(answer, "unread");
    head.tabs = choicesOf(answer, "tabs", "key");
    head.types = choicesOf(answer, "types", "value");
    head.sorts = choicesOf(answer, "sorts", "value");
    if (const kjson::Object *labels = kjson::obj(kjson::at(answer, "labels"))) {
        for (const auto &entry : *labels)
            head.labels.insert(kjson::qstr(entry.key()), kjson::str(&entry.value()));
    }
    page.hasMore = kjson::isTrue(kjson::at(answer, "has_more"));
    return page;
}

} // namespace area::home
