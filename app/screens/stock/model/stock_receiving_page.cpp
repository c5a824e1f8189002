/*
 * Reads the goods receiving list: the lines waiting for receipt and the two sets of zones they may
 * go to. Each line is read through a field table, then completed with its photo and optional asset
 * classification. The page keeps lines in the answer's order, and `lineOf` searches them by id.
 */
#include "screens/stock/model/stock_receiving_page.h"
#include "core/json_fields.h"

namespace {

// Shared by the stock and asset zones, whose entries have the same shape. Entries are neither
// filtered nor checked for repeats, so a zone without an id is kept with an empty one.
QList<StockReceivingZone> zonesOf(const kjson::Object &answer, std::string_view key)
{
    QList<StockReceivingZone> zones;
    for (const kjson::Object &zone : kjson::objects(answer, key))
        zones.append({kjson::str(zone, "id"), kjson::str(zone, "label")});
    return zones;
}

} // namespace

StockReceivingLine StockReceivingLine::fromJson(const kjson::Object &line)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&StockReceivingLine::id, "id"),
                   kfield::text(&StockReceivingLine::name, "name"),
                   kfield::text(&StockReceivingLine::supplier, "supplier"),
                   kfield::text(&StockReceivingLine::qtyLabel, "qty_label"),
                   kfield::text(&StockReceivingLine::po, "po"),
                   kfield::text(&StockReceivingLine::requester, "requester"),
                   kfield::text(&StockReceivingLine::destLabel, "dest_label"),
                   kfield::text(&StockReceivingLine::etaLabel, "eta_label"),
                   kfield::text(&StockReceivingLine::search, "search"),
                   kfield::text(&StockReceivingLine::destKind, "dest_kind"),
                   kfield::text(&StockReceivingLine::pending, "pending"),
                   kfield::text(&StockReceivingLine::ticketCode, "ticket_code"),
                   kfield::integer(&StockReceivingLine::linkedStockItemId, "linked_stock_item_id"),
                   kfield::text(&StockReceivingLine::stockItemName, "stock_item_name"),
                   kfield::text(&StockReceivingLine::stockTypeLabel, "stock_type_label"),
                   kfield::isTrue(&StockReceivingLine::mine, "mine"),
                   kfield::isTrue(&StockReceivingLine::late, "late"),
                   kfield::isTrue(&StockReceivingLine::canReceive, "can_receive"),
                   kfield::isTrue(&StockReceivingLine::partialOk, "partial_ok")};
    StockReceivingLine out = kfield::read<StockReceivingLine>(line, kFields);
    out.photo = kjson::str(line, "photo").trimmed();
    // An empty map still sets the classification, with `mandatory` false and empty texts; only a
    // member that is not a map leaves it unset. Callers therefore have to test `mandatory` as well
    // as presence.
    if (const kjson::Object *map = kjson::obj(kjson::at(line, "asset_classification")))
        out.assetClassification =
            StockAssetClassification{kjson::isTrue(kjson::at(*map, "mandatory")),
                                     kjson::str(*map, "kind"), kjson::str(*map, "reason")};
    return out;
}

std::optional<StockReceivingLine> StockReceivingPage::lineOf(const QString &id) const
{
    // A linear search that returns a copy, so changing the result does not change the page. If two
    // lines share an id, the first wins, and an empty `id` matches the first line that came
    // without one.
    for (const StockReceivingLine &line : rows) {
        if (line.id == id)
            return line;
    }
    return std::nullopt;
}

StockReceivingPage StockReceivingPage::fromJson(const kjson::Object &answer)
{
    // `late_count` feeds two members. The number 3 gives `lateCount` 3 and the text "3"; the
    // string "3" gives the same text but leaves `lateCount` unset.
    static constexpr auto kFields =
        std::tuple{kfield::maybeReal(&StockReceivingPage::lateCount, "late_count").numberOnly(),
                   kfield::text(&StockReceivingPage::lateCountText, "late_count"),
                   kfield::text(&StockReceivingPage::mineCount, "mine_count")};
    StockReceivingPage page = kfield::read<StockReceivingPage>(answer, kFields);
    page.labels = StockLabels::fromJson(kjson::at(answer, "labels"));
    // Appending a whole list adds its elements one by one, in order, to the still empty `rows`.
    page.rows.append(kfield::listOf<StockReceivingLine>(kjson::at(answer, "rows")));
    page.stockZones = zonesOf(answer, "stock_zones");
    page.assetZones = zonesOf(answer, "asset_zones");
    return page;
}
