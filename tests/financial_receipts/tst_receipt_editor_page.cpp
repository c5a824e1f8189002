#include "json_fixture.h"
#include "test_support.h"

#include "screens/financial_receipts/model/receipt_editor_page.h"

#include <QTest>

using namespace receipts;

namespace {

QString joined(const QList<std::pair<QString, QString>> &pairs)
{
    QStringList out;
    for (const auto &[key, text] : pairs)
        out << key + u'=' + text;
    return out.join(u',');
}

/// The editor's reading of a page in one line: a label and a capture label, the sums' member
/// count, the choices (departments; categories; cost kinds), the suggestions (categories;
/// payments) and the cards (id:label, "+" when active).
QString describe(const ReceiptEditorPage &page)
{
    QStringList cards;
    for (const ReceiptCard &card : page.captureCards)
        cards << card.id + u':' + card.label + (card.active ? QStringLiteral("+") : QString());
    return QStringList{page.label("col_category") + u'/' + page.captureLabel("cat"),
                       QString::number(page.sums.size()),
                       joined(page.departments) + u';' + joined(page.captureCategories) + u';' +
                           joined(page.logisticsCostKinds),
                       page.suggestions.value(QStringLiteral("categories")).join(u',') + u';' +
                           page.suggestions.value(QStringLiteral("payments")).join(u','),
                       cards.join(u',')}
        .join(u" | ");
}

} // namespace

/// The editor's page type reads the ledger's page: a full one, an empty one, members of another
/// kind (they read as empty, nothing fails) and texts as they come, without a widget.
class TstReceiptEditorPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThePage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a page")
            << QByteArray(R"({"labels":{"col_category":"Categoria"},"capture_labels":{"cat":"Cat"},
                "sums":{"amount":10,"tax_amount":1},"departments":{"logistics":"Log","store":"Loja"},
                "capture_categories":{"a":"A"},"logistics_cost_kinds":{"fuel":"Comb","toll":7},
                "categories":["Comida",12],"payments":["Dinheiro"],
                "capture_cards":[{"id":"c1","label":"Visa","active":true},
                {"id":2,"label":"Master","active":1},"x"]})")
            << QStringLiteral("Categoria/Cat | 2 | logistics=Log,store=Loja;a=A;fuel=Comb,toll=7 | "
                              "Comida,12;Dinheiro | c1:Visa+,2:Master");
        QTest::newRow("empty page") << QByteArray("{}") << QStringLiteral("/ | 0 | ;; | ; | ");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"labels":["x"],"sums":[1],"departments":["a"],
                "capture_categories":"a","categories":{"a":"b"},"payments":"x",
                "capture_cards":{"id":"c1"}})")
            << QStringLiteral("/ | 0 | ;; | ; | ");
        QTest::newRow("hostile texts")
            << QByteArray(R"({"labels":{"col_category":"<b>x</b>"},"categories":["<i>y</i>"]})")
            << QStringLiteral("<b>x</b>/ | 0 | ;; | <i>y</i>; | ");
    }

    void readsThePage()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(ReceiptEditorPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstReceiptEditorPage)
#include "tst_receipt_editor_page.moc"
