#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

/// A stock item as the stock page draws it (the item card and the candidate rows) and the return
/// dialog starts from: its id as a whole number, its texts as the server writes them (a number
/// as its digits, anything else ""), its thickness, width, height and length in millimetres as
/// `kjson::num` reads them (none for a missing or unreadable one). `record` is the item as the
/// server sent it, which the item's flows (sheet, print, purchase, return, stock moves) are
/// handed and send on. Value type.
struct DadiStockQrItem {
    qint64 id = 0;
    /// The id as the server wrote it (a stock move sends it back so).
    QString idText;
    QString name;
    QString code;
    QString stockType;
    QString stockTypeLabel;
    QString photoUrl;
    QString currentStockLabel;
    QString stockLevel;
    QString stockLevelLabel;
    QString dimensionsLabel;
    QString location;
    std::array<std::optional<double>, 4> dimensions;
    kjson::Object record;

    [[nodiscard]] static DadiStockQrItem fromJson(const kjson::Object &item);
};

/// One stock movement as the stock page lists it (an item's history, the recent withdrawals):
/// the item's id as a whole number, every other member as its text (a number as its digits,
/// anything else ""). Value type.
struct DadiStockMove {
    QString id;
    qint64 itemId = 0;
    QString productName;
    QString movementType;
    QString quantity;
    QString previousStock;
    QString resultingStock;
    QString performedByName;
    QString performedByPhotoUrl;
    QString createdAt;

    [[nodiscard]] static DadiStockMove fromJson(const kjson::Object &move);
};

/// One answer of the floor stock's code lookup or item request (`resolve_qr`, `item_details`),
/// read once where it arrives. No member fails the load: a member of another kind reads as
/// empty. `ok` counts only as the value true (else the page shows `error`, or its own "not
/// found", in a snack bar and keeps what else the answer holds); `can_manage` only as true. The
/// item is there only as a map; the candidates and the history take the map entries of their
/// lists (others skipped). `total_matches` is shown as it came: a text as it is, another value
/// as its JSON, none when absent or null. Value type.
struct DadiStockQrPage {
    bool ok = false;
    QString error;
    std::optional<DadiStockQrItem> item;
    QList<DadiStockQrItem> candidates;
    std::optional<QString> totalMatches;
    bool canManage = false;
    QList<DadiStockMove> history;

    [[nodiscard]] static DadiStockQrPage fromJson(const kjson::Object &answer);
};

/// The recent withdrawals (`stock.php?action=fetch_recent`). No member fails the load: `ok`
/// counts only as the value true (else the list shows as failed and keeps the entries it had);
/// `items` takes the map entries of its list (others skipped; no list reads as none). Value
/// type.
struct DadiStockRecentPage {
    bool ok = false;
    QList<DadiStockMove> items;

    [[nodiscard]] static DadiStockRecentPage fromJson(const kjson::Object &answer);
};

/// The answer of a stock adjustment from the stock page: `ok` only as the JSON literal true;
/// the operator the identification named (`operator_name`); `refusal`, what a refused
/// adjustment says: its `error` text, else its `message` when that is empty. Value type.
struct DadiStockAdjustAnswer {
    bool ok = false;
    QString operatorName;
    QString refusal;

    [[nodiscard]] static DadiStockAdjustAnswer fromJson(const kjson::Object &answer);
};
