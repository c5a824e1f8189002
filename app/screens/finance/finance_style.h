#pragma once

#include "ui/theme/roles.h"
#include "ui/theme/tone_map.h"

#include <QColor>

#include <array>

/// The finance dashboards' palette: six tones that colour figures, tiles and status texts,
/// and the greys and fills of the building blocks and the charts.
namespace finance_style {

/// Neutral figures, titles, non-negative bars, table headings; sales.
inline constexpr QColor kBrandBlue{0x17, 0x4A, 0x8B};
/// Costs, critical states, negative bars; profit and a failed status.
inline constexpr QColor kRed{0xBD, 0x38, 0x43};
/// Warnings and stale data.
inline constexpr QColor kAmber{0xB8, 0x79, 0x14};
/// Healthy states and favourable figures; expenses and a live status.
inline constexpr QColor kGreen{0x16, 0x70, 0x5A};
/// Tokens on the AI usage dashboard.
inline constexpr QColor kPurple{0x69, 0x41, 0xA5};
/// Secondary texts: subtitles, hints, a cost not linked yet.
inline constexpr QColor kSlate = KTone::kSlate500;
/// A host's status words, one colour each: critical (danger) red, warning amber, healthy
/// (success) green; any other word brand blue. "stale" and "healthy" are read before the map.
inline constexpr KToneMap kHostTones{
    kToneSolid(kBrandBlue), kToneSolid(kBrandBlue), kToneSolid(kBrandBlue),
    kToneSolid(kGreen),     kToneSolid(kAmber),     kToneSolid(kRed),
};

/// The hero banner's gradient, its colours in turn from left to right, its subtitle and its
/// title and icons.
inline constexpr std::array<QColor, 2> kHeroGradient{KTone::kBlue950, kBrandBlue};
inline constexpr QColor kHeroSubtitle = KTone::kBlue100;
inline constexpr QColor kOnHero = KTone::kWhite;

/// The table's heading row.
inline constexpr QColor kTableHead{0xEF, 0xF5, 0xFF};
/// The track of a magnitude bar.
inline constexpr QColor kBarTrack{0xE9, 0xEF, 0xF7};

/// The trend chart's grid lines and zero line.
inline constexpr QColor kChartGrid = KTone::kSlate200;
inline constexpr QColor kChartZero = KTone::kSlate400;
/// A figure over a chart's colour: a trend figure where it crosses its bar, the donut's labels.
inline constexpr QColor kOnChart = KTone::kWhite;
/// The donut's ring when there is nothing to share out.
inline constexpr QColor kDonutEmpty{0xE8, 0xED, 0xF4};

/// The finance entry's review: the light slate behind thumbnails and previews, and the light
/// amber of a notice (probable duplicate, likely dossier, quality check).
inline constexpr QColor kPreviewBack{0xF1, 0xF5, 0xF9};
inline constexpr QColor kNoticeBack{0xFF, 0xF0, 0xDA};

} // namespace finance_style
