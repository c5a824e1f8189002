#include "screens/dadi_stock/model/dadi_stock_qr_page.h"

#include "core/json_read.h"

DadiStockQrPage DadiStockQrPage::fromJson(const kjson::Object &answer)
{
    DadiStockQrPage page;
    page.ok = kjson::isTrue(answer, "ok");
    page.error = kjson::str(answer, "error");
    if (const kjson::Object *item = kjson::obj(kjson::at(answer, "item")))
        page.item = *item;
    page.candidates = kjson::objects(answer, "candidates");
    if (const kjson::Value *total = kjson::at(answer, "total_matches"); total && !total->is_null())
        page.totalMatches =
            total->is_string() ? kjson::str(total) : QString::fromUtf8(kjson::serialize(*total));
    page.canManage = kjson::isTrue(answer, "can_manage");
    page.history = kjson::objects(answer, "history");
    return page;
}
