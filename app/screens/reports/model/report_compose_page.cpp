#include "screens/reports/model/report_compose_page.h"

#include "core/json_read.h"
#include "core/json_shape.h"

ReportComposeType ReportComposeType::fromJson(const kjson::Object &type)
{
    ReportComposeType out;
    out.key = kjson::str(type, "key");
    out.icon = kjson::str(type, "icon");
    out.title = kjson::str(type, "title");
    out.desc = kjson::str(type, "desc");
    out.help = kjson::str(type, "help");
    out.descriptionLabel = kjson::str(type, "description_label");
    out.descriptionPlaceholder = kjson::str(type, "description_placeholder");
    return out;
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
    return labels.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

const ReportComposeType *ReportComposePage::typeFor(const QString &key) const
{
    for (const ReportComposeType &type : types) {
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
    ReportPellixAction out;
    out.type = kjson::str(action, "type");
    out.subject = kjson::str(action, "subject");
    out.description = kjson::str(action, "description");
    out.date = kjson::str(action, "date");
    out.attendanceType = kjson::str(action, "attendance_type");
    return out;
}
