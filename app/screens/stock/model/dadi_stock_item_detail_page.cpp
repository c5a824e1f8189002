#include "screens/stock/model/dadi_stock_item_detail_page.h"

#include "core/json_read.h"

DadiStockItemDetailPage DadiStockItemDetailPage::fromJson(const kjson::Object &answer)
{
    DadiStockItemDetailPage page;
    if (const kjson::Object *item = kjson::obj(kjson::at(answer, "item")))
        page.item = *item;
    page.texts = kjson::textMap(kjson::at(answer, "texts"));
    const kjson::Value *manage = kjson::at(answer, "can_manage");
    page.refusesMoves = manage && manage->is_bool() && !manage->get_bool();
    for (const kjson::Object &place : kjson::objects(answer, "places")) {
        page.places.append({kjson::str(place, "photo_url"), kjson::undashed(place, "location"),
                            kjson::str(place, "name"), kjson::str(place, "stock_label"),
                            kjson::str(place, "stock_level")});
    }
    for (const kjson::Object &supplier : kjson::objects(answer, "suppliers")) {
        page.suppliers.append({kjson::str(supplier, "name"), kjson::real(supplier, "purchases", 0),
                               kjson::str(supplier, "last")});
    }
    QList<kjson::Object> rows = kjson::objects(answer, "movements");
    if (rows.isEmpty())
        rows = kjson::objects(answer, "history");
    for (const kjson::Object &movement : rows) {
        page.movements.append({kjson::str(movement, "type") == QLatin1String("out"),
                               kjson::str(movement, "qty"), kjson::str(movement, "before"),
                               kjson::str(movement, "after"), kjson::str(movement, "who"),
                               kjson::str(movement, "notes"), kjson::str(movement, "when"),
                               kjson::str(movement, "source")});
    }
    return page;
}
