#pragma once

#include "core/json.h"
#include "screens/stock/model/stock_labels.h"

#include <QList>
#include <QString>

#include <stdexcept>

/// A stock page answer whose list member is neither absent nor a list: the load that reads it
/// fails as a failed request would.
class KStockAnswerError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One item of the stock list. Texts read as they come (a number as its digits, another kind
/// as ""); `photo` is trimmed; `id` reads 0 when missing or not a whole number (a row without
/// an id opens nothing). `levelColor` is the server's CSS colour, as sent. Value type.
struct StockListItem {
    qint64 id = 0;
    QString photo;
    QString name;
    /// The distinct non-empty texts of `measurements`, `dimensions` and `model`, joined by " · ".
    QString sizes;
    /// The same with `code` after them (the narrow rows' second line).
    QString sizesAndCode;
    QString typeLabel;
    /// The non-empty texts of `category` and `subcategory`, joined by " · ".
    QString category;
    QString qty;
    QString min;
    /// The level's key ("low", "zero" …) and its label.
    QString level;
    QString levelLabel;
    QString levelColor;
    QString incoming;
    QString location;

    [[nodiscard]] static StockListItem fromJson(const kjson::Object &item);
};

/// One stock type chip: `count` as a whole number (0 when missing) decides whether it shows,
/// `countText` is the count as the server wrote it.
struct StockTypeEntry {
    QString key;
    QString label;
    QString icon;
    qint64 count = 0;
    QString countText;
};

/// One level filter: its `value`, label and CSS colour, and its count from the page's
/// `summary` (`total` for "all", else the summary member named by the value; 0 when missing).
struct StockFilter {
    QString value;
    QString label;
    QString color;
    qint64 count = 0;
};

/// The answer of one page of the stock list (`stock_page.php`) as the screen reads it.
/// `items` must be a list when present, else `fromJson` throws `KStockAnswerError` (a failed
/// load); its entries that are not maps are skipped. `types` and `filters` that are not lists,
/// and `summary`, `labels` and `create_target` that are not maps, read as empty. Numbers read
/// as whole numbers (0 when missing; `page` and `total_pages` 1 when missing); `web_url` and
/// the create target's `route` are trimmed. The create target's `args` is the route's own
/// argument map, passed on as sent (the one free-form block). Value type.
struct StockPage {
    QString title;
    QString subtitle;
    QString webUrl;
    QString stockType;
    bool scoped = false;
    bool canCreate = false;
    qint64 allTotal = 0;
    qint64 total = 0;
    qint64 movementsToday = 0;
    qint64 incomingParts = 0;
    qint64 page = 1;
    qint64 totalPages = 1;
    QString createRoute;
    kjson::Object createArgs;
    /// The create target's `args.url`.
    QString createUrl;
    QList<StockTypeEntry> types;
    QList<StockFilter> filters;
    StockLabels labels;
    QList<StockListItem> items;

    /// Whether a further page exists (`page` below `total_pages`).
    [[nodiscard]] bool hasMore() const { return page < totalPages; }

    [[nodiscard]] static StockPage fromJson(const kjson::Object &answer);
};
