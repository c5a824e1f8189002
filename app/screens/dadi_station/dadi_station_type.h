#pragma once

#include <QtGlobal>

// Font sizes of the dadi station area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace dadi_station_type {

/// Station face.
inline constexpr qreal kStationFacePx = 11;

/// Station queue tab.
inline constexpr qreal kStationQueueTabBadgePx = 11;

/// Text font.
inline constexpr qreal kTextFontPx = 13;

/// Station queue screen.
inline constexpr int kQueueLabelPx = 11;
inline constexpr qreal kQueueValuePx = 18.4;
inline constexpr int kQueueCodePx = 11;
inline constexpr qreal kQueueTitlePx = 14.5;
inline constexpr int kQueueSubPx = 12;
inline constexpr qreal kQueueDurationPx = 11.5;
inline constexpr int kQueueWorkingNowPx = 11;
inline constexpr qreal kQueueActorSepPx = 13.5;
inline constexpr qreal kQueueStepSepPx = 12.5;
inline constexpr qreal kQueueTitleNormalPx = 12.5;
inline constexpr qreal kQueueNotesPx = 12.5;
inline constexpr int kQueueAtLabelPx = 11;
inline constexpr int kQueueTitleBoldPx = 16;
inline constexpr qreal kQueueProductPx = 10.5;
inline constexpr qreal kQueueHintPx = 11.5;
inline constexpr qreal kQueueLabelNormalPx = 13.5;

} // namespace dadi_station_type
