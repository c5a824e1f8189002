/*
 * Turns the decoded JSON answer into an AssetPage value. Constant tables pair struct members with
 * JSON keys, and kfield::read applies one table to one map. The page's flat fields are read first,
 * then the three lists entry by entry, and the nested asset last. Nothing here branches on the
 * mode, so list and detail parts are both read for every answer.
 */
#include "screens/field_pages/model/asset_page.h"
#include "core/json_fields.h"
#include "core/json_shape.h"

#include "core/json_read.h"
#include "screens/field_pages/model/field_values.h"

namespace area::field_pages {

namespace {

/// A status pill from a map member: its label and colour texts; anything else reads as none.
AssetStatus assetStatusOf(const kjson::Value *value)
{
    // Both members are strings filled by position, so label must stay before color: a swap would
    // still compile. A status of {"label": "Free", "color": "green"} gives {Free, green}.
    const kjson::Object status = kjson::object(value);
    return {kjson::str(status, "label"), kjson::str(status, "color")};
}

} // namespace

AssetPage AssetPage::fromJson(const kjson::Object &answer)
{
    // Holds only the flat members; the lists and the nested asset are filled further down. A
    // member added to the struct keeps its default until it gets a row here.
    static constexpr auto kFields =
        std::tuple{kfield::text(&AssetPage::mode, "mode"),
                   kfield::text(&AssetPage::title, "title"),
                   kfield::integer(&AssetPage::total, "total").hexText(),
                   kfield::text(&AssetPage::notFound, "not_found"),
                   kfield::text(&AssetPage::usageTotal, "usage_total"),
                   kfield::isTrue(&AssetPage::canEdit, "can_edit")};
    static constexpr auto kRowFields =
        std::tuple{kfield::integer(&AssetRow::id, "id").hexText(),
                   kfield::text(&AssetRow::name, "name"),
                   kfield::text(&AssetRow::photo, "photo"),
                   kfield::text(&AssetRow::code, "code"),
                   kfield::text(&AssetRow::location, "location"),
                   kfield::text(&AssetRow::recordNumber, "record_number"),
                   kfield::rule(&AssetRow::status, "status", assetStatusOf)};
    static constexpr auto kDetailFields =
        std::tuple{kfield::integer(&AssetDetail::id, "id").hexText(),
                   kfield::text(&AssetDetail::name, "name"),
                   kfield::text(&AssetDetail::recordNumber, "record_number"),
                   kfield::text(&AssetDetail::code, "code"),
                   kfield::text(&AssetDetail::maker, "maker"),
                   kfield::text(&AssetDetail::model, "model"),
                   kfield::text(&AssetDetail::category, "category"),
                   kfield::text(&AssetDetail::quantity, "quantity"),
                   kfield::text(&AssetDetail::location, "location"),
                   kfield::text(&AssetDetail::notes, "notes"),
                   kfield::integer(&AssetDetail::mapZoneId, "map_zone_id").hexText(),
                   kfield::rule(&AssetDetail::status, "status", assetStatusOf)};
    AssetPage page = kfield::read<AssetPage>(answer, kFields);
    for (const kjson::Object &row : kjson::shapeList(answer, "assets"))
        page.assets.append(kfield::read<AssetRow>(row, kRowFields));
    // Only the address is kept of each photo map. A map without a url still appends an empty
    // string.
    for (const kjson::Object &photo : kjson::shapeList(answer, "photos"))
        page.photos.append(kjson::str(photo, "url"));
    for (const kjson::Object &entry : kjson::shapeList(answer, "usage")) {
        const QString started = kjson::str(entry, "started_at");
        // Filled by position into four strings, so the order must follow AssetUse. With started_at
        // "" and when "Monday", the entry shows "Monday"; with both present, started_at wins.
        page.usage.append({started.isEmpty() ? kjson::str(entry, "when") : started,
                           kjson::str(entry, "duration"), kjson::str(entry, "who"),
                           kjson::str(entry, "notes")});
    }

    page.asset = kfield::read<AssetDetail>(kjson::object(answer, "asset"), kDetailFields);
    return page;
}

} // namespace area::field_pages
