/*
 * Checks the reading of a site-install payload and the lookup of its orders by id. For the payload
 * rows, answerOf and RudazoPage::fromJson build the page, then two describe overloads flatten it:
 * the one for a page calls the one for an order, and the text is compared with the row's expected
 * line. A separate slot without rows builds its own small page and asks it for orders through
 * known and find.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "kits/tv_people/model/rudazo_page.h"

#include <QTest>

using namespace people_v2;

namespace {

// Renders fourteen comma-separated fields in a fixed order, so an order with just a few members
// still has its values at known positions. A field added here shifts the expected line of the rows
// that hold an order.
QString describe(const RudazoOrder &o)
{
    QStringList steps;
    // The sign follows the label directly and steps are parted by a space: Cut done and Weld not
    // done give "Cut+ Weld-".
    for (const RudazoStep &s : o.allSteps)
        steps << s.label + (s.on ? u'+' : u'-');
    // The dash means there is no reservation at all. One that is present but blank would give five
    // bare slashes instead, so the two cases cannot be mixed up. The checkout below works the same
    // way.
    QString reservation = QStringLiteral("-");
    if (o.reservation)
        reservation =
            QStringList{o.reservation->statusLabel, o.reservation->resp, o.reservation->start,
                        o.reservation->end,         o.reservation->slot, o.reservation->notes}
                .join(u'/');
    QString checkout = QStringLiteral("-");
    if (o.checkout)
        checkout = QStringList{o.checkout->resp, o.checkout->started, o.checkout->closed,
                               o.checkout->notes,
                               o.checkout->open ? QStringLiteral("open") : QStringLiteral("shut")}
                       .join(u'/');
    return QStringList{o.ref,
                       o.title,
                       o.client,
                       o.status + u':' + o.statusLabel,
                       o.accent,
                       o.url,
                       o.install + u'/' + o.installLabel,
                       o.dueTone + u'/' + o.dueText + u'/' + o.dueDate,
                       o.steps.join(u'+'),
                       o.boxes.join(u'+'),
                       steps.join(u' '),
                       QString::number(o.stepCount) + u'/' + QString::number(o.boxCount),
                       reservation,
                       checkout}
        .join(u',');
}

/// A site-install page in one line: the queue and install ids, the orders by id (ids sorted)
/// and the boxes.
QString describe(const RudazoPage &page)
{
    // Sorting the ids makes the line independent of the order in which the container returns its
    // keys. The queue in page.order is joined unsorted, because there the order is part of what is
    // checked.
    QStringList ids = page.orders.keys();
    ids.sort();
    QStringList orders;
    for (const QString &id : ids)
        orders << id + u'=' + describe(page.orders.value(id));
    QStringList boxes;
    for (const RudazoBox &b : page.boxes)
        boxes << b.label + u'=' + b.items.join(u'+');
    return QStringList{page.order.join(u'+'), page.installs.join(u'+'), orders.join(u';'),
                       boxes.join(u';')}
        .join(u" | ");
}

} // namespace

/// The site-install board's page reads its payload: a full page, an empty one, members of
/// another kind (a broken page reads as empty, it never fails the load), odd values and hostile
/// texts, without a widget.
class TstPeopleRudazoPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThePayload_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a full page")
            << QByteArray(
                   "{\"order\":[\"a\",7],\"install_list\":[\"a\"],\"items\":{\"a\":{\"ref\":"
                   "\"GB-1\",\"title\":\"Gate\",\"client\":\"ACME\",\"status\":\"open\","
                   "\"status_label\":\"Open\",\"accent\":\"\\u0023112233\",\"url\":\"/g/1\","
                   "\"install\":\"2026-03-12\",\"install_label\":\"Thu 12\",\"due\":{\"tone\":"
                   "\"soon\",\"text\":\"Soon\",\"date\":\"03/12\"},\"steps\":[\"Cut\",\"Weld\"],"
                   "\"boxes\":[\"Box "
                   "A\"],\"all_steps\":[{\"label\":\"Cut\",\"on\":true},{\"label\":"
                   "\"Weld\"}],\"step_count\":2,\"box_count\":1,\"reservation\":{\"status_label\":"
                   "\"Booked\",\"resp\":\"Ana\",\"start\":\"09:00\",\"end\":\"12:00\",\"slot\":"
                   "\"AM\",\"notes\":\"Call\"},\"checkout\":{\"resp\":\"Rui\",\"started\":\"13:"
                   "00\","
                   "\"closed\":\"\",\"notes\":\"\",\"open\":true}},\"e\":{}},"
                   "\"boxes\":[{\"label\":\"Box A\",\"items\":[\"a\",3]}]}")
            << QStringLiteral(
                   "a+7 | a | a=GB-1,Gate,ACME,open:Open,\u0023112233,/g/1,2026-03-12/Thu 12,"
                   "soon/Soon/03/12,Cut+Weld,Box A,Cut+ Weld-,2/1,Booked/Ana/09:00/12:00/AM/Call,"
                   "Rui/13:00///open | Box A=a+3");
        QTest::newRow("empty payload") << QByteArray("{}") << QStringLiteral(" |  |  | ");
        QTest::newRow("members of another kind")
            << QByteArray("{\"order\":\"a\",\"install_list\":{},\"items\":[1],\"boxes\":\"A\"}")
            << QStringLiteral(" |  |  | ");
        // Absent and blank differ here: the reservation "yes" is not an object and gives "-",
        // while the empty checkout object counts as present and gives "////shut". The count "4" is
        // read as 4, but "on":1 does not switch a step on, hence the lone "-" for a step without a
        // label.
        QTest::newRow("odd members of an order")
            << QByteArray("{\"items\":{\"o\":{\"steps\":\"Cut\",\"all_steps\":[2,{\"on\":1}],"
                          "\"box_count\":\"4\",\"reservation\":\"yes\",\"checkout\":{},"
                          "\"due\":[1]}}}")
            << QStringLiteral(" |  | o=,,,:,,,/,//,,,-,0/4,-,////shut | ");
        QTest::newRow("hostile texts")
            << QByteArray("{\"items\":{\"o\":{\"title\":\"<b>Gate</b>\",\"client\":\"<script>\"}}}")
            << QStringLiteral(" |  | o=,<b>Gate</b>,<script>,:,,,/,//,,,,0/0,-,- | ");
    }

    void readsThePayload()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(RudazoPage::fromJson(answerOf(json))), expected);
    }

    // Id 3 has an empty object and so is not an order: known skips it and returns two of the three
    // ids asked for, and find gives nothing for it.
    void findsOrdersById()
    {
        const RudazoPage page = RudazoPage::fromJson(
            answerOf("{\"items\":{\"1\":{\"ref\":\"A\"},\"2\":{\"ref\":\"B\"},\"3\":{}}}"));
        QCOMPARE(page.known({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")}).size(),
                 2);
        QCOMPARE(page.known({QStringLiteral("2")}).first().ref, QStringLiteral("B"));
        QVERIFY(!page.find(QStringLiteral("3")));
    }
};

QTEST_MAIN(TstPeopleRudazoPage)
#include "tst_people_rudazo_page.moc"
