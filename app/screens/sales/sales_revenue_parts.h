#pragma once

#include "core/json.h"
#include "screens/sales/model/sales_revenue_page.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

/// The sales revenue screen's readers and formats: pure functions over its page model, any
/// thread.
namespace salesrev {

/// An amount in yen: the decimal rounded, thousands grouped, the minus after the sign
/// ("¥-1,234").
[[nodiscard]] QString yen(double amount);
/// `yen` of a value read by `decimal`.
[[nodiscard]] QString yen(const kjson::Value *value);
/// A cell's text: the value's text, or "—" when it is empty.
[[nodiscard]] QString cell(const QString &text);

/// The number of key-figure columns for `width` pixels: 7 from 1100, 4 from 700, else 2.
[[nodiscard]] int kpiColumns(int width);
/// The colour of a key figure's value by its tone.
[[nodiscard]] QColor toneColor(const QString &tone);

/// A history time: its first 16 characters ("2025-03-01 09:15").
[[nodiscard]] QString changedAt(const QString &text);
/// A value of the history's details: "—" when empty; a unit price in yen with up to four
/// decimals, hours with at least one decimal and "h", a mode by its label in `calcOptions`
/// ("—" when not listed), anything else as text.
[[nodiscard]] QString histValue(const QString &field, const kjson::Value *value,
                                const QHash<QString, QString> &calcOptions);

/// A form number: the trimmed text is a finite decimal (C locale, no grouping) of 0 or more.
[[nodiscard]] bool isFormNumber(const QString &text);
/// A form date: the trimmed text is "dddd-dd-dd" and a real day.
[[nodiscard]] bool isFormDate(const QString &text);
/// `text` cut to at most `limit` code points, never inside a surrogate pair.
[[nodiscard]] QString limitCodePoints(const QString &text, int limit);

} // namespace salesrev
