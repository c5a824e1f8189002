/*
 * Checks how a fabrication time page is read from JSON, without a widget. Two helpers flatten the
 * outcome: describe() covers the page's texts, figures, filters and list sizes, and readsTheRows()
 * writes out the rows and the trend field by field. A separate test compares the trend's hours
 * with the reading rule written out a second time. Members of the wrong kind read as empty or 0
 * throughout these cases, and no exception is expected.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/field_pages/model/fabrication_time_page.h"

#include <QTest>

#include <cmath>
#include <optional>

using namespace area::field_pages;

namespace {

QString optionsText(const QList<FtOption> &options)
{
    QStringList out;
    for (const FtOption &option : options)
        out << option.value + u'=' + option.label;
    return out.join(u',');
}

/// A fabrication time page in one line: title, period and dates; two texts with their
/// fallbacks; the key figures; the period chips; the three filter lists; the row counts and
/// whether the trend has its hours.
QString describe(const FabricationTimePage &page)
{
    const FtKpis &k = page.kpis;
    QStringList periods;
    // Taken in the order the page holds them and not sorted here, so the expected line also checks
    // the order of the chips.
    for (const auto &[key, label] : page.periods)
        periods << key + u'=' + label;
    // label() falls back for an empty text as well as for a missing one, so `no_data` set to ""
    // reads as `-`. The on-time share appears twice, as text and as number, because the two can
    // differ: `abc` stays `abc` as text and gives 0 as number.
    return QStringList{
        page.title + u'/' + page.period + u'/' + page.dateFrom + u'/' + page.dateTo,
        page.label("demands_label", QStringLiteral("Demands")) + u'/' +
            page.label("no_data", QStringLiteral("-")),
        k.totalMinutesLabel + u'/' + k.onTimePctText + u'/' + QString::number(k.onTimePct) + u'/' +
            QString::number(k.deviationPct) + u'/' + QString::number(k.delayedCount) + u'/' +
            QString::number(k.onTimeCount) + u'/' + QString::number(k.totalDemands) + u'/' +
            k.bottleneckStep,
        periods.join(u','),
        optionsText(page.stepOptions) + u';' + optionsText(page.workerOptions) + u';' +
            optionsText(page.machineOptions),
        QString::number(page.steps.size()) + u'/' + QString::number(page.chartSteps.size()) + u'/' +
            QString::number(page.groups.size()) + u'/' + QString::number(page.topDelayed.size()) +
            u'/' + (page.trend.hasHours ? QStringLiteral("trend") : QStringLiteral("-"))}
        .join(u" | ");
}

} // namespace

/// The fabrication time page type reads its answers: a full page, an empty one, members of
/// another kind (a broken answer reads as empty, it never fails the load), tolerant numbers and
/// hostile texts, without a widget.
class TstFabricationTimePage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Figures are read leniently: "-3.5" gives -3.5, 11.9 is cut to 11, and as filter values
        // "0x10" becomes 16 and 2.7 becomes 2. The periods come out as today, week, quarter
        // whatever their order in the JSON; `year` is dropped and the null label of `week` stays
        // as an empty text. Entries that are not objects are skipped, so three steps count as 2.
        QTest::newRow("a page")
            << QByteArray(R"({"title":"Tempo","period":"week","date_from":"2025-03-03",
                "date_to":"2025-03-09","labels":{"demands_label":"Demandas","no_data":""},
                "kpis":{"total_minutes_label":"12h","on_time_pct":87.5,"deviation_pct":"-3.5",
                "delayed_count":"2","on_time_count":9,"total_demands":11.9,
                "bottleneck_step":"Solda"},
                "periods":{"quarter":"Trimestre","today":"Hoje","year":"Ano","week":null},
                "filter_options":{"steps":[{"value":"solda","label":"Solda"},"x"],
                "workers":[{"value":"7","label":"Ana"},{"value":"0x10","label":"Hex"}],
                "machines":[{"value":2.7,"label":"Dobra"}]},
                "steps":[{"key":"a"},{"key":"b"},3],"chart_steps":[{"key":"a"}],
                "groups":[{"label":"G"}],"top_delayed":[],"trend":{"hours":[1,2]}})")
            << QStringLiteral("Tempo/week/2025-03-03/2025-03-09 | Demandas/- | "
                              "12h/87.5/87.5/-3.5/2/9/11/Solda | today=Hoje,week=,quarter=Trimestre"
                              " | solda=Solda;7=Ana,16=Hex;2=Dobra | 2/1/1/0/trend");
        QTest::newRow("empty answer")
            << QByteArray("{}")
            << QStringLiteral("/// | Demands/- | //0/0/0/0/0/ |  | ;; | 0/0/0/0/-");
        // A list at the root gives the same page as an empty object.
        QTest::newRow("no JSON") << QByteArray("[1,2]")
                                 << QStringLiteral(
                                        "/// | Demands/- | //0/0/0/0/0/ |  | ;; | 0/0/0/0/-");
        // An object, a text, a number or null where a list belongs counts as an empty list, and a
        // trend that is not an object has no hours.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"title":["T"],"labels":["x"],"kpis":[1],"periods":"week",
                "filter_options":{"steps":{"value":"a"},"workers":"7"},"steps":{"key":"a"},
                "chart_steps":"a","groups":null,"top_delayed":7,"trend":[1]})")
            << QStringLiteral("/// | Demands/- | //0/0/0/0/0/ |  | ;; | 0/0/0/0/-");
        QTest::newRow("numbers for texts, texts for numbers")
            << QByteArray(R"({"title":12,"period":3,"labels":{"demands_label":5},
                "kpis":{"total_minutes_label":90,"on_time_pct":"abc","delayed_count":"x",
                "bottleneck_step":4}})")
            << QStringLiteral("12/3// | 5/- | 90/abc/0/0/0/0/0/4 |  | ;; | 0/0/0/0/-");
        // Reading neither strips nor escapes markup, so a widget that shows these texts has to
        // treat them as plain text itself.
        QTest::newRow("hostile texts")
            << QByteArray(R"({"title":"<b>Tempo</b>","labels":{"demands_label":"<i>D</i>"},
                "filter_options":{"steps":[{"value":"<s>","label":"<img src=x>"}]}})")
            << QStringLiteral("<b>Tempo</b>/// | <i>D</i>/- | //0/0/0/0/0/ |  | "
                              "<s>=<img src=x>;; | 0/0/0/0/-");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(FabricationTimePage::fromJson(answerOf(json))), expected);
    }

    // The trend's hours read with the core number reader as they read with the page's own rule
    // (a text trimmed and read as a number, a JSON number as it is, anything else and a value
    // that is not finite 0): every kind of entry and numbers at and past the limits.
    void trendHoursReadAsThePageRuleRead()
    {
        // The expected side of the comparison, kept apart from the page's own reader so that a
        // change in that reader shows up as a difference.
        const auto own = [](const kjson::Value *value) {
            if (!value)
                return 0.0;
            double out = 0;
            if (value->is_string()) {
                bool ok = false;
                // The whole trimmed text has to be a number: ` 3 ` gives 3 and `1e3` gives 1000,
                // while `x` and `1,5` fail and give 0.
                out = kjson::qstr(value->get_string()).trimmed().toDouble(&ok);
                if (!ok)
                    return 0.0;
            } else if (const std::optional<double> n = kjson::num(value)) {
                out = *n;
            }
            return std::isfinite(out) ? out : 0.0;
        };
        // Includes the largest unsigned and the smallest signed 64-bit integers, which a reader
        // going through a narrower type would get wrong, and 1e400, which is beyond the range of a
        // double.
        const QByteArray hours =
            R"([1,-2.5,"2.5"," 3 ","x","",null,true,false,[1],{"a":1},1e400,"1e400","-inf",)"
            R"("nan",18446744073709551615,-9223372036854775808,"0x10","1,5","1e3"])";
        const kjson::Object answer = answerOf(R"({"trend":{"hours":)" + hours + "}}");
        const FabricationTimePage page = FabricationTimePage::fromJson(answer);
        // The same text is parsed a second time by itself, so the rule works on the raw entries
        // and not on what the page made of them.
        const kjson::Value list = *kjson::parse(hours);
        // An entry that does not read as a number is kept as 0 and not dropped. The sizes
        // therefore have to agree, and index i means the same entry on both sides.
        QCOMPARE(page.trend.hours.size(), qsizetype(list.as_array().size()));
        for (qsizetype i = 0; i < page.trend.hours.size(); ++i)
            QCOMPARE(page.trend.hours[i], own(&list.as_array()[size_t(i)]));
    }

    void readsTheRows_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // A row read from an empty object. The two slashes that end the second group belong to the
        // format itself, not to empty fields.
        const QString bare = QStringLiteral("///// ///// 0/0/0/0/0/0 0/0/0/0/0");
        // `hours` is a text here: the flag is still set, which prints `trend`, but the list of
        // hours stays empty.
        QTest::newRow("no rows") << QByteArray(R"({"steps":{"key":"a"},"trend":{"hours":"x"}})")
                                 << QStringLiteral("trend[|]");
        // Three entries give one row: 1 and null are dropped, while the empty object is kept with
        // empty texts and zeros.
        QTest::newRow("entries of another kind")
            << QByteArray(R"({"groups":[1,null,{}],"trend":[1]})")
            << bare + QStringLiteral("; -[|]");
        // Among the counts "4" gives 4, 3.9 is cut to 3 and true gives 0. In the trend, `x` and
        // null become 0 but keep their places, so the hours stay in step with their positions.
        QTest::newRow("a full step")
            << QByteArray(
                   R"({"top_delayed":[{"key":"dobra","label":"Dobra","group":"G",)"
                   R"("parent_label":"P","expected_minutes_label":"1h","avg_minutes_label":"2h",)"
                   R"("total_minutes_label":"3h","min_minutes_label":"4m",)"
                   R"("max_minutes_label":"5m","total_delay_minutes_label":"6m",)"
                   R"("expected_minutes":60,"avg_minutes":"120.5","total_minutes":180,)"
                   R"("total_delay_minutes":6,"deviation_pct":-2.5,"on_time_pct":"87.5",)"
                   R"("demand_count":"4","completed_count":3.9,"in_progress_count":1,)"
                   R"("delayed_count":true,"on_time_count":2}],)"
                   R"("trend":{"hours":[1,"2.5","x",null],"labels":["a",2]}})")
            << QStringLiteral("dobra/Dobra/G/P/1h/2h 3h/4m/5m/6m// 60/120.5/180/6/-2.5/87.5 "
                              "4/3/1/0/2; trend[1,2.5,0,0|a,2]");
        // Hostile values: figures that do not read as numbers count 0; texts of other kinds
        // take their text form.
        QTest::newRow("hostile values")
            << QByteArray(R"({"chart_steps":[{"key":7,"label":{"a":1},"avg_minutes":"lots",)"
                          R"("deviation_pct":[1],"demand_count":"many"}]})")
            << QStringLiteral("7///// ///// 0/0/0/0/0/0 0/0/0/0/0; -[|]");
    }
    void readsTheRows()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const FabricationTimePage page = FabricationTimePage::fromJson(answerOf(json));
        QStringList out;
        // The four lists are written one after another with no mark between them, so the rows of
        // one list cannot be told from those of the next by the text alone. Each arg() call fills
        // the lowest markers still open, so the values have to follow the marker order: nine, nine
        // more, then the last three counts one by one.
        for (const QList<FtRow> *rows :
             {&page.steps, &page.chartSteps, &page.groups, &page.topDelayed})
            for (const FtRow &r : *rows)
                out << QStringLiteral("%1/%2/%3/%4/%5/%6 %7/%8/%9/%10// %11/%12/%13/%14/%15/%16 "
                                      "%17/%18/%19/%20/%21")
                           .arg(r.key, r.label, r.group, r.parentLabel, r.expectedMinutesLabel,
                                r.avgMinutesLabel, r.totalMinutesLabel, r.minMinutesLabel,
                                r.maxMinutesLabel)
                           .arg(r.totalDelayMinutesLabel, QString::number(r.expectedMinutes),
                                QString::number(r.avgMinutes), QString::number(r.totalMinutes),
                                QString::number(r.totalDelayMinutes),
                                QString::number(r.deviationPct), QString::number(r.onTimePct),
                                QString::number(r.demandCount), QString::number(r.completedCount))
                           .arg(r.inProgressCount)
                           .arg(r.delayedCount)
                           .arg(r.onTimeCount);
        QStringList hours;
        for (double h : page.trend.hours)
            hours << QString::number(h);
        // Written even when there are no rows, so the text ends with the trend, its hours before
        // the bar and its labels after it.
        out << (page.trend.hasHours ? QStringLiteral("trend[") : QStringLiteral("-[")) +
                   hours.join(u',') + u'|' + page.trend.labels.join(u',') + u']';
        QCOMPARE(out.join(QStringLiteral("; ")), expected);
    }
};

QTEST_MAIN(TstFabricationTimePage)
#include "tst_fabrication_time_page.moc"
