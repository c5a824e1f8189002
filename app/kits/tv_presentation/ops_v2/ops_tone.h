#pragma once

#include "kits/tv_presentation/tv_presentation.h"

#include <QColor>
#include <QString>

/// A key figure's tone: its text colour first, then its pale background.
struct OpsTone {
    QColor text;
    QColor background;
};

/// The operations boards' tones by exact name: "green", "red", "amber", "violet", "cyan",
/// "blue"; any other name is slate. Shared with the production monitor.
[[nodiscard]] OpsTone opsTone(const QString &tone);

namespace ops_v2 {

/// The glyph of an icon name: the kit's Font Awesome table first, then the operations boards'
/// own names; the circle for any other.
[[nodiscard]] VaduIcon faIcon(const QString &name);

} // namespace ops_v2
