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
};

QTEST_MAIN(TstGyoumuWorklistPage)
#include "tst_gyoumu_worklist_page.moc"
