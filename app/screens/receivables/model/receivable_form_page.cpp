/*
 * Turns the JSON answers behind the receivable entry form into plain value types, with fallbacks
 * where a member is missing or of another kind. Each reader pairs struct members with JSON names
 * in a constexpr table, lets `kfield` copy them, and then sets by hand whatever needs a rule of
 * its own. The page reader is the widest: it builds the page from the top-level members first and
 * then fills that same object from the nested maps, reusing the option and record readers on the
 * way. No state is shared between calls.
 */
#include "screens/receivables/model/receivable_form_page.h"
#include "core/json_fields.h"

#include "ui/theme/tone_map.h"

// A member name other than "id" or "code" falls through to `value`, so a misspelt name raises no
// error and merely keys the list by `value`.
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
    // The recursion reads each child together with everything below it, and the result is then cut
    // to one level: for category > subcategory > item, the subcategory is kept and the item
    // dropped.
    for (const kjson::Object &child : kjson::objects(kjson::at(option, "children"))) {
        RfOption shown = fromJson(child);
        // Clearing before the move keeps the invariant that an option found inside `children` has
        // no children itself.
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
    // The pointer separates "no minimum" from a minimum of 0: a missing or null member leaves
    // `hasMin` false, while 0 sets it. A minimum sent as the text "5" gives `hasMin` true and
    // `minText` "5" but no `minimum`, so a reader of `minimum` must test it separately from
    // `hasMin`.
    const kjson::Value *min = kjson::at(field, "min");
    out.hasMin = min && !min->is_null();
    out.minText = kjson::str(min);
    out.minimum = kjson::number(min);
    return out;
}

QString ReceivableFormPage::text(std::string_view key) const
{
    // The size is passed along because a `string_view` need not end in a zero byte. An unknown key
    // gives the hash's default, an empty string.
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
    // Parsing the text rather than the JSON value lets 42 and " 42 " both give 42. Digits too
    // large for 64 bits fail as letters do and give 0, so a `number` of 0 does not tell a real id
    // 0 from an unreadable one; `id` still holds the text.
    const qint64 number = out.id.trimmed().toLongLong(&ok);
    out.number = ok ? number : 0;
    out.tag = kjson::str(record, "tag");
    // Needs `label` and `tag` to be in place, so it has to follow both reads above.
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
    // Going through the text accepts a size sent either as a number or as a string of digits.
    const qint64 size = kjson::str(answer, "size").trimmed().toLongLong(&read);
    out.size = read ? size : 0;
    return out;
}

RfSaveAnswer RfSaveAnswer::fromJson(const kjson::Object &answer)
{
    // The comparison is exact, so a missing `mode` or any other word counts as not updated.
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
                   kfield::text(&ReceivableFormPage::draftToken, "draft_token"),
                   kfield::labels(&ReceivableFormPage::labels, "labels"),
                   kfield::records(&ReceivableFormPage::fields, "fields")};
    static constexpr auto kHeroFields = std::tuple{
        kfield::isTrue(&RfHeroAction::back, "back"), kfield::text(&RfHeroAction::label, "label"),
        kfield::text(&RfHeroAction::icon, "icon"),
        kfield::rule(&RfHeroAction::destination, "destination", RvDestination::fromJson)};
    static constexpr auto kEntryTypeFields = std::tuple{
        kfield::text(&RfEntryType::value, "value"), kfield::text(&RfEntryType::label, "label"),
        kfield::rule(&RfEntryType::destination, "destination", RvDestination::fromJson)};
    // These names are looked up in the nested "receipt_capture" map, so its "title" and "hint"
    // land in the capture members and leave the page's own `title` and `hint` alone.
    static constexpr auto kCaptureFields =
        std::tuple{kfield::text(&ReceivableFormPage::captureTitle, "title"),
                   kfield::text(&ReceivableFormPage::captureHint, "hint"),
                   kfield::text(&ReceivableFormPage::captureAction, "action"),
                   kfield::text(&ReceivableFormPage::captureActionHint, "action_hint"),
                   kfield::rule(&ReceivableFormPage::captureDestination, "destination",
                                RvDestination::fromJson)};
    static constexpr auto kGuideFields = std::tuple{kfield::text(&RfGuideLine::tone, "tone"),
                                                    kfield::text(&RfGuideLine::title, "title"),
                                                    kfield::text(&RfGuideLine::body, "body")};
    static constexpr auto kRecentFields =
        std::tuple{kfield::text(&RfRecent::number, "number"),
                   kfield::text(&RfRecent::counterpart, "counterpart"),
                   kfield::text(&RfRecent::department, "department"),
                   kfield::text(&RfRecent::category, "category"),
                   kfield::text(&RfRecent::tone, "tone"),
                   kfield::text(&RfRecent::statusLabel, "status_label"),
                   kfield::text(&RfRecent::amount, "amount")};
    static constexpr auto kOptionFields =
        std::tuple{kfield::records(&ReceivableFormPage::clients, "clients"),
                   kfield::records(&ReceivableFormPage::billingPlaces, "billing_places"),
                   kfield::texts(&ReceivableFormPage::paymentMethodNotes, "payment_method_notes"),
                   kfield::text(&ReceivableFormPage::companyBankCount, "company_bank_count"),
                   kfield::rule(&ReceivableFormPage::companyBankRegister, "company_bank_register",
                                RvDestination::fromJson)};
    ReceivableFormPage page = kfield::read<ReceivableFormPage>(answer, kFields);
    // The JSON name comes from the tone map instead of a literal here, so this text is read apart
    // from `kFields`.
    page.warning = kjson::str(answer, kToneKey(KToneKind::Warning));
    // A null value still adds its key, with an empty text, so a stored but empty field remains
    // distinguishable from one that was not sent.
    for (const auto &entry : kjson::object(answer, "values"))
        page.values.append({kjson::qstr(entry.key()),
                            entry.value().is_null() ? QString() : kjson::str(&entry.value())});
    for (const QString &ref : kjson::strings(kjson::at(answer, "linked_refs"))) {
        if (!ref.isEmpty())
            page.linkedRefs.append(ref);
    }
    page.heroActions =
        kfield::readList<RfHeroAction>(kjson::at(answer, "hero_actions"), kHeroFields);
    page.entryTypes =
        kfield::readList<RfEntryType>(kjson::at(answer, "entry_types"), kEntryTypeFields);
    // Fills the existing page instead of building a new one, so it must come after the `read` that
    // creates `page`.
    kfield::fill(kjson::object(kjson::at(answer, "receipt_capture")), kCaptureFields, page);
    page.guide = kfield::readList<RfGuideLine>(kjson::at(answer, "guide"), kGuideFields);
    page.recent = kfield::readList<RfRecent>(kjson::at(answer, "recent"), kRecentFields);

    // Held in a local because it is walked twice: once for the option lists by name, once for the
    // members with a table of their own.
    const kjson::Object options = kjson::object(kjson::at(answer, "options"));
    for (const auto &entry : options) {
        const QString name = kjson::qstr(entry.key());
        // The map mixes lists with other kinds of member. A member that is not a list is passed
        // over here and gets no entry in `page.options`. "clients" and "billing_places", when sent
        // as lists, are stored here as options and again below as records.
        if (!kjson::arr(&entry.value()))
            continue;
        // Indexing creates the entry before anything is appended, so an empty list still leaves
        // its name in the hash. The reference stays valid because the inner loop inserts nothing
        // into that hash.
        QList<RfOption> &list = page.options[name];
        for (const kjson::Object &option : kjson::objects(&entry.value()))
            list.append(RfOption::fromJson(option));
    }
    kfield::fill(options, kOptionFields, page);
    return page;
}
