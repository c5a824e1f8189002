/*
 * Checks how DaskelPage::fromJson reads a payload by flattening the resulting page into one line
 * of text and comparing it with the line a test row expects. The JSON of a row goes through
 * answerOf, then fromJson, then describe. A value is identified by its place in the line alone, so
 * a change to the notation in describe or its helpers has to be carried into the expected texts.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "kits/tv_monitor/model/daskel_page.h"

#include <QTest>

using namespace zvr_fenlo;

namespace {

QString n(qint64 value)
{
    return QString::number(value);
}

QString yes(bool on)
{
    return on ? QStringLiteral("y") : QStringLiteral("n");
}

// Writes a point as label=value/track followed by two letters, current first and today second.
// Jan=40/0yn is thus a current month with track 0, and 12=5/8ny is today with 5 done against 8
// planned.
QString points(const QList<ChartPoint> &list)
{
    QStringList out;
    for (const ChartPoint &p : list)
        out << p.label + u'=' + n(p.value) + u'/' + n(p.track) + yes(p.current) + yes(p.today);
    return out.join(u',');
}

/// A logistics page in one line: ok, the figures (keys sorted), tenant, the three trends, the
/// operations and the drivers.
QString describe(const DaskelPage &page)
{
    // Sorting makes the line independent of the order in which the container returns its keys. The
    // full page has ops first in its JSON, yet its line reads amount, never, ops.
    QStringList keys = page.figures.keys();
    keys.sort();
    QStringList figures;
    for (const QString &key : keys)
        figures << key + u'=' + page.figure(key).value + u'/' + page.figure(key).sub;
    QStringList ops;
    // An operation's live is a number, printed between drivers and receiptsPending, whereas a
    // driver's live further down is a yes/no flag.
    for (const DaskelOp &o : page.ops)
        ops << QStringList{o.title,
                           o.period,
                           o.cargo,
                           o.lastEvent,
                           o.lastPos,
                           o.state + u':' + o.stateLabel,
                           n(o.stops) + u'/' + n(o.stopsDone) + u'/' + n(o.stopsSkipped),
                           n(o.drivers) + u'/' + n(o.live) + u'/' + n(o.receiptsPending)}
                   .join(u',');
    QStringList drivers;
    for (const DaskelDriver &d : page.drivers)
        drivers
            << QStringList{d.name,          d.initial, d.sub, d.team, yes(d.live) + yes(d.never),
                           n(d.opsUpcoming)}
                   .join(u',');
    // All eight sections keep their separators when empty, so a missing one leaves a gap and does
    // not shift the next. Commas inside texts are not escaped (¥1,200 brings its own), so the line
    // can be compared whole but not split back into fields.
    return QStringList{
        yes(page.ok),          figures.join(u','),    page.tenant,    points(page.monthStops),
        points(page.monthOps), points(page.dayStops), ops.join(u';'), drivers.join(u';')}
        .join(u" | ");
}

} // namespace

/// The logistics board's page reads the payload's `daskel`: a full page, an empty one, members
/// of another kind (a broken page reads as empty, it never fails the load), odd values and
/// hostile texts, without a widget.
class TstZvrDaskelPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThePayload_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // One months entry feeds two trends: stops_done 40 goes to monthStops and ops 9 to
        // monthOps, both with track 0. The kpi member given as plain text keeps its key but has
        // empty value and sub, hence never=/.
        QTest::newRow("a full page")
            << QByteArray(
                   "{\"daskel\":{\"ok\":true,\"kpi\":{\"ops\":{\"v\":12,\"sub\":\"3 today\"},"
                   "\"amount\":{\"v\":\"¥1,200\"},\"never\":\"x\"},\"tenant\":\"DaSkel\","
                   "\"months\":[{\"label\":\"Jan\",\"stops_done\":40,\"ops\":9,\"current\":true}],"
                   "\"days\":[{\"label\":\"12\",\"done\":5,\"planned\":8,\"today\":true}],"
                   "\"ops\":[{\"title\":\"Route 1\",\"period\":\"08:00–12:00\",\"cargo\":\"Boxes\","
                   "\"last_event\":\"Left\",\"last_pos\":\"Toyohashi\",\"state\":\"live\","
                   "\"state_label\":\"On the road\",\"stops\":10,\"stops_done\":4,"
                   "\"stops_skipped\":1,\"drivers\":2,\"live\":1,\"receipts_pending\":3}],"
                   "\"drivers\":[{\"name\":\"Ana\",\"initial\":\"A\",\"sub\":\"Van 3\",\"team\":"
                   "\"North\",\"live\":true,\"never\":false,\"ops_upcoming\":2}]}}")
            << QStringLiteral(
                   "y | amount=¥1,200/,never=/,ops=12/3 today | DaSkel | Jan=40/0yn | Jan=9/0yn | "
                   "12=5/8ny | Route 1,08:00–12:00,Boxes,Left,Toyohashi,live:On the road,10/4/1,"
                   "2/1/3 | Ana,A,Van 3,North,yn,2");
        QTest::newRow("empty payload")
            << QByteArray("{}") << QStringLiteral("n |  |  |  |  |  |  | ");
        // A flag has to be a JSON boolean, so the text "yes" leaves ok off. The entries null and 3
        // in ops are dropped and do not become blank operations.
        QTest::newRow("members of another kind")
            << QByteArray("{\"daskel\":{\"ok\":\"yes\",\"kpi\":[1],\"months\":{\"label\":\"J\"},"
                          "\"days\":\"x\",\"ops\":[null,3],\"drivers\":{}}}")
            << QStringLiteral("n |  |  |  |  |  |  | ");
        QTest::newRow("daskel of another kind") << QByteArray("{\"daskel\":[{\"ok\":true}]}")
                                                << QStringLiteral("n |  |  |  |  |  |  | ");
        // Numbers are read leniently: "7" gives 7, 2.9 is cut to 2 and "x" gives 0. A list used as
        // title shows as its JSON text [1], while current given as 1 stays off.
        QTest::newRow("odd values")
            << QByteArray(
                   "{\"daskel\":{\"ops\":[{\"stops\":\"7\",\"stops_done\":2.9,\"title\":"
                   "[1],\"live\":\"x\"}],\"months\":[{\"stops_done\":\"3\",\"current\":1}]}}")
            << QStringLiteral("n |  |  | =3/0nn | =0/0nn |  | [1],,,,,:,7/2/0,0/0/0 | ");
        // Markup has to come through unchanged, neither stripped nor escaped. The missing initial
        // stays empty and is not derived from the name.
        QTest::newRow("hostile texts")
            << QByteArray(
                   "{\"daskel\":{\"drivers\":[{\"name\":\"<b>Ana</b>\",\"sub\":\"<script>\"}]}}")
            << QStringLiteral("n |  |  |  |  |  |  | <b>Ana</b>,,<script>,,nn,0");
    }

    void readsThePayload()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DaskelPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstZvrDaskelPage)
#include "tst_zvr_daskel_page.moc"
