/*
 * Turns the chart answer and its label texts into what the operations chart displays and prints.
 * Raw values pass through `number`, which makes them finite, and then through `display`, which
 * formats them by unit. `points`, `scope`, `freshness`, `totals` and `funnel` each read one part
 * of the answer, and `printModel` joins their results into one document. `styleFor`, `japanDate`
 * and `quickRange` serve the choice of chart type and dates and take no part in printing. The
 * functions keep no state, so they can be called in any order.
 */
#include "screens/operations/operations_chart_model.h"

#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace opschart {

namespace {

kjson::Object map(const kjson::Object &object, std::string_view key)
{
    return kjson::object(kjson::at(object, key));
}

QString grouped(double value, int decimals)
{
    // A fixed locale keeps the separators the same whatever the system's language: 1234.5 with two
    // decimals gives "1,234.50".
    QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale.toString(value, 'f', decimals);
}

/// Rounded half away from zero, as a text in groups of three.
QString whole(double value)
{
    return grouped(std::round(value), 0);
}

} // namespace

// The specs of `view` in the order of `kSpecs`. The overview has no list of its own for the
// borrowed ones: it takes its own specs plus those of workers, stages and timeline.
QList<Spec> specs(const QString &view)
{
    QList<Spec> out;
    for (const Spec &spec : kSpecs) {
        const QLatin1String of(spec.view);
        if (view == of || (view == u"overview" &&
                           (of == QLatin1String("workers") || of == QLatin1String("stages") ||
                            of == QLatin1String("timeline"))))
            out.append(spec);
    }
    return out;
}

QString styleFor(const Spec &spec, const QString &type)
{
    // A style fixed in the spec wins over the type asked for; an empty one leaves the choice open.
    if (*spec.style)
        return QLatin1String(spec.style);
    const QLatin1String label(spec.label);
    // These two cards are drawn as bars when lines are asked for; other types pass through
    // unchanged.
    if (type == u"line" &&
        (label == QLatin1String("status_reports") || label == QLatin1String("resp_demands")))
        return QStringLiteral("bar");
    return type;
}

// The finite number in `value`, or 0 for a null pointer, another JSON kind (the text "12" too), an
// infinity or a NaN. Sorting and sums of the chart can thus rely on ordinary numbers.
double number(const kjson::Value *value)
{
    if (!value || !value->is_number())
        return 0;
    const double n = value->to_number<double>();
    return std::isfinite(n) ? n : 0;
}

// Formats by unit: 1234.5 gives "¥1,235" for yen, "1,234.50 h" for hours and "1,235" for any other
// unit, the empty one included.
QString display(double value, const QString &unit)
{
    if (unit == u"¥")
        return QStringLiteral("¥") + whole(value);
    if (unit == u"h")
        return grouped(value, 2) + QStringLiteral(" h");
    return whole(value);
}

QList<Point> points(const kjson::Object &chart, const Spec &spec)
{
    QList<Point> out;
    const kjson::Array *rows = kjson::arr(kjson::at(chart, spec.rows));
    if (!rows)
        return out;
    out.reserve(qsizetype(rows->size()));
    // Read in place: rows that are not objects are skipped.
    for (const kjson::Value &value : *rows)
        if (const kjson::Object *row = value.if_object())
            out.append({kjson::str(*row, spec.category), number(kjson::at(*row, spec.metric))});
    // A positive limit means "the largest ones", so the sort must come before the cut. The stable
    // sort keeps equal values in the order sent: 5, 9, 9, 2 with a limit of 3 gives 9, 9, 5.
    // Without a limit all rows stay as the server ordered them, which a time series needs.
    if (spec.limit > 0) {
        std::stable_sort(out.begin(), out.end(),
                         [](const Point &a, const Point &b) { return a.value > b.value; });
        if (out.size() > spec.limit)
            out.resize(spec.limit);
    }
    return out;
}

QString scope(const kjson::Object &chart, const QString &demands)
{
    const kjson::Object of = map(chart, "scope");
    QString out =
        display(number(kjson::at(of, "tickets_count")), QString()) + QLatin1Char(' ') + demands;
    const QString start = kjson::str(of, "start");
    const QString end = kjson::str(of, "end");
    // The period is left out only when both ends are empty. A single open end becomes an ellipsis,
    // as in "12 demands · 2024-04-01 → …".
    if (!start.isEmpty() || !end.isEmpty()) {
        const QString ellipsis = QStringLiteral("…");
        out += QStringLiteral(" · ") + (start.isEmpty() ? ellipsis : start) +
               QStringLiteral(" → ") + (end.isEmpty() ? ellipsis : end);
    }
    return out;
}

QString freshness(const kjson::Object &chart, const kjson::Object &labels)
{
    const kjson::Object of = map(chart, "freshness");
    // A missing date shows as a dash, so its caption is not left without a value.
    const auto orDash = [](const QString &text) {
        return text.isEmpty() ? QStringLiteral("—") : text;
    };
    return kjson::str(labels, "data_freshness") + QStringLiteral(" · ") +
           kjson::str(labels, "stat_revenue") + QLatin1Char(' ') +
           orDash(kjson::str(of, "max_sales_date")) + QStringLiteral(" · ") +
           kjson::str(labels, "stat_reports") + QLatin1Char(' ') +
           orDash(kjson::str(of, "max_report_date"));
}

QList<Pair> totals(const kjson::Object &chart, const kjson::Object &labels)
{
    struct Total {
        const char *key;
        const char *caption;
        const char *unit;
    };
    // `key` finds the value in the chart's `totals`; `caption` is the ending of the label's key,
    // so "revenue" looks up "stat_revenue". The order here is the order shown.
    static constexpr std::array<Total, 5> kTotals{{{"accounted_revenue_yen", "revenue", "¥"},
                                                   {"subtotal", "subtotal", "¥"},
                                                   {"hours", "hours", "h"},
                                                   {"reports_count", "reports", ""},
                                                   {"sales_records_count", "sales_lines", ""}}};
    const kjson::Object of = map(chart, "totals");
    QList<Pair> out;
    // An absent total is not skipped: it reads as 0 and shows as "¥0", "0.00 h" or "0".
    for (const Total &total : kTotals)
        out.append({kjson::str(labels, std::string("stat_") + total.caption),
                    display(number(kjson::at(of, total.key)), QString::fromUtf8(total.unit))});
    return out;
}

// Joins the figures of one funnel step. A count of 4 with 3 linked and an amount of 5000 gives "4
// · 3/4 (75%) · ¥5,000".
QString funnelValue(const kjson::Object &entry)
{
    const double count = number(kjson::at(entry, "count"));
    QStringList parts{display(count, QString())};
    if (kjson::at(entry, "linked")) {
        const double linked = number(kjson::at(entry, "linked"));
        // A count of 0 gives a share of 0 instead of a division by zero.
        const double share = count == 0 ? 0 : std::round(linked / count * 100);
        parts.append(display(linked, QString()) + QLatin1Char('/') + display(count, QString()) +
                     QStringLiteral(" (") + whole(share) + QStringLiteral("%)"));
    }
    // A zero amount is dropped, whereas linked and hours are shown whenever their key is there,
    // even at 0.
    if (const double amount = number(kjson::at(entry, "total_amount")); amount != 0)
        parts.append(display(amount, QStringLiteral("¥")));
    if (kjson::at(entry, "hours"))
        parts.append(display(number(kjson::at(entry, "hours")), QStringLiteral("h")));
    return parts.join(QStringLiteral(" · "));
}

QList<Pair> funnel(const kjson::Object &chart, const kjson::Object &labels)
{
    const kjson::Object of = map(chart, "funnel");
    QList<Pair> out;
    for (const char *key : kFunnel) {
        // Unlike the totals, a step the server did not send is left out altogether.
        const kjson::Object *entry = kjson::obj(kjson::at(of, key));
        if (!entry)
            continue;
        out.append({kjson::str(labels, std::string("funnel_") + key), funnelValue(*entry)});
    }
    return out;
}

// The calendar day in Japan at the given moment, whatever the machine's time zone. The fixed nine
// hours suffice because Japan keeps no summer time: 20:00 UTC on the 5th is 05:00 on the 6th.
QDate japanDate(const QDateTime &utcNow)
{
    return utcNow.toUTC().addSecs(9 * 3600).date();
}

// First and last day of a named range, both inclusive; an unknown name gives two unset ends. The
// week stops at `today`, while month and year run to their last day, even when that lies ahead.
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
    if (range == u"week")
        return {today.addDays(1 - today.dayOfWeek()), today};
    if (range == u"month")
        return {first, first.addMonths(1).addDays(-1)};
    if (range == u"last_month")
        return {first.addMonths(-1), first.addDays(-1)};
    if (range == u"year")
        return {QDate(y, 1, 1), QDate(y, 12, 31)};
    return {std::nullopt, std::nullopt};
}

// Builds the printable document: first one block with all key figures, then one block of label and
// value rows for each spec of `view`. It reuses the functions above, so print and screen texts
// share the same rounding and units.
kjson::Object printModel(const kjson::Object &chart, const kjson::Object &labels,
                         const QString &title, const QString &view)
{
    kjson::Array kpis;
    // Totals come before the funnel steps, and both end up in the same list of figures.
    for (const QList<Pair> &pairs : {totals(chart, labels), funnel(chart, labels)}) {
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
    // A spec without rows still adds its titled block, with an empty `items`.
    for (const Spec &spec : specs(view)) {
        kjson::Array items;
        for (const Point &point : points(chart, spec)) {
            kjson::Object item;
            item["label"] = kjson::jstr(point.label);
            item["value"] = kjson::jstr(display(point.value, QString::fromUtf8(spec.unit)));
            items.push_back(std::move(item));
        }
        kjson::Object block;
        block["type"] = "fields";
        block["title"] = kjson::jstr(kjson::str(labels, std::string("card_") + spec.label));
        block["items"] = std::move(items);
        blocks.push_back(std::move(block));
    }
    kjson::Object model;
    model["title"] = kjson::jstr(title);
    // The subtitle has two lines: the scope, then the freshness.
    model["subtitle"] = kjson::jstr(scope(chart, kjson::str(labels, "scope_demands")) +
                                    QLatin1Char('\n') + freshness(chart, labels));
    model["blocks"] = std::move(blocks);
    return model;
}

} // namespace opschart
