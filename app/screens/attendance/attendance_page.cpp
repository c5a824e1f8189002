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

std::optional<qint64> integer(const kjson::Value *value)
{
    if (!value)
        return std::nullopt;
    if (value->is_int64())
        return value->get_int64();
    if (value->is_uint64()) {
        const quint64 u = value->get_uint64();
        return u > quint64(std::numeric_limits<qint64>::max()) ? 0 : qint64(u);
    }
    if (value->is_double()) {
        const double d = std::trunc(value->get_double());
        if (!std::isfinite(d))
            return std::nullopt;
        if (d >= 9.2233720368547758e18 || d < -9.2233720368547758e18)
            return 0;
        return qint64(d);
    }
    return std::nullopt;
}

int minutesOf(const kjson::Object &object, std::string_view key, int fallback)
{
    const std::optional<qint64> v = integer(kjson::at(object, key));
    if (!v)
        return fallback;
    return int(
        std::clamp<qint64>(*v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int wholeOf(const kjson::Object &object, std::string_view key)
{
    const kjson::Value *value = kjson::at(object, key);
    if (value && value->is_string())
        return int(std::clamp<qint64>(kjson::integer(value, 0), std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max()));
    return minutesOf(object, key, 0);
}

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

kjson::Object gate(const kjson::Object &attendancePage)
{
    const kjson::Object g = kjson::object(attendancePage, "clock_gate");
    return kjson::isTrue(kjson::at(g, "enabled")) ? g : kjson::Object();
}

bool assignedSite(const kjson::Object &gate)
{
    return kjson::str(gate, "mode") == QLatin1String("assigned_site");
}

GateState gateState(const kjson::Object &gate, bool locating, bool hasReading)
{
    if (gate.empty())
        return GateState::Off;
    if (locating && (!hasReading || assignedSite(gate)))
        return GateState::Locating;
    if (!hasReading)
        return GateState::Locating;
    // Readings on this platform carry no position: every reading refuses the punch.
    return GateState::NoGps;
}

QList<ClockLocation> locations(const kjson::Object &attendancePage)
{
    const kjson::Value *value = kjson::at(attendancePage, "locations");
    if (!value || value->is_null())
        return {ClockLocation{QStringLiteral("EMPRESA"), QStringLiteral("EMPRESA")}};
    QList<ClockLocation> out;
    const kjson::Array *list = kjson::arr(value);
    if (!list)
        return out;
    for (const kjson::Value &item : *list) {
        if (item.is_object()) {
            const kjson::Object &o = item.get_object();
            const QString v = kjson::str(o, "value");
            if (v.isEmpty())
                continue;
            const kjson::Value *label = kjson::at(o, "label");
            out.append({label ? kjson::str(label) : v, v});
        } else {
            const QString v = kjson::str(&item);
            if (!v.isEmpty())
                out.append({v, v});
        }
    }
    return out;
}

bool offersBreak(const QString &action, const kjson::Object &attendancePage)
{
    const kjson::Object next = kjson::object(attendancePage, "next_action");
    return action == QLatin1String("out") && kjson::isTrue(kjson::at(next, "interval_eligible")) &&
           !kjson::isTrue(kjson::at(next, "has_open_interval")) &&
           kjson::str(next, "action") != QLatin1String("interval_return");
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
