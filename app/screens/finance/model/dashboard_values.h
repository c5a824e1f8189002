#pragma once

#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <string_view>

/// How the finance and usage dashboards write their figures; they read the server's JSON with
/// the core readers (core/json_read.h, core/json_fields.h). A formatter takes a value that may be
/// missing (a null pointer) and never fails. Pure functions apart from `number`, `yen` and
/// `duration` reading the session language; UI thread for those, any thread for the forms that
/// take the language.
namespace area::finance {

/// The locale name of a session language: "jp" reads as "ja", "tl" as "fil", the rest as it is.
[[nodiscard]] QString dashboardLocaleName(QStringView lang);
/// `amount` rounded to a whole number, halves away from zero, grouped by threes as the
/// language's locale writes it; never "-0". A value that is not finite writes as "0".
[[nodiscard]] QString wholeNumber(double amount, QStringView lang);
/// `wholeNumber` in the session language.
[[nodiscard]] QString wholeNumber(double amount);
/// "¥" followed by `wholeNumber` (the sign after the currency sign: "¥-1,500").
[[nodiscard]] QString yenAmount(double amount, QStringView lang);

/// `wholeNumber` of `kjson::real` of the value, in the session language.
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
