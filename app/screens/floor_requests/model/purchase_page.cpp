#include "screens/floor_requests/model/purchase_page.h"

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
    PurchasePrefill prefill;
    prefill.partName = kjson::str(object, "part_name");
    prefill.stockItemId = kjson::integer(object, "stock_item_id");
    prefill.origin = kjson::textOr(object, "origin", QStringLiteral("stock"));
    prefill.unitType = kjson::str(object, "unit_type");
    prefill.suggestedQuantity = kjson::real(object, "suggested_quantity", 1);
    prefill.supplierId = kjson::integer(object, "supplier_id");
    prefill.supplierName = kjson::str(object, "supplier_name");
    prefill.purchaseLink = kjson::str(object, "purchase_link");
    prefill.unitPrice = kjson::str(object, "unit_price");
    prefill.note = kjson::str(object, "note");
    prefill.code = kjson::str(object, "code");
    prefill.currentLabel = kjson::str(object, "current_label");
    prefill.minimumLabel = kjson::str(object, "minimum_label");
    prefill.activeRequestLabel = kjson::str(object, "active_request_label");
    return prefill;
}

PurchaseOrder PurchaseOrder::fromJson(const kjson::Object &object)
{
    PurchaseOrder order;
    order.id = purchase_page::wholeText(kjson::at(object, "id"));
    order.photo = kjson::str(object, "photo");
    order.name = kjson::str(object, "name");
    order.qtyLabel = kjson::str(object, "qty_label");
    order.supplier = kjson::str(object, "supplier");
    order.requester = kjson::str(object, "requester");
    order.createdLabel = kjson::str(object, "created_label");
    order.section = kjson::str(object, "section");
    order.sectionLabel = kjson::str(object, "section_label");
    order.urgent = kjson::isTrue(object, "urgent");
    const kjson::Object due = kjson::object(object, "due");
    order.dueText = kjson::str(due, "text");
    order.dueTone = kjson::str(due, "tone");
    order.amountLabel = kjson::str(object, "amount_label");
    return order;
}

QString PurchasePage::t(std::string_view key) const
{
    return kjson::str(texts, key);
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
    page.texts = kjson::object(texts);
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
