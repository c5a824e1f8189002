/*
 * Holds the calculations behind the workload displays: dates and hours as text, the turn of groups
 * and pages, rankings, bar shares and layout sizes. Date texts pass through ymd, on which
 * shortDate, range and fortnight all rely. For the bars, ranking orders the groups, rankingScale
 * finds their largest total and barShares divides by such a scale; fortnight and chartScale do the
 * like for the daily chart. Nothing is kept between calls except constant word lists.
 */
#include "screens/tv_hosts/model/workload_logic.h"

#include "screens/tv_hosts/model/wall_texts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace workload {

namespace {

/// A part of a date text: a 32-bit whole number, else 1.
int datePart(const QStringList &parts, int i)
{
    // A missing part counts as 1, so "2024-05" means the first of May.
    if (i >= parts.size())
        return 1;
    bool ok = false;
    const qint64 value = parts[i].trimmed().toLongLong(&ok);
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return 1;
    return int(value);
}

} // namespace

const QStringList &periodKeys()
{
    static const QStringList keys = {"today", "tomorrow", "week", "next_week", "month", "year"};
    return keys;
}

QString name(const WorkloadGroup &group, const std::function<QString(QString)> &t)
{
    // These two keys stand for built-in groups, whose names come from the translation function and
    // not from the group's label.
    if (group.key == u"all" || group.key == u"none")
        return t(group.key);
    return group.label;
}

QDate ymd(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    const int year = datePart(parts, 0);
    const int month = datePart(parts, 1);
    const int day = datePart(parts, 2);
    // Starting from 1 January and adding months and days lets out-of-range parts roll over instead
    // of failing: "2024-02-31" becomes 1 February plus 30 days, 2 March. A text without any
    // readable part ends as 1 January of year 1.
    QDate date(year, 1, 1);
    if (!date.isValid())
        date = QDate(1, 1, 1);
    return date.addMonths(month - 1).addDays(qint64(day) - 1);
}

// Goes through a real date, unlike the function of this name in wall_texts, so "2024-5-7" comes
// out padded as "05/07".
QString shortDate(const QString &text, const QString &lang)
{
    const QDate date = ymd(text);
    const QString dd = QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
    const QString mm = QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
    return lang == u"pt" ? dd + QLatin1Char('/') + mm : mm + QLatin1Char('/') + dd;
}

QString range(const QHash<QString, QStringList> &periods, const QString &key, const QString &lang)
{
    const QStringList list = periods.value(key);
    // A period needs both its ends; without them the range is an empty text. Equal ends show as a
    // single date.
    if (list.size() < 2)
        return {};
    const QString &first = list[0];
    const QString &second = list[1];
    if (first == second)
        return shortDate(first, lang);
    return shortDate(first, lang) + QStringLiteral(" – ") + shortDate(second, lang);
}

// The date is used as it stands, without a zone conversion, so the caller must pass Japan time for
// the JST label to be true.
QString dateLine(const QDateTime &japan, const QString &lang)
{
    const QDate date = japan.date();
    // QDate counts weekdays from 1 to 7 and gives 0 for an invalid date, which would index before
    // the lists; the date must be valid.
    const int wd = date.dayOfWeek() - 1; // Monday first
    const int m = date.month() - 1;
    const QString day = QString::number(date.day());
    if (lang == u"pt") {
        static const QStringList days = {"segunda-feira", "terça-feira", "quarta-feira",
                                         "quinta-feira",  "sexta-feira", "sábado",
                                         "domingo"};
        static const QStringList months = {"jan", "fev", "mar", "abr", "mai", "jun",
                                           "jul", "ago", "set", "out", "nov", "dez"};
        return days[wd] + QStringLiteral(", ") + day + QStringLiteral(" de ") + months[m] +
               QStringLiteral(". · JST");
    }
    if (lang == u"en" || lang == u"tl") {
        static const QStringList enDays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                           "Friday", "Saturday", "Sunday"};
        static const QStringList enMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        static const QStringList tlDays = {"Lunes",    "Martes", "Miyerkules", "Huwebes",
                                           "Biyernes", "Sabado", "Linggo"};
        static const QStringList tlMonths = {"Ene", "Peb", "Mar", "Abr", "May", "Hun",
                                             "Hul", "Ago", "Set", "Okt", "Nob", "Dis"};
        const bool en = lang == u"en";
        return (en ? enDays : tlDays)[wd] + QStringLiteral(", ") + (en ? enMonths : tlMonths)[m] +
               QLatin1Char(' ') + day + QStringLiteral(" · JST");
    }
    static const QStringList jpDays = {"月曜日", "火曜日", "水曜日", "木曜日",
                                       "金曜日", "土曜日", "日曜日"};
    return QString::number(date.month()) + QStringLiteral("月") + day + QStringLiteral("日") +
           jpDays[wd] + QStringLiteral(" · JST");
}

const QStringList &weekdays(const QString &lang)
{
    static const QStringList jp = {"月", "火", "水", "木", "金", "土", "日"};
    static const QStringList pt = {"seg.", "ter.", "qua.", "qui.", "sex.", "sáb.", "dom."};
    static const QStringList en = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const QStringList tl = {"Lun", "Mar", "Miy", "Huw", "Biy", "Sab", "Lin"};
    if (lang == u"pt")
        return pt;
    if (lang == u"en")
        return en;
    if (lang == u"tl")
        return tl;
    return jp;
}

QString Hours::text() const
{
    return dash ? QStringLiteral("—") : figure + QStringLiteral(" h");
}

Hours hours(double minutes, const QString &lang, bool dashIfMissing, qint64 missing)
{
    Hours out;
    // The dash needs all three conditions: with any minutes recorded, or nothing missing, the
    // figure is shown. In English 90 minutes read "1.5 h".
    if (dashIfMissing && minutes == 0 && missing >= 1) {
        out.dash = true;
        return out;
    }
    out.figure = wall_texts::number(minutes / 60, lang);
    return out;
}

WorkloadGroup current(const QList<WorkloadGroup> &groups, const QString &key)
{
    for (const WorkloadGroup &group : groups) {
        if (group.key == key)
            return group;
    }
    // An unknown key falls back to the first group, and an empty list to a default group, so the
    // caller gets a value in either case.
    return groups.isEmpty() ? WorkloadGroup() : groups.constFirst();
}

QString nextKey(const QList<WorkloadGroup> &groups, const QString &key)
{
    if (groups.isEmpty())
        return key;
    // Stays -1 for an unknown key, so the step below lands on the first group; from the last group
    // it wraps to the first.
    qsizetype at = -1;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (groups[i].key == key) {
            at = i;
            break;
        }
    }
    return groups[(at + 1) % groups.size()].key;
}

qint64 rotationMs(bool production, qint64 rotateMs, qsizetype orders, int rows)
{
    if (!production || orders <= 0)
        return rotateMs;
    // Rounds the pages up and grants each 5000 ms: 25 orders at 10 rows make 3 pages, so a
    // rotateMs of 10000 is stretched to 15000 and the group does not change before its pages have
    // had their time.
    const qint64 pages = (orders + std::max(1, rows) - 1) / std::max(1, rows);
    return std::max(rotateMs, pages * 5000);
}

int pageCount(qsizetype count, int perPage)
{
    perPage = std::max(1, perPage);
    // An empty list still counts as one page.
    return int(std::max<qsizetype>(1, (count + perPage - 1) / perPage));
}

int pageIndex(qint64 page, int pages)
{
    if (pages < 1)
        return 0;
    const qint64 at = page % pages;
    // Brings a negative remainder back into range: page -1 of 3 is page 2.
    return int(at < 0 ? at + pages : at);
}

int orderRowsFor(qreal height)
{
    // One row takes 26, so a height of 260 holds 10; the result stays within 1 and 30 whatever the
    // height.
    return std::clamp(int(std::floor(height / 26)), 1, 30);
}

int compareRowsFor(qreal height, qreal windowWidth)
{
    const qreal row = windowWidth >= 1700 ? 68 : 62;
    return std::clamp(int(std::floor(height / row)), 1, 7);
}

QList<WorkloadGroup> ranking(const QList<WorkloadGroup> &groups, const QString &period)
{
    QList<WorkloadGroup> out;
    for (const WorkloadGroup &group : groups) {
        if (group.key != u"all")
            out.append(group);
    }
    // Larger totals come first, then larger counts. The stable sort keeps groups equal in both in
    // their incoming order, so they do not swap places between refreshes that deliver the same
    // order.
    std::stable_sort(out.begin(), out.end(), [&period](const auto &a, const auto &b) {
        const WorkloadMetric ma = a.metric(period);
        const WorkloadMetric mb = b.metric(period);
        if (ma.totalMinutes != mb.totalMinutes)
            return ma.totalMinutes > mb.totalMinutes;
        return ma.count > mb.count;
    });
    return out;
}

double rankingScale(const QList<WorkloadGroup> &ranked, const QString &period)
{
    // Starting at 1 keeps the scale above zero when the list is empty or its totals are all 0.
    double scale = 1;
    for (const WorkloadGroup &group : ranked)
        scale = std::max(scale, group.metric(period).totalMinutes);
    return scale;
}

std::pair<double, double> barShares(double worked, double remaining, double scale)
{
    scale = std::max(1.0, scale);
    const double w = std::clamp(worked / scale, 0.0, 1.0);
    // The remaining part gets only the room that worked leaves, so the two never exceed the full
    // bar: 90 and 60 on a scale of 100 give 0.9 and 0.1.
    const double r = std::clamp(remaining / scale, 0.0, 1.0 - w);
    return {w, r};
}

double coverage(qint64 count, qint64 missing)
{
    // Without entries nothing can be missing, so the share is full and the division by zero is
    // avoided. With 8 entries and 2 missing it is 75.
    if (count < 1)
        return 100;
    return double(count - missing) / double(count) * 100;
}

std::pair<int, qreal> tabGrid(qreal width)
{
    // Tabs are at least 140 wide with gaps of 7, and the last has no gap, hence the added 7. A
    // width of 581 gives 588 / 147 = 4 tabs of (581 - 21) / 4 = 140. Below one full tab, a single
    // tab takes the whole width.
    const int n = std::max(1, int(std::floor((width + 7) / 147)));
    return {n, (width - (n - 1) * 7) / n};
}

QList<QList<int>> sidebarLines(bool production, int count)
{
    QList<QList<int>> lines;
    for (int i = 0; i < count; ++i) {
        // In production the first entry stands alone and the rest go in pairs: 6 entries give 0,
        // then 1 and 2, 3 and 4, and 5. Index 0 opens a line in either mode, so last() has a line
        // to extend.
        if (!production || i == 0 || (i % 2) == 1)
            lines.append({i});
        else
            lines.last().append(i);
    }
    return lines;
}

qreal sidebarWidth(bool production, qreal width, bool compact)
{
    // Below a width of 1100 the compact flag makes no difference.
    if (production)
        return width < 1100 ? 210 : (compact ? 230 : 260);
    return width < 1100 ? 155 : (compact ? 180 : 200);
}

QList<Day> fortnight(const WorkloadPage &page, const WorkloadGroup &group)
{
    const QStringList week = page.periods.value(QStringLiteral("week"));
    // Starts at the first day of the week period, or at today when that period is absent.
    const QDate first = ymd(week.isEmpty() ? page.today : week.constFirst());
    QList<Day> days;
    for (int i = 0; i < 14; ++i) {
        Day day;
        // This text is also the lookup key, so the group's day maps must use the same padded form.
        // A day they lack reads as 0, and a negative figure is raised to 0.
        day.date = first.addDays(i).toString(QStringLiteral("yyyy-MM-dd"));
        day.remaining = std::max(0.0, group.days.value(day.date));
        day.worked = std::max(0.0, group.daysWorked.value(day.date));
        days.append(day);
    }
    return days;
}

double chartScale(const QList<Day> &days)
{
    // The scale is at least 60 minutes, so short days do not fill the chart. It measures the sum
    // of both parts, as they share one bar.
    double scale = 60;
    for (const Day &day : days)
        scale = std::max(scale, day.remaining + day.worked);
    return scale;
}

} // namespace workload
