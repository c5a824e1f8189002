#pragma once

#include <QColor>

/// The few colours of the host screens' own pages (the kits bring their palettes).
namespace hosts_style {
/// The AI office's page behind its view: a very dark violet.
inline const QColor kOfficeGround{0x14, 0x11, 0x1F};
/// The QR failure page's icon: slate grey.
inline const QColor kQrIcon{0x64, 0x74, 0x8B};
} // namespace hosts_style
