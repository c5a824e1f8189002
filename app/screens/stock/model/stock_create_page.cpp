/*
 * Reads the create form's answer into one page object that the form can draw without touching the
 * JSON again. Field tables pair members with their JSON keys, and one option reader serves the
 * page's choice lists as well as those of the material block. The plain fields are read first,
 * which creates the page; the types, profiles and material block are then added to that same
 * object.
 */
#include "screens/stock/model/stock_create_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace stock_create_page {

// Takes the raw JSON value, not a checked list, so the field tables can name it as the rule for a
// key. Units and zones pass through the same four fields as subcategories.
QList<StockCreateOption> options(const kjson::Value *list)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&StockCreateOption::value, "value"),
                   kfield::text(&StockCreateOption::label, "label"),
                   kfield::text(&StockCreateOption::group, "group"),
                   kfield::text(&StockCreateOption::category, "category")};
    return kfield::readList<StockCreateOption>(list, kFields);
}

} // namespace stock_create_page

StockCreatePage StockCreatePage::fromJson(const kjson::Object &answer)
{
    using stock_create_page::options;
    static constexpr auto kFields =
        std::tuple{kfield::text(&StockCreatePage::title, "title"),
                   kfield::text(&StockCreatePage::subtitle, "subtitle"),
                   kfield::text(&StockCreatePage::webUrl, "web_url"),
                   kfield::isTrue(&StockCreatePage::canManageStatus, "can_manage_status"),
                   kfield::rule(&StockCreatePage::units, "units", options),
                   kfield::rule(&StockCreatePage::categories, "categories", options),
                   kfield::rule(&StockCreatePage::subcategories, "subcategories", options),
                   kfield::rule(&StockCreatePage::zones, "zones", options),
                   kfield::textList(&StockCreatePage::models, "models"),
                   kfield::texts(&StockCreatePage::labels, "labels"),
                   kfield::texts(&StockCreatePage::categoryZones, "category_zone_defaults")};
    static constexpr auto kTypeFields =
        std::tuple{kfield::text(&StockCreateType::value, "value"),
                   kfield::text(&StockCreateType::label, "label"),
                   kfield::text(&StockCreateType::unitType, "unit_type"),
                   kfield::text(&StockCreateType::profile, "profile")};
    // The material block has its own `title`, `subtitle`, `web_url` and `units`, the same keys as
    // the page's. A separate table, read from the nested map, keeps the two sets apart.
    static constexpr auto kMaterialFields =
        std::tuple{kfield::text(&StockCreateMaterial::title, "title"),
                   kfield::text(&StockCreateMaterial::subtitle, "subtitle"),
                   kfield::text(&StockCreateMaterial::webUrl, "web_url"),
                   kfield::text(&StockCreateMaterial::defaultUnit, "default_unit"),
                   kfield::text(&StockCreateMaterial::defaultLocation, "default_location"),
                   kfield::text(&StockCreateMaterial::namePlaceholder, "name_placeholder"),
                   kfield::text(&StockCreateMaterial::specPlaceholder, "spec_placeholder"),
                   kfield::text(&StockCreateMaterial::specLabel, "spec_label"),
                   kfield::text(&StockCreateMaterial::photoHelp, "photo_help"),
                   kfield::text(&StockCreateMaterial::locationLabel, "location_label"),
                   kfield::text(&StockCreateMaterial::notesPlaceholder, "notes_placeholder"),
                   kfield::rule(&StockCreateMaterial::units, "units", options),
                   kfield::rule(&StockCreateMaterial::locations, "locations", options)};
    // Has to come before the steps below, because it returns a new page and would discard what
    // they had stored.
    StockCreatePage page = kfield::read<StockCreatePage>(answer, kFields);
    page.types = kfield::readList<StockCreateType>(kjson::at(answer, "types"), kTypeFields);
    // A profile is found by the key that a type carries in its `profile` text, so the keys are
    // kept exactly as sent. An entry that is not a map keeps its key with an empty record.
    if (const kjson::Object *profiles = kjson::obj(kjson::at(answer, "profiles"))) {
        for (const auto &entry : *profiles)
            page.profiles.insert(kjson::qstr(entry.key()), kjson::object(&entry.value()));
    }
    // Fills the material already inside the page. When `field_material` is no map, the table is
    // applied to an empty record and the load goes on.
    kfield::fill(kjson::object(kjson::at(answer, "field_material")), kMaterialFields,
                 page.material);
    return page;
}
