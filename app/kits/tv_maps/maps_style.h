/*
 * Holds the maps' paint values as compile-time numbers in Qt's 0xAARRGGBB layout, plus one grey
 * kept as text. The top byte is the alpha, so a translucent value has to become a colour through
 * QColor::fromRgba; the QColor constructor that takes a QRgb ignores alpha and would paint it
 * solid. The dark and light runs carry the same role names as the fields of LmPalette, so a role
 * changed in one run usually needs a look at its partner in the other. Equal values in different
 * groups are separate constants, and changing one leaves its twins as they were.
 */
#pragma once

#include <QRgb>
#include <QString>

// Fixed colours of the live map and the team map.
// A TV design frame keeps its own look whatever the application theme. Grouped by what they
// paint; a name says the thing and the nearest colour name (and its opacity in percent).
namespace maps_style {

/// Tone of.
inline constexpr QRgb kToneOfSteelBlue = 0xFF0891B2;
inline constexpr QRgb kToneOfDarkCyan = 0xFF0D9488;

/// Live map dock.
inline constexpr QRgb kLiveMapDockCursorFrame = 0xFFFBBF24;
// The same grey as lm_ink::kNoCompany and as the company colour fallback further down; change them
// together if "no company" is to look alike everywhere.
inline constexpr QRgb kLiveMapDockNoCompany = 0xFF94A3B8;
// Equal to the light set's violet, but not to lm_ink::kOnline, which is the darker 6D28D9.
inline constexpr QRgb kLiveMapDockOnlineTab = 0xFF7C3AED;
inline constexpr QRgb kLiveMapDockAlertsPill = 0xFFDC2626;
// The alerts pill's red at alpha 0x24, 36 of 255 or about 14%, so the ground shows through.
inline constexpr QRgb kLiveMapDockDangerTint = 0x24DC2626;
inline constexpr QRgb kLiveMapDockWarnTint = 0x24D97706;
inline constexpr QRgb kLiveMapDockHeadAlertTint = 0x21DC2626;
// Alpha 0xEE is 238 of 255, about 93%: nearly solid, yet what lies beneath still tints it
// slightly.
inline constexpr QRgb kLiveMapDockNoticeFill = 0xEEB91C1C;

/// Outdated inks.
inline constexpr QRgb kOutdatedInksBlack = 0xFF431407;
inline constexpr QRgb kOutdatedInksDarkRed = 0xFF9A3412;
inline constexpr QRgb kOutdatedInksSandyBrown = 0xFFFDBA74;
inline constexpr QRgb kOutdatedInksFloralWhite = 0xFFFFF7ED;
inline constexpr QRgb kOutdatedInksChocolate = 0xFFC2410C;

/// Badge inks.
inline constexpr QRgb kBadgeInksRebeccaPurple = 0xFF581C87;
inline constexpr QRgb kBadgeInksThistle = 0xFFF5D0FE;
inline constexpr QRgb kBadgeInksLavender = 0xFFEDE9FE;
inline constexpr QRgb kBadgeInksDarkOrchid = 0xFF5B21B6;

/// Live map frame.
inline constexpr QRgb kLiveMapFrameLiveOn = 0xFF047857;
inline constexpr QRgb kLiveMapFrameLiveOff = 0xFF94A3B8;
// Matches the dock's cursor frame and lm_ink::kCursor; all three must move together to keep one
// cursor colour.
inline constexpr QRgb kLiveMapFrameCursorFrame = 0xFFFBBF24;
inline constexpr QRgb kLiveMapFrameSelectedLangDark = 0xFF071228;

/// Make dark.
inline constexpr QRgb kMakeDarkStopPendingBlack = 0xFF0B1220;
inline constexpr QRgb kMakeDarkStopPendingLightGray = 0xFFCBD5E1;
inline constexpr QRgb kMakeDarkBlueDodgerBlue = 0xFF3B82F6;
inline constexpr QRgb kMakeDarkStopDoneMediumSpringGreen = 0xFF22C55E;
inline constexpr QRgb kMakeDarkRedCrimson = 0xFFEF4444;
inline constexpr QRgb kMakeDarkOrangeOrange = 0xFFF59E0B;
// Same value as the dark stopDone; the light set pairs these two roles in the same way.
inline constexpr QRgb kMakeDarkGreenMediumSpringGreen = 0xFF22C55E;
// Equal to the dark orange, so these two roles look the same in the dark set, while the light set
// separates them as D97706 and EA580C.
inline constexpr QRgb kMakeDarkAmberOrange = 0xFFF59E0B;
inline constexpr QRgb kMakeDarkSlateSlateGray = 0xFF64748B;
inline constexpr QRgb kMakeDarkVioletMediumPurple = 0xFFA78BFA;
// The tone values are separate from the plain ones of the same hue: here 4ADE80 is lighter than
// the plain 22C55E, to be compared with the light set, where the tone is the darker one.
inline constexpr QRgb kMakeDarkToneGreenMediumSpringGreen = 0xFF4ADE80;
inline constexpr QRgb kMakeDarkToneAmberGoldenrod = 0xFFFBBF24;
inline constexpr QRgb kMakeDarkToneSlateLightSlateGray = 0xFF94A3B8;
inline constexpr QRgb kMakeDarkToneOrangeChocolate = 0xFFFB923C;
inline constexpr QRgb kMakeDarkToneRedSalmon = 0xFFF87171;
inline constexpr QRgb kMakeDarkToneBlueCornflowerBlue = 0xFF60A5FA;
inline constexpr QRgb kMakeDarkToneVioletPlum = 0xFFC4B5FD;
inline constexpr QRgb kMakeDarkToneTealTurquoise = 0xFF5EEAD4;
inline constexpr QRgb kMakeDarkFrameFillBlack = 0xFF040A17;
inline constexpr QRgb kMakeDarkInkAliceBlue = 0xFFE2E8F0;
inline constexpr QRgb kMakeDarkInkSoftLightSteelBlue = 0xFF9FB2CF;
inline constexpr QRgb kMakeDarkInkMutedLightSteelBlue = 0xFF8EA3C4;
// 0xDB is 219 of 255, which rounds to the 86 in the name; a new alpha needs a new name.
inline constexpr QRgb kMakeDarkPanelBlackAlpha86 = 0xDB081228;
inline constexpr QRgb kMakeDarkPanelHeadBlackAlpha92 = 0xEB0C1C3D;
inline constexpr QRgb kMakeDarkLineDarkSlateBlue = 0xFF1D3A6E;
inline constexpr QRgb kMakeDarkRowLineBlack = 0xFF13213D;
inline constexpr QRgb kMakeDarkHoverBlack = 0xFF12264A;
inline constexpr QRgb kMakeDarkBarBlack = 0xFF06132C;
inline constexpr QRgb kMakeDarkBarDarkSlateBlue = 0xFF0B2552;
// The 2 only keeps the name unique, because two of the bar's colours have the same nearest colour
// name.
inline constexpr QRgb kMakeDarkBarBlack2 = 0xFF0A1D3F;
inline constexpr QRgb kMakeDarkBarLineDarkSlateBlue = 0xFF1D3A6E;
inline constexpr QRgb kMakeDarkBarInkWhite = 0xFFFFFFFF;
inline constexpr QRgb kMakeDarkKickerDarkTurquoise = 0xFF67E8F9;
inline constexpr QRgb kMakeDarkBtnLineDarkSlateBlue = 0xFF2A4A80;
inline constexpr QRgb kMakeDarkBtnBgBlack = 0xFF071330;
inline constexpr QRgb kMakeDarkAccentDarkTurquoise = 0xFF22D3EE;
inline constexpr QRgb kMakeDarkHaloBlack = 0xFF040A17;
inline constexpr QRgb kMakeDarkRoleBgBlack = 0xFF14223F;
inline constexpr QRgb kMakeDarkMapBgBlack = 0xFF030814;

/// Make light.
inline constexpr QRgb kMakeLightStopPendingBlack = 0xFF0F172A;
inline constexpr QRgb kMakeLightStopPendingWhiteSmoke = 0xFFF8FAFC;
// The light pending dot has three values for number, fill and ring, where the dark run has two.
inline constexpr QRgb kMakeLightStopPendingDarkSlateGray = 0xFF475569;
inline constexpr QRgb kMakeLightBlueRoyalBlue = 0xFF2563EB;
inline constexpr QRgb kMakeLightStopDoneForestGreen = 0xFF16A34A;
inline constexpr QRgb kMakeLightRedCrimson = 0xFFDC2626;
inline constexpr QRgb kMakeLightOrangeOrangeRed = 0xFFEA580C;
inline constexpr QRgb kMakeLightGreenForestGreen = 0xFF16A34A;
inline constexpr QRgb kMakeLightAmberChocolate = 0xFFD97706;
// Slate swaps between the sets: this plain value is the dark set's tone, and the light tone is the
// dark set's plain value.
inline constexpr QRgb kMakeLightSlateLightSlateGray = 0xFF94A3B8;
inline constexpr QRgb kMakeLightVioletBlueViolet = 0xFF7C3AED;
inline constexpr QRgb kMakeLightToneGreenSeaGreen = 0xFF15803D;
inline constexpr QRgb kMakeLightToneAmberChocolate = 0xFFB45309;
inline constexpr QRgb kMakeLightToneSlateSlateGray = 0xFF64748B;
inline constexpr QRgb kMakeLightToneOrangeChocolate = 0xFFC2410C;
inline constexpr QRgb kMakeLightToneRedFirebrick = 0xFFB91C1C;
inline constexpr QRgb kMakeLightToneBlueRoyalBlue = 0xFF1D4ED8;
inline constexpr QRgb kMakeLightToneVioletBlueViolet = 0xFF6D28D9;
inline constexpr QRgb kMakeLightToneTealTeal = 0xFF0F766E;
inline constexpr QRgb kMakeLightFrameFillAliceBlue = 0xFFE9EEF5;
inline constexpr QRgb kMakeLightInkBlack = 0xFF0F172A;
inline constexpr QRgb kMakeLightInkSoftDarkSlateGray = 0xFF475569;
inline constexpr QRgb kMakeLightInkMutedSlateGray = 0xFF64748B;
inline constexpr QRgb kMakeLightPanelWhiteAlpha90 = 0xE6FFFFFF;
inline constexpr QRgb kMakeLightPanelHeadAliceBlueAlpha92 = 0xEBF1F5F9;
// Translucent, unlike the solid dark line, so the result depends on the ground: over white, 36 of
// 255 gives about RGB 221, 222, 225.
inline constexpr QRgb kMakeLightLineBlackAlpha14 = 0x240F172A;
inline constexpr QRgb kMakeLightRowLineBlackAlpha8 = 0x140F172A;
inline constexpr QRgb kMakeLightHoverRoyalBlueAlpha8 = 0x142563EB;
// One white is enough for the light bar, since its three gradient stops are all white; the dark
// bar has three colours.
inline constexpr QRgb kMakeLightBarWhite = 0xFFFFFFFF;
inline constexpr QRgb kMakeLightBarLineGainsboro = 0xFFD7DEE8;
inline constexpr QRgb kMakeLightBarInkBlack = 0xFF0F172A;
inline constexpr QRgb kMakeLightKickerSteelBlue = 0xFF0E7490;
inline constexpr QRgb kMakeLightBtnLineLightGray = 0xFFCBD5E1;
inline constexpr QRgb kMakeLightBtnBgWhiteSmoke = 0xFFF8FAFC;
inline constexpr QRgb kMakeLightAccentSteelBlue = 0xFF0E7490;
inline constexpr QRgb kMakeLightHaloWhite = 0xFFFFFFFF;
inline constexpr QRgb kMakeLightRoleBgAliceBlue = 0xFFE2E8F0;
inline constexpr QRgb kMakeLightMapBgWhiteSmoke = 0xFFEEF1F4;

/// Stop.
inline constexpr QRgb kStopSlateGray = 0xFF64748B;

/// Stop ink.
inline constexpr QRgb kStopInkDarkSlateGray = 0xFF052E16;
inline constexpr QRgb kStopInkBlack = 0xFF1C1003;
inline constexpr QRgb kStopInkAliceBlue = 0xFFF1F5F9;

/// Shadows.
inline constexpr QRgb kShadowsBlackAlpha55 = 0x8C000000;
// Tinted with the light ink's navy, not pure black; over white it gives about RGB 212, 213, 217.
inline constexpr QRgb kShadowsBlackAlpha18 = 0x2E0F172A;
inline constexpr QRgb kShadowsBlackAlpha12 = 0x1F0F172A;

/// Company colour.
inline constexpr QRgb kCompanyColourFallbackLightSlateGray = 0xFF94A3B8;

/// Person markers.
inline constexpr QRgb kPersonMarkersMediumSlateBlue = 0xFF7C4DD1;

/// Paint stop dot.
inline constexpr QRgb kPaintStopDotBlackAlpha16 = 0x28000000;
inline constexpr QRgb kPaintStopDotDeepSkyBlue = 0xFF0EA5E9;

/// Person item paint.
inline constexpr QRgb kPersonItemPaintBlack = 0xFF04101F;
inline constexpr QRgb kPersonItemPaintDimGrayAlpha60 = 0x99707070;
// The same colour and alpha as lm_ink::kVeil.
inline constexpr QRgb kPersonItemPaintLightSlateGrayAlpha40 = 0x66808A99;
inline constexpr QRgb kPersonItemPaintBlackAlpha35 = 0x5A000000;
inline constexpr QRgb kPersonItemPaintBlackAlpha16 = 0x28000000;

/// Caption paint.
inline constexpr QRgb kCaptionPaintOverrideBlackAlpha80 = 0xCC030814;
// Plain white at 80%, while its dark partner above uses the dark map ground's RGB, 030814, at the
// same alpha.
inline constexpr QRgb kCaptionPaintOverrideWhiteAlpha80 = 0xCCFFFFFF;
inline constexpr QRgb kCaptionPaintLightSkyBlue = 0xFF7DD3FC;
inline constexpr QRgb kCaptionPaintDarkSlateGray = 0xFF475569;

/// Paint grid.
inline constexpr QRgb kPaintGridDeepSkyBlueAlpha4 = 0x0A0EA5E9;
// Alpha 102 of 255, about ten times that of the blue above, which has 10.
inline constexpr QRgb kPaintGridBlackAlpha40 = 0x66000000;

/// Company of.
inline const QString kCompanyOfMadeLightSlateGray = QStringLiteral("#94a3b8");

/// Role colors.
inline constexpr QRgb kRoleColorsDarkSlateGray = 0xFF164E63;
inline constexpr QRgb kRoleColorsPaleTurquoise = 0xFFA5F3FC;
inline constexpr QRgb kRoleColorsLightCyan = 0xFFCFFAFE;
// Each of the three hue families here runs deep, pale, paler, deep; this closes the cyan one, and
// its 2 avoids a clash with the first name.
inline constexpr QRgb kRoleColorsDarkSlateGray2 = 0xFF155E75;
inline constexpr QRgb kRoleColorsDarkSlateBlue = 0xFF312E81;
inline constexpr QRgb kRoleColorsLightSteelBlue = 0xFFC7D2FE;
inline constexpr QRgb kRoleColorsLavender = 0xFFE0E7FF;
inline constexpr QRgb kRoleColorsRebeccaPurple = 0xFF3730A3;
inline constexpr QRgb kRoleColorsDarkOliveGreen = 0xFF14532D;
inline constexpr QRgb kRoleColorsAquamarine = 0xFFBBF7D0;
inline constexpr QRgb kRoleColorsHoneydew = 0xFFDCFCE7;
inline constexpr QRgb kRoleColorsSeaGreen = 0xFF166534;

/// Place search.
inline constexpr QRgb kPlaceSearchBackgroundWhite = 0xFFFFFFFF;
inline constexpr QRgb kPlaceSearchTextBlack = 0xFF14213A;

/// Team map view.
inline constexpr QRgb kTeamMapViewTeal = 0xFF0E7490;
inline constexpr QRgb kTeamMapViewCursor = 0xFF1468E8;
inline constexpr QRgb kTeamMapViewRule = 0xFFDCE6F2;
inline constexpr QRgb kTeamMapViewMuted = 0xFF5B6B82;
inline constexpr QRgb kTeamMapViewNavy = 0xFF10264C;
// Same red as the light set's, but held apart from the palette, so a palette change does not reach
// it.
inline constexpr QRgb kTeamMapViewRed = 0xFFDC2626;

/// Footer.
inline constexpr QRgb kFooterForestGreen = 0xFF16A34A;
inline constexpr QRgb kFooterLightSlateGray = 0xFF94A3B8;

} // namespace maps_style
