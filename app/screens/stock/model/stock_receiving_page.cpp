#include "screens/stock/model/stock_receiving_page.h"

namespace {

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
    StockReceivingLine out;
    out.id = kjson::str(line, "id");
    out.photo = kjson::str(line, "photo").trimmed();
    out.name = kjson::str(line, "name");
    out.supplier = kjson::str(line, "supplier");
    out.qtyLabel = kjson::str(line, "qty_label");
    out.po = kjson::str(line, "po");
    out.requester = kjson::str(line, "requester");
    out.destLabel = kjson::str(line, "dest_label");
    out.etaLabel = kjson::str(line, "eta_label");
    out.search = kjson::str(line, "search");
    out.destKind = kjson::str(line, "dest_kind");
    out.pending = kjson::str(line, "pending");
    out.ticketCode = kjson::str(line, "ticket_code");
    out.linkedStockItemId = kjson::integer(line, "linked_stock_item_id");
    out.stockItemName = kjson::str(line, "stock_item_name");
    out.stockTypeLabel = kjson::str(line, "stock_type_label");
    out.mine = kjson::isTrue(kjson::at(line, "mine"));
    out.late = kjson::isTrue(kjson::at(line, "late"));
    out.canReceive = kjson::isTrue(kjson::at(line, "can_receive"));
    out.partialOk = kjson::isTrue(kjson::at(line, "partial_ok"));
    if (const kjson::Object *map = kjson::obj(kjson::at(line, "asset_classification")))
        out.assetClassification =
            StockAssetClassification{kjson::isTrue(kjson::at(*map, "mandatory")),
                                     kjson::str(*map, "kind"), kjson::str(*map, "reason")};
    return out;
}

std::optional<StockReceivingLine> StockReceivingPage::lineOf(const QString &id) const
{
    for (const StockReceivingLine &line : rows) {
        if (line.id == id)
            return line;
    }
    return std::nullopt;
}

StockReceivingPage StockReceivingPage::fromJson(const kjson::Object &answer)
{
    StockReceivingPage page;
    page.labels = StockLabels::fromJson(kjson::at(answer, "labels"));
    page.lateCount = kjson::number(kjson::at(answer, "late_count"));
    page.lateCountText = kjson::str(answer, "late_count");
    page.mineCount = kjson::str(answer, "mine_count");
    for (const kjson::Object &line : kjson::objects(answer, "rows"))
        page.rows.append(StockReceivingLine::fromJson(line));
    page.stockZones = zonesOf(answer, "stock_zones");
    page.assetZones = zonesOf(answer, "asset_zones");
    return page;
}
