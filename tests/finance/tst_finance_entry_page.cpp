/*
 * Checks the rules behind the finance entry on JSON maps and plain values, with no widget
 * involved. `obj` turns literals into input maps, and `at` and `compact` turn results back into
 * compact JSON, so that an absent key, a null, an empty text and a number all look different in a
 * comparison. The tests go from reading the page and its schemas over the values of the single
 * form to the review batches. A batch is read into items and groups, edited in place and then
 * turned into a payload, and several tests follow that path. Each test builds its own data, so
 * their order does not matter.
 */
#include "test_support.h"

#include "core/json.h"
#include "screens/finance/model/finance_entry_page.h"

#include <QTest>

namespace fin = area::finance;

namespace {

// For literals that are known to be JSON maps: the parse result is used without a check. The map
// is returned by value, so it outlives the parsed document.
kjson::Object obj(const char *json)
{
    return kjson::parse(QByteArray(json))->as_object();
}

// Texts keep their quotes in this form, so the number 12 and the text "12" compare as different.
// Many tests below depend on that.
QString compact(const kjson::Value &value)
{
    return QString::fromUtf8(kjson::serialize(value));
}

// The marker is not valid JSON, so it cannot be confused with a value; a key that holds null
// prints as null and not as absent.
QString at(const kjson::Object &map, const char *key)
{
    const kjson::Value *value = kjson::at(map, key);
    return value ? compact(*value) : QStringLiteral("<absent>");
}

/// A folder and its subfolders in one text: title{children}.
QString describe(const fin::FinanceFolderNode &node)
{
    // Walks the tree depth first. A leaf has no braces, and a child with an empty title still
    // leaves its comma, so a lost folder and a folder without a title look different.
    QStringList children;
    for (const fin::FinanceFolderNode &child : node.children)
        children << describe(child);
    return node.title + (children.isEmpty() ? QString() : u'{' + children.join(u',') + u'}');
}

/// The folder tree and the queues in one text.
QString describe(const fin::FinanceEntryPage &page)
{
    // The first part tells whether the folders are shown and gives both labels; a part for each
    // category and each queue follows in the page's order.
    QStringList parts{(page.folders.shown ? QStringLiteral("shown ") : QStringLiteral("none ")) +
                      page.folders.destination + u'/' + page.folders.monthHint};
    for (const fin::FinanceFolderCategory &category : page.folders.categories) {
        QStringList tree;
        for (const fin::FinanceFolderNode &node : category.tree)
            tree << describe(node);
        parts << category.entry + u':' + category.label + u':' + category.key + u'[' +
                     tree.join(u',') + u']';
    }
    for (const fin::FinanceQueue &queue : page.queues)
        parts << QStringLiteral("queue ") + queue.token + u'/' + queue.name + u'/' + queue.count +
                     u'/' + queue.receivedAt;
    return parts.join(u" | ");
}

} // namespace

/// The finance entry's widget-free rules: the page's reading, the single form's visibility,
/// lookups, folders, OCR values and payment words, the composition's amounts, the review
/// batches with their groups and commit payload, the multipart fields and the file addresses.
class TstFinanceEntryPage : public QObject {
    Q_OBJECT
private slots:
    void pageFallsBackAndLeavesOutUnreadableBatches()
    {
        // An empty map stands for a page that sent nothing: the title falls back to a fixed text
        // and the schema stays empty.
        const fin::FinanceEntryPage empty = fin::FinanceEntryPage::fromJson({});
        QCOMPARE(empty.title, QStringLiteral("Vezedoz IV"));
        QVERIFY(empty.schema.isEmpty());
        // The first batch holds a payload text that is cut off and cannot be parsed, the second is
        // readable, and the third entry is not a map. The `copy` member is a list where a map is
        // expected.
        const fin::FinanceEntryPage page = fin::FinanceEntryPage::fromJson(
            obj("{\"title\":\"Lançamento\",\"labels\":{\"leave\":\"Sair\"},\"copy\":[1],"
                "\"workspace\":{\"t\":{\"docs\":\"docs\"},\"reviewBatches\":["
                "{\"token\":\"A\",\"items\":[{\"id\":1,\"ocr_payload\":\"{bad\"}]},"
                "{\"token\":\"B\",\"items\":[{\"id\":2,\"data\":{\"issuer_name\":\"Acme\"}}]},"
                "\"x\"]}}"));
        QCOMPARE(page.title, QStringLiteral("Lançamento"));
        QCOMPARE(page.l("leave"), QStringLiteral("Sair"));
        // A member of the wrong kind reads as an empty map, so each lookup in it gives an empty
        // text.
        QCOMPARE(page.c("anything"), QString());
        QCOMPARE(page.t("docs"), QStringLiteral("docs"));
        // One unreadable batch must not cost the whole page, so it is left out and the readable
        // one stays. Read on its own, the same batch throws, because there the caller has to learn
        // about it.
        QCOMPARE(page.reviewBatches.size(), 1);
        QCOMPARE(page.reviewBatches.first().token(), QStringLiteral("B"));
        // The same payload in a batch read now fails the read.
        QVERIFY_THROWS_EXCEPTION(fin::FinanceEntryReadError,
                                 (void)fin::financeReviewBatch(
                                     obj("{\"items\":[{\"id\":1,\"ocr_payload\":\"{bad\"}]}")));
    }

    /// The folder tree (a folder's title is its label when present, else its name) and the
    /// queues; entries that are not maps are dropped, members of another kind read as empty.
    void foldersAndQueues_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // In each list a number or a text stands among the maps and has to vanish. The folder
        // "Fev" has a label that is null: a label that is present wins over the name even then, so
        // its title is empty and the expected text shows a bare comma after "Jan".
        QTest::newRow("whole")
            << QByteArray("{\"folders\":{\"labels\":{\"destination\":\"Destino\",\"monthHint\":"
                          "\"Mês\"},\"categories\":[{\"entry\":\"payable\",\"label\":\"Notas\","
                          "\"key\":\"invoice\",\"tree\":[{\"label\":\"2025\",\"name\":\"y\","
                          "\"children\":[{\"name\":\"Jan\"},{\"label\":null,\"name\":\"Fev\"},3]},"
                          "\"x\"]},7]},\"queues\":[{\"token\":\"q1\",\"name\":\"Caixa\","
                          "\"count\":3,\"received_at\":\"09:00\"},\"x\"]}")
            << QStringLiteral("shown Destino/Mês | payable:Notas:invoice[2025{Jan,}] | "
                              "queue q1/Caixa/3/09:00");
        // An empty folders map counts as no folders at all.
        QTest::newRow("no folders") << QByteArray("{\"folders\":{}}") << QStringLiteral("none /");
        // Here the folders map has members, so it is shown, but they are of the wrong kind and
        // leave labels and categories empty. A map in place of the list of queues is not taken as
        // a single queue.
        QTest::newRow("broken: members of another kind")
            << QByteArray("{\"folders\":{\"labels\":[1],\"categories\":{\"key\":\"a\"}},"
                          "\"queues\":{\"token\":\"q\"}}")
            << QStringLiteral("shown /");
    }
    void foldersAndQueues()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(fin::FinanceEntryPage::fromJson(obj(json.constData()))), expected);
    }

    void schemas()
    {
        // The lists hold the odd cases: a number among the documents, a record with a numeric id,
        // and a payment that has an id in place of a value.
        const kjson::Object workspace = obj(R"({"t":{"doc_type":"Tipo","total":"Total",
            "dossier_target":"Dossiê","keep_new_dossier":"Novo","payment_method":"Pagamento"},
            "documents":[{"value":"invoice","label":"Nota"},7],
            "records":[{"id":12,"label":"N.12"}],
            "payments":[{"value":"bank","label":"Banco"},{"id":3,"label":"Três"}]})");
        const QList<kjson::Object> document = fin::financeDocumentSchema(workspace);
        QStringList names;
        QStringList types;
        for (const kjson::Object &spec : document) {
            names.append(kjson::str(spec, "name"));
            types.append(kjson::str(spec, "type"));
        }
        // The order is part of the result, since the checks below address the fields by position.
        QCOMPARE(names,
                 (QStringList{"document_type", "issuer_name", "line_summary", "document_number",
                              "issuer_registration_number", "document_date", "due_date",
                              "total_amount", "tax_amount", "is_paid"}));
        QCOMPARE(types, (QStringList{"select", "text", "text", "text", "text", "date", "date",
                                     "number", "number", "checkbox"}));
        // The number among the documents is gone and the readable entry is passed on unchanged.
        QCOMPARE(at(document.first(), "options"),
                 QStringLiteral(R"([{"value":"invoice","label":"Nota"}])"));
        // Labels come from the page's texts. A text that was not sent gives an empty label, as for
        // the issuer in the next line, and the field itself stays.
        QCOMPARE(kjson::str(document.at(7), "label"), QStringLiteral("Total"));
        QCOMPARE(kjson::str(document.at(1), "label"), QString());

        const QList<kjson::Object> group = fin::financeGroupSchema(workspace);
        QCOMPARE(group.size(), 15);
        // The choice of a new dossier comes first with the value "0". Record ids are turned into
        // texts, so 12 becomes "12".
        QCOMPARE(at(group.at(0), "options"),
                 QStringLiteral(R"([{"value":"0","label":"Novo"},{"value":"12","label":"N.12"}])"));
        // An empty choice leads the payments, and the entry without a value uses its id as text,
        // so 3 becomes "3".
        QCOMPARE(at(group.at(3), "options"),
                 QStringLiteral(R"([{"value":"","label":"—"},{"value":"bank","label":"Banco"},)"
                                R"({"value":"3","label":"Três"}])"));
        QCOMPARE(kjson::str(group.at(13), "type"), QStringLiteral("date"));
        QCOMPARE(kjson::str(group.at(12), "type"), QStringLiteral("text"));
    }

    void visibility_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QString>("values");
        QTest::addColumn<bool>("shown");
        // For names of clients and suppliers the entry type decides alone; the field's own
        // "hidden" is overruled, here and in the supplier row below.
        QTest::newRow("client for a receivable, even hidden")
            << R"({"name":"client_name","type":"hidden"})"
            << R"({"entry_type":"receivable"})" << true;
        QTest::newRow("no supplier for a receivable") << R"({"name":"supplier_name"})"
                                                      << R"({"entry_type":"receivable"})" << false;
        QTest::newRow("no create flag for a receivable")
            << R"({"name":"supplier_create_new","type":"checkbox"})"
            << R"({"entry_type":"receivable"})" << false;
        QTest::newRow("hidden supplier for a payable")
            << R"({"name":"supplier_name","type":"hidden"})"
            << R"({"entry_type":"payable"})" << true;
        // Without an entry type the entry does not count as a receivable, so the client stays out.
        QTest::newRow("no client for a payable") << R"({"name":"client_name"})"
                                                 << "{}" << false;
        // The card field depends on the payment type and shows for "card" only.
        QTest::newRow("card with card") << R"({"name":"card_id"})"
                                        << R"({"payment_type":"card"})" << true;
        QTest::newRow("card without") << R"({"name":"card_id"})"
                                      << R"({"payment_type":"cash"})" << false;
        // A field without a rule of its own follows its type: hidden stays hidden, and the rest
        // show.
        QTest::newRow("hidden other") << R"({"name":"x","type":"hidden"})"
                                      << "{}" << false;
        QTest::newRow("other") << R"({"name":"x","type":"text"})"
                               << "{}" << true;
    }
    void visibility()
    {
        QFETCH(QString, spec);
        QFETCH(QString, values);
        QFETCH(bool, shown);
        QCOMPARE(fin::financeFieldVisible(obj(spec.toUtf8().constData()),
                                          obj(values.toUtf8().constData())),
                 shown);
    }

    void lookups()
    {
        kjson::Array suggestions;
        // Half of the twenty labels hold "AB" in capitals and half in small letters, so a search
        // that ignores case finds all twenty and the limit of 15 becomes visible.
        for (int i = 0; i < 20; ++i) {
            kjson::Object entry;
            entry["id"] = i;
            entry["value"] = kjson::jstr(QStringLiteral("Item %1").arg(i));
            entry["label"] = i % 2 ? "xAByz" : "abc";
            suggestions.push_back(entry);
        }
        suggestions.push_back(obj(R"({"id":99,"value":"Nada","label":"zz"})"));
        kjson::Object spec;
        spec["suggestions"] = suggestions;
        // A blank search offers nothing; it does not offer the whole list.
        QVERIFY(fin::financeLookupOptions(spec, QStringLiteral("  ")).isEmpty());
        QVERIFY(fin::financeLookupOptions(spec, QString()).isEmpty());
        const QList<kjson::Object> ab = fin::financeLookupOptions(spec, QStringLiteral("aB"));
        QCOMPARE(ab.size(), 15);
        // The search runs over value and label joined by a space. In the next check only "Item 1
        // xAByz" contains "item 1 x"; "Item 11 xAByz" does not, because another digit stands
        // before the space.
        QCOMPARE(fin::financeLookupOptions(spec, QStringLiteral("nada")).size(), 1);
        // Not trimmed: " nada" needs the space of "value label".
        QCOMPARE(fin::financeLookupOptions(spec, QStringLiteral("item 1 x")).size(), 1);
        QCOMPARE(fin::financeLookupIdKey(QStringLiteral("supplier_name")),
                 QStringLiteral("supplier_id"));

        // "Acme Ltda" appears twice, first with the id 5 and then without an id, so the result
        // shows that the first match wins.
        const QList<kjson::Object> schema = {
            obj(R"({"name":"supplier_name","suggestions":[{"id":4,"value":"Beta"},
                    {"id":5,"value":"Acme Ltda"},{"value":"Acme Ltda"}]})"),
            obj(R"({"name":"client_name","suggestions":[{"value":"Velmar"}]})"),
            obj(R"({"name":"department_id","options":[{"label":"Produção","value":"1"},
                    {"label":"Logística","value":"2"}]})")};
        // The supplier differs from its suggestion in blanks and case, the category has no field
        // in the schema, and the department starts with an old id that must be replaced.
        kjson::Object values = obj(R"({"supplier_name":" ACME ltda ","client_name":"velmar",
                                       "category_name":"x","department_name":"Logística",
                                       "department_id":"9"})");
        fin::financeResolveLookups(schema, values);
        QCOMPARE(at(values, "supplier_id"), QStringLiteral("5"));
        QCOMPARE(at(values, "client_id"), QStringLiteral("0")); // a match without an id
        // A name whose field is not in the schema gets the id 0 as well.
        QCOMPARE(at(values, "category_id"), QStringLiteral("0"));
        // A department's id is the value of the option with that label. It stays a text as in the
        // options, unlike the numeric ids above.
        QCOMPARE(at(values, "department_id"), QStringLiteral(R"("2")"));
        values["supplier_name"] = "Nobody";
        values["department_name"] = "logística";
        fin::financeResolveLookups(schema, values);
        // The earlier id 5 must not survive a name that matches nothing; otherwise the new name
        // would be saved under the old supplier.
        QCOMPARE(at(values, "supplier_id"), QStringLiteral("0"));
        // The department behaves differently: without a match its id stays as it was and is not
        // reset to 0.
        QCOMPARE(at(values, "department_id"), QStringLiteral(R"("2")")); // only an exact label
    }

    void folders()
    {
        kjson::Object values = obj(R"({"expense_department":"Produção","driver_name":"Rui",
                                       "labor_cost_category":"m","revenue_channel":"s"})");
        // Choosing a folder first empties the fields that belong to its kind and then writes the
        // folder's own selection, so values of a folder chosen earlier do not linger.
        fin::financeApplyFolder(values, obj(R"({"selection":{"expense_category":"Combustível"}})"),
                                QStringLiteral("receipts"));
        QCOMPARE(at(values, "expense_category"), QStringLiteral(R"("Combustível")"));
        // An emptied field keeps its key with an empty text; it is not removed.
        QCOMPARE(at(values, "expense_department"), QStringLiteral(R"("")"));
        QCOMPARE(at(values, "driver_name"), QStringLiteral(R"("")"));
        // The labour category does not belong to the receipts, so it is left alone.
        QCOMPARE(at(values, "labor_cost_category"), QStringLiteral(R"("m")"));
        // A kind without fields of its own empties nothing, yet its selection is still written.
        fin::financeApplyFolder(values, obj(R"({"selection":{"a":1}})"), QStringLiteral("other"));
        QCOMPARE(at(values, "revenue_channel"), QStringLiteral(R"("s")"));
        QCOMPARE(at(values, "a"), QStringLiteral("1"));
    }

    void payment_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("type");
        QTest::newRow("cash any case") << R"("CASH")"
                                       << "cash";
        // Both words are in the text, so the order of the checks decides: card is looked for
        // before bank.
        QTest::newRow("card before bank") << R"("card via bank")"
                                          << "card";
        QTest::newRow("cartão") << R"("Cartão")"
                                << "card";
        QTest::newRow("振込") << R"("銀行振込")"
                              << "bank";
        // The word is found inside a longer text; the whole text need not match.
        QTest::newRow("現金") << R"("現金払い")"
                              << "cash";
        // Null reads as an empty text and, like an unknown word, falls back to "invoiced".
        QTest::newRow("none") << "null"
                              << "invoiced";
        QTest::newRow("other") << R"("boleto")"
                               << "invoiced";
    }
    void payment()
    {
        QFETCH(QString, json);
        QFETCH(QString, type);
        const kjson::Value value = *kjson::parse(json.toUtf8());
        QCOMPARE(fin::financeSinglePayment(kjson::textOrJson(&value)), type);
        // A null pointer stands for a key that was not sent and has to end in the same fallback.
        QCOMPARE(fin::financeSinglePayment(kjson::textOrJson(nullptr)), QStringLiteral("invoiced"));
    }

    void ocrValues_data()
    {
        QTest::addColumn<QString>("ocr");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // The document type picks the field that receives the total: orders and confirmations fill
        // the ordered amount, a receipt the invoiced one, and a document without a type the
        // expected one.
        QTest::newRow("order total") << R"({"document_type":"purchase_order","total_amount":5})"
                                     << "original_ordered_amount"
                                     << "5";
        QTest::newRow("confirmation total")
            << R"({"document_type":"order_confirmation","total_amount":5})"
            << "original_ordered_amount"
            << "5";
        QTest::newRow("receipt total") << R"({"document_type":"receipt","total_amount":75})"
                                       << "original_invoiced_amount"
                                       << "75";
        // The value keeps its kind on the way: a text stays a text and is not turned into a
        // number.
        QTest::newRow("no type total") << R"({"total_amount":"9"})"
                                       << "original_expected_amount"
                                       << R"("9")";
        // An absent currency becomes JPY, while one sent as an empty text leaves the field out, so
        // the two must not be folded into one check.
        QTest::newRow("no currency") << "{}"
                                     << "original_currency"
                                     << R"("JPY")";
        QTest::newRow("empty currency") << R"({"currency":""})"
                                        << "original_currency"
                                        << "<absent>";
        QTest::newRow("no type") << "{}"
                                 << "quick_document_type"
                                 << R"("other")";
        // The payment word goes through the same kind of mapping as in the single form, so the
        // field holds a type and not the document's wording.
        QTest::newRow("payment") << R"({"payment_method":"振込"})"
                                 << "payment_type"
                                 << R"("bank")";
        QTest::newRow("no payment") << "{}"
                                    << "payment_type"
                                    << R"("invoiced")";
        // The document's date becomes the invoice date for an invoice only; the receipt in the
        // next row has the same date and gets no such field.
        QTest::newRow("invoice date") << R"({"document_type":"invoice","document_date":"d"})"
                                      << "invoice_date"
                                      << R"("d")";
        QTest::newRow("no invoice date") << R"({"document_type":"receipt","document_date":"d"})"
                                         << "invoice_date"
                                         << "<absent>";
        // Mode, source, provider and date of the rate belong together and depend on a rate being
        // there. A date alone must not bring the mode in.
        QTest::newRow("no rate") << R"({"document_date":"d"})"
                                 << "exchange_rate_mode"
                                 << "<absent>";
        QTest::newRow("rate mode") << R"({"exchange_rate":151.2})"
                                   << "exchange_rate_mode"
                                   << R"("manual")";
        QTest::newRow("rate source") << R"({"exchange_rate":1})"
                                     << "exchange_rate_source"
                                     << R"("ocr_document")";
        QTest::newRow("rate provider") << R"({"exchange_rate":1})"
                                       << "exchange_rate_provider"
                                       << R"("document")";
        // The rate carries no date of its own here, so the document's date is used.
        QTest::newRow("rate date from document") << R"({"exchange_rate":1,"document_date":"d"})"
                                                 << "exchange_rate_date"
                                                 << R"("d")";
        // The whole input is kept as one JSON text with its keys in the order received and its
        // nulls included. The expected literal is escaped twice, once for C++ and once because the
        // text is itself a JSON string.
        QTest::newRow("payload order") << R"({"z":1,"a":null,"m":"x"})"
                                       << "quick_ocr_payload"
                                       << "\"{\\\"z\\\":1,\\\"a\\\":null,\\\"m\\\":\\\"x\\\"}\"";
        // A null is not copied, so the form field stays absent and is not filled with null.
        QTest::newRow("null title left out") << R"({"line_summary":null})"
                                             << "title"
                                             << "<absent>";
        QTest::newRow("issuer") << R"({"issuer_name":"ACME ltda"})"
                                << "supplier_name"
                                << R"("ACME ltda")";
    }
    void ocrValues()
    {
        QFETCH(QString, ocr);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const kjson::Object out = fin::financeSingleOcrValues(obj(ocr.toUtf8().constData()));
        // The UTF-8 copy of the key is a temporary that lasts to the end of the full expression,
        // long enough for the lookup.
        QCOMPARE(at(out, key.toUtf8().constData()), value);
    }

    void createBody_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("sent");
        // A checked box is sent as the text "1", whether it is held as a flag, a number or a text.
        QTest::newRow("true") << "true"
                              << R"("1")";
        QTest::newRow("one") << "1"
                             << R"("1")";
        QTest::newRow("text one") << R"("1")"
                                  << R"("1")";
        // An unchecked box is left out of the body altogether; it is not sent as "0" or false.
        QTest::newRow("false") << "false"
                               << "<absent>";
        QTest::newRow("zero") << "0"
                              << "<absent>";
        QTest::newRow("text zero") << R"("0")"
                                   << "<absent>";
        QTest::newRow("null") << "null"
                              << "<absent>";
    }
    void createBody()
    {
        QFETCH(QString, flag);
        QFETCH(QString, sent);
        kjson::Object values;
        values["title"] = "x";
        values["supplier_create_new"] = *kjson::parse(flag.toUtf8());
        const kjson::Object body = fin::financeCreateBody(values);
        QCOMPARE(at(body, "supplier_create_new"), sent);
        // A checkbox that was not in the values at all does not appear in the body either.
        QCOMPARE(at(body, "regulated_transaction"), QStringLiteral("<absent>"));
        QCOMPARE(at(body, "title"), QStringLiteral(R"("x")"));
    }

    void cents_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("cents"); // -1: none
        // Comma and point both mark decimals, and a single decimal counts as tenths: 1,5 is 150
        // cents and not 105.
        QTest::newRow("comma") << "1,5" << qint64(150);
        QTest::newRow("point") << "1.5" << qint64(150);
        QTest::newRow("two decimals") << "1.05" << qint64(105);
        QTest::newRow("whole") << "12" << qint64(1200);
        // The limit is ten digits before the decimal sign and two after it.
        QTest::newRow("largest") << "9999999999.99" << qint64(999'999'999'999);
        // These texts are refused: amounts of zero, a decimal sign without digits on both sides,
        // blanks, signs, grouped numbers, three decimals and an eleventh digit. The full-width
        // digits are there because a check by Unicode class would let them through.
        for (const char *bad : {"0", "0.00", "00", "12.", ".5", " 12", "-3", "1.234,56", "12,345",
                                "10000000000", "", "１２", "1.234"})
            QTest::newRow(bad) << QString::fromUtf8(bad) << qint64(-1);
    }
    void cents()
    {
        QFETCH(QString, text);
        QFETCH(qint64, cents);
        const std::optional<qint64> got = fin::financeCompositionCents(text);
        // A negative amount is not accepted as input, so -1 can stand for "no amount" in the
        // table.
        QCOMPARE(got.value_or(-1), cents);
    }

    void compositionTexts()
    {
        // Cents are padded to two digits; without that, 5 would come out as 0.5.
        QCOMPARE(fin::financeCompositionAmount(5), QStringLiteral("0.05"));
        QCOMPARE(fin::financeCompositionAmount(1250), QStringLiteral("12.50"));
        QCOMPARE(fin::financeCompositionAmount(123400), QStringLiteral("1234.00"));
        QCOMPARE(fin::financeCompositionAmount(0), QStringLiteral("0.00"));
        QCOMPARE(fin::financeCompositionResetJson(), QStringLiteral(R"({"enabled":false})"));
        // One line is readable and the other is not, and the second description has blanks around
        // it.
        const QList<fin::FinanceCompositionLine> lines = {{"Parafusos", "1,5"}, {" Porcas ", "2x"}};
        // A readable amount is written in one fixed form, so "1,5" becomes "1.50". An unreadable
        // one is kept as typed, and so are the blanks, which means this text can be made while the
        // user is still typing.
        QCOMPARE(fin::financeCompositionJson(QStringLiteral("invoiced_amount"), lines),
                 QStringLiteral(R"({"enabled":true,"field":"invoiced_amount","rows":[)"
                                R"({"description":"Parafusos","amount":"1.50"},)"
                                R"({"description":" Porcas ","amount":"2x"}]})"));
        // The unreadable line adds nothing to the total, so the total alone does not tell whether
        // the lines may be sent; the check for validity in the next line does.
        QCOMPARE(fin::financeCompositionTotal(lines), 150);
        QVERIFY(!fin::financeCompositionValid(lines));
        QVERIFY(fin::financeCompositionValid({{"a", "1"}}));
        // An empty composition is not valid, so switching it on without a line is not enough.
        QVERIFY(!fin::financeCompositionValid({}));
        QVERIFY(!fin::financeCompositionValid({{"   ", "1"}}));
        // Descriptions may have up to 255 characters; the next line is one past that. A
        // description of blanks alone counts as empty.
        QVERIFY(fin::financeCompositionValid({{QString(255, QLatin1Char('x')), "1"}}));
        QVERIFY(!fin::financeCompositionValid({{QString(256, QLatin1Char('x')), "1"}}));
        // Each line is at the limit and valid by itself. Together they make 1,999,999,999,998
        // cents, far past 32 bits, so the sum needs a 64-bit integer.
        const QList<fin::FinanceCompositionLine> huge = {{"a", "9999999999.99"},
                                                         {"b", "9999999999.99"}};
        QCOMPARE(fin::financeCompositionAmount(fin::financeCompositionTotal(huge)),
                 QStringLiteral("19999999999.98"));
        // The limit holds for the total too and not just for the single lines.
        QVERIFY(!fin::financeCompositionValid(huge));
        // A hundred lines are allowed: 101 fail here, and removing one makes the same list valid.
        QList<fin::FinanceCompositionLine> many(101, {"a", "1"});
        QVERIFY(!fin::financeCompositionValid(many));
        many.removeLast();
        QVERIFY(fin::financeCompositionValid(many));
    }

    void reviewBatch()
    {
        // The six items cover the ways a document's data can arrive: as a map, as JSON inside a
        // text, as an empty text, as a text that holds a list, and not at all. The status is left
        // out so that its fallback shows.
        const fin::FinanceReviewBatch batch = fin::financeReviewBatch(
            obj(R"({
            "token":"T","original_name":"scan.2024.pdf","items":[
              {"id":1,"suggested_group_key":"A","data":{"issuer_name":"Acme","line_summary":"Um"}},
              {"id":2,"suggested_group_key":"A","data":{"issuer_name":"Outro"}},
)"
                "{\"id\":3,\"ocr_payload\":\"{\\\"velmar_role\\\":\\\"seller\\\",\\\"recipient_"
                "name\\\":\\\"Suzuki\\\",\\\"issuer_name\\\":\\\"Velmar\\\"}\"},"
                R"(
              {"id":4,"ocr_payload":""},{"id":5,"ocr_payload":"[1]"},{"id":6}]})"));
        QCOMPARE(batch.status, QStringLiteral("review"));
        QCOMPARE(batch.name, QStringLiteral("scan.2024.pdf"));
        // The first item becomes the active one, and its id keeps its numeric kind.
        QCOMPARE(compact(batch.active), QStringLiteral("1"));
        // Two items name the group A. The other four name none and share a single new group, not
        // one each.
        QCOMPARE(batch.groups.size(), 2);
        // The group takes its values from its first item: "Um" and "Acme" come from item 1, and
        // the "Outro" of item 2 does not replace them.
        const kjson::Object &a = batch.groups.at(0);
        // Comparing the whole text also fixes the order of the keys and the empty defaults, so a
        // field added to the group has to be added here too.
        QCOMPARE(
            compact(a),
            QStringLiteral(
                R"({"key":"A","record_id":0,"title":"Um","supplier_name":"Acme","client_name":"",)"
                R"("payment_type":"invoiced","entry_type":"payable","payment_route":"","card_id":"",)"
                R"("cost_bucket":"","labor_cost_category":"","expense_department":"",)"
                R"("expense_category":"","revenue_channel":"","driver_name":"",)"
                R"("billing_period_start":"","billing_period_end":""})"));
        const kjson::Object &d1 = batch.groups.at(1);
        QCOMPARE(kjson::str(d1, "key"), QStringLiteral("D1"));
        // The role of seller makes the entry a receivable.
        QCOMPARE(kjson::str(d1, "entry_type"), QStringLiteral("receivable"));
        // The other side of the document is its recipient, so "Suzuki" fills both names and the
        // issuer is not used.
        QCOMPARE(kjson::str(d1, "supplier_name"), QStringLiteral("Suzuki"));
        QCOMPARE(kjson::str(d1, "client_name"), QStringLiteral("Suzuki"));
        // Without a title in the data the file name serves, less its last ending only:
        // "scan.2024.pdf" gives "scan.2024".
        QCOMPARE(kjson::str(d1, "title"), QStringLiteral("scan.2024"));
        // An empty text, a list and an absent payload all give an empty map. That differs from a
        // text that cannot be parsed, which makes the reading throw.
        QCOMPARE(at(batch.items.at(3), "data"), QStringLiteral("{}"));
        QCOMPARE(at(batch.items.at(4), "data"), QStringLiteral("{}"));
        QCOMPARE(at(batch.items.at(5), "data"), QStringLiteral("{}"));
        QCOMPARE(kjson::str(batch.items.at(5), "groupKey"), QStringLiteral("D1"));

        // No recipient was read, so the issuer's name has to serve for both sides.
        const kjson::Object seller = fin::financeReviewGroup(
            obj(R"({"data":{"velmar_role":"seller","issuer_name":"Velmar"}})"), "x", "K");
        QCOMPARE(kjson::str(seller, "supplier_name"), QStringLiteral("Velmar"));
        QCOMPARE(kjson::str(seller, "client_name"), QStringLiteral("Velmar"));
        // A stated flow direction of payable: the issuer becomes the supplier, and the client
        // stays empty although a recipient is given.
        const kjson::Object payable = fin::financeReviewGroup(
            obj(R"({"suggested_record_id":12,"data":{"flow_direction":"payable","issuer_name":"I",
                   "recipient_name":"R","payment_method":"cash","driver_name":"Rui",
                   "review_group":{"title":"T","key":"Z"}}})"),
            "a.b", "K");
        QCOMPARE(kjson::str(payable, "supplier_name"), QStringLiteral("I"));
        QCOMPARE(kjson::str(payable, "client_name"), QString());
        QCOMPARE(kjson::str(payable, "payment_type"), QStringLiteral("cash"));
        QCOMPARE(kjson::str(payable, "driver_name"), QStringLiteral("Rui"));
        // The title from the review group wins over the file name, but its key does not: the key
        // passed by the caller is used, so "Z" is ignored.
        QCOMPARE(kjson::str(payable, "title"), QStringLiteral("T"));
        QCOMPARE(kjson::str(payable, "key"), QStringLiteral("K"));
        QCOMPARE(at(payable, "record_id"), QStringLiteral("12"));
    }

    void wholeIds_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("id");
        QTest::newRow("text") << R"("12")" << qint64(12);
        QTest::newRow("empty") << R"("")" << qint64(0);
        // Fractions are cut towards zero, so 7.9 gives 7 and -7.9 gives -7; rounding down would
        // give -8.
        QTest::newRow("fraction") << "7.9" << qint64(7);
        QTest::newRow("negative fraction") << "-7.9" << qint64(-7);
        QTest::newRow("fraction text") << R"("7.9")" << qint64(7);
        // Converting a double beyond the integer's range is undefined in C++, so the range has to
        // be checked before the conversion, and 0 is the result.
        QTest::newRow("beyond") << "1e300" << qint64(0);
        QTest::newRow("beyond text") << R"("99999999999999999999")" << qint64(0);
        // 2^64 - 1 fits an unsigned integer but not a signed one; a plain cast would typically
        // turn it into -1.
        QTest::newRow("huge unsigned") << "18446744073709551615" << qint64(0);
        QTest::newRow("not a number") << R"("abc")" << qint64(0);
        QTest::newRow("null") << "null" << qint64(0);
        QTest::newRow("flag") << "true" << qint64(0);
    }
    void wholeIds()
    {
        QFETCH(QString, json);
        QFETCH(qint64, id);
        fin::FinanceReviewBatch batch;
        kjson::Object group = obj(R"({"key":"K","card_id":null})");
        group["record_id"] = *kjson::parse(json.toUtf8());
        batch.groups.append(group);
        // The payload leaves out groups without items, so the group needs one item with its key to
        // appear at all.
        batch.items.append(obj(R"({"id":1,"groupKey":"K"})"));
        const kjson::Array payload = fin::financeBatchPayload(batch);
        QCOMPARE(payload.size(), size_t(1));
        // The fallback of -1 appears if the key is absent or not an integer, which keeps that case
        // apart from a true 0.
        QCOMPARE(kjson::integer(payload.at(0).as_object(), "record_id", -1), id);
        QCOMPARE(kjson::integer(payload.at(0).as_object(), "card_id", -1), qint64(0));
    }

    void payloadAndEdits()
    {
        // Each item names a group of its own, so moving one of them later leaves its old group
        // empty.
        fin::FinanceReviewBatch batch = fin::financeReviewBatch(obj(R"({"token":"T","items":[
            {"id":31,"suggested_group_key":"A","data":{"issuer_name":"Acme"}},
            {"id":32,"suggested_group_key":"B","data":{"issuer_name":"Beta"}}]})"));
        const QList<kjson::Object> records = {obj(
            R"({"id":12,"supplier":"Sup","client":"Cli","payment":"bank","entry_type":"payable"})")};
        // The chosen id arrives from the form as a text and still has to find the record with the
        // numeric id 12. The record then supplies the supplier, the client and the payment.
        fin::financeEditGroup(batch.groups[0], obj(R"({"record_id":"12","card_id":""})"), records);
        QCOMPARE(kjson::str(batch.groups[0], "supplier_name"), QStringLiteral("Sup"));
        QCOMPARE(kjson::str(batch.groups[0], "client_name"), QStringLiteral("Cli"));
        QCOMPARE(kjson::str(batch.groups[0], "payment_type"), QStringLiteral("bank"));
        // The id "0" means a new dossier, so no record fills the group in and the edited values
        // stand.
        fin::financeEditGroup(batch.groups[1],
                              obj(R"({"record_id":"0","card_id":7.9,"entry_type":"receivable",
                                     "supplier_name":"Beta SA"})"),
                              records);
        // For a receivable the name typed as supplier is copied to the client as well.
        QCOMPARE(kjson::str(batch.groups[1], "client_name"), QStringLiteral("Beta SA"));

        // The second item moves to a new dossier: its old group has no item left.
        fin::financeEditDocument(batch, 1, obj(R"({"issuer_name":"Beta 2","groupKey":"__new"})"),
                                 1234567);
        // The emptied group stays in the list; it is the payload that skips it.
        QCOMPARE(batch.groups.size(), 3);
        // The number passed by the caller becomes part of the new key, which keeps the result
        // predictable in a test.
        QCOMPARE(kjson::str(batch.groups[2], "key"), QStringLiteral("D1234567"));
        // The new group is built from the edited data and not from what the item held before,
        // hence "Beta 2".
        QCOMPARE(kjson::str(batch.groups[2], "supplier_name"), QStringLiteral("Beta 2"));
        QCOMPARE(kjson::str(batch.items[1], "groupKey"), QStringLiteral("D1234567"));
        // The group key steers the item only and must not end up in the document's data.
        QCOMPARE(at(batch.items[1], "data"), QStringLiteral(R"({"issuer_name":"Beta 2"})"));

        const kjson::Array payload = fin::financeBatchPayload(batch);
        // Of three groups, the one without items is missing. Positions in the payload therefore
        // differ from positions in `batch.groups`.
        QCOMPARE(payload.size(), size_t(2));
        const kjson::Object &first = payload.at(0).as_object();
        // Ids leave as numbers whatever the form held: the text "12" becomes 12 and the empty card
        // id becomes 0.
        QCOMPARE(at(first, "record_id"), QStringLiteral("12"));
        QCOMPARE(at(first, "card_id"), QStringLiteral("0"));
        // The items are appended after the group's own fields.
        QCOMPARE(kjson::qstr(std::prev(first.end())->key()), QStringLiteral("items"));
        // An item is reduced to its id and data; the group key is dropped, since the nesting
        // already tells where the item belongs.
        QCOMPARE(at(first, "items"),
                 QStringLiteral(R"([{"id":31,"data":{"issuer_name":"Acme"}}])"));
        QCOMPARE(kjson::str(payload.at(1).as_object(), "key"), QStringLiteral("D1234567"));
        QVERIFY(kjson::parse(fin::financeBatchPayloadJson(batch).toUtf8())->is_array());
        // `groups[2]` is entry 1 of the payload because the empty group before it is skipped. The
        // 7.9 is cut to 7 on the way out and not while editing.
        batch.groups[2]["card_id"] = 7.9;
        QCOMPARE(at(fin::financeBatchPayload(batch).at(1).as_object(), "card_id"),
                 QStringLiteral("7"));
    }

    void imageAction()
    {
        fin::FinanceReviewBatch batch = fin::financeReviewBatch(obj(R"({"token":"T","revision":4,
            "items":[{"id":31,"revision":2,"crop_url":"c","thumb_url":"t","data":{"a":1}}]})"));
        // This reply names one member only, so the item's data and thumbnail must stay as they
        // were.
        fin::financeApplyImageAction(batch, 0, obj(R"({"crop_url":"c2"})"));
        QCOMPARE(at(batch.items[0], "data"), QStringLiteral(R"({"a":1})"));
        // The item's own revision is counted up by one with each action, here from 2 to 3.
        QCOMPARE(at(batch.items[0], "revision"), QStringLiteral("3"));
        QCOMPARE(kjson::str(batch.items[0], "crop_url"), QStringLiteral("c2"));
        QCOMPARE(kjson::str(batch.items[0], "thumb_url"), QStringLiteral("t"));
        // A reply without a revision leaves the batch's revision alone.
        QCOMPARE(batch.revision, QStringLiteral("4"));
        fin::financeApplyImageAction(batch, 0,
                                     obj(R"({"data":{"b":2},"revision":5,"thumb_url":"t2"})"));
        // Data in a reply replaces the old map as a whole; merging would have kept "a".
        QCOMPARE(at(batch.items[0], "data"), QStringLiteral(R"({"b":2})"));
        // The 5 in the reply belongs to the batch. The item goes on with its own count, from 3 to
        // 4.
        QCOMPARE(at(batch.items[0], "revision"), QStringLiteral("4"));
        QCOMPARE(batch.revision, QStringLiteral("5"));
        QCOMPARE(kjson::str(batch.items[0], "thumb_url"), QStringLiteral("t2"));
    }

    void formFields()
    {
        const kjson::Object body = obj(R"({"currency":"USD","force":"1","m":{"x":1},"n":null,
                                           "f":3.0,"list":[1,"b"],"flag":true})");
        // Each kind has its own form: a nested map puts its key in brackets, a null becomes an
        // empty text, a list repeats its key once per element, and a whole double keeps its ".0".
        // The action comes first, then the body in its own order.
        QList<QPair<QString, QString>> expected = {{"action", "exchange_rate"},
                                                   {"currency", "USD"},
                                                   {"force", "1"},
                                                   {"m[x]", "1"},
                                                   {"n", ""},
                                                   {"f", "3.0"},
                                                   {"list", "1"},
                                                   {"list", "b"},
                                                   {"flag", "true"}};
        QCOMPARE(fin::financeFormFields(QStringLiteral("exchange_rate"), body), expected);
        // A body "action" replaces the first field's value in place.
        const QList<QPair<QString, QString>> replaced =
            fin::financeFormFields(QStringLiteral("a"), obj(R"({"x":"1","action":"b"})"));
        // There must be one action field only. The body's value takes over, but the field keeps
        // the first place although it came last in the body.
        QCOMPARE(replaced, (QList<QPair<QString, QString>>{{"action", "b"}, {"x", "1"}}));
        // The name is what follows the last slash, with its blanks kept; a path without a slash is
        // already the name.
        QCOMPARE(fin::financeFileName(QStringLiteral("/tmp/docs/nota fiscal.pdf")),
                 QStringLiteral("nota fiscal.pdf"));
        QCOMPARE(fin::financeFileName(QStringLiteral("nota.pdf")), QStringLiteral("nota.pdf"));
    }

    void fileUrls_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("url");
        // The expected addresses are built on one fixed endpoint of the own server, so each row
        // differs from the others in its query alone.
        const QString endpoint =
            QStringLiteral("https://acme.test/api/mobile/v1/finance_entry_file.php");
        // Host and path of the address sent are dropped. Only the query is carried over to the
        // endpoint, so files are not fetched from wherever the value points.
        QTest::newRow("other host")
            << "\"https://cdn.test/x.png?f=thumb&id=3\"" << endpoint + "?f=thumb&id=3";
        // A relative address is treated alike, and the order of its query stays as sent.
        QTest::newRow("relative") << R"("/files/a?id=4&f=crop")" << endpoint + "?id=4&f=crop";
        // Without an address the bare endpoint is returned, the same as for an empty text or an
        // address that has no query.
        QTest::newRow("none") << "null" << endpoint;
        QTest::newRow("empty") << R"("")" << endpoint;
        QTest::newRow("no query") << "\"https://evil.test/steal\"" << endpoint;
        // An address that cannot be parsed gives an empty text and not the endpoint, so a caller
        // can tell it from one that was not sent.
        QTest::newRow("unreadable") << "\"http://[bad\"" << QString();
    }
    void fileUrls()
    {
        QFETCH(QString, json);
        QFETCH(QString, url);
        const kjson::Value value = *kjson::parse(json.toUtf8());
        QCOMPARE(fin::financeFileUrl(QStringLiteral("https://acme.test"), &value), url);
    }
};

QTEST_MAIN(TstFinanceEntryPage)
#include "tst_finance_entry_page.moc"
