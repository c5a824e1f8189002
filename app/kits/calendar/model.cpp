/*
 * Reduces calendar items to numbers, dates and keys that can be compared, reading the wall-clock
 * date and time out of each QDateTime. An item's last day and the order of two items both rest on
 * the same millisecond scale, so neither involves a time-zone conversion.
 */
#include "kits/calendar/calendar.h"

namespace {

constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;

int rankOf(const KCalItem &item)
{
    if (item.allDay)
        return 0;
    return item.task ? 2 : 1;
}

} // namespace

qint64 kcalWallMs(const QDateTime &moment)
{
    return moment.date().toJulianDay() * kDayMs + moment.time().msecsSinceStartOfDay();
}

QDate KCalItem::startDay() const
{
    return start.date();
}

QDate KCalItem::endDay() const
{
    const QDate first = startDay();
    if (!end || kcalWallMs(*end) <= kcalWallMs(start))
        return first;
    const QTime at = end->time();
    // An end at midnight closes the day before; only hours, minutes and seconds count.
    QDate last = end->date();
    if (at.hour() == 0 && at.minute() == 0 && at.second() == 0)
        last = last.addDays(-1);
    // An item from 00:00:00.000 to 00:00:00.500 counts as ending at midnight and steps back a day,
    // so the result is held at the start day.
    return last < first ? first : last;
}

KCalItem KCalItem::asAllDay() const
{
    KCalItem copy = *this;
    copy.allDay = true;
    copy.timed = true;
    copy.task = false;
    return copy;
}

int kcalCompare(const KCalItem &a, const KCalItem &b)
{
    if (const int rank = rankOf(a) - rankOf(b))
        return rank;
    const qint64 sa = kcalWallMs(a.start);
    const qint64 sb = kcalWallMs(b.start);
    if (sa != sb)
        return sa < sb ? -1 : 1;
    return QString::compare(a.title, b.title, Qt::CaseSensitive);
}

QString kcalYmd(QDate day)
{
    return QStringLiteral("%1-%2-%3")
        .arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}
