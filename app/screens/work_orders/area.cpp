/*
 * Registers the "DadiTicketScreen" name with a factory that builds a work-order page from the
 * passed values alone.
 */
#include "screens/work_orders/area.h"

#include "nav/area_registry.h"
#include "screens/work_orders/work_order_page.h"

void area::work_orders::registerArea(KAreaRegistry &registry)
{
    registry.addScreen("DadiTicketScreen", [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
        return new KWorkOrderPage(values);
    });
}
