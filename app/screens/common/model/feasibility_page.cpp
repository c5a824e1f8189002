/*
 * Turns the server's feasibility answer into display-ready texts and flags. `fromAnswer` is the
 * gate: it checks the answer and hands its `data` map to `fromJson`, which reads the flat fields
 * through a table and the nested `occupancy`, `production` and `money` maps by hand. Amounts and
 * rates pass through the free formatters, which put "—" where there is no value, and the three
 * lists share one reader. No state is kept between calls.
 */
#include "screens/common/model/feasibility_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "ui/kit/format.h"

#include <QPair>

#include <cmath>

namespace feasibility_page {

// The title and detail of a scenario, risk or missing-data item.
QPair<QString, QString> itemTexts(const kjson::Value &item)
{
    if (!item.is_object())
        return {item.is_string() ? kjson::trimmed(&item) : QString(), QString()};
    // Blank texts are passed over, not just absent keys, so a blank `label` does not hide a filled
    // `title`: {"label": " ", "title": "Rush"} gives "Rush".
    const auto first = [&](std::initializer_list<std::string_view> keys) {
        for (const std::string_view key : keys) {
            const QString s = kjson::trimmed(item, key);
            if (!s.isEmpty())
                return s;
        }
        return QString();
    };
    return {first({"label", "text", "title", "message"}), first({"reason", "note", "detail"})};
}

// A scenario's date: a text, or the first of `formatted`, `date`, `due` of an object.
QString dateText(const kjson::Value *value)
{
    if (!value)
        return {};
    if (value->is_object()) {
        for (const std::string_view key : {"formatted", "date", "due"}) {
            const QString s = kjson::trimmed(*value, key);
            if (!s.isEmpty())
                return s;
        }
        return {};
    }
    return kjson::trimmed(value);
}

QList<FeasibilityItem> items(const kjson::Object &data, std::string_view key, bool scenarios)
{
    QList<FeasibilityItem> out;
    const kjson::Array *list = kjson::arr(kjson::at(data, key));
    if (!list)
        return out;
    for (const kjson::Value &item : *list) {
        // No item is dropped: a scenario that is no map still adds an entry with an empty title
        // and detail, so the result has as many entries as the list.
        auto [title, detail] =
            scenarios && !item.is_object() ? QPair<QString, QString>() : itemTexts(item);
        if (scenarios && item.is_object()) {
            QString when = dateText(kjson::at(item, "delivery"));
            // The fallback also applies when `delivery` is present but yields no text, such as a
            // map whose three date keys are all blank.
            if (when.isEmpty())
                when = dateText(kjson::at(item, "recommended_due"));
            if (!when.isEmpty())
                title += QStringLiteral(" · ") + when;
        }
        out.append({title, detail});
    }
    return out;
}

} // namespace feasibility_page

QString feasibilityYen(const kjson::Object &money, std::string_view key)
{
    const std::string formattedKey = std::string(key) + "_formatted";
    const kjson::Value *formatted = kjson::at(money, formattedKey);
    // Only a non-blank string counts as ready text; a number or a blank under that key falls
    // through to the raw amount under `key`.
    if (formatted && formatted->is_string() && !kjson::trimmed(formatted).isEmpty())
        return kjson::trimmed(formatted);
    const std::optional<double> n = kjson::finiteNum(kjson::at(money, key));
    return n ? kYen(*n) : QStringLiteral("—");
}

std::optional<double> feasibilityRatePercent(std::optional<double> n)
{
    if (!n)
        return std::nullopt;
    // The cut-off is inclusive and ignores the sign: 0.183 becomes 18.3, -0.05 becomes -5.0 and
    // 1.5 becomes 150.0, while 1.6 counts as per cent already and stays 1.6. A result must not be
    // passed in again, since a small one would be scaled twice (0.012 to 1.2 to 120.0).
    double percent = std::abs(*n) <= 1.5 ? *n * 100.0 : *n;
    return std::round(percent * 10.0) / 10.0;
}

QString feasibilityRate(std::optional<double> rate)
{
    const std::optional<double> percent = feasibilityRatePercent(rate);
    return percent ? QString::number(*percent, 'f', 1) + QLatin1Char('%') : QStringLiteral("—");
}

FeasibilityPage FeasibilityPage::fromJson(const kjson::Object &data)
{
    namespace fp = feasibility_page;
    static constexpr auto kFields = std::tuple{
        kfield::trimmed(&FeasibilityPage::viability, "viability"),
        kfield::trimmed(&FeasibilityPage::viabilityLabel, "viability_label"),
        kfield::trimmed(&FeasibilityPage::requestedDue, "requested_due"),
        kfield::trimmed(&FeasibilityPage::recommendedDue, "recommended_due_without_zangyo"),
        kfield::isTrue(&FeasibilityPage::moneyHidden, "money_hidden"),
        kfield::trimmed(&FeasibilityPage::suggestion, "suggestion")};
    FeasibilityPage page = kfield::read<FeasibilityPage>(data, kFields);
    const kjson::Object occupancy = kjson::object(data, "occupancy");
    page.occupancyBefore = kjson::finiteNum(kjson::at(occupancy, "before_pct"));
    page.occupancyAfter = kjson::finiteNum(kjson::at(occupancy, "after_pct"));
    page.occupancyUntil = kjson::trimmed(occupancy, "until");
    const kjson::Object production = kjson::object(data, "production");
    page.need = kjson::trimmed(production, "need_formatted");
    page.overtimeMinutes = kjson::finiteNum(kjson::at(production, "zangyo_needed_min"));
    const kjson::Object money = kjson::object(data, "money");
    page.hasMoney = !money.empty();
    const std::optional<double> rate =
        feasibilityRatePercent(kjson::finiteNum(money, "margin_rate"));
    const std::optional<double> minimum =
        feasibilityRatePercent(kjson::finiteNum(money, "minimum_margin_rate"));
    // Both figures are already rounded to a tenth, so the flag agrees with the texts shown: 0.1799
    // against 0.18 compares 18.0 with 18.0 and is not low.
    page.marginLow = rate && minimum && *rate < *minimum;
    // This takes the raw number again, not `rate`, because `feasibilityRate` does the scaling
    // itself.
    page.marginRate = feasibilityRate(kjson::finiteNum(money, "margin_rate"));
    page.minimumMarginRate = feasibilityRate(kjson::finiteNum(money, "minimum_margin_rate"));
    const kjson::Value *complete = kjson::at(money, "price_complete");
    page.pricePartial = complete && complete->is_bool() && !complete->get_bool();
    // A partial price looks only at the `_partial` keys; when they hold nothing the text is "—",
    // with no fall back to the full price.
    page.suggestedPrice =
        feasibilityYen(money, page.pricePartial ? "suggested_price_partial" : "suggested_price");
    page.minimumPrice = feasibilityYen(money, page.pricePartial ? "minimum_price_no_loss_partial"
                                                                : "minimum_price_no_loss");
    page.scenarios = fp::items(data, "scenarios", true);
    page.risks = fp::items(data, "risks", false);
    page.missing = fp::items(data, "missing", false);
    return page;
}

std::optional<FeasibilityPage> FeasibilityPage::fromAnswer(const kjson::Object &answer)
{
    if (!kjson::isTrue(answer, "ok"))
        return std::nullopt;
    const kjson::Object *data = kjson::obj(kjson::at(answer, "data"));
    if (!data || kjson::trimmed(*data, "viability").isEmpty())
        return std::nullopt;
    return fromJson(*data);
}
