#pragma once

#include <QtGlobal>

// Font sizes of the project library area in logical pixels, named by the
// text they set and grouped by where it is drawn.
namespace project_library_type {

/// Project library detail screen.
inline constexpr int kDetailTitlePx = 15;
inline constexpr int kDetailPartNamePx = 14;

/// Project library screen.
inline constexpr int kProjectLibraryTitlePx = 15;

/// Style sheets: the font sizes they set, by the widget they style.
inline constexpr int kLibraryMetaCssPx = 12;
inline constexpr int kLibraryTagCssPx = 12;

} // namespace project_library_type
