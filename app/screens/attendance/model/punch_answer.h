#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

/// The follow-up the result dialog offers after a punch (`modal_flow`): its type, the minutes
/// of an overtime request (only a JSON number, kept as sent), the shortfall report's link and
/// the pending justification's link (`justification_pending.url`). `block` is the map as sent:
/// the result dialog reads its own texts and buttons from it.
struct PunchFollowUp {
    QString type;
    std::optional<kjson::Value> minutes;
    QString shortfallUrl;
    QString justificationUrl;
    kjson::Object block;
};

/// The server's answer to a punch (`attendance.php`). Nothing fails: `ok` counts only as the
/// literal true; texts read as `kjson::str` does; the follow-up is there only when
/// `modal_flow` is a map. Value type.
struct PunchAnswer {
    bool ok = false;
    QString error;
    QString successTitle;
    QString successBody;
    QString eventDate;
    std::optional<PunchFollowUp> followUp;

    [[nodiscard]] static PunchAnswer fromJson(const kjson::Object &answer);
};
