#pragma once

#include "screens/attendance_admin/attendance_admin_type.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/roles.h"
#include "ui/theme/tone_map.h"

#include <QColor>

/// The colours that carry meaning on the attendance administration pages.
namespace aapal {

// Key figures, chips and menu marks.
inline constexpr QColor kBlue{0x1E, 0x5D, 0xC8};
inline constexpr QColor kAmber{0xD9, 0x77, 0x06};
inline constexpr QColor kRed{0xDC, 0x26, 0x26};
inline constexpr QColor kTeal{0x0D, 0x94, 0x88};
inline constexpr QColor kOrange{0xEA, 0x58, 0x0C};
inline constexpr QColor kPurple{0x7C, 0x3A, 0xED};
inline constexpr QColor kGreen{0x16, 0xA3, 0x4A};
/// A status without a readable colour.
inline constexpr QColor kStatusFallback{0x64, 0x74, 0x8B};
/// The record sheet's status pill, tinted in the status colour: extra-bold 12, 10 by 4 around
/// the text, measured to it exactly.
inline constexpr KChipStyle kStatusPill =
    kChip
        .withFont(attendance_admin_type::kAttendanceAdminPaletteKStatusPillExtraBoldPx,
                  QFont::ExtraBold)
        .withPadding(QMargins(10, 4, 10, 4))
        .withSlack(0);
/// The status filter while it filters.
inline constexpr QColor kFilterActive{0xEF, 0xF4, 0xFD};
inline constexpr QColor kFilterIdle = KTone::kWhite;
inline constexpr QColor kFieldFill = KTone::kWhite;
inline constexpr QColor kFieldBorder = KTone::kSlate300;

inline constexpr QColor kInk{0x0F, 0x17, 0x2A};
inline constexpr QColor kMuted = KTone::kSlate500;
inline constexpr QColor kSurface = KTone::kWhite;
inline constexpr QColor kLine = KTone::kSlate200;

// Buttons of the record sheet.
inline constexpr QColor kDark{0x21, 0x25, 0x29};
inline constexpr QColor kClockOut{0xFF, 0xC1, 0x07};
inline constexpr QColor kSave{0x19, 0x87, 0x54};
inline constexpr QColor kDanger{0xDC, 0x35, 0x45};
inline constexpr QColor kPrimary{0x0D, 0x6E, 0xFD};
inline constexpr QColor kOnFill = KTone::kWhite;
/// A control that cannot be used: its text on its ground.
inline constexpr KToneColors kDisabled = kToneOn(KTone::kSlate400, KTone::kSlate200);

/// The worked-total box: its title, icon and preview line, ground and frame.
inline constexpr KToneColors kTotal{QColor{0x16, 0x65, 0x34}, QColor{0xF0, 0xFD, 0xF4},
                                    QColor{0xBB, 0xF7, 0xD0}};
/// The failed-save box of the edit page.
inline constexpr KToneColors kSaveError =
    kToneOn(QColor{0x84, 0x20, 0x29}, QColor{0xF8, 0xD7, 0xDA});
/// Bulk entry's summary box.
inline constexpr KToneColors kDone = kToneOn(QColor{0x0F, 0x51, 0x32}, QColor{0xD1, 0xE7, 0xDD});

// Work-schedule rules.
inline constexpr QColor kNavy{0x1A, 0x2C, 0x4E};
inline constexpr QColor kInactive{0x47, 0x55, 0x69};
inline constexpr QColor kDeleteRed{0xB9, 0x1C, 0x1C};

} // namespace aapal
