/*
 * Feeds literal JSON answers to the office workflow models' fromJson-style readers and compares
 * what they hold with expected text. In most tests a _data slot lists fixtures, answerOf() parses
 * each one, the model reads the resulting object, and a describe() overload or an inline join
 * flattens the model into one line for QCOMPARE. Each case therefore checks many fields at once,
 * and a change in a model's defaults, order or number handling shows up as a changed slot in that
 * line. The readers mostly turn values of the wrong kind into empty ones, while a few guided form
 * lists raise KShapeError, which their tests catch and match by a word. The tests share no state,
 * so they can run in any order.
 */
#include "test_support.h"

#include "core/json_shape.h"
#include "screens/office_workflows/model/dadi_contract_signature_page.h"
#include "screens/office_workflows/model/dadi_contracts_page.h"
#include "screens/office_workflows/model/dadi_event_detail_page.h"
#include "screens/office_workflows/model/dadi_events_page.h"
#include "screens/office_workflows/model/dadi_quote_page.h"
#include "screens/office_workflows/model/guided_form_page.h"
#include "screens/office_workflows/model/native_field.h"
#include "screens/office_workflows/model/office_request_page.h"
#include "screens/office_workflows/model/quote_pricing.h"

#include <QTest>

namespace {

/// The answer of a fixture written with ' for " (so the fixtures read as they are sent).
kjson::Object answerOf(const char *json)
{
    // Every apostrophe becomes a double quote, so a fixture can hold no apostrophe inside a text.
    // Input that does not parse, or whose root is no map, gives an empty object: "not json" and
    // "[1]" both reach the readers as {}. A typing slip in a fixture therefore shows up as the
    // result for an empty answer, not as a parse failure.
    const std::optional<kjson::Value> value = kjson::parse(QByteArray(json).replace('\'', '"'));
    return value && value->is_object() ? value->get_object() : kjson::Object();
}

/// A contract in one line: S when signing is open, the parties and terms, each item and clause,
/// the signing part (+ when signed) and two labels (one sent, one missing).
QString describe(const DadiContractSignaturePage &page)
{
    // Ten slots are fixed, so an empty field still leaves its place between two bars and the later
    // fields do not shift. The QString around the flag turns the single character into a list
    // entry.
    QStringList parts{QString(page.canSign ? u'S' : u'-'),
                      page.signerName,
                      page.company,
                      page.companyDepartment,
                      page.client,
                      page.title,
                      page.termSummary,
                      page.billingSummary,
                      page.firstDue,
                      page.gross};
    // Items and clauses add one part for each entry and nothing when the list is empty, so a
    // skipped entry is seen as a part that is absent, not as an empty one.
    for (const DadiContractItem &item : page.items)
        parts << item.label + u'/' + item.qty + u'/' + item.unitPrice;
    for (const DadiContractClause &clause : page.clauses)
        parts << clause.title + u':' + clause.body;
    // The "missing" label is never sent by a fixture, so the last slot proves that an unknown
    // label reads as empty text and not as its key. That is why the expected lines end in a bar
    // and a space.
    parts << page.specialTerms << page.companyRepresentative << page.companyStamp
          << QString(page.isSigned ? u'+' : u'-') << page.signatureUrl << page.signedAt
          << page.contentHash << page.label(u"title") << page.label(u"missing");
    return parts.join(u" | ");
}

/// An events list in one line: + when the user may create, the three counts, each event
/// (id, texts, metrics) and two texts (one sent, one missing).
QString describe(const DadiEventsPage &page)
{
    // arg() writes a whole count without decimals and keeps a fraction, so 2 prints as "2" and a
    // count sent as '1,5' prints as "1.5". Rounding in the model would be visible here.
    QStringList parts{QString(page.canCreate ? u'+' : u'-'),
                      QStringLiteral("%1/%2/%3").arg(page.upcoming).arg(page.past).arg(page.all)};
    for (const DadiEventRow &row : page.items) {
        QStringList metrics;
        // Metrics are printed in the order the row holds them, unsorted, so the expected text also
        // fixes that the order of the answer is kept.
        for (const DadiEventMetric &metric : row.metrics)
            metrics << metric.key + u'=' + QString::number(metric.value);
        // The number goes in first; the second arg() then fills %2 to %7 in a single pass. A title
        // that itself contained something like %3 would not be substituted again, as it could be
        // with a chain of single calls.
        parts << QStringLiteral("#%1 %2/%3/%4/%5/%6 {%7}")
                     .arg(row.id)
                     .arg(row.title, row.city, row.owner, row.dates, row.statusLabel,
                          metrics.join(u','));
    }
    // These two slots are added after the rows whatever their number, so an answer without events
    // still ends in two text slots.
    parts << page.text(u"add") << page.text(u"missing");
    return parts.join(u" | ");
}

/// An editor's answer in one line: the writable flags, the schema's field names, the record and
/// a text.
QString describe(const DadiEventEditPage &page)
{
    QStringList names;
    for (const kjson::Object &spec : page.schema)
        names << kjson::str(spec, "name");
    // The QString around the first flag makes + append the second one. Two bare char16_t values
    // would be added as integers. The record is printed as JSON so that its value kinds and
    // unknown keys are checked too.
    return QStringList{QString(page.canEdit ? u'E' : u'-') + (page.canCreate ? u'C' : u'-'),
                       names.join(u','), QString::fromUtf8(kjson::serialize(page.record)),
                       page.text(u"saved")}
        .join(u" | ");
}

/// An event page in one line: E when the user may edit, ? when not found, the phase, city and
/// dates, the record's and document's keys, the row dialog's field names, the phases, two kind
/// captions (one sent, one missing) and a text.
QString describe(const DadiEventDetailPage &page)
{
    // Only the keys are joined, in the order the map holds them. This shows that a nested map
    // arrived whole without repeating its contents in every expected line.
    const auto keys = [](const kjson::Object &map) {
        QStringList out;
        for (const auto &entry : map)
            out << kjson::qstr(entry.key());
        return out.join(u',');
    };
    QStringList fields;
    for (const kjson::Object &spec : page.itemSchema)
        fields << kjson::str(spec, "name");
    // A phase sent without a label still gives an entry, printed as "live=", so a missing caption
    // can be told from a missing phase.
    QStringList phases;
    for (const DadiEventPhase &phase : page.phases)
        phases << phase.value + u'=' + phase.label;
    // "meal" has no caption in any fixture and is expected to come back as "meal": kindLabel()
    // falls back to the kind itself, where text() gives an empty text. The two dates share one
    // slot, which reads "~" when both are empty.
    return QStringList{QString(page.canEdit ? u'E' : u'-') + (page.notFound ? u'?' : u'-'),
                       page.phase,
                       page.city,
                       page.startDate + u'~' + page.endDate,
                       keys(page.record),
                       keys(page.document),
                       fields.join(u','),
                       phases.join(u','),
                       page.kindLabel(QStringLiteral("task")),
                       page.kindLabel(QStringLiteral("meal")),
                       page.text(u"add")}
        .join(u" | ");
}

/// A contracts board in one line: the four counts, then each quote (id, title line, company,
/// state, total, delivery and period, I when it carries items, the permissions E, A and P, the
/// record's keys).
QString describe(const DadiContractsPage &page)
{
    // Counts are asked for by state name, and a name the answer lacks is expected to give 0, so
    // this first slot is "0/0/0/0" for an empty answer.
    QStringList parts{QStringLiteral("%1/%2/%3/%4")
                          .arg(page.count(u"quoting"))
                          .arg(page.count(u"approved"))
                          .arg(page.count(u"pending_signature"))
                          .arg(page.count(u"signed"))};
    for (const DadiContractQuote &q : page.quotes) {
        // The record keeps what the server sent for this quote, including keys that have no field
        // of their own such as updated_at; the key list fails if the model drops any of them.
        QStringList keys;
        for (const auto &entry : q.record)
            keys << kjson::qstr(entry.key());
        // The delivery and period slots print empty when nothing was sent, giving "d/m" and not
        // "0d/0m", so an unset period is not confused with zero. The four flags always take four
        // characters in the order I, E, A, P, with a dash for each one that is off.
        parts << QStringLiteral("#%1 %2 (%3) %4 %5 %6d/%7m %8 {%9}")
                     .arg(q.id)
                     .arg(q.titleLine(), q.companyName, q.workflowState, q.grossTotal,
                          q.deliveryDays, q.periodMonths,
                          QString(q.hasItems ? u'I' : u'-') + (q.canEdit ? u'E' : u'-') +
                              (q.canApprove ? u'A' : u'-') + (q.canPrepareContract ? u'P' : u'-'),
                          keys.join(u','));
    }
    return parts.join(u" | ");
}

/// A quote's detail in one line: the id as sent, description, terms, each item
/// (label/qty/price), each commercial option (index:title:description:total), what an action
/// sends back of it.
QString describeDetail(const DadiContractQuote &q)
{
    QStringList items;
    for (const DadiContractItem &item : q.items)
        items << item.label + u'/' + item.qty + u'/' + item.unitPrice;
    QStringList options;
    // The index is printed as a number, so an index that does not read shows as 0 while the option
    // itself stays in the list.
    for (const DadiCommercialOption &option : q.commercialOptions)
        options << QString::number(option.index) + u':' + option.title + u':' + option.description +
                       u':' + option.grossTotal;
    // The stamp is compared as JSON because the kind of its values matters: a number must go back
    // as 57 and a text as "12,7". Printing both as plain text would hide a conversion on the way.
    return QStringList{q.idText,
                       q.description,
                       q.contractTerms,
                       items.join(u','),
                       options.join(u','),
                       QString(q.hasItems ? u'I' : u'-'),
                       QString::fromUtf8(kjson::serialize(q.stamp()))}
        .join(u" | ");
}

/// A request form in one line: its texts, the accent as sent, the width (~ when none), then
/// each section (R for the review) with its fields (name:type:label, * when required, the
/// options, the default as JSON) and a copy text.
QString describe(const OfficeRequestPage &page)
{
    // The width is optional, and "~" keeps "no width" apart from any number the model might
    // accept. The accent is printed as the text held by the page, without being turned into a
    // colour.
    QStringList parts{
        page.title,       page.eyebrow,
        page.subtitle,    page.logo,
        page.accent,      page.maxWidth ? QString::number(*page.maxWidth) : QStringLiteral("~"),
        page.serverDate,  page.successTitle,
        page.successBody, page.reference,
        page.again};
    for (const OfficeRequestSection &section : page.sections) {
        QStringList fields;
        for (const OfficeRequestField &f : section.fields) {
            QStringList options;
            // Options are printed in the order they are held. One fixture sends b before a and
            // expects "b=Visita,a=Ligação", so keeping them in a map sorted by key would fail the
            // test.
            for (const auto &[key, caption] : f.options)
                options << key + u'=' + caption;
            // All six markers are filled in one arg() call, so a percent sign inside a label is
            // left alone. Writing the default as JSON shows its kind: a field without a value
            // prints "" with its quotes, a text prints "a", and a map stays a map.
            fields << QStringLiteral("%1:%2:%3%4[%5]%6")
                          .arg(f.name, f.type, f.label,
                               f.required ? QStringLiteral("*") : QString(), options.join(u','),
                               QString::fromUtf8(kjson::serialize(f.value)));
        }
        // A section without fields still prints its braces, as in "-{}", so an empty section is
        // not mistaken for a skipped one.
        parts << QString(section.review ? u'R' : u'-') + section.title + u'{' + fields.join(u' ') +
                     u'}';
    }
    parts << page.copyText(QStringLiteral("next"));
    return parts.join(u" | ");
}

/// A guided form's head in one line: its texts, E when editable, the nonce (~ when none), two
/// labels (one sent, one falling back) and the form's keys.
QString describe(const GuidedFormPage &page)
{
    // The form is expected to hold the whole answer under its original keys, including ones the
    // page also reads into fields, such as title and can_edit.
    QStringList keys;
    for (const auto &entry : page.form)
        keys << kjson::qstr(entry.key());
    // Here label() is given its fallback text by the caller. "(send)" and "(next)" in a result
    // therefore mean that the fallback was used, and the brackets keep it apart from a label that
    // was really sent.
    return QStringList{page.title,
                       page.subtitle,
                       page.protocol,
                       page.color,
                       QString(page.editable ? u'E' : u'-'),
                       page.formNonce.value_or(QStringLiteral("~")),
                       page.label(QStringLiteral("send"), QStringLiteral("(send)")),
                       page.label(QStringLiteral("next"), QStringLiteral("(next)")),
                       keys.join(u',')}
        .join(u" | ");
}

/// A quote page in one line: the schema's field names, the prefill, the drafts' titles, a copy
/// text, the pricing block's keys, the permitted departments (sorted), each department with
/// its products (- when it offers none), each process with its rate as JSON.
QString describe(const DadiQuotePage &page)
{
    // The pricing map is checked by keys alone, which tells what parts of the answer it takes
    // over: pricing_rules and catalog appear in it, while schema and drafts do not.
    const auto keys = [](const kjson::Object &map) {
        QStringList out;
        for (const auto &entry : map)
            out << kjson::qstr(entry.key());
        return out.join(u',');
    };
    QStringList fields;
    for (const kjson::Object &spec : page.schema)
        fields << kjson::str(spec, "name");
    QStringList drafts;
    // The title comes from the raw record and not from the draft's own name, which may be taken
    // from elsewhere, for instance the department when the title is empty.
    for (const DadiQuoteDraft &draft : page.drafts)
        drafts << kjson::str(draft.record, "title");
    // The permitted departments are copied into a list and sorted, so the expected text does not
    // depend on the order in which the container walks them.
    QStringList permitted(page.permitted.begin(), page.permitted.end());
    permitted.sort();
    QStringList departments;
    // A dash means that the department sent no list of products, whereas an empty list prints
    // nothing after the equals sign. The whole fixture has both: "services=" and "dx=-".
    for (const DadiQuoteDepartment &d : page.departments)
        departments << d.key + u'=' +
                           (d.offersProducts ? d.products.join(u'/') : QStringLiteral("-"));
    QStringList processes;
    // The rate stays in the kind it was sent in, so JSON is needed to tell the text "4500" from a
    // number, and a missing rate, printed as null, from 0.
    for (const DadiQuoteProcess &p : page.factoryProcesses)
        processes << p.key + u':' + p.label + u'@' + QString::fromUtf8(kjson::serialize(p.rate));
    return QStringList{fields.join(u','),      QString::fromUtf8(kjson::serialize(page.prefill)),
                       drafts.join(u','),      page.text(QStringLiteral("title")),
                       keys(page.pricing),     permitted.join(u','),
                       departments.join(u','), processes.join(u',')}
        .join(u" | ");
}

} // namespace

/// How the office workflows' pages read their answers, from whole pages to broken ones.
class TstOfficeWorkflowsPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test finds this slot by the name of the test plus "_data", runs it first and then calls
    // the test once for each row. Renaming one of the two without the other breaks the pairing,
    // and the column names and types must match the QFETCH lines.
    void contractSignatureReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Amounts may come as text with a decimal comma: '1234,5' is read as 1234.5 and shown as
        // ¥1235, and the numeric 999.5 becomes ¥1000. The quantity is shown as sent, without a
        // currency sign.
        QTest::newRow("whole")
            << QByteArray("{'can_sign':true,'signer_name':'Ana','company':'Brisel',"
                          "'company_department':'Vendas','client':'Kito','title':'Contrato',"
                          "'term_summary':'12 meses','billing_summary':'Mensal',"
                          "'first_due':'2026-02-01','gross':'1234,5',"
                          "'items':[{'label':'Mesa','qty':2,'unit_price':999.5}],"
                          "'clauses':[{'title':'1','body':'Objeto'}],'special_terms':'Nada',"
                          "'company_representative':'Rui','company_stamp':'https://x/s.png',"
                          "'signed':true,'signature_url':'https://x/a.png',"
                          "'signed_at':'2026-01-02 10:00','content_hash':'ab12',"
                          "'labels':{'title':'Assinatura'}}")
            << QStringLiteral("S | Ana | Brisel | Vendas | Kito | Contrato | 12 meses | Mensal | "
                              "2026-02-01 | ¥1235 | Mesa/2/¥1000 | 1:Objeto | Nada | Rui | "
                              "https://x/s.png | + | https://x/a.png | 2026-01-02 10:00 | ab12 | "
                              "Assinatura | ");
        // A missing can_sign leaves signing open, while a missing signed flag counts as not
        // signed. The amount is still formatted, as ¥0, although nothing was sent.
        QTest::newRow("empty answer: open for signing")
            << QByteArray("{}")
            << QStringLiteral("S |  |  |  |  |  |  |  |  | ¥0 |  |  |  | - |  |  |  |  | ");
        // The number 0 does not close signing and the text 'true' does not mark the page as
        // signed: both flags need a real boolean. The null item is skipped, while the next one is
        // kept with an empty label. Its price '-2,5' becomes ¥-3, so halves are rounded away from
        // zero on the negative side as well.
        QTest::newRow("kinds that do not read")
            << QByteArray("{'can_sign':0,'company':{'a':1},'gross':'much','signed':'true',"
                          "'items':[null,{'qty':1.5,'unit_price':'-2,5'}],'clauses':{'a':1},"
                          "'labels':['title']}")
            << QStringLiteral(
                   "S |  |  |  |  |  |  |  |  | ¥0 | /1.5/¥-3 |  |  |  | - |  |  |  |  | ");
        // A number where a text belongs reads as its digits, which is why the title is "7" and the
        // label "3". A map or a list in the same place reads as empty.
        QTest::newRow("signing closed only by the literal false")
            << QByteArray("{'can_sign':false,'title':7,'labels':{'title':3}}")
            << QStringLiteral("- |  |  |  |  | 7 |  |  |  | ¥0 |  |  |  | - |  |  |  | 3 | ");
    }
    void contractSignatureReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // constData() is passed because answerOf() takes a C string; QByteArray keeps it
        // null-terminated, so the parser gets the whole fixture.
        QCOMPARE(describe(DadiContractSignaturePage::fromJson(answerOf(json.constData()))),
                 expected);
    }

    // In the expected column "~" means no refusal at all, while an empty text means a refusal
    // without a reason. The model has to keep these two apart, since an absent reason must not
    // look like success.
    void contractSignatureTellsARefusal_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("signed page") << QByteArray("{'signed':true}") << QStringLiteral("~");
        QTest::newRow("ok true") << QByteArray("{'ok':true,'error':'x'}") << QStringLiteral("~");
        // Only the boolean false is a refusal. The text 'false', a true value next to an error
        // text, and an answer without ok all count as accepted.
        QTest::newRow("ok as text") << QByteArray("{'ok':'false'}") << QStringLiteral("~");
        QTest::newRow("error") << QByteArray("{'ok':false,'error':'E','message':'M'}")
                               << QStringLiteral("E");
        // The error text has priority, but an empty one gives way to the message, so this row
        // expects "M" where the row before it expects "E".
        QTest::newRow("message") << QByteArray("{'ok':false,'error':'','message':'M'}")
                                 << QStringLiteral("M");
        // The refusal is present but empty. QString() compares equal to an empty string, so this
        // expectation matches it, and a result of no refusal would print "~" and fail.
        QTest::newRow("nothing said") << QByteArray("{'ok':false}") << QString();
    }
    void contractSignatureTellsARefusal()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const std::optional<QString> refusal =
            DadiContractSignaturePage::refusal(answerOf(json.constData()));
        QCOMPARE(refusal.value_or(QStringLiteral("~")), expected);
    }

    void eventsReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The id '7' is read from text and the count '1,5' becomes 1.5. Among the metrics, the one
        // holding the text 'x' is left out, and the numbers around it keep their order and
        // fractions.
        QTest::newRow("whole")
            << QByteArray("{'can_create':true,'counts':{'upcoming':2,'past':'1,5','all':3},"
                          "'items':[{'id':'7','title':'Feira','city':'Porto','owner':'Ana',"
                          "'dates':'1-2 mar','status_label':'Aberto',"
                          "'metrics':{'urgent':1,'done':2.5,'note':'x','total':4}}],"
                          "'copy':{'add':'Novo'}}")
            << QStringLiteral("+ | 2/1.5/3 | #7 Feira/Porto/Ana/1-2 mar/Aberto "
                              "{urgent=1,done=2.5,total=4} | Novo | ");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral("- | 0/0/0 |  | ");
        // The number 1 does not grant the right to create, and a map in place of the items list
        // gives no rows, even though that map looks like a single event.
        QTest::newRow("kinds that do not read")
            << QByteArray("{'can_create':1,'counts':[1,2],'items':{'id':1},'copy':'x'}")
            << QStringLiteral("- | 0/0/0 |  | ");
        // The entry 3 is skipped and the two maps stay, however incomplete. Ids lose their
        // fraction toward zero: '9,9' gives 9 and -2.7 gives -2, where rounding would give 10 and
        // -3. Counts that do not read as numbers become 0.
        QTest::newRow("broken rows")
            << QByteArray("{'counts':{'upcoming':'many','all':null},'items':[3,{'id':'9,9',"
                          "'title':{'a':1},'metrics':[1]},{'id':-2.7,'city':12}]}")
            << QStringLiteral("- | 0/0/0 | #9 //// {} | #-2 /12/// {} |  | ");
    }
    void eventsReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DadiEventsPage::fromJson(answerOf(json.constData()))), expected);
    }

    void eventSearchMatches_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("passes");
        // An empty query lets the row through, so a list filtered by this method shows everything
        // until something is typed.
        QTest::newRow("nothing typed") << QString() << true;
        QTest::newRow("title, case folded") << QStringLiteral("FEI") << true;
        QTest::newRow("city") << QStringLiteral("porto") << true;
        QTest::newRow("owner") << QStringLiteral("ana") << true;
        // The words sit in two different fields, so the query can only match if title and city are
        // searched as one text with a space between them, in this order.
        QTest::newRow("across two fields") << QStringLiteral("feira porto") << true;
        // The row does contain this word, but only in its dates. Expecting false fixes that the
        // dates take no part in the search.
        QTest::newRow("not there") << QStringLiteral("lisboa") << false;
    }
    void eventSearchMatches()
    {
        QFETCH(QString, query);
        QFETCH(bool, passes);
        const DadiEventRow row = DadiEventRow::fromJson(
            answerOf("{'title':'Feira','city':'Porto','owner':'Ana','dates':'lisboa'}"));
        QCOMPARE(row.matches(query), passes);
    }

    void eventEditReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The record must come back unchanged, with the number 4 still a number and the unknown
        // key extra still a list. The answer has no can_create, so that flag stays off.
        QTest::newRow("whole")
            << QByteArray("{'can_edit':true,'schema':[{'name':'title'},{'name':'city'}],"
                          "'record':{'id':4,'extra':[1]},'copy':{'saved':'Guardar'}}")
            << QStringLiteral("E- | title,city | {\"id\":4,\"extra\":[1]} | Guardar");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral("-- |  | {} | ");
        // The text 'true' does not allow editing, while the real boolean for creating does. The
        // entry 1 in the schema is skipped and the map after it is kept; a record sent as a list
        // becomes an empty map.
        QTest::newRow("kinds that do not read")
            << QByteArray("{'can_edit':'true','can_create':true,'schema':[1,{'name':'a'}],"
                          "'record':[1],'copy':{'saved':null}}")
            << QStringLiteral("-C | a | {} | ");
    }
    void eventEditReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DadiEventEditPage::fromJson(answerOf(json.constData()))), expected);
    }

    void eventDetailReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Both the display and the record name a city, and the display's wins, giving Nagoya and
        // not Tokyo. The dates come from the record. The document is a part of the record, so it
        // is listed among the record's keys and is also opened to show its own.
        QTest::newRow("whole")
            << QByteArray("{'can_edit':true,'phase':'setup','display':{'city':'Nagoya'},"
                          "'record':{'id':42,'city':'Tokyo','start_date':'2026-03-01',"
                          "'end_date':'2026-03-02','document':{'title':'Feira','rows':[]}},"
                          "'item_schema':[{'name':'title'},{'name':'when'}],"
                          "'phases':[{'value':'setup','label':'Montagem'},{'value':'live'}],"
                          "'kind_labels':{'task':'Tarefa'},'copy':{'add':'Novo'}}")
            << QStringLiteral("E- | setup | Nagoya | 2026-03-01~2026-03-02 | "
                              "id,city,start_date,end_date,document | title,rows | title,when | "
                              "setup=Montagem,live= | Tarefa | meal | Novo");
        // An empty display city counts as none, so the record's city is used. The numeric start
        // date reads as "5", and the missing end date leaves "5~".
        QTest::newRow("the record's city when the display has none")
            << QByteArray("{'display':{'city':''},'record':{'city':'Tokyo','start_date':5}}")
            << QStringLiteral("-- |  | Tokyo | 5~ | city,start_date |  |  |  | task | meal | ");
        QTest::newRow("not found") << QByteArray("{'not_found':true}")
                                   << QStringLiteral("-? |  |  | ~ |  |  |  |  | task | meal | ");
        // The text 'true' does not set the not-found flag. The phase 2 is skipped, but a phase
        // with only a label is kept with an empty value, printed as "=Só".
        QTest::newRow("kinds that do not read")
            << QByteArray("{'can_edit':1,'not_found':'true','display':[1],'record':[1],"
                          "'item_schema':{'name':'x'},'phases':[2,{'label':'Só'}],"
                          "'kind_labels':['task'],'copy':null}")
            << QStringLiteral("-- |  |  | ~ |  |  |  | =Só | task | meal | ");
        // The record keeps the key together with its odd value, while the document taken from it
        // reads as an empty map, so one keeps its contents when the other cannot be used.
        QTest::newRow("a document that is no map")
            << QByteArray("{'record':{'document':'x'}}")
            << QStringLiteral("-- |  |  | ~ | document |  |  |  | task | meal | ");
    }
    void eventDetailReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DadiEventDetailPage::fromJson(answerOf(json.constData()))), expected);
    }

    void contractsReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Counts are cut to whole numbers, so 3.9 gives 3, and the text '1' is read as 1. The
        // title line puts a middle dot between code and title. The updated_at key has no slot of
        // its own and is seen only among the record's keys.
        QTest::newRow("whole")
            << QByteArray("{'counts':{'quoting':2,'approved':'1','pending_signature':3.9,"
                          "'signed':0},'quotes':[{'id':57,'code':'Q-57','title':'Site',"
                          "'company_name':'Kito','workflow_state':'pending_signature',"
                          "'gross_total':'1234,5','delivery_days':10,'period_months':12,"
                          "'items':[{'label':'x'}],'can_edit':true,'can_approve':true,"
                          "'can_prepare_contract':true,'updated_at':'t'}]}")
            << QStringLiteral("2/1/3/0 | #57 Q-57 · Site (Kito) pending_signature ¥1235 10d/12m "
                              "IEAP {id,code,title,company_name,workflow_state,gross_total,"
                              "delivery_days,period_months,items,can_edit,can_approve,"
                              "can_prepare_contract,updated_at}");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral("0/0/0/0");
        QTest::newRow("kinds that do not read")
            << QByteArray("{'counts':[1,2],'quotes':[null,{'id':'x','items':[1],'can_edit':1,"
                          "'can_approve':'true','gross_total':{'a':1}}]}")
            << QStringLiteral("0/0/0/0 | #0  ·  ()  ¥0 d/m ---- "
                              "{id,items,can_edit,can_approve,gross_total}");
        // Converting 1e300 to an integer type is undefined in C++, so the reader has to check the
        // range first; the test expects 0. Fractions are cut toward zero, also for texts with a
        // comma: '-2,5' gives -2, '12,7' gives 12 and -3.5 gives -3.
        QTest::newRow("hostile ids and counts")
            << QByteArray("{'counts':{'quoting':'-2,5','signed':'many'},'quotes':[{'id':1e300},"
                          "{'id':'12,7'},{'id':-3.5}]}")
            << QStringLiteral("-2/0/0/0 | #0  ·  ()  ¥0 d/m ---- {id} | #12  ·  ()  ¥0 d/m ---- "
                              "{id} | #-3  ·  ()  ¥0 d/m ---- {id}");
    }
    void contractsReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DadiContractsPage::fromJson(answerOf(json.constData()))), expected);
    }

    void contractQuoteReadsTheDetail_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The detail is read from the map under "quote". Of this record the stamp carries just the
        // id and updated_at, in their sent form, while prices go through the yen format: '1500,5'
        // becomes ¥1501.
        QTest::newRow("whole")
            << QByteArray("{'quote':{'id':57,'description':'Corte','contract_terms':'30 dias',"
                          "'items':[{'label':'Chapa','qty':'2','unit_price':'1500,5'}],"
                          "'commercial_options':[{'index':2,'title':'A vista',"
                          "'description':'Pix','gross_total':9000}],"
                          "'updated_at':'2026-12-28 09:30:00'}}")
            << QStringLiteral("57 | Corte | 30 dias | Chapa/2/¥1501 | 2:A vista:Pix:¥9000 | I | "
                              "{\"id\":57,\"updated_at\":\"2026-12-28 09:30:00\"}");
        // Without a quote the stamp still has both of its keys, each with null, so what an action
        // sends keeps the same shape.
        QTest::newRow("no quote") << QByteArray("{}")
                                  << QStringLiteral(" |  |  |  |  | - | "
                                                    "{\"id\":null,\"updated_at\":null}");
        // A list holding a quote is not opened: the id 1 inside it does not appear, and the result
        // equals that of an answer with no quote.
        QTest::newRow("quote that is no map")
            << QByteArray("{'quote':[{'id':1}]}")
            << QStringLiteral(" |  |  |  |  | - | {\"id\":null,\"updated_at\":null}");
        // The id is kept as the text "12,7" both in the line and in the stamp and is not turned
        // into 12. The null option is skipped. An index of 'x' and one of 1e300 both give 0, so
        // two options may share an index, and totals that are unreadable or absent show ¥0.
        QTest::newRow("kinds that do not read")
            << QByteArray("{'quote':{'id':'12,7','items':{'a':1},'contract_terms':['x'],"
                          "'commercial_options':[null,{'index':'x','gross_total':'much'},"
                          "{'index':1e300,'title':3}],'updated_at':null}}")
            << QStringLiteral("12,7 |  |  |  | 0:::¥0,0:3::¥0 | - | "
                              "{\"id\":\"12,7\",\"updated_at\":null}");
    }
    void contractQuoteReadsTheDetail()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeDetail(dadiContractQuoteOf(answerOf(json.constData()))), expected);
    }

    void contractItemReads_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // 1500.5 is expected as ¥1501. Rounding halves to the even number would give 1500, so this
        // row tells the two ways apart.
        QTest::newRow("whole") << QByteArray("{'label':'Viga','qty':2,'unit_price':1500.5}")
                               << QStringLiteral("Viga/2/¥1501");
        QTest::newRow("texts") << QByteArray("{'label':'Chapa','qty':'3','unit_price':'-2,5'}")
                               << QStringLiteral("Chapa/3/¥-3");
        // A map and null both give an empty text, but the price is still formatted, so an item
        // that cannot be read at all gives "//¥0" and not an empty line.
        QTest::newRow("kinds that do not read")
            << QByteArray("{'label':{'pt':'x'},'qty':null,'unit_price':'abc'}")
            << QStringLiteral("//¥0");
    }
    void contractItemReads()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const DadiContractItem item = dadiContractItemOf(answerOf(json.constData()));
        QCOMPARE(item.label + u'/' + item.qty + u'/' + item.unitPrice, expected);
    }

    void contractsMetaReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The number 3 reads as "3". The blank text and the missing key both end up empty, so
        // text() does not let a caller tell one from the other.
        QTest::newRow("whole")
            << QByteArray("{'copy':{'page_title':'Contratos','days':'dias','count':3,"
                          "'blank':''},'schema':[{'name':'title'},{'name':'delivery_days'}]}")
            << QStringLiteral("+ | Contratos/dias/3// | title,delivery_days");
        // received is false for an answer with nothing in it, while the next row expects it to be
        // true although neither the copy nor the schema can be read. It tells that something came,
        // not that it was usable.
        QTest::newRow("empty answer: asked for again")
            << QByteArray("{}") << QStringLiteral("- | //// | ");
        QTest::newRow("kinds that do not read")
            << QByteArray("{'copy':['page_title'],'schema':{'name':'title'}}")
            << QStringLiteral("+ | //// | ");
        QTest::newRow("schema entries that are no maps")
            << QByteArray("{'copy':{'days':{'pt':'dias'}},'schema':[null,'x',{'name':'qty'}]}")
            << QStringLiteral("+ | //// | qty");
    }
    void contractsMetaReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const DadiContractsMeta meta = DadiContractsMeta::fromJson(answerOf(json.constData()));
        QStringList texts;
        // The list mixes keys the whole fixture sends with "missing", which no fixture has.
        // QLatin1String wraps each literal without conversion, so any key added here must stay
        // within Latin-1.
        for (const char *key : {"page_title", "days", "count", "blank", "missing"})
            texts << meta.text(QLatin1String(key));
        QStringList schema;
        for (const kjson::Object &field : meta.schema)
            schema << kjson::str(field, "name");
        // The list is wrapped in parentheses inside the macro because the preprocessor would
        // otherwise split the arguments at the commas between the braces.
        QCOMPARE(QStringList({meta.received ? QStringLiteral("+") : QStringLiteral("-"),
                              texts.join(u'/'), schema.join(u',')})
                     .join(u" | "),
                 expected);
    }

    // The rule for ok is the one used for signatures: nothing but the boolean false refuses. An
    // error text beside a true or missing ok is ignored.
    void contractsTellsARefusal_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("taken") << QByteArray("{'ok':true,'error':'x'}") << QStringLiteral("~");
        QTest::newRow("no ok") << QByteArray("{'error':'x'}") << QStringLiteral("~");
        QTest::newRow("ok as text")
            << QByteArray("{'ok':'false','error':'x'}") << QStringLiteral("~");
        QTest::newRow("refused") << QByteArray("{'ok':false,'error':'Alterado','message':'M'}")
                                 << QStringLiteral("Alterado");
        // Unlike the signature page, the message does not stand in for a missing error here: 'M'
        // is sent, yet the refusal is expected to be empty. The refusal is still present, since an
        // absent one would print "~".
        QTest::newRow("refused without a word")
            << QByteArray("{'ok':false,'message':'M'}") << QString();
    }
    void contractsTellsARefusal()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(DadiContractsAction::fromJson(answerOf(json.constData()))
                     .refusal.value_or(QStringLiteral("~")),
                 expected);
    }

    void officeRequestReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The logo loses the blanks around it and the width 640.7 is cut to 640. The name field
        // has no value and gets an empty text as its default, printed as "" right after its empty
        // option list.
        QTest::newRow("whole")
            << QByteArray("{'title':'Reunião','eyebrow':'BRISEL','subtitle':'Marque',"
                          "'logo':'  /l.png ','accent':'#1f6feb','max_width':640.7,"
                          "'server_date':'2026-01-05','success_title':'Pronto',"
                          "'success_body':'Obrigado','reference':'Ref','again':'De novo',"
                          "'sections':[{'title':'Você','fields':[{'name':'name','type':'text',"
                          "'label':'Nome','required':true},{'name':'kind','type':'select',"
                          "'label':'Tipo','options':{'b':'Visita','a':'Ligação'},'value':'a'}]},"
                          "{'title':'Revisão','review':true}],'copy':{'next':'Seguir'}}")
            << QStringLiteral("Reunião | BRISEL | Marque | /l.png | #1f6feb | 640 | 2026-01-05 | "
                              "Pronto | Obrigado | Ref | De novo | -Você{name:text:Nome*[]\"\" "
                              "kind:select:Tipo[b=Visita,a=Ligação]\"a\"} | RRevisão{} | Seguir");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral(" |  |  |  |  | ~ |  |  |  |  |  | ");
        // The width must be a number, so the text '640' gives none. The accent is read as text and
        // accepts the number 123456, so the two fields convert in opposite ways.
        QTest::newRow("kinds that do not read")
            << QByteArray("{'title':['x'],'max_width':'640','accent':123456,'sections':{'a':1},"
                          "'copy':['next']}")
            << QStringLiteral(" |  |  |  | 123456 | ~ |  |  |  |  |  | ");
        // A width of 100000 is dropped and not reduced to a limit. Of the sections, 1 is skipped,
        // the one whose fields are a text stays empty, and the last loses its null field but keeps
        // the other. That field's default is a map and passes through as it was sent.
        QTest::newRow("widths out of range")
            << QByteArray("{'max_width':100000,'sections':[1,{'fields':'x'},{'fields':[null,"
                          "{'required':'true','options':['a'],'value':{'v':1}}]}]}")
            << QStringLiteral(" |  |  |  |  | ~ |  |  |  |  |  | -{} | -{::[]{\"v\":1}} | ");
        // A negative width counts as none, so code using the page does not have to deal with one.
        QTest::newRow("a negative width") << QByteArray("{'max_width':-4}")
                                          << QStringLiteral(" |  |  |  |  | ~ |  |  |  |  |  | ");
    }
    void officeRequestReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(OfficeRequestPage::fromJson(answerOf(json.constData()))), expected);
    }

    void officeRequestSentReadsItsId()
    {
        // Only the first entry names std::pair; it fixes the element type, and the other braces
        // convert to it. QCOMPARE returns from the slot on a mismatch, so the entries after a
        // failing one are not checked in that run.
        for (const auto &[json, id] : {std::pair{"{'id':'R-7'}", "R-7"},
                                       {"{'id':42}", "42"},
                                       {"{'id':['x']}", ""},
                                       {"{'id':null}", ""},
                                       {"{}", ""},
                                       {"not json", ""}})
            QCOMPARE(OfficeRequestSent::fromJson(answerOf(json)).id, QString::fromUtf8(id));
    }

    void officeRequestOptionCaptions()
    {
        // The three captions cover a text, a number and null. The order of the checks does not
        // matter, as optionCaption() is asked for one key at a time.
        const OfficeRequestField field =
            OfficeRequestField::fromJson(answerOf("{'options':{'a':'Ligação','b':2,'c':null}}"));
        QCOMPARE(field.optionCaption(QStringLiteral("a")).value_or(QStringLiteral("~")),
                 QStringLiteral("Ligação"));
        QCOMPARE(field.optionCaption(QStringLiteral("b")).value_or(QStringLiteral("~")),
                 QStringLiteral("2"));
        // The key c exists, so its caption is present although null leaves it empty. The next
        // check asks for the unknown d and gets no caption at all, which is why "~" stands for
        // absence in these comparisons.
        QCOMPARE(field.optionCaption(QStringLiteral("c")).value_or(QStringLiteral("~")), QString());
        QCOMPARE(field.optionCaption(QStringLiteral("d")).value_or(QStringLiteral("~")),
                 QStringLiteral("~"));
    }

    void guidedFormReadsTheHead_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // "next" is not among the labels, so the fallback given by the caller appears in its
        // place. The nonce is read into its own field and also remains in the form, as the list of
        // keys shows.
        QTest::newRow("whole")
            << QByteArray("{'title':'Descoberta','subtitle':'Passo a passo','protocol':'discovery',"
                          "'color':'#0b7285','can_edit':true,'form_nonce':'c-1',"
                          "'labels':{'send':'Enviar'},'sections':[]}")
            << QStringLiteral("Descoberta | Passo a passo | discovery | #0b7285 | E | c-1 | Enviar "
                              "| (next) | title,subtitle,protocol,color,can_edit,form_nonce,labels,"
                              "sections");
        // An answer without can_edit leaves the form editable, and the nonce is absent, not empty.
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral(" |  |  |  | E | ~ | (send) | (next) | ");
        // A nonce sent as null counts as none, but its key remains in the form, which keeps the
        // answer as it came.
        QTest::newRow("closed only by the literal false")
            << QByteArray("{'can_edit':false,'form_nonce':null}")
            << QStringLiteral(" |  |  |  | - | ~ | (send) | (next) | can_edit,form_nonce");
        // The number 0 does not close the form, and the nonce 7 reads as the text "7". Labels are
        // stricter: an empty text and the number 3 both lead to the fallback.
        QTest::newRow("kinds that do not read")
            << QByteArray("{'can_edit':0,'form_nonce':7,'title':{'a':1},'labels':{'send':'',"
                          "'next':3},'sections':'x'}")
            << QStringLiteral(" |  |  |  | E | 7 | (send) | (next) | "
                              "can_edit,form_nonce,title,labels,sections");
    }
    void guidedFormReadsTheHead()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(GuidedFormPage::fromJson(answerOf(json.constData()))), expected);
    }

    // A guided form's sections, drafts and blocks in one line: each section head as
    // title/hint/body/code/code label with its links (icon:label:url), the drafts as id=title,
    // the shown draft and its token, and the keys of the analysis and completed blocks; a
    // wrong shape gives the error.
    void guidedFormReadsItsSections_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Ids may come as hexadecimal text: '0x1F' gives 31, and a draft without an id gets 0 yet
        // stays in the list. The shown draft's 12.9 is cut to 12. The link 3 and the section 7 are
        // skipped, while the section with the numeric title 2 is kept with empty fields.
        QTest::newRow("whole")
            << QByteArray("{'sections':[{'title':'Empresa','hint':'h','body':'b','company_code':"
                          "'C-7','company_code_label':'Codigo','links':[{'icon':'web','label':"
                          "'Site','url':'u'},3]},7,{'title':2}],'drafts':[{'id':'0x1F','title':"
                          "'Rascunho'},{'title':'sem id'}],'draft_id':12.9,'draft_token':'t',"
                          "'analysis':{'score':1},'completed':{'quote_id':9}}")
            << QStringLiteral("Empresa/h/b/C-7/Codigo[web:Site:u] 2////[] | 31=Rascunho 0=sem id "
                              "| 12 t | score | quote_id");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" |  | 0  |  | ");
        // A map in place of the sections list reads as no sections and raises no error, and the
        // analysis and completed blocks become empty maps. A links key at the top level belongs to
        // no section and has no effect. The draft id true gives 0.
        QTest::newRow("blocks that are no maps, sections that are no list")
            << QByteArray("{'sections':{'a':{}},'analysis':[1],'completed':'x','draft_id':true,"
                          "'links':5}")
            << QStringLiteral(" |  | 0  |  | ");
        // Links inside a section, like the drafts in the next row, must be a list when they are
        // sent as something else than null or nothing; a text raises KShapeError. The expected
        // column then holds a word that the error message must contain.
        QTest::newRow("links that are no list")
            << QByteArray("{'sections':[{'title':'a','links':'x'}]}") << QStringLiteral("links");
        QTest::newRow("drafts that are no list")
            << QByteArray("{'drafts':{'id':1}}") << QStringLiteral("drafts");
    }
    void guidedFormReadsItsSections()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // Each row uses one of two ways out. A readable fixture ends in the QCOMPARE. A badly
        // shaped one throws and ends in the catch, where the message has to contain the expected
        // word. If such a fixture did not throw, the QCOMPARE would fail, because a full line
        // never equals just "links" or "drafts".
        try {
            const GuidedFormPage page = GuidedFormPage::fromJson(answerOf(json.constData()));
            QStringList heads;
            for (const GuidedSectionHead &head : page.sections) {
                QStringList links;
                for (const GuidedLink &link : head.links)
                    links << link.icon + u':' + link.label + u':' + link.url;
                // The + operators bind tighter than <<, so the joined head and its bracketed links
                // form one string and are added as one entry.
                heads << QStringList{head.title, head.hint, head.body, head.companyCode,
                                     head.companyCodeLabel}
                                 .join(u'/') +
                             u'[' + links.join(u',') + u']';
            }
            QStringList drafts;
            for (const GuidedDraft &draft : page.drafts)
                drafts << QString::number(draft.id) + u'=' + draft.title;
            const auto keys = [](const kjson::Object &block) {
                QStringList out;
                for (const auto &entry : block)
                    out << kjson::qstr(entry.key());
                return out.join(u',');
            };
            // Sections are joined by a space and the larger parts by a bar. The shown draft is
            // always printed, so without one that part reads "0 " with an empty token behind it.
            QCOMPARE(QStringList({heads.join(u' '), drafts.join(u' '),
                                  QString::number(page.draftId) + u' ' + page.draftToken,
                                  keys(page.analysis), keys(page.completed)})
                         .join(QStringLiteral(" | ")),
                     expected);
        } catch (const KShapeError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(expected), error.what());
        }
    }

    // The section tools' answers: a postal lookup's addresses (text / as sent), a supplier's
    // profile (code / due date as sent, ~ for none) and a receipt scan (data keys / raw text); a
    // wrong shape gives the error.
    void guidedToolAnswersRead_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Each address is held twice, as readable text and as the raw value. The numeric code 4400
        // prints alike in both, but a null address is an empty text in one and null in the other,
        // and a code that was never sent is null too. The entry 7 is skipped.
        QTest::newRow("whole")
            << QByteArray("{'addresses':[{'address':'Rua A','postal_code':4400},{'address':null},"
                          "7],'profile':{'default_document_title_code':'NF','suggested_due_date':"
                          "'2027-02-01'},'data':{'raw_text':'Total 10','total':10}}")
            << QStringLiteral("Rua A 4400 \"Rua A\" 4400,   null null | NF 2027-02-01 | "
                              "raw_text,total Total 10");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" |  ~ |  ");
        // null counts as no addresses and raises no error, unlike the map in the last row. A
        // profile or data block of another kind simply leaves its fields empty.
        QTest::newRow("kinds that read as none")
            << QByteArray("{'addresses':null,'profile':[1],'data':'x'}")
            << QStringLiteral(" |  ~ |  ");
        QTest::newRow("a blank due date is none")
            << QByteArray("{'profile':{'suggested_due_date':''}}") << QStringLiteral(" |  ~ |  ");
        QTest::newRow("addresses that are no list")
            << QByteArray("{'addresses':{'address':'Rua A'}}") << QStringLiteral("addresses");
    }
    void guidedToolAnswersRead()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const kjson::Object answer = answerOf(json.constData());
        // The profile and the scan are read ahead of the try block. Only the address reader is
        // expected to raise a shape error, and one coming from these two would not be taken for
        // it.
        const GuidedSupplierProfile profile = GuidedSupplierProfile::fromJson(answer);
        const GuidedReceiptScan scan = GuidedReceiptScan::fromJson(answer);
        QStringList keys;
        for (const auto &entry : scan.data)
            keys << kjson::qstr(entry.key());
        // The optional is tested before it is opened, and &* then passes the address of the value
        // inside it, which stays valid as long as the profile lives. A due date that was blank or
        // not sent prints as "~".
        const QString rest = profile.documentTitleCode + u' ' +
                             (profile.suggestedDueDate ? kjson::str(&*profile.suggestedDueDate)
                                                       : QStringLiteral("~")) +
                             QStringLiteral(" | ") + keys.join(u',') + u' ' + scan.rawText;
        try {
            QStringList addresses;
            for (const GuidedAddress &address : GuidedPostalAnswer::fromJson(answer).addresses)
                addresses << address.address + u' ' + address.postalCode + u' ' +
                                 QString::fromUtf8(kjson::serialize(address.addressValue)) + u' ' +
                                 QString::fromUtf8(kjson::serialize(address.postalCodeValue));
            // When the addresses cannot be read, the text prepared in rest is not used, since the
            // exception leaves the block before this comparison.
            QCOMPARE(addresses.join(QStringLiteral(", ")) + QStringLiteral(" | ") + rest, expected);
        } catch (const KShapeError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(expected), error.what());
        }
    }

    // A supplier search: each item as id (as sent) / number / label; a wrong shape the error.
    void guidedSupplierSearchReads_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The id is kept as sent next to its numeric form: '0x0A' stays a text and its number is
        // 10. An item without an id has null and 0, and its label 7 reads as text. The entry 'x'
        // is skipped.
        QTest::newRow("items") << QByteArray("{'items':[{'id':12,'label':'Acme'},{'id':'0x0A'},"
                                             "'x',{'label':7}]}")
                               << QStringLiteral("12/12/Acme \"0x0A\"/10/ null/0/7");
        // Items sent as null give an empty list, whereas the map in the next row raises an error.
        QTest::newRow("none") << QByteArray("{'items':null}") << QString();
        QTest::newRow("items that are no list")
            << QByteArray("{'items':{'id':1}}") << QStringLiteral("items");
    }
    void guidedSupplierSearchReads()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        try {
            QStringList items;
            // items is a data member of the temporary answer, so the reference held by the
            // range-for keeps the whole temporary alive during the loop. This would not hold in
            // the same way for an accessor that returned a reference.
            for (const GuidedSupplier &item :
                 GuidedSupplierSearch::fromJson(answerOf(json.constData())).items)
                items << QString::fromUtf8(kjson::serialize(item.id)) + u'/' +
                             QString::number(item.number) + u'/' + item.label;
            QCOMPARE(items.join(u' '), expected);
        } catch (const KShapeError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(expected), error.what());
        }
    }

    // A reply of the form's own requests: analysis keys, the draft (~ for none), the message,
    // the uploaded id and the confirmation form's keys (~ for none).
    void guidedReplyReads_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The draft id arrives as hexadecimal text, '0x10', and is expected as 16.
        QTest::newRow("whole") << QByteArray("{'analysis':{'hours':3},'draft_id':'0x10','message':"
                                             "'Oi','id':7,'confirmation_form':{'form_nonce':'n'}}")
                               << QStringLiteral("hours|16|Oi|7|form_nonce");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral("|~||0|~");
        // A null draft id is the same as none sent. The uploaded id has no such state and falls
        // back to 0 when it does not read, here for 'abc'. A list is not accepted as the
        // confirmation form, even with a map inside.
        QTest::newRow("null draft, kinds that read as none")
            << QByteArray("{'analysis':[1],'draft_id':null,'message':['x'],'id':'abc',"
                          "'confirmation_form':[{}]}")
            << QStringLiteral("|~||0|~");
        // true is neither null nor a number, so the draft id is present with the value 0. Code
        // that tests whether a draft exists will see one here, unlike in the row above.
        QTest::newRow("a draft of another kind is 0")
            << QByteArray("{'draft_id':true}") << QStringLiteral("|0||0|~");
    }
    void guidedReplyReads()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const GuidedReply reply = GuidedReply::fromJson(answerOf(json.constData()));
        const auto keys = [](const kjson::Object &block) {
            QStringList out;
            for (const auto &entry : block)
                out << kjson::qstr(entry.key());
            return out.join(u',');
        };
        QCOMPARE(QStringList(
                     {keys(reply.analysis),
                      reply.draftId ? QString::number(*reply.draftId) : QStringLiteral("~"),
                      reply.message, QString::number(reply.id),
                      reply.confirmationForm ? keys(*reply.confirmationForm) : QStringLiteral("~")})
                     .join(u'|'),
                 expected);
    }

    void guidedToolLabelsPreferTheTools()
    {
        // Each key covers one case: a is in both maps and the tool's text wins, b has an empty
        // tool text and takes the label, c turns the number 3 into "3", and d has a list as its
        // tool text and takes the label too. The key e has only null and must not appear in the
        // result.
        const GuidedFormPage page = GuidedFormPage::fromJson(
            answerOf("{'tools':{'a':'Tool A','b':'','c':3,'d':['x']},'labels':{'a':'Label A',"
                     "'b':'Label B','d':'Label D','e':null}}"));
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments. QHash is compared by content, so the order of the pairs has no meaning.
        QCOMPARE(page.toolLabels,
                 (QHash<QString, QString>{
                     {"a", "Tool A"}, {"b", "Label B"}, {"c", "3"}, {"d", "Label D"}}));
        QVERIFY(
            GuidedFormPage::fromJson(answerOf("{'tools':'x','labels':[1]}")).toolLabels.isEmpty());
    }

    // A submission's answer: the message, the reference (else the quote id) and the QR text.
    void guidedSubmittedReads_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The reference is used when it is sent, and the quote id stands in only when there is
        // none. The result is optional, with "~" for the case where both are missing.
        QTest::newRow("reference") << QByteArray("{'message':'Enviado','reference':'R-1','qr':'q'}")
                                   << QStringLiteral("Enviado|R-1|q");
        // null counts as not sent, so the quote id 42 takes the place of the reference and reads
        // as text.
        QTest::newRow("null reference takes the quote id")
            << QByteArray("{'message':'Ok','reference':null,'quote_id':42}")
            << QStringLiteral("Ok|42|");
        QTest::newRow("neither") << QByteArray("{'quote_id':null,'qr':['x']}")
                                 << QStringLiteral("|~|");
        // A map is not null, so the reference counts as present, and its text is empty. The middle
        // slot is therefore empty and not "~".
        QTest::newRow("a reference of another kind reads as its text")
            << QByteArray("{'message':3,'reference':{'a':1}}") << QStringLiteral("3||");
    }
    void guidedSubmittedReads()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const GuidedSubmitted read = GuidedSubmitted::fromJson(answerOf(json.constData()));
        QCOMPARE(read.message + u'|' + read.reference.value_or(QStringLiteral("~")) + u'|' +
                     read.qr,
                 expected);
    }

    // A guided session in one line: S when started, the ids as JSON, the summary, the history
    // (question=answer), Q with the question's title, hint, M when multiple and its choices
    // (id:label:detail), R ready, F can finish, the answers as JSON.
    void guidedSessionReads_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Ids keep their kind, which the JSON form shows: 7 is bare while "q2" has quotes. The
        // option 3 is skipped. The flags for ready and finish are independent, so "-F" means a
        // session that may be finished but is not marked as ready.
        QTest::newRow("a question")
            << QByteArray("{'guided':{'id':7,'summary':'Padaria','history':[{'question':'Tipo?',"
                          "'answer':'Pão'}],'question':{'id':'q2','title':'Forno?','hint':'h',"
                          "'multiple':true,'options':[{'id':'a','label':'Gás','detail':'d'},3]},"
                          "'can_finish':true,'answers':{'company':'Trigo'}}}")
            << QStringLiteral("S 7/\"q2\" Padaria Tipo?=Pão Q Forno? h M a:Gás:d -F "
                              "{\"company\":\"Trigo\"}");
        // Without a session the ids are empty texts and print as "", not as null. Slots are joined
        // by single blanks, so the runs of blanks in the expected text stand for empty slots and
        // have to be counted exactly.
        QTest::newRow("no session")
            << QByteArray("{}") << QStringLiteral("- \"\"/\"\"   -   -  -- {}");
        // An id sent as null stays null, whereas a missing one becomes an empty text. The empty
        // list under question counts as no question, and answers given as a list become an empty
        // map.
        QTest::newRow("ready, without a question")
            << QByteArray("{'guided':{'id':null,'ready':true,'question':[],'answers':[1]}}")
            << QStringLiteral("S null/\"\"   -   -  R- {}");
        // A question that is a map counts as a question even when its title cannot be read, hence
        // the Q with empty slots after it. The flags multiple, ready and can_finish need real
        // booleans.
        QTest::newRow("kinds that do not read")
            << QByteArray("{'guided':{'summary':['x'],'history':{'question':'q'},"
                          "'question':{'title':{'a':1},'multiple':'true','options':{'id':'a'}},"
                          "'ready':1,'can_finish':'true'}}")
            << QStringLiteral("S \"\"/\"\"   Q   -  -- {}");
        // A text in place of the session leaves it not started, with the same result as an answer
        // that has no session.
        QTest::newRow("a session that is no map")
            << QByteArray("{'guided':'x'}") << QStringLiteral("- \"\"/\"\"   -   -  -- {}");
    }
    void guidedSessionReads()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const GuidedSession g = GuidedSession::of(answerOf(json.constData()));
        QStringList history;
        for (const GuidedStep &step : g.history)
            history << step.question + u'=' + step.answer;
        QStringList choices;
        for (const GuidedChoice &choice : g.choices)
            choices << choice.id + u':' + choice.label + u':' + choice.detail;
        QCOMPARE(
            QStringList({g.started ? QStringLiteral("S") : QStringLiteral("-"),
                         QString::fromUtf8(kjson::serialize(g.id)) + u'/' +
                             QString::fromUtf8(kjson::serialize(g.questionId)),
                         g.summary, history.join(u','),
                         g.hasQuestion ? QStringLiteral("Q") : QStringLiteral("-"), g.questionTitle,
                         g.questionHint, g.multiple ? QStringLiteral("M") : QStringLiteral("-"),
                         choices.join(u','),
                         QString(g.ready ? u'R' : u'-') + (g.canFinish ? u'F' : u'-'),
                         QString::fromUtf8(kjson::serialize(g.answers))})
                .join(u' '),
            expected);
    }

    // A share in one line: + when received, the link, the status, the channels sent (sorted),
    // then the same after the link went by "sms".
    void guidedShareReads_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("published")
            << QByteArray("{'share':{'url':'https:\u002f\u002fx.test/s/1','status':'sent',"
                          "'company':'Trigo','delivery':{'email':{'status':'sent'},"
                          "'sms':{'status':'failed'}}}}")
            << QStringLiteral("+ https://x.test/s/1 sent email | email,sms");
        QTest::newRow("no share") << QByteArray("{}") << QStringLiteral("-    | sms");
        // The share is a map and counts as received although nothing in it reads. The numeric url
        // is not turned into text, unlike most other texts here, and a channel whose entry is the
        // bare word 'sent' and not a map is not counted.
        QTest::newRow("kinds that do not read")
            << QByteArray("{'share':{'url':7,'status':['sent'],'delivery':{'email':'sent'}}}")
            << QStringLiteral("+    | sms");
        QTest::newRow("a delivery that is no map")
            << QByteArray("{'share':{'url':'u','delivery':['email']}}")
            << QStringLiteral("+ u   | sms");
    }
    void guidedShareReads()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        GuidedShare share = GuidedShare::of(answerOf(json.constData()));
        // The lambda captures the share by reference and builds its list on each call, so the
        // second call sees the channel added in between. Sorting makes the text independent of the
        // container's order.
        const auto sent = [&share] {
            QStringList channels(share.sentChannels.begin(), share.sentChannels.end());
            channels.sort();
            return channels.join(u',');
        };
        // This line has to be built before markSent(), which changes the share in place; built
        // afterwards it would already contain the new channel.
        const QString before =
            QStringList({share.received ? QStringLiteral("+") : QStringLiteral("-"), share.link,
                         share.status, sent()})
                .join(u' ');
        share.markSent(QStringLiteral("sms"));
        QVERIFY(share.sentBy(QStringLiteral("sms")));
        QCOMPARE(before + QStringLiteral(" | ") + sent(), expected);
    }

    void quoteReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Only a true boolean permits a department, so the 1 for services and the false for dx are
        // both left out. Departments are listed whether permitted or not. The product 3 reads as
        // text, and the rate '4500' stays a text.
        QTest::newRow("whole")
            << QByteArray("{'schema':[{'name':'client'},{'name':'notes'}],'prefill':{'client':7},"
                          "'drafts':[{'title':'Rascunho'}],'copy':{'title':'Orçamento'},"
                          "'pricing_rules':{'factory':{'hour_rate':5000}},'catalog':[],"
                          "'permissions':{'factory':true,'dx':false,'services':1},"
                          "'departments':{'factory':{'products':['work_order',3]},"
                          "'services':{'products':[]},'dx':{}},"
                          "'factory_processes':[{'key':'cut','label':'Corte','rate':'4500'},"
                          "{'key':'weld','label':'Solda'}]}")
            << QStringLiteral("client,notes | {\"client\":7} | Rascunho | Orçamento | "
                              "pricing_rules,catalog | factory | factory=work_order/3,services=,"
                              "dx=- | cut:Corte@\"4500\",weld:Solda@null");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral(" | {} |  |  |  |  |  | ");
        // A null service_catalog still counts as part of the pricing block, since its key is
        // listed. A process given as a map is kept even with nothing readable in it, printed as
        // ":@null", while the null beside it is skipped.
        QTest::newRow("kinds that do not read")
            << QByteArray("{'schema':{'name':'x'},'prefill':[1],'drafts':[1,{'title':2}],"
                          "'copy':'x','permissions':['factory'],'departments':[{'products':[]}],"
                          "'factory_processes':[null,{'rate':null}],'service_catalog':null}")
            << QStringLiteral(" | {} | 2 |  | service_catalog |  |  | :@null");
        // A text is not wrapped into a list of one product; the department is treated as offering
        // none. The text 'true' does not permit it either.
        QTest::newRow("a department whose products are no list")
            << QByteArray("{'departments':{'dx':{'products':'work_order'}},'permissions':"
                          "{'dx':'true'}}")
            << QStringLiteral(" | {} |  |  |  |  | dx=- | ");
    }
    void quoteReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DadiQuotePage::fromJson(answerOf(json.constData()))), expected);
    }

    void quoteFindsDepartmentsAndProcesses()
    {
        const DadiQuotePage page = DadiQuotePage::fromJson(
            answerOf("{'departments':{'sales':{'products':['a']},'dx':{'products':['b']}},"
                     "'factory_processes':[{'key':'cut','label':'Corte'},"
                     "{'key':'cut','label':'Outro'}]}"));
        // A known department is found by its key even when it is not the first one. The unknown
        // "factory" below gives a default department without products, so callers get a usable
        // object in both cases.
        QCOMPARE(page.department(QStringLiteral("dx")).products, QStringList{QStringLiteral("b")});
        QVERIFY(!page.department(QStringLiteral("factory")).offersProducts);
        // Two processes share the key "cut", and the first one sent is returned. The unknown
        // "weld" gives a default process whose rate is null and whose label is empty.
        QCOMPARE(page.process(QStringLiteral("cut")).label, QStringLiteral("Corte"));
        QVERIFY(page.process(QStringLiteral("weld")).rate.is_null());
        QVERIFY(page.process(QStringLiteral("weld")).label.isEmpty());
    }

    void quoteReadsItsSmallAnswers_data()
    {
        // The kind column selects the reader that the fixture is given to, so one test can cover
        // three small answers whose results have different shapes.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // A draft's name is its title, or its department when the title is empty, as with
        // "factory". A missing date leaves nothing after the @. The null entry is skipped, and the
        // numbers 7 and 3 read as text.
        QTest::newRow("drafts")
            << QStringLiteral("drafts")
            << QByteArray("{'drafts':[{'id':4,'title':'Portão','updated_at':'2026-12-01'},"
                          "{'title':'','department':'factory'},null,{'title':7,'updated_at':3}]}")
            << QStringLiteral("Portão@2026-12-01{id,title,updated_at},factory@{title,department},"
                              "7@3{title,updated_at}");
        QTest::newRow("drafts that are no list")
            << QStringLiteral("drafts") << QByteArray("{'drafts':{'title':'x'}}") << QString();
        // The details join the parts that are not empty with a middle dot, so the blank contact
        // leaves no double separator. The code sent as a map adds nothing, but it stays in the
        // record, as the key list shows.
        QTest::newRow("clients")
            << QStringLiteral("clients")
            << QByteArray("{'items':[{'id':9,'name':'Kito','code':'C-9','contact':'',"
                          "'address':'Nagoya','email':'k@x.jp'},{'name':5,'code':{'a':1}},'x']}")
            << QStringLiteral("Kito=C-9 · Nagoya · k@x.jp{id,name,code,contact,address,email},"
                              "5={name,code}");
        QTest::newRow("clients that are no list")
            << QStringLiteral("clients") << QByteArray("{'items':'Kito'}") << QString();
        QTest::newRow("saved") << QStringLiteral("saved")
                               << QByteArray("{'draft_id':'12','target_id':88}")
                               << QStringLiteral("12#88");
        // A draft id below 0 is raised to 0, the same value that stands for nothing saved, and a
        // target id sent as a list becomes an empty text.
        QTest::newRow("saved: below 0 and kinds that do not read")
            << QStringLiteral("saved") << QByteArray("{'draft_id':-4,'target_id':[1]}")
            << QStringLiteral("0#");
        // The root is a list, which answerOf() replaces by an empty object, so this row checks the
        // defaults of the reader.
        QTest::newRow("saved: nothing")
            << QStringLiteral("saved") << QByteArray("[1]") << QStringLiteral("0#");
    }
    void quoteReadsItsSmallAnswers()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const kjson::Object answer = answerOf(json.constData());
        const auto keys = [](const kjson::Object &map) {
            QStringList out;
            for (const auto &entry : map)
                out << kjson::qstr(entry.key());
            return u'{' + out.join(u',') + u'}';
        };
        QStringList parts;
        if (kind == u"drafts") {
            // drafts is a member of the temporary page, and the range-for holds a reference to it,
            // which keeps the page alive until the loop ends.
            for (const DadiQuoteDraft &draft : DadiQuotePage::fromJson(answer).drafts)
                parts << draft.name + u'@' + draft.updatedAt + keys(draft.record);
        } else if (kind == u"clients") {
            for (const DadiQuoteClient &client : dadiQuoteClientsOf(answer))
                parts << client.name + u'=' + client.details + keys(client.record);
        } else {
            // Any kind other than "drafts" and "clients" ends up here, so a new kind needs its own
            // branch above before rows can use it.
            const DadiQuoteSaved saved = DadiQuoteSaved::fromJson(answer);
            parts << QString::number(saved.draftId) + u'#' + saved.targetId;
        }
        QCOMPARE(parts.join(u','), expected);
    }

    // Typed hours and rates replace a process's lines; each step is "h:<key>:<text>" or
    // "r:<key>:<text>", the process "cut" offering the rate 50 and "weld" none.
    void quoteProcessLinesFollowTheInputs_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("expected");
        // The text '2,5' becomes the double 2.5, which the serializer writes as 2.5E0. The rate is
        // the offered one and stays the integer 50. "weld" has no line, so it shows 0 hours and an
        // empty rate.
        QTest::newRow("hours keep the offered rate")
            << QStringLiteral("h:cut:2,5")
            << QStringLiteral("[{\"key\":\"cut\",\"label\":\"Corte\",\"hours\":2.5E0,"
                              "\"hour_rate\":50}] cut=2.5/50 weld=0/");
        // Setting the rate first creates the line with the typed 60; the later hours rewrite the
        // line but take the rate from it and not the offered 50. Typed numbers are doubles and are
        // shown as "60.0", which tells them from an offered "50".
        QTest::newRow("a typed rate stays over later hours")
            << QStringLiteral("r:cut:60;h:cut:3")
            << QStringLiteral("[{\"key\":\"cut\",\"label\":\"Corte\",\"hours\":3E0,"
                              "\"hour_rate\":6E1}] cut=3.0/60.0 weld=0/");
        // A text that is no number gives the rate 0. The hours are the integer 0 and are shown as
        // "0", while the typed rate is a double shown as "0.0". The new line starts with its hours
        // key, so the key order differs from that of a line written by quoteSetHours().
        QTest::newRow("a rate without hours starts at 0 hours")
            << QStringLiteral("r:weld:abc")
            << QStringLiteral("[{\"hours\":0,\"key\":\"weld\",\"label\":\"Solda\","
                              "\"hour_rate\":0E0}] cut=0/50 weld=0/0.0");
        // Changing the hours of "cut" a second time removes its old line and adds the new one at
        // the end, so the result is weld, then cut. There is still just one line for each process.
        // The null rate of "weld" is shown as empty.
        QTest::newRow("lines of other processes keep their order")
            << QStringLiteral("h:cut:1;h:weld:2;h:cut:4")
            << QStringLiteral("[{\"key\":\"weld\",\"label\":\"Solda\",\"hours\":2E0,"
                              "\"hour_rate\":null},{\"key\":\"cut\",\"label\":\"Corte\","
                              "\"hours\":4E0,\"hour_rate\":50}] cut=4.0/50 weld=2.0/");
    }
    void quoteProcessLinesFollowTheInputs()
    {
        QFETCH(QString, steps);
        QFETCH(QString, expected);
        // The offered rate is an integer on purpose of the comparison: it prints as 50, whereas a
        // typed rate prints as a double, so the expected text reveals which of the two was used.
        const kjson::Value cutRate(50);
        const kjson::Value noRate(nullptr);
        QList<kjson::Object> lines;
        for (const QString &step : steps.split(u';')) {
            // A step must have three parts, and its text can contain neither ':' nor ';', as both
            // are used for splitting. Every key but "cut" gets the label and the missing rate of
            // "weld", and every action but "h" sets a rate.
            const QStringList parts = step.split(u':');
            const bool cut = parts[1] == u"cut";
            const QString label = cut ? QStringLiteral("Corte") : QStringLiteral("Solda");
            if (parts[0] == u"h")
                workflow::quoteSetHours(lines, parts[1], label, cut ? cutRate : noRate, parts[2]);
            else
                workflow::quoteSetRate(lines, parts[1], label, parts[2]);
        }
        // The lines are gathered in one array so that a single serialized text checks their
        // number, their order, the order of their keys and the kinds of their values.
        kjson::Array list;
        for (const kjson::Object &line : lines)
            list.emplace_back(line);
        // The offered rate is passed again when reading, since a process without a line has
        // nowhere else to take it from. This is how "cut" shows "0/50" after steps that touched
        // only "weld".
        const workflow::QuoteProcessInputs cut =
            workflow::quoteProcessInputs(lines, QStringLiteral("cut"), cutRate);
        const workflow::QuoteProcessInputs weld =
            workflow::quoteProcessInputs(lines, QStringLiteral("weld"), noRate);
        QCOMPARE(QString::fromUtf8(kjson::serialize(kjson::Value(list))) + QStringLiteral(" cut=") +
                     cut.hours + u'/' + cut.rate + QStringLiteral(" weld=") + weld.hours + u'/' +
                     weld.rate,
                 expected);
    }

    void quoteItemLineReads_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The amount joins quantity, price and pricing mode, while the review repeats the label
        // with the price alone. '1500,5' is rounded to ¥1501 in both.
        QTest::newRow("whole") << QByteArray("{'label':'Chapa','qty':2,'unit_price':'1500,5',"
                                             "'pricing_mode':'unit'}")
                               << QStringLiteral("Chapa | 2 × ¥1501 · unit | Chapa · ¥1501");
        // The separators are written even when the texts around them are empty, so an empty item
        // still gives a readable frame with ¥0.
        QTest::newRow("empty item") << QByteArray("{}") << QStringLiteral(" |  × ¥0 ·  |  · ¥0");
        // The boolean true is turned into the text "true" for the quantity, whereas the list given
        // as the label reads as empty.
        QTest::newRow("kinds that do not read")
            << QByteArray("{'label':['x'],'qty':true,'unit_price':'abc'}")
            << QStringLiteral(" | true × ¥0 ·  |  · ¥0");
    }
    void quoteItemLineReads()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const workflow::QuoteItemLine line = workflow::quoteItemLine(answerOf(json.constData()));
        QCOMPARE(QStringList({line.label, line.amount, line.review}).join(u" | "), expected);
    }

    // A described field in one line: key, kind, caption, section, placeholder, accept, min, max,
    // the length limit, the flags (D disabled, R read-only, * required, M multiple), the options
    // (value=label, ! when disabled), the default and the i18n map as JSON, then the value and
    // the shown Portuguese text against the record {"n":null,"t":"typed","t_i18n":null}.
    void nativeFieldReadsTheSpec_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The brackets at the end of the name are dropped, so the key is "kind". The option value
        // 2 becomes the text "2" and the entry 'x' is skipped. The record has no such key, so the
        // current value is the field's default "a".
        QTest::newRow("a select")
            << QByteArray("{'name':'kind[]','type':'select','label':'Tipo','section':'Dados',"
                          "'placeholder':'Escolha','required':true,'options':[{'value':'a',"
                          "'label':'A'},{'value':2,'label':'B','disabled':true},'x'],"
                          "'value':'a'}")
            << QStringLiteral("kind select Tipo Dados Escolha |  |  |  0 --*- a=A,2=B! \"a\" {} "
                              "\"a\" \"a\"");
        // A checkbox that allows several values gets the kind "multi" and also keeps its multiple
        // flag. The null label makes the caption fall back to the key.
        QTest::newRow("radio reads as a select, multiple checkboxes as multi")
            << QByteArray("{'name':'n','type':'checkbox','multiple':true,'label':null}")
            << QStringLiteral("n multi n   |  |  |  0 ---M  null {} null \"\"");
        // The limit '12' is read as a number, but the range ends stay texts, so '9,5' keeps its
        // comma. The number 1 does not disable the field, while the boolean makes it read-only.
        // The record holds a value under "t", so that one is current.
        QTest::newRow("an unknown type is text; limits and ranges as texts")
            << QByteArray("{'name':'t','type':'colour','max_length':'12','min':0,'max':'9,5',"
                          "'disabled':1,'readonly':true,'accept':'image/*'}")
            << QStringLiteral("t text t   | image/* | 0 | 9,5 12 -R--  null {} \"typed\" "
                              "\"typed\"");
        // The record's t_i18n is null, so the field's own map supplies the text for 'pt'. The
        // plain value under "t" is read separately and stays "typed".
        QTest::newRow("an i18n field with its map")
            << QByteArray("{'name':'t','type':'i18n','i18n':{'pt':'Olá','en':'Hi'}}")
            << QStringLiteral("t i18n t   |  |  |  0 ----  null {\"pt\":\"Olá\",\"en\":\"Hi\"} "
                              "\"typed\" \"Olá\"");
        // A type that is not a text falls back to "text", and an unreadable limit becomes 0. With
        // an empty key nothing is found in the record, so the current value is the null default
        // and the language text is empty.
        QTest::newRow("kinds that do not read")
            << QByteArray("{'name':['x'],'type':7,'options':{'value':'a'},'max_length':'many',"
                          "'i18n':['pt'],'required':'true'}")
            << QStringLiteral(" text    |  |  |  0 ----  null {} null \"\"");
    }
    void nativeFieldReadsTheSpec()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const NativeField field = NativeField::fromJson(answerOf(json.constData()));
        QStringList options;
        for (const NativeFieldOption &option : field.options)
            options << option.value + u'=' + option.label +
                           (option.disabled ? QStringLiteral("!") : QString());
        // The record has one key with null, one with a text and one null language map, so a
        // fixture picks its case through the name it gives: "n", "t" or a name that is not there.
        const kjson::Object record = answerOf("{'n':null,'t':'typed','t_i18n':null}");
        const kjson::Value current = field.current(record);
        const QString flags = QString(field.disabled ? u'D' : u'-') +
                              (field.readonly ? u'R' : u'-') + (field.required ? u'*' : u'-') +
                              (field.multiple ? u'M' : u'-');
        // The bars are entries of the list and set off accept, min and max, which are often empty;
        // with blanks alone a value in the wrong one of these slots would be hard to notice. JSON
        // quotes make an empty language text visible as "".
        QCOMPARE(
            QStringList({field.key, field.kind, field.caption, field.section, field.placeholder,
                         QStringLiteral("|"), field.accept, QStringLiteral("|"), field.min,
                         QStringLiteral("|"), field.max, QString::number(field.maxLength), flags,
                         options.join(u','), QString::fromUtf8(kjson::serialize(field.value)),
                         QString::fromUtf8(kjson::serialize(field.i18n)),
                         QString::fromUtf8(kjson::serialize(current)),
                         QString::fromUtf8(kjson::serialize(kjson::Value(
                             kjson::jstr(field.languageText(record, QStringLiteral("pt"))))))})
                .join(u' '),
            expected);
    }

    void nativeFieldReadsTheRecord()
    {
        // The field's own map has just 'en', and the records below add or leave out 't_i18n', the
        // field's key with a suffix, to show which map is used.
        const NativeField field =
            NativeField::fromJson(answerOf("{'name':'t','type':'i18n','i18n':{'en':'Hi'}}"));
        // The record's own map wins once it holds one; a map of another kind reads as empty.
        QCOMPARE(kjson::serialize(field.languages(answerOf("{'t_i18n':{'pt':'Oi'}}"))),
                 QByteArray("{\"pt\":\"Oi\"}"));
        // A record entry that is present but is no map gives an empty result. It does not lead
        // back to the field's own map, unlike an entry that is null or absent.
        QCOMPARE(kjson::serialize(field.languages(answerOf("{'t_i18n':'x'}"))), QByteArray("{}"));
        // The two maps are not mixed: the record's map has no 'en', so the text is empty although
        // the field's own map could supply "Hi". The next check uses a record without a map and
        // gets "Hi".
        QCOMPARE(field.languageText(answerOf("{'t_i18n':{'pt':'Oi'}}"), QStringLiteral("en")),
                 QString());
        QCOMPARE(field.languageText(answerOf("{}"), QStringLiteral("en")), QStringLiteral("Hi"));
        // Picked files: the maps with a path, by name.
        const kjson::Object files =
            answerOf("{'f':[{'path':'/a.pdf','name':'a.pdf'},{'name':'b'},'c',{'path':null,"
                     "'name':'d'}]}");
        // The path only has to be present: 'd' has a null path and is listed, 'b' has none and is
        // left out, and the bare text 'c' is skipped. The pointer from at() can be followed
        // because the fixture above always has "f".
        QCOMPARE(nativePickedFileNames(*kjson::at(files, "f")),
                 (QStringList{QStringLiteral("a.pdf"), QStringLiteral("d")}));
        QVERIFY(nativePickedFileNames(kjson::Value("x")).isEmpty());
        // The options' signature changes with a label or a disabled flag.
        const NativeField a = NativeField::fromJson(
            answerOf("{'name':'s','type':'select','options':[{'value':'1','label':'A'}]}"));
        const NativeField b = NativeField::fromJson(answerOf(
            "{'name':'s','type':'select','options':[{'value':'1','label':'A','disabled':true}]}"));
        // The signature puts value and label together with a bar and adds "|x" for a disabled
        // option. Two option lists that differ only in that flag therefore give different
        // signatures, and comparing the texts is enough to notice a change.
        QCOMPARE(a.optionsSignature(), QStringLiteral("1|A"));
        QCOMPARE(b.optionsSignature(), QStringLiteral("1|A|x"));
    }
};

// The macro supplies main() and runs the private slots of the class. The .moc file included after
// it is needed because the Q_OBJECT class is defined in a .cpp file; without that include its
// meta-object code would not be compiled in and linking would fail.
QTEST_MAIN(TstOfficeWorkflowsPages)
#include "tst_office_workflows_pages.moc"
