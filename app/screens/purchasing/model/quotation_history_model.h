#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

/// The quotation history's reading rules: its texts, its dates and the marks of its supplier
/// comparison. Pure functions; any thread.
namespace purchasing {

/// "2024/03/05" when the text begins with a date "YYYY-MM-DD" (then nothing, or a blank or "T"
/// and "HH:MM"); "—" otherwise.
[[nodiscard]] QString historyDate(const QString &text);
/// "2024/03/05 10:20" when the text begins with a date, a blank or "T", and "HH:MM"; else
/// `historyDate` of the text.
[[nodiscard]] QString historyDateTime(const QString &text);

/// Whether a supplier's price for an item is marked as the lowest: the group has at least two
/// requests, the lowest is known and the price differs from it by less than 0.005.
[[nodiscard]] bool historyLowestPrice(std::optional<double> price, std::optional<double> lowest,
                                      qsizetype requests);
/// Whether a request's total is marked as the best: the group's "best" names that request (by
/// its id; none when the group has no best) and the group has at least two requests.
[[nodiscard]] bool historyBestTotal(std::optional<qint64> bestId, qint64 requestId,
                                    qsizetype requests);

} // namespace purchasing
