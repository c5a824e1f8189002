#include "screens/attendance/attendance_page.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <limits>

namespace attpage {

QString hm(qint64 minutes)
{
    // The sign is written once in front, so -30 reads "-0:30" and not "0:-30".
    const bool negative = minutes < 0;
    const quint64 m = negative ? quint64(0) - quint64(minutes) : quint64(minutes);
    return QStringLiteral("%1%2:%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(m / 60)
        .arg(int(m % 60), 2, 10, QLatin1Char('0'));
}

QString monthOrEmpty(const QString &month)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}$"));
    return pattern.match(month).hasMatch() ? month : QString();
}

GateState gateState(const std::optional<AttendanceClockGate> &gate, bool locating, bool hasReading)
{
    if (!gate)
        return GateState::Off;
    if (locating && (!hasReading || gate->assignedSite))
        return GateState::Locating;
    if (!hasReading)
        return GateState::Locating;
    // Readings on this platform carry no position: every reading refuses the punch.
    return GateState::NoGps;
}

QList<ClockLocation> locations(const AttendancePunchOptions &options)
{
    QList<ClockLocation> out;
    for (const auto &[label, value] : options.locations)
        out.append({label, value});
    return out;
}

QString minutes(const QString &text, const QString &lang)
{
    if (lang != QLatin1String("jp"))
        return text;
    static const QRegularExpression pattern(QStringLiteral("(\\d+) min"));
    QString out = text;
    out.replace(pattern, QStringLiteral("\\1分"));
    return out;
}

std::optional<QString> dateToMonthLink(const QString &link)
{
    QUrl url(link);
    if (!url.isValid())
        return std::nullopt;
    const QUrlQuery query(url);
    const auto items = query.queryItems(QUrl::FullyDecoded);
    if (items.size() != 1 || items.first().first != QLatin1String("date"))
        return std::nullopt;
    const QString value = items.first().second;
    if (value.size() != 10)
        return std::nullopt;
    const QDate day = QDate::fromString(value, Qt::ISODate);
    // The ISO text of the day must begin with the value: "2025-4-7 " and the 30th of
    // February do not qualify.
    if (!day.isValid() || day.toString(Qt::ISODate) != value)
        return std::nullopt;
    QUrlQuery month;
    month.addQueryItem(QStringLiteral("month"), value.left(7));
    url.setQuery(month);
    return url.toString();
}

qint64 clockSkew(qint64 epochSeconds, qint64 nowMs)
{
    constexpr qint64 kLimit = std::numeric_limits<qint64>::max() / 1000;
    if (epochSeconds <= 0 || epochSeconds > kLimit)
        return 0;
    return epochSeconds * 1000 - nowMs;
}

QTime companyTime(qint64 nowMs, qint64 skewMs, std::optional<qint64> offsetSeconds)
{
    const qint64 ms = nowMs + skewMs;
    if (offsetSeconds) {
        // Any offset gives a time of day: reduce it to one day first so that nothing overflows.
        constexpr qint64 kDayMs = 86'400'000;
        const qint64 shift = (*offsetSeconds % 86'400) * 1000;
        qint64 dayMs = (ms % kDayMs + shift) % kDayMs;
        if (dayMs < 0)
            dayMs += kDayMs;
        return QTime::fromMSecsSinceStartOfDay(int(dayMs));
    }
    return QDateTime::fromMSecsSinceEpoch(ms).time();
}

} // namespace attpage
