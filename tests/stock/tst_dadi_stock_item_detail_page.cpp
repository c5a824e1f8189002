/*
 * Checks how the item detail, the shown item and the small move, edit and reason answers are read
 * from JSON, with no screen or server involved. For the first two, each data row pairs an answer
 * with one expected string: describe() or a joined list flattens the parsed object, so a single
 * comparison covers many fields and a wrong one is visible in the failure text. Blank parts keep
 * their separators, which makes a missing value and its position readable.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/stock/model/dadi_stock_item_detail_page.h"

#include <QTest>

namespace {

/// An item detail in one line: the item's keys (sorted), the texts (keys sorted), M when moves
/// are refused, then the places, suppliers and movements.
QString describe(const DadiStockItemDetailPage &page)
{
    QStringList keys;
    for (const auto &entry : page.item)
        keys << QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size()));
    keys.sort();
    QStringList parts{keys.join(u',')};
    QStringList list;
    // Sorted here because the expected string needs a fixed order, whatever order the container
    // gives its keys in.
    keys = page.texts.keys();
    keys.sort();
    for (const QString &key : keys)
        list << key + u'=' + page.texts.value(key);
    parts << list.join(u',') << QString(page.refusesMoves ? u'M' : u'-');
    list.clear();
    for (const DadiStockItemPlace &p : page.places)
        list << p.location + u'/' + p.name + u'/' + p.photoUrl + u'/' + p.stockLabel + u'/' +
                    p.stockLevel;
    parts << list.join(u';');
    list.clear();
    for (const DadiStockItemSupplier &s : page.suppliers)
        list << s.name + u'/' + QString::number(s.purchases) + u'/' + s.last;
    parts << list.join(u';');
    list.clear();
    // The sign comes from the out flag and the rest from text fields: a movement of 2 from 6 to 4
    // reads "-2/6>4/Ana/use/today/sheet".
    for (const DadiStockItemMovement &m : page.movements)
        list << QString(m.out ? u'-' : u'+') + m.qty + u'/' + m.before + u'>' + m.after + u'/' +
                    m.who + u'/' + m.notes + u'/' + m.when + u'/' + m.source;
    parts << list.join(u';');
    // Six parts in all; with nothing in them, five separators and the "-" of the third part
    // remain, as in the empty answer's row.
    return parts.join(u" | ");
}

} // namespace

/// The floor stock item sheet's detail reads its answers: a full detail, an empty one, the
/// history in place of empty movements, and members of another kind (a broken answer reads as
/// empty, it never fails the load), without a widget.
class TstDadiStockItemDetailPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Covers the loose kinds in one answer: the number 3 is read as text, location "-" as
        // blank, " A1 " is trimmed, the bare "x" is skipped, purchases "3" counts as 3 and "many"
        // as 0. The history is ignored because there are movements.
        QTest::newRow("a full detail")
            << QByteArray(R"({"item":{"id":5,"name":"Bolt"},"texts":{"places":"Places","n":3,
                "blank":""},"can_manage":false,
                "places":[{"location":"-","name":"Bolt","photo_url":"/p.jpg","stock_label":"4",
                  "stock_level":"critical"},{"location":" A1 "},"x"],
                "suppliers":[{"name":"Acme","purchases":"3","last":"2025-03-01"},{"name":"B",
                  "purchases":"many"}],
                "movements":[{"type":"out","qty":2,"before":"6","after":"4","who":"Ana",
                  "notes":"use","when":"today","source":"sheet"},{"type":"in","qty":"1"}],
                "history":[{"type":"out","qty":9}]})")
            << QStringLiteral("id,name | blank=,n=3,places=Places | M | /Bolt//p.jpg/4/critical;"
                              "A1//// | Acme/3/2025-03-01;B/0/ | -2/6>4/Ana/use/today/sheet;"
                              "+1/>////");
        // An entry without a type counts as incoming, hence "+1".
        QTest::newRow("history when no movements")
            << QByteArray(R"({"can_manage":true,"movements":[],"history":[{"type":"out",
                "qty":9},{"qty":"1"}]})")
            << QStringLiteral(" |  | - |  |  | -9/>////;+1/>////");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" |  | - |  |  | ");
        // A can_manage of 0 is not the JSON value false, so it does not refuse moves and the third
        // part stays "-".
        QTest::newRow("members of another kind")
            << QByteArray(R"({"item":[1],"texts":"x","can_manage":0,"places":{"name":"A"},
                "suppliers":"Acme","movements":7,"history":["x",null]})")
            << QStringLiteral(" |  | - |  |  | ");
    }
    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DadiStockItemDetailPage::fromJson(answerOf(json))), expected);
    }

    /// The sheet's item over the catalog's record and the detail's: the detail's members win,
    /// figures read the server's "-" as empty, the print id only from a whole number's text.
    void readsTheShownItem_data()
    {
        QTest::addColumn<QByteArray>("listed");
        QTest::addColumn<QByteArray>("detail");
        QTest::addColumn<QString>("expected");
        QTest::newRow("catalog record alone")
            << QByteArray(R"({"id":12,"name":"Chapa","code":"MAT-5","stock_type":"raw_material",
                "current_stock_label":"3 pcs","status":"active","purchase_requested_quantity":"2"})")
            << QByteArray("{}") << "12/12/12|Chapa|raw_material|MAT-5|3 pcs||active|2";
        // The detail's "-" for code replaces MAT-5 and then reads as blank: the merge comes before
        // the clean-up, so the catalog's value does not come back. Specification and dimensions
        // are equal, so SAE is shown once.
        QTest::newRow("detail over it")
            << QByteArray(R"({"id":12,"name":"Chapa","code":"MAT-5","status":"active"})")
            << QByteArray(R"({"item":{"name":"Chapa 4.5","code":"-","status_label":"Ativo",
                "specification":"SAE","dimensions_label":"SAE","purchase_requested_quantity":1.5}})")
            << "12/12/12|Chapa 4.5||||SAE|Ativo|1.5";
        // The id "x12" survives as text while both numeric ids are 0. The dimensions match the
        // specification once trimmed, so the size is not doubled, and a list in place of the item
        // leaves the catalog record alone.
        QTest::newRow("hostile members")
            << QByteArray(R"({"id":"x12","name":["a"],"code":" - ","status_label":null,
                "status":" - ","specification":"6 x 100","dimensions_label":" 6 x 100 ",
                "purchase_requested_quantity":"many"})")
            << QByteArray(R"({"item":[1]})") << "0/x12/0|||||6 x 100||0";
    }
    void readsTheShownItem()
    {
        QFETCH(QByteArray, listed);
        QFETCH(QByteArray, detail);
        QFETCH(QString, expected);
        const DadiStockItemDetailPage page = DadiStockItemDetailPage::fromJson(answerOf(detail));
        const DadiStockSheetItem it =
            DadiStockSheetItem::fromJson(dadiStockShownItem(answerOf(listed), &page));
        QCOMPARE(QStringList({QStringLiteral("%1/%2/%3").arg(it.id).arg(it.idText).arg(it.printId),
                              it.name, it.stockType, it.code, it.currentStockLabel, it.size,
                              it.status, QString::number(it.requestedQuantity)})
                     .join(u'|'),
                 expected);
    }

    /// A move's refusal is its error when there and not null, else its message; a request's
    /// only its error. Only the value true is ok.
    void readsTheMoveAnswerAndTheEditOffer()
    {
        const auto move = [](const char *json) {
            return DadiStockMoveAnswer::fromJson(answerOf(json));
        };
        QVERIFY(move(R"({"ok":true,"operator_name":"Ana"})").ok);
        QCOMPARE(move(R"({"ok":true,"operator_name":"Ana"})").operatorName, QStringLiteral("Ana"));
        QVERIFY(!move(R"({"ok":"true"})").ok);
        QCOMPARE(move(R"({"ok":false,"error":null,"message":"Saldo"})").refusal,
                 QStringLiteral("Saldo"));
        QCOMPARE(move(R"({"ok":false,"error":null,"message":"Saldo"})").error, QString());
        // An empty error is still present and wins, so the refusal is blank although there is a
        // message.
        QCOMPARE(move(R"({"ok":false,"error":"","message":"Saldo"})").refusal, QString());
        QCOMPARE(move(R"({"ok":false,"error":7})").refusal, QStringLiteral("7"));

        const auto offer = [](const char *json) {
            return DadiStockEditOffer::fromJson(answerOf(json));
        };
        const DadiStockEditOffer whole =
            offer(R"({"ok":true,"can_edit":true,"copy":{"edit":"Editar"}})");
        QVERIFY(whole.ok && whole.canEdit);
        QCOMPARE(whole.caption, QStringLiteral("Editar"));
        // ok and can_edit are judged one by one: the number 1 is no permission, and a copy that is
        // a string and not an object gives no caption.
        const DadiStockEditOffer loose = offer(R"({"ok":true,"can_edit":1,"copy":"Editar"})");
        QVERIFY(loose.ok && !loose.canEdit);
        QCOMPARE(loose.caption, QString());
        QVERIFY(!offer("{}").ok);
        // A numeric key is read as its text: 3 becomes "3".
        QCOMPARE(DadiStockReason::fromJson(answerOf(R"({"key":3,"label":"Sucata"})")).key,
                 QStringLiteral("3"));
    }
};

QTEST_MAIN(TstDadiStockItemDetailPage)
#include "tst_dadi_stock_item_detail_page.moc"
