/*
 * Reads the two answers behind the help call: the options with their captions, reasons and token,
 * and a caller's catalog of people and places. Both page readers copy what they need into value
 * types, and the catalog uses shared helpers for persons and sources. Those helpers also build the
 * text a search looks in, so it is fixed when the answer is read.
 */
#include "screens/floor_requests/model/call_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <QStringList>

#include <initializer_list>
#include <string_view>

namespace area::floor_requests {

namespace call_page {

/// The members `keys` of `entry` as `str`, joined by blanks.
QString joined(const kjson::Object &entry, std::initializer_list<std::string_view> keys)
{
    // A missing member still adds an empty part, so the name "Ana" and the department "Press"
    // without a romaji name are joined by two blanks.
    QStringList parts;
    for (std::string_view key : keys)
        parts.append(kjson::str(entry, key));
    return parts.join(QLatin1Char(' '));
}

// The searched members are passed in because the lists differ: a department is found by its name
// alone, a requester by three members. `id` is read twice, once as a number and once as text.
EcaPerson person(const kjson::Object &entry, std::initializer_list<std::string_view> searched)
{
    static constexpr auto kEcaPersonFields = std::tuple{
        kfield::integer(&EcaPerson::id, "id"), kfield::text(&EcaPerson::idText, "id"),
        kfield::text(&EcaPerson::name, "name"), kfield::text(&EcaPerson::photoUrl, "photo_url"),
        kfield::text(&EcaPerson::departmentName, "department_name")};
    EcaPerson out = kfield::read<EcaPerson>(entry, kEcaPersonFields);
    out.searchText = joined(entry, searched);
    return out;
}

EcaSource source(const kjson::Object &entry)
{
    static constexpr auto kEcaSourceFields =
        std::tuple{kfield::text(&EcaSource::key, "key"),
                   kfield::text(&EcaSource::kind, "kind"),
                   kfield::text(&EcaSource::label, "label"),
                   kfield::text(&EcaSource::fullLabel, "full_label"),
                   kfield::text(&EcaSource::placeKey, "place_key"),
                   kfield::text(&EcaSource::placeLabel, "place_label"),
                   kfield::text(&EcaSource::code, "code"),
                   kfield::text(&EcaSource::icon, "icon"),
                   kfield::text(&EcaSource::photoUrl, "photo_url"),
                   kfield::text(&EcaSource::soft, "soft")};
    EcaSource out = kfield::read<EcaSource>(entry, kEcaSourceFields);
    // Presence is kept apart from the text because "kind": null and a missing `kind` both read as
    // "", yet cardKind() replaces only the missing one by "screen".
    out.hasKind = kjson::at(entry, "kind") != nullptr;
    out.color = kjson::str(entry, "color");
    out.hasColor = kjson::at(entry, "color") != nullptr;
    out.searchText = joined(entry, {"label", "place_label", "code", "full_label"});
    return out;
}

} // namespace call_page

EcaOptionsPage EcaOptionsPage::fromJson(const kjson::Object &answer)
{
    EcaOptionsPage page;
    const kjson::Object widget = kjson::object(answer, "widget");
    page.strings = kjson::textMap(kjson::at(widget, "strings"));
    // The mere presence of `messageTags` decides: an empty list there gives no reasons, even when
    // `messages` has some.
    const kjson::Value *reasons = kjson::at(widget, "messageTags")
                                      ? kjson::at(widget, "messageTags")
                                      : kjson::at(answer, "messages");
    for (const kjson::Object &reason : kjson::objects(reasons))
        page.messages.append(
            {kjson::str(reason, "key"), kjson::str(reason, "label"), kjson::str(reason, "icon")});
    page.csrf = kjson::str(answer, "csrf");
    // A null `sourcePath` reads as ""; the default path stands in only for a missing member.
    const kjson::Value *path = kjson::at(widget, "sourcePath");
    page.sourcePath = path ? kjson::str(path) : QStringLiteral("/dadi.php");
    page.loggedUserId = kjson::integer(widget, "loggedUserId");
    return page;
}

// `ok` is not looked at here, so the caller must have accepted the answer before.
EcaCatalogPage EcaCatalogPage::fromJson(const kjson::Object &answer)
{
    EcaCatalogPage page;
    for (const kjson::Object &entry : kjson::objects(answer, "requesters"))
        page.requesters.append(
            call_page::person(entry, {"name", "name_romaji", "department_name"}));
    page.defaultRequesterId = kjson::integer(answer, "default_requester_id");
    for (const kjson::Object &entry : kjson::objects(answer, "sources"))
        page.sources.append(call_page::source(entry));
    page.defaultSourceKey = kjson::str(answer, "default_source_key");
    for (const kjson::Object &entry : kjson::objects(answer, "suggested"))
        page.suggested.append({kjson::str(entry, "key"), kjson::str(entry, "reason")});
    const kjson::Object targets = kjson::object(answer, "targets");
    // `boss` stays unset unless the member is a map, and hasTargets() relies on that: an unset
    // boss and two empty lists mean there is no one to call.
    if (const kjson::Object *boss = kjson::obj(kjson::at(targets, "boss")))
        page.boss = call_page::person(*boss, {"name", "name_romaji"});
    for (const kjson::Object &entry : kjson::objects(targets, "departments"))
        page.departments.append(call_page::person(entry, {"name"}));
    for (const kjson::Object &entry : kjson::objects(targets, "people"))
        page.people.append(call_page::person(entry, {"name", "name_romaji", "department_name"}));
    return page;
}

} // namespace area::floor_requests
