/*
 * Reads the master data index's JSON answer into the values its screen draws.
 * `MastersPage::fromJson` takes the page's plain texts through a field table, then builds the
 * metrics, the quick actions and the cards one after another. Cards and actions both get where
 * they lead from `masters::destination`, so an empty route is treated alike in both.
 */
#include "screens/organisation/model/masters_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

MastersEntry MastersEntry::fromJson(const kjson::Object &card)
{
    static constexpr auto kFields = std::tuple{
        kfield::text(&MastersEntry::icon, "icon"), kfield::text(&MastersEntry::title, "title"),
        kfield::text(&MastersEntry::description, "description"),
        kfield::text(&MastersEntry::countLabel, "count_label")};
    MastersEntry entry = kfield::read<MastersEntry>(card, kFields);
    entry.count = kjson::textOr(kjson::at(card, "count"), QStringLiteral("0"));
    entry.url = kjson::str(card, "url");
    // Judged on the route as sent, while `to` below has an empty route already replaced. The two
    // still agree: a card without a route gets `native` false and `to.route` "web".
    entry.native = masters::isNativeRoute(kjson::str(card, "route"));
    // Needs the table read above to have run, since the title it filled becomes the destination's
    // label.
    entry.to = masters::destination(card, entry.title);
    return entry;
}

MastersPage MastersPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{kfield::text(&MastersPage::title, "title"),
                                               kfield::text(&MastersPage::subtitle, "subtitle"),
                                               kfield::text(&MastersPage::webUrl, "web_url")};
    MastersPage page = kfield::read<MastersPage>(answer, kFields);
    // The presence check picks the fallback: a metric without a usable value shows "0", while a
    // list or map is still shown, as JSON.
    for (const kjson::Object &metric : kjson::objects(kjson::at(answer, "metrics")))
        page.metrics.append({kjson::str(metric, "label"), kjson::has(metric, "value")
                                                              ? kjson::textOrJson(metric, "value")
                                                              : QStringLiteral("0")});
    for (const kjson::Object &action : kjson::objects(kjson::at(answer, "actions"))) {
        const QString label = kjson::str(action, "label");
        page.actions.append(
            {label, kjson::str(action, "icon"), masters::destination(action, label)});
    }
    page.cards.append(kfield::listOf<MastersEntry>(kjson::at(answer, "cards")));
    return page;
}
