#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

/// An absence kind the forms offer: its label, the value sent and the period text it shows.
struct AttendanceAbsenceType {
    QString label;
    QString value;
    QString period;
};

/// Somebody bulk entry may add records for (`id` a whole number, 0 when it does not read).
struct AttendanceBulkPerson {
    qint64 id = 0;
    QString name;
};

/// The attendance management meta (`attendance_manage.php` with `op=meta`). Nothing fails:
/// `can_manage`, `can_delete_record` and `zangyo_day` read as `kjson::flag` does; the texts
/// (`t`) and the web pages (`web`) that are no map read as none, their members as
/// `kjson::str` does; the managed request kinds are the texts of both lists
/// (`managed_request_types`, `managed_request_extended_types`, a member that is no list read as
/// none); `absence_types` and `bulk_staff` keep their map entries. Value type.
struct AttendanceManageMeta {
    bool canManage = false;
    bool canDeleteRecord = false;
    bool zangyoDay = false;
    QString today;
    QString yesterday;
    QHash<QString, QString> texts;
    QHash<QString, QString> web;
    QStringList managedRequestTypes;
    QList<AttendanceAbsenceType> absenceTypes;
    QList<AttendanceBulkPerson> bulkStaff;

    [[nodiscard]] static AttendanceManageMeta fromJson(const kjson::Object &answer);
};
