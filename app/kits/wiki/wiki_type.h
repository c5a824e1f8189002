#pragma once

#include <QtGlobal>

// Font sizes of the wiki area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace wiki_type {

/// Overlay.
inline constexpr int kOverlayPx = 12;

/// Wiki screen.
inline constexpr int kWikiLabelPx = 14;
inline constexpr int kWikiLabelBoldPx = 15;
inline constexpr int kWikiDatePx = 12;
inline constexpr int kWikiTextPx = 14;
inline constexpr int kWikiCountPx = 13;

/// Wiki style.
inline constexpr int kStyleNewsPillPx = 12;

/// Wiki tile.
inline constexpr int kTileTextPx = 12;
inline constexpr int kTileTextDemiBoldPx = 15;
inline constexpr int kTileTextNormalPx = 13;

/// Wiki topic screen.
inline constexpr int kTopicLabelPx = 14;
inline constexpr int kTopicTitlePx = 24;
inline constexpr int kTopicUpdatedPx = 12;
inline constexpr int kTopicMarkerPx = 15;
inline constexpr int kTopicItemPx = 15;
inline constexpr int kTopicParagraphPx = 15;
inline constexpr int kTopicCaptionPx = 14;

} // namespace wiki_type
