/*
 * Turns typed amounts into numbers, and numbers, durations and dates into short display text. The
 * money and decimal formats round first and only then split the result into digits, so a carry
 * reaches the whole part, and they check the range before any conversion to an integer. kYenCents
 * builds on kYen for grouping and the yen mark; the rest work on their own argument, apart from
 * the short date, which may read today's year.
 */
#include "ui/kit/format.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <cstdint>

std::optional<double> kReadAmount(QStringView text, KAmountKind kind)
{
    static const QRegularExpression grouped(
        QStringLiteral("^[+-]?\\d{1,3}(?:,\\d{3})+(?:\\.\\d+)?$"));
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d+$"));
    QString plain = text.trimmed().toString();
    // Grouping is tested first, so "1,500" is 1500 even as a quantity; only a comma that fails
    // this test, as in "1,50", can become a decimal point.
    if (grouped.match(plain).hasMatch())
        plain.remove(u',');
    else if (kind == KAmountKind::Quantity && plain.count(u',') == 1 && !plain.contains(u'.'))
        plain.replace(u',', u'.');
    // Runs after the commas are gone, so "1,500" passes as "1500" while "1.5" and "1e3" are
    // refused.
    if (kind == KAmountKind::Yen && !whole.match(plain).hasMatch())
        return std::nullopt;
    bool ok = false;
    // The C locale reads "." as the decimal point whatever the user's locale is.
    const double value = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString kYen(double amount, KYenSign sign)
{
    if (!std::isfinite(amount))
        return QStringLiteral("—");
    // Rounded in floating point first so that values past the 64-bit range never reach an
    // integer conversion (which would be undefined behaviour).
    const double magnitude = std::fabs(std::round(amount));
    constexpr double kTwoPow64 = 18446744073709551616.0;
    const std::uint64_t whole =
        magnitude >= kTwoPow64 ? UINT64_MAX : static_cast<std::uint64_t>(magnitude);
    const QString digits = QString::number(whole);
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 2);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits left are a multiple of three: for "1234567" before
        // the "2" and the "5".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += digits.at(i);
    }
    // The sign of what was rounded: -0.4 is "¥0".
    const bool negative = amount < 0 && whole > 0;
    if (sign == KYenSign::AfterYen)
        return (negative ? QStringLiteral("¥-") : QStringLiteral("¥")) + grouped;
    return (negative ? QStringLiteral("-¥") : QStringLiteral("¥")) + grouped;
}

QString kYenCents(double amount)
{
    if (!std::isfinite(amount))
        return QStringLiteral("¥0");
    // Whole cents first, so that the fraction never rounds up apart from its whole part.
    const double cents = std::round(amount * 100.0);
    const double magnitude = std::fabs(cents);
    constexpr double kTwoPow63 = 9223372036854775808.0;
    // A double this large has no fractional part, so nothing is lost by leaving the cents out.
    if (magnitude >= kTwoPow63)
        return kYen(amount);
    const auto total = static_cast<std::uint64_t>(magnitude);
    // kYen gets the magnitude only; the sign is put in front at the end.
    QString text = kYen(double(total / 100));
    // Tests the amount as given, not as rounded, which is why 1234.999 keeps its ".00".
    if (amount != std::trunc(amount))
        text += QLatin1Char('.') + QString::number(total % 100).rightJustified(2, u'0');
    // -0.001 rounds to negative zero, which is not below 0, so no minus appears.
    return cents < 0 ? QLatin1Char('-') + text : text;
}

QString kGroupedDecimal(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const double cents = std::round(value * 100.0);
    const double magnitude = std::fabs(cents);
    constexpr double kTwoPow63 = 9223372036854775808.0;
    if (magnitude >= kTwoPow63) {
        QString whole = QString::number(std::fabs(value), 'f', 0);
        // Working from the right keeps the earlier positions valid: "1234567" gets a comma at 4,
        // then at 1.
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, u',');
        return value < 0 ? QLatin1Char('-') + whole : whole;
    }
    const auto total = static_cast<std::uint64_t>(magnitude);
    QString whole = QString::number(total / 100);
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, u',');
    // Padding keeps 5 cents as "05"; without it 1.05 would read as "1.5".
    QString fraction = QString::number(total % 100).rightJustified(2, u'0');
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    QString text = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
    return total != 0 && cents < 0 ? QLatin1Char('-') + text : text;
}

QString kHm(qint64 minutes)
{
    if (minutes <= 0)
        return QStringLiteral("0:00");
    // The minutes are padded to two digits, so 65 gives "1:05".
    return QStringLiteral("%1:%2")
        .arg(minutes / 60)
        .arg(int(minutes % 60), 2, 10, QLatin1Char('0'));
}

QString kMinutes(int minutes)
{
    const int m = minutes < 0 ? 0 : minutes;
    if (m < 60)
        return QStringLiteral("%1 min").arg(m);
    const int hours = m / 60;
    const int rest = m % 60;
    if (rest == 0)
        return QStringLiteral("%1h").arg(hours);
    return QStringLiteral("%1h %2min").arg(hours).arg(rest, 2, 10, QLatin1Char('0'));
}

QString kShortDateTime(const QString &text)
{
    return kShortDateTime(text, QDate::currentDate().year());
}

QString kShortDateTime(const QString &text, int currentYear)
{
    const QString t = text.trimmed();
    if (t.size() < 10)
        return t;
    QString out;
    if (t.left(4) != QString::number(currentYear))
        out = t.left(4) + QLatin1Char('/');
    // Cut by position, not parsed, so the text must be in yyyy-MM-dd order.
    out += t.mid(5, 2) + QLatin1Char('/') + t.mid(8, 2);
    // 16 characters are the date, one separator and "HH:MM"; seconds are dropped.
    if (t.size() >= 16)
        out += QLatin1Char(' ') + t.mid(11, 5);
    return out;
}

QString kCountBadgeText(int count)
{
    if (count < 1)
        return {};
    return count >= 100 ? QStringLiteral("99+") : QString::number(count);
}

QString kDashIfEmpty(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("—") : trimmed;
}

QString kPlainButtonText(QString text)
{
    // Apply it once per label: a second pass would double the "&" again and show an extra one.
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
