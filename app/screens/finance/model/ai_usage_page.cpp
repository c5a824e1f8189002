#include "screens/finance/model/ai_usage_page.h"
#include "core/json_read.h"

#include "screens/finance/model/ai_department_report.h"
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

QString aiYen(const AiYen &amount)
{
    return amount ? QStringLiteral("¥") + wholeNumber(*amount) : QStringLiteral("—");
}

AiYen aiYenOf(const kjson::Value *value)
{
    if (!value || value->is_null())
        return std::nullopt;
    return dn(value);
}

namespace {

AiPerson readPerson(const kjson::Object &row)
{
    AiPerson person;
    person.userId = ds(kjson::at(row, "user_id"));
    person.name = kjson::textOrJson(row, "name");
    person.department = kjson::textOrJson(row, "department");
    person.initials = kjson::textOrJson(row, "initials");
    person.photoUrl = kjson::textOrJson(row, "photo_url");
    person.tokens = dn(kjson::at(row, "tokens_total"));
    person.calls = dn(kjson::at(row, "calls"));
    person.durationMs = dn(kjson::at(row, "duration_ms"));
    person.share = dn(kjson::at(row, "share"));
    person.unitShare = dn(kjson::at(row, "unit_share"));
    person.cost = aiYenOf(kjson::at(row, "cost_jpy"));
    person.haystack =
        (ds(kjson::at(row, "name")) + QLatin1Char(' ') + ds(kjson::at(row, "department")))
            .toLower();
    return person;
}

AiUsageEntry readEntry(const kjson::Object &row, bool model)
{
    AiUsageEntry entry;
    entry.name = model ? aiModelName(row, false) : kjson::textOrJson(row, "source");
    entry.title = model ? aiModelName(row, true) : entry.name;
    entry.named = kjson::at(row, "model_name") != nullptr;
    entry.provider = kjson::textOrJson(row, "provider");
    entry.calls = dn(kjson::at(row, "calls"));
    entry.durationMs = dn(kjson::at(row, "duration_ms"));
    entry.cacheRead = dn(kjson::at(row, "cache_read"));
    entry.tokens = dn(kjson::at(row, "tokens_total"));
    entry.cost = aiYenOf(kjson::at(row, "cost_jpy"));
    entry.share = dn(kjson::at(row, "share"));
    if (const kjson::Value *list = kjson::at(row, "routes"); list && list->is_array()) {
        for (const kjson::Value &route : list->get_array())
            entry.routes.append(ds(&route));
    }
    const kjson::Value *identified = kjson::at(row, "identified");
    entry.identified = identified && identified->is_bool() && identified->get_bool();
    return entry;
}

AiSummary readSummary(const kjson::Object &row)
{
    AiSummary summary;
    summary.name = kjson::textOrJson(row, "name");
    summary.department = kjson::textOrJson(row, "department");
    summary.calls = dn(kjson::at(row, "calls"));
    summary.tokens = dn(kjson::at(row, "tokens"));
    summary.cache = dn(kjson::at(row, "cache"));
    summary.duration = dn(kjson::at(row, "duration"));
    summary.share = dn(kjson::at(row, "share"));
    summary.cost = aiYenOf(kjson::at(row, "cost_jpy"));
    for (const kjson::Object &model : dl(kjson::at(row, "models")))
        summary.models.append({kjson::textOrJson(model, "model_name"),
                               dn(kjson::at(model, "calls")), dn(kjson::at(model, "tokens_total")),
                               dn(kjson::at(model, "cost_usd"))});
    return summary;
}

} // namespace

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
    for (const kjson::Object &part : dl(kjson::at(answer, "token_parts")))
        page.tokenParts.append({kjson::textOrJson(part, "label"), dn(kjson::at(part, "value"))});
    for (const kjson::Object &person : dl(kjson::at(answer, "people")))
        page.people.append(readPerson(person));
    for (const kjson::Object &sub : dl(kjson::at(answer, "subdepartments"))) {
        AiTeam team;
        team.name = kjson::textOrJson(sub, "name");
        team.tokens = dn(kjson::at(sub, "tokens_total"));
        team.cost = aiYenOf(kjson::at(sub, "cost_jpy"));
        team.share = dn(kjson::at(sub, "share"));
        for (const kjson::Object &member : dl(kjson::at(sub, "members")))
            team.members.append(readPerson(member));
        page.subdepartments.append(std::move(team));
    }
    for (const kjson::Object &model : dl(kjson::at(answer, "models")))
        page.models.append(readEntry(model, true));
    for (const kjson::Object &source : dl(kjson::at(answer, "sources")))
        page.sources.append(readEntry(source, false));
    for (const auto &entry : dm(kjson::at(answer, "summaries")))
        if (entry.value().is_object())
            page.summaries.insert(kjson::qstr(entry.key()),
                                  readSummary(entry.value().get_object()));
    page.fxRate = dn(kjson::at(answer, "fx_rate"));
    page.topThreeShare = dn(kjson::at(answer, "top_three_share"));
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

QList<AiPerson> AiUsagePage::peopleRows(const QString &query, AiPeopleSort sort) const
{
    const QString needle = query.trimmed().toLower();
    QList<AiPerson> rows;
    for (const AiPerson &person : people) {
        if (needle.isEmpty() || person.haystack.contains(needle))
            rows.append(person);
    }
    const auto figure = [sort](const AiPerson &person) {
        switch (sort) {
        case AiPeopleSort::Cost:
            return person.cost.value_or(0.0);
        case AiPeopleSort::Calls:
            return person.calls;
        case AiPeopleSort::Tokens:
            break;
        }
        return person.tokens;
    };
    std::stable_sort(rows.begin(), rows.end(), [&figure](const AiPerson &a, const AiPerson &b) {
        return figure(a) > figure(b);
    });
    return rows;
}

std::optional<AiSummary> AiUsagePage::summaryOf(const AiPerson &person) const
{
    const auto found = summaries.constFind(person.userId);
    if (found == summaries.cend())
        return std::nullopt;
    return *found;
}

QString AiUsagePage::modelCost(const AiSummary &summary, const AiSummaryModel &modelRow) const
{
    if (!summary.cost)
        return QStringLiteral("—");
    return aiYen(modelRow.costUsd * fxRate);
}

AiDepartmentsView AiDepartmentsView::fromReport(const kjson::Object &report)
{
    AiDepartmentsView view;
    for (const kjson::Object &row : dl(kjson::at(report, "departments"))) {
        AiDepartment department;
        department.id = kjson::textOrJson(row, "id");
        department.name = kjson::textOrJson(row, "name");
        department.total = dn(kjson::at(row, "total"));
        department.open = dn(kjson::at(row, "open"));
        department.resolved = dn(kjson::at(row, "resolved"));
        department.minutes = dn(kjson::at(row, "minutes"));
        department.pageCount = dn(kjson::at(row, "page_count"));
        department.rate = dn(kjson::at(row, "rate"));
        department.forecastCost = aiYenOf(kjson::at(row, "forecast_cost"));
        for (const kjson::Object &system : dl(kjson::at(row, "systems")))
            department.systems.append(
                {kjson::textOrJson(system, "name"), dn(kjson::at(system, "total")),
                 dn(kjson::at(system, "total_all")), dn(kjson::at(system, "open"))});
        for (const kjson::Object &page : dl(kjson::at(row, "pages")))
            department.pages.append({kjson::textOrJson(page, "label"),
                                     kjson::textOrJson(page, "url"), dn(kjson::at(page, "total")),
                                     dn(kjson::at(page, "open")), dn(kjson::at(page, "rate")),
                                     dn(kjson::at(page, "minutes"))});
        view.departments.append(std::move(department));
    }
    const kjson::Object totals = dm(kjson::at(report, "totals"));
    view.open = dn(kjson::at(totals, "open"));
    view.coverage = dn(kjson::at(totals, "coverage"));
    view.forecastCost = aiYenOf(kjson::at(totals, "forecast_cost"));
    view.priced = dn(kjson::at(totals, "hour_rate")) > 0;
    view.hourRateSource = kjson::textOrJson(totals, "hour_rate_source");
    return view;
}

AiDepartmentsView AiDepartmentsView::fromAnswer(const kjson::Object &answer,
                                                const kjson::Object &range)
{
    return fromReport(buildAiDepartmentReport(dl(kjson::at(answer, "rows")),
                                              dm(kjson::at(answer, "labor")), range));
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
