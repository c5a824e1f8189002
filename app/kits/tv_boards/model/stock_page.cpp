/*
 * Turns the stock board's JSON map into a StockPage value in one pass. The page's fromJson reads
 * the logo, language and paging period from the top of the map, then works through the nested
 * block `data` with two helpers: figures for maps of numbers and rowsOf for lists of rows. Rows go
 * through the field table of StockRow::fromJson. The movements are split last of all reading steps
 * that need care: the first row becomes the spotlight and the rest become the list. The functions
 * keep no state between calls.
 */
#include "kits/tv_boards/model/stock_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "kits/tv_boards/model/board_numbers.h"
#include "kits/tv_boards/model/board_texts.h"

tvb::StockRow tvb::StockRow::fromJson(const kjson::Object &row)
{
    // Each entry ties a member to its JSON key, and the reader's name sets the conversion: text,
    // number or strict true. A new member stays at its default until it gets an entry here.
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&tvb::StockRow::name, "name"),
                   kfield::anyText(&tvb::StockRow::photo, "photo"),
                   kfield::anyText(&tvb::StockRow::person, "person"),
                   kfield::anyText(&tvb::StockRow::unit, "unit"),
                   kfield::anyText(&tvb::StockRow::order, "order"),
                   kfield::anyText(&tvb::StockRow::at, "at"),
                   kfield::anyText(&tvb::StockRow::direction, "direction"),
                   kfield::anyText(&tvb::StockRow::eventId, "event_id"),
                   kfield::anyText(&tvb::StockRow::level, "level"),
                   kfield::anyText(&tvb::StockRow::state, "state"),
                   kfield::anyText(&tvb::StockRow::eta, "eta"),
                   kfield::anyText(&tvb::StockRow::due, "due"),
                   kfield::real(&tvb::StockRow::quantity, "quantity"),
                   kfield::real(&tvb::StockRow::after, "after"),
                   kfield::real(&tvb::StockRow::balance, "balance"),
                   kfield::real(&tvb::StockRow::minimum, "minimum"),
                   kfield::isTrue(&tvb::StockRow::overdue, "overdue"),
                   kfield::isTrue(&tvb::StockRow::shortage, "shortage"),
                   kfield::isTrue(&tvb::StockRow::sameUnit, "same_unit")};
    return kfield::read<tvb::StockRow>(row, kFields);
}

namespace tvb_stock_page {

/// Every member of a map as the tolerant number.
QHash<QString, double> figures(const kjson::Object &map)
{
    QHash<QString, double> out;
    // The key is a view that need not end in a null, so its length is passed along with its data.
    for (const auto &entry : map)
        out.insert(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())),
                   kjson::real(&entry.value()));
    return out;
}

/// The object entries of the list `key`, each read where it lies in the map (no copy of it).
QList<tvb::StockRow> rowsOf(const kjson::Object &block, std::string_view key)
{
    QList<tvb::StockRow> rows;
    const kjson::Array *list = kjson::arr(kjson::at(block, key));
    // A missing key and a value that is no list both end here with no rows.
    if (!list)
        return rows;
    // The list's size is an upper bound, as entries that are no maps are skipped below.
    rows.reserve(qsizetype(list->size()));
    for (const kjson::Value &entry : *list) {
        if (const kjson::Object *row = entry.if_object())
            rows.append(tvb::StockRow::fromJson(*row));
    }
    return rows;
}

} // namespace tvb_stock_page

namespace tsp = tvb_stock_page;

tvb::StockPage tvb::StockPage::fromJson(const kjson::Object &map)
{
    StockPage page;
    page.logo = kjson::textOrJson(map, "logo");
    page.lang = kjson::textOrJson(map, "lang");
    // A period of 2500 becomes 4000, and 0 becomes 12000.
    page.pageMs = tvb::production::clampedPeriod(kjson::real(map, "page_ms"), 12000, 4000, 120000);
    // The rows are read in place: the map is not copied for them.
    static const kjson::Object kNoData;
    // `data` refers into the map or to the static empty object, so both outlive the reads below.
    const kjson::Object *dataAt = kjson::obj(kjson::at(map, "data"));
    const kjson::Object &data = dataAt ? *dataAt : kNoData;
    page.copy = boardTexts(kjson::at(data, "copy"));
    page.kpi = tsp::figures(kjson::object(data, "kpi"));
    page.stages = tsp::figures(kjson::object(data, "stages"));
    page.at = kjson::textOrJson(data, "at");
    QList<StockRow> movements = tsp::rowsOf(data, "movements");
    // With rows A, B and C, `latest` is A and the list keeps B and C. With A alone, `latest` is A
    // and the list is empty; without rows `latest` stays unset. The copy has to be taken before A
    // is removed.
    if (!movements.isEmpty())
        page.latest = movements.first();
    if (movements.size() >= 2)
        movements.removeFirst();
    else
        movements.clear();
    page.lists[Movements] = std::move(movements);
    page.lists[Alerts] = tsp::rowsOf(data, "alerts");
    page.lists[Purchases] = tsp::rowsOf(data, "purchases");
    page.lists[Orders] = tsp::rowsOf(data, "orders");
    return page;
}
