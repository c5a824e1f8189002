#pragma once

#include "core/json.h"

#include <string_view>

/// Periods of a wall display's answer below this (and absent ones) read as this.
inline constexpr qint64 kWallMinPeriodMs = 5000;

/// What the wall displays' base keeps of a page answer: the answer, its `payload` map, the
/// base's check, the refresh period asked for and the server's clock. A `payload` that is no
/// map reads as an empty one; `ok` is true only when `payload` is a map whose `ok` is the
/// boolean true (the base's check: anything else fails the load); `refreshMs` is `refresh_ms`
/// as `kjson::integer` reads it (0 when absent or unreadable; each display applies its own
/// least period); `serverNowMs` is `payload.now_ms` read as a whole number (a text holding one
/// included), 0 when absent, unreadable or not after the epoch. Nothing here fails: the base's
/// check and each display's own decide that.
///
/// `answer` and `payload` stay the server's maps, free-form: the base serves the factory board,
/// the workload displays and the flow board, whose answers share only these members, and each
/// display reads its own shape from them when the answer arrives. Value type.
struct WallAnswer {
    kjson::Object answer;
    kjson::Object payload;
    bool ok = false;
    qint64 refreshMs = 0;
    qint64 serverNowMs = 0;

    /// Takes `answer` over (moved in, it is held once).
    [[nodiscard]] static WallAnswer fromJson(kjson::Object answer);
};
