#pragma once

#include "ui/theme/roles.h"

#include <QColor>

/// The office request form's and the pre-registration portal's look beyond the theme's roles.
namespace office_style {

/// The first tint of a meeting request's background (pale green).
inline constexpr QColor kMeetingTint = QColor(0xED, 0xF7, 0xF5);
/// The first tint of a pre-registration request's background (pale blue).
inline constexpr QColor kPreRegistrationTint = QColor(0xEE, 0xF5, 0xFF);
/// The two tints the background runs on to.
inline constexpr QColor kTintMiddle = KTone::kSlate50;
inline constexpr QColor kTintEnd = KTone::kOrange50;
/// The accent of a request page that names none (or a malformed one).
inline constexpr QColor kAccent = QColor(0x07, 0x5B, 0xD8);
/// The portal's card titles and the chip of a task still open.
inline constexpr QColor kNavy = QColor(0x15, 0x36, 0x5B);
/// The title of the visit preparation's and the suggestions' cards.
inline constexpr QColor kViolet = KTone::kViolet600;
/// A finished task's chip.
inline constexpr QColor kDone = KRole::kSuccess;

} // namespace office_style
