#include "screens/stock/model/dadi_stock_item_detail_page.h"

#include "core/json_read.h"

DadiStockItemDetailPage DadiStockItemDetailPage::fromJson(const kjson::Object &answer)
{
    DadiStockItemDetailPage page;
    if (const kjson::Object *item = kjson::obj(kjson::at(answer, "item")))
        page.item = *item;
    page.texts = kjson::textMap(kjson::at(answer, "texts"));
    const kjson::Value *manage = kjson::at(answer, "can_manage");
    page.refusesMoves = manage && manage->is_bool() && !manage->get_bool();
    for (const kjson::Object &place : kjson::objects(answer, "places")) {
        page.places.append({kjson::str(place, "photo_url"), kjson::undashed(place, "location"),
                            kjson::str(place, "name"), kjson::str(place, "stock_label"),
                            kjson::str(place, "stock_level")});
    }
    for (const kjson::Object &supplier : kjson::objects(answer, "suppliers")) {
        page.suppliers.append({kjson::str(supplier, "name"), kjson::real(supplier, "purchases", 0),
                               kjson::str(supplier, "last")});
    }
    QList<kjson::Object> rows = kjson::objects(answer, "movements");
    if (rows.isEmpty())
        rows = kjson::objects(answer, "history");
    for (const kjson::Object &movement : rows) {
        page.movements.append({kjson::str(movement, "type") == QLatin1String("out"),
                               kjson::str(movement, "qty"), kjson::str(movement, "before"),
                               kjson::str(movement, "after"), kjson::str(movement, "who"),
                               kjson::str(movement, "notes"), kjson::str(movement, "when"),
                               kjson::str(movement, "source")});
    }
    return page;
}

kjson::Object dadiStockShownItem(const kjson::Object &listed, const DadiStockItemDetailPage *detail)
{
    if (!detail || detail->item.empty())
        return listed;
    kjson::Object merged = listed;
    for (const auto &entry : detail->item)
        merged[entry.key()] = entry.value();
    return merged;
}

DadiStockSheetItem DadiStockSheetItem::fromJson(const kjson::Object &item)
{
    DadiStockSheetItem out;
    out.id = kjson::integer(item, "id");
    out.idText = kjson::str(item, "id");
    bool ok = false;
    const qint64 printId = out.idText.toLongLong(&ok);
    out.printId = ok ? printId : 0;
    out.name = kjson::str(item, "name");
    out.stockType = kjson::str(item, "stock_type");
    out.qrUrl = kjson::str(item, "qr_url");
    out.qrToken = kjson::str(item, "qr_token");
    out.photoUrl = kjson::str(item, "photo_url");
    out.stockLevel = kjson::str(item, "stock_level");
    out.stockLevelLabel = kjson::str(item, "stock_level_label");
    out.currentStockLabel = kjson::str(item, "current_stock_label");
    out.minimumStockLabel = kjson::str(item, "minimum_stock_label");
    out.code = kjson::undashed(item, "code");
    out.stockTypeLabel = kjson::undashed(item, "stock_type_label");
    out.location = kjson::undashed(item, "location");
    out.model = kjson::undashed(item, "model");
    out.operatorName = kjson::undashed(item, "operator");
    out.updatedAt = kjson::undashed(item, "updated_at");
    out.notes = kjson::undashed(item, "notes");
    QStringList size;
    for (const char *key : {"specification", "dimensions_label"}) {
        const QString text = kjson::undashed(item, key);
        if (!text.isEmpty() && !size.contains(text))
            size.append(text);
    }
    out.size = size.join(QStringLiteral(" · "));
    const QString statusLabel = kjson::undashed(item, "status_label");
    out.status = statusLabel.isEmpty() ? kjson::undashed(item, "status") : statusLabel;
    out.requestedQuantity = kjson::real(item, "purchase_requested_quantity", 0);
    return out;
}

DadiStockReason DadiStockReason::fromJson(const kjson::Object &reason)
{
    return {kjson::str(reason, "key"), kjson::str(reason, "label")};
}

DadiStockMoveAnswer DadiStockMoveAnswer::fromJson(const kjson::Object &answer)
{
    DadiStockMoveAnswer out;
    out.ok = kjson::isTrue(answer, "ok");
    out.operatorName = kjson::str(answer, "operator_name");
    out.error = kjson::str(answer, "error");
    out.refusal = kjson::has(answer, "error") ? out.error : kjson::str(answer, "message");
    return out;
}

DadiStockEditOffer DadiStockEditOffer::fromJson(const kjson::Object &meta)
{
    DadiStockEditOffer out;
    out.ok = kjson::isTrue(meta, "ok");
    out.canEdit = kjson::isTrue(meta, "can_edit");
    if (const kjson::Object *copy = kjson::obj(kjson::at(meta, "copy")))
        out.caption = kjson::str(*copy, "edit");
    return out;
}
