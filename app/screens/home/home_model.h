#pragma once

#include "core/json.h"

#include <QColor>
#include <QList>
#include <QString>

#include <string_view>
#include <utility>

/// The home screens' rules beside their page types (model/): the colours of the server's tone
/// words and the department grid. Pure functions; any thread.
namespace khome {

/// How many rows a work column shows before its "+N" link.
inline constexpr int kShownRows = 5;
/// From this window width the home tab shows the desktop home.
inline constexpr int kDeskFrom = 1000;

/// Key-figure colours of the narrow tiles, the desktop tiles and the department cards.
[[nodiscard]] QColor kpiTone(const QString &tone);
[[nodiscard]] QColor deskKpiTone(const QString &tone);
[[nodiscard]] QColor deptTone(const QString &tone);
/// A state tone (background, foreground) of small figures and item tags; `fallback` for a
/// tone that is not in the table.
[[nodiscard]] std::pair<QColor, QColor> stateTone(QStringView tone, QStringView fallback);
/// The tone of a notification row (background, foreground); slate for unknown tones.
[[nodiscard]] std::pair<QColor, QColor> notificationTone(const QString &tone);

/// The department grid: columns for the width given, and the width of each card.
[[nodiscard]] int deptColumns(int width);
[[nodiscard]] int deptCardWidth(int width);

} // namespace khome
