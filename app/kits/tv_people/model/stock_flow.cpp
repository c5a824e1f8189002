/*
 * Turns the stock board's JSON payload into one StockFlowPage value. StockFlowPage::fromJson
 * drives it: each list key goes through listOf, which calls one reader function per record, and
 * three nested maps are then written into flat members of the same page. A reader pairs struct
 * members with JSON keys in a constexpr tuple and hands it to kfield; what a movement or alert
 * needs beyond its tuple is set by hand afterwards. No state is kept between calls.
 */
#include "kits/tv_people/model/stock_flow.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace people_v2 {

namespace stock_flow_read {

// Takes the whole movement or alert record, not a nested map: these keys sit beside the record's
// own. A key changed here therefore changes both move and alert.
StockItemFacts itemFacts(const kjson::Object &record)
{
    // A member without an entry in such a table keeps the default from its declaration, so a new
    // field needs a line both in the struct and here.
    static constexpr auto kStockItemFactsFields = std::tuple{
        kfield::text(&StockItemFacts::unit, "unit"), kfield::text(&StockItemFacts::zone, "zone"),
        kfield::text(&StockItemFacts::code, "code"),
        kfield::real(&StockItemFacts::balance, "balance"),
        kfield::real(&StockItemFacts::minimum, "minimum")};
    return kfield::read<StockItemFacts>(record, kStockItemFactsFields);
}

StockMove move(const kjson::Object &record)
{
    // The members out, valueMissing, value, who and item are not in this table; the lines after
    // the read set them.
    static constexpr auto kStockMoveFields = std::tuple{
        kfield::text(&StockMove::id, "id"),         kfield::text(&StockMove::itemId, "item_id"),
        kfield::text(&StockMove::name, "name"),     kfield::text(&StockMove::photo, "photo"),
        kfield::text(&StockMove::order, "order"),   kfield::text(&StockMove::md, "md"),
        kfield::text(&StockMove::hm, "hm"),         kfield::text(&StockMove::url, "url"),
        kfield::isTrue(&StockMove::today, "today"), kfield::integer(&StockMove::ts, "ts"),
        kfield::real(&StockMove::qty, "qty"),       kfield::real(&StockMove::after, "after")};
    // These keys repeat the record's own "name" and "photo", so the table must be applied to the
    // "who" map. Applied to the record it would show the item's name as the person's.
    static constexpr auto kStockWhoFields =
        std::tuple{kfield::text(&StockWho::name, "name"), kfield::text(&StockWho::photo, "photo"),
                   kfield::text(&StockWho::initial, "initial")};
    StockMove out = kfield::read<StockMove>(record, kStockMoveFields);
    // Only the exact lower-case text "out" marks a withdrawal; a missing key or any other word
    // reads as an entry.
    out.out = kjson::str(record, "dir") == QLatin1String("out");
    const kjson::Value *value = kjson::at(record, "value");
    // An absent key gives a null pointer and a JSON null gives a value, and both count as missing.
    // The pointer test has to come first, because is_null is called through it.
    out.valueMissing = value == nullptr || value->is_null();
    // There are three outcomes: null leaves valueMissing true and value empty, 12.5 gives false
    // and 12.5, and a map gives false with value still empty. Code that shows the value has to
    // tell the last two apart.
    if (!out.valueMissing)
        out.value = kjson::number(value);
    kfield::fill(kjson::object(record, "who"), kStockWhoFields, out.who);
    out.item = itemFacts(record);
    return out;
}

StockAlert alert(const kjson::Object &record)
{
    // zoneId comes from "zone_id", while item.zone comes from "zone" in the same record. Reading
    // the id as text makes 3 and "3" the same id.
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
    // The shortage flag is taken from the payload, not worked out: a qty of 10 against a balance
    // of 4 does not set it. The two amounts compare directly only when sameUnit is true.
    static constexpr auto kStockOrderFields =
        std::tuple{kfield::text(&StockOrder::name, "name"),
                   kfield::text(&StockOrder::photo, "photo"),
                   kfield::text(&StockOrder::order, "order"),
                   kfield::text(&StockOrder::due, "due"),
                   kfield::text(&StockOrder::dueMd, "due_md"),
                   kfield::text(&StockOrder::unit, "unit"),
                   kfield::isTrue(&StockOrder::shortage, "shortage"),
                   kfield::isTrue(&StockOrder::sameUnit, "same_unit"),
                   kfield::real(&StockOrder::qty, "qty"),
                   kfield::real(&StockOrder::balance, "balance")};
    return kfield::read<StockOrder>(record, kStockOrderFields);
}

StockPurchase purchase(const kjson::Object &record)
{
    // Like shortage on an order, late is the payload's own flag and is not derived from eta.
    static constexpr auto kStockPurchaseFields = std::tuple{
        kfield::text(&StockPurchase::name, "name"),    kfield::text(&StockPurchase::photo, "photo"),
        kfield::text(&StockPurchase::state, "state"),  kfield::text(&StockPurchase::order, "order"),
        kfield::text(&StockPurchase::ref, "ref"),      kfield::text(&StockPurchase::eta, "eta"),
        kfield::text(&StockPurchase::etaMd, "eta_md"), kfield::text(&StockPurchase::unit, "unit"),
        kfield::isTrue(&StockPurchase::late, "late"),  kfield::real(&StockPurchase::qty, "qty")};
    return kfield::read<StockPurchase>(record, kStockPurchaseFields);
}

StockZone zone(const kjson::Object &record)
{
    // "low" and "zero" are each read twice, once as a whole count and once as a double. A "low" of
    // 2.7 gives lowCount 2 and low 2.7.
    static constexpr auto kStockZoneFields =
        std::tuple{kfield::text(&StockZone::id, "id"),
                   kfield::text(&StockZone::name, "name"),
                   kfield::integer(&StockZone::moves, "moves"),
                   kfield::integer(&StockZone::lowCount, "low"),
                   kfield::integer(&StockZone::zeroCount, "zero"),
                   kfield::real(&StockZone::low, "low"),
                   kfield::real(&StockZone::zero, "zero")};
    return kfield::read<StockZone>(record, kStockZoneFields);
}

// Record is deduced from the reader passed in, so the list type follows the function. Payload
// order is kept, and an entry that is no map never reaches the reader: a map, a 5 and a map give
// two records.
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
    static constexpr auto kFilterFields =
        std::tuple{kfield::text(&StockFlowPage::filterZone, "zone"),
                   kfield::text(&StockFlowPage::filterType, "type")};
    static constexpr auto kStageFields =
        std::tuple{kfield::real(&StockFlowPage::analysis, "analysis"),
                   kfield::real(&StockFlowPage::buying, "buying"),
                   kfield::real(&StockFlowPage::transit, "transit"),
                   kfield::real(&StockFlowPage::partial, "partial")};
    // These are the page's own key figures; the same key names inside a "zones" record are that
    // zone's counts.
    static constexpr auto kKpiFields = std::tuple{kfield::real(&StockFlowPage::kpiLow, "low"),
                                                  kfield::real(&StockFlowPage::kpiZero, "zero")};
    StockFlowPage page;
    page.moves = r::listOf(payload, "moves", &r::move);
    page.alerts = r::listOf(payload, "alerts", &r::alert);
    page.orders = r::listOf(payload, "orders", &r::order);
    page.purchases = r::listOf(payload, "purchases", &r::purchase);
    page.zones = r::listOf(payload, "zones", &r::zone);
    // The three fills name disjoint members of page, so their order does not matter.
    kfield::fill(kjson::object(payload, "filter"), kFilterFields, page);
    kfield::fill(kjson::object(payload, "stages"), kStageFields, page);
    kfield::fill(kjson::object(payload, "kpis"), kKpiFields, page);
    // Read from the top level of the payload, not from "kpis".
    page.zeroHidden = kjson::integer(payload, "zero_hidden");
    return page;
}

} // namespace people_v2
