#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

/// One day of the month sheet: its date, the punch times as sent, lateness, overtime and the
/// worked minutes, and the event note (only a non-empty text).
struct MonthSheetDay {
    QString date;
    QString inTime;
    QString outTime;
    int lateMinutes = 0;
    int overtimeMinutes = 0;
    int workedMinutes = 0;
    QString eventNote;
};

/// The signed-in user's month for the month sheet, read from the attendance page the punch
/// clock loaded (`attendance.php`). The sheet has no load of its own, so no answer fails: a
/// missing or broken block reads as empty. `month` and the texts read as `kjson::str` does; the
/// totals' `days` as its text ("0" when missing or null); minutes as JSON numbers cut to whole
/// numbers and clamped to the int range (anything else 0). The travel allowance is
/// `month_totals.event_travel_yen` only as a JSON number, its label `event_travel_label` when
/// the page has one (an empty one too), else `labels.event_travel`, trimmed. `month_days`
/// entries that are not maps are skipped; `event_day` counts only as the literal true. Value
/// type.
struct MonthSheetPage {
    QString month;
    int workedMinutes = 0;
    QString days;
    int lateMinutes = 0;
    int overtimeMinutes = 0;
    std::optional<double> travelYen;
    QString travelLabel;
    /// Whether any day is an event day.
    bool eventDay = false;
    /// The days in the answer's order.
    QList<MonthSheetDay> monthDays;

    [[nodiscard]] static MonthSheetPage fromJson(const kjson::Object &attendancePage);
};
