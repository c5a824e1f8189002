#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

/// One attendance request of the list: its kind ("overtime", "absence", else a punch
/// correction), day, minutes (a whole number, also from a text; else 0), absence type (none for
/// a missing or null member) or period, the asked times, the person, reason and state.
struct AttendanceRequestItem {
    QString kind;
    QString date;
    qint64 minutes = 0;
    std::optional<QString> attendanceType;
    QString period;
    QString requestedInTime;
    QString requestedOutTime;
    QString personName;
    QString reason;
    QString status;
};

/// The answer of the attendance requests list (`attendance_requests.php`). No answer fails the
/// load: texts read as `kjson::str` does (a missing `date` reads as a null text); an `items`
/// that is no list reads as empty and its entries that are not maps are skipped. Value type.
struct AttendanceRequestsPage {
    QList<AttendanceRequestItem> items;

    [[nodiscard]] static AttendanceRequestsPage fromJson(const kjson::Object &answer);
};
