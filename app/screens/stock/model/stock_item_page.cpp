/*
 * Turns the detail answer of one stock item into a `StockItemPage`. Constant tables pair struct
 * members with JSON keys: the page's own table is read first and creates the page, then the nested
 * item map is filled into it. Movements are built by hand, because their direction flag and their
 * joined note are derived rather than copied. The output reasons go through a table again.
 */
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
                   kfield::text(&StockItemPage::webUrl, "web_url"),
                   kfield::rule(&StockItemPage::labels, "labels", StockLabels::fromJson)};
    static constexpr auto kItemFields =
        std::tuple{kfield::text(&StockItemDetail::name, "name"),
                   kfield::text(&StockItemDetail::photo, "photo"),
                   kfield::text(&StockItemDetail::type, "type"),
                   kfield::text(&StockItemDetail::typeLabel, "type_label"),
                   kfield::text(&StockItemDetail::levelLabel, "level_label"),
                   kfield::text(&StockItemDetail::levelColor, "level_color"),
                   kfield::text(&StockItemDetail::qty, "qty"),
                   kfield::text(&StockItemDetail::min, "min"),
                   kfield::text(&StockItemDetail::qrUrl, "qr_url"),
                   kfield::dashed(&StockItemDetail::location, "location"),
                   kfield::dashed(&StockItemDetail::code, "code"),
                   kfield::dashed(&StockItemDetail::model, "model"),
                   kfield::text(&StockItemDetail::dimensions, "dimensions"),
                   kfield::text(&StockItemDetail::partner, "partner"),
                   kfield::text(&StockItemDetail::unitCost, "unit_cost"),
                   kfield::text(&StockItemDetail::notes, "notes"),
                   kfield::dashed(&StockItemDetail::updated, "updated")};
    static constexpr auto kReasonFields =
        std::tuple{kfield::text(&StockMoveReason::value, "value"),
                   kfield::text(&StockMoveReason::label, "label")};
    StockItemPage page = kfield::read<StockItemPage>(answer, kFields);
    // An `item` that is not a map still runs through the table as an empty one, so the dashed
    // members come out as "—" rather than blank.
    kfield::fill(kjson::object(answer, "item"), kItemFields, page.item);
    for (const kjson::Object &move : kjson::objects(answer, "movements")) {
        QStringList parts;
        // Notes come first. Empty parts are dropped before the join, so notes "Recount" without a
        // `who` give "Recount" with no trailing separator.
        for (const char *key : {"notes", "who"}) {
            const QString part = kjson::str(move, key);
            if (!part.isEmpty())
                parts.append(part);
        }
        // The values are matched by position, so they must keep the declared order of
        // `StockItemMove`; five of the six are texts, and the compiler would not notice two of
        // them swapped. The comparison is exact: "IN" counts as out.
        page.movements.append({kjson::str(move, "type") == u"in", kjson::str(move, "type_label"),
                               kjson::str(move, "qty"), parts.join(QStringLiteral(" · ")),
                               kjson::str(move, "at"), kjson::str(move, "balance")});
    }
    page.outputReasons =
        kfield::readList<StockMoveReason>(kjson::at(answer, "output_reasons"), kReasonFields);
    return page;
}
