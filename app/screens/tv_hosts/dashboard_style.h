/*
 * Holds the fixed colours of the wall displays as namespace constants, with small lookups that
 * turn a status, tone or panel word into a colour. The factory board and the flow display use
 * separate constants, while the workload displays choose one of two complete WorkloadTv palettes
 * through workloadTv. The word lookups have a fallback, so an unknown word still gives a usable
 * colour. Nothing here changes after initialisation. Several constants repeat the same value under
 * different names, so changing one does not change its twins.
 */
#pragma once

#include "ui/theme/palette_table.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QList>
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
// Same value as kLangOn, but separate: a new strip colour does not carry over to the selected
// language.
inline const QColor kHeroStrip{0x28, 0x6A, 0xBD};
inline const QColor kLangOn{0x28, 0x6A, 0xBD};
inline const QColor kLangGround{0xEC, 0xF1, 0xF7};
inline const QColor kLangOff{0x70, 0x82, 0x98};
inline const QColor kIcon{0x51, 0x75, 0xA1};
inline const QColor kButtonGround{0xF1, 0xF5, 0xFA};
inline const QColor kButtonLine{0xDA, 0xE3, 0xEE};
// The fourth number is alpha: 0x14 is 20 of 255, about 8 % opacity.
inline const QColor kShadow{0x1B, 0x33, 0x55, 0x14};

// ---- notices: an urgent one and the others (text on a ground)
inline const KToneColors kUrgentNotice = kToneOn({0xAA, 0x51, 0x46}, {0xFB, 0xE8, 0xE5});
// kToneOn takes the text colour first and the ground second; swapping them still compiles.
inline const KToneColors kNotice = kToneOn({0x90, 0x6A, 0x2A}, {0xFF, 0xF2, 0xD6});

// ---- key figures
inline const QColor kKpiSelected{0x25, 0x5F, 0xA5};
// Fills the first two slots of kKpiTones, so those two tones look alike on the board.
inline const QColor kKpiAll{0x34, 0x57, 0x81};
// Fills the third and fourth slots of kKpiTones; changing it recolours both.
inline const QColor kKpiRunning{0x17, 0x7E, 0x6D};
inline const QColor kKpiLate{0xBD, 0x53, 0x4C};
inline const QColor kKpiAmber{0xAE, 0x74, 0x2B};
/// The factory board's figures as tones: running info, late danger, paused or missing
/// warning; every other figure (all orders) neutral.
inline const KToneMap kKpiTones{
    kToneSolid(kKpiAll),     kToneSolid(kKpiAll),   kToneSolid(kKpiRunning),
    kToneSolid(kKpiRunning), kToneSolid(kKpiAmber), kToneSolid(kKpiLate),
};

/// The tone of one stage state: text, background and dot (`line`).
inline const KToneColors kStageDone{{0x21, 0x81, 0x6C}, {0xF1, 0xF8, 0xF4}, {0x2B, 0x98, 0x7C}};
// The third colour, the dot, has the same value as kStripRunning, so a running stage and a running
// card's strip match.
inline const KToneColors kStageRunning{{0x32, 0x76, 0xC8}, {0xED, 0xF5, 0xFF}, {0x2B, 0x7A, 0xDB}};
// Its dot equals kStripPaused; change both together to keep stage and card in step.
inline const KToneColors kStagePaused{{0xB8, 0x86, 0x36}, {0xFF, 0xF8, 0xE9}, {0xD1, 0x96, 0x40}};
inline const KToneColors kStageIdle{{0x7F, 0x90, 0xA6}, {0xF4, 0xF6, 0xF9}, {0xA3, 0xAE, 0xBB}};
/// The tone of a stage status word; any word outside the four reads as not started.
[[nodiscard]] inline const KToneColors &stageTone(const QString &status)
{
    // The comparison is exact and case-sensitive, so "Done" would fall through to the idle tone.
    // The returned references point to namespace constants and stay valid after the call.
    if (status == QLatin1String("done"))
        return kStageDone;
    if (status == QLatin1String("in_progress"))
        return kStageRunning;
    if (status == QLatin1String("paused"))
        return kStagePaused;
    // Also reached by an empty status.
    return kStageIdle;
}

// ---- cards
inline const QColor kStripRunning{0x2B, 0x7A, 0xDB};
inline const QColor kStripPaused{0xD1, 0x96, 0x40};
inline const QColor kStripOther{0xA9, 0xBA, 0xCD};
// The late colours are three different reds: kKpiLate for the figure, this one for the strip and
// kDueLate for the due date. A change to one does not reach the others.
inline const QColor kStripLate{0xCF, 0x79, 0x6B};
/// A card's status badge: not started, paused, any other state (text on a ground).
inline const KToneColors kBadgeIdle = kToneOn({0x7D, 0x8E, 0xA0}, {0xF0, 0xF3, 0xF7});
inline const KToneColors kBadgePaused = kToneOn({0xA8, 0x78, 0x2D}, {0xFB, 0xF1, 0xDF});
// The catch-all badge, so running and finished cards get it as well.
inline const KToneColors kBadge = kToneOn({0x28, 0x68, 0xB4}, {0xEA, 0xF3, 0xFF});
inline const QColor kDueLate{0xC4, 0x63, 0x52};
inline const QColor kPlanned{0x24, 0x63, 0xB3};
inline const QColor kWorked{0x13, 0x85, 0x73};
inline const QColor kRemaining{0xB5, 0x6B, 0x19};
// Same value as the dot of kStageDone.
inline const QColor kPieces{0x2B, 0x98, 0x7C};
inline const QColor kMissingMark{0xAB, 0x7C, 0x35};
inline const QColor kNoPlan{0x9A, 0x8B, 0x72};
inline const QColor kChipLine{0xE2, 0xE8, 0xF0};
inline const QColor kChipProblem{0xD9, 0x6A, 0x56};
// Ground and line belong together as a pair: this one for the running focus, kFocusGround with
// kFocusLine for the rest.
inline const QColor kFocusRunningGround{0xEA, 0xF4, 0xFF};
inline const QColor kFocusRunningLine{0xD7, 0xE8, 0xFD};
inline const QColor kFocusGround{0xF3, 0xF7, 0xFC};
inline const QColor kFocusLine{0xE4, 0xEB, 0xF5};
inline const QColor kFocusTitle{0x1F, 0x3F, 0x6A};

// ---- the footer
inline const QColor kLiveDot{0x30, 0xA5, 0x8C};
// Slightly darker than the dot beside it; the stale pair below is built the same way.
inline const QColor kLiveText{0x31, 0x93, 0x7D};
inline const QColor kStaleDot{0xD4, 0x9A, 0x3B};
inline const QColor kStaleText{0xBB, 0x85, 0x2F};

// ---- the workload displays

/// One of the workload displays' two palettes: green and tan with a light header for the
/// production mode, blue with a dark header for the service mode.
struct WorkloadTv {
    // Both palettes below fill this struct by position. A new member needs a value at the same
    // place in each; since most neighbours are QColor, a value in the wrong place still compiles
    // and just shifts the colours after it. Values left out at the end would become invalid
    // colours.
    QColor bg;
    QColor ink;
    QColor blue;
    QColor purple;
    QColor worked;
    QColor remaining;
    QColor total;
    // The lengths differ, six colours for production and seven for service, so an index must be
    // wrapped by the list's own size.
    QList<QColor> deptPalette;
    // header
    bool darkHeader;
    // The two ends of the header's ground. Production gives both the same white, so a blend
    // between them is flat; service runs from 102A52 to 164073.
    QColor heroFrom;
    QColor heroTo;
    QColor heroLine;
    QColor heroEdge;
    QColor heroTitle;
    QColor heroDate;
    // In the service palette this is white at alpha 0x1F, about 12 %, so the dark header shows
    // through; production uses an opaque tint.
    QColor langGround;
    // The modes invert each other: production puts white text on green, service puts dark blue
    // text on white. It must therefore be changed together with langOnText.
    QColor langOn;
    QColor langOnText;
    QColor langOff;
    // Translucent white in the service palette, alpha 0x1A or about 10 %, with a line at 0x33,
    // which is 20 %.
    QColor buttonGround;
    QColor buttonLine;
    QColor buttonIcon;
    // sidebar and tabs
    QColor muted;
    QColor tabText;
    QColor tabCount;
    QColor tabFirst;
    // Production uses white at alpha 0xB8, about 72 %, so the ground behind tints the tab; service
    // uses opaque white.
    QColor tabGround;
    QColor tabLine;
    // Production repeats one green for both ends and for tabOnLine, giving a flat tab; service has
    // three different blues.
    QColor tabOnFrom;
    QColor tabOnTo;
    QColor tabOnLine;
    QColor tabOnCount;
    QColor tabOnAccent;
    QColor track;
    // content
    QColor backlog;
    QColor surface;
    QColor cardLine;
    QColor select;
    // The fill of a selected card runs between this and cardSelectedTo; in production both are
    // equal.
    QColor cardSelected;
    QColor cardSelectedTo;
    QColor cardNext;
    // Equal to cardNext in production, so there this fill alone does not show the selection. In
    // service it turns from white to a pale violet.
    QColor cardNextSelected;
    bool cardSelectedStrip;
    // 1 for production and 2 for service. The tables write integer literals, which brace
    // initialisation accepts for a qreal because they are constants that fit exactly.
    qreal cardSelectedBorder;
    // Fully transparent in service, so filling with it leaves the row unchanged. It is still a
    // valid QColor: test the alpha, not isValid(), to find out whether there is anything to paint.
    QColor rowSelected;
    QColor rowName;
    QColor rowTint;
    QColor pill;
    // Identical in both palettes, as are tabCount, track and surface; a change meant for both
    // modes has to be made twice.
    QColor pageGround;
    // quality boxes
    QColor neutralBox;
    QColor overdueBox;
    QColor missingBox;
    QColor coverage;
};

// In order: seven base colours, the department list, the dark header flag, thirteen header
// colours, twelve for sidebar and tabs, then content and quality. The inner comments mark where
// the later groups start.
inline const WorkloadTv kProductionTv{{0xEF, 0xF5, 0xF1},
                                      {0x18, 0x3C, 0x35},
                                      {0x08, 0x7B, 0x72},
                                      {0xAA, 0x74, 0x32},
                                      {0x11, 0x84, 0x51},
                                      {0xD0, 0x87, 0x23},
                                      {0x68, 0x60, 0xAD},
                                      {QColor(0x22, 0x78, 0x5E), QColor(0xBE, 0x96, 0x50),
                                       QColor(0x73, 0x64, 0x9E), QColor(0x46, 0x7E, 0x8C),
                                       QColor(0x87, 0x98, 0x4A), QColor(0xA9, 0x70, 0x62)},
                                      false,
                                      {0xFF, 0xFF, 0xFF},
                                      {0xFF, 0xFF, 0xFF},
                                      {0xDC, 0xE6, 0xDF},
                                      {0xBC, 0x97, 0x54},
                                      {0x17, 0x4E, 0x43},
                                      {0x70, 0x8C, 0x7F},
                                      {0xEC, 0xF2, 0xEE},
                                      {0x22, 0x78, 0x5E},
                                      {0xFF, 0xFF, 0xFF},
                                      {0x5E, 0x7A, 0x70},
                                      {0xF3, 0xF7, 0xF4},
                                      {0xD5, 0xE1, 0xD9},
                                      {0x2F, 0x6B, 0x5B},
                                      // sidebar and tabs
                                      {0x7A, 0x8E, 0x86},
                                      {0x18, 0x3C, 0x35},
                                      {0x87, 0x96, 0xAB},
                                      {0xE2, 0xF0, 0xE6},
                                      {0xFF, 0xFF, 0xFF, 0xB8},
                                      {0xD5, 0xE2, 0xDA},
                                      {0x20, 0x68, 0x4F},
                                      {0x20, 0x68, 0x4F},
                                      {0x20, 0x68, 0x4F},
                                      {0xD4, 0xF0, 0xDF},
                                      {0xC7, 0xA7, 0x6C},
                                      {0xD4, 0xDF, 0xED},
                                      // content
                                      {0xB0, 0x79, 0x2E},
                                      {0xFF, 0xFF, 0xFF},
                                      {0xDC, 0xE6, 0xDF},
                                      {0x22, 0x7C, 0x60},
                                      {0xEE, 0xF7, 0xF1},
                                      {0xEE, 0xF7, 0xF1},
                                      {0xFA, 0xF8, 0xF0},
                                      {0xFA, 0xF8, 0xF0},
                                      true,
                                      1,
                                      {0xEF, 0xF6, 0xED},
                                      {0x24, 0x45, 0x3D},
                                      {0xF4, 0xF9, 0xF5},
                                      {0xE4, 0xF1, 0xE8},
                                      {0xE8, 0xF0, 0xFA},
                                      // quality
                                      {0xE6, 0xEE, 0xE6},
                                      {0xFA, 0xEE, 0xE9},
                                      {0xF7, 0xF0, 0xDF},
                                      {0x2D, 0x93, 0x72}};

// Follows the same order as kProductionTv. Here the header flag is true, and the header's texts
// are light to stand on its dark blue.
inline const WorkloadTv kServiceTv{{0xEE, 0xF3, 0xFA},
                                   {0x17, 0x2D, 0x4E},
                                   {0x21, 0x6C, 0xDB},
                                   {0x76, 0x52, 0xC7},
                                   {0x16, 0x83, 0x6D},
                                   {0xAE, 0x67, 0x0D},
                                   {0x25, 0x69, 0xC5},
                                   {QColor(0x1E, 0x74, 0xD8), QColor(0x0E, 0x98, 0x85),
                                    QColor(0x84, 0x62, 0xCE), QColor(0xD6, 0x87, 0x23),
                                    QColor(0xD9, 0x54, 0x77), QColor(0x42, 0x8C, 0xBB),
                                    QColor(0x65, 0x91, 0x37)},
                                   true,
                                   {0x10, 0x2A, 0x52},
                                   {0x16, 0x40, 0x73},
                                   {0x16, 0x40, 0x73},
                                   {0x5B, 0x9B, 0xF0},
                                   {0xFF, 0xFF, 0xFF},
                                   {0xB9, 0xD3, 0xF4},
                                   {0xFF, 0xFF, 0xFF, 0x1F},
                                   {0xFF, 0xFF, 0xFF},
                                   {0x17, 0x42, 0x6F},
                                   {0xC9, 0xDA, 0xF2},
                                   {0xFF, 0xFF, 0xFF, 0x1A},
                                   {0xFF, 0xFF, 0xFF, 0x33},
                                   {0xFF, 0xFF, 0xFF},
                                   // sidebar and tabs
                                   {0x7A, 0x8A, 0xA3},
                                   {0x38, 0x51, 0x72},
                                   {0x87, 0x96, 0xAB},
                                   {0xFF, 0xFF, 0xFF},
                                   {0xFF, 0xFF, 0xFF},
                                   {0xD9, 0xE3, 0xF0},
                                   {0x20, 0x5F, 0xAC},
                                   {0x2F, 0x7B, 0xE0},
                                   {0x1E, 0x68, 0xCB},
                                   {0xC9, 0xE0, 0xFF},
                                   {0x91, 0xC4, 0xFF},
                                   {0xD4, 0xDF, 0xED},
                                   // content
                                   {0x25, 0x5C, 0xA4},
                                   {0xFF, 0xFF, 0xFF},
                                   {0xD9, 0xE3, 0xF0},
                                   {0x39, 0x81, 0xE6},
                                   {0xF9, 0xFC, 0xFF},
                                   {0xED, 0xF5, 0xFF},
                                   {0xFF, 0xFF, 0xFF},
                                   {0xF7, 0xF3, 0xFF},
                                   false,
                                   2,
                                   {0, 0, 0, 0},
                                   {0x26, 0x3F, 0x63},
                                   {0xF5, 0xF8, 0xFD},
                                   {0xE6, 0xEE, 0xFA},
                                   {0xE8, 0xF0, 0xFA},
                                   // quality
                                   {0xE7, 0xED, 0xF6},
                                   {0xFA, 0xE9, 0xE9},
                                   {0xF7, 0xEF, 0xDD},
                                   {0x2A, 0x9F, 0x87}};

[[nodiscard]] inline const WorkloadTv &workloadTv(bool production)
{
    // Returns a reference to one of the two shared constants, so a caller can keep it without
    // copying the whole palette.
    return production ? kProductionTv : kServiceTv;
}

// Tones both workload modes share.
inline const QColor kWlOverdueFigure{0xBA, 0x4C, 0x4C};
// The softer partner of kWlOverdueFigure. The constants in this group stand outside WorkloadTv, so
// changing one affects both modes.
inline const QColor kWlOverdueMuted{0xB7, 0x7A, 0x7A};
inline const QColor kWlAmber{0xB0, 0x80, 0x30};
inline const QColor kWlMissingCount{0xA7, 0x7D, 0x2E};
inline const QColor kWlGrey{0x8A, 0x97, 0xA8};
inline const QColor kWlLate{0xB8, 0x49, 0x33};
inline const QColor kWlTodayChip{0x20, 0x6B, 0xDD};
inline const QColor kWlWeekday{0x81, 0x91, 0xA6};
inline const QColor kWlWeekend{0xB2, 0xA0, 0x8A};
inline const QColor kWlWeekendField{0xFA, 0xF8, 0xF5};
inline const QColor kWlFieldBottom{0xF2, 0xF6, 0xFC};
// Lighter than kWlFieldBottom, so a field shaded between the two darkens downwards.
inline const QColor kWlFieldTop{0xFA, 0xFC, 0xFE};
inline const QColor kWlFieldLine{0xDF, 0xE7, 0xF2};
inline const QColor kWlWeekRule{0xD2, 0xC6, 0xEC};
inline const QColor kWlRange{0x87, 0x96, 0xAE};
// The service header's first blue, 102A52, at alpha 0x22, about 13 % opacity.
inline const QColor kWlShadow{0x10, 0x2A, 0x52, 0x22};

// ---- the flow display

/// The seven tone words of the flow display's records; any other word (or none) is neutral.
inline constexpr KPaletteRow<QColor> kFlowTones[] = {
    {u"cyan", QColor(0x06, 0xB6, 0xD4)},  {u"blue", QColor(0x25, 0x80, 0xED)},
    {u"green", QColor(0x10, 0xA8, 0x75)}, {u"amber", QColor(0xED, 0xAE, 0x09)},
    {u"red", QColor(0xEA, 0x4C, 0x62)},   {u"purple", QColor(0x83, 0x59, 0xDC)},
};
[[nodiscard]] inline QColor flowTone(const QString &tone)
{
    // Neutral has no row of its own: its colour is the fallback here, so the word itself, an
    // unknown word and an empty one all end in the same grey blue.
    return kPaletteOf(kFlowTones, tone, QColor(0x81, 0x91, 0xA6));
}
/// The accent of a flow panel; unknown panels take the blue tone.
inline constexpr KPaletteRow<QColor> kFlowAccents[] = {
    {u"zvr", QColor(0x06, 0xA7, 0xC3)},   {u"logistics", QColor(0x11, 0x9B, 0x6D)},
    {u"cmr", QColor(0x75, 0x53, 0xC6)},   {u"dx", QColor(0xE0, 0x55, 0x6D)},
    {u"tasks", QColor(0x23, 0x77, 0xD5)}, {u"time_tasking", QColor(0xD5, 0x9A, 0x00)},
};
[[nodiscard]] inline QColor flowAccent(const QString &panel)
{
    // An unknown panel gets 2580ED, the blue row of kFlowTones, which is close to but not the same
    // as the tasks accent 2377D5. Changing that row therefore also changes the fallback accent.
    return kPaletteOf(kFlowAccents, panel, flowTone(QStringLiteral("blue")));
}
// Together with kFlowGroundBottom the two ends of the display's ground, the lighter one on top.
inline const QColor kFlowGroundTop{0xF1, 0xF6, 0xFC};
inline const QColor kFlowGroundBottom{0xE3, 0xEC, 0xF7};
inline const QColor kFlowInk{0x12, 0x23, 0x44};
inline const QColor kFlowStageInk{0x3A, 0x4B, 0x66};
inline const QColor kFlowMuted{0x6B, 0x7C, 0x93};
inline const QColor kFlowLine{0xDD, 0xE6, 0xF0};
inline const QColor kFlowRule{0xEA, 0xF0, 0xF6};
inline const QColor kFlowTrack{0xE8, 0xEE, 0xF5};
inline const QColor kFlowLane{0xF2, 0xF6, 0xFB};
inline const QColor kFlowFaint{0xC3, 0xD1, 0xE2};
// Alpha 0x12 is 18 of 255, about 7 %, fainter than the shadows of the board and the workload
// displays.
inline const QColor kFlowShadow{0x12, 0x2A, 0x4E, 0x12};
/// The gauge's track and the hairline round its disc.
inline const QColor kFlowGaugeTrack{0xE1, 0xE9, 0xF2};
// Darker than the track, so the hairline stays visible next to it.
inline const QColor kFlowGaugeRim{0xD3, 0xDE, 0xEA};

} // namespace dashboard_style
