#pragma once

// The organisation screens' meanings on the theme's tones, and the two colours of their own.

#include "screens/organisation/organisation_type.h"
#include "ui/theme/brightness.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/roles.h"
#include "ui/theme/tone_map.h"

#include <QColor>

#include <array>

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
/// A note's text and icon on its fill: the read-only note, the warnings.
inline constexpr KToneColors kInfoNote = kToneOn(KTone::kBlue700, KTone::kBlue50);
inline constexpr KToneColors kWarningNote = kToneOn(KTone::kAmber700, KTone::kOrange50);
/// Decided requests: approved, rejected, installed, anything else.
inline constexpr QColor kApproved = KTone::kGreen600;
inline constexpr QColor kRejected = KTone::kRed600;
inline constexpr QColor kInstalled = KTone::kBlue600;
inline constexpr QColor kOtherStatus = QColor(0x6B, 0x72, 0x80);
/// A fleet enrolment's state, one colour each: approved green, rejected red, installed blue;
/// any other state (and the kinds it has no state for) grey.
inline constexpr KToneMap kFleetTones{
    kToneSolid(kOtherStatus), kToneSolid(kInstalled),   kToneSolid(kInstalled),
    kToneSolid(kApproved),    kToneSolid(kOtherStatus), kToneSolid(kRejected),
};
/// The cleaning rota: done and the progress ring (on its light fill), a municipal duty, an open
/// task, an open status, the user's own report.
inline constexpr KToneColors kCleanDone = kToneOn(KTone::kGreen700, KTone::kGreen100);
inline constexpr QColor kCleanViolet = KTone::kViolet600;
inline constexpr QColor kCleanTeal = KTone::kTeal600;
inline constexpr QColor kCleanAmber = KTone::kAmber600;
inline constexpr QColor kCleanReport = KTone::kSlate100;
/// A cleaning task's status pill: extra-bold 11.5, padding 9 by 3, the text at the start,
/// measured in rounded-up fractions; `tinted(colour, 0.12)`.
inline constexpr KChipStyle kCleanPill =
    kChip.withFont(organisation_type::kOrganisationPaletteKCleanPillExtraBoldPx, QFont::ExtraBold)
        .withPadding(QMargins(9, 3, 9, 3))
        .withSlack(0)
        .withRoundUp()
        .withTextAtStart();

/// A bar's fill: a gradient from its start to its end, left to right.
struct BarGradient {
    QColor from;
    QColor to;
};

/// The master data index's eleven tones, in turn by position.
inline constexpr std::array<QColor, 11> kMasterTones{
    KTone::kBlue600,   KTone::kGreen600, KTone::kSky500,           KTone::kViolet600,
    KTone::kOrange500, KTone::kTeal600,  QColor(0xEC, 0x48, 0x99), KTone::kIndigo500,
    KTone::kAmber600,  KTone::kCyan600,  KTone::kSlate600,
};

/// The directors' dashboards: the brand blue of their links and default tone, the card line,
/// the bar track and the two bar gradients.
inline constexpr QColor kDirBlue = QColor(0x16, 0x5D, 0xFF);
inline constexpr QColor kDirCardLine = QColor(0xE5, 0xE6, 0xEB);
inline constexpr QColor kDirTrack = QColor(0xEE, 0xF2, 0xF7);
inline constexpr QColor kDirHead = KTone::kSlate50;
inline constexpr BarGradient kDirRevenueBar{KTone::kGreen600, QColor(0x4A, 0xDE, 0x80)};
inline constexpr BarGradient kDirLogisticsBar{KTone::kCyan600, QColor(0x38, 0xBD, 0xF8)};
inline constexpr QColor kDirBadge = KTone::kBlue50;
/// The people dashboard: the brand blue on its light fill of avatars and employment chips, the
/// headcount bars.
inline constexpr KToneColors kPeopleBlue = kToneOn(kDirBlue, QColor(0xE8, 0xF3, 0xFF));
inline constexpr BarGradient kPeopleBar{KTone::kBlue600, QColor(0x60, 0xA5, 0xFA)};
/// The people table's role chip (slate on the bar track) and employment chip (blue on its light
/// fill): 11.5-pixel demibold, 8 by 3 of padding, corners of 6, at least 24 wide.
inline constexpr KChipStyle kPeopleRoleChip =
    kChip
        .withFont(organisation_type::kOrganisationPaletteKPeopleRoleChipDemiBoldPx, QFont::DemiBold)
        .withPadding(QMargins(8, 3, 8, 3))
        .withSlack(0)
        .withMinWidth(24)
        .withRadius(6)
        .withTextOverPadding()
        .withTone(kToneOn(KTone::kSlate700, kDirTrack));
inline constexpr KChipStyle kPeopleEmploymentChip = kPeopleRoleChip.withTone(kPeopleBlue);

/// The staff list and the directory: an active person (chip, stripe, page head), an inactive
/// one (chip) and its stripe, the blue of people and records (icons, accents) on their light
/// fill, the results counter.
inline constexpr QColor kStaffActive = KTone::kGreen600;
inline constexpr QColor kStaffInactive = KTone::kSlate600;
inline constexpr QColor kStaffIdleStripe = KTone::kOutline;
inline constexpr KToneColors kRecord = kToneOn(KTone::kChosen, KTone::kChosenFill);
inline constexpr QColor kResults = KTone::kViolet600;
inline constexpr QColor kViewOnlyNote = KTone::kSlate600;

/// The system users: role tags ("ceo", "director", "developer", "manager", any other), link tags
/// (staff, outsourced, none), the kind tag, the muted grey of inactive and archive, the amber of
/// a first access pending, the navy of the page head and the detail button, the card line.
inline constexpr QColor kRoleCeo = KTone::kAmber700;
inline constexpr QColor kRoleDirector = KTone::kViolet600;
inline constexpr QColor kRoleDeveloper = KTone::kTeal700;
inline constexpr QColor kRoleManager = KTone::kBlue600;
inline constexpr QColor kRoleOther = KTone::kSlate600;
inline constexpr QColor kLinkStaff = KTone::kGreen600;
inline constexpr QColor kLinkOutsourced = KTone::kCyan600;
inline constexpr QColor kLinkNone = KTone::kRed600;
inline constexpr QColor kKindTag = KTone::kViolet600;
inline constexpr QColor kUserMuted = KTone::kSlate500;
inline constexpr QColor kUserPending = KTone::kAmber600;
inline constexpr QColor kAdminNavy = KTone::kNavy;
inline constexpr QColor kAdminLine = KTone::kSlate200;
inline constexpr QColor kAdminHead = KTone::kSlate50;
inline constexpr QColor kAvatarFill = KTone::kSlate100;
/// The departments: the active stripe, the sub-department pills, the count pills.
inline constexpr QColor kDeptActiveStripe = KTone::kGreen500;
inline constexpr QColor kDeptChild = KTone::kCyan700;
inline constexpr QColor kDeptTickets = KTone::kBlue600;
/// A department's pill (its sub-departments, its state): demi-bold 12, 22 high, the text 9 from
/// the left with 4 to spare, measured in rounded-up fractions; `tinted(colour, 0.12)`.
inline constexpr KChipStyle kDeptPill =
    kChip.withFont(organisation_type::kOrganisationPaletteKDeptPillDemiBoldPx, QFont::DemiBold)
        .withHeight(22)
        .withPadding(QMargins(9, 0, 9, 0))
        .withSlack(4)
        .withRoundUp()
        .withTextAtStart();
/// A department's count: extra-bold, a 13-pixel icon 3 before the text, centred exactly.
inline constexpr KChipStyle kDeptCountPill =
    kDeptPill
        .withFont(organisation_type::kOrganisationPaletteKDeptCountPillExtraBoldPx,
                  QFont::ExtraBold)
        .withIcon(13, 3)
        .withExactIcon();

/// The service tickets: the tag tones (success, danger, warning, any other), the due date
/// (overdue, else), the page behind the panels.
/// The shared tone words in the service tags' colours (one colour a tone; any other teal).
inline constexpr KToneMap kTagTones{
    kToneSolid(KTone::kTeal700),          kToneSolid(KTone::kTeal700),
    kToneSolid(KTone::kTeal700),          kToneSolid(QColor(0x4C, 0xAF, 0x50)),
    kToneSolid(QColor(0xFF, 0x98, 0x00)), kToneSolid(QColor(0xF4, 0x43, 0x36)),
};
inline constexpr QColor kDueOverdue = kTagTones.danger.fg;
/// A service ticket's tag: 12 px, padding 8 by 4, corners of 5 with a border, measured in
/// rounded-up fractional metrics.
inline constexpr KChipStyle kServiceTag =
    kChip.withFont(organisation_type::kOrganisationPaletteKServiceTagNormalPx, QFont::Normal)
        .withPadding(QMargins(8, 4, 8, 4))
        .withBorder(5)
        .withRoundUp();
/// A service tag in `color`: the text in it, on it at 6 %, the border at 30 %.
[[nodiscard]] inline KChipStyle serviceTag(QColor color)
{
    return kServiceTag.withTone(
        KToneColors{color, kWithAlpha(color, 0.06), kWithAlpha(color, 0.30)});
}
inline constexpr QColor kDueQuiet = QColor(0x60, 0x7D, 0x8B);
inline constexpr QColor kServicePage = KTone::kSlate50;
/// The site boxes: the accent and the key figures (boxes, items, shortages, pending), the box
/// code, the thumbnail square and its icon, the photo backdrop, the missing line; the chip
/// colours as the server's CSS texts (status, count, shortage, restock, reservations).
inline constexpr QColor kBoxAccent = KTone::kChosen;
inline constexpr QColor kBoxItems = KTone::kCyan600;
inline constexpr QColor kBoxShortages = KTone::kAmber600;
inline constexpr QColor kBoxPending = KTone::kTeal600;
inline constexpr QColor kBoxCode = KTone::kBrand;
inline constexpr KToneColors kBoxThumb = kToneOn(KTone::kBlue600, KTone::kBlue50);
inline constexpr QColor kBoxPhotoFill = KTone::kSlate100;
inline constexpr QColor kBoxMissing = KTone::kRed700;
inline constexpr const char *kBoxStatusCss = "#16a34a";
inline constexpr const char *kBoxCountCss = "#6c757d";
inline constexpr const char *kBoxShortageCss = "#b91c1c";
inline constexpr const char *kBoxRestockCss = "#f59e0b";
inline constexpr const char *kBoxReservationsCss = "#007bff";

} // namespace orgpal
