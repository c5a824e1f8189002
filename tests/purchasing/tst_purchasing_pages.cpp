/*
 * Checks how the purchasing models read server answers, without a server. Fixture text goes
 * through answerOf into a model's fromJson, a describe overload flattens the result into one line,
 * and that line is compared with the expected one. A changed field, order or separator in a
 * describe overload therefore changes the expected text of the rows that use it. The rows cover
 * whole answers, empty ones and ones whose members have the wrong JSON type.
 */
#include "test_support.h"

#include "core/json_shape.h"
#include "screens/purchasing/model/my_purchases_page.h"
#include "screens/purchasing/model/purchases_page.h"
#include "screens/purchasing/model/quotations_page.h"

#include <QTest>

namespace {

/// The answer of a fixture written with single quotes for double ones.
kjson::Object answerOf(QByteArray json)
{
    // Every single quote is replaced, so a fixture text can't contain an apostrophe. Fixtures
    // already written with double quotes pass through unchanged.
    json.replace('\'', '"');
    const std::optional<kjson::Value> value = kjson::parse(json);
    // Text that doesn't parse, or whose top level is no object, becomes an empty object, so a
    // typing slip in a fixture shows up as the line of an empty answer and not as a parse error.
    return value && value->is_object() ? value->get_object() : kjson::Object();
}

// Writes one character per pair, the letter when it is on and a dash when it is off, so each flag
// keeps its position: Q on, O on and N off give "QO-".
QString flags(std::initializer_list<std::pair<bool, char>> marks)
{
    QString out;
    for (const auto &[on, mark] : marks)
        out += on ? QChar::fromLatin1(mark) : u'-';
    return out;
}

// Has to stand above the overload for the whole page, which calls it for the parts of each case.
QString describe(const QuotationPart &p)
{
    QStringList responses;
    // Dates such as 03/01 contain the separator themselves. That does no harm, because the line is
    // only compared and never split again.
    for (const QuotationResponse &r : p.recentResponses)
        responses << QStringList{r.supplier, r.price, r.unit, r.date, r.origin}.join(u'/');
    // Each arg call fills the lowest markers still open, so the calls must keep the marker order:
    // nine texts take %1 to %9, the number of quotes takes %10, and the due date and the responses
    // take %11 and %12.
    return QStringLiteral("part %1 %2 %3 @%4 %5 best=%6/%7/%8 price=%9 quotes=%10 due=%11 [%12]")
        .arg(p.name, p.qty, p.unit, p.supplier,
             flags({{p.quoteOnly, 'Q'}, {p.online, 'O'}, {p.noQuote, 'N'}}), p.bestQuote,
             p.bestQuoteSupplier, p.bestQuoteDate, p.price)
        .arg(p.quotes)
        .arg(p.due, responses.join(u','));
}

/// A quotations page in one line: title, subtitle, the two counts, the labels (sorted), the
/// statuses, the filters, then each case and its parts.
QString describe(const QuotationsPage &page)
{
    QStringList parts{page.title, page.subtitle,
                      QStringLiteral("%1/%2").arg(page.demands).arg(page.itemsCount)};
    QStringList list;
    for (auto it = page.labels.entries.cbegin(); it != page.labels.entries.cend(); ++it)
        list << it.key() + u'=' + it.value();
    // Sorting keeps the expected text independent of the order in which the container yields its
    // entries.
    list.sort();
    // A block without entries still adds an empty text, so the blocks after it keep their place
    // between the separators.
    parts << list.join(u',');
    list.clear();
    for (const QuotationStatus &s : page.statuses)
        list << QStringLiteral("%1=%2 %3 %4").arg(s.label).arg(s.count).arg(s.color, s.icon);
    parts << list.join(u',');
    list.clear();
    for (const QuotationFilter &f : page.filters)
        list << f.value + u'=' + f.label;
    parts << list.join(u',');
    for (const QuotationGroup &g : page.groups) {
        // The markers are again filled in ascending order: six texts, then single values up to
        // %12, then five texts for %13 to %17, and the numeric total last. The total appears both
        // as text and as number because the two differ when it is missing: the text is empty and
        // the number is 0, which gives "quoted=/(0)".
        parts << QStringLiteral("case %1 [%2] items=%3 st=%4/%5/%6 qo=%7%8 buy=%9 rfq=%10 due=%11 "
                                "ticket=%12 buy@%13%14 web=%15 quoted=%16/%17(%18)")
                     .arg(g.label, g.ticketTitle, g.items, g.statusLabel, g.statusIcon,
                          g.statusColor)
                     .arg(g.quoteOnlyCount)
                     .arg(g.quoteOnlyAll ? QStringLiteral("!") : QString())
                     .arg(g.buyable)
                     .arg(g.rfqPending)
                     .arg(g.due)
                     .arg(g.ticketId)
                     .arg(g.casePurchaseUrl, g.casePurchaseNative ? QStringLiteral("+") : QString(),
                          g.webUrl, g.quoted, g.quoteTotalText)
                     .arg(g.quoteTotal);
        // Parts follow their case at the same level, so a case without parts adds just its own
        // text.
        for (const QuotationPart &p : g.parts)
            parts << describe(p);
    }
    return parts.join(u" | ");
}

// Shows a missing number as ~, which keeps it apart from a real 0.
QString number(const std::optional<qint64> &n)
{
    return n ? QString::number(*n) : QStringLiteral("~");
}

/// A my-purchases page in one line: the flags (B badge required, T team), the labels
/// (sorted), the cases, people, stages, the pager, then each request.
QString describe(const MyPurchasesPage &page)
{
    QStringList parts{flags({{page.requiresBadge, 'B'}, {page.team, 'T'}})};
    QStringList list;
    for (auto it = page.labels.entries.cbegin(); it != page.labels.entries.cend(); ++it)
        list << it.key() + u'=' + it.value();
    list.sort();
    parts << list.join(u',');
    // Cases and people share one type, so one loop writes both. It goes over pointers, which
    // avoids copying the lists.
    for (const QList<MyPurchaseChoice> *choices : {&page.cases, &page.people}) {
        list.clear();
        for (const MyPurchaseChoice &c : *choices)
            list << number(c.id) + u'=' + c.label;
        parts << list.join(u',');
    }
    list.clear();
    for (const MyPurchaseStage &s : page.stages)
        list << s.key + u'=' + s.label + u'(' + number(s.count) + u')';
    parts << list.join(u',');
    // The page count is written as text and as number, with a plus when more pages follow: page 2
    // of 5 gives "2/5(5)+", and an answer without a pager gives "/(~)".
    parts << page.pageText + u'/' + page.pagesText + u'(' + number(page.pages) + u')' +
                 (page.hasMore ? QStringLiteral("+") : QString());
    // Twelve texts joined by eleven slashes, so one that reads as empty still holds its place. The
    // id is shown as number and as text, since an id that is no number leaves the first as ~.
    for (const MyPurchaseItem &i : page.items)
        parts << QStringList{number(i.id) + u'[' + i.idText + u']',
                             i.title,
                             i.quantity,
                             i.unit,
                             i.caseLabel,
                             i.supplier,
                             i.photo,
                             i.stageKey,
                             i.stageLabel,
                             i.stageColor,
                             i.receivedAt,
                             i.expectedAt}
                     .join(u'/');
    return parts.join(u" | ");
}

/// A request's detail in one line: its texts, then the withdrawals and the timeline steps.
QString describe(const MyPurchaseDetailPage &d)
{
    // Fourteen texts make thirteen slashes, which is all that remains of this block for an empty
    // request.
    QStringList parts{QStringList{d.title, d.stageLabel, d.stageColor, d.quantity, d.unit,
                                  d.caseLabel, d.supplier, d.createdAt, d.expectedAt, d.receivedAt,
                                  d.decidedBy, d.reason, d.where, d.notes}
                          .join(u'/')};
    QStringList list;
    for (const MyPurchaseWithdrawal &w : d.withdrawals)
        list << w.quantity + u' ' + w.unit + u'@' + w.lastAt;
    parts << list.join(u',');
    list.clear();
    for (const MyPurchaseStep &t : d.timeline)
        list << QStringList{t.label, t.at, t.by, t.note}.join(u'/');
    parts << list.join(u',');
    return parts.join(u" | ");
}

/// A purchases board page in one line: title, kana, subtitle, A when approvals are offered,
/// the receive route, the web address, both tab lists, my total, page of pages, then the three
/// blocks kept as sent (their sizes and the labels' JSON).
QString describe(const PurchasesPage &page)
{
    QStringList parts{
        page.title,        page.kana,
        page.subtitle,     page.canApprove ? QStringLiteral("A") : QStringLiteral("-"),
        page.receiveRoute, page.webUrl};
    for (const QList<PurchasesTab> *tabs : {&page.tabs, &page.myTabs}) {
        QStringList list;
        // The count is written twice, as the optional number and as the text to show. A tab sent
        // without a count gives "#~/0": the number stays unset while the text reads 0.
        for (const PurchasesTab &t : *tabs)
            list << QStringLiteral("%1=%2 %3 %4 #%5/%6")
                        .arg(t.key, t.label, t.icon, t.color,
                             t.count ? QString::number(*t.count) : QStringLiteral("~"),
                             t.countText);
        parts << list.join(u',');
    }
    // The labels are serialized back to JSON, which shows that they were kept as sent, while
    // groups and price sections are checked by size alone.
    parts << page.myTotal << QStringLiteral("%1/%2").arg(page.page).arg(page.totalPages)
          << QString::fromUtf8(kjson::serialize(page.labels))
          << QStringLiteral("groups=%1 sections=%2")
                 .arg(page.groups.size())
                 .arg(page.priceSections.size());
    return parts.join(u" | ");
}

/// A purchase of the board in one line: its texts, flags (O overdue, M price missing, A asap,
/// R rejected), numbers and items (texts, asset, part, flags E editable and L locked, the id as
/// sent and the history).
QString describe(const purchasing::PurchaseRecord &p)
{
    QStringList parts{p.ref,      p.stage,         p.stageIcon,  p.stageLabel,   p.source,
                      p.origin,   p.rejectedStage, p.ticketCode, p.ticketTitle,  p.requester,
                      p.supplier, p.total,         p.arrival,    p.nextApproval, p.itemsCount};
    // The number and the text of the overdue days are read separately: "x" gives 0 for the number
    // but keeps its text, as in "late=0(x)".
    parts << QStringLiteral("late=%1(%2)").arg(p.overdueDays).arg(p.overdueDaysText);
    // The letters have fixed positions, so overdue, asap and rejected without a missing price read
    // "O-AR".
    parts << QString(p.overdue ? u'O' : u'-') + (p.priceMissing ? u'M' : u'-') +
                 (p.asap ? u'A' : u'-') + (p.rejected ? u'R' : u'-');
    parts << QStringLiteral("t%1 s%2").arg(p.ticketId).arg(p.sentOrderPart);
    for (const purchasing::PurchaseItem &i : p.items) {
        QStringList history;
        for (const purchasing::PurchaseEditLine &l : i.history)
            history << QStringList{l.at, l.by, l.qtyFrom, l.qtyTo, l.priceFrom, l.priceTo, l.note}
                           .join(u',');
        // The id is serialized as JSON so that its type stays visible: a text id appears in quotes
        // and a missing one as null. An item without an asset classification shows ~, which
        // differs from a classification whose texts are empty and would show a lone plus.
        parts << QStringList{QString::fromUtf8(kjson::serialize(i.id)) + u'=' + i.idText,
                             i.name,
                             i.photo,
                             i.receivedQty + u'/' + i.qty,
                             i.unitPrice,
                             i.total,
                             i.hasAsset ? i.assetReason + u'+' + i.assetLabel : QStringLiteral("~"),
                             i.osNumber,
                             i.statusLabel,
                             i.arrival,
                             i.link,
                             i.unit,
                             i.editKind,
                             i.editQty + u'@' + i.editPrice,
                             QString::number(i.sentOrderPart) + (i.canEditReceived ? u'E' : u'-') +
                                 (i.qtyLocked ? u'L' : u'-'),
                             history.join(u';')}
                     .join(u'/');
    }
    return parts.join(u" | ");
}

} // namespace

// Qt Test pairs each slot ending in _data with the slot of the same name and runs that one once
// per row. A new test has to be a private slot to be found.
class TstPurchasingPages : public QObject {
    Q_OBJECT
private slots:
    void quotationsReadTheAnswer_data()
    {
        // The column names and types have to match the QFETCH lines of the test, otherwise the run
        // stops at the fetch.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Besides plain values, this row mixes in odd ones. The items count '12' is read as a
        // number, the ticket id '41.8' is cut to 41, the label with an empty text is dropped, and
        // the number 4 becomes a label text. The list of two buyable ids turns into the count 2.
        // The stray 1, 7 and 'x' inside the lists of statuses, parts and responses are skipped.
        QTest::newRow("whole")
            << QByteArray(
                   "{'title':'Cotações','subtitle':'Abertas','demands':3,'items_count':'12',"
                   "'labels':{'items':'itens','empty':'','qty':4},"
                   "'statuses':[{'label':'Aberto','count':2,'color':'#f00','icon':'fa-x'},1],"
                   "'filters':[{'value':'all','label':'Todos'}],"
                   "'groups':[{'label':'C-1','ticket_title':'Prensa','items':5,"
                   "'status_label':'Pendente','status_icon':'fa-clock','status_color':'#0a0',"
                   "'quote_only_count':1.5,'quote_only_all':true,'buyable_ids':[1,2],"
                   "'rfq_pending':'2','due':'03/10','ticket_id':'41.8','case_purchase_url':"
                   "'https://e/p','case_purchase_native':true,'web_url':'https://e/q',"
                   "'quote_total':4,'quoted':1,'parts':[{'name':'Placa','qty':2,'unit':'pcs',"
                   "'supplier':'Yamato','quote_only':true,'best_quote':'¥100',"
                   "'best_quote_supplier':'Y','best_quote_date':'03/01','price':'¥90',"
                   "'quotes':3,'online':true,'no_quote':false,'due':'03/09',"
                   "'recent_responses':[{'supplier':'Y','price':'¥100','unit':'pcs','date':"
                   "'03/01','origin':'mail'},'x']},7]}]}")
            << QStringLiteral(
                   "Cotações | Abertas | 3/12 | items=itens,qty=4 | Aberto=2 #f00 fa-x | "
                   "all=Todos | case C-1 [Prensa] items=5 st=Pendente/fa-clock/#0a0 qo=1.5! "
                   "buy=2 rfq=2 due=03/10 ticket=41 buy@https://e/p+ web=https://e/q "
                   "quoted=1/4(4) | part Placa 2 pcs @Yamato QO- best=¥100/Y/03/01 price=¥90 "
                   "quotes=3 due=03/09 [Y/¥100/pcs/03/01/mail]");
        // Six blocks, of which only the counts have something to show: 0/0.
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" |  | 0/0 |  |  | ");
        // The group is a map, so it survives as a case although its members are unusable: a map of
        // ids counts 0, a map of parts gives none, the number 1 isn't accepted for true, and the
        // ticket id 'x' reads as 0.
        QTest::newRow("broken: members of another kind read as empty")
            << QByteArray("{'title':['x'],'demands':'many','labels':['a'],'statuses':{'a':1},"
                          "'filters':'all','groups':[{'buyable_ids':{'a':1},'parts':{'name':"
                          "'x'},'quote_only_all':1,'ticket_id':'x'}]}")
            << QStringLiteral(" |  | 0/0 |  |  |  | case  [] items= st=// qo=0 buy=0 rfq=0 due= "
                              "ticket=0 buy@ web= quoted=/(0)");
    }
    void quotationsReadTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // The parameter row is parsed afresh here, so no state passes from one row to the next.
        QCOMPARE(describe(QuotationsPage::fromJson(answerOf(json))), expected);
    }

    void myPurchasesReadTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The case with the id 'x' is kept with its label and no number, while the person's id '7'
        // is read as 7. Spaces around the case label and the supplier are trimmed, the empty label
        // is dropped, and the item 'x' is skipped. The second stage has neither label nor count
        // and gives "a=(~)". The team flag comes from inside the capabilities.
        QTest::newRow("whole")
            << QByteArray("{'labels':{'title':'Minhas compras','x':''},'requires_badge':true,"
                          "'capabilities':{'team':true},'cases':[{'id':12,'label':'OS 12'},"
                          "{'id':'x','label':'?'}],'people':[{'id':'7','label':'Ana'}],"
                          "'stages':[{'key':'arrived','label':'Chegou','count':3},{'key':'a'}],"
                          "'pagination':{'page':2,'pages':5,'has_more':true},"
                          "'items':[{'id':41,'title':'Parafuso','quantity':10,'unit':'pcs',"
                          "'case_label':' OS 12 ','supplier':' Yamato','photo':'/p.jpg',"
                          "'stage_key':'arrived','stage_label':'Chegou','stage_color':'#0a0',"
                          "'received_at':'2024-03-04','expected_at':''},'x']}")
            << QStringLiteral("BT | title=Minhas compras | 12=OS 12,~=? | 7=Ana | "
                              "arrived=Chegou(3),a=(~) | 2/5(5)+ | "
                              "41[41]/Parafuso/10/pcs/OS 12/Yamato//p.jpg/arrived/Chegou/#0a0/"
                              "2024-03-04/");
        // The number of pages stays unset here, unlike on the purchases board, where a missing one
        // reads as 1.
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("-- |  |  |  |  | /(~)");
        // An item whose id is a list is still an item, because the entry itself is a map; it
        // merely has no number and no texts. The team flag needs a map of capabilities, so a list
        // naming the team doesn't set it.
        QTest::newRow("broken: members of another kind read as empty")
            << QByteArray("{'labels':'x','capabilities':['team'],'requires_badge':1,"
                          "'cases':{'id':1},'stages':'all','pagination':[2],"
                          "'items':[{'id':[1],'title':{'a':1}}]}")
            << QStringLiteral("-- |  |  |  |  | /(~) | ~[]///////////");
    }
    void myPurchasesReadTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(MyPurchasesPage::fromJson(answerOf(json))), expected);
    }

    void myPurchaseDetailReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Dates, the time in '14:30' and the rgb colour come through as sent, without being
        // reformatted. The unit of a withdrawal is taken from consumption_unit_key. A step with
        // just a label keeps its place with three empty texts, and the withdrawal 'x' is skipped.
        QTest::newRow("whole")
            << QByteArray("{'item':{'title':'Parafuso','stage_label':'Chegou',"
                          "'stage_color':'rgb(0,160,0)','quantity':10,'unit':'pcs',"
                          "'case_label':'OS 12','supplier':'Yamato','created_at':'2024-03-01',"
                          "'expected_at':'2024-03-05 14:30','received_at':'2024-03-04',"
                          "'decided_by':'Ana','reason':'urgente','where':'A-1','notes':'ok',"
                          "'withdrawals':[{'quantity':2,'consumption_unit_key':'pcs',"
                          "'last_at':'2024-03-06'},'x'],"
                          "'timeline':[{'label':'Pedido','at':'2024-03-01','by':'Rui',"
                          "'note':''},{'label':'Chegou'}]}}")
            << QStringLiteral("Parafuso/Chegou/rgb(0,160,0)/10/pcs/OS 12/Yamato/2024-03-01/"
                              "2024-03-05 14:30/2024-03-04/Ana/urgente/A-1/ok | 2 pcs@2024-03-06 | "
                              "Pedido/2024-03-01/Rui/,Chegou///");
        // A missing item is accepted and reads as an empty request; an item that is present but no
        // map fails instead, as the rows of the failing test show.
        QTest::newRow("no item: an empty request")
            << QByteArray("{}") << QStringLiteral("///////////// |  | ");
        // Once the item is a map, wrong kinds inside it don't fail the load. They read as empty
        // texts and empty lists.
        QTest::newRow("broken inside: lists of another kind read as none")
            << QByteArray("{'item':{'title':['x'],'quantity':{'a':1},'withdrawals':{'a':1},"
                          "'timeline':'all'}}")
            << QStringLiteral("///////////// |  | ");
    }
    void myPurchaseDetailReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(MyPurchaseDetailPage::fromJson(answerOf(json))), expected);
    }
    // Covers the one case in which this reader throws instead of reading as empty: the item is
    // there but isn't a map.
    void myPurchaseDetailOfAnotherKindFailsTheLoad_data()
    {
        QTest::addColumn<QByteArray>("json");
        // An explicit null counts as present, so it fails, whereas an absent item doesn't.
        QTest::newRow("null") << QByteArray("{'item':null}");
        QTest::newRow("list") << QByteArray("{'item':[{'title':'x'}]}");
        QTest::newRow("text") << QByteArray("{'item':'Parafuso'}");
        QTest::newRow("number") << QByteArray("{'item':7}");
    }
    void myPurchaseDetailOfAnotherKindFailsTheLoad()
    {
        QFETCH(QByteArray, json);
        // Passes only if a KShapeError leaves fromJson; a normal return or an exception of an
        // unrelated type fails the row.
        QVERIFY_THROWS_EXCEPTION(KShapeError, MyPurchaseDetailPage::fromJson(answerOf(json)));
    }
    void purchaseRecordsRead_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Numbers sent as text and fractions are both accepted: '3' overdue days read as 3, the
        // order part 88.9 is cut to 88, and the item's '12' gives 12. The link loses its
        // surrounding spaces. In the history the empty old price leaves two commas in a row, and
        // the entries 'x' and 3 are skipped.
        QTest::newRow("whole")
            << QByteArray(
                   "{'ref':'PO-7','stage':'in_transit','stage_icon':'truck','stage_label':'Em "
                   "trânsito','source':'Web','origin':'Loja','rejected_stage':'','ticket_code':"
                   "'T-1','ticket_title':'Prensa','requester':'Ana','supplier':'Yamato','total':"
                   "'¥1,000','arrival':'12/04','next_approval':'Kenji','items_count':2,"
                   "'overdue_days':'3','overdue':true,'price_missing':false,'asap':true,"
                   "'rejected':true,'ticket_id':'41','sent_order_part':88.9,'items':[{'id':'p-7',"
                   "'name':'Placa','photo':'/p/1.png','received_qty':1,'qty':2,'unit_price':"
                   "'¥500','total':'¥1,000','asset_classification':{'reason':'Fixo','label':"
                   "'Ativo'},'os_number':'OS-9','status_label':'Parcial','arrival':'12/05',"
                   "'link':' https://shop.example/9 ','unit':'pcs','edit_kind':'asset',"
                   "'edit_qty':'1','edit_price':'500','sent_order_part':'12','can_edit_received':"
                   "true,'qty_locked':true,'edit_history':[{'at':'12/01','by':'Rui','qty_from':1,"
                   "'qty_to':2,'price_from':'','price_to':'500','note':'ok'},'x']},3]}")
            << QStringLiteral(
                   "PO-7 | in_transit | truck | Em trânsito | Web | Loja |  | T-1 | Prensa | Ana | "
                   "Yamato | ¥1,000 | 12/04 | Kenji | 2 | late=3(3) | O-AR | t41 s88 | "
                   "\"p-7\"=p-7/Placa//p/1.png/1/2/¥500/¥1,000/Fixo+Ativo/OS-9/Parcial/12/05/"
                   "https://shop.example/9/pcs/asset/1@500/12EL/12/01,Rui,1,2,,500,ok");
        // Flags only for the value true; an id that is missing posts null; members of another
        // kind read as empty; items that are no list read as none.
        QTest::newRow("loose")
            << QByteArray("{'ref':7,'overdue':1,'price_missing':'true','overdue_days':'x',"
                          "'items_count':'3','items':[{'asset_classification':'Fixo','link':['a'],"
                          "'can_edit_received':'true','edit_history':{'at':'1'}}]}")
            << QStringLiteral("7 |  |  |  |  |  |  |  |  |  |  |  |  |  | 3 | late=0(x) | ---- | "
                              "t0 s0 | null=///////~///////@/0--/");
        // A map in place of the item list isn't taken for a single item, and a list as ticket id
        // reads as 0. The missing items count stays an empty text.
        QTest::newRow("items of another kind")
            << QByteArray("{'items':{'name':'x'},'ticket_id':[1]}")
            << QStringLiteral(
                   " |  |  |  |  |  |  |  |  |  |  |  |  |  |  | late=0() | ---- | t0 s0");
    }
    void purchaseRecordsRead()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(purchasing::PurchaseRecord::fromJson(answerOf(json))), expected);
    }

    void priceSectionsRead()
    {
        // Raw strings with real double quotes, which answerOf leaves as they are.
        const PurchasesPage page = PurchasesPage::fromJson(answerOf(
            R"({"price_sections":[{"key":"missing","label":"Sem preço","count":"4"},7,
                {"key":"priced","label":3,"count":2.9}],"labels":{"item":"item","n":2,"x":null},
                "groups":[{"ref":"A"},"B",{"ref":"C"}]})"));
        // The 7 between the two sections is skipped, so the section sent third is found at index
        // 1.
        QCOMPARE(page.priceSections.size(), 2);
        QCOMPARE(page.priceSections.at(0).key, QStringLiteral("missing"));
        QCOMPARE(page.priceSections.at(0).count, 4);
        QCOMPARE(page.priceSections.at(1).label, QStringLiteral("3"));
        // The fraction is cut, not rounded: 2.9 gives 2.
        QCOMPARE(page.priceSections.at(1).count, 2);
        QCOMPARE(page.texts.value("n"), QStringLiteral("2"));
        // value() returns an empty text for an absent key too, so this holds whether the null
        // label is stored as empty or left out.
        QCOMPARE(page.texts.value("x"), QString());
        QCOMPARE(page.text("item"), QStringLiteral("item"));
        // The purchases and the groups come from the same sent list. "B" is no map and is left out
        // of both, which moves C to index 1.
        QCOMPARE(page.purchases.size(), 2);
        QCOMPARE(page.purchases.at(1).ref, QStringLiteral("C"));
        QCOMPARE(page.groups.size(), 2);

        // Items keep their place in the sent list, entries that are no map counted.
        const purchasing::PurchaseRecord record = purchasing::PurchaseRecord::fromJson(
            answerOf(R"({"items":[1,{"name":"a"},"x",{"name":"b"}]})"));
        QCOMPARE(record.items.size(), 2);
        // Positions count from 0 in the sent list: the number 1 is at 0, "a" at 1, the text "x" at
        // 2 and "b" at 3. The index in the read list can therefore differ from the position.
        QCOMPARE(record.items.at(0).position, 1);
        QCOMPARE(record.items.at(1).position, 3);
        QCOMPARE(record.items.at(1).name, QStringLiteral("b"));
    }

    void purchasesReadTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The receive route isn't the sent address: ' /r ' reads as the route "receipts". A tab
        // count of '4.7' keeps its fraction, the page '2' is read as a number, and the group 'x'
        // isn't counted.
        QTest::newRow("whole")
            << QByteArray("{'title':'Compras','kana':'こうばい','subtitle':'s','can_approve':true,"
                          "'receipts_url':' /r ','web_url':'https://e/p',"
                          "'tabs':[{'key':'in_transit','label':'A caminho','icon':'fa-truck',"
                          "'color':'#00f','count':'4.7'},{'key':'x'}],'my_tabs':[{'key':'m',"
                          "'count':2}],'my_total':3,'page':'2','total_pages':5,"
                          "'labels':{'all':'Todas'},'groups':[{'id':1},'x',{'id':2}],"
                          "'price_sections':[{'key':'a'}]}")
            << QStringLiteral("Compras | こうばい | s | A | receipts | https://e/p | "
                              "in_transit=A caminho fa-truck #00f #4.7/4.7,x=   #~/0 | "
                              "m=   #2/2 | 3 | 2/5 | {\"all\":\"Todas\"} | "
                              "groups=2 sections=1");
        // Page and total pages fall back to 1 and my total to 0, so an empty answer still
        // describes a valid first page.
        QTest::newRow("empty answer")
            << QByteArray("{}")
            << QStringLiteral(" |  |  | - |  |  |  |  | 0 | 1/1 | {} | groups=0 sections=0");
        // A receipts address of blanks gives no route, and the unusable page numbers fall back to
        // 1. My total is null here and reads as an empty text, whereas the row above, where it is
        // absent, gives 0.
        QTest::newRow("broken: members of another kind read as empty")
            << QByteArray("{'can_approve':1,'receipts_url':'  ','tabs':{'key':'a'},"
                          "'my_total':null,'page':'x','total_pages':[3],'labels':['a'],"
                          "'groups':{'id':1},'price_sections':'a'}")
            << QStringLiteral(" |  |  | - |  |  |  |  |  | 1/1 | {} | groups=0 sections=0");
    }
    void purchasesReadTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(PurchasesPage::fromJson(answerOf(json))), expected);
    }

    void quotationCounts_data()
    {
        QTest::addColumn<double>("count");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << 3.0 << QStringLiteral("3");
        QTest::newRow("fraction cut") << 2.9 << QStringLiteral("2");
        // The fraction is cut towards zero: rounding down would give -2 for -1.5.
        QTest::newRow("negative fraction") << -1.5 << QStringLiteral("-1");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0");
    }
    void quotationCounts()
    {
        QFETCH(double, count);
        QFETCH(QString, shown);
        // The cut happens when the count is turned into text. The model itself keeps the fraction,
        // as "qo=1.5" in the quotations row shows.
        QCOMPARE(quotationCount(count), shown);
    }
};

// The class is declared in a source file, so the moc output has to be included below, after the
// class definition.
QTEST_MAIN(TstPurchasingPages)
#include "tst_purchasing_pages.moc"
