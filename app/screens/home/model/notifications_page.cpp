#include "screens/home/model/notifications_page.h"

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
