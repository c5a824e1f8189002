/*
 * Builds the model of a request form from the server's answer. The page's plain texts are read
 * through a table, then its sections are walked and each field map is handed to
 * `OfficeRequestField::fromJson`. `listOf` guards both levels, so a malformed list yields an empty
 * form or step instead of a failed load.
 */
#include "screens/office_workflows/model/office_request_page.h"
#include "core/json_fields.h"

namespace office_request_page {

/// The maps of a list member; none when the member is missing or no list.
QList<kjson::Object> listOf(const kjson::Object &object, std::string_view key)
{
    const kjson::Value *value = kjson::at(object, key);
    // The list test comes before the reading, so a map or a text under `key` ends as an empty
    // list.
    return value && value->is_array() ? kjson::objects(value) : QList<kjson::Object>();
}

} // namespace office_request_page

std::optional<QString> OfficeRequestField::optionCaption(const QString &key) const
{
    // Options are scanned in their stored order. The empty optional sets an unknown option apart
    // from one whose caption is "".
    for (const auto &[option, caption] : options)
        if (option == key)
            return caption;
    return std::nullopt;
}

OfficeRequestField OfficeRequestField::fromJson(const kjson::Object &field)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&OfficeRequestField::name, "name"),
                   kfield::text(&OfficeRequestField::type, "type"),
                   kfield::text(&OfficeRequestField::label, "label"),
                   kfield::isTrue(&OfficeRequestField::required, "required")};
    OfficeRequestField out = kfield::read<OfficeRequestField>(field, kFields);
    // The map's key becomes the first of the pair and its text the second: {"a": "Yes"} gives
    // ("a", "Yes"), and `optionCaption` compares with the first.
    for (const auto &option : kjson::object(field, "options"))
        out.options.append({kjson::qstr(option.key()), kjson::str(&option.value())});
    // Only a missing `value` turns into ""; an explicit null is kept as null.
    const kjson::Value *value = kjson::at(field, "value");
    out.value = value ? *value : kjson::Value(kjson::jstr(QString()));
    return out;
}

OfficeRequestPage OfficeRequestPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&OfficeRequestPage::title, "title"),
                   kfield::text(&OfficeRequestPage::eyebrow, "eyebrow"),
                   kfield::text(&OfficeRequestPage::subtitle, "subtitle"),
                   kfield::text(&OfficeRequestPage::accent, "accent"),
                   kfield::text(&OfficeRequestPage::serverDate, "server_date"),
                   kfield::text(&OfficeRequestPage::successTitle, "success_title"),
                   kfield::text(&OfficeRequestPage::successBody, "success_body"),
                   kfield::text(&OfficeRequestPage::reference, "reference"),
                   kfield::text(&OfficeRequestPage::again, "again")};
    OfficeRequestPage page = kfield::read<OfficeRequestPage>(answer, kFields);
    page.logo = kjson::str(answer, "logo").trimmed();
    // The range is checked before the cast, so the number fits an int. 720.9 is stored as 720,
    // while 0 and 100000 leave `maxWidth` unset.
    if (const std::optional<double> width = kjson::number(answer, "max_width");
        width && *width > 0 && *width < 100000)
        page.maxWidth = int(*width);
    for (const kjson::Object &section : office_request_page::listOf(answer, "sections")) {
        // A new step for each section, since it is moved into the page at the end of the pass.
        OfficeRequestSection step;
        step.title = kjson::str(section, "title");
        step.review = kjson::isTrue(section, "review");
        for (const kjson::Object &field : office_request_page::listOf(section, "fields"))
            step.fields.append(OfficeRequestField::fromJson(field));
        page.sections.append(std::move(step));
    }
    page.copy = kjson::Labels::fromJson(kjson::at(answer, "copy"));
    return page;
}

OfficeRequestSent OfficeRequestSent::fromJson(const kjson::Object &answer)
{
    return {kjson::str(answer, "id")};
}
