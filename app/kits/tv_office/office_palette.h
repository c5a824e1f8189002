#pragma once

// The colours of the office scene painter (straight ARGB or colour texts of the pixel art).

#include "ui/theme/tone_map.h"

#include <QRgb>
#include <QString>

namespace ai_office::palette {

/// Around the building.
inline constexpr QRgb kGround = 0xFF14111F;
/// The night veil, and the flat veil of rooms without daylight by day.
inline constexpr QRgb kVeil = 0xFF080A20;
inline constexpr QRgb kDayVeil = 0xFF060816;
inline constexpr double kDayVeilAlpha = 0.3;
/// The dusk tint (soft light).
inline constexpr QRgb kDusk = 0xFFFF8C3C;
/// The shadow under a figure: the shadow sprite times a dark violet.
inline constexpr QRgb kShadowTint = 0x47140F1E;
/// The chair of a seated figure without a colour of its own.
inline const QString kChairDefault = QStringLiteral("#3b4a6b");

/// The sky's upper and lower colours by night and day, and their dusk colours.
inline const QString kSkyTopNight = QStringLiteral("#0b1230");
inline const QString kSkyTopDay = QStringLiteral("#4f8fd8");
inline const QString kSkyTopDusk = QStringLiteral("#5b4a8a");
inline const QString kSkyLowNight = QStringLiteral("#1b2550");
inline const QString kSkyLowDay = QStringLiteral("#a9d4f5");
inline const QString kSkyLowDusk = QStringLiteral("#f39a5b");

/// South windows: glass by day, lit at night, and their reflection.
inline const QString kGlassDark = QStringLiteral("#27324a");
inline const QString kGlassLit = QStringLiteral("#ffd98a");
inline const QString kGlassShine = QStringLiteral("rgba(255,255,255,.18)");

/// Doors.
inline const QString kDoorGlass = QStringLiteral("rgba(160,210,232,.5)");
inline const QString kDoorGlassSide = QStringLiteral("rgba(160,210,232,.55)");
inline const QString kDoorEdge = QStringLiteral("#e8f6ff");
inline const QString kDoorHead = QStringLiteral("#5a5464");
inline const QString kDoorOpen = QStringLiteral("#5af27a");
inline const QString kDoorShut = QStringLiteral("#ff9f43");

/// Elevators.
inline const QString kCabin = QStringLiteral("#ffe9b8");
inline const QString kLeaf = QStringLiteral("#aab4c3");
inline const QString kLeafEdge = QStringLiteral("#7d8798");
inline const QString kFloorHold = QStringLiteral("#ff9f43");
inline const QString kFloorGo = QStringLiteral("#5af27a");

/// Speech bubbles of the task figures by kind: an alert, a done task, any other (text on the
/// box's colour).
inline constexpr KToneColors kBubbleAlert = kToneOn({0xFF, 0xD2, 0xCC}, {0xB2, 0x34, 0x2A, 0xF0});
inline constexpr KToneColors kBubbleOk = kToneOn({0xD7, 0xFF, 0xE0}, {0x23, 0x7A, 0x44, 0xF0});
inline constexpr KToneColors kBubble = kToneOn({0xFF, 0xFF, 0xFF}, {0x2A, 0x24, 0x38, 0xF0});

/// Bench plates on the server racks.
inline const QString kPlateGround = QStringLiteral("rgba(12,16,28,.86)");
inline const QString kPlateBusy = QStringLiteral("#ffd08a");
inline const QString kPlateIdle = QStringLiteral("#9fe7b5");
inline const QString kPlateOffline = QStringLiteral("#8a8f9c");

} // namespace ai_office::palette
