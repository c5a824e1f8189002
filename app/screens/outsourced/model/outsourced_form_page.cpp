/*
 * Turns the server's description of a worker's form into value types, from the top down: the page
 * reads its tabs, a tab its fields, a field its options, files and suggestions. Flat members go
 * through constant tables that pair a member with its JSON key; nested lists, and members that
 * need a rule, are filled in by hand afterwards.
 */
#include "screens/outsourced/model/outsourced_form_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

QString OutsourcedField::optionLabel(const QString &value) const
{
    for (const OutsourcedOption &option : options)
        if (option.value == value)
            return option.label;
    return value;
}

OutsourcedField OutsourcedField::fromJson(const kjson::Object &field)
{
    // The closed set of field kinds. A kind the server adds has to be added here as well, or it is
    // turned into "text" before the form sees it.
    static const QStringList known{"text",     "number", "email",  "tel",    "password",
                                   "textarea", "select", "radios", "checks", "check",
                                   "date",     "time",   "file"};
    static constexpr auto kFields =
        std::tuple{kfield::text(&OutsourcedField::name, "name"),
                   kfield::text(&OutsourcedField::label, "label"),
                   kfield::text(&OutsourcedField::pp, "pp"),
                   kfield::text(&OutsourcedField::section, "section"),
                   kfield::text(&OutsourcedField::sectionSub, "section_sub"),
                   kfield::text(&OutsourcedField::group, "group"),
                   kfield::text(&OutsourcedField::help, "help"),
                   kfield::text(&OutsourcedField::placeholder, "placeholder"),
                   kfield::text(&OutsourcedField::inputMode, "inputmode"),
                   kfield::text(&OutsourcedField::onValue, "on_value"),
                   kfield::flag(&OutsourcedField::readonly, "readonly")};
    // The table read creates the object, so it comes before the lines that fill the kind, the
    // lists and the value.
    OutsourcedField out = kfield::read<OutsourcedField>(field, kFields);
    const QString kind = kjson::str(field, "kind");
    // A kind of "color" becomes "text", and so does a missing one, which reads as an empty string.
    out.kind = known.contains(kind) ? kind : QStringLiteral("text");
    for (const kjson::Object &option : kjson::objects(field, "options"))
        out.options.append({kjson::str(option, "value"), kjson::str(option, "label")});
    for (const kjson::Object &file : kjson::objects(field, "files"))
        out.files.append({kjson::str(file, "url"), kjson::str(file, "name")});
    // Suggestions are plain values instead of maps, hence the walk over the raw array.
    if (const kjson::Array *suggestions = kjson::arr(kjson::at(field, "suggestions")))
        for (const kjson::Value &suggestion : *suggestions)
            out.suggestions.append(kjson::str(&suggestion));
    const kjson::Value *value = kjson::at(field, "value");
    out.value = kjson::str(value);
    // The pointer is tested first because the member may be missing. ["a", "b"] sets `isList` and
    // gives two `values`; an empty array sets `isList` too, so a list with nothing chosen stays
    // distinct from a text.
    if (value && value->is_array()) {
        out.isList = true;
        for (const kjson::Value &element : value->as_array())
            out.values.append(kjson::str(&element));
    }
    return out;
}

OutsourcedTab OutsourcedTab::fromJson(const kjson::Object &tab)
{
    static constexpr auto kFields = std::tuple{kfield::text(&OutsourcedTab::id, "id"),
                                               kfield::text(&OutsourcedTab::label, "label"),
                                               kfield::text(&OutsourcedTab::webUrl, "web_url"),
                                               kfield::flag(&OutsourcedTab::panel, "panel")};
    OutsourcedTab out = kfield::read<OutsourcedTab>(tab, kFields);
    // Fields carry nested lists and a kind rule of their own, so they are read apart from the flat
    // table.
    out.fields.append(kfield::listOf<OutsourcedField>(kjson::at(tab, "fields")));
    return out;
}

OutsourcedActionAnswer OutsourcedActionAnswer::fromJson(const kjson::Object &answer)
{
    // Filled by position: the order must stay that of the struct, message first and id second.
    return {kjson::str(answer, "message"), kjson::integer(answer, "id")};
}

QString OutsourcedFormPage::t(const QString &key) const
{
    // QHash::value gives an empty string for an unknown key, so a missing text and an empty one
    // both show the key.
    const QString text = texts.value(key);
    return text.isEmpty() ? key : text;
}

OutsourcedFormPage OutsourcedFormPage::fromJson(const kjson::Object &answer)
{
    OutsourcedFormPage page;
    const kjson::Object identity = kjson::object(answer, "identity");
    page.identity.name = kjson::str(identity, "name");
    page.identity.employmentType = kjson::str(identity, "employment_type");
    page.identity.employeeCode = kjson::str(identity, "employee_code");
    page.identity.photo = kjson::str(identity, "photo");
    page.identity.qrPayload = kjson::str(identity, "qr_payload");
    // Just the presence of the account is kept, nothing of the account itself.
    page.identity.linkedUser = kjson::has(identity, "linked_user");
    page.tabs.append(kfield::listOf<OutsourcedTab>(kjson::at(answer, "tabs")));
    page.hidden = kjson::object(answer, "hidden");
    // The names are taken as they come, so a new right needs no change here. One the answer leaves
    // out has no entry, and a lookup with QHash::value then gives false.
    for (const auto &member : kjson::object(answer, "can"))
        page.rights.insert(kjson::qstr(member.key()), kjson::flag(&member.value()));
    for (const auto &member : kjson::object(answer, "web"))
        page.web.insert(kjson::qstr(member.key()), kjson::str(&member.value()));
    page.texts = kjson::Labels::fromJson(kjson::at(answer, "t")).entries;
    return page;
}
