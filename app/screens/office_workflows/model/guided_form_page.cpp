#include "screens/office_workflows/model/guided_form_page.h"

GuidedFormPage GuidedFormPage::fromJson(const kjson::Object &answer)
{
    GuidedFormPage page;
    page.title = kjson::str(answer, "title");
    page.subtitle = kjson::str(answer, "subtitle");
    page.protocol = kjson::str(answer, "protocol");
    page.color = kjson::str(answer, "color");
    const kjson::Value *canEdit = kjson::at(answer, "can_edit");
    page.editable = !(canEdit && canEdit->is_bool() && !canEdit->get_bool());
    const kjson::Value *nonce = kjson::at(answer, "form_nonce");
    if (nonce && !nonce->is_null())
        page.formNonce = kjson::str(nonce);
    for (const auto &entry : kjson::object(answer, "labels"))
        if (entry.value().is_string() && !entry.value().get_string().empty())
            page.labels.insert(kjson::qstr(entry.key()), kjson::str(&entry.value()));
    page.form = answer;
    return page;
}
