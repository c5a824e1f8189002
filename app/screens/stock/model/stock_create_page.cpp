#include "screens/stock/model/stock_create_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace stock_create_page {

QList<StockCreateOption> options(const kjson::Object &holder, std::string_view key)
{
    QList<StockCreateOption> out;
    for (const kjson::Object &row : kjson::objects(kjson::at(holder, key)))
        out.append({kjson::str(row, "value"), kjson::str(row, "label"), kjson::str(row, "group"),
                    kjson::str(row, "category")});
    return out;
}

} // namespace stock_create_page

StockCreatePage StockCreatePage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&StockCreatePage::title, "title"),
                   kfield::text(&StockCreatePage::subtitle, "subtitle"),
                   kfield::text(&StockCreatePage::webUrl, "web_url"),
                   kfield::isTrue(&StockCreatePage::canManageStatus, "can_manage_status")};
    StockCreatePage page = kfield::read<StockCreatePage>(answer, kFields);
    for (const kjson::Object &row : kjson::objects(kjson::at(answer, "types")))
        page.types.append({kjson::str(row, "value"), kjson::str(row, "label"),
                           kjson::str(row, "unit_type"), kjson::str(row, "profile")});
    page.units = stock_create_page::options(answer, "units");
    page.categories = stock_create_page::options(answer, "categories");
    page.subcategories = stock_create_page::options(answer, "subcategories");
    page.zones = stock_create_page::options(answer, "zones");
    if (const kjson::Object *profiles = kjson::obj(kjson::at(answer, "profiles"))) {
        for (const auto &entry : *profiles)
            page.profiles.insert(kjson::qstr(entry.key()), kjson::object(&entry.value()));
    }
    if (const kjson::Array *models = kjson::arr(kjson::at(answer, "models"))) {
        for (const kjson::Value &model : *models)
            page.models.append(kjson::str(&model));
    }
    page.labels = kjson::textMap(kjson::at(answer, "labels"));
    page.categoryZones = kjson::textMap(kjson::at(answer, "category_zone_defaults"));
    const kjson::Object material = kjson::object(kjson::at(answer, "field_material"));
    StockCreateMaterial &m = page.material;
    m.title = kjson::str(material, "title");
    m.subtitle = kjson::str(material, "subtitle");
    m.webUrl = kjson::str(material, "web_url");
    m.defaultUnit = kjson::str(material, "default_unit");
    m.defaultLocation = kjson::str(material, "default_location");
    m.namePlaceholder = kjson::str(material, "name_placeholder");
    m.specPlaceholder = kjson::str(material, "spec_placeholder");
    m.specLabel = kjson::str(material, "spec_label");
    m.photoHelp = kjson::str(material, "photo_help");
    m.locationLabel = kjson::str(material, "location_label");
    m.notesPlaceholder = kjson::str(material, "notes_placeholder");
    m.units = stock_create_page::options(material, "units");
    m.locations = stock_create_page::options(material, "locations");
    return page;
}
