#include "json_fixture.h"
#include "test_support.h"

#include "screens/field_pages/model/field_values.h"
#include "screens/field_pages/model/receipts_page.h"

#include <QTest>

using namespace area::field_pages;

namespace {

/// A goods receiving page in one line: title and period; a text with its fallback; the key
/// figures; the dates' today; the orders with their item counts; the received rows; the queue.
QString describe(const ReceiptsPage &page)
{
    QStringList orders;
    for (const kjson::Object &order : page.orders)
        orders << kjson::str(order, "code") + u'(' +
                      QString::number(kjson::objects(order, "items").size()) + u')';
    const ReceiptStats &s = page.stats;
    return QStringList{page.title + u'/' + QString::number(page.pollSeconds),
                       page.label("all", QStringLiteral("All")),
                       QStringList{QString::number(s.items), QString::number(s.orders),
                                   QString::number(s.late), QString::number(s.today),
                                   QString::number(s.noEta)}
                           .join(u'/'),
                       kjson::str(page.dates, "today"),
                       orders.join(u','),
                       QString::number(page.received.size()),
                       page.queueUrl + u'/' + QLatin1String(page.canOpenQueue ? "open" : "-") +
                           u'/' + QLatin1String(page.canEdit ? "edit" : "-")}
        .join(u" | ");
}

} // namespace

/// The goods receiving page type reads its answers: a full page, an empty one, members of
/// another kind (lists that are no lists fail the load, other members read as empty), tolerant
/// numbers and hostile texts, and finds an item by its part id, without a widget.
class TstReceiptsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a page")
            << QByteArray(R"({"title":"Recebimento","poll_seconds":"30","labels":{"all":"Todos"},
                "stats":{"items":4,"orders":"2","late":1.8,"today":null,"no_eta":"0x2"},
                "dates":{"today":"2025-03-07"},
                "orders":[{"code":"PO-1","items":[{"id":1},{"id":2}]},{"code":"OS-9"},"x"],
                "received":[{"id":3}],"queue_url":"/queue","can_open_queue":true,"can_edit":1})")
            << QStringLiteral("Recebimento/30 | Todos | 4/2/1/0/2 | 2025-03-07 | PO-1(2),OS-9(0) "
                              "| 1 | /queue/open/-");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("/0 | All | 0/0/0/0/0 |  |  | 0 | /-/-");
        QTest::newRow("null lists")
            << QByteArray(R"({"orders":null,"received":null,"labels":{"all":""}})")
            << QStringLiteral("/0 | All | 0/0/0/0/0 |  |  | 0 | /-/-");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"title":{"a":1},"labels":["x"],"stats":[1],"dates":"today",
                "can_open_queue":"true","queue_url":7})")
            << QStringLiteral("/0 | All | 0/0/0/0/0 |  |  | 0 | 7/-/-");
        QTest::newRow("hostile texts")
            << QByteArray(R"({"title":"<b>R</b>","labels":{"all":"<img src=x>"},
                "orders":[{"code":"<i>PO</i>","items":[]}]})")
            << QStringLiteral("<b>R</b>/0 | <img src=x> | 0/0/0/0/0 |  | <i>PO</i>(0) | 0 | /-/-");
    }
    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(ReceiptsPage::fromJson(answerOf(json))), expected);
    }

    void refusesListsOfAnotherKind_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("orders a map") << QByteArray(R"({"orders":{"code":"PO-1"}})");
        QTest::newRow("items a text") << QByteArray(R"({"orders":[{"code":"PO-1","items":"1"}]})");
        QTest::newRow("received a number") << QByteArray(R"({"received":3})");
    }
    void refusesListsOfAnotherKind()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(KShapeError, (void)ReceiptsPage::fromJson(answerOf(json)));
    }

    void findsAnItemAndGivesTheFlowsTheirPart()
    {
        const ReceiptsPage page = ReceiptsPage::fromJson(
            answerOf(R"({"labels":{"all":"Todos"},"orders":[{"items":[{"id":"5","name":"A"}]},
                {"items":[{"id":7,"name":"B"},{"id":7,"name":"C"}]}]})"));
        QCOMPARE(kjson::str(page.itemById(5).value(), "name"), QStringLiteral("A"));
        QCOMPARE(kjson::str(page.itemById(7).value(), "name"), QStringLiteral("B"));
        QVERIFY(!page.itemById(6));
        const kjson::Object payload = page.receivePayload();
        QCOMPARE(kjson::str(kjson::object(payload, "labels"), "all"), QStringLiteral("Todos"));
        QCOMPARE(kjson::objects(payload, "orders").size(), 2);
    }
};

QTEST_MAIN(TstReceiptsPage)
#include "tst_receipts_page.moc"
