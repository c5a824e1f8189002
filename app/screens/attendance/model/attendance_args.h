#pragma once

#include "core/json.h"
#include "nav/screen_args.h"

#include <QString>

#include <tuple>

// The typed arguments of the attendance area's screens that are opened by other screens and
// areas: a person's attendance profile, the attendance report, the punch clock's month sheet
// and the justification of one day. Widget-free, so that every area names them (the face,
// screens/attendance/attendance.h, includes this header); callers push them with `kPushScreen`
// (nav/screen_open.h).

/// What a person's attendance profile (`AttendanceProfileScreen`) opens with: the staff member, the
/// user or the outsourced worker it is of (0 for the ones it is not); the route
/// "attendance_profile" takes them from its number arguments. Value type.
struct AttendanceProfileArgs {
    static constexpr const char *kScreen = "AttendanceProfileScreen";
    qint64 staffId = 0;
    qint64 userId = 0;
    qint64 outsourcedId = 0;

    static constexpr auto fields()
    {
        return std::tuple{
            kargs::number(&AttendanceProfileArgs::staffId, "staffId", "staff_id"),
            kargs::number(&AttendanceProfileArgs::userId, "userId", "user_id"),
            kargs::number(&AttendanceProfileArgs::outsourcedId, "outsourcedId", "outsourced_id")};
    }
    [[nodiscard]] static AttendanceProfileArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<AttendanceProfileArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What the attendance report (`AttendanceReportScreen`) opens with: the person it is of ("" for
/// the list of people) and the month, "YYYY-MM" ("" for the current one); the route
/// "attendance_report" takes both from its text arguments. Value type.
struct AttendanceReportArgs {
    static constexpr const char *kScreen = "AttendanceReportScreen";
    QString target;
    QString month;

    static constexpr auto fields()
    {
        return std::tuple{kargs::text(&AttendanceReportArgs::target, "target", "target"),
                          kargs::text(&AttendanceReportArgs::month, "month", "month")};
    }
    [[nodiscard]] static AttendanceReportArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<AttendanceReportArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What the punch clock's month sheet (`MonthSheetScreen`) opens with: the attendance page the
/// clock loaded, which it draws whole. Value type.
struct MonthSheetArgs {
    static constexpr const char *kScreen = "MonthSheetScreen";
    kjson::Object attendancePage;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&MonthSheetArgs::attendancePage, "attendancePage")};
    }
    [[nodiscard]] static MonthSheetArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<MonthSheetArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What the justification of one day (`JustifyDayScreen`) opens with: the day's record of the time
/// report, the report's labels and its categories of justification (a list of records; anything but
/// a list reads as none). Value type.
struct JustifyDayArgs {
    static constexpr const char *kScreen = "JustifyDayScreen";
    kjson::Object day;
    kjson::Object labels;
    kjson::Array categories;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&JustifyDayArgs::day, "day"),
                          kargs::caller(&JustifyDayArgs::labels, "labels"),
                          kargs::caller(&JustifyDayArgs::categories, "categories")};
    }
    [[nodiscard]] static JustifyDayArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<JustifyDayArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};
