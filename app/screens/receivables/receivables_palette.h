#pragma once

// The ledger's meanings on the theme's tones.

#include "screens/receivables/receivables_type.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/roles.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QString>

namespace rvpal {

inline constexpr QColor kInk = KTone::kSlate900;
inline constexpr QColor kMuted = KTone::kSlate600;
inline constexpr QColor kFaint = KTone::kSlate500;
inline constexpr QColor kLine = KTone::kSlate200;
inline constexpr QColor kHeadFill = KTone::kSlate50;
inline constexpr QColor kSelectedFill = KTone::kBlue50;
/// The hero's tile and primary buttons.
inline constexpr QColor kNavy = KTone::kNavy;
/// Pills without a tone of their own; the client and manual-source pills.
inline constexpr QColor kBlue = KTone::kChosen;
inline constexpr QColor kGrey = KTone::kSlate600;
inline constexpr QColor kImported = KTone::kGreen600;
inline constexpr QColor kSettle = KTone::kGreen600;
inline constexpr QColor kDanger = KTone::kRed600;

/// A tab chip of the detail: 13-pixel demibold text 14 pixels in from each end of an outlined
/// pill 32 high (its line drawn half a pixel in, so the corners are 15.5), ink on white; the
/// chosen one white on navy.
inline constexpr KChipStyle kTabChip =
    kChip.withFont(receivables_type::kReceivablesPaletteKTabChipDemiBoldPx, QFont::DemiBold)
        .withHeight(32)
        .withPadding(QMargins(14, 0, 14, 0))
        .withSlack(0)
        .withBorder(15.5)
        .withTone(KToneColors{kInk, KTone::kWhite, kLine});
inline constexpr KChipStyle kTabChipChosen = kTabChip.withTone(kToneOn(KTone::kWhite, kNavy));

/// A chip of the receivable form: 12-pixel bold text 12 pixels in from each end of a pill 30
/// high, an optional 16-pixel icon 4 before it (centred to the half pixel, in the text's
/// colour), measured to the text's advance; its ground half a pixel inside, a marked chip's line
/// (1.2 pixels) drawn with it.
inline constexpr int kFormChipHeight = 30;
inline constexpr int kFormChipPad = 12;
inline constexpr int kFormChipIcon = 16;
inline constexpr int kFormChipIconGap = 4;
inline constexpr qreal kFormChipLine = 1.2;
inline constexpr KChipStyle kFormChip =
    kChip.withFont(receivables_type::kReceivablesPaletteKFormChipBoldPx, QFont::Bold)
        .withHeight(kFormChipHeight)
        .withPadding(QMargins(kFormChipPad, 0, kFormChipPad, 0))
        .withSlack(0)
        .withIcon(kFormChipIcon, kFormChipIconGap)
        .withExactIcon()
        .withInset()
        .withLineWidth(kFormChipLine)
        .withTextAtStart()
        .withTextOverPadding();

} // namespace rvpal

// The finance overview's urgency and card colours.
namespace finpal {

inline constexpr QColor kAccent = KTone::kTeal600;
inline constexpr QColor kOverdue = KTone::kRed700;
inline constexpr QColor kSoon = KTone::kAmber500;
inline constexpr QColor kLater = KTone::kBrand;
inline constexpr QColor kGrey = KTone::kSteelGrey;
inline constexpr QColor kBorder = KTone::kLineGrey;

} // namespace finpal

// The entry form's own colours.
namespace rfpal {

inline constexpr QColor kFocus = QColor(0x0F, 0x76, 0x6E);
/// The form's teal: a chosen chip, the match and the drop zones (dark teal on pale teal in a
/// teal line), and the icons and spinners of the attachment panels (its ink).
inline constexpr KToneColors kTeal{QColor(0x0F, 0x76, 0x6E), QColor(0xF0, 0xFD, 0xFA),
                                   KTone::kTeal600};
/// A chip not chosen, slate on the surface in the ledger's line; one that cannot be taken, in
/// grey.
inline constexpr KToneColors kIdleChip{QColor(0x33, 0x41, 0x55), KRole::kSurface, rvpal::kLine};
inline constexpr KToneColors kInertChip{QColor(0x64, 0x74, 0x8B), KRole::kSurface, rvpal::kLine};
inline constexpr QColor kRequired = QColor(0xDC, 0x26, 0x26);
inline constexpr QColor kLink = QColor(0x1E, 0x5D, 0xC8);
inline constexpr QColor kBadge = QColor(0x6C, 0x75, 0x7D);
inline constexpr QColor kReceiptGreen = QColor(0x19, 0x87, 0x54);
inline constexpr QColor kDark = QColor(0x21, 0x25, 0x29);
/// The form's notice boxes, text on a ground without a line: the page's warning, a saved entry
/// and a failed one.
inline constexpr KToneColors kWarning = kToneOn(QColor(0x66, 0x4D, 0x03), QColor(0xFF, 0xF3, 0xCD));
inline constexpr KToneColors kSuccess = kToneOn(QColor(0x0A, 0x36, 0x22), QColor(0xD1, 0xE7, 0xDD));
inline constexpr KToneColors kDanger = kToneOn(QColor(0x58, 0x15, 0x1C), QColor(0xF8, 0xD7, 0xDA));

/// The status chips' tones (text on a translucent ground): warning amber, primary blue,
/// success green, danger red; any other word slate. "muted" has a lighter slate of its own
/// (`kStatusMuted`, read before the map).
inline constexpr KToneMap kStatusTones{
    kToneOn(QColor(0x47, 0x55, 0x69), QColor(0x64, 0x74, 0x88, 0x17)),
    kToneOn(QColor(0x1D, 0x4E, 0xD8), QColor(0x3B, 0x82, 0xF6, 0x17)),
    kToneOn(QColor(0x47, 0x55, 0x69), QColor(0x64, 0x74, 0x88, 0x17)),
    kToneOn(QColor(0x15, 0x80, 0x3D), QColor(0x16, 0xA3, 0x4A, 0x17)),
    kToneOn(QColor(0xB4, 0x53, 0x09), QColor(0xF5, 0x9E, 0x0B, 0x1F)),
    kToneOn(QColor(0xB9, 0x1C, 0x1C), QColor(0xEF, 0x44, 0x44, 0x17)),
};
inline constexpr KToneColors kStatusMuted =
    kToneOn(QColor(0x64, 0x74, 0x8B), QColor(0x94, 0xA3, 0xB8, 0x24));
/// A status chip's colours of a server tone word.
[[nodiscard]] inline KToneColors statusTone(QStringView tone)
{
    return tone == u"muted" ? kStatusMuted : kStatusTones.of(tone);
}
/// The dots of guide rows, one colour each (any other word slate).
inline constexpr KToneMap kGuideDots{
    kToneSolid(QColor(0x64, 0x74, 0x8B)), kToneSolid(QColor(0x1E, 0x5D, 0xC8)),
    kToneSolid(QColor(0x64, 0x74, 0x8B)), kToneSolid(QColor(0x16, 0xA3, 0x4A)),
    kToneSolid(QColor(0xD9, 0x77, 0x06)), kToneSolid(QColor(0xDC, 0x26, 0x26)),
};

} // namespace rfpal

// The bulk OCR intake's own colours.
namespace bopal {

inline constexpr QColor kPdf = QColor(0xDC, 0x26, 0x26);
/// A document already on file: its card's ground and its note's amber text.
inline constexpr KToneColors kDuplicate =
    kToneOn(QColor(0xB4, 0x53, 0x09), QColor(0xFF, 0xFB, 0xEB));

} // namespace bopal
