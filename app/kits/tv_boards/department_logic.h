#pragma once

#include "core/json.h"
#include "kits/tv_boards/model/department_page.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

/// The department board's rules without drawing: its page period, which department comes
/// next, the Japan clock and date texts, due states, countdowns and date texts of task rows.
/// Pure functions; UI thread.
namespace tvb::department {

// The page period is read with the board's page (model/department_page.h).

/// The key the board starts on: the first department with tasks, else the first one, else "".
[[nodiscard]] QString startKey(const QList<tvb::Department> &departments);
/// The key after the last page of `current`: the next department (in list order, wrapping)
/// whose count is above 0; the current one when none is (the first one when `current` is gone).
[[nodiscard]] QString nextKey(const QList<tvb::Department> &departments, const QString &current);
/// The department shown for `key`: that one, else the first; none for an empty list.
[[nodiscard]] std::optional<tvb::Department> current(const QList<tvb::Department> &departments,
                                                     const QString &key);

/// "21:04:09", "9:04:09": the hour without a leading zero.
[[nodiscard]] QString clockText(const QDateTime &jst);
/// The band's date by language: jp "2025/03/07(金)", pt "sex., 07/03/2025", else
/// "Fri, 03/07/2025".
[[nodiscard]] QString dateText(const QDateTime &jst, const QString &lang);

/// The due state of a due time: "none" below 1, "late", "day" (≤ 1 day), "soon" (≤ 3 days),
/// "ok".
[[nodiscard]] QString dueState(qint64 dueMs, qint64 nowMs);
[[nodiscard]] QColor dueColor(const QString &state);

/// A task row's countdown: its text and colour.
struct Countdown {
    QString text;
    QColor color;
};
[[nodiscard]] Countdown countdown(qint64 dueMs, qint64 nowMs, const QHash<QString, QString> &copy);

/// A short Japan date-time of an epoch-milliseconds value by language; "—" below 1.
[[nodiscard]] QString shortDate(qint64 ms, const QString &lang);

/// Task rows per page for a list area `height` high (57 per row, at least 1).
[[nodiscard]] int rowsPerPage(double height);

} // namespace tvb::department
