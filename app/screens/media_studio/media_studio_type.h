#pragma once

#include <QtGlobal>

// Font sizes of the media studio in logical pixels, named by the text they set and grouped by
// where it is drawn.
namespace media_studio_type {

/// The settings panel.
inline constexpr int kFieldLabelPx = 12;
inline constexpr int kPanelTitlePx = 14;
inline constexpr int kSectionHeadingPx = 14;
inline constexpr int kNotePx = 11;
inline constexpr int kHintPx = 12;
inline constexpr int kModelNamePx = 13;

} // namespace media_studio_type
