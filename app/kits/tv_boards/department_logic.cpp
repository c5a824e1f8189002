/*
 * Chooses which department is shown and turns due times and Japan clock values into states,
 * colours and texts. Nothing is kept between calls: the list, the current key and the present time
 * all come in as arguments. startKey() gives the first key, nextKey() steps on from it, and
 * current() turns a key back into a department. countdown() takes its colours from dueState(), so
 * the one-day and three-day limits stand in one place.
 */
#include "kits/tv_boards/department_logic.h"

#include "kits/tv_boards/boards_style.h"
#include "kits/tv_boards/pieces.h"

#include <cmath>

namespace tvb_department {

constexpr qint64 kDayMs = 86'400'000;

} // namespace tvb_department

namespace tvd = tvb_department;

QString tvb::department::startKey(const QList<tvb::Department> &departments)
{
    for (const tvb::Department &department : departments) {
        if (department.count > 0)
            return department.key;
    }
    // With no tasks anywhere the first department is still chosen, so a non-empty list has a
    // department to show.
    return departments.isEmpty() ? QString() : departments.first().key;
}

QString tvb::department::nextKey(const QList<tvb::Department> &departments, const QString &current)
{
    const qsizetype n = departments.size();
    // One department leaves nothing to step to, so its key is returned even when `current` names
    // another. An empty list hands `current` back unchanged.
    if (n < 2)
        return n == 0 ? current : departments.first().key;
    // Stays 0 when `current` has left the list; the search below then begins at index 1 and tries
    // index 0 last.
    qsizetype p = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (departments[i].key == current) {
            p = i;
            break;
        }
    }
    // Running to n inclusive brings the search back to p itself as the last candidate. With n = 3
    // and p = 1 the order is 2, 0, 1, so a department that alone has tasks follows itself.
    for (qsizetype i = 1; i <= n; ++i) {
        const tvb::Department &candidate = departments[(p + i) % n];
        if (candidate.count > 0)
            return candidate.key;
    }
    return departments[p].key;
}

std::optional<tvb::Department> tvb::department::current(const QList<tvb::Department> &departments,
                                                        const QString &key)
{
    for (const tvb::Department &department : departments) {
        if (department.key == key)
            return department;
    }
    if (departments.isEmpty())
        return std::nullopt;
    return departments.first();
}

QString tvb::department::clockText(const QDateTime &jst)
{
    const QTime t = jst.time();
    return QString::number(t.hour()) + QLatin1Char(':') + tvb::two(t.minute()) + QLatin1Char(':') +
           tvb::two(t.second());
}

QString tvb::department::dateText(const QDateTime &jst, const QString &lang)
{
    const QDate d = jst.date();
    // Qt counts Monday as 1 and Sunday as 7, so w is 0 to 6. An invalid date gives -1, for which
    // value() returns an empty text instead of reading outside the list.
    const int w = d.dayOfWeek() - 1;
    if (lang == u"jp") {
        static const QStringList days = {"月", "火", "水", "木", "金", "土", "日"};
        return QStringLiteral("%1/%2/%3(%4)")
            .arg(d.year())
            .arg(tvb::two(d.month()), tvb::two(d.day()), days.value(w));
    }
    if (lang == u"pt") {
        static const QStringList days = {"seg.", "ter.", "qua.", "qui.", "sex.", "sáb.", "dom."};
        return QStringLiteral("%1, %2/%3/%4")
            .arg(days.value(w), tvb::two(d.day()), tvb::two(d.month()))
            .arg(d.year());
    }
    static const QStringList days = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    return QStringLiteral("%1, %2/%3/%4")
        .arg(days.value(w), tvb::two(d.month()), tvb::two(d.day()))
        .arg(d.year());
}

QString tvb::department::dueState(qint64 dueMs, qint64 nowMs)
{
    if (dueMs < 1)
        return QStringLiteral("none");
    const qint64 left = dueMs - nowMs;
    if (left < 0)
        return QStringLiteral("late");
    // Both limits belong to the nearer state: exactly 86,400,000 ms left is "day" and exactly
    // three days is "soon". A due time equal to now leaves 0 and is "day", not "late".
    if (left <= tvd::kDayMs)
        return QStringLiteral("day");
    if (left > 3 * tvd::kDayMs)
        return QStringLiteral("ok");
    return QStringLiteral("soon");
}

QColor tvb::department::dueColor(const QString &state)
{
    const KToneKind kind = state == u"late"   ? KToneKind::Danger
                           : state == u"day"  ? KToneKind::Severe
                           : state == u"soon" ? KToneKind::Warning
                           : state == u"ok"   ? KToneKind::Success
                                              : KToneKind::Neutral;
    return boards_style::kDueTones.of(kind).fg;
}

tvb::department::Countdown tvb::department::countdown(qint64 dueMs, qint64 nowMs,
                                                      const QHash<QString, QString> &copy)
{
    if (dueMs < 1) {
        const QString none = copy.value(QStringLiteral("no_due"));
        return {none.isEmpty() ? QStringLiteral("—") : none,
                QColor(boards_style::kCountdownLightSlateGray)};
    }
    const qint64 diff = dueMs - nowMs;
    // The sign is dropped before the split, so late and remaining times share the same arithmetic;
    // parts of a second are cut off. 100,000 s gives 1 day and 3 hours, shown as "1d 03h".
    const qint64 s = (diff < 0 ? -diff : diff) / 1000;
    const qint64 days = s / 86400;
    const qint64 hours = (s % 86400) / 3600;
    const qint64 minutes = (s % 3600) / 60;
    const qint64 seconds = s % 60;
    QString span;
    // Days are tested first because a span of exactly one day also has hours == 0; it must read
    // "1d 00h", not "0m 00s".
    if (days >= 1)
        span = QString::number(days) + QStringLiteral("d ") + tvb::two(hours) + QLatin1Char('h');
    else if (hours == 0)
        span =
            QString::number(minutes) + QStringLiteral("m ") + tvb::two(seconds) + QLatin1Char('s');
    else
        span = QString::number(hours) + QStringLiteral("h ") + tvb::two(minutes) + QLatin1Char('m');
    // Tests diff rather than the truncated seconds, so a task 500 ms late already shows the minus
    // sign and the late word, with "0m 00s".
    if (diff < 0)
        return {QStringLiteral("\u2212") + span + QLatin1Char(' ') +
                    copy.value(QStringLiteral("late")),
                QColor(boards_style::kCountdownCrimson)};
    const QString state = dueState(dueMs, nowMs);
    // Only "day", "soon" and "ok" can arrive here, since missing and late due times have returned
    // above; the last colour is therefore that of "ok".
    const QColor color = state == u"day"    ? QColor(boards_style::kCountdownOrangeRed)
                         : state == u"soon" ? QColor(boards_style::kCountdownPeru)
                                            : QColor(boards_style::kCountdownSeaGreen);
    return {span + QLatin1Char(' ') + copy.value(QStringLiteral("left")), color};
}

QString tvb::department::shortDate(qint64 ms, const QString &lang)
{
    if (ms < 1)
        return QStringLiteral("—");
    // Adding nine hours and reading the result as UTC gives Japan's wall clock whatever the
    // machine's time zone is. 15:00 UTC becomes 00:00 on the next day, so the date moves too.
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(ms + 9LL * 3600 * 1000, Qt::UTC);
    const QDate d = t.date();
    const QTime h = t.time();
    if (lang == u"pt")
        return tvb::two(d.day()) + QLatin1Char('/') + tvb::two(d.month()) + QStringLiteral(", ") +
               tvb::two(h.hour()) + QLatin1Char(':') + tvb::two(h.minute());
    if (lang == u"jp")
        return tvb::two(d.month()) + QLatin1Char('/') + tvb::two(d.day()) + QLatin1Char(' ') +
               tvb::two(h.hour()) + QLatin1Char(':') + tvb::two(h.minute());
    // Midnight and noon both give 12 and are told apart by AM or PM; 13 gives 1.
    const int twelve = h.hour() % 12 == 0 ? 12 : h.hour() % 12;
    return tvb::two(d.month()) + QLatin1Char('/') + tvb::two(d.day()) + QStringLiteral(", ") +
           tvb::two(twelve) + QLatin1Char(':') + tvb::two(h.minute()) +
           (h.hour() >= 12 ? QStringLiteral(" PM") : QStringLiteral(" AM"));
}

int tvb::department::rowsPerPage(double height)
{
    // The negated comparison also catches NaN, and infinity is turned away before the conversion
    // to int, which could not hold it.
    if (!(height > 0) || !std::isfinite(height))
        return 1;
    return std::max(1, int(std::floor(height / 57.0)));
}
