/*
 * Reads the factory overview's answer into text maps and a list of history entries. An entry's
 * search text and work order id are worked out here once, so its users need not parse the JSON
 * again.
 */
#include "screens/dadi_factory/model/factory_overview_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <QStringList>

namespace area::dadi_factory {

FactoryHistoryEntry FactoryHistoryEntry::fromJson(const kjson::Object &entry)
{
    FactoryHistoryEntry out;
    out.entry = entry;
    out.ticket = kjson::str(entry, "ticket");
    // A search word must be in lower case to match. Ticket "A-12" with title "Gate" starts as
    // "a-12 gate".
    out.searchText = QStringList{out.ticket, kjson::str(entry, "title"), kjson::str(entry, "actor"),
                                 kjson::str(entry, "step")}
                         .join(QLatin1Char(' '))
                         .toLower();
    // The range test precedes the truncation: 0.5 gives no id, 12.7 gives 12.
    const std::optional<double> id = kjson::number(kjson::at(entry, "ticket_id"));
    if (id && *id >= 1 && *id < 9.0e18)
        out.ticketId = qint64(*id);
    out.stepKey = kjson::str(entry, "step_key");
    return out;
}

FactoryOverviewPage FactoryOverviewPage::fromJson(const kjson::Object &answer)
{
    FactoryOverviewPage page;
    page.canManage = kjson::isTrue(answer, "can_manage_panel");
    page.generatedAt = kjson::str(answer, "generated_at");
    page.kpis = kjson::textMap(kjson::at(answer, "kpis"));
    page.tabCounts = kjson::textMap(kjson::at(answer, "tab_counts"));
    page.texts = kjson::textMap(kjson::at(answer, "texts"));
    page.history.append(kfield::listOf<FactoryHistoryEntry>(kjson::at(answer, "history")));
    return page;
}

} // namespace area::dadi_factory
