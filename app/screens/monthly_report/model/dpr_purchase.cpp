#include "screens/monthly_report/model/dpr_purchase.h"

#include "core/json_read.h"

namespace area::monthly_report {

DprPurchase DprPurchase::fromJson(const kjson::Object &purchase)
{
    DprPurchase out;
    out.title = kjson::str(purchase, "title");
    out.meta = kjson::str(purchase, "meta");
    out.head = kjson::textList(kjson::at(purchase, "head"));
    for (const kjson::Object &entry : kjson::objects(purchase, "items")) {
        DprPurchaseItem item;
        item.material = kjson::str(entry, "material");
        for (size_t n = 0; n < DprPurchaseItem::kFields.size(); ++n)
            item.values[n] = kjson::str(entry, DprPurchaseItem::kFields[n]);
        const kjson::Value *link = kjson::at(entry, "supplier_link");
        if (kjson::obj(link))
            item.supplierLink = kjson::object(link);
        out.items.append(std::move(item));
    }
    out.basis = kjson::str(purchase, "basis");
    for (const kjson::Object &group : kjson::objects(purchase, "totals"))
        for (const kjson::Object &entry : kjson::objects(group, "rows"))
            out.totals.append({kjson::str(entry, "label"), kjson::str(entry, "text"),
                               kjson::isTrue(kjson::at(entry, "strong"))});
    out.unpriced = kjson::str(purchase, "unpriced");
    if (const kjson::Value *source = kjson::at(purchase, "source"))
        out.source = kjson::object(source);
    out.sourceLabel = kjson::str(purchase, "source_label");
    return out;
}

} // namespace area::monthly_report
