#pragma once

#include <QColor>

/// The mail kit's fixed colours outside its tokens (brand.h).
namespace velmail::palette {
/// The accent of the kit embedded in the program.
inline const QColor kEmbedAccent{0x00, 0x7B, 0xFF};
/// Snack bars: dark grey, or red for a failure.
inline const QColor kToast{0x32, 0x32, 0x32};
inline const QColor kToastError{0xC5, 0x22, 0x1F};
/// The action of an undo snack bar (light blue on the dark grey).
inline const QColor kUndoAction{0x8A, 0xB4, 0xF8};
/// The confirming button of a dangerous question.
inline const QColor kDanger{0xD9, 0x30, 0x25};
} // namespace velmail::palette
