/*
 * Reads the report form's answer into value records and looks texts and types up in them.
 * ReportComposePage::fromJson drives the load: it builds the type and department records from
 * their lists, then takes the default department, the day and the labels. It fills a local page,
 * so a thrown KShapeError leaves the caller nothing half read. ReportPellixAction is read on its
 * own and takes no part in that load.
 */
#include "screens/reports/model/report_compose_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "core/json_shape.h"

ReportComposeType ReportComposeType::fromJson(const kjson::Object &type)
{
    static constexpr auto kFields = std::tuple{
        kfield::text(&ReportComposeType::key, "key"),
        kfield::text(&ReportComposeType::icon, "icon"),
        kfield::text(&ReportComposeType::title, "title"),
        kfield::text(&ReportComposeType::desc, "desc"),
        kfield::text(&ReportComposeType::help, "help"),
        kfield::text(&ReportComposeType::descriptionLabel, "description_label"),
        kfield::text(&ReportComposeType::descriptionPlaceholder, "description_placeholder")};
    return kfield::read<ReportComposeType>(type, kFields);
}

ReportComposeDepartment ReportComposeDepartment::fromJson(const kjson::Object &department)
{
    ReportComposeDepartment out;
    out.id = int(kjson::integer(department, "id"));
    out.name = kjson::str(department, "name");
    return out;
}

QString ReportComposePage::label(std::string_view key) const
{
    // A string_view need not end in a NUL, so its length goes along with its data.
    return labels.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

const ReportComposeType *ReportComposePage::typeFor(const QString &key) const
{
    for (const ReportComposeType &type : types) {
        // Keys match by exact case and the first duplicate wins. The pointer leads into `types`,
        // so it holds only while that list stays unchanged and the page lives.
        if (type.key == key)
            return &type;
    }
    return types.isEmpty() ? nullptr : &types.first();
}

ReportComposePage ReportComposePage::fromJson(const kjson::Object &answer)
{
    ReportComposePage page;
    for (const kjson::Object &type : kjson::requireObjects<KShapeError>(answer, "types"))
        page.types.append(ReportComposeType::fromJson(type));
    for (const kjson::Object &entry : kjson::requireObjects<KShapeError>(answer, "departments"))
        page.departments.append(ReportComposeDepartment::fromJson(entry));
    // Missing and null both skip the block and keep 0. The text "7" throws, while the number 7.9
    // gives 7; the id is not checked against `departments`.
    if (const kjson::Value *value = kjson::at(answer, "default_department_id");
        value && !value->is_null()) {
        if (!value->is_number())
            throw KShapeError("default_department_id is not a number");
        page.defaultDepartment = int(kjson::integer(value));
    }
    page.today = kjson::str(answer, "today");
    page.labels = kjson::textMap(kjson::at(answer, "labels"));
    return page;
}

ReportPellixAction ReportPellixAction::fromJson(const kjson::Object &action)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&ReportPellixAction::type, "type"),
                   kfield::text(&ReportPellixAction::subject, "subject"),
                   kfield::text(&ReportPellixAction::description, "description"),
                   kfield::text(&ReportPellixAction::date, "date"),
                   kfield::text(&ReportPellixAction::attendanceType, "attendance_type")};
    return kfield::read<ReportPellixAction>(action, kFields);
}
