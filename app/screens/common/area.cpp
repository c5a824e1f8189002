#include "screens/common/area.h"

#include "nav/area_registry.h"
#include "nav/hub.h"
#include "screens/common/record_panel_pages.h"
#include "ui/kit/links.h"

#include <QPointer>

namespace common_area {

/// Waits for the hub's first load; false when the dispatcher went away meanwhile.
QCoro::Task<bool> hubLoaded()
{
    QPointer<KNav> guard(&KNav::instance());
    const bool loaded = co_await KHub::instance().ensureLoaded();
    co_return loaded && !guard.isNull();
}

/// "ticket": a work order's detail by its id; a notification's link opens it natively only
/// where the hub offers the tickets module (else in the browser); without an id the list.
QCoro::Task<QVariant> openTicket(KRouteRequest request)
{
    const KRouteInput in = request.input();
    QWidget *screen = nullptr;
    if (!request.params.webUrl.isEmpty() && in.number("id") >= 1) {
        const bool live = co_await hubLoaded();
        if (!live)
            co_return QVariant();
        if (!KHub::instance().has(QStringLiteral("tickets"))) {
            kOpenWeb(request.params.webUrl);
            co_return QVariant();
        }
        screen = KScreenRegistry::make(QStringLiteral("TicketDetailScreen"),
                                       kRouteValues("ticket=n:id;focusStage=t:stage", in));
    } else if (request.params.id < 1) {
        screen = KScreenRegistry::make(QStringLiteral("TicketsScreen"),
                                       kRouteValues("initialFstate=c:all;initial=o:", in));
    } else {
        screen = KScreenRegistry::make(QStringLiteral("TicketDetailScreen"),
                                       kRouteValues("ticket=id", in));
    }
    co_return co_await KNav::instance().pushRoute(screen, request.key);
}

} // namespace common_area

void area::common_views::registerArea(KAreaRegistry &registry)
{
    registry.addScreen("TicketDetailScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new KTicketDetailPage(values);
                       });
    registry.addRoute("ticket", common_area::openTicket);
    // ticket:<work order>
    registry.addQaEntry("ticket", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        return KQaOpen::route(p[0], KQaOpen::number(p[1]));
    });
}
