#pragma once

#include "screens/office_workflows/office_workflows_type.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/roles.h"

#include <QColor>

/// The guided form's look on the theme's roles and tones, plus the input outline of its own.
namespace guided_style {

/// Icons and quiet text.
inline constexpr QColor kInk = KRole::kTextSecondary;
/// The logistics forms' primary colour, the focused input outline and the sidebar badges.
inline constexpr QColor kTeal = KTone::kTeal700;
/// A step's number in the sidebar: bold 12 on a disc 24 across with a teal line, the disc teal
/// under white for the current step.
inline constexpr KChipStyle kStepBadge =
    kChip.withFont(office_workflows_type::kOfficeWorkflowsStyleKStepBadgeBoldPx, QFont::Bold)
        .withPadding(QMargins(0, 0, 0, 0))
        .withHeight(24)
        .withMinWidth(24)
        .withSlack(0)
        .withBorder()
        .withInset()
        .withTextOverPadding()
        .withTone({kTeal, KRole::kSurface, kTeal});
inline constexpr KChipStyle kStepBadgeCurrent =
    kStepBadge.withTone({KRole::kOnAccent, kTeal, kTeal});
/// The header panel's accent when the form names none (or a malformed one).
inline constexpr QColor kAccent = KTone::kCyan700;
/// The current step chip.
inline constexpr QColor kStepChip = KTone::kCyan700;
/// The thin outline of the text inputs.
inline constexpr QColor kInputLine = QColor(0xCC, 0xDB, 0xEA);
/// The success dialog's check mark.
inline constexpr QColor kSuccess = KRole::kSuccess;

} // namespace guided_style

/// The event page's look beyond the theme's roles.
namespace event_style {

/// The ground of an urgent run-sheet row.
inline constexpr QColor kUrgentRow = QColor(0xFF, 0xF0, 0xEE);

} // namespace event_style

/// The quote builder's look beyond the theme's roles.
namespace quote_style {

/// The ground of the chosen department's button.
inline constexpr QColor kDepartmentChosen = QColor(0xE7, 0xEF, 0xFF);

} // namespace quote_style
