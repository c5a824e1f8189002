#pragma once

#include "core/json.h"
#include "core/json_read.h"
#include "core/map/mercator.h"

#include <QList>
#include <QString>

#include <optional>

namespace area::logistics {

/// The answer of the drivers' live map page (the positions come in answers of their own): the
/// words (`t`), the tile template it asks for (`tiles`, trimmed), the day it opens on (`today`)
/// and the polling period. No answer fails the load: texts read as `str` (a number as its
/// digits, "" for none), a `t` that is no map as an empty table (every word then shows as its
/// key), the period from `poll_seconds` as a JSON number only: its whole part from 1 to 86,400
/// (86,400 above), 15 when it is missing, no number or below 1. Value type.
struct LogiLiveMapPage {
    kjson::Labels texts;
    QString tiles;
    QString today;
    int pollSeconds = 15;

    [[nodiscard]] static LogiLiveMapPage fromJson(const kjson::Object &answer);
};

/// A point on the map from `lat` and `lng`: both JSON numbers that make a valid position, else
/// none.
[[nodiscard]] std::optional<KLatLng> logiPointOf(const kjson::Object &object);

/// A driver of the positions answer. `uid` reads as `integer`; texts as `str`; `gps` is true
/// for the `source` "gps" (else the position comes from the clock-in); `accuracy` is there
/// when the member is (its text, "" for null). Value type.
struct LogiLiveMapDriver {
    qint64 uid = 0;
    QString name;
    QString vehicle;
    QString recordedAt;
    bool gps = false;
    std::optional<QString> accuracy;
    std::optional<KLatLng> position;

    [[nodiscard]] static LogiLiveMapDriver fromJson(const kjson::Object &driver);
};

/// The positions answer (`action=positions`): the drivers, newest `recorded_at` first (equal
/// ones in the server's order), and the server's clock. A `drivers` that is no list reads as
/// none and its entries that are not maps are skipped; nothing fails. Value type.
struct LogiLiveMapPositions {
    QList<LogiLiveMapDriver> drivers;
    QString server;

    [[nodiscard]] static LogiLiveMapPositions fromJson(const kjson::Object &answer);
};

/// A driver's route of the day (`action=route`): its points that read as positions, in order.
[[nodiscard]] QList<KLatLng> logiRouteOf(const kjson::Object &answer);

} // namespace area::logistics
