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
    if (const std::optional<double> number = kjson::number(value))
        return QString::number(qint64(*number));
    return kjson::str(value);
}

} // namespace purchase_page

namespace area::floor_requests {

PurchasePrefill PurchasePrefill::fromJson(const kjson::Object &object)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&PurchasePrefill::partName, "part_name"),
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
                   kfield::text(&PurchasePrefill::activeRequestLabel, "active_request_label")};
    PurchasePrefill prefill = kfield::read<PurchasePrefill>(object, kFields);
    prefill.origin = kjson::textOr(object, "origin", QStringLiteral("stock"));
    prefill.suggestedQuantity = kjson::real(object, "suggested_quantity", 1);
    return prefill;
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
                   kfield::text(&PurchaseOrder::amountLabel, "amount_label")};
    PurchaseOrder order = kfield::read<PurchaseOrder>(object, kFields);
    order.id = purchase_page::wholeText(kjson::at(object, "id"));
    const kjson::Object due = kjson::object(object, "due");
    order.dueText = kjson::str(due, "text");
    order.dueTone = kjson::str(due, "tone");
    return order;
}

QString PurchasePage::t(std::string_view key) const
{
    return texts.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

QString PurchasePage::tKey(const QString &key) const
{
    const QByteArray utf8 = key.toUtf8();
    return t(std::string_view(utf8.constData(), size_t(utf8.size())));
}

const QList<PurchaseOrder> &PurchasePage::orders(const QString &scope) const
{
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
    if (!kjson::isTrue(answer, "ok"))
        throw PurchasePageError("the purchase page was refused");
    const kjson::Value *texts = kjson::at(answer, "texts");
    if (texts && !texts->is_null() && !texts->is_object())
        throw PurchasePageError("texts is not a map");
    PurchasePage page;
    page.texts = kjson::textMap(texts);
    page.consumptionAccount = kjson::isTrue(answer, "consumption_account");
    page.myDepartmentId = kjson::integer(kjson::object(answer, "my_department"), "id");
    for (const kjson::Object &entry : kjson::objects(answer, "departments"))
        page.departments.append({kjson::integer(entry, "id"), kjson::str(entry, "name")});
    if (const kjson::Object *prefill = kjson::obj(kjson::at(answer, "prefill")))
        page.prefill = PurchasePrefill::fromJson(*prefill);
    if (const kjson::Array *names = kjson::arr(kjson::at(answer, "recent_names"))) {
        for (const kjson::Value &name : *names)
            page.recentNames.append(kjson::str(&name));
    }
    page.origins = purchase_page::choices(answer, "origins");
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
        if (const kjson::Object *dates = entry.value().if_object())
            page.deadlines.insert(kjson::qstr(entry.key()),
                                  {kjson::str(*dates, "purchase"), kjson::str(*dates, "delivery")});
    }
    page.destinations = purchase_page::choices(answer, "destinations");
    for (const kjson::Object &entry : kjson::objects(answer, "zones"))
        page.zones.append(
            {purchase_page::wholeText(kjson::at(entry, "id")), kjson::str(entry, "label")});
    const kjson::Object lists = kjson::object(answer, "orders");
    page.mine = purchase_page::orders(lists, "mine");
    page.team = purchase_page::orders(lists, "team");
    page.rejected = purchase_page::orders(lists, "rejected");
    return page;
}

bool PurchaseOrderDetail::printable() const
{
    return !partId.isEmpty() && partId != QLatin1String("0");
}

PurchaseOrderDetail PurchaseOrderDetail::fromJson(const kjson::Object &answer,
                                                  const QString &listId)
{
    if (!kjson::isTrue(answer, "ok"))
        throw PurchasePageError("the order detail was refused");
    const kjson::Object order = kjson::object(answer, "order");
    PurchaseOrderDetail detail;
    detail.partId = purchase_page::wholeText(kjson::at(order, "id"));
    if (detail.partId.isEmpty())
        detail.partId = listId;
    detail.partName = kjson::str(order, "part_name");
    detail.ref = kjson::str(order, "ref");
    detail.section = kjson::str(order, "section");
    const kjson::Object due = kjson::object(order, "due_tag");
    detail.dueText = kjson::str(due, "text");
    detail.dueTone = kjson::str(due, "tone");
    detail.quantityLabel = kjson::str(order, "quantity_label");
    detail.supplier = kjson::str(order, "supplier");
    detail.amountLabel = kjson::str(order, "amount_label");
    detail.requester = kjson::str(order, "requester");
    detail.department = kjson::str(order, "department");
    const kjson::Object routing = kjson::object(order, "routing");
    detail.routingKindLabel = kjson::str(routing, "kind_label");
    detail.routingLocation = kjson::str(routing, "location");
    detail.routingLabel = kjson::str(routing, "label");
    detail.ticketLabel = kjson::str(kjson::object(order, "ticket"), "label");
    detail.notes = kjson::str(order, "notes");
    for (const kjson::Object &step : kjson::objects(order, "timeline"))
        detail.timeline.append({kjson::str(step, "key"), kjson::isTrue(step, "expected"),
                                kjson::str(step, "at_label"), kjson::str(step, "by")});
    return detail;
}

std::optional<PurchaseClassification> PurchaseClassification::fromJson(const kjson::Object &answer)
{
    const kjson::Object *found = kjson::obj(kjson::at(answer, "classification"));
    if (!found)
        return std::nullopt;
    PurchaseClassification classification;
    classification.kind = kjson::textOr(*found, "kind", QStringLiteral("stock"));
    classification.mandatory = kjson::isTrue(*found, "mandatory");
    classification.reason = kjson::str(*found, "reason");
    classification.hint = kjson::str(answer, "hint");
    return classification;
}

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
