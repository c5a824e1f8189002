/*
 * Reads the answers to a stock lookup, to the list of recent movements and to a stock adjustment.
 * The lookup page brings together one item, candidate items and a movement history. Candidates
 * have the same type as the item, and the recent list has the same movement type as the history,
 * so a change to either reader shows in both places.
 */
#include "screens/dadi_stock/model/dadi_stock_qr_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

DadiStockQrItem DadiStockQrItem::fromJson(const kjson::Object &item)
{
    // The id is read twice from the same member, as a whole number and as text, so both forms come
    // from one value.
    static constexpr auto kFields =
        std::tuple{kfield::integer(&DadiStockQrItem::id, "id"),
                   kfield::text(&DadiStockQrItem::idText, "id"),
                   kfield::text(&DadiStockQrItem::name, "name"),
                   kfield::text(&DadiStockQrItem::code, "code"),
                   kfield::text(&DadiStockQrItem::stockType, "stock_type"),
                   kfield::text(&DadiStockQrItem::stockTypeLabel, "stock_type_label"),
                   kfield::text(&DadiStockQrItem::photoUrl, "photo_url"),
                   kfield::text(&DadiStockQrItem::currentStockLabel, "current_stock_label"),
                   kfield::text(&DadiStockQrItem::stockLevel, "stock_level"),
                   kfield::text(&DadiStockQrItem::stockLevelLabel, "stock_level_label"),
                   kfield::text(&DadiStockQrItem::dimensionsLabel, "dimensions_label"),
                   kfield::text(&DadiStockQrItem::location, "location")};
    DadiStockQrItem out = kfield::read<DadiStockQrItem>(item, kFields);
    const char *const keys[] = {"thickness_mm", "width_mm", "height_mm", "length_mm"};
    // The position in keys decides the index in dimensions: 0 thickness, 1 width, 2 height, 3
    // length. Reordering the keys would silently swap the measures.
    for (int i = 0; i < 4; ++i)
        out.dimensions[i] = kjson::num(item, keys[i]);
    // Keeps the whole source object, including members that have no field here.
    out.record = item;
    return out;
}

DadiStockMove DadiStockMove::fromJson(const kjson::Object &move)
{
    // A movement's own id stays text while item_id becomes a whole number. The quantity and the
    // stock before and after are text too, so they have to be converted before any arithmetic.
    static constexpr auto kFields =
        std::tuple{kfield::text(&DadiStockMove::id, "id"),
                   kfield::integer(&DadiStockMove::itemId, "item_id"),
                   kfield::text(&DadiStockMove::productName, "product_name"),
                   kfield::text(&DadiStockMove::movementType, "movement_type"),
                   kfield::text(&DadiStockMove::quantity, "quantity"),
                   kfield::text(&DadiStockMove::previousStock, "previous_stock"),
                   kfield::text(&DadiStockMove::resultingStock, "resulting_stock"),
                   kfield::text(&DadiStockMove::performedByName, "performed_by_name"),
                   kfield::text(&DadiStockMove::performedByPhotoUrl, "performed_by_photo_url"),
                   kfield::text(&DadiStockMove::createdAt, "created_at")};
    return kfield::read<DadiStockMove>(move, kFields);
}

DadiStockQrPage DadiStockQrPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{
        kfield::isTrue(&DadiStockQrPage::ok, "ok"), kfield::text(&DadiStockQrPage::error, "error"),
        kfield::isTrue(&DadiStockQrPage::canManage, "can_manage")};
    DadiStockQrPage page = kfield::read<DadiStockQrPage>(answer, kFields);
    // Without a map under "item" the page's item stays as it was constructed; candidates and
    // history are read either way.
    if (const kjson::Object *item = kjson::obj(kjson::at(answer, "item")))
        page.item = DadiStockQrItem::fromJson(*item);
    page.candidates.append(kfield::listOf<DadiStockQrItem>(kjson::at(answer, "candidates")));
    // The total is kept as text: 12 and "12" both give 12, and a text skips the serializer because
    // that would add quotes. Null or an absent member leaves totalMatches untouched.
    if (const kjson::Value *total = kjson::at(answer, "total_matches"); total && !total->is_null())
        page.totalMatches =
            total->is_string() ? kjson::str(total) : QString::fromUtf8(kjson::serialize(*total));
    page.history.append(kfield::listOf<DadiStockMove>(kjson::at(answer, "history")));
    return page;
}

DadiStockRecentPage DadiStockRecentPage::fromJson(const kjson::Object &answer)
{
    DadiStockRecentPage page;
    page.ok = kjson::isTrue(answer, "ok");
    page.items.append(kfield::listOf<DadiStockMove>(kjson::at(answer, "items")));
    return page;
}

DadiStockAdjustAnswer DadiStockAdjustAnswer::fromJson(const kjson::Object &answer)
{
    DadiStockAdjustAnswer out;
    out.ok = kjson::isTrue(answer, "ok");
    out.operatorName = kjson::str(answer, "operator_name");
    // The text of "message" is the fallback for "error". The refusal is filled whatever ok says,
    // so ok has to be tested first.
    out.refusal = kjson::strOr(answer, "error", kjson::str(answer, "message"));
    return out;
}
