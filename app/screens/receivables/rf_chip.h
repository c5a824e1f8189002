#pragma once

#include "ui/theme/tone_map.h"

#include <QColor>
#include <QString>

class KChipButton;

namespace rfpanels {

/// A pill chip of the receivables form (`rvpal::kFormChip`): an optional icon (Material name;
/// none when empty) and the text in the tone's ink on its ground, inside a 1.2-pixel line in its
/// line colour when that is valid. A chip that is not tappable takes no focus and never clicks.
/// Owned by its parent; UI thread.
[[nodiscard]] KChipButton *chip(const QString &text, const QString &icon, const KToneColors &tone,
                                bool tappable);
/// Gives `chip` new colours (a tab chosen or not).
void setChipColors(KChipButton *chip, const KToneColors &tone);

} // namespace rfpanels
