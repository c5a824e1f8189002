#pragma once

// The management pages' meanings on the theme's roles and tones, and the few colours of their
// own. Approval tones: green approves and stamps, amber waits for the user, the strong red
// returns and fails, the red marks returned steps and notes, slate is every other state.

#include "ui/theme/roles.h"
#include "ui/theme/tone_map.h"

#include <QColor>

namespace management_palette {

inline constexpr QColor kApproved = KRole::kSuccess;
inline constexpr QColor kWaiting = KRole::kWarning;
inline constexpr QColor kReturnAction = KRole::kDangerStrong;
inline constexpr QColor kReturned = KRole::kDanger;
inline constexpr QColor kNeutral = KRole::kTextMuted;
/// Titles and values of the pages.
inline constexpr QColor kInk = KRole::kText;
/// The request pages' accent (the invoices' hero).
inline constexpr QColor kRequestAccent = KTone::kViolet600;

/// The payments' accent: the hero, the month's total and a loan that is in place.
inline constexpr QColor kPaymentsAccent = QColor(0x0D, 0x94, 0x88);
/// The registrations' kind chip and their information alerts.
inline constexpr QColor kRegistrationInfo = QColor(0x1E, 0x5D, 0xC8);
/// The documents chip of a registration.
inline constexpr QColor kDocuments = QColor(0x47, 0x55, 0x69);

/// A field's frame: the month stepper's arrows, the reason box, a payment without a stripe.
inline constexpr QColor kFieldLine = QColor(0xC8, 0xCD, 0xD8);
/// The month stepper's arrows: their icon (and their frame under the pointer) on their ground,
/// in a field's frame; the focused reason box takes the arrows' blue for its frame.
inline constexpr KToneColors kStepper{QColor(0x1E, 0x5D, 0xC8), QColor(0xEF, 0xF4, 0xFD),
                                      kFieldLine};
/// The month the stepper shows (and the site report's day).
inline constexpr QColor kMonthInk = QColor(0x1A, 0x2C, 0x4E);

/// The events' accent (the hero) and their four counts: today, upcoming, past and done.
inline constexpr QColor kEventsAccent = KTone::kViolet600;
inline constexpr QColor kEventsToday = KRole::kWarning;
inline constexpr QColor kEventsUpcoming = QColor(0x1E, 0x5D, 0xC8);
inline constexpr QColor kEventsPast = KRole::kTextMuted;
inline constexpr QColor kEventsDone = KRole::kSuccess;
/// The live chip of an event, and the urgent and overdue marks of its checklist.
inline constexpr QColor kEventsAlert = KRole::kDanger;
/// The meeting card's handshake.
inline constexpr QColor kEventsMeeting = QColor(0x00, 0x7B, 0xFF);
/// The checklist's statuses: done, doing, confirmed, cancelled and anything else (pending).
inline constexpr QColor kChecklistDone = KRole::kSuccess;
inline constexpr QColor kChecklistDoing = QColor(0x1E, 0x5D, 0xC8);
inline constexpr QColor kChecklistConfirmed = QColor(0x0D, 0x94, 0x88);
inline constexpr QColor kChecklistCancelled = KRole::kTextMuted;
inline constexpr QColor kChecklistPending = KRole::kWarning;
/// The checklist's statuses as tones: done success, doing info, confirmed accent, pending
/// warning, cancelled neutral (the alert red for danger).
inline constexpr KToneMap kChecklistTones{
    kToneSolid(kChecklistCancelled), kToneSolid(kChecklistConfirmed), kToneSolid(kChecklistDoing),
    kToneSolid(kChecklistDone),      kToneSolid(kChecklistPending),   kToneSolid(kEventsAlert),
};

/// The projects' accent (the hero).
inline constexpr QColor kProjectsAccent = QColor(0x1E, 0x5D, 0xC8);

/// The reports panel: its accent (the hero) and card titles, the change pills (up, down, flat)
/// and the chart's bars (the previous period's, the period's).
inline constexpr QColor kReportsAccent = QColor(0x1A, 0x2C, 0x4E);
inline constexpr QColor kReportsUp = KRole::kSuccess;
inline constexpr QColor kReportsDown = KRole::kDanger;
inline constexpr QColor kReportsFlat = KRole::kTextMuted;
inline constexpr QColor kReportsMark = KRole::kTextMuted;
inline constexpr QColor kBarPrevious = QColor(0xC8, 0xCD, 0xD8);
inline constexpr QColor kBarValue = QColor(0x1E, 0x5D, 0xC8);

/// The site report: its accent (the hero), the day's figures (conversations, leads, hand-offs,
/// the assistant alone), the languages and the departments.
inline constexpr QColor kSiteAccent = KTone::kCyan600;
inline constexpr QColor kSiteTotal = QColor(0x1E, 0x5D, 0xC8);
inline constexpr QColor kSiteLead = KRole::kSuccess;
inline constexpr QColor kSiteHandoff = KRole::kWarning;
inline constexpr QColor kSiteAiOnly = KTone::kViolet600;
inline constexpr QColor kSiteLanguage = QColor(0x1E, 0x5D, 0xC8);
inline constexpr QColor kSiteDepartment = KTone::kSlate600;
inline constexpr QColor kSiteAlert = KRole::kDanger;

/// The directors' time: its accent (the hero, the people pending), the pending days, the gap,
/// the resolution and the settled people, the time chip and a critical gap; the avatar's
/// ground and letter.
inline constexpr QColor kDirectorsAccent = KRole::kWarning;
inline constexpr QColor kDirectorsDays = KRole::kDanger;
inline constexpr QColor kDirectorsGap = KTone::kOrange600;
inline constexpr QColor kDirectorsSettled = KRole::kSuccess;
inline constexpr QColor kDirectorsTime = KTone::kSlate600;
inline constexpr QColor kDirectorsCritical = KRole::kDanger;
inline constexpr KToneColors kAvatar = kToneOn(QColor(0x1E, 0x5D, 0xC8), QColor(0xEF, 0xF4, 0xFD));

} // namespace management_palette
