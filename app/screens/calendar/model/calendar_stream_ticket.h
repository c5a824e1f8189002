#pragma once

#include "core/json.h"

#include <QString>

/// The calendar's live stream as the stamp answer offers it (its `rt` map): the one-time token
/// (empty when the answer has none, or no `rt` map: then there is no stream) and the stream's
/// path, "/rt/events" when it sends none and always absolute (only the path is the server's;
/// scheme, host and port stay the workspace's own). Value type.
struct CalendarStreamTicket {
    QString token;
    QString path = QStringLiteral("/rt/events");

    [[nodiscard]] static CalendarStreamTicket fromJson(const kjson::Object &answer);
};
