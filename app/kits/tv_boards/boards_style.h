/*
 * Holds the fixed paint colours of the TV boards as compile-time constants, written 0xAARRGGBB and
 * grouped by the part they paint. Where a state picks the colour, constants pass through kArgb
 * into kToneSolid (one colour) or kToneOn (text on a ground) and are placed in a KToneMap, so a
 * colour has to stand above the map that uses it. Map entries go by position: fallback, accent,
 * info, success, warning, danger, severe. The nested groups namespace does the same with triples
 * of text, ground and line. Equal values in different groups are separate constants, so an edit to
 * one leaves the others as they were.
 */
#pragma once

#include "ui/theme/tone_map.h"

#include <QRgb>

// Fixed colours of the TV boards.
// A TV design frame keeps its own look whatever the application theme. Grouped by what they
// paint; a name says the thing and the nearest colour name (and its opacity in percent).
namespace boards_style {

/// Capacity.
inline constexpr QRgb kCapacityGround = 0xFFF2F6FA;
// The leading FF is the alpha byte. Written as 0x102239 the colour would have alpha 0 and be
// invisible wherever its alpha is honoured. kValueToneBlack holds the same ink for figures.
inline constexpr QRgb kCapacityInk = 0xFF102239;
inline constexpr QRgb kCapacityMuted = 0xFF5B6F86;
inline constexpr QRgb kCapacityFaint = 0xFF8A9BAF;
// The same line colour as kFactoryLine. The two are not linked, so a change meant for both boards
// has to be made twice.
inline constexpr QRgb kCapacityLine = 0xFFE3E9F1;
inline constexpr QRgb kCapacityHead = 0xFF122A47;
inline constexpr QRgb kCapacityHeadSub = 0xFF9FB6D0;
inline constexpr QRgb kCapacityBar = 0xFF0E2A4D;
inline constexpr QRgb kCapacityBarLight = 0xFF1B4A7E;

/// Panel.
inline constexpr QRgb kPanelLightSkyBlue = 0xFF7FC4FF;
// The colour word is the nearest name, not the exact colour: this is a dark navy with red 20,
// green 33 and blue 58. The same value serves as kStBlack, kItemsBlack and
// kDepartmentBoardRowTitleBlack, while other "Black" names hold other values, such as 0F172A in
// kKcardBlack.
inline constexpr QRgb kPanelBlack = 0xFF14213A;
inline constexpr QRgb kPanelHeaderWhiteSmoke = 0xFFF8FAFC;
inline constexpr QRgb kPanelStripWhite = 0xFFFBFDFF;
inline constexpr QRgb kPanelForestGreen = 0xFF16A34A;
inline constexpr QRgb kPanelAliceBlue = 0xFFE2E8F0;
// The same colour word can stand for different values between groups: royal blue is 1468E8 here,
// 1D4ED8 in the footer and 2563EB among the KPIs. Go by the number when matching two parts.
inline constexpr QRgb kPanelRoyalBlue = 0xFF1468E8;
inline constexpr QRgb kPanelMediumSpringGreen = 0xFF22C55E;

/// Capacity board build.
inline constexpr QRgb kCapacityBoardBuildGradientGhostWhite = 0xFFF7FAFD;
// The darker end of a faint gradient, 14 steps below its partner in red, 11 in green and 7 in
// blue, so the ground turns slightly bluer towards this end.
inline constexpr QRgb kCapacityBoardBuildGradientAliceBlue = 0xFFE9EFF6;

/// Topbar.
inline constexpr QRgb kTopbarDividerWhiteAlpha25 = 0x40FFFFFF;

/// Situation.
inline constexpr QRgb kSituationGradientSeaGreen = 0xFF087457;
inline constexpr QRgb kSituationGradientMediumSeaGreen = 0xFF19A978;
// The gradient colours form a green pair (087457 and 19A978) and a red pair (8E1C25 and E44747),
// each a dark and a brighter shade. Changing one end alone alters the slope of that gradient.
inline constexpr QRgb kSituationGradientBrown = 0xFF8E1C25;
inline constexpr QRgb kSituationGradientCrimson = 0xFFE44747;
inline constexpr QRgb kSituationLabelColorLightCyan = 0xFFD4FFEF;
// The two label colours are pale tints of the gradients' hues, this one red and the light cyan
// above it green.
inline constexpr QRgb kSituationLabelColorMistyRose = 0xFFFFD9D9;

/// Queue.
inline constexpr QRgb kQueueMediumSeaGreen = 0xFF22C58B;

/// Order.
inline constexpr QRgb kOrderInkSaddleBrown = 0xFF9A5D00;
inline constexpr QRgb kOrderInkDarkSlateGray = 0xFF34536F;
inline constexpr QRgb kOrderPillPapayaWhip = 0xFFFFF2DB;
inline constexpr QRgb kOrderPillAliceBlue = 0xFFEAF2FB;
// Firebrick and the saddle brown of kOrderInkSaddleBrown return with the same values in the aside
// group, as kAsideOtValueFirebrick and kAsideOtLabelSaddleBrown.
inline constexpr QRgb kOrderNoteFirebrick = 0xFFB43C28;
inline constexpr QRgb kOrderNoteSeaGreen = 0xFF087457;
// This red is shared by value with the risk strip, the risk chip, the tone strip and the value
// tone, each of which has its own constant for it.
inline constexpr QRgb kOrderDateTomato = 0xFFEF5050;
inline constexpr QRgb kOrderDodgerBlue = 0xFF2F87FF;
// Equal to kOrderDodgerBlue but named for the bar, so the bar can be recoloured without touching
// the other use.
inline constexpr QRgb kOrderBarDodgerBlue = 0xFF2F87FF;
inline constexpr QRgb kOrderBarAliceBlue = 0xFFE6ECF3;
inline constexpr QRgb kOrderRingLavender = 0xFFD5E0EC;

/// Aside.
inline constexpr QRgb kAsideCardOldLace = 0xFFFFF6E5;
inline constexpr QRgb kAsideCardWheat = 0xFFF6DDAE;
inline constexpr QRgb kAsideOtLabelSaddleBrown = 0xFF9A5D00;
inline constexpr QRgb kAsideOtValueFirebrick = 0xFFB43C28;
inline constexpr QRgb kAsideChipAliceBlue = 0xFFF3F7FB;
inline constexpr QRgb kAsideBorderLavender = 0xFFD5E0EC;
// A trailing digit separates shades that share a nearest colour name within a group. It gives no
// order of lightness: this one is darker than kAsideChipAliceBlue, while kHeroDarkSlateBlue2 is
// lighter than kHeroDarkSlateBlue.
inline constexpr QRgb kAsideChipAliceBlue2 = 0xFFEAF2FB;

/// Footer.
inline constexpr QRgb kFooterDotMediumSeaGreen = 0xFF22C58B;
inline constexpr QRgb kFooterLimeGreen = 0xFF1FD05F;
inline constexpr QRgb kFooterSeaGreen = 0xFF15803D;
inline constexpr QRgb kFooterMediumSeaGreen = 0xFF22A06B;
// The same teal as kKpisTeal.
inline constexpr QRgb kFooterLiveTeal = 0xFF177E6D;
inline constexpr QRgb kFooterSkyBlue = 0xFF06B6D4;
inline constexpr QRgb kFooterFillMediumSpringGreen = 0xFF22C55E;
// The RGB part repeats kFooterFillMediumSpringGreen, with alpha 0x50, which is 80 of 255 or 31 %.
// If the fill changes, these six digits have to follow or the glow keeps the old hue.
inline constexpr QRgb kFooterShadowMediumSpringGreenAlpha31 = 0x5022C55E;
inline constexpr QRgb kFooterCountStyleRoyalBlue = 0xFF1D4ED8;
inline constexpr QRgb kFooterAliceBlue = 0xFFE8F1FF;
inline constexpr QRgb kFooterRoyalBlue = 0xFF1D4ED8;
inline constexpr QRgb kFooterLightSlateGray = 0xFF94A3B8;
inline constexpr QRgb kFooterMediumSeaGreen2 = 0xFF1F9D55;
// Equal to kFooterMediumSeaGreen2, under a name of its own for the live mark.
inline constexpr QRgb kFooterLiveMediumSeaGreen = 0xFF1F9D55;

/// Department.
inline constexpr QRgb kDepartmentScreen = 0xFFEEF3F8;
// kHeroShadowDarkSlateBlueAlpha14 writes this navy out again with its own alpha, so the hero's
// shadow does not follow a change made here.
inline constexpr QRgb kDepartmentNavy = 0xFF10264C;
inline constexpr QRgb kDepartmentNavyLight = 0xFF184B82;
inline constexpr QRgb kDepartmentLine = 0xFFDCE6F2;
inline constexpr QRgb kDepartmentMuted = 0xFF65758B;
inline constexpr QRgb kDepartmentSlate = 0xFF334155;
inline constexpr QRgb kDepartmentSlateText = 0xFF475569;
inline constexpr QRgb kDepartmentPaleBlue = 0xFFDBEAFE;
// The red DC2626 is repeated across the boards, among others for the priority badge, late due
// dates, the countdown and the danger status. A new alarm red means editing each of those
// constants.
inline constexpr QRgb kDepartmentRed = 0xFFDC2626;

/// St.
inline constexpr QRgb kStBlack = 0xFF14213A;

/// Row back paint.
inline constexpr QRgb kRowBackPaintAliceBlue = 0xFFEDF1F6;

/// Hero.
inline constexpr QRgb kHeroLightSteelBlue = 0xFFBFDBFE;
// 0x14 is 20 of 255, about 8 %. A translucent white has no fixed result: it lightens whatever was
// painted first, so the ground must be drawn before it.
inline constexpr QRgb kHeroBoxWhiteAlpha8 = 0x14FFFFFF;
// 0x2E is 46 of 255, or 18 %, more than twice as strong as the veil above it.
inline constexpr QRgb kHeroBoxWhiteAlpha18 = 0x2EFFFFFF;
inline constexpr QRgb kHeroPink = 0xFFFECACA;
inline constexpr QRgb kHeroKhaki = 0xFFFDE68A;
// The department navy 10264C at 0x24, which is 36 of 255 or 14 %.
inline constexpr QRgb kHeroShadowDarkSlateBlueAlpha14 = 0x2410264C;
// This ink, kHeroGainsboro and kHeroDateStyleDimGray have the values of kInkDarkSlateGray,
// kLineGainsboro and kMutedDimGray further down, the green-tinted half of those pairs.
inline constexpr QRgb kHeroInkDarkSlateGray = 0xFF183C35;
inline constexpr QRgb kHeroGainsboro = 0xFFDCE6E0;
inline constexpr QRgb kHeroBurlyWood = 0xFFBC9754;
inline constexpr QRgb kHeroDarkSlateBlue = 0xFF122B55;
inline constexpr QRgb kHeroDarkSlateBlue2 = 0xFF1D4B8F;
inline constexpr QRgb kHeroDateStyleDimGray = 0xFF5F7770;
inline constexpr QRgb kHeroDateStyleLavender = 0xFFC9DAF2;

/// Tabs.
inline constexpr QRgb kTabsLatePink = 0xFFFECACA;
inline constexpr QRgb kTabsPillFillAliceBlue = 0xFFF1F5F9;
// The bluer of the two pill fills. The text colours below divide the same way, into a grey and a
// blue.
inline constexpr QRgb kTabsPillFillAliceBlue2 = 0xFFE8F1FF;
inline constexpr QRgb kTabsPillTextLightSlateGray = 0xFF94A3B8;
inline constexpr QRgb kTabsPillTextRoyalBlue = 0xFF1D4ED8;

/// Prio badge.
inline constexpr QRgb kPrioBadgeFillCrimson = 0xFFDC2626;
inline constexpr QRgb kPrioBadgeFillOrangeRed = 0xFFEA580C;
inline constexpr QRgb kPrioBadgeFillDeepSkyBlue = 0xFF0EA5E9;

/// Kcard.
inline constexpr QRgb kKcardBlack = 0xFF0F172A;

/// Thumbs.
inline constexpr QRgb kThumbsLightSlateGray = 0xFF94A3B8;
inline constexpr QRgb kThumbsVaduIconAliceBlue = 0xFFF1F5F9;

/// Department board row.
inline constexpr QRgb kDepartmentBoardRowFillSnow = 0xFFFFF5F5;
// Both row fills stay close to white. Snow leans to red, with green and blue equal at F5, while
// this one leans to orange because its blue is the lowest channel.
inline constexpr QRgb kDepartmentBoardRowFillSeashell = 0xFFFFF8F1;
// The same orange as kPrioBadgeFillOrangeRed and kCountdownOrangeRed.
inline constexpr QRgb kDepartmentBoardRowRingOrangeRed = 0xFFEA580C;
inline constexpr QRgb kDepartmentBoardRowTitleBlack = 0xFF14213A;
inline constexpr QRgb kDepartmentBoardRowAliceBlue = 0xFFF1F5F9;
inline constexpr QRgb kDepartmentBoardRowTealTeal = 0xFF0F766E;
// This pale cyan and the teal above it occur as a pair again in the items tones and in the finance
// margin summary.
inline constexpr QRgb kDepartmentBoardRowLightCyan = 0xFFCCFBF1;

/// Due color.
inline constexpr QRgb kDueColorCrimson = 0xFFDC2626;
// kDueTones is ordered by tone kind, not by urgency: crimson is its sixth entry and this orange
// its seventh. Swapping the two would still compile and would show late work in the colour of work
// due today.
inline constexpr QRgb kDueColorDarkOrange = 0xFFF97316;
inline constexpr QRgb kDueColorGoldenrod = 0xFFEAB308;
inline constexpr QRgb kDueColorForestGreen = 0xFF16A34A;
// Fills the first three entries of kDueTones, so a state with the fallback, accent or info tone
// shows pale grey.
inline constexpr QRgb kDueColorLightGray = 0xFFCBD5E1;
/// A due state's colour: late crimson, due today orange (severe), soon gold, on time green,
/// any other pale grey.
inline constexpr KToneMap kDueTones{
    kToneSolid(kArgb(kDueColorLightGray)),  kToneSolid(kArgb(kDueColorLightGray)),
    kToneSolid(kArgb(kDueColorLightGray)),  kToneSolid(kArgb(kDueColorForestGreen)),
    kToneSolid(kArgb(kDueColorGoldenrod)),  kToneSolid(kArgb(kDueColorCrimson)),
    kToneSolid(kArgb(kDueColorDarkOrange)),
};

/// Countdown.
inline constexpr QRgb kCountdownLightSlateGray = 0xFF94A3B8;
inline constexpr QRgb kCountdownCrimson = 0xFFDC2626;
inline constexpr QRgb kCountdownOrangeRed = 0xFFEA580C;
// Peru stands here for a dark mustard, A16207, the value that the side clock and the feed also use
// under that word.
inline constexpr QRgb kCountdownPeru = 0xFFA16207;
inline constexpr QRgb kCountdownSeaGreen = 0xFF15803D;

/// Factory.
inline constexpr QRgb kFactoryGround = 0xFFEDF1F7;
inline constexpr QRgb kFactoryInk = 0xFF1A2B40;
inline constexpr QRgb kFactoryMuted = 0xFF6A7C90;
inline constexpr QRgb kFactoryLine = 0xFFE3E9F1;
// The factory's blue appears again as kStageLookDodgerBlue, kStatusBandDodgerBlue and
// kLegendStageRunningDodgerBlue. All four have to change together if a running stage is to keep
// matching its legend.
inline constexpr QRgb kFactoryBlue = 0xFF2B7ADB;

/// Stage look.
inline constexpr QRgb kStageLookMintCream = 0xFFF1F8F4;
// The stage colours come in threes, one pale shade followed by two stronger ones of the same hue:
// green, blue, amber and grey. A new hue needs all three.
inline constexpr QRgb kStageLookTeal = 0xFF21816C;
inline constexpr QRgb kStageLookSeaGreen = 0xFF2B987C;
inline constexpr QRgb kStageLookAliceBlue = 0xFFEDF5FF;
inline constexpr QRgb kStageLookCornflowerBlue = 0xFF3276C8;
inline constexpr QRgb kStageLookDodgerBlue = 0xFF2B7ADB;
inline constexpr QRgb kStageLookOldLace = 0xFFFFF8E9;
inline constexpr QRgb kStageLookPeru = 0xFFB88636;
// The second, brighter amber equals kStatusBandPeru and kLegendStagePausedPeru, so a paused stage
// has one colour in all three groups.
inline constexpr QRgb kStageLookPeru2 = 0xFFD19640;
inline constexpr QRgb kStageLookWhiteSmoke = 0xFFF4F6F9;
inline constexpr QRgb kStageLookLightSlateGray = 0xFF7F90A6;
// Equal to kLegendNotStartedDarkGray, the legend's grey for a stage that has not begun.
inline constexpr QRgb kStageLookDarkGray = 0xFFA3AEBB;

/// Status band.
inline constexpr QRgb kStatusBandDodgerBlue = 0xFF2B7ADB;
// Fifth entry of kStatusBandTones, the warning tone. The blue for work in progress is the second,
// the accent tone, and not the success entry.
inline constexpr QRgb kStatusBandPeru = 0xFFD19640;
// Covers four of the six entries of kStatusBandTones, among them success and danger, so a band
// with one of those tones looks like any other.
inline constexpr QRgb kStatusBandLightSteelBlue = 0xFFA9BACD;
/// A work order's band: in progress blue, paused tan, any other pale steel.
inline constexpr KToneMap kStatusBandTones{
    kToneSolid(kArgb(kStatusBandLightSteelBlue)), kToneSolid(kArgb(kStatusBandDodgerBlue)),
    kToneSolid(kArgb(kStatusBandLightSteelBlue)), kToneSolid(kArgb(kStatusBandLightSteelBlue)),
    kToneSolid(kArgb(kStatusBandPeru)),           kToneSolid(kArgb(kStatusBandLightSteelBlue)),
};

/// Bar paint.
inline constexpr QRgb kBarPaintAliceBlue = 0xFFE7EDF5;
// The legend explains this green through its own constant, kLegendDoneSeaGreen, which has to be
// edited along with it.
inline constexpr QRgb kBarPaintSeaGreen = 0xFF2B987C;

/// Notice.
inline constexpr QRgb kNoticeGroundMistyRose = 0xFFFBE8E5;
inline constexpr QRgb kNoticeGroundPapayaWhip = 0xFFFFF2D6;
// The inks are listed in the order of the grounds above: a red for the misty rose, then a brown
// for the papaya whip.
inline constexpr QRgb kNoticeInkIndianRed = 0xFFAA5146;
inline constexpr QRgb kNoticeInkPeru = 0xFF906A2A;

/// Kpis.
inline constexpr QRgb kKpisPeru = 0xFFAE742B;
inline constexpr QRgb kKpisTeal = 0xFF177E6D;
inline constexpr QRgb kKpisIndianRed = 0xFFBD534C;
inline constexpr QRgb kKpisTileSteelBlue = 0xFF255FA5;
inline constexpr QRgb kKpisLabelLavender = 0xFFD6E6FA;
// 0x10 is 16 of 255, about 6 %. The same steel blue, 1E4977, casts the header's shadow at 18 of
// 255 and the box's at 14, so the three differ in strength and not in hue.
inline constexpr QRgb kKpisShadowSteelBlueAlpha6 = 0x101E4977;
// The last five KPI colours (in, out, zero, low, purchases) equal the strong colours of the kind
// look group: 078B82, 2563EB, DC3552, C87909 and 7C3AED. Recolouring a tile alone would break its
// match with that group.
inline constexpr QRgb kKpisInDarkCyan = 0xFF078B82;
inline constexpr QRgb kKpisOutRoyalBlue = 0xFF2563EB;
inline constexpr QRgb kKpisZeroCrimson = 0xFFDC3552;
inline constexpr QRgb kKpisLowDarkGoldenrod = 0xFFC87909;
inline constexpr QRgb kKpisPurchasesBlueViolet = 0xFF7C3AED;

/// Legend.
inline constexpr QRgb kLegendDoneSeaGreen = 0xFF2B987C;
inline constexpr QRgb kLegendStageRunningDodgerBlue = 0xFF2B7ADB;
inline constexpr QRgb kLegendStagePausedPeru = 0xFFD19640;
// Together with the done, running and paused colours above, this repeats values used where the
// stages are painted. Nothing ties them, so a legend can drift from its board if one side is
// edited.
inline constexpr QRgb kLegendNotStartedDarkGray = 0xFFA3AEBB;

/// Factory board card.
inline constexpr QRgb kFactoryBoardCardLeftDarkSalmon = 0xFFCF796B;
inline constexpr QRgb kFactoryBoardCardDueTextIndianRed = 0xFFC46352;
// Close to the grey chip text two lines below but not equal: 8395A8 against 7D8EA0, a little
// lighter in each channel.
inline constexpr QRgb kFactoryBoardCardDueTextLightSlateGray = 0xFF8395A8;
inline constexpr QRgb kFactoryBoardCardChipGroundWhiteSmoke = 0xFFF0F3F7;
inline constexpr QRgb kFactoryBoardCardChipTextLightSlateGray = 0xFF7D8EA0;
// The chips alternate ground and text: grey F0F3F7 with 7D8EA0, this blue with 2868B4, and cream
// FBF1DF with A8782D. Mixing lines from two chips would put text of one hue on a ground of
// another.
inline constexpr QRgb kFactoryBoardCardChipGroundAliceBlue = 0xFFEAF3FF;
inline constexpr QRgb kFactoryBoardCardChipTextCornflowerBlue = 0xFF2868B4;
inline constexpr QRgb kFactoryBoardCardChipGroundOldLace = 0xFFFBF1DF;
inline constexpr QRgb kFactoryBoardCardChipTextPeru = 0xFFA8782D;
inline constexpr QRgb kFactoryBoardCardPlannedCornflowerBlue = 0xFF2463B3;
inline constexpr QRgb kFactoryBoardCardWorkedDarkCyan = 0xFF138573;
inline constexpr QRgb kFactoryBoardCardRemainingPeru = 0xFFB56B19;
inline constexpr QRgb kFactoryBoardCardNotePeru = 0xFFAB7C35;

/// Stages.
inline constexpr QRgb kStagesBorderSalmon = 0xFFD96A56;
inline constexpr QRgb kStagesBorderAliceBlue = 0xFFE8EDF3;

/// Focus box.
inline constexpr QRgb kFocusBoxAliceBlue = 0xFFEAF4FF;
inline constexpr QRgb kFocusBoxLavender = 0xFFD7E8FD;
inline constexpr QRgb kFocusBoxAliceBlue2 = 0xFFF3F7FC;
inline constexpr QRgb kFocusBoxAliceBlue3 = 0xFFE4EBF5;

/// Flow.
inline constexpr QRgb kFlowTrack = 0xFFE1E9F2;

/// Flow board.
inline constexpr QRgb kFlowBoardAliceBlue = 0xFFE7EEF6;

/// Board.
inline constexpr QRgb kBoardWhite = 0xFFF8FBFE;
inline constexpr QRgb kBoardAliceBlue = 0xFFEDF3F8;
// Equal to kFlowBoardAliceBlue, which belongs to the flow board's own group.
inline constexpr QRgb kBoardAliceBlue2 = 0xFFE7EEF6;
// The stock ink 12283E at 16 of 255, about 6 %, so the shadow is a faint blue grey and not a
// neutral one.
inline constexpr QRgb kBoardShadowBlackAlpha6 = 0x1012283E;
inline constexpr QRgb kBoardSpotAzure = 0xFFE6F6F3;
inline constexpr QRgb kBoardSpotLightCyan = 0xFFC9EAE4;
inline constexpr QRgb kBoardGradientAzure = 0xFFEAF8F5;
inline constexpr QRgb kBoardGradientLightCyan = 0xFFDDF1EE;
inline constexpr QRgb kBoardAnalysisGoldenrod = 0xFFE5B640;
inline constexpr QRgb kBoardBuyingMediumPurple = 0xFF9768E1;
inline constexpr QRgb kBoardTransitCornflowerBlue = 0xFF5189E8;
inline constexpr QRgb kBoardFillWhiteSmoke = 0xFFF7FAFC;

/// Header.
inline constexpr QRgb kHeaderWhiteAlpha93 = 0xEDFFFFFF;
inline constexpr QRgb kHeaderShadowSteelBlueAlpha7 = 0x121E4977;
// 0xF5 is 245 of 255, or 96 %, and the 0xED of kHeaderWhiteAlpha93 is 237. Both let a trace of
// what lies beneath show through, so they are not replacements for plain white.
inline constexpr QRgb kHeaderWhiteAlpha96 = 0xF5FFFFFF;
inline constexpr QRgb kHeaderTrayAliceBlue = 0xFFF1F5F9;

/// Box.
inline constexpr QRgb kBoxShadowSteelBlueAlpha5 = 0x0E1E4977;

/// Flow logic tone.
inline constexpr QRgb kFlowLogicToneCyanSkyBlue = 0xFF06B6D4;
inline constexpr QRgb kFlowLogicToneBlueDodgerBlue = 0xFF2580ED;
// The cyan, blue, green and red flow tones have the same values as kFlowPartsDoing,
// kFlowPartsQueue, kFlowPartsGreen and kFlowPartsUrgent. Amber, purple and grey have no partner
// there.
inline constexpr QRgb kFlowLogicToneGreenMediumSeaGreen = 0xFF10A875;
inline constexpr QRgb kFlowLogicToneAmberGoldenrod = 0xFFEDAE09;
inline constexpr QRgb kFlowLogicToneRedCrimson = 0xFFEA4C62;
inline constexpr QRgb kFlowLogicTonePurpleMediumSlateBlue = 0xFF8359DC;
inline constexpr QRgb kFlowLogicToneLightSlateGray = 0xFF8191A6;

/// Flow panels.
inline constexpr QRgb kFlowPanelsLane = 0xFFF4F7FB;
inline constexpr QRgb kFlowPanelsRouteCard = 0xFFFBFDFF;
inline constexpr QRgb kFlowPanelsConnectorEnd = 0xFFD7E3EF;
inline constexpr QRgb kFlowPanelsArrow = 0xFFB7C7D9;
inline constexpr QRgb kFlowPanelsLegend = 0xFFF5F8FC;

/// Flow parts.
inline constexpr QRgb kFlowPartsNavy = 0xFF0B2B58;
inline constexpr QRgb kFlowPartsSlate = 0xFF6E83A0;
inline constexpr QRgb kFlowPartsDarkBlue = 0xFF24466F;
inline constexpr QRgb kFlowPartsBorder = 0xFFCFDEED;
inline constexpr QRgb kFlowPartsRule = 0xFFE5EDF5;
inline constexpr QRgb kFlowPartsGreen = 0xFF10A875;
inline constexpr QRgb kFlowPartsUrgent = 0xFFEA4C62;
inline constexpr QRgb kFlowPartsDoing = 0xFF06B6D4;
inline constexpr QRgb kFlowPartsQueue = 0xFF2580ED;

/// Groups logic.
inline constexpr QRgb kGroupsLogicSlateDark = 0xFF0F172A;
inline constexpr QRgb kGroupsLogicSlateLight = 0xFF94A3B8;
inline constexpr QRgb kGroupsLogicGreyText = 0xFF334155;
// Equal to kGroupsLogicSlateDark. The groups namespace below holds the same value once more as
// kInk.
inline constexpr QRgb kGroupsLogicBlack = 0xFF0F172A;

/// Items.
inline constexpr QRgb kItemsPlaceholder = 0xFFE2E8F0;
inline constexpr QRgb kItemsPlaceholderIcon = 0xFF64748B;
inline constexpr QRgb kItemsPlaceholderText = 0xFF475569;
inline constexpr QRgb kItemsBlack = 0xFF14213A;

/// Items tone.
inline constexpr QRgb kItemsToneRedMistyRose = 0xFFFEE2E2;
// Each hue gives a pale shade first and a dark one second: red, amber, green, cyan, violet, teal,
// slate and a last blue pair without a hue word. Keep that order when adding one, since both
// halves have the same type and a swap goes unnoticed by the compiler.
inline constexpr QRgb kItemsToneRedFirebrick = 0xFFB91C1C;
inline constexpr QRgb kItemsToneAmberLemonChiffon = 0xFFFEF3C7;
inline constexpr QRgb kItemsToneAmberChocolate = 0xFFB45309;
inline constexpr QRgb kItemsToneGreenHoneydew = 0xFFDCFCE7;
inline constexpr QRgb kItemsToneGreenSeaGreen = 0xFF047857;
inline constexpr QRgb kItemsToneCyanLightCyan = 0xFFCFFAFE;
inline constexpr QRgb kItemsToneCyanSteelBlue = 0xFF0E7490;
inline constexpr QRgb kItemsToneVioletLavender = 0xFFEDE9FE;
inline constexpr QRgb kItemsToneVioletBlueViolet = 0xFF6D28D9;
inline constexpr QRgb kItemsToneTealLightCyan = 0xFFCCFBF1;
inline constexpr QRgb kItemsToneTealTeal = 0xFF0F766E;
inline constexpr QRgb kItemsToneSlateAliceBlue = 0xFFE2E8F0;
inline constexpr QRgb kItemsToneSlateDarkSlateGray = 0xFF475569;
inline constexpr QRgb kItemsToneAliceBlue = 0xFFE8F1FF;
inline constexpr QRgb kItemsToneRoyalBlue = 0xFF1D4ED8;

/// Paint backdrop.
inline constexpr QRgb kPaintBackdropGainsboro = 0xFFD7E4ED;
inline constexpr QRgb kPaintBackdropLightSteelBlue = 0xFFABC3D3;
inline constexpr QRgb kPaintBackdropLightSlateGray = 0xFF708FA4;
// 0x38 is 56 of 255, or 22 %, of the dark slate 0F172A.
inline constexpr QRgb kPaintBackdropBlackAlpha22 = 0x380F172A;
// Fully transparent, yet it keeps the RGB of its neighbours. A gradient that ends here changes in
// opacity alone; with another RGB part the hue could shift on the way.
inline constexpr QRgb kPaintBackdropBlackAlpha0 = 0x000F172A;
inline constexpr QRgb kPaintBackdropBlackAlpha19 = 0x300F172A;

/// Side clock.
inline constexpr QRgb kSideClockTimeFontSaddleBrown = 0xFF92400E;
inline constexpr QRgb kSideClockDateFontPeru = 0xFFA16207;
// The same brown as kSideClockTimeFontSaddleBrown, just as the next line repeats the date's
// colour. The two font constants can therefore change without these.
inline constexpr QRgb kSideClockSaddleBrown = 0xFF92400E;
inline constexpr QRgb kSideClockPeru = 0xFFA16207;
inline constexpr QRgb kSideClockVaduIconGoldenrod = 0xFFFBBF24;
// 0xF2 is 242 of 255, or 95 %, so the box is nearly solid but still takes a hint of the colour
// behind it.
inline constexpr QRgb kSideClockBoxIvoryAlpha95 = 0xF2FFFBEB;
inline constexpr QRgb kSideClockBoxGold = 0xFFFACC15;
// An amber glow of 48 of 255, about 19 %. The RGB part F59E0B equals kStatusColorOrange.
inline constexpr QRgb kSideClockShadowOrangeAlpha19 = 0x30F59E0B;

/// Pill.
inline constexpr QRgb kPillDarkSlateGray = 0xFF1E3A5F;
inline constexpr QRgb kPillAliceBlue = 0xFFE8F1FF;
inline constexpr QRgb kPillBorderLightGray = 0xFFCBD5E1;

/// Title block.
inline constexpr QRgb kTitleBlockSubTextSlateGray = 0xFF53677C;

/// Rail.
inline constexpr QRgb kRailShadowWhiteAlpha68 = 0xADFFFFFF;

/// Route.
inline constexpr QRgb kRouteFillLightGray = 0xFFCBD5E1;
// 0xC2 is 194 of 255, or 76 %, a little denser than the rail's white at 173.
inline constexpr QRgb kRouteWhiteAlpha76 = 0xC2FFFFFF;

/// Flash.
inline constexpr QRgb kFlashLightSkyBlue = 0xFF93C5FD;
// The same light blue as the line above, kept apart for the title.
inline constexpr QRgb kFlashTitleLightSkyBlue = 0xFF93C5FD;
inline constexpr QRgb kFlashGoldenrod = 0xFFFBBF24;
inline constexpr QRgb kFlashAliceBlue = 0xFFE2E8F0;
// 0xEB is 235 of 255, or 92 %: a near-black navy panel through which the board stays faintly
// visible.
inline constexpr QRgb kFlashPanelBlackAlpha92 = 0xEB0C1426;
inline constexpr QRgb kFlashPanelCornflowerBlue = 0xFF60A5FA;
// Pure black at 85 of 255, exactly one third. The paint backdrop's "Black" values are the slate
// 0F172A instead, so the two kinds of shade are not interchangeable.
inline constexpr QRgb kFlashShadowBlackAlpha33 = 0x55000000;

/// Detail.
inline constexpr QRgb kDetailPanelWhiteAlpha90 = 0xE6FFFFFF;
// The same rule colour as kTaskBoardLineLavender.
inline constexpr QRgb kDetailBottomRuleLavender = 0xFFDBE4EE;

/// Absence.
inline constexpr QRgb kAbsenceBrownSaddleBrown = 0xFF92400E;
inline constexpr QRgb kAbsenceKhaki = 0xFFFDE68A;
inline constexpr QRgb kAbsenceTextSaddleBrown = 0xFF78350F;
inline constexpr QRgb kAbsenceStripIvory = 0xFFFFFBEB;
inline constexpr QRgb kAbsenceStripGoldenrod = 0xFFFBBF24;

/// News dock.
inline constexpr QRgb kNewsDockWhiteAlpha93 = 0xEDFFFFFF;
inline constexpr QRgb kNewsDockLeadSlateGray = 0xFF52647B;
// A dark slate, 172033, equal to kOperationsPartsDark and slightly lighter than the 0F172A used
// for ink elsewhere.
inline constexpr QRgb kNewsDockTitleBlack = 0xFF172033;

/// People.
inline constexpr QRgb kPeopleBorderWhite = 0xFFFFFFFF;

/// Feed.
inline constexpr QRgb kFeedFrameFillWhiteSmokeAlpha92 = 0xEBF8FAFC;
inline constexpr QRgb kFeedMistyRose = 0xFFFEE2E2;
inline constexpr QRgb kFeedFirebrick = 0xFFB91C1C;
inline constexpr QRgb kFeedFloralWhite = 0xFFFFF7ED;
inline constexpr QRgb kFeedDarkRed = 0xFF9A3412;
inline constexpr QRgb kFeedNavajoWhite = 0xFFFED7AA;
inline constexpr QRgb kFeedMoreAliceBlue = 0xFFF1F5F9;
inline constexpr QRgb kFeedMoreDarkSlateGray = 0xFF475569;
inline constexpr QRgb kFeedFrameBorderPink = 0xFFFECACA;
inline constexpr QRgb kFeedHoneydew = 0xFFDCFCE7;
inline constexpr QRgb kFeedSeaGreen = 0xFF15803D;
inline constexpr QRgb kFeedPapayaWhip = 0xFFFFEDD5;
inline constexpr QRgb kFeedChocolate = 0xFFC2410C;
inline constexpr QRgb kFeedShareLavender = 0xFFEEECFF;
inline constexpr QRgb kFeedShareBlueViolet = 0xFF4F46E5;
inline constexpr QRgb kFeedCrimson = 0xFFBE123C;
inline constexpr QRgb kFeedBadgeLemonChiffon = 0xFFFEF3C7;
inline constexpr QRgb kFeedBadgePeru = 0xFFA16207;
// Equal to kFeedBadgeLemonChiffon, and kFeedPeru below equals kFeedBadgePeru, so the badge has its
// own copy of the amber pair.
inline constexpr QRgb kFeedLemonChiffon = 0xFFFEF3C7;
inline constexpr QRgb kFeedDarkSlateGray = 0xFF475569;
inline constexpr QRgb kFeedPeru = 0xFFA16207;
// A cooler green than kFeedSeaGreen: 047857 has more blue and less red than 15803D. The pale
// greens differ in the same way, D1FAE5 against DCFCE7.
inline constexpr QRgb kFeedSeaGreen2 = 0xFF047857;
inline constexpr QRgb kFeedHoneydew2 = 0xFFD1FAE5;
inline constexpr QRgb kFeedBarAliceBlue = 0xFFE9EEF4;
inline constexpr QRgb kFeedBarMediumSeaGreen = 0xFF10B981;
inline constexpr QRgb kFeedBarCrimson = 0xFFF43F5E;
// The net figure has a red pair and a green pair, grounds first and then texts in the same order.
// The finance chart repeats all four values under its own names, so a change to one view leaves
// the other behind.
inline constexpr QRgb kFeedNetBgMistyRose = 0xFFFEE2E2;
inline constexpr QRgb kFeedNetBgHoneydew = 0xFFDCFCE7;
inline constexpr QRgb kFeedNetFgFirebrick = 0xFFB91C1C;
inline constexpr QRgb kFeedNetFgSeaGreen = 0xFF15803D;
inline constexpr QRgb kFeedDeptTeal = 0xFF0F766E;
inline constexpr QRgb kFeedVioletBlueViolet = 0xFF6D28D9;
inline constexpr QRgb kFeedLilacLavender = 0xFFEDE9FE;
// This fill, the plum border and the blue violet stripe below are three strengths of purple, from
// nearly white to saturated.
inline constexpr QRgb kFeedFrameFillGhostWhite = 0xFFFAF5FF;
inline constexpr QRgb kFeedFrameBorderPlum = 0xFFD8B4FE;
inline constexpr QRgb kFeedStripeBlueViolet = 0xFF7C3AED;

/// Finance chart.
inline constexpr QRgb kFinanceChartRoseCrimson = 0xFFBE123C;
inline constexpr QRgb kFinanceChartGreenSeaGreen = 0xFF047857;
inline constexpr QRgb kFinanceChartNetBgMistyRose = 0xFFFEE2E2;
inline constexpr QRgb kFinanceChartNetBgHoneydew = 0xFFDCFCE7;
inline constexpr QRgb kFinanceChartNetFgFirebrick = 0xFFB91C1C;
inline constexpr QRgb kFinanceChartNetFgSeaGreen = 0xFF15803D;
inline constexpr QRgb kFinanceChartDarkSlateGray = 0xFF475569;
inline constexpr QRgb kFinanceChartBarAliceBlue = 0xFFF1F5F9;
// The chart's bars use 16A34A and DC2626, deeper than the feed's 10B981 and F43F5E, although the
// net figures of both groups agree.
inline constexpr QRgb kFinanceChartBarForestGreen = 0xFF16A34A;
inline constexpr QRgb kFinanceChartBarCrimson = 0xFFDC2626;
inline constexpr QRgb kFinanceChartPanelLightGray = 0xFFCBD5E1;
inline constexpr QRgb kFinanceChartGradientWhiteSmoke = 0xFFF8FAFC;

/// Task board.
inline constexpr QRgb kTaskBoardLineLavender = 0xFFDBE4EE;
// 0xD1 is 209 of 255, or 82 %, so a column lets more of the backdrop through than the header's
// white at 237 does.
inline constexpr QRgb kTaskBoardColumnWhiteAlpha82 = 0xD1FFFFFF;
inline constexpr QRgb kTaskBoardHeaderWhiteSmoke = 0xFFF8FAFC;
inline constexpr QRgb kTaskBoardAliceBlue = 0xFFEDF2F7;
inline constexpr QRgb kTaskBoardCrimson = 0xFFEF4444;
inline constexpr QRgb kTaskBoardRoyalBlue = 0xFF1D4ED8;
inline constexpr QRgb kTaskBoardChocolate = 0xFFD97706;
// The darker of the two crimsons; kTaskBoardCrimson is EF4444.
inline constexpr QRgb kTaskBoardCrimson2 = 0xFFDC2626;

/// Summary tone.
inline constexpr QRgb kSummaryToneBlueLavender = 0xFFDBEAFE;
inline constexpr QRgb kSummaryToneRedMistyRose = 0xFFFEE2E2;
// The blue, red, violet, amber and green summaries have just a pale shade in this group. The AI
// cost, the finance margin and the plain summary each have a dark partner beside it.
inline constexpr QRgb kSummaryToneVioletLavender = 0xFFEDE9FE;
inline constexpr QRgb kSummaryToneAmberLemonChiffon = 0xFFFEF3C7;
inline constexpr QRgb kSummaryToneGreenHoneydew = 0xFFDCFCE7;
inline constexpr QRgb kSummaryToneAiCostMistyRose = 0xFFFFE4E6;
inline constexpr QRgb kSummaryToneAiCostCrimson = 0xFFBE123C;
inline constexpr QRgb kSummaryToneFinanceMarginLightCyan = 0xFFCCFBF1;
inline constexpr QRgb kSummaryToneFinanceMarginTeal = 0xFF0F766E;
inline constexpr QRgb kSummaryToneAliceBlue = 0xFFF1F5F9;
inline constexpr QRgb kSummaryToneDarkSlateGray = 0xFF475569;

/// Status color.
inline constexpr QRgb kStatusColorRoyalBlue = 0xFF2563EB;
// Stands in the success entry of kStatusTones. kFactoryStatusTones replaces that entry with the
// royal blue, so an active card in the factory does not turn green.
inline constexpr QRgb kStatusColorForestGreen = 0xFF16A34A;
inline constexpr QRgb kStatusColorCrimson = 0xFFDC2626;
// One edit here reaches three roles: pending on the operations cards, pending in the factory, and
// the factory's alert, which takes this amber in place of the blue.
inline constexpr QRgb kStatusColorOrange = 0xFFF59E0B;
// Close to the amber above: the channels differ mostly in green, 115 here against 158. A change
// that brings the two together would make departed and pending cards hard to tell apart.
inline constexpr QRgb kStatusColorDarkOrange = 0xFFF97316;
// Fills the fallback and info entries of kStatusTones, so a status with the info tone looks the
// same as an unknown one.
inline constexpr QRgb kStatusColorLightSlateGray = 0xFF94A3B8;
/// An operations card's status: active green (the factory's blue), alert blue (the factory's
/// amber), pending amber, departed orange (severe), danger crimson, any other grey.
inline constexpr KToneMap kStatusTones{
    kToneSolid(kArgb(kStatusColorLightSlateGray)), kToneSolid(kArgb(kStatusColorRoyalBlue)),
    kToneSolid(kArgb(kStatusColorLightSlateGray)), kToneSolid(kArgb(kStatusColorForestGreen)),
    kToneSolid(kArgb(kStatusColorOrange)),         kToneSolid(kArgb(kStatusColorCrimson)),
    kToneSolid(kArgb(kStatusColorDarkOrange)),
};
/// The factory's statuses: active blue, alert amber as pending.
inline constexpr KToneMap kFactoryStatusTones =
    kStatusTones.with(KToneKind::Success, kToneSolid(kArgb(kStatusColorRoyalBlue)))
        .with(KToneKind::Accent, kToneSolid(kArgb(kStatusColorOrange)));

/// Rank tone.
inline constexpr QRgb kRankToneWhiteWhite = 0xFFFFFFFF;
inline constexpr QRgb kRankToneChocolate = 0xFFD97706;
inline constexpr QRgb kRankToneSlateGray = 0xFF64748B;
inline constexpr QRgb kRankToneSienna = 0xFF9A5835;
inline constexpr QRgb kRankToneAliceBlue = 0xFFE2E8F0;

/// Factory state tone.
inline constexpr QRgb kFactoryStateToneLavender = 0xFFDBEAFE;
// These constants go ground first, text second, while the kToneOn calls below take the text first.
// Both arguments have one type, so reversed ones would compile and paint a pale text on a dark
// ground.
inline constexpr QRgb kFactoryStateToneRoyalBlue = 0xFF1D4ED8;
inline constexpr QRgb kFactoryStateToneLemonChiffon = 0xFFFEF3C7;
inline constexpr QRgb kFactoryStateToneChocolate = 0xFFB45309;
inline constexpr QRgb kFactoryStateToneHoneydew = 0xFFDCFCE7;
inline constexpr QRgb kFactoryStateToneSeaGreen = 0xFF15803D;
inline constexpr QRgb kFactoryStateToneAliceBlue = 0xFFE2E8F0;
// The slate pair also stands in the info and danger entries of kFactoryStateTones, so a state
// given the danger tone reads as neutral rather than red.
inline constexpr QRgb kFactoryStateToneDarkSlateGray = 0xFF475569;
/// A factory order's state (text on a pale ground): in progress blue, paused amber, done
/// green, any other slate.
inline constexpr KToneMap kFactoryStateTones{
    kToneOn(kArgb(kFactoryStateToneDarkSlateGray), kArgb(kFactoryStateToneAliceBlue)),
    kToneOn(kArgb(kFactoryStateToneRoyalBlue), kArgb(kFactoryStateToneLavender)),
    kToneOn(kArgb(kFactoryStateToneDarkSlateGray), kArgb(kFactoryStateToneAliceBlue)),
    kToneOn(kArgb(kFactoryStateToneSeaGreen), kArgb(kFactoryStateToneHoneydew)),
    kToneOn(kArgb(kFactoryStateToneChocolate), kArgb(kFactoryStateToneLemonChiffon)),
    kToneOn(kArgb(kFactoryStateToneDarkSlateGray), kArgb(kFactoryStateToneAliceBlue)),
};

/// Report tone.
inline constexpr QRgb kReportToneMistyRose = 0xFFFEE2E2;
inline constexpr QRgb kReportToneFirebrick = 0xFFB91C1C;
inline constexpr QRgb kReportToneLavender = 0xFFDBEAFE;
inline constexpr QRgb kReportToneRoyalBlue = 0xFF1D4ED8;
inline constexpr QRgb kReportToneLemonChiffon = 0xFFFEF3C7;
// Darker mustard text than the B45309 that a paused factory order uses on the same lemon chiffon
// ground, so the two ambers are not one shared tone.
inline constexpr QRgb kReportTonePeru = 0xFFA16207;
inline constexpr QRgb kReportToneLavender2 = 0xFFEDE9FE;
// The violet pair stands in the info entry of kReportTones, because blue is already taken by the
// accent entry for reports in progress.
inline constexpr QRgb kReportToneBlueViolet = 0xFF6D28D9;
inline constexpr QRgb kReportToneAliceBlue = 0xFFF1F5F9;
// The same slate text as the factory states, but on F1F5F9 instead of their slightly darker
// E2E8F0.
inline constexpr QRgb kReportToneDarkSlateGray = 0xFF475569;
/// A report's state (text on a pale ground): new red, in progress blue, triaged amber,
/// awaiting confirmation violet, any other slate.
inline constexpr KToneMap kReportTones{
    kToneOn(kArgb(kReportToneDarkSlateGray), kArgb(kReportToneAliceBlue)),
    kToneOn(kArgb(kReportToneRoyalBlue), kArgb(kReportToneLavender)),
    kToneOn(kArgb(kReportToneBlueViolet), kArgb(kReportToneLavender2)),
    kToneOn(kArgb(kReportToneDarkSlateGray), kArgb(kReportToneAliceBlue)),
    kToneOn(kArgb(kReportTonePeru), kArgb(kReportToneLemonChiffon)),
    kToneOn(kArgb(kReportToneFirebrick), kArgb(kReportToneMistyRose)),
};

/// Operations parts.
inline constexpr QRgb kOperationsPartsScreen = 0xFFEEF3F8;
inline constexpr QRgb kOperationsPartsInk = 0xFF0F172A;
inline constexpr QRgb kOperationsPartsDark = 0xFF172033;
inline constexpr QRgb kOperationsPartsSlate = 0xFF64748B;
inline constexpr QRgb kOperationsPartsSlateDark = 0xFF334155;
inline constexpr QRgb kOperationsPartsBlue = 0xFF2563EB;
inline constexpr QRgb kOperationsPartsGrey = 0xFF94A3B8;
inline constexpr QRgb kOperationsPartsRule = 0xFFE2E8F0;

/// Risk strip.
inline constexpr QRgb kRiskStripTomato = 0xFFEF5050;
inline constexpr QRgb kRiskStripChocolate = 0xFFF27935;
inline constexpr QRgb kRiskStripGoldenrod = 0xFFF6AD2F;
inline constexpr QRgb kRiskStripMediumSeaGreen = 0xFF22C58B;
// Fills the first three entries of kRiskStripTones, so the accent and info tones look like no
// rating at all.
inline constexpr QRgb kRiskStripLightSteelBlue = 0xFF9BADC0;
/// A risk's strip: critical red, at risk orange (severe), attention gold, on track green,
/// any other pale steel.
inline constexpr KToneMap kRiskStripTones{
    kToneSolid(kArgb(kRiskStripLightSteelBlue)), kToneSolid(kArgb(kRiskStripLightSteelBlue)),
    kToneSolid(kArgb(kRiskStripLightSteelBlue)), kToneSolid(kArgb(kRiskStripMediumSeaGreen)),
    kToneSolid(kArgb(kRiskStripGoldenrod)),      kToneSolid(kArgb(kRiskStripTomato)),
    kToneSolid(kArgb(kRiskStripChocolate)),
};

/// Risk chip.
inline constexpr QRgb kRiskChipTomato = 0xFFEF5050;
// Orange, gold, green and grey are darker here than on the strip, for example E86625 against
// F27935. The red is the same EF5050 in both groups.
inline constexpr QRgb kRiskChipChocolate = 0xFFE86625;
inline constexpr QRgb kRiskChipDarkGoldenrod = 0xFFD68A0A;
inline constexpr QRgb kRiskChipSeaGreen = 0xFF11976B;
inline constexpr QRgb kRiskChipLightSlateGray = 0xFF7C8DA0;
/// A risk's chip, the strip's words in deeper colours.
inline constexpr KToneMap kRiskChipTones{
    kToneSolid(kArgb(kRiskChipLightSlateGray)), kToneSolid(kArgb(kRiskChipLightSlateGray)),
    kToneSolid(kArgb(kRiskChipLightSlateGray)), kToneSolid(kArgb(kRiskChipSeaGreen)),
    kToneSolid(kArgb(kRiskChipDarkGoldenrod)),  kToneSolid(kArgb(kRiskChipTomato)),
    kToneSolid(kArgb(kRiskChipChocolate)),
};

/// Tone strip.
inline constexpr QRgb kToneStripDodgerBlue = 0xFF2F87FF;
inline constexpr QRgb kToneStripGoldenrod = 0xFFF6AD2F;
inline constexpr QRgb kToneStripMediumSeaGreen = 0xFF22C58B;
inline constexpr QRgb kToneStripTomato = 0xFFEF5050;
// Slightly lighter than the risk strip's steel, 9FB2C7 against 9BADC0, although the gold, green
// and red of the two strips agree.
inline constexpr QRgb kToneStripLightSteelBlue = 0xFF9FB2C7;

/// Value tone.
inline constexpr QRgb kValueToneTomato = 0xFFEF5050;
inline constexpr QRgb kValueToneSeaGreen = 0xFF087A58;
// The ink fills four of the six entries of kValueTones, warning included, so a figure takes colour
// from the success and danger tones alone.
inline constexpr QRgb kValueToneBlack = 0xFF102239;
/// A figure's sign: positive green, negative red, any other ink.
inline constexpr KToneMap kValueTones{
    kToneSolid(kArgb(kValueToneBlack)), kToneSolid(kArgb(kValueToneBlack)),
    kToneSolid(kArgb(kValueToneBlack)), kToneSolid(kArgb(kValueToneSeaGreen)),
    kToneSolid(kArgb(kValueToneBlack)), kToneSolid(kArgb(kValueToneTomato)),
};

/// Scenario look.
inline constexpr QRgb kScenarioLookMediumSeaGreen = 0xFF1BA77A;
// The looks come in threes, a strong colour, a pale one and a dark one: green, orange and a blue
// grey.
inline constexpr QRgb kScenarioLookMintCream = 0xFFE8F8F2;
inline constexpr QRgb kScenarioLookSeaGreen = 0xFF087457;
inline constexpr QRgb kScenarioLookDarkOrange = 0xFFEE8A24;
inline constexpr QRgb kScenarioLookAntiqueWhite = 0xFFFFF2DF;
inline constexpr QRgb kScenarioLookSaddleBrown = 0xFF9B5300;
inline constexpr QRgb kScenarioLookLightSlateGray = 0xFF7890AA;
inline constexpr QRgb kScenarioLookAliceBlue = 0xFFEDF3F8;
inline constexpr QRgb kScenarioLookDarkSlateGray = 0xFF29445F;

/// Stock title.
inline constexpr QRgb kStockTitleBlack = 0xFF12283E;

/// Stock spot title.
inline constexpr QRgb kStockSpotTitleBlack = 0xFF12283E;

/// Stock meta.
inline constexpr QRgb kStockMetaSlateGray = 0xFF64748B;

/// Kind look.
inline constexpr QRgb kKindLookRedCrimson = 0xFFDC3552;
// Most kinds here have a strong colour, a pale ground and a text colour, in that order. This pale
// rose sits between the crimson DC3552 and the text B91C3F.
inline constexpr QRgb kKindLookRedGroundMistyRose = 0xFFFFE4E9;
inline constexpr QRgb kKindLookRedTextBrown = 0xFFB91C3F;
inline constexpr QRgb kKindLookNeutralLightGray = 0xFFC8D6E3;
inline constexpr QRgb kKindLookDarkCyan = 0xFF078B82;
inline constexpr QRgb kKindLookHoneydew = 0xFFDEF7ED;
inline constexpr QRgb kKindLookTeal = 0xFF087A64;
inline constexpr QRgb kKindLookRoyalBlue = 0xFF2563EB;
inline constexpr QRgb kKindLookLavender = 0xFFE7EFFF;
inline constexpr QRgb kKindLookRoyalBlue2 = 0xFF2459BD;
inline constexpr QRgb kKindLookDarkGoldenrod = 0xFFC87909;
inline constexpr QRgb kKindLookBlanchedAlmond = 0xFFFFF0CC;
inline constexpr QRgb kKindLookSaddleBrown = 0xFF9C600A;
// This pale blue and the royal blue below form a pair with no strong colour of its own, unlike the
// threes around it. The last two lines of the group, pale grey and dark slate, are such a pair as
// well.
inline constexpr QRgb kKindLookLavender2 = 0xFFE5EFFF;
inline constexpr QRgb kKindLookRoyalBlue3 = 0xFF255CC5;
inline constexpr QRgb kKindLookBlueViolet = 0xFF7C3AED;
inline constexpr QRgb kKindLookLavender3 = 0xFFF0E7FF;
inline constexpr QRgb kKindLookRebeccaPurple = 0xFF7542B7;
inline constexpr QRgb kKindLookAliceBlue = 0xFFEDF2F7;
inline constexpr QRgb kKindLookDarkSlateGray = 0xFF425B71;

/// Production logic.
inline constexpr QRgb kProductionLogicBlack = 0xFF12283E;

/// Stock.
inline constexpr QRgb kStockGround = 0xFFEEF3F8;
// The stock title, the stock spot title and the production logic each keep their own copy of this
// ink, so a new text colour for the stock board has to be entered in those groups too.
inline constexpr QRgb kStockInk = 0xFF12283E;
inline constexpr QRgb kStockGrey = 0xFF64748B;
inline constexpr QRgb kStockBorder = 0xFFDDE6EF;
inline constexpr QRgb kStockEmpty = 0xFF71869A;
inline constexpr QRgb kStockTeal = 0xFF078B82;

/// Panel head.
inline constexpr QRgb kPanelHeadLightSlateGray = 0xFF94A3B8;

/// Photo.
inline constexpr QRgb kPhotoBoxAliceBlue = 0xFFF1F5F9;
inline constexpr QRgb kPhotoMarkLightSlateGray = 0xFF8194A8;
// The same value as kPhotoBoxAliceBlue.
inline constexpr QRgb kPhotoFillAliceBlue = 0xFFF1F5F9;

/// Tv board view.
inline constexpr QRgb kTvBoardViewScreen = 0xFFEEF3F8;
inline constexpr QRgb kTvBoardViewRed = 0xFFDC2626;
// The red of the line above at 0xEE, which is 238 of 255 or 93 %. The RGB digits are written out
// again, so both lines change together.
inline constexpr QRgb kTvBoardViewBadge = 0xEEDC2626;
inline constexpr QRgb kTvBoardViewSlate = 0xFF475569;

/// Workload board palette.
inline constexpr QRgb kWorkloadBoardPaletteColorsDodgerBlue = 0xFF1E74D8;
// The palette is seven single constants and not an array. A colour added here paints nothing until
// the code that picks from the palette names it.
inline constexpr QRgb kWorkloadBoardPaletteColorsLightSeaGreen = 0xFF0E9885;
inline constexpr QRgb kWorkloadBoardPaletteColorsMediumPurple = 0xFF8462CE;
inline constexpr QRgb kWorkloadBoardPaletteColorsPeru = 0xFFD68723;
inline constexpr QRgb kWorkloadBoardPaletteColorsPaleVioletRed = 0xFFD95477;
inline constexpr QRgb kWorkloadBoardPaletteColorsSteelBlue = 0xFF428CBB;
inline constexpr QRgb kWorkloadBoardPaletteColorsOliveDrab = 0xFF659137;

/// Ground.
inline constexpr QRgb kGroundWhiteSmoke = 0xFFEFF5F1;
// From here to kLineLavender the groups hold two values each. In ground, ink, highlight, muted and
// line the first leans to green and the second to blue, so taking the first of one group with the
// second of another mixes the two tints.
inline constexpr QRgb kGroundAliceBlue = 0xFFEEF3FA;

/// Ink.
inline constexpr QRgb kInkDarkSlateGray = 0xFF183C35;
inline constexpr QRgb kInkDarkSlateGray2 = 0xFF172D4E;

/// Worked.
inline constexpr QRgb kWorkedSeaGreen = 0xFF118451;
inline constexpr QRgb kWorkedTeal = 0xFF16836D;

/// Remaining.
inline constexpr QRgb kRemainingDarkGoldenrod = 0xFFD08723;
inline constexpr QRgb kRemainingPeru = 0xFFAE670D;

/// Total.
inline constexpr QRgb kTotalDarkSlateBlue = 0xFF6860AD;
inline constexpr QRgb kTotalDodgerBlue = 0xFF2569C5;

/// Highlight.
inline constexpr QRgb kHighlightTeal = 0xFF087B72;
inline constexpr QRgb kHighlightRoyalBlue = 0xFF216CDB;

/// Muted.
inline constexpr QRgb kMutedDimGray = 0xFF5F7770;
inline constexpr QRgb kMutedSlateGray = 0xFF5C6F8A;

/// Line.
inline constexpr QRgb kLineGainsboro = 0xFFDCE6E0;
inline constexpr QRgb kLineLavender = 0xFFDDE5F0;

/// Sidebar.
inline constexpr QRgb kSidebarGainsboro = 0xFFD9E0E8;

/// Tab.
inline constexpr QRgb kTabStripBurlyWood = 0xFFC7A76C;
inline constexpr QRgb kTabStripLightSkyBlue = 0xFF91C4FF;
// The tab's teal 20684F at 0x55, which is 85 of 255 or one third. The next line does the same with
// kTabDarkSlateBlue, so each lift has to follow its opaque colour.
inline constexpr QRgb kTabLiftTealAlpha33 = 0x5520684F;
inline constexpr QRgb kTabLiftDarkSlateBlueAlpha33 = 0x55205FAC;
inline constexpr QRgb kTabDarkSlateBlue = 0xFF205FAC;
inline constexpr QRgb kTabDodgerBlue = 0xFF2F7BE0;
inline constexpr QRgb kTabTeal = 0xFF20684F;
inline constexpr QRgb kTabMintCream = 0xFFE3EEE7;
// 0xB8 is 184 of 255, or 72 %, so the text or mark drawn with it takes on some of the tab's
// colour.
inline constexpr QRgb kTabWhiteAlpha72 = 0xB8FFFFFF;
inline constexpr QRgb kTabLightLavender = 0xFFDCEBFF;

/// Workload board content.
inline constexpr QRgb kWorkloadBoardContentAmberPeru = 0xFFB0792E;
// The value is a blue, with red 37, green 92 and blue 164, next to the brown amber above it.
inline constexpr QRgb kWorkloadBoardContentAmberDarkSlateBlue = 0xFF255CA4;

/// Periods.
inline constexpr QRgb kPeriodsMintCream = 0xFFEAF4EC;
inline constexpr QRgb kPeriodsGainsboro = 0xFFC9DFD0;
inline constexpr QRgb kPeriodsSeaGreen = 0xFF227C60;
inline constexpr QRgb kPeriodsAliceBlue = 0xFFEAF2FE;
inline constexpr QRgb kPeriodsGhostWhite = 0xFFF7FAFF;
inline constexpr QRgb kPeriodsDodgerBlue = 0xFF3981E6;
inline constexpr QRgb kPeriodsFloralWhite = 0xFFFAF8F0;
inline constexpr QRgb kPeriodsWarnDarkGoldenrod = 0xFFC28C2B;
// Equal to kPeriodsWarnDarkGoldenrod, so a missing line and a warning look alike until one of the
// two is changed.
inline constexpr QRgb kPeriodsMissingLineDarkGoldenrod = 0xFFC28C2B;

/// Panels.
inline constexpr QRgb kPanelsBadgeMintCream = 0xFFE4F1EA;
inline constexpr QRgb kPanelsBadgeAliceBlue = 0xFFE4EEFC;
// The same green as kPeriodsSeaGreen.
inline constexpr QRgb kPanelsCountSeaGreen = 0xFF227C60;

/// Chart.
inline constexpr QRgb kChartThistle = 0xFFD2C6EC;
inline constexpr QRgb kChartWhiteSmoke = 0xFFFAF8F5;
inline constexpr QRgb kChartAliceBlue = 0xFFF2F6FC;
inline constexpr QRgb kChartWhite = 0xFFFAFCFE;
inline constexpr QRgb kChartGainsboro = 0xFFDDE3EC;
inline constexpr QRgb kChartDayNameTan = 0xFFB2A08A;
inline constexpr QRgb kChartBadgeRoyalBlue = 0xFF206BDD;

/// Comparison.
inline constexpr QRgb kComparisonRowMintCream = 0xFFEFF6ED;
inline constexpr QRgb kComparisonGroupNameDarkSlateGray = 0xFF2E4A43;
inline constexpr QRgb kComparisonGroupNameDarkSlateBlue = 0xFF1D3A66;
inline constexpr QRgb kComparisonAliceBlue = 0xFFF0F4FA;

/// Orders list.
inline constexpr QRgb kOrdersListRowWhiteSmoke = 0xFFF5F9F6;
inline constexpr QRgb kOrdersListWhiteSmoke = 0xFFECF1EE;
inline constexpr QRgb kOrdersListMarkPeru = 0xFFA87729;
inline constexpr QRgb kOrdersListDueLineBrown = 0xFFB84933;

/// Quality.
inline constexpr QRgb kQualityTintsSeashell = 0xFFFBEEEC;
inline constexpr QRgb kQualityTintsOldLace = 0xFFFBF4E6;
inline constexpr QRgb kQualityFillAliceBlue = 0xFFE4EAF0;
// The figures are listed in the order of the tints above: a red to go with the pale red FBEEEC,
// then an amber for FBF4E6.
inline constexpr QRgb kQualityFigureIndianRed = 0xFFBA4C4C;
inline constexpr QRgb kQualityFigurePeru = 0xFFA77D2E;

} // namespace boards_style

/// The groups board (the staff, services, calendar and site variants): its inks and lines,
/// the board's panels, backdrop and notices, the cards' pills and rings, and the tones of a
/// site's status and of an activity (text, ground, line).
namespace boards_style::groups {

// The RGB part 0F172A is written out again in kFaint, kRule, the panel, slice and site shadows and
// the reference and state pills. None of them is computed from this constant, so a new ink has to
// be entered in each.
inline constexpr QRgb kInk = 0xFF0F172A;
inline constexpr QRgb kSlate = 0xFF64748B;
inline constexpr QRgb kLightSlate = 0xFF94A3B8;
inline constexpr QRgb kDarkGrey = 0xFF334155;
// 0x1A is 26 of 255. Over white it takes the red channel from 255 down to about 231, a light grey
// with a trace of blue.
inline constexpr QRgb kFaint = 0x1A0F172A; // the ink at 10 %
inline constexpr QRgb kRule = 0x140F172A;  // the ink at 8 %
inline constexpr QRgb kLightFill = 0xFFF8FAFC;
inline constexpr QRgb kGreen = 0xFF1FD05F;
inline constexpr QRgb kAmber = 0xFFF59E0B;
inline constexpr QRgb kDarkAmber = 0xFFB45309;
inline constexpr QRgb kTeal = 0xFF0F766E;
inline constexpr QRgb kBlue = 0xFF2563EB;
inline constexpr QRgb kGreyAccent = 0xFF6B7280;

/// The board: panels, backdrop, page pill, slices, the empty state and the notices (a
/// "Rudazo" colour is the site variant's).
inline constexpr QRgb kPanel = 0xF2FFFFFF; // white at 95 %
// The same value as kRule; the shadow can be strengthened here without darkening the rules.
inline constexpr QRgb kPanelShadow = 0x140F172A;
inline constexpr QRgb kBoardGround = 0xFFF8FAFC;
inline constexpr QRgb kCalendarGround = 0xFFF5F7FB;
inline constexpr QRgb kBackdropTop = 0xFFF1F5F9;
// Darker than kBackdropTop by 15 in red, 13 in green and 9 in blue, so the backdrop deepens softly
// downwards.
inline constexpr QRgb kBackdropBottom = 0xFFE2E8F0;
inline constexpr QRgb kPagePill = 0xFFF1F5F9;
inline constexpr QRgb kSliceFill = 0xFFFDFEFF;
inline constexpr QRgb kSliceShadow = 0x0F0F172A;
// The green 16A34A at 0x99, which is 153 of 255 or exactly 60 %.
inline constexpr QRgb kEmptyMug = 0x9916A34A;
inline constexpr QRgb kMaintenanceText = 0xFFBFDBFE;
// A dark navy at 204 of 255, or 80 %. The site variant's scrim two lines below is nearly white at
// 179, or 70 %, so the two variants dim the board in opposite directions.
inline constexpr QRgb kMaintenanceScrim = 0xCC0B1530;
inline constexpr QRgb kMaintenanceCard = 0xF2102A4C;
inline constexpr QRgb kMaintenanceScrimRudazo = 0xB3F8FAFC;
inline constexpr QRgb kMaintenanceCardRudazo = 0xFAFFFFFF;
inline constexpr QRgb kUrgentScrim = 0x33DC2626;
// Almost black at 153 of 255, or 60 %, where the scrim above is red at 51, or 20 %. The site
// variant thus darkens the board while the other one tints it.
inline constexpr QRgb kUrgentScrimRudazo = 0x99020617;
inline constexpr QRgb kUrgentCard = 0xF07F1D1D;
inline constexpr QRgb kUrgentTitleRudazo = 0xFFFECACA;
inline constexpr QRgb kUrgentText = 0xFFFED7AA;

/// The cards.
inline constexpr QRgb kSiteCard = 0xFFFCFDFE;
inline constexpr QRgb kSiteShadow = 0x120F172A;
inline constexpr QRgb kRefPill = 0x0F0F172A;
inline constexpr QRgb kIntervalPill = 0x1F06B6D4;
inline constexpr QRgb kIntervalText = 0xFF0E7490;
// kAmber at 64 of 255, or 25 %.
inline constexpr QRgb kIdleHalo = 0x40F59E0B;
// A quarter-strength copy of kLivePill's red, EF4444. Both have to change together for the glow to
// match its pill.
inline constexpr QRgb kLiveGlow = 0x40EF4444;
inline constexpr QRgb kStateText = 0xFF475569;
inline constexpr QRgb kLivePill = 0xFFEF4444;
inline constexpr QRgb kLivePillBorder = 0xFFDC2626;
inline constexpr QRgb kSoonText = 0xFF1A1206;
inline constexpr QRgb kSoonPillBorder = 0xFFD97706;
inline constexpr QRgb kStatePill = 0x0F0F172A;
inline constexpr QRgb kInternalTag = 0xFF1D4ED8;
// The internal tag uses one blue at three strengths: opaque for the text, 20 of 255 (8 %) for this
// fill and 85 of 255 (33 %) for the border.
inline constexpr QRgb kInternalTagFill = 0x141D4ED8;
inline constexpr QRgb kInternalTagBorder = 0x551D4ED8;
// The partner tag follows the internal one with the same two alphas. Its RGB part is that of
// kDarkAmber, B45309.
inline constexpr QRgb kPartnerTagFill = 0x14B45309;
inline constexpr QRgb kPartnerTagBorder = 0x55B45309;
inline constexpr QRgb kLeadGlow = 0x55FBBF24;
// The opaque form of kLeadGlow, which has the same FBBF24 at one third.
inline constexpr QRgb kLeadRing = 0xFFFBBF24;
inline constexpr QRgb kMoreBadge = 0xFFCBD5E1;

/// The tones' colours, text, ground and line.
inline constexpr QRgb kToneBlueText = 0xFF1E40AF;
// In every tone below the ground is the lightest of the three and the line a slightly deeper shade
// of it, so an edge stays visible around the pill. Keep that relation when changing one of them.
inline constexpr QRgb kToneBlueGround = 0xFFDBEAFE;
inline constexpr QRgb kToneBlueLine = 0xFFBFDBFE;
inline constexpr QRgb kToneAmberText = 0xFF92400E;
inline constexpr QRgb kToneAmberGround = 0xFFFEF3C7;
inline constexpr QRgb kToneAmberLine = 0xFFFDE68A;
inline constexpr QRgb kToneGreenText = 0xFF166534;
inline constexpr QRgb kToneGreenGround = 0xFFDCFCE7;
inline constexpr QRgb kToneGreenLine = 0xFFBBF7D0;
inline constexpr QRgb kToneSlateText = 0xFF475569;
inline constexpr QRgb kToneSlateGround = 0xFFF1F5F9;
inline constexpr QRgb kToneSlateLine = 0xFFE2E8F0;
inline constexpr QRgb kToneOrangeText = 0xFF9A3412;
inline constexpr QRgb kToneOrangeGround = 0xFFFFEDD5;
inline constexpr QRgb kToneOrangeLine = 0xFFFED7AA;
inline constexpr QRgb kToneRedText = 0xFFB91C1C;
inline constexpr QRgb kToneRedGround = 0xFFFEE2E2;
inline constexpr QRgb kToneRedLine = 0xFFFECACA;
inline constexpr QRgb kToneIndigoText = 0xFF4338CA;
inline constexpr QRgb kToneIndigoGround = 0xFFEEF2FF;
inline constexpr QRgb kToneIndigoLine = 0xFFE0E7FF;

// The order is text, ground, line. All three arguments have the same type, so a wrong order
// compiles and shows up only on the screen.
inline constexpr KToneColors kToneBlue{kArgb(kToneBlueText), kArgb(kToneBlueGround),
                                       kArgb(kToneBlueLine)};
// Stands in the warning entry of both maps below, so one edit changes a reserved site and an idle
// activity alike.
inline constexpr KToneColors kToneAmber{kArgb(kToneAmberText), kArgb(kToneAmberGround),
                                        kArgb(kToneAmberLine)};
// Shared by both maps in the success entry, where it means closed for a site but doing for an
// activity.
inline constexpr KToneColors kToneGreen{kArgb(kToneGreenText), kArgb(kToneGreenGround),
                                        kArgb(kToneGreenLine)};
// The fallback of both maps. It also fills the accent and danger entries of kSiteStatusTones and
// the info entry of kActivityTones, so those tones look neutral there.
inline constexpr KToneColors kToneSlate{kArgb(kToneSlateText), kArgb(kToneSlateGround),
                                        kArgb(kToneSlateLine)};
// Used by kActivityTones alone, as its seventh entry. kSiteStatusTones lists six and names no
// severe tone.
inline constexpr KToneColors kToneOrange{kArgb(kToneOrangeText), kArgb(kToneOrangeGround),
                                         kArgb(kToneOrangeLine)};
// Marks overtime in kActivityTones; a site never turns red through its danger entry, which is
// slate.
inline constexpr KToneColors kToneRed{kArgb(kToneRedText), kArgb(kToneRedGround),
                                      kArgb(kToneRedLine)};
// Second entry of kActivityTones, the accent tone; the same entry for a site is slate.
inline constexpr KToneColors kToneIndigo{kArgb(kToneIndigoText), kArgb(kToneIndigoGround),
                                         kArgb(kToneIndigoLine)};

/// A site's status: open blue (info), reserved amber (warning), closed green (success), any
/// other slate.
inline constexpr KToneMap kSiteStatusTones{kToneSlate, kToneSlate, kToneBlue,
                                           kToneGreen, kToneAmber, kToneSlate};
/// An activity: doing green (success), idle amber (warning), open orange (severe), overtime red
/// (danger), an executive's indigo (accent), any other slate.
inline constexpr KToneMap kActivityTones{kToneSlate, kToneIndigo, kToneSlate, kToneGreen,
                                         kToneAmber, kToneRed,    kToneOrange};

} // namespace boards_style::groups
