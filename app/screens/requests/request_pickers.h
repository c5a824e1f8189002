#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

/// The day and clock-time pickers of the request and approval forms, shown as in-window
/// dialogs. Dates travel as "YYYY-MM-DD", times as "HH:MM" (24-hour). UI thread.
namespace KRequestPickers {

/// "YYYY-MM-DD" of a day.
[[nodiscard]] QString dayText(QDate day);
/// `text` read as "YYYY-MM-DD", else invalid.
[[nodiscard]] QDate dayOf(const QString &text);
/// Shows a day with "/" in place of "-", or "—" when empty.
[[nodiscard]] QString shownDay(const QString &text);

/// Picks a day between `daysBack` before and `daysAhead` after today, opening at `current`
/// (or at `fallback` when `current` is not a day). Nothing when cancelled.
QCoro::Task<std::optional<QString>> pickDay(QWidget *anyInWindow, QString current, int daysBack,
                                            int daysAhead, QDate fallback);

/// Where the time picker opens for `text`: "H:M" read part by part (a part that is no number
/// gives the fallback hour, or minute 0), fewer than two parts the fallback hour at minute 0.
[[nodiscard]] QTime timeStart(const QString &text, int fallbackHour);
/// Picks a clock time in 24-hour form starting at `timeStart(current, fallbackHour)`;
/// "HH:MM", or nothing when cancelled.
QCoro::Task<std::optional<QString>> pickTime(QWidget *anyInWindow, QString current,
                                             int fallbackHour);

} // namespace KRequestPickers
