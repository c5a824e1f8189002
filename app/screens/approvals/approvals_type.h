#pragma once

#include <QtGlobal>

// Font sizes of the approvals area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace approvals_type {

/// Approvals screen.
inline constexpr int kApprovalsScreenTitlePx = 18;

} // namespace approvals_type
