/*
 * Holds the colour constants of the office view and nothing that runs or changes; painters and
 * style sheets read them by name. Colours come in three forms: `QString` texts, `char` arrays of
 * the same "#rrggbb" text, and `QRgb` numbers laid out as 0xAARRGGBB. The flat part groups them by
 * the thing painted, and the nested namespaces below give each painter its own short names. Many
 * values occur under several names with no link between them, so changing one leaves its equals as
 * they were. Being `inline`, each constant is one object however many sources include the header.
 */
#pragma once

#include <QRgb>
#include <QString>

// Fixed colours of the AI office view.
// A TV design frame keeps its own look whatever the application theme. Grouped by what they
// paint; a name says the thing and the nearest colour name (and its opacity in percent).
namespace tv_office_style {

/// Office card.
inline const QString kOfficeCardTaskPaletteSandyBrown = QStringLiteral("#ff9f43");
// These eight task colours stand in the same order in `kOfficeDetailWidgetsTaskColours…` and
// `kOfficeLivePaletteA…`. Changing or reordering one list alone makes the three disagree.
inline const QString kOfficeCardTaskPaletteDeepSkyBlue = QStringLiteral("#57b8ff");
inline const QString kOfficeCardTaskPaletteSpringGreen = QStringLiteral("#5af27a");
inline const QString kOfficeCardTaskPaletteMediumOrchid = QStringLiteral("#c47dff");
inline const QString kOfficeCardTaskPaletteHotPink = QStringLiteral("#ff6b9a");
inline const QString kOfficeCardTaskPaletteGoldenrod = QStringLiteral("#ffd166");
inline const QString kOfficeCardTaskPaletteMediumTurquoise = QStringLiteral("#4ecdc4");
inline const QString kOfficeCardTaskPaletteLightSalmon = QStringLiteral("#f78c6b");

/// V3 avatar of.
inline const QString kV3AvatarOfDiscDarkSlateGray = QStringLiteral("#3A3150");
inline const QString kV3AvatarOfRingSlateGray = QStringLiteral("#6b5e86");
// A trailing digit only tells apart two colours of one group whose nearest colour name is the
// same; it marks no shade or state. Here "#3A3150" and "#3a4152" both come nearest to dark slate
// gray.
inline const QString kV3AvatarOfDiscDarkSlateGray2 = QStringLiteral("#3a4152");

/// V3 card of.
inline const QString kV3CardOfAccentNavajoWhite = QStringLiteral("#ffd08a");

/// Paint v3 card.
inline constexpr QRgb kPaintV3CardBlackAlpha95 = 0xF21C1828;
// Opaque, unlike the card colour above it, whose top byte 0xF2 is 242 of 255, the 95 percent in
// its name. `QColor(QRgb)` ignores that byte and gives an opaque colour, so a translucent constant
// has to go through `QColor::fromRgba`.
inline constexpr QRgb kPaintV3CardThistle = 0xFFB9B2CC;

/// Paint v3 feed box.
inline constexpr QRgb kPaintV3FeedBoxBlackAlpha85 = 0xD91C1828;

/// Ai office agent chat.
inline constexpr QRgb kAiOfficeAgentChatBackgroundDarkSlateGray = 0xFF233C4D;

/// Make ctl section.
inline constexpr QRgb kMakeCtlSectionTextMoccasin = 0xFFFFE9B8;
inline constexpr QRgb kMakeCtlSectionSlateGray = 0xFF6B5E86;
// The same tone as the backgrounds in the dialog, close button, window style and block row groups
// and as `hud::kSegment`; a new button tone has to be set in each of them.
inline constexpr QRgb kMakeCtlSectionBackgroundBlack = 0xFF2C2541;

/// Office detail widgets.
inline const QString kOfficeDetailWidgetsTaskColoursSandyBrown = QStringLiteral("#ff9f43");
inline const QString kOfficeDetailWidgetsTaskColoursDeepSkyBlue = QStringLiteral("#57b8ff");
inline const QString kOfficeDetailWidgetsTaskColoursSpringGreen = QStringLiteral("#5af27a");
inline const QString kOfficeDetailWidgetsTaskColoursMediumOrchid = QStringLiteral("#c47dff");
inline const QString kOfficeDetailWidgetsTaskColoursHotPink = QStringLiteral("#ff6b9a");
inline const QString kOfficeDetailWidgetsTaskColoursGoldenrod = QStringLiteral("#ffd166");
inline const QString kOfficeDetailWidgetsTaskColoursMediumTurquoise = QStringLiteral("#4ecdc4");
inline const QString kOfficeDetailWidgetsTaskColoursLightSalmon = QStringLiteral("#f78c6b");

/// Dot paint event.
inline constexpr QRgb kDotPaintEventSpringGreen = 0xFF5AF27A;

/// Elevator.
inline const QString kElevatorLemonChiffon = QStringLiteral("#fff1c9");
inline const QString kElevatorTan = QStringLiteral("#c9b98f");
inline const QString kElevatorTan2 = QStringLiteral("#d8c79c");
// One step of blue away from `kMonitorBlack` ("#141822" against "#141821"), so the two are
// different colours and a search for one value misses the other.
inline const QString kElevatorBlack = QStringLiteral("#141822");
inline const QString kElevatorGoldenrod = QStringLiteral("#ffcf5a");
inline const QString kElevatorOffDarkSlateGray = QStringLiteral("#3a3f4c");
inline const QString kElevatorKhaki = QStringLiteral("#ffe08a");

/// Particles.
inline const QString kParticlesSpringGreen = QStringLiteral("#5af27a");
inline const QString kParticlesNavajoWhite = QStringLiteral("#ffd08a");

/// Monitor.
inline constexpr char kMonitorBlack[] = "#141821";
inline const QString kMonitorDarkSlateGray = QStringLiteral("#262c3a");
// The `char` arrays are compile-time constants, so they can fill `constexpr` tables, which a
// `QString` cannot. They are plain ASCII, and turning one into a `QString` at run time allocates,
// which the `QStringLiteral` entries avoid.
inline constexpr char kMonitorBlack2[] = "#16223e";
inline const QString kMonitorSkyBlue = QStringLiteral("#5ad1e6");
inline constexpr char kMonitorBlack3[] = "#0f1a14";
// The four line colours are separate names, not an array, so code that cycles through them needs
// its own table and its own count.
inline const QString kMonitorLinesSpringGreen = QStringLiteral("#5af27a");
inline const QString kMonitorLinesGoldenrod = QStringLiteral("#f2c14e");
inline const QString kMonitorLinesDeepSkyBlue = QStringLiteral("#57b8ff");
inline const QString kMonitorLinesMediumOrchid = QStringLiteral("#c47dff");
inline constexpr char kMonitorLinen[] = "#f2efe8";
inline const QString kMonitorCoral = QStringLiteral("#ff8a3d");
inline const QString kMonitorSlateGray = QStringLiteral("#6b7280");
inline constexpr char kMonitorBlack4[] = "#1d2533";
inline const QString kMonitorLinen2 = QStringLiteral("#f4f1e8");
inline const QString kMonitorMediumSlateBlue = QStringLiteral("#7a5cff");
inline constexpr char kMonitorBlack5[] = "#0c1f33";
inline const QString kMonitorDarkSlateGray2 = QStringLiteral("#13304d");
inline const QString kMonitorPartLightSkyBlue = QStringLiteral("#7fd3ff");
inline const QString kMonitorNavajoWhite = QStringLiteral("#ffd08a");
inline const QString kMonitorAzure = QStringLiteral("#e8fbff");
inline constexpr char kMonitorAliceBlue[] = "#eef2f7";
inline const QString kMonitorDeepSkyBlue = QStringLiteral("#57b8ff");
inline const QString kMonitorLightGray = QStringLiteral("#c9d1dc");
inline constexpr char kMonitorAliceBlue2[] = "#e8edf3";
inline const QString kMonitorLightSlateGray = QStringLiteral("#8a93a3");

/// Screen.
inline const QString kScreenBlack = QStringLiteral("#0e1424");
inline const QString kScreenDarkSlateGray = QStringLiteral("#26304a");
inline const QString kScreenRedTomato = QStringLiteral("#ff5e5e");
// Equal to `kScreenLavender` below and, without an alpha byte, to `effects::kSleep`; the label can
// be recoloured here without touching the other two.
inline const QString kScreenLabelLavender = QStringLiteral("#cfe6ff");
inline const QString kScreenSpringGreen = QStringLiteral("#5af27a");
inline const QString kScreenDeepSkyBlue = QStringLiteral("#57b8ff");
inline const QString kScreenGoldenrod = QStringLiteral("#f2c14e");
inline const QString kScreenTurquoise = QStringLiteral("#5af2d6");
inline const QString kScreenLavender = QStringLiteral("#cfe6ff");
inline const QString kScreenNavajoWhite = QStringLiteral("#ffd08a");
inline const QString kScreenMediumAquamarine = QStringLiteral("#36c2a4");
inline const QString kScreenDimGray = QStringLiteral("#4a4f5c");
inline const QString kScreenMediumSlateBlue = QStringLiteral("#7a5cff");
inline const QString kScreenCornflowerBlue = QStringLiteral("#b9a6ff");
inline const QString kScreenDarkSlateGray2 = QStringLiteral("#2a2f3d");
inline const QString kScreenSandyBrown = QStringLiteral("#ff9f43");

/// Clock.
inline const QString kClockDarkDarkSlateGray = QStringLiteral("#2b2f3b");
inline const QString kClockFirebrick = QStringLiteral("#d64545");

/// Wall fixtures.
inline const QString kWallFixturesDimGray = QStringLiteral("#8a6a4a");
inline const QString kWallFixturesTan = QStringLiteral("#d9c8a8");
inline const QString kWallFixturesSeaGreen = QStringLiteral("#3f9a5a");

/// Sign.
inline const QString kSignInkDarkSlateGray = QStringLiteral("#2b2f3b");
// The same red as `kClockFirebrick`, and the sign's ink equals the clock's dark tone, so both
// fixtures match only while the two groups are changed together.
inline const QString kSignFirebrick = QStringLiteral("#d64545");
inline const QString kSignCornflowerBlue = QStringLiteral("#3a7bd5");

/// Paint bar.
inline constexpr QRgb kPaintBarGlowPaleGreenAlpha53 = 0x8896FF78;

/// Office labels.
inline const QString kOfficeLabelsAgentCoreDarkSlateGray = QStringLiteral("#3a4152");

/// Office live.
inline constexpr char kOfficeLivePaletteASandyBrown[] = "#ff9f43";
// Palette A has eight entries and palette B six, so an index has to be reduced by the count of its
// own palette. With index 6, A gives its seventh colour, while B wraps to its first (6 % 6 = 0).
inline constexpr char kOfficeLivePaletteADeepSkyBlue[] = "#57b8ff";
inline constexpr char kOfficeLivePaletteASpringGreen[] = "#5af27a";
inline constexpr char kOfficeLivePaletteAMediumOrchid[] = "#c47dff";
inline constexpr char kOfficeLivePaletteAHotPink[] = "#ff6b9a";
inline constexpr char kOfficeLivePaletteAGoldenrod[] = "#ffd166";
inline constexpr char kOfficeLivePaletteAMediumTurquoise[] = "#4ecdc4";
inline constexpr char kOfficeLivePaletteALightSalmon[] = "#f78c6b";
inline constexpr char kOfficeLivePaletteBHotPink[] = "#ff5e8e";
inline constexpr char kOfficeLivePaletteBGoldenrod[] = "#ffcf5a";
inline constexpr char kOfficeLivePaletteBSkyBlue[] = "#5ad1e6";
inline constexpr char kOfficeLivePaletteBYellowGreen[] = "#8bd450";
// This and the next entry also occur in palette A, so a colour alone does not tell which palette
// it came from.
inline constexpr char kOfficeLivePaletteBMediumOrchid[] = "#c47dff";
inline constexpr char kOfficeLivePaletteBSandyBrown[] = "#ff9f43";

/// V3 rebuild.
inline const QString kV3RebuildNLightSkyBlue = QStringLiteral("#8fd6ff");
// Equal to `kV3RebuildNLightSkyBlue` and to `modal::kAccent`, which holds the same colour as a
// `QRgb`; the three are set separately.
inline const QString kV3RebuildLightSkyBlue = QStringLiteral("#8fd6ff");

/// V3 flash.
inline const QString kV3FlashGoldenrod = QStringLiteral("#ffd166");

/// Paint scene.
inline constexpr QRgb kPaintSceneAliceBlue = 0xFFE6EDF7;

/// Office objects.
inline const QString kOfficeObjectsWipDefaultDarkGray = QStringLiteral("#9aa3b0");

/// Object.
inline const QString kObjectDarkSlateGray = QStringLiteral("#2a2f3d");
inline const QString kObjectCornflowerBlue = QStringLiteral("#b9a6ff");
inline const QString kObjectLightGoldenrod = QStringLiteral("#fff7d0");

/// Rack.
inline const QString kRackTomato = QStringLiteral("#ff5e5e");
inline const QString kRackLitSpringGreen = QStringLiteral("#5af27a");
// Now the same red as `kRackTomato`, but a name of its own, so either can change without the
// other.
inline const QString kRackHotTomato = QStringLiteral("#ff5e5e");
inline const QString kRackOffDarkSlateGray = QStringLiteral("#1c3a26");

/// Conveyor.
inline const QString kConveyorBurlyWood = QStringLiteral("#c9a06a");
inline const QString kConveyorBurlyWood2 = QStringLiteral("#e2c28e");

/// Dock building.
inline const QString kDockBuildingDarkSlateGray = QStringLiteral("#3b3f4a");
inline const QString kDockBuildingLightSlateGray = QStringLiteral("#8d93a0");
inline const QString kDockBuildingDarkGray = QStringLiteral("#a7afbc");
inline const QString kDockBuildingDarkSlateGray2 = QStringLiteral("#2b2f3b");

/// Fab machine.
inline const QString kFabMachineToolAliceBlue = QStringLiteral("#e8eef4");
// The one text in CSS `rgba()` form, with the alpha as a fraction: .6 of 255 is 153. `QColor` does
// not read this form from a string, so whatever consumes it must parse `rgba()` itself; the
// "#rrggbb" entries have no such need.
inline const QString kFabMachineSkyBlueAlpha60 = QStringLiteral("rgba(120,220,255,.6)");
inline const QString kFabMachineLampDarkSlateGray = QStringLiteral("#3a4a3e");
inline const QString kFabMachineLampSpringGreen = QStringLiteral("#5af27a");
inline const QString kFabMachineLampForestGreen = QStringLiteral("#2fbf55");

/// Andon.
inline const QString kAndonBlack = QStringLiteral("#4a2a2a");
// Each bright tone of the group has a dark one of similar hue: "#ff4d4d" with "#4a2a2a", "#ffc23d"
// with "#4a3f22" and "#5af27a" with "#24402c". Changing one of a pair calls for a look at the
// other.
inline const QString kAndonTomato = QStringLiteral("#ff4d4d");
inline const QString kAndonBrown = QStringLiteral("#a83232");
inline const QString kAndonGoldenrod = QStringLiteral("#ffc23d");
inline const QString kAndonDimGray = QStringLiteral("#4a3f22");
inline const QString kAndonSpringGreen = QStringLiteral("#5af27a");
inline const QString kAndonDarkSlateGray = QStringLiteral("#24402c");

/// Wip.
inline const QString kWipPeru = QStringLiteral("#a0773f");

/// Dialog style.
inline constexpr QRgb kDialogStyleBackgroundBlack = 0xFF2C2541;
// The whole group is opaque, so `QColor::name()` can write these into a style sheet without loss.
// That call gives "#rrggbb" and drops the alpha, so a translucent tone put here would turn solid.
inline constexpr QRgb kDialogStyleTextLavender = 0xFFD8D2EA;
inline constexpr QRgb kDialogStyleBackgroundGoldenrod = 0xFFFFB347;
inline constexpr QRgb kDialogStyleTextBlack = 0xFF2A1A06;
inline constexpr QRgb kDialogStyleBackgroundBlack2 = 0xFF0F0C18;
inline constexpr QRgb kDialogStyleBorderDarkSlateBlue = 0xFF4A4063;
inline constexpr QRgb kDialogStyleTextLavender2 = 0xFFE8E4F2;

/// Confirm dialog.
inline constexpr QRgb kConfirmDialogBackgroundBlack = 0xFF0F0C18;
// Background and border repeat two tones of the dialog style group, 0xFF0F0C18 and 0xFF4A4063;
// they are copies, not references.
inline constexpr QRgb kConfirmDialogBorderDarkSlateBlue = 0xFF4A4063;

/// Dialog options.
inline constexpr QRgb kDialogOptionsSurfaceBlack = 0xFF1C1828;

/// Office screen.
inline const QString kOfficeScreenCardDefaultNavajoWhite = QStringLiteral("#ffd08a");

/// Office close button.
inline constexpr QRgb kOfficeCloseButtonBackgroundBlack = 0xFF2C2541;

/// Office window style.
inline constexpr QRgb kOfficeWindowStyleTextLightSlateGray = 0xFF8A839C;
inline constexpr QRgb kOfficeWindowStyleBackgroundBlack = 0xFF2C2541;
// This text tone, the amber background and the dark text below repeat the dialog style's values,
// so windows and dialogs look alike only while both groups are edited together.
inline constexpr QRgb kOfficeWindowStyleTextLavender = 0xFFD8D2EA;
inline constexpr QRgb kOfficeWindowStyleBackgroundGoldenrod = 0xFFFFB347;
inline constexpr QRgb kOfficeWindowStyleTextBlack = 0xFF2A1A06;
inline constexpr QRgb kOfficeWindowStyleTextSlateGray = 0xFF6B5E86;

/// Office windows cell.
inline constexpr QRgb kOfficeWindowsCellBorderDimGray = 0xFF4F4766;

/// Block row.
inline constexpr QRgb kBlockRowBackgroundBlack = 0xFF2C2541;

/// Ai office hours view.
inline constexpr QRgb kAiOfficeHoursViewTextLightSteelBlue = 0xFFA7A1BD;

/// Make office block.
inline constexpr QRgb kMakeOfficeBlockBackgroundBlack = 0xFF15121F;
inline constexpr QRgb kMakeOfficeBlockBorderDarkSlateGray = 0xFF3A3150;

/// Ai office modal body.
inline constexpr QRgb kAiOfficeModalBodyBorderDarkOliveGreen = 0xFF3E6B4A;

/// Ai office push body rebuild.
inline constexpr QRgb kAiOfficePushBodyRebuildBackgroundDimGray = 0xFF4F4766;
inline constexpr QRgb kAiOfficePushBodyRebuildBackgroundSandyBrown = 0xFFFF9F43;
// Near-black text, the same tone that the dialog and window styles pair with amber. White would be
// hard to read on the light orange above.
inline constexpr QRgb kAiOfficePushBodyRebuildTextBlack = 0xFF2A1A06;
inline constexpr QRgb kAiOfficePushBodyRebuildTextLightSlateGray = 0xFF8A839C;

/// Open v3 talk.
inline constexpr QRgb kOpenV3TalkSurfaceBlack = 0xFF14202E;

} // namespace tv_office_style

/// What office_building.cpp paints.
namespace tv_office_style::building {

inline constexpr QRgb kHoursText = 0xFFE8E4F5;
inline constexpr QRgb kHoursBase = 0xFF3A3150;
// 0xB3 is 179 of 255, about 70 percent, so what is drawn beneath stays visible. Read without its
// alpha it would cover that completely.
inline constexpr QRgb kHoursNow = 0xB3FFD08A;
inline constexpr QRgb kHoursTick = 0xFFA7A1BD;
// Holds exactly three colours, so valid indexes are 0 to 2. A fourth series needs another entry or
// a wrapped index, since reading `kHoursSeries[3]` is out of bounds.
inline constexpr QRgb kHoursSeries[3] = {0xFF3987E5, 0xFFD95926, 0xFF199E70};

} // namespace tv_office_style::building

/// What office_city.cpp paints.
namespace tv_office_style::city {

// Equal to `kOpenV3TalkSurfaceBlack`, as `kCard` below equals the agent chat's background.
inline constexpr QRgb kPanel = 0xFF14202E;
inline constexpr QRgb kOwnCard = 0xFF2C4654;
inline constexpr QRgb kCard = 0xFF233C4D;
inline constexpr QRgb kEmpty = 0xFFAFC4CF;
inline constexpr QRgb kSmall = 0xFF9BB8BD;
inline constexpr QRgb kFiles = 0xFFB6C6D1;
// Not the amber of `hud_model`, which is 0xFFF59E0B. Short names repeat across these namespaces
// with different values, so qualify them; importing two with `using namespace` makes such a name
// ambiguous.
inline constexpr QRgb kAmber = 0xFFFFC15A;
inline constexpr QRgb kOrange = 0xFFFF9F43;

} // namespace tv_office_style::city

/// What office_hud.cpp paints.
namespace tv_office_style::hud {

inline constexpr QRgb kScreen = 0xFF14111F;
// 0xBF is 191 of 255, about 75 percent. Over `kScreen`, red becomes (28 × 191 + 20 × 64) / 255,
// about 26, so the bar differs from the ground by only a few steps.
inline constexpr QRgb kBar = 0xBF1C1828;
inline constexpr QRgb kOrange = 0xFFFF9F43;
inline constexpr QRgb kAmberLight = 0xFFFFB347;
inline constexpr QRgb kGold = 0xFFF2C14E;
inline constexpr QRgb kPurple = 0xFF6B5E86;
inline constexpr QRgb kTitle = 0xFFFFE9B8;
inline constexpr QRgb kMuted = 0xFFB9B2CC;
inline constexpr QRgb kBell = 0xFFFFD08A;
inline constexpr QRgb kSegment = 0xFF2C2541;
inline constexpr QRgb kSegmentInk = 0xFFD8D2EA;
inline constexpr QRgb kSegmentInkOn = 0xFF2A1A06;
inline constexpr QRgb kFloorOff = 0xFF3A3150;
inline constexpr QRgb kLcd = 0xFFB6FF9E;

} // namespace tv_office_style::hud

/// What office_labels.cpp paints.
namespace tv_office_style::labels {

inline constexpr QRgb kTwoLineBox = 0xD91C1828;
// The same colour as the two-line box but at 70 percent instead of 85. Over white, red comes out
// near 96 here and near 62 there, so light text has less contrast on this box.
inline constexpr QRgb kOneLineBox = 0xB31C1828;
inline constexpr QRgb kTagPill = 0xCC100E1C;
inline constexpr QRgb kAgentName = 0xFFE8FBFF;
inline constexpr QRgb kOtherName = 0xFFFFF3C4;
inline constexpr QRgb kBold = 0xFFFFFFFF;

} // namespace tv_office_style::labels

/// What office_objects.cpp paints.
namespace tv_office_style::objects {

// 0x59 is 89 of 255, about 35 percent: a light wash of blue (120, 140, 200) that leaves the
// picture under it readable.
inline constexpr QRgb kAttract = 0x59788CC8;

} // namespace tv_office_style::objects

/// What office_screen.cpp paints.
namespace tv_office_style::screen {

inline constexpr QRgb kBackground = 0xFF1A1626;
inline constexpr QRgb kText = 0xFFF2F0E6;
inline constexpr QRgb kPanel = 0xFF1C1828;
inline constexpr QRgb kBarLine = 0xFF2E2840;
inline constexpr QRgb kTitle = 0xFFFFE9B8;
inline constexpr QRgb kMuted = 0xFFB9B2CC;
inline constexpr QRgb kChip = 0xFF2A2438;
inline constexpr QRgb kChipEdge = 0xFF4F4766;
inline constexpr QRgb kWhite = 0xFFFFFFFF;
inline constexpr QRgb kOnline = 0xFF5AF27A;
inline constexpr QRgb kOffline = 0xFFF59E0B;
inline constexpr QRgb kLangOn = 0xFFFF9F43;
inline constexpr QRgb kLegend = 0xFFE6E0F5;
inline constexpr QRgb kReal = 0xFFFF9F43;
// Four entries, valid indexes 0 to 3; a loop over them should take its bound from the array.
inline constexpr QRgb kLogoSquares[4] = {0xFFFF7A59, 0xFF36C2A4, 0xFF57B8FF, 0xFFF2C14E};

} // namespace tv_office_style::screen

/// What office_windows.cpp paints.
namespace tv_office_style::windows {

inline constexpr QRgb kWindow = 0xFF1C1828;
inline constexpr QRgb kMuted = 0xFFB9B2CC;
// The default text colour of `officeLabel`, so a change recolours every label made without a
// colour of its own. The value is compiled into the callers, which must be rebuilt.
inline constexpr QRgb kLabel = 0xFFFFFFFF;

} // namespace tv_office_style::windows

/// The detail window's tones.
namespace tv_office_style::modal {

inline constexpr QRgb kText = 0xFFFFFFFF;
inline constexpr QRgb kAccent = 0xFF8FD6FF;
inline constexpr QRgb kServer = 0xFFFFB347;
inline constexpr QRgb kWarn = 0xFFFFB4A8;
inline constexpr QRgb kDim = 0xFFA7A1BD;
inline constexpr QRgb kHeading = 0xFFB9B2CC;
inline constexpr QRgb kTabLine = 0xFFFF9F43;
inline constexpr QRgb kTabOn = 0xFFFFE9B8;
inline constexpr QRgb kTabOff = 0xFFB9B2CC;
inline constexpr QRgb kSaved = 0xFF9BE7A6;

} // namespace tv_office_style::modal

/// What the top bar's model names for its painter.
namespace tv_office_style::hud_model {

inline constexpr QRgb kWarnBorder = 0xFFFF6B5A;
// The colour of `screen::kChipEdge` at 20 percent (0x33 is 51 of 255); drawn as opaque it would be
// as strong as that edge.
inline constexpr QRgb kChipBorder = 0x334F4766;
inline constexpr QRgb kGreen = 0xFF5AF27A;
inline constexpr QRgb kAmber = 0xFFF59E0B;

} // namespace tv_office_style::hud_model

/// The building's body, roof and windows.
namespace tv_office_style::building_body {

inline constexpr QRgb kBody = 0xFF3A3150;
inline constexpr QRgb kRoof = 0xFF6B5E86;
inline constexpr QRgb kLit = 0xFFFFD08A;
inline constexpr QRgb kDark = 0xFF1C1828;

} // namespace tv_office_style::building_body

/// What office_effects.cpp paints: the particles, in RGB (their alpha is their life's).
namespace tv_office_style::effects {

// With no alpha byte written, the top byte is 0: `QColor::fromRgba` would make these invisible,
// while `QColor(QRgb)` makes them opaque and lets the alpha be set afterwards.
inline constexpr QRgb kSteam = 0xFFFFFF;
inline constexpr QRgb kSparkHot = 0xFFE27A;
inline constexpr QRgb kSparkCool = 0xFF8A3D;
inline constexpr QRgb kSleep = 0xCFE6FF;

} // namespace tv_office_style::effects

/// The sprites' tint when none is given: white leaves them as drawn.
namespace tv_office_style::painter {

// A tint that multiplies channels gives c × 255 / 255 = c with white, hence no change. Black or a
// zero value would not mean "no tint".
inline constexpr QRgb kUntinted = 0xFFFFFFFF;

} // namespace tv_office_style::painter
