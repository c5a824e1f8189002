/*
 * Turns the JSON answers of the AI usage and departments reports into plain value structs, then
 * answers the screen's questions from those structs. Reading runs one way: the page reader fills
 * its flat members from a table of fields, then walks each list with a row reader, so the JSON is
 * not needed afterwards. The departments view has one more stage, since its raw rows first become
 * a report object and that object is then read like an answer. Ranking, summary lookup and model
 * cost work on the stored values without changing them; the amount texts also depend on the
 * session language.
 */
#include "screens/finance/model/ai_usage_page.h"
#include "core/json_fields.h"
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
    // Scaling moves the last wanted decimal to the units place, where std::round works. With -0.04
    // and 1 decimal: -0.4 rounds to -0, and -0 / 10 is still -0; adding 0.0 turns it into 0, so
    // the text is "0.0" and not "-0.0".
    const double rounded = std::round(value * scale) / scale + 0.0;
    return QString::number(rounded, 'f', decimals);
}

const char *aiSortKey(AiPeopleSort sort)
{
    // The switch has no default, so a compiler that checks enum switches can point here when a
    // sort is added. Tokens leaves the switch for the return below, which also serves as the
    // result for a value outside the enumerators.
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
    // Absence and zero stay apart: an amount of 0 is present and writes "¥0". The one-argument
    // `wholeNumber` takes its grouping from the session language, so the same amount can read
    // differently after a language change.
    return amount ? QStringLiteral("¥") + wholeNumber(*amount) : QStringLiteral("—");
}

namespace {

// Reads both the ranking's people and the members of a subdepartment, so a field added here
// reaches both lists.
AiPerson readPerson(const kjson::Object &row)
{
    // The table pairs each member with its key on the wire. `cost` is the one figure read by
    // `sentReal`, which keeps a missing cost apart from a cost of 0; the other figures fall back
    // to 0.
    static constexpr auto kAiPersonFields =
        std::tuple{kfield::anyText(&AiPerson::userId, "user_id"),
                   kfield::anyText(&AiPerson::name, "name"),
                   kfield::anyText(&AiPerson::department, "department"),
                   kfield::anyText(&AiPerson::initials, "initials"),
                   kfield::anyText(&AiPerson::photoUrl, "photo_url"),
                   kfield::real(&AiPerson::tokens, "tokens_total"),
                   kfield::real(&AiPerson::calls, "calls"),
                   kfield::real(&AiPerson::durationMs, "duration_ms"),
                   kfield::real(&AiPerson::share, "share"),
                   kfield::real(&AiPerson::unitShare, "unit_share"),
                   kfield::sentReal(&AiPerson::cost, "cost_jpy")};
    AiPerson person = kfield::read<AiPerson>(row, kAiPersonFields);
    // The search text is put in lower case once per person, because `peopleRows` compares it with
    // a query in lower case. The blank lets a query run across both parts: "Ana" in "Sales" gives
    // "ana sales", which "ana sa" finds.
    person.haystack = (kjson::textOrJson(kjson::at(row, "name")) + QLatin1Char(' ') +
                       kjson::textOrJson(kjson::at(row, "department")))
                          .toLower();
    return person;
}

// Serves two kinds of row that share their figures: `model` chooses where the name and title come
// from.
AiUsageEntry readEntry(const kjson::Object &row, bool model)
{
    static constexpr auto kAiUsageEntryFields =
        std::tuple{kfield::anyText(&AiUsageEntry::provider, "provider"),
                   kfield::real(&AiUsageEntry::calls, "calls"),
                   kfield::real(&AiUsageEntry::durationMs, "duration_ms"),
                   kfield::real(&AiUsageEntry::cacheRead, "cache_read"),
                   kfield::real(&AiUsageEntry::tokens, "tokens_total"),
                   kfield::sentReal(&AiUsageEntry::cost, "cost_jpy"),
                   kfield::real(&AiUsageEntry::share, "share"),
                   kfield::isTrue(&AiUsageEntry::identified, "identified")};
    AiUsageEntry entry = kfield::read<AiUsageEntry>(row, kAiUsageEntryFields);
    entry.name = model ? aiModelName(row, false) : kjson::textOrJson(row, "source");
    // A source's title copies `name`, so `name` has to be set first. For a model the two can
    // differ: a row with nothing but `model_key` has an empty name and the key as its title.
    entry.title = model ? aiModelName(row, true) : entry.name;
    // This tests presence alone, while `aiModelName` skips nulls. A row with a null `model_name`
    // and a `model_id` therefore counts as named although its name is the id.
    entry.named = kjson::at(row, "model_name") != nullptr;
    // `get_array` needs a value that is an array, so the kind is tested first; anything else
    // leaves `routes` empty.
    if (const kjson::Value *list = kjson::at(row, "routes"); list && list->is_array()) {
        for (const kjson::Value &route : list->get_array())
            entry.routes.append(kjson::textOrJson(&route));
    }
    return entry;
}

AiSummary readSummary(const kjson::Object &row)
{
    // The keys differ from those of a person's row: a summary sends `tokens` and `duration` where
    // a person has `tokens_total` and `duration_ms`. Its nested models go back to `tokens_total`.
    static constexpr auto kAiSummaryFields =
        std::tuple{kfield::anyText(&AiSummary::name, "name"),
                   kfield::anyText(&AiSummary::department, "department"),
                   kfield::real(&AiSummary::calls, "calls"),
                   kfield::real(&AiSummary::tokens, "tokens"),
                   kfield::real(&AiSummary::cache, "cache"),
                   kfield::real(&AiSummary::duration, "duration"),
                   kfield::real(&AiSummary::share, "share"),
                   kfield::sentReal(&AiSummary::cost, "cost_jpy")};
    AiSummary summary = kfield::read<AiSummary>(row, kAiSummaryFields);
    // The values are matched to `AiSummaryModel` by position (name, calls, tokens, costUsd), so
    // swapping two of the doubles would still compile. A missing `cost_usd` becomes 0 here;
    // whether a cost is shown at all is decided by the summary's own cost in `modelCost`.
    for (const kjson::Object &model : kjson::objects(kjson::at(row, "models")))
        summary.models.append({kjson::textOrJson(model, "model_name"),
                               kjson::real(kjson::at(model, "calls")),
                               kjson::real(kjson::at(model, "tokens_total")),
                               kjson::real(kjson::at(model, "cost_usd"))});
    return summary;
}

} // namespace

AiTotals AiTotals::fromJson(const kjson::Object &totals)
{
    static constexpr auto kFields =
        std::tuple{kfield::sentReal(&AiTotals::costJpy, "cost_jpy"),
                   kfield::real(&AiTotals::calls, "calls"),
                   kfield::real(&AiTotals::resolvedCalls, "resolved_calls"),
                   kfield::real(&AiTotals::users, "users"),
                   kfield::real(&AiTotals::tokensTotal, "tokens_total"),
                   kfield::real(&AiTotals::durationMs, "duration_ms")};
    return kfield::read<AiTotals>(totals, kFields);
}

AiAverages AiAverages::fromJson(const kjson::Object &answer)
{
    // These keys sit at the top level of the answer and not in a map of their own, which is why
    // the method takes the whole answer.
    static constexpr auto kFields =
        std::tuple{kfield::sentReal(&AiAverages::cost, "average_cost"),
                   kfield::real(&AiAverages::tokens, "average_tokens"),
                   kfield::real(&AiAverages::durationMs, "average_duration"),
                   kfield::real(&AiAverages::identifiedPercent, "identified_percent")};
    return kfield::read<AiAverages>(answer, kFields);
}

AiUsagePage AiUsagePage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&AiUsagePage::title, "title"),
                   kfield::anyText(&AiUsagePage::subtitle, "subtitle"),
                   kfield::anyText(&AiUsagePage::month, "month"),
                   kfield::rule(&AiUsagePage::texts, "texts", labelsOf),
                   kfield::record(&AiUsagePage::totals, "totals"),
                   kfield::real(&AiUsagePage::fxRate, "fx_rate"),
                   kfield::real(&AiUsagePage::topThreeShare, "top_three_share"),
                   kfield::record(&AiUsagePage::range, "range")};
    // The table covers the members that stand for one key each. The averages and the lists need
    // the whole answer or a loop, so they are added to the page afterwards.
    AiUsagePage page = kfield::read<AiUsagePage>(answer, kFields);
    page.averages = AiAverages::fromJson(answer);
    // `AiDay` is filled by position: label, tokens, calls, bar. The order of its members is thus
    // part of this code.
    for (const kjson::Object &entry : kjson::objects(kjson::at(answer, "daily")))
        page.daily.append(
            {kjson::textOrJson(entry, "label"), kjson::real(kjson::at(entry, "tokens_total")),
             kjson::real(kjson::at(entry, "calls")), kjson::real(kjson::at(entry, "bar"))});
    for (const kjson::Object &part : kjson::objects(kjson::at(answer, "token_parts")))
        page.tokenParts.append(
            {kjson::textOrJson(part, "label"), kjson::real(kjson::at(part, "value"))});
    for (const kjson::Object &person : kjson::objects(kjson::at(answer, "people")))
        page.people.append(readPerson(person));
    // The members form a nested list, so a team is read in two steps: its own figures from the
    // table, then one person per member. It moves into the page once it is complete.
    for (const kjson::Object &sub : kjson::objects(kjson::at(answer, "subdepartments"))) {
        static constexpr auto kAiTeamFields = std::tuple{
            kfield::anyText(&AiTeam::name, "name"), kfield::real(&AiTeam::tokens, "tokens_total"),
            kfield::real(&AiTeam::share, "share"), kfield::sentReal(&AiTeam::cost, "cost_jpy")};
        AiTeam team = kfield::read<AiTeam>(sub, kAiTeamFields);
        for (const kjson::Object &member : kjson::objects(kjson::at(sub, "members")))
            team.members.append(readPerson(member));
        page.subdepartments.append(std::move(team));
    }
    for (const kjson::Object &model : kjson::objects(kjson::at(answer, "models")))
        page.models.append(readEntry(model, true));
    for (const kjson::Object &source : kjson::objects(kjson::at(answer, "sources")))
        page.sources.append(readEntry(source, false));
    // The map's keys are user ids as text, the form `AiPerson::userId` also has. A person sent
    // with the number 17 as `user_id` thus finds the summary under "17".
    for (const auto &entry : kjson::object(kjson::at(answer, "summaries")))
        if (entry.value().is_object())
            page.summaries.insert(kjson::qstr(entry.key()),
                                  readSummary(entry.value().get_object()));
    return page;
}

QString AiUsagePage::t(std::string_view key) const
{
    return labelAt(texts, key);
}

QList<AiPerson> AiUsagePage::peopleRows(const QString &query, AiPeopleSort sort) const
{
    // Trimming makes a query of blanks count as empty, which keeps everyone.
    const QString needle = query.trimmed().toLower();
    QList<AiPerson> rows;
    for (const AiPerson &person : people) {
        if (needle.isEmpty() || person.haystack.contains(needle))
            rows.append(person);
    }
    // A person without a cost ranks as if it were 0, level with a real 0 and below any positive
    // cost. The switch mirrors `aiSortKey`, with tokens as the shared last return, so a new sort
    // has to be added in both.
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
    // The comparison has to be strictly greater: a sort needs two equal figures to compare as
    // false both ways. The stable sort then leaves those two in the order they were sent.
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
    // The caller gets a copy, which stays valid after the page is replaced.
    return *found;
}

QString AiUsagePage::modelCost(const AiSummary &summary, const AiSummaryModel &modelRow) const
{
    // A model's missing `cost_usd` has already been read as 0 and can no longer be told from a
    // free one, so the summary's cost decides whether any amount appears.
    if (!summary.cost)
        return QStringLiteral("—");
    // A model at 1.5 with a rate of 150 gives 225, shown as "¥225". A missing `fx_rate` is 0 on
    // the page and makes the amount "¥0".
    return aiYen(modelRow.costUsd * fxRate);
}

AiDepartmentsView AiDepartmentsView::fromReport(const kjson::Object &report)
{
    // These fields belong to the view itself and are read from the nested `totals` map, after the
    // departments.
    static constexpr auto kTotalsFields =
        std::tuple{kfield::real(&AiDepartmentsView::open, "open"),
                   kfield::real(&AiDepartmentsView::coverage, "coverage"),
                   kfield::sentReal(&AiDepartmentsView::forecastCost, "forecast_cost"),
                   kfield::anyText(&AiDepartmentsView::hourRateSource, "hour_rate_source")};
    AiDepartmentsView view;
    for (const kjson::Object &row : kjson::objects(kjson::at(report, "departments"))) {
        static constexpr auto kAiDepartmentFields =
            std::tuple{kfield::anyText(&AiDepartment::id, "id"),
                       kfield::anyText(&AiDepartment::name, "name"),
                       kfield::real(&AiDepartment::total, "total"),
                       kfield::real(&AiDepartment::open, "open"),
                       kfield::real(&AiDepartment::resolved, "resolved"),
                       kfield::real(&AiDepartment::minutes, "minutes"),
                       kfield::real(&AiDepartment::pageCount, "page_count"),
                       kfield::real(&AiDepartment::rate, "rate"),
                       kfield::sentReal(&AiDepartment::forecastCost, "forecast_cost")};
        AiDepartment department = kfield::read<AiDepartment>(row, kAiDepartmentFields);
        // The order follows `AiDepartmentSystem`, where `totalAll` comes before `open`; the report
        // lists `open` before `total_all`. Copying the report's order here would swap the two
        // figures without an error.
        for (const kjson::Object &system : kjson::objects(kjson::at(row, "systems")))
            department.systems.append({kjson::textOrJson(system, "name"),
                                       kjson::real(kjson::at(system, "total")),
                                       kjson::real(kjson::at(system, "total_all")),
                                       kjson::real(kjson::at(system, "open"))});
        // The positions are label, url, total, open, rate, minutes. The report's `area` and
        // `resolved` of a page have no member here and are left behind.
        for (const kjson::Object &page : kjson::objects(kjson::at(row, "pages")))
            department.pages.append(
                {kjson::textOrJson(page, "label"), kjson::textOrJson(page, "url"),
                 kjson::real(kjson::at(page, "total")), kjson::real(kjson::at(page, "open")),
                 kjson::real(kjson::at(page, "rate")), kjson::real(kjson::at(page, "minutes"))});
        view.departments.append(std::move(department));
    }
    const kjson::Object totals = kjson::object(kjson::at(report, "totals"));
    // `fill` writes into the view that already holds the departments, where `read` would give back
    // a new one.
    kfield::fill(totals, kTotalsFields, view);
    // The rate itself is not kept, just whether there is one to price with. A null or missing
    // `hour_rate` reads as 0 and so gives false.
    view.priced = kjson::real(kjson::at(totals, "hour_rate")) > 0;
    return view;
}

AiDepartmentsView AiDepartmentsView::fromAnswer(const kjson::Object &answer, const AiPeriod &range)
{
    // The raw rows pass through the builder and its result straight into `fromReport`, so a key
    // renamed in the builder's report must be renamed there too. Missing `rows` or `labor` become
    // an empty list or map.
    return fromReport(buildAiDepartmentReport(kjson::objects(kjson::at(answer, "rows")),
                                              kjson::object(kjson::at(answer, "labor")), range));
}

QString aiDayLabel(const QString &label)
{
    const qsizetype slash = label.indexOf(QLatin1Char('/'));
    // A label that begins with "/" gives an empty text, since nothing stands before the slash.
    return slash < 0 ? label : label.left(slash);
}

QString aiModelName(const kjson::Object &modelRow, bool withKey)
{
    for (const char *key : {"model_name", "model_id", "model_key"}) {
        // The key is the last of the three names, so stopping here leaves the other two tried. The
        // comparison goes through `string_view` because comparing the bare pointers would compare
        // addresses.
        if (!withKey && std::string_view(key) == "model_key")
            break;
        const kjson::Value *value = kjson::at(modelRow, key);
        // Null moves on to the next name, but an empty text counts as present: a `model_name` of
        // "" ends the search and gives an empty name.
        if (value && !value->is_null())
            return kjson::textOrJson(value);
    }
    return {};
}

} // namespace area::finance
