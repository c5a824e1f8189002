#pragma once

#include <QtGlobal>

// Font sizes of the tv frame area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace tv_frame_type {

/// Paint drawing.
inline constexpr qreal kPaintDrawingPt = 0.9;

/// A detail modal's file viewer: the file tabs, the page counter, the zoom hint.
inline constexpr int kFileTabPx = 13;
inline constexpr int kFilePagerPx = 13;
inline constexpr int kFileZoomHintPx = 12;

/// A detail modal's frame: the head's kicker and sub line, the tabs and their count badges, the
/// foot's buttons and idle line, the loading line.
inline constexpr qreal kModalKickerPx = 11.5;
inline constexpr qreal kModalHeadSubPx = 14.4;
inline constexpr qreal kModalTabPx = 13.5;
inline constexpr int kModalTabBadgePx = 11;
inline constexpr qreal kLayoutButtonPx = 13.5;
inline constexpr qreal kModalIdlePx = 12.8;
inline constexpr int kModalLoadingPx = 15;

/// A detail modal's parts: a text, a centred message.
inline constexpr qreal kPartTextPx = 14.7;
inline constexpr int kCenterTextPx = 15;

/// A stage row: its label, its person, the tail on the right.
inline constexpr int kStageLabelPx = 14;
inline constexpr qreal kStagePersonPx = 12.5;
inline constexpr qreal kStageTailPx = 12.5;

/// A history entry: what happened, and the line under it.
inline constexpr qreal kHistoryWhatPx = 13.5;
inline constexpr int kHistoryTailPx = 12;

/// A bill of materials row: the name, its look, the supplier.
inline constexpr qreal kBomNamePx = 13.8;
inline constexpr int kBomLookPx = 12;
inline constexpr int kBomSupplierPx = 12;

/// A client's item card: its code and title, due date, status line.
inline constexpr qreal kClientItemTitlePx = 14.5;
inline constexpr int kClientItemDuePx = 13;
inline constexpr qreal kClientItemStatusPx = 12.5;

/// An event's participants and description.
inline constexpr qreal kEventParticipantPx = 13.5;
inline constexpr int kEventDescriptionPx = 14;

/// The 3D model view: its action button, the hint, the notice.
inline constexpr int kModelActionPx = 15;
inline constexpr int kModelHintPx = 13;
inline constexpr int kModelNoticePx = 16;

} // namespace tv_frame_type
