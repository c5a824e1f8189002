#pragma once

#include <QString>

/// The television host of the AI views ("galaxy", "graph", "opsmap", "office"). Only the
/// overlay key of each view exists so far.
class AiScreenTvScreen final {
public:
    AiScreenTvScreen() = delete;
    /// The overlay screen key of a view: "galaxy" → "vuridud_galaxy", "graph" → "vuridud",
    /// "opsmap" → "ai-operating-map", anything else "dadi_ai_office_v2".
    [[nodiscard]] static QString keyOf(const QString &screen);
};
