#pragma once

#include "core/json.h"
#include "screens/stock/model/stock_page.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

/// What the stock list asks the server for: the stock type (empty: every type), the filter,
/// the sort and its direction, and the search box's text. Value type; any thread.
struct KStockQuery {
    QString type;
    QString filter = QStringLiteral("all");
    QString sort = QStringLiteral("updated_at");
    QString direction = QStringLiteral("desc");
    QString search;

    /// The query of one page, in the server's order: "stock_type" (only when a type is set),
    /// "filter", "page", "sort", "direction", "q" (the trimmed search, only when not empty).
    [[nodiscard]] kjson::Object forPage(int page) const;
};

/// What reloading the loaded pages brought: the items of every page fetched, in order, and the
/// answer of the last page fetched (none when no page was fetched).
struct KStockReload {
    QList<kjson::Object> items;
    std::optional<kjson::Object> last;
};

/// Fetches pages 1, 2, … up to `loadedPages`, one after the other, stopping early after a
/// page whose `total_pages` (1 when absent) has been reached. A failed page fails the whole
/// reload (nothing partial is returned). `loadedPages` below 1 fetches nothing.
QCoro::Task<KStockReload>
stockReloadLoadedPages(int loadedPages, std::function<QCoro::Task<kjson::Object>(int)> fetchPage);
