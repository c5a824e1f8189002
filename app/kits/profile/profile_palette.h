#pragma once

// The profile kit's colours: its status tones and the capture preview, and its meanings on the
// theme's roles.

#include "kits/profile/profile.h"
#include "kits/profile/profile_type.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/theme.h"
#include "ui/theme/tone_map.h"

#include <QColor>

namespace velmar_profile {

inline constexpr QColor kApproved{0x2E, 0x7D, 0x32};
inline constexpr QColor kInReview{0x15, 0x65, 0xC0};
inline constexpr QColor kPending{0xB2, 0x6A, 0x00};
inline constexpr QColor kPreview{0x1E, 0x24, 0x27};
/// The shade outside a guide outline.
inline constexpr QColor kGuideShade{0x00, 0x00, 0x00, 0x66};
/// Borders of tiles (the theme's secondary outline).
inline constexpr QColor kTileLine = KTheme::kOutline;
/// The highest surface container: tile and consent fills.
inline constexpr QColor kContainer = KTheme::kNeutralFill;

/// A document's status pill, tinted in the status colour: demibold 12, padding 8 by 3, the
/// status icon (14 pixels, 4 before the text), a pill half a pixel inside.
inline constexpr KChipStyle kStatusChip =
    kChip.withFont(profile_type::kPaletteStatusChipPx, QFont::DemiBold)
        .withPadding(QMargins(8, 3, 8, 3))
        .withIcon(14, 4)
        .withInset();

[[nodiscard]] inline QColor statusColor(ProfileStatus status)
{
    switch (status) {
    case ProfileStatus::Approved:
        return kApproved;
    case ProfileStatus::InReview:
        return kInReview;
    case ProfileStatus::Expired:
    case ProfileStatus::Rejected:
        return KTheme::kError;
    case ProfileStatus::Missing:
    case ProfileStatus::Incomplete:
        break;
    }
    return kPending;
}

[[nodiscard]] inline QString statusIcon(ProfileStatus status)
{
    switch (status) {
    case ProfileStatus::Approved:
        return QStringLiteral("verified");
    case ProfileStatus::InReview:
        return QStringLiteral("hourglass_top");
    case ProfileStatus::Expired:
        return QStringLiteral("event_busy");
    case ProfileStatus::Rejected:
        return QStringLiteral("undo");
    case ProfileStatus::Missing:
    case ProfileStatus::Incomplete:
        break;
    }
    return QStringLiteral("error_outline");
}

[[nodiscard]] inline QColor alpha(QColor color, qreal opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

/// A photo tile's corner badge: white text on a dark veil.
inline const KToneColors kTileBadge =
    kToneOn(QColor(0xFF, 0xFF, 0xFF), alpha(QColor(0x00, 0x00, 0x00), 0.54));
/// The veil over a document screen while it is busy.
inline const QColor kBusyVeil = alpha(QColor(0x00, 0x00, 0x00), 0.38);

} // namespace velmar_profile
