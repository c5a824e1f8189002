#include "screens/stock/model/stock_item_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <QStringList>

StockItemPage StockItemPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::isTrue(&StockItemPage::canAdjust, "can_adjust"),
                   kfield::isTrue(&StockItemPage::canEdit, "can_edit"),
                   kfield::isTrue(&StockItemPage::canPrint, "can_print"),
                   kfield::text(&StockItemPage::webUrl, "web_url")};
    StockItemPage page = kfield::read<StockItemPage>(answer, kFields);
    const kjson::Object item = kjson::object(answer, "item");
    StockItemDetail &detail = page.item;
    detail.name = kjson::str(item, "name");
    detail.photo = kjson::str(item, "photo");
    detail.type = kjson::str(item, "type");
    detail.typeLabel = kjson::str(item, "type_label");
    detail.levelLabel = kjson::str(item, "level_label");
    detail.levelColor = kjson::str(item, "level_color");
    detail.qty = kjson::str(item, "qty");
    detail.min = kjson::str(item, "min");
    detail.qrUrl = kjson::str(item, "qr_url");
    detail.location = kjson::dashed(item, "location");
    detail.code = kjson::dashed(item, "code");
    detail.model = kjson::dashed(item, "model");
    detail.dimensions = kjson::str(item, "dimensions");
    detail.partner = kjson::str(item, "partner");
    detail.unitCost = kjson::str(item, "unit_cost");
    detail.notes = kjson::str(item, "notes");
    detail.updated = kjson::dashed(item, "updated");
    page.labels = StockLabels::fromJson(kjson::at(answer, "labels"));
    for (const kjson::Object &move : kjson::objects(answer, "movements")) {
        QStringList parts;
        for (const char *key : {"notes", "who"}) {
            const QString part = kjson::str(move, key);
            if (!part.isEmpty())
                parts.append(part);
        }
        page.movements.append({kjson::str(move, "type") == u"in", kjson::str(move, "type_label"),
                               kjson::str(move, "qty"), parts.join(QStringLiteral(" · ")),
                               kjson::str(move, "at"), kjson::str(move, "balance")});
    }
    for (const kjson::Object &reason : kjson::objects(answer, "output_reasons"))
        page.outputReasons.append({kjson::str(reason, "value"), kjson::str(reason, "label")});
    return page;
}
