#pragma once

#include <QtGlobal>

// Font sizes of the common area in logical pixels, named by the
// text they set and grouped by where it is drawn.
namespace common_type {

/// Feasibility card.
inline constexpr int kFeasibilityCardVerdictPillPx = 12;
inline constexpr int kFeasibilityCardLabelPx = 12;
inline constexpr qreal kFeasibilityCardNotePx = 11.5;
inline constexpr int kFeasibilityCardTitlePx = 15;
inline constexpr int kFeasibilityCardBoxPx = 13;
inline constexpr int kFeasibilityCardDetailsPx = 13;
inline constexpr int kFeasibilityCardTitleBlackPx = 17;
inline constexpr int kFeasibilityCardReadonlyPx = 12;
inline constexpr qreal kFeasibilityCardStringsPx = 14.5;
inline constexpr int kFeasibilityCardNonePx = 13;
inline constexpr qreal kFeasibilityCardTitleDemiBoldPx = 13.5;
inline constexpr qreal kFeasibilityCardDetailPx = 12.5;

/// Ticket stages.
inline constexpr int kTicketStagesStageEmojiPx = 18;
inline constexpr int kTicketStagesStageLabelPx = 15;
inline constexpr qreal kTicketStagesFigurePx = 12.5;
inline constexpr int kTicketStagesPageNotesPx = 13;

} // namespace common_type
