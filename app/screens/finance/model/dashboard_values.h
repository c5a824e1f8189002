#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QHash>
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

/// Every dashboard amount that shows "—" when absent is read by `kjson::sentReal`: none for a
/// missing or null value, else `kjson::real` of it (a text that does not read as a number: 0).
/// A map's members by key, each read by `kjson::sentReal` (a missing figure is not in the table);
/// anything but a map reads as none.
[[nodiscard]] QHash<QString, std::optional<double>> figuresOf(const kjson::Value *map);
[[nodiscard]] QHash<QString, std::optional<double>> figuresOf(const kjson::Object &map);
/// The figure `key` of a table of `figuresOf`: none when missing or null.
[[nodiscard]] std::optional<double> figureAt(const QHash<QString, std::optional<double>> &figures,
                                             std::string_view key);
/// A dashboard's labels by key: every member of a map as `kjson::textOrJson` writes it (a list or
/// map as its JSON); anything but a map reads as none.
[[nodiscard]] QHash<QString, QString> labelsOf(const kjson::Value *map);
/// The label `key` of a table of `labelsOf`; empty when there is none.
[[nodiscard]] QString labelAt(const QHash<QString, QString> &labels, std::string_view key);

/// "—" for none, else "¥" and `wholeNumber` of the amount, in the session language.
[[nodiscard]] QString yenOf(const std::optional<double> &amount);
[[nodiscard]] QString yenOf(const std::optional<double> &amount, QStringView lang);
/// `wholeNumber` of a figure (none: 0), in the session language.
[[nodiscard]] QString numberOf(const std::optional<double> &figure);
[[nodiscard]] QString numberOf(const std::optional<double> &figure, QStringView lang);
/// A count of milliseconds as whole minutes (rounded, halves away from zero): "45min" below an
/// hour (zero and negative counts included), else "2h 5min".
[[nodiscard]] QString durationMs(double milliseconds);

} // namespace area::finance
