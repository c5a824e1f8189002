/*
 * Reads the JSON behind the purchase screen: the form page with its choices, prefill and order
 * lists, the detail of one order, and an optional classification. Flat members are copied by field
 * tables that pair a struct member with a JSON name; nested maps get a table of their own, filled
 * into the same object afterwards. The page and the detail throw PurchasePageError when `ok` is
 * not true, while a missing classification is just an empty optional. Small helpers turn ids into
 * text and sections into tones.
 */
#include "screens/floor_requests/model/purchase_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace purchase_page {

using kjson::Object;

QList<area::floor_requests::PurchaseChoice> choices(const Object &object, std::string_view key)
{
    QList<area::floor_requests::PurchaseChoice> out;
    for (const Object &entry : kjson::objects(object, key))
        out.append({kjson::str(entry, "key"), kjson::str(entry, "label")});
    return out;
}

QList<area::floor_requests::PurchaseOrder> orders(const Object &lists, std::string_view key)
{
    QList<area::floor_requests::PurchaseOrder> out;
    for (const Object &entry : kjson::objects(lists, key))
        out.append(area::floor_requests::PurchaseOrder::fromJson(entry));
    return out;
}

/// The whole part of a number, or of a text holding one, as decimal text ("" when none).
QString wholeText(const kjson::Value *value)
{
    // The cast cuts towards zero, so 12, 12.0 and 12.7 all give "12", and an id reads the same
    // whether the server writes it as a whole number or with a fraction.
    if (const std::optional<double> number = kjson::number(value))
        return QString::number(qint64(*number));
    // A text that holds no number is passed on as written, so "A-7" stays "A-7".
    return kjson::str(value);
}

} // namespace purchase_page

namespace area::floor_requests {

PurchasePrefill PurchasePrefill::fromJson(const kjson::Object &object)
{
    // Two members have a fallback: without them the origin is "stock" and the suggested quantity
    // 1, so the form does not start from an empty origin or a quantity of zero.
    static constexpr auto kFields = std::tuple{
        kfield::text(&PurchasePrefill::partName, "part_name"),
        kfield::integer(&PurchasePrefill::stockItemId, "stock_item_id"),
        kfield::text(&PurchasePrefill::unitType, "unit_type"),
        kfield::integer(&PurchasePrefill::supplierId, "supplier_id"),
        kfield::text(&PurchasePrefill::supplierName, "supplier_name"),
        kfield::text(&PurchasePrefill::purchaseLink, "purchase_link"),
        kfield::text(&PurchasePrefill::unitPrice, "unit_price"),
        kfield::text(&PurchasePrefill::note, "note"),
        kfield::text(&PurchasePrefill::code, "code"),
        kfield::text(&PurchasePrefill::currentLabel, "current_label"),
        kfield::text(&PurchasePrefill::minimumLabel, "minimum_label"),
        kfield::text(&PurchasePrefill::activeRequestLabel, "active_request_label"),
        kfield::text(&PurchasePrefill::origin, "origin").orElse(u"stock"),
        kfield::real(&PurchasePrefill::suggestedQuantity, "suggested_quantity").orElse(1)};
    return kfield::read<PurchasePrefill>(object, kFields);
}

PurchaseOrder PurchaseOrder::fromJson(const kjson::Object &object)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&PurchaseOrder::photo, "photo"),
                   kfield::text(&PurchaseOrder::name, "name"),
                   kfield::text(&PurchaseOrder::qtyLabel, "qty_label"),
                   kfield::text(&PurchaseOrder::supplier, "supplier"),
                   kfield::text(&PurchaseOrder::requester, "requester"),
                   kfield::text(&PurchaseOrder::createdLabel, "created_label"),
                   kfield::text(&PurchaseOrder::section, "section"),
                   kfield::text(&PurchaseOrder::sectionLabel, "section_label"),
                   kfield::isTrue(&PurchaseOrder::urgent, "urgent"),
                   kfield::text(&PurchaseOrder::amountLabel, "amount_label"),
                   kfield::rule(&PurchaseOrder::id, "id", purchase_page::wholeText)};
    // `text` and `tone` sit in the nested `due` map, so they need a second table. It is filled
    // into the order that the first table has already produced; without a `due` map both texts
    // stay empty.
    static constexpr auto kDueFields = std::tuple{kfield::text(&PurchaseOrder::dueText, "text"),
                                                  kfield::text(&PurchaseOrder::dueTone, "tone")};
    PurchaseOrder order = kfield::read<PurchaseOrder>(object, kFields);
    kfield::fill(kjson::object(object, "due"), kDueFields, order);
    return order;
}

QString PurchasePage::t(std::string_view key) const
{
    // The size is passed along because a string_view need not end in a null character. A key that
    // the server sent no text for gives an empty string, not the key.
    return texts.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

QString PurchasePage::tKey(const QString &key) const
{
    // The bytes need a named variable: the view only points into them, and they must live until
    // t() has made its own string.
    const QByteArray utf8 = key.toUtf8();
    return t(std::string_view(utf8.constData(), size_t(utf8.size())));
}

const QList<PurchaseOrder> &PurchasePage::orders(const QString &scope) const
{
    // The result is a reference, so an unknown scope needs a list that outlives the call; this
    // shared one stays empty. The other three references are valid only as long as the page
    // itself.
    static const QList<PurchaseOrder> none;
    if (scope == QLatin1String("mine"))
        return mine;
    if (scope == QLatin1String("team"))
        return team;
    if (scope == QLatin1String("rejected"))
        return rejected;
    return none;
}

PurchasePage PurchasePage::fromJson(const kjson::Object &answer)
{
    // Both checks come before anything is read, so a caller gets either a whole page or an
    // exception, never a half-filled page.
    if (!kjson::isTrue(answer, "ok"))
        throw PurchasePageError("the purchase page was refused");
    const kjson::Value *texts = kjson::at(answer, "texts");
    // Missing or null texts are accepted and leave the captions empty; a list, a number or a
    // string in their place fails the load.
    if (texts && !texts->is_null() && !texts->is_object())
        throw PurchasePageError("texts is not a map");
    PurchasePage page;
    page.texts = kjson::textMap(texts);
    page.consumptionAccount = kjson::isTrue(answer, "consumption_account");
    // Without a `my_department` map the lookup runs on an empty object, which leaves the id at 0.
    page.myDepartmentId = kjson::integer(kjson::object(answer, "my_department"), "id");
    for (const kjson::Object &entry : kjson::objects(answer, "departments"))
        page.departments.append({kjson::integer(entry, "id"), kjson::str(entry, "name")});
    if (const kjson::Object *prefill = kjson::obj(kjson::at(answer, "prefill")))
        page.prefill = PurchasePrefill::fromJson(*prefill);
    // Entries are not filtered: a null in the list becomes an empty name and keeps its place.
    if (const kjson::Array *names = kjson::arr(kjson::at(answer, "recent_names"))) {
        for (const kjson::Value &name : *names)
            page.recentNames.append(kjson::str(&name));
    }
    page.origins = purchase_page::choices(answer, "origins");
    // Chips are kept as text, so a number 5 in the list becomes "5".
    if (const kjson::Array *chips = kjson::arr(kjson::at(answer, "quantity_chips"))) {
        for (const kjson::Value &chip : *chips)
            page.quantityChips.append(kjson::str(&chip));
    }
    page.units = purchase_page::choices(answer, "units");
    page.types = purchase_page::choices(answer, "types");
    for (const kjson::Object &entry : kjson::objects(answer, "colors"))
        page.colors.append(
            {kjson::str(entry, "key"), kjson::str(entry, "label"), kjson::str(entry, "hex")});
    page.urgencies = purchase_page::choices(answer, "urgencies");
    const kjson::Object deadlines = kjson::object(answer, "deadlines");
    for (const auto &entry : deadlines) {
        // An entry whose value is not a map is left out altogether, so a lookup by its key finds
        // nothing; a map lacking one of the two dates is kept with that date empty.
        if (const kjson::Object *dates = entry.value().if_object())
            page.deadlines.insert(kjson::qstr(entry.key()),
                                  {kjson::str(*dates, "purchase"), kjson::str(*dates, "delivery")});
    }
    page.destinations = purchase_page::choices(answer, "destinations");
    // Zone ids go through wholeText, so a numeric 4 and a text "4" give the same key.
    for (const kjson::Object &entry : kjson::objects(answer, "zones"))
        page.zones.append(
            {purchase_page::wholeText(kjson::at(entry, "id")), kjson::str(entry, "label")});
    // The three lists share one parent map; if it is missing, each of them reads as empty and the
    // page still loads.
    const kjson::Object lists = kjson::object(answer, "orders");
    page.mine = purchase_page::orders(lists, "mine");
    page.team = purchase_page::orders(lists, "team");
    page.rejected = purchase_page::orders(lists, "rejected");
    return page;
}

bool PurchaseOrderDetail::printable() const
{
    // Zero means no part here. wholeText has already turned a numeric 0 into "0", so one text
    // comparison covers both spellings.
    return !partId.isEmpty() && partId != QLatin1String("0");
}

// `listId` is the id under which the caller knows the order; it serves only when the answer brings
// none.
PurchaseOrderDetail PurchaseOrderDetail::fromJson(const kjson::Object &answer,
                                                  const QString &listId)
{
    if (!kjson::isTrue(answer, "ok"))
        throw PurchasePageError("the order detail was refused");
    static constexpr auto kFields =
        std::tuple{kfield::rule(&PurchaseOrderDetail::partId, "id", purchase_page::wholeText),
                   kfield::text(&PurchaseOrderDetail::partName, "part_name"),
                   kfield::text(&PurchaseOrderDetail::ref, "ref"),
                   kfield::text(&PurchaseOrderDetail::section, "section"),
                   kfield::text(&PurchaseOrderDetail::quantityLabel, "quantity_label"),
                   kfield::text(&PurchaseOrderDetail::supplier, "supplier"),
                   kfield::text(&PurchaseOrderDetail::amountLabel, "amount_label"),
                   kfield::text(&PurchaseOrderDetail::requester, "requester"),
                   kfield::text(&PurchaseOrderDetail::department, "department"),
                   kfield::text(&PurchaseOrderDetail::notes, "notes")};
    static constexpr auto kDueFields =
        std::tuple{kfield::text(&PurchaseOrderDetail::dueText, "text"),
                   kfield::text(&PurchaseOrderDetail::dueTone, "tone")};
    // `label` occurs in both the routing and the ticket map with different targets, which is why
    // each map has its own table.
    static constexpr auto kRoutingFields =
        std::tuple{kfield::text(&PurchaseOrderDetail::routingKindLabel, "kind_label"),
                   kfield::text(&PurchaseOrderDetail::routingLocation, "location"),
                   kfield::text(&PurchaseOrderDetail::routingLabel, "label")};
    static constexpr auto kTicketFields =
        std::tuple{kfield::text(&PurchaseOrderDetail::ticketLabel, "label")};
    const kjson::Object order = kjson::object(answer, "order");
    PurchaseOrderDetail detail = kfield::read<PurchaseOrderDetail>(order, kFields);
    // This has to follow the read, which sets `partId`. With listId "31", a missing id gives "31",
    // but an id of 0 reads as "0", is not empty and stays, so printable() answers false.
    if (detail.partId.isEmpty())
        detail.partId = listId;
    kfield::fill(kjson::object(order, "due_tag"), kDueFields, detail);
    kfield::fill(kjson::object(order, "routing"), kRoutingFields, detail);
    kfield::fill(kjson::object(order, "ticket"), kTicketFields, detail);
    // Steps keep the server's order, and a step that lacks its time or person is still listed,
    // with empty texts.
    for (const kjson::Object &step : kjson::objects(order, "timeline"))
        detail.timeline.append({kjson::str(step, "key"), kjson::isTrue(step, "expected"),
                                kjson::str(step, "at_label"), kjson::str(step, "by")});
    return detail;
}

std::optional<PurchaseClassification> PurchaseClassification::fromJson(const kjson::Object &answer)
{
    // A missing, null or non-map `classification` ends here, and a `hint` sent without one is
    // dropped with it.
    const kjson::Object *found = kjson::obj(kjson::at(answer, "classification"));
    if (!found)
        return std::nullopt;
    static constexpr auto kFields =
        std::tuple{kfield::text(&PurchaseClassification::kind, "kind").orElse(u"stock"),
                   kfield::isTrue(&PurchaseClassification::mandatory, "mandatory"),
                   kfield::text(&PurchaseClassification::reason, "reason")};
    PurchaseClassification classification = kfield::read<PurchaseClassification>(*found, kFields);
    // The hint sits beside the classification in the answer, not inside it, so the table over
    // `found` cannot reach it.
    classification.hint = kjson::str(answer, "hint");
    return classification;
}

// Names are compared exactly, case included: "Arrived" is not "arrived". An unknown or empty
// section falls through to the neutral tone, so a new section name from the server still gets a
// tone.
KToneKind purchaseSectionTone(const QString &section)
{
    if (section == QLatin1String("waiting"))
        return KToneKind::Warning;
    if (section == QLatin1String("buying") || section == QLatin1String("transit"))
        return KToneKind::Accent;
    if (section == QLatin1String("arrived"))
        return KToneKind::Success;
    if (section == QLatin1String("rejected"))
        return KToneKind::Danger;
    return KToneKind::Neutral;
}

} // namespace area::floor_requests
