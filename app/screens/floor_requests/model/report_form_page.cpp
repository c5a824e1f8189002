/*
 * Reads the report form's description, the answer to a filed report and the assistant's answer
 * into plain values. Members that are missing fall back to empty texts or fixed ids, so callers
 * check fields instead of catching errors.
 */
#include "screens/floor_requests/model/report_form_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "ui/theme/tone_map.h"

namespace area::floor_requests {

const ReportFormType *ReportFormPage::type(QStringView key) const
{
    // The first match wins when keys repeat. The pointer leads into `types` and is valid only
    // while that list is unchanged.
    for (const ReportFormType &entry : types) {
        if (entry.key == key)
            return &entry;
    }
    return nullptr;
}

ReportFormPage ReportFormPage::fromJson(const kjson::Object &answer)
{
    ReportFormPage page;
    page.labels = kjson::textMap(kjson::at(answer, "labels"));
    for (const kjson::Object &entry : kjson::objects(answer, "types")) {
        static constexpr auto kReportFormTypeFields = std::tuple{
            kfield::text(&ReportFormType::key, "key"), kfield::text(&ReportFormType::icon, "icon"),
            kfield::text(&ReportFormType::title, "title"),
            kfield::text(&ReportFormType::desc, "desc")};
        ReportFormType type = kfield::read<ReportFormType>(entry, kReportFormTypeFields);
        // Set whenever the member is present, so an empty label stays distinct from none.
        if (const kjson::Value *label = kjson::at(entry, "description_label"))
            type.descriptionLabel = kjson::str(label);
        type.descriptionPlaceholder = kjson::str(entry, "description_placeholder");
        type.help = kjson::str(entry, "help");
        page.types.append(std::move(type));
    }
    for (const kjson::Object &entry : kjson::objects(answer, "departments"))
        page.departments.append({kjson::integer(entry, "id"), kjson::str(entry, "name")});
    page.defaultDepartmentId = kjson::integer(answer, "default_department_id");
    page.today = kjson::str(answer, "today");
    return page;
}

ReportSubmitAnswer ReportSubmitAnswer::fromJson(const kjson::Object &answer)
{
    ReportSubmitAnswer read;
    // Either flag suffices, but only as a literal true; 1 or "true" does not count.
    read.taken = kjson::isTrue(kjson::at(answer, "ok")) ||
                 kjson::isTrue(kjson::at(answer, kToneKey(KToneKind::Success)));
    const qint64 id = kjson::integer(answer, "report_id");
    // An id of 7 stays 7, while 0, negative or unreadable ones become -1. This does not depend on
    // `taken`.
    read.reportId = id < 1 ? -1 : id;
    read.message = kjson::str(answer, "message");
    return read;
}

PellixAnswer PellixAnswer::fromJson(const kjson::Object &answer)
{
    // The values follow the struct's field order; swapping its two texts there would swap them
    // here without a compile error.
    return {kjson::integer(answer, "chat_id"), kjson::str(answer, "content"),
            kjson::str(answer, "state")};
}

} // namespace area::floor_requests
