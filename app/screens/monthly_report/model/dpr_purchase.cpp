/*
 * Turns a purchase's JSON map into a `DprPurchase`: a field table reads the plain texts and
 * captions, then loops add the items and the totals, and the source link comes last.
 */
#include "screens/monthly_report/model/dpr_purchase.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace area::monthly_report {

DprPurchase DprPurchase::fromJson(const kjson::Object &purchase)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&DprPurchase::title, "title"),
                   kfield::text(&DprPurchase::meta, "meta"),
                   kfield::textList(&DprPurchase::head, "head"),
                   kfield::text(&DprPurchase::basis, "basis"),
                   kfield::text(&DprPurchase::unpriced, "unpriced"),
                   kfield::text(&DprPurchase::sourceLabel, "source_label")};
    DprPurchase out = kfield::read<DprPurchase>(purchase, kFields);
    for (const kjson::Object &entry : kjson::objects(purchase, "items")) {
        DprPurchaseItem item;
        item.material = kjson::str(entry, "material");
        // `kFields` decides which slot holds which field: `quantity` lands in `values[0]`,
        // `supplier` in `values[4]`. Both arrays must keep the same length.
        for (size_t n = 0; n < DprPurchaseItem::kFields.size(); ++n)
            item.values[n] = kjson::str(entry, DprPurchaseItem::kFields[n]);
        const kjson::Value *link = kjson::at(entry, "supplier_link");
        if (kjson::obj(link))
            item.supplierLink = DprLink::fromJson(kjson::object(link));
        out.items.append(std::move(item));
    }
    // The groups are flattened in order: one of two rows and one of three give five totals, with
    // no mark of where a group ended.
    for (const kjson::Object &group : kjson::objects(purchase, "totals"))
        for (const kjson::Object &entry : kjson::objects(group, "rows"))
            out.totals.append({kjson::str(entry, "label"), kjson::str(entry, "text"),
                               kjson::isTrue(kjson::at(entry, "strong"))});
    // Tests only that the member exists, whereas `supplier_link` above must be a map.
    if (const kjson::Value *source = kjson::at(purchase, "source"))
        out.source = DprLink::fromJson(kjson::object(source));
    return out;
}

} // namespace area::monthly_report
