#pragma once

#include "screens/tv_hosts/model/workload_page.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <string_view>

/// The formats and rules of the workload displays, apart from their widgets: dates, hours,
/// names and metrics of a group, the rotation and the pages, the department ranking, the
/// backlog coverage and the fortnight of the daily chart. Pure functions; any thread.
namespace workload {

/// The six period keys, in card order.
[[nodiscard]] const QStringList &periodKeys();

/// A group's name: `t("all")`, `t("none")`, else its `label`.
[[nodiscard]] QString name(const WorkloadGroup &group, const std::function<QString(QString)> &t);

/// "Y-M-D" as a calendar date: each part a 32-bit whole number (one that does not read or does
/// not fit counts as 1; an absent month or day is 1), out-of-range parts rolling over as
/// calendar arithmetic gives. "" is 1 January of the year 1.
[[nodiscard]] QDate ymd(const QString &text);
/// Day and month of `ymd(text)`, two digits each: "DD/MM" in Portuguese, "MM/DD" otherwise.
[[nodiscard]] QString shortDate(const QString &text, const QString &lang);
/// A period's date range from `periods[key]`: "" for fewer than two dates, one date when the
/// first two are equal, else "first – second".
[[nodiscard]] QString range(const QHash<QString, QStringList> &periods, const QString &key,
                            const QString &lang);
/// The clock's date line in Japan time ("Monday, Jan 5 · JST" …).
[[nodiscard]] QString dateLine(const QDateTime &japan, const QString &lang);
/// The short weekday names, Monday first (jp for any other language).
[[nodiscard]] const QStringList &weekdays(const QString &lang);

/// An hours figure: the minutes in hours by the number format, or nothing for the dash (the
/// minutes exactly 0, `dashIfMissing` and `missing` at least 1).
struct Hours {
    QString figure;
    bool dash = false;
    /// The figure with its unit ("1.5 h") or "—".
    [[nodiscard]] QString text() const;
};
[[nodiscard]] Hours hours(double minutes, const QString &lang, bool dashIfMissing = false,
                          qint64 missing = 0);

/// The group shown for `key`: the first with that key, else the first, else an empty group.
[[nodiscard]] WorkloadGroup current(const QList<WorkloadGroup> &groups, const QString &key);
/// The key after `key` in group order (wrapping; the first when `key` is not there).
[[nodiscard]] QString nextKey(const QList<WorkloadGroup> &groups, const QString &key);
/// How long a group stays: `rotateMs`, in production at least 5 s per page of its orders.
[[nodiscard]] qint64 rotationMs(bool production, qint64 rotateMs, qsizetype orders, int rows);

/// max(1, ceil(count / perPage)).
[[nodiscard]] int pageCount(qsizetype count, int perPage);
/// `page` modulo `pages`, made non-negative.
[[nodiscard]] int pageIndex(qint64 page, int pages);
/// Order lines that fit a body `height` high: ⌊h ÷ 26⌋ within 1 … 30.
[[nodiscard]] int orderRowsFor(qreal height);
/// Ranking rows that fit: ⌊h ÷ 68⌋ from a 1700-wide window, else ⌊h ÷ 62⌋, within 1 … 7.
[[nodiscard]] int compareRowsFor(qreal height, qreal windowWidth);

/// The departments ranked for a period: every group but "all", by the period's planned
/// minutes, then its pending items, largest first (equal ones keep the server's order).
[[nodiscard]] QList<WorkloadGroup> ranking(const QList<WorkloadGroup> &groups,
                                           const QString &period);
/// The largest planned minutes of the ranking, at least 1.
[[nodiscard]] double rankingScale(const QList<WorkloadGroup> &ranked, const QString &period);
/// The worked and remaining shares of a ranking bar: worked ÷ scale within 0 … 1, remaining
/// ÷ scale within 0 … 1 − worked.
[[nodiscard]] std::pair<double, double> barShares(double worked, double remaining, double scale);

/// Backlog coverage in percent: 100 below one item, else (count − missing) ÷ count × 100.
[[nodiscard]] double coverage(qint64 count, qint64 missing);

/// The tab grid of the narrow layout: columns max(1, ⌊(w + 7) ÷ 147⌋) and the tab width.
[[nodiscard]] std::pair<int, qreal> tabGrid(qreal width);
/// The sidebar's lines of tab positions: one a line in service mode; in production the first
/// alone, then pairs.
[[nodiscard]] QList<QList<int>> sidebarLines(bool production, int count);
/// The sidebar's width for the window width.
[[nodiscard]] qreal sidebarWidth(bool production, qreal width, bool compact);

/// One day of the daily chart.
struct Day {
    QString date;
    double remaining = 0;
    double worked = 0;
};
/// The fourteen days from the first day of `periods.week` (else `today`) with the group's
/// minutes (negative ones count 0).
[[nodiscard]] QList<Day> fortnight(const WorkloadPage &page, const WorkloadGroup &group);
/// The chart's scale: the largest day, at least 60 minutes.
[[nodiscard]] double chartScale(const QList<Day> &days);

} // namespace workload
