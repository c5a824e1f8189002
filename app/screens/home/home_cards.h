#pragma once

#include "core/json.h"

#include <QString>
#include <QWidget>

#include <functional>

/// The cards of the narrow home dashboard, each built from its part of the page. Every tap
/// goes through the screen's one open routine. Views only: they hold no state. UI thread.
namespace khome {

/// The screen's open routine: a route key with a record id and a web address.
using Open = std::function<void(const QString &route, qint64 id, const QString &webUrl)>;

/// The full-width clock banner (grey when `offday`, orange otherwise); a tap runs `onTap`.
[[nodiscard]] QWidget *clockBanner(const kjson::Object &banner, std::function<void()> onTap);
/// The approvals card: title, hint, count chip and every item as a work row.
[[nodiscard]] QWidget *approvalsCard(const kjson::Object &approvals, const Open &open);
/// The hero: avatar, kicker, greeting and name, the date line, summary, clock chip, actions.
[[nodiscard]] QWidget *heroCard(const kjson::Object &hero, const Open &open);
/// One key-figure tile (tappable only with a route).
[[nodiscard]] QWidget *kpiTile(const kjson::Object &kpi, const Open &open);
/// The attention head: kicker, title and the count of both lists.
[[nodiscard]] QWidget *attentionHead(const kjson::Object &attention);
/// One attention column: at most five rows and a "+N" link to the tasks tab, or its empty text.
[[nodiscard]] QWidget *attentionColumn(const kjson::Object &attention, bool urgent,
                                       const Open &open);
/// One work row: icon box, title and meta, then the pill, the count or a chevron.
[[nodiscard]] QWidget *todoRow(const kjson::Object &row, const Open &open);
/// Today's events (a tap opens the calendar) or the empty text.
[[nodiscard]] QWidget *todayCard(const kjson::Object &today, const Open &open);
/// The latest notifications; a tap on one runs `openItem` with a copy of it.
[[nodiscard]] QWidget *notificationsCard(const kjson::Object &notifications,
                                         std::function<void(kjson::Object)> openItem,
                                         const Open &open);

} // namespace khome
