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

/// Media studio palette.
inline constexpr int kPaletteSizeChipPx = 13;

/// Media studio screen.
inline constexpr int kMediaStudioHeadingPx = 14;
inline constexpr int kMediaStudioTagPx = 12;
inline constexpr int kMediaStudioCrumbPx = 15;
inline constexpr int kMediaStudioCatalogPx = 14;
inline constexpr int kMediaStudioCatalogHintPx = 12;
inline constexpr int kMediaStudioSubtitlePx = 11;
inline constexpr int kMediaStudioGroupLabelPx = 13;
inline constexpr int kMediaStudioCountPx = 12;
inline constexpr int kMediaStudioNamePx = 13;
inline constexpr int kMediaStudioTypeLabelPx = 11;
inline constexpr int kMediaStudioWaitPx = 13;

/// Tree: an item's title.
inline constexpr int kMediaStudioTreeTitlePx = 13;

} // namespace media_studio_type
