#include "json_fixture.h"
#include "test_support.h"

#include "screens/operations/model/tickets_page.h"

#include <QTest>

using namespace area::operations;

namespace {

/// A tickets page in one line: title/subtitle, the position (total page/pages), the all chip
/// (label=flow total), the key figures, the flow chips, the sections, and two labels.
QString describe(const TicketsPage &page)
{
    QStringList parts{page.title + u'/' + page.subtitle,
                      page.total + u' ' + QString::number(page.page) + u'/' +
                          QString::number(page.totalPages),
                      page.allLabel + u'=' + QString::number(page.flowTotal)};
    QStringList list;
    for (const TicketsKpi &k : page.kpis)
        list << k.key + u':' + k.tone + u':' + k.value + u':' + k.label;
    parts << list.join(u',');
    list.clear();
    for (const TicketsFlow &f : page.flow)
        list << f.key + u':' + f.label + u':' + QString::number(f.count) + u':' + f.color + u':' +
                    f.icon;
    parts << list.join(u',');
    list.clear();
    for (const TicketsSection &s : page.sections)
        list << s.value + u'=' + s.label;
    parts << list.join(u',') << page.label("search") + u'/' + page.label("empty");
    return parts.join(u" | ");
}

} // namespace

/// The tickets page type reads its answers: a full page, an empty one, members of another kind
/// (a broken answer reads as empty or the defaults, it never fails the load) and texts as they
/// come, without a widget.
class TstTicketsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a page of tickets")
            << QByteArray(R"({"title":"Pedidos","subtitle":"Todos","total":124,"page":2,
                "total_pages":7,"all_label":"Tudo","flow_total":124.9,
                "kpis":[{"key":"total","tone":"indigo","value":124,"label":"Total"},{"key":"x"}],
                "flow":[{"key":"open","label":"Aberto","count":"5","color":"red","icon":"i"},
                {"key":"done","count":3}],"sections":[{"value":"all","label":"Todos"},1],
                "labels":{"search":"Buscar","empty":"Nada"}})")
            << QStringLiteral("Pedidos/Todos | 124 2/7 | Tudo=124 | total:indigo:124:Total,"
                              "x::0: | open:Aberto:0:red:i,done::3:: | all=Todos | Buscar/Nada");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("/ | 0 1/1 | =0 |  |  |  | /");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"title":["x"],"total":null,"page":"3","total_pages":"9",
                "kpis":{"key":"a"},"flow":"x","sections":null,"labels":["Buscar"]})")
            << QStringLiteral("/ |  1/1 | =0 |  |  |  | /");
        QTest::newRow("hostile texts")
            << QByteArray(R"({"title":"<b>Pedidos</b>","labels":{"empty":"<script>"}})")
            << QStringLiteral("<b>Pedidos</b>/ | 0 1/1 | =0 |  |  |  | /<script>");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(TicketsPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstTicketsPage)
#include "tst_tickets_page.moc"
