#include "screens/field_pages/model/asset_page.h"
#include "core/json_fields.h"
#include "core/json_shape.h"

#include "core/json_read.h"
#include "screens/field_pages/model/field_values.h"

namespace area::field_pages {

namespace {

AssetStatus assetStatusOf(const kjson::Object &parent)
{
    const kjson::Object status = kjson::object(parent, "status");
    return {kjson::str(status, "label"), kjson::str(status, "color")};
}

} // namespace

AssetPage AssetPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&AssetPage::mode, "mode"),
                   kfield::text(&AssetPage::title, "title"),
                   kfield::integer(&AssetPage::total, "total").hexText(),
                   kfield::text(&AssetPage::notFound, "not_found"),
                   kfield::text(&AssetPage::usageTotal, "usage_total"),
                   kfield::isTrue(&AssetPage::canEdit, "can_edit")};
    AssetPage page = kfield::read<AssetPage>(answer, kFields);
    for (const kjson::Object &row : kjson::shapeList(answer, "assets"))
        page.assets.append({kjson::integerOrHex(kjson::at(row, "id")), kjson::str(row, "name"),
                            kjson::str(row, "photo"), kjson::str(row, "code"),
                            kjson::str(row, "location"), kjson::str(row, "record_number"),
                            assetStatusOf(row)});
    for (const kjson::Object &photo : kjson::shapeList(answer, "photos"))
        page.photos.append(kjson::str(photo, "url"));
    for (const kjson::Object &entry : kjson::shapeList(answer, "usage")) {
        const QString started = kjson::str(entry, "started_at");
        page.usage.append({started.isEmpty() ? kjson::str(entry, "when") : started,
                           kjson::str(entry, "duration"), kjson::str(entry, "who"),
                           kjson::str(entry, "notes")});
    }

    const kjson::Object a = kjson::object(answer, "asset");
    AssetDetail &asset = page.asset;
    asset.id = kjson::integerOrHex(kjson::at(a, "id"));
    asset.name = kjson::str(a, "name");
    asset.recordNumber = kjson::str(a, "record_number");
    asset.code = kjson::str(a, "code");
    asset.maker = kjson::str(a, "maker");
    asset.model = kjson::str(a, "model");
    asset.category = kjson::str(a, "category");
    asset.quantity = kjson::str(a, "quantity");
    asset.location = kjson::str(a, "location");
    asset.notes = kjson::str(a, "notes");
    asset.mapZoneId = kjson::integerOrHex(kjson::at(a, "map_zone_id"));
    asset.status = assetStatusOf(a);
    return page;
}

} // namespace area::field_pages
