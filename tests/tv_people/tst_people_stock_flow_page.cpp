/*
 * Checks the reading of a stock flow payload, with most of the weight on numbers that are missing,
 * malformed or fractional. Each row's JSON goes through answerOf and StockFlowPage::fromJson, and
 * describe turns the page into eight sections joined by " | ". The small helpers num, yes and
 * facts give numbers, flags and item data one spelling throughout, so the final text comparison
 * depends on the values and not on how they were formatted.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "kits/tv_people/model/stock_flow.h"

#include <QTest>

using namespace people_v2;

namespace {

// Twelve significant digits, since the default of six would hide differences: 1234567.5 would
// print as "1.23457e+06". The 'g' format also drops trailing zeros, so 40.0 reads "40".
QString num(double value)
{
    return QString::number(value, 'g', 12);
}

QString yes(bool on)
{
    return on ? QStringLiteral("y") : QStringLiteral("n");
}

// Shared by moves and alerts. An item without data reads "0/0 @#", as the numbers fall back to 0
// and the separators stay.
QString facts(const StockItemFacts &item)
{
    return num(item.balance) + u'/' + num(item.minimum) + u' ' + item.unit + u'@' + item.zone +
           u'#' + item.code;
}

/// A stock flow page in one line: moves; alerts; orders; purchases; zones; filter, stages,
/// key figures and the hidden count.
QString describe(const StockFlowPage &page)
{
    // One list is reused for five sections: it is joined into parts first and cleared after, so
    // the order of these two steps matters. An empty section still adds an empty text, which keeps
    // the later sections in their places.
    QStringList parts;
    QStringList list;
    // The value has three states: "-" when valueMissing is set, "?" when there is no number
    // although it is not marked missing, and otherwise the number itself. valueMissing is tested
    // first, so it wins over a number.
    for (const StockMove &m : page.moves)
        list << QStringList{m.id,
                            m.itemId,
                            m.name,
                            m.photo,
                            m.order,
                            m.md + u' ' + m.hm,
                            m.url,
                            yes(m.out) + yes(m.today),
                            QString::number(m.ts),
                            num(m.qty) + u'>' + num(m.after),
                            m.valueMissing ? QStringLiteral("-")
                                           : (m.value ? num(*m.value) : QStringLiteral("?")),
                            m.who.name + u'@' + m.who.photo + u'@' + m.who.initial,
                            facts(m.item)}
                    .join(u',');
    parts << list.join(u';');
    list.clear();
    for (const StockAlert &a : page.alerts)
        list << QStringList{a.itemId, a.name, a.photo,       a.level,
                            a.zoneId, a.url,  yes(a.demand), facts(a.item)}
                    .join(u',');
    parts << list.join(u';');
    list.clear();
    for (const StockOrder &o : page.orders)
        list << QStringList{o.name,
                            o.photo,
                            o.order,
                            o.due + u'/' + o.dueMd,
                            num(o.qty) + u' ' + o.unit,
                            num(o.balance),
                            yes(o.shortage) + yes(o.sameUnit)}
                    .join(u',');
    parts << list.join(u';');
    list.clear();
    for (const StockPurchase &p : page.purchases)
        list << QStringList{p.name,
                            p.photo,
                            p.state,
                            p.order + u'/' + p.ref,
                            p.eta + u'/' + p.etaMd,
                            num(p.qty) + u' ' + p.unit,
                            yes(p.late)}
                    .join(u',');
    parts << list.join(u';');
    list.clear();
    // Low and zero are written twice, as a whole count and as the number itself, because the page
    // keeps both from one payload member. A low of 2 gives "2~2".
    for (const StockZone &z : page.zones)
        list << QStringList{z.id, z.name, QString::number(z.moves),
                            QString::number(z.lowCount) + u'~' + num(z.low),
                            QString::number(z.zeroCount) + u'~' + num(z.zero)}
                    .join(u',');
    parts << list.join(u';');
    parts << page.filterZone + u'/' + page.filterType;
    parts << QStringList{num(page.analysis), num(page.buying), num(page.transit), num(page.partial)}
                 .join(u',');
    parts << num(page.kpiLow) + u'/' + num(page.kpiZero) + u'/' + QString::number(page.zeroHidden);
    return parts.join(u" | ");
}

} // namespace

/// The stock flow board's page reads its payload: a full page, an empty one, members of another
/// kind (a broken page reads as empty, it never fails the load), odd numbers and hostile texts,
/// without a widget.
class TstPeopleStockFlowPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThePayload_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Ids may come as number or text: item_id 5 in the move and "5" in the alert both read
        // "5". Neighbouring dates run together around the slash, so "2026-01-02/01/02" is the due
        // date 2026-01-02 followed by the short form 01/02.
        QTest::newRow("a full page")
            << QByteArray(
                   "{\"moves\":[{\"id\":\"m1\",\"item_id\":5,\"name\":\"Bolt\",\"photo\":\"/"
                   "b.png\","
                   "\"order\":\"OS-1\",\"md\":\"12/28\",\"hm\":\"09:30\",\"url\":\"/i/5\","
                   "\"dir\":\"out\",\"today\":true,\"ts\":1700000000,\"qty\":12.5,\"after\":\"40\","
                   "\"value\":1234.6,\"who\":{\"name\":\"Ana\",\"photo\":\"/a.png\",\"initial\":"
                   "\"A\"},\"balance\":40,\"minimum\":10,\"unit\":\"pc\",\"zone\":\"Yard\","
                   "\"code\":\"B-1\"}],"
                   "\"alerts\":[{\"item_id\":\"5\",\"name\":\"Bolt\",\"level\":\"low\",\"zone_id\":"
                   "12,"
                   "\"url\":\"/i/5\",\"demand\":true,\"balance\":3,\"minimum\":10,\"unit\":\"pc\","
                   "\"zone\":\"Yard\"}],"
                   "\"orders\":[{\"name\":\"Nut\",\"order\":\"OS-2\",\"due\":\"2026-01-02\","
                   "\"due_md\":\"01/02\",\"qty\":4,\"unit\":\"kg\",\"balance\":2,\"shortage\":true,"
                   "\"same_unit\":true}],"
                   "\"purchases\":[{\"name\":\"Pipe\",\"state\":\"transit\",\"order\":\"OS-3\","
                   "\"ref\":\"PO-9\",\"eta\":\"2026-01-05\",\"eta_md\":\"01/05\",\"qty\":7,"
                   "\"unit\":\"m\",\"late\":true}],"
                   "\"zones\":[{\"id\":\"z12\",\"name\":\"Yard\",\"moves\":3,\"low\":2,\"zero\":1}]"
                   ","
                   "\"filter\":{\"zone\":\"Yard\",\"type\":\"out\"},"
                   "\"stages\":{\"analysis\":1,\"buying\":2,\"transit\":3,\"partial\":4},"
                   "\"kpis\":{\"low\":5,\"zero\":6},\"zero_hidden\":7}")
            << QStringLiteral(
                   "m1,5,Bolt,/b.png,OS-1,12/28 09:30,/i/5,yy,1700000000,12.5>40,1234.6,"
                   "Ana@/a.png@A,40/10 pc@Yard#B-1 | 5,Bolt,,low,12,/i/5,y,3/10 pc@Yard# | "
                   "Nut,,OS-2,2026-01-02/01/02,4 kg,2,yy | "
                   "Pipe,,transit,OS-3/PO-9,2026-01-05/01/05,"
                   "7 m,y | z12,Yard,3,2~2,1~1 | Yard/out | 1,2,3,4 | 5/6/7");
        QTest::newRow("empty payload")
            << QByteArray("{}") << QStringLiteral(" |  |  |  |  | / | 0,0,0,0 | 0/0/0");
        QTest::newRow("members of another kind")
            << QByteArray("{\"moves\":{\"id\":1},\"alerts\":\"low\",\"orders\":3,"
                          "\"purchases\":null,\"zones\":[1,\"z\",null],\"filter\":[\"Yard\"],"
                          "\"stages\":\"x\",\"kpis\":[5],\"zero_hidden\":\"many\"}")
            << QStringLiteral(" |  |  |  |  | / | 0,0,0,0 | 0/0/0");
        // Matching is strict here: "OUT" in capitals is not "out", and "yes" is not true. The
        // texts "12.9" for ts and "3,5" for qty are refused and give 0, whereas the full page
        // accepts "40" for a quantity. 1e400 lies beyond the range of a double and also gives 0.
        // The value "lots" gives "?", while null gives "-".
        QTest::newRow("odd members of a move")
            << QByteArray("{\"moves\":[{\"id\":7,\"dir\":\"OUT\",\"today\":\"yes\",\"ts\":\"12.9\","
                          "\"qty\":\"3,5\",\"after\":1e400,\"value\":\"lots\",\"who\":\"Ana\"},"
                          "{\"value\":null,\"qty\":[1]},\"skip\"]}")
            << QStringLiteral("7,,,,, ,,nn,0,0>0,?,@@,0/0 @#;,,,,, ,,nn,0,0>0,-,@@,0/0 @# |  |  "
                              "|  |  | / | 0,0,0,0 | 0/0/0");
        // The count is cut to a whole number while the number beside it keeps its fraction: 2.5
        // gives "2~2.5" and the text "0.5" gives "0~0.5". Negative moves are kept as they come,
        // not raised to 0.
        QTest::newRow("fractional zone counts")
            << QByteArray("{\"zones\":[{\"id\":\"z1\",\"low\":2.5,\"zero\":\"0.5\",\"moves\":-1}]}")
            << QStringLiteral(" |  |  |  | z1,,-1,2~2.5,0~0.5 | / | 0,0,0,0 | 0/0/0");
        QTest::newRow("hostile texts")
            << QByteArray("{\"alerts\":[{\"name\":\"<b>Bolt</b>\",\"zone\":\"<script>\"}]}")
            << QStringLiteral(
                   " | ,<b>Bolt</b>,,,,,n,0/0 @<script># |  |  |  | / | 0,0,0,0 | 0/0/0");
    }

    void readsThePayload()
    {
        // QFETCH finds a column by name when the test runs, so the variable's name and type must
        // match an addColumn call in the data slot; the compiler does not check this.
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(StockFlowPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstPeopleStockFlowPage)
#include "tst_people_stock_flow_page.moc"
