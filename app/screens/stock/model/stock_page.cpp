/*
 * Reads one page of the stock list, with its rows, type chips and level filters, from the server's
 * answer. Tables handle members that are copied straight across, and the code after them derives
 * the rest. The order of the steps matters: the summary is filled before the filters, which take
 * the total from it, and the create target before the address taken from its arguments. Only a
 * malformed `items` list is made to fail the load here.
 */
#include "screens/stock/model/stock_page.h"
#include "core/json_fields.h"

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
        // Texts are compared after trimming, so measurements "10x20", dimensions "10x20 " and
        // model "A4" give "10x20 · A4" when `distinct` is set. The comparison is case-sensitive.
        if (!text.isEmpty() && !(distinct && parts.contains(text)))
            parts.append(text);
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace

StockListItem StockListItem::fromJson(const kjson::Object &item)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&StockListItem::id, "id"),
                   kfield::text(&StockListItem::name, "name"),
                   kfield::text(&StockListItem::typeLabel, "type_label"),
                   kfield::text(&StockListItem::qty, "qty"),
                   kfield::text(&StockListItem::min, "min"),
                   kfield::text(&StockListItem::level, "level"),
                   kfield::text(&StockListItem::levelLabel, "level_label"),
                   kfield::text(&StockListItem::levelColor, "level_color"),
                   kfield::text(&StockListItem::incoming, "incoming"),
                   kfield::text(&StockListItem::location, "location"),
                   kfield::trimmed(&StockListItem::photo, "photo")};
    StockListItem out = kfield::read<StockListItem>(item, kFields);
    // The table does not cover the joined texts, so they are added once the plain members are
    // read. A code equal to the model is dropped from `sizesAndCode` as a repeat.
    out.sizes = joined(item, {"measurements", "dimensions", "model"}, true);
    out.sizesAndCode = joined(item, {"measurements", "dimensions", "model", "code"}, true);
    // Repeats are kept here: category "Steel" with subcategory "Steel" reads "Steel · Steel".
    out.category = joined(item, {"category", "subcategory"}, false);
    return out;
}

StockPage StockPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&StockPage::title, "title"),
                   kfield::text(&StockPage::subtitle, "subtitle"),
                   kfield::text(&StockPage::stockType, "stock_type"),
                   kfield::isTrue(&StockPage::scoped, "scoped"),
                   kfield::isTrue(&StockPage::canCreate, "can_create"),
                   kfield::integer(&StockPage::allTotal, "all_total"),
                   kfield::integer(&StockPage::page, "page").orElse(1),
                   kfield::integer(&StockPage::totalPages, "total_pages").orElse(1),
                   kfield::trimmed(&StockPage::webUrl, "web_url"),
                   kfield::rule(&StockPage::labels, "labels", StockLabels::fromJson)};
    static constexpr auto kSummaryFields =
        std::tuple{kfield::integer(&StockPage::total, "total"),
                   kfield::integer(&StockPage::movementsToday, "movements_today"),
                   kfield::integer(&StockPage::incomingParts, "incoming_parts")};
    static constexpr auto kTargetFields =
        std::tuple{kfield::trimmed(&StockPage::createRoute, "route"),
                   kfield::map(&StockPage::createArgs, "args")};
    // `count` is read twice, once as a number to test and once as the text to show.
    static constexpr auto kTypeFields = std::tuple{
        kfield::text(&StockTypeEntry::key, "key"), kfield::text(&StockTypeEntry::label, "label"),
        kfield::text(&StockTypeEntry::icon, "icon"),
        kfield::integer(&StockTypeEntry::count, "count"),
        kfield::text(&StockTypeEntry::countText, "count")};
    StockPage page = kfield::read<StockPage>(answer, kFields);
    // Unlike `types` and `filters`, a malformed `items` throws, so a broken answer is not mistaken
    // for an empty stock.
    for (const kjson::Object &item :
         kjson::requireObjects<KStockAnswerError>(kjson::at(answer, "items")))
        page.items.append(StockListItem::fromJson(item));
    // Kept in a local because it is used twice: for the fixed totals and, below, for the filter
    // counts looked up by name.
    const kjson::Object summary = kjson::object(answer, "summary");
    kfield::fill(summary, kSummaryFields, page);
    kfield::fill(kjson::object(answer, "create_target"), kTargetFields, page);
    // Needs `createArgs`, which the fill just above has set.
    page.createUrl = kjson::str(page.createArgs, "url");
    page.types = kfield::readList<StockTypeEntry>(kjson::at(answer, "types"), kTypeFields);
    for (const kjson::Object &entry : kjson::objects(answer, "filters")) {
        const QString value = kjson::str(entry, "value");
        // With a summary of total 120 and low 4, the filter "all" gets 120 and "low" gets 4. A
        // value the summary does not name gets 0, and the filter is still listed.
        const qint64 count =
            value == u"all" ? page.total : kjson::integer(summary, value.toStdString());
        page.filters.append({value, kjson::str(entry, "label"), kjson::str(entry, "color"), count});
    }
    return page;
}
