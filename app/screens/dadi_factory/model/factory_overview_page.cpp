#include "screens/dadi_factory/model/factory_overview_page.h"

#include "core/json_read.h"

namespace area::dadi_factory {

FactoryOverviewPage FactoryOverviewPage::fromJson(const kjson::Object &answer)
{
    FactoryOverviewPage page;
    page.canManage = kjson::isTrue(answer, "can_manage_panel");
    page.generatedAt = kjson::str(answer, "generated_at");
    page.kpis = kjson::textMap(kjson::at(answer, "kpis"));
    page.tabCounts = kjson::textMap(kjson::at(answer, "tab_counts"));
    page.texts = kjson::textMap(kjson::at(answer, "texts"));
    page.history = kjson::objects(answer, "history");
    return page;
}

} // namespace area::dadi_factory
