#include "screens/organisation/model/masters_page.h"

#include "core/json_read.h"

MastersEntry MastersEntry::fromJson(const kjson::Object &card)
{
    MastersEntry entry;
    entry.icon = kjson::str(card, "icon");
    entry.title = kjson::str(card, "title");
    entry.description = kjson::str(card, "description");
    entry.count = kjson::textOr(kjson::at(card, "count"), QStringLiteral("0"));
    entry.countLabel = kjson::str(card, "count_label");
    entry.url = kjson::str(card, "url");
    entry.native = masters::isNativeRoute(kjson::str(card, "route"));
    entry.to = masters::destination(card, entry.title);
    return entry;
}

MastersPage MastersPage::fromJson(const kjson::Object &answer)
{
    MastersPage page;
    page.title = kjson::str(answer, "title");
    page.subtitle = kjson::str(answer, "subtitle");
    page.webUrl = kjson::str(answer, "web_url");
    for (const kjson::Object &metric : kjson::objects(kjson::at(answer, "metrics")))
        page.metrics.append({kjson::str(metric, "label"), kjson::has(metric, "value")
                                                              ? kjson::textOrJson(metric, "value")
                                                              : QStringLiteral("0")});
    for (const kjson::Object &action : kjson::objects(kjson::at(answer, "actions"))) {
        const QString label = kjson::str(action, "label");
        page.actions.append(
            {label, kjson::str(action, "icon"), masters::destination(action, label)});
    }
    for (const kjson::Object &card : kjson::objects(kjson::at(answer, "cards")))
        page.cards.append(MastersEntry::fromJson(card));
    return page;
}
