#include "screens/calendar/calendar_page.h"
#include "screens/calendar/calendar_palette.h"

#include "screens/calendar/calendar_filters.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QRegularExpression>

namespace kcalpage {

namespace {

KCalDayMark markOf(const kjson::Object &holiday)
{
    KCalDayMark mark;
    mark.name = kjson::str(holiday, "name");
    const kjson::Value *flag = kjson::at(holiday, "is_holiday");
    mark.holiday = !(flag && flag->is_bool() && !flag->as_bool());
    mark.color = KTheme::fromCss(kjson::str(holiday, "color"), calpal::kHoliday);
    return mark;
}

QString joinedSubtitle(const kjson::Object &item)
{
    QStringList parts;
    for (const char *key : {"type_label", "subtitle"}) {
        const QString part = kjson::str(item, key);
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral(" · "));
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
    const QDate first(day.year(), day.month(), 1);
    switch (view) {
    case KCalView::Day:
        return ymd(day.addDays(delta));
    case KCalView::Week:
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

int visitorCount(const kjson::Value *value)
{
    if (const std::optional<double> n = kjson::number(value)) {
        if (*n >= double(std::numeric_limits<int>::max()) ||
            *n <= double(std::numeric_limits<int>::min()))
            return 0;
        return int(*n);
    }
    if (value && value->is_string()) {
        bool ok = false;
        const int n = kjson::str(value).toInt(&ok);
        return ok ? n : 0;
    }
    return 0;
}

namespace {

// The wall-clock moments and times of day of one page's items, each worked out once: a page
// repeats the same few times over many items, and every local moment costs a time-zone lookup.
class PageMoments {
public:
    QDateTime at(QDate day, int minutes)
    {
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
        if (found == m_minutes.constEnd())
            found = m_minutes.insert(time, minutesOfDay(time));
        return found.value();
    }

private:
    QHash<qint64, QDateTime> m_moments;
    QHash<QString, std::optional<int>> m_minutes;
};

KCalItem itemIn(const kjson::Object &item, QDate day, PageMoments &moments)
{
    KCalItem out;
    const QString type = kjson::str(item, "type");
    const kjson::Value *id = kjson::at(item, "id");
    out.id = type + QLatin1Char('_') +
             (id && !id->is_null() ? kjson::str(id) : QStringLiteral("null")) + QLatin1Char('_') +
             ymd(day);
    out.title = kjson::str(item, "title");

    const QDateTime midnight = moments.at(day, 0);
    out.timed = kjson::isTrue(kjson::at(item, "explicit_time"));
    out.start = midnight;
    if (out.timed) {
        if (const std::optional<int> minutes = moments.minutes(kjson::str(item, "time")))
            out.start = moments.at(day, *minutes);
    }
    if (const std::optional<QDateTime> spanEnd = parseMoment(kjson::str(item, "span_end"));
        spanEnd && *spanEnd > midnight)
        out.end = QDateTime(spanEnd->date(), QTime(23, 59));

    out.task = type.startsWith(u"task") || type == u"demand" || type == u"ticket";
    out.allDay = !out.task && !out.timed;
    out.accent = KTheme::fromCss(kjson::str(item, "accent"), calpal::kChosen);
    out.icon = kjson::str(item, "icon");
    out.closed = kjson::isTrue(kjson::at(item, "closed"));
    out.subtitle = joinedSubtitle(item);
    out.scope = kjson::str(item, "scope");
    out.visitorCount = visitorCount(kjson::at(item, "visitor_count"));
    out.raw = item;
    return out;
}

} // namespace

KCalItem itemOf(const kjson::Object &item, QDate day)
{
    PageMoments moments;
    return itemIn(item, day, moments);
}

QList<KCalItem> items(const kjson::Object &page, const KCalFilters &filters)
{
    QList<KCalItem> out;
    const kjson::Array *days = kjson::arr(kjson::at(page, "days"));
    if (!days)
        return out;
    PageMoments moments;
    for (const kjson::Value &dayValue : *days) {
        const kjson::Object *dayMap = kjson::obj(&dayValue);
        if (!dayMap)
            continue;
        const QDate day = QDate::fromString(kjson::str(*dayMap, "date"), Qt::ISODate);
        if (!day.isValid())
            continue;
        const kjson::Array *entries = kjson::arr(kjson::at(*dayMap, "items"));
        if (!entries)
            continue;
        for (const kjson::Value &entry : *entries) {
            const kjson::Object *item = kjson::obj(&entry);
            if (!item || filters.isHidden(kCalItemGroup(*item)))
                continue;
            if (filters.hideClosed && kjson::isTrue(kjson::at(*item, "closed")))
                continue;
            out.append(itemIn(*item, day, moments));
        }
    }
    return out;
}

QHash<QString, KCalDayMark> marks(const kjson::Object &page)
{
    QHash<QString, KCalDayMark> out;
    if (const kjson::Array *days = kjson::arr(kjson::at(page, "days"))) {
        for (const kjson::Value &dayValue : *days) {
            const kjson::Object *dayMap = kjson::obj(&dayValue);
            if (const kjson::Object *holiday =
                    dayMap ? kjson::obj(kjson::at(*dayMap, "holiday")) : nullptr)
                out.insert(kjson::str(*dayMap, "date"), markOf(*holiday));
        }
    }
    const kjson::Object *year = kjson::obj(kjson::at(page, "year"));
    const kjson::Object *holidays = year ? kjson::obj(kjson::at(*year, "holidays")) : nullptr;
    if (holidays) {
        for (const auto &[date, value] : *holidays) {
            if (const kjson::Object *holiday = kjson::obj(&value))
                out.insert(kjson::qstr(date), markOf(*holiday));
        }
    }
    return out;
}

QHash<QString, int> yearCounts(const kjson::Object &page)
{
    QHash<QString, int> out;
    const kjson::Object *year = kjson::obj(kjson::at(page, "year"));
    const kjson::Object *counts = year ? kjson::obj(kjson::at(*year, "counts")) : nullptr;
    if (!counts)
        return out;
    for (const auto &[date, value] : *counts)
        out.insert(kjson::qstr(date), int(kjson::number(&value).value_or(0)));
    return out;
}

} // namespace kcalpage
