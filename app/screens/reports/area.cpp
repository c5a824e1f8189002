#include "screens/reports/area.h"

#include "nav/area_registry.h"
#include "screens/reports/report_detail_screen.h"
#include "screens/reports/report_files_page.h"

void area::reports::registerArea(KAreaRegistry &registry)
{
    registry.addScreen("ReportFilesPage",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new ReportFilesPage(kjson::integer(values, "id"));
                       });
    registry.addScreen("ReportDetailScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           auto *screen = new ReportDetailScreen(kjson::integer(values, "id"),
                                                                 kjson::str(values, "title"));
                           screen->setFocusPart(kjson::str(values, "focus"));
                           return screen;
                       });
}
