/*
 * Turns raw values of the sales revenue page into display text and column counts, and checks or
 * cuts what is typed into its forms. histValue() chooses a format by field name and hands the
 * number work to the two helpers in parts_detail. Nothing here keeps state between calls, so the
 * functions can be called in any order.
 */
#include "screens/sales/sales_revenue_parts.h"

#include "core/json_read.h"
#include "screens/sales/sales_palette.h"
#include "ui/kit/format.h"
#include "ui/theme/palette_table.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace salesrev {

QString yen(double amount)
{
    return kYen(amount, KYenSign::AfterYen);
}

QString yen(const kjson::Value *value)
{
    return yen(kjson::real(value));
}

QString cell(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("—") : text;
}

int kpiColumns(int width)
{
    if (width >= 1100)
        return 7;
    if (width >= 700)
        return 4;
    return 2;
}

// A figure's colour name and its colour; another name is ink.
constexpr KPaletteRow<QColor> kToneColours[] = {
    {u"green", kToneGreen},   {u"blue", kToneBlue}, {u"orange", kToneOrange},
    {u"purple", kTonePurple}, {u"teal", kToneTeal},
};

QColor toneColor(const QString &tone)
{
    return kPaletteOf(kToneColours, tone, kToneInk);
}

QString changedAt(const QString &text)
{
    return text.size() > 16 ? text.left(16) : text;
}

namespace parts_detail {

// "#,##0.####": grouped whole part, up to four decimals without trailing zeros.
QString groupedDecimal(double number)
{
    const bool negative = number < 0;
    QString text = QString::number(std::fabs(number), 'f', 4);
    // The text has exactly four decimals here, so the loop ends at the point at the latest:
    // "100.0000" becomes "100." and then "100", and the zeros of the whole part stay.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const qsizetype whole = point < 0 ? text.size() : point;
    // Commas go in from right to left, so an insertion never shifts a position still to come.
    // "1234.5" has four whole digits, gets its comma at index 1 and becomes "1,234.5".
    for (qsizetype i = whole - 3; i > 0; i -= 3)
        text.insert(i, QLatin1Char(','));
    // A tiny negative such as -0.00001 has already been rounded to "0", which must not show as
    // "-0".
    if (negative && text != u"0")
        text.prepend(QLatin1Char('-'));
    return text;
}

// The shortest decimal form with at least one digit after the point: 8 → "8.0".
QString hoursText(double number)
{
    QString text = QString::number(number, 'g', 17);
    // The shortest form that reads back as the same number.
    for (int digits = 1; digits <= 17; ++digits) {
        // For 7.25, one and two digits do not read back as the same number, while three give
        // "7.25" and end the search.
        const QString candidate = QString::number(number, 'g', digits);
        if (candidate.toDouble() == number) {
            text = candidate;
            break;
        }
    }
    if (text.contains(QLatin1Char('e')) || text.contains(QLatin1Char('E')))
        text = QString::number(number, 'f', 6);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace parts_detail

QString histValue(const QString &field, const kjson::Value *value,
                  const QHash<QString, QString> &calcOptions)
{
    const QString text = kjson::str(value);
    if (!value || value->is_null() || text.isEmpty())
        return QStringLiteral("—");
    if (field == u"unit_price")
        return QStringLiteral("¥") + parts_detail::groupedDecimal(kjson::real(value));
    if (field == u"standard_hours")
        return parts_detail::hoursText(kjson::real(value)) + QLatin1Char('h');
    if (field == u"calc_mode") {
        // The raw text is the lookup key; a mode missing from the options shows a dash, not its
        // internal name.
        const auto label = calcOptions.constFind(text);
        return label != calcOptions.constEnd() ? *label : QStringLiteral("—");
    }
    return text;
}

bool isFormNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    QLocale c = QLocale::c();
    // With group separators rejected, "1,234" is no number here, while "1234.5" is.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double number = c.toDouble(trimmed, &ok);
    return ok && std::isfinite(number) && number >= 0;
}

bool isFormDate(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    const QString trimmed = text.trimmed();
    // The pattern fixes the digit counts and the calendar check then refuses days such as
    // 2025-02-30.
    return pattern.match(trimmed).hasMatch() &&
           QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd")).isValid();
}

QString limitCodePoints(const QString &text, int limit)
{
    int points = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype step =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
                ? 2
                : 1;
        // The limit is tested before the next point is counted, so text of exactly the limit comes
        // back whole. With limit 2, "a", a surrogate pair and "b" are cut at index 3, after the
        // pair. An unpaired surrogate counts as one point.
        if (points == limit)
            return text.left(i);
        ++points;
        i += step;
    }
    return text;
}

} // namespace salesrev
