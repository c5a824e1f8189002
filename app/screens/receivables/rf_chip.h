#pragma once

#include <QColor>
#include <QString>

class KChipButton;

namespace rfpanels {

/// A pill chip of the receivables form (`rvpal::kFormChip`): an optional icon (Material name;
/// none when empty) and the text in `ink` on `ground`, inside a 1.2-pixel line in `border` when
/// it is valid. A chip that is not tappable takes no focus and never clicks. Owned by its
/// parent; UI thread.
[[nodiscard]] KChipButton *chip(const QString &text, const QString &icon, QColor ink, QColor ground,
                                QColor border, bool tappable);
/// Gives `chip` new colours (a tab chosen or not).
void setChipColors(KChipButton *chip, QColor ink, QColor ground, QColor border);

} // namespace rfpanels
