/*
 * Feeds small JSON answers to the value types behind the goods receiving page and compares what
 * they read with expected texts. Each case goes through answerOf and a type's fromJson; the
 * describe overloads then flatten the result into one line, so one comparison covers many members.
 * The data functions declare the columns, which the test of the same name fetches by the same
 * names and types. Later tests go past reading: they filter items and received rows, find an item
 * by id and look into the payload for the flows. Tests share no state, since each builds its own
 * page.
 */
#include "core/json_shape.h"
#include "json_fixture.h"
#include "test_support.h"

#include "screens/field_pages/model/field_values.h"
#include "screens/field_pages/model/receipts_model.h"
#include "screens/field_pages/model/receipts_page.h"

#include <QTest>

using namespace area::field_pages;

namespace {

/// A goods receiving page in one line: title and period; a text with its fallback; the key
/// figures; the dates' today; the orders with their item counts; the received rows; the queue.
QString describe(const ReceiptsPage &page)
{
    // The item count is taken from the raw order map, not from the page's parsed lines, and an
    // order sent without items counts as 0: OS-9 in the first case gives OS-9(0).
    QStringList orders;
    for (const kjson::Object &order : page.orders)
        orders << kjson::str(order, "code") + u'(' +
                      QString::number(kjson::objects(order, "items").size()) + u')';
    const ReceiptStats &s = page.stats;
    // An empty member keeps its place between the separators, so a shifted value shows up as a
    // mismatch: for an empty answer, today and the orders leave two bare gaps.
    return QStringList{page.title + u'/' + QString::number(page.pollSeconds),
                       page.label("all", QStringLiteral("All")),
                       QStringList{QString::number(s.items), QString::number(s.orders),
                                   QString::number(s.late), QString::number(s.today),
                                   QString::number(s.noEta)}
                           .join(u'/'),
                       page.dates.today,
                       orders.join(u','),
                       QString::number(page.received.size()),
                       page.queueUrl + u'/' + QLatin1String(page.canOpenQueue ? "open" : "-") +
                           u'/' + QLatin1String(page.canEdit ? "edit" : "-")}
        .join(u" | ");
}

/// An order's head in one line: kind, code, title, first date, the label and detail links, the
/// counts, the references and suppliers shown.
QString describe(const ReceiptOrderHead &head)
{
    // References and suppliers go through refsShown and suppliersShown rather than the lists as
    // sent, so this line also covers the shortening.
    return QStringList{head.kind,
                       head.code,
                       head.title,
                       head.firstEta,
                       head.labelUrl + u'/' + head.detailUrl,
                       QStringList{QString::number(head.lateItems), QString::number(head.worstDays),
                                   QString::number(head.labelCount),
                                   QString::number(head.receivable)}
                           .join(u'/'),
                       head.refsShown().join(u','),
                       head.suppliersShown().join(u',')}
        .join(u" | ");
}

/// An item or received row in one line: id and name, what its subtitle takes, the quantities,
/// the date and lateness, the destination, the requester, the links, the action's flag.
QString describe(const ReceiptLine &line)
{
    // Quantities come in two forms: pending, ordered and qtyValue are texts already, while
    // receivedValue and pendingValue are numbers printed here, so 2 and 3.5 give 2/3.5.
    return QStringList{QString::number(line.id) + u'/' + line.name,
                       QStringList{line.sku, line.supplier, line.po, line.ticketCode}.join(u','),
                       QStringList{line.pending, line.ordered, line.qtyValue, line.unit,
                                   QString::number(line.receivedValue),
                                   QString::number(line.pendingValue)}
                           .join(u'/'),
                       line.eta + u'/' + QLatin1String(line.late ? "late" : "-") + u'/' +
                           QString::number(line.daysLate) + u'/' + line.receivedAt,
                       line.destKind + u'/' + line.destination,
                       line.requester + u'/' + line.requesterPhoto + u'/' + line.photo,
                       line.labelUrl + u'/' + line.detailUrl,
                       QLatin1String(line.canReceive ? "receive" : "-")}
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
        // The stats accept several spellings of a number: 4 and "2" read as they are, 1.8 loses
        // its fraction and gives 1, null gives 0 and "0x2" gives 2. Flags are stricter: can_edit
        // is the number 1, not true, and stays off. The text "x" among the orders is dropped,
        // which leaves two.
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
        // A null list counts as a missing one and does not fail the load. A label sent as an empty
        // text falls back just like a missing one, hence All.
        QTest::newRow("null lists")
            << QByteArray(R"({"orders":null,"received":null,"labels":{"all":""}})")
            << QStringLiteral("/0 | All | 0/0/0/0/0 |  |  | 0 | /-/-");
        // A plain number is still accepted as a text, so queue_url 7 gives "7", while a map as the
        // title reads as empty. The text "true" does not switch can_open_queue on.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"title":{"a":1},"labels":["x"],"stats":[1],"dates":"today",
                "can_open_queue":"true","queue_url":7})")
            << QStringLiteral("/0 | All | 0/0/0/0/0 |  |  | 0 | 7/-/-");
        // Reading neither strips nor escapes markup: the tags come out letter for letter in the
        // title, the label and the order code.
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

    /// The days the date filter compares with read as their map's members read as texts:
    /// numbers as their digits, null, lists, maps and missing days as empty, a `dates` of
    /// another kind as no days.
    void readsTheDatesAsTheirMapsTexts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The days cross a year end, so the week's last day, 2027-01-03, lies after the month's,
        // 2026-12-31. Reading takes each as sent and does not put them in order.
        QTest::newRow("all four") << QByteArray(
                                         R"({"dates":{"today":"2026-12-30","tomorrow":"2026-12-31",
                "week":"2027-01-03","month":"2026-12-31"}})")
                                  << QStringLiteral("2026-12-30/2026-12-31/2027-01-03/2026-12-31");
        QTest::newRow("other kinds")
            << QByteArray(R"({"dates":{"today":20261230,"tomorrow":null,"week":["x"],
                "month":{"a":1}}})")
            << QStringLiteral("20261230///");
        // A boolean also reads as a text, so week becomes "true" between the empty places of the
        // three days not sent.
        QTest::newRow("missing days")
            << QByteArray(R"({"dates":{"week":true}})") << QStringLiteral("//true/");
        QTest::newRow("no map") << QByteArray(R"({"dates":"today"})") << QStringLiteral("///");
        QTest::newRow("none") << QByteArray("{}") << QStringLiteral("///");
    }
    void readsTheDatesAsTheirMapsTexts()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // The parsed answer is kept because the second half of the test reads the same map again,
        // directly through kjson.
        const kjson::Object answer = answerOf(json);
        const ReceiptDates dates = ReceiptsPage::fromJson(answer).dates;
        QCOMPARE(dates.today + u'/' + dates.tomorrow + u'/' + dates.week + u'/' + dates.month,
                 expected);
        // As the filter read the map's members before the days had a type of their own.
        const kjson::Object map = kjson::object(answer, "dates");
        // Going through kjson::at first means a missing key has to read as empty on both sides, as
        // today does when only week was sent.
        QCOMPARE(dates.today, kjson::str(kjson::at(map, "today")));
        QCOMPARE(dates.tomorrow, kjson::str(kjson::at(map, "tomorrow")));
        QCOMPARE(dates.week, kjson::str(kjson::at(map, "week")));
        QCOMPARE(dates.month, kjson::str(kjson::at(map, "month")));
    }

    // A list sent as another kind must stop the load instead of reading as empty, which would pass
    // for a page with nothing to receive. The rows cover the orders, the items inside an order and
    // the received rows.
    void refusesListsOfAnotherKind_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("orders a map") << QByteArray(R"({"orders":{"code":"PO-1"}})");
        // The bad list sits inside an otherwise good order, so the load has to check the items of
        // the orders too, not just the outer list.
        QTest::newRow("items a text") << QByteArray(R"({"orders":[{"code":"PO-1","items":"1"}]})");
        QTest::newRow("received a number") << QByteArray(R"({"received":3})");
    }
    void refusesListsOfAnotherKind()
    {
        QFETCH(QByteArray, json);
        // The page itself is discarded; what counts is the exception, which has to be a
        // KShapeError or a type derived from it.
        QVERIFY_THROWS_EXCEPTION(KShapeError, (void)ReceiptsPage::fromJson(answerOf(json)));
    }

    void readsAnOrderHead_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The counts read as tolerantly as the page's stats: "2" gives 2, 3.9 gives 3 and "0x3"
        // gives 3, while receivable is the length of its list, 2. Three of the five references are
        // shown and the rest become +2; the null keeps its place as an empty text and 7 becomes
        // "7". Among the suppliers the number 5 is left out instead.
        QTest::newRow("a work order")
            << QByteArray(
                   R"({"kind":"ticket","code":"OS-9","title":"Caixa","first_eta":"2025-03-09",
                "label_url":"/l","detail_url":"/d","late_items":"2","worst_days":3.9,
                "label_count":"0x3","receivable":[1,2],"refs":["A",7,null,"D","E"],
                "suppliers":["S2",5,"S3"],"items":[{"id":1}]})")
            << QStringLiteral("ticket | OS-9 | Caixa | 2025-03-09 | /l//d | 2/3/3/2 | A,7,,+2 | "
                              "S2,S3");
        // S1 was sent, but for the kind supplier suppliersShown gives nothing. The numeric code 12
        // reads as the text "12".
        QTest::newRow("a supplier order names no suppliers")
            << QByteArray(R"({"kind":"supplier","code":12,"suppliers":["S1"],"refs":["PO-1"]})")
            << QStringLiteral("supplier | 12 |  |  | / | 0/0/0/0 | PO-1 | ");
        QTest::newRow("empty order")
            << QByteArray("{}") << QStringLiteral(" |  |  |  | / | 0/0/0/0 |  | ");
        // Here a map as refs or a text as suppliers reads as an empty list, without the exception
        // that orders, items and received raise. The text "2" is no list either, so receivable
        // counts 0.
        QTest::newRow("broken members read as none")
            << QByteArray(R"({"kind":["x"],"code":{"a":1},"late_items":"many","worst_days":true,
                "receivable":"2","refs":{"a":"A"},"suppliers":"S1"})")
            << QStringLiteral(" |  |  |  | / | 0/0/0/0 |  | ");
        QTest::newRow("hostile texts stay texts")
            << QByteArray(R"({"code":"<b>PO</b>","title":"<img src=x>","refs":["<i>r</i>"]})")
            << QStringLiteral(" | <b>PO</b> | <img src=x> |  | / | 0/0/0/0 | <i>r</i> | ");
    }
    void readsAnOrderHead()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(ReceiptOrderHead::fromJson(answerOf(json))), expected);
    }

    // One type serves both kinds of row: an expected item fills pending, ordered and eta, a
    // received row fills qty_value and received_at. What a row does not send stays empty or 0.
    void readsALine_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The id "57" and days_late "1" arrive as texts and become numbers, while ordered 5 goes
        // the other way. The gap after Acme is the missing po, the one after 5 the missing
        // qty_value.
        QTest::newRow("an expected item")
            << QByteArray(R"({"id":"57","name":"Parafuso","sku":"P-1","supplier":"Acme",
                "ticket_code":"OS-9","pending":"3","ordered":5,"unit":"pc","received_value":2,
                "pending_value":3.5,"eta":"2025-03-06","late":true,"days_late":"1",
                "dest_kind":"direct","destination":"Linha 2","requester":"Ana",
                "requester_photo":"/a.png","photo":"/p.png","label_url":"/l","detail_url":"/d",
                "can_receive":true})")
            << QStringLiteral("57/Parafuso | P-1,Acme,,OS-9 | 3/5//pc/2/3.5 | "
                              "2025-03-06/late/1/ | direct/Linha 2 | Ana//a.png//p.png | /l//d "
                              "| receive");
        QTest::newRow("a received row")
            << QByteArray(R"({"id":9,"name":"Cabo","po":"PO-1","qty_value":"2.5","unit":"m",
                "received_at":"2025-03-07 10:00"})")
            << QStringLiteral("9/Cabo | ,,PO-1, | //2.5/m/0/0 | /-/0/2025-03-07 10:00 | / | // | "
                              "/ | -");
        QTest::newRow("empty row")
            << QByteArray("{}") << QStringLiteral("0/ | ,,, | ////0/0 | /-/0/ | / | // | / | -");
        // received_value is stricter than id: the text "2" gives 0 here, while the id "57" was
        // accepted above. Neither the text "true" nor the number 1 switches a flag on.
        QTest::newRow("broken members read as none")
            << QByteArray(R"({"id":"x","name":["A"],"received_value":"2","pending_value":null,
                "late":"true","days_late":{"d":1},"can_receive":1})")
            << QStringLiteral("0/ | ,,, | ////0/0 | /-/0/ | / | // | / | -");
    }
    void readsALine()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(ReceiptLine::fromJson(answerOf(json))), expected);
    }

    void readsThePendingTextAndPictures_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("with a unit")
            << QByteArray(R"({"pending":"3","unit":"pc","photo":"/p","photo_full":"/f"})")
            << QStringLiteral("3 pc|/p|/f");
        QTest::newRow("without a unit")
            << QByteArray(R"({"pending":2.5})") << QStringLiteral("2.5||");
        // The blank belongs to the unit, so a unit without a quantity still brings it along and
        // gives " kg". The large picture does not stand in for the missing small one.
        QTest::newRow("a unit alone")
            << QByteArray(R"({"unit":"kg","photo_full":7})") << QStringLiteral(" kg||7");
    }
    void readsThePendingTextAndPictures()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const ReceiptLine line = ReceiptLine::fromJson(answerOf(json));
        QCOMPARE(line.pendingText() + u'|' + line.photo + u'|' + line.photoFull, expected);
    }

    // Each expected entry is position:name, and the position counts in the whole order, not in the
    // filtered result: with B alone late, on_time keeps 0 and 2.
    void keepsTheShownItemsByPosition_data()
    {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("expected");
        QTest::newRow("waiting") << "waiting"
                                 << "0:A,1:B,2:C";
        QTest::newRow("late") << "late"
                              << "1:B";
        QTest::newRow("on time") << "on_time"
                                 << "0:A,2:C";
    }
    void keepsTheShownItemsByPosition()
    {
        QFETCH(QString, scope);
        QFETCH(QString, expected);
        // A text among the items is no item: positions count the maps only.
        const ReceiptsPage page = ReceiptsPage::fromJson(answerOf(R"({"orders":[{"code":"PO-1",
            "items":[{"id":1,"name":"A"},"x",{"id":2,"name":"B","late":true},{"id":3,"name":"C"}]}],
            "received":[{"id":9,"name":"R"}]})"));
        // Date, ownership and query stay at their defaults, which hide nothing, so the scope alone
        // decides.
        ReceiptFilter filter;
        filter.scope = scope;
        QStringList shown;
        // The filter walks the raw order while the index is used in orderLines, so both have to
        // skip the same entries. If the text "x" counted, C would be at 3, past the three parsed
        // lines.
        for (const int index : filter.visibleIndexes(page.orders.at(0), page.dates))
            shown << QString::number(index) + u':' + page.orderLines.at(0).at(index).name;
        QCOMPARE(shown.join(u','), expected);
        QCOMPARE(page.heads.at(0).code, QStringLiteral("PO-1"));
        QCOMPARE(kjson::str(page.orderItems.at(0).at(1), "name"), QStringLiteral("B"));
        QCOMPARE(page.receivedLines.at(0).name, QStringLiteral("R"));
        // visibleIndexes checks the shape itself, so an order that never went through a page load
        // also throws instead of looking empty.
        QVERIFY_THROWS_EXCEPTION(
            KShapeError, (void)filter.visibleIndexes(answerOf(R"({"items":"x"})"), page.dates));
    }

    void findsAnItemAndGivesTheFlowsTheirPart()
    {
        const ReceiptsPage page = ReceiptsPage::fromJson(
            answerOf(R"({"labels":{"all":"Todos"},"orders":[{"items":[{"id":"5","name":"A"}]},
                {"items":[{"id":7,"name":"B"},{"id":7,"name":"C"}]}]})"));
        // The item was sent with the text "5" as its id and is still found by the number 5.
        QCOMPARE(kjson::str(page.itemById(5).value(), "name"), QStringLiteral("A"));
        // Two items of the second order share the id 7, and the first in page order wins. An id
        // that no item has, such as 6, gives an empty optional.
        QCOMPARE(kjson::str(page.itemById(7).value(), "name"), QStringLiteral("B"));
        QVERIFY(!page.itemById(6));
        const kjson::Object payload = page.receivePayload();
        QCOMPARE(kjson::str(kjson::object(payload, "labels"), "all"), QStringLiteral("Todos"));
        QCOMPARE(kjson::objects(payload, "orders").size(), 2);
        QCOMPARE(page.texts.value(QStringLiteral("all")), QStringLiteral("Todos"));
        // A text that was not sent is empty here; the fallback belongs to page.label, not to
        // texts.
        QCOMPARE(page.texts.value(QStringLiteral("none")), QString());
    }

    void searchesTheReceivedRows_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        // An empty query keeps rows without a usable search text too, such as 2 and 4.
        QTest::newRow("no query") << QString() << QStringLiteral("1,2,3,4");
        // Row 4 holds the word inside a list, which reads as empty, so row 1 alone matches.
        QTest::newRow("a word") << QStringLiteral("bolt") << QStringLiteral("1");
        QTest::newRow("digits") << QStringLiteral("42") << QStringLiteral("3");
        // The query is compared as given, so whoever sets it has to bring it to the case of the
        // search texts first.
        QTest::newRow("case matters") << QStringLiteral("Bolt") << QString();
    }
    void searchesTheReceivedRows()
    {
        QFETCH(QString, query);
        QFETCH(QString, expected);
        // The search text as sent (a number as its digits; a missing or other one is empty).
        const ReceiptsPage page = ReceiptsPage::fromJson(
            answerOf(R"({"received":[{"id":1,"search":"hex bolt m8"},{"id":2},)"
                     R"({"id":3,"search":42},{"id":4,"search":["bolt"]}]})"));
        // The scope stays at its default: showsReceived answers by the query without the received
        // scope being chosen.
        ReceiptFilter filter;
        filter.query = query;
        QStringList shown;
        for (const ReceiptLine &line : page.receivedLines)
            if (filter.showsReceived(line))
                shown << QString::number(line.id);
        QCOMPARE(shown.join(u','), expected);
    }
};

// QTEST_MAIN supplies main. The .moc file has to be included after the class, because a Q_OBJECT
// class defined in a source file gets its meta-object from there; without it the program does not
// link.
QTEST_MAIN(TstReceiptsPage)
#include "tst_receipts_page.moc"
