/*
 * Feeds JSON answers to the fromJson readers of the document, generate, templates and list pages
 * and checks how their members are read. The describe overloads flatten a page into one line of
 * text, so that a single comparison covers the whole page. Larger overloads call smaller ones for
 * nested parts, and a change to a small one therefore shifts the expected texts of several tables.
 * Whole answers stand beside empty and broken ones: a member that cannot be read falls back to
 * empty, zero, false or absent while the rest is still read.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/mfg_docs/model/md_document_page.h"
#include "screens/mfg_docs/model/md_generate_page.h"
#include "screens/mfg_docs/model/md_templates_page.h"
#include "screens/mfg_docs/model/mfg_docs_page.h"

#include <QTest>

namespace {

/// A customer-access block as state/first read/last read/read count/reader/days, "" when it is
/// not there.
QString describe(const MdCustomerAccess &access)
{
    // Absent gives an empty text, which differs from a block that is there with nothing readable
    // in it: that one gives ///0//0.
    if (!access.present)
        return {};
    // Six slots joined by slashes. An empty text keeps its slot, so the position tells which
    // member a value is: in ///0//0 the zeros are the read count and the days.
    return QStringList{access.state,      access.firstReadAt,
                       access.lastReadAt, QString::number(access.readCount),
                       access.reader,     QString::number(access.days)}
        .join(u'/');
}

QString describe(const MdTemplateFile &file)
{
    // The id appears twice, as optional text and as a number: 4 gives #4(4), a null or missing id
    // gives #~(0). The spaces around created and layout stay when those are empty, which explains
    // the runs of spaces in the expected texts.
    return QStringLiteral("%1#%2(%3) %4 %5%6")
        .arg(file.name, file.id ? *file.id : QStringLiteral("~"))
        .arg(file.idNumber)
        .arg(file.created, file.layout, file.hasFile ? QStringLiteral(" F") : QString());
}

/// A templates page in one line: M for manage, the active workbook ("~" for none) with R for a
/// readable scan and its keys and unknown keys, the draft ("~" for none) with its message and
/// missing keys, the sample ("~" for none), the history, the placeholders, the item slots and
/// the labels.
QString describe(const MdTemplatesPage &page)
{
    QStringList parts{page.canManage ? QStringLiteral("M") : QStringLiteral("-")};
    // The scan marks are appended whether or not there is a workbook, so an absent one reads as ~
    // - / and not as a bare ~.
    parts << (page.hasActive ? describe(page.active) : QStringLiteral("~")) + u' ' +
                 (page.scanReadable ? u'R' : u'-') + u' ' + page.scanKeys.join(u',') + u'/' +
                 page.scanUnknown.join(u',');
    // Message and missing keys follow here too, so an absent draft is ~ with two trailing spaces.
    parts << (page.hasDraft ? describe(page.draft) : QStringLiteral("~")) + u' ' +
                 page.draftMessage + u' ' + page.draftMissing.join(u',');
    parts << (page.hasSample ? describe(page.sample) : QStringLiteral("~"));
    // One list serves history, fields and labels in turn. It has to be cleared before reuse, or
    // earlier entries would show up in the next section.
    QStringList list;
    for (const MdTemplateFile &f : page.history)
        list << describe(f);
    parts << list.join(u',');
    list.clear();
    for (const MdTemplateField &f : page.fields)
        list << f.key + u':' + f.label + u'/' + f.source;
    parts << list.join(u',') << QString::number(page.itemSlots);
    // Sorted so that the line does not depend on the order in which the container hands out its
    // keys.
    QStringList keys = page.labels.keys();
    keys.sort();
    list.clear();
    for (const QString &key : keys)
        list << key + u'=' + page.labels.value(key);
    parts << QStringLiteral("{") + list.join(u',') + QStringLiteral("}");
    return parts.join(u" | ");
}

/// A list row in one line: id, the note's and the invoice's numbers, group/status, the client
/// and its code, product and ticket, order, title, the dates, the note count, the total, T for
/// the canceled tools, C for may cancel, and the customer access block's keys.
QString describe(const MfgDocsRow &row)
{
    // Empty fields keep their separating space, so the width of a gap counts them. The T mark is
    // wrapped in QString because two char16_t values would be added as numbers. Totals use the
    // default six significant digits: 1234.5 stays as it is, but 1234567 would read 1.23457e+06.
    return QStringList{QString::number(row.id),
                       row.code + u'/' + row.number,
                       row.group + u'/' + row.status,
                       row.client + u'(' + row.clientCode + u')',
                       row.productNo + u'#' + QString::number(row.ticketId),
                       row.orderNumber,
                       row.title,
                       row.deliveryDate,
                       row.periodMonth,
                       row.issueDate,
                       row.dueDate,
                       u'n' + QString::number(row.dnCount),
                       u'=' + QString::number(row.total),
                       QString(row.canceledTools ? u'T' : u'-') + (row.canCancel ? u'C' : u'-'),
                       u'[' + describe(row.customerAccess) + u']'}
        .join(u' ');
}

/// A documents list in one line: E for may edit, the addresses, the waiting notes, M for the
/// in-app template manager, the active template ("~" for none), the years, periods and status
/// keys, the counts (all, each group with its dot, the access card or "~", canceled) and the
/// rows.
QString describe(const MfgDocsPage &page)
{
    QStringList parts{page.canEdit ? QStringLiteral("E") : QStringLiteral("-")};
    parts << page.webUrl + u' ' + page.settingsUrl << QString::number(page.pendingSource);
    // The manager mark and the template name are independent of each other, so a page may show M
    // with ~ or a dash with a name.
    parts << (page.templateManager ? QStringLiteral("M") : QStringLiteral("-")) + u' ' +
                 (page.hasTemplate ? page.templateName : QStringLiteral("~"));
    // Semicolons part the three lists and commas their entries: ;2026-03; means no years, one
    // period and no statuses.
    parts << page.years.join(u',') + u';' + page.periods.join(u',') + u';' +
                 page.statuses.join(u',');
    QStringList groups;
    for (const MfgDocsGroup &group : page.groups)
        groups << QStringLiteral("%1:%2%3").arg(group.key).arg(group.count).arg(group.dot);
    // The access card is written pending!overdue, as in 4!1. A ~ means that there is no card,
    // while 0!0 is a card that is there with zeros.
    parts << QString::number(page.allCount) + u' ' + groups.join(u',') + u' ' +
                 (page.hasAccessSummary
                      ? QStringLiteral("%1!%2").arg(page.accessPending).arg(page.accessOverdue)
                      : QStringLiteral("~")) +
                 u' ' + QString::number(page.canceledCount);
    QStringList rows;
    for (const MfgDocsRow &row : page.rows)
        rows << describe(row);
    parts << rows.join(QStringLiteral(" ; "));
    return parts.join(u" | ");
}

/// A document in one line: E for editable, the heading (status/group/substatus, send due, number,
/// code, client, period, closing day), the remarks and section 1's names, T for the canceled
/// tools, the address, the fields, the totals, the items, the notes, the addable notes, the
/// actions, restore and reopen ("~" for none), the customer access block's keys, the seals, the
/// history and the last return ("~" for none).
QString describe(const MdDocumentPage &doc)
{
    // Twelve significant digits instead of the default six, so an amount such as 1234567.5 is
    // written in full and not in exponent form.
    const auto amount = [](double value) { return QString::number(value, 'g', 12); };
    // A flag gives one character, its mark or a dash, so R-- and --S are told apart by position.
    const auto flags = [](std::initializer_list<std::pair<bool, char16_t>> all) {
        QString out;
        for (const auto &[on, mark] : all)
            out += on ? QChar(mark) : u'-';
        return out;
    };
    // Written as target!block: approved! has a target and no block, !locked a block and no target,
    // and ~ is no step at all.
    const auto step = [](const std::optional<MdDocumentStep> &s) {
        return s ? s->to + u'!' + s->block : QStringLiteral("~");
    };
    QStringList parts{flags({{doc.editable, u'E'}, {doc.canceledTools, u'T'}})};
    // Twelve slots. The address can hold slashes itself, as w/1 does; being last, it does not
    // disturb the slots before it.
    parts << QStringList{doc.status,     doc.group,   doc.substatus,     doc.sendDue,
                         doc.number,     doc.code,    doc.client,        doc.periodMonth,
                         doc.closingDay, doc.remarks, doc.section1Names, doc.webUrl}
                 .join(u'/');
    const MdDocumentFields &f = doc.fields;
    // Fourteen slots. The tenth, the count of notes, is a number and shows 0 when missing, so an
    // empty page gives nine slashes, 0 and four more.
    parts << QStringList{f.code,
                         f.title,
                         f.titleOld,
                         f.orderNumber,
                         f.productNumber,
                         f.customerCode,
                         f.registrationNumber,
                         f.periodStart,
                         f.periodEnd,
                         QString::number(f.dnCount),
                         f.issueDate,
                         f.deliveryDate,
                         f.dueDate,
                         f.sendMethod}
                 .join(u'/');
    const MdDocumentTotals &t = doc.totals;
    // Rate, adjustment note and adjustment input are texts and stay empty when missing, while the
    // four amounts show 0: hence 0//0/0///0 for an empty answer.
    parts << QStringList{amount(t.subtotal),   t.taxRate,        amount(t.tax),
                         amount(t.adjustment), t.adjustmentNote, t.adjustmentInput,
                         amount(t.total)}
                 .join(u'/');
    QStringList list;
    // The price is written twice, as the text that came in and as the number read from it, so a
    // text that does not read shows up as a difference between the two.
    for (const MdDocumentItem &i : doc.items)
        list << QStringList{i.date,  i.noteNumber,       i.name,          i.pn, i.qty, i.unit,
                            i.price, amount(i.priceYen), amount(i.amount)}
                    .join(u'/');
    parts << list.join(u',');
    // Both lists hold the same type, so one loop writes them, as two separate sections. The
    // invoice a note comes from is the last slot.
    for (const QList<MdDocumentNote> *notes : {&doc.dns, &doc.addableDns}) {
        list.clear();
        for (const MdDocumentNote &n : *notes)
            list << QStringLiteral("%1:%2/%3/%4/%5")
                        .arg(n.id)
                        .arg(n.number, n.date, amount(n.total), n.fromInvoice);
        parts << list.join(u',');
    }
    list.clear();
    // The three marks stand in the order reason, director, section 1.
    for (const MdDocumentAction &a : doc.actions)
        list << a.to + u'/' + a.tone + u'/' +
                    flags(
                        {{a.needsReason, u'R'}, {a.needsDirector, u'D'}, {a.needsSection1, u'S'}});
    parts << list.join(u',') << step(doc.restore) << step(doc.reopen);
    // The brackets keep an absent block visible as [].
    parts << u'[' + describe(doc.customerAccess) + u']';
    list.clear();
    for (const MdDocumentSeal &s : doc.seals)
        list << QStringList{s.state, s.label, s.seal, s.who, s.at}.join(u'/');
    parts << list.join(u',');
    list.clear();
    for (const MdDocumentEvent &e : doc.history)
        list << e.time + u'/' + e.action + u'/' + e.reason;
    parts << list.join(u',');
    // Read just when the optional holds a value; the ~ keeps an absent return apart from one with
    // three empty texts.
    parts << (doc.lastReturned ? doc.lastReturned->by + u'/' + doc.lastReturned->at + u'/' +
                                     doc.lastReturned->reason
                               : QStringLiteral("~"));
    return parts.join(u" | ");
}
} // namespace

/// The delivery notes and invoices area's page types read their answers: whole answers, empty
/// ones and members of another kind, without a widget.
class TstMfgDocsPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    /// The customer-access block both pages carry: texts as `str`, counts as `integer` (0 when
    /// they do not read, past 64 bits included); a block that is no map, or an empty one, is not
    /// there.
    void customerAccessReads_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The days come as the text 4 and are read as a number, and the tags in the reader's name
        // pass through unchanged.
        QTest::newRow("read")
            << QByteArray(R"({"customer_access":{"state":"read","first_read_at":"2026-03-02",
                "last_read_at":"2026-03-05","read_count":3,"reader":"<b>Sato</b>","days":"4"}})")
            << QStringLiteral("read/2026-03-02/2026-03-05/3/<b>Sato</b>/4");
        // Text members accept other scalars: 5 and true become the texts 5 and true, while null
        // and a list give an empty text. For the counts, many gives 0 and 2.9 is cut to 2.
        QTest::newRow("other kinds")
            << QByteArray(R"({"customer_access":{"state":5,"first_read_at":null,
                "last_read_at":["x"],"read_count":"many","reader":true,"days":2.9}})")
            << QStringLiteral("5///0/true/2");
        // 1e30 and the 20-digit text lie past the signed 64-bit limit of about 9.2e18. Both give
        // 0, not a wrapped or clamped number.
        QTest::newRow("beyond 64 bits") << QByteArray(R"({"customer_access":{"read_count":1e30,
                "days":"99999999999999999999"}})")
                                        << QStringLiteral("///0//0");
        // The map is not empty, so the block counts as there although it holds no known member.
        // The next row shows the empty map counted as absent.
        QTest::newRow("an unknown member alone")
            << QByteArray(R"({"customer_access":{"opened_at":null}})") << QStringLiteral("///0//0");
        QTest::newRow("empty") << QByteArray(R"({"customer_access":{}})") << QString();
        QTest::newRow("no map") << QByteArray(R"({"customer_access":"read"})") << QString();
        QTest::newRow("missing") << QByteArray("{}") << QString();
    }
    void customerAccessReads()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // The same block is read at the top level of a document and then inside a list row, so a
        // difference between the two readers shows up.
        QCOMPARE(describe(MdDocumentPage::fromJson(answerOf(json)).customerAccess), expected);
        // Puts the row's JSON in as the single entry of a rows list; for {} this makes
        // {"rows":[{}]}.
        const QByteArray list = "{\"rows\":[" + json + "]}";
        // value(0) gives a default row if the list came out empty, where at(0) would be an
        // out-of-range access.
        QCOMPARE(describe(MfgDocsPage::fromJson(answerOf(list)).rows.value(0).customerAccess),
                 expected);
    }

    void templatesReadTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Numbers and flags are accepted as text too: readable "1", id "9" and item_slots "12".
        // Entries of the wrong kind drop out of lists, so the keys a, 1, b become a,b and the bare
        // 1 in the history vanishes. The label with an empty text is left out as well.
        QTest::newRow("whole")
            << QByteArray(R"({"can_manage":1,"active":{"id":4,"name":"dn.xlsx","layout":"A4",
            "has_file":true,"created":"c","scan":{"readable":"1","keys":["a",1,"b"],
            "unknown":["b"]}},"draft":{"id":"9","name":"draft.xlsx","created":"d",
            "message":"m","has_file":0,"missing":["x"]},"sample":{"name":"s.xlsx","id":null},
            "history":[{"id":2,"name":"old.xlsx","created":"e","layout":"A5"},1],
            "fields":[{"key":"k","label":"L","source":"S"}],"item_slots":"12",
            "labels":{"upload":"Enviar","none":""}})")
            << QStringLiteral("M | dn.xlsx#4(4) c A4 F R a,b/b | draft.xlsx#9(9) d  m x | "
                              "s.xlsx#~(0)   | old.xlsx#2(2) e A5 | k:L/S | 12 | {upload=Enviar}");
        // The broken answer in the next row must give this very line, since a member of the wrong
        // kind counts as missing.
        QTest::newRow("empty answer: no template")
            << QByteArray("{}") << QStringLiteral("- | ~ - / | ~   | ~ |  |  | 0 | {}");
        // The text true does not switch can_manage on, although the number 1 does in the first
        // row. A list or a text in the place of a file means no file.
        QTest::newRow("broken answer: members of another kind")
            << QByteArray(R"({"can_manage":"true","active":[1],"draft":"x","sample":[],
                "history":{"id":1},"fields":"x","labels":["a"],
                "item_slots":"many"})")
            << QStringLiteral("- | ~ - / | ~   | ~ |  |  | 0 | {}");
        // An unreadable scan does not take the workbook down with it: the name stays, and the scan
        // is left unreadable and without keys.
        QTest::newRow("a scan of another kind in an active workbook")
            << QByteArray(R"({"active":{"name":"a","scan":{"keys":"a","unknown":{}}}})")
            << QStringLiteral("- | a#~(0)   - / | ~   | ~ |  |  | 0 | {}");
    }
    void templatesReadTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(MdTemplatesPage::fromJson(answerOf(json))), expected);
    }
    void documentReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The subtotal 1,000 has a grouping comma, does not read as a number and becomes 0, while
        // product_number 12 is kept as text. The bare x among the items is dropped. A reopen with
        // a block but no target is still a step, and the seals come from the hanko member.
        QTest::newRow("whole delivery note")
            << QByteArray(R"({"editable":1,"status":"editing","group":"creating",
            "code":"DN-1","client":"Ichi","remarks":"r","section1_names":"Sato",
            "web_url":"w/1","fields":{"code":"DN-1","title":"T","title_old":"O",
            "order_number":"O1","product_number":12,"customer_code":"C","issue_date":"2026-03-01",
            "delivery_date":"2026-03-02"},"totals":{"subtotal":"1,000","tax_rate":10,"tax":100,
            "total":1100},"items":[{"name":"Bolt","pn":"P","qty":"2","unit":"pc",
            "price":"500","amount":1000},"x"],"actions":[{"to":"review","tone":"primary",
            "needs_section1":true},{"to":"canceled","needs_reason":"1"}],
            "reopen":{"block":"locked"},"hanko":[{"state":"done","label":"作成",
            "seal":"S","who":"Ana","at":"03-01"}],"history":[{"time":"t","action":"a"}],
            "last_returned":{"by":"Bo","at":"t2","reason":"why"}})")
            << QStringLiteral("E- | editing/creating////DN-1/Ichi///r/Sato/w/1 | "
                              "DN-1/T/O/O1/12/C////0/2026-03-01/2026-03-02// | "
                              "0/10/100/0///1100 | //Bolt/P/2/pc/500/500/1000 |  |  | "
                              "review/primary/--S,canceled//R-- | ~ | !locked | [] | "
                              "done/作成/S/Ana/03-01 | t/a/ | Bo/t2/why");
        // dn_count "3" and adjustment "-50" are read as numbers, while adjustment_input stays
        // text. The item's price 1000 fills both the text and the number slot. A note total of
        // 1,000 becomes 0, and the empty list among addable_dns is dropped.
        QTest::newRow("whole invoice")
            << QByteArray(R"({"editable":false,"status":"sent","group":"done",
            "substatus":"unread","send_due":"03-05","number":"INV-7","client":"Ichi",
            "period_month":"2026-03","closing_day":"末日","canceled_tools":"1",
            "fields":{"registration_number":"T1","period_start":"a","period_end":"b",
            "dn_count":"3","issue_date":"d1","due_date":"d2","send_method":"fax"},
            "totals":{"subtotal":1000,"tax":100,"adjustment":"-50","adjustment_note":"n",
            "adjustment_input":"-50","total":1050.5},
            "items":[{"date":"d","note_number":"DN-1","name":"N","qty":1,"price":1000,
            "amount":"1000"}],"dns":[{"id":"4","number":"DN-4","date":"d","total":"1,000"}],
            "addable_dns":[{"id":5,"number":"DN-5","total":2,"from_invoice":"INV-2"},[]],
            "restore":{"to":"approved"},"customer_access":{"state":"read","days":2}})")
            << QStringLiteral("-T | sent/done/unread/03-05/INV-7//Ichi/2026-03/末日/// | "
                              "//////T1/a/b/3/d1//d2/fax | 1000//100/-50/n/-50/1050.5 | "
                              "d/DN-1/N//1//1000/1000/1000 | 4:DN-4/d/0/ | 5:DN-5//2/INV-2 | "
                              " | approved! | ~ | [read///0//2] |  |  | ~");
        // The fourteen sections stay in place with nothing to read, so a section added to the
        // description has to be added to each expected text.
        QTest::newRow("empty answer")
            << QByteArray("{}")
            << QStringLiteral("-- | /////////// | /////////0//// | 0//0/0///0 |  |  |  |  | ~ | "
                              "~ | [] |  |  | ~");
        // Gives the same line as the empty answer. A single map where a list belongs, as in items
        // and hanko, is not taken for a list of one.
        QTest::newRow("broken answer: members of another kind")
            << QByteArray(R"({"editable":"yes","status":{},"fields":[1],"totals":"x",
            "items":{"name":"a"},"dns":"x","addable_dns":{},"actions":[1,"a"],"restore":[1],
            "reopen":"x","customer_access":[1],"hanko":{"state":"done"},"history":"h",
            "last_returned":"r"})")
            << QStringLiteral("-- | /////////// | /////////0//// | 0//0/0///0 |  |  |  |  | ~ | "
                              "~ | [] |  |  | ~");
        // 1e400 is beyond the largest double, about 1.8e308, and the amount becomes 0 rather than
        // infinity. As an item's price the text 1e400 is still shown while its number is 0, and an
        // amount of true does not count as 1.
        QTest::newRow("hostile: empty maps are none, amounts beyond reading are 0")
            << QByteArray(R"({"restore":{},"reopen":{},"last_returned":{},
            "customer_access":{},"totals":{"subtotal":1e400,"total":"abc","tax":null},
            "items":[{"price":"1e400","amount":true}]})")
            << QStringLiteral("-- | /////////// | /////////0//// | 0//0/0///0 | "
                              "//////1e400/0/0 |  |  |  | ~ | ~ | [] |  |  | ~");
    }
    void documentReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(MdDocumentPage::fromJson(answerOf(json))), expected);
    }
    void generateReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // A search result takes its code from code, the picked client from customer_code; the
        // numeric code 7 becomes text. The bare x and the empty list are dropped, and the text
        // 1500.5 is read as an amount.
        QTest::newRow("whole")
            << QByteArray(R"({"gen_period":"2026-03","candidates":[{"client_id":"4",
            "client_name":"Ichi","customer_code":"C4","closing_day":"末日","period_start":"a",
            "period_end":"b","dn_count":2,"total":"1500.5"},"x"],"man_q":"ich",
            "man_results":[{"id":4,"name":"Ichi","code":""},{"id":9,"name":"Ni","code":7}],
            "man_client":{"id":4,"name":"Ichi","customer_code":"C4"},
            "man_dns":[{"id":"31","number":"DN-31","date":"2026-03-02","total":1000},[]]})")
            << QStringLiteral("2026-03 | 4 Ichi C4 末日 a~b n2 =1500.5 | ich | 4 Ichi ,9 Ni 7 | "
                              "4 Ichi C4 | 31 DN-31 2026-03-02 =1000");
        // Of the six sections the picked client is the one that shows ~ when absent; the others
        // are just empty.
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" |  |  |  | ~ | ");
        // An empty man_client map means that nobody is picked, and a stray total at the top level
        // leaves no trace in the result.
        QTest::newRow("broken answer: members of another kind, an empty pick is none")
            << QByteArray(R"({"gen_period":[1],"candidates":{"client_id":1},"man_q":null,
            "man_results":"x","man_client":{},"man_dns":{"id":1},"total":"abc"})")
            << QStringLiteral(" |  |  |  | ~ | ");
        // A candidate or note whose numbers do not read is kept with zeros, unlike an entry that
        // is no map. Currency sign and comma make ¥1,000 unreadable too.
        QTest::newRow("hostile: totals beyond reading are 0, a pick of another kind is none")
            << QByteArray(R"({"candidates":[{"total":1e400,"dn_count":"many"}],
            "man_client":[1],"man_dns":[{"total":"¥1,000"}]})")
            << QStringLiteral(" | 0    ~ n0 =0 |  |  | ~ | 0   =0");
    }
    void generateReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // No describe overload covers this page, so its sections are put together here: period,
        // candidates, query, results, picked client and notes.
        const MdGeneratePage page = MdGeneratePage::fromJson(answerOf(json));
        QStringList candidates;
        // An arg call fills the lowest placeholders still left, so the calls have to follow the
        // order from %1 to %8.
        for (const MdGenerateCandidate &c : page.candidates)
            candidates << QStringLiteral("%1 %2 %3 %4 %5~%6 n%7 =%8")
                              .arg(c.clientId)
                              .arg(c.clientName, c.customerCode, c.closingDay, c.periodStart,
                                   c.periodEnd)
                              .arg(c.dnCount)
                              .arg(c.total);
        QStringList results;
        for (const MdGenerateClient &r : page.results)
            results << QString::number(r.id) + u' ' + r.name + u' ' + r.code;
        QStringList notes;
        for (const MdGenerateNote &n : page.notes)
            notes << QStringLiteral("%1 %2 %3 =%4").arg(n.id).arg(n.number, n.date).arg(n.total);
        // The ~ keeps nobody picked apart from a client with blank fields, which would give 0 and
        // two spaces.
        const QString picked = page.picked ? QString::number(page.picked->id) + u' ' +
                                                 page.picked->name + u' ' + page.picked->code
                                           : QStringLiteral("~");
        QCOMPARE(QStringList({page.period, candidates.join(u','), page.query, results.join(u','),
                              picked, notes.join(u',')})
                     .join(QStringLiteral(" | ")),
                 expected);
    }
    void listReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The null among the years is kept as an empty entry, hence the comma after 2024, whereas
        // wrong kinds in statuses, groups and rows are dropped. The row's customer_access is a
        // list and so reads as absent.
        QTest::newRow("whole delivery notes")
            << QByteArray(R"({"can_edit":true,"web_url":"w/dn","pending_source":"3",
            "template_manager":true,"template":{"name":"dn.xlsx"},"years":["2025",2024,null],
            "statuses":[{"key":"draft"},5,{"key":"published"}],"all_count":40,
            "groups":[{"key":"open","count":"7","dot":"\u0023abc"},"x"],
            "rows":[{"id":"12","code":"DN-12","group":"creating","status":"draft",
            "client":"Ichi","client_code":"C1","product_no":"P-9","ticket_id":31,
            "order_number":"O1","title":"T","delivery_date":"2026-03-04","total":"1234.5",
            "customer_access":[1]},"row"]})")
            << QStringLiteral("E | w/dn  | 3 | M dn.xlsx | 2025,2024,;;draft,published | "
                              "40 open:7\u0023abc ~ 0 | "
                              "12 DN-12/ creating/draft Ichi(C1) P-9#31 O1 T 2026-03-04    "
                              "n0 =1234.5 -- []");
        // Here template_manager is the number 1 and does not switch the manager on, although
        // can_edit 1 does allow editing; the row above has JSON true and gets M. An empty template
        // map counts as no template.
        QTest::newRow("whole invoices")
            << QByteArray(R"({"can_edit":1,"settings_url":"w/s","template_manager":1,
            "template":{},"periods":["2026-03"],"all_count":"25","canceled_count":2,
            "access_summary":{"pending":"4","overdue":1},
            "rows":[{"id":7,"number":"INV-7","period_month":"2026-03","issue_date":"d1",
            "due_date":"d2","dn_count":"3","total":-1000,"canceled_tools":"1","can_cancel":1,
            "customer_access":{"state":"unread","opened_at":null}}]})")
            << QStringLiteral("E |  w/s | 0 | - ~ | ;2026-03; | 25  4!1 2 | "
                              "7 /INV-7 / () #0    2026-03 d1 d2 n3 =-1000 TC "
                              "[unread///0//0]");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("- |   | 0 | - ~ | ;; | 0  ~ 0 | ");
        // The same line as for the empty answer. The texts yes and true are not taken as flags,
        // and a template given as a bare name is no template.
        QTest::newRow("broken answer: members of another kind")
            << QByteArray(R"({"can_edit":"yes","web_url":{},"pending_source":"many",
            "template_manager":"true","template":"dn.xlsx","years":"2025","periods":{},
            "statuses":"open","all_count":[],"groups":{"key":"open"},"access_summary":[1],
            "canceled_count":"x","rows":{"id":1}})")
            << QStringLiteral("- |   | 0 | - ~ | ;; | 0  ~ 0 | ");
        // Unlike a customer-access block, an empty access summary counts as there and shows 0!0.
        // The id 1.9 is cut to 1, and a row without an id is kept with id 0.
        QTest::newRow("an empty access summary is a card of zero; a total beyond reading is 0")
            << QByteArray(R"({"access_summary":{},"rows":[{"id":1.9,"total":"abc"},
            {"total":1e400}]})")
            << QStringLiteral("- |   | 0 | - ~ | ;; | 0  0!0 0 | "
                              "1 / / () #0       n0 =0 -- [] ; "
                              "0 / / () #0       n0 =0 -- []");
    }
    void listReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // A failure prints both lines in full width of the page, so compare them section by
        // section at the bars to find the member that differs.
        QCOMPARE(describe(MfgDocsPage::fromJson(answerOf(json))), expected);
    }
};

// A single row can be run by name from the command line, as in customerAccessReads:empty, which
// helps when one line of a table fails.
QTEST_MAIN(TstMfgDocsPages)
#include "tst_mfg_docs_pages.moc"
