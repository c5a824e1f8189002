/*
 * Supplies the office pixel art's palette as colour text rather than parsed colours, so the code
 * that uses a value has to turn it into a colour first. Single constants are grouped by the thing
 * they paint, and the arrays near the end list alternatives to pick from by index. The text comes
 * as plain char, char16_t or QString, and a caller needs the conversion that fits the form. Groups
 * do not refer to one another, so a value shared by several is written out in each and has to be
 * changed in each. Nothing here changes once it is initialised.
 */
#pragma once

#include <QString>

#include <array>

// Fixed colours of the office pixel art (sprites, props, the baked background).
// A TV design frame keeps its own look whatever the application theme. Grouped by what they
// paint; a name says the thing and the nearest colour name (and its opacity in percent).
namespace office_art_style {

/// Street.
inline constexpr char kStreetDarkGray[] = "#9a9a96";
// inline gives all source files that include the header one shared definition, and constexpr makes
// the text ready at compile time. The array holds seven characters and a closing null, eight
// bytes, and can be read from a static initialiser in any order.
inline constexpr char kStreetAntiqueWhite[] = "#e8e2c8";
// Has the same text as kCarParkLinen. The two are independent, so a new tone for one leaves the
// other behind unless both are edited.
inline constexpr char kStreetLinen[] = "#e9e9e2";
inline constexpr char kStreetSteelBlue[] = "#3f7fb5";
// kPlanOverdueFirebrick has the same text, yet == between two such arrays compares their
// addresses, not their characters. Wrap them in a string type such as QLatin1String before
// comparing.
inline constexpr char kStreetFirebrick[] = "#d64545";

/// First department.
inline constexpr char kFirstDepartmentGoldenrod[] = "#e8c547";
// Read as pairs of hex digits: 2b, 2f, 3b is red 43, green 47, blue 59, a near-black with a blue
// cast. The same text is repeated in many groups, so a change here shifts this one use only.
inline constexpr char kFirstDepartmentDarkSlateGray[] = "#2b2f3b";

/// Stations.
inline constexpr char kStationsLightGray[] = "#c9ced8";
// Two goldenrods run through the palette. This one, shared with the first department, is
// 232,197,71; the loading edge and car park use #f2c14e, which is 242,193,78. The colour name
// alone does not tell which one a constant holds.
inline constexpr char kStationsGoldenrod[] = "#e8c547";
inline constexpr char kStationsWhite[] = "#ffffff";

/// Flow lines.
inline constexpr char kFlowLinesGoldenrodAlpha75[] = "rgba(242,193,78,.75)";

/// Loading edge.
inline constexpr char kLoadingEdgeGoldenrod[] = "#f2c14e";
inline constexpr char kLoadingEdgeDarkSlateGray[] = "#2b2f3b";
// The last number is opacity from 0 to 1, so .08 is about 20 of 255. Over #2b2f3b it lifts
// 43,47,59 to roughly 60,64,75, a faint highlight. QColor's own name parser does not read the
// rgba() form and yields an invalid colour, so a value like this needs code that parses it.
inline constexpr char kLoadingEdgeWhiteAlpha8[] = "rgba(255,255,255,.08)";

/// Car park.
inline constexpr char kCarParkLinen[] = "#e9e9e2";
inline constexpr char kCarParkSlateGray[] = "#6b7383";
inline constexpr char kCarParkDimGray[] = "#4a5361";
inline constexpr char kCarParkGoldenrod[] = "#f2c14e";
// Differs from the next constant in more than opacity: the base here is 40,44,56, there 60,70,90.
// Swapping one for the other changes the tint as well as the strength.
inline constexpr char kCarParkDarkSlateGrayAlpha55[] = "rgba(40,44,56,.55)";
inline constexpr char kCarParkDarkSlateGrayAlpha45[] = "rgba(60,70,90,.45)";
// The base 240,240,232 is slightly lighter than the opaque kCarParkLinen, which is 233,233,226. It
// is not that colour made translucent, so the two have to be tuned separately.
inline constexpr char kCarParkLinenAlpha80[] = "rgba(240,240,232,.8)";
// Here the base is the opaque goldenrod of the same group: f2, c1, 4e is 242,193,78.
// kFlowLinesGoldenrodAlpha75 uses it too, so a change to that yellow has to be made in decimal as
// well as in hex.
inline constexpr char kCarParkGoldenrodAlpha60[] = "rgba(242,193,78,.6)";

/// Dock marks.
inline constexpr char kDockMarksGoldenrod[] = "#f2c14e";

/// Face cell.
inline constexpr char kFaceCellWallLightGray[] = "#d9d2c3";
inline constexpr char kFaceCellWallLightSlateGray[] = "#8d93a0";
inline constexpr char kFaceCellDimGray[] = "#5d636e";
// The same turquoise serves the robot's body, eyes and torso groups, each with its own copy.
// Changing it in one place makes the accents differ between sprites.
inline constexpr char kFaceCellTurquoise[] = "#5af2d6";
inline constexpr char kFaceCellSlateGray[] = "#7a808c";

/// Walls.
inline constexpr char kWallsTopDarkSlateGray[] = "#3b3f4a";
// Shares its text with kDoorsBlack, as kWallsRimDimGray2 does with kDoorsDimGray3. Doors and walls
// match in these tones only while both groups are edited together.
inline constexpr char kWallsTopBlack[] = "#2f2a3a";
inline constexpr char kWallsRimDimGray[] = "#5a5f6c";
// The 2 only tells it from the other rim colour with the same nearest name. Such numbers start
// afresh in each group and say nothing about brightness or about which state or side the colour
// belongs to.
inline constexpr char kWallsRimDimGray2[] = "#4a4358";
inline constexpr char kWallsBlack[] = "#221e2b";
inline constexpr char kWallsDarkSlateGray[] = "#3a3446";

/// Windows.
inline constexpr char kWindowsDimGray[] = "#4a505c";
inline constexpr char kWindowsDarkSlateGray[] = "#27324a";
inline constexpr char kWindowsLinen[] = "#f2efe8";
inline constexpr char kWindowsDarkGray[] = "#b9b2a6";

/// Doors.
inline constexpr char kDoorsDimGray[] = "#4a4458";
inline constexpr char kDoorsBlack[] = "#2f2a3a";
inline constexpr char kDoorsDimGray2[] = "#5a5464";
// Pure black at 18%, which darkens without tinting: a channel at 200 falls to 164.
// kObjectShadowsBlackAlpha18 has the same opacity but a violet base of 20,16,30, so the two are
// not interchangeable.
inline constexpr char kDoorsBlackAlpha18[] = "rgba(0,0,0,.18)";
// One step of green away from kDoorsDimGray, 43 against 44 in hex, so the two look alike on screen
// and are easily confused in the code. This one is the tone that matches the walls.
inline constexpr char kDoorsDimGray3[] = "#4a4358";

/// Wall decor.
inline constexpr char kWallDecorDarkGoldenrod[] = "#c9a24a";
inline constexpr char kWallDecorDarkSlateGray[] = "#2f5a4a";
inline constexpr char kWallDecorOliveDrab[] = "#5f9a4c";
inline constexpr char kWallDecorPaleGoldenrod[] = "#f2e6a0";

/// Wall shadows.
inline constexpr char16_t kWallShadowsDeepBlackAlpha22[] = u"rgba(20,16,30,.22)";
inline constexpr char16_t kWallShadowsSoftBlackAlpha10[] = u"rgba(20,16,30,.10)";
// The u prefix makes this UTF-16 text, the encoding QString and QStringView work in, so it can be
// viewed as a string without decoding. It does not convert to const char *, so it cannot take the
// place of a plain char constant in a call.
inline constexpr char16_t kWallShadowsLeftBlackAlpha16[] = u"rgba(20,16,30,.16)";

/// Object shadows.
inline constexpr char16_t kObjectShadowsBlackAlpha18[] = u"rgba(20,16,30,.18)";

/// Bake skyline.
inline constexpr char16_t kBakeSkylineLitKhaki[] = u"rgba(255,230,150,1)";

/// Chair colours: the office's own, then the plans' (paid, trial, free, pending, overdue), on
/// which the world seats a product room's clients.
inline constexpr char kChairColoursDarkSlateGray[] = "#3b4a6b";
inline constexpr char kChairColoursBlack[] = "#2b2028";
// Nearest-name collisions hide a real difference: this is 43,47,59, close to black, while the
// unnumbered one is 59,74,107, a clear navy.
inline constexpr char kChairColoursDarkSlateGray2[] = "#2b2f3b";
// The plan colours carry meaning, since a chair's colour tells which plan a client is on. Keep the
// five distinct from one another; at present no two share a value.
inline constexpr char kPlanPaidCornflowerBlue[] = "#3a7bd5";
inline constexpr char kPlanTrialGoldenrod[] = "#f2c14e";
inline constexpr char kPlanFreeDarkGray[] = "#9aa3b0";
inline constexpr char kPlanPendingMediumSlateBlue[] = "#b06cff";
// The same red also paints things that have nothing to do with a plan, such as
// kCarColoursFirebrick. Restyle overdue clients here and leave those alone.
inline constexpr char kPlanOverdueFirebrick[] = "#d64545";

/// Demo char requests.
inline constexpr char kDemoCharRequestsHairBlack[] = "#2b1d18";
// QString cannot be constexpr here, so this is a const object. QStringLiteral lays the characters
// out at compile time, so no heap copy is needed. A static object that reads it in its own
// initialiser should be defined below the include of this header, so that this one is set up
// first.
inline const QString kDemoCharRequestsUniformColorSteelBlue = QStringLiteral("#3f5f8c");
inline const QString kDemoCharRequestsAccentSandyBrown = QStringLiteral("#ff9f43");
// Not one of kCharacterSkins, just as the hair above is not in kCharacterHairs. Code that looks a
// look's colours up in those lists will not find these two.
inline constexpr char kDemoCharRequestsSkinPeru[] = "#c68642";
inline constexpr char kDemoCharRequestsShirtTeal[] = "#2e7d6b";
inline const QString kDemoCharRequestsTintDeepSkyBlue = QStringLiteral("#57b8ff");
// This robot gray and the dog colour below are repeated under the contact sheets, so the two sets
// of sample characters match only while both copies agree.
inline constexpr char kDemoCharRequestsRobotLightSlateGray[] = "#8a94a6";
inline constexpr char kDemoCharRequestsDogPeru[] = "#c98a4b";

/// Draw torso.
inline const QString kDrawTorsoJacketColourDarkSlateGray = QStringLiteral("#3a3f52");
inline const QString kDrawTorsoStripeGoldenrod = QStringLiteral("#f2c14e");
// The same text as kDrawHeadBrimDarkSlateGray, which keeps this part of the torso in step with the
// cap's brim. Change them together.
inline const QString kDrawTorsoDarkSlateGray = QStringLiteral("#2f4766");
inline const QString kDrawTorsoAliceBlue = QStringLiteral("#e9eef6");
inline const QString kDrawTorsoBrown = QStringLiteral("#b8323f");
inline const QString kDrawTorsoIndianRed = QStringLiteral("#d4434f");
inline const QString kDrawTorsoWhite = QStringLiteral("#ffffff");
inline const QString kDrawTorsoTurquoise = QStringLiteral("#5af2d6");
// The same off-white is the paper in kDrawFrontArmsPaperLinen and the linen in kDrawSideArmsLinen.
// An edit to one arm group alone would make the colour jump when a character turns.
inline const QString kDrawTorsoBadgeLinen = QStringLiteral("#f6f2e8");

/// Draw front arms.
inline const QString kDrawFrontArmsPaperLinen = QStringLiteral("#f6f2e8");
inline const QString kDrawFrontArmsLavender = QStringLiteral("#c9d6e8");
inline const QString kDrawFrontArmsSaddleBrown = QStringLiteral("#6b3e22");
inline const QString kDrawFrontArmsGoldenrod = QStringLiteral("#e0a84a");
inline const QString kDrawFrontArmsDarkSlateGray = QStringLiteral("#2b2f3b");

/// Draw side arms.
inline const QString kDrawSideArmsLinen = QStringLiteral("#f6f2e8");

/// Draw arms.
inline const QString kDrawArmsSleeveDarkSlateGray = QStringLiteral("#33384a");

/// Char spec.
inline const QString kCharSpecShoesDimGray = QStringLiteral("#5a3b2b");
// The shoe colours go by number, not by look: kCharSpecShoesDimGray, #5a3b2b, is 90,59,43, which
// is a dark brown although its nearest listed name is a gray. Choose between them by value.
inline const QString kCharSpecShoesBlack = QStringLiteral("#2a2228");
// A cool gray of 201,209,220, outside the natural tones of kCharacterSkins. Picking from that list
// can never give this value.
inline const QString kCharSpecSkinLightGray = QStringLiteral("#c9d1dc");
inline const QString kCharSpecShoesDarkSlateGray = QStringLiteral("#3a3f4c");
// Repeated as the cap colour in kDrawHeadCapColourSteelBlue and as the uniform colour of the demo
// requests. Shirt, cap and uniform match only while the three copies are equal.
inline const QString kCharSpecShirtSteelBlue = QStringLiteral("#3f5f8c");
inline const QString kCharSpecTrousersDarkSlateGray = QStringLiteral("#34465f");
inline const QString kCharSpecShoesBlack2 = QStringLiteral("#1f2428");

/// Person.
inline constexpr char kPersonLookBurlyWood[] = "#e0a77c";
// The three person colours are copies of list entries: the skin is kCharacterSkins[2], this is
// kCharacterOfficeShirts[1] and the hair below is kCharacterHairs[1]. They are typed out, not
// indexed, so an edit to a list does not reach them.
inline constexpr char kPersonLookLavender[] = "#c9d6e8";
inline constexpr char kPersonLookBlack[] = "#3d2a22";

/// Contact sheets.
inline const QString kContactSheetsAgentSandyBrown = QStringLiteral("#ff9f43");
// Equal to kCharacterHairs[3] but not tied to it. Reordering that list leaves this sample's hair
// as it is.
inline constexpr char kContactSheetsHairSaddleBrown[] = "#8b5a2b";
inline constexpr char kContactSheetsRobotLightSlateGray[] = "#8a94a6";
inline constexpr char kContactSheetsDogPeru[] = "#c98a4b";

/// Decor.
inline constexpr char kDecorYellowGreen[] = "#8bd450";
inline constexpr char kDecorSteelBlue[] = "#3f7fb5";

/// Wall clock.
inline constexpr char kWallClockDarkSlateGray[] = "#2b2f3b";
inline constexpr char kWallClockFloralWhite[] = "#f7f4ec";

/// Big clock.
inline constexpr char kBigClockDarkSlateGray[] = "#2b2f3b";
// Both colours of the big clock equal those of the wall clock. Edit the two groups together if the
// clocks are to keep one look.
inline constexpr char kBigClockFloralWhite[] = "#f7f4ec";

/// Sign.
inline constexpr char kSignDarkSlateGray[] = "#2b2f3b";
inline constexpr char kSignLinen[] = "#f6f2e8";

/// Time clock.
inline constexpr char kTimeClockDarkSlateGray[] = "#3a3f4c";
inline constexpr char kTimeClockLinen[] = "#e8e3da";
inline constexpr char kTimeClockBlack[] = "#1b2236";
// Differs from the palette's turquoise #5af2d6 in the blue channel alone, 122 here against 214
// there. A slip in the last two digits turns one into the other.
inline constexpr char kTimeClockSpringGreen[] = "#5af27a";
inline constexpr char kTimeClockDimGray[] = "#5d636e";
inline constexpr char kTimeClockIndianRed[] = "#c0504d";

/// Wall screen.
inline constexpr char kWallScreenBlack[] = "#1b1e27";
// kRackDarkSlateGray has this exact value, while kMonitorFrameDarkSlateGray is #3a4052, one step
// of green lower. Compare the digits before merging tones that look the same.
inline constexpr char kWallScreenDarkSlateGray[] = "#3a4152";

/// Whiteboard.
inline constexpr char kWhiteboardSilver[] = "#b8bec9";
inline constexpr char kWhiteboardWhite[] = "#fbfcfd";
inline constexpr char kWhiteboardLightSlateGray[] = "#8a919d";
inline constexpr char kWhiteboardTomato[] = "#e74c3c";

/// Poster.
inline constexpr char kPosterDarkSlateGray[] = "#2b2f3b";
inline constexpr char kPosterWhite[] = "#ffffff";

/// Rug.
inline constexpr char kRugBlanchedAlmond[] = "#e8dcc0";

/// Default colour.
inline const QString kDefaultColourWoodPeru = QStringLiteral("#b98454");
// The default floor colours are QString constants, and copying one shares its characters instead
// of duplicating them. A copy can be changed without touching the constant, because QString
// detaches on write.
inline const QString kDefaultColourCarpetSlateGray = QStringLiteral("#4c5f7a");
inline const QString kDefaultColourTileAntiqueWhite = QStringLiteral("#efe6d2");
inline const QString kDefaultColourTechDarkSlateGray = QStringLiteral("#3a4256");
inline const QString kDefaultColourConcreteDarkGray = QStringLiteral("#b7b4ae");
inline const QString kDefaultColourEpoxyDarkGray = QStringLiteral("#8fa392");
inline const QString kDefaultColourMarbleGainsboro = QStringLiteral("#e7e3dc");
inline const QString kDefaultColourDeckTan = QStringLiteral("#9a7650");
inline const QString kDefaultColourPavementSilver = QStringLiteral("#c9c3b8");
inline const QString kDefaultColourAsphaltDimGray = QStringLiteral("#4b4d55");
// The wall decor's olive drab has the same value. The grass can be changed here without affecting
// it.
inline const QString kDefaultColourGrassOliveDrab = QStringLiteral("#5f9a4c");

/// Floor tile.
inline const QString kFloorTileDarkGray = QStringLiteral("#999");

/// Furniture.
inline constexpr char kFurnitureDarkSlateGray[] = "#3a3f4c";
inline constexpr char kFurnitureIndianRed[] = "#c0504d";
// kOfficeArtSofaColour repeats this purple, so a new sofa tone means an edit in both places.
inline constexpr char kFurnitureDarkSlateBlue[] = "#6b5b95";
inline constexpr char kFurnitureSteelBlue[] = "#3f7fb5";
inline constexpr char kFurnitureTomato[] = "#ff5e5e";

/// Plant pot.
inline constexpr char kPlantPotSienna[] = "#c96f4a";
inline constexpr char kPlantPotDarkSalmon[] = "#e0855e";
inline constexpr char kPlantPotSienna2[] = "#8f4a32";
// Numbered tones do not run in one direction even within a group: this is lighter than
// kPlantPotDarkSalmon, red 232 against 224, while kPlantPotSienna2 is darker than kPlantPotSienna,
// 143 against 201.
inline constexpr char kPlantPotDarkSalmon2[] = "#e89b74";
inline constexpr char kPlantPotDimGray[] = "#4a3324";

/// Monstera.
inline constexpr char kMonsteraMediumSeaGreen[] = "#56a85a";
// The first three monstera greens are also the three entries of kFurnitureLeaves, in another
// order: this one is index 0 there. Recolouring foliage means editing both the group and the list.
inline constexpr char kMonsteraSeaGreen[] = "#3f8f4a";
inline constexpr char kMonsteraLightGreen[] = "#76c46a";
// The darkest monstera green is not in kFurnitureLeaves, but the tall plant and the bush repeat
// it. It ties the three plants together only while their copies agree.
inline constexpr char kMonsteraSeaGreen2[] = "#2f6e3c";

/// Tall plant.
inline constexpr char kTallPlantSeaGreen[] = "#2f6e3c";
// 90,64,48 is a brown, not a neutral gray. Replacing it with a true dim gray would lose the warm
// tone.
inline constexpr char kTallPlantDimGray[] = "#5a4030";

/// Bush.
inline constexpr char kBushSeaGreen[] = "#2f6e3c";

/// Desk.
inline constexpr char kDeskGainsboro[] = "#d8dce4";
inline constexpr char kDeskDarkGray[] = "#9aa0ac";
inline constexpr char kDeskSilver[] = "#b6bcc7";
// A neutral gray, all three channels at 228, while kDeskGainsboro is 216,220,228 and leans to
// blue. Used side by side they differ in hue as well as brightness.
inline constexpr char kDeskGainsboro2[] = "#e4e4e4";
inline constexpr char kDeskWhiteSmoke[] = "#f4f4f0";
inline constexpr char kDeskLightGray[] = "#cdd3dd";

/// Monitor frame.
inline constexpr char kMonitorFrameBlack[] = "#262a36";
inline constexpr char kMonitorFrameDarkSlateGray[] = "#3a4052";

/// Chair frames.
inline constexpr char kChairFramesDimGray[] = "#4a4f5c";
inline constexpr char kChairFramesPairBlack[] = "#1f2128";

/// Bookshelf.
inline constexpr char kBookshelfSienna[] = "#7a5236";
inline constexpr char kBookshelfBlack[] = "#3d2a1e";

/// Cabinet.
inline constexpr char kCabinetDarkGray[] = "#9aa5b5";
inline constexpr char kCabinetLightGray[] = "#c3ccd8";
inline constexpr char kCabinetLightSteelBlue[] = "#aab4c3";
inline constexpr char kCabinetSlateGray[] = "#5d6676";
inline constexpr char kCabinetLightSlateGray[] = "#7d8798";

/// Printer.
inline constexpr char kPrinterGainsboro[] = "#d9dde5";
inline constexpr char kPrinterWhiteSmoke[] = "#f2f4f8";
inline constexpr char kPrinterDarkGray[] = "#9ba3b2";
inline constexpr char kPrinterDimGray[] = "#5c6370";
inline constexpr char kPrinterLightGray[] = "#c5cad5";
inline constexpr char kPrinterAliceBlue[] = "#e6e9ef";
inline constexpr char kPrinterDarkSlateGray[] = "#3a3f4c";
// Only one step of green and blue above the common #2b2f3b. The same #2b303c appears in the
// generic and machine groups, so a search for one value misses the other.
inline constexpr char kPrinterDarkSlateGray2[] = "#2b303c";
inline constexpr char kPrinterSpringGreen[] = "#5af27a";
inline constexpr char kPrinterGoldenrod[] = "#f2c14e";
inline constexpr char kPrinterSilver[] = "#b3bac7";

/// Rack.
inline constexpr char kRackBlack[] = "#1e222d";
inline constexpr char kRackDarkSlateGray[] = "#3a4152";
inline constexpr char kRackDarkSlateGray2[] = "#272c39";
inline constexpr char kRackDarkSlateGray3[] = "#323949";
// The rack's slates are not numbered by brightness: the second is the darkest, then the third,
// then the unnumbered one, and this is the lightest. By red channel they are 39, 50, 58 and 63.
inline constexpr char kRackDarkSlateGray4[] = "#3f4759";
inline constexpr char kRackBlack2[] = "#151821";
inline constexpr char kRackBlack3[] = "#14161d";

/// Gpu box.
inline constexpr char kGpuBoxBlack[] = "#14161d";
inline constexpr char kGpuBoxDarkSlateGray[] = "#2a2f3d";
inline constexpr char kGpuBoxBlack2[] = "#1c1f29";
inline constexpr char kGpuBoxMediumSlateBlue[] = "#7a5cff";
// The darkest of the box's three blacks at 12,13,18; the unnumbered one is 20,22,29 and the second
// 28,31,41. The steps are small, so shifting one can make two of them merge.
inline constexpr char kGpuBoxBlack3[] = "#0c0d12";

/// Round table.
inline constexpr char kRoundTableTopWheat[] = "#e6d2b0";
inline constexpr char kRoundTableDimGray[] = "#5a5048";
inline constexpr char kRoundTableDarkSlateGray[] = "#3d3632";

/// Coffee machine.
inline constexpr char kCoffeeMachineDarkSlateGray[] = "#2f3340";
inline constexpr char kCoffeeMachineDimGray[] = "#555c70";
inline constexpr char kCoffeeMachineBlack[] = "#1a1d26";
inline constexpr char kCoffeeMachineTomato[] = "#ff5e5e";
inline constexpr char kCoffeeMachineSpringGreen[] = "#5af27a";
inline constexpr char kCoffeeMachineLightSlateGray[] = "#888fa0";
inline constexpr char kCoffeeMachineLinen[] = "#f6f2e8";

/// Fridge.
inline constexpr char kFridgeAliceBlue[] = "#e7ecf2";
inline constexpr char kFridgeWhite[] = "#ffffff";
inline constexpr char kFridgeSilver[] = "#aeb6c2";
inline constexpr char kFridgeLightSlateGray[] = "#8a93a3";
inline constexpr char kFridgeLightGray[] = "#cfd6df";
inline constexpr char kFridgeGoldenrod[] = "#f2c14e";
inline constexpr char kFridgeCoral[] = "#ff7a59";

/// Vending.
inline constexpr char kVendingFirebrick[] = "#c0392b";
inline constexpr char kVendingTomato[] = "#e74c3c";
inline constexpr char kVendingBlack[] = "#1d2836";
inline constexpr char kVendingDarkSlateGray[] = "#2b2f3b";
inline constexpr char kVendingLinen[] = "#f6f2e8";
inline constexpr char kVendingBlack2[] = "#151821";

/// Cooler.
inline constexpr char kCoolerSkyBlue[] = "#8fd3f4";
inline constexpr char kCoolerLightBlue[] = "#c7ecfb";
inline constexpr char kCoolerAliceBlue[] = "#e8edf3";
inline constexpr char kCoolerWhite[] = "#ffffff";
inline constexpr char kCoolerCornflowerBlue[] = "#3a7bd5";
inline constexpr char kCoolerTomato[] = "#e74c3c";
inline constexpr char kCoolerDarkGray[] = "#9aa3b0";

/// Sofa.
inline constexpr char kSofaDarkSlateGray[] = "#3a2f2a";

/// Long table.
inline constexpr char kLongTableTopTan[] = "#d7b98e";
inline constexpr char kLongTableDimGray[] = "#6a5340";
inline constexpr char kLongTableIndianRed[] = "#c0504d";
inline constexpr char kLongTableIndianRed2[] = "#d9706a";
inline constexpr char kLongTableLinen[] = "#f6f2e8";
inline constexpr char kLongTableLightBlue[] = "#bfe3f2";

/// Meeting table.
inline constexpr char kMeetingTableLinen[] = "#e8e3da";
inline constexpr char kMeetingTableWhite[] = "#ffffff";
inline constexpr char kMeetingTableDarkGray[] = "#b8b0a2";
inline constexpr char kMeetingTableDimGray[] = "#5a5048";
inline constexpr char kMeetingTableDarkSlateGray[] = "#3a3f4c";
inline constexpr char kMeetingTableDeepSkyBlue[] = "#57b8ff";

/// Counter.
inline constexpr char kCounterLinen[] = "#efe9df";
inline constexpr char kCounterWhite[] = "#ffffff";
inline constexpr char kCounterDimGray[] = "#6f5544";
// The three counter dim grays are all browns. This is the darkest at 85,64,47, the third is the
// lightest at 125,97,80 and the unnumbered one lies between them.
inline constexpr char kCounterDimGray2[] = "#55402f";
inline constexpr char kCounterDimGray3[] = "#7d6150";
inline constexpr char kCounterBlack[] = "#3a2c22";

/// Arcade.
inline constexpr char kArcadeBlack[] = "#23262f";
inline constexpr char kArcadeWhite[] = "#ffffff";
inline constexpr char kArcadeBlack2[] = "#0d1020";
inline constexpr char kArcadeDarkSlateGray[] = "#3a3f52";
inline constexpr char kArcadeLightGray[] = "#c9ced8";
inline constexpr char kArcadeFirebrick[] = "#d64545";
// Brighter than the #f2c14e used elsewhere: 255,207,90 against 242,193,78. It also occurs in
// kCharacterAgentShirts.
inline constexpr char kArcadeGoldenrod[] = "#ffcf5a";
inline constexpr char kArcadeDeepSkyBlue[] = "#57b8ff";
inline constexpr char kArcadeBlack3[] = "#11141b";

/// Client desk.
inline constexpr char kClientDeskLinen[] = "#e8e3da";
inline constexpr char kClientDeskWhite[] = "#ffffff";
inline constexpr char kClientDeskDarkGray[] = "#b8b0a2";
inline constexpr char kClientDeskDimGray[] = "#6b6458";
inline constexpr char kClientDeskDarkSlateGray[] = "#2b2f3b";
inline constexpr char kClientDeskBlack[] = "#1b2236";
inline constexpr char kClientDeskLightSlateGray[] = "#8a919d";

/// Robot.
inline constexpr char kRobotDarkSlateGray[] = "#2b2f3b";
inline constexpr char kRobotGainsboro[] = "#d8dde6";
inline constexpr char kRobotLightSteelBlue[] = "#aab3c2";
inline constexpr char kRobotDarkCyan[] = "#2a8f7e";
inline constexpr char kRobotTurquoise[] = "#5af2d6";

/// Ink.
inline const QString kInkDarkSlateGray = QStringLiteral("#2b2f3b");

/// Draw beard.
inline const QString kDrawBeardLipSienna = QStringLiteral("#7a4a3a");

/// Draw robot head.
inline const QString kDrawRobotHeadVisorBlack = QStringLiteral("#1b2236");
inline const QString kDrawRobotHeadEyeTurquoise = QStringLiteral("#5af2d6");
inline const QString kDrawRobotHeadLightSlateGray = QStringLiteral("#7d8598");
inline const QString kDrawRobotHeadHotPink = QStringLiteral("#ff5e8e");

/// Draw head.
inline const QString kDrawHeadEyeBlack = QStringLiteral("#1d1a2a");
inline const QString kDrawHeadCapColourSteelBlue = QStringLiteral("#3f5f8c");
inline const QString kDrawHeadBrimDarkSlateGray = QStringLiteral("#2f4766");
inline const QString kDrawHeadLightTurquoise = QStringLiteral("#5af2d6");
inline const QString kDrawHeadDarkSlateGray = QStringLiteral("#3b3550");
inline const QString kDrawHeadDarkSalmon = QStringLiteral("#f0a39a");
inline const QString kDrawHeadGoldenrod = QStringLiteral("#f2c14e");
// Lower than kDrawHeadDarkSalmon in every channel, 231,154,143 against 240,163,154. The step is
// slight, so keep a gap between them if both tones are meant to show.
inline const QString kDrawHeadDarkSalmon2 = QStringLiteral("#e79a8f");

/// Draw dog frame.
inline const QString kDrawDogFrameEyeBlack = QStringLiteral("#1d1a2a");
inline const QString kDrawDogFrameNoseBlack = QStringLiteral("#2a1d18");

/// Feet.
inline constexpr char kFeetDarkSlateGray[] = "#3a3f4c";

/// Hazard.
inline constexpr char kHazardGoldenrod[] = "#f2c14e";
inline constexpr char kHazardDarkSlateGray[] = "#2b2f3b";

/// Generic.
inline constexpr char kGenericGainsboro[] = "#d6dbe2";
inline constexpr char kGenericWhiteSmoke[] = "#f1f3f6";
inline constexpr char kGenericDarkSlateGray[] = "#2b303c";
inline constexpr char kGenericDarkSlateGray2[] = "#3a4a5c";
// At .25 the white covers a quarter of what lies beneath: a channel at 40 becomes about 94, while
// one already at 255 stays there. The result depends on the surface, so it cannot be replaced by
// one opaque colour.
inline constexpr char kGenericWhiteAlpha25[] = "rgba(255,255,255,.25)";
inline constexpr char kGenericDarkSlateGray3[] = "#3a3f4c";
inline constexpr char kGenericSpringGreen[] = "#5af27a";
inline constexpr char kGenericGoldenrod[] = "#f2c14e";
inline constexpr char kGenericTomato[] = "#ff5e5e";
inline constexpr char kGenericBlack[] = "#1b2236";
inline constexpr char kGenericLightSlateGray[] = "#7d8592";

/// Kago.
inline constexpr char kKagoSlateGrayAlpha18[] = "rgba(120,130,140,.18)";
inline constexpr char kKagoLightSlateGray[] = "#8d97a3";
inline constexpr char kKagoLightGray[] = "#c6d0da";
inline constexpr char kKagoSlateGray[] = "#5f6b78";
inline constexpr char kKagoBurlyWood[] = "#b98d58";
inline constexpr char kKagoBurlyWood2[] = "#d9b47e";
inline constexpr char kKagoLightSlateGray2[] = "#8a95a3";
// Here #5f6b78 is the unnumbered slate gray and #6b7787 the second. In the Assy group the same two
// values have the opposite numbers, so copying by name from one group to the other swaps them.
inline constexpr char kKagoSlateGray2[] = "#6b7787";
inline constexpr char kKagoSienna[] = "#c96f4a";
inline constexpr char kKagoBlack[] = "#1b1d22";

/// Saw.
inline constexpr char kSawSlateGray[] = "#5f6b78";
inline constexpr char kSawLightGray[] = "#c6d0da";
inline constexpr char kSawPeru[] = "#b0763e";
inline constexpr char kSawPeru2[] = "#d29a5a";
inline constexpr char kSawSteelBlue[] = "#3f7fb5";
inline constexpr char kSawSteelBlue2[] = "#6aa3d6";
inline constexpr char kSawDarkSlateGray[] = "#2b2f3b";
// The last two steel blues are darker versions of the first two: #3f7fb5 goes with #2f5f8a, and
// #6aa3d6 with #5a8fc2. Shift the four together to keep those steps.
inline constexpr char kSawSteelBlue3[] = "#2f5f8a";
inline constexpr char kSawSteelBlue4[] = "#5a8fc2";
inline constexpr char kSawAliceBlue[] = "#e8eef4";
inline constexpr char kSawBlack[] = "#1b2236";
inline constexpr char kSawSpringGreen[] = "#5af27a";

/// Drill.
inline constexpr char kDrillSlateGray[] = "#5f6b78";
inline constexpr char kDrillLightGray[] = "#c6d0da";
inline constexpr char kDrillFirebrick[] = "#d64545";
inline constexpr char kDrillSalmon[] = "#f07a6a";
inline constexpr char kDrillDarkSlateGray[] = "#2b2f3b";
inline constexpr char kDrillLightGray2[] = "#c9ced8";
inline constexpr char kDrillAliceBlue[] = "#e8eef4";
inline constexpr char kDrillDarkGray[] = "#9aa6b2";
inline constexpr char kDrillSienna[] = "#7a5a3a";
// One digit from the saw's #3f7fb5: green is 111 here and 127 there, which makes this the deeper
// blue. The lighter #6aa3d6 below is the same in both groups.
inline constexpr char kDrillSteelBlue[] = "#3f6fb5";
inline constexpr char kDrillSteelBlue2[] = "#6aa3d6";

/// Brake.
inline constexpr char kBrakeSeaGreen[] = "#3f9a5a";
inline constexpr char kBrakeMediumSeaGreen[] = "#6cc487";
// The second pair of greens repeats the first at lower brightness: #3f9a5a with #6cc487 becomes
// #2f7a48 with #5aab73. Recolour all four, or the darker pair no longer matches.
inline constexpr char kBrakeSeaGreen2[] = "#2f7a48";
inline constexpr char kBrakeMediumSeaGreen2[] = "#5aab73";
inline constexpr char kBrakeLightGray[] = "#c9ced8";
inline constexpr char kBrakeDarkGray[] = "#9aa6b2";
inline constexpr char kBrakeDarkSlateGray[] = "#2b2f3b";
inline constexpr char kBrakeSpringGreen[] = "#5af27a";
inline constexpr char kBrakeGoldenrod[] = "#f2c14e";

/// Weld.
inline constexpr char kWeldSlateGray[] = "#5f6b78";
inline constexpr char kWeldIndianRed[] = "#c0504d";
inline constexpr char kWeldDimGray[] = "#5d636e";
inline constexpr char kWeldLightSlateGray[] = "#8a909c";
inline constexpr char kWeldDarkSlateGray[] = "#3a3f4c";
inline constexpr char kWeldDimGray2[] = "#8a6a4a";
inline constexpr char kWeldSteelBlue[] = "#3a6ea5";
inline constexpr char kWeldSteelBlue2[] = "#6aa3d6";
inline constexpr char kWeldSpringGreen[] = "#5af27a";
inline constexpr char kWeldBlack[] = "#1b2236";
inline constexpr char kWeldDarkSlateGray2[] = "#2b2f3b";

/// Press.
inline constexpr char kPressPeru[] = "#a16207";
inline constexpr char kPressDarkGoldenrod[] = "#b8790f";
inline constexpr char kPressGoldenrod[] = "#e0a84a";
inline constexpr char kPressLightGray[] = "#c9ced8";
inline constexpr char kPressSlateGray[] = "#5f6b78";
inline constexpr char kPressSaddleBrown[] = "#6b4a1a";
inline constexpr char kPressPeru2[] = "#a07434";
inline constexpr char kPressLightSlateGray[] = "#8a95a3";
inline constexpr char kPressLightGray2[] = "#c6d0da";
inline constexpr char kPressDarkSlateGray[] = "#2b2f3b";
inline constexpr char kPressSpringGreen[] = "#5af27a";

/// Grind.
inline constexpr char kGrindLightSlateGray[] = "#8b9aa8";
inline constexpr char kGrindLightSteelBlue[] = "#b5c2ce";
// #5e6b78 is one step of red below the #5f6b78 of several neighbouring groups. The workbench uses
// this same value, along with the other three leading tones of this group.
inline constexpr char kGrindSlateGray[] = "#5e6b78";
inline constexpr char kGrindDarkSlateGray[] = "#4a5561";
inline constexpr char kGrindSteelBlue[] = "#3f6fb5";
inline constexpr char kGrindSteelBlue2[] = "#2f5f8a";
inline constexpr char kGrindDarkSlateGray2[] = "#2b2f3b";
inline constexpr char kGrindDarkSlateGray3[] = "#3a3f4c";
inline constexpr char kGrindDarkGray[] = "#9aa0ac";
inline constexpr char kGrindSpringGreen[] = "#5af27a";
inline constexpr char kGrindSienna[] = "#c96f4a";
inline constexpr char kGrindFirebrick[] = "#d64545";

/// Machines paint.
inline constexpr char kMachinesPaintLightGray[] = "#cfd6dc";
inline constexpr char kMachinesPaintWhiteSmoke[] = "#eef2f5";
inline constexpr char kMachinesPaintWhiteSmoke2[] = "#e6ebef";
inline constexpr char kMachinesPaintSilver[] = "#b8c2cc";
inline constexpr char kMachinesPaintDimGray[] = "#5d636e";
inline constexpr char kMachinesPaintDarkGray[] = "#9aa0ac";
inline constexpr char kMachinesPaintDarkSlateGray[] = "#2b2f3b";
inline constexpr char kMachinesPaintRebeccaPurple[] = "#3730a3";
inline constexpr char kMachinesPaintSlateBlue[] = "#6d68d8";
inline constexpr char kMachinesPaintDarkGray2[] = "#9aa6b2";
inline constexpr char kMachinesPaintSlateGray[] = "#5f6b78";
inline constexpr char kMachinesPaintLightGray2[] = "#c9ced8";

/// Assy.
inline constexpr char kAssySlateGray[] = "#6b7787";
inline constexpr char kAssyDarkGray[] = "#9aa6b2";
inline constexpr char kAssySlateGray2[] = "#5f6b78";
inline constexpr char kAssySteelBlue[] = "#0369a1";
inline constexpr char kAssySteelBlue2[] = "#0e7ab8";
inline constexpr char kAssyDeepSkyBlue[] = "#4aa8de";
inline constexpr char kAssyFirebrick[] = "#d64545";
// This salmon goes with #d64545 here, in the drill group and in the tool cart group. If the red
// changes, the lighter tone has to follow in each.
inline constexpr char kAssySalmon[] = "#f07a6a";
inline constexpr char kAssyDarkSlateGray[] = "#2b2f3b";
inline constexpr char kAssyLightGray[] = "#c9ced8";

/// Inspect.
inline constexpr char kInspectDarkSlateGray[] = "#3a3f4c";
inline constexpr char kInspectDimGray[] = "#5d6474";
inline constexpr char kInspectDimGray2[] = "#4a505c";
inline constexpr char kInspectDimGray3[] = "#5d636e";
inline constexpr char kInspectLightGray[] = "#c9ced8";
inline constexpr char kInspectDarkGray[] = "#9aa6b2";
inline constexpr char kInspectAliceBlue[] = "#e8eef4";
// Unlike the other three dim grays of the group, which lean to blue, this one is a brown at
// 138,106,74. The number hides the change of hue.
inline constexpr char kInspectDimGray4[] = "#8a6a4a";
inline constexpr char kInspectTan[] = "#b08a64";
inline constexpr char kInspectSlateGray[] = "#5f6b78";
inline constexpr char kInspectGoldenrod[] = "#f2c14e";
inline constexpr char kInspectLinen[] = "#f6f2e8";
inline constexpr char kInspectSlateGray2[] = "#6b7280";

/// Ship.
inline constexpr char kShipPeru[] = "#a0773f";
inline constexpr char kShipSaddleBrown[] = "#7a5a2e";
inline constexpr char kShipBurlyWood[] = "#c9a06a";
inline constexpr char kShipBurlyWood2[] = "#e2c28e";
inline constexpr char kShipPeru2[] = "#a8794a";
// Less than half opaque, so what is drawn underneath supplies 55% of the result. Over #c9a06a,
// which is 201,160,106, it gives about 210,194,171. It has to be painted after whatever is meant
// to show through.
inline constexpr char kShipLavenderAlpha45[] = "rgba(220,235,250,.45)";
inline constexpr char kShipWhiteAlpha70[] = "rgba(255,255,255,.7)";
inline constexpr char kShipLinen[] = "#f6f2e8";
inline constexpr char kShipDarkSlateGray[] = "#2b2f3b";

/// Office art.
inline constexpr char kOfficeArtDeskColour[] = "#c9955e";
inline constexpr char kOfficeArtDeskDarkColour[] = "#6b4a3a";
// The names in this group give the thing without a colour name, so a new value needs no rename.
// Elsewhere the nearest colour is part of the name, and a clear change of tone makes that name
// misleading.
inline constexpr char kOfficeArtSofaColour[] = "#6b5b95";
inline constexpr char kOfficeArtArcadeColour[] = "#57b8ff";
inline constexpr char kOfficeArtWipColour[] = "#9aa3b0";
inline constexpr char kOfficeArtSignColour[] = "#57b8ff";
inline constexpr char kOfficeArtRugColour[] = "#a84a4a";

/// Font sample.
inline constexpr char kFontSampleDarkSlateGray[] = "#2b2f3b";

/// Car colours.
inline const QString kCarColoursFirebrick = QStringLiteral("#d64545");
// Car colours are separate constants, not an array. A list built from them elsewhere does not grow
// when one is added here.
inline const QString kCarColoursCornflowerBlue = QStringLiteral("#3a7bd5");
inline const QString kCarColoursWhiteSmoke = QStringLiteral("#f2f2f2");
inline const QString kCarColoursDarkSlateGray = QStringLiteral("#2b2f3b");
inline const QString kCarColoursGoldenrod = QStringLiteral("#f2c14e");
inline const QString kCarColoursMediumSeaGreen = QStringLiteral("#3fbf7f");
inline const QString kCarColoursSlateBlue = QStringLiteral("#8a5cd6");

/// Car.
inline constexpr char kCarSkyBlue[] = "#9fd0f0";
inline constexpr char kCarBlack[] = "#1b1d22";
// The three-digit form doubles each digit, so #888 means #888888, or 136 in each channel. Code
// that expects seven characters and slices them in pairs would misread it; kForkliftGray and
// kFloorTileDarkGray are short as well.
inline constexpr char kCarGray[] = "#888";
inline constexpr char kCarPaleGoldenrod[] = "#fff3b0";
inline constexpr char kCarTomato[] = "#ff4d4d";

/// Tree.
inline constexpr char kTreeDimGray[] = "#6b4a33";
inline constexpr char kTreeSienna[] = "#8a6446";
inline constexpr char kTreeDarkOliveGreen[] = "#2f5f38";
inline constexpr char kTreeSeaGreen[] = "#3f7f45";
// This green, kTreeSeaGreen and kTreeMediumSeaGreen are the three entries of kStreetShrubs, this
// one at index 0. Change them in both places to keep trees and planters in the same foliage.
inline constexpr char kTreeSeaGreen2[] = "#4f9a52";
inline constexpr char kTreeMediumSeaGreen[] = "#6bb460";
inline constexpr char kTreeLightGreen[] = "#8fd07a";

/// Street lamp.
inline constexpr char kStreetLampDarkSlateGray[] = "#3a3f4c";
inline constexpr char kStreetLampDarkSlateGray2[] = "#2b2f3b";
inline constexpr char kStreetLampPaleGoldenrod[] = "#fff3b0";

/// Ashtray.
inline constexpr char kAshtrayDimGray[] = "#5d6474";
inline constexpr char kAshtrayLightSlateGray[] = "#8a919d";
inline constexpr char kAshtrayDarkSlateGray[] = "#3a3f4c";

/// Bench.
inline constexpr char kBenchDimGray[] = "#8a6a4a";
inline constexpr char kBenchTan[] = "#a88866";
inline constexpr char kBenchDimGray2[] = "#5e4630";
inline constexpr char kBenchDimGray3[] = "#4a3a2a";

/// Planter.
inline constexpr char kPlanterLightSlateGray[] = "#7d8592";
inline constexpr char kPlanterDarkGray[] = "#a7afbc";

/// Flag frames.
inline constexpr char kFlagFramesLightGray[] = "#c9ced8";
inline constexpr char kFlagFramesWhite[] = "#ffffff";
inline constexpr char kFlagFramesGoldenrod[] = "#f2c14e";
inline constexpr char kFlagFramesAliceBlue[] = "#e9eef6";
inline constexpr char kFlagFramesFirebrick[] = "#d64545";

/// Elevator frame.
inline constexpr char kElevatorFrameLightSlateGray[] = "#7e8796";
inline constexpr char kElevatorFrameDarkGray[] = "#a7afbc";
inline constexpr char kElevatorFrameDarkSlateGray[] = "#2b2f3b";
inline constexpr char kElevatorFrameBlack[] = "#1a1d26";

/// Booth.
inline constexpr char kBoothGainsboro[] = "#d6dbe2";
inline constexpr char kBoothWhiteSmoke[] = "#f1f3f6";
inline constexpr char kBoothSlateGray[] = "#3e5878";
inline constexpr char kBoothDarkSlateGray[] = "#2b3a50";
inline constexpr char kBoothSkyBlue[] = "#9fd0f0";
inline constexpr char kBoothSlateGray2[] = "#5b6b7d";

/// Dock door.
inline constexpr char kDockDoorDimGray[] = "#5d636e";
// Matches kWindowsDarkSlateGray, while the two tones after it match the cabinet's light steel blue
// and light slate gray. None of them follows the other group by itself.
inline constexpr char kDockDoorDarkSlateGray[] = "#27324a";
inline constexpr char kDockDoorLightSteelBlue[] = "#aab4c3";
inline constexpr char kDockDoorLightSlateGray[] = "#7d8798";
inline constexpr char kDockDoorGoldenrod[] = "#f2c14e";
inline constexpr char kDockDoorDarkSlateGray2[] = "#2b2f3b";

/// Forklift.
inline constexpr char kForkliftGoldenrod[] = "#f2c14e";
inline constexpr char kForkliftKhaki[] = "#ffe08a";
// Translucent, so the colour seen depends on the backdrop: over #2b2f3b it comes to about
// 107,137,154, and over a light surface much paler. Painting it before its backdrop would hide it.
inline constexpr char kForkliftLightBlueAlpha55[] = "rgba(160,210,232,.55)";
inline constexpr char kForkliftDarkSlateGray[] = "#2b2f3b";
inline constexpr char kForkliftDarkSlateGray2[] = "#3a3f4c";
inline constexpr char kForkliftDimGray[] = "#5d636e";
inline constexpr char kForkliftBlack[] = "#1b1d22";
inline constexpr char kForkliftGray[] = "#888";

/// Pallet.
inline constexpr char kPalletPeru[] = "#a0773f";
inline constexpr char kPalletSaddleBrown[] = "#7a5a2e";
inline constexpr char kPalletBurlyWood[] = "#c9a06a";
// kStreetCartons repeats the unnumbered burly wood, this one and the third at indexes 0, 1 and 2.
// Its fourth entry, #a8794a, is not in this group but is kShipPeru2.
inline constexpr char kPalletBurlyWood2[] = "#b98d58";
inline constexpr char kPalletBurlyWood3[] = "#d9b47e";
inline constexpr char kPalletWheat[] = "#ead1a5";
inline constexpr char kPalletBurlyWood4[] = "#ddb985";
inline constexpr char kPalletDimGray[] = "#6a4e30";

/// Shelf rack.
inline constexpr char kShelfRackSteelBlue[] = "#3f6fb5";
inline constexpr char kShelfRackDarkOrange[] = "#f08a24";
inline constexpr char kShelfRackDimGray[] = "#6a4e30";

/// Tool cart.
inline constexpr char kToolCartFirebrick[] = "#d64545";
inline constexpr char kToolCartSalmon[] = "#f07a6a";
inline constexpr char kToolCartBrown[] = "#8a2f2f";
inline constexpr char kToolCartAliceBlue[] = "#e8eef4";
inline constexpr char kToolCartBlack[] = "#1b1d22";

/// Locker.
inline constexpr char kLockerLightSlateGray[] = "#7d8fa3";
inline constexpr char kLockerLightSteelBlue[] = "#a9b8c8";
inline constexpr char kLockerLightSlateGray2[] = "#8fa1b5";
inline constexpr char kLockerLightSteelBlue2[] = "#b8c6d4";
inline constexpr char kLockerSlateGray[] = "#6a7b8e";
inline constexpr char kLockerDarkSlateGray[] = "#2b2f3b";
inline constexpr char kLockerSlateGray2[] = "#55657a";

/// Andon pole.
inline constexpr char kAndonPoleSlateGray[] = "#5f6b78";
inline constexpr char kAndonPoleDarkSlateGray[] = "#3a3f4c";
inline constexpr char kAndonPoleDarkSlateGray2[] = "#2b2f3b";
inline constexpr char kAndonPoleDimGray[] = "#5d6474";

/// Conveyor.
inline constexpr char kConveyorDarkSlateGray[] = "#3a3f4c";
inline constexpr char kConveyorDimGray[] = "#5d6474";
inline constexpr char kConveyorBlack[] = "#1f2229";
inline constexpr char kConveyorDarkSlateGray2[] = "#2b2f3b";

/// Wip box.
inline constexpr char kWipBoxBurlyWood[] = "#c9a06a";
// The same value as kShipBurlyWood2, whereas kPalletBurlyWood2 is the darker #b98d58. Equal
// suffixes in different groups do not mean equal colours.
inline constexpr char kWipBoxBurlyWood2[] = "#e2c28e";
inline constexpr char kWipBoxSienna[] = "#8a6a3a";
inline constexpr char kWipBoxWhite[] = "#ffffff";

/// Workbench.
inline constexpr char kWorkbenchLightSlateGray[] = "#8b9aa8";
inline constexpr char kWorkbenchLightSteelBlue[] = "#b5c2ce";
inline constexpr char kWorkbenchSlateGray[] = "#5e6b78";
inline constexpr char kWorkbenchDarkSlateGray[] = "#4a5561";
inline constexpr char kWorkbenchSienna[] = "#c96f4a";
inline constexpr char kWorkbenchGainsboro[] = "#d8dce4";
inline constexpr char kWorkbenchGoldenrod[] = "#f2c14e";
inline constexpr char kWorkbenchDarkSlateGray2[] = "#3a3f4c";

/// Machine.
inline constexpr char kMachineGainsboro[] = "#d6dbe2";
inline constexpr char kMachineWhiteSmoke[] = "#f1f3f6";
inline constexpr char kMachineDarkSlateGray[] = "#2b303c";
inline constexpr char kMachineDarkSlateGray2[] = "#3a4a5c";
inline constexpr char kMachineDarkSlateGray3[] = "#3a3f4c";
inline constexpr char kMachineSpringGreen[] = "#5af27a";
inline constexpr char kMachineGoldenrod[] = "#f2c14e";
inline constexpr char kMachineTomato[] = "#ff5e5e";
// The last of nine tones that the machine and generic groups have in common. Beyond those, the
// generic group adds a translucent white and #1b2236, and this one adds the silver and dark slate
// below. An edit to a common tone has to be made twice.
inline constexpr char kMachineLightSlateGray[] = "#7d8592";
inline constexpr char kMachineSilver[] = "#c3c9d2";
// The lists that follow fix their length in the type. An entry too many does not compile, but one
// too few leaves a null pointer at the end, or an empty QString in kSkylineBuildings. Change the
// count together with the entries, and add new ones last so that existing indexes keep their
// colours.
inline constexpr char kMachineDarkSlateGray4[] = "#2b2f3b";

/// The skins a character is drawn with.
inline constexpr std::array<const char16_t *, 6> kCharacterSkins = {
    u"#f7d7bd", u"#f0c29f", u"#e0a77c", u"#c98a5c", u"#a86b43", u"#7c4b2f"};

/// The hair colours.
inline constexpr std::array<const char16_t *, 11> kCharacterHairs = {
    u"#2a2230", u"#3d2a22", u"#5e3a24", u"#8b5a2b", u"#c99a4b", u"#e6cf86",
    u"#9b3b2b", u"#39476e", u"#d8d2cc", u"#6b3b6e", u"#1f3b3a"};

/// An agent's shirts.
inline constexpr std::array<const char16_t *, 20> kCharacterAgentShirts = {
    u"#4f7cff", u"#ff7a59", u"#36c2a4", u"#f2c14e", u"#b06cff", u"#ff5e8e", u"#57b8ff",
    u"#8bd450", u"#ff9f43", u"#5ad1e6", u"#e86a5a", u"#7d8cff", u"#ffcf5a", u"#3fbf7f",
    u"#c47dff", u"#ff8fb1", u"#46a0d9", u"#e0b04a", u"#64d6a8", u"#f06f3e"};

/// A person's office shirts.
inline constexpr std::array<const char16_t *, 10> kCharacterOfficeShirts = {
    u"#e9eef6", u"#c9d6e8", u"#f2e6d8", u"#d8e8dc", u"#3e5878",
    u"#5b6b7d", u"#8a6f8f", u"#ece2c6", u"#b8c9d9", u"#7e9a86"};

/// The trousers.
inline constexpr std::array<const char16_t *, 6> kCharacterTrousers = {
    u"#2d3346", u"#3a3046", u"#4a4a58", u"#26354a", u"#5a4a3a", u"#33404a"};

/// The street planters' shrubs.
inline constexpr std::array<const char *, 3> kStreetShrubs = {"#4f9a52", "#3f7f45", "#6bb460"};

/// The cartons on the loading edge.
inline constexpr std::array<const char *, 4> kStreetCartons = {"#c9a06a", "#b98d58", "#d9b47e",
                                                               "#a8794a"};

/// The plants' leaves.
inline constexpr std::array<const char *, 3> kFurnitureLeaves = {"#3f8f4a", "#56a85a", "#76c46a"};

/// The bookshelf's books.
inline constexpr std::array<const char *, 7> kFurnitureBooks = {
    "#c0504d", "#4f81bd", "#9bbb59", "#f2c14e", "#8064a2", "#e8e1d0", "#4bacc6"};

/// The long table's place settings.
inline constexpr std::array<const char *, 3> kFurnitureSettings = {"#e0a84a", "#8bd450", "#c0504d"};

/// The vending machine's goods.
inline constexpr std::array<const char *, 5> kFurnitureGoods = {"#f2c14e", "#5ad1e6", "#ff7a59",
                                                                "#8bd450", "#ffffff"};

/// The whiteboard's inks.
inline constexpr std::array<const char *, 4> kDecorInks = {"#3a7bd5", "#e74c3c", "#2ecc71",
                                                           "#2b2f3b"};

/// The posters.
inline constexpr std::array<const char *, 5> kDecorPosters = {"#f2c14e", "#57b8ff", "#ff7a59",
                                                              "#8bd450", "#c47dff"};

/// The skyline's buildings.
inline const std::array<QString, 4> kSkylineBuildings = {
    QStringLiteral("#4a5878"), QStringLiteral("#55628a"), QStringLiteral("#3e4a68"),
    QStringLiteral("#5d6b92")};

} // namespace office_art_style
