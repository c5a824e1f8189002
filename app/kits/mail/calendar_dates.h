#pragma once

// The calendar's day keys, date arithmetic, locale formatting, time texts and Japan's public
// holidays. Day keys are "YYYY-MM-DD" and compare as text in day order. Everything here is a
// pure function of its arguments (and, where it takes no language, of the kit's current
// language); the holidays of a year are computed once per process. UI thread for the
// functions that read the current language, any thread otherwise.

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>

namespace velmail {

/// The date as "YYYY-MM-DD", year padded to four digits.
[[nodiscard]] QString _ymd(QDate date);
/// "YYYY-MM-DD" as a date; none when the text is not such a day.
[[nodiscard]] std::optional<QDate> _parseYmd(const QString &text);
/// The key's day (today when it does not read) with `days` added.
[[nodiscard]] QString _addDays(const QString &key, int days);
/// `date` formatted by the ICU pattern in `language` (the kit's code), or in the default
/// locale when ICU has no data for it.
[[nodiscard]] QString _fmt(const QString &pattern, QDate date, const QString &language);
/// The same in the kit's current language.
[[nodiscard]] QString _fmt(const QString &pattern, QDate date);
/// The first character in upper case.
[[nodiscard]] QString _cap(const QString &text);
/// "HH:MM" as the time of a day row: "午前 9:05" / "午後 3:05" in Japanese (hour 0 as 12),
/// else the hour with two digits; a text without ":" unchanged.
[[nodiscard]] QString _kTime(const QString &text, const QString &language);
[[nodiscard]] QString _kTime(const QString &text);
/// The short weekday name of index 0 (Sunday) … 6 (Saturday).
[[nodiscard]] QString _kDow(int index, const QString &language);
[[nodiscard]] QString _kDow(int index);
/// Minutes of the day as "HH:MM", hours taken modulo 24.
[[nodiscard]] QString _fmtMin(int minutes);
/// "HH:MM" (or "H", "H:M") as minutes of the day; parts that are not numbers count 0.
[[nodiscard]] int _toMin(const QString &text);
/// The calendar's weekday index: Sunday 0 … Saturday 6.
[[nodiscard]] int calWeekday(QDate date);

/// The public holidays of Japan in `year`: day key → name key ("ganjitsu", "furikae" …).
/// Years outside 2000 to 2099 have none. Computed once per year and kept for the process.
[[nodiscard]] const QHash<QString, QString> &_jpHolidays(int year);
/// The holiday's name on the day `key` in `language` ("ja", "pt", "en", "fil"; the
/// Portuguese name for the other kit languages); "" when the day is no holiday.
[[nodiscard]] QString _holName(const QString &key, const QString &language);

} // namespace velmail
