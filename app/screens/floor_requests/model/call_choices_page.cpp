/*
 * Turns the server's JSON answer into the messages, sources and targets of the plain call screen.
 * The page reader hands both pair lists to one shared routine and builds targets through their own
 * reader; either way an array or an object is accepted. A member of another shape leaves its list
 * empty instead of stopping the load.
 */
#include "screens/floor_requests/model/call_choices_page.h"
#include "core/json_fields.h"

#include <initializer_list>
#include <optional>
#include <string_view>

namespace area::floor_requests {

namespace call_choices_page {

/// The first of `keys` that the object holds (as text), or none.
std::optional<QString> firstOf(const kjson::Object &object,
                               std::initializer_list<std::string_view> keys)
{
    // A null member is passed over, so {"label": null, "name": "Hall"} gives "Hall"; a member
    // holding an empty text counts as found and ends the search.
    for (std::string_view key : keys) {
        if (const kjson::Value *value = kjson::at(object, key); value && !value->is_null())
            return kjson::str(value);
    }
    return std::nullopt;
}

} // namespace call_choices_page

QList<DadiCallPair> dadiCallPairs(const kjson::Value *value)
{
    QList<DadiCallPair> pairs;
    if (!value)
        return pairs;
    if (value->is_object()) {
        for (const auto &entry : value->as_object()) {
            const QString key = kjson::qstr(entry.key());
            QString label;
            // {"a": "Oil"} and {"a": {"name": "Oil"}} both give the pair a/Oil, while {"a": {}}
            // has no text and shows its key.
            if (entry.value().is_object())
                label = call_choices_page::firstOf(entry.value().as_object(), {"label", "name"})
                            .value_or(key);
            else
                label = kjson::str(&entry.value());
            pairs.append({key, label});
        }
    } else if (value->is_array()) {
        for (const kjson::Value &item : value->as_array()) {
            if (item.is_object()) {
                const kjson::Object &object = item.as_object();
                // An item with none of the three key members is still appended, with an empty key
                // that then also serves as the fallback label.
                const QString key =
                    call_choices_page::firstOf(object, {"value", "key", "id"}).value_or(QString());
                pairs.append(
                    {key, call_choices_page::firstOf(object, {"label", "name"}).value_or(key)});
            } else {
                const QString text = kjson::str(&item);
                pairs.append({text, text});
            }
        }
    }
    return pairs;
}

DadiCallTarget DadiCallTarget::fromJson(const kjson::Object &target)
{
    static constexpr auto kFields = std::tuple{kfield::text(&DadiCallTarget::id, "id"),
                                               kfield::text(&DadiCallTarget::type, "type"),
                                               kfield::text(&DadiCallTarget::kind, "kind")};
    DadiCallTarget out = kfield::read<DadiCallTarget>(target, kFields);
    out.label = call_choices_page::firstOf(target, {"label", "name", "id"}).value_or(QString());
    // The test is for presence, not content: "type": null is sent as the empty text, and only a
    // missing member becomes "user". `type` itself stays as read, since same() compares it.
    out.sentType = kjson::at(target, "type") ? out.type : QStringLiteral("user");
    return out;
}

DadiCallChoicesPage DadiCallChoicesPage::fromJson(const kjson::Object &answer)
{
    DadiCallChoicesPage page;
    page.messages = dadiCallPairs(kjson::at(answer, "messages"));
    page.sources = dadiCallPairs(kjson::at(answer, "sources"));
    const kjson::Value *targets = kjson::at(answer, "targets");
    if (targets && targets->is_array()) {
        page.targets.append(kfield::listOf<DadiCallTarget>(targets));
    } else if (targets && targets->is_object()) {
        // The map's own keys are dropped; a target is known by the `id` inside its value.
        for (const auto &entry : targets->as_object()) {
            if (entry.value().is_object())
                page.targets.append(DadiCallTarget::fromJson(entry.value().as_object()));
        }
    }
    page.csrf = kjson::str(answer, "csrf");
    page.sourcePath = kjson::str(answer, "source_path_default");
    return page;
}

} // namespace area::floor_requests
