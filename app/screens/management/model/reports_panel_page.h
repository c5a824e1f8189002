#pragma once

#include "core/json.h"
#include "screens/management/model/v19_values.h"

#include <QList>
#include <QString>

#include <optional>

/// The company's key figures for one period against the previous one, as the reports panel
/// page describes them: the period's choices, the figure cards with their change and where
/// each leads, and the operations by month. Widget-free; every value goes through the
/// management readers. Value types; any thread.
namespace area::management {

/// The reports panel page's address (`endpoints::kReportsPanelPage`).
[[nodiscard]] QString reportsPanelEndpoint();

/// What the panel asks for: the year (0: none) and the month key ("": none). Without either
/// the server chooses the period.
struct ReportsPanelQuery {
    qint64 year = 0;
    QString month;

    /// `year` only when above 0, then `month` only when not empty.
    [[nodiscard]] kjson::Object toJson() const;
};

/// The direction a card's change shows in: its colour and arrow.
enum class ReportsTone { Up, Down, Flat };

/// Where a figure card leads natively (its `native_destination` map): the `route` as text, the
/// `id` (`kjson::integer`) and the route's `args`, a free-form map handed to the route as sent (a
/// value that is no map is empty). `given` is whether the map has any entry. Value type.
struct ReportsDestination {
    QString route;
    qint64 id = 0;
    kjson::Object args;
    bool given = false;

    [[nodiscard]] static ReportsDestination fromJson(const kjson::Object &destination);
};

/// One figure card.
struct ReportsCard {
    QString title;
    QString value;
    QString hint;
    /// The change in percent: only a finite JSON number (a text that reads as one is none).
    std::optional<double> deltaPercent;
    /// "up" and "down"; anything else is flat.
    ReportsTone tone = ReportsTone::Flat;
    /// Where the card leads natively (`native_destination`; a value that is no map is empty).
    ReportsDestination destination;
    QString webUrl;

    /// The destination's `route`.
    [[nodiscard]] QString route() const { return destination.route; }
    /// The destination's `id`.
    [[nodiscard]] qint64 destinationId() const { return destination.id; }
    /// The destination's `args`.
    [[nodiscard]] kjson::Object destinationArgs() const { return destination.args; }
    /// Whether the card names a native destination (a map with any entry): the chevron,
    /// else the external-link mark.
    [[nodiscard]] bool hasDestination() const { return destination.given; }
    /// Whether the card opens a native screen ("native_page", "delivery_history") instead of
    /// its web page.
    [[nodiscard]] bool opensNative() const;
    /// The change pill's text: the tone's arrow, a blank, the absolute change with one decimal
    /// and "%" ("▼ 12.3%"); "" without a change.
    [[nodiscard]] QString pillText() const;
};

/// One month of the chart: the period's and the previous period's numbers. A number that is
/// absent, not a JSON number, not finite or below 0 reads as 0.
struct ReportsBar {
    QString label;
    double value = 0;
    double previous = 0;
};

/// A choice of the month drop-down.
struct ReportsMonth {
    QString key;
    QString label;
};

/// The page (GET with the query of `ReportsPanelQuery`).
struct ReportsPanelPage {
    static constexpr double kBarSpan = 100;

    QString title;
    QString periodLabel;
    QString previousLabel;
    /// The period shown: the year (`v19i`) and the month key (`v19s`).
    qint64 periodYear = 0;
    QString periodMonth;
    /// The years offered: a number truncated, a numeric text parsed, anything else 0.
    QList<qint64> years;
    QList<ReportsMonth> months;
    QList<ReportsCard> cards;
    QList<ReportsBar> series;
    QString webUrl;

    /// The hero's subtitle: the period, "  ←  " and the period compared with.
    [[nodiscard]] QString subtitle() const;
    /// The index of the period's year among `years`, or -1 when it is not there.
    [[nodiscard]] int yearIndex() const;
    /// The index of the period's month among the `months` keys, or -1.
    [[nodiscard]] int monthIndex() const;
    /// The chart's scale: the largest of 1 and every number of the series.
    [[nodiscard]] double scale() const;
    /// The height of a bar of `number` in pixels: `number` ÷ `scale()` × `kBarSpan`.
    [[nodiscard]] int barHeight(double number) const;

    /// Every key is read tolerantly: nothing in the answer fails the page. A card's
    /// `delta_percent` counts only as a finite JSON number; a bar's number that is not one, or
    /// is below 0, reads as 0.
    [[nodiscard]] static ReportsPanelPage fromJson(const kjson::Object &answer);
};

} // namespace area::management
