#include "screens/charts/area.h"

#include "nav/area_registry.h"
#include "screens/charts/finance_chart.h"
#include "screens/charts/model/endpoints.h"

void area::charts::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kFinanceChartPage, endpoints::kGenericChartPage});
    // The charts open from their hosts' buttons (showGenericChart, showFinanceChart) as a dialog
    // or a page by the window's width; no route or QA entry of their own. The finance chart's
    // page form is also a screen class, so `screen:FinanceChart` pictures it.
    registry.addScreen("FinanceChart",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return financeChartPage(kjson::str(kjson::at(values, "title")));
                       });
}
