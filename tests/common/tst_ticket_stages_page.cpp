#include "json_fixture.h"
#include "test_support.h"

#include "screens/common/model/ticket_stages_page.h"

#include <QTest>

namespace {

/// A stages block in one line: title and words, then each stage as key:label:emoji:accent:
/// web:status:tone, D when delayed, who/due, the timeline (start>end~elapsed, - for none),
/// planned/actual with ! when over plan, and notes.
QString describe(const TicketStagesPage &page)
{
    QStringList stages;
    for (const TicketStage &s : page.stages) {
        const QString timeline =
            s.timeline ? s.timeline->start + u'>' + s.timeline->end + u'~' + s.timeline->elapsed
                       : QStringLiteral("-");
        stages << QStringList{s.key, s.label, s.emoji, s.accent, s.webUrl, s.statusLabel, s.tone}
                          .join(u':') +
                      (s.delayed ? QStringLiteral(" D ") : QStringLiteral(" ")) + s.responsible +
                      u'/' + s.due + u' ' + timeline + u' ' + s.planned + u'/' + s.actual +
                      (s.overPlan ? QStringLiteral("!") : QString()) + u' ' + s.notes;
    }
    return QStringList{
        page.title,
        QStringList{page.overdue, page.due, page.planned, page.actual, page.notes}.join(u','),
        stages.join(QStringLiteral("; "))}
        .join(u" | ");
}

} // namespace

/// The stages block of a ticket is read into its stage cards' values without a widget: a full
/// block, stages with pieces missing and blocks of the wrong kind (they read as no stages,
/// never as a failure).
class TstTicketStagesPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheBlock_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a full stage")
            << QByteArray(R"({"title":"Etapas","labels":{"overdue":"Late","due":"Due",
                "planned":"Plan","actual":"Real","notes":"Notes","running":"running"},
                "items":[{"key":"cut","label":"Cut","emoji":"✂","accent":"red",
                "web_url":"https:\u002F\u002Fx","status_label":"Done","tone":"done",
                "delayed":true,"responsible":"Ana","due_date":"03/07",
                "timeline":{"start":"s","end":"e","elapsed":"2 h"},"planned":"5 h",
                "actual":"7 h","over_plan":true,"notes":"ok"}]})")
            << QStringLiteral("Etapas | Late,Due,Plan,Real,Notes | cut:Cut:✂:red:https://x:"
                              "Done:done D Ana/03/07 s>e~2 h 5 h/7 h! ok");
        QTest::newRow("timelines: running, blank, no end")
            << QByteArray(R"({"labels":{"running":"em curso"},"items":[
                {"key":"a","timeline":{"start":"s","running":true,"end":"x","elapsed":"1 h"}},
                {"key":"b","timeline":{"start":"","end":""}},
                {"key":"c","timeline":{"start":"s","end":null}},
                {"key":"d","timeline":{"start":"s"}},{"key":"e","timeline":"x"}]})")
            << QStringLiteral(" | ,,,, | a:::::: / s>em curso~1 h / ; b:::::: / —>~ / ; "
                              "c:::::: / s>~ / ; d:::::: / s>—~ / ; e:::::: / - / ");
        QTest::newRow("flags only as the JSON true, entries that are no maps skipped")
            << QByteArray(R"({"title":7,"labels":["Late"],"items":["skip",
                {"key":1,"delayed":"true","over_plan":1,"planned":2},null]})")
            << QStringLiteral("7 | ,,,, | 1:::::: / - 2/ ");
        QTest::newRow("items that are no list")
            << QByteArray(R"({"title":"T","items":{"key":"a"}})") << QStringLiteral("T | ,,,, | ");
        QTest::newRow("an empty block") << QByteArray("{}") << QStringLiteral(" | ,,,, | ");
    }

    void readsTheBlock()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(TicketStagesPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstTicketStagesPage)
#include "tst_ticket_stages_page.moc"
