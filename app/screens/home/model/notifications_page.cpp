/*
 * Reads the notifications answer in two separate parts: the page's head with its menus and labels,
 * and the single records of its rows. Plain members go through constant field tables that pair a
 * JSON key with a struct member, while nested or mixed values are read by hand after them.
 * NotificationsPage does not read the rows itself; NotificationRecord::fromJson is called for each
 * row on its own.
 */
#include "screens/home/model/notifications_page.h"
#include "core/json_fields.h"

#include "core/json_shape.h"

namespace area::home {

namespace {

// The key of the stored value is a parameter because tabs name theirs "key" while types and sorts
// use "value"; the text is "label" for all three.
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
    static constexpr auto kFields =
        std::tuple{kfield::text(&NotificationRecord::id, "id"),
                   kfield::isTrue(&NotificationRecord::read, "is_read"),
                   kfield::isTrue(&NotificationRecord::archived, "archived"),
                   kfield::text(&NotificationRecord::tone, "tone"),
                   kfield::text(&NotificationRecord::icon, "icon"),
                   kfield::integer(&NotificationRecord::grouped, "grouped_count").orElse(1),
                   kfield::text(&NotificationRecord::createdAt, "created_at"),
                   kfield::text(&NotificationRecord::readAt, "read_at"),
                   kfield::text(&NotificationRecord::type, "type"),
                   kfield::text(&NotificationRecord::typeLabel, "type_label"),
                   kfield::text(&NotificationRecord::webUrl, "web_url")};
    // A second table is needed because both levels have an "id": the record's own is kept as text
    // in id, the target's as an integer in targetId.
    static constexpr auto kTargetFields =
        std::tuple{kfield::text(&NotificationRecord::route, "route"),
                   kfield::integer(&NotificationRecord::targetId, "id"),
                   kfield::map(&NotificationRecord::targetArgs, "args")};
    NotificationRecord out = kfield::read<NotificationRecord>(record, kFields);
    out.title = KReaderText::of(record, QStringLiteral("title"));
    out.body = KReaderText::of(record, QStringLiteral("body"));
    if (const kjson::Object *actor = kjson::obj(kjson::at(record, "actor")))
        out.actor = NotificationActor{kjson::str(*actor, "name"), kjson::str(*actor, "label"),
                                      kjson::str(*actor, "photo_url")};
    if (const kjson::Array *list = kjson::arr(kjson::at(record, "ids"))) {
        for (const kjson::Value &id : *list) {
            // Entries of another kind are dropped, not read as 0, so [4, "5", 6] gives 4 and 6.
            if (id.is_number())
                out.ids.append(kjson::integer(&id));
        }
    }
    // Fills the same record a second time, touching only route, targetId and targetArgs.
    kfield::fill(kjson::mapRef(record, "target"), kTargetFields, out);
    return out;
}

NotificationsPage NotificationsPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kHeadFields =
        std::tuple{kfield::text(&NotificationsHead::title, "title"),
                   kfield::text(&NotificationsHead::subtitle, "subtitle"),
                   kfield::integer(&NotificationsHead::unread, "unread")};
    NotificationsPage page;
    NotificationsHead &head = page.head;
    kfield::fill(answer, kHeadFields, head);
    head.tabs = choicesOf(answer, "tabs", "key");
    head.types = choicesOf(answer, "types", "value");
    head.sorts = choicesOf(answer, "sorts", "value");
    if (const kjson::Object *labels = kjson::obj(kjson::at(answer, "labels"))) {
        // The set of labels is not fixed here: each member of the map is kept under its own key,
        // to be looked up later by label().
        for (const auto &entry : *labels)
            head.labels.insert(kjson::qstr(entry.key()), kjson::str(&entry.value()));
    }
    page.hasMore = kjson::isTrue(kjson::at(answer, "has_more"));
    return page;
}

} // namespace area::home
