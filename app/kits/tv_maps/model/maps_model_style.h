#pragma once

#include <QRgb>
#include <QString>

// Fixed colours of the maps' page rules.
// A TV design frame keeps its own look whatever the application theme. Grouped by what they
// paint; a name says the thing and the nearest colour name (and its opacity in percent).
namespace maps_model_style {

/// Live map lists.
inline const QString kLiveMapListsNoColorLightSlateGray = QStringLiteral("#94a3b8");

/// From json.
inline constexpr QRgb kFromJsonDeptDarkSlateGray = 0xFF475569;

} // namespace maps_model_style
