#pragma once

#include "core/json.h"

#include <QColor>
#include <QList>
#include <QString>

/// The sales revenue screen's readers and formats: pure functions over its page model, any
/// thread.
namespace salesrev {

/// A whole number read from its text form only: 2025 and "2025" give 2025, while a number
/// written with a fraction or an exponent (2025.0, 3e2), and anything unreadable, give 0.
[[nodiscard]] qint64 textInt(const kjson::Value *value);
/// A decimal: a number, or a text that reads as one; 0 otherwise.
[[nodiscard]] double decimal(const kjson::Value *value);
/// An amount in yen: the decimal rounded, thousands grouped, the minus after the sign
/// ("¥-1,234").
[[nodiscard]] QString yen(const kjson::Value *value);
/// A cell's text: the value's text, or "—" when it is empty.
[[nodiscard]] QString cell(const QString &text);

/// The year choices: each of the page's `years` read as a whole number, without repeats, then
/// `year` when it is not among them.
[[nodiscard]] QList<qint64> yearChoices(const kjson::Object &page, qint64 year);
/// The number of key-figure columns for `width` pixels: 7 from 1100, 4 from 700, else 2.
[[nodiscard]] int kpiColumns(int width);
/// The colour of a key figure's value by its tone.
[[nodiscard]] QColor toneColor(const QString &tone);

/// A history time: its first 16 characters ("2025-03-01 09:15").
[[nodiscard]] QString changedAt(const QString &text);
/// A JSON text decoded as an object; empty when it is empty, not JSON or not an object.
[[nodiscard]] kjson::Object jsonMap(const QString &text);
/// A value of the history's details: "—" when empty; a unit price in yen with up to four
/// decimals, hours with at least one decimal and "h", a mode by its label in `calcOptions`
/// ("—" when not listed), anything else as text.
[[nodiscard]] QString histValue(const QString &field, const kjson::Value *value,
                                const kjson::Object &calcOptions);

/// A form number: the trimmed text is a finite decimal (C locale, no grouping) of 0 or more.
[[nodiscard]] bool isFormNumber(const QString &text);
/// A form date: the trimmed text is "dddd-dd-dd" and a real day.
[[nodiscard]] bool isFormDate(const QString &text);
/// `text` cut to at most `limit` code points, never inside a surrogate pair.
[[nodiscard]] QString limitCodePoints(const QString &text, int limit);

} // namespace salesrev
