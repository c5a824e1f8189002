#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

/// A choice of a select field: its label and value.
struct EditRecordOption {
    QString label;
    QString value;
};

/// One editable field of an attendance record: name, kind ("select", "time", "date",
/// "textarea", "number", else a line), caption, loaded value, placeholder, help, options and
/// whether it is read-only (`readonly` by the flag rule).
struct EditRecordField {
    QString name;
    QString kind;
    QString label;
    QString value;
    QString placeholder;
    QString help;
    bool readOnly = false;
    QList<EditRecordOption> options;
};

/// The answer of one attendance record's edit form (`attendance_manage_page.php?op=record`).
/// No answer fails the load: texts read as `kjson::str` does; `fields` keeps the maps that have
/// a name and are no file field (lists of another kind read as empty, entries that are not maps
/// are skipped); `t` keeps its non-empty texts. `hidden` is the server's free-form map of hidden
/// members, sent back as it came with each save. Value type.
struct EditRecordPage {
    QString name;
    QString date;
    QString web;
    QHash<QString, QString> texts;
    QList<EditRecordField> fields;
    kjson::Object hidden;

    [[nodiscard]] static EditRecordPage fromJson(const kjson::Object &answer);
};
