/*
 * Feeds small JSON answers through `answerOf` into the AI usage models and compares what comes out
 * with text written in the test tables. The helpers flatten a parsed page or departments view into
 * one line, so a single QCOMPARE covers the field values, the entries that were dropped and the
 * order of the rest. Each table-driven test takes its rows from the slot of the same name ending
 * in `_data`, while the ranking and pricing tests build a page and call its methods. The tests
 * share no state, so they can run in any order.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/finance/model/ai_usage_page.h"

#include <QTest>

namespace fin = area::finance;

namespace {

/// The daily bars in one line: each day as label=tokens/calls/bar.
QString describeDays(const fin::AiUsagePage &page)
{
    // A page without days gives an empty list and so an empty line, which is what the rows
    // expecting `QString()` compare with. A day that was kept but has no readable field still
    // shows, as `=0/0/0`.
    QStringList days;
    for (const fin::AiDay &day : page.daily)
        days << QStringLiteral("%1=%2/%3/%4")
                    .arg(day.label)
                    .arg(day.tokens)
                    .arg(day.calls)
                    .arg(day.bar);
    return days.join(u';');
}

QString cost(const fin::AiYen &amount)
{
    // Tests whether there is an amount, not whether it is zero: a cost of 0 prints as `0` and a
    // missing one as `none`. The summary in the "whole" row relies on this with its `cost_jpy` of
    // 0.
    return amount ? QString::number(*amount) : QStringLiteral("none");
}

/// The people, teams, models, sources and summaries in one line each part.
QString describeRecords(const fin::AiUsagePage &page)
{
    // The parts are joined in the order they are added here, so the expected texts must list
    // people, teams, models, sources and summaries in that order. A group without entries adds
    // nothing, not even a separator.
    QStringList parts;
    // `%10` is read as marker ten, not as marker one followed by a zero, so the cost lands at the
    // end of the line.
    for (const fin::AiPerson &p : page.people)
        parts << QStringLiteral("person %1|%2|%3|%4|%5|%6/%7/%8/%9|%10")
                     .arg(p.userId, p.name, p.department, p.initials, p.photoUrl)
                     .arg(p.tokens)
                     .arg(p.calls)
                     .arg(p.durationMs)
                     .arg(p.share)
                     .arg(cost(p.cost));
    for (const fin::AiTeam &team : page.subdepartments) {
        // Members show only their name and unit share, for example `Rui@40`. Their other fields
        // are not covered by this line.
        QStringList members;
        for (const fin::AiPerson &m : team.members)
            members << m.name + QLatin1Char('@') + QString::number(m.unitShare);
        parts << QStringLiteral("team %1|%2|%3|%4|%5")
                     .arg(team.name)
                     .arg(team.tokens)
                     .arg(cost(team.cost))
                     .arg(team.share)
                     .arg(members.join(u','));
    }
    // Name and title are printed separately because they fall back differently: with nothing but a
    // `model_key`, the name stays empty and the title takes the key, giving `model
    // |only|-||legacy|none`.
    for (const fin::AiUsageEntry &e : page.models)
        parts << QStringLiteral("model %1|%2|%3|%4|%5|%6")
                     .arg(e.name, e.title, e.named ? QStringLiteral("named") : QStringLiteral("-"),
                          e.routes.join(u','))
                     .arg(e.identified ? QStringLiteral("identified") : QStringLiteral("legacy"))
                     .arg(cost(e.cost));
    for (const fin::AiUsageEntry &e : page.sources)
        parts << QStringLiteral("source %1|%2|%3").arg(e.name, e.title).arg(e.tokens);
    // Sorting makes the line independent of the order in which the container hands out its keys.
    // The keys are texts, so "10" would come before "9".
    QStringList keys = page.summaries.keys();
    keys.sort();
    for (const QString &key : keys) {
        const fin::AiSummary &summary = page.summaries.value(key);
        QStringList models;
        for (const fin::AiSummaryModel &m : summary.models)
            models << m.name + QLatin1Char('=') + QString::number(m.costUsd);
        parts << QStringLiteral("summary %1|%2|%3|%4")
                     .arg(key, summary.name, cost(summary.cost), models.join(u','));
    }
    return parts.join(u';');
}

/// The departments' view in one line: each department, then the totals.
QString describeDepartments(const fin::AiDepartmentsView &view)
{
    QStringList parts;
    for (const fin::AiDepartment &d : view.departments) {
        // Systems and pages share one list, systems first, and end up between the brackets of
        // their department.
        QStringList inner;
        for (const fin::AiDepartmentSystem &system : d.systems)
            inner << QStringLiteral("system %1/%2/%3/%4")
                         .arg(system.name)
                         .arg(system.total)
                         .arg(system.totalAll)
                         .arg(system.open);
        for (const fin::AiDepartmentPage &page : d.pages)
            inner << QStringLiteral("page %1/%2/%3/%4/%5/%6")
                         .arg(page.label, page.url)
                         .arg(page.total)
                         .arg(page.open)
                         .arg(page.rate)
                         .arg(page.minutes);
        // In `%7%` the second percent sign is literal, so a rate of 75 prints as `75%`. The inner
        // list goes in last, in the same call as the cost.
        parts << QStringLiteral("%1:%2 %3/%4/%5 %6p %7% %8min %9 [%10]")
                     .arg(d.id, d.name)
                     .arg(d.total)
                     .arg(d.open)
                     .arg(d.resolved)
                     .arg(d.pageCount)
                     .arg(d.rate)
                     .arg(d.minutes)
                     .arg(cost(d.forecastCost), inner.join(u','));
    }
    // The totals are added even when there are no departments, so an empty view reads as `totals
    // 0/0/none/unpriced/` and never as an empty line.
    parts << QStringLiteral("totals %1/%2/%3/%4/%5")
                 .arg(view.open)
                 .arg(view.coverage)
                 .arg(cost(view.forecastCost))
                 .arg(view.priced ? QStringLiteral("priced") : QStringLiteral("unpriced"))
                 .arg(view.hourRateSource);
    return parts.join(u';');
}

} // namespace

/// The AI usage report as read from the dashboards endpoint: nothing fails the load; the days
/// of the daily bars read tolerantly, entries that are not maps dropped.
class TstAiUsagePage : public QObject {
    Q_OBJECT
private slots:
    void readsTheDays_data()
    {
        // The column names and types must match the QFETCH lines of the test, which look the
        // values up by name.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(R"({"daily":[{"label":"05/12","tokens_total":120000,"calls":50,
                "bar":40.5},{"label":"Mon","tokens_total":"7","calls":"2.5","bar":"3"}]})")
            << QStringLiteral("05/12=120000/50/40.5;Mon=7/2.5/3");
        QTest::newRow("empty answer") << QByteArray("{}") << QString();
        QTest::newRow("no JSON") << QByteArray("[1,") << QString();
        QTest::newRow("daily of another kind")
            << QByteArray(R"({"daily":{"label":"x"}})") << QString();
        // The 3, the "x" and the null are dropped, but the empty object stays as a day of zeros.
        // The label 12 becomes text, while a thousands separator, "NaN" and a number too large for
        // a double each read as 0.
        QTest::newRow("entries of another kind, figures that do not read")
            << QByteArray(R"({"daily":[3,"x",null,{"label":12,"tokens_total":"1,234",
                "calls":"NaN","bar":"1e400"},{}]})")
            << QStringLiteral("12=0/0/0;=0/0/0");
        // The label comes through with its markup untouched and the negative bar is not clamped:
        // the model hands on what it read.
        QTest::newRow("hostile label")
            << QByteArray(R"({"daily":[{"label":"<b>05</b>/12","bar":-4}]})")
            << QStringLiteral("<b>05</b>/12=0/0/-4");
    }
    void readsTheDays()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeDays(fin::AiUsagePage::fromJson(answerOf(json))), expected);
    }

    /// The rows of the tabs: figures by `dn`, a cost missing or null is none, a model's name
    /// falls back to its id (and its key for the row's title), summaries that are no maps go.
    void readsTheRecords_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Mixes numbers with numbers written as text, and puts one stray entry into several lists.
        // The member 7, the model entry "x" and summary 13 disappear, while the route 2 is kept as
        // text. `routes` given as a plain text yields no routes, and `identified` counts only as a
        // real boolean, so "true" reads as legacy.
        QTest::newRow("whole")
            << QByteArray(R"({"people":[{"user_id":12,"name":"Ana","department":"Vendas",
                "initials":"AL","photo_url":"/a.jpg","tokens_total":"1200","calls":3,
                "duration_ms":60000,"share":"12.5","cost_jpy":90}],
                "subdepartments":[{"name":"Web","tokens_total":5,"cost_jpy":null,"share":1,
                "members":[{"name":"Rui","unit_share":"40"},7]}],
                "models":[{"model_name":"Sonnet","routes":["a",2],"identified":true,
                "cost_jpy":"10"},{"model_id":"gpt","model_key":"k","routes":"a",
                "identified":"true"},{"model_key":"only"}],
                "sources":[{"source":"api","tokens_total":4}],
                "summaries":{"12":{"name":"Ana","cost_jpy":0,"models":[{"model_name":"S",
                "cost_usd":"1.2"},"x"]},"13":[1]}})")
            << QStringLiteral("person 12|Ana|Vendas|AL|/a.jpg|1200/3/60000/12.5|90;"
                              "team Web|5|none|1|Rui@40;"
                              "model Sonnet|Sonnet|named|a,2|identified|10;"
                              "model gpt|gpt|-||legacy|none;"
                              "model |only|-||legacy|none;"
                              "source api|api|4;"
                              "summary 12|Ana|0|S=1.2");
        // A cost that is present but unreadable is 0, unlike a null or missing one, which is none.
        // A null `model_name` still counts as named although the name itself falls back to the id.
        QTest::newRow("figures that do not read, texts of other kinds")
            << QByteArray(R"({"people":[{"name":7,"tokens_total":"1,234","calls":"NaN",
                "cost_jpy":"x"}],"models":[{"model_name":null,"model_id":"id"}]})")
            << QStringLiteral("person |7||||0/0/0/0|0;model id|id|named||legacy|none");
        // A wrong container empties only its own group, and nothing is left to print here because
        // every group is wrong or holds just a null.
        QTest::newRow("lists and maps of another kind")
            << QByteArray(R"({"people":{"name":"x"},"subdepartments":"x","models":3,
                "sources":[null],"summaries":["x"]})")
            << QString();
        QTest::newRow("no JSON") << QByteArray("{\"people\":[") << QString();
    }
    void readsTheRecords()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeRecords(fin::AiUsagePage::fromJson(answerOf(json))), expected);
    }

    /// The people ranking: the search over name and department, the stable sorts, a person
    /// without a figure counting 0.
    void ranksThePeople_data()
    {
        QTest::addColumn<QString>("query");
        // The sort crosses the table as an int and is cast back to the enum when the test calls
        // `peopleRows`.
        QTest::addColumn<int>("sort");
        QTest::addColumn<QStringList>("expected");
        // The tokens are B 9, A 5, C 3 (sent as text) and D 0, as D sends none.
        QTest::newRow("tokens") << QString() << int(fin::AiPeopleSort::Tokens)
                                << QStringList{"B", "A", "C", "D"};
        // C has 20 and A has 10. B is null and D has no cost, so both count 0 and keep the order
        // of the answer.
        QTest::newRow("cost, none counting 0")
            << QString() << int(fin::AiPeopleSort::Cost) << QStringList{"C", "A", "B", "D"};
        // A and B both have 2 calls, so A stays ahead of B as in the answer, then C with 1 and D
        // with 0.
        QTest::newRow("calls, ties in order")
            << QString() << int(fin::AiPeopleSort::Calls) << QStringList{"A", "B", "C", "D"};
        // The trimmed query matches "WEB" and "Web team", and the two hits are still ranked by
        // tokens, 9 before 0.
        QTest::newRow("search by department, any case, trimmed")
            << QStringLiteral("  web ") << int(fin::AiPeopleSort::Tokens) << QStringList{"B", "D"};
        QTest::newRow("nobody") << QStringLiteral("zz") << int(fin::AiPeopleSort::Tokens)
                                << QStringList{};
    }
    void ranksThePeople()
    {
        QFETCH(QString, query);
        QFETCH(int, sort);
        QFETCH(QStringList, expected);
        const fin::AiUsagePage page = fin::AiUsagePage::fromJson(answerOf(
            R"({"people":[{"name":"A","department":"Sales","tokens_total":5,"cost_jpy":10,
            "calls":2},{"name":"B","department":"WEB","tokens_total":9,"cost_jpy":null,
            "calls":2},{"name":"C","department":"Ops","tokens_total":"3","cost_jpy":"20",
            "calls":1},{"name":"D","department":"Web team"}]})"));
        QStringList names;
        for (const fin::AiPerson &person : page.peopleRows(query, fin::AiPeopleSort(sort)))
            names << person.name;
        QCOMPARE(names, expected);
    }

    /// A summary's model cost: "—" without the summary's cost, else the dollars at `fx_rate`.
    void pricesTheSummaryModels()
    {
        const fin::AiUsagePage page = fin::AiUsagePage::fromJson(answerOf(
            R"({"fx_rate":"150","summaries":{"1":{"cost_jpy":5},"2":{"cost_jpy":null}}})"));
        // The model is filled by position, with the dollar cost as the fourth value. 1.2 dollars
        // at the rate of 150 give ¥180.
        const fin::AiSummaryModel model{QStringLiteral("m"), 0, 0, 1.2};
        QCOMPARE(page.modelCost(page.summaries.value(QStringLiteral("1")), model),
                 QStringLiteral("¥180"));
        QCOMPARE(page.modelCost(page.summaries.value(QStringLiteral("2")), model),
                 QStringLiteral("—"));
        // The page holds summaries for 1 and 2 only, so looking up 3 must find nothing.
        fin::AiPerson nobody;
        nobody.userId = QStringLiteral("3");
        QVERIFY(!page.summaryOf(nobody));
    }

    /// The departments' view read from a built report, a broken one reading as empty.
    void readsTheDepartments_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The department has no forecast of its own while the totals do, which shows that the two
        // are read separately. An `hour_rate` of 4200 makes the view priced.
        QTest::newRow("whole")
            << QByteArray(R"({"departments":[{"id":"3","name":"Vendas","total":4,"open":1,
                "resolved":3,"minutes":90,"page_count":2,"rate":75,"forecast_cost":null,
                "systems":[{"name":"BRISEL","total":4,"total_all":6,"open":1}],
                "pages":[{"label":"Home","url":"/home","total":4,"open":1,"rate":75,
                "minutes":90}]}],"totals":{"open":1,"coverage":50,"forecast_cost":1200,
                "hour_rate":4200,"hour_rate_source":"Folha"}})")
            << QStringLiteral("3:Vendas 4/1/3 2p 75% 90min none [system BRISEL/4/6/1,"
                              "page Home//home/4/1/75/90];totals 1/50/1200/priced/Folha");
        // An hour rate of 0 counts as having none, the null source reads as an empty text, and the
        // absent forecast is none rather than 0.
        QTest::newRow("no rate")
            << QByteArray(R"({"departments":[],"totals":{"hour_rate":0,"hour_rate_source":null}})")
            << QStringLiteral("totals 0/0/none/unpriced/");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"departments":{"id":1},"totals":[1]})")
            << QStringLiteral("totals 0/0/none/unpriced/");
    }
    void readsTheDepartments()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeDepartments(fin::AiDepartmentsView::fromReport(answerOf(json))), expected);
    }
};

// The class declares Q_OBJECT in a .cpp, so the generated moc code is included at the end, where
// the class is already defined.
QTEST_MAIN(TstAiUsagePage)
#include "tst_ai_usage_page.moc"
