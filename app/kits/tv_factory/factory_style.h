/*
 * Gives the painters of these views their ARGB colours and two font sizes as compile-time
 * constants, with no functions and no run-time state. Values in factory_style itself are grouped
 * by the thing they paint, while each nested namespace is the palette of one source file. A
 * painter brings in the names it needs with using-declarations or qualifies them, as
 * factory_v2_cells.cpp does, and wraps the value in a QColor. Short names such as kAmber, kSlate
 * and kGreen recur with different values from one nested namespace to another, so a name
 * identifies a shade only together with its namespace. No constant refers to another, so equal
 * values have to be changed one by one.
 */
#pragma once

#include <QRgb>
#include <QtGlobal>

// Fixed colours and font sizes of the factory, sales-and-design and operations views.
// A TV design frame keeps its own look whatever the application theme. Grouped by what they
// paint; a name says the thing and the nearest colour name (and its opacity in percent).
namespace factory_style {

/// Who.
inline constexpr QRgb kWhoLabelBlack = 0xFF14213A;

/// Num cell.
inline constexpr QRgb kNumCellStyleBlack = 0xFF14213A;

/// Stage line.
inline constexpr QRgb kStageLineInkBlack = 0xFF14213A;
// A QRgb is read as 0xAARRGGBB: 0xFFFEF2F2 is alpha FF (opaque), red FE, green F2, blue F2.
// Dropping the leading FF would leave alpha 0, which is fully transparent wherever the alpha is
// honoured.
inline constexpr QRgb kStageLineLavenderBlush = 0xFFFEF2F2;
inline constexpr QRgb kStageLineAliceBlue = 0xFFEFF6FF;
inline constexpr QRgb kStageLineIvory = 0xFFFFFBEB;

/// Card facts.
inline constexpr QRgb kCardFactsBlack = 0xFF14213A;
inline constexpr QRgb kCardFactsItemBlack = 0xFF14213A;

/// Proc card.
inline constexpr QRgb kProcCardFillLavenderBlush = 0xFFFEF2F2;
// procCard gives this fill to a done stage that has no problem. The problem test comes first
// there, so a done stage with a problem gets the LavenderBlush fill instead.
inline constexpr QRgb kProcCardFillMintCream = 0xFFF0FDF4;
// Fill of a running card. It is EAF2FF while kStageLineAliceBlue is EFF6FF: the colour word in a
// name is only approximate, so two constants that share it are not interchangeable.
inline constexpr QRgb kProcCardFillAliceBlue = 0xFFEAF2FF;
inline constexpr QRgb kProcCardFillOldLace = 0xFFFFF8EB;
// Fill for a stage that is neither done, running nor paused and has no problem. A status string
// that procCard does not recognise ends up here too.
inline constexpr QRgb kProcCardFillWhiteSmoke = 0xFFF8FAFC;
// Only that last case of procCard needs its own icon colour; the other cases reuse the top bar's
// colour. Its bar is the pale kCellTrack, which would leave a glyph faint on the near-white fill.
inline constexpr QRgb kProcCardIconSlateGray = 0xFF64748B;

/// Ftile tone.
inline constexpr QRgb kFTileToneLavender = 0xFFDBEAFE;
// 2563EB is also the value of kCellBlue, of both kModalBlue constants and of several kBlue ones.
// They are independent, so changing this one recolours only what names it.
inline constexpr QRgb kFTileToneRoyalBlue = 0xFF2563EB;
inline constexpr QRgb kFTileToneLemonChiffon = 0xFFFEF3C7;
inline constexpr QRgb kFTileToneChocolate = 0xFFB45309;
inline constexpr QRgb kFTileToneMistyRose = 0xFFFEE2E2;
inline constexpr QRgb kFTileToneCrimson = 0xFFDC2626;
inline constexpr QRgb kFTileToneAliceBlue = 0xFFE2E8F0;
inline constexpr QRgb kFTileToneDarkSlateGray = 0xFF475569;
inline constexpr QRgb kFTileToneHoneydew = 0xFFDCFCE7;
inline constexpr QRgb kFTileToneSeaGreen = 0xFF047857;
// The 2 keeps this name apart from kFTileToneAliceBlue above: E8F1FF and E2E8F0 share a nearest
// colour name but are different shades.
inline constexpr QRgb kFTileToneAliceBlue2 = 0xFFE8F1FF;
inline constexpr QRgb kFTileToneDarkSlateBlue = 0xFF184B82;

/// Place proxy.
inline constexpr QRgb kPlaceProxyBackgroundWhite = 0xFFFFFFFF;
inline constexpr QRgb kPlaceProxyTextBlack = 0xFF14213A;
inline constexpr QRgb kPlaceProxyBorderLavender = 0xFFDCE6F2;

/// Tone of.
inline constexpr QRgb kToneOfLemonChiffon = 0xFFFEF3C7;
inline constexpr QRgb kToneOfOrange = 0xFFF59E0B;
inline constexpr QRgb kToneOfSeaGreen = 0xFF047857;
inline constexpr QRgb kToneOfHoneydew = 0xFFDCFCE7;
inline constexpr QRgb kToneOfSteelBlue = 0xFF0E7490;
inline constexpr QRgb kToneOfDarkSlateGray = 0xFF475569;
inline constexpr QRgb kToneOfAliceBlue = 0xFFE2E8F0;
inline constexpr QRgb kToneOfLightCyan = 0xFFCFFAFE;

/// Mark.
inline constexpr QRgb kMarkAliceBlueAlpha50 = 0x80F1F5F9;

/// Red chip.
inline constexpr QRgb kRedChipFirebrick = 0xFFB91C1C;
// kFTileToneMistyRose, kNoteBg and kPill hold the same FEE2E2. A change meant for every pale red
// fill has to be made in each of them.
inline constexpr QRgb kRedChipFillMistyRose = 0xFFFEE2E2;

/// Due.
inline constexpr QRgb kDueChocolate = 0xFFB45309;

/// Factory v3 view row.
inline constexpr QRgb kFactoryV3ViewRowOutlineLightPink = 0xFFFCA5A5;

/// St chip.
inline constexpr QRgb kStChipFillLemonChiffon = 0xFFFEF3C7;
// Dark brown ink for the pale FEF3C7 fill above. The same two values return as kNoticeFill with
// kNoticeInk, and as kAmberBg with kAmberInk in factory_v3_parts, so contrast depends on changing
// both halves of a pair together.
inline constexpr QRgb kStChipSaddleBrown = 0xFF92400E;

/// Wait line.
inline constexpr QRgb kWaitLineFillHoneydew = 0xFFDCFCE7;
inline constexpr QRgb kWaitLineChocolate = 0xFFD97706;

/// Orders block.
inline constexpr QRgb kOrdersBlockFillGoldenrod = 0xFFFBBF24;
inline constexpr QRgb kOrdersBlockPageSlateGray = 0xFF64748B;

/// St block.
inline constexpr QRgb kStBlockTrackWhiteAlpha18 = 0x2EFFFFFF;
// Alpha 2E is 46 of 255, or 18 percent. QColor's constructor from a QRgb ignores the alpha and
// gives a solid colour, so a translucent entry needs QColor::fromRgba to keep its opacity.
inline constexpr QRgb kStBlockTrackSlateGrayAlpha18 = 0x2E64748B;
// This is the FBBF24 of kOrdersBlockFillGoldenrod at alpha 38, which is 56 of 255 or about 22
// percent. The shade seen on screen therefore also depends on what lies beneath it.
inline constexpr QRgb kStBlockFillGoldenrodAlpha22 = 0x38FBBF24;
inline constexpr QRgb kStBlockChipTextKhaki = 0xFFFDE68A;

/// St sum.
inline constexpr QRgb kStSumWhiteAlpha75 = 0xBEFFFFFF;
// The percentages in the names are rounded: 1A is 26 of 255, or 10.2 percent, and the BE of
// kStSumWhiteAlpha75 is 190 of 255, or 74.5 percent.
inline constexpr QRgb kStSumFillWhiteAlpha10 = 0x1AFFFFFF;

/// Base.
inline constexpr QRgb kBaseDarkSlateBlue = 0xFF184B82;

/// Soft.
inline constexpr QRgb kSoftLavender = 0xFFDCE6F2;

/// Tint.
inline constexpr QRgb kTintWhiteSmoke = 0xFFF8FAFC;

/// Wash.
inline constexpr QRgb kWashWhite = 0xFFFFFFFF;

/// On.
inline constexpr QRgb kOnWhite = 0xFFFFFFFF;

/// Ops tone.
inline constexpr QRgb kOpsToneDarkSlateGray = 0xFF475569;
inline constexpr QRgb kOpsToneAliceBlue = 0xFFE2E8F0;

/// Factory.
inline constexpr QRgb kFactoryChocolate = 0xFFD97706;

/// People.
inline constexpr QRgb kPeopleForestGreen = 0xFF16A34A;

/// Time task.
inline constexpr QRgb kTimeTaskBlueViolet = 0xFF9333EA;

/// Zangyo.
inline constexpr QRgb kZangyoOrangeRed = 0xFFEA580C;

/// Calendar.
inline constexpr QRgb kCalendarRoyalBlue = 0xFF2563EB;
inline constexpr QRgb kCalendarGradientMintCream = 0xFFECFDF5;

/// Reports.
inline constexpr QRgb kReportsBlueViolet = 0xFF4F46E5;

/// Agents.
inline constexpr QRgb kAgentsSteelBlue = 0xFF0891B2;

/// Open agent.
inline constexpr QRgb kOpenAgentBlack = 0xFF14213A;

/// Finance.
inline constexpr QRgb kFinanceSeaGreen = 0xFF059669;

/// Ai.
inline constexpr QRgb kAiTopBlack = 0xFF14213A;
inline constexpr QRgb kAiMediumSlateBlue = 0xFF6366F1;

/// Tab progress paint: the track under the active tab's fill and under an idle tab.
inline constexpr QRgb kTabProgressPaintWhite = 0x33FFFFFF;
// Alpha 14 is 20 of 255, about 8 percent, against 20 percent (33) for the track on the active tab.
// Both are plain white, so the tracks differ only in how much background shows through.
inline constexpr QRgb kTabProgressIdleWhite = 0x14FFFFFF;

/// Board tab: an idle tab's faint outline.
inline constexpr QRgb kBoardTabBorderWhite = 0x40FFFFFF;

/// Due cell.
inline constexpr QRgb kDueCellColorDarkSlateGray = 0xFF475569;
inline constexpr QRgb kDueCellChocolate = 0xFFB45309;
inline constexpr QRgb kDueCellSeaGreen = 0xFF047857;

/// Kpi.
inline constexpr QRgb kKpiBorderAliceBlue = 0xFFE2E8F0;

/// Screen.
inline constexpr QRgb kScreenLightSteelBlue = 0xFFBFDBFE;
inline constexpr QRgb kScreenPairDarkOrange = 0xFFF97316;
// The two Pair colours recur as kOrange and kGreen in ops_v2_board0 and as kAlert and kOk in
// ops_v2_frame, each time as constants of their own.
inline constexpr QRgb kScreenPairMediumSpringGreen = 0xFF22C55E;

/// Half.
inline constexpr QRgb kHalfDarkSlateBlue = 0xFF10264C;
inline constexpr QRgb kHalfSteelBlue = 0xFF0E7490;
inline constexpr QRgb kHalfBlueViolet = 0xFF6D28D9;
inline constexpr QRgb kHalfChocolate = 0xFFB45309;

/// Block.
inline constexpr QRgb kBlockGradientMintCream = 0xFFECFDF5;
// FFF1F1 is slightly pinker than the FEF2F2 of kStageLineLavenderBlush, and the ECFDF5 above it
// likewise differs from the F0FDF4 of kProcCardFillMintCream, although the colour words match.
inline constexpr QRgb kBlockGradientLavenderBlush = 0xFFFFF1F1;

/// Row content.
inline constexpr QRgb kRowContentLabelLightGray = 0xFFCBD5E1;
inline constexpr QRgb kRowContentV2SpanDarkSlateBlue = 0xFF184B82;
inline constexpr QRgb kRowContentFillDarkSlateBlue = 0xFF10264C;
inline constexpr QRgb kRowContentDarkSlateGray = 0xFF475569;
inline constexpr QRgb kRowContentFillAliceBlue = 0xFFE2E8F0;
inline constexpr QRgb kRowContentV2SpanDarkSlateGray = 0xFF334155;
inline constexpr QRgb kRowContentSeaGreen = 0xFF047857;
inline constexpr QRgb kRowContentLightSlateGray = 0xFF94A3B8;
inline constexpr QRgb kRowContentSteelBlue = 0xFF0E7490;

/// Sales design view.
inline constexpr QRgb kSalesDesignViewDarkSlateBlue = 0xFF10264C;

/// Font sizes in logical pixels: the operations board's fact texts and its description box.
inline constexpr qreal kOpsFactTextPx = 14.7;
// Equal to kOpsFactTextPx but separate, so either text can be resized alone. The fraction matters:
// QFont::setPixelSize takes an int and would turn 14.7 into 14.
inline constexpr qreal kOpsDescriptionPx = 14.7;

} // namespace factory_style

/// What factory_process_tab.cpp paints.
namespace factory_style::factory_process_tab {

inline constexpr QRgb kModalSlate = 0xFF475569;
inline constexpr QRgb kModalGrey = 0xFF5B6B82;
// Blue, green and amber have the same names and values in factory_v2_modal, yet they are distinct
// variables. Bringing both sets into one scope with using-declarations would not compile.
inline constexpr QRgb kModalBlue = 0xFF2563EB;
inline constexpr QRgb kModalGreen = 0xFF16A34A;
inline constexpr QRgb kModalAmber = 0xFFD97706;
inline constexpr QRgb kModalDot = 0xFFCBD5E1;
inline constexpr QRgb kModalHeadBg = 0xFFF8FAFC;
inline constexpr QRgb kModalRule = 0xFFE2E8F0;
inline constexpr QRgb kNoteBg = 0xFFFEE2E2;
// Dark red ink to go with the pale red kNoteBg; changing one without the other alters the contrast
// between them.
inline constexpr QRgb kNoteInk = 0xFF991B1B;

} // namespace factory_style::factory_process_tab

/// What factory_v2_cells.cpp paints.
namespace factory_style::factory_v2_cells {

// The kCell prefix lets these names be used unqualified without clashing with the bare kNavy,
// kBlue or kRed of the sibling namespaces.
inline constexpr QRgb kCellNavy = 0xFF10264C;
// Serves two purposes: the ring round the current card when its stage is not running, and the fill
// of the disc that counts the faces left out.
inline constexpr QRgb kCellNavyRing = 0xFF184B82;
inline constexpr QRgb kCellSlate = 0xFF5B6B82;
inline constexpr QRgb kCellSlateDark = 0xFF475569;
inline constexpr QRgb kCellInk = 0xFF1E293B;
// Marks three different things: the red execution badge, a card with a problem, and the amount by
// which a stage has gone over its planned hours.
inline constexpr QRgb kCellRed = 0xFFDC2626;
// Three ambers with separate jobs: this one inks the remaining hours, kCellAmberRing rings a
// priority badge, and kCellPausedAmber marks a paused card. Swapping them compiles but changes the
// meaning.
inline constexpr QRgb kCellAmber = 0xFFB45309;
inline constexpr QRgb kCellAmberRing = 0xFFF59E0B;
inline constexpr QRgb kCellGreen = 0xFF16A34A;
inline constexpr QRgb kCellBlue = 0xFF2563EB;
inline constexpr QRgb kCellPausedAmber = 0xFFD97706;
inline constexpr QRgb kCellWaitGrey = 0xFF94A3B8;
// Shared by the empty part of the progress bar and the top bar of a waiting card, so a change
// shows in both.
inline constexpr QRgb kCellTrack = 0xFFCBD5E1;
inline constexpr QRgb kCellLightBlue = 0xFF93C5FD;
inline constexpr QRgb kCellOrange = 0xFFFDBA74;
// The default card border and also the ring passed to each avatar.
inline constexpr QRgb kCellNeutral = 0xFFDCE6F2;

} // namespace factory_style::factory_v2_cells

/// What factory_v2_frame.cpp paints.
namespace factory_style::factory_v2_frame {

inline constexpr QRgb kNavy = 0xFF10264C;
inline constexpr QRgb kBoardNavy = 0xFF184B82;
inline constexpr QRgb kBlue = 0xFF2563EB;
inline constexpr QRgb kCursorBlue = 0xFF1468E8;
inline constexpr QRgb kRed = 0xFFDC2626;
inline constexpr QRgb kDarkRed = 0xFFB91C1C;
inline constexpr QRgb kAmberEdge = 0xFFF59E0B;
inline constexpr QRgb kPausedAmber = 0xFFD97706;
inline constexpr QRgb kGreen = 0xFF16A34A;
inline constexpr QRgb kGrey = 0xFFCBD5E1;
inline constexpr QRgb kSlate = 0xFF5B6B82;
inline constexpr QRgb kStageSlate = 0xFF64748B;
inline constexpr QRgb kStrong = 0xFF334155;
inline constexpr QRgb kMethod = 0xFF94A3B8;
inline constexpr QRgb kTileBorder = 0xFFDCE6F2;
inline constexpr QRgb kPaleBlue = 0xFFDBEAFE;
// The only translucent entry of this palette: alpha 22 is 34 of 255, about 13 percent white. Built
// with QColor(QRgb) it would come out as solid white.
inline constexpr QRgb kGlass = 0x22FFFFFF;
inline constexpr QRgb kNoticeFill = 0xFFFEF3C7;
inline constexpr QRgb kNoticeInk = 0xFF92400E;
inline constexpr QRgb kProblemTint = 0xFFFFE4E4;
inline constexpr QRgb kOverdueTint = 0xFFFFF1F1;
inline constexpr QRgb kRunningTint = 0xFFEAF3FF;
inline constexpr QRgb kRingRed = 0xFFFECACA;
// Dark navy here, equal to kNavy, whereas kChipFill in ops_v2_board0 is the pale F1F5F9. Ink that
// reads on one will not read on the other.
inline constexpr QRgb kChipFill = 0xFF10264C;

} // namespace factory_style::factory_v2_frame

/// What factory_v2_modal.cpp paints.
namespace factory_style::factory_v2_modal {

inline constexpr QRgb kModalBlue = 0xFF2563EB;
inline constexpr QRgb kModalGreen = 0xFF16A34A;
inline constexpr QRgb kModalAmber = 0xFFD97706;
inline constexpr QRgb kModalWait = 0xFF94A3B8;

} // namespace factory_style::factory_v2_modal

/// What factory_v3_frame.cpp paints.
namespace factory_style::factory_v3_frame {

inline constexpr QRgb kBoardNavy = 0xFF184B82;
inline constexpr QRgb kRed = 0xFFDC2626;
inline constexpr QRgb kBlue = 0xFF2563EB;
// D97706 here and in factory_v3_modal, but kAmber is the brighter F59E0B in factory_v3_orders and
// ops_v2_board0.
inline constexpr QRgb kAmber = 0xFFD97706;
// 94A3B8, darker than the kGrey of factory_v2_frame. That lighter CBD5E1 is called kSeparator in
// this palette.
inline constexpr QRgb kGrey = 0xFF94A3B8;
inline constexpr QRgb kStrong = 0xFF334155;
inline constexpr QRgb kRingRed = 0xFFFECACA;
inline constexpr QRgb kNoticeFill = 0xFFFEF3C7;
inline constexpr QRgb kNoticeInk = 0xFF92400E;
inline constexpr QRgb kSeparator = 0xFFCBD5E1;
inline constexpr QRgb kKpiLabel = 0xFFBFDBFE;

} // namespace factory_style::factory_v3_frame

/// What factory_v3_materials.cpp paints.
namespace factory_style::factory_v3_materials {

inline constexpr QRgb kRed = 0xFFDC2626;
inline constexpr QRgb kAmberInk = 0xFFB45309;
inline constexpr QRgb kNavy = 0xFF10264C;
inline constexpr QRgb kCodeNavy = 0xFF184B82;
inline constexpr QRgb kSlate = 0xFF64748B;
inline constexpr QRgb kInk = 0xFF14213A;
inline constexpr QRgb kGlyphGrey = 0xFF94A3B8;

} // namespace factory_style::factory_v3_materials

/// What factory_v3_modal.cpp paints.
namespace factory_style::factory_v3_modal {

inline constexpr QRgb kBlue = 0xFF2563EB;
inline constexpr QRgb kGreen = 0xFF16A34A;
inline constexpr QRgb kAmber = 0xFFD97706;
inline constexpr QRgb kWait = 0xFF94A3B8;
inline constexpr QRgb kSlate = 0xFF64748B;
// Yellow here, while kFocus in factory_v3_picker is the blue 1468E8.
inline constexpr QRgb kFocus = 0xFFFBBF24;
inline constexpr QRgb kUnit = 0xFF5B6B82;

} // namespace factory_style::factory_v3_modal

/// What factory_v3_orders.cpp paints.
namespace factory_style::factory_v3_orders {

inline constexpr QRgb kRed = 0xFFDC2626;
inline constexpr QRgb kBlue = 0xFF2563EB;
inline constexpr QRgb kAmber = 0xFFF59E0B;
// The deeper D97706 that other palettes call kAmber; in this one kAmber is F59E0B, so the two must
// be kept apart.
inline constexpr QRgb kPauseAmber = 0xFFD97706;
inline constexpr QRgb kNavy = 0xFF10264C;
inline constexpr QRgb kCodeNavy = 0xFF184B82;
inline constexpr QRgb kMuted = 0xFF5B6B82;
inline constexpr QRgb kSlate = 0xFF475569;
inline constexpr QRgb kDarkSlate = 0xFF334155;
inline constexpr QRgb kInk = 0xFF14213A;
// A dark green, 047857, unlike the 16A34A that kGreen stands for in factory_v2_frame and
// factory_v3_modal.
inline constexpr QRgb kGreen = 0xFF047857;

} // namespace factory_style::factory_v3_orders

/// What factory_v3_parts.cpp paints.
namespace factory_style::factory_v3_parts {

inline constexpr QRgb kNavy = 0xFF10264C;
inline constexpr QRgb kBlue = 0xFF2563EB;
inline constexpr QRgb kRedLight = 0xFFDC2626;
// Light and Dark in these names do not describe the shade: kRedLight, DC2626, is the deepest of
// the three reds, and this FCA5A5 is the palest.
inline constexpr QRgb kRedDarkText = 0xFFFCA5A5;
inline constexpr QRgb kRedDarkFill = 0xFFF87171;
inline constexpr QRgb kGreenDark = 0xFF86EFAC;
inline constexpr QRgb kMuted = 0xFF5B6B82;
inline constexpr QRgb kAmberInk = 0xFF92400E;
inline constexpr QRgb kAmberBg = 0xFFFEF3C7;

} // namespace factory_style::factory_v3_parts

/// What factory_v3_picker.cpp paints.
namespace factory_style::factory_v3_picker {

inline constexpr QRgb kFocus = 0xFF1468E8;
inline constexpr QRgb kLightFill = 0xFFF8FAFC;
inline constexpr QRgb kDarkSlate = 0xFF334155;
inline constexpr QRgb kChipLine = 0xFFDCE6F2;
inline constexpr QRgb kDash = 0xFF94A3B8;
inline constexpr QRgb kWarn = 0xFFDC2626;
inline constexpr QRgb kOk = 0xFF047857;
inline constexpr QRgb kNavy = 0xFF10264C;
// 64748B here, against the 5B6B82 that kMuted has in factory_v3_orders, factory_v3_parts and
// ops_v2_frame.
inline constexpr QRgb kMuted = 0xFF64748B;

} // namespace factory_style::factory_v3_picker

/// What ops_v2_board0.cpp paints.
namespace factory_style::ops_v2_board0 {

inline constexpr QRgb kRed = 0xFFDC2626;
inline constexpr QRgb kRedFade = 0xFFFFF1F1;
inline constexpr QRgb kGreen = 0xFF22C55E;
inline constexpr QRgb kOrange = 0xFFF97316;
inline constexpr QRgb kAmber = 0xFFF59E0B;
inline constexpr QRgb kPaleAmber = 0xFFFFFBEB;
inline constexpr QRgb kNavy = 0xFF10264C;
inline constexpr QRgb kInk = 0xFF14213A;
inline constexpr QRgb kSlate = 0xFF5B6B82;
inline constexpr QRgb kStrong = 0xFF334155;
inline constexpr QRgb kTeal = 0xFF0F766E;
inline constexpr QRgb kZero = 0xFFCBD5E1;
inline constexpr QRgb kTodayText = 0xFFB45309;
inline constexpr QRgb kTrack = 0xFFEEF2F7;
inline constexpr QRgb kBarText = 0xFF0F172A;
inline constexpr QRgb kPill = 0xFFFEE2E2;
inline constexpr QRgb kPillText = 0xFFB91C1C;
inline constexpr QRgb kChipFill = 0xFFF1F5F9;
inline constexpr QRgb kRing = 0xFFDCE6F2;
inline constexpr QRgb kHeaderFill = 0xFFF8FAFC;
inline constexpr QRgb kHeaderRule = 0xFFEDF2F7;
// The holiday, daily and request entries each pair a pale fill with a stronger border of the same
// hue, here FEF2F2 with FECACA, so a new hue needs both values changed.
inline constexpr QRgb kHolidayFill = 0xFFFEF2F2;
inline constexpr QRgb kHolidayBorder = 0xFFFECACA;
inline constexpr QRgb kDailyFill = 0xFFFFF7ED;
inline constexpr QRgb kDailyBorder = 0xFFFED7AA;
inline constexpr QRgb kRequestFill = 0xFFFEF3C7;
inline constexpr QRgb kRequestBorder = 0xFFFCD34D;

} // namespace factory_style::ops_v2_board0

/// What ops_v2_board1.cpp paints.
namespace factory_style::ops_v2_board1 {

inline constexpr QRgb kLate = 0xFFDC2626;
inline constexpr QRgb kOnTrack = 0xFF22C55E;
inline constexpr QRgb kGreenText = 0xFF047857;
inline constexpr QRgb kNavyText = 0xFF10264C;
inline constexpr QRgb kRose = 0xFFBE123C;
inline constexpr QRgb kMutedText = 0xFF5B6B82;
inline constexpr QRgb kVioletTile = 0xFFEDE9FE;
inline constexpr QRgb kViolet = 0xFF7C3AED;
inline constexpr QRgb kTrackGrey = 0xFFE2E8F0;
// One of three greens in this palette, between the brighter kOnTrack, 22C55E, and the darker
// kGreenText, 047857.
inline constexpr QRgb kInflow = 0xFF16A34A;
inline constexpr QRgb kRuleLine = 0xFFDCE6F2;

} // namespace factory_style::ops_v2_board1

/// What ops_v2_cells.cpp paints.
namespace factory_style::ops_v2_cells {

inline constexpr QRgb kNavy = 0xFF10264C;
inline constexpr QRgb kRed = 0xFFDC2626;
inline constexpr QRgb kInk = 0xFF14213A;
inline constexpr QRgb kSlateText = 0xFF5B6B82;
inline constexpr QRgb kRule = 0xFFDCE6F2;

} // namespace factory_style::ops_v2_cells

/// What ops_v2_frame.cpp paints.
namespace factory_style::ops_v2_frame {

inline constexpr QRgb kNavy = 0xFF10264C;
inline constexpr QRgb kPaleBlue = 0xFFDBEAFE;
inline constexpr QRgb kCursorBlue = 0xFF1468E8;
inline constexpr QRgb kCardBorder = 0xFFDCE6F2;
inline constexpr QRgb kMuted = 0xFF5B6B82;
inline constexpr QRgb kStrong = 0xFF334155;
inline constexpr QRgb kBoardNavy = 0xFF184B82;
inline constexpr QRgb kBand = 0xFF0F172A;
inline constexpr QRgb kChip = 0xFF111C33;
inline constexpr QRgb kChipBorder = 0xFF334155;
inline constexpr QRgb kAmberText = 0xFFFBBF24;
inline constexpr QRgb kGreyBlue = 0xFF94A3B8;
inline constexpr QRgb kChipTitle = 0xFFE2E8F0;
inline constexpr QRgb kPinkFade = 0xFFFFE4E6;
inline constexpr QRgb kLate = 0xFFDC2626;
inline constexpr QRgb kAlert = 0xFFF97316;
// The bright 22C55E; kOk in factory_v3_picker is the dark 047857.
inline constexpr QRgb kOk = 0xFF22C55E;

} // namespace factory_style::ops_v2_frame

/// What sales_design_view.cpp paints.
namespace factory_style::sales_design_view {

inline constexpr QRgb kRed = 0xFFDC2626;
inline constexpr QRgb kGreyText = 0xFF64748B;
inline constexpr QRgb kDark = 0xFF14213A;

} // namespace factory_style::sales_design_view
