#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

/// The stock flow board's page (kind "stock_flow_v2_tv" of tv_people_v2_page.php), read once
/// when the page arrives and drawn by `PeopleOpsBoards`. Nothing in the payload fails the load:
/// a list that is no list reads as empty, a map that is no map as an empty map, a record that
/// is no map is left out; texts read numbers and flags as written (ids "12" and 12 are one id);
/// a number that is missing, no number or not finite reads 0 (a number in a text reads as the
/// number); counts are whole (a fraction truncated). Value types; any thread.
namespace people_v2 {

/// Who made a movement (`who`).
struct StockWho {
    QString name;
    QString photo;
    QString initial;
};

/// The item facts a movement and an alert share (its sheet's balance, minimum, place, code).
struct StockItemFacts {
    double balance = 0;
    double minimum = 0;
    QString unit;
    QString zone;
    QString code;
};

/// One stock movement, newest first in `moves`.
struct StockMove {
    QString id;
    QString itemId;
    QString name;
    QString photo;
    QString order;
    /// Month/day and hour:minute of the movement, as the server writes them.
    QString md;
    QString hm;
    QString url;
    /// `dir` "out": a withdrawal, else an entry.
    bool out = false;
    bool today = false;
    /// Unix seconds of the movement.
    qint64 ts = 0;
    double qty = 0;
    double after = 0;
    /// Whether `value` is missing or null; else `value` is its number, none for a value that
    /// is no number.
    bool valueMissing = true;
    std::optional<double> value;
    StockWho who;
    StockItemFacts item;
};

/// A low or exhausted item (`alerts`): `level` "low", "zero" or "negative".
struct StockAlert {
    QString itemId;
    QString name;
    QString photo;
    QString level;
    /// The zone's id as text, without the "z" the zones' ids carry.
    QString zoneId;
    QString url;
    /// Whether an order waits for the item.
    bool demand = false;
    StockItemFacts item;
};

/// A material need of an order (`orders`).
struct StockOrder {
    QString name;
    QString photo;
    QString order;
    QString due;
    QString dueMd;
    QString unit;
    double qty = 0;
    double balance = 0;
    bool shortage = false;
    /// Whether the balance is in the need's unit.
    bool sameUnit = false;
};

/// A purchase on its way (`purchases`): `state` "analysis", "buying", "transit" or "partial".
struct StockPurchase {
    QString name;
    QString photo;
    QString state;
    QString order;
    QString ref;
    QString eta;
    QString etaMd;
    QString unit;
    double qty = 0;
    bool late = false;
};

/// A zone (`zones`): its movement, low and exhausted counts, the last two also as numbers
/// (shown as the server sends them).
struct StockZone {
    QString id;
    QString name;
    qint64 moves = 0;
    qint64 lowCount = 0;
    double low = 0;
    qint64 zeroCount = 0;
    double zero = 0;
};

/// The page's `labels` are every board's and read by the view (`PeopleV2View::labels`).
struct StockFlowPage {
    QList<StockMove> moves;
    QList<StockAlert> alerts;
    QList<StockOrder> orders;
    QList<StockPurchase> purchases;
    QList<StockZone> zones;
    /// The movements' filter (`filter`: `zone`, `type`), empty texts for none.
    QString filterZone;
    QString filterType;
    /// The purchases per state (`stages`).
    double analysis = 0;
    double buying = 0;
    double transit = 0;
    double partial = 0;
    /// The low and exhausted counts of the key figures (`kpis`).
    double kpiLow = 0;
    double kpiZero = 0;
    /// The exhausted items the server left out of `alerts` (`zero_hidden`).
    qint64 zeroHidden = 0;

    [[nodiscard]] static StockFlowPage fromJson(const kjson::Object &payload);
};

} // namespace people_v2
