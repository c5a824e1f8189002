#include "screens/dadi_factory/model/factory_overview_page.h"

#include "core/json_read.h"

namespace area::dadi_factory {

namespace {

/// The members of the map `key` as texts (`str`); none when it is no map.
QHash<QString, QString> textsOf(const kjson::Object &answer, std::string_view key)
{
    QHash<QString, QString> out;
    if (const kjson::Object *map = kjson::obj(kjson::at(answer, key))) {
        for (const auto &entry : *map)
            out.insert(kjson::qstr(entry.key()), kjson::str(&entry.value()));
    }
    return out;
}

} // namespace

FactoryOverviewPage FactoryOverviewPage::fromJson(const kjson::Object &answer)
{
    FactoryOverviewPage page;
    page.canManage = kjson::isTrue(answer, "can_manage_panel");
    page.generatedAt = kjson::str(answer, "generated_at");
    page.kpis = textsOf(answer, "kpis");
    page.tabCounts = textsOf(answer, "tab_counts");
    page.texts = textsOf(answer, "texts");
    page.history = kjson::objects(answer, "history");
    return page;
}

} // namespace area::dadi_factory
