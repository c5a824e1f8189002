/*
 * Checks how a goods receipt answer in JSON becomes a ReceiptDetailPage, by flattening the page
 * into one string and comparing it with a string written out by hand. Each data row passes through
 * answerOf and ReceiptDetailPage::fromJson. Rows that should load then go through describe, while
 * rows that should be refused must throw a KApiError. A change to the separators or the order of
 * parts in describe therefore has to be repeated in every expected string.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "core/api_error.h"
#include "screens/purchasing/model/receipt_detail_page.h"

#include <QTest>

namespace {

/// A goods receipt page in one line: the order's texts, E when editable, the facts, the
/// documents, the review lines, the lines (R for receivable), the cuts with their groups and
/// their print parameters, then how many members the kept blocks (scope, labels) hold.
QString describe(const ReceiptDetailPage &page)
{
    // Empty values still take their place, so the position of a part tells which member it came
    // from: a page without texts starts with " |  | / | / |  / ".
    QStringList parts{page.title,
                      page.code,
                      page.ticketCode + u'/' + page.ticketTitle,
                      page.client + u'/' + page.suppliers.join(u','),
                      page.status + u' ' + page.totalReceived + u'/' + page.totalOrdered,
                      page.priority,
                      page.labelUrl + u' ' + page.expectedAmount,
                      page.canEdit ? QStringLiteral("E") : QString()};
    QStringList list;
    for (const ReceiptFact &f : page.facts)
        list << f.label + u'=' + f.value;
    // Pushed even when there are no facts, which leaves an empty slot. Review lines, items and cut
    // groups differ here.
    parts << list.join(u',');
    // The same list is reused for the documents; without the clear, the facts would show up again
    // in that part.
    list.clear();
    for (const ReceiptDocument &d : page.attachments)
        list << d.id + u':' + d.name + u'@' + d.createdAt;
    parts << list.join(u',');
    // An absent review and a review with blank lines must read differently, hence the fixed words
    // "no review" instead of an empty part.
    parts << (page.hasReview ? QStringLiteral("review[") + page.reviewLines.join(u';') + u']'
                             : QStringLiteral("no review"));
    // Adds one part per line and none for an empty list, so the number of parts varies with the
    // items.
    for (const ReceiptLine &l : page.items)
        parts << QStringLiteral("line %1 %2 %3:%4 %5/%6 %7 %8 '%9' #%10 %11")
                     .arg(l.id, l.name, l.destinationTitle, l.destinationLabel, l.received,
                          l.ordered, l.unit, l.etaRaw, l.statusLabel)
                     .arg(l.linkedStockItemId)
                     .arg(l.receivable ? QStringLiteral("R") : QStringLiteral("-"));
    // The cuts part is written even when there are no groups; with all texts empty it reads "cuts
    // []   (,,,)".
    const ReceiptCuts &c = page.cuts;
    parts << QStringLiteral("cuts %1 [%2] %3 %4 (%5)")
                 .arg(c.title, c.labelsText, c.hint, c.printLabel,
                      QStringList{c.caseCaption, c.cutCaption, c.sizeCaption, c.nextCaption}.join(
                          u','));
    for (const ReceiptCutGroup &g : c.groups) {
        QStringList params;
        // Parameters are printed in the order the page holds them, so the expected text also pins
        // that order: ticket_id comes before ids, which sorting by key would reverse.
        for (const auto &[key, value] : g.printParams)
            params << key + u'=' + value;
        QStringList lines;
        // Eight comma-separated slots per cut, the last joining quantity and unit. The sample
        // without a "next" gives "Bar,SS400,3x,50,,U,?,3pc", where the double comma is the missing
        // value.
        for (const ReceiptCut &l : g.lines)
            lines << QStringList{l.name,       l.product,
                                 l.cut,        l.size,
                                 l.next,       l.unsure ? QStringLiteral("U") : QString(),
                                 l.unsureText, l.qty + l.unit}
                         .join(u',');
        parts << QStringLiteral("group %1 [%2] t=%3 %4 {%5} {%6}")
                     .arg(g.caseCode, g.labelsText, g.ticketId, g.printKind, params.join(u','),
                          lines.join(u';'));
    }
    // Only the sizes are compared, so a wrong key or value inside scope or labels would not fail
    // here.
    parts << QStringLiteral("kept %1/%2").arg(page.scope.size()).arg(page.labels.size());
    return parts.join(u" | ");
}

} // namespace

/// The goods receipt's page type reads its answers: a full page, an empty one of the right
/// schema, members of another kind (they read as empty), and an answer of another schema,
/// which fails the load, without a widget.
class TstReceiptDetailPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Mixes good and odd members. The 3 among the suppliers and the "x" in the context are
        // dropped, while totals read the same from a number (1) or a string ("4"), giving 1/4.
        // Both items have can_receive and a pending value, yet the cancelled one shows "-" instead
        // of R. The review names just an overall status, so its other three lines come out as ":
        // ". A group without print_kind gets cut_labels, and "lines":"none" gives no cuts.
        QTest::newRow("a full page")
            << QByteArray(R"({"schema":"brisel-receipt-detail/1","title":"Receipt","code":"PO-12",
                "ticket_code":"T-12","ticket_title":"Press","client":"ACME",
                "suppliers":["Yamato",3,"Kansai"],"status":"Open",
                "totals":{"received":1,"ordered":"4"},"priority":"Urgent","label_url":"/l",
                "expected_amount":1200,"can_edit":true,"scope":{"ticket_id":12,"part_id":1},
                "labels":{"purchase_nohinsho_check_overall":"Overall",
                  "purchase_nohinsho_check_status_ok":"OK","confirm":"Confirm"},
                "context":[{"label":"Due","value":"2025-03-01"},"x"],
                "attachments":[{"id":7,"name":"slip.pdf","created_at":"2025-02-01"}],
                "review":{"overall_status":"ok"},
                "items":[{"id":"31","name":"Bolt","destination_title":"To","destination_label":
                  "Shelf","received":0,"ordered":4,"unit":"pc","eta_raw":"3/1",
                  "status_label":"Open","linked_stock_item_id":"5","can_receive":true,
                  "pending_value":4,"status":"open"},
                  {"id":32,"name":"Nut","can_receive":true,"pending_value":2,
                   "status":"cancelled"}],
                "cuts":{"title":"Cuts","labels_text":"2 labels","hint":"Check","print_label":
                  "Print","col":{"case":"Case","cut":"Cut","size":"Size","next":"Next"},
                  "groups":[{"case_code":"C-1","labels_text":"2","ticket_id":12,
                    "print_params":{"ticket_id":12,"ids":[1,2]},
                    "lines":[{"name":"Bar","product":"SS400","cut":"3x","size":"50",
                      "unsure":true,"unsure_text":"?","qty":3,"unit":"pc"}]},
                    {"print_kind":"cut_sheet","lines":"none"}]}})")
            << QStringLiteral(
                   "Receipt | PO-12 | T-12/Press | ACME/Yamato,Kansai | Open 1/4 | Urgent | /l "
                   "1200 | E | Due=2025-03-01 | 7:slip.pdf@2025-02-01 | review[Overall: OK;: ;: ;"
                   ": ] | line 31 Bolt To:Shelf 0/4 pc 3/1 'Open' #5 R | line 32 Nut : /  "
                   " '' #0 - | cuts Cuts [2 labels] Check Print (Case,Cut,Size,Next) | group C-1 "
                   "[2] t=12 cut_labels {ticket_id=12,ids=[1,2]} {Bar,SS400,3x,50,,U,?,3pc} | "
                   "group  [] t= cut_sheet {} {} | kept 2/3");
        // With only the schema given, every text is empty, the page is not editable and no list
        // has entries; nothing throws.
        QTest::newRow("an empty page of the schema")
            << QByteArray(R"({"schema":"brisel-receipt-detail/1"})")
            << QStringLiteral(" |  | / | / |  / |  |   |  |  |  | no review | cuts  []   "
                              "(,,,) | kept 0/0");
        // Expects exactly the string of the empty page, so a member of the wrong kind counts as
        // missing. Even can_edit as the string "true" leaves the page read-only, and a map where
        // groups or items should be a list yields no entries.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"schema":"brisel-receipt-detail/1","title":{"a":1},
                "suppliers":"Yamato","totals":[1],"can_edit":"true","scope":"x","labels":[],
                "context":{"label":"a"},"attachments":"none","review":"ok","items":{"id":1},
                "cuts":{"groups":{"lines":[]},"col":"Case"}})")
            << QStringLiteral(" |  | / | / |  / |  |   |  |  |  | no review | cuts  []   "
                              "(,,,) | kept 0/0");
    }
    void readsTheAnswer()
    {
        // QFETCH finds a column by its name and type, so both must match the addColumn calls in
        // the _data function.
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(ReceiptDetailPage::fromJson(answerOf(json))), expected);
    }

    /// An answer of another schema, or none, fails the load with the shared error text.
    void refusesAnotherSchema_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The title is valid and only the number after the slash differs, so the schema text alone
        // decides the refusal.
        QTest::newRow("another schema")
            << QByteArray(R"({"schema":"brisel-receipt-detail/2","title":"Receipt"})");
        QTest::newRow("no schema") << QByteArray(R"({"title":"Receipt"})");
        QTest::newRow("schema of another kind") << QByteArray(R"({"schema":1})");
        // Valid JSON whose top level is a list; it must end in the same error code as a wrong
        // schema.
        QTest::newRow("no JSON map") << QByteArray("[1]");
    }
    void refusesAnotherSchema()
    {
        QFETCH(QByteArray, json);
        try {
            (void)ReceiptDetailPage::fromJson(answerOf(json));
            // Reached only when fromJson returns normally; without it, an accepted answer would
            // let the test pass without checking anything.
            QFAIL("the answer was read");
        } catch (const KApiError &error) {
            // The status stays 200 because the fault lies in the body of the answer; the code is
            // what tells this error from others.
            QCOMPARE(error.status(), 200);
            QCOMPARE(error.code(), QStringLiteral("unsupported_schema"));
        }
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output is included after it, under a
// name that must follow the source file's name.
QTEST_MAIN(TstReceiptDetailPage)
#include "tst_receipt_detail_page.moc"
