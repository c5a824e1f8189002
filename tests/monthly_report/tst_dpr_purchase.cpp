#include "json_fixture.h"
#include "test_support.h"

#include "screens/monthly_report/model/dpr_purchase.h"

#include <QTest>

using namespace area::monthly_report;

namespace {

/// The link's route, or "-" for no link.
QString route(const std::optional<DprLink> &link)
{
    return link ? u'>' + link->route : QStringLiteral("-");
}

/// A purchase in one line: title, meta, head; the items (material: fields, supplier link);
/// basis; the totals (label=text, "!" when strong); unpriced; the source and its button.
QString describe(const DprPurchase &purchase)
{
    QStringList items;
    for (const DprPurchaseItem &item : purchase.items) {
        QStringList values;
        for (const QString &value : item.values)
            values << value;
        items << item.material + u':' + values.join(u',') + route(item.supplierLink);
    }
    QStringList totals;
    for (const DprPurchaseTotal &total : purchase.totals)
        totals << total.label + u'=' + total.text + (total.strong ? u'!' : u' ');
    return QStringList{purchase.title + u'/' + purchase.meta + u'/' + purchase.head.join(u','),
                       items.join(u';'),
                       purchase.basis,
                       totals.join(u','),
                       purchase.unpriced,
                       route(purchase.source) + u'/' + purchase.sourceLabel}
        .join(u" | ");
}

} // namespace

/// The purchase a dashboard row opens, read without a widget: a full purchase, an empty and a
/// broken one, members of another kind (all read as empty, nothing fails) and hostile texts.
class TstDprPurchase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThePurchase_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a full purchase")
            << QByteArray(R"({"title":"PO 12","meta":"2025-03","head":["Item","Qtd",2,null],
                "items":[{"material":"Aço","quantity":3,"received":"2","unit_price":"¥10",
                  "amount":"¥30","supplier":"ACME","usage":"Linha 1",
                  "supplier_link":{"route":"supplier"}},"x",{"material":"Tinta",
                  "supplier_link":"acme"}],
                "basis":"Base","totals":[{"rows":[{"label":"Subtotal","text":"¥30"},
                  {"label":"Total","text":"¥33","strong":true}]},{"rows":"none"}],
                "unpriced":"1 sem preço","source":{"route":"purchase"},
                "source_label":"Abrir"})")
            << QStringLiteral("PO 12/2025-03/Item,Qtd,2, | Aço:3,2,¥10,¥30,ACME,Linha 1>supplier;"
                              "Tinta:,,,,,- | Base | Subtotal=¥30 ,Total=¥33! | 1 sem preço | "
                              ">purchase/Abrir");
        QTest::newRow("empty purchase")
            << QByteArray("{}") << QStringLiteral("// |  |  |  |  | -/");
        QTest::newRow("broken purchase")
            << QByteArray(R"({"title":)") << QStringLiteral("// |  |  |  |  | -/");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"head":"Item","items":{"material":"x"},"totals":[{"rows":{}}],
                "source":null,"title":["t"]})")
            << QStringLiteral("// |  |  |  |  | >/");
        QTest::newRow("hostile texts")
            << QByteArray(R"({"title":"<b>t</b>","items":[{"material":"<script>m</script>"}]})")
            << QStringLiteral("<b>t</b>// | <script>m</script>:,,,,,- |  |  |  | -/");
    }

    void readsThePurchase()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DprPurchase::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstDprPurchase)
#include "tst_dpr_purchase.moc"
