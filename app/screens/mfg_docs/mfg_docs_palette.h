#pragma once

#include "screens/mfg_docs/mfg_docs_type.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/roles.h"
#include "ui/theme/tone_map.h"

#include <QColor>

/// The colours that carry meaning on the manufacturing-documents screens: where a delivery note
/// or an invoice stands, the button tones, and how a customer has read an invoice.
namespace mdpal {

// Delivery-note badges: no border (an invalid line).
inline constexpr KToneColors kDnCreating{KTone::kAmber800, KTone::kAmber100, QColor()};
inline constexpr KToneColors kDnCreated{KTone::kGreen700, KTone::kGreen100, QColor()};
inline constexpr KToneColors kDnSent{KTone::kBlue700, KTone::kBlue100, QColor()};
inline constexpr KToneColors kDnDeleted{KTone::kSlate50, KTone::kSlate700, QColor()};
inline constexpr KToneColors kDnOther{KTone::kSlate600, KTone::kSlate100, QColor()};

// Invoice badges, with a border.
inline constexpr KToneColors kInvSent{QColor{0x15, 0x73, 0x47}, QColor{0xE7, 0xF6, 0xEE},
                                      QColor{0xB8, 0xE3, 0xCB}};
inline constexpr KToneColors kInvReview{QColor{0x8A, 0x5A, 0x00}, QColor{0xFF, 0xF5, 0xDD},
                                        QColor{0xF0, 0xD6, 0x92}};
inline constexpr KToneColors kInvGrey{QColor{0x5A, 0x62, 0x75}, QColor{0xEF, 0xF1, 0xF5},
                                      QColor{0xCE, 0xD2, 0xDA}};

// Button tones.
inline constexpr QColor kPrimary = KTone::kFloorBlue;
inline constexpr QColor kSuccess = KTone::kFloorGreen;
inline constexpr QColor kWarning = KTone::kFloorYellow;
inline constexpr QColor kDanger = KTone::kFloorRed;
inline constexpr QColor kNeutral = KTone::kSteelGrey;
inline constexpr QColor kOnSolid = KTone::kWhite;
inline constexpr QColor kOnWarning = KTone::kFloorCharcoal;
inline constexpr QColor kWarningText = KTone::kFloorYellowText;
/// The buttons' tones, solid: white on the tone (dark on the yellow warning), "info" and
/// any other word neutral grey.
inline constexpr KToneMap kButtonTones{
    kToneOn(kOnSolid, kNeutral), kToneOn(kOnSolid, kPrimary),   kToneOn(kOnSolid, kNeutral),
    kToneOn(kOnSolid, kSuccess), kToneOn(kOnWarning, kWarning), kToneOn(kOnSolid, kDanger),
};
/// The same, outlined: the tone's colour (the deeper yellow for warning text) on white.
inline constexpr KToneMap kOutlinedButtonTones{
    {kNeutral, kOnSolid, kNeutral},     {kPrimary, kOnSolid, kPrimary},
    {kNeutral, kOnSolid, kNeutral},     {kSuccess, kOnSolid, kSuccess},
    {kWarningText, kOnSolid, kWarning}, {kDanger, kOnSolid, kDanger},
};
/// A button's count pill.
inline constexpr KToneColors kCount = kToneOn(KTone::kFloorCharcoal, KTone::kFloorGrey100);

// Customer access of an invoice.
inline constexpr QColor kAccessRead = KTone::kGreen600;
inline constexpr QColor kAccessUnread = KTone::kAmber600;
inline constexpr QColor kAccessAlert = KTone::kRed600;
inline constexpr QColor kAccessNone = KTone::kSlate600;
inline constexpr QColor kAccessMuted = KTone::kSlate500;
/// A reader's access state as tones: read success, unread warning, overdue or no account
/// danger, anything else neutral.
inline constexpr KToneMap kAccessTones{
    kToneSolid(kAccessNone), kToneSolid(kAccessNone),   kToneSolid(kAccessNone),
    kToneSolid(kAccessRead), kToneSolid(kAccessUnread), kToneSolid(kAccessAlert),
};

// Snack bars, the confirm button, the list's summary cards and table.
inline constexpr QColor kToastOk = KTone::kGreen600;
inline constexpr QColor kToastError = KTone::kRed700;
inline constexpr QColor kConfirm = KTone::kIndigo600;
inline constexpr QColor kIndigo = KTone::kIndigo500;
inline constexpr QColor kIndigoSoft = KTone::kIndigo50;
inline constexpr QColor kCanceledDot = KTone::kRed500;
inline constexpr QColor kCardLine{0xE3, 0xE7, 0xEE};
inline constexpr QColor kTableHead = KTone::kFloorGround;
inline constexpr KToneColors kInternal =
    kToneOn(QColor{0xB0, 0x2A, 0x37}, QColor{0xFD, 0xEC, 0xEE});
inline constexpr QColor kTemplateOn = KTone::kFloorGreen;
inline constexpr QColor kLink = KTone::kFloorBlue;
inline constexpr QColor kMuted = KTone::kSlate500;
inline constexpr QColor kInk = KTone::kFloorCharcoal;
inline constexpr QColor kSurface = KTone::kWhite;

// The document page.
inline constexpr QColor kPanelScrim = KTone::kSlate900;
inline constexpr QColor kRule = KTone::kSlate900;
inline constexpr QColor kSlate = KTone::kSlate500;
inline constexpr QColor kCaption = KTone::kSlate500;
inline constexpr QColor kSubstatus = KTone::kAmber800;
inline constexpr QColor kLineHead{0xF6, 0xF8, 0xFC};
inline constexpr QColor kHistoryRule = KTone::kSlate200;
/// A return's box: the title and its icon, the ground and the frame.
inline constexpr KToneColors kReturn{KTone::kAmber800, QColor{0xFF, 0xF8, 0xE1},
                                     QColor{0xF0, 0xC3, 0x6D}};
inline constexpr QColor kReturnMeta{0x8D, 0x6E, 0x63};
inline constexpr QColor kReasonSubmit = KTone::kAmber600;
inline constexpr QColor kReasonError = KTone::kRed700;
inline constexpr QColor kSealDoneLine{0xB8, 0xE3, 0xCB};
inline constexpr QColor kSealYou = KTone::kRed600;
inline constexpr QColor kSealWaitLine{0xCF, 0xD5, 0xDF};
inline constexpr QColor kSealWaitFill{0xFB, 0xFC, 0xFE};
inline constexpr QColor kSealInk{0xD1, 0x24, 0x2F};
inline constexpr QColor kSealEmptyRing = KTone::kSlate300;
inline constexpr QColor kSealBand = KTone::kSlate50;
inline constexpr QColor kSealYourTurn{0xB0, 0x2A, 0x37};

/// The list's pills (a count, "template on", "internal"): bold 11.5, padding 8 by 3, the text at
/// the start, a 12-pixel icon 4 before it, measured in rounded-up fractions.
inline constexpr KChipStyle kPill =
    kChip.withFont(mfg_docs_type::kMfgDocsPaletteKPillBoldPx, QFont::Bold)
        .withPadding(QMargins(8, 3, 8, 3))
        .withSlack(0)
        .withRoundUp()
        .withTextAtStart()
        .withExactIcon();

/// Where a document stands: the pill's numbers on a ground half a pixel inside, with the icon
/// always (4 before a label) and a border when its state gives one.
inline constexpr KChipStyle kBadge = kPill.withInset();

} // namespace mdpal
