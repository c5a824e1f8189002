/*
 * Turns the quote builder's JSON values into what its steps show, what a save posts and what the
 * totals say. Three formulas and three sets of fields exist, for factory, dx and sales, and
 * departments outside the first two count as sales. A draft is read apart into field values,
 * items, process lines and client links, which are edited separately and put together again for a
 * save. Amounts stay decimals until they become "¥" texts, so the order of the rounding steps
 * decides the last yen. The same ticked-category filter serves both the save and the factory
 * total, which keeps the two in agreement.
 */
#include "screens/office_workflows/model/quote_pricing.h"

#include "screens/office_workflows/model/workflow_values.h"

#include <boost/multiprecision/cpp_dec_float.hpp>

#include <charconv>
#include <cmath>

namespace workflow {

namespace {

using Decimal = boost::multiprecision::cpp_dec_float_50;

// The values that count as area names. Other values in a field's `areas` map leave its area open,
// such as those of the condition entries `conditionsHold` looks at.
const QStringList kAreas{QStringLiteral("factory"), QStringLiteral("dx"), QStringLiteral("sales")};

/// A value as an exact decimal: what `kjson::commaReal` accepts, read from its text; 0 for anything
/// else.
Decimal decimalOf(const kjson::Value *value)
{
    const double reading = kjson::commaReal(value);
    // A reading of 0 covers both a true zero and a value that is no number, so the parsing below
    // only sees values that count.
    if (!value || reading == 0)
        return Decimal(0);
    std::string text;
    if (value->is_int64()) {
        text = std::to_string(value->as_int64());
    } else if (value->is_uint64()) {
        text = std::to_string(value->as_uint64());
    } else if (value->is_double()) {
        // The shortest round-trip form of a double has at most 24 characters, so the buffer is
        // large enough and the result needs no error check. This form makes a stored 0.1 the
        // decimal 0.1 instead of its longer binary expansion, which could tip a half yen the other
        // way.
        char buffer[64];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, value->as_double());
        text.assign(buffer, written.ptr);
    } else {
        QString own = kjson::str(value).trimmed();
        // The decimal type takes only a dot as separator, so "1,5" is parsed as 1.5.
        own.replace(u',', u'.');
        text = own.toStdString();
    }
    try {
        return Decimal(text);
    } catch (...) {
        // The constructor throws on text it can't parse. Falling back to the double loses some
        // exactness, but keeps the promise that no input throws.
        return Decimal(reading);
    }
}

Decimal decimalAt(const kjson::Object &object, std::string_view key)
{
    return decimalOf(kjson::at(object, key));
}

/// Rounded to a whole number, halves away from zero.
Decimal rounded(const Decimal &value)
{
    return boost::multiprecision::round(value);
}

QString moneyOf(const Decimal &value)
{
    Decimal whole = rounded(value);
    // Drops the sign of a negative zero: -0.4 rounds to zero and shows as "¥0", not "¥-0".
    if (whole == 0)
        whole = 0;
    // The fixed format with no decimals keeps large amounts out of scientific notation.
    return QStringLiteral("¥") + QString::fromStdString(whole.str(0, std::ios_base::fixed));
}

// Entries are compared as texts by the callers, so a category stored as the number 3 matches a
// line whose key is "3".
QStringList textsOf(const kjson::Value *value)
{
    QStringList out;
    if (const kjson::Array *list = kjson::arr(value))
        for (const kjson::Value &entry : *list)
            out << kjson::str(&entry);
    return out;
}

// Only the presence of these two keys in `areas` sets a condition; their values are not read. A
// field with both keys needs both conditions to hold.
bool conditionsHold(const kjson::Object &described, const kjson::Object &values)
{
    const kjson::Object areas = kjson::object(kjson::at(described, "areas"));
    if (areas.contains("data-new-client") && kjson::str(values, "client_id") != u"__new__")
        return false;
    if (areas.contains("data-manual-delivery") && kjson::str(values, "delivery_mode") != u"manual")
        return false;
    return true;
}

/// A chosen value as the review shows it: the label of its option, else the value.
QString optionLabel(const kjson::Object &described, const QString &value)
{
    for (const kjson::Object &option : kjson::objects(kjson::at(described, "options")))
        if (kjson::str(option, "value") == value)
            return kjson::str(option, "label");
    return value;
}

} // namespace

// For example, "construction" and "services" both give "sales". `quoteTotals` splits departments
// the same way, so fields and formula belong together.
QString quoteArea(const QString &department)
{
    if (department == u"factory" || department == u"dx")
        return department;
    return QStringLiteral("sales");
}

bool quoteFieldInArea(const kjson::Object &described, const QString &area)
{
    for (const auto &entry : kjson::object(kjson::at(described, "areas"))) {
        const QString value = kjson::str(&entry.value());
        // With {"a": "dx"} the field is left out of "sales" and "factory"; with {"a": "1"} it
        // belongs to all three, because "1" names no area.
        if (kAreas.contains(value) && value != area)
            return false;
    }
    return true;
}

QList<kjson::Object> quoteStepFields(const QList<kjson::Object> &schema, int step,
                                     const QString &department, const kjson::Object &values)
{
    const QString area = quoteArea(department);
    QList<kjson::Object> out;
    for (const kjson::Object &described : schema) {
        // A `step` of 2.9 belongs to step 2. A missing one reads as 0, and the builder's steps
        // begin at 1.
        const double own = std::trunc(kjson::commaReal(kjson::at(described, "step")));
        if (own != step || !quoteFieldInArea(described, area) || !conditionsHold(described, values))
            continue;
        out << described;
    }
    return out;
}

// Neither the step nor the new-client and manual-delivery conditions are checked here, so the
// review covers all steps at once and lists a value even when its field is not shown at the
// moment.
QStringList quoteReviewLines(const QList<kjson::Object> &schema, const QString &department,
                             const kjson::Object &values)
{
    const QString area = quoteArea(department);
    QStringList out;
    for (const kjson::Object &described : schema) {
        if (kjson::str(described, "type") == u"hidden" || !quoteFieldInArea(described, area))
            continue;
        const std::string key = nativeFieldKey(described).toStdString();
        const kjson::Value *value = kjson::at(values, key);
        QString shown;
        if (const kjson::Array *list = value ? kjson::arr(value) : nullptr) {
            // An empty list is left out like an empty text, so that no bare label appears.
            if (list->empty())
                continue;
            QStringList parts;
            for (const kjson::Value &entry : *list)
                parts << optionLabel(described, kjson::str(&entry));
            shown = parts.join(QStringLiteral(" · "));
        } else {
            const QString text = kjson::str(value);
            if (text.isEmpty())
                continue;
            shown = optionLabel(described, text);
        }
        out << kjson::str(described, "label") + QStringLiteral(": ") + shown;
    }
    return out;
}

int quoteStepOf(double step)
{
    const double reading = std::trunc(step);
    // Finiteness is tested before the upper limit, so infinity gives 1 while 7.9 gives 5. Both
    // limits are settled before the cast, which keeps the conversion to int defined.
    if (!std::isfinite(reading) || reading < 1)
        return 1;
    return reading > 5 ? 5 : int(reading);
}

QuoteResume quoteResume(const kjson::Object &draft)
{
    kjson::Object payload;
    const kjson::Value *stored = kjson::at(draft, "payload");
    if (stored && stored->is_string()) {
        const std::optional<kjson::Value> decoded = kjson::parse(kjson::str(stored).toUtf8());
        // Text that does not decode leaves the payload empty, so department, product type and step
        // then come from the draft itself and the fields are empty.
        payload = decoded ? kjson::object(&*decoded) : kjson::Object();
    } else {
        payload = kjson::object(stored);
    }
    const auto either = [&](std::string_view key) {
        // Presence decides, not content: a department in the payload that is an empty text still
        // wins over the draft's own.
        return kjson::at(payload, key) ? kjson::str(payload, key) : kjson::str(draft, key);
    };
    QuoteResume out;
    out.draftId = std::max<qint64>(0, kjson::integer(kjson::at(draft, "id")));
    out.department = either("department");
    out.productType = either("product_type");
    const kjson::Value *step = kjson::at(payload, "current_step");
    out.step = quoteStepOf(kjson::commaReal(step ? step : kjson::at(draft, "current_step")));
    out.fields = kjson::object(kjson::at(payload, "fields"));
    // The three groups are copied out and also stay in `fields`. `quoteSaveBody` overwrites them
    // there, so edits belong in the separate lists.
    out.items = kjson::objects(out.fields, "items");
    out.processes = kjson::objects(out.fields, "factory_processes");
    out.clientLinks = kjson::object(out.fields, "client_links");
    return out;
}

QStringList quoteTickedCategories(const kjson::Object &values)
{
    return textsOf(kjson::at(values, "flow_categories"));
}

bool quoteCategoriesChanged(const kjson::Object &before, const kjson::Object &after)
{
    const kjson::Value *was = kjson::at(before, "flow_categories");
    const kjson::Value *now = kjson::at(after, "flow_categories");
    // Compares the JSON values as they are, so the same categories in another order count as a
    // change. A missing list equals null, but not an empty list.
    return (was ? *was : kjson::Value()) != (now ? *now : kjson::Value());
}

std::optional<kjson::Object> quoteProcessLine(const QList<kjson::Object> &processes,
                                              const QString &key)
{
    std::optional<kjson::Object> last;
    for (const kjson::Object &line : processes)
        if (kjson::str(line, "key") == key)
            last = line;
    return last;
}

namespace quote_pricing {

/// The process lines without those of `key`, and the last of them (if any).
std::optional<kjson::Object> takeLines(QList<kjson::Object> &lines, const QString &key)
{
    // The line is copied before the removal, so the result stays valid once the list has changed.
    // Duplicates of a key shrink to one when the caller appends its line.
    std::optional<kjson::Object> last = quoteProcessLine(lines, key);
    lines.removeIf([&key](const kjson::Object &line) { return kjson::str(line, "key") == key; });
    return last;
}

double typedNumber(const QString &text)
{
    // Wrapping the text as a JSON string puts typed numbers under the same reading rule as stored
    // ones.
    const kjson::Value value(kjson::jstr(text));
    return kjson::commaReal(&value);
}

} // namespace quote_pricing

void quoteSetHours(QList<kjson::Object> &processes, const QString &key, const QString &label,
                   const kjson::Value &rate, const QString &hours)
{
    const std::optional<kjson::Object> old = quote_pricing::takeLines(processes, key);
    kjson::Object line;
    line["key"] = kjson::jstr(key);
    line["label"] = kjson::jstr(label);
    line["hours"] = quote_pricing::typedNumber(hours);
    const kjson::Value *oldRate = old ? kjson::at(*old, "hour_rate") : nullptr;
    // A rate the user has set survives a change of hours; only the first line of a process takes
    // the given rate. The new line goes to the end of the list.
    line["hour_rate"] = oldRate ? *oldRate : rate;
    processes << line;
}

void quoteSetRate(QList<kjson::Object> &processes, const QString &key, const QString &label,
                  const QString &rate)
{
    const std::optional<kjson::Object> old = quote_pricing::takeLines(processes, key);
    kjson::Object line;
    if (old)
        line = *old;
    else
        line["hours"] = 0;
    line["key"] = kjson::jstr(key);
    line["label"] = kjson::jstr(label);
    line["hour_rate"] = quote_pricing::typedNumber(rate);
    processes << line;
}

QuoteProcessInputs quoteProcessInputs(const QList<kjson::Object> &processes, const QString &key,
                                      const kjson::Value &rate)
{
    const std::optional<kjson::Object> stored = quoteProcessLine(processes, key);
    // The same preference as in `quoteSetHours`: the line's own rate comes before the given one.
    const kjson::Value *ownRate = stored ? kjson::at(*stored, "hour_rate") : nullptr;
    return {stored ? kjson::str(*stored, "hours") : QStringLiteral("0"),
            kjson::str(ownRate ? ownRate : &rate)};
}

QuoteItemLine quoteItemLine(const kjson::Object &item)
{
    const QString label = kjson::str(item, "label");
    const QString price = money(kjson::commaReal(item, "unit_price"));
    return {label,
            kjson::str(item, "qty") + QStringLiteral(" × ") + price + QStringLiteral(" · ") +
                kjson::str(item, "pricing_mode"),
            label + QStringLiteral(" · ") + price};
}

QString quoteLinkedName(const kjson::Object &links, const QString &field)
{
    return kjson::str(kjson::object(kjson::at(links, field.toStdString())), "name");
}

// Lines of unticked categories stay in the caller's list, which is not changed, so ticking a
// category again brings back its hours and rate.
QList<kjson::Object> quoteSentProcesses(const QList<kjson::Object> &processes,
                                        const kjson::Object &values)
{
    const QStringList ticked = textsOf(kjson::at(values, "flow_categories"));
    QList<kjson::Object> out;
    for (const kjson::Object &line : processes)
        if (ticked.contains(kjson::str(line, "key")))
            out << line;
    return out;
}

kjson::Object quoteSaveBody(const QString &action, const QString &department,
                            const QString &productType, int step, qint64 draftId,
                            const kjson::Object &values, const QList<kjson::Object> &items,
                            const QList<kjson::Object> &processes, const kjson::Object &clientLinks)
{
    const auto listOf = [](const QList<kjson::Object> &rows) {
        kjson::Array out;
        for (const kjson::Object &row : rows)
            out.emplace_back(row);
        return out;
    };
    // The values are copied first and the three groups set afterwards, since values from a resumed
    // draft may still hold older ones under the same keys.
    kjson::Object fields = values;
    fields["items"] = listOf(items);
    fields["factory_processes"] = listOf(quoteSentProcesses(processes, values));
    fields["client_links"] = clientLinks;
    kjson::Object body;
    body["action"] = kjson::jstr(action);
    body["department"] = kjson::jstr(department);
    body["product_type"] = kjson::jstr(productType);
    body["current_step"] = step;
    body["draft_id"] = draftId;
    body["fields"] = std::move(fields);
    return body;
}

double quoteHourRate(const kjson::Object &page, const QString &department)
{
    const kjson::Object rules = kjson::object(kjson::at(page, "pricing_rules"));
    // The department is looked up as given, not through `quoteArea`, so "construction" can have
    // its own rate. Missing levels read as empty maps and end in 0.
    return kjson::commaReal(
        kjson::at(kjson::object(kjson::at(rules, department.toStdString())), "hour_rate"));
}

QList<kjson::Object> quoteSuggestions(const kjson::Object &page, const QString &department,
                                      const QString &productType, const QString &input)
{
    const char *list = department == u"dx" ? "catalog" : "service_catalog";
    const QString needle = input.toLower();
    QList<kjson::Object> out;
    for (const kjson::Object &entry : kjson::objects(kjson::at(page, list))) {
        const QStringList products = textsOf(kjson::at(entry, "products"));
        // An entry without products is offered for every product type.
        if (!products.isEmpty() && !products.contains(productType))
            continue;
        if (!kjson::str(entry, "name").toLower().contains(needle))
            continue;
        out << entry;
    }
    return out;
}

kjson::Object quoteCatalogPrefill(const kjson::Object &entry, const QString &department,
                                  double hourRate)
{
    const bool dx = department == u"dx";
    const double minutes = kjson::commaReal(kjson::at(entry, "minutes"));
    const double estimated = kjson::commaReal(kjson::at(entry, "est_hours"));
    QString mode;
    if (department == u"construction")
        mode = QStringLiteral("crew");
    else if (department == u"project" || department == u"services" || minutes > 0 || estimated > 0)
        mode = QStringLiteral("hourly");
    else
        mode = QStringLiteral("unit");
    // For example, 90 minutes give 1.5 hours, while 30 minutes or none give the minimum of 1.
    const double hours = std::clamp(dx ? estimated : minutes / 60, 1.0, 9999.0);
    kjson::Object out;
    const kjson::Value *id = kjson::at(entry, "id");
    out["catalog_id"] = id ? *id : kjson::Value(nullptr);
    out["label"] = kjson::jstr(kjson::str(entry, "name"));
    out["lab_slug"] = kjson::jstr(kjson::str(entry, "slug"));
    // Holds the estimate before the limits: 0.5 estimated hours give a `min_hours` of 0.5 beside a
    // quantity of 1.
    out["min_hours"] = dx ? estimated : 0.0;
    const kjson::Value *price = kjson::at(entry, "price");
    if (mode == u"unit")
        out["unit_price"] = price ? *price : kjson::Value(nullptr);
    else
        out["unit_price"] = hourRate;
    // The hours go into exactly one factor, the quantity for "hourly" or the hours per day for
    // "crew", and the others are 1. So 480 minutes of construction give 1 person × 8 hours × 1
    // day, and `quoteTotals` counts them once.
    out["qty"] = mode == u"hourly" ? hours : 1.0;
    out["people"] = 1;
    out["hours_per_day"] = mode == u"crew" ? hours : 1.0;
    out["days"] = 1;
    out["pricing_mode"] = kjson::jstr(mode);
    return out;
}

QuoteTotals quoteTotals(const QString &department, const QList<kjson::Object> &items,
                        const QList<kjson::Object> &processes, const kjson::Object &values)
{
    Decimal subtotal = 0;
    for (const kjson::Object &item : items) {
        const Decimal price = decimalAt(item, "unit_price");
        // Crew items ignore `qty`: 2000 × 3 people × 8 hours × 2 days is 96000.
        if (kjson::str(item, "pricing_mode") == u"crew")
            subtotal += price * decimalAt(item, "people") * decimalAt(item, "hours_per_day") *
                        decimalAt(item, "days");
        else
            subtotal += price * decimalAt(item, "qty");
    }
    Decimal base = subtotal;
    Decimal net;
    Decimal rate;
    if (department == u"factory") {
        // The items' sum is dropped for a factory quote; its base is the ticked process lines plus
        // the four costs.
        base = 0;
        for (const kjson::Object &line : quoteSentProcesses(processes, values))
            base += decimalAt(line, "hours") * decimalAt(line, "hour_rate");
        for (const char *cost : {"factory_material_cost", "factory_purchase_cost",
                                 "factory_outsourcing_cost", "factory_field_cost"})
            base += decimalAt(values, cost);
        // The markup is rounded by itself before it is added. A base of 7005 with 10% gives 700.5,
        // so 701 and a net of 7706.
        net = rounded(base + rounded(base * decimalAt(values, "factory_markup") / 100));
        rate = decimalAt(values, "factory_tax");
    } else if (department == u"dx") {
        const QString cycle = kjson::str(values, "billing_cycle");
        Decimal months = 1;
        Decimal periods = 1;
        if (cycle != u"once") {
            months = cycle == u"quarterly"    ? 3
                     : cycle == u"semiannual" ? 6
                     : cycle == u"annual"     ? 12
                                              : 1;
            Decimal period = decimalAt(values, "period_months");
            if (period < 1)
                period = 1;
            if (period > 120)
                period = 120;
            // Started billing periods count in full: 7 months billed quarterly are 3 periods of 3
            // months, so the base is charged 9 times. With "once" both factors stay 1.
            periods = boost::multiprecision::ceil(period / months);
        }
        net = rounded(decimalAt(values, "setup_fee") + base * months * periods);
        rate = 10;
    } else {
        // Margin and additional amount are rounded together, once: 1001 with 5% plus 500 is
        // 1551.05, so 1551.
        net = rounded(base * (decimalAt(values, "commercial_margin") / 100 + 1) +
                      decimalAt(values, "commercial_additional"));
        rate = decimalAt(values, "commercial_tax");
    }
    // The net is whole already and the tax is rounded before it is added, so the shown net and tax
    // add up exactly to the shown gross. A net of 7706 at 10% has 771 tax and 8477 gross.
    const Decimal gross = net + rounded(net * rate / 100);
    return QuoteTotals{moneyOf(base), moneyOf(net), moneyOf(gross - net), moneyOf(gross)};
}

} // namespace workflow
