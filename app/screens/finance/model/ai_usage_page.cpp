#include "screens/finance/model/ai_usage_page.h"
#include "core/json_read.h"

#include "screens/finance/model/dashboard_values.h"

#include <algorithm>
#include <cmath>

namespace area::finance {

QString dashboardFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0;
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale + 0.0;
    return QString::number(rounded, 'f', decimals);
}

const char *aiSortKey(AiPeopleSort sort)
{
    switch (sort) {
    case AiPeopleSort::Cost:
        return "cost_jpy";
    case AiPeopleSort::Calls:
        return "calls";
    case AiPeopleSort::Tokens:
        break;
    }
    return "tokens_total";
}

AiUsagePage AiUsagePage::fromJson(const kjson::Object &answer)
{
    AiUsagePage page;
    page.model = answer;
    page.title = ds(kjson::at(answer, "title"));
    page.subtitle = ds(kjson::at(answer, "subtitle"));
    page.month = ds(kjson::at(answer, "month"));
    page.totals = dm(kjson::at(answer, "totals"));
    for (const kjson::Object &entry : dl(kjson::at(answer, "daily")))
        page.daily.append({kjson::textOrJson(entry, "label"), dn(kjson::at(entry, "tokens_total")),
                           dn(kjson::at(entry, "calls")), dn(kjson::at(entry, "bar"))});
    page.tokenParts = dl(kjson::at(answer, "token_parts"));
    page.people = dl(kjson::at(answer, "people"));
    page.subdepartments = dl(kjson::at(answer, "subdepartments"));
    page.models = dl(kjson::at(answer, "models"));
    page.sources = dl(kjson::at(answer, "sources"));
    page.summaries = dm(kjson::at(answer, "summaries"));
    page.range = dm(kjson::at(answer, "range"));
    return page;
}

QString AiUsagePage::t(std::string_view key) const
{
    return kjson::textOrJson(kjson::object(model, "texts"), key);
}

const kjson::Value *AiUsagePage::total(std::string_view key) const
{
    return kjson::at(totals, key);
}

const kjson::Value *AiUsagePage::top(std::string_view key) const
{
    return kjson::at(model, key);
}

QList<kjson::Object> AiUsagePage::peopleRows(const QString &query, AiPeopleSort sort) const
{
    const QString needle = query.trimmed().toLower();
    QList<kjson::Object> rows;
    for (const kjson::Object &person : people) {
        const QString haystack =
            (ds(kjson::at(person, "name")) + QLatin1Char(' ') + ds(kjson::at(person, "department")))
                .toLower();
        if (needle.isEmpty() || haystack.contains(needle))
            rows.append(person);
    }
    const char *key = aiSortKey(sort);
    std::stable_sort(rows.begin(), rows.end(),
                     [key](const kjson::Object &a, const kjson::Object &b) {
                         return dn(kjson::at(a, key)) > dn(kjson::at(b, key));
                     });
    return rows;
}

kjson::Object AiUsagePage::summaryOf(const kjson::Object &person) const
{
    const QString id = ds(kjson::at(person, "user_id"));
    const QByteArray key = id.toUtf8();
    return dm(kjson::at(summaries, std::string_view(key.constData(), size_t(key.size()))));
}

QString AiUsagePage::modelCost(const kjson::Object &summary, const kjson::Object &modelRow) const
{
    const kjson::Value *cost = kjson::at(summary, "cost_jpy");
    if (!cost || cost->is_null())
        return QStringLiteral("—");
    const kjson::Value amount(dn(kjson::at(modelRow, "cost_usd")) * dn(top("fx_rate")));
    return yen(&amount);
}

QString aiDayLabel(const QString &label)
{
    const qsizetype slash = label.indexOf(QLatin1Char('/'));
    return slash < 0 ? label : label.left(slash);
}

QString aiModelName(const kjson::Object &modelRow, bool withKey)
{
    for (const char *key : {"model_name", "model_id", "model_key"}) {
        if (!withKey && std::string_view(key) == "model_key")
            break;
        const kjson::Value *value = kjson::at(modelRow, key);
        if (value && !value->is_null())
            return ds(value);
    }
    return {};
}

} // namespace area::finance
