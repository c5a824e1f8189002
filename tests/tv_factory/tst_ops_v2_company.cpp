/*
 * Turns a company board read from JSON into one line of text and compares it with an expected
 * line. Each row's bytes go through answerOf into CompanyBoard::fromJson, and describe() writes
 * the board's six blocks, with summaryText() for the summaries inside them. Separators stay in
 * place around empty values, so a missing or wrongly converted value shows in the line. The
 * expected texts depend on the field sequence and separators in describe(), so the two have to
 * change together.
 */
#include "json_fixture.h"

#include "kits/tv_factory/model/ops_v2_company.h"

#include <QTest>

using namespace ops_v2;

namespace {

// Writes an item as key=value/label and joins several with commas: one item gives new=3/Novos, and
// an empty list gives an empty text.
QString summaryText(const QList<SummaryItem> &items)
{
    QStringList out;
    for (const SummaryItem &item : items)
        out << item.key + u'=' + item.value + u'/' + item.label;
    return out.join(u',');
}

/// The company board in one line, block by block: calendar, announcements, reports (total,
/// summary, rows), agents (count, summary, rows), finance (value, metric, summary, chart, rows)
/// and AI usage (metric, summary, rows).
QString describe(const CompanyBoard &board)
{
    // parts gets one text for each block. list collects the rows of the current block and is
    // cleared before the next one, or its rows would show up there again.
    QStringList parts;
    QStringList list;
    for (const CalendarEvent &e : board.calendar) {
        QStringList faces;
        for (const Face &face : e.people)
            faces << face.name + u'@' + face.photo;
        // Empty fields keep their commas, so the place of a value tells which field it came from.
        // An event that isn't today leaves the first place empty.
        list << QStringList{e.today ? QStringLiteral("today") : QString(),
                            e.dayLabel,
                            e.time,
                            e.title,
                            e.location,
                            e.owner,
                            e.description,
                            QString::number(e.people.size()),
                            faces.join(u'+')}
                    .join(u',');
    }
    parts << list.join(u';');
    list.clear();
    for (const Announcement &a : board.announcements)
        list << QStringList{a.title, a.body, a.author, a.authorPhoto, a.expires, a.created}.join(
            u',');
    parts << list.join(u';');
    list.clear();
    for (const IncidentReport &r : board.reports)
        list << QStringList{QString::number(r.id),
                            r.title,
                            r.status,
                            r.statusLabel,
                            r.reporter,
                            r.photo,
                            r.updated}
                    .join(u',');
    parts << QString::number(board.reportsTotal) + u' ' + summaryText(board.reportsSummary) + u' ' +
                 list.join(u';');
    list.clear();
    for (const Agent &a : board.agents)
        list << QStringList{a.name,    a.photo,      a.icon,      a.specialty,
                            a.state,   a.stateLabel, a.subLine,   a.since,
                            a.sinceAt, a.forecast,   a.requester, a.requesterPhoto}
                    .join(u',');
    // A dash says that the page gave no count of running agents, which a 0 couldn't tell apart
    // from a count of none.
    parts << (board.agentsCounted ? QString::number(board.agentsRunning) : QStringLiteral("-")) +
                 u' ' + summaryText(board.agentsSummary) + u' ' + list.join(u';');
    list.clear();
    const FinanceChart &c = board.financeChart;
    // The exclamation mark after the net shows the negative flag, which the minus sign in the
    // net's text doesn't prove.
    for (const FinanceRow &r : board.finance)
        list << QStringList{r.title,
                            r.pending,
                            r.inflowLabel + u'=' + r.inflow,
                            r.outflowLabel + u'=' + r.outflow,
                            r.netLabel + u'=' + r.net +
                                (r.negative ? QStringLiteral("!") : QString()),
                            r.pendingInLabel + u'=' + r.pendingIn,
                            r.pendingOutLabel + u'=' + r.pendingOut,
                            r.pendingNotCashLabel}
                    .join(u',');
    // The chart is written only when the board marks it as shown. Each side gives its label, text
    // and number, as in In=10k@10, and the scale comes last.
    parts << board.financeValue + u'/' + board.financeMetric + u' ' +
                 summaryText(board.financeSummary) + u' ' +
                 (c.shown ? QStringList{c.inflowLabel + u'=' + c.inflow + u'@' +
                                            QString::number(c.inflowValue),
                                        c.outflowLabel + u'=' + c.outflow + u'@' +
                                            QString::number(c.outflowValue),
                                        QString::number(c.scale)}
                                .join(u',')
                          : QStringLiteral("nochart")) +
                 u' ' + list.join(u';');
    list.clear();
    for (const AiUsageRow &r : board.ai)
        list << QStringList{QString::number(r.rank),
                            r.title,
                            r.avatar,
                            r.department,
                            r.calls,
                            r.tokens,
                            r.cost,
                            r.share}
                    .join(u',');
    parts << board.aiMetric + u' ' + summaryText(board.aiSummary) + u' ' + list.join(u';');
    return parts.join(u" | ");
}

} // namespace

/// The company board's blocks read from a page without a widget: a full page, an empty one,
/// blocks and members of another kind (a broken page reads as empty, it never fails), the
/// agent's sub-line rule and the finance figures that are numbers only.
class TstOpsV2Company : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThePage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Bot has a null detail and a task, and its sub-line is empty; Bot2 has no detail member
        // and shows its task Ler. A detail that is present therefore wins even as null. In the
        // chart, outflow_value is the text "22" and reads as 0, and the scale 0.5 comes out as 1.
        // The participant "x" is dropped, which leaves a count of 1.
        QTest::newRow("a full page")
            << QByteArray(R"({"calendar":{"rows":[{"today":true,"day_label":"Seg","time":"14:00",
                "title":"Visita","location":"Sala 1","owner":"Ana","description":"Cliente",
                "participants":[{"name":"Rui","avatar":"/r.png"},"x"]}]},
                "announcements":{"rows":[{"title":"Aviso","body":"Texto","author":"Eva",
                "author_photo":"/e.png","expires":"10/03","created":"01/03"}]},
                "reports":{"total":"12","summary":[{"key":"new","value":3,"label":"Novos"}],
                "rows":[{"id":4,"title":"Falha","status":"new","status_label":"Novo",
                "reporter":"Ana","photo":"/a.png","updated":"ontem"}]},
                "agents":{"counts":{"running":2},"summary":[],"rows":[{"name":"Bot","photo":"/b.png",
                "icon":"B","specialty":"Mail","state":"running","state_label":"Ativo",
                "detail":null,"task":"Ler","since":"1h","since_at":"08:00","forecast":"10:00",
                "requester":"Ana","requester_photo":"/a.png"},{"name":"Bot2","task":"Ler"}]},
                "finance":{"value":"-12k","metric":"Mar","summary":[{"key":"finance_net",
                "value":"-12k","label":"Net"}],"chart":{"inflow":"10k","inflow_label":"In",
                "inflow_value":10,"outflow":"22k","outflow_label":"Out","outflow_value":"22",
                "scale":0.5},"rows":[{"title":"Obra","pending":"2","inflow":"1","inflow_label":"E",
                "outflow":"3","outflow_label":"S","net":"-2","net_label":"L","net_value":-2,
                "pending_in":"4","pending_in_label":"PE","pending_out":"5","pending_out_label":"PS",
                "pending_not_cash_label":"Nota"}]},
                "ai":{"metric":"Mar","summary":[{"key":"ai_calls","value":"1,284","label":"Calls"}],
                "rows":[{"rank":1,"title":"Ana","avatar":"/a.png","department":"Fab",
                "calls":120,"tokens":"1M","cost":"R$ 9","share":"40%"}]}})")
            << QStringLiteral("today,Seg,14:00,Visita,Sala 1,Ana,Cliente,1,Rui@/r.png | "
                              "Aviso,Texto,Eva,/e.png,10/03,01/03 | "
                              "12 new=3/Novos 4,Falha,new,Novo,Ana,/a.png,ontem | "
                              "2  Bot,/b.png,B,Mail,running,Ativo,,1h,08:00,10:00,Ana,/a.png;"
                              "Bot2,,,,,,Ler,,,,, | "
                              "-12k/Mar finance_net=-12k/Net In=10k@10,Out=22k@0,1 "
                              "Obra,2,E=1,S=3,L=-2!,PE=4,PS=5,Nota | "
                              "Mar ai_calls=1,284/Calls 1,Ana,/a.png,Fab,120,1M,R$ 9,40%");
        // The spaces are separators around empty parts. The reports, for example, give 0 and two
        // spaces, and the join adds a space, a bar and a space, hence three spaces before the bar.
        QTest::newRow("empty page")
            << QByteArray("{}") << QStringLiteral(" |  | 0   | -   | /  nochart  |   ");
        // The expected text equals that of the empty page. counts given as a list leads to the
        // dash, a chart given as a text to nochart, and the finance row 1 is dropped because it is
        // no map.
        QTest::newRow("blocks of another kind")
            << QByteArray(R"({"calendar":[{"title":"x"}],"announcements":"x","reports":7,
                "agents":{"counts":[],"rows":{"name":"Bot"}},"finance":{"chart":"x","rows":[1]},
                "ai":{"summary":{"key":"ai_calls"}}})")
            << QStringLiteral(" |  | 0   | -   | /  nochart  |   ");
        // The texts "many" and "x" give 0, and the title that is a list becomes its JSON text. The
        // count of running agents does accept the text "3". The detail Pronto wins over the task.
        // A chart with only an inflow of 0 is still shown, and its scale given as a text comes out
        // as 1. net_value is a text too, so no exclamation mark follows the net.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"reports":{"total":"many","rows":[{"id":"x","title":["a"]}]},
                "agents":{"counts":{"running":"3"},"rows":[{"name":5,"detail":"Pronto","task":"Ler"}]},
                "finance":{"chart":{"inflow":0,"scale":"9"},"rows":[{"net_value":"-5"}]}})")
            << QStringLiteral(" |  | 0  0,[\"a\"],,,,, | 3  5,,,,,,Pronto,,,,, | "
                              "/  =0@0,=@0,1 ,,=,=,=,=,=, |   ");
    }
    void readsThePage()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(CompanyBoard::fromJson(answerOf(json))), expected);
    }
};

QTEST_GUILESS_MAIN(TstOpsV2Company)
#include "tst_ops_v2_company.moc"
