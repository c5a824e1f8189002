#pragma once

#include <QColor>

/// The few colours of the TV host screens' own chrome (the boards bring their palettes).
namespace tv_hosts_style {
/// The board chrome's panel: a nearly opaque dark blue.
inline const QColor kChromePanel{0x0F, 0x23, 0x4A, 0xEB};
/// The back button's faint ground and the chrome's foreground.
inline const QColor kChromeButton{0xFF, 0xFF, 0xFF, 0x1F};
inline const QColor kChromeText{0xFF, 0xFF, 0xFF};
} // namespace tv_hosts_style
