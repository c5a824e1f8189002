// The TV boards' pages read from board maps: complete, partial, wrongly typed and broken maps,
// each described in one line, without widgets.
#include "json_fixture.h"
#include "test_support.h"

#include "kits/tv_boards/model/capacity_page.h"

#include <QTest>

namespace {

/// A capacity page in one line: the head, the situation, the queue, each order, the decision,
/// each scenario, the crew and the footer.
QString describe(const tvb::CapacityPage &page)
{
    QStringList parts{page.logo, page.title, page.subtitle, page.date};
    parts << QStringLiteral("%1 %2/%3/%4")
                 .arg(page.signalOk ? QStringLiteral("ok") : QStringLiteral("alert"),
                      page.signalLabel, page.signalValue, page.signalText);
    for (const tvb::CapacityMetric &m : page.metrics)
        parts << QStringLiteral("m %1=%2 (%3) %4/%5")
                     .arg(m.label, m.value, m.sub, m.tone, m.valueTone);
    parts << QStringLiteral("q %1/%2/%3 x%4 [%5|%6|%7]")
                 .arg(page.queueTitle, page.queueSub, page.queueEmpty)
                 .arg(page.pageSize)
                 .arg(page.dueLabel, page.stageLabel, page.recommendLabel);
    for (const tvb::CapacityOrder &o : page.orders) {
        QStringList tags;
        for (const tvb::CapacityTag &t : o.tags)
            tags << t.icon + u':' + t.text + (t.warn ? QStringLiteral("!") : QString());
        QStringList people;
        for (const tvb::CapacityPerson &p : o.people)
            people << p.name + u'@' + p.photo;
        parts << QStringLiteral("o %1(%2) %3 %4 [%5] due=%6%7 ot=%8 %9 %10 %11 %12% {%13}")
                     .arg(o.ref, o.risk, o.riskLabel, o.title, tags.join(u','), o.due,
                          o.late ? QStringLiteral("!") : QString(),
                          o.overtime ? o.overtime->text + (o.overtime->need ? u'!' : u'.')
                                     : QStringLiteral("~"),
                          o.forecast)
                     .arg(o.step, o.remaining)
                     .arg(o.progress)
                     .arg(people.join(u','));
    }
    parts << QStringLiteral("d %1/%2 %3/%4 %5=%6")
                 .arg(page.decisionTitle, page.decisionSub, page.headline, page.decisionText,
                      page.overtimeLabel, page.overtimeValue);
    parts << QStringLiteral("s %1").arg(page.scenariosTitle);
    for (const tvb::CapacityScenario &s : page.scenarios)
        parts << QStringLiteral("s %1 %2 %3 %4 %5 %6 %7")
                     .arg(s.key, s.label, s.date, s.workers, s.workersLabel, s.overtime,
                          s.overtimeLabel);
    QStringList crew;
    for (const tvb::CapacityPerson &p : page.crew)
        crew << p.name + u'@' + p.photo;
    QStringList coverage;
    for (const tvb::CapacityCoverage &c : page.coverage)
        coverage << c.label + u'=' + c.value;
    parts << QStringLiteral("c %1 {%2} {%3}")
                 .arg(page.crewTitle, crew.join(u','), coverage.join(u','));
    parts << QStringLiteral("f %1/%2 %3ms").arg(page.updated, page.method).arg(page.pageMs);
    return parts.join(u" | ");
}

} // namespace

class TstTvBoardPages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void capacityPage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");

        const QString empty = QStringLiteral(" |  |  |  | alert // | q // x5 [||] | d / / = | s  | "
                                             "c  {} {} | f / 12000ms");
        QTest::newRow("no json") << QByteArray("not json") << empty;
        QTest::newRow("a list") << QByteArray("[1, 2]") << empty;
        QTest::newRow("empty") << QByteArray("{}") << empty;
        QTest::newRow("blocks of the wrong kind")
            << QByteArray("{\"signal\": [1], \"metrics\": {\"a\": 1}, \"queue\": \"x\", "
                          "\"decision\": 3, \"scenarios\": null, \"crew\": true, "
                          "\"footer\": []}")
            << empty;
        QTest::newRow("complete")
            << QByteArray(
                   "{\"logo\": \"/l.png\", \"title\": \"Cap\", \"subtitle\": \"Sub\", "
                   "\"date\": \"sexta\", \"page_ms\": 15000.9,"
                   "\"signal\": {\"ok\": true, \"label\": \"OK\", \"value\": 98, \"text\": \"t\"},"
                   "\"metrics\": [{\"label\": \"H\", \"value\": \"486 h\", \"sub\": \"7\", "
                   "\"tone\": \"blue\", \"value_tone\": \"negative\"}, 7],"
                   "\"queue\": {\"title\": \"Fila\", \"sub\": \"por\", \"empty\": \"nada\", "
                   "\"page_size\": \"3\", \"labels\": {\"due\": \"Prazo\", \"stage\": \"Etapa\", "
                   "\"recommend\": null}, \"orders\": [{\"ref\": \"OS 1\", \"risk\": "
                   "\"critical\", \"risk_label\": \"Crítico\", \"title\": \"T\", \"tags\": "
                   "[{\"icon\": \"weight\", \"text\": \"1 t\", \"warn\": true}, {\"text\": \"x\", "
                   "\"warn\": 1}], \"due\": \"10/03\", \"late\": true, \"zangyo\": {\"need\": "
                   "true, \"text\": \"12 h\"}, \"forecast\": \"F\", \"step\": \"Solda\", "
                   "\"remaining\": \"46 h\", \"progress\": \" 38.5 \", \"people\": [{\"name\": "
                   "\"Ana\", \"photo\": \"/a.png\"}, \"Bruno\"]}, {\"ref\": \"OS 2\", \"late\": "
                   "\"true\", \"zangyo\": {}, \"progress\": true}]},"
                   "\"decision\": {\"title\": \"D\", \"sub\": \"s\", \"headline\": \"H\", "
                   "\"text\": \"x\", \"ot_label\": \"OT\", \"ot_value\": \"12 h\"},"
                   "\"scenarios\": {\"title\": \"Cen\", \"items\": [{\"key\": \"fast\", "
                   "\"label\": \"R\", \"date\": \"10/03\", \"workers\": 11, \"workers_label\": "
                   "\"p\", \"zangyo\": 20, \"zangyo_label\": \"h\"}]},"
                   "\"crew\": {\"title\": \"Eq\", \"people\": [{\"name\": \"Ana\"}], "
                   "\"coverage\": [{\"label\": \"Solda\", \"value\": \"3/4\"}]},"
                   "\"footer\": {\"updated\": \"21:00\", \"method\": \"M\"}}")
            << QStringLiteral(
                   "/l.png | Cap | Sub | sexta | ok OK/98/t | m H=486 h (7) blue/negative | "
                   "q Fila/por/nada x3 [Prazo|Etapa|] | o OS 1(critical) Crítico T "
                   "[weight:1 t!,:x] due=10/03! ot=12 h! F Solda 46 h 38.5% {Ana@/a.png} | "
                   "o OS 2()   [] due= ot=~    0% {} | d D/s H/x OT=12 h | s Cen | "
                   "s fast R 10/03 11 p 20 h | c Eq {Ana@} {Solda=3/4} | f 21:00/M 15000ms");
        QTest::newRow("numbers and objects as texts, hostile sizes")
            << QByteArray("{\"title\": {\"a\": 1}, \"date\": [1, \"x\"], \"page_ms\": \"1e9\", "
                          "\"signal\": {\"ok\": \"true\", \"value\": 1.5}, "
                          "\"queue\": {\"page_size\": 1e300, \"orders\": [{\"progress\": "
                          "\"NaN\", \"zangyo\": {\"text\": 5}}]}}")
            << QStringLiteral(" | {\"a\":1} |  | [1,\"x\"] | alert /1.5/ | q // x10 [||] | "
                              "o ()   [] due= ot=5.    0% {} | d / / = | s  | c  {} {} | "
                              "f / 120000ms");
    }
    void capacityPage()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(tvb::CapacityPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_GUILESS_MAIN(TstTvBoardPages)
#include "tst_tv_board_pages.moc"
