#pragma once

#include <QtGlobal>

// Font sizes of the office workflows area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace office_workflows_type {

/// Tab font.
inline constexpr int kTabFontPx = 13;

} // namespace office_workflows_type
