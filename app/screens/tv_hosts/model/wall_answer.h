#pragma once

#include "core/json.h"

#include <string_view>

/// Periods of a wall display's answer below this (and absent ones) read as this.
inline constexpr qint64 kWallMinPeriodMs = 5000;

/// `answer[key]` as a period: an integer (`kjson::integer`; an overflow reads 0), at least
/// `kWallMinPeriodMs`.
[[nodiscard]] qint64 wallPeriod(const kjson::Object &answer, std::string_view key);

/// The wall displays' base check of a page answer: `payload` is a map whose `ok` is the boolean
/// true (anything else fails the load).
[[nodiscard]] bool wallAnswerOk(const kjson::Object &answer);

/// What the wall displays' base keeps of a page answer: the answer, its `payload` map and the
/// server's clock. A `payload` that is no map reads as an empty one; `serverNowMs` is
/// `payload.now_ms` read as a whole number (a text holding one included), 0 when absent,
/// unreadable or not after the epoch. Nothing here fails: the base's check (`payload.ok`) and
/// each display's own decide that.
///
/// `answer` and `payload` stay the server's maps, free-form: the base serves the factory board,
/// the workload displays and the flow board, whose answers share only these members, and each
/// display reads its own shape from them when the answer arrives. Value type.
struct WallAnswer {
    kjson::Object answer;
    kjson::Object payload;
    qint64 serverNowMs = 0;

    [[nodiscard]] static WallAnswer fromJson(const kjson::Object &answer);
};
