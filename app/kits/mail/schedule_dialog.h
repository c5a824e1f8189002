#pragma once

// The question of a send time (scheduling a mail, moving a scheduled one) and the short form
// in which the kit shows such a time.

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <optional>

class QWidget;

namespace velmail {

/// The three ready times of the schedule dialog, from `now` (local time). Pure.
struct SchedulePresets {
    /// `now` plus one hour.
    [[nodiscard]] static QDateTime inOneHour(const QDateTime &now);
    /// The next day at 08:00 (past a month's end, the first of the next).
    [[nodiscard]] static QDateTime tomorrowAtEight(const QDateTime &now);
    /// The next Monday at 08:00; on a Monday the one a week later.
    [[nodiscard]] static QDateTime mondayAtEight(const QDateTime &now);
    /// A time is accepted from 30 s after `now` on.
    [[nodiscard]] static bool acceptable(const QDateTime &time, const QDateTime &now);
};

/// A send time in the kit's language: the month and day ("Md"), a blank and the 24-hour time
/// ("Hm"). UI thread (reads the kit's language).
[[nodiscard]] QString fmtWhen(const QDateTime &time);

/// The schedule dialog over `context`'s window: `title`, the ready times "In 1 hour",
/// "Tomorrow 08:00" and "Monday 08:00", the chosen time (a button that opens the date and the
/// time pickers: from today up to a year ahead), an optional warning, the note on the
/// service's limits, "Cancel" and `confirmLabel`. Confirming a time less than 30 s ahead says
/// so and keeps the dialog. The chosen local time (seconds 0 when picked), or none when
/// dismissed. UI thread; no nested event loop.
QCoro::Task<std::optional<QDateTime>> showScheduleDialog(QWidget *context, QDateTime initial,
                                                         QString confirmLabel, QString title,
                                                         std::optional<QString> warning = {});

} // namespace velmail
