#pragma once

#include "core/json.h"

#include <QHash>
#include <QString>

namespace tvb {

/// A board's texts map (`copy`) read whole: every member as `kjson::textOrJson` (a number as its
/// digits, a list or map as its JSON, "" for null), empty ones kept; a value that is no map
/// reads as empty. Boards look texts up with `value`, so a missing one reads "".
[[nodiscard]] QHash<QString, QString> boardTexts(const kjson::Value *map);

} // namespace tvb
