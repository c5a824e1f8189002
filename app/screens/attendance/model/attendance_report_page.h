#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

/// A count or minutes as the monthly report keeps them: the whole number `kjson::integer` read (a
/// number's whole part, a text holding a whole number, anything else 0), clamped to the int
/// range.
[[nodiscard]] int attendanceReportCount(qint64 read);

/// The words the report's figures and chips take from the answer's `labels` ("" for one the
/// answer lacks).
struct AttendanceReportLabels {
    QString worked;
    QString overtime;
    QString late;
    QString absence;
    QString breakTime;
    QString eventTravel;
};

/// The month's figures of the team (`people`, `absence_days`) or of one person
/// (`recorded_days`, `late_days`, `shortfall`); minutes and counts by the report's count rule.
struct AttendanceReportTotals {
    int people = 0;
    int worked = 0;
    int dayAverage = 0;
    int overtime = 0;
    int zangyo = 0;
    int late = 0;
    int absenceDays = 0;
    int recordedDays = 0;
    int lateDays = 0;
    int shortfall = 0;
    /// `event_travel_yen` when it is a JSON number.
    std::optional<double> eventTravelYen;
};

/// One person of the team list and the target their own report opens with.
struct AttendanceReportPerson {
    QString name;
    QString photo;
    QString target;
    int workedDays = 0;
    int worked = 0;
    int overtime = 0;
    int zangyo = 0;
    int late = 0;
    int absenceDays = 0;

    [[nodiscard]] static AttendanceReportPerson fromJson(const kjson::Object &person);
};

/// One day of a person's month: its number and weekday (0 Sunday … 6 Saturday), the punches,
/// the holiday's name, the status pill (label and CSS colour) and the minutes.
struct AttendanceReportDay {
    QString day;
    int weekday = 0;
    QString in;
    QString out;
    QString holiday;
    QString statusLabel;
    QString statusColor;
    int worked = 0;
    int breakTime = 0;
    int late = 0;
    int overtime = 0;
    int zangyo = 0;
    int shortfall = 0;
    QString notes;
    bool eventDay = false;
};

/// A category chip of the team list.
struct AttendanceReportCategory {
    QString key;
    QString label;
};

/// The answer of the monthly attendance report (`attendance_report_page.php`): the team by
/// category (`view` "list") or one person's days (any other view). No answer fails the load:
/// texts read as `kjson::str` does (a number as its digits, anything else missing as ""),
/// minutes and counts by the report's count rule (`attendanceReportCount` of `kjson::integer`),
/// `event_day` only as the literal true. Blocks and lists of another kind read as empty and list
/// entries that are not maps are skipped. Value type.
struct AttendanceReportPage {
    QString title;
    QString view;
    QString month;
    QString monthLabel;
    QString prevMonth;
    QString nextMonth;
    QString currentMonth;
    QString category;
    QString error;
    QString personName;
    QString personTarget;
    AttendanceReportLabels labels;
    AttendanceReportTotals totals;
    QList<AttendanceReportCategory> categories;
    QList<AttendanceReportPerson> people;
    QList<AttendanceReportDay> rows;

    [[nodiscard]] bool isList() const { return view == QLatin1String("list"); }

    [[nodiscard]] static AttendanceReportPage fromJson(const kjson::Object &answer);
};
