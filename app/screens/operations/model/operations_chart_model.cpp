/*
 * Turns the chart answer into captions, value texts, point lists and a printable model.
 * ChartPage::fromJson checks the answer and hands it to read, which collects every figure once;
 * scope, freshness, totals, funnel and printModel then work from that page without touching the
 * JSON again. The tables kCards, kFunnel and kTotals steer both the reading and the output, so a
 * change there reaches both sides. quickRange and japanDate stand apart and depend only on their
 * arguments.
 */
#include "screens/operations/model/operations_chart_model.h"

#include "core/json_fields.h"
#include "core/json_read.h"

#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace opschart {

namespace {

// A missing member reads as an empty object, so lookups in the result just find nothing and
// callers need no check of their own.
kjson::Object map(const kjson::Object &object, std::string_view key)
{
    return kjson::object(kjson::at(object, key));
}

// The locale is fixed so that the machine's settings cannot change the separators: 1234.5 with two
// decimals is "1,234.50" everywhere.
QString grouped(double value, int decimals)
{
    QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale.toString(value, 'f', decimals);
}

/// Rounded half away from zero, as a text in groups of three.
QString whole(double value)
{
    return grouped(std::round(value), 0);
}

// One figure of `chart.totals`: its member name, the part of its label key after "stat_", and the
// unit given to display.
struct Total {
    const char *key;
    const char *caption;
    const char *unit;
};
// An entry's index is also its slot in ChartPage::totals: read fills the slot and totals() shows
// it. That array has five slots, so it must grow together with this table.
constexpr std::array<Total, 5> kTotals{{{"accounted_revenue_yen", "revenue", "¥"},
                                        {"subtotal", "subtotal", "¥"},
                                        {"hours", "hours", "h"},
                                        {"reports_count", "reports", ""},
                                        {"sales_records_count", "sales_lines", ""}}};

} // namespace

// Cards keep the order of kCards, and a view that no card names gives an empty list.
QList<ChartCard> cardsOf(const QString &view)
{
    QList<ChartCard> out;
    for (const ChartCard &chartCard : kCards) {
        const QLatin1String of(chartCard.view);
        // No card in kCards carries the view "overview"; it borrows the cards of three other
        // views, so a card added to one of those appears there too.
        if (view == of || (view == u"overview" &&
                           (of == QLatin1String("workers") || of == QLatin1String("stages") ||
                            of == QLatin1String("timeline"))))
            out.append(chartCard);
    }
    return out;
}

QString styleFor(const ChartCard &chartCard, const QString &type)
{
    // A fixed style is a non-empty string and wins over the chosen type: "daily_hours" stays
    // "line" even when "pie" is chosen. The pointer is read here, so a card must use "" and not
    // null for no style.
    if (*chartCard.style)
        return QLatin1String(chartCard.style);
    const QLatin1String label(chartCard.label);
    // Only "line" is replaced for these two cards; with "pie" chosen, "status_reports" is still
    // drawn as "pie".
    if (type == u"line" &&
        (label == QLatin1String("status_reports") || label == QLatin1String("resp_demands")))
        return QStringLiteral("bar");
    return type;
}

// For 1234.5 the unit "¥" gives "¥1,235", "h" gives "1,234.50 h" and "" gives "1,235". A unit not
// known here is dropped from the text.
QString display(double value, const QString &unit)
{
    if (unit == u"¥")
        return QStringLiteral("¥") + whole(value);
    if (unit == u"h")
        return grouped(value, 2) + QStringLiteral(" h");
    return whole(value);
}

// A row without a usable metric still becomes a point, with value 0, so it can take up a place
// within the limit.
QList<Point> points(const kjson::Object &chart, const ChartCard &chartCard)
{
    QList<Point> out;
    const kjson::Array *rows = kjson::arr(kjson::at(chart, chartCard.rows));
    if (!rows)
        return out;
    out.reserve(qsizetype(rows->size()));
    // Read in place: rows that are not objects are skipped.
    for (const kjson::Value &value : *rows)
        if (const kjson::Object *row = value.if_object())
            out.append({kjson::str(*row, chartCard.category),
                        kjson::number(kjson::at(*row, chartCard.metric)).value_or(0.0)});
    // Cards with limit 0 are the daily and monthly ones, whose rows must stay in the order
    // received; sorting by value would scramble their dates.
    if (chartCard.limit > 0) {
        // The sort is stable so that equal values keep their order, which also settles which of
        // them survive the cut below. With 15 workers and a limit of 12, the three lowest go.
        std::stable_sort(out.begin(), out.end(),
                         [](const Point &a, const Point &b) { return a.value > b.value; });
        if (out.size() > chartCard.limit)
            out.resize(chartCard.limit);
    }
    return out;
}

// `key` stays empty here because the entry does not hold its own name; ChartPage::read sets it
// afterwards.
FunnelEntry FunnelEntry::fromJson(const kjson::Object &entry)
{
    // Figures count only as JSON numbers (a text of digits is 0); `linked` and `hours` are
    // there whenever the member is, whatever it holds.
    static constexpr auto kFields =
        std::tuple{kfield::real(&FunnelEntry::count, "count").numberOnly(),
                   kfield::real(&FunnelEntry::amount, "total_amount").numberOnly()};
    FunnelEntry out = kfield::read<FunnelEntry>(entry, kFields);
    // Presence and value are kept apart: without the member the optional stays unset and
    // funnelValue leaves the part out, while `"linked": "3"` sets it to 0 and the part is shown.
    if (const kjson::Value *linked = kjson::at(entry, "linked"))
        out.linked = kjson::number(linked).value_or(0.0);
    if (const kjson::Value *hours = kjson::at(entry, "hours"))
        out.hours = kjson::number(hours).value_or(0.0);
    return out;
}

QString ChartPage::label(std::string_view key) const
{
    // The size is passed on because a string_view need not end in a zero byte.
    return labels.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

// The card's label is the hash key, so labels in kCards must be unique; two cards sharing one
// would overwrite each other's points in read. An unknown label gives an empty list.
QList<Point> ChartPage::pointsOf(const ChartCard &chartCard) const
{
    return points.value(QLatin1String(chartCard.label));
}

ChartPage ChartPage::read(const kjson::Object &chart, const kjson::Object &labels)
{
    ChartPage page;
    // textMap takes a pointer to a value, so the object is first wrapped in a local that lives
    // through the call.
    const kjson::Value labelsValue(labels);
    page.labels = kjson::textMap(&labelsValue);
    const kjson::Object scope = map(chart, "scope");
    page.ticketsCount = kjson::number(kjson::at(scope, "tickets_count")).value_or(0.0);
    page.scopeStart = kjson::str(scope, "start");
    page.scopeEnd = kjson::str(scope, "end");
    const kjson::Object fresh = map(chart, "freshness");
    page.salesDate = kjson::str(fresh, "max_sales_date");
    page.reportDate = kjson::str(fresh, "max_report_date");
    const kjson::Object sums = map(chart, "totals");
    for (std::size_t i = 0; i < kTotals.size(); ++i)
        page.totals[i] = kjson::number(kjson::at(sums, kTotals[i].key)).value_or(0.0);
    const kjson::Object funnelMap = map(chart, "funnel");
    // Walking kFunnel and not the object's own members fixes the order and ignores members that
    // the table does not name.
    for (const char *key : kFunnel) {
        if (const kjson::Object *entry = kjson::obj(kjson::at(funnelMap, key))) {
            FunnelEntry read = FunnelEntry::fromJson(*entry);
            // funnel() later builds the caption's label key from this name.
            read.key = QString::fromLatin1(key);
            page.funnel.append(std::move(read));
        }
    }
    // Every card is read, not just those of one view, so switching views needs no new reading. The
    // function is qualified because the member `points` hides it here.
    for (const ChartCard &chartCard : kCards)
        page.points.insert(QLatin1String(chartCard.label), opschart::points(chart, chartCard));
    return page;
}

ChartPage ChartPage::fromJson(const kjson::Object &answer)
{
    const kjson::Object chart = kjson::object(kjson::at(answer, "chart"));
    const kjson::Object labels = kjson::object(kjson::at(answer, "labels"));
    // One test covers a missing block, one of the wrong kind and an empty one, since all of them
    // arrive here as empty objects. read makes no such check.
    if (chart.empty() || labels.empty())
        throw std::runtime_error("Invalid Operations chart data");
    return read(chart, labels);
}

QString scope(const ChartPage &page, const QString &demands)
{
    QString out = display(page.ticketsCount, QString()) + QLatin1Char(' ') + demands;
    const QString &start = page.scopeStart;
    const QString &end = page.scopeEnd;
    // With both dates empty the text ends after the count and word; with one empty, "…" marks the
    // open side.
    if (!start.isEmpty() || !end.isEmpty()) {
        const QString ellipsis = QStringLiteral("…");
        out += QStringLiteral(" · ") + (start.isEmpty() ? ellipsis : start) +
               QStringLiteral(" → ") + (end.isEmpty() ? ellipsis : end);
    }
    return out;
}

QString freshness(const ChartPage &page)
{
    // A dash keeps the caption from standing alone when a date is missing.
    const auto orDash = [](const QString &text) {
        return text.isEmpty() ? QStringLiteral("—") : text;
    };
    return page.label("data_freshness") + QStringLiteral(" · ") + page.label("stat_revenue") +
           QLatin1Char(' ') + orDash(page.salesDate) + QStringLiteral(" · ") +
           page.label("stat_reports") + QLatin1Char(' ') + orDash(page.reportDate);
}

QList<Pair> totals(const ChartPage &page)
{
    QList<Pair> out;
    for (std::size_t i = 0; i < kTotals.size(); ++i)
        out.append({page.label(std::string("stat_") + kTotals[i].caption),
                    display(page.totals[i], QString::fromUtf8(kTotals[i].unit))});
    return out;
}

// A count of 8, linked 3, amount 1200 and hours 2.5 give "8 · 3/8 (38%) · ¥1,200 · 2.50 h".
QString funnelValue(const FunnelEntry &entry)
{
    const double count = entry.count;
    QStringList parts{display(count, QString())};
    if (entry.linked) {
        const double linked = *entry.linked;
        // A count of 0 would divide by zero, so the share is then set to 0. Otherwise 3 of 8 is
        // 37.5, rounded to 38.
        const double share = count == 0 ? 0 : std::round(linked / count * 100);
        parts.append(display(linked, QString()) + QLatin1Char('/') + display(count, QString()) +
                     QStringLiteral(" (") + whole(share) + QStringLiteral("%)"));
    }
    // An amount of 0 is left out, whereas hours of 0 are shown whenever the entry has the member.
    if (const double amount = entry.amount; amount != 0)
        parts.append(display(amount, QStringLiteral("¥")));
    if (entry.hours)
        parts.append(display(*entry.hours, QStringLiteral("h")));
    return parts.join(QStringLiteral(" · "));
}

QList<Pair> funnel(const ChartPage &page)
{
    QList<Pair> out;
    for (const FunnelEntry &entry : page.funnel)
        out.append({page.label("funnel_" + entry.key.toStdString()), funnelValue(entry)});
    return out;
}

QDate japanDate(const QDateTime &utcNow)
{
    // Japan keeps no daylight saving time, so a fixed shift is enough: 16:00 UTC on 1 May is 01:00
    // on 2 May there.
    return utcNow.toUTC().addSecs(9 * 3600).date();
}

std::pair<std::optional<QDate>, std::optional<QDate>> quickRange(const QString &range,
                                                                 const QDate &today)
{
    const int y = today.year();
    const int m = today.month();
    const QDate first(y, m, 1);
    if (range == u"today")
        return {today, today};
    if (range == u"yesterday")
        return {today.addDays(-1), today.addDays(-1)};
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Wednesday goes back 1 - 3 = -2 days
    // to Monday. The range ends today, not on Sunday.
    if (range == u"week")
        return {today.addDays(1 - today.dayOfWeek()), today};
    // Stepping to the next month's first day and back one day finds the last day whatever the
    // length: February 2024 ends on the 29th. Unlike "week", the range runs past today.
    if (range == u"month")
        return {first, first.addMonths(1).addDays(-1)};
    // Counting from the first of the month also crosses the year: in January this gives 1 to 31
    // December of the year before.
    if (range == u"last_month")
        return {first.addMonths(-1), first.addDays(-1)};
    if (range == u"year")
        return {QDate(y, 1, 1), QDate(y, 12, 31)};
    return {std::nullopt, std::nullopt};
}

kjson::Object printModel(const ChartPage &page, const QString &title, const QString &view)
{
    kjson::Array kpis;
    // Totals and funnel share one list of key figures, totals first.
    for (const QList<Pair> &pairs : {totals(page), funnel(page)}) {
        for (const Pair &pair : pairs) {
            kjson::Object item;
            item["label"] = kjson::jstr(pair.label);
            item["value"] = kjson::jstr(pair.value);
            kpis.push_back(std::move(item));
        }
    }
    kjson::Array blocks;
    kjson::Object figures;
    figures["type"] = "kpis";
    figures["items"] = std::move(kpis);
    blocks.push_back(std::move(figures));
    // Each card of the view gets a block even without points; its `items` is then an empty list
    // under the title.
    for (const ChartCard &chartCard : cardsOf(view)) {
        kjson::Array items;
        for (const Point &point : page.pointsOf(chartCard)) {
            kjson::Object item;
            item["label"] = kjson::jstr(point.label);
            // Values are written as finished texts in the card's unit, so whatever prints the
            // model needs no number formatting.
            item["value"] = kjson::jstr(display(point.value, QString::fromUtf8(chartCard.unit)));
            items.push_back(std::move(item));
        }
        kjson::Object block;
        block["type"] = "fields";
        block["title"] = kjson::jstr(page.label(std::string("card_") + chartCard.label));
        block["items"] = std::move(items);
        blocks.push_back(std::move(block));
    }
    kjson::Object model;
    model["title"] = kjson::jstr(title);
    model["subtitle"] =
        kjson::jstr(scope(page, page.label("scope_demands")) + QLatin1Char('\n') + freshness(page));
    model["blocks"] = std::move(blocks);
    return model;
}

} // namespace opschart
