#include "screens/sales/model/sales_revenue_page.h"

#include "core/json_read.h"

#include <cmath>

namespace salesrev {

qint64 textInt(const kjson::Value *value)
{
    if (!value || value->is_double() || value->is_bool())
        return 0;
    bool ok = false;
    const qint64 number = kjson::str(value).trimmed().toLongLong(&ok);
    return ok ? number : 0;
}

double decimal(const kjson::Value *value)
{
    const std::optional<double> number = kjson::num(value);
    return number && std::isfinite(*number) ? *number : 0.0;
}

QList<qint64> yearChoices(const kjson::Object &page, qint64 year)
{
    QList<qint64> years;
    if (const kjson::Array *list = kjson::arr(kjson::at(page, "years"))) {
        for (const kjson::Value &item : *list) {
            const qint64 y = textInt(&item);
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
    if (text.isEmpty())
        return {};
    const std::optional<kjson::Value> parsed = kjson::parse(text.toUtf8());
    if (!parsed || !parsed->is_object())
        return {};
    return parsed->as_object();
}

} // namespace salesrev

namespace {

SalesRevenueTotals totalsOf(const kjson::Object &totals)
{
    return {salesrev::decimal(kjson::at(totals, "sales")),
            salesrev::decimal(kjson::at(totals, "payment")),
            salesrev::decimal(kjson::at(totals, "profit")), kjson::str(totals, "rows"),
            salesrev::textInt(kjson::at(totals, "rows"))};
}

/// A map of value to label, in the answer's order; none when it is no map.
QList<QPair<QString, QString>> choicesOf(const kjson::Object &page, std::string_view key)
{
    QList<QPair<QString, QString>> choices;
    if (const kjson::Object *map = kjson::obj(kjson::at(page, key)))
        for (const auto &entry : *map)
            choices.append({kjson::qstr(entry.key()), kjson::str(&entry.value())});
    return choices;
}

} // namespace

QList<qint64> SalesRevenuePage::yearChoices(qint64 chosen) const
{
    QList<qint64> out = years;
    if (!out.contains(chosen))
        out.append(chosen);
    return out;
}

SalesRevenuePage SalesRevenuePage::fromJson(const kjson::Object &answer)
{
    SalesRevenuePage page;
    page.year = salesrev::textInt(kjson::at(answer, "year"));
    page.month = salesrev::textInt(kjson::at(answer, "month"));
    page.canEdit = kjson::isTrue(answer, "can_edit");
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels")).entries;
    const kjson::Object invoice = kjson::object(answer, "invoice_route");
    page.invoiceRoute = kjson::str(invoice, "route");
    page.invoiceId = kjson::integer(invoice, "id");
    page.invoiceArgs = kjson::object(invoice, "args");
    page.invoiceUrl = kjson::str(answer, "invoice_url");
    if (const kjson::Array *list = kjson::arr(kjson::at(answer, "years"))) {
        for (const kjson::Value &item : *list) {
            const qint64 y = salesrev::textInt(&item);
            if (!page.years.contains(y))
                page.years.append(y);
        }
    }
    for (const kjson::Object &kpi : kjson::objects(answer, "kpis"))
        page.kpis.append(
            {kjson::str(kpi, "label"), kjson::str(kpi, "value"), kjson::str(kpi, "tone")});
    page.actual = totalsOf(kjson::object(answer, "actual"));
    page.forecast = totalsOf(kjson::object(answer, "forecast"));
    for (const kjson::Object &setting : kjson::objects(answer, "settings"))
        page.settings.append(
            {kjson::str(setting, "service_type"), kjson::str(setting, "calc_label"),
             kjson::str(setting, "price_label"), kjson::str(setting, "worker_label"),
             salesrev::textInt(kjson::at(setting, "worker_id")),
             kjson::str(setting, "effective_from"), kjson::str(setting, "effective_to"),
             kjson::str(setting, "status"), setting});
    for (const kjson::Object &cost : kjson::objects(answer, "fixed_costs"))
        page.fixedCosts.append(
            {kjson::str(cost, "label"), salesrev::decimal(kjson::at(cost, "amount")),
             kjson::str(cost, "status"), kjson::str(cost, "internal_note"), cost});
    for (const kjson::Object &row : kjson::objects(answer, "rows")) {
        SalesRevenueRow one;
        one.workDate = kjson::str(row, "work_date");
        one.workerName = kjson::str(row, "worker_name");
        one.workerCode = kjson::str(row, "worker_code");
        one.serviceType = kjson::str(row, "service_type");
        one.individual = kjson::isTrue(row, "is_individual");
        one.forecast = kjson::isTrue(row, "is_forecast");
        one.storeName = kjson::str(row, "store_name");
        one.qtyLabel = kjson::str(row, "qty_label");
        one.priceLabel = kjson::str(row, "price_label");
        one.salesAmountLabel = kjson::str(row, "sales_amount_label");
        one.paymentAmountLabel = kjson::str(row, "payment_amount_label");
        one.grossProfitLabel = kjson::str(row, "gross_profit_label");
        one.grossProfit = salesrev::decimal(kjson::at(row, "gross_profit"));
        page.rows.append(one);
    }
    for (const kjson::Object &entry : kjson::objects(answer, "history")) {
        SalesRevenueChange one;
        one.id = salesrev::textInt(kjson::at(entry, "id"));
        one.changedAt = kjson::str(entry, "changed_at");
        one.serviceType = kjson::str(entry, "service_type");
        one.workerId = salesrev::textInt(kjson::at(entry, "worker_id"));
        one.workerCode = kjson::str(entry, "worker_code");
        one.workerName = kjson::str(entry, "worker_name");
        one.effectiveFrom = kjson::str(entry, "effective_from");
        one.effectiveTo = kjson::str(entry, "effective_to");
        one.changedByName = kjson::str(entry, "changed_by_name");
        one.changedBy = kjson::str(entry, "changed_by");
        one.oldValues = salesrev::jsonMap(kjson::str(entry, "old_value_json"));
        one.newValues = salesrev::jsonMap(kjson::str(entry, "new_value_json"));
        page.history.append(one);
    }
    page.defaults = kjson::object(answer, "defaults");
    page.fixedDefaults = kjson::object(answer, "fixed_defaults");
    page.serviceChoices = choicesOf(answer, "service_options");
    page.calcChoices = choicesOf(answer, "calc_options");
    page.calcOptionsMap = kjson::object(answer, "calc_options");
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
