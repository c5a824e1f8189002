#pragma once

#include "core/json.h"

#include <QHash>
#include <QString>

#include <optional>

namespace live_map {

/// The live map's UI state as the host's store keeps it (the text the view writes after each
/// change): the collapse flags "c" and group choices "g" (maps of flags, a member true only for
/// the JSON literal true; a value that is not a map reads as none), "bare" (the literal true
/// only), "tab" as text, and the company choice "co" {"src": start company, "v": selection} as
/// texts, none when "co" is missing, not a map or empty. Nothing throws. Value type.
struct UiState {
    struct Company {
        QString source;
        QString chosen;
    };
    QHash<QString, bool> collapsed;
    QHash<QString, bool> groupOpen;
    bool bare = false;
    QString tab;
    std::optional<Company> company;

    [[nodiscard]] static UiState fromJson(const kjson::Object &ui);
};

} // namespace live_map
