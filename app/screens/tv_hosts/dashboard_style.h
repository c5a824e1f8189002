#pragma once

#include <QColor>
#include <QString>

/// The colours of the wall displays (the factory board first): their grounds, the tones of the
/// stage states, the key-figure values, the card strips and badges, the footer's live and
/// unavailable marks. Values only; any thread.
namespace dashboard_style {

// ---- the frame
inline const QColor kGround{0xEE, 0xF3, 0xF9};
inline const QColor kInk{0x23, 0x37, 0x4F};
inline const QColor kMuted{0x6F, 0x80, 0x96};
inline const QColor kFaint{0x9A, 0xA8, 0xB9};
inline const QColor kWhite{0xFF, 0xFF, 0xFF};
inline const QColor kRule{0xE1, 0xE8, 0xF1};
inline const QColor kTrack{0xE6, 0xEC, 0xF3};
inline const QColor kHeroStrip{0x28, 0x6A, 0xBD};
inline const QColor kLangOn{0x28, 0x6A, 0xBD};
inline const QColor kLangGround{0xEC, 0xF1, 0xF7};
inline const QColor kLangOff{0x70, 0x82, 0x98};
inline const QColor kIcon{0x51, 0x75, 0xA1};
inline const QColor kButtonGround{0xF1, 0xF5, 0xFA};
inline const QColor kButtonLine{0xDA, 0xE3, 0xEE};
inline const QColor kShadow{0x1B, 0x33, 0x55, 0x14};

// ---- notices
inline const QColor kUrgentGround{0xFB, 0xE8, 0xE5};
inline const QColor kUrgentText{0xAA, 0x51, 0x46};
inline const QColor kNoticeGround{0xFF, 0xF2, 0xD6};
inline const QColor kNoticeText{0x90, 0x6A, 0x2A};

// ---- key figures
inline const QColor kKpiSelected{0x25, 0x5F, 0xA5};
inline const QColor kKpiAll{0x34, 0x57, 0x81};
inline const QColor kKpiRunning{0x17, 0x7E, 0x6D};
inline const QColor kKpiLate{0xBD, 0x53, 0x4C};
inline const QColor kKpiAmber{0xAE, 0x74, 0x2B};

/// The tone of one stage state: text, background and dot.
struct StageTone {
    QColor text;
    QColor ground;
    QColor dot;
};
inline const StageTone kStageDone{{0x21, 0x81, 0x6C}, {0xF1, 0xF8, 0xF4}, {0x2B, 0x98, 0x7C}};
inline const StageTone kStageRunning{{0x32, 0x76, 0xC8}, {0xED, 0xF5, 0xFF}, {0x2B, 0x7A, 0xDB}};
inline const StageTone kStagePaused{{0xB8, 0x86, 0x36}, {0xFF, 0xF8, 0xE9}, {0xD1, 0x96, 0x40}};
inline const StageTone kStageIdle{{0x7F, 0x90, 0xA6}, {0xF4, 0xF6, 0xF9}, {0xA3, 0xAE, 0xBB}};
/// The tone of a stage status word; any word outside the four reads as not started.
[[nodiscard]] inline const StageTone &stageTone(const QString &status)
{
    if (status == QLatin1String("done"))
        return kStageDone;
    if (status == QLatin1String("in_progress"))
        return kStageRunning;
    if (status == QLatin1String("paused"))
        return kStagePaused;
    return kStageIdle;
}

// ---- cards
inline const QColor kStripRunning{0x2B, 0x7A, 0xDB};
inline const QColor kStripPaused{0xD1, 0x96, 0x40};
inline const QColor kStripOther{0xA9, 0xBA, 0xCD};
inline const QColor kStripLate{0xCF, 0x79, 0x6B};
inline const QColor kBadgeIdleGround{0xF0, 0xF3, 0xF7};
inline const QColor kBadgeIdleText{0x7D, 0x8E, 0xA0};
inline const QColor kBadgePausedGround{0xFB, 0xF1, 0xDF};
inline const QColor kBadgePausedText{0xA8, 0x78, 0x2D};
inline const QColor kBadgeGround{0xEA, 0xF3, 0xFF};
inline const QColor kBadgeText{0x28, 0x68, 0xB4};
inline const QColor kDueLate{0xC4, 0x63, 0x52};
inline const QColor kPlanned{0x24, 0x63, 0xB3};
inline const QColor kWorked{0x13, 0x85, 0x73};
inline const QColor kRemaining{0xB5, 0x6B, 0x19};
inline const QColor kPieces{0x2B, 0x98, 0x7C};
inline const QColor kMissingMark{0xAB, 0x7C, 0x35};
inline const QColor kNoPlan{0x9A, 0x8B, 0x72};
inline const QColor kChipLine{0xE2, 0xE8, 0xF0};
inline const QColor kChipProblem{0xD9, 0x6A, 0x56};
inline const QColor kFocusRunningGround{0xEA, 0xF4, 0xFF};
inline const QColor kFocusRunningLine{0xD7, 0xE8, 0xFD};
inline const QColor kFocusGround{0xF3, 0xF7, 0xFC};
inline const QColor kFocusLine{0xE4, 0xEB, 0xF5};
inline const QColor kFocusTitle{0x1F, 0x3F, 0x6A};

// ---- the footer
inline const QColor kLiveDot{0x30, 0xA5, 0x8C};
inline const QColor kLiveText{0x31, 0x93, 0x7D};
inline const QColor kStaleDot{0xD4, 0x9A, 0x3B};
inline const QColor kStaleText{0xBB, 0x85, 0x2F};

} // namespace dashboard_style
