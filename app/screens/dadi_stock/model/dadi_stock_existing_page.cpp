#include "screens/dadi_stock/model/dadi_stock_existing_page.h"

#include "core/json_read.h"

DadiStockExistingItem DadiStockExistingItem::fromJson(const kjson::Object &item)
{
    DadiStockExistingItem out;
    out.id = kjson::integer(item, "id");
    out.name = kjson::str(item, "name");
    out.spec = kjson::str(item, "spec");
    out.currentStockLabel = kjson::str(item, "current_stock_label");
    out.stockType = kjson::str(item, "stock_type");
    out.stockTypeLabel = kjson::str(item, "stock_type_label");
    out.categoryLabel = kjson::str(item, "category_label");
    out.photoUrl = kjson::str(item, "photo_url");
    out.model = kjson::str(item, "model");
    out.location = kjson::str(item, "location");
    out.code = kjson::str(item, "code");
    out.entryUrl = kjson::str(item, "entry_url");
    out.sizeExact = kjson::isTrue(item, "size_exact");
    out.isZero = kjson::isTrue(item, "is_zero");
    return out;
}

QList<DadiStockExistingItem> DadiStockExistingPage::exactItems(const QString &stockType) const
{
    QList<DadiStockExistingItem> exact;
    for (const DadiStockExistingGroup &group : groups) {
        if (group.score < 80)
            continue;
        for (const DadiStockExistingItem &item : group.items) {
            if (!item.sizeExact)
                continue;
            if (!stockType.isEmpty() && item.stockType != stockType)
                continue;
            exact.append(item);
        }
    }
    return exact;
}

DadiStockExistingPage DadiStockExistingPage::fromJson(const kjson::Object &answer)
{
    DadiStockExistingPage page;
    page.ok = kjson::isTrue(answer, "ok");
    const kjson::Value *error = kjson::at(answer, "error");
    page.error = error && !error->is_null() ? kjson::str(error) : QStringLiteral("error");
    page.ui = kjson::textMap(kjson::at(answer, "ui"));
    page.total = kjson::integer(answer, "total");
    page.totalInType = kjson::integer(answer, "total_in_type");
    page.canAdjust = kjson::isTrue(answer, "can_adjust");
    for (const kjson::Object &entry : kjson::objects(answer, "type_counts"))
        page.typeCounts.append({kjson::str(entry, "stock_type"), kjson::str(entry, "label"),
                                kjson::integer(entry, "count")});
    for (const kjson::Object &group : kjson::objects(answer, "groups")) {
        DadiStockExistingGroup out;
        if (kjson::at(group, "key"))
            out.key = kjson::str(group, "key");
        out.name = kjson::str(group, "name");
        out.photoUrl = kjson::str(group, "photo_url");
        out.score = kjson::integer(group, "score");
        if (kjson::at(group, "count"))
            out.count = kjson::integer(group, "count");
        out.stockTypes = kjson::textList(kjson::at(group, "stock_types"));
        for (const kjson::Object &item : kjson::objects(group, "items"))
            out.items.append(DadiStockExistingItem::fromJson(item));
        page.groups.append(std::move(out));
    }
    return page;
}
