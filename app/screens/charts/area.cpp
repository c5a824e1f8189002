#include "screens/charts/area.h"

#include "nav/area_registry.h"

void area::charts::registerArea(KAreaRegistry &registry)
{
    // The comparison chart is a dialog or a page by the window's width, opened by its hosts'
    // buttons through showGenericChart: no route, screen class or QA entry of its own.
    Q_UNUSED(registry);
}
