/*
 * Reads the check for similar stock items and picks the exact duplicates out of it. The answer
 * becomes a page of groups that each own their items, beside the captions and the counts per stock
 * type. The duplicate filter then works on those parsed groups alone, so it needs no JSON and can
 * be asked again with another stock type.
 */
#include "screens/dadi_stock/model/dadi_stock_existing_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

DadiStockExistingItem DadiStockExistingItem::fromJson(const kjson::Object &item)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&DadiStockExistingItem::id, "id"),
                   kfield::text(&DadiStockExistingItem::name, "name"),
                   kfield::text(&DadiStockExistingItem::spec, "spec"),
                   kfield::text(&DadiStockExistingItem::currentStockLabel, "current_stock_label"),
                   kfield::text(&DadiStockExistingItem::stockType, "stock_type"),
                   kfield::text(&DadiStockExistingItem::stockTypeLabel, "stock_type_label"),
                   kfield::text(&DadiStockExistingItem::categoryLabel, "category_label"),
                   kfield::text(&DadiStockExistingItem::photoUrl, "photo_url"),
                   kfield::text(&DadiStockExistingItem::model, "model"),
                   kfield::text(&DadiStockExistingItem::location, "location"),
                   kfield::text(&DadiStockExistingItem::code, "code"),
                   kfield::text(&DadiStockExistingItem::entryUrl, "entry_url"),
                   kfield::isTrue(&DadiStockExistingItem::sizeExact, "size_exact"),
                   kfield::isTrue(&DadiStockExistingItem::isZero, "is_zero")};
    return kfield::read<DadiStockExistingItem>(item, kFields);
}

QList<DadiStockExistingItem> DadiStockExistingPage::exactItems(const QString &stockType) const
{
    QList<DadiStockExistingItem> exact;
    for (const DadiStockExistingGroup &group : groups) {
        // The score belongs to the group, so a low one drops all its items at once: at 79 even an
        // item with size_exact is left out, at 80 it can pass.
        if (group.score < 80)
            continue;
        for (const DadiStockExistingItem &item : group.items) {
            if (!item.sizeExact)
                continue;
            // An empty stockType matches every type; otherwise the comparison is exact, upper and
            // lower case included.
            if (!stockType.isEmpty() && item.stockType != stockType)
                continue;
            exact.append(item);
        }
    }
    return exact;
}

DadiStockExistingPage DadiStockExistingPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::isTrue(&DadiStockExistingPage::ok, "ok"),
                   kfield::integer(&DadiStockExistingPage::total, "total"),
                   kfield::integer(&DadiStockExistingPage::totalInType, "total_in_type"),
                   kfield::isTrue(&DadiStockExistingPage::canAdjust, "can_adjust")};
    DadiStockExistingPage page = kfield::read<DadiStockExistingPage>(answer, kFields);
    const kjson::Value *error = kjson::at(answer, "error");
    // This runs for accepted answers too, so error holds "error" even when ok is true and no error
    // was sent. Callers have to test ok, not whether error is empty. An error sent as an empty
    // text stays empty.
    page.error = error && !error->is_null() ? kjson::str(error) : QStringLiteral("error");
    page.ui = kjson::textMap(kjson::at(answer, "ui"));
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
        // The count is not worked out from the items: a group that lists three items but sends no
        // count keeps it empty rather than 3.
        if (kjson::at(group, "count"))
            out.count = kjson::integer(group, "count");
        out.stockTypes = kjson::textList(kjson::at(group, "stock_types"));
        out.items.append(kfield::listOf<DadiStockExistingItem>(kjson::at(group, "items")));
        // The group is built afresh on each pass and not used after this, so it can be moved into
        // the page.
        page.groups.append(std::move(out));
    }
    return page;
}
