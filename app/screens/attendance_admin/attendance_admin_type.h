#pragma once

#include <QtGlobal>

// Font sizes of the attendance admin area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace attendance_admin_type {

/// Att pick field.
inline constexpr qreal kAttPickFieldPx = 15;

/// Name font.
inline constexpr qreal kNameFontPx = 15;

/// Date font.
inline constexpr qreal kDateFontPx = 12.5;

/// Pill font.
inline constexpr qreal kPillFontPx = 11.5;

/// Punch font.
inline constexpr qreal kPunchFontPx = 13;

/// Notes font.
inline constexpr qreal kNotesFontPx = 12.5;

} // namespace attendance_admin_type
