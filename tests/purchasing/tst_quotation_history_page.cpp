/*
 * Checks how QuotationHistoryPage::fromJson and QuotationRestoreAnswer::fromJson read a server
 * answer, with plain values and no widget. Data tables hold JSON texts that pass through answerOf
 * into the parser. The describe overloads then flatten a parsed page into one line, so a single
 * string comparison covers labels, counts, targets, groups and archived records. A second test
 * reduces a group to its best marks, and a third reads the restore result. The expected lines are
 * exact, so a changed separator or order in a describe overload must be carried into the rows of
 * readsTheAnswer_data().
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/purchasing/model/quotation_history_page.h"

#include <QTest>

namespace {

// An absent value prints as "none", which keeps it apart from a real 0. The first data row shows
// the difference: a total of null gives "none", while the odd group's total of false gives "0".
QString figure(std::optional<double> value)
{
    return value ? QString::number(*value) : QStringLiteral("none");
}

// Prints route, url, id and the number of args. A target with route "estimate", id "4" and one arg
// gives "estimate::4:1", and a target that was not sent gives "::0:0". The args are counted but
// not named, so a wrong arg name would not show here.
QString describe(const QuotationHistoryTarget &t)
{
    return QStringLiteral("%1:%2:%3:%4")
        .arg(t.route, t.url)
        .arg(t.id)
        .arg(QString::number(qsizetype(t.args.size())));
}

// Both views share this type and fill different members, so zeros in the line are normal. In the
// first data row the requests view gives "2/5/1/1/0/0/0" and the archived view "1/0/0/0/1/0/0".
QString describe(const QuotationHistoryCounts &c)
{
    return QStringLiteral("%1/%2/%3/%4/%5/%6/%7")
        .arg(c.all)
        .arg(c.requests)
        .arg(c.answered)
        .arg(c.waiting)
        .arg(c.quote)
        .arg(c.order)
        .arg(c.other);
}

/// A quotation history page in one line: labels (keys sorted), counts of both views, suppliers
/// of both views, can_edit, the estimate target and the web page, then each group (items with
/// their lowest price, requests with their prices, totals and best marks) and each archived
/// record (suppliers, best, dates, answers and open requests).
QString describe(const QuotationHistoryPage &page)
{
    QStringList keys = page.labels.entries.keys();
    // Sorting makes the line independent of the order in which the container hands out its keys.
    keys.sort();
    QStringList list;
    for (const QString &key : keys)
        list << key + u'=' + page.labels.entries.value(key);
    // These five parts are present even for an empty page, which is why the expected line of an
    // empty answer still has its separators and ends in a blank: the target "::0:0", a space and
    // an empty web page.
    QStringList parts{list.join(u','),
                      describe(page.requestCounts) + u' ' + describe(page.archivedCounts),
                      page.requestSuppliers.join(u',') + u'/' + page.archivedSuppliers.join(u','),
                      page.canEdit ? QStringLiteral("edit") : QStringLiteral("view"),
                      describe(page.estimate) + u' ' + page.webPage};
    for (const QuotationHistoryGroup &g : page.groups) {
        QStringList items;
        for (const QuotationHistoryItem &i : g.items)
            items << QStringLiteral("%1=%2 %3 %4 low=%5")
                         .arg(i.key, i.name, i.qty, i.unit, figure(i.lowest));
        QStringList requests;
        for (const QuotationHistoryRequest &r : g.requests) {
            QStringList prices;
            // The prices stand in the order of the group's items, with "none" where a request gave
            // no usable price. Acme's prices {"i1":100.5,"i2":"x"} print as [100.5,none].
            for (const std::optional<double> &p : r.prices)
                prices << figure(p);
            // One arg() call with several strings fills the places in a single pass, so a percent
            // sign inside a supplier or status is not mistaken for a later place.
            requests << QStringLiteral("%1 %2(%3) %4 by=%5 total=%6 [%7]%8")
                            .arg(r.supplier, r.status, r.statusLabel, r.sentAt, r.by,
                                 figure(r.total), prices.join(u','),
                                 r.bestTotal ? QStringLiteral(" best") : QString());
        }
        // Three arg() calls fill twelve places, and each call takes the lowest numbers still open:
        // seven strings for %1 to %7, the answered count for %8, four strings for %9 to %12. A new
        // member must go in at the same position in both the pattern and the calls. The last place
        // shows the reason instead of "yes" when the group cannot be sent again.
        parts << QStringLiteral("group %1 %2 %3 '%4' {%5} {%6} best=%7 answered=%8 case=%9 "
                                "sent=%10..%11 resend=%12")
                     .arg(g.kind, g.key, g.code, g.ticketTitle, items.join(u';'),
                          requests.join(u';'),
                          g.hasBest ? QString::number(g.bestTotal) + u'@' + g.bestSupplier
                                    : QStringLiteral("none"))
                     .arg(g.answered)
                     .arg(describe(g.caseTarget), g.firstSent, g.lastSent,
                          g.resendable ? QStringLiteral("yes") : g.notResendableReason);
    }
    for (const QuotationHistoryRecord &r : page.archived) {
        QStringList answers;
        for (const QuotationHistoryAnswer &a : r.answers)
            answers << QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(a.supplier, QString::number(a.price), a.date, a.delivery, a.lead);
        QStringList sent;
        for (const QuotationHistorySent &s : r.requests)
            sent << s.supplier + u' ' + s.sentAt + u' ' + s.status;
        // Sixteen places filled in two calls: nine strings for %1 to %9, then seven for %10 to
        // %16. The best price is printed only behind hasBest, so a record without one shows "none"
        // rather than a price of 0.
        parts << QStringLiteral("record %1 %2 %3 '%4' %5 %6 %7 [%8] n=%9 best=%10 at=%11/%12/%13 "
                                "case=%14 {%15} {%16}")
                     .arg(QString::number(r.id), r.kind, r.code, r.ticketTitle, r.partName, r.qty,
                          r.unit, r.suppliers.join(u','), QString::number(r.requestsCount))
                     .arg(r.hasBest ? QString::number(r.bestPrice) + u'@' + r.bestSupplier
                                    : QStringLiteral("none"),
                          r.requestedAt, r.archivedAt, r.archivedBy, describe(r.caseTarget),
                          answers.join(u';'), sent.join(u';'));
    }
    return parts.join(u" | ");
}

} // namespace

/// The quotation history's page type reads its answers: both views in full, an empty answer,
/// members of another kind (a broken answer reads as empty, it never fails the load) and the
/// figures and marks of the price comparison, without a widget.
class TstQuotationHistoryPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Numbers and texts are mixed here. The count "5" reads as 5, 1.9 as 1 and "x" as 0; the
        // supplier 7 becomes "7" and the map becomes an empty name, hence "Acme,7,". The empty
        // label is dropped, and the item "bad" is skipped. The best id "9" as text still matches
        // the request whose id is the number 9.
        QTest::newRow("both views")
            << QByteArray(R"({"t":{"gyq_history_title":"History","empty":"","n":3},
                "counts":{"requests":{"all":2,"requests":"5","answered":1.9,"waiting":1},
                          "archived":{"all":1,"quote":1,"order":0,"other":"x"}},
                "suppliers":{"requests":["Acme",7,{"a":1}],"archived":["Beta"]},
                "can_edit":1,
                "web":{"estimate":{"route":"estimate","id":"4","args":{"tab":"a"}},"page":"/q"},
                "groups":[{"kind":"quote","key":"g1","code":"Q-1","ticket_title":"Pump",
                  "items":[{"key":"i1","name":"Bolt","qty":4,"unit":"pc"},
                           {"key":"i2","name":"Nut","qty":"2","unit":"pc"},"bad"],
                  "lowest":{"i1":"100.5","i2":null},
                  "requests":[{"id":9,"supplier":"Acme","status":"answered",
                               "status_label":"Answered","sent_at":"2024-03-05 10:20",
                               "total":"1200","prices":{"i1":100.5,"i2":"x"}},
                              {"id":"10","supplier":"Beta","status":"waiting","by":"Ana",
                               "total":null,"prices":{"i1":"101"}}],
                  "best":{"id":"9","total":1200,"supplier":"Acme"},"answered":"1",
                  "case":{"route":"web","url":"https:/x"},"first_sent":"2024-03-05",
                  "last_sent":"2024-03-06","resendable":"1"}],
                "archived":[{"id":"12","kind":"order","code":"O-3","part_name":"Axle","qty":1,
                  "unit":"pc","suppliers":["Acme","Beta"],"requests_count":"2",
                  "best":{"price":"3.5","supplier":"Beta"},"requested_at":"2024-01-02",
                  "archived_at":"2024-01-03 08:00","archived_by":"Rui",
                  "answers":[{"supplier":"Beta","price":"abc","date":"2024-01-02",
                              "lead":5}],
                  "requests":[{"supplier":"Gama","sent_at":"2024-01-01","status":"sent"},3]}]})")
            << QStringLiteral(
                   "gyq_history_title=History,n=3 | 2/5/1/1/0/0/0 1/0/0/0/1/0/0 | Acme,7,/Beta | "
                   "edit | estimate::4:1 /q | group quote g1 Q-1 'Pump' {i1=Bolt 4 pc low=100.5;"
                   "i2=Nut 2 pc low=none} {Acme answered(Answered) 2024-03-05 10:20 by= "
                   "total=1200 [100.5,none] best;Beta waiting()  by=Ana "
                   "total=none [101,none]} best=1200@Acme answered=1 case=web:https:/x:0:0 "
                   "sent=2024-03-05..2024-03-06 resend=yes | record 12 order O-3 '' Axle 1 pc "
                   "[Acme,Beta] n=2 best=3.5@Beta at=2024-01-02/2024-01-03 08:00/Rui "
                   "case=::0:0 {Beta 0 2024-01-02  5} {Gama 2024-01-01 sent}");
        QTest::newRow("empty answer")
            << QByteArray("{}")
            << QStringLiteral(" | 0/0/0/0/0/0/0 0/0/0/0/0/0/0 | / | view | ::0:0 ");
        // Each member has the wrong kind, and the result equals that of an empty answer. The text
        // "true" does not grant editing, although the number 1 does in the first row.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"t":"History","counts":["all"],"suppliers":{"requests":"Acme"},
                "can_edit":"true","web":"/q","groups":{"key":"g1"},"archived":"none"})")
            << QStringLiteral(" | 0/0/0/0/0/0/0 0/0/0/0/0/0/0 | / | view | ::0:0 ");
        // A JSON array at the top gives the same line as an empty map.
        QTest::newRow("no JSON map")
            << QByteArray("[1,2]")
            << QStringLiteral(" | 0/0/0/0/0/0/0 0/0/0/0/0/0/0 | / | view | ::0:0 ");
        // The group survives although its members are odd. The kind 5 is read as text, a map in
        // place of the item list gives no items, and an empty best counts as no best. The text
        // "true" does not make the group resendable, so its reason "stock" is printed.
        QTest::newRow("a group of odd members")
            << QByteArray(R"({"groups":[{"kind":5,"items":{"key":"i1"},"requests":[{"id":1,
                "prices":"x","total":false}],"best":{},"lowest":[1],"case":"x",
                "resendable":"true","not_resendable_reason":"stock"}]})")
            << QStringLiteral(" | 0/0/0/0/0/0/0 0/0/0/0/0/0/0 | / | view | ::0:0  | group 5   '' "
                              "{} { ()  by= total=0 []} best=none answered=0 case=::0:0 "
                              "sent=.. resend=stock");
    }
    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(QuotationHistoryPage::fromJson(answerOf(json))), expected);
    }

    /// The best total is marked only where the group names that request and at least two were
    /// sent; a lowest price only with two requests or more, to half a cent.
    void marksTheComparison_data()
    {
        QTest::addColumn<QByteArray>("json");
        // One character per request, in the order sent: B for the marked best total, a dash for
        // the others.
        QTest::addColumn<QString>("marks");
        QTest::newRow("best named, two requests")
            << QByteArray(R"({"groups":[{"best":{"id":2},"requests":[{"id":1},{"id":2}]}]})")
            << QStringLiteral("-B");
        // The id matches, yet nothing is marked, because a single request has nothing to be
        // compared with.
        QTest::newRow("one request")
            << QByteArray(R"({"groups":[{"best":{"id":1},"requests":[{"id":1}]}]})")
            << QStringLiteral("-");
        // A missing id reads the same on both sides, so the best matches the empty request and not
        // the one with id 4.
        QTest::newRow("best without id matches a request without id")
            << QByteArray(R"({"groups":[{"best":{"total":3},"requests":[{"id":4},{}]}]})")
            << QStringLiteral("-B");
        // Two requests with id 0 stay unmarked: a missing best must not be taken for a best whose
        // id is 0.
        QTest::newRow("no best") << QByteArray(R"({"groups":[{"requests":[{"id":0},{"id":0}]}]})")
                                 << QStringLiteral("--");
    }
    void marksTheComparison()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, marks);
        const QuotationHistoryPage page = QuotationHistoryPage::fromJson(answerOf(json));
        // Checked before first() is called, which needs a list that is not empty. A failed
        // QCOMPARE leaves the test here.
        QCOMPARE(page.groups.size(), 1);
        QString out;
        for (const QuotationHistoryRequest &r : page.groups.first().requests)
            out += r.bestTotal ? u'B' : u'-';
        QCOMPARE(out, marks);
    }

    /// A restore took place only with "ok" and a count above 0; its message stays as sent.
    void readsTheRestoreAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("restored");
        QTest::addColumn<QString>("message");
        QTest::newRow("restored") << QByteArray(R"({"ok":true,"count":1,"message":"Restaurado"})")
                                  << true << QStringLiteral("Restaurado");
        QTest::newRow("restored before: count 0")
            << QByteArray(R"({"ok":true,"count":0,"message":"Nada"})") << false
            << QStringLiteral("Nada");
        // The text "2" is read as a number above 0, so the restore counts. Without a message the
        // answer holds an empty text.
        QTest::newRow("count as text")
            << QByteArray(R"({"ok":true,"count":"2"})") << true << QString();
        // A count of 3 does not outweigh "ok" being false, and the message is still kept for the
        // user.
        QTest::newRow("not ok") << QByteArray(R"({"ok":false,"count":3,"message":"Erro"})") << false
                                << QStringLiteral("Erro");
        QTest::newRow("empty answer") << QByteArray("{}") << false << QString();
        // A list around true is not read as true, and the map and list in the other members fall
        // back to no count and no message.
        QTest::newRow("broken: members of another kind")
            << QByteArray(R"({"ok":[true],"count":{"n":1},"message":["x"]})") << false << QString();
    }
    void readsTheRestoreAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, restored);
        QFETCH(QString, message);
        const QuotationRestoreAnswer answer = QuotationRestoreAnswer::fromJson(answerOf(json));
        QCOMPARE(answer.restored, restored);
        QCOMPARE(answer.message, message);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below it, where the class is already complete.
QTEST_MAIN(TstQuotationHistoryPage)
#include "tst_quotation_history_page.moc"
