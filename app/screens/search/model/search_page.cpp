/*
 * Turns the decoded answer of a search into value types the screen can show. fromJson() works from
 * tables that pair struct members with JSON names, fills the texts first and then appends the
 * groups with their hits in the order received. A wrong outer shape throws, so a caller gets a
 * complete page or none.
 */
#include "screens/search/model/search_page.h"
#include "core/json_fields.h"

#include "core/json_shape.h"

int SearchPage::total() const
{
    int n = 0;
    for (const SearchGroup &group : groups)
        n += int(group.items.size());
    return n;
}

SearchPage SearchPage::fromJson(const kjson::Object &answer)
{
    // Each table ties a member to its name in the JSON; a new field needs a member and a row here.
    static constexpr auto kTextFields = std::tuple{kfield::text(&SearchTexts::title, "title"),
                                                   kfield::text(&SearchTexts::subtitle, "subtitle"),
                                                   kfield::text(&SearchTexts::results, "results"),
                                                   kfield::text(&SearchTexts::modules, "modules"),
                                                   kfield::text(&SearchTexts::scope, "scope"),
                                                   kfield::text(&SearchTexts::all, "all"),
                                                   kfield::text(&SearchTexts::empty, "empty")};
    static constexpr auto kGroupFields = std::tuple{kfield::text(&SearchGroup::key, "key"),
                                                    kfield::text(&SearchGroup::label, "label"),
                                                    kfield::text(&SearchGroup::icon, "icon")};
    static constexpr auto kHitFields = std::tuple{
        kfield::integer(&SearchHit::id, "id"),    kfield::text(&SearchHit::title, "title"),
        kfield::text(&SearchHit::scope, "scope"), kfield::text(&SearchHit::subtitle, "subtitle"),
        kfield::text(&SearchHit::route, "route"), kfield::text(&SearchHit::webUrl, "web_url"),
        kfield::map(&SearchHit::args, "args")};
    SearchPage page;
    const kjson::Object labels = kjson::shapeMap(answer, "labels");
    // An empty map or no "labels" leaves this false, even if groups came; the screen then asks for
    // the texts again on a short query.
    page.texts.sent = !labels.empty();
    kfield::fill(labels, kTextFields, page.texts);
    if (const kjson::Value *value = kjson::at(answer, "groups"); value && !value->is_null()) {
        const kjson::Array *list = kjson::arr(value);
        if (!list)
            throw KShapeError("search: groups is not a list");
        for (const kjson::Value &entry : *list) {
            const kjson::Object *group = kjson::obj(&entry);
            if (!group)
                throw KShapeError("search: a group is not an object");
            SearchGroup out = kfield::read<SearchGroup>(*group, kGroupFields);
            // The hits are not in kGroupFields, so they are read on their own after the group's
            // texts.
            out.items = kfield::readList<SearchHit>(kjson::at(*group, "items"), kHitFields);
            page.groups.append(std::move(out));
        }
    }
    return page;
}
