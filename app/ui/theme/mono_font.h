#pragma once

#include <QFont>

/// The program's fixed-pitch font (technical notes, plain text files): the first of a list of
/// well-known monospaced families that the machine has and that really is fixed-pitch, checked
/// with `QFontInfo`, else the system's fixed font asked to be fixed-pitch. The choice is made
/// once per run. UI thread (font database).
namespace KMonoFont {

/// The fixed-pitch font at `pixelSize` logical pixels.
[[nodiscard]] QFont ofPixelSize(int pixelSize);
/// The fixed-pitch font at `pointSize` points.
[[nodiscard]] QFont ofPointSize(qreal pointSize);

} // namespace KMonoFont
