#pragma once

#include "core/json.h"
#include "screens/stock/model/stock_labels.h"

#include <QList>
#include <QString>

#include <optional>

/// A line's asset classification: the destination it fixes when `mandatory` (the JSON literal
/// true), its kind and the reason shown.
struct StockAssetClassification {
    bool mandatory = false;
    QString kind;
    QString reason;
};

/// One purchased line waiting for receipt. Texts read as they come (a number as its digits,
/// another kind as ""); `photo` is trimmed; the flags are true only for the JSON literal true.
/// `assetClassification` is set when the member is a map. Value type.
struct StockReceivingLine {
    QString id;
    QString photo;
    QString name;
    QString supplier;
    QString qtyLabel;
    QString po;
    QString requester;
    QString destLabel;
    QString etaLabel;
    /// The server's lower-case search text of the line.
    QString search;
    QString destKind;
    QString pending;
    QString ticketCode;
    /// The whole number of `linked_stock_item_id` (0 when missing or unreadable).
    qint64 linkedStockItemId = 0;
    QString stockItemName;
    QString stockTypeLabel;
    bool mine = false;
    bool late = false;
    bool canReceive = false;
    bool partialOk = false;
    std::optional<StockAssetClassification> assetClassification;

    [[nodiscard]] static StockReceivingLine fromJson(const kjson::Object &line);
};

/// A place a receipt may go to.
struct StockReceivingZone {
    QString id;
    QString label;
};

/// The answer of the goods receiving list (`stock_receiving_page.php`). Nothing fails the load:
/// `labels` that is not a map reads as empty; `rows`, `stock_zones` and `asset_zones` that are
/// not lists read as none, their entries that are not maps skipped. `late_count` counts only as
/// a JSON number (`lateCount`), and is shown as the server wrote it (`lateCountText`);
/// `mine_count` reads as its text. Value type.
struct StockReceivingPage {
    StockLabels labels;
    std::optional<double> lateCount;
    QString lateCountText;
    QString mineCount;
    QList<StockReceivingLine> rows;
    QList<StockReceivingZone> stockZones;
    QList<StockReceivingZone> assetZones;

    /// The line with `id`, or none.
    [[nodiscard]] std::optional<StockReceivingLine> lineOf(const QString &id) const;

    [[nodiscard]] static StockReceivingPage fromJson(const kjson::Object &answer);
};
