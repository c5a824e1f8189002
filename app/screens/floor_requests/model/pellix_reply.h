#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

namespace area::floor_requests {

/// What the assistant's action block asks for: its `type` as written and in lower case (`kind`:
/// "bug", "idea", "guide", "incident", "time_correction", "absence_request", or anything else
/// for the manual form), and the report's or request's subject, description, date and
/// attendance type, each as `str` ("" for a missing one). Value type.
struct DadiPellixAction {
    QString type;
    QString kind;
    QString subject;
    QString description;
    QString date;
    QString attendanceType;

    [[nodiscard]] static DadiPellixAction fromJson(const kjson::Object &action);
};

/// What an assistant reply holds: the visible text (the text around the first
/// "```pellix-action …```" block, joined as it stands and trimmed) and the block's action, if
/// it holds a JSON map (a block of anything else reads as no action).
struct DadiPellixReply {
    QString text;
    std::optional<DadiPellixAction> action;
    [[nodiscard]] static DadiPellixReply read(const QString &reply);
};

} // namespace area::floor_requests
