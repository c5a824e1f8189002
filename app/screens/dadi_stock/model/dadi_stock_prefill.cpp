/*
 * Reads what the new-item dialog starts from and what its save answers. The plain fields are read
 * in every case, and the JIS members are added only for a complete pick.
 */
#include "screens/dadi_stock/model/dadi_stock_prefill.h"
#include "core/json_fields.h"

#include "core/json_read.h"

DadiStockCreatePrefill DadiStockCreatePrefill::fromJson(const kjson::Object &prefill)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&DadiStockCreatePrefill::name, "name"),
                   kfield::maybeReal(&DadiStockCreatePrefill::quantity, "quantity").numberOnly(),
                   kfield::text(&DadiStockCreatePrefill::stockType, "stock_type"),
                   kfield::text(&DadiStockCreatePrefill::unitType, "unit_type")};
    DadiStockCreatePrefill out = kfield::read<DadiStockCreatePrefill>(prefill, kFields);
    // Tells whether any member was sent at all, so an object with only unknown members still
    // counts as not empty.
    out.empty = prefill.empty();
    const kjson::Object *family = kjson::obj(kjson::at(prefill, "jis_family"));
    const kjson::Object *size = kjson::obj(kjson::at(prefill, "jis_size"));
    // A family without a size, or the reverse, leaves jis false and both at their defaults, and
    // jis_data is then not read.
    if (family && size) {
        out.jis = true;
        out.jisFamily = JisFamily::fromJson(*family);
        out.jisSize = JisSize::fromJson(*size);
        out.jisData = JisSizesPage::fromJson(kjson::object(prefill, "jis_data"));
    }
    const char *const keys[] = {"dimension_thickness", "dimension_width", "dimension_height",
                                "dimension_length"};
    // Index 0 to 3 is thickness, width, height, length, each kept as number and text.
    for (int i = 0; i < 4; ++i)
        out.dimensions[size_t(i)] = {kjson::number(prefill, keys[i]), kjson::str(prefill, keys[i])};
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
