/*
 * Reads the finance entry page, supplies the schemas and values of its forms, and prepares what is
 * sent back. A review batch goes through three stages: the server's items are sorted into groups
 * when the page is read, the edit functions change items and groups in place, and the payload
 * function joins them again. Items and groups are tied by text alone, an item's `groupKey` and a
 * group's `key`, so both sides have to keep the same spelling. Forms work on plain JSON maps,
 * where a schema lists the fields and a second map holds their values.
 */
#include "screens/finance/model/finance_entry_page.h"
#include "core/json_fields.h"
#include "core/json_read.h"

#include "screens/finance/model/dashboard_values.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUrl>

#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcFinanceEntry, "brisel.finance.entry")

namespace finance_entry_page {

/// The map elements of `map[key]` as they are (empty when no list).
QList<kjson::Object> maps(const kjson::Object &map, std::string_view key)
{
    return kjson::objects(kjson::at(map, key));
}

kjson::Object field(const char *name, const char *type, const QString &label)
{
    // Holds just what every field has in common; a select gets its `options` from the caller
    // afterwards.
    kjson::Object spec;
    spec["name"] = name;
    spec["type"] = type;
    spec["label"] = kjson::jstr(label);
    return spec;
}

kjson::Object option(const QString &value, const QString &label)
{
    kjson::Object out;
    out["value"] = kjson::jstr(value);
    out["label"] = kjson::jstr(label);
    return out;
}

/// The fields that a folder of a category clears unless its selection names them.
QStringList clearedBy(const QString &category)
{
    // The names depend on the folder's category because each category fills its own fields.
    // `financeApplyFolder` empties these so that a choice made in an earlier folder does not
    // linger.
    if (category == u"invoices")
        return {QStringLiteral("labor_cost_category"), QStringLiteral("expense_department")};
    if (category == u"receipts")
        return {QStringLiteral("expense_department"), QStringLiteral("expense_category"),
                QStringLiteral("driver_name")};
    if (category == u"income")
        return {QStringLiteral("revenue_channel")};
    return {};
}

/// The ten group keys copied from the item's data.
constexpr const char *kGroupCopied[] = {
    "payment_route",        "card_id",           "cost_bucket",     "labor_cost_category",
    "expense_department",   "expense_category",  "revenue_channel", "driver_name",
    "billing_period_start", "billing_period_end"};

/// The text of a value for a form field: "" for null, `kjson::textOrJson` otherwise.
QString fieldText(const kjson::Value &value)
{
    return value.is_null() ? QString() : kjson::textOrJson(&value);
}

} // namespace finance_entry_page

namespace area::finance {

namespace fep = finance_entry_page;

// ---- the page

int FinanceReviewBatch::shownItem() const
{
    // -1 is kept for a batch without items; with items there is an index to show in every case.
    if (items.isEmpty())
        return -1;
    // Ids are compared as text, so an active id of 12 finds an item whose id was sent as "12".
    const QString wanted = active.is_null() ? QString() : kjson::textOrJson(&active);
    if (!active.is_null()) {
        for (int i = 0; i < items.size(); ++i) {
            if (kjson::textOrJson(items.at(i), "id") == wanted)
                return i;
        }
    }
    // No active id, or one that no item has, falls back to the first item.
    return 0;
}

int FinanceReviewBatch::groupIndex(const QString &key) const
{
    // The first group with the key wins. `financeReviewBatch` asks here before it adds a group,
    // which keeps one group per key while a batch is read.
    for (int i = 0; i < groups.size(); ++i) {
        if (kjson::textOrJson(groups.at(i), "key") == key)
            return i;
    }
    return -1;
}

QString FinanceEntryPage::l(std::string_view key) const
{
    // The page has three separate label tables: `l` looks in the answer's `labels`, `c` in its
    // `copy` and `t` in the workspace's `t`. The same key may therefore give different texts.
    return labelAt(labels, key);
}

QString FinanceEntryPage::c(std::string_view key) const
{
    return labelAt(copy, key);
}

QString FinanceEntryPage::t(std::string_view key) const
{
    return labelAt(texts, key);
}

namespace {

FinanceFolderNode readFolder(const kjson::Object &node)
{
    FinanceFolderNode out;
    // A `label` that is present wins even when it is empty; `name` is used when the key is
    // missing.
    out.title = kjson::at(node, "label") ? kjson::textOrJson(node, "label")
                                         : kjson::textOrJson(node, "name");
    // Children are read by the same function, so the tree keeps the nesting and order of the
    // answer.
    for (const kjson::Object &child : kjson::objects(kjson::at(node, "children")))
        out.children.append(readFolder(child));
    // The whole node is kept beside the read title, as a folder's `selection` is not read here and
    // `financeApplyFolder` needs it.
    out.source = node;
    return out;
}

FinanceFolders readFolders(const kjson::Object &folders)
{
    static constexpr auto kLabelFields =
        std::tuple{kfield::anyText(&FinanceFolders::destination, "destination"),
                   kfield::anyText(&FinanceFolders::monthHint, "monthHint")};
    FinanceFolders out;
    // An answer without `folders` arrives here as an empty map and hides the section. Any member
    // at all, even without categories, shows it.
    out.shown = !folders.empty();
    // The two texts sit in a nested `labels` map but belong to the result itself, so they are
    // filled into it and not read as a record of their own.
    kfield::fill(kjson::object(kjson::at(folders, "labels")), kLabelFields, out);
    for (const kjson::Object &category : kjson::objects(kjson::at(folders, "categories"))) {
        static constexpr auto kFinanceFolderCategoryFields =
            std::tuple{kfield::anyText(&FinanceFolderCategory::entry, "entry"),
                       kfield::anyText(&FinanceFolderCategory::label, "label"),
                       kfield::anyText(&FinanceFolderCategory::key, "key")};
        FinanceFolderCategory read =
            kfield::read<FinanceFolderCategory>(category, kFinanceFolderCategoryFields);
        for (const kjson::Object &node : kjson::objects(kjson::at(category, "tree")))
            read.tree.append(readFolder(node));
        out.categories.append(std::move(read));
    }
    return out;
}

/// A whole id: a number truncated, a decimal text parsed and truncated; beyond the integer
/// range, not finite or not a number: 0.
qint64 financeWholeId(const kjson::Value *value)
{
    constexpr double kLimit = 9.2e18; // inside the 64-bit range on both sides
    // A boolean is not taken for 1 or 0: true gives 0 here like a missing value.
    if (!value || value->is_null() || value->is_bool())
        return 0;
    if (value->is_int64())
        return value->get_int64();
    if (value->is_uint64()) {
        const quint64 v = value->get_uint64();
        // The upper half of the unsigned range has no signed counterpart, and converting it would
        // turn a large id into a negative one.
        return v > quint64(std::numeric_limits<qint64>::max()) ? 0 : qint64(v);
    }
    double number = 0;
    if (value->is_double()) {
        number = value->get_double();
    } else {
        const QString text = kjson::textOrJson(value).trimmed();
        bool ok = false;
        // Whole texts are parsed as integers first, because a double holds each whole number just
        // up to 2^53: "9007199254740993" would come back as 9007199254740992.
        const qint64 whole = text.toLongLong(&ok);
        if (ok)
            return whole;
        // What is left are texts such as "12.7", which gives 12, or "1e3", which gives 1000.
        number = text.toDouble(&ok);
        if (!ok)
            return 0;
    }
    // The range test has to come before the conversion, since converting a double that does not
    // fit the integer type is undefined.
    if (!std::isfinite(number) || std::fabs(number) >= kLimit)
        return 0;
    // Truncation goes towards zero, so -2.9 gives -2.
    return qint64(std::trunc(number));
}

} // namespace

FinanceEntryPage FinanceEntryPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::rule(&FinanceEntryPage::labels, "labels", labelsOf),
                   kfield::rule(&FinanceEntryPage::copy, "copy", labelsOf),
                   kfield::map(&FinanceEntryPage::workspace, "workspace"),
                   kfield::objects(&FinanceEntryPage::schema, "schema"),
                   kfield::rule(&FinanceEntryPage::compositionCopy, "composition_copy", labelsOf)};
    FinanceEntryPage page = kfield::read<FinanceEntryPage>(answer, kFields);
    page.title = kjson::textOrJson(answer, "title");
    // A missing title and an empty one are treated alike.
    if (page.title.isEmpty())
        page.title = QString::fromLatin1(kFallbackTitle);
    // This reads from `page.workspace`, which the table above has filled, so it cannot move before
    // that read.
    page.texts = labelsOf(kjson::at(page.workspace, "t"));
    page.folders = readFolders(kjson::object(kjson::at(answer, "folders")));
    for (const kjson::Object &queue : kjson::objects(kjson::at(answer, "queues")))
        page.queues.append({kjson::textOrJson(queue, "token"), kjson::textOrJson(queue, "name"),
                            kjson::textOrJson(queue, "count"),
                            kjson::textOrJson(queue, "received_at")});
    // Each batch has its own try block: a batch whose payload cannot be decoded is logged and left
    // out, while the others and the rest of the page still load.
    for (const kjson::Object &server : fep::maps(page.workspace, "reviewBatches")) {
        try {
            page.reviewBatches.append(financeReviewBatch(server));
        } catch (const FinanceEntryReadError &error) {
            qCWarning(lcFinanceEntry) << "review batch" << kjson::textOrJson(server, "token")
                                      << "left out:" << error.what();
        }
    }
    return page;
}

// ---- the forms

QList<kjson::Object> financeDocumentSchema(const kjson::Object &workspace)
{
    // The labels come from the workspace's `t`; a label that is missing there reads as an empty
    // text and the field is still built.
    const kjson::Object t = kjson::object(kjson::at(workspace, "t"));
    const auto label = [&t](std::string_view key) { return kjson::textOrJson(t, key); };
    kjson::Object type = fep::field("document_type", "select", label("doc_type"));
    kjson::Array options;
    // The document types are taken over as the server sent them, so they must already have the
    // shape of an option. `financeGroupSchema` builds its options anew instead.
    for (const kjson::Object &entry : kjson::objects(kjson::at(workspace, "documents")))
        options.push_back(entry);
    type["options"] = std::move(options);
    QList<kjson::Object> out{type};
    // Each pair is a field's name and the key of its label. The order here is the order of the
    // fields in the form.
    const std::pair<const char *, const char *> middle[] = {
        {"issuer_name", "issuer"},         {"line_summary", "description"},
        {"document_number", "doc_number"}, {"issuer_registration_number", "reg_number"},
        {"document_date", "date"},         {"due_date", "due"},
        {"total_amount", "total"},         {"tax_amount", "tax"}};
    for (const auto &[name, key] : middle) {
        const QString n = QString::fromLatin1(name);
        // The kind follows from the end of the name: `due_date` is a date and `tax_amount` a
        // number, while `document_number` ends in neither and stays a text. A new field is typed
        // by its name in the same way.
        const char *kind = n.endsWith(u"date") ? "date" : n.endsWith(u"amount") ? "number" : "text";
        out.append(fep::field(name, kind, label(key)));
    }
    out.append(fep::field("is_paid", "checkbox", label("indicates_paid")));
    return out;
}

QList<kjson::Object> financeGroupSchema(const kjson::Object &workspace)
{
    const kjson::Object t = kjson::object(kjson::at(workspace, "t"));
    const auto label = [&t](std::string_view key) { return kjson::textOrJson(t, key); };
    QList<kjson::Object> out;
    kjson::Object record = fep::field("record_id", "select", label("dossier_target"));
    kjson::Array records;
    // "0" stands for no existing record. It matches the `record_id` of 0 that `financeReviewGroup`
    // gives a group without a suggestion, so such a group shows this entry as chosen.
    records.push_back(fep::option(QStringLiteral("0"), label("keep_new_dossier")));
    for (const kjson::Object &entry : fep::maps(workspace, "records"))
        records.push_back(
            fep::option(kjson::textOrJson(entry, "id"), kjson::textOrJson(entry, "label")));
    record["options"] = std::move(records);
    out.append(record);
    struct Row {
        const char *name;
        const char *labelKey;
        const char *list; ///< the option list, or null for a text or date field
    };
    // One row per field, in form order. A row with a list name becomes a select filled from that
    // workspace list; one without becomes a date or a text.
    const Row rows[] = {
        {"title", "subject", nullptr},
        {"supplier_name", "main_supplier", nullptr},
        {"payment_type", "payment_method", "payments"},
        {"entry_type", "entry_type", "entryTypes"},
        {"payment_route", "payment_route", "paymentRoutes"},
        {"card_id", "card", "cards"},
        {"cost_bucket", "cost_bucket", "costBuckets"},
        {"labor_cost_category", "labor_cost_category", "laborCostCategories"},
        {"expense_department", "expense_department", "expenseDepartments"},
        {"expense_category", "expense_category", "expenseCategories"},
        {"revenue_channel", "revenue_channel", "revenueChannels"},
        {"driver_name", "driver", nullptr},
        {"billing_period_start", "period_start", nullptr},
        {"billing_period_end", "period_end", nullptr},
    };
    for (const Row &row : rows) {
        if (!row.list) {
            // Among the rows without a list, the two billing period fields are the dates; the
            // title, supplier and driver are texts.
            const bool date = QString::fromLatin1(row.name).startsWith(u"billing_period");
            out.append(fep::field(row.name, date ? "date" : "text", label(row.labelKey)));
            continue;
        }
        kjson::Object spec = fep::field(row.name, "select", label(row.labelKey));
        kjson::Array options;
        // The empty value comes first so that a field can be left unset. It also matches the empty
        // text `financeReviewGroup` writes for a key the document lacks.
        options.push_back(fep::option(QString(), QStringLiteral("—")));
        for (const kjson::Object &entry : fep::maps(workspace, row.list)) {
            // Some lists name their entries by `value` and others by `id`; both end up under
            // `value`, the key the form reads.
            const QString value = kjson::has(entry, "value") ? kjson::textOrJson(entry, "value")
                                                             : kjson::textOrJson(entry, "id");
            options.push_back(fep::option(value, kjson::textOrJson(entry, "label")));
        }
        spec["options"] = std::move(options);
        out.append(spec);
    }
    return out;
}

kjson::Object financeSchemaValues(const QList<kjson::Object> &schema)
{
    kjson::Object values;
    for (const kjson::Object &spec : schema) {
        const kjson::Value *value = kjson::at(spec, "value");
        // A field without a value still gets its key, holding null, so the map names every field
        // of the schema. If two fields share a name, the later one's value stays.
        values[kjson::jstr(kjson::textOrJson(spec, "name"))] =
            value ? *value : kjson::Value(nullptr);
    }
    return values;
}

bool financeFieldVisible(const kjson::Object &spec, const kjson::Object &values)
{
    const QString name = kjson::textOrJson(spec, "name");
    // Anything other than "receivable", a missing entry type included, counts as the paying side.
    // The supplier fields and the client field are therefore never shown together.
    const bool receivable = kjson::textOrJson(values, "entry_type") == u"receivable";
    if (name == u"supplier_name" || name == u"supplier_create_new")
        return !receivable;
    if (name == u"client_name")
        return receivable;
    if (name == u"card_id")
        return kjson::textOrJson(values, "payment_type") == u"card";
    // The hidden type is tested last, so it has no say for the names above: `card_id` shows for a
    // card payment whatever its type.
    return kjson::textOrJson(spec, "type") != u"hidden";
}

QString financeLookupIdKey(const QString &name)
{
    QString out = name;
    // "supplier_name" becomes "supplier_id". A name without "_name" comes back unchanged and then
    // stands for the field itself.
    return out.replace(QStringLiteral("_name"), QStringLiteral("_id"));
}

QList<kjson::Object> financeLookupOptions(const kjson::Object &spec, const QString &typed)
{
    constexpr int kMaxOptions = 15;
    QList<kjson::Object> out;
    // A blank text offers nothing, where the search below would let an empty text match every
    // suggestion.
    if (typed.trimmed().isEmpty())
        return out;
    const QString needle = typed.toLower();
    for (const kjson::Object &entry : fep::maps(spec, "suggestions")) {
        // Value and label are searched as one text, so a code and a name both find the entry.
        const QString hay = (kjson::textOrJson(entry, "value") + QLatin1Char(' ') +
                             kjson::textOrJson(entry, "label"))
                                .toLower();
        if (!hay.contains(needle))
            continue;
        out.append(entry);
        // The search stops at the fifteenth hit, and the hits keep the order of the suggestions,
        // not a ranking.
        if (out.size() == kMaxOptions)
            break;
    }
    return out;
}

void financeResolveLookups(const QList<kjson::Object> &schema, kjson::Object &values)
{
    // The pointer leads into `schema` and is used while that list is unchanged.
    const auto first = [&schema](std::string_view name) -> const kjson::Object * {
        for (const kjson::Object &spec : schema) {
            if (kjson::textOrJson(spec, "name") ==
                QLatin1String(name.data(), qsizetype(name.size())))
                return &spec;
        }
        return nullptr;
    };
    const std::pair<const char *, const char *> lookups[] = {{"supplier_name", "supplier_id"},
                                                             {"client_name", "client_id"},
                                                             {"category_name", "category_id"}};
    for (const auto &[name, idKey] : lookups) {
        const kjson::Object *spec = first(name);
        const QString wanted = kjson::textOrJson(values, name).trimmed().toLower();
        // The id starts at 0 and is written back in every case. If a form held supplier 7 and the
        // name is then edited to one that is not suggested, `supplier_id` becomes 0 and does not
        // keep pointing at the old supplier.
        kjson::Value id = 0;
        if (spec) {
            for (const kjson::Object &entry : fep::maps(*spec, "suggestions")) {
                // The whole name has to match, apart from case and outer blanks; part of a name is
                // not enough to pick an id.
                if (kjson::textOrJson(entry, "value").trimmed().toLower() != wanted)
                    continue;
                if (const kjson::Value *found = kjson::at(entry, "id"); found && !found->is_null())
                    id = *found;
                // The first suggestion with the name decides, even when it has no id, in which
                // case 0 stays.
                break;
            }
        }
        values[idKey] = id;
    }
    // The department follows other rules than the lookups: its choices are `options`, the label is
    // compared exactly, and without a match the present `department_id` is left alone.
    const kjson::Object *department = first("department_id");
    if (!department)
        return;
    const QString name = kjson::textOrJson(values, "department_name");
    for (const kjson::Object &entry : fep::maps(*department, "options")) {
        if (kjson::textOrJson(entry, "label") != name)
            continue;
        const kjson::Value *value = kjson::at(entry, "value");
        values["department_id"] = value ? *value : kjson::Value(nullptr);
        return;
    }
}

void financeApplyFolder(kjson::Object &values, const kjson::Object &node,
                        const QString &categoryKey)
{
    // The folder's values replace those of the form; fields the selection does not name are kept,
    // apart from the ones cleared below.
    const kjson::Object selection = kjson::object(kjson::at(node, "selection"));
    for (const auto &entry : selection)
        values[entry.key()] = entry.value();
    for (const QString &name : fep::clearedBy(categoryKey)) {
        const std::string key = name.toStdString();
        // The test asks the selection and not the form, so a field the folder has just set is not
        // emptied. A receipts folder that selects nothing but `expense_category` keeps that value
        // and clears `expense_department` and `driver_name`.
        if (!selection.contains(key))
            values[key] = "";
    }
}

QList<QPair<QString, QString>> financeCompositionAmountLabels(const QList<kjson::Object> &schema)
{
    static const QStringList amounts = {
        QStringLiteral("original_expected_amount"), QStringLiteral("original_ordered_amount"),
        QStringLiteral("original_invoiced_amount"), QStringLiteral("original_approved_amount")};
    QList<QPair<QString, QString>> out;
    for (const kjson::Object &spec : schema) {
        const QString name = kjson::textOrJson(spec, "name");
        // The prefix is cut off, so "original_invoiced_amount" is listed as "invoiced_amount". The
        // pairs follow the order of the schema, not that of the list above.
        if (amounts.contains(name))
            out.append({name.mid(int(qstrlen("original_"))), kjson::textOrJson(spec, "label")});
    }
    return out;
}

kjson::Object financeCreateBody(const kjson::Object &values)
{
    kjson::Object body = values;
    for (const char *flag : {"supplier_create_new", "regulated_transaction"}) {
        // A flag may come from a checkbox, a number or a text. True, 1, 1.0 and "1" count as set;
        // other values, the text "true" among them, do not.
        const kjson::Value *value = kjson::at(body, flag);
        bool set = false;
        if (value) {
            if (value->is_bool())
                set = value->get_bool();
            else if (value->is_int64())
                set = value->get_int64() == 1;
            else if (value->is_uint64())
                set = value->get_uint64() == 1;
            else if (value->is_double())
                set = value->get_double() == 1.0;
            else if (value->is_string())
                set = kjson::textOrJson(body, flag) == u"1";
        }
        // A flag is sent as "1" or left out altogether, so the body carries no "0" or false.
        // `value` points into `body` and must not be used once this has changed it.
        if (set)
            body[flag] = "1";
        else
            body.erase(flag);
    }
    return body;
}

QString financeSinglePayment(const QString &text)
{
    const QString word = text.toLower();
    const auto any = [&word](std::initializer_list<const char16_t *> parts) {
        for (const char16_t *part : parts) {
            // Parts of words count, so "cart" also finds "Cartão" once the text is in lower case.
            if (word.contains(QString::fromUtf16(part)))
                return true;
        }
        return false;
    };
    // The groups are tried in this order and the first hit wins: "Bank card" holds words of two
    // groups and gives "card".
    if (any({u"card", u"cart"}))
        return QStringLiteral("card");
    if (any({u"cash", u"dinheiro", u"現金"}))
        return QStringLiteral("cash");
    if (any({u"bank", u"transfer", u"振込", u"口座"}))
        return QStringLiteral("bank");
    // Texts that match nothing, the empty one included, count as invoiced.
    return QStringLiteral("invoiced");
}

kjson::Object financeSingleOcrValues(const kjson::Object &ocr)
{
    // A key the reading lacks gives null, which the loop at the end removes again. The lines below
    // can therefore list every field without testing each one.
    const auto value = [&ocr](std::string_view key) -> kjson::Value {
        const kjson::Value *found = kjson::at(ocr, key);
        return found ? *found : kjson::Value(nullptr);
    };
    // The fallback applies to a key that is absent. A key that is present but null or empty keeps
    // that value and is dropped at the end instead.
    const auto orElse = [&ocr, &value](std::string_view key, const char *fallback) {
        return kjson::has(ocr, key) ? value(key) : kjson::Value(fallback);
    };
    kjson::Object out;
    out["title"] = value("line_summary");
    out["supplier_name"] = value("issuer_name");
    out["supplier_registration_number"] = value("issuer_registration_number");
    out["purchase_date"] = value("document_date");
    out["confirmed_due_date"] = value("due_date");
    out["original_currency"] = orElse("currency", "JPY");
    out["original_tax_amount"] = value("tax_amount");
    out["tax_rate"] = value("tax_rate");
    out["payment_type"] =
        kjson::jstr(financeSinglePayment(kjson::textOrJson(ocr, "payment_method")));
    out["department_name"] = value("department_name");
    out["category_name"] = value("category_name");
    out["quick_document_type"] = orElse("document_type", "other");
    out["quick_document_number"] = value("document_number");
    // The whole reading travels along as JSON text, so keys that have no field in the form are
    // kept too.
    out["quick_ocr_payload"] = kjson::jstr(QString::fromUtf8(kjson::serialize(kjson::Value(ocr))));
    out["quick_ocr_raw_text"] = orElse("raw_text", "");
    const QString type =
        kjson::has(ocr, "document_type") ? kjson::textOrJson(ocr, "document_type") : QString();
    // The document's date serves as the purchase date for every type, but as an invoice date just
    // for an invoice.
    if (type == u"invoice")
        out["invoice_date"] = value("document_date");
    // The exchange fields are written together or not at all, since a date or source without a
    // rate would say nothing. A rate without its own date takes the document's date.
    if (kjson::has(ocr, "exchange_rate")) {
        out["exchange_rate"] = value("exchange_rate");
        out["exchange_rate_date"] = kjson::has(ocr, "exchange_rate_date")
                                        ? value("exchange_rate_date")
                                        : value("document_date");
        out["exchange_rate_mode"] = "manual";
        out["exchange_rate_provider"] = "document";
        out["exchange_rate_source"] = "ocr_document";
    }
    // One total goes to one of three amounts, depending on how far the purchase has come: an
    // invoice or receipt fills the invoiced amount, an order the ordered one, and any other type,
    // a missing one included, the expected one.
    const char *amount = (type == u"invoice" || type == u"receipt") ? "original_invoiced_amount"
                         : (type == u"purchase_order" || type == u"order_confirmation")
                             ? "original_ordered_amount"
                             : "original_expected_amount";
    out[amount] = value("total_amount");
    // Missing read values never clear an entry of the form.
    for (auto it = out.begin(); it != out.end();) {
        // Null and empty texts go, but a number 0 stays, so a tax of 0 still reaches the form.
        // `erase` returns the position to continue from, which is why the iterator advances just
        // in the other branch.
        if (it->value().is_null() || (it->value().is_string() && it->value().as_string().empty()))
            it = out.erase(it);
        else
            ++it;
    }
    return out;
}

// ---- the composition

std::optional<qint64> financeCompositionCents(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9]{1,10}(?:\\.[0-9]{1,2})?$"));
    QString normal = text;
    // A comma counts as the decimal sign, not as a separator of thousands: "12,50" is accepted,
    // while "1,234.50" becomes "1.234.50" and fails the pattern.
    normal.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!shape.match(normal).hasMatch())
        return std::nullopt;
    const qsizetype point = normal.indexOf(QLatin1Char('.'));
    const qint64 units = normal.left(point < 0 ? normal.size() : point).toLongLong();
    // The fraction is filled up on the right: in "12.5" the "5" becomes "50", which gives 1250
    // cents and not 1205.
    const QString fraction =
        point < 0 ? QStringLiteral("00") : normal.mid(point + 1).leftJustified(2, QLatin1Char('0'));
    // Working in whole cents avoids the rounding of doubles. Ten digits before the point keep the
    // result below 10^12, far inside 64 bits.
    const qint64 cents = units * 100 + fraction.toLongLong();
    // Zero is refused like an unreadable text, so a present result is at least 1.
    if (cents <= 0)
        return std::nullopt;
    return cents;
}

QString financeCompositionAmount(qint64 cents)
{
    const bool negative = cents < 0;
    // The sign is removed in unsigned arithmetic because the smallest 64-bit number has no
    // positive counterpart. For -5 the magnitude is 5, which splits into 0 and 05 and writes
    // "-0.05".
    const quint64 magnitude = negative ? quint64(0) - quint64(cents) : quint64(cents);
    return (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) +
           QLatin1Char('.') + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString financeCompositionResetJson()
{
    // Switching a composition off needs neither a field nor rows, unlike the text
    // `financeCompositionJson` builds.
    return QStringLiteral("{\"enabled\":false}");
}

QString financeCompositionJson(const QString &field, const QList<FinanceCompositionLine> &lines)
{
    kjson::Object out;
    out["enabled"] = true;
    out["field"] = kjson::jstr(field);
    kjson::Array rows;
    for (const FinanceCompositionLine &line : lines) {
        kjson::Object row;
        row["description"] = kjson::jstr(line.description);
        const std::optional<qint64> cents = financeCompositionCents(line.amount);
        // Readable amounts are sent in one form, so "12,5" goes out as "12.50". An unreadable one
        // is passed on as typed; `financeCompositionValid` is the function that rejects it.
        row["amount"] = kjson::jstr(cents ? financeCompositionAmount(*cents) : line.amount);
        rows.push_back(std::move(row));
    }
    out["rows"] = std::move(rows);
    return QString::fromUtf8(kjson::serialize(kjson::Value(out)));
}

qint64 financeCompositionTotal(const QList<FinanceCompositionLine> &lines)
{
    qint64 total = 0;
    for (const FinanceCompositionLine &line : lines) {
        // A line that is still being typed and has no readable amount counts 0, so a total can be
        // shown meanwhile.
        const qint64 cents = financeCompositionCents(line.amount).value_or(0);
        // The test comes before the addition, because signed overflow is undefined. `cents` is not
        // negative here, so the subtraction cannot overflow, and the total stops at the largest
        // value.
        if (total > std::numeric_limits<qint64>::max() - cents)
            return std::numeric_limits<qint64>::max();
        total += cents;
    }
    return total;
}

bool financeCompositionValid(const QList<FinanceCompositionLine> &lines)
{
    if (lines.isEmpty() || lines.size() > kFinanceCompositionMaxLines)
        return false;
    // Lines with unreadable amounts count 0 in this total; the loop below rejects them one by one.
    if (financeCompositionTotal(lines) > kFinanceCompositionMaxCents)
        return false;
    for (const FinanceCompositionLine &line : lines) {
        const QString description = line.description.trimmed();
        // The length is counted in code points of the trimmed text, so a character stored as a
        // surrogate pair counts once.
        if (description.isEmpty() ||
            description.toUcs4().size() > kFinanceCompositionMaxDescription)
            return false;
        if (!financeCompositionCents(line.amount))
            return false;
    }
    return true;
}

// ---- the batch review

kjson::Object financeItemData(const kjson::Object &item)
{
    // A `data` map wins over the payload, even when it is empty.
    if (const kjson::Object *data = kjson::obj(kjson::at(item, "data")))
        return *data;
    const kjson::Value *payload = kjson::at(item, "ocr_payload");
    // A payload may be a JSON text or the map itself; the map is written as JSON here and parsed
    // again below, so both take the same path.
    const QString text = payload && !payload->is_null() ? kjson::textOrJson(payload) : QString();
    if (text.isEmpty())
        return {};
    const std::optional<kjson::Value> decoded = kjson::parse(text.toUtf8());
    // Broken JSON is reported, unlike a missing payload, which gives an empty map. When the page
    // is read, `FinanceEntryPage::fromJson` catches this and leaves out the whole batch, not just
    // the item.
    if (!decoded)
        throw FinanceEntryReadError("ocr_payload is not JSON");
    // Valid JSON that is not a map, such as a list, counts as no data.
    return decoded->is_object() ? decoded->as_object() : kjson::Object();
}

kjson::Object financeReviewGroup(const kjson::Object &item, const QString &batchName,
                                 const QString &key)
{
    // The group is derived from the item's `data`, so a caller has to store the decoded or edited
    // data in the item first.
    const kjson::Object data = kjson::object(kjson::at(item, "data"));
    QString direction;
    // A direction in the data wins. Without one, the role "seller" means money coming in and
    // everything else money going out.
    if (kjson::has(data, "flow_direction"))
        direction = kjson::textOrJson(data, "flow_direction");
    else
        direction = kjson::textOrJson(data, "velmar_role") == u"seller"
                        ? QStringLiteral("receivable")
                        : QStringLiteral("payable");
    const bool receivable = direction == u"receivable";
    const QString issuer = kjson::textOrJson(data, "issuer_name");
    const QString recipient = kjson::textOrJson(data, "recipient_name");
    // The counterpart is the other side of the document: the recipient when money comes in, the
    // issuer when it goes out. If that name is empty, the remaining one is used.
    const QString counterpart = receivable ? (recipient.isEmpty() ? issuer : recipient)
                                           : (issuer.isEmpty() ? recipient : issuer);
    QString title = kjson::textOrJson(data, "line_summary");
    if (title.isEmpty()) {
        // Without a summary the batch's name serves as the title, less its last extension:
        // "scan.march.pdf" gives "scan.march".
        const qsizetype dot = batchName.lastIndexOf(QLatin1Char('.'));
        title = dot < 0 ? batchName : batchName.left(dot);
    }
    const QString payment = kjson::textOrJson(data, "payment_method");
    kjson::Object group;
    group["key"] = kjson::jstr(key);
    const kjson::Value *suggested = kjson::at(item, "suggested_record_id");
    // 0 means a new record; it reads as "0", the first choice of the record field in
    // `financeGroupSchema`.
    group["record_id"] = suggested && !suggested->is_null() ? *suggested : kjson::Value(0);
    group["title"] = kjson::jstr(title);
    // The counterpart goes into `supplier_name` in both directions, and into `client_name` as well
    // when money comes in. `financeEditGroup` keeps the two equal in the same way.
    group["supplier_name"] = kjson::jstr(counterpart);
    group["client_name"] = kjson::jstr(receivable ? counterpart : QString());
    group["payment_type"] = kjson::jstr(payment.isEmpty() ? QStringLiteral("invoiced") : payment);
    group["entry_type"] = kjson::jstr(direction);
    for (const char *copied : fep::kGroupCopied)
        group[copied] = kjson::jstr(kjson::textOrJson(data, copied));
    // The server's proposals override the derived values, apart from the key: a group whose
    // key changed would no longer hold the items that name it, and they would drop out of the
    // commit.
    for (const auto &entry : kjson::object(kjson::at(data, "review_group"))) {
        if (entry.key() != "key")
            group[entry.key()] = entry.value();
    }
    return group;
}

FinanceReviewBatch financeReviewBatch(const kjson::Object &server)
{
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&FinanceReviewBatch::tokenText, "token"),
                   kfield::anyText(&FinanceReviewBatch::revision, "revision"),
                   kfield::real(&FinanceReviewBatch::duplicateBatchId, "duplicate_batch_id"),
                   kfield::anyText(&FinanceReviewBatch::originalUrl, "original_url"),
                   kfield::anyText(&FinanceReviewBatch::originalMime, "original_mime"),
                   kfield::anyText(&FinanceReviewBatch::name, "original_name")};
    FinanceReviewBatch batch = kfield::read<FinanceReviewBatch>(server, kFields);
    // An empty map still gives a batch, with no items; this flag tells it from one the server
    // sent.
    batch.fromServer = !server.empty();
    batch.status = QStringLiteral("review");
    // Each item is copied, since the loop adds its decoded `data` and its `groupKey` while the
    // server's answer stays as it is.
    for (kjson::Object item : fep::maps(server, "items")) {
        // The data has to be in place before the group is made, because `financeReviewGroup` reads
        // it from the item.
        item["data"] = financeItemData(item);
        QString key = kjson::textOrJson(item, "suggested_group_key");
        // Items without a suggested key share the one group "D1".
        if (key.isEmpty())
            key = QStringLiteral("D1");
        item["groupKey"] = kjson::jstr(key);
        // The first item of a key shapes its group and later ones just join it. Suggested keys
        // "A", none, "A" give two groups, "A" and "D1", with the first item's title and names in
        // "A".
        if (batch.groupIndex(key) < 0)
            batch.groups.append(financeReviewGroup(item, batch.name, key));
        // The item is moved away here, so this has to stay the last use of it in the loop.
        batch.items.append(std::move(item));
    }
    if (!batch.items.isEmpty()) {
        const kjson::Value *id = kjson::at(batch.items.first(), "id");
        // The first item starts as the active one; its id is kept in the server's own type, as
        // `shownItem` compares by text.
        batch.active = id ? *id : kjson::Value(nullptr);
    }
    return batch;
}

kjson::Array financeBatchPayload(const FinanceReviewBatch &batch)
{
    kjson::Array out;
    for (const kjson::Object &group : batch.groups) {
        const QString key = kjson::textOrJson(group, "key");
        kjson::Array items;
        for (const kjson::Object &item : batch.items) {
            // The join runs from the groups, so an item whose key no group has is not part of the
            // payload.
            if (kjson::textOrJson(item, "groupKey") != key)
                continue;
            // An item is reduced to its id and data. `groupKey`, the revision and the image
            // addresses serve the screen and are not sent.
            kjson::Object entry;
            const kjson::Value *id = kjson::at(item, "id");
            entry["id"] = id ? *id : kjson::Value(nullptr);
            entry["data"] = kjson::object(kjson::at(item, "data"));
            items.push_back(std::move(entry));
        }
        // A group can lose its last item when documents are moved to another one; it stays in the
        // batch but is not sent.
        if (items.empty())
            continue;
        kjson::Object object = group;
        // Form fields hold ids as text, so "12" becomes the number 12 and an unset card, "",
        // becomes 0.
        object["record_id"] = financeWholeId(kjson::at(group, "record_id"));
        object["card_id"] = financeWholeId(kjson::at(group, "card_id"));
        // A group may carry an `items` member of its own, as the server's proposals are copied
        // into it under any key but `key`. The list built here takes its place.
        object.erase("items");
        object["items"] = std::move(items);
        out.push_back(std::move(object));
    }
    return out;
}

QString financeBatchPayloadJson(const FinanceReviewBatch &batch)
{
    return QString::fromUtf8(kjson::serialize(kjson::Value(financeBatchPayload(batch))));
}

void financeEditGroup(kjson::Object &group, const kjson::Object &changed,
                      const QList<kjson::Object> &records)
{
    // The old record id is taken before the changes are applied. Comparing texts means that 5
    // turning into "5" is not a change of record.
    const QString before = kjson::textOrJson(group, "record_id");
    for (const auto &entry : changed)
        group[entry.key()] = entry.value();
    // The form edits the counterpart as the supplier, so for incoming money the client follows it,
    // even over a `client_name` among the changes.
    if (kjson::textOrJson(group, "entry_type") == u"receivable")
        group["client_name"] = kjson::jstr(kjson::textOrJson(group, "supplier_name"));
    const QString after = kjson::textOrJson(group, "record_id");
    if (after == before)
        return;
    // A newly chosen record brings its own parties, payment and entry type, and these replace what
    // `changed` set just before. An id that no record has, such as "0" for a new one, leaves the
    // fields as they are.
    for (const kjson::Object &record : records) {
        if (kjson::textOrJson(record, "id") != after)
            continue;
        const auto copy = [&group, &record](const char *to, const char *from) {
            const kjson::Value *value = kjson::at(record, from);
            // A key the record lacks becomes null in the group, so nothing of the former record is
            // left in it.
            group[to] = value ? *value : kjson::Value(nullptr);
        };
        copy("supplier_name", "supplier");
        copy("client_name", "client");
        copy("payment_type", "payment");
        copy("entry_type", "entry_type");
        return;
    }
}

void financeEditDocument(FinanceReviewBatch &batch, int index, kjson::Object values, qint64 micros)
{
    // An index outside the list leaves the batch untouched.
    if (index < 0 || index >= batch.items.size())
        return;
    kjson::Object &item = batch.items[index];
    // `groupKey` arrives among the form's values but says where the document belongs. It is read
    // and removed before the values become the item's data, so it does not end up in what is sent.
    const bool named = values.contains("groupKey");
    QString key = kjson::textOrJson(values, "groupKey");
    values.erase("groupKey");
    // The new data is stored before a group may be made below, so that group takes its title and
    // names from the edited values.
    item["data"] = std::move(values);
    if (!named)
        return;
    if (key == u"__new") {
        // The number makes the key: 25 gives "D25". It has to differ for each new group of a
        // batch, since items find their group by this text alone.
        key = QStringLiteral("D") + QString::number(micros);
        // `item` refers into `batch.items`, so adding to the list of groups does not disturb it.
        // The group the document leaves is kept, even if it is now empty.
        batch.groups.append(financeReviewGroup(item, batch.name, key));
    }
    item["groupKey"] = kjson::jstr(key);
}

void financeApplyImageAction(FinanceReviewBatch &batch, int index, const kjson::Object &answer)
{
    if (index < 0 || index >= batch.items.size())
        return;
    kjson::Object &item = batch.items[index];
    // Without a `data` map in the answer the item keeps the data it has.
    if (const kjson::Object *data = kjson::obj(kjson::at(answer, "data")))
        item["data"] = *data;
    // The item's revision is counted here and starts at 1 when there was none, while the batch's
    // revision below is taken from the answer.
    const double next = kjson::real(kjson::at(item, "revision")) + 1;
    // A whole number is stored as an integer, so it is not written in the JSON form of a double.
    // The bound lies just under 2^53, up to which a double holds each whole number exactly.
    if (std::trunc(next) == next && std::fabs(next) < 9.0e15)
        item["revision"] = qint64(next);
    else
        item["revision"] = next;
    if (const kjson::Value *revision = kjson::at(answer, "revision"))
        batch.revision = kjson::textOrJson(revision);
    for (const char *key : {"crop_url", "thumb_url"}) {
        // An address missing from the answer leaves the old one in place.
        if (const kjson::Value *address = kjson::at(answer, key))
            item[key] = *address;
    }
}

// ---- requests

QList<QPair<QString, QString>> financeFormFields(const QString &action, const kjson::Object &body)
{
    kjson::Object ordered;
    // The action is put in first so that it leads the fields. A body with its own `action` member
    // would replace the one passed in.
    ordered["action"] = kjson::jstr(action);
    for (const auto &entry : body)
        ordered[entry.key()] = entry.value();
    QList<QPair<QString, QString>> out;
    for (const auto &entry : ordered) {
        const QString name = kjson::qstr(entry.key());
        const kjson::Value &value = entry.value();
        if (const kjson::Array *list = value.if_array()) {
            // A list repeats its name for each element: `ids` with 1 and 2 gives two fields called
            // `ids`. An empty list gives no field at all.
            for (const kjson::Value &element : *list)
                out.append({name, fep::fieldText(element)});
        } else if (const kjson::Object *map = value.if_object()) {
            // A map writes one field per member with the key in brackets: `data` holding `tax`
            // gives `data[tax]`. Just one level is unfolded; a list or map inside it is written as
            // its JSON text.
            for (const auto &inner : *map)
                out.append({name + QLatin1Char('[') + kjson::qstr(inner.key()) + QLatin1Char(']'),
                            fep::fieldText(inner.value())});
        } else {
            out.append({name, fep::fieldText(value)});
        }
    }
    return out;
}

QString financeFileName(const QString &path)
{
    // Without a slash the search gives -1 and the cut starts at 0, which returns the whole text. A
    // path that ends in a slash gives an empty name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString financeFileUrl(const QString &base, const kjson::Value *address)
{
    const QString text = kjson::textOrJson(address);
    const QUrl url(text, QUrl::StrictMode);
    // An empty address passes this test and leads to the endpoint without a query; a text that is
    // no valid address gives an empty result.
    if (!text.isEmpty() && !url.isValid())
        return {};
    // Host and path of the address are not used: the result is `base` plus this fixed path, and
    // just the query is carried over. The path repeats the one in `endpoints::kFinanceEntryFile`,
    // so the two have to change together.
    QString out = base + QStringLiteral("/api/mobile/v1/finance_entry_file.php");
    // The encoded form keeps escapes such as "%26" as they are; decoded, that character would
    // split a value into two parameters.
    const QString query = url.query(QUrl::FullyEncoded);
    if (!query.isEmpty())
        out += QLatin1Char('?') + query;
    return out;
}

} // namespace area::finance
