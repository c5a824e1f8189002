#pragma once

#include "nav/screen_args.h"

#include <QString>

#include <optional>
#include <tuple>

// The typed arguments of the requests area's screens that other areas open: the form of a new
// attendance request, one request's detail and the request history. Widget-free, so that every
// area names them (the face, screens/requests/requests.h, includes this header); callers push
// them with `kPushScreen` (nav/screen_open.h).

/// What the form of a new attendance request (`AttendanceRequestFormScreen`) opens with: the day it
/// is for ("" for today), its kind ("absence", "correction", "overtime" …) and, for an absence, the
/// attendance type to start on (none: not written). Value type.
struct AttendanceRequestFormArgs {
    static constexpr const char *kScreen = "AttendanceRequestFormScreen";
    QString date;
    QString kind;
    std::optional<QString> attendanceType;

    static constexpr auto fields()
    {
        return std::tuple{
            kargs::caller(&AttendanceRequestFormArgs::date, "date"),
            kargs::caller(&AttendanceRequestFormArgs::kind, "kind"),
            kargs::caller(&AttendanceRequestFormArgs::attendanceType, "attendanceType")};
    }
    [[nodiscard]] static AttendanceRequestFormArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<AttendanceRequestFormArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What one attendance request's detail (`AttendanceRequestDetailScreen`) opens with: its kind
/// ("absence" when empty) and its id. Value type.
struct AttendanceRequestDetailArgs {
    static constexpr const char *kScreen = "AttendanceRequestDetailScreen";
    QString kind;
    qint64 id = 0;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&AttendanceRequestDetailArgs::kind, "kind"),
                          kargs::caller(&AttendanceRequestDetailArgs::id, "id")};
    }
    [[nodiscard]] static AttendanceRequestDetailArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<AttendanceRequestDetailArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// The request history (`RequestHistoryScreen`) takes no arguments.
struct RequestHistoryArgs {
    static constexpr const char *kScreen = "RequestHistoryScreen";

    static constexpr auto fields() { return std::tuple<>{}; }
    [[nodiscard]] static RequestHistoryArgs fromValues(const kjson::Object &) { return {}; }
    [[nodiscard]] kjson::Object toValues() const { return {}; }
};
