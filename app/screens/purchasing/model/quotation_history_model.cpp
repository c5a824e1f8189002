/*
 * Formats history dates and decides which supplier price and which total get a mark.
 * historyDateTime tries the longer pattern first and falls back to historyDate. Both marks need at
 * least two requests, since a single one has nothing to be compared with.
 */
#include "screens/purchasing/model/quotation_history_model.h"
#include "core/json_read.h"

#include <QRegularExpression>

#include <cmath>

namespace purchasing {

QString historyDate(const QString &text)
{
    // Only the shape is checked, not the calendar: "2024-13-45" gives "2024/13/45". Text after the
    // minutes is ignored, but a date followed directly by other text gives the dash.
    static const QRegularExpression date(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:$|[ T]\\d{2}:\\d{2})"));
    const QRegularExpressionMatch m = date.match(text);
    if (!m.hasMatch())
        return QStringLiteral("—");
    return m.captured(1) + QLatin1Char('/') + m.captured(2) + QLatin1Char('/') + m.captured(3);
}

QString historyDateTime(const QString &text)
{
    static const QRegularExpression stamp(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})[ T](\\d{2}):(\\d{2})"));
    const QRegularExpressionMatch m = stamp.match(text);
    if (!m.hasMatch())
        return historyDate(text);
    return m.captured(1) + QLatin1Char('/') + m.captured(2) + QLatin1Char('/') + m.captured(3) +
           QLatin1Char(' ') + m.captured(4) + QLatin1Char(':') + m.captured(5);
}

bool historyLowestPrice(std::optional<double> price, std::optional<double> lowest,
                        qsizetype requests)
{
    // Binary fractions put 100.005 − 100 a hair under 0.005: a difference of half a cent as
    // written is not "less than" half a cent.
    constexpr double kHalfCent = 0.005 - 1e-9;
    // An absent price or lowest gives no mark. With a lowest of 100, a price of 100.004 is marked
    // and 100.005 is not.
    return requests >= 2 && price && lowest && std::fabs(*price - *lowest) < kHalfCent;
}

bool historyBestTotal(std::optional<qint64> bestId, qint64 requestId, qsizetype requests)
{
    return requests >= 2 && bestId && *bestId == requestId;
}

} // namespace purchasing
