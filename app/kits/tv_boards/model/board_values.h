#pragma once

#include "core/json.h"
#include "kits/tv_boards/model/boards_model_style.h"

#include <QColor>
#include <QString>

/// The boards' own readers of a single map value, the rules their pages and boards read numbers
/// and colours by (texts read as `kjson::textOrJson`). Pure; any thread.
namespace tvb {

/// A value as a number: a number unchanged, else its text (blanks around ignored) parsed as a
/// number; 0 otherwise. Non-finite results give 0.
[[nodiscard]] double num0(const kjson::Value *value);
/// The opaque colour of a "#RRGGBB" text (trimmed, its first "#" removed, exactly six
/// hexadecimal digits), else `fallback`.
[[nodiscard]] QColor
hexColor(const QString &text,
         const QColor &fallback = QColor(boards_model_style::kFallbackRoyalBlue));

} // namespace tvb
