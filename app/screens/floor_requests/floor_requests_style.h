#pragma once

#include "ui/theme/chip_style.h"
#include "ui/theme/roles.h"

#include <QColor>

namespace area::floor_requests {

/// The colours and sizes of the floor's purchase screen.
struct PurchaseStyle {
    /// The widest the form and the orders list get.
    static constexpr int kMaxWidth = 1040;
    static constexpr int kPadding = 16;
    /// Room below the last control for the floating action bar.
    static constexpr int kBarRoom = 88;
    static constexpr int kBarGap = 16;
    static constexpr int kThumb = 52;
    static constexpr int kHeaderTile = 48;
    static constexpr int kStepMarker = 22;
    static constexpr int kDetailLabelWidth = 110;
    static constexpr int kSwatch = 12;
    static constexpr int kStockRows = 6;
    static constexpr int kSupplierRows = 5;
    static constexpr int kCaseRows = 8;
    static constexpr int kLocationMax = 150;
    static constexpr double kSheetHeight = 0.7;

    static constexpr QColor kAccent = KRole::kAccent;
    static constexpr QColor kAccentSoft = KRole::kAccentSoft;
    static constexpr QColor kText = KRole::kText;
    static constexpr QColor kMuted = KRole::kTextMuted;
    static constexpr QColor kLine = KRole::kFloorBorder;
    static constexpr QColor kGround = KRole::kSurface;
    static constexpr QColor kStepIdle = KTone::kSlate200;
    static constexpr QColor kOk = KTone::kGreen700;
    static constexpr QColor kFailed = KTone::kRed700;
    static constexpr QColor kStockCard = KTone::kAmber50;
    static constexpr QColor kStockCardLine = KTone::kAmber200;
    static constexpr QColor kActiveBox = KTone::kBlue50;
    static constexpr QColor kActiveInk = KTone::kBlue700;
    static constexpr QColor kThumbGround = KTone::kSlate100;
    static constexpr QColor kThumbIcon = KTone::kBlue50;
    static constexpr QColor kTimelineWaiting = KTone::kSlate400;
};

/// The form's choice chips: unselected on white with a line, selected in the accent's tint.
inline constexpr KChipStyle kPurchaseChip =
    kChip.withFont(13, QFont::DemiBold).withPadding(QMargins(12, 6, 12, 6));

} // namespace area::floor_requests
