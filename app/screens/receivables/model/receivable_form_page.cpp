#include "screens/receivables/model/receivable_form_page.h"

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
    RfOption out;
    out.id = kjson::str(option, "id");
    out.code = kjson::str(option, "code");
    out.value = kjson::str(option, "value");
    out.label = kjson::str(option, "label");
    out.tone = kjson::str(option, "tone");
    for (const kjson::Object &child : kjson::objects(kjson::at(option, "children"))) {
        RfOption shown = fromJson(child);
        shown.children.clear();
        out.children.append(std::move(shown));
    }
    return out;
}

RfField RfField::fromJson(const kjson::Object &field)
{
    RfField out;
    out.name = kjson::str(field, "name");
    out.type = kjson::str(field, "type");
    out.label = kjson::str(field, "label");
    out.required = kjson::isTrue(kjson::at(field, "required"));
    out.full = kjson::isTrue(kjson::at(field, "full"));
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
    RfRecord out;
    out.id = kjson::str(record, "id");
    bool ok = false;
    const qint64 number = out.id.trimmed().toLongLong(&ok);
    out.number = ok ? number : 0;
    out.label = kjson::str(record, "label");
    out.kind = kjson::str(record, "kind");
    out.email = kjson::str(record, "email");
    out.tag = kjson::str(record, "tag");
    out.purchaseOrderRef = kjson::str(record, "purchase_order_ref");
    out.ticketCode = kjson::str(record, "ticket_code");
    out.title = kjson::str(record, "title");
    out.tagOrLabel = out.tag.isEmpty() ? out.label : out.tag;
    return out;
}

RfUploadAnswer RfUploadAnswer::fromJson(const kjson::Object &answer)
{
    RfUploadAnswer out;
    out.ok = kjson::isTrue(kjson::at(answer, "ok"));
    out.id = kjson::str(answer, "id");
    bool read = false;
    const qint64 size = kjson::str(answer, "size").trimmed().toLongLong(&read);
    out.size = read ? size : 0;
    out.mime = kjson::str(answer, "mime");
    out.error = kjson::str(answer, "error");
    return out;
}

RfSaveAnswer RfSaveAnswer::fromJson(const kjson::Object &answer)
{
    return {kjson::str(answer, "message"), kjson::str(answer, "mode") == u"updated"};
}

QList<RfRecord> rfRecordsOf(const kjson::Object &answer)
{
    QList<RfRecord> out;
    for (const kjson::Object &item : kjson::objects(kjson::at(answer, "items")))
        out.append(RfRecord::fromJson(item));
    return out;
}

ReceivableFormPage ReceivableFormPage::fromJson(const kjson::Object &answer)
{
    ReceivableFormPage page;
    page.mode = kjson::str(answer, "mode");
    page.title = kjson::str(answer, "title");
    page.kana = kjson::str(answer, "kana");
    page.hint = kjson::str(answer, "hint");
    page.submitLabel = kjson::str(answer, "submit_label");
    page.warning = kjson::str(answer, kToneKey(KToneKind::Warning));
    page.draftToken = kjson::str(answer, "draft_token");
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels"));
    for (const auto &entry : kjson::object(answer, "values"))
        page.values.append({kjson::qstr(entry.key()),
                            entry.value().is_null() ? QString() : kjson::str(&entry.value())});
    for (const QString &ref : kjson::strings(kjson::at(answer, "linked_refs"))) {
        if (!ref.isEmpty())
            page.linkedRefs.append(ref);
    }
    for (const kjson::Object &field : kjson::objects(kjson::at(answer, "fields")))
        page.fields.append(RfField::fromJson(field));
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
    for (const kjson::Object &client : kjson::objects(kjson::at(options, "clients")))
        page.clients.append(RfRecord::fromJson(client));
    for (const kjson::Object &place : kjson::objects(kjson::at(options, "billing_places")))
        page.billingPlaces.append(RfRecord::fromJson(place));
    for (const auto &entry : kjson::object(options, "payment_method_notes"))
        page.paymentMethodNotes.insert(kjson::qstr(entry.key()), kjson::str(&entry.value()));
    page.companyBankCount = kjson::str(options, "company_bank_count");
    page.companyBankRegister = RvDestination::fromJson(kjson::at(options, "company_bank_register"));
    return page;
}
