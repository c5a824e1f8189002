#pragma once

#include "kits/tv_frame/tv_frame.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QString>

/// The operations boards' key figure tones by exact name (text on a pale ground): "green",
/// "red", "amber", "violet", "cyan", "blue"; any other name is slate. Shared with the
/// production monitor.
[[nodiscard]] KToneColors opsTone(const QString &tone);

namespace ops_v2 {

/// The glyph of an icon name: the kit's Font Awesome table first, then the operations boards'
/// own names; the circle for any other.
[[nodiscard]] VaduIcon faIcon(const QString &name);

} // namespace ops_v2
