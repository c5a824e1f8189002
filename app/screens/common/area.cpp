/*
 * Hands the feasibility and record-assistant endpoints to the registry, and registers nothing
 * else.
 */
#include "screens/common/area.h"

#include "nav/area_registry.h"
#include "screens/common/model/endpoints.h"

void area::common_views::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kFactoryFeasibility, endpoints::kRecordAssistantPage});
}
