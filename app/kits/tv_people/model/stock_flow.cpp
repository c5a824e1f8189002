#include "kits/tv_people/model/stock_flow.h"

#include "core/json_read.h"

namespace people_v2 {

namespace stock_flow_read {

StockItemFacts itemFacts(const kjson::Object &record)
{
    StockItemFacts out;
    out.balance = kjson::finiteNum(record, "balance").value_or(0);
    out.minimum = kjson::finiteNum(record, "minimum").value_or(0);
    out.unit = kjson::str(record, "unit");
    out.zone = kjson::str(record, "zone");
    out.code = kjson::str(record, "code");
    return out;
}

StockMove move(const kjson::Object &record)
{
    StockMove out;
    out.id = kjson::str(record, "id");
    out.itemId = kjson::str(record, "item_id");
    out.name = kjson::str(record, "name");
    out.photo = kjson::str(record, "photo");
    out.order = kjson::str(record, "order");
    out.md = kjson::str(record, "md");
    out.hm = kjson::str(record, "hm");
    out.url = kjson::str(record, "url");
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
    StockAlert out;
    out.itemId = kjson::str(record, "item_id");
    out.name = kjson::str(record, "name");
    out.photo = kjson::str(record, "photo");
    out.level = kjson::str(record, "level");
    out.zoneId = kjson::str(record, "zone_id");
    out.url = kjson::str(record, "url");
    out.demand = kjson::isTrue(record, "demand");
    out.item = itemFacts(record);
    return out;
}

StockOrder order(const kjson::Object &record)
{
    StockOrder out;
    out.name = kjson::str(record, "name");
    out.photo = kjson::str(record, "photo");
    out.order = kjson::str(record, "order");
    out.due = kjson::str(record, "due");
    out.dueMd = kjson::str(record, "due_md");
    out.unit = kjson::str(record, "unit");
    out.qty = kjson::finiteNum(record, "qty").value_or(0);
    out.balance = kjson::finiteNum(record, "balance").value_or(0);
    out.shortage = kjson::isTrue(record, "shortage");
    out.sameUnit = kjson::isTrue(record, "same_unit");
    return out;
}

StockPurchase purchase(const kjson::Object &record)
{
    StockPurchase out;
    out.name = kjson::str(record, "name");
    out.photo = kjson::str(record, "photo");
    out.state = kjson::str(record, "state");
    out.order = kjson::str(record, "order");
    out.ref = kjson::str(record, "ref");
    out.eta = kjson::str(record, "eta");
    out.etaMd = kjson::str(record, "eta_md");
    out.unit = kjson::str(record, "unit");
    out.qty = kjson::finiteNum(record, "qty").value_or(0);
    out.late = kjson::isTrue(record, "late");
    return out;
}

StockZone zone(const kjson::Object &record)
{
    StockZone out;
    out.id = kjson::str(record, "id");
    out.name = kjson::str(record, "name");
    out.moves = kjson::integer(record, "moves");
    out.lowCount = kjson::integer(record, "low");
    out.low = kjson::finiteNum(record, "low").value_or(0);
    out.zeroCount = kjson::integer(record, "zero");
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
