#pragma once

#include <QString>
#include <QStringView>

#include <optional>

/// Text formats shared by every screen: money in yen, durations in minutes, short dates.
/// Pure functions, any thread.

/// What a typed amount field holds.
enum class KAmountKind {
    Quantity, ///< a decimal number: "2.5", "2,5", "1,200.5"
    Yen,      ///< a whole number of yen: "1500", "1,500"
};

/// A typed amount as a number, the one reader of the quantity and price fields: blanks around
/// it ignored; commas each followed by exactly three digits group thousands ("1,000" is 1000,
/// "12,345.5" is 12345.5); in a quantity a single other comma is the decimal point ("1,5" is
/// 1.5) and an exponent is read ("1e3"); a yen amount takes no decimals and no exponent. None
/// for any other text, and for what is not finite.
[[nodiscard]] std::optional<double> kReadAmount(QStringView text, KAmountKind kind);

/// Where the minus sign of a negative amount goes.
enum class KYenSign {
    BeforeYen, ///< "-¥1,500"
    AfterYen,  ///< "¥-1,500" (the purchasing screens' form)
};

/// "¥1,234,567", "-¥1,500": rounded half away from zero, thousands grouped with ","; what rounds
/// to zero has no sign ("¥0" for -0.4).
/// A non-finite number shows "—"; magnitudes beyond 64 bits saturate.
[[nodiscard]] QString kYen(double amount, KYenSign sign = KYenSign::BeforeYen);

/// Yen with cents kept: "¥1,234,567" for a whole number, "¥1,500.50" otherwise, "-¥20" for a
/// negative one; the cents are rounded with the whole part (1234.999 is "¥1,235.00"). A
/// non-finite number is "¥0".
[[nodiscard]] QString kYenCents(double amount);

/// A decimal number with its whole part grouped by three with "," and at most two decimals,
/// trailing zeros dropped: "1,234.5", "1,000", "-12.35" (rounded half away from zero), as the
/// pattern "#,##0.##" gives for "ja_JP". A non-finite number is "0".
[[nodiscard]] QString kGroupedDecimal(double value);

/// Minutes as "H:MM": "0:00" for 0 or fewer, else the whole hours (not padded), ":" and two
/// digits: 75 → "1:15", 135 → "2:15", 6000 → "100:00".
[[nodiscard]] QString kHm(qint64 minutes);

/// "45 min", "1h", "1h 01min"; a negative count counts as 0.
[[nodiscard]] QString kMinutes(int minutes);

/// "03/05 14:30" for "2026-03-05T14:30:00" in 2026, "2025/12/31" for "2025-12-31" outside
/// 2025; a text shorter than a date comes back trimmed and otherwise unchanged.
[[nodiscard]] QString kShortDateTime(const QString &text);
/// The same against a given current year.
[[nodiscard]] QString kShortDateTime(const QString &text, int currentYear);

/// The text of a count pill: empty below 1, "99+" from 100 on.
[[nodiscard]] QString kCountBadgeText(int count);

/// The text trimmed, or "—" when nothing is left.
[[nodiscard]] QString kDashIfEmpty(const QString &text);

/// A server or user text as the label of a button or check box, shown as typed: "&" would
/// otherwise mark a keyboard shortcut and vanish, so it is doubled.
[[nodiscard]] QString kPlainButtonText(QString text);
