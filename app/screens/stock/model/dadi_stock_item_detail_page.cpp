/*
 * Reads the server answers behind the item sheet: the detail page, the outcome of a move and the
 * edit offer. The detail's item stays a raw record, so that dadiStockShownItem can lay it over the
 * listed one key by key; DadiStockSheetItem::fromJson then turns such a record into display
 * fields. Merging before reading matters, since a typed item could no longer tell a missing key
 * from an empty value.
 */
#include "screens/stock/model/dadi_stock_item_detail_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

DadiStockItemDetailPage DadiStockItemDetailPage::fromJson(const kjson::Object &answer)
{
    DadiStockItemDetailPage page;
    // Without an item map the record stays empty, which dadiStockShownItem takes as nothing to
    // merge.
    if (const kjson::Object *item = kjson::obj(kjson::at(answer, "item")))
        page.item = *item;
    page.texts = kjson::textMap(kjson::at(answer, "texts"));
    const kjson::Value *manage = kjson::at(answer, "can_manage");
    // Only a literal false refuses. A missing can_manage or one of another kind leaves this false,
    // so silence from the server is not a refusal.
    page.refusesMoves = manage && manage->is_bool() && !manage->get_bool();
    for (const kjson::Object &place : kjson::objects(answer, "places")) {
        // The values are matched by position, so their order must follow the members of the place
        // type.
        page.places.append({kjson::str(place, "photo_url"), kjson::undashed(place, "location"),
                            kjson::str(place, "name"), kjson::str(place, "stock_label"),
                            kjson::str(place, "stock_level")});
    }
    for (const kjson::Object &supplier : kjson::objects(answer, "suppliers")) {
        page.suppliers.append({kjson::str(supplier, "name"), kjson::real(supplier, "purchases", 0),
                               kjson::str(supplier, "last")});
    }
    QList<kjson::Object> rows = kjson::objects(answer, "movements");
    // "history" is read only when "movements" yields no usable entry; the two lists are never
    // combined.
    if (rows.isEmpty())
        rows = kjson::objects(answer, "history");
    for (const kjson::Object &movement : rows) {
        // The first value is true only for exactly "out"; a missing or differently written type
        // counts as not out.
        page.movements.append({kjson::str(movement, "type") == QLatin1String("out"),
                               kjson::str(movement, "qty"), kjson::str(movement, "before"),
                               kjson::str(movement, "after"), kjson::str(movement, "who"),
                               kjson::str(movement, "notes"), kjson::str(movement, "when"),
                               kjson::str(movement, "source")});
    }
    return page;
}

// Works on a copy, so the listed record stays unchanged. A null detail, or one with an empty item,
// gives the listed record back.
kjson::Object dadiStockShownItem(const kjson::Object &listed, const DadiStockItemDetailPage *detail)
{
    if (!detail || detail->item.empty())
        return listed;
    kjson::Object merged = listed;
    // The merge is shallow: a nested value is replaced whole, and a null in the detail replaces a
    // listed value too. Listed id 7 and name "Bolt" with detail name "Bolt M8" give id 7 and "Bolt
    // M8".
    for (const auto &entry : detail->item)
        merged[entry.key()] = entry.value();
    return merged;
}

DadiStockSheetItem DadiStockSheetItem::fromJson(const kjson::Object &item)
{
    static constexpr auto kFields = std::tuple{
        kfield::integer(&DadiStockSheetItem::id, "id"),
        kfield::text(&DadiStockSheetItem::name, "name"),
        kfield::text(&DadiStockSheetItem::stockType, "stock_type"),
        kfield::text(&DadiStockSheetItem::qrUrl, "qr_url"),
        kfield::text(&DadiStockSheetItem::qrToken, "qr_token"),
        kfield::text(&DadiStockSheetItem::photoUrl, "photo_url"),
        kfield::text(&DadiStockSheetItem::stockLevel, "stock_level"),
        kfield::text(&DadiStockSheetItem::stockLevelLabel, "stock_level_label"),
        kfield::text(&DadiStockSheetItem::currentStockLabel, "current_stock_label"),
        kfield::text(&DadiStockSheetItem::minimumStockLabel, "minimum_stock_label"),
        kfield::undashed(&DadiStockSheetItem::code, "code"),
        kfield::undashed(&DadiStockSheetItem::stockTypeLabel, "stock_type_label"),
        kfield::undashed(&DadiStockSheetItem::location, "location"),
        kfield::undashed(&DadiStockSheetItem::model, "model"),
        kfield::undashed(&DadiStockSheetItem::operatorName, "operator"),
        kfield::undashed(&DadiStockSheetItem::updatedAt, "updated_at"),
        kfield::undashed(&DadiStockSheetItem::notes, "notes"),
        kfield::real(&DadiStockSheetItem::requestedQuantity, "purchase_requested_quantity")
            .orElse(0)};
    DadiStockSheetItem out = kfield::read<DadiStockSheetItem>(item, kFields);
    out.idText = kjson::str(item, "id");
    bool ok = false;
    // Parsed from the id's text, apart from the id field above: "12" gives 12, "A-12" gives 0.
    const qint64 printId = out.idText.toLongLong(&ok);
    out.printId = ok ? printId : 0;
    QStringList size;
    for (const char *key : {"specification", "dimensions_label"}) {
        // A text present under both keys is shown once: "M8" and "40 mm" give "M8 · 40 mm", "M8"
        // twice gives "M8".
        const QString text = kjson::undashed(item, key);
        if (!text.isEmpty() && !size.contains(text))
            size.append(text);
    }
    out.size = size.join(QStringLiteral(" · "));
    const QString statusLabel = kjson::undashed(item, "status_label");
    // The label wins over the raw status, which shows only when the label is empty.
    out.status = statusLabel.isEmpty() ? kjson::undashed(item, "status") : statusLabel;
    return out;
}

DadiStockReason DadiStockReason::fromJson(const kjson::Object &reason)
{
    return {kjson::str(reason, "key"), kjson::str(reason, "label")};
}

DadiStockMoveAnswer DadiStockMoveAnswer::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::isTrue(&DadiStockMoveAnswer::ok, "ok"),
                   kfield::text(&DadiStockMoveAnswer::operatorName, "operator_name"),
                   kfield::text(&DadiStockMoveAnswer::error, "error")};
    DadiStockMoveAnswer out = kfield::read<DadiStockMoveAnswer>(answer, kFields);
    // The choice rests on kjson::has, not on whether the error text is empty. An answer with only
    // message "Not enough" gives that as the refusal and leaves error empty.
    out.refusal = kjson::has(answer, "error") ? out.error : kjson::str(answer, "message");
    return out;
}

DadiStockEditOffer DadiStockEditOffer::fromJson(const kjson::Object &meta)
{
    DadiStockEditOffer out;
    out.ok = kjson::isTrue(meta, "ok");
    out.canEdit = kjson::isTrue(meta, "can_edit");
    // Without a copy map the caption keeps its default, and the two flags are unaffected.
    if (const kjson::Object *copy = kjson::obj(kjson::at(meta, "copy")))
        out.caption = kjson::str(*copy, "edit");
    return out;
}
