/*
 * Decides which items of an order and which received rows the list shows, and how taps change that
 * choice. visibleIndexes does the actual filtering and visibleItems turns its positions into
 * records, so the two cannot disagree. Searching is a plain case-sensitive `contains`, so `query`
 * must already have gone through receiptQuery when it is stored.
 */
#include "screens/field_pages/model/receipts_model.h"
#include "core/json_shape.h"

#include "screens/field_pages/model/field_values.h"
#include "screens/field_pages/model/receive_model.h"

namespace area::field_pages {

QString receiptQuery(const QString &text)
{
    return receiveHalf(text).trimmed().toLower();
}

bool ReceiptFilter::etaMatches(const QString &date, const ReceiptDates &dates) const
{
    const QString &today = dates.today;
    const auto within = [&](const QString &end) {
        // Both ends count as inside. Comparing texts works because the dates are zero-padded from
        // the year down; unpadded, "9" would sort after "10". The empty test keeps undated items
        // out even when `today` itself is empty.
        return !date.isEmpty() && date.compare(today) >= 0 && date.compare(end) <= 0;
    };
    if (eta == u"today")
        return date == today;
    if (eta == u"tomorrow")
        return date == dates.tomorrow;
    if (eta == u"week")
        return within(dates.week);
    if (eta == u"month")
        return within(dates.month);
    if (eta == u"none")
        return date.isEmpty();
    // "all" ends here, as does any key not named above, so an unknown filter hides nothing.
    return true;
}

QList<kjson::Object> ReceiptFilter::visibleItems(const kjson::Object &order,
                                                 const ReceiptDates &dates) const
{
    const QList<kjson::Object> items = kjson::shapeList(order, "items");
    QList<kjson::Object> kept;
    // Indexing `items` is valid because visibleIndexes counts just the maps, as shapeList does.
    for (const int index : visibleIndexes(order, dates))
        kept.append(items.at(index));
    return kept;
}

QList<int> ReceiptFilter::visibleIndexes(const kjson::Object &order,
                                         const ReceiptDates &dates) const
{
    const bool orderHit =
        !query.isEmpty() && kjson::str(kjson::at(order, "search")).contains(query);
    QList<int> kept;
    const kjson::Value *items = kjson::at(order, "items");
    if (!items || items->is_null())
        return kept;
    if (!items->is_array())
        throw KShapeError("not a list: items");
    int index = -1;
    for (const kjson::Value &entry : items->get_array()) {
        const kjson::Object *map = kjson::obj(&entry);
        if (!map)
            continue;
        // Counted before the filters, so a rejected item still uses up its position, while an
        // entry that is no map does not. For a map, the number 5 and another map, the second map
        // has position 1, which also fits ReceiptsPage::orderItems and orderLines.
        ++index;
        const kjson::Object &item = *map;
        const bool late = kjson::isTrue(kjson::at(item, "late"));
        // "waiting" has no test of its own: it lets late and punctual items through alike.
        if (scope == u"late" && !late)
            continue;
        if (scope == u"on_time" && late)
            continue;
        if (!etaMatches(kjson::str(kjson::at(item, "eta_raw")), dates))
            continue;
        if (onlyMine && !kjson::isTrue(kjson::at(item, "mine")))
            continue;
        if (!query.isEmpty() && !orderHit && !kjson::str(kjson::at(item, "search")).contains(query))
            continue;
        kept.append(index);
    }
    return kept;
}

bool ReceiptFilter::showsReceived(const ReceiptLine &row) const
{
    return query.isEmpty() || row.search.contains(query);
}

// Two figures can be lit together: scope "late" with date filter "today" selects both "late" and
// "today". "waiting" is lit only without a date filter.
bool ReceiptFilter::kpiOn(const QString &key) const
{
    if (key == u"waiting")
        return scope == u"waiting" && eta == u"all";
    if (key == u"late")
        return scope == u"late";
    if (key == u"today" || key == u"none")
        return eta == key && !received();
    return false;
}

void ReceiptFilter::kpiTap(const QString &key)
{
    if (key == u"waiting") {
        scope = QStringLiteral("waiting");
        eta = QStringLiteral("all");
    } else if (key == u"late") {
        // A second tap returns to "waiting". The date filter is left as it was, unlike a tap on
        // "waiting", which clears it.
        scope = scope == u"late" ? QStringLiteral("waiting") : QStringLiteral("late");
    } else if (key == u"today" || key == u"none") {
        scope = QStringLiteral("waiting");
        eta = eta == key ? QStringLiteral("all") : key;
    }
}

void ReceiptFilter::chooseEta(const QString &key)
{
    // In the received scope the earlier date filter is kept untouched and applies again once
    // another scope is chosen.
    if (!received())
        eta = key;
}

void ReceiptFilter::toggleMine()
{
    if (!received())
        onlyMine = !onlyMine;
}

} // namespace area::field_pages
