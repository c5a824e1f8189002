#include "screens/organisation/model/masters_page.h"

namespace {

/// A member that is missing or null reads as "0"; `text` reads any other.
template <typename Read>
QString orZero(const kjson::Object &holder, const char *key, Read text)
{
    const kjson::Value *value = kjson::at(holder, key);
    return value && !value->is_null() ? text(value) : QStringLiteral("0");
}

} // namespace

MastersEntry MastersEntry::fromJson(const kjson::Object &card)
{
    MastersEntry entry;
    entry.icon = kjson::str(card, "icon");
    entry.title = kjson::str(card, "title");
    entry.description = kjson::str(card, "description");
    entry.count = orZero(card, "count", [](const kjson::Value *v) { return kjson::str(v); });
    entry.countLabel = kjson::str(card, "count_label");
    entry.url = kjson::str(card, "url");
    entry.native = masters::isNative(card);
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
        page.metrics.append(
            {kjson::str(metric, "label"),
             orZero(metric, "value", [](const kjson::Value *v) { return kjson::textOrJson(v); })});
    for (const kjson::Object &action : kjson::objects(kjson::at(answer, "actions"))) {
        const QString label = kjson::str(action, "label");
        page.actions.append(
            {label, kjson::str(action, "icon"), masters::destination(action, label)});
    }
    for (const kjson::Object &card : kjson::objects(kjson::at(answer, "cards")))
        page.cards.append(MastersEntry::fromJson(card));
    return page;
}
