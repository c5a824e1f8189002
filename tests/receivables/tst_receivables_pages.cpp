/*
 * Checks how JSON answers become the ledger, finance, bulk OCR and form pages, and how search,
 * upload and save answers are read. A fixture goes through answerOf into a JSON object, then
 * through the fromJson of its type, and for a page an overload of describe flattens the result
 * into one line that is compared with the expected text. One comparison thus covers a whole page,
 * including the members that should have stayed empty. The cases pair a full answer with an empty
 * one, with members of the wrong kind and with odd numbers, and none of them may make a reader
 * fail. A change in a describe format changes the expected texts of its page.
 */
#include "test_support.h"

#include "screens/receivables/model/bulk_ocr_page.h"
#include "screens/receivables/model/finance_page.h"
#include "screens/receivables/model/receivable_form_page.h"
#include "screens/receivables/model/receivables_page.h"

#include <QTest>

namespace {

/// The answer of a fixture written with single quotes for double ones.
kjson::Object answerOf(QByteArray json)
{
    // Replaces every single quote, also inside a text, so a fixture cannot hold an apostrophe.
    json.replace('\'', '"');
    const std::optional<kjson::Value> value = kjson::parse(json);
    // Input that does not parse, or that is not an object, becomes an empty object. Cases for a
    // broken answer rely on it: "[" reaches the reader as {}.
    return value && value->is_object() ? value->get_object() : kjson::Object();
}

// Reads as route#id@url, then the arguments as JSON and the mark. An empty destination gives
// #0@{}, and the ledger case gives receivable_form#7@{"kind":"manual"}. In the cases below the
// mark ↗ follows the routes web and browser.
QString describe(const RvDestination &d)
{
    return QStringLiteral("%1#%2@%3%4%5")
        .arg(d.route)
        .arg(d.id)
        .arg(d.url, QString::fromUtf8(kjson::serialize(d.args)), d.mark());
}

// An empty mark still prints its two slashes, so a lost hint shows as Aberto//open.
QString describe(const RvMark &m)
{
    return m.label + u'/' + m.hint + u'/' + m.tone;
}

// Serialized as JSON to keep the kind of the value visible: the number 12 prints as 12, the text
// as "12", and an absent value as null.
QString sent(const kjson::Value &value)
{
    return QString::fromUtf8(kjson::serialize(value));
}

/// A ledger or detail page in one line: title, kana, subtitle, today, the labels (sorted), the
/// rights (sorted), the hero actions, the key figures, the filters (sorted by name), each row,
/// then the detail's members.
QString describe(const ReceivablesPage &page)
{
    QStringList parts{page.title, page.kana, page.subtitle, page.today};
    QStringList list;
    // Labels, rights and filter names are sorted so that the text does not depend on the iteration
    // order of their containers. Actions, figures, rows and the options inside a filter stay as
    // read, because their order is part of what is checked.
    for (auto it = page.labels.entries.cbegin(); it != page.labels.entries.cend(); ++it)
        list << it.key() + u'=' + it.value();
    list.sort();
    parts << list.join(u',');
    list = page.permissions.values();
    list.sort();
    parts << list.join(u',');
    list.clear();
    // The exclamation mark stands for a download: the second ledger action prints as x:Web:pdf!,
    // the first, with neither op nor download, as fas fa-plus:Novo: and nothing more before its
    // destination.
    for (const RvHeroAction &a : page.heroActions)
        list << QStringLiteral("%1:%2:%3%4>%5")
                    .arg(a.icon, a.label, a.op, a.download ? QStringLiteral("!") : QString(),
                         describe(a.destination));
    parts << list.join(u',');
    list.clear();
    for (const RvKpi &k : page.kpis)
        list << k.label + u'=' + k.value + u'~' + k.tone;
    parts << list.join(u',');
    list.clear();
    // A filter name is printed even when its list is empty, as in source[], so a filter that was
    // read as empty differs from one that was never there.
    for (auto it = page.filters.cbegin(); it != page.filters.cend(); ++it) {
        QStringList options;
        for (const RvOption &o : it.value())
            options << o.value + u'=' + o.label;
        list << it.key() + u'[' + options.join(u',') + u']';
    }
    list.sort();
    parts << list.join(u',');
    // Each arg call fills the lowest placeholders still open, so the calls must follow the
    // numbering: eight texts, the id as %9, nine texts up to %18, four more up to %22, the balance
    // as %23, then the last five. Later calls also scan text already inserted, so a fixture text
    // must not contain a percent sign followed by a digit. The flags print as Ss- for a row that
    // is selectable and can be settled but not edited.
    for (const RvRow &r : page.rows)
        parts << QStringLiteral(
                     "row %1 %2/%3/%4 [%5] %6%7%8 #%9 %10 ai=%11 %12 %13 %14 %15 due=%16/%17/"
                     "%18 st=%19 wf=%20 %21 %22 bal=%23 ticket=%24 detail=%25 edit=%26 "
                     "sent=%27,%28")
                     .arg(r.key, r.kind, r.statusGroup, r.source, r.search,
                          r.selectable ? QStringLiteral("S") : QStringLiteral("-"),
                          r.canSettle ? QStringLiteral("s") : QStringLiteral("-"),
                          r.canEdit ? QStringLiteral("e") : QStringLiteral("-"))
                     .arg(r.id)
                     .arg(r.title, r.aiType, r.issueDate, r.category, r.client, r.sourceLabel,
                          r.dueDate, r.dueHint, r.dueTone)
                     .arg(describe(r.status), describe(r.workflow), r.total, r.balanceLabel)
                     .arg(r.balance)
                     .arg(r.hasTicket
                              ? r.ticketLabel + u'/' + r.ticketHint + u'>' + describe(r.ticket)
                              : QStringLiteral("~"),
                          describe(r.detail), describe(r.edit), sent(r.idSent), sent(r.kindSent));
    // From here on the parts carry names, because in a ledger they are all empty and could not be
    // told apart by position.
    parts << QStringLiteral("status=") + describe(page.status)
          << QStringLiteral("workflow=") + describe(page.workflow);
    list.clear();
    for (const RvField &f : page.fields)
        list << f.first + u'=' + f.second;
    parts << QStringLiteral("fields=") + list.join(u',');
    list.clear();
    for (const RvField &f : page.capture)
        list << f.first + u'=' + f.second;
    parts << QStringLiteral("capture=") + list.join(u',');
    parts << QStringLiteral("notes=") + page.notes
          << QStringLiteral("refs=") + page.linkedRefs.join(u',');
    list.clear();
    // Prints the id twice, as text and as the JSON value to send back: 5 and sent=5 for the first
    // file, an empty text and sent=null for one without an id.
    for (const RvAttachment &a : page.attachments)
        list << QStringLiteral("%1:%2(%3)%4 sent=%5")
                    .arg(a.id, a.name, a.meta.join(u'|'),
                         a.preview ? QStringLiteral("P") : QString(), sent(a.idSent));
    parts << QStringLiteral("files=") + list.join(u',');
    list.clear();
    for (const RvHistoryEntry &h : page.history)
        list << h.label + u'/' + h.amount + u'/' + h.date + u'/' + h.notes;
    parts << QStringLiteral("history=") + list.join(u',');
    list.clear();
    for (const RvItem &i : page.items)
        list << i.name + u'/' + i.code + u'/' + i.quantity + u'/' + i.unitPrice + u'/' + i.total;
    parts << QStringLiteral("items=") + list.join(u',');
    return parts.join(u" | ");
}

/// A finance page in one line: the three figures (amount×count), the approvals waiting, the
/// web address, then each payment due.
QString describe(const FinancePage &page)
{
    QStringList parts;
    // The order of this list fixes the order of the output. arg writes a double with six
    // significant digits, so 1200.5 comes out whole while a longer amount would be rounded in the
    // text; fixture amounts have to stay short.
    for (const FinanceFigure &f : {page.overdue, page.next7, page.next30})
        parts << QStringLiteral("%1x%2").arg(f.amount).arg(f.count);
    parts << QString::number(page.approvalsPending) << page.webUrl;
    for (const FinanceUpcoming &u : page.upcoming)
        parts << QStringLiteral("%1 %2 %3 %4").arg(u.dueDate, u.counterpart, u.title).arg(u.amount);
    return parts.join(u" | ");
}

/// A bulk OCR page in one line: title, the labels (sorted), back route and address, the cost
/// classifications, then each entry type's categories (sorted by type) as id(number)=label.
QString describe(const BulkOcrPage &page)
{
    QStringList parts{page.title};
    QStringList list;
    // Sorted afterwards for the same reason as in the ledger page: the order of the entries is not
    // part of the check.
    for (auto it = page.labels.entries.cbegin(); it != page.labels.entries.cend(); ++it)
        list << it.key() + u'=' + it.value();
    list.sort();
    parts << list.join(u',') << page.backRoute + u'@' + page.backUrl;
    list.clear();
    // Kept in the order read, unlike the labels, so a reordering by the reader would fail the
    // comparison.
    for (const auto &[code, label] : page.costClassifications)
        list << code + u'=' + label;
    parts << list.join(u',');
    list.clear();
    for (auto it = page.categories.cbegin(); it != page.categories.cend(); ++it) {
        QStringList entries;
        // Shows the id as text and its whole number side by side, since the two can differ: x1(0)
        // is an id that is no number.
        for (const BulkOcrCategory &c : it.value())
            entries << QStringLiteral("%1(%2)=%3").arg(c.id).arg(c.number).arg(c.label);
        list << it.key() + u'[' + entries.join(u',') + u']';
    }
    list.sort();
    parts << list.join(u',');
    return parts.join(u" | ");
}

// Calls itself for the children and puts them in braces, so nesting stays visible: category 2 with
// the child 21 reads 2//=Serv~{21//=Sub~}. An option without children gets no braces.
QString describe(const RfOption &o)
{
    QStringList children;
    for (const RfOption &c : o.children)
        children << describe(c);
    return QStringLiteral("%1/%2/%3=%4~%5").arg(o.id, o.code, o.value, o.label, o.tone) +
           (children.isEmpty() ? QString() : u'{' + children.join(u',') + u'}');
}

/// A form page in one line: mode, texts, the labels (sorted), values, references, fields,
/// hero, entry types, capture, guide, recent, then the options (sorted by list), the two
/// record lists by their labels, the notes (sorted), the bank count and register.
QString describe(const ReceivableFormPage &page)
{
    QStringList parts{page.mode,        page.title,   page.kana,      page.hint,
                      page.submitLabel, page.warning, page.draftToken};
    QStringList list;
    for (auto it = page.labels.entries.cbegin(); it != page.labels.entries.cend(); ++it)
        list << it.key() + u'=' + it.value();
    list.sort();
    parts << list.join(u',');
    list.clear();
    // Not sorted: the values are expected in the order of the answer, total_amount before notes
    // before client_id.
    for (const auto &[key, value] : page.values)
        list << key + u'=' + value;
    parts << list.join(u',') << page.linkedRefs.join(u',');
    list.clear();
    // An asterisk marks a required field and a plus a full one. The minimum has three outcomes:
    // none at all, a text with its number as min=0.5(0.5), or a text without a number as min=2(~).
    for (const RfField &f : page.fields) {
        QStringList options;
        for (const auto &[value, label] : f.options)
            options << value + u'=' + label;
        list << QStringLiteral("%1:%2:%3%4%5[%6]%7")
                    .arg(f.name, f.type, f.label, f.required ? QStringLiteral("*") : QString(),
                         f.full ? QStringLiteral("+") : QString(), options.join(u'|'),
                         f.hasMin ? QStringLiteral(" min=") + f.minText +
                                        (f.minimum ? QStringLiteral("(%1)").arg(*f.minimum)
                                                   : QStringLiteral("(~)"))
                                  : QString());
    }
    parts << list.join(u',');
    list.clear();
    // A leading < marks the back action. It was sent without a destination, so the empty one is
    // printed after it as #0@{}.
    for (const RfHeroAction &a : page.heroActions)
        list << (a.back ? QStringLiteral("<") : QString()) + a.label + u':' + a.icon + u'>' +
                    describe(a.destination);
    parts << list.join(u',');
    list.clear();
    for (const RfEntryType &e : page.entryTypes)
        list << e.value + u'=' + e.label + u'>' + describe(e.destination);
    parts << list.join(u',');
    // Five parts are joined even when all are empty, which is why a page without a capture shows
    // ////#0@{} and not a blank.
    parts << QStringList{page.captureTitle, page.captureHint, page.captureAction,
                         page.captureActionHint, describe(page.captureDestination)}
                 .join(u'/');
    list.clear();
    for (const RfGuideLine &g : page.guide)
        list << g.tone + u'/' + g.title + u'/' + g.body;
    parts << list.join(u',');
    list.clear();
    for (const RfRecent &r : page.recent)
        list << QStringList{r.number, r.counterpart, r.department, r.category,
                            r.tone,   r.statusLabel, r.amount}
                    .join(u'/');
    parts << list.join(u',');
    list.clear();
    // Lists are sorted by name, while the options of each keep their order and are described with
    // their children.
    for (auto it = page.options.cbegin(); it != page.options.cend(); ++it) {
        QStringList options;
        for (const RfOption &o : it.value())
            options << describe(o);
        list << it.key() + u'[' + options.join(u',') + u']';
    }
    list.sort();
    parts << list.join(u',');
    list.clear();
    // Clients and billing places are read twice, once as plain options in the lists above and once
    // as records here; both readings have to agree on the label.
    for (const RfRecord &c : page.clients)
        list << c.label;
    parts << list.join(u',');
    list.clear();
    for (const RfRecord &b : page.billingPlaces)
        list << b.label;
    parts << list.join(u',');
    list.clear();
    for (auto it = page.paymentMethodNotes.cbegin(); it != page.paymentMethodNotes.cend(); ++it)
        list << it.key() + u'=' + it.value();
    list.sort();
    // The bank count is a text and is printed as sent, such as "2 contas". The register is a
    // destination, so the last part is never blank: without one it reads #0@{}.
    parts << list.join(u',') << page.companyBankCount << describe(page.companyBankRegister);
    return parts.join(u" | ");
}

const QString kEmptyRow = QStringLiteral(
    "row  // [] --- #0  ai=     due=// st=// wf=//   bal=0 ticket=~ detail=#0@{} edit=#0@{} "
    "sent=null,null");
// The tail of each line for an answer without detail members. A ledger case ends with it, so a
// reader that filled one of these from ledger data would fail there.
const QString kEmptyDetail = QStringLiteral("status=// | workflow=// | fields= | capture= | "
                                            "notes= | refs= | files= | history= | items=");

} // namespace

// The reading slots are driven by a _data slot of the same name, which QTest calls first and whose
// rows it then runs one by one. The slots without one build their answers in place.
class TstReceivablesPages : public QObject {
    Q_OBJECT
private slots:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Mixes good members with ones to drop. The empty label all disappears while the number 3
        // is kept as text. Of the rights only the two sent as true stay, not 1 or "true". The
        // figure 3 and the row 'raw' are no maps and are skipped, and source, a text instead of a
        // list, becomes source[]. The search text comes out in lower case, which is what lets a
        // search ignore case.
        QTest::newRow("ledger")
            << QByteArray(
                   "{'title':'Contas','kana':'ukeire','subtitle':'Abril','today':'2025-04-02',"
                   "'labels':{'status':'Estado','all':'','n':3},"
                   "'permissions':{'settle':true,'reset':1,'upload':'true','delete':true},"
                   "'hero_actions':[{'icon':'fas fa-plus','label':'Novo','destination':"
                   "{'route':'receivable_form','id':'7','args':{'kind':'manual'}}},"
                   "{'icon':'x','label':'Web','op':'pdf','download':true,'destination':"
                   "{'route':'web','url':'https://e/x'}}],"
                   "'kpis':[{'label':'Aberto','value':'¥1,000','tone':'warning'},3],"
                   "'filters':{'status':[{'label':'Todos','value':'all'},{'label':'Pago',"
                   "'value':'paid'}],'kind':[{'value':2}],'source':'all'},"
                   "'rows':[{'key':'r-1','kind':'receivable','status_group':'open','source':"
                   "'manual','search':'ACME Inv','can_settle':true,'id':12,'title':'INV-1',"
                   "'ai_type':'rv','issue_date':'2025-04-01','category':'Serv','client':'ACME',"
                   "'source_label':'Manual','due_date':'04-30','due_hint':'em 28 dias',"
                   "'due_class':'warn','status':{'label':'Aberto','class':'open'},"
                   "'workflow':{'label':'Fatura','hint':'h','class':'blue'},'total':'¥1,000',"
                   "'balance_label':'Saldo','balance':'250.5','ticket':{'label':'T-9','hint':"
                   "'tk','destination':{'route':'ticket','id':9}},'detail':{'route':"
                   "'receivable_detail','id':12},'edit':{'route':'browser','url':'u'}},"
                   "'raw']}")
            << QStringLiteral(
                   "Contas | ukeire | Abril | 2025-04-02 | n=3,status=Estado | delete,settle | "
                   "fas fa-plus:Novo:>receivable_form#7@{\"kind\":\"manual\"},"
                   "x:Web:pdf!>web#0@https://e/x{} ↗ | Aberto=¥1,000~warning | "
                   "kind[2=],source[],status[all=Todos,paid=Pago] | "
                   "row r-1 receivable/open/manual [acme inv] Ss- #12 INV-1 ai=rv 2025-04-01 "
                   "Serv ACME Manual due=04-30/em 28 dias/warn st=Aberto//open wf=Fatura/h/blue "
                   "¥1,000 Saldo bal=250.5 ticket=T-9/tk>ticket#9@{} "
                   "detail=receivable_detail#12@{} edit=browser#0@u{} ↗ sent=12,\"receivable\" "
                   "| ") +
                   kEmptyDetail;
        // The file's meta line joins type, date, mime and size but leaves out the blank date,
        // giving three parts. In linked_refs the number 7 turns into text, while null and the map
        // stay as blank entries, hence PO-1,7,, with its two trailing commas. A capture value of
        // null keeps its label. The row has only can_edit and is still selectable, printed as S-e.
        QTest::newRow("detail")
            << QByteArray(
                   "{'title':'INV-1','status':{'label':'Pago','class':'paid'},'workflow':"
                   "{'label':'Recibo','hint':'feito','class':'green'},"
                   "'fields':[{'label':'Cliente','value':'ACME'},{'label':'Valor','value':1000},"
                   "'x'],'capture':[{'label':'OCR','value':null}],'notes':'Nota\\nduas',"
                   "'linked_refs':['PO-1',7,null,{'a':1}],"
                   "'attachments':[{'id':5,'name':'a.pdf','type':'Fatura','date':'','mime':"
                   "'application/pdf','size':'12 KB','preview':true},{'name':'b.png'}],"
                   "'history':[{'label':'Baixa','amount':'¥500','date':'2025-04-03','notes':"
                   "'parcial'},[]],'items':[{'name':'Peça','code':'P-1','quantity':2,"
                   "'unit_price':'¥250','total':'¥500'}],'rows':[{'key':'k','can_edit':true}]}")
            << QStringLiteral("INV-1 |  |  |  |  |  |  |  |  | ") +
                   QStringLiteral("row k // [] S-e #0  ai=     due=// st=// wf=//   bal=0 "
                                  "ticket=~ detail=#0@{} edit=#0@{} sent=null,null | ") +
                   QStringLiteral(
                       "status=Pago//paid | workflow=Recibo/feito/green | "
                       "fields=Cliente=ACME,Valor=1000 | capture=OCR= | notes=Nota\nduas | "
                       "refs=PO-1,7,, | files=5:a.pdf(Fatura|application/pdf|12 KB)P sent=5,"
                       ":b.png() sent=null | history=Baixa/¥500/2025-04-03/parcial | "
                       "items=Peça/P-1/2/¥250/¥500");
        // Nine parts come before the detail, from the title to the filters, so the prefix holds
        // nine separators; without rows nothing stands between them and the detail.
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral(" |  |  |  |  |  |  |  |  | ") + kEmptyDetail;
        // Lists arrive as maps, maps as lists, and marks as a text or a number. A single map in
        // place of rows is not taken as one row.
        QTest::newRow("broken: members of another kind read as empty")
            << QByteArray("{'title':['x'],'labels':['a'],'permissions':['settle'],"
                          "'hero_actions':{'icon':'x'},'kpis':'many','filters':[['all']],"
                          "'rows':{'key':'r'},'status':'paid','workflow':3,'fields':{},"
                          "'capture':'x','linked_refs':'PO-1','attachments':{'id':1},"
                          "'history':null,'items':true}")
            << QStringLiteral(" |  |  |  |  |  |  |  |  | ") + kEmptyDetail;
        // An id that is no number reads 0, yet the value to send back stays as it came: "12abc",
        // and " 7 " with its blanks although it reads as 7. The balance 1e400 is beyond a double
        // and gives 0. Neither "true" nor 1 grants a right, so the flags are ---. An empty ticket
        // map counts as no ticket, and the text 9.7 is cut to 9. Lower-casing reaches À, and the
        // leading tab is kept.
        QTest::newRow("hostile numbers and texts")
            << QByteArray("{'rows':[{'id':'12abc','balance':'1e400','can_settle':'true',"
                          "'can_edit':1,'kind':5,'search':'\\tÀB'},"
                          "{'id':' 7 ','balance':-3,'ticket':{},'detail':{'id':'9.7'}}]}")
            << QStringLiteral(" |  |  |  |  |  |  |  |  | ") +
                   QStringLiteral("row  5// [\tàb] --- #0  ai=     due=// st=// wf=//   "
                                  "bal=0 ticket=~ detail=#0@{} edit=#0@{} sent=\"12abc\",5 | ") +
                   QStringLiteral("row  // [] --- #7  ai=     due=// st=// wf=//   bal=-3 "
                                  "ticket=~ detail=#9@{} edit=#0@{} sent=\" 7 \",null | ") +
                   kEmptyDetail;
    }
    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(ReceivablesPage::fromJson(answerOf(json))), expected);
    }

    // An id too large for a whole number becomes 0, the value of no id, instead of some other
    // record's number. The text 9e18 is refused too, although it is below the largest 64-bit
    // integer, so the limit is tighter than the type. 4503599627370496 is 2 to the 52nd, which a
    // double holds exactly, and it must pass unchanged.
    void idsBeyondAWholeNumberReadAsNone()
    {
        const ReceivablesPage page = ReceivablesPage::fromJson(
            answerOf("{'rows':[{'id':1e300,'detail':{'id':-1e300},'ticket':{'id':'9e18'}},"
                     "{'id':4503599627370496,'detail':{'id':-12.9}}]}"));
        QCOMPARE(page.rows.size(), 2);
        QCOMPARE(page.rows.at(0).id, 0);
        QCOMPARE(page.rows.at(0).detail.id, 0);
        QCOMPARE(page.rows.at(0).ticket.id, 0);
        QCOMPARE(page.rows.at(1).id, Q_INT64_C(4503599627370496));
        // The fraction is cut towards zero: -12.9 gives -12, not -13.
        QCOMPARE(page.rows.at(1).detail.id, -12);
    }

    void financeReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The due date is passed on as sent, time included, and the entry 'x' is skipped because
        // it is no map.
        QTest::newRow("whole")
            << QByteArray("{'overdue':{'amount':1200.5,'count':2},'next_7':{'amount':300,"
                          "'count':1},'next_30':{'amount':0,'count':0},"
                          "'purchase_approvals_pending':3,'web_url':'https://e/fin',"
                          "'upcoming':[{'due_date':'2024-05-31 10:00','counterpart':'ACME',"
                          "'title':'Aluguel','amount':5000},'x']}")
            << QStringLiteral("1200.5x2 | 300x1 | 0x0 | 3 | https://e/fin | "
                              "2024-05-31 10:00 ACME Aluguel 5000");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("0x0 | 0x0 | 0x0 | 0 | ");
        // The approvals sent as the text '3' count as 0, whereas the address sent as the number 7
        // becomes the text 7: text members accept numbers, but these counts do not accept texts.
        QTest::newRow("broken: figures and list of another kind")
            << QByteArray("{'overdue':[1,2],'next_7':'many','next_30':null,"
                          "'purchase_approvals_pending':'3','upcoming':{'amount':1},"
                          "'web_url':7}")
            << QStringLiteral("0x0 | 0x0 | 0x0 | 0 | 7");
        // Stricter than the ledger, where a balance sent as the text 250.5 is read: here the
        // amount '1200' gives 0. Counts are cut towards zero, 4.9 to 4 and -2.5 to -2. The
        // approvals of 1e300 are held at 9000000000000000000, not set to 0 as the ledger does with
        // its ids. The three blanks before the final 0 surround the empty counterpart and title.
        QTest::newRow("hostile numbers: texts, fractions, flags")
            << QByteArray("{'overdue':{'amount':'1200','count':4.9},'next_7':{'amount':true,"
                          "'count':-2.5},'purchase_approvals_pending':1e300,"
                          "'upcoming':[{'amount':'12','due_date':20240531}]}")
            << QStringLiteral("0x4 | 0x-2 | 0x0 | 9000000000000000000 |  | 20240531   0");
    }
    void financeReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(FinancePage::fromJson(answerOf(json))), expected);
    }

    void financeCountsAndAmounts()
    {
        // Wraps one figure as the overdue member of an otherwise empty answer, so each check below
        // names only the value that matters to it.
        const auto overdue = [](const char *figure) {
            return FinancePage::fromJson(answerOf(QByteArray("{'overdue':") + figure + '}'))
                .overdue;
        };
        QCOMPARE(overdue("{'count':4.9}").count, 4);
        QCOMPARE(overdue("{'count':'5'}").count, 0);
        QCOMPARE(overdue("{'count':true}").count, 0);
        QCOMPARE(overdue("{}").count, 0);
        // Converting a double beyond the integer's range is undefined in C++, so the reader has to
        // bound it first. Only the sign is checked here: a huge count must not turn into zero or a
        // negative one.
        QVERIFY(overdue("{'count':1e300}").count > 0);
        QCOMPARE(overdue("{'amount':'5'}").amount, 0.0);
    }

    void bulkOcrReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The classification with only a code keeps a blank label, 2=, whereas the page label x
        // with an empty text is dropped. The ids 3 and '7' give the same kind of result, text and
        // number alike; x1 keeps its text and has the number 0.
        QTest::newRow("whole")
            << QByteArray("{'title':'Finanças','labels':{'back':'Voltar','x':''},"
                          "'back':{'route':'receivables','url':'https://e/r'},"
                          "'cost_classifications':[{'code':'A','label':'Fixo'},{'code':2}],"
                          "'categories':{'payable':[{'id':3,'label':'Aluguel'},{'id':'7',"
                          "'label':'↳ Luz'}],'receivable':[{'id':'x1','label':'Serviço'}]}}")
            << QStringLiteral("Finanças | back=Voltar | receivables@https://e/r | A=Fixo,2= | "
                              "payable[3(3)=Aluguel,7(7)=↳ Luz],receivable[x1(0)=Serviço]");
        // The lone @ stands between the empty back route and the empty address.
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" |  | @ |  | ");
        // Both entry types survive with no categories: the name is kept even if its value is a
        // map, or a list whose entries are no maps. back as a list gives neither route nor
        // address.
        QTest::newRow("broken: members of another kind read as empty")
            << QByteArray("{'title':{'t':1},'labels':'Voltar','back':['receivables'],"
                          "'cost_classifications':{'code':'A'},"
                          "'categories':{'payable':{'id':3},'receivable':[1,'x']}}")
            << QStringLiteral(" |  | @ |  | payable[],receivable[]");
        // The text of an id is never altered, only its number is worked out: ' 12 ' gives 12, 4.9
        // is cut to 4, '1e3' is 1000, and true becomes the text "true" with the number 0. The
        // label 3 is read as text.
        QTest::newRow("hostile ids")
            << QByteArray("{'categories':{'payable':[{'id':' 12 ','label':3},{'id':4.9},"
                          "{'id':'1e3'},{'id':true}]}}")
            << QStringLiteral(" |  | @ |  | payable[ 12 (12)=3,4.9(4)=,1e3(1000)=,true(0)=]");
    }
    void bulkOcrReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(BulkOcrPage::fromJson(answerOf(json))), expected);
    }

    void formReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The references are read more strictly than in the detail page: the blank and the number
        // 3 are dropped, leaving only OS #1201. A value of null stays as an empty text. The
        // minimum null counts as none, and '2' has a text but no number. Children are read one
        // level deep, so the entry with id 9 below 21 is left out, as is the child 'x'. The
        // members of options that are lists become option lists, while the notes, the bank count
        // and the register are read on their own.
        QTest::newRow("whole")
            << QByteArray(
                   "{'mode':'edit_imported','title':'Editar','kana':'へんしゅう','hint':'h',"
                   "'submit_label':'Salvar','warning':'w','draft_token':'t-1',"
                   "'labels':{'back':'Voltar','required':''},"
                   "'values':{'total_amount':1200,'notes':null,'client_id':'4'},"
                   "'linked_refs':['OS #1201','',3],"
                   "'fields':[{'name':'total_amount','type':'number','label':'Total',"
                   "'required':true,'min':0.5},{'name':'status','type':'select','label':'S',"
                   "'full':true,'options':[{'value':'open','label':'Aberto'},1],'min':null},"
                   "{'name':'x','min':'2'}],"
                   "'hero_actions':[{'back':true,'label':'Voltar','icon':'i'},{'label':'Web',"
                   "'destination':{'route':'web','url':'u'}}],"
                   "'entry_types':[{'value':'payable','label':'Pagar','destination':{'route':"
                   "'receivable_form','id':3}}],"
                   "'receipt_capture':{'title':'Recibo','hint':'ch','action':'Ler',"
                   "'action_hint':'ah','destination':{'route':'browser','url':'r'}},"
                   "'guide':[{'tone':'teal','title':'G','body':'b'}],"
                   "'recent':[{'number':'N-1','counterpart':'ACME','department':'D',"
                   "'category':'C','tone':'paid','status_label':'Pago','amount':'¥1'}],"
                   "'options':{'categories':[{'id':2,'label':'Serv','children':[{'id':'21',"
                   "'label':'Sub','children':[{'id':9}]},'x']}],'statuses':[{'value':'open',"
                   "'label':'Aberto','tone':'warn'}],'document_titles':[{'code':'seikyusho',"
                   "'label':'請求書'}],'clients':[{'label':'ACME','email':'a@b'}],"
                   "'billing_places':[{'label':'Loja'}],'payment_method_notes':{'bank_transfer':"
                   "'TED','cash':2},'company_bank_count':'2 contas','company_bank_register':"
                   "{'route':'web','url':'https://e/b'}}}")
            << QStringLiteral(
                   "edit_imported | Editar | へんしゅう | h | Salvar | w | t-1 | back=Voltar | "
                   "total_amount=1200,notes=,client_id=4 | OS #1201 | "
                   "total_amount:number:Total*[] min=0.5(0.5),status:select:S+[open=Aberto],"
                   "x::[] min=2(~) | <Voltar:i>#0@{},Web:>web#0@u{} ↗ | "
                   "payable=Pagar>receivable_form#3@{} | Recibo/ch/Ler/ah/browser#0@r{} ↗ | "
                   "teal/G/b | N-1/ACME/D/C/paid/Pago/¥1 | "
                   "billing_places[//=Loja~],categories[2//=Serv~{21//=Sub~}],"
                   "clients[//=ACME~],document_titles[/seikyusho/=請求書~],"
                   "statuses[//open=Aberto~warn] | ACME | Loja | bank_transfer=TED,cash=2 | "
                   "2 contas | web#0@https://e/b{} ↗");
        // Thirteen blank parts come before the capture, seven texts and six joined lists; the
        // capture and the register print their empty form.
        QTest::newRow("empty answer")
            << QByteArray("{}")
            << QStringLiteral(" |  |  |  |  |  |  |  |  |  |  |  |  | ////#0@{} |  |  |  |  |  "
                              "|  |  | #0@{}");
        // payment_method_notes arrives as a list and so turns up among the option lists, empty
        // because 'TED' is no map, while the notes themselves stay blank. categories as a map and
        // clients as a text give no list at all. A register sent as a text is read as an empty
        // destination.
        QTest::newRow("broken: members of another kind read as empty")
            << QByteArray("{'mode':['create'],'values':[1,2],'linked_refs':'OS #1',"
                          "'fields':{'name':'x'},'hero_actions':'back','receipt_capture':[],"
                          "'options':{'categories':{'id':1},'clients':'ACME',"
                          "'payment_method_notes':['TED'],'company_bank_register':'web'}}")
            << QStringLiteral(" |  |  |  |  |  |  |  |  |  |  |  |  | ////#0@{} |  |  | "
                              "payment_method_notes[] |  |  |  |  | #0@{}");
    }
    void formReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(ReceivableFormPage::fromJson(answerOf(json))), expected);
    }

    /// The records a search answers with: texts as sent, the id read as a whole number only
    /// from a decimal text, the tag or else the label; entries that are not maps skipped.
    void searchRecords_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The second record has no tag, so its label takes that place at the end. Its id reads as
        // 12 but keeps the blanks in the text.
        QTest::newRow("whole")
            << QByteArray("{'items':[{'id':55,'label':'OS 55','kind':'demand','tag':'OS-55',"
                          "'email':'a@b','purchase_order_ref':'PO-1','ticket_code':'T1',"
                          "'title':'Corte'},{'id':' 12 ','label':'Loja'},3]}")
            << QStringLiteral("55=55 OS 55/demand/a@b/OS-55/PO-1/T1/Corte OS-55;"
                              " 12 =12 Loja////// Loja");
        // The number 12.0 has the text "12.0", which is no whole decimal, so it gives 0 rather
        // than 12; this is narrower than the bulk OCR ids, where 4.9 gives 4. Hexadecimal is not
        // accepted either. A null id becomes an empty text, and an empty tag falls back to the
        // label, here also empty.
        QTest::newRow("ids that are no decimal integers read 0")
            << QByteArray("{'items':[{'id':12.0,'label':'A'},{'id':'x'},{'id':'0x1f'},"
                          "{'id':null,'tag':''}]}")
            << QStringLiteral("12.0=0 A////// A;x=0 ////// ;0x1f=0 ////// ;=0 ////// ");
        QTest::newRow("broken: items of another kind")
            << QByteArray("{'items':{'id':1,'label':'A'}}") << QString();
        // The text does not parse, so answerOf passes on an empty object and no records result.
        QTest::newRow("no answer") << QByteArray("[") << QString();
    }
    void searchRecords()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QStringList records;
        // Seven members are joined, so a record with only a label shows six slashes after it. The
        // last word is the tag or else the label, worked out by the reader and not here.
        for (const RfRecord &r : rfRecordsOf(answerOf(json)))
            records << r.id + u'=' + QString::number(r.number) + u' ' +
                           QStringList{r.label,      r.kind, r.email, r.tag, r.purchaseOrderRef,
                                       r.ticketCode, r.title}
                               .join(u'/') +
                           u' ' + r.tagOrLabel;
        QCOMPARE(records.join(u';'), expected);
    }

    /// The answers of an upload and of a save.
    void actionAnswers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The size may come as a text: '2048' is read as the number 2048. The id 7 is kept as
        // text.
        QTest::newRow("stored") << QByteArray(
                                       "{'ok':true,'id':7,'size':'2048','mime':'application/pdf',"
                                       "'message':'Salvo','mode':'updated'}")
                                << QStringLiteral("ok 7 2048 application/pdf  | Salvo updated");
        // ok has to be true itself, so 1 counts as refused. A size of 1.5 is not cut but reads 0,
        // and the mode created leaves updated false.
        QTest::newRow("refused, created")
            << QByteArray("{'ok':1,'size':1.5,'error':'Grande','message':'Criado',"
                          "'mode':'created'}")
            << QStringLiteral("-  0  Grande | Criado -");
        // Neither the text 'true' nor a list holding 'updated' counts, and the id, error and
        // message of another kind come out empty.
        QTest::newRow("broken: members of another kind")
            << QByteArray("{'ok':'true','id':[1],'size':{},'error':[2],'message':{'a':1},"
                          "'mode':['updated']}")
            << QStringLiteral("-  0   |  -");
    }
    void actionAnswers()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // One answer feeds both readers, so each case also shows that a reader copes with the
        // members meant for the other.
        const kjson::Object answer = answerOf(json);
        const RfUploadAnswer upload = RfUploadAnswer::fromJson(answer);
        const RfSaveAnswer saved = RfSaveAnswer::fromJson(answer);
        QCOMPARE(QStringList({upload.ok ? QStringLiteral("ok") : QStringLiteral("-"), upload.id,
                              QString::number(upload.size), upload.mime, upload.error})
                         .join(u' ') +
                     QStringLiteral(" | ") + saved.message + u' ' +
                     (saved.updated ? QStringLiteral("updated") : QStringLiteral("-")),
                 expected);
    }

    void textsAndRights()
    {
        const ReceivablesPage page = ReceivablesPage::fromJson(
            answerOf("{'labels':{'a':'A','b':''},'permissions':{'upload':true,'reset':false}}"));
        QCOMPARE(page.text("a"), QStringLiteral("A"));
        // An empty label and one never sent give the same empty text, so a caller cannot tell them
        // apart.
        QCOMPARE(page.text("b"), QString());
        QCOMPARE(page.text("missing"), QString());
        QVERIFY(page.can("upload"));
        // A right sent as false and one never sent are both refused.
        QVERIFY(!page.can("reset"));
        QVERIFY(!page.can("missing"));
    }
};

// Unlike the ledger test's main, this one creates an application object according to the Qt
// modules in use, so it may need a display platform.
QTEST_MAIN(TstReceivablesPages)
#include "tst_receivables_pages.moc"
