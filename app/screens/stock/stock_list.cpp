#include "screens/stock/stock_list.h"

#include <QStringList>

kjson::Object KStockQuery::forPage(int page) const
{
    kjson::Object query;
    if (!type.isEmpty())
        query["stock_type"] = kjson::jstr(type);
    query["filter"] = kjson::jstr(filter);
    query["page"] = page;
    query["sort"] = kjson::jstr(sort);
    query["direction"] = kjson::jstr(direction);
    const QString q = search.trimmed();
    if (!q.isEmpty())
        query["q"] = kjson::jstr(q);
    return query;
}

QCoro::Task<KStockReload>
stockReloadLoadedPages(int loadedPages, std::function<QCoro::Task<kjson::Object>(int)> fetchPage)
{
    KStockReload result;
    for (int page = 1; page <= loadedPages; ++page) {
        QCoro::Task<kjson::Object> fetch = fetchPage(page);
        kjson::Object answer = co_await std::move(fetch);
        result.items += kjson::requireObjects<KStockAnswerError>(kjson::at(answer, "items"));
        const qint64 total = kjson::integer(kjson::at(answer, "total_pages"), 1);
        result.last = std::move(answer);
        if (page >= total)
            break;
    }
    co_return result;
}
