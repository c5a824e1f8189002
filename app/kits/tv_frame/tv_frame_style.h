#pragma once

#include "ui/theme/tone_map.h"

#include <QRgb>

// Fixed colours of the TV frame (chrome, modal, cells, check pages).
// A TV design frame keeps its own look whatever the application theme. Grouped by what they
// paint; a name says the thing and the nearest colour name (and its opacity in percent).
namespace tv_frame_style {

/// Check panel.
inline constexpr QRgb kCheckPanelLavender = 0xFFDCE6F2;

/// Vadu check page build.
inline constexpr QRgb kVaduCheckPageBuildBandBlack = 0xFF14213A;
inline constexpr QRgb kVaduCheckPageBuildCaptionBlack = 0xFF14213A;
inline constexpr QRgb kVaduCheckPageBuildBackgroundRoyalBlue = 0xFF1468E8;
inline constexpr QRgb kVaduCheckPageBuildDotsBlack = 0xFF14213A;
inline constexpr QRgb kVaduCheckPageBuildIconsCaptionBlack = 0xFF14213A;
inline constexpr QRgb kVaduCheckPageBuildTileDarkSlateBlue = 0xFF10264C;
inline constexpr QRgb kVaduCheckPageBuildLineCaptionBlack = 0xFF14213A;
inline constexpr QRgb kVaduCheckPageBuildIconRoyalBlue = 0xFF1468E8;
inline constexpr QRgb kVaduCheckPageBuildSizesSlateGray = 0xFF5B6B82;

/// Vadu avatar paint.
inline constexpr QRgb kVaduAvatarPaintFillAliceBlue = 0xFFE2E8F0;
inline constexpr QRgb kVaduAvatarPaintFillAliceBlue2 = 0xFFF1F5F9;
inline constexpr QRgb kVaduAvatarPaintInkDarkSlateGray = 0xFF475569;

/// Mdate color.
inline constexpr QRgb kMDateColorLavender = 0xFFDBEAFE;

/// Ring.
inline constexpr QRgb kRingLavender = 0xFFDCE6F2;

/// Drawing sheet paint.
inline constexpr QRgb kDrawingSheetPaintLavender = 0xFFDCE6F2;

/// Vadu drawing check page.
inline constexpr QRgb kVaduDrawingCheckPageBlack = 0xFF0B1220;

/// Vadu drawing check page build.
inline constexpr QRgb kVaduDrawingCheckPageBuildLineLightSlateGray = 0xFF94A3B8;
inline constexpr QRgb kVaduDrawingCheckPageBuildNoticeSlateGray = 0xFF5B6B82;

/// Paint drawing.
inline constexpr QRgb kPaintDrawingBlack = 0xFF0F172A;
inline constexpr QRgb kPaintDrawingRoyalBlue = 0xFF1D4ED8;

/// Vadu frame.
inline constexpr QRgb kVaduFrameGhostWhite = 0xFFF4F7FB;

/// Vadu modal.
inline constexpr QRgb kVaduModalDimBlackAlpha70 = 0xB30B1730;

/// Vadu modal build.
inline constexpr QRgb kVaduModalBuildBlackAlpha35 = 0x5A000000;

/// Modal.
inline constexpr QRgb kModalSlateGray = 0xFF5B6B82;

/// Vadu modal check page.
inline constexpr QRgb kVaduModalCheckPageBlack = 0xFF0B1220;

/// Open.
inline constexpr QRgb kOpenAccentRoyalBlue = 0xFF1468E8;

/// Vadu modal check page build.
inline constexpr QRgb kVaduModalCheckPageBuildBandBlack = 0xFF14213A;
inline constexpr QRgb kVaduModalCheckPageBuildCardBlack = 0xFF1E293B;
inline constexpr QRgb kVaduModalCheckPageBuildCodeAliceBlue = 0xFFE2E8F0;

/// Modal files.
inline constexpr QRgb kModalFilesFilesGrey = 0xFF94A3B8;
inline constexpr QRgb kModalFilesFilesDark = 0xFF0F172A;

/// Build viewer.
inline constexpr QRgb kBuildViewerChipBlack = 0xFF1E293B;
inline constexpr QRgb kBuildViewerInkAliceBlue = 0xFFE2E8F0;

/// Build file view.
inline constexpr QRgb kBuildFileViewSheetWhiteSmoke = 0xFFF8FAFC;
inline constexpr QRgb kBuildFileViewSpinnerDarkSlateBlue = 0xFF184B82;
inline constexpr QRgb kBuildFileViewPagerBlackAlpha85 = 0xD90F172A;
inline constexpr QRgb kBuildFileViewWhiteAlpha15 = 0x26FFFFFF;
inline constexpr QRgb kBuildFileViewBoxBlackAlpha70 = 0xB30F172A;

/// Modal layout.
inline constexpr QRgb kModalLayoutLayoutGrey = 0xFF5B6B82;
inline constexpr QRgb kModalLayoutLayoutInk = 0xFF0F172A;

/// Build head.
inline constexpr QRgb kBuildHeadDarkSlateBlue = 0xFF10264C;
inline constexpr QRgb kBuildHeadDarkSlateBlue2 = 0xFF184B82;
inline constexpr QRgb kBuildHeadRingWhiteAlpha40 = 0x66FFFFFF;
inline constexpr QRgb kBuildHeadCloseWhiteAlpha15 = 0x26FFFFFF;
inline constexpr QRgb kBuildHeadWhiteAlpha50 = 0x80FFFFFF;
inline constexpr QRgb kBuildHeadKickerLightSkyBlue = 0xFF93C5FD;
inline constexpr QRgb kBuildHeadSubLavender = 0xFFDBEAFE;

/// Build foot.
inline constexpr QRgb kBuildFootWhiteSmoke = 0xFFF8FAFC;
inline constexpr QRgb kBuildFootRuleAliceBlue = 0xFFE2E8F0;
inline constexpr QRgb kBuildFootCloseLightGray = 0xFFCBD5E1;

/// Build body.
inline constexpr QRgb kBuildBodySpinnerDarkSlateBlue = 0xFF184B82;
inline constexpr QRgb kBuildBodyLockedBlack = 0xFF0F172A;
inline constexpr QRgb kBuildBodyLightSlateGray = 0xFF94A3B8;

/// Build tab strip.
inline constexpr QRgb kBuildTabStripAliceBlue = 0xFFF1F5F9;
inline constexpr QRgb kBuildTabStripLavender = 0xFFDCE6F2;
inline constexpr QRgb kBuildTabStripPillAliceBlue = 0xFFE2E8F0;
inline constexpr QRgb kBuildTabStripNumberDarkSlateGray = 0xFF475569;

/// Modal parts.
inline constexpr QRgb kModalPartsPartGrey = 0xFF5B6B82;
inline constexpr QRgb kModalPartsPartInk = 0xFF0F172A;

/// Vadu eta.
inline constexpr QRgb kVaduEtaPillCrimson = 0xFFDC2626;

/// Sec.
inline constexpr QRgb kSecItemDarkSlateBlue = 0xFF184B82;

/// Facts.
inline constexpr QRgb kFactsCellWhiteSmoke = 0xFFF8FAFC;
inline constexpr QRgb kFactsAliceBlue = 0xFFE2E8F0;

/// Stage row.
inline constexpr QRgb kStageRowInkDarkSlateGray = 0xFF475569;
inline constexpr QRgb kStageRowInkSeaGreen = 0xFF047857;
inline constexpr QRgb kStageRowFillMintCream = 0xFFF0FDF4;
inline constexpr QRgb kStageRowBorderAquamarine = 0xFFBBF7D0;
inline constexpr QRgb kStageRowInkBlueViolet = 0xFF6D28D9;
inline constexpr QRgb kStageRowFillGhostWhite = 0xFFFAF5FF;
inline constexpr QRgb kStageRowBorderPlum = 0xFFC4B5FD;

/// History list.
inline constexpr QRgb kHistoryListRuleAliceBlue = 0xFFE2E8F0;

/// Bom list.
inline constexpr QRgb kBomListAmountDarkSlateGray = 0xFF334155;
inline constexpr QRgb kBomListRuleAliceBlue = 0xFFE2E8F0;
inline constexpr QRgb kBomListHeadWhiteSmoke = 0xFFF8FAFC;

/// Overview.
inline constexpr QRgb kOverviewColoursAliceBlue = 0xFFE2E8F0;
inline constexpr QRgb kOverviewColoursDarkSlateGray = 0xFF475569;

/// Client body.
inline constexpr QRgb kClientBodyLavender = 0xFFDCE6F2;

/// Event body.
inline constexpr QRgb kEventBodyPillAliceBlue = 0xFFF1F5F9;
inline constexpr QRgb kEventBodyPanelWhiteSmoke = 0xFFF8FAFC;
inline constexpr QRgb kEventBodyTextDarkSlateGray = 0xFF334155;

/// Vadu model check page.
inline constexpr QRgb kVaduModelCheckPageBlack = 0xFF0B1220;

/// Model tool button paint.
inline constexpr QRgb kModelToolButtonPaintAliceBlue = 0xFFE2E8F0;
inline constexpr QRgb kModelToolButtonPaintBlack = 0xFF0F172A;

/// Model tool panel paint.
inline constexpr QRgb kModelToolPanelPaintBlackAlpha78 = 0xC80F172A;
inline constexpr QRgb kModelToolPanelPaintWhiteAlpha27 = 0x46FFFFFF;

/// Model action button paint.
inline constexpr QRgb kModelActionButtonPaintRoyalBlue = 0xFF1D4ED8;

/// Vadu3d view paint.
inline constexpr QRgb kVadu3dViewPaintWhiteSmoke = 0xFFF8FAFC;
inline constexpr QRgb kVadu3dViewPaintGainsboro = 0xFFD5DEE9;
inline constexpr QRgb kVadu3dViewPaintBlackAlpha75 = 0xBE0F172A;
inline constexpr QRgb kVadu3dViewPaintDarkSlateGray = 0xFF475569;
inline constexpr QRgb kVadu3dViewPaintChocolate = 0xFFB45309;
inline constexpr QRgb kVadu3dViewPaintBlack = 0xFF1E293B;

/// Vadu tone.
inline constexpr QRgb kVaduToneAliceBlue = 0xFFE2E8F0;
inline constexpr QRgb kVaduToneDarkSlateGray = 0xFF475569;

/// Rail heading paint.
inline constexpr QRgb kRailHeadingPaintSlateGray = 0xFF5B6B82;

/// Rail progress bar paint.
inline constexpr QRgb kRailProgressBarPaintLavender = 0xFFDCE8FA;

/// Surface for.
inline constexpr QRgb kSurfaceForFillAliceBlue = 0xFFE8F1FF;
inline constexpr QRgb kSurfaceForFillAliceBlue2 = 0xFFF1F6FE;
inline constexpr QRgb kSurfaceForFillAliceBlueAlpha0 = 0x00E8F1FF;
inline constexpr QRgb kSurfaceForOutlineLightSteelBlue = 0xFFBFD7FB;
inline constexpr QRgb kSurfaceForOutlineLightSteelBlueAlpha0 = 0x00BFD7FB;

/// Rail entry paint.
inline constexpr QRgb kRailEntryPaintAliceBlue = 0xFFF1F6FF;

/// Due color.
inline constexpr QRgb kDueColorCrimson = 0xFFDC2626;
inline constexpr QRgb kDueColorChocolate = 0xFFB45309;
inline constexpr QRgb kDueColorSeaGreen = 0xFF047857;
inline constexpr QRgb kDueColorDarkSlateGray = 0xFF475569;
/// A due cell's tone: due today red, soon amber, on time green, any other slate.
inline constexpr KToneMap kDueTones{
    kToneSolid(kArgb(kDueColorDarkSlateGray)), kToneSolid(kArgb(kDueColorDarkSlateGray)),
    kToneSolid(kArgb(kDueColorDarkSlateGray)), kToneSolid(kArgb(kDueColorSeaGreen)),
    kToneSolid(kArgb(kDueColorChocolate)),     kToneSolid(kArgb(kDueColorCrimson)),
};

/// V2 main.
inline constexpr QRgb kV2MainV2SpanDarkSlateBlue = 0xFF184B82;
inline constexpr QRgb kV2MainStyleBlack = 0xFF14213A;

/// V2 faces.
inline constexpr QRgb kV2FacesRingLavender = 0xFFDCE6F2;

/// V2 bold.
inline constexpr QRgb kV2BoldV2SpanDarkSlateGray = 0xFF334155;

/// Resize.
inline constexpr QRgb kResizeFillWhiteSmoke = 0xFFF8FAFC;
inline constexpr QRgb kResizeTitleBlack = 0xFF14213A;

/// Hero box.
inline constexpr QRgb kHeroBoxShadowDarkSlateBlueAlpha14 = 0x2410264C;

/// Hero title.
inline constexpr QRgb kHeroTitleKickerStyleLightSteelBlue = 0xFFBFDBFE;

/// Foot lead.
inline constexpr QRgb kFootLeadLiveStyleSeaGreen = 0xFF047857;
inline constexpr QRgb kFootLeadLiveStyleLightSlateGray = 0xFF94A3B8;

/// V2 items.
inline constexpr QRgb kV2ItemsBlack = 0xFF14213A;

/// V2 palette.
inline constexpr QRgb kV2PaletteSeedRoyalBlue = 0xFF1468E8;
inline constexpr QRgb kV2PaletteInkBlack = 0xFF14213A;
inline constexpr QRgb kV2PaletteAliceBlue = 0xFFEEF3F8;
inline constexpr QRgb kV2PaletteWhiteSmoke = 0xFFF8FAFC;
inline constexpr QRgb kV2PaletteAliceBlue2 = 0xFFE8F1FF;
inline constexpr QRgb kV2PaletteDarkSlateBlue = 0xFF10264C;
inline constexpr QRgb kV2PaletteSlateGray = 0xFF5B6B82;

/// Text style.
inline constexpr QRgb kTextStyleBlack = 0xFF14213A;

/// Build pane.
inline constexpr QRgb kBuildPaneRoyalBlue = 0xFF1468E8;
inline constexpr QRgb kBuildPaneGreySlateGray = 0xFF5B6B82;
inline constexpr QRgb kBuildPaneBorderRoyalBlue = 0xFF1468E8;

/// Count color.
inline constexpr QRgb kCountColorDarkSlateBlue = 0xFF10264C;

/// V2 view.
inline constexpr QRgb kV2ViewDarkSlateBlue = 0xFF10264C;

/// Frame bg.
inline constexpr QRgb kFrameBgAliceBlue = 0xFFEEF3F8;

} // namespace tv_frame_style

/// What chrome.cpp paints.
namespace tv_frame_style::chrome {

inline constexpr QRgb kLiveGreen = 0x1FD05F;
inline constexpr QRgb kOffGrey = 0x94A3B8;

} // namespace tv_frame_style::chrome

/// What tv_rail.cpp paints.
namespace tv_frame_style::rail {

inline constexpr QRgb kRailBorder = 0xDCE6F2;
inline constexpr QRgb kRailAccent = 0x1468E8;
inline constexpr QRgb kRailInk = 0x10264C;

} // namespace tv_frame_style::rail

/// What v2_cells.cpp paints.
namespace tv_frame_style::v2_cells {

inline constexpr QRgb kRed = 0xFFDC2626;
inline constexpr QRgb kCellGrey = 0xFF5B6B82;

} // namespace tv_frame_style::v2_cells

/// What v2_chrome.cpp paints.
namespace tv_frame_style::v2_chrome {

inline constexpr QRgb kRule = 0xFFDCE6F2;
inline constexpr QRgb kNavy = 0xFF10264C;
inline constexpr QRgb kBlue = 0xFF184B82;
inline constexpr QRgb kGrey = 0xFF5B6B82;
inline constexpr QRgb kStrong = 0xFF334155;
inline constexpr QRgb kAmber = 0xFFFBBF24;
inline constexpr QRgb kOutline = 0x55FFFFFF;

} // namespace tv_frame_style::v2_chrome

/// What v2_items.cpp paints.
namespace tv_frame_style::v2_items {

inline constexpr QRgb kRowSelected = 0xFFE8F1FF;
inline constexpr QRgb kRowHover = 0xFFF1F6FF;
inline constexpr QRgb kRowRule = 0xFFEDF2F7;
inline constexpr QRgb kCursorBlue = 0xFF1468E8;

} // namespace tv_frame_style::v2_items
