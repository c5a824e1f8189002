#include "screens/receivables/model/receivable_form_page.h"
#include "core/json_fields.h"

#include "ui/theme/tone_map.h"

QString RfOption::key(std::string_view member) const
{
    if (member == "id")
        return id;
    if (member == "code")
        return code;
    return value;
}

RfOption RfOption::fromJson(const kjson::Object &option)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&RfOption::id, "id"), kfield::text(&RfOption::code, "code"),
                   kfield::text(&RfOption::value, "value"), kfield::text(&RfOption::label, "label"),
                   kfield::text(&RfOption::tone, "tone")};
    RfOption out = kfield::read<RfOption>(option, kFields);
    for (const kjson::Object &child : kjson::objects(kjson::at(option, "children"))) {
        RfOption shown = fromJson(child);
        shown.children.clear();
        out.children.append(std::move(shown));
    }
    return out;
}

RfField RfField::fromJson(const kjson::Object &field)
{
    static constexpr auto kFields = std::tuple{
        kfield::text(&RfField::name, "name"), kfield::text(&RfField::type, "type"),
        kfield::text(&RfField::label, "label"), kfield::isTrue(&RfField::required, "required"),
        kfield::isTrue(&RfField::full, "full")};
    RfField out = kfield::read<RfField>(field, kFields);
    for (const kjson::Object &option : kjson::objects(kjson::at(field, "options")))
        out.options.append({kjson::str(option, "value"), kjson::str(option, "label")});
    const kjson::Value *min = kjson::at(field, "min");
    out.hasMin = min && !min->is_null();
    out.minText = kjson::str(min);
    out.minimum = kjson::number(min);
    return out;
}

QString ReceivableFormPage::text(std::string_view key) const
{
    return labels.entries.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

RfRecord RfRecord::fromJson(const kjson::Object &record)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&RfRecord::label, "label"),
                   kfield::text(&RfRecord::kind, "kind"),
                   kfield::text(&RfRecord::email, "email"),
                   kfield::text(&RfRecord::purchaseOrderRef, "purchase_order_ref"),
                   kfield::text(&RfRecord::ticketCode, "ticket_code"),
                   kfield::text(&RfRecord::title, "title")};
    RfRecord out = kfield::read<RfRecord>(record, kFields);
    out.id = kjson::str(record, "id");
    bool ok = false;
    const qint64 number = out.id.trimmed().toLongLong(&ok);
    out.number = ok ? number : 0;
    out.tag = kjson::str(record, "tag");
    out.tagOrLabel = out.tag.isEmpty() ? out.label : out.tag;
    return out;
}

RfUploadAnswer RfUploadAnswer::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{
        kfield::isTrue(&RfUploadAnswer::ok, "ok"), kfield::text(&RfUploadAnswer::id, "id"),
        kfield::text(&RfUploadAnswer::mime, "mime"), kfield::text(&RfUploadAnswer::error, "error")};
    RfUploadAnswer out = kfield::read<RfUploadAnswer>(answer, kFields);
    bool read = false;
    const qint64 size = kjson::str(answer, "size").trimmed().toLongLong(&read);
    out.size = read ? size : 0;
    return out;
}

RfSaveAnswer RfSaveAnswer::fromJson(const kjson::Object &answer)
{
    return {kjson::str(answer, "message"), kjson::str(answer, "mode") == u"updated"};
}

QList<RfRecord> rfRecordsOf(const kjson::Object &answer)
{
    QList<RfRecord> out;
    out.append(kfield::listOf<RfRecord>(kjson::at(answer, "items")));
    return out;
}

ReceivableFormPage ReceivableFormPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&ReceivableFormPage::mode, "mode"),
                   kfield::text(&ReceivableFormPage::title, "title"),
                   kfield::text(&ReceivableFormPage::kana, "kana"),
                   kfield::text(&ReceivableFormPage::hint, "hint"),
                   kfield::text(&ReceivableFormPage::submitLabel, "submit_label"),
                   kfield::text(&ReceivableFormPage::draftToken, "draft_token")};
    ReceivableFormPage page = kfield::read<ReceivableFormPage>(answer, kFields);
    page.warning = kjson::str(answer, kToneKey(KToneKind::Warning));
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels"));
    for (const auto &entry : kjson::object(answer, "values"))
        page.values.append({kjson::qstr(entry.key()),
                            entry.value().is_null() ? QString() : kjson::str(&entry.value())});
    for (const QString &ref : kjson::strings(kjson::at(answer, "linked_refs"))) {
        if (!ref.isEmpty())
            page.linkedRefs.append(ref);
    }
    page.fields.append(kfield::listOf<RfField>(kjson::at(answer, "fields")));
    for (const kjson::Object &entry : kjson::objects(kjson::at(answer, "hero_actions")))
        page.heroActions.append({kjson::isTrue(kjson::at(entry, "back")),
                                 kjson::str(entry, "label"), kjson::str(entry, "icon"),
                                 RvDestination::fromJson(kjson::at(entry, "destination"))});
    for (const kjson::Object &entry : kjson::objects(kjson::at(answer, "entry_types")))
        page.entryTypes.append({kjson::str(entry, "value"), kjson::str(entry, "label"),
                                RvDestination::fromJson(kjson::at(entry, "destination"))});
    const kjson::Object capture = kjson::object(kjson::at(answer, "receipt_capture"));
    page.captureTitle = kjson::str(capture, "title");
    page.captureHint = kjson::str(capture, "hint");
    page.captureAction = kjson::str(capture, "action");
    page.captureActionHint = kjson::str(capture, "action_hint");
    page.captureDestination = RvDestination::fromJson(kjson::at(capture, "destination"));
    for (const kjson::Object &row : kjson::objects(kjson::at(answer, "guide")))
        page.guide.append(
            {kjson::str(row, "tone"), kjson::str(row, "title"), kjson::str(row, "body")});
    for (const kjson::Object &entry : kjson::objects(kjson::at(answer, "recent")))
        page.recent.append({kjson::str(entry, "number"), kjson::str(entry, "counterpart"),
                            kjson::str(entry, "department"), kjson::str(entry, "category"),
                            kjson::str(entry, "tone"), kjson::str(entry, "status_label"),
                            kjson::str(entry, "amount")});

    const kjson::Object options = kjson::object(kjson::at(answer, "options"));
    for (const auto &entry : options) {
        const QString name = kjson::qstr(entry.key());
        if (!kjson::arr(&entry.value()))
            continue;
        QList<RfOption> &list = page.options[name];
        for (const kjson::Object &option : kjson::objects(&entry.value()))
            list.append(RfOption::fromJson(option));
    }
    page.clients.append(kfield::listOf<RfRecord>(kjson::at(options, "clients")));
    page.billingPlaces.append(kfield::listOf<RfRecord>(kjson::at(options, "billing_places")));
    for (const auto &entry : kjson::object(options, "payment_method_notes"))
        page.paymentMethodNotes.insert(kjson::qstr(entry.key()), kjson::str(&entry.value()));
    page.companyBankCount = kjson::str(options, "company_bank_count");
    page.companyBankRegister = RvDestination::fromJson(kjson::at(options, "company_bank_register"));
    return page;
}
