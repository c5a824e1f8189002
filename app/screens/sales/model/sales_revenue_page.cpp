/*
 * Reads the monthly sales revenue answer into one page value and offers the year choices for its
 * filter. Field tables read the flat members, while loops build the lists whose entries also keep
 * their source record or need a second decoding step. Small helpers read the totals, the ordered
 * choice maps and the JSON texts stored inside history entries. The page object is created first,
 * and the later steps add to it.
 */
#include "screens/sales/model/sales_revenue_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <cmath>

namespace salesrev {

// The order of the answer is kept and nothing is sorted. Years [2024, 2023, 2024] with a chosen
// 2025 give 2024, 2023, 2025; with a chosen 2023 they give 2024, 2023.
QList<qint64> yearChoices(const kjson::Object &page, qint64 year)
{
    QList<qint64> years;
    if (const kjson::Array *list = kjson::arr(kjson::at(page, "years"))) {
        for (const kjson::Value &item : *list) {
            const qint64 y = kjson::wholeText(&item);
            if (!years.contains(y))
                years.append(y);
        }
    }
    if (!years.contains(year))
        years.append(year);
    return years;
}

kjson::Object jsonMap(const QString &text)
{
    // A history entry without the member arrives here as an empty text, which is answered without
    // running the parser.
    if (text.isEmpty())
        return {};
    const std::optional<kjson::Value> parsed = kjson::parse(text.toUtf8());
    // Text can be valid JSON and still be no map, such as "[1]" or "5", so the kind is tested
    // before it is taken as an object.
    if (!parsed || !parsed->is_object())
        return {};
    return parsed->as_object();
}

} // namespace salesrev

namespace {

SalesRevenueTotals totalsOf(const kjson::Object &totals)
{
    // The values are placed by position in the order of the struct's members. `rows` is read
    // twice, as the text to show and as the whole number to count with.
    return {kjson::real(kjson::at(totals, "sales")), kjson::real(kjson::at(totals, "payment")),
            kjson::real(kjson::at(totals, "profit")), kjson::str(totals, "rows"),
            kjson::wholeText(kjson::at(totals, "rows"))};
}

/// A map of value to label, in the answer's order; none when it is no map.
QList<QPair<QString, QString>> choicesOf(const kjson::Object &page, std::string_view key)
{
    // A list of pairs is used because a QHash would lose the order in which the server sent the
    // choices.
    QList<QPair<QString, QString>> choices;
    if (const kjson::Object *map = kjson::obj(kjson::at(page, key)))
        for (const auto &entry : *map)
            choices.append({kjson::qstr(entry.key()), kjson::str(&entry.value())});
    return choices;
}

} // namespace

QList<qint64> SalesRevenuePage::yearChoices(qint64 chosen) const
{
    // Works on a copy, so asking for the choices leaves the page's own `years` without the chosen
    // year, and repeated calls with different years do not add up.
    QList<qint64> out = years;
    if (!out.contains(chosen))
        out.append(chosen);
    return out;
}

SalesRevenuePage SalesRevenuePage::fromJson(const kjson::Object &answer)
{
    // `calc_options` is read here into a hash for finding a label by its value; the ordered list
    // made from the same key further down serves the form.
    static constexpr auto kFields =
        std::tuple{kfield::isTrue(&SalesRevenuePage::canEdit, "can_edit"),
                   kfield::text(&SalesRevenuePage::invoiceUrl, "invoice_url"),
                   kfield::map(&SalesRevenuePage::defaults, "defaults"),
                   kfield::map(&SalesRevenuePage::fixedDefaults, "fixed_defaults"),
                   kfield::texts(&SalesRevenuePage::calcOptionsMap, "calc_options"),
                   kfield::rule(&SalesRevenuePage::year, "year", kjson::wholeText),
                   kfield::rule(&SalesRevenuePage::month, "month", kjson::wholeText)};
    // These keys are relative to the nested `invoice_route` map, not to the answer, which is why
    // they have a table of their own although they fill members of the page.
    static constexpr auto kInvoiceFields =
        std::tuple{kfield::text(&SalesRevenuePage::invoiceRoute, "route"),
                   kfield::integer(&SalesRevenuePage::invoiceId, "id"),
                   kfield::map(&SalesRevenuePage::invoiceArgs, "args")};
    SalesRevenuePage page = kfield::read<SalesRevenuePage>(answer, kFields);
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels")).entries;
    // `fill` writes into the existing page, so it must follow the `read` that creates it.
    kfield::fill(kjson::object(answer, "invoice_route"), kInvoiceFields, page);
    // Repeats are dropped by the same rule as in `salesrev::yearChoices`, so a change to one needs
    // the same change in the other. The chosen year is added later, by the member function.
    if (const kjson::Array *list = kjson::arr(kjson::at(answer, "years"))) {
        for (const kjson::Value &item : *list) {
            const qint64 y = kjson::wholeText(&item);
            if (!page.years.contains(y))
                page.years.append(y);
        }
    }
    for (const kjson::Object &kpi : kjson::objects(answer, "kpis"))
        page.kpis.append(
            {kjson::str(kpi, "label"), kjson::str(kpi, "value"), kjson::str(kpi, "tone")});
    page.actual = totalsOf(kjson::object(answer, "actual"));
    page.forecast = totalsOf(kjson::object(answer, "forecast"));
    // Nine values go in by position, most of them texts, so a new struct member must be added at
    // the same place here. The last one keeps the whole entry, including keys the table does not
    // show, so that edits can post it back complete.
    for (const kjson::Object &setting : kjson::objects(answer, "settings"))
        page.settings.append(
            {kjson::str(setting, "service_type"), kjson::str(setting, "calc_label"),
             kjson::str(setting, "price_label"), kjson::str(setting, "worker_label"),
             kjson::wholeText(kjson::at(setting, "worker_id")),
             kjson::str(setting, "effective_from"), kjson::str(setting, "effective_to"),
             kjson::str(setting, "status"), setting});
    // As with the settings, the entry itself goes in last; the amount is read as a decimal.
    for (const kjson::Object &cost : kjson::objects(answer, "fixed_costs"))
        page.fixedCosts.append({kjson::str(cost, "label"), kjson::real(kjson::at(cost, "amount")),
                                kjson::str(cost, "status"), kjson::str(cost, "internal_note"),
                                cost});
    for (const kjson::Object &row : kjson::objects(answer, "rows")) {
        // The table is a compile-time constant, so standing inside the loop it costs nothing per
        // row. Gross profit has a formatted label for display and a separate number under its own
        // key.
        static constexpr auto kSalesRevenueRowFields =
            std::tuple{kfield::text(&SalesRevenueRow::workDate, "work_date"),
                       kfield::text(&SalesRevenueRow::workerName, "worker_name"),
                       kfield::text(&SalesRevenueRow::workerCode, "worker_code"),
                       kfield::text(&SalesRevenueRow::serviceType, "service_type"),
                       kfield::isTrue(&SalesRevenueRow::individual, "is_individual"),
                       kfield::isTrue(&SalesRevenueRow::forecast, "is_forecast"),
                       kfield::text(&SalesRevenueRow::storeName, "store_name"),
                       kfield::text(&SalesRevenueRow::qtyLabel, "qty_label"),
                       kfield::text(&SalesRevenueRow::priceLabel, "price_label"),
                       kfield::text(&SalesRevenueRow::salesAmountLabel, "sales_amount_label"),
                       kfield::text(&SalesRevenueRow::paymentAmountLabel, "payment_amount_label"),
                       kfield::text(&SalesRevenueRow::grossProfitLabel, "gross_profit_label"),
                       kfield::real(&SalesRevenueRow::grossProfit, "gross_profit")};
        page.rows.append(kfield::read<SalesRevenueRow>(row, kSalesRevenueRowFields));
    }
    for (const kjson::Object &entry : kjson::objects(answer, "history")) {
        static constexpr auto kSalesRevenueChangeFields =
            std::tuple{kfield::text(&SalesRevenueChange::changedAt, "changed_at"),
                       kfield::text(&SalesRevenueChange::serviceType, "service_type"),
                       kfield::text(&SalesRevenueChange::workerCode, "worker_code"),
                       kfield::text(&SalesRevenueChange::workerName, "worker_name"),
                       kfield::text(&SalesRevenueChange::effectiveFrom, "effective_from"),
                       kfield::text(&SalesRevenueChange::effectiveTo, "effective_to"),
                       kfield::text(&SalesRevenueChange::changedByName, "changed_by_name"),
                       kfield::text(&SalesRevenueChange::changedBy, "changed_by"),
                       kfield::rule(&SalesRevenueChange::id, "id", kjson::wholeText),
                       kfield::rule(&SalesRevenueChange::workerId, "worker_id", kjson::wholeText)};
        SalesRevenueChange one = kfield::read<SalesRevenueChange>(entry, kSalesRevenueChangeFields);
        // These members hold JSON written inside a text, so they take two steps: `str` fetches the
        // text and `jsonMap` decodes it. A table row alone would leave the undecoded text.
        one.oldValues = salesrev::jsonMap(kjson::str(entry, "old_value_json"));
        one.newValues = salesrev::jsonMap(kjson::str(entry, "new_value_json"));
        page.history.append(one);
    }
    // Both choice lists keep value and label together; a key that holds no map leaves its list
    // empty.
    page.serviceChoices = choicesOf(answer, "service_options");
    page.calcChoices = choicesOf(answer, "calc_options");
    // `staff` maps each source to a list of people. A source whose value is no list is still
    // inserted, with nobody in it. The order of people within a source is kept, but the hash does
    // not keep the order of the sources.
    if (const kjson::Object *staff = kjson::obj(kjson::at(answer, "staff")))
        for (const auto &entry : *staff) {
            QList<SalesStaffMember> people;
            for (const kjson::Object &person : kjson::objects(&entry.value()))
                people.append({kjson::str(person, "id"), kjson::str(person, "code"),
                               kjson::str(person, "name")});
            page.staff.insert(kjson::qstr(entry.key()), people);
        }
    return page;
}
