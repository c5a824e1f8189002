#include "json_fixture.h"
#include "test_support.h"

#include "screens/financial_receipts/model/receipt_draft.h"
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

/// The editor's reading of a page in one line: a label and a capture label, the month's amount
/// and tax, the choices (departments; categories; cost kinds), the suggestions (categories;
/// payments) and the cards (id:label, "+" when active).
QString describe(const ReceiptEditorPage &page)
{
    QStringList cards;
    for (const ReceiptCard &card : page.captureCards)
        cards << card.id + u':' + card.label + (card.active ? QStringLiteral("+") : QString());
    return QStringList{page.label("col_category") + u'/' + page.captureLabel("cat"),
                       QString::number(page.sums.amount) + u'/' +
                           QString::number(page.sums.taxAmount),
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
            << QStringLiteral(
                   "Categoria/Cat | 10/1 | logistics=Log,store=Loja;a=A;fuel=Comb,toll=7 | "
                   "Comida,12;Dinheiro | c1:Visa+,2:Master");
        QTest::newRow("empty page") << QByteArray("{}") << QStringLiteral("/ | 0/0 | ;; | ; | ");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"labels":["x"],"sums":[1],"departments":["a"],
                "capture_categories":"a","categories":{"a":"b"},"payments":"x",
                "capture_cards":{"id":"c1"}})")
            << QStringLiteral("/ | 0/0 | ;; | ; | ");
        QTest::newRow("hostile texts")
            << QByteArray(R"({"labels":{"col_category":"<b>x</b>"},"categories":["<i>y</i>"]})")
            << QStringLiteral("<b>x</b>/ | 0/0 | ;; | <i>y</i>; | ");
    }

    void readsThePage()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(ReceiptEditorPage::fromJson(answerOf(json))), expected);
    }

    // The month's sums read into their record as the editor's totals read them from the map:
    // numbers, texts, blanks, flags, other kinds, values out of range, missing members, and a
    // `sums` that is no map.
    void monthSumsReadAsTheirMapRead_data()
    {
        QTest::addColumn<QByteArray>("sums");
        QTest::newRow("numbers") << QByteArray(R"({"amount":10000,"tax_amount":900.5})");
        QTest::newRow("texts") << QByteArray(R"({"amount":" 1200.25 ","tax_amount":"1,200"})");
        QTest::newRow("other kinds") << QByteArray(R"({"amount":true,"tax_amount":[1]})");
        QTest::newRow("null and a map") << QByteArray(R"({"amount":null,"tax_amount":{"a":1}})");
        QTest::newRow("out of range")
            << QByteArray(R"({"amount":1e400,"tax_amount":18446744073709551615})");
        QTest::newRow("texts out of range")
            << QByteArray(R"({"amount":"1e400","tax_amount":"-1e999"})");
        QTest::newRow("missing") << QByteArray(R"({"amount":5})");
        QTest::newRow("a list") << QByteArray(R"([1,2])");
        QTest::newRow("a number") << QByteArray("7");
    }
    void monthSumsReadAsTheirMapRead()
    {
        QFETCH(QByteArray, sums);
        const kjson::Object answer = answerOf("{\"sums\":" + sums + "}");
        const ReceiptEditorPage page = ReceiptEditorPage::fromJson(answer);
        const kjson::Object map = kjson::object(answer, "sums");
        QCOMPARE(page.sums.amount, kjson::real(map, "amount"));
        QCOMPARE(page.sums.taxAmount, kjson::real(map, "tax_amount"));
        const Sums totals = editorTotals(answer, nullptr, {}, false);
        QCOMPARE(totals.amount, kjson::real(map, "amount"));
        QCOMPARE(totals.taxAmount, kjson::real(map, "tax_amount"));
    }
};

QTEST_MAIN(TstReceiptEditorPage)
#include "tst_receipt_editor_page.moc"
