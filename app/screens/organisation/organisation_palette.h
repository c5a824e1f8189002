#pragma once

// The organisation screens' meanings on the theme's tones, and the two colours of their own.

#include "ui/theme/roles.h"

#include <QColor>

namespace orgpal {

inline constexpr QColor kInk = KTone::kSlate900;
inline constexpr QColor kMuted = KTone::kSlate500;
inline constexpr QColor kCardLine = KTone::kSlate200;
inline constexpr QColor kDoneFill = KTone::kSlate50;
/// The mark of the request a link pointed at, and the pending chip.
inline constexpr QColor kFocus = QColor(0xEA, 0x6A, 0x00);
inline constexpr QColor kLive = KTone::kGreen600;
inline constexpr QColor kOffline = KTone::kSlate400;
inline constexpr QColor kApprove = KTone::kGreen600;
inline constexpr QColor kReject = KTone::kRed600;
inline constexpr QColor kInfoFill = KTone::kBlue50;
inline constexpr QColor kInfoInk = KTone::kBlue700;
inline constexpr QColor kWarnFill = KTone::kOrange50;
inline constexpr QColor kWarnInk = KTone::kAmber700;
/// Decided requests: approved, rejected, installed, anything else.
inline constexpr QColor kApproved = KTone::kGreen600;
inline constexpr QColor kRejected = KTone::kRed600;
inline constexpr QColor kInstalled = KTone::kBlue600;
inline constexpr QColor kOtherStatus = QColor(0x6B, 0x72, 0x80);
/// The cleaning rota: done and the progress ring (on its light fill), a municipal duty, an open
/// task, an open status, the user's own report.
inline constexpr QColor kCleanGreen = KTone::kGreen700;
inline constexpr QColor kCleanGreenFill = KTone::kGreen100;
inline constexpr QColor kCleanViolet = KTone::kViolet600;
inline constexpr QColor kCleanTeal = KTone::kTeal600;
inline constexpr QColor kCleanAmber = KTone::kAmber600;
inline constexpr QColor kCleanReport = KTone::kSlate100;

} // namespace orgpal
