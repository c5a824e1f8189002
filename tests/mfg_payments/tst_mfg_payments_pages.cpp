#include "json_fixture.h"
#include "test_support.h"

#include "screens/mfg_payments/model/mfg_payment_page.h"
#include "screens/mfg_payments/model/mfg_payments_page.h"

#include <QTest>

namespace {

QString serialized(const kjson::Object &object)
{
    return QString::fromUtf8(kjson::serialize(object));
}

/// A label table as the map of its texts, its keys in order.
QString serialized(const kjson::Labels &labels)
{
    QStringList keys = labels.entries.keys();
    keys.sort();
    kjson::Object map;
    for (const QString &key : keys)
        map[kjson::jstr(key)] = kjson::jstr(labels.entries.value(key));
    return serialized(map);
}

/// An invoice block in one line: label/state/tone/tip/view caption, P for a PDF.
QString describe(const MfgInvoice &invoice)
{
    return QStringList{invoice.label,     invoice.state,
                       invoice.tone,      invoice.tip,
                       invoice.viewLabel, invoice.pdf ? QStringLiteral("P") : QStringLiteral("-")}
        .join(u'/');
}

/// An approval in one line: the seal steps (state:label:who:at:seal), the alert (tone:text, L
/// for the portal link, or "no alert"), the hints (icon:text), then the actions offered.
QString describe(const MfgApproval &approval)
{
    QStringList steps;
    for (const MfgSealStep &step : approval.steps)
        steps << QStringList{step.state, step.label, step.who, step.at, step.seal}.join(u':');
    QStringList hints;
    for (const MfgApprovalHint &hint : approval.hints)
        hints << hint.icon + u':' + hint.text;
    QStringList actions;
    if (approval.submit)
        actions << QStringLiteral("submit:") + approval.submitLabel + u':' + approval.submitTone;
    if (approval.cancel)
        actions << QStringLiteral("cancel");
    if (approval.mine != 0)
        actions << QStringLiteral("mine:%1").arg(approval.mine);
    if (approval.revoke)
        actions << QStringLiteral("revoke");
    const QString alert = approval.alert ? approval.alert->tone + u':' + approval.alert->text +
                                               (approval.alert->portalLink ? u'L' : u'-')
                                         : QStringLiteral("no alert");
    return QStringList{steps.join(u','), alert, hints.join(u','), actions.join(u',')}.join(u" | ");
}

/// A list page in one line: month, E for editable and T for the shared template, the total,
/// page of pages, each statement, the workers, the worker groups (R for retired), the portal
/// page and the texts.
QString describe(const MfgPaymentsPage &page)
{
    QStringList parts{
        page.month + u' ' + (page.canEdit ? u'E' : u'-') + (page.tplActive ? u'T' : u'-'),
        QString::number(page.totalAmount), QStringLiteral("%1/%2").arg(page.page).arg(page.pages)};
    QStringList list;
    for (const MfgPaymentRow &r : page.rows)
        list << QStringLiteral("#%1 %2 %3 %4 %5 %6/%7 %8 %9:%10 '%11' %12")
                    .arg(r.id)
                    .arg(r.worker, r.month)
                    .arg(r.amount)
                    .arg(r.no, r.confirmedAt, r.confirmedTip, r.paState, r.portalTone,
                         r.portalLabel, r.deleteConfirm)
                    .arg(describe(r.invoice));
    parts << list.join(u',') << page.workers.join(u',');
    list.clear();
    for (const MfgPaymentWorkerGroup &g : page.workerOptions) {
        QStringList items;
        for (const MfgPaymentWorker &w : g.items)
            items << w.name + u'/' + w.dept + (w.retired ? QStringLiteral(" R") : QString());
        list << g.group + u':' + g.label + u'[' + items.join(u',') + u']';
    }
    parts << list.join(u',') << page.portalAdminUrl << serialized(page.texts);
    return parts.join(u" | ");
}

/// A statement page in one line: worker, month, amount, print page, L for editable lines, T
/// for the shared template, the portal page, then the view and lines as they came, the invoice
/// and the texts.
QString describe(const MfgPaymentPage &page)
{
    return QStringList{page.worker + u' ' + page.month + u' ' + QString::number(page.amount),
                       page.printWeb + u' ' + (page.editLines ? u'L' : u'-') +
                           (page.tplActive ? u'T' : u'-') + u' ' + page.portalAdminUrl,
                       serialized(page.view),
                       serialized(page.lines),
                       describe(page.invoice),
                       serialized(page.texts)}
        .join(u" | ");
}

} // namespace

/// The payment statements' page types read their answers: whole answers, empty ones and
/// members of another kind, without a widget.
class TstMfgPaymentsPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(R"({"month":"2025-03","can_edit":"1","tpl_active":true,
            "total_amount":"1234.5","page":2,"pages":"3",
            "rows":[{"id":12,"worker":"Ana","month":"2025-03","amount":1000,"no":"N-1",
            "confirmed_at":"c","confirmed_tip":"t","pa_state":"pending",
            "portal":{"label":"Portal","tone":"info"},"delete_confirm":"Apagar?",
            "invoice":{"pdf":1}}],
            "workers":["Ana",3,"Bea"],
            "worker_options":[{"group":"g","label":"G","items":[{"name":"Ana","dept":"D",
            "retired":1},2]},1],"web":{"portal_admin":"/pa"},"t":{"k":"v"}})")
            << QStringLiteral(
                   "2025-03 ET | 1234.5 | 2/3 | #12 Ana 2025-03 1000 N-1 c/t pending info:Portal "
                   "'Apagar?' /////P | Ana,Bea | g:G[Ana/D R] | /pa | {\"k\":\"v\"}");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral(" -- | 0 | 0/0 |  |  |  |  | {}");
        QTest::newRow("broken answer: members of another kind, entries not maps")
            << QByteArray(R"({"month":[1],"total_amount":"abc","rows":{"id":1},
                "workers":"Ana","worker_options":[{"items":"x"}],"web":[1],"t":"x"})")
            << QStringLiteral(" -- | 0 | 0/0 |  |  | :[] |  | {}");
    }
    void listReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(MfgPaymentsPage::fromJson(answerOf(json))), expected);
    }

    void statementReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(R"({"view":{"worker":"Ana","month":"2025-03","amount":"99",
            "print_web":"/p","actions":{"edit_lines":"1"},"lines":{"a":[]},"invoice":{"x":1}},
            "tpl_active":1,"web":{"portal_admin":"/pa"},"t":{"k":"v"}})")
            << QStringLiteral(
                   "Ana 2025-03 99 | /p LT /pa | {\"worker\":\"Ana\",\"month\":\"2025-03\","
                   "\"amount\":\"99\",\"print_web\":\"/p\",\"actions\":{\"edit_lines\":\"1\"},"
                   "\"lines\":{\"a\":[]},\"invoice\":{\"x\":1}} | {\"a\":[]} | /////- | "
                   "{\"k\":\"v\"}");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("  0 |  --  | {} | {} | /////- | {}");
        QTest::newRow("broken answer: a view of another kind")
            << QByteArray(R"({"view":[1],"tpl_active":"true","t":[1]})")
            << QStringLiteral("  0 |  --  | {} | {} | /////- | {}");
    }
    void statementReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(MfgPaymentPage::fromJson(answerOf(json))), expected);
    }

    /// Both pages' label tables answer every key as the `t` map they came in answered it: the
    /// text, or the key itself for a missing, null, empty or container member; a `t` that is no
    /// map answers every key with itself.
    void labelsReadAsTheirMapRead_data()
    {
        QTest::addColumn<QByteArray>("texts");
        QTest::newRow("every kind")
            << QByteArray(R"({"save":"Guardar","n":12,"r":2.5,"big":1e400,"f":false,"z":null,)"
                          R"("e":"","l":[1],"m":{"x":"y"},"blank":" ","jp":"保存"})");
        QTest::newRow("a repeated key") << QByteArray(R"({"save":"first","save":"second"})");
        QTest::newRow("a list") << QByteArray(R"(["save"])");
        QTest::newRow("a text") << QByteArray(R"("save")");
        QTest::newRow("null") << QByteArray("null");
    }
    void labelsReadAsTheirMapRead()
    {
        QFETCH(QByteArray, texts);
        const kjson::Object answer = answerOf("{\"t\":" + texts + "}");
        const MfgPaymentsPage list = MfgPaymentsPage::fromJson(answer);
        const MfgPaymentPage statement = MfgPaymentPage::fromJson(answer);
        const kjson::Object map = kjson::object(kjson::at(answer, "t"));
        for (const char *key :
             {"save", "n", "r", "big", "f", "z", "e", "l", "m", "blank", "jp", "x", "absent", ""}) {
            const QString old = kjson::label(map, QString::fromUtf8(key));
            QCOMPARE(list.texts.label(QString::fromUtf8(key)), old);
            QCOMPARE(statement.texts.label(QString::fromUtf8(key)), old);
        }
    }

    /// An action's answer: the snack bar's message and tone, the created statement as a whole
    /// number.
    void actionAnswers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("created") << QByteArray(
                                        R"({"message":"Criado","tone":"success","view":"12"})")
                                 << QStringLiteral("Criado/success/12");
        QTest::newRow("no statement") << QByteArray(R"({"message":3})") << QStringLiteral("3//0");
        QTest::newRow("broken: members of another kind")
            << QByteArray(R"({"message":[1],"tone":{},"view":"x"})") << QStringLiteral("//0");
    }
    void actionAnswers()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const MfgActionAnswer answer = MfgActionAnswer::fromJson(answerOf(json));
        QCOMPARE(answer.message + u'/' + answer.tone + u'/' + QString::number(answer.view),
                 expected);
    }

    /// The statement's invoice block: texts as they came, the PDF by the loose flag.
    void invoiceReadsTheBlock_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(R"({"view":{"invoice":{"label":"Fatura","state":"fix","tone":"warn",
            "tip":"Corrigir","view_label":"Ver","pdf":"1"}}})")
            << QStringLiteral("Fatura/fix/warn/Corrigir/Ver/P");
        QTest::newRow("figures and a false flag")
            << QByteArray(R"({"view":{"invoice":{"label":7,"pdf":0}}})")
            << QStringLiteral("7/////-");
        QTest::newRow("broken: an invoice of another kind")
            << QByteArray(R"({"view":{"invoice":"Fatura"}})") << QStringLiteral("/////-");
    }
    void invoiceReadsTheBlock()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(MfgPaymentPage::fromJson(answerOf(json)).invoice), expected);
    }

    /// The statement's approval: the seals, the alert (none when empty or no map), the hints
    /// and the actions (submit only as a map that is not empty, `mine` as a whole number).
    void approvalReadsTheStatement_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(R"({"view":{"hanko":[{"state":"done","label":"Chefe","who":"Ana",
            "at":"03/01","seal":"安"},{"state":"you","label":"Dir"},2],
            "alert":{"tone":"sent","text":"Enviado","portal_link":true},
            "hints":[{"icon":"lock","text":"Travado"},{"text":"Livre"},"x"],
            "actions":{"submit":{"label":"Enviar","tone":"danger"},"cancel":1,"mine":"44",
            "revoke":"1"}}})")
            << QStringLiteral("done:Chefe:Ana:03/01:安,you:Dir::: | sent:EnviadoL | "
                              "lock:Travado,:Livre | submit:Enviar:danger,cancel,mine:44,revoke");
        QTest::newRow("an empty submit and alert, flags that are not set")
            << QByteArray(R"({"view":{"alert":{},"actions":{"submit":{},"cancel":0,
            "revoke":"no","mine":0}}})")
            << QStringLiteral(" | no alert |  | ");
        QTest::newRow("broken: members of another kind")
            << QByteArray(R"({"view":{"hanko":{"state":"done"},"alert":[1],"hints":"x",
            "actions":{"submit":"Enviar","mine":"x"}}})")
            << QStringLiteral(" | no alert |  | ");
        QTest::newRow("no view") << QByteArray("{}") << QStringLiteral(" | no alert |  | ");
    }
    void approvalReadsTheStatement()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(MfgPaymentPage::fromJson(answerOf(json)).approval), expected);
    }
};

QTEST_MAIN(TstMfgPaymentsPages)
#include "tst_mfg_payments_pages.moc"
