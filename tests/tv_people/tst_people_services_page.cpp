/*
 * Checks the reading of a services payload by comparing one line of text per page. Each row
 * carries JSON and the line it should lead to; answerOf and ServicesPage::fromJson build the page,
 * and describe joins the order, the services and the people. The face helper writes a service's
 * responsible person and the entries of the people list in one form, so both are compared alike.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "kits/tv_people/model/services_page.h"

#include <QTest>

using namespace people_v2;

namespace {

// Both separators stay when the parts are empty, so a person without data reads "@@".
QString face(const ServiceFace &f)
{
    return f.name + u'@' + f.photo + u'@' + f.initial;
}

/// A services page in one line: the order, the services by id (ids sorted) and the people.
QString describe(const ServicesPage &page)
{
    QStringList ids = page.services.keys();
    // The ids sort as text, not as numbers or by payload position: "2" comes before "s1" in the
    // full page although the payload names s1 first.
    ids.sort();
    QStringList services;
    for (const QString &id : ids) {
        // The const reference keeps the record alive until the end of the pass even where value()
        // returns a temporary.
        const ServiceRecord &s = page.services.value(id);
        services << id + u'=' +
                        QStringList{s.ref,        s.title,
                                    s.client,     s.state,
                                    s.waiting,    s.started,
                                    s.url,        QString::number(s.startedTs) + u'/' + s.elapsed,
                                    face(s.resp), s.dueTone + u'/' + s.dueText + u'/' + s.dueDate}
                            .join(u',');
    }
    QStringList people;
    for (const ServicePerson &p : page.people)
        people << face(p.face) + u',' + QString::number(p.late) + u',' + p.items.join(u'+');
    return QStringList{page.order.join(u'+'), services.join(u';'), people.join(u';')}.join(u" | ");
}

} // namespace

/// The services board's page reads its payload: a full page, an empty one, members of another
/// kind (a broken page reads as empty, it never fails the load), odd values and hostile texts,
/// without a widget.
class TstPeopleServicesPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThePayload_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a full page")
            << QByteArray(
                   "{\"order\":[\"s1\",2],\"items\":{\"s1\":{\"ref\":\"SV-1\",\"title\":\"Pump\","
                   "\"client\":\"ACME\",\"state\":\"overdue\",\"waiting\":\"\",\"started\":"
                   "\"09:00\",\"url\":\"/s/1\",\"started_ts\":1700000000,\"elapsed\":\"3h\","
                   "\"resp\":{\"name\":\"Ana\",\"photo\":\"/a.png\",\"initial\":\"A\"},\"due\":"
                   "{\"tone\":\"late\",\"text\":\"Late\",\"date\":\"03/10\"}},\"2\":{\"ref\":"
                   "\"SV-2\",\"waiting\":\"Waiting\"}},\"people\":[{\"name\":\"Ana\",\"late\":1,"
                   "\"items\":[\"s1\"]}]}")
            << QStringLiteral(
                   "s1+2 | 2=SV-2,,,,Waiting,,,0/,@@,//;s1=SV-1,Pump,ACME,overdue,,09:00,/s/1,"
                   "1700000000/3h,Ana@/a.png@A,late/Late/03/10 | Ana@@,1,s1");
        QTest::newRow("empty payload") << QByteArray("{}") << QStringLiteral(" |  | ");
        QTest::newRow("members of another kind")
            << QByteArray("{\"order\":\"s1\",\"items\":[{\"ref\":\"x\"}],\"people\":{\"a\":1}}")
            << QStringLiteral(" |  | ");
        // Items "e" (empty) and "n" (null) vanish, as does the 7 among the people. Numbers and
        // texts convert both ways: ref 5 gives "5", started_ts "12" gives 12 and late "2" gives 2.
        // A bare "s" is not taken as a list of one, so that person's items stay empty.
        QTest::newRow("odd values")
            << QByteArray("{\"items\":{\"s\":{\"started_ts\":\"12\",\"resp\":[1],\"due\":\"late\","
                          "\"ref\":5},\"e\":{},\"n\":null},\"people\":[{\"late\":\"2\",\"items\":"
                          "\"s\"},7]}")
            << QStringLiteral(" | s=5,,,,,,,12/,@@,// | @@,2,");
        QTest::newRow("hostile texts")
            << QByteArray("{\"items\":{\"s\":{\"title\":\"<b>Pump</b>\",\"client\":\"<script>\"}}}")
            << QStringLiteral(" | s=,<b>Pump</b>,<script>,,,,,0/,@@,// | ");
    }

    void readsThePayload()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(ServicesPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstPeopleServicesPage)
#include "tst_people_services_page.moc"
