#pragma once

#include "kits/tv_boards/model/workload_page.h"
#include "kits/tv_boards/production_parts.h"

#include <QDate>

class KTimer;

/// The reading rules of the workload board: periods, page sizes, figures and dates by language.
/// Pure functions of the board map; UI thread.
namespace tvb::workload {

/// The group palette: each of `config.colors` as a "#RRGGBB" colour (another text reads the
/// default blue); the default palette when there are none.
[[nodiscard]] QList<QColor> palette(const QStringList &colors);
/// How long a group stays: the rotation period, or in the production variant at least one
/// five-second tick per page of the group's orders.
[[nodiscard]] qint64 groupDuration(bool production, qint64 rotateMs, qsizetype orders,
                                   int ordersRows);
/// One decimal at most, thousands grouped ("." and "," for "pt"); non-finite reads 0.
[[nodiscard]] QString num(double value, const QString &lang);
/// The date of an ISO date or date-time text; 1 January 2000 when it does not read.
[[nodiscard]] QDate date(const QString &text);
/// "DD/MM" for "pt", else "MM/DD".
[[nodiscard]] QString shortDate(const QString &text, const QString &lang);
[[nodiscard]] QString weekday(const QDate &date, const QString &lang, bool longForm = false);
/// The header's date line of a Japan wall-clock time.
[[nodiscard]] QString clockDate(const QDateTime &jst, const QString &lang);
/// The short dates of a period's days ([first, last]); empty unless it has two.
[[nodiscard]] QString range(const QStringList &days, const QString &lang);
/// A figure block's remaining hours (its total with `total`): "—" when nothing is left to read
/// and items lack times; none for the hours figure.
[[nodiscard]] bool dashed(const tvb::WorkloadBlock &block, bool total = false);
/// The coverage of a backlog: (share 0..100 for the bar, text).
[[nodiscard]] std::pair<double, QString> coverage(const tvb::WorkloadBlock &backlog,
                                                  const QString &lang);
/// The 14 chart dates from the first of the week's days.
[[nodiscard]] QStringList chartDates(const QStringList &weekDays);
/// The groups compared for the week: all but "all", by total minutes, then count (stable).
[[nodiscard]] QList<const tvb::WorkloadGroup *> compared(const QList<tvb::WorkloadGroup> &groups);
/// Rows a page of the comparison (1..7) and of the orders list (1..30) in a body height.
[[nodiscard]] int compareRows(qreal height);
[[nodiscard]] int orderRows(qreal height);
/// The standard variant's comparison card width in a panels row.
[[nodiscard]] qreal comparisonWidth(qreal rowWidth);
/// The pager line: "p / n" from two pages on, else empty.
[[nodiscard]] QString pager(int page, int pages);

} // namespace tvb::workload

/// The workload board (`kind` "workload"): one group at a time, the work planned, worked and
/// still open. The header with the logo, the title and the Japan clock; the group tabs with the
/// rotation's progress bar; the shown group's backlog, one card per period, the 14-day chart,
/// the week's comparison of all groups and, in the production variant (`variant`
/// "production", green), the paged list of the group's orders; four data-quality boxes and the
/// footer. The standard variant is blue and has no orders list.
///
/// It draws from the map decoded once per map object (`tvb::WorkloadPage`, where the reading
/// rules are). Made once per run of its kind: the current group, the counters and the timers go on
/// across new maps. The group timer and the 5-second page timer run while it is shown; showing it
/// again starts the current group afresh. Owned by the frame; UI thread.
class WorkloadBoard final : public tvb::production::BoardBase {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPagePeriod{5000};

    explicit WorkloadBoard(const TvBoardContext &context, QWidget *parent = nullptr);
    /// The frame's builder.
    static QWidget *make(const TvBoardContext &context, QWidget *parent);
    ~WorkloadBoard() override;

    [[nodiscard]] const QString &currentKey() const { return m_currentKey; }
    [[nodiscard]] qint64 steps() const { return m_steps; }
    [[nodiscard]] qint64 pageTick() const { return m_pageTick; }
    [[nodiscard]] int ordersRows() const { return m_ordersRows; }
    /// The period the group timer was last armed with (0: not armed).
    [[nodiscard]] qint64 armedMs() const { return m_armedMs; }
    [[nodiscard]] qint64 groupDuration() const;
    [[nodiscard]] bool production() const;
    /// The comparison's rows a page, and its page and pages, of the last build.
    [[nodiscard]] int compareRowsShown() const { return m_compareRows; }
    [[nodiscard]] int builds() const { return m_builds; }

    /// The panels on their own (tests, pictures): the comparison in a body `size`, and the
    /// orders list of the current group in a body `size` (which sets the orders rows).
    V2Item *comparison(QSizeF size);
    V2Item *ordersList(QSizeF size);

protected:
    void build(QGraphicsWidget *root, const VaduMetrics &metrics) override;
    void contextChanged(bool newMap) override;
    void runningChanged(bool running) override;

private:
    WorkloadBoard(const TvBoardContext &context, tvb::WorkloadPage page, QWidget *parent);

    [[nodiscard]] QString copy(const char *key) const { return m_data.text(QLatin1String(key)); }
    [[nodiscard]] const QString &lang() const { return m_data.lang; }
    [[nodiscard]] const QList<tvb::WorkloadGroup> &groups() const { return m_data.groups; }
    /// The group shown: the current key's, else the first; none without groups.
    [[nodiscard]] const tvb::WorkloadGroup *current() const;
    [[nodiscard]] QString shownKey() const;
    [[nodiscard]] QString name(const tvb::WorkloadGroup &group) const;
    [[nodiscard]] tvb::Style st(qreal size, int weight = 400, QColor color = {},
                                qreal height = 1.2) const;
    V2Item *hours(double minutes, const tvb::Style &style, qreal small = 11) const;
    V2Item *metricHours(const tvb::WorkloadBlock &block, const tvb::Style &style,
                        qreal small = 11) const;
    V2Item *totalHours(const tvb::WorkloadBlock &block, const tvb::Style &style) const;

    void schedule();
    void step();

    V2Item *hero(qreal width);
    V2Item *sidebar(QSizeF size);
    V2Item *tab(const tvb::WorkloadGroup &group, int index, QSizeF size);
    V2Item *content(const tvb::WorkloadGroup &group, QSizeF size);
    V2Item *periods(const tvb::WorkloadGroup &group, qreal width, qreal height);
    V2Item *panels(const tvb::WorkloadGroup &group, QSizeF size);
    V2Item *article(V2Item *headerItem, const QString &title, QSizeF size,
                    const std::function<V2Item *(QSizeF)> &body);
    V2Item *chart(const tvb::WorkloadGroup &group, QSizeF size);
    V2Item *quality(const tvb::WorkloadGroup &group, qreal width);
    V2Item *footer(qreal width);

    tvb::WorkloadPage m_data;
    KTimer *m_groupTimer;
    KTimer *m_pageTimer = nullptr;
    QString m_currentKey = QStringLiteral("all");
    qint64 m_steps = 0;
    qint64 m_pageTick = 0;
    qint64 m_groupStart = 0;
    qint64 m_armedMs = 0;
    int m_ordersRows = 12;
    int m_compareRows = 0;
    int m_builds = 0;
    bool m_shown = false;
};
