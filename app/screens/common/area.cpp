#include "screens/common/area.h"

#include "nav/area_registry.h"
#include "screens/common/record_panel_pages.h"

void area::common_views::registerArea(KAreaRegistry &registry)
{
    registry.addScreen("TicketDetailScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new KTicketDetailPage(values);
                       });
}
