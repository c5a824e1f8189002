#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

/// The period helpers both charts share: the clock they start from (a seam tests set) and the
/// texts of their period values. UI thread for the clock; the rest anywhere.
namespace chart_period {

using Clock = std::function<QDateTime()>;
/// The local time the charts start from and take quick ranges at; an empty function restores
/// the system clock.
void setClock(Clock clock);
[[nodiscard]] QDateTime now();

/// A number with at least two digits ("03", "12").
[[nodiscard]] QString pad(int n);
/// "YYYY-MM-DD".
[[nodiscard]] QString ymd(const QDate &date);
/// "YYYY-MM".
[[nodiscard]] QString month(const QDate &date);
/// The first day of the month `months` months from `date`'s month (negative: earlier).
[[nodiscard]] QDate monthStart(const QDate &date, int months = 0);

} // namespace chart_period
