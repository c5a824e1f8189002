#pragma once

#include <QtGlobal>

// Font sizes of the dadi ticket area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace dadi_ticket_type {

/// Dadi batch tag.
inline constexpr int kDadiBatchTagPx = 12;

/// Shown.
inline constexpr qreal kShownPx = 15;

/// Dadi file card.
inline constexpr qreal kDadiFileCardTitleLabelPx = 15;

/// Paint time.
inline constexpr qreal kPaintTimePx = 14;

/// Note text rect.
inline constexpr qreal kNoteTextRectPx = 13;

/// History height.
inline constexpr qreal kHistoryHeightNotePx = 13;
inline constexpr qreal kHistoryHeightPx = 12;

/// Paint history.
inline constexpr qreal kPaintHistoryBadgePx = 12;
inline constexpr qreal kPaintHistoryStepPx = 14;
inline constexpr qreal kPaintHistoryPx = 13;
inline constexpr qreal kPaintHistoryPx2 = 12;

/// Item font.
inline constexpr qreal kItemFontPx = 12.5;
inline constexpr qreal kItemFontPx2 = 13;

/// Name font.
inline constexpr qreal kNameFontPx = 15;

/// Paint face.
inline constexpr qreal kPaintFacePx = 0.36;

/// Badge size.
inline constexpr qreal kBadgeSizePx = 12;

/// Paint badge.
inline constexpr qreal kPaintBadgePx = 12;

/// Ticket tab.
inline constexpr qreal kTicketTabPx = 14.5;
inline constexpr qreal kTicketTabBoldPx = 11.5;

/// Badge width.
inline constexpr qreal kBadgeWidthPx = 11.5;

/// Dadi face.
inline constexpr qreal kDadiFacePx = 0.36;

} // namespace dadi_ticket_type
