#include "screens/dadi_stock/model/dadi_stock_prefill.h"

#include "core/json_read.h"

DadiStockCreatePrefill DadiStockCreatePrefill::fromJson(const kjson::Object &prefill)
{
    DadiStockCreatePrefill out;
    out.empty = prefill.empty();
    const kjson::Object *family = kjson::obj(kjson::at(prefill, "jis_family"));
    const kjson::Object *size = kjson::obj(kjson::at(prefill, "jis_size"));
    if (family && size) {
        out.jis = true;
        out.jisFamily = JisFamily::fromJson(*family);
        out.jisSize = JisSize::fromJson(*size);
        out.jisData = JisSizesPage::fromJson(kjson::object(prefill, "jis_data"));
    }
    out.name = kjson::str(prefill, "name");
    out.quantity = kjson::number(prefill, "quantity");
    const char *const keys[] = {"dimension_thickness", "dimension_width", "dimension_height",
                                "dimension_length"};
    for (int i = 0; i < 4; ++i)
        out.dimensions[size_t(i)] = {kjson::number(prefill, keys[i]), kjson::str(prefill, keys[i])};
    out.stockType = kjson::str(prefill, "stock_type");
    out.unitType = kjson::str(prefill, "unit_type");
    return out;
}

DadiStockCreateAnswer DadiStockCreateAnswer::fromJson(const kjson::Object &answer)
{
    DadiStockCreateAnswer out;
    out.ok = kjson::isTrue(answer, "ok");
    if (const kjson::Object *item = kjson::obj(kjson::at(answer, "item")))
        out.item = *item;
    return out;
}
