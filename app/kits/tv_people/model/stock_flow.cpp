#include "kits/tv_people/model/stock_flow.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace people_v2 {

namespace stock_flow_read {

StockItemFacts itemFacts(const kjson::Object &record)
{
    static constexpr auto kStockItemFactsFields = std::tuple{
        kfield::text(&StockItemFacts::unit, "unit"), kfield::text(&StockItemFacts::zone, "zone"),
        kfield::text(&StockItemFacts::code, "code")};
    StockItemFacts out = kfield::read<StockItemFacts>(record, kStockItemFactsFields);
    out.balance = kjson::finiteNum(record, "balance").value_or(0);
    out.minimum = kjson::finiteNum(record, "minimum").value_or(0);
    return out;
}

StockMove move(const kjson::Object &record)
{
    static constexpr auto kStockMoveFields = std::tuple{
        kfield::text(&StockMove::id, "id"),       kfield::text(&StockMove::itemId, "item_id"),
        kfield::text(&StockMove::name, "name"),   kfield::text(&StockMove::photo, "photo"),
        kfield::text(&StockMove::order, "order"), kfield::text(&StockMove::md, "md"),
        kfield::text(&StockMove::hm, "hm"),       kfield::text(&StockMove::url, "url")};
    StockMove out = kfield::read<StockMove>(record, kStockMoveFields);
    out.out = kjson::str(record, "dir") == QLatin1String("out");
    out.today = kjson::isTrue(record, "today");
    out.ts = kjson::integer(record, "ts");
    out.qty = kjson::finiteNum(record, "qty").value_or(0);
    out.after = kjson::finiteNum(record, "after").value_or(0);
    const kjson::Value *value = kjson::at(record, "value");
    out.valueMissing = value == nullptr || value->is_null();
    if (!out.valueMissing)
        out.value = kjson::number(value);
    const kjson::Object who = kjson::object(record, "who");
    out.who.name = kjson::str(who, "name");
    out.who.photo = kjson::str(who, "photo");
    out.who.initial = kjson::str(who, "initial");
    out.item = itemFacts(record);
    return out;
}

StockAlert alert(const kjson::Object &record)
{
    static constexpr auto kStockAlertFields = std::tuple{
        kfield::text(&StockAlert::itemId, "item_id"), kfield::text(&StockAlert::name, "name"),
        kfield::text(&StockAlert::photo, "photo"),    kfield::text(&StockAlert::level, "level"),
        kfield::text(&StockAlert::zoneId, "zone_id"), kfield::text(&StockAlert::url, "url"),
        kfield::isTrue(&StockAlert::demand, "demand")};
    StockAlert out = kfield::read<StockAlert>(record, kStockAlertFields);
    out.item = itemFacts(record);
    return out;
}

StockOrder order(const kjson::Object &record)
{
    static constexpr auto kStockOrderFields =
        std::tuple{kfield::text(&StockOrder::name, "name"),
                   kfield::text(&StockOrder::photo, "photo"),
                   kfield::text(&StockOrder::order, "order"),
                   kfield::text(&StockOrder::due, "due"),
                   kfield::text(&StockOrder::dueMd, "due_md"),
                   kfield::text(&StockOrder::unit, "unit"),
                   kfield::isTrue(&StockOrder::shortage, "shortage"),
                   kfield::isTrue(&StockOrder::sameUnit, "same_unit")};
    StockOrder out = kfield::read<StockOrder>(record, kStockOrderFields);
    out.qty = kjson::finiteNum(record, "qty").value_or(0);
    out.balance = kjson::finiteNum(record, "balance").value_or(0);
    return out;
}

StockPurchase purchase(const kjson::Object &record)
{
    static constexpr auto kStockPurchaseFields = std::tuple{
        kfield::text(&StockPurchase::name, "name"),    kfield::text(&StockPurchase::photo, "photo"),
        kfield::text(&StockPurchase::state, "state"),  kfield::text(&StockPurchase::order, "order"),
        kfield::text(&StockPurchase::ref, "ref"),      kfield::text(&StockPurchase::eta, "eta"),
        kfield::text(&StockPurchase::etaMd, "eta_md"), kfield::text(&StockPurchase::unit, "unit"),
        kfield::isTrue(&StockPurchase::late, "late")};
    StockPurchase out = kfield::read<StockPurchase>(record, kStockPurchaseFields);
    out.qty = kjson::finiteNum(record, "qty").value_or(0);
    return out;
}

StockZone zone(const kjson::Object &record)
{
    static constexpr auto kStockZoneFields = std::tuple{
        kfield::text(&StockZone::id, "id"), kfield::text(&StockZone::name, "name"),
        kfield::integer(&StockZone::moves, "moves"), kfield::integer(&StockZone::lowCount, "low"),
        kfield::integer(&StockZone::zeroCount, "zero")};
    StockZone out = kfield::read<StockZone>(record, kStockZoneFields);
    out.low = kjson::finiteNum(record, "low").value_or(0);
    out.zero = kjson::finiteNum(record, "zero").value_or(0);
    return out;
}

template <typename Record>
QList<Record> listOf(const kjson::Object &payload, std::string_view key,
                     Record (*read)(const kjson::Object &))
{
    QList<Record> out;
    for (const kjson::Object &record : kjson::objects(payload, key))
        out.append(read(record));
    return out;
}

} // namespace stock_flow_read

StockFlowPage StockFlowPage::fromJson(const kjson::Object &payload)
{
    namespace r = stock_flow_read;
    StockFlowPage page;
    page.moves = r::listOf(payload, "moves", &r::move);
    page.alerts = r::listOf(payload, "alerts", &r::alert);
    page.orders = r::listOf(payload, "orders", &r::order);
    page.purchases = r::listOf(payload, "purchases", &r::purchase);
    page.zones = r::listOf(payload, "zones", &r::zone);
    const kjson::Object filter = kjson::object(payload, "filter");
    page.filterZone = kjson::str(filter, "zone");
    page.filterType = kjson::str(filter, "type");
    const kjson::Object stages = kjson::object(payload, "stages");
    page.analysis = kjson::finiteNum(stages, "analysis").value_or(0);
    page.buying = kjson::finiteNum(stages, "buying").value_or(0);
    page.transit = kjson::finiteNum(stages, "transit").value_or(0);
    page.partial = kjson::finiteNum(stages, "partial").value_or(0);
    const kjson::Object kpis = kjson::object(payload, "kpis");
    page.kpiLow = kjson::finiteNum(kpis, "low").value_or(0);
    page.kpiZero = kjson::finiteNum(kpis, "zero").value_or(0);
    page.zeroHidden = kjson::integer(payload, "zero_hidden");
    return page;
}

} // namespace people_v2
