#include "screens/stock/model/stock_page.h"

#include <QStringList>

namespace {

/// The non-empty trimmed texts of `keys` in `item`, in that order, joined by " · "; `distinct`
/// drops repeats.
QString joined(const kjson::Object &item, std::initializer_list<std::string_view> keys,
               bool distinct)
{
    QStringList parts;
    for (std::string_view key : keys) {
        const QString text = kjson::str(item, key).trimmed();
        if (!text.isEmpty() && !(distinct && parts.contains(text)))
            parts.append(text);
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace

StockListItem StockListItem::fromJson(const kjson::Object &item)
{
    StockListItem out;
    out.id = kjson::integer(item, "id");
    out.photo = kjson::str(item, "photo").trimmed();
    out.name = kjson::str(item, "name");
    out.sizes = joined(item, {"measurements", "dimensions", "model"}, true);
    out.sizesAndCode = joined(item, {"measurements", "dimensions", "model", "code"}, true);
    out.typeLabel = kjson::str(item, "type_label");
    out.category = joined(item, {"category", "subcategory"}, false);
    out.qty = kjson::str(item, "qty");
    out.min = kjson::str(item, "min");
    out.level = kjson::str(item, "level");
    out.levelLabel = kjson::str(item, "level_label");
    out.levelColor = kjson::str(item, "level_color");
    out.incoming = kjson::str(item, "incoming");
    out.location = kjson::str(item, "location");
    return out;
}

StockPage StockPage::fromJson(const kjson::Object &answer)
{
    StockPage page;
    for (const kjson::Object &item :
         kjson::requireObjects<KStockAnswerError>(kjson::at(answer, "items")))
        page.items.append(StockListItem::fromJson(item));
    page.title = kjson::str(answer, "title");
    page.subtitle = kjson::str(answer, "subtitle");
    page.webUrl = kjson::str(answer, "web_url").trimmed();
    page.stockType = kjson::str(answer, "stock_type");
    page.scoped = kjson::isTrue(kjson::at(answer, "scoped"));
    page.canCreate = kjson::isTrue(kjson::at(answer, "can_create"));
    page.allTotal = kjson::integer(answer, "all_total");
    page.page = kjson::integer(answer, "page", 1);
    page.totalPages = kjson::integer(answer, "total_pages", 1);
    const kjson::Object summary = kjson::object(answer, "summary");
    page.total = kjson::integer(summary, "total");
    page.movementsToday = kjson::integer(summary, "movements_today");
    page.incomingParts = kjson::integer(summary, "incoming_parts");
    const kjson::Object target = kjson::object(answer, "create_target");
    page.createRoute = kjson::str(target, "route").trimmed();
    page.createArgs = kjson::object(target, "args");
    page.createUrl = kjson::str(page.createArgs, "url");
    for (const kjson::Object &entry : kjson::objects(answer, "types"))
        page.types.append({kjson::str(entry, "key"), kjson::str(entry, "label"),
                           kjson::str(entry, "icon"), kjson::integer(entry, "count"),
                           kjson::str(entry, "count")});
    for (const kjson::Object &entry : kjson::objects(answer, "filters")) {
        const QString value = kjson::str(entry, "value");
        const qint64 count =
            value == u"all" ? page.total : kjson::integer(summary, value.toStdString());
        page.filters.append({value, kjson::str(entry, "label"), kjson::str(entry, "color"), count});
    }
    page.labels = StockLabels::fromJson(kjson::at(answer, "labels"));
    return page;
}
