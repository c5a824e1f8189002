/*
 * Builds plain value types from the JSON of the boot, feed and note answers. The page readers pass
 * nested maps to the smaller types, and a part of the wrong shape becomes empty or none while the
 * rest is still read. Optionals carry the difference between a part that was unusable and one that
 * was there but empty.
 */
#include "kits/tv_ai/model/galaxy_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "core/json_shape.h"

namespace aigalaxy {

GalaxyField GalaxyField::of(const kjson::Object &object, std::string_view key)
{
    const kjson::Value *value = kjson::at(object, key);
    // Absent and null both give no value, which form() shows as "null"; an empty text that is
    // there stays "" in both forms.
    if (!kjson::has(value))
        return {};
    return {kjson::textOrJson(value)};
}

GalaxyVault GalaxyVault::fromJson(const kjson::Object &vault)
{
    GalaxyVault out;
    for (const auto &entry : vault) {
        if (!entry.value().is_null())
            out.texts.insert(kjson::qstr(entry.key()), kjson::textOrJson(&entry.value()));
    }
    out.countKey = kjson::str(vault, "key");
    return out;
}

GalaxyToday GalaxyToday::fromJson(const kjson::Value *today)
{
    GalaxyToday out;
    const kjson::Object *map = kjson::obj(today);
    if (!map)
        return out;
    out.total = kjson::number(*map, "total");
    for (const auto &entry : kjson::mapRef(*map, "by_vault"))
        out.byVault.insert(kjson::qstr(entry.key()), kjson::integer(&entry.value()));
    return out;
}

GalaxyBootPage GalaxyBootPage::fromJson(const kjson::Object &answer)
{
    GalaxyBootPage out;
    out.vaults.append(kfield::listOf<GalaxyVault>(kjson::at(answer, "vaults")));
    out.today = GalaxyToday::fromJson(kjson::at(answer, "today"));
    // Counts the entries without looking into them; anything but a list leaves the count at 0.
    if (const kjson::Array *links = kjson::arr(kjson::at(answer, "links")))
        out.linkCount = int(links->size());
    return out;
}

GalaxyEvent GalaxyEvent::fromJson(const kjson::Object &event)
{
    return {GalaxyField::of(event, "at"), GalaxyField::of(event, "note"),
            GalaxyField::of(event, "kind"), GalaxyField::of(event, "vault"),
            GalaxyField::of(event, "title")};
}

GalaxyFeedPage GalaxyFeedPage::fromJson(const kjson::Object &answer)
{
    GalaxyFeedPage out;
    out.now = kjson::str(answer, "now");
    // An empty list sets `events` to a list of none, which differs from the unset value left when
    // there is no list.
    if (const std::optional<QList<kjson::Object>> events = kjson::objectList(answer, "events")) {
        QList<GalaxyEvent> list;
        list.reserve(events->size());
        for (const kjson::Object &event : *events)
            list.append(GalaxyEvent::fromJson(event));
        out.events = std::move(list);
    }
    // Tested here because GalaxyToday::fromJson() returns empty counts for a non-map, which would
    // look like a real day without learning.
    if (kjson::obj(kjson::at(answer, "today")))
        out.today = GalaxyToday::fromJson(kjson::at(answer, "today"));
    return out;
}

// Three outcomes: a missing or null `note` gives an empty note, a map gives its fields, and
// anything else, such as the number 5, gives none.
std::optional<GalaxyNote> GalaxyNote::fromAnswer(const kjson::Object &answer)
{
    const kjson::Value *note = kjson::at(answer, "note");
    if (!kjson::has(note))
        return GalaxyNote();
    const kjson::Object *map = kjson::obj(note);
    if (!map)
        return std::nullopt;
    return fromJson(*map);
}

GalaxyNote GalaxyNote::fromJson(const kjson::Object &note)
{
    // Pairs each text member with its JSON key; a further plain text field needs only a line here
    // and its member.
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&GalaxyNote::id, "id"),
                   kfield::anyText(&GalaxyNote::learnedBy, "learned_by"),
                   kfield::anyText(&GalaxyNote::created, "created"),
                   kfield::anyText(&GalaxyNote::updated, "updated"),
                   kfield::anyText(&GalaxyNote::snippet, "snippet")};
    GalaxyNote out = kfield::read<GalaxyNote>(note, kFields);
    out.links = kjson::number(note, "links").value_or(0);
    const kjson::Array *sources = kjson::arr(kjson::at(note, "sources"));
    // Says only that the list has entries. For a first entry that is no map, as in [5], it is true
    // while the label stays empty.
    out.hasSources = sources && !sources->empty();
    if (out.hasSources) {
        if (const kjson::Object *first = kjson::obj(&sources->front()))
            out.firstSource = kjson::textOrJson(*first, "label");
    }
    return out;
}

} // namespace aigalaxy
