#pragma once

#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <string_view>

/// How the finance and usage dashboards read the server's JSON and write their figures. Every
/// reader takes a value that may be missing (a null pointer) and never fails: a missing or
/// mistyped value reads as the empty text, 0, an empty map or an empty list. Pure functions
/// apart from `number`, `yen` and `duration` reading the session language; UI thread for
/// those, any thread for the forms that take the language.
namespace area::finance {

/// The value's own text form: "" for none or null, a text as it is, an integer in decimal, a
/// floating number in its shortest round-trip form with ".0" kept for a whole one (3.0 stays
/// "3.0"), "true" or "false"; a map or list as its compact JSON.
[[nodiscard]] QString ds(const kjson::Value *value);
/// A floating number: a JSON number as it is; anything else parsed from its `ds` text as a
/// decimal literal (optional sign, fraction and exponent, blanks around allowed). A text that
/// does not read ("", "12,5", "1,234", "abc"), and anything that reads as not finite ("NaN",
/// "Infinity", "1e400"), gives 0.
[[nodiscard]] double dn(const kjson::Value *value);
/// A copy of a map value; anything else gives an empty map.
[[nodiscard]] kjson::Object dm(const kjson::Value *value);
/// The map elements of a list value, each copied, in order (other elements dropped); anything
/// else gives an empty list.
[[nodiscard]] QList<kjson::Object> dl(const kjson::Value *value);

/// The locale name of a session language: "jp" reads as "ja", "tl" as "fil", the rest as it is.
[[nodiscard]] QString dashboardLocaleName(QStringView lang);
/// `amount` rounded to a whole number, halves away from zero, grouped by threes as the
/// language's locale writes it; never "-0". A value that is not finite writes as "0".
[[nodiscard]] QString wholeNumber(double amount, QStringView lang);
/// `wholeNumber` in the session language.
[[nodiscard]] QString wholeNumber(double amount);
/// "¥" followed by `wholeNumber` (the sign after the currency sign: "¥-1,500").
[[nodiscard]] QString yenAmount(double amount, QStringView lang);

/// `wholeNumber` of `dn` of the value, in the session language.
[[nodiscard]] QString number(const kjson::Value *value);
[[nodiscard]] QString number(const kjson::Value *value, QStringView lang);
/// "—" for none or null, else "¥" and `number` of the value (a text that does not read: "¥0").
[[nodiscard]] QString yen(const kjson::Value *value);
[[nodiscard]] QString yen(const kjson::Value *value, QStringView lang);
/// "—" for none, else "¥" and `wholeNumber` of the amount, in the session language.
[[nodiscard]] QString yenOf(const std::optional<double> &amount);
/// A count of milliseconds as whole minutes (rounded, halves away from zero): "45min" below an
/// hour (zero and negative counts included), else "2h 5min".
[[nodiscard]] QString duration(const kjson::Value *value);
/// `duration` of a count of milliseconds.
[[nodiscard]] QString durationMs(double milliseconds);

} // namespace area::finance
