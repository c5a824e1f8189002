#include "screens/dadi_stock/model/dadi_stock_catalog_suggestions.h"

#include "core/json_read.h"

DadiStockCatalogChoice DadiStockCatalogChoice::fromJson(const kjson::Object &entry)
{
    DadiStockCatalogChoice out;
    out.id = kjson::integer(entry, "id");
    out.idText = kjson::str(entry, "id");
    out.specName = kjson::str(entry, "spec_name");
    out.symbol = kjson::str(entry, "symbol");
    out.label = kjson::str(entry, "label");
    out.material = kjson::str(entry, "material");
    out.stockType = kjson::str(entry, "stock_type");
    out.unitType = kjson::str(entry, "unit_type");
    const char *const keys[] = {"thickness_mm", "width_mm", "height_mm", "standard_length_mm"};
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
    for (const kjson::Object &type : kjson::objects(answer, "types"))
        page.types.append(DadiStockCatalogChoice::fromJson(type));
    for (const kjson::Object &row : kjson::objects(answer, "rows"))
        page.rows.append(DadiStockCatalogChoice::fromJson(row));
    if (kjson::at(answer, "total"))
        page.total = kjson::integer(answer, "total");
    return page;
}
