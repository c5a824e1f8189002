#include "kits/tv_boards/model/stock_page.h"

#include "core/json_read.h"
#include "kits/tv_boards/model/board_numbers.h"
#include "kits/tv_boards/model/board_texts.h"

tvb::StockRow tvb::StockRow::fromJson(const kjson::Object &row)
{
    StockRow r;
    r.name = kjson::textOrJson(row, "name");
    r.photo = kjson::textOrJson(row, "photo");
    r.person = kjson::textOrJson(row, "person");
    r.unit = kjson::textOrJson(row, "unit");
    r.order = kjson::textOrJson(row, "order");
    r.at = kjson::textOrJson(row, "at");
    r.direction = kjson::textOrJson(row, "direction");
    r.eventId = kjson::textOrJson(row, "event_id");
    r.level = kjson::textOrJson(row, "level");
    r.state = kjson::textOrJson(row, "state");
    r.eta = kjson::textOrJson(row, "eta");
    r.due = kjson::textOrJson(row, "due");
    r.quantity = kjson::real(row, "quantity");
    r.after = kjson::real(row, "after");
    r.balance = kjson::real(row, "balance");
    r.minimum = kjson::real(row, "minimum");
    r.overdue = kjson::isTrue(row, "overdue");
    r.shortage = kjson::isTrue(row, "shortage");
    r.sameUnit = kjson::isTrue(row, "same_unit");
    return r;
}

namespace tvb_stock_page {

/// Every member of a map as the tolerant number.
QHash<QString, double> figures(const kjson::Object &map)
{
    QHash<QString, double> out;
    for (const auto &entry : map)
        out.insert(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())),
                   kjson::real(&entry.value()));
    return out;
}

QList<tvb::StockRow> rowsOf(const kjson::Object &block, std::string_view key)
{
    QList<tvb::StockRow> rows;
    for (const kjson::Object &row : kjson::objects(block, key))
        rows.append(tvb::StockRow::fromJson(row));
    return rows;
}

} // namespace tvb_stock_page

namespace tsp = tvb_stock_page;

tvb::StockPage tvb::StockPage::fromJson(const kjson::Object &map)
{
    StockPage page;
    page.logo = kjson::textOrJson(map, "logo");
    page.lang = kjson::textOrJson(map, "lang");
    page.pageMs = tvb::production::clampedPeriod(kjson::real(map, "page_ms"), 12000, 4000, 120000);
    const kjson::Object data = kjson::object(map, "data");
    page.copy = boardTexts(kjson::at(data, "copy"));
    page.kpi = tsp::figures(kjson::object(data, "kpi"));
    page.stages = tsp::figures(kjson::object(data, "stages"));
    page.at = kjson::textOrJson(data, "at");
    QList<StockRow> movements = tsp::rowsOf(data, "movements");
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
