#pragma once

#include "kits/tv_office_world/model/office_art/office_art_style.h"

#include <QString>

#include <array>

// Fixed colours of the office world (rooms, floors, people and their effects).
// A TV design frame keeps its own look whatever the application theme. Grouped by what they
// paint; a name says the thing and the nearest colour name (and its opacity in percent). What the
// world shares with its pixel art (the chairs, the plans, a room's wall) is the art's own
// (office_art_style.h), named once there.
namespace office_world_style {

/// Furnish saas lobby.
inline constexpr char kFurnishSaasLobbyCornflowerBlue[] = "#3a7bd5";

/// Furnish upper floor.
inline constexpr char kFurnishUpperFloorSlateBlue[] = "#8a5cd6";
inline constexpr char kFurnishUpperFloorSeaGreen[] = "#3f8f4a";

/// Furnish product room.
inline constexpr char kFurnishProductRoomGlowPaleGreen[] = "#7dffb0";

/// Furnish hall.
inline constexpr char kFurnishHallAliceBlue[] = "#e8f2ff";

/// Furnish dept10.
inline constexpr char kFurnishDept10RugSienna[] = "#8a3b3b";
inline constexpr char kFurnishDept10DarkGoldenrod[] = "#c9a24a";

/// Furnish lobby.
inline constexpr char kFurnishLobbyDarkOliveGreen[] = "#4f7a5a";

/// Furnish hub.
inline constexpr char kFurnishHubRugSlateGray[] = "#4a6a8a";
inline constexpr char kFurnishHubIndianRed[] = "#c0504d";

/// Furnish street.
inline constexpr char kFurnishStreetKhaki[] = "#ffd98a";

/// Office actor.
inline const QString kOfficeActorTurquoise = QStringLiteral("#5af2d6");

/// Apply intent.
inline const QString kApplyIntentActorSandyBrown = QStringLiteral("#ff9f43");
inline const QString kApplyIntentActorDeepSkyBlue = QStringLiteral("#57b8ff");
inline const QString kApplyIntentActorMediumOrchid = QStringLiteral("#c47dff");
inline const QString kApplyIntentActorTan = QStringLiteral("#c9b48a");
inline const QString kApplyIntentActorGoldenrod = QStringLiteral("#ffd166");
inline const QString kApplyIntentActorLightSkyBlue = QStringLiteral("#7cc4ff");
inline const QString kApplyIntentActorGoldenrod2 = QStringLiteral("#f2c14e");
inline const QString kApplyIntentActorTurquoise = QStringLiteral("#5af2d6");
inline const QString kApplyIntentSandyBrown = QStringLiteral("#ff9f43");
inline const QString kApplyIntentPeerMediumOrchid = QStringLiteral("#c47dff");

/// Step cars.
inline const QString kStepCarsLightLemonChiffon = QStringLiteral("#fff3c0");

/// Tick.
inline const QString kTickFigureSpringGreen = QStringLiteral("#5af27a");

/// Odept color.
inline const QString kODeptColorSeaGreen = QStringLiteral("#3f9a5a");
inline const QString kODeptColorSteelBlue = QStringLiteral("#3f6fb5");
inline const QString kODeptColorIndianRed = QStringLiteral("#d4434f");
inline const QString kODeptColorGoldenrod = QStringLiteral("#e0a84a");
inline const QString kODeptColorSienna = QStringLiteral("#8a3b3b");
inline const QString kODeptColorSeaGreen2 = QStringLiteral("#2f8a6e");
inline const QString kODeptColorSkyBlue = QStringLiteral("#5ad1e6");

/// Char req.
inline const QString kCharReqUniformColorSeaGreen = QStringLiteral("#3f7f5a");
inline const QString kCharReqUniformColorSteelBlue = QStringLiteral("#3f5f8c");

/// The live layer's work: a figure, its note or a feed line of work done, failed, under way (an
/// editing task, a build), running, or waiting in a queue.
inline const QString kV3Done = QStringLiteral("#5af27a");
inline const QString kV3Failed = QStringLiteral("#ff6b5a");
inline const QString kV3Building = QStringLiteral("#ff9f43");
inline const QString kV3Running = QStringLiteral("#ffd166");
inline const QString kV3Queued = QStringLiteral("#8fd6ff");
/// An emulator run, as a build's figures wear `kV3Building`.
inline const QString kV3Emulator = QStringLiteral("#7dd3fc");

/// Apply reception.
inline const QString kApplyReceptionActorMediumOrchid = QStringLiteral("#c47dff");
inline const QString kApplyReceptionActorSpringGreen = QStringLiteral("#5af27a");
inline const QString kApplyReceptionActorLightSkyBlue = QStringLiteral("#8fd6ff");
inline const QString kApplyReceptionLightSkyBlue = QStringLiteral("#8fd6ff");

/// Ov3 char reqs.
inline const QString kOv3CharReqsTintDeepSkyBlue = QStringLiteral("#57b8ff");

/// Yard room.
inline const QString kYardRoomWallBlack = QStringLiteral("#000");

/// Work desk.
inline const QString kWorkDeskGlowLightSkyBlue = QStringLiteral("#8fd6ff");

/// Ceiling lights.
inline const QString kCeilingLightsCornflowerBlue = QStringLiteral("#9ab8ff");
inline const QString kCeilingLightsMoccasin = QStringLiteral("#ffe2b0");

/// Corridor lights.
inline const QString kCorridorLightsBlanchedAlmond = QStringLiteral("#fff0d0");

/// Add main rooms.
inline constexpr char kAddMainRoomsDept10Sienna[] = "#6e2f3a";
inline constexpr char kAddMainRoomsDept10AntiqueWhite[] = "#e7dccb";
inline constexpr char kAddMainRoomsDept12DarkSlateGray[] = "#2f5a4a";
inline constexpr char kAddMainRoomsDept12Gainsboro[] = "#e2e6dc";
inline constexpr char kAddMainRoomsDept8Peru[] = "#b98454";
inline constexpr char kAddMainRoomsDept8Linen[] = "#e9e4da";
inline constexpr char kAddMainRoomsDept3SlateGray[] = "#4c5f7a";
inline constexpr char kAddMainRoomsDept3Lavender[] = "#e6e1ef";
inline constexpr char kAddMainRoomsDept2DarkGray[] = "#a8a59e";
inline constexpr char kAddMainRoomsDept2Gainsboro[] = "#d5dbe2";
inline constexpr char kAddMainRoomsLobbyGainsboro[] = "#e7e3dc";
inline constexpr char kAddMainRoomsLobbyLinen[] = "#ece8e1";
inline constexpr char kAddMainRoomsCorridor1Silver[] = "#c4c1ba";
inline constexpr char kAddMainRoomsDept15Sienna[] = "#8f6a4a";
inline constexpr char kAddMainRoomsDept15Gainsboro[] = "#dfe5ee";
inline constexpr char kAddMainRoomsHubTan[] = "#c9a27a";
inline constexpr char kAddMainRoomsHubAntiqueWhite[] = "#efe7d8";
inline constexpr char kAddMainRoomsCafeAntiqueWhite[] = "#efe6d2";
inline constexpr char kAddMainRoomsCafeAntiqueWhite2[] = "#f1dfc8";
inline constexpr char kAddMainRoomsDiningAliceBlue[] = "#e4ecf0";
inline constexpr char kAddMainRoomsDiningWhiteSmoke[] = "#e8efe9";
inline constexpr char kAddMainRoomsCorridor2Silver[] = "#c4c1ba";
inline constexpr char kAddMainRoomsServerDarkSlateGray[] = "#323a4c";
inline constexpr char kAddMainRoomsServerDarkSlateGray2[] = "#3d4558";
inline constexpr char kAddMainRoomsCascadeDarkSlateGray[] = "#3a3555";
inline constexpr char kAddMainRoomsCascadeDarkSlateBlue[] = "#433d60";
inline constexpr char kAddMainRoomsVeliaDarkSlateGray[] = "#2f4a4a";
inline constexpr char kAddMainRoomsVeliaDarkSlateGray2[] = "#36524f";
inline constexpr char kAddMainRoomsCronDimGray[] = "#4a3f35";
inline constexpr char kAddMainRoomsCronDimGray2[] = "#54483b";
inline constexpr char kAddMainRoomsExitGainsboro[] = "#ddd8cf";
inline constexpr char kAddMainRoomsExitLinen[] = "#e9e4dc";
inline constexpr char kAddMainRoomsClientsDimGray[] = "#5a4a6a";
inline constexpr char kAddMainRoomsClientsLavender[] = "#ebe3f0";
inline constexpr char kAddMainRoomsDept1DarkGray[] = "#8fa392";
inline constexpr char kAddMainRoomsDept1Gainsboro[] = "#d6dcd2";

/// Add street.
inline const QString kAddStreetFloorColorTan = QStringLiteral("#9a7650");
inline const QString kAddStreetWallBlack = QStringLiteral("#000");
inline const QString kAddStreetDeckTan = QStringLiteral("#9a7650");
inline const QString kAddStreetRoadDimGray = QStringLiteral("#4b4d55");
inline const QString kAddStreetBayDimGray = QStringLiteral("#56585f");
inline const QString kAddStreetPavementSilver = QStringLiteral("#c9c3b8");

/// Add yard.
inline const QString kAddYardOliveDrab = QStringLiteral("#5f9a4c");
inline const QString kAddYardDarkGray = QStringLiteral("#9a9890");
inline const QString kAddYardDarkGray2 = QStringLiteral("#b0ada6");
inline const QString kAddYardDarkGray3 = QStringLiteral("#a5a29b");
inline const QString kAddYardDriveDimGray = QStringLiteral("#4b4d55");

/// Add factory hall.
inline const QString kAddFactoryHallHallColourDarkGray = QStringLiteral("#9aa49c");
inline const QString kAddFactoryHallHallWallLightGray = QStringLiteral("#cfd6d3");
inline const QString kAddFactoryHallGainsboro = QStringLiteral("#e6e9e2");
inline const QString kAddFactoryHallWallWhiteSmoke = QStringLiteral("#e8eee6");
inline const QString kAddFactoryHallSilver = QStringLiteral("#b8b5ae");
inline const QString kAddFactoryHallWallGainsboro = QStringLiteral("#dfe3e6");

/// Add second floor.
inline const QString kAddSecondFloorGainsboro = QStringLiteral("#e7e3dc");
inline const QString kAddSecondFloorWallLinen = QStringLiteral("#ece8e1");
inline const QString kAddSecondFloorSilver = QStringLiteral("#c4c1ba");
inline const QString kAddSecondFloorWallAliceBlue = QStringLiteral("#e0eef2");

/// Add upper floor.
inline const QString kAddUpperFloorLobbyGainsboro = QStringLiteral("#e7e3dc");
inline const QString kAddUpperFloorWallLinen = QStringLiteral("#ece8e1");
inline const QString kAddUpperFloorSilver = QStringLiteral("#c4c1ba");
inline const QString kAddUpperFloorDimGray = QStringLiteral("#4a5a6e");
inline const QString kAddUpperFloorDarkSlateGray = QStringLiteral("#2f3442");
inline const QString kAddUpperFloorWallLavender = QStringLiteral("#e9e4f2");
inline const QString kAddUpperFloorWallAliceBlue = QStringLiteral("#e0eef2");
inline const QString kAddUpperFloorAccentDeepSkyBlue = QStringLiteral("#57b8ff");

/// The departments without a colour of their own, by id modulo 4.
inline constexpr std::array<const char *, 4> kDeptColoursOthers = {"#c47dff", "#ff8fb1", "#8bd450",
                                                                   "#f06f3e"};

/// The second floor's product rooms, in turn.
inline const std::array<QString, 8> kSecondFloorRooms = {
    QStringLiteral("#2f5a6e"), QStringLiteral("#3a4a6a"), QStringLiteral("#4a3a5a"),
    QStringLiteral("#2f5a4a"), QStringLiteral("#5a4a2f"), QStringLiteral("#4a2f3a"),
    QStringLiteral("#2f4a5a"), QStringLiteral("#3f5a3a")};

/// The bits that rise from a typing figure's monitor.
inline constexpr std::array<const char *, 4> kTypingBits = {"#5af27a", "#57b8ff", "#ffd08a",
                                                            "#c47dff"};

/// The live layer's eight task figures (the visitors wear them too).
inline constexpr std::array<const char *, 8> kV3TaskAccents = {
    "#ff9f43", "#57b8ff", "#5af27a", "#c47dff", "#ff6b9a", "#ffd166", "#4ecdc4", "#f78c6b"};

} // namespace office_world_style
