/*
 * Turns short JSON answers into the delivery page, order, receipt and leader prompt types and
 * compares each result with an expected line of text. Each _data slot fills a table of JSON and
 * expected text; Qt Test runs the slot of the same name once per row, which reads the JSON with
 * answerOf(), calls fromJson() and flattens the fields into one string. Since several fields are
 * compared at once, a wrong fallback shows even in a row about another field.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/dadi_factory/model/factory_delivery_page.h"

#include <QTest>

using namespace area::dadi_factory;

namespace {

/// A delivery page in one line: the orders' ids, the batch limit, whether the user may
/// deliver, the date and the text "batch_btn" (or "~" for the fallback).
QString describe(const FactoryDeliveryPage &page)
{
    QStringList ids;
    for (const FactoryDeliveryOrder &item : page.items)
        ids << QString::number(item.id);
    // The separators stay when a field is empty, so the position tells which one is missing: an
    // empty answer gives no ids, 100, "view", no date and "~".
    return QStringList{ids.join(u','), QString::number(page.batchLimit),
                       page.canDeliver ? QStringLiteral("deliver") : QStringLiteral("view"),
                       page.today, page.text("batch_btn", QStringLiteral("~"))}
        .join(QStringLiteral(" | "));
}

/// A receipt in one line: whether it lists results, its message, the orders not recorded
/// (ticket id or "-", as written, reason), the delivery notes and whether they were printed.
QString describe(const FactoryDeliveryReceipt &receipt)
{
    QStringList failures;
    // A failure without a ticket id is written "-", which keeps it apart from an id of 0; the
    // optional is read only when it holds a value.
    for (const FactoryDeliveryReceipt::Failure &failure : receipt.failures)
        failures << (failure.ticketId ? QString::number(*failure.ticketId) : QStringLiteral("-")) +
                        u'/' + failure.ticketText + u'/' + failure.message;
    QStringList ids;
    for (const qint64 id : receipt.deliveryIds)
        ids << QString::number(id);
    return QStringList{receipt.listed ? QStringLiteral("listed") : QStringLiteral("unlisted"),
                       receipt.message, failures.join(u';'), ids.join(u','),
                       receipt.printed ? QStringLiteral("printed") : QStringLiteral("unprinted")}
        .join(QStringLiteral(" | "));
}

} // namespace

/// The delivery list's page type reads its answers without a widget: a full page, an empty
/// one and members of another kind (an accepted answer never fails the load; what does not
/// read falls back), texts as they come; the same for the words of a leader's prompt.
class TstFactoryDeliveryPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The limit may come as number text ("3" gives 3), and an item that is not an object is
        // dropped without losing the orders around it.
        QTest::newRow("a page of orders")
            << QByteArray(R"({"ok":true,"items":[{"id":41},"x",{"id":42}],"batch_limit":"3",
                "can_deliver":true,"today":"2024-03-07","texts":{"batch_btn":"Entregar"}})")
            << QStringLiteral("41,42 | 3 | deliver | 2024-03-07 | Entregar");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" | 100 | view |  | ~");
        // An object is not taken for the list of items, "many" gives the default limit of 100, and
        // the text "true" does not grant delivery.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"items":{"id":1},"batch_limit":"many","can_deliver":"true",
                "today":["x"],"texts":["Entregar"]})")
            << QStringLiteral(" | 100 | view |  | ~");
        // 2e9 is a valid number but is refused as a limit: the result is the default 100, not a
        // clamped value. Only the JSON value true grants delivery, and a null text counts as
        // absent.
        QTest::newRow("a limit out of range, a number flag and a null text")
            << QByteArray(R"({"batch_limit":2e9,"can_deliver":1,"texts":{"batch_btn":null}})")
            << QStringLiteral(" | 100 | view |  | ~");
        // -2.7 is cut towards zero to -2 and stays negative. A number is accepted where a date
        // text is expected, and markup passes through unescaped.
        QTest::newRow("a number text, a negative limit and a hostile text")
            << QByteArray(R"({"batch_limit":-2.7,"today":20240307,
                "texts":{"batch_btn":"<b>Entregar</b>"}})")
            << QStringLiteral(" | -2 | view | 20240307 | <b>Entregar</b>");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(FactoryDeliveryPage::fromJson(answerOf(json))), expected);
    }

    void readsAnOrder_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a whole order")
            << QByteArray(R"({"id":"41","ref":"OS-41","title":"<b>Frame</b>","client":"Acme",
                "default_date":"2025-03-05"})")
            << QStringLiteral("41|OS-41 · <b>Frame</b>|Acme|2025-03-05");
        // label() keeps its separator even when ref and title are both empty, and a missing id
        // reads as 0.
        QTest::newRow("empty order") << QByteArray("{}") << QStringLiteral("0| · ||");
        QTest::newRow("members of another kind")
            << QByteArray(
                   R"({"id":[1],"ref":7,"title":null,"client":{"n":1},"default_date":20250305})")
            << QStringLiteral("0|7 · ||20250305");
    }

    void readsAnOrder()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const FactoryDeliveryOrder order = FactoryDeliveryOrder::fromJson(answerOf(json));
        QCOMPARE(
            QStringList({QString::number(order.id), order.label(), order.client, order.defaultDate})
                .join(u'|'),
            expected);
    }

    void readsTheReceipt_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Ticket 40 succeeded and "x" is no object, so neither is a failure. The last result has
        // no ok and counts as one, without an id. The delivery ids are read more strictly than the
        // ticket ids: the text "8" is dropped although "9" was accepted above, 1e19 is dropped as
        // it exceeds 64 bits, and -3.5 is cut to -3.
        QTest::newRow("a receipt with a refusal")
            << QByteArray(R"({"ok":true,"message":"2 of 3","results":[{"ticket_id":40,"ok":true},
                {"ticket_id":"9","ok":false,"message":"Locked"},"x",{"message":"?"}],
                "delivery_ids":[7,"8",1e19,-3.5],"print":{"ok":true}})")
            << QStringLiteral("listed | 2 of 3 | 9/9/Locked;-//? | 7,-3 | printed");
        QTest::newRow("a refusal without results")
            << QByteArray(R"({"ok":false,"message":"No"})")
            << QStringLiteral("unlisted | No |  |  | unprinted");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"results":{"ticket_id":1},"delivery_ids":"7","print":true})")
            << QStringLiteral("unlisted |  |  |  | unprinted");
        // An empty array still counts as listed, unlike a missing one, though both give no
        // failures. The text "true" does not count as printed.
        QTest::newRow("an empty list and a print not done")
            << QByteArray(R"({"results":[],"print":{"ok":"true"}})")
            << QStringLiteral("listed |  |  |  | unprinted");
    }

    void readsTheReceipt()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(FactoryDeliveryReceipt::fromJson(answerOf(json))), expected);
    }

    void readsTheLeaderPrompt_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the server's words")
            << QByteArray(R"({"copy":{"title":"Leader","placeholder":"Badge","body":"<i>Scan</i>",
                "enter":"Identify"}})")
            << QStringLiteral("Leader|Badge|<i>Scan</i>|Identify");
        QTest::newRow("no copy") << QByteArray("{}") << QStringLiteral("|||");
        QTest::newRow("a copy of another kind")
            << QByteArray(R"({"copy":["Leader"]})") << QStringLiteral("|||");
        // Numbers and booleans become text, while null and an object become empty text.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"copy":{"title":null,"placeholder":7,"body":{"x":1},"enter":true}})")
            << QStringLiteral("|7||true");
    }

    void readsTheLeaderPrompt()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const kjson::Object answer = answerOf(json);
        // fromJson() gets the value under "copy", not the whole answer, so it has to cope with a
        // missing value and with an array.
        const FactoryLeaderPrompt prompt = FactoryLeaderPrompt::fromJson(kjson::at(answer, "copy"));
        QCOMPARE(
            QStringList({prompt.title, prompt.placeholder, prompt.body, prompt.enter}).join(u'|'),
            expected);
    }
};

QTEST_MAIN(TstFactoryDeliveryPage)
#include "tst_factory_delivery_page.moc"
