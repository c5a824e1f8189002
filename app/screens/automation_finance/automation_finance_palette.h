#pragma once

#include "ui/theme/tone_map.h"

#include <QColor>
#include <QStringView>

/// The colours of the DX finance page: the brand blue, the ink, muted and faint text, borders,
/// the page ground, the pill tones and the figure colours of the tabs. Pure constants.
namespace area::automation_finance::palette {

inline constexpr QColor kBrand{0x18, 0x5F, 0xA5};
inline constexpr QColor kInk{0x0F, 0x17, 0x2A};
inline constexpr QColor kMuted{0x64, 0x74, 0x8B};
inline constexpr QColor kFaint{0x94, 0xA3, 0xB8};
inline constexpr QColor kBorder{0xE6, 0xEA, 0xF1};
inline constexpr QColor kPage{0xF1, 0xF4, 0xF8};
inline constexpr QColor kWhite{0xFF, 0xFF, 0xFF};
inline constexpr QColor kHeadStrip{0xF6, 0xF8, 0xFB};
inline constexpr QColor kTabStrip{0xF1, 0xF5, 0xF9};
inline constexpr QColor kScopeAccent{0x08, 0x91, 0xB2};
inline constexpr QColor kScopeIcon{0x0E, 0x74, 0x90};
inline constexpr QColor kHeadAccent{0x25, 0x63, 0xEB};
inline constexpr QColor kHeadFrom{0xEF, 0xF6, 0xFF};
inline constexpr QColor kHeadTo{0xF8, 0xFB, 0xFF};
inline constexpr QColor kUnknownHex{0x64, 0x74, 0x8B};

// Overview.
inline constexpr QColor kMoneyIn{0x0F, 0x6E, 0x56};
inline constexpr QColor kCosts{0xB4, 0x53, 0x09};
inline constexpr QColor kNegative{0xA3, 0x2D, 0x2D};
inline constexpr QColor kViolet{0x6D, 0x28, 0xD9};
inline constexpr QColor kTrack{0xEE, 0xF2, 0xF7};
inline constexpr QColor kReceiptGround{0xE1, 0xF5, 0xEE};

// Invoices.
inline constexpr QColor kChipSelected{0x1D, 0x4E, 0xD8};
inline constexpr QColor kGroupRow{0xF1, 0xF5, 0xFF};
inline constexpr QColor kNotes{0x85, 0x4F, 0x0B};
inline constexpr QColor kOverdue{0xDC, 0x26, 0x26};
/// An invoice's dossier chip: violet text and folder icon on a pale violet ground.
inline constexpr KToneColors kDossier = kToneOn(QColor(0x7E, 0x22, 0xCE), QColor(0xF3, 0xE8, 0xFF));
inline constexpr QColor kReadOk{0x15, 0x80, 0x3D};

// Costs.
inline constexpr QColor kCeilingOver{0xDC, 0x26, 0x26};
inline constexpr QColor kCeilingWithin{0x16, 0xA3, 0x4A};
/// The ceiling's status box: over it, dark red on pale red in a light red line; within it,
/// dark green on pale green in a light green line.
inline constexpr KToneColors kOver{{0xB9, 0x1C, 0x1C}, {0xFE, 0xF2, 0xF2}, {0xFE, 0xCA, 0xCA}};
inline constexpr KToneColors kWithin{{0x15, 0x80, 0x3D}, {0xF0, 0xFD, 0xF4}, {0xBB, 0xF7, 0xD0}};
inline constexpr QColor kCeilingTrack{0xE2, 0xE8, 0xF0};
inline constexpr QColor kFillFrom{0x25, 0x63, 0xEB};
inline constexpr QColor kFillTo{0x60, 0xA5, 0xFA};
inline constexpr QColor kPlanned{0xD9, 0x77, 0x06};
inline constexpr QColor kMissingRow{0xFF, 0xFB, 0xEB};

/// The dot colour of a service state in the cost summary: "contracted" green, "planned"
/// amber, "cancelled" red, anything else grey.
inline constexpr KToneMap kStateTones{
    kToneSolid(kFaint),         kToneSolid(kFaint),   kToneSolid(kFaint),
    kToneSolid(kCeilingWithin), kToneSolid(kPlanned), kToneSolid(kCeilingOver),
};
[[nodiscard]] inline QColor stateColor(QStringView key)
{
    const KToneKind kind = key == u"contracted"  ? KToneKind::Success
                           : key == u"planned"   ? KToneKind::Warning
                           : key == u"cancelled" ? KToneKind::Danger
                                                 : KToneKind::Neutral;
    return kStateTones.of(kind).fg;
}

/// The pills' tones (text on a pale ground): "ok" (success) green, "warn" amber, "bad"
/// (danger) red, "info" blue; any other word the neutral pair. "vio" is read before the map.
inline constexpr KToneMap kPillTones{
    kToneOn(kMuted, kHeadStrip),
    kToneOn(kMuted, kHeadStrip),
    kToneOn(QColor(0x18, 0x5F, 0xA5), QColor(0xE6, 0xF1, 0xFB)),
    kToneOn(QColor(0x0F, 0x6E, 0x56), QColor(0xE1, 0xF5, 0xEE)),
    kToneOn(QColor(0x85, 0x4F, 0x0B), QColor(0xFA, 0xEE, 0xDA)),
    kToneOn(QColor(0xA3, 0x2D, 0x2D), QColor(0xFC, 0xEB, 0xEB)),
};
/// The pill colours of a server's tone word (`kPillTones`, "vio" violet).
[[nodiscard]] inline KToneColors toneOf(QStringView word)
{
    if (word == u"vio")
        return kToneOn(QColor(0x3C, 0x34, 0x89), QColor(0xEE, 0xED, 0xFE));
    return kPillTones.of(word);
}

} // namespace area::automation_finance::palette
