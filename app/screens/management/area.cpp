#include "screens/management/area.h"

#include "core/detach.h"
#include "nav/area_registry.h"
#include "nav/screen_registry.h"
#include "screens/management/invoices_screen.h"
#include "screens/management/model/endpoints.h"
#include "screens/management/payments_screen.h"
#include "screens/management/registrations_screen.h"

#include <QTimer>

#include <memory>

void area::management::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints(
        {endpoints::kInvoicesPage, endpoints::kPaymentsPage, endpoints::kRegistrationsPage});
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

    // The month's payment statements: "month" ("YYYY-MM", else the server's choice) and "view"
    // (a statement to open once the page shows); the route, the module and the approvals'
    // extra chip.
    registry.addScreen(
        "PaymentsScreen", [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
            return new PaymentsScreen(kjson::str(values, "month"), kjson::integer(values, "view"));
        });
    registry.addRouteRow("payments", "PaymentsScreen", "month=t:month;view=n:view");
    registry.addModuleRow("payments", "PaymentsScreen", "month=c:;view=i:0");
    // payments:<month>[:<statement>]: a month, and a statement of it opened.
    registry.addQaEntry("payments", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        kjson::Object args;
        args["month"] = kjson::jstr(p[1]);
        if (p.size() >= 3)
            args["view"] = KQaOpen::number(p[2]);
        return KQaOpen::route(QStringLiteral("payments"), 0, std::move(args));
    });

    // The registrations waiting for a decision: the route, the module and the approvals' extra
    // chip.
    registry.addScreen("RegistrationsScreen", [](const kjson::Object &, const KScreenActions &) {
        return static_cast<QWidget *>(new RegistrationsScreen);
    });
    registry.addRouteRow("registrations", "RegistrationsScreen", "");
    registry.addModuleRow("registrations", "RegistrationsScreen");
    // registrations:<n>[:approve]: the n-th registration's detail (from 1) once the list is in,
    // with its approve sheet open.
    registry.addQaEntry("registrations", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        const qint64 index = KQaOpen::number(p[1]);
        if (index < 1)
            return std::nullopt;
        const bool approve = p.size() > 2 && p[2] == u"approve";
        return KQaOpen::run([index, approve] {
            auto *screen = new RegistrationsScreen;
            auto opened = std::make_shared<bool>(false);
            QObject::connect(
                screen, &KScreen::loadingChanged, screen,
                [screen, index, approve, opened](bool busy) {
                    if (busy || *opened || !screen->page() || index > screen->page()->items.size())
                        return;
                    *opened = true;
                    screen->openRegistration(index - 1);
                    if (approve)
                        QTimer::singleShot(0, screen, [screen] {
                            auto *detail =
                                screen->window()->findChild<RegistrationDetailScreen *>();
                            if (detail)
                                detail->decide(true);
                        });
                });
            kDetach(KNav::instance().push(screen),
                    QStringLiteral("opening the registrations for QA"));
        });
    });
}
