#pragma once

#include "screens/home/model/home_page.h"

#include <QString>
#include <QWidget>

#include <functional>

/// The cards of the narrow home dashboard, each built from its part of the page. Every tap
/// goes through the screen's one open routine. Views only: they hold no state. UI thread.
namespace khome {

/// The screen's open routine: a route key with a record id and a web address.
using Open = std::function<void(const QString &route, qint64 id, const QString &webUrl)>;

/// The full-width clock banner (grey when `offday`, orange otherwise); a tap runs `onTap`.
[[nodiscard]] QWidget *clockBanner(const area::home::HomeBanner &banner,
                                   std::function<void()> onTap);
/// The approvals card: title, hint, count chip and every item as a work row.
[[nodiscard]] QWidget *approvalsCard(const area::home::HomeApprovals &approvals, const Open &open);
/// The hero: avatar, kicker, greeting and name, the date line, summary, clock chip, actions.
[[nodiscard]] QWidget *heroCard(const area::home::DeskHero &hero,
                                const area::home::HomeHeroExtras &extras, const Open &open);
/// One key-figure tile (tappable only with a route).
[[nodiscard]] QWidget *kpiTile(const area::home::DeskKpi &kpi, const Open &open);
/// The attention head: kicker, title and the count of both lists (`entries`).
[[nodiscard]] QWidget *attentionHead(const area::home::DeskAttention &attention, qsizetype entries);
/// One attention column: at most five rows and a "+N" link to the tasks tab, or its empty text.
[[nodiscard]] QWidget *attentionColumn(const area::home::DeskAttention &attention, bool urgent,
                                       const Open &open);
/// One work row: icon box, title and meta, then the pill, the count or a chevron.
[[nodiscard]] QWidget *todoRow(const area::home::DeskWorkRow &row, const Open &open);
/// Today's events (a tap opens the calendar) or the empty text.
[[nodiscard]] QWidget *todayCard(const area::home::DeskToday &today, const Open &open);
/// The latest notifications under the notices' labels; a tap on one runs `openItem` with it.
[[nodiscard]] QWidget *notificationsCard(const area::home::DeskNotices &labels,
                                         const QList<area::home::HomeNotice> &items,
                                         std::function<void(area::home::HomeNotice)> openItem,
                                         const Open &open);

} // namespace khome
