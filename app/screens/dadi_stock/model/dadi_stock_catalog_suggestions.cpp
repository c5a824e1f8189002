/*
 * Reads the material catalog's answers into values that hold no JSON. An answer's types and rows
 * share one entry type, so a type simply has no sizes to fill. Optional members keep "not sent"
 * apart from an empty or zero value.
 */
#include "screens/dadi_stock/model/dadi_stock_catalog_suggestions.h"
#include "core/json_fields.h"

#include "core/json_read.h"

DadiStockCatalogChoice DadiStockCatalogChoice::fromJson(const kjson::Object &entry)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&DadiStockCatalogChoice::id, "id"),
                   kfield::text(&DadiStockCatalogChoice::idText, "id"),
                   kfield::text(&DadiStockCatalogChoice::specName, "spec_name"),
                   kfield::text(&DadiStockCatalogChoice::symbol, "symbol"),
                   kfield::text(&DadiStockCatalogChoice::label, "label"),
                   kfield::text(&DadiStockCatalogChoice::material, "material"),
                   kfield::text(&DadiStockCatalogChoice::stockType, "stock_type"),
                   kfield::text(&DadiStockCatalogChoice::unitType, "unit_type")};
    DadiStockCatalogChoice out = kfield::read<DadiStockCatalogChoice>(entry, kFields);
    const char *const keys[] = {"thickness_mm", "width_mm", "height_mm", "standard_length_mm"};
    // The order of the keys fixes what each index of measures means: 0 thickness, 1 width, 2
    // height, 3 standard length. A JSON 12 sets number to 12, while the text "12" leaves number
    // empty and is kept in text only.
    for (int i = 0; i < 4; ++i) {
        const kjson::Value *value = kjson::at(entry, keys[i]);
        out.measures[i] = {kjson::number(value), kjson::str(value)};
    }
    return out;
}

DadiStockCatalogSuggestions DadiStockCatalogSuggestions::fromJson(const kjson::Object &answer)
{
    DadiStockCatalogSuggestions page;
    page.ok = kjson::isTrue(answer, "ok");
    if (const kjson::Value *ui = kjson::at(answer, "ui"); kjson::obj(ui))
        page.ui = kjson::textMap(ui);
    page.types.append(kfield::listOf<DadiStockCatalogChoice>(kjson::at(answer, "types")));
    page.rows.append(kfield::listOf<DadiStockCatalogChoice>(kjson::at(answer, "rows")));
    // An absent total stays empty, so it can be told from a sent 0.
    if (kjson::at(answer, "total"))
        page.total = kjson::integer(answer, "total");
    return page;
}
