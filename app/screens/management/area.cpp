#include "screens/management/area.h"

#include "nav/area_registry.h"
#include "nav/screen_registry.h"
#include "screens/management/invoices_screen.h"
#include "screens/management/model/endpoints.h"

void area::management::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kInvoicesPage});
    // The month's invoices: the route, the module tile and the approvals' extra chip.
    registry.addScreen("InvoicesScreen", [](const kjson::Object &, const KScreenActions &) {
        return static_cast<QWidget *>(new InvoicesScreen);
    });
    // One invoice: a row of the list, or the route with its id.
    registry.addScreen("InvoiceDetailScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new InvoiceDetailScreen(kjson::integer(values, "id"));
                       });
    registry.addRouteRow("invoices", "InvoicesScreen", "");
    registry.addModuleRow("invoices", "InvoicesScreen");
    // "invoice": the detail for an id of 1 or more (the argument first, else the route's id),
    // else the list.
    registry.addScreenRoute("invoice", [](const KRouteRequest &q) {
        const KRouteInput in = q.input();
        if (in.recordId("id") < 1)
            return KRouteScreen::push(KScreenRegistry::make(QStringLiteral("InvoicesScreen")));
        return KRouteScreen::push(KScreenRegistry::make(QStringLiteral("InvoiceDetailScreen"),
                                                        kRouteValues("id=r:id", in)));
    });
    // invoice:<id>: one invoice; "invoices" and "invoice" alone go to the dispatcher.
    registry.addQaEntry("invoice", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        return KQaOpen::route(QStringLiteral("invoice"), p[1].toLongLong());
    });
}
