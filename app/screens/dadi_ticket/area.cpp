#include "screens/dadi_ticket/area.h"

#include "dadi/dadi.h"
#include "nav/area_registry.h"
#include "screens/dadi_ticket/model/ticket_args.h"
#include "screens/dadi_ticket/ticket_lookup_screen.h"
#include "screens/dadi_ticket/ticket_screen.h"

void area::dadi_ticket::registerArea(KAreaRegistry &registry)
{
    registerDadiTicketScreen(registry);
    registerTicketLookupScreen(registry);
    addDadiRoute(registry, "dadi_ticket");
    // dadi_ticket:<order> through the floor route table; dadi_ticket:<order>:<scanned material
    // id> opens the ticket screen itself on its parts with that piece in view.
    registry.addQaEntry("dadi_ticket", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        const qint64 order = KQaOpen::number(p[1]);
        if (p.size() < 3)
            return KQaOpen::route(p[0], order);
        DadiTicketArgs args;
        args.ticketId = order;
        bool number = false;
        const qint64 material = p[2].toLongLong(&number);
        if (number)
            args.focusMaterialId = material;
        else
            args.open = p[2];
        return KQaOpen::screen(QString::fromLatin1(DadiTicketArgs::kScreen), args.toValues());
    });
}
