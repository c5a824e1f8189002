#include "json_fixture.h"
#include "test_support.h"

#include "screens/field_pages/model/fabrication_time_page.h"

#include <QTest>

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
    for (const auto &[key, label] : page.periods)
        periods << key + u'=' + label;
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
            u'/' + (kjson::at(page.trend, "hours") ? QStringLiteral("trend") : QStringLiteral("-"))}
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
        QTest::newRow("no JSON") << QByteArray("[1,2]")
                                 << QStringLiteral(
                                        "/// | Demands/- | //0/0/0/0/0/ |  | ;; | 0/0/0/0/-");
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
};

QTEST_MAIN(TstFabricationTimePage)
#include "tst_fabrication_time_page.moc"
