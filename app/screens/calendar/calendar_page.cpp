/*
 * Turns the server's calendar page into the items and day marks the calendar kit draws, and does
 * the date arithmetic for stepping between periods. Control runs from a page through its days to
 * their items: each day's date is parsed once, the filters drop items, and the rest are converted
 * against that day. One cache of moments lives for the length of such a run and is handed to each
 * conversion. Texts that do not parse give an empty optional, and the caller picks the fallback.
 */
#include "screens/calendar/calendar_page.h"
#include "screens/calendar/calendar_palette.h"

#include "screens/calendar/calendar_filters.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QRegularExpression>

namespace kcalpage {

namespace {

KCalDayMark markOf(const CalendarHoliday &holiday)
{
    KCalDayMark mark;
    mark.name = holiday.name;
    mark.holiday = holiday.holiday;
    mark.color = KTheme::fromCss(holiday.color, calpal::kHoliday);
    return mark;
}

} // namespace

QString viewText(KCalView view)
{
    switch (view) {
    case KCalView::Day:
        return QStringLiteral("today");
    case KCalView::Week:
        return QStringLiteral("week");
    case KCalView::Month:
        return QStringLiteral("month");
    case KCalView::List:
        return QStringLiteral("list");
    case KCalView::Year:
        return QStringLiteral("year");
    }
    return QStringLiteral("month");
}

KCalView viewOf(const QString &text)
{
    // "month" has no test of its own: it falls through to the last return together with unknown
    // and empty texts.
    if (text == u"today")
        return KCalView::Day;
    if (text == u"week")
        return KCalView::Week;
    if (text == u"list")
        return KCalView::List;
    if (text == u"year")
        return KCalView::Year;
    return KCalView::Month;
}

QString ymd(QDate day)
{
    return kcalYmd(day);
}

std::optional<QDateTime> parseMoment(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Ten characters can only be a bare date, which becomes local midnight; ten characters that
    // are no date end here without trying the date-time formats.
    if (trimmed.size() == 10) {
        const QDate day = QDate::fromString(trimmed, Qt::ISODate);
        if (day.isValid())
            return QDateTime(day, QTime(0, 0));
        return std::nullopt;
    }
    QString normal = trimmed;
    if (normal.size() > 10 && normal.at(10) == QLatin1Char(' '))
        normal[10] = QLatin1Char('T');
    QDateTime moment = QDateTime::fromString(normal, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(normal, Qt::ISODate);
    if (!moment.isValid())
        return std::nullopt;
    // A moment with an offset is shown in local time; one without stays as written.
    return moment.toLocalTime();
}

QDateTime anchorOf(const QString &focus, const QDateTime &now)
{
    return parseMoment(focus).value_or(now);
}

QString shiftedFocus(KCalView view, const QDateTime &anchor, int delta)
{
    const QDate day = anchor.date();
    // Month steps start from the first, because adding a month to the 31st would land on a shorter
    // month's last day: 2024-01-31 with +1 gives 2024-02-01.
    const QDate first(day.year(), day.month(), 1);
    switch (view) {
    case KCalView::Day:
        return ymd(day.addDays(delta));
    case KCalView::Week:
        // Widened before multiplying, so a large delta cannot overflow int.
        return ymd(day.addDays(7 * qint64(delta)));
    case KCalView::Month:
    case KCalView::List:
        return ymd(first.addMonths(delta));
    case KCalView::Year:
        return ymd(first.addYears(delta));
    }
    return ymd(day);
}

std::optional<int> minutesOfDay(const QString &time)
{
    // The pattern is not anchored, so the first "h:mm" anywhere in the text counts. "午後 3:05"
    // gives 3 + 12 = 15 hours, 15 * 60 + 5 = 905. The hour has no upper limit here: "25:30" gives
    // 1530.
    static const QRegularExpression hm(QStringLiteral("(\\d{1,2}):(\\d{2})"));
    const QRegularExpressionMatch match = hm.match(time);
    if (!match.hasMatch())
        return std::nullopt;
    int hour = match.captured(1).toInt();
    const int minute = match.captured(2).toInt();
    if (time.contains(QStringLiteral("午後")) && hour < 12)
        hour += 12;
    else if (time.contains(QStringLiteral("午前")) && hour == 12)
        hour = 0;
    return hour * 60 + minute;
}

namespace {

// The wall-clock moments and times of day of one page's items, each worked out once: a page
// repeats the same few times over many items, and every local moment costs a time-zone lookup.
class PageMoments {
public:
    QDateTime at(QDate day, int minutes)
    {
        // Minutes since a fixed day, so 25:30 on one day and 01:30 on the next share a key. Both
        // build the same moment: 1530 minutes are one day and 90 minutes.
        const qint64 key = day.toJulianDay() * 1440 + minutes;
        auto found = m_moments.constFind(key);
        if (found == m_moments.constEnd()) {
            // Past the end of the hour or day rolls over, on the wall clock.
            found = m_moments.insert(key, QDateTime(day.addDays(minutes / 1440),
                                                    QTime(0, 0).addSecs((minutes % 1440) * 60)));
        }
        return found.value();
    }

    std::optional<int> minutes(const QString &time)
    {
        auto found = m_minutes.constFind(time);
        // A text without a time is stored as an empty optional too, so it is matched only once.
        if (found == m_minutes.constEnd())
            found = m_minutes.insert(time, minutesOfDay(time));
        return found.value();
    }

private:
    QHash<qint64, QDateTime> m_moments;
    QHash<QString, std::optional<int>> m_minutes;
};

KCalItem itemIn(const CalendarPageItem &item, QDate day, PageMoments &moments)
{
    KCalItem out;
    // The day is part of the id, so an item listed on several days gets a different id on each.
    out.id = item.type + QLatin1Char('_') + item.id + QLatin1Char('_') + ymd(day);
    out.title = item.title;

    const QDateTime midnight = moments.at(day, 0);
    out.timed = item.explicitTime;
    out.start = midnight;
    // A timed item whose text holds no "h:mm" stays timed and starts at midnight.
    if (out.timed) {
        if (const std::optional<int> minutes = moments.minutes(item.time))
            out.start = moments.at(day, *minutes);
    }
    // The end is set only when the span reaches past this day's midnight, and then covers its last
    // day: from 2024-05-01 to "2024-05-03" ends 2024-05-03 23:59. A span end of "2024-05-01" is
    // midnight itself and sets none.
    if (const std::optional<QDateTime> spanEnd = parseMoment(item.spanEnd);
        spanEnd && *spanEnd > midnight)
        out.end = QDateTime(spanEnd->date(), QTime(23, 59));

    out.task = item.type.startsWith(u"task") || item.type == u"demand" || item.type == u"ticket";
    out.allDay = !out.task && !out.timed;
    out.accent = KTheme::fromCss(item.accent, calpal::kChosen);
    out.icon = item.icon;
    out.closed = item.closed;
    out.subtitle = item.subtitle;
    out.scope = item.scope;
    out.visitorCount = item.visitorCount;
    out.raw = item.raw;
    return out;
}

} // namespace

KCalItem itemOf(const CalendarPageItem &item, QDate day)
{
    PageMoments moments;
    return itemIn(item, day, moments);
}

QList<KCalItem> items(const CalendarPage &page, const KCalFilters &filters)
{
    QList<KCalItem> out;
    PageMoments moments;
    for (const CalendarPageDay &entry : page.days) {
        const QDate day = QDate::fromString(entry.date, Qt::ISODate);
        if (!day.isValid())
            continue;
        for (const CalendarPageItem &item : entry.items) {
            if (filters.isHidden(item.group()))
                continue;
            if (filters.hideClosed && item.closed)
                continue;
            out.append(itemIn(item, day, moments));
        }
    }
    return out;
}

QHash<QString, KCalDayMark> marks(const CalendarPage &page)
{
    QHash<QString, KCalDayMark> out;
    for (const CalendarPageDay &day : page.days)
        if (day.holiday)
            out.insert(day.date, markOf(*day.holiday));
    // Runs second on purpose: insert replaces the value of a date already present.
    for (const auto &[date, holiday] : page.yearHolidays)
        out.insert(date, markOf(holiday));
    return out;
}

} // namespace kcalpage
