#include "screens/dadi_stock/model/dadi_stock_qr_page.h"

#include "core/json_read.h"

DadiStockQrItem DadiStockQrItem::fromJson(const kjson::Object &item)
{
    DadiStockQrItem out;
    out.id = kjson::integer(item, "id");
    out.idText = kjson::str(item, "id");
    out.name = kjson::str(item, "name");
    out.code = kjson::str(item, "code");
    out.stockType = kjson::str(item, "stock_type");
    out.stockTypeLabel = kjson::str(item, "stock_type_label");
    out.photoUrl = kjson::str(item, "photo_url");
    out.currentStockLabel = kjson::str(item, "current_stock_label");
    out.stockLevel = kjson::str(item, "stock_level");
    out.stockLevelLabel = kjson::str(item, "stock_level_label");
    out.dimensionsLabel = kjson::str(item, "dimensions_label");
    out.location = kjson::str(item, "location");
    const char *const keys[] = {"thickness_mm", "width_mm", "height_mm", "length_mm"};
    for (int i = 0; i < 4; ++i)
        out.dimensions[i] = kjson::num(item, keys[i]);
    out.record = item;
    return out;
}

DadiStockMove DadiStockMove::fromJson(const kjson::Object &move)
{
    DadiStockMove out;
    out.id = kjson::str(move, "id");
    out.itemId = kjson::integer(move, "item_id");
    out.productName = kjson::str(move, "product_name");
    out.movementType = kjson::str(move, "movement_type");
    out.quantity = kjson::str(move, "quantity");
    out.previousStock = kjson::str(move, "previous_stock");
    out.resultingStock = kjson::str(move, "resulting_stock");
    out.performedByName = kjson::str(move, "performed_by_name");
    out.performedByPhotoUrl = kjson::str(move, "performed_by_photo_url");
    out.createdAt = kjson::str(move, "created_at");
    return out;
}

DadiStockQrPage DadiStockQrPage::fromJson(const kjson::Object &answer)
{
    DadiStockQrPage page;
    page.ok = kjson::isTrue(answer, "ok");
    page.error = kjson::str(answer, "error");
    if (const kjson::Object *item = kjson::obj(kjson::at(answer, "item")))
        page.item = DadiStockQrItem::fromJson(*item);
    for (const kjson::Object &candidate : kjson::objects(answer, "candidates"))
        page.candidates.append(DadiStockQrItem::fromJson(candidate));
    if (const kjson::Value *total = kjson::at(answer, "total_matches"); total && !total->is_null())
        page.totalMatches =
            total->is_string() ? kjson::str(total) : QString::fromUtf8(kjson::serialize(*total));
    page.canManage = kjson::isTrue(answer, "can_manage");
    for (const kjson::Object &entry : kjson::objects(answer, "history"))
        page.history.append(DadiStockMove::fromJson(entry));
    return page;
}

DadiStockRecentPage DadiStockRecentPage::fromJson(const kjson::Object &answer)
{
    DadiStockRecentPage page;
    page.ok = kjson::isTrue(answer, "ok");
    for (const kjson::Object &entry : kjson::objects(answer, "items"))
        page.items.append(DadiStockMove::fromJson(entry));
    return page;
}

DadiStockAdjustAnswer DadiStockAdjustAnswer::fromJson(const kjson::Object &answer)
{
    DadiStockAdjustAnswer out;
    out.ok = kjson::isTrue(answer, "ok");
    out.operatorName = kjson::str(answer, "operator_name");
    out.refusal = kjson::strOr(answer, "error", kjson::str(answer, "message"));
    return out;
}
