#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QString>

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

} // namespace area::logistics
