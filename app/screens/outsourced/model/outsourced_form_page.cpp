#include "screens/outsourced/model/outsourced_form_page.h"

#include "core/json_read.h"

QString OutsourcedFormPage::t(const QString &key) const
{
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
    page.identity.linkedUser = kjson::has(identity, "linked_user");
    page.tabs = kjson::objects(answer, "tabs");
    page.hidden = kjson::object(answer, "hidden");
    for (const auto &member : kjson::object(answer, "can"))
        page.rights.insert(kjson::qstr(member.key()), kjson::flag(&member.value()));
    for (const auto &member : kjson::object(answer, "web"))
        page.web.insert(kjson::qstr(member.key()), kjson::str(&member.value()));
    page.texts = kjson::Labels::fromJson(kjson::at(answer, "t")).entries;
    return page;
}
