#pragma once

#include "core/json.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <utility>

/// The readings of the operations chart page, apart from its widgets: the chart cards of each
/// view, the answer read once (`ChartPage`), the texts of values, totals, funnel, scope and
/// freshness, the quick ranges of dates and the printed document's model. Pure.
namespace opschart {

/// One chart card: its label (title "card_" + label), the chart's row list, the row keys of a
/// point's name and value, the most points (0: all, in the server's order), a fixed style
/// ("" follows the chosen type) and the unit of its values ("h", "¥" or "").
struct ChartCard {
    const char *view;
    const char *label;
    const char *rows;
    const char *category;
    const char *metric;
    int limit;
    const char *style;
    const char *unit;
};
inline constexpr std::array<ChartCard, 11> kCards{{
    {"workers", "worker_hours", "by_worker", "worker", "hours", 12, "", "h"},
    {"workers", "worker_revenue", "by_worker", "worker", "accounted", 12, "", "¥"},
    {"stages", "stage_hours", "by_stage", "stage", "hours", 14, "", "h"},
    {"stages", "status_reports", "by_status", "status", "reports", 10, "", ""},
    {"timeline", "daily_hours", "daily_hours", "date", "hours", 0, "line", "h"},
    {"timeline", "monthly_revenue", "monthly_revenue", "month", "accounted", 0, "bar", "¥"},
    {"tickets", "top_tickets_hours", "by_ticket", "title", "hours", 25, "hbar", "h"},
    {"tickets", "top_tickets_revenue", "by_ticket", "title", "revenue", 25, "hbar", "¥"},
    {"responsavel", "resp_hours", "by_responsavel", "responsavel", "hours", 20, "", "h"},
    {"responsavel", "resp_revenue", "by_responsavel", "responsavel", "revenue", 20, "", "¥"},
    {"responsavel", "resp_demands", "by_responsavel", "responsavel", "demandas", 20, "", ""},
}};
/// The chip values of each group, in order.
inline constexpr std::array<const char *, 7> kRanges{"today",      "yesterday", "week", "month",
                                                     "last_month", "year",      "all"};
inline constexpr std::array<const char *, 5> kKinds{"all", "fabricacao", "obra", "service", "misc"};
inline constexpr std::array<const char *, 6> kViews{"overview", "workers", "stages",
                                                    "timeline", "tickets", "responsavel"};
inline constexpr std::array<const char *, 5> kTypes{"bar", "line", "hbar", "pie", "doughnut"};
/// The funnel's entries, in order.
inline constexpr std::array<const char *, 5> kFunnel{"quotes", "invoices", "invoice_lines",
                                                     "construction", "outsourced"};

/// A point of a card: its name and value.
struct Point {
    QString label;
    double value = 0;
    bool operator==(const Point &) const = default;
};
/// A stat chip, or a printed row: caption and value text.
struct Pair {
    QString label;
    QString value;
    bool operator==(const Pair &) const = default;
};

/// One entry of the funnel (`chart.funnel.<key>`, an entry that is no object is none): its
/// `count` and `total_amount`, and `linked` and `hours` when the entry has them (as `number`).
struct FunnelEntry {
    QString key;
    double count = 0;
    std::optional<double> linked;
    double amount = 0;
    std::optional<double> hours;

    [[nodiscard]] static FunnelEntry fromJson(const kjson::Object &entry);
};

/// The answer of operations_chart_page.php, read where it arrives.
///
/// Reading rules: an answer whose `chart` or `labels` is missing, no object or an empty one
/// fails the load (`fromJson` throws "Invalid Operations chart data"); everything else reads as
/// empty. Numbers count only as finite JSON numbers (`number`: a text of digits is 0); texts
/// read as `kjson::str` ("" when missing). `labels` is read once into a table whose missing and
/// blank texts both read "". The points of every chart card are read once from the chart's row
/// lists (rows that are no objects skipped; the highest first up to a card's limit, equal ones
/// in the server's order). Value; any thread.
struct ChartPage {
    QHash<QString, QString> labels;
    double ticketsCount = 0;
    QString scopeStart;
    QString scopeEnd;
    QString salesDate;
    QString reportDate;
    /// `chart.totals`: `accounted_revenue_yen`, `subtotal`, `hours`, `reports_count` and
    /// `sales_records_count`, in this order.
    std::array<double, 5> totals{};
    /// The funnel's entries that are objects, in `kFunnel` order.
    QList<FunnelEntry> funnel;
    /// The points of each chart card, by the card's label.
    QHash<QString, QList<Point>> points;

    /// The text of `key` in `labels`; "" when it has none.
    [[nodiscard]] QString label(std::string_view key) const;
    /// The points of the card `chartCard`.
    [[nodiscard]] QList<Point> pointsOf(const ChartCard &chartCard) const;

    [[nodiscard]] static ChartPage fromJson(const kjson::Object &answer);
    /// The page of a `chart` block and a `labels` table as they stand, neither required.
    [[nodiscard]] static ChartPage read(const kjson::Object &chart, const kjson::Object &labels);
};

/// The chart cards of a view: "overview" shows those of workers, stages and timeline (six cards).
[[nodiscard]] QList<ChartCard> cardsOf(const QString &view);
/// The style a card draws in: its own; else "bar" for status reports and person demands
/// while the type is "line"; else the type.
[[nodiscard]] QString styleFor(const ChartCard &chartCard, const QString &type);
/// A value's text: "¥" and the value rounded (halves away from zero) in groups of three; "h":
/// two decimals in groups of three and " h"; otherwise rounded in groups of three.
[[nodiscard]] QString display(double value, const QString &unit);
/// The points of the card `chartCard` in `chart`: its rows that are objects, named by `category`
/// and valued by `metric`; with a limit the largest first (equal values in the server's order), at
/// most the limit.
[[nodiscard]] QList<Point> points(const kjson::Object &chart, const ChartCard &chartCard);
/// "12 demands · 2024-05-01 → …": the case count and the word `demands`, then the dates when
/// not both empty (an empty one "…").
[[nodiscard]] QString scope(const ChartPage &page, const QString &demands);
/// "<data_freshness> · <stat_revenue> <sales date or —> · <stat_reports> <report date or —>".
[[nodiscard]] QString freshness(const ChartPage &page);
/// The five totals, in order, captioned "stat_…".
[[nodiscard]] QList<Pair> totals(const ChartPage &page);
/// The funnel entries, captioned "funnel_…".
[[nodiscard]] QList<Pair> funnel(const ChartPage &page);
/// An entry's text: count; "linked/count (p%)" with `linked`; the amount when not 0; the
/// hours with `hours`; joined with " · ".
[[nodiscard]] QString funnelValue(const FunnelEntry &entry);

/// The Japan calendar date of `utcNow` (UTC plus nine hours), whatever the machine's zone.
[[nodiscard]] QDate japanDate(const QDateTime &utcNow);
/// The dates a quick range chooses on `today`; none for "all" and any other value.
[[nodiscard]] std::pair<std::optional<QDate>, std::optional<QDate>> quickRange(const QString &range,
                                                                               const QDate &today);

/// The printed document's model: title, subtitle (scope, a line break, freshness) and the
/// blocks (the totals and funnel as key figures, one block of fields per card of `view`).
[[nodiscard]] kjson::Object printModel(const ChartPage &page, const QString &title,
                                       const QString &view);

} // namespace opschart
