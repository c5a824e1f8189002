#include "screens/approvals/area.h"

#include "nav/area_registry.h"
#include "screens/approvals/approvals_screen.h"

void area::approvals::registerArea(KAreaRegistry &registry)
{
    registry.addScreen("ApprovalsScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           const QString filter = kjson::str(kjson::at(values, "filter"));
                           return new ApprovalsScreen(
                               filter.isEmpty() ? std::nullopt : std::optional<QString>(filter));
                       });
}
