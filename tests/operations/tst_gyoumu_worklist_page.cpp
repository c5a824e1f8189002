#include "json_fixture.h"
#include "test_support.h"

#include "screens/operations/model/gyoumu_worklist_page.h"

#include <QTest>

using namespace area::operations;

namespace {

/// A worklist page in one line: the hero's texts (title, subtitle, back, chip), note, empty,
/// web address, A when the user may act, the columns (key:label with M for mono, N for num),
/// the number of groups, the search labels and three of the answer's own texts.
QString describe(const GyoumuWorklistPage &page)
{
    QStringList parts{page.title + u'/' + page.subtitle + u'/' + page.backLabel + u'/' + page.chip,
                      page.note, page.empty, page.webUrl, page.canAct ? u"A"_qs : QString()};
    QStringList list;
    for (const GyoumuColumn &c : page.columns)
        list << c.key + u':' + c.label + (c.mono ? u"M"_qs : QString()) +
                    (c.num ? u"N"_qs : QString());
    parts << list.join(u',') << QString::number(page.groups.size())
          << page.label("search") + u'/' + page.label("reset") + u'/' + page.label("products_unit")
          << page.text("receive") + u'/' + page.text("confirm_deliver") + u'/' +
                 page.text("groups");
    return parts.join(u" | ");
}

/// A value as the page gave it, in its JSON form; "-" when missing.
QString given(const std::optional<kjson::Value> &value)
{
    return value ? QString::fromUtf8(kjson::serialize(*value)) : u"-"_qs;
}

/// A row in one line: the id as given and its number, product and case, the cells sorted by key,
/// R when receivable, the step (op>to:label:icon, ? when it asks) and the link (url:label:done).
QString describe(const GyoumuRow &row)
{
    QStringList cells;
    for (auto it = row.cells.cbegin(); it != row.cells.cend(); ++it)
        cells << it.key() + u'=' + it.value();
    cells.sort();
    QString step = u"-"_qs;
    if (row.step)
        step = row.step->op + u'>' + row.step->to + u':' + row.step->label + u':' + row.step->icon +
               (row.step->confirm ? u"?"_qs : QString());
    QString link = u"-"_qs;
    if (row.link)
        link = row.link->url + u':' + row.link->label + u':' + row.link->done;
    return QStringList{given(row.id) + u'#' + QString::number(row.number),
                       row.productNo,
                       row.caseNo,
                       cells.join(u','),
                       row.receivable ? u"R"_qs : QString(),
                       step,
                       link}
        .join(u' ');
}

/// A group in one line: its texts, whole numbers, the progress, the client id, the invoice
/// (text:tone:next:label:id#number, C when it asks, G when it generates) and its rows.
QString describe(const GyoumuGroup &group)
{
    QString invoice = u"-"_qs;
    if (group.invoice) {
        const GyoumuInvoice &bill = *group.invoice;
        invoice = bill.text + u':' + bill.tone + u':' + bill.next + u':' + bill.nextLabel + u':' +
                  given(bill.id) + u'#' + QString::number(bill.number) +
                  (bill.confirm ? u"C"_qs : QString()) + (bill.generate ? u"G"_qs : QString());
    }
    QStringList rows;
    for (const GyoumuRow &row : group.rows)
        rows << u'[' + describe(row) + u']';
    return QStringList{
        group.caseNo + u'/' + group.title + u'/' + group.client + u'/' + group.clientNo + u'/' +
            group.amount + u'/' + group.count + u'/' + group.webUrl,
        QString::number(group.ticketId) + u'/' + QString::number(group.products),
        QString::number(group.progressReceived) + u'/' + QString::number(group.progressTotal),
        given(group.clientId) + u'#' + QString::number(group.clientNumber),
        invoice,
        rows.join(QString())}
        .join(u" | ");
}

} // namespace

/// The worklist's page type reads its answers: a full page, an empty one, members of another
/// kind (a broken answer reads as empty, it never fails the load) and texts as they come,
/// without a widget.
class TstGyoumuWorklistPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a receiving page")
            << QByteArray(R"({"title":"Recebimento","subtitle":"Hoje","back_label":"Voltar",
                "chip":"3","note":"Nota","empty":"Nada","web_url":"/w","can_act":true,
                "columns":[{"key":"part","label":"Peça"},{"key":"qty","label":"Qtd","mono":true,
                "num":true},"x"],"groups":[{"rows":[]},{"rows":[{"id":1}]},7],
                "labels":{"search":"Buscar","reset":"Limpar","products_unit":2},
                "receive":"Receber","confirm_deliver":"Entregar?"})")
            << QStringLiteral("Recebimento/Hoje/Voltar/3 | Nota | Nada | /w | A | "
                              "part:Peça,qty:QtdMN | 2 | Buscar/Limpar/2 | Receber/Entregar?/");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("/// |  |  |  |  |  | 0 | // | //");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"title":["x"],"chip":7,"can_act":1,"columns":{"key":"a"},
                "groups":"x","labels":["Buscar"],"receive":null,"confirm_deliver":{"a":1}})")
            << QStringLiteral("///7 |  |  |  |  |  | 0 | // | //x");
        QTest::newRow("columns of odd members")
            << QByteArray(R"({"columns":[{"key":3,"label":null,"mono":"true","num":1}]})")
            << QStringLiteral("/// |  |  |  |  | 3: | 0 | // | //");
        QTest::newRow("hostile texts")
            << QByteArray(R"({"title":"<b>Faturamento</b>","note":"<script>x</script>"})")
            << QStringLiteral(
                   "<b>Faturamento</b>/// | <script>x</script> |  |  |  |  | 0 | // | //");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(GyoumuWorklistPage::fromJson(answerOf(json))), expected);
    }

    void readsTheGroups_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a receiving case")
            << QByteArray(R"({"groups":[{"case_no":"C-7","title":"Prensa","client":"Toyoda",
                "web_url":"/c/7","ticket_id":42,"products":"2","progress":{"total":4,"recv":1},
                "rows":[{"id":701,"product_no":"P-1","cells":{"part":"Eixo","qty":3},
                "action":{}},{"id":702,"action":null},"x"]}]})")
            << QStringLiteral("C-7/Prensa/Toyoda/////c/7 | 42/0 | 1/4 | -#0 | - | "
                              "[701#701 P-1  part=Eixo,qty=3 R - -][702#702     - -]");
        QTest::newRow("a delivery row")
            << QByteArray(R"({"groups":[{"case_no":"D-1","rows":[{"id":"12","case_no":"D-1",
                "cells":{"no":"12","due":null},"action":{"op":"to","to":"approved",
                "label":"Aprovar","icon":"approve","confirm":true},
                "link":{"url":"/s/12","label":"Abrir","done":"Feito"}},
                {"id":null,"action":{"op":"publish","confirm":1},"link":[]}]}]})")
            << QStringLiteral("D-1////// | 0/0 | 0/1 | -#0 | - | "
                              "[\u002212\u0022#0  D-1 due=,no=12 R to>approved:Aprovar:approve? "
                              "/s/12:Abrir:Feito][null#0    R publish>:: -]");
        QTest::newRow("a billing client")
            << QByteArray(R"({"groups":[{"client":"Acme","client_no":"K-1","amount":"¥1,000",
                "count":2,"client_id":9,"invoice":{"text":"Rascunho","tone":"draft",
                "next":"sent","next_label":"Enviar","id":5,"confirm":true,"generate":true}},
                {"client_id":null,"invoice":{}}]})")
            << QStringLiteral("//Acme/K-1/¥1,000/2/ | 0/0 | 0/1 | 9#9 | "
                              "Rascunho:draft:sent:Enviar:5#5CG | \n"
                              "////// | 0/0 | 0/1 | null#0 | - | ");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"groups":[{"case_no":["x"],"ticket_id":"abc","products":1e30,
                "progress":[4],"rows":{"id":1},"invoice":"sent","client_id":"7.9"}]})")
            << QStringLiteral("////// | 0/0 | 0/1 | \u00227.9\u0022#0 | - | ");
    }

    void readsTheGroups()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const GyoumuWorklistPage page = GyoumuWorklistPage::fromJson(answerOf(json));
        QStringList groups;
        for (const GyoumuGroup &group : page.groups)
            groups << describe(group);
        QCOMPARE(groups.join(u"\n"), expected);
    }
};

QTEST_MAIN(TstGyoumuWorklistPage)
#include "tst_gyoumu_worklist_page.moc"
