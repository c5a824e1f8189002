#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

namespace tvb {

/// What the board frame reads of a board answer (`tv_board_page.php`): `same` (only the boolean
/// true) says the map shown has not changed; `sig` is the signature to send back and `kind`
/// names the board (both `kjson::str`); `refresh_ms` is the reload period, truncated and kept
/// to 15 s .. 10 min, 60 s when missing or null, none when present and not a JSON number (the
/// load fails). The rest of the answer is the board's map, a free-form block the board its
/// `kind` names reads into its own page; the frame keeps it whole. Value type.
struct BoardAnswer {
    static constexpr qint64 kDefaultRefreshMs = 60'000;

    bool same = false;
    QString sig;
    QString kind;
    std::optional<qint64> refreshMs = kDefaultRefreshMs;

    [[nodiscard]] static BoardAnswer fromJson(const kjson::Object &answer);
};

} // namespace tvb
