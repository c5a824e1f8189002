#include "screens/common/area.h"

#include "nav/area_registry.h"

void area::common_views::registerArea(KAreaRegistry &registry)
{
    Q_UNUSED(registry);
}
