#pragma once

#include "core/json.h"
#include "screens/monthly_report/model/dpr_link.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace area::monthly_report {

/// An item of a purchase: its material and the six fields the dialog shows, in order
/// (`quantity`, `received`, `unit_price`, `amount`, `supplier`, `usage`), and the supplier's
/// link map while `supplier_link` is a map.
struct DprPurchaseItem {
    static constexpr std::array<const char *, 6> kFields = {"quantity", "received", "unit_price",
                                                            "amount",   "supplier", "usage"};
    QString material;
    std::array<QString, 6> values;
    std::optional<DprLink> supplierLink;
};

/// A line of a purchase's totals (an entry of a `totals` group's `rows`): `strong` exactly true.
struct DprPurchaseTotal {
    QString label;
    QString text;
    bool strong = false;
};

/// A purchase a dashboard row opens (the row's `purchase` map): title, meta line, the field
/// captions (`head`, each entry as its text), items, basis note, totals and unpriced note, and
/// the source link with its button's text.
///
/// No purchase fails: texts read as `str` ("" for none or anything else); `head` that is no
/// list reads as none, `items`, `totals` and a group's `rows` that are no lists as none and
/// their entries that are not maps are skipped. `source` is there whenever the member is (its
/// map, or an empty one for any other value, null included). Value type.
struct DprPurchase {
    QString title;
    QString meta;
    QStringList head;
    QList<DprPurchaseItem> items;
    QString basis;
    QList<DprPurchaseTotal> totals;
    QString unpriced;
    std::optional<DprLink> source;
    QString sourceLabel;

    [[nodiscard]] static DprPurchase fromJson(const kjson::Object &purchase);
};

} // namespace area::monthly_report
