#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <string_view>

/// One report type of the filing form: its key, Font Awesome icon, title and line, the help
/// shown over its details and its description field's label and placeholder; every text read
/// as `str` ("" for none).
struct ReportComposeType {
    QString key;
    QString icon;
    QString title;
    QString desc;
    QString help;
    QString descriptionLabel;
    QString descriptionPlaceholder;

    [[nodiscard]] static ReportComposeType fromJson(const kjson::Object &type);
};

/// One department of the incident form: its number (`integer`, 0 for none) and name (`str`).
struct ReportComposeDepartment {
    int id = 0;
    QString name;

    [[nodiscard]] static ReportComposeDepartment fromJson(const kjson::Object &department);
};

/// The answer of report_form.php: the report types, the departments, the department chosen
/// first, the day the incident form starts on and the texts map every step draws with. `types`
/// or `departments` there but no list, and a `default_department_id` there but no JSON number
/// (null reads as none), fail the load with `KShapeError`; missing lists read as empty and
/// entries that are no maps are skipped. Texts read as `str` ("" for none; a `labels` that is no
/// map reads as empty), the default department as the number's whole part (0 for none). Value
/// type.
struct ReportComposePage {
    QHash<QString, QString> labels;
    QList<ReportComposeType> types;
    QList<ReportComposeDepartment> departments;
    int defaultDepartment = 0;
    QString today;

    /// The `labels` entry `key`; "" when it has none.
    [[nodiscard]] QString label(std::string_view key) const;
    /// The type with `key`, else the first, else nullptr when there is none.
    [[nodiscard]] const ReportComposeType *typeFor(const QString &key) const;

    [[nodiscard]] static ReportComposePage fromJson(const kjson::Object &answer);
};

/// The action block of an assistant reply (a "pellix-action" object): its `type` as written and
/// the texts filing it or opening a form takes; every text read as `str` ("" for none).
struct ReportPellixAction {
    QString type;
    QString subject;
    QString description;
    QString date;
    QString attendanceType;

    /// The type in lower case, as the chat compares it.
    [[nodiscard]] QString kind() const { return type.toLower(); }

    [[nodiscard]] static ReportPellixAction fromJson(const kjson::Object &action);
};
