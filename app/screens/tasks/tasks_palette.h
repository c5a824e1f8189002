#pragma once

// The tasks screens' meanings on the theme's tones: one name per meaning, shared by the list,
// its cards, table and key figures, and the creation form.

#include "screens/tasks/tasks_type.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QString>

namespace taskspal {

/// The task page's state pills (status, priority, overdue): 28 high, a 14-pixel icon 10 from
/// the left and 6 before the bold 12.5 text, 10 after it, 2 pixels to spare.
inline constexpr KChipStyle kPill =
    kChip.withFont(tasks_type::kTasksPaletteKPillBoldPx, QFont::Bold)
        .withPadding(QMargins(10, 0, 10, 0))
        .withIcon(14, 6)
        .withHeight(28)
        .withSlack(2);

/// The header card, its icon tile and the default key-figure tone.
inline constexpr QColor kNavy = KTone::kNavy;
/// The new-task button.
inline constexpr QColor kNewButton = KTone::kBrand;
/// Official tasks, the status fallback and the form's accent.
inline constexpr QColor kOfficial = KTone::kChosen;
/// Personal tasks.
inline constexpr QColor kPersonal = KTone::kViolet600;
inline constexpr QColor kDanger = KTone::kRed600;
inline constexpr QColor kToday = KTone::kOrange600;
inline constexpr QColor kWarning = KTone::kAmber600;
inline constexpr QColor kSuccess = KTone::kGreen600;
inline constexpr QColor kSlate = KTone::kSlate600;
inline constexpr QColor kDark = KTone::kSlate900;
/// Due dates of other buckets, ids, captions.
inline constexpr QColor kMuted = KTone::kSlate500;
inline constexpr QColor kAvatarFill = KTone::kSlate200;
inline constexpr QColor kBorder = KRole::kBorder;
inline constexpr QColor kCard = KRole::kSurface;
/// The card of an overdue task: a very light red of its own.
inline constexpr QColor kOverdueCard = QColor(0xFF, 0xFA, 0xFA);
/// Unselected form chips: their text on the card in their outline (the form's fields and the
/// load-more button take the outline too).
inline constexpr KToneColors kChipIdle{KTone::kSlate600, kCard, KTone::kOutline};
/// The people picker's avatar ground.
inline constexpr QColor kPersonFill = KTone::kChosenFill;
inline constexpr QColor kFailure = KTone::kRed700;

/// The projects list: its tile, open projects, links and the unfinished stage bar.
inline constexpr QColor kProjectsTile = KTone::kOrange600;
inline constexpr QColor kProjectOpen = KTone::kCyan600;
inline constexpr QColor kProjectLink = KTone::kBrand;
inline constexpr QColor kTrack = KTone::kSlate200;

/// A status colour from the server's CSS text; blue when unreadable.
[[nodiscard]] inline QColor statusColour(const QString &css)
{
    return KTheme::fromCss(css, kOfficial);
}
/// A priority colour from the server's CSS text; slate when unreadable.
[[nodiscard]] inline QColor priorityColour(const QString &css)
{
    return KTheme::fromCss(css, kSlate);
}
/// A form chip's colour; blue when empty or unreadable.
[[nodiscard]] inline QColor chipColour(const QString &css)
{
    return KTheme::fromCss(css, kOfficial);
}
/// The due buckets' colours: overdue red, today orange, any other bucket muted.
inline constexpr KToneMap kBucketTones{
    kToneSolid(kMuted), kToneSolid(kMuted), kToneSolid(kMuted),
    kToneSolid(kMuted), kToneSolid(kToday), kToneSolid(kDanger),
};
/// The colour of a task's due bucket.
[[nodiscard]] inline QColor bucketColour(const QString &bucket)
{
    const KToneKind kind = bucket == u"overdue" ? KToneKind::Danger
                           : bucket == u"today" ? KToneKind::Warning
                                                : KToneKind::Neutral;
    return kBucketTones.of(kind).fg;
}
/// The sections' accents, one colour each: danger, warning, primary (official blue),
/// success; any other word slate ("dark" is read before the map).
inline constexpr KToneMap kAccentTones{
    kToneSolid(kSlate),   kToneSolid(kOfficial), kToneSolid(kSlate),
    kToneSolid(kSuccess), kToneSolid(kWarning),  kToneSolid(kDanger),
};
/// A section's accent.
[[nodiscard]] inline QColor accentColour(QStringView accent)
{
    return accent == u"dark" ? kDark : kAccentTones.of(accent).fg;
}
/// The key figures' tones: danger, warning and success; any other word navy.
inline constexpr KToneMap kFigureTones{
    kToneSolid(kNavy),    kToneSolid(kNavy),    kToneSolid(kNavy),
    kToneSolid(kSuccess), kToneSolid(kWarning), kToneSolid(kDanger),
};
/// A key figure's tone.
[[nodiscard]] inline QColor toneColour(QStringView tone)
{
    return kFigureTones.of(tone).fg;
}
/// `colour` at `alpha` (0…1).
[[nodiscard]] inline QColor withAlpha(QColor colour, qreal alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

} // namespace taskspal
