#include "screens/office_workflows/model/office_request_page.h"

namespace office_request_page {

/// The maps of a list member; none when the member is missing or no list.
QList<kjson::Object> listOf(const kjson::Object &object, std::string_view key)
{
    const kjson::Value *value = kjson::at(object, key);
    return value && value->is_array() ? kjson::objects(value) : QList<kjson::Object>();
}

} // namespace office_request_page

std::optional<QString> OfficeRequestField::optionCaption(const QString &key) const
{
    for (const auto &[option, caption] : options)
        if (option == key)
            return caption;
    return std::nullopt;
}

OfficeRequestField OfficeRequestField::fromJson(const kjson::Object &field)
{
    OfficeRequestField out;
    out.name = kjson::str(field, "name");
    out.type = kjson::str(field, "type");
    out.label = kjson::str(field, "label");
    out.required = kjson::isTrue(field, "required");
    for (const auto &option : kjson::object(field, "options"))
        out.options.append({kjson::qstr(option.key()), kjson::str(&option.value())});
    const kjson::Value *value = kjson::at(field, "value");
    out.value = value ? *value : kjson::Value(kjson::jstr(QString()));
    return out;
}

OfficeRequestPage OfficeRequestPage::fromJson(const kjson::Object &answer)
{
    OfficeRequestPage page;
    page.title = kjson::str(answer, "title");
    page.eyebrow = kjson::str(answer, "eyebrow");
    page.subtitle = kjson::str(answer, "subtitle");
    page.logo = kjson::str(answer, "logo").trimmed();
    page.accent = kjson::str(answer, "accent");
    if (const std::optional<double> width = kjson::number(answer, "max_width");
        width && *width > 0 && *width < 100000)
        page.maxWidth = int(*width);
    page.serverDate = kjson::str(answer, "server_date");
    page.successTitle = kjson::str(answer, "success_title");
    page.successBody = kjson::str(answer, "success_body");
    page.reference = kjson::str(answer, "reference");
    page.again = kjson::str(answer, "again");
    for (const kjson::Object &section : office_request_page::listOf(answer, "sections")) {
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
