#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

/// A quick period of the control page ("today", "yesterday", "week", "month").
struct AttendanceControlRange {
    QString from;
    QString to;
};

/// A choice of the status filter.
struct AttendanceControlStatus {
    QString key;
    QString label;
};

/// Somebody who has not clocked in today: when the day starts and how late it is (minutes).
struct AttendanceControlMissing {
    QString name;
    QString workStart;
    qint64 late = 0;
};

/// An absence of the day.
struct AttendanceControlAbsence {
    QString name;
    QString date;
    QString type;
    QString reason;
};

/// An attendance record as the record list and the record sheet show it. Texts read as
/// `kjson::str` does; the figures (minutes) and `id` as `kjson::integer` does, 0 for anything
/// else; `open`, `closed` and `manual_zangyo_day` as `kjson::flag` does (true, 1 or "1"); a
/// `status` that is no map reads as no status. Value type.
struct AttendanceRecord {
    qint64 id = 0;
    QString name;
    QString date;
    QString in;
    QString out;
    QString statusLabel;
    /// The status colour as the server's CSS text ("" for none).
    QString statusColor;
    bool open = false;
    bool closed = false;
    bool manualZangyoDay = false;
    qint64 worked = 0;
    qint64 breakMinutes = 0;
    qint64 late = 0;
    qint64 overtime = 0;
    qint64 zangyo = 0;
    qint64 earlyLeave = 0;
    QString location;
    QString notes;
    QString absenceType;
    QString absenceReason;

    [[nodiscard]] static AttendanceRecord fromJson(const kjson::Object &record);
};

/// One page of the administrators' attendance view (`attendance_control_page.php`). No answer
/// fails the load: texts read as `kjson::str` does; numbers (`page`, `pages`, `count`, the
/// figures, a person's `late`) as `kjson::integer` does, 0 for anything else; `privileged` is
/// true only for the JSON true; lists keep their map entries (another kind reads as none);
/// `labels` reads whole as texts (a missing key reads ""); a quick period is there only when
/// its member of `chips` is a map. `rows` are the attendance records (entries that are not maps
/// skipped). Value type.
struct AttendanceControlPage {
    QString title;
    QString from;
    QString to;
    QString status;
    bool privileged = false;
    qint64 page = 0;
    qint64 pages = 0;
    qint64 count = 0;
    QHash<QString, QString> labels;
    std::optional<AttendanceControlRange> today;
    std::optional<AttendanceControlRange> yesterday;
    std::optional<AttendanceControlRange> week;
    std::optional<AttendanceControlRange> month;
    QList<AttendanceControlStatus> statuses;
    qint64 total = 0;
    qint64 late = 0;
    qint64 absence = 0;
    qint64 open = 0;
    QList<AttendanceControlMissing> missingToday;
    QList<AttendanceControlAbsence> absences;
    QList<AttendanceRecord> rows;

    [[nodiscard]] static AttendanceControlPage fromJson(const kjson::Object &answer);
};
