#pragma once

#include "core/json.h"
#include "kits/tv_boards/model/boards_model_style.h"

#include <QColor>
#include <QString>

/// The boards' own reader of a colour text (numbers read as `kjson::real`, texts as
/// `kjson::textOrJson`). Pure; any thread.
namespace tvb {

/// The opaque colour of a "#RRGGBB" text (trimmed, its first "#" removed, exactly six
/// hexadecimal digits), else `fallback`.
[[nodiscard]] QColor
hexColor(const QString &text,
         const QColor &fallback = QColor(boards_model_style::kFallbackRoyalBlue));

} // namespace tvb
