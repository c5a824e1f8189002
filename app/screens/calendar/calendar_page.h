#pragma once

#include "core/json.h"
#include "kits/calendar/calendar.h"
#include "screens/calendar/model/calendar_page.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

struct KCalFilters;

/// The company calendar's page (`CalendarPage`) as what the calendar kit draws, and the
/// calendar's date arithmetic. Pure functions; any thread.
namespace kcalpage {

/// The view's text as the server knows it ("today", "week", "month", "list", "year") and
/// back; every other text is the month.
[[nodiscard]] QString viewText(KCalView view);
[[nodiscard]] KCalView viewOf(const QString &text);

/// A date as "YYYY-MM-DD".
[[nodiscard]] QString ymd(QDate day);

/// A date or date-time text ("2024-05-01", "2024-05-01T10:00", "2024-05-01 10:00:00"), or none.
[[nodiscard]] std::optional<QDateTime> parseMoment(const QString &text);

/// The moment the views are drawn around: the focus text read as a date or date-time, else
/// `now`.
[[nodiscard]] QDateTime anchorOf(const QString &focus, const QDateTime &now);

/// The focus one period before (-1) or after (+1) `anchor` in `view`: the day or week moved
/// by calendar days (so a daylight-saving change never repeats or skips a date), the first of
/// the month a month away (month and list), the first of the anchor's month a year away.
[[nodiscard]] QString shiftedFocus(KCalView view, const QDateTime &anchor, int delta);

/// The time of day an item's time text names ("9:00", "午後 3:05" → 15:05, "午前 12:30" →
/// 00:30), as minutes after midnight; none without an "h:mm" in it.
[[nodiscard]] std::optional<int> minutesOfDay(const QString &time);

/// One item of a day as the kit's item (an accent that is no colour reads as the calendar's
/// blue).
[[nodiscard]] KCalItem itemOf(const CalendarPageItem &item, QDate day);

/// The shown items of the page's days, in order, without the groups and finished items that
/// `filters` hide; a day whose date does not parse shows nothing.
[[nodiscard]] QList<KCalItem> items(const CalendarPage &page, const KCalFilters &filters);

/// The day marks: the days' holidays, then the year's holidays (which replace a day's mark).
[[nodiscard]] QHash<QString, KCalDayMark> marks(const CalendarPage &page);

} // namespace kcalpage
