/*
 * Feeds JSON texts through answerOf and ShippingDetailPage::fromJson and checks the resulting page
 * without any widget. The describe helper folds a page into one line, so a data row needs just a
 * payload and an expected string, and a difference shows which member was misread. A second pair
 * of tests covers the lists that must be refused with KShapeError.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/field_pages/model/field_values.h"
#include "screens/field_pages/model/shipping_detail_page.h"

#include <QTest>

using namespace area::field_pages;

namespace {

/// A delivery in one line: S when `selected` holds anything, the id, the chips, title and
/// client, A and C for the allowed actions, the information texts, the photo, each item, each
/// history step, then the labels (keys sorted).
QString describe(const ShippingDetailPage &p)
{
    // The mark and the id are separate facts: "S0" is a selection whose id could not be read, and
    // "-0" is no selection at all.
    QStringList parts{QString(p.hasSelected ? u'S' : u'-') + QString::number(p.id)};
    parts << p.status.label + u':' + p.status.tone + u',' + p.priority.label + u':' +
                 p.priority.tone;
    parts << p.title + u'/' + p.client + u' ' + QString(p.canAccept ? u'A' : u'-') +
                 QString(p.canComplete ? u'C' : u'-');
    // Eleven texts give ten bars, so an empty delivery prints exactly ten. A text's position can
    // be counted from them, as with the distance in eighth place after seven bars.
    parts << QStringList{p.recipient,    p.address,     p.contact,    p.deadline,
                         p.dispatchDate, p.provider,    p.mode,       p.distance,
                         p.minutes,      p.serviceNote, p.deliveredAt}
                 .join(u'|');
    parts << p.deliveryPhoto;
    QStringList list;
    for (const ShippingItem &i : p.parts)
        list << i.name + u'/' + i.notes + u'/' + i.qty;
    parts << list.join(u',');
    list.clear();
    for (const ShippingStep &s : p.history)
        list << QStringList{s.label, s.when, s.who, s.notes, s.photo}.join(u'/');
    parts << list.join(u',');
    // Sorting makes the line independent of the order in which the container returns its keys.
    QStringList keys = p.labels.keys();
    keys.sort();
    list.clear();
    for (const QString &key : keys)
        list << key + u'=' + p.labels.value(key);
    parts << list.join(u',');
    return parts.join(u" | ");
}

// The line of a page with nothing selected. Any change to the format in describe has to be
// repeated here and in the rows below.
const QString kNone = QStringLiteral("-0 | :,: | / -- | |||||||||| |  |  |  | ");

} // namespace

/// The delivery detail's type reads its payloads: a whole delivery, empty ones, members of
/// another kind, hostile values and lists of the wrong kind, without a widget.
class TstShippingDetailPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThePayload_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Mixes kinds on purpose: the id comes as text and reads as 3, the distance and the
        // quantity come as numbers and read as text. The entries 1 and "x" are not maps and are
        // dropped from their lists, and a null label becomes an empty one.
        QTest::newRow("whole") << QByteArray(
                                      R"({"labels":{"work_history":"Histórico","n":1,"x":null},
                "selected":{"id":"3","title":"Gabaritos","client":"Toyoda",
                "status":{"label":"Aceita","tone":"primary"},"priority":{"label":"Alta",
                "tone":"danger"},"can_accept":false,"can_complete":true,"recipient":"Sato",
                "address":"Rua 1","contact":"Tel. 03-1234-5678","deadline":"16:00",
                "dispatch_date":"2026-12-30","provider":"Frota","mode":"2 t","distance":18,
                "minutes":"35 min","service_note":"Manhã","delivered_at":"",
                "delivery_photo":"/d.jpg","parts":[{"name":"Gabarito","notes":"A","qty":3},1],
                "history":[{"label":"Aceita","when":"08:00","who":"Ana","notes":"",
                "photo":"/h.jpg"},"x"]}})")
                               << QStringLiteral(
                                      "S3 | Aceita:primary,Alta:danger | Gabaritos/Toyoda -C | "
                                      "Sato|Rua 1|Tel. 03-1234-5678|16:00|2026-12-30|Frota|2 t|18|"
                                      "35 min|Manhã| | /d.jpg | Gabarito/A/3 | Aceita/08:00/Ana//"
                                      "/h.jpg | n=1,work_history=Histórico,x=");
        QTest::newRow("empty payload") << QByteArray("{}") << kNone;
        // An empty map counts as no selection, the same as a missing one.
        QTest::newRow("empty selected") << QByteArray(R"({"selected":{}})") << kNone;
        // The map has members, so the selection counts although none of them is usable. The text
        // "true" does not grant an action, and null lists read as empty instead of throwing.
        QTest::newRow("members of another kind, nulls")
            << QByteArray(R"({"labels":"x","selected":{"status":"ok","priority":[1],
                "can_accept":"true","parts":null,"history":null}})")
            << QStringLiteral("S0 | :,: | / -- | |||||||||| |  |  |  | ");
        QTest::newRow("selected no map") << QByteArray(R"({"selected":["x"]})") << kNone;
        // A number too large for an id reads as 0, while the same number as a distance is kept as
        // text. Markup in the title passes through unchanged.
        QTest::newRow("hostile numbers and texts")
            << QByteArray(R"({"selected":{"id":1e300,"title":"<b>x</b>","distance":1e300}})")
            << QStringLiteral("S0 | :,: | <b>x</b>/ -- | |||||||1e+300||| |  |  |  | ");
    }

    void readsThePayload()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(ShippingDetailPage::fromJson(answerOf(json))), expected);
    }

    void listsOfTheWrongKindThrow_data()
    {
        // In contrast to null, a list member holding a map or a text is an error for the whole
        // page.
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("parts a map") << QByteArray(R"({"selected":{"parts":{"a":1}}})");
        QTest::newRow("history a text") << QByteArray(R"({"selected":{"history":"x"}})");
    }

    void listsOfTheWrongKindThrow()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(KShapeError, (void)ShippingDetailPage::fromJson(answerOf(json)));
    }
};

QTEST_MAIN(TstShippingDetailPage)
#include "tst_shipping_detail_page.moc"
