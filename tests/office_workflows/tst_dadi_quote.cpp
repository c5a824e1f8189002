/*
 * Checks the quote wizard at two levels: the pricing and catalogue functions directly, with JSON
 * written in the tests, and the whole screen against a local HTTP server. init() serves m_page for
 * GET, so a test that needs other permissions or processes edits that text before open(). POST
 * answers depend on the action: a client search echoes its query after a chosen delay, and
 * anything else returns fixed draft and target ids. The screen tests go through the steps in
 * order, from destination and client to fields, estimate and review, and compare widgets, screen
 * values and request bodies.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "screens/office_workflows/dadi_quote_screen.h"
#include "screens/office_workflows/model/quote_pricing.h"
#include "screens/office_workflows/native_record_dialog.h"
#include "screens/office_workflows/office_workflows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString kPath = QStringLiteral("/api/mobile/v1/dadi_quote.php");

// The smallest page that covers the odd cases. Among the destinations, "factory" is denied,
// "project" has the text "true" instead of a boolean, "construction" has no permission entry and
// "empty" is allowed but has no products. Among the drafts, one has a payload that is not complete
// JSON, and two have steps outside 1 to 5. Tests edit this text with replace(), so its spacing
// matters.
const char *const kPage = R"({
  "copy": {"title": "Novo orçamento", "choose_product": "Escolha", "current_destination": "Destino",
           "gross": "Bruto", "saved": "Salvo", "create": "Criar", "factory": "Fábrica",
           "services": "Serviços", "dx": "DX", "generic_service": "Avulso", "work_order": "OF"},
  "schema": [
    {"name": "title", "label": "Título", "type": "text", "step": 3, "required": true},
    {"name": "system", "label": "Sistema", "type": "text", "step": 3, "areas": {"x": "dx"}},
    {"name": "both", "label": "Ambos", "type": "text", "step": 3,
     "areas": {"a": "factory", "b": "dx"}},
    {"name": "new_name", "label": "Novo", "type": "text", "step": 2,
     "areas": {"data-new-client": "1"}},
    {"name": "kind", "label": "Tipo", "type": "select", "step": 3,
     "options": [{"value": "a", "label": "Alfa"}]}
  ],
  "permissions": {"services": true, "dx": true, "factory": false, "project": "true",
                  "empty": true},
  "departments": {"factory": {"products": ["work_order"]},
                  "services": {"products": ["generic_service"]},
                  "dx": {"products": ["generic_service"]}, "project": {"products": ["x"]},
                  "construction": {"products": ["y"]}, "empty": {"products": []}},
  "drafts": [
    {"id": 5, "department": "dx", "product_type": "generic_service", "current_step": 3,
     "payload": "{"},
    {"id": 6, "department": "services", "product_type": "generic_service", "current_step": 9},
    {"id": 7, "department": "services", "product_type": "generic_service", "current_step": 0}
  ]
})";

// For literals in the tests: the text must hold a JSON object, since the parse result is used
// without a check.
kjson::Object obj(const char *json)
{
    return kjson::parse(QByteArray(json))->as_object();
}

// The returned list holds its objects by value, so it outlives the parsed value it was read from.
QList<kjson::Object> list(const char *json)
{
    const kjson::Value value = kjson::parse(QByteArray(json)).value();
    return kjson::objects(&value);
}

} // namespace

class TstDadiQuote : public QObject {
    Q_OBJECT
    std::unique_ptr<KScreenTestEnv> m_env;
    // Page for the next GET, reset from kPage in init(). A change has no effect on a screen that
    // has already loaded.
    QByteArray m_page;

    QList<KLocalHttpRequest> requests(const QByteArray &method) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == method)
                out << request;
        return out;
    }
    // Looks below the window by type and name and gives null when nothing fits, which the waits
    // use as "not there yet".
    template <typename T>
    T *find(const QString &name) const
    {
        return m_env->window->findChild<T *>(name);
    }
    // The optional argument becomes pre_registration_id in the query. The results of the waits are
    // dropped, so a failed load shows in the checks of the caller.
    DadiQuoteScreen *open(std::optional<QString> pre = std::nullopt)
    {
        auto *screen = new DadiQuoteScreen(pre);
        m_env->navigator->push(screen);
        [[maybe_unused]] const bool loaded = kWaitFor([screen] { return !screen->loading(); });
        [[maybe_unused]] const bool settled = kSettle();
        return screen;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1200, 900));
        m_page = kPage;
        // m_page is read for each request and not copied when the script is set, so replace()
        // works up to the moment of open().
        m_env->server->on("GET", kPath,
                          [this](const KLocalHttpRequest &) { return KScript::json(200, m_page); });
        m_env->server->on("POST", kPath, [](const KLocalHttpRequest &request) {
            const kjson::Object body = kjson::parse(request.body)->as_object();
            if (kjson::str(kjson::at(body, "action")) == u"search_clients") {
                // The query comes back as the client's name, so the rows in the picker tell which
                // search they belong to.
                const QString q = kjson::str(kjson::at(body, "q"));
                const QByteArray rows = "{\"items\":[{\"id\":1,\"name\":\"" + q.toUtf8() +
                                        "\",\"code\":\"C1\",\"email\":\"x@y.jp\"}]}";
                // The shorter query answers last.
                return KScript::json(200, rows).withDelay(q.size() < 3 ? 300 : 10);
            }
            // Saving a draft and creating the quote get the same answer; createAndDraft looks for
            // 31 as the draft id and 88 in the final notice.
            return KScript::json(200, R"({"draft_id":31,"target_id":88})");
        });
    }
    void cleanup() { m_env.reset(); }

    void totals_data()
    {
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("items");
        QTest::addColumn<QString>("processes");
        QTest::addColumn<QString>("values");
        QTest::addColumn<QStringList>("shown"); // subtotal, net, tax, gross
        // Ten hours at 50 make 500, but they count only while "cut" is among the flow_categories.
        const char *tenHours = R"([{"key":"cut","hours":10,"hour_rate":50}])";
        // 500 for the hours and 200 for material make 700. A markup of 15% gives 805, the tax of
        // 80.5 is shown as 81, and the gross is 886.
        QTest::newRow("factory") << "factory"
                                 << "[]" << tenHours
                                 << R"({"flow_categories":["cut"],"factory_material_cost":200,
                                        "factory_markup":15,"factory_tax":10})"
                                 << QStringList{"¥700", "¥805", "¥81", "¥886"};
        // With nothing ticked the 500 for the hours falls away and the material remains. Its cost
        // is given as text here and must still be read as 200.
        QTest::newRow("factory unticked")
            << "factory"
            << "[]" << tenHours << R"({"flow_categories":[],"factory_material_cost":"200"})"
            << QStringList{"¥200", "¥200", "¥0", "¥200"};
        const char *thirty = R"([{"pricing_mode":"unit","qty":1,"unit_price":30}])";
        // Ten months are charged as twelve, which is four full quarters: 30 × 12 + 50 = 410. The
        // tax is 10% although the values name none, so 41 is added to make 451. The subtotal stays
        // at a single 30.
        QTest::newRow("dx quarterly")
            << "dx" << thirty << "[]"
            << R"({"billing_cycle":"quarterly","period_months":10,"setup_fee":50})"
            << QStringList{"¥30", "¥410", "¥41", "¥451"};
        // A single payment ignores the period: 30 + 50 = 80, plus 8 tax.
        QTest::newRow("dx once") << "dx" << thirty << "[]"
                                 << R"({"billing_cycle":"once","period_months":10,"setup_fee":50})"
                                 << QStringList{"¥30", "¥80", "¥8", "¥88"};
        // The period stops at 120 months: 30 × 120 = 3600, where 500 months would give 15000.
        QTest::newRow("dx 500 months") << "dx" << thirty << "[]"
                                       << R"({"billing_cycle":"monthly","period_months":500})"
                                       << QStringList{"¥30", "¥3600", "¥360", "¥3960"};
        // Without a cycle or a period the price is charged once, and the 10% tax still applies.
        QTest::newRow("dx no period") << "dx" << thirty << "[]"
                                      << "{}" << QStringList{"¥30", "¥30", "¥3", "¥33"};
        // The quantity is text. Margin and additional take 100 to 125, and no tax is added because
        // commercial_tax is not given.
        QTest::newRow("commercial") << "services"
                                    << R"([{"pricing_mode":"hourly","qty":"1","unit_price":100}])"
                                    << "[]"
                                    << R"({"commercial_margin":20,"commercial_additional":5})"
                                    << QStringList{"¥100", "¥125", "¥0", "¥125"};
        // 50 with a margin of 15% is 57.5, and the half is rounded up to 58.
        QTest::newRow("half yen") << "services"
                                  << R"([{"pricing_mode":"unit","qty":1,"unit_price":50}])"
                                  << "[]"
                                  << R"({"commercial_margin":15})"
                                  << QStringList{"¥50", "¥58", "¥0", "¥58"};
        // "0,1" uses a decimal comma. The subtotal of 0.1 is shown as ¥0 but is not rounded for
        // the sums: 0.1 × 50 = 5. The tax of 0.5 is shown as 1 and the gross as 6.
        QTest::newRow("half yen tax") << "services"
                                      << R"([{"pricing_mode":"unit","qty":1,"unit_price":"0,1"}])"
                                      << "[]"
                                      << R"({"commercial_margin":4900,"commercial_tax":10})"
                                      << QStringList{"¥0", "¥5", "¥1", "¥6"};
        // Crew lines multiply people, hours, days and price: 2 × 8 × 3 × 4 = 192. The quantity of
        // 99 plays no part.
        QTest::newRow("crew") << "construction"
                              << R"([{"pricing_mode":"crew","qty":99,"unit_price":4,"people":2,
                                      "hours_per_day":8,"days":3}])"
                              << "[]"
                              << "{}" << QStringList{"¥192", "¥192", "¥0", "¥192"};
        // Text that is no number, and null, count as zero, so the totals are still shown as
        // amounts.
        QTest::newRow("unreadable")
            << "services"
            << R"([{"pricing_mode":"unit","qty":"x","unit_price":null}])"
            << "[]"
            << R"({"commercial_margin":"abc"})" << QStringList{"¥0", "¥0", "¥0", "¥0"};
    }
    void totals()
    {
        QFETCH(QString, department);
        QFETCH(QString, items);
        QFETCH(QString, processes);
        QFETCH(QString, values);
        QFETCH(QStringList, shown);
        // The temporary byte arrays live until the end of this statement, so the pointers handed
        // to list() and obj() stay valid while the JSON is parsed.
        const workflow::QuoteTotals got = workflow::quoteTotals(
            department, list(items.toUtf8().constData()), list(processes.toUtf8().constData()),
            obj(values.toUtf8().constData()));
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QStringList{got.subtotal, got.net, got.tax, got.gross}), shown);
    }

    void catalogue()
    {
        const kjson::Object page = obj(R"({
          "pricing_rules": {"services": {"hour_rate": 60}, "construction": {"hour_rate": 40}},
          "service_catalog": [
            {"id": 1, "name": "Visita", "minutes": 30},
            {"id": 2, "name": "Revisão longa", "minutes": 90, "products": ["generic_service"]},
            {"id": 3, "name": "Outro", "minutes": 60, "products": ["work_order"]}],
          "catalog": [{"id": 9, "name": "Painel", "est_hours": 4, "price": 7}]})");
        // Entry 1 names no products and fits any type, entry 2 names this type and entry 3 another
        // one, so two remain.
        const QList<kjson::Object> offered = workflow::quoteSuggestions(
            page, QStringLiteral("services"), QStringLiteral("generic_service"), QString());
        QCOMPARE(offered.size(), 2); // never the other product type's entry
        // The search text is upper case and matches the middle of "Revisão longa", so neither case
        // nor position matters.
        QCOMPARE(workflow::quoteSuggestions(page, QStringLiteral("services"),
                                            QStringLiteral("generic_service"),
                                            QStringLiteral("LONGA"))
                     .size(),
                 1);
        const kjson::Object thirty = workflow::quoteCatalogPrefill(
            offered[0], QStringLiteral("services"), workflow::quoteHourRate(page, "services"));
        QCOMPARE(kjson::str(kjson::at(thirty, "pricing_mode")), QStringLiteral("hourly"));
        // 30 minutes would be 0.5 hours, but the quantity is raised to one full hour. The 90
        // minutes below stay at 1.5, so longer times are not rounded.
        QCOMPARE(kjson::commaReal(kjson::at(thirty, "qty")), 1.0);
        QCOMPARE(kjson::commaReal(kjson::at(thirty, "unit_price")), 60.0);
        const kjson::Object ninety =
            workflow::quoteCatalogPrefill(offered[1], QStringLiteral("services"), 60);
        QCOMPARE(kjson::commaReal(kjson::at(ninety, "qty")), 1.5);
        // For construction the same 90 minutes fill hours_per_day instead of the quantity, and the
        // price is that destination's own rate of 40.
        const kjson::Object crew =
            workflow::quoteCatalogPrefill(offered[1], QStringLiteral("construction"),
                                          workflow::quoteHourRate(page, "construction"));
        QCOMPARE(kjson::str(kjson::at(crew, "pricing_mode")), QStringLiteral("crew"));
        QCOMPARE(kjson::commaReal(kjson::at(crew, "unit_price")), 40.0);
        QCOMPARE(kjson::commaReal(kjson::at(crew, "hours_per_day")), 1.5);
        // For dx the suggestion comes from "catalog" and not from "service_catalog": the 4 hours
        // are those of "Painel", and they fill both min_hours and qty.
        const kjson::Object dx = workflow::quoteCatalogPrefill(
            workflow::quoteSuggestions(page, QStringLiteral("dx"), QString(), QString())[0],
            QStringLiteral("dx"), 0);
        QCOMPARE(kjson::commaReal(kjson::at(dx, "min_hours")), 4.0);
        QCOMPARE(kjson::commaReal(kjson::at(dx, "qty")), 4.0);
    }

    void entryAndDepartments()
    {
        DadiQuoteScreen *plain = open();
        QCOMPARE(KScreenTestEnv::ownQuery(requests("GET").last()), QStringLiteral("dadi_lang=en"));
        QVERIFY(plain->department().isEmpty() && plain->productType().isEmpty());
        QVERIFY(!find<QPushButton>(QStringLiteral("dadi-quote-save-draft"))->isEnabled());
        // Permission false, missing or the text "true": disabled.
        for (const char *key : {"factory", "construction", "project"})
            QVERIFY(
                !find<QPushButton>(QStringLiteral("dadi-quote-department-") + QLatin1String(key))
                     ->isEnabled());
        // Allowed, but without products, so no product type can be preselected. next() then shows
        // the page's "choose_product" text and stays on step 1.
        plain->chooseDepartment(QStringLiteral("empty"));
        QVERIFY(plain->productType().isEmpty());
        plain->next();
        QVERIFY(kWaitFor([this] { return m_env->snack() == u"Escolha"; }));
        QCOMPARE(plain->step(), 1);
        m_env->navigator->pop();
        QVERIFY(kSettle());

        // A pre-registration chooses a destination and its product by itself but does not move on.
        // "factory" is denied here, so "services" is taken, although "dx" is allowed as well.
        DadiQuoteScreen *pre = open(QStringLiteral("PR-9"));
        QCOMPARE(KScreenTestEnv::ownQuery(requests("GET").last()),
                 QStringLiteral("pre_registration_id=PR-9&dadi_lang=en"));
        QCOMPARE(pre->department(), QStringLiteral("services"));
        QCOMPARE(pre->productType(), QStringLiteral("generic_service"));
        QCOMPARE(pre->step(), 1);
        // F5 loads nothing again.
        const qsizetype gets = requests("GET").size();
        QTest::keyClick(pre, Qt::Key_F5);
        QVERIFY(kSettle());
        QCOMPARE(requests("GET").size(), gets);
        m_env->navigator->pop();
        QVERIFY(kSettle());

        // The text must match kPage to the space, or nothing is replaced and "factory" stays
        // denied. Once it is allowed, "factory" is chosen ahead of "services".
        m_page.replace("\"factory\": false", "\"factory\": true");
        DadiQuoteScreen *factory = open(QStringLiteral("PR-9"));
        QCOMPARE(factory->department(), QStringLiteral("factory"));
        QCOMPARE(factory->productType(), QStringLiteral("work_order"));
    }

    void fieldsFollowAreaAndClient()
    {
        DadiQuoteScreen *screen = open();
        // Reads fields() anew at each call, because the list depends on the destination, the step
        // and the new client state.
        const auto names = [screen] {
            QStringList out;
            for (const kjson::Object &described : screen->fields())
                out << kjson::str(kjson::at(described, "name"));
            return out;
        };
        screen->chooseDepartment(QStringLiteral("services"));
        screen->setStep(3);
        // "title" and "kind" name no area and show for any destination. "system" belongs to dx, so
        // it is left out here.
        QCOMPARE(names(), (QStringList{"title", "kind"}));
        kDetach(screen->editItem(), QStringLiteral("test")); // the record is added on save
        QVERIFY(kWaitFor([this] { return m_env->window->findChild<NativeRecordDialog *>(); }));
        auto *dialog = m_env->window->findChild<NativeRecordDialog *>();
        // Starts from the dialog's own values and changes the label, so the other entries of the
        // record keep their defaults.
        kjson::Object item = dialog->values();
        item["label"] = "Visita";
        dialog->setValues(item);
        kDetach(dialog->save(), QStringLiteral("test"));
        QVERIFY(kWaitFor([screen] { return screen->items().size() == 1; }));
        kjson::Object values = screen->values();
        values["title"] = "T";
        screen->setValues(values);
        // A new destination drops the items, which were priced for the old one, but keeps the
        // values already entered.
        screen->chooseDepartment(QStringLiteral("dx"));
        QVERIFY(screen->items().isEmpty());
        QCOMPARE(kjson::str(kjson::at(screen->values(), "title")), QStringLiteral("T"));
        // "system" joins for dx. "both" names factory as well as dx and is not listed for dx
        // alone.
        QCOMPARE(names(), (QStringList{"title", "system", "kind"}));
        screen->setStep(2);
        // "new_name" is tied to a new client, so it stays out of step 2 until newClient() is
        // called.
        QVERIFY(!names().contains("new_name"));
        screen->newClient();
        QCOMPARE(names(), QStringList{"new_name"});
        // The review: area fields only, option labels.
        values = screen->values();
        // Given a value on purpose: the review must still leave it out, because the field does not
        // belong to the chosen destination. For "kind" the review shows the label "Alfa" and not
        // the stored "a".
        values["both"] = "x";
        values["kind"] = "a";
        screen->setValues(values);
        screen->setStep(5);
        QStringList review;
        for (QLabel *line :
             m_env->window->findChildren<QLabel *>(QStringLiteral("dadi-quote-review-line")))
            review << line->text();
        QCOMPARE(review, (QStringList{"Título: T", "Tipo: Alfa"}));
    }

    void resumeDrafts()
    {
        DadiQuoteScreen *screen = open();
        // Copied first, so that the three records stay at hand while resume() changes the screen.
        const QList<DadiQuoteDraft> drafts = screen->page().drafts;
        // The payload "{" cannot be parsed. Id, destination and step are still taken from the
        // record, while the values fall back to the defaults and no items appear.
        screen->resume(drafts[0].record);
        QCOMPARE(screen->draftId(), 5);
        QCOMPARE(screen->department(), QStringLiteral("dx"));
        QCOMPARE(screen->step(), 3);
        QVERIFY(kjson::at(screen->values(), "title")); // the schema's defaults only
        QVERIFY(screen->items().isEmpty());
        screen->resume(drafts[1].record);
        // Step 9 is cut to the last step, 5, and step 0 below is raised to 1.
        QCOMPARE(screen->step(), 5);
        screen->resume(drafts[2].record);
        QCOMPARE(screen->step(), 1);
        kjson::Object odd;
        // NaN compares false with both ends of a range, so limiting to 1 to 5 needs to treat it
        // apart; the result must be step 1.
        odd["current_step"] = std::numeric_limits<double>::quiet_NaN();
        QCOMPARE(workflow::quoteStepOf(kjson::commaReal(odd, "current_step")), 1);
    }

    void clientSearch()
    {
        DadiQuoteScreen *screen = open();
        screen->chooseDepartment(QStringLiteral("services"));
        screen->setStep(2);
        // Detached because the picker stays open until a client is chosen, which happens further
        // down in this same test.
        kDetach(screen->pickClient(QStringLiteral("commercial_client_id"), QStringLiteral("C")),
                QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return find<DadiClientPicker>("dadi-client-picker"); }));
        auto *picker = find<DadiClientPicker>(QStringLiteral("dadi-client-picker"));
        // Three characters, but one letter without the spaces. No request may follow, so the
        // length is judged after trimming, while the two letters of "ab" are enough.
        picker->input()->setText(QStringLiteral(" a "));
        QTest::keyClick(picker->input(), Qt::Key_Return);
        QVERIFY(kSettle());
        QVERIFY(requests("POST").isEmpty());
        picker->input()->setText(QStringLiteral("ab"));
        QTest::keyClick(picker->input(), Qt::Key_Return);
        picker->input()->setText(QStringLiteral("abc"));
        QTest::keyClick(picker->input(), Qt::Key_Return);
        QVERIFY(kWaitFor([this] { return requests("POST").size() == 2; }));
        // The search names its department "commercial", after the link being filled, although the
        // screen's destination is "services".
        QCOMPARE(requests("POST").first().body,
                 QByteArray(R"({"action":"search_clients","department":"commercial","q":"ab"})"));
        // "ab" answers last; the rows stay "abc"'s.
        QVERIFY(kWaitFor([picker] { return !picker->searching(); }));
        // A later search of the same delay ends after "ab"'s answer.
        kjson::Object late;
        late["action"] = "search_clients";
        late["department"] = "commercial";
        // Two letters, so the server holds this answer for 300 ms as well. It is sent after "ab",
        // which makes its return a sign that the answer to "ab" has come in.
        late["q"] = "zz";
        kAwait(DadiNextApi::post(QStringLiteral("dadi_quote"), late));
        QVERIFY(kSettle());
        // value(0) gives a default row when the list is empty, so a lost result fails the
        // comparison instead of reading out of range.
        QCOMPARE(picker->rows().value(0).name, QStringLiteral("abc"));
        QPushButton *row = find<QPushButton>(QStringLiteral("dadi-client-picker-row"));
        QVERIFY(row);
        row->click();
        QVERIFY(kWaitFor([screen] { return !screen->clientLinks().empty(); }));
        QCOMPARE(kjson::integer(kjson::at(screen->values(), "commercial_client_id")), 1);
        QVERIFY(kSettle());
        QCOMPARE(find<QLabel>(QStringLiteral("dadi-quote-client-name"))->text(),
                 QStringLiteral("abc"));
        // Unlinking has to clear both places: the link that shows the name and the id in the
        // values that would be sent.
        screen->unlinkClient(QStringLiteral("commercial_client_id"));
        QVERIFY(screen->clientLinks().empty());
        QCOMPARE(kjson::str(kjson::at(screen->values(), "commercial_client_id")), QString());
    }

    void createAndDraft()
    {
        DadiQuoteScreen *screen = open();
        screen->chooseDepartment(QStringLiteral("services"));
        screen->setStep(3);
        // "next" stops on the required title; "save_draft" does not validate.
        screen->next();
        QCOMPARE(screen->step(), 3);
        // Works without the required title. The id 31 from the answer is kept and must return in
        // the body of the create request.
        kDetach(screen->submit(false), QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return m_env->snack() == u"Salvo"; }));
        QCOMPARE(screen->draftId(), 31);
        kjson::Object values = screen->values();
        values["title"] = "Reparo";
        values["commercial_margin"] = 20;
        values["flow_categories"] = kjson::Array{"cut"};
        screen->setValues(values);
        // The body takes current_step from the screen, so this is the 5 that is checked below.
        screen->setStep(5);
        kDetach(screen->submit(true), QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return find<QPushButton>("workflow-confirm-ok"); }));
        // The texts of all labels are joined, so the check does not depend on which label of the
        // dialog holds the summary. There are no items, so the 20% margin leaves the gross at ¥0.
        QStringList texts;
        for (QLabel *label : m_env->window->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY(texts.join(u'|').contains(QStringLiteral("Destino: Serviços · Avulso\nBruto: ¥0")));
        find<QPushButton>(QStringLiteral("workflow-confirm-ok"))->click();
        QVERIFY(kWaitFor([this] { return find<QWidget>("dadi-quote-notice"); }));
        // The last POST is the create request; the one before it saved the draft.
        const kjson::Object body = kjson::parse(requests("POST").last().body)->as_object();
        QStringList keys;
        for (const auto &entry : body)
            keys << QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size()));
        // Compares names and order, so a key added to the body or moved in it fails here.
        QCOMPARE(keys, (QStringList{"action", "department", "product_type", "current_step",
                                    "draft_id", "fields"}));
        QCOMPARE(kjson::integer(kjson::at(body, "draft_id")), 31);
        QCOMPARE(kjson::integer(kjson::at(body, "current_step")), 5);
        const kjson::Object fields = kjson::object(kjson::at(body, "fields"));
        QCOMPARE(kjson::str(kjson::at(fields, "title")), QStringLiteral("Reparo"));
        // The lists and the links are sent even when they are empty, as arrays and an object, and
        // not left out.
        QVERIFY(kjson::arr(kjson::at(fields, "items")));
        QVERIFY(kjson::arr(kjson::at(fields, "factory_processes")));
        QVERIFY(kjson::obj(kjson::at(fields, "client_links")));
        QStringList notice;
        for (QLabel *line :
             m_env->window->findChildren<QLabel *>(QStringLiteral("dadi-quote-notice-line")))
            notice << line->text();
        // The "#88" is the target_id from the POST answer.
        QCOMPARE(notice, (QStringList{"Destino: Serviços", "#88"}));
    }

    void narrowCardsTakeTheirWrappedHeight()
    {
        // At 420 pixels the six department buttons stand one per row: the card takes the
        // height of all of them, and the next child starts right under it.
        m_env->window->resize(420, 900);
        m_env->navigator->resize(420, 900);
        DadiQuoteScreen *screen = open(QStringLiteral("PR-9"));
        QVERIFY(kSettle());
        auto *card = screen->findChild<QWidget *>(QStringLiteral("dadi-quote-departments"));
        auto *steps = screen->findChild<QWidget *>(QStringLiteral("dadi-quote-steps"));
        QVERIFY(card && steps);
        // A card whose buttons wrap needs more height as it gets narrower; any other height would
        // cut rows off or leave a gap.
        QCOMPARE(card->height(), card->heightForWidth(card->width()));
        const QList<QPushButton *> buttons = card->findChildren<QPushButton *>();
        // "At least", because the card also holds product buttons besides the six destinations.
        QVERIFY(buttons.size() >= 6);
        // The products of the destinations not chosen stand hidden in their stack.
        for (QPushButton *button : buttons)
            QVERIFY(!button->isVisibleTo(card) ||
                    card->rect().contains(button->geometry().translated(
                        button->parentWidget()->mapTo(card, QPoint(0, 0)))));
        // The card has to follow the step bar closely, with fewer than 40 pixels between them.
        QVERIFY(card->y() - steps->geometry().bottom() < 40);
    }

    // Choosing a destination shows its products without moving "Next": the pointer that
    // chose one destination finds the button where it was, whichever destination comes next
    // (one with a product, one with an empty list, one with another product).
    void choosingADestinationLeavesNextInPlace_data()
    {
        // The two widths cover the wide layout and the one where the buttons wrap.
        QTest::addColumn<int>("width");
        QTest::newRow("desktop") << 1200;
        QTest::newRow("phone") << 420;
    }
    void choosingADestinationLeavesNextInPlace()
    {
        QFETCH(int, width);
        m_env->window->resize(width, 900);
        m_env->navigator->resize(width, 900);
        open();
        QVERIFY(kSettle());
        // Empty for the first destination, which sets the reference position. Each later one is
        // compared with the position before it.
        std::optional<QPoint> at;
        // "services" and "dx" have a product and "empty" has none, so the order goes through
        // product to none, none to product and product to product.
        for (const char *key : {"services", "empty", "dx", "services", "empty"}) {
            auto *department =
                find<QPushButton>(QStringLiteral("dadi-quote-department-") + QLatin1String(key));
            QVERIFY2(department && department->isEnabled(), key);
            department->click();
            QVERIFY(kSettle());
            auto *next = find<QPushButton>(QStringLiteral("dadi-quote-next"));
            QVERIFY(next && next->isVisible());
            // Measured in window coordinates, so a shift of any parent widget counts as a move of
            // the button too.
            const QPoint here = next->mapTo(m_env->window.get(), QPoint(0, 0));
            if (at)
                QCOMPARE(here, *at);
            at = here;
            auto *chip = find<QPushButton>(QStringLiteral("dadi-quote-product-generic_service"));
            // The product button must be visible for each destination but "empty", so the still
            // position is not reached by showing no products.
            QCOMPARE(chip && chip->isVisible(), qstrcmp(key, "empty") != 0);
        }
    }

    void factoryEstimate()
    {
        m_page.replace("\"factory\": false", "\"factory\": true");
        // Puts two processes into the page in front of the drafts. One rate is a number and the
        // other is text.
        m_page.replace(R"("drafts": [)", R"("factory_processes": [{"key":"cut","label":"Corte",
            "rate":50},{"key":"weld","label":"Solda","rate":"70"}], "drafts": [)");
        DadiQuoteScreen *screen = open();
        screen->chooseDepartment(QStringLiteral("factory"));
        kjson::Object values = screen->values();
        // Ticks "cut" and not "weld", so step 4 must offer an hours field for the first and none
        // for the second.
        values["flow_categories"] = kjson::Array{"cut"};
        values["factory_material_cost"] = 200;
        values["factory_markup"] = 15;
        values["factory_tax"] = 10;
        screen->setValues(values);
        screen->setStep(4);
        auto *hours = find<QLineEdit>(QStringLiteral("process/0/cut"));
        QVERIFY(hours);
        QVERIFY(!find<QLineEdit>(QStringLiteral("process/0/weld")));
        QCOMPARE(find<QLineEdit>(QStringLiteral("rate/0/cut"))->text(), QStringLiteral("50"));
        QTest::keyClicks(hours, QStringLiteral("10"));
        // The field starts with "0" and the keys are added behind it. "010" must count as ten
        // hours: 10 × 50 + 200 = 700, then 805 with markup, 81 tax and 886 gross.
        QCOMPARE(hours->text(), QStringLiteral("010"));
        QCOMPARE(find<QLabel>(QStringLiteral("dadi-quote-total-gross"))->text(),
                 QStringLiteral("¥886"));
        values = screen->values();
        // Unticking takes the 500 for the hours out of the subtotal at once and leaves the 200 for
        // material, without removing the process entry.
        values["flow_categories"] = kjson::Array();
        screen->setValues(values);
        QCOMPARE(find<QLabel>(QStringLiteral("dadi-quote-total-subtotal"))->text(),
                 QStringLiteral("¥200"));
        QCOMPARE(screen->processes().size(), 1); // kept for when it is ticked again
    }
};

// The tests need a QApplication for their widgets, and QTEST_MAIN creates it before it runs them.
QTEST_MAIN(TstDadiQuote)
#include "tst_dadi_quote.moc"
