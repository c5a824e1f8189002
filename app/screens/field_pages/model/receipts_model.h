#pragma once

#include "core/json.h"
#include "screens/field_pages/model/receipts_page.h"

#include <QList>
#include <QString>

// The goods receiving page's list filter: the scope, the expected-date filter, "only mine" and
// the search text, and what they keep of a page answer. Pure; value types.

namespace area::field_pages {

/// The search text as the list compares it: full-width forms folded, trimmed, lower case.
[[nodiscard]] QString receiptQuery(const QString &text);

/// The filters of the goods receiving list. The key figures and chips change them; the list
/// keeps what passes.
struct ReceiptFilter {
    /// "waiting", "on_time", "late" or "received".
    QString scope = QStringLiteral("waiting");
    /// "all", "today", "tomorrow", "week", "month" or "none".
    QString eta = QStringLiteral("all");
    bool onlyMine = false;
    /// The normalised search text (`receiptQuery`).
    QString query;

    [[nodiscard]] bool received() const { return scope == u"received"; }

    /// Whether an expected date (YYYY-MM-DD, empty for none) passes the date filter, given the
    /// answer's `dates` (today, tomorrow, the ends of this week and this month). Dates compare
    /// as texts.
    [[nodiscard]] bool etaMatches(const QString &date, const ReceiptDates &dates) const;
    /// The items of `order` that pass every filter, in their order. A search that matches the
    /// order's own `search` keeps all its items that pass the other filters.
    [[nodiscard]] QList<kjson::Object> visibleItems(const kjson::Object &order,
                                                    const ReceiptDates &dates) const;
    /// The positions, among the maps of the order's `items` (other entries not counted), of
    /// the items `visibleItems` keeps, in their order.
    [[nodiscard]] QList<int> visibleIndexes(const kjson::Object &order,
                                            const ReceiptDates &dates) const;
    /// Whether a received row passes the search (its `search` text holds the query).
    [[nodiscard]] bool showsReceived(const ReceiptLine &row) const;

    /// Whether the key figure `key` ("waiting", "late", "today", "none") shows as selected.
    [[nodiscard]] bool kpiOn(const QString &key) const;
    /// A tap on the key figure `key`; any other key changes nothing.
    void kpiTap(const QString &key);
    /// A scope chip: the scope, other filters kept.
    void chooseScope(const QString &key) { scope = key; }
    /// A date chip; nothing in the received scope.
    void chooseEta(const QString &key);
    /// The "only mine" chip; nothing in the received scope.
    void toggleMine();
};

} // namespace area::field_pages
