#pragma once

#include "core/json.h"

#include <QColor>
#include <QList>
#include <QString>

#include <string_view>
#include <utility>

/// Reading the dashboard page ("dashboard.php") and the notifications page the way the home
/// screens show them. The server sends the wording, the tones and the figures; these helpers
/// only read them tolerantly (a member of the wrong kind reads as empty) and map tone words to
/// colours. Pure functions; any thread.
namespace khome {

/// The object member `key`, or an empty object when it is absent or of another kind.
[[nodiscard]] const kjson::Object &objectAt(const kjson::Object &object, std::string_view key);
/// The number of entries of the list member `key`, objects or not (0 when it is not a list).
[[nodiscard]] qsizetype entriesAt(const kjson::Object &object, std::string_view key);
/// True when the member is a JSON number.
[[nodiscard]] bool isNumber(const kjson::Object &object, std::string_view key);

/// The attention object as both layouts show it: when the approvals card lists items, the
/// urgent rows whose `kind` is "approval" leave it (other entries stay).
[[nodiscard]] kjson::Object dedupedAttention(const kjson::Object &page);
/// The page without its clock banner (what a snapshot shows).
[[nodiscard]] kjson::Object withoutBanner(kjson::Object page);

/// Where a tap leads: a route key with a record id and a web address.
struct Target {
    QString route;
    qint64 id = 0;
    QString webUrl;
};
/// The target of a work row: its `route` ("web" when missing), `id` and `web_url`.
[[nodiscard]] Target rowTarget(const kjson::Object &row);

/// How many rows a work column shows before its "+N" link.
inline constexpr int kShownRows = 5;
/// From this window width the home tab shows the desktop home.
inline constexpr int kDeskFrom = 1000;

/// The narrow hero's line: date and role joined by " · ", then " / " and the department.
[[nodiscard]] QString heroLine(const kjson::Object &hero);
/// The desktop hero's line: date and role joined by " · ".
[[nodiscard]] QString deskHeroLine(const kjson::Object &hero);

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
