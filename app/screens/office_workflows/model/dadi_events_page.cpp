#include "screens/office_workflows/model/dadi_events_page.h"

#include "screens/office_workflows/model/workflow_values.h"

#include <cmath>

DadiEventRow DadiEventRow::fromJson(const kjson::Object &item)
{
    DadiEventRow row;
    row.id = qint64(std::trunc(workflow::wn(kjson::at(item, "id"))));
    row.title = kjson::str(item, "title");
    row.city = kjson::str(item, "city");
    row.owner = kjson::str(item, "owner");
    row.dates = kjson::str(item, "dates");
    row.statusLabel = kjson::str(item, "status_label");
    for (const auto &entry : kjson::object(item, "metrics")) {
        if (entry.value().is_number())
            row.metrics.append({kjson::qstr(entry.key()), entry.value().to_number<double>()});
    }
    return row;
}

bool DadiEventRow::matches(const QString &query) const
{
    if (query.isEmpty())
        return true;
    const QString haystack = QStringList{title, city, owner}.join(u' ').toLower();
    return haystack.contains(query.toLower());
}

double DadiEventsPage::count(QStringView filter) const
{
    if (filter == u"upcoming")
        return upcoming;
    if (filter == u"past")
        return past;
    if (filter == u"all")
        return all;
    return 0;
}

DadiEventsPage DadiEventsPage::fromJson(const kjson::Object &answer)
{
    DadiEventsPage page;
    page.canCreate = kjson::isTrue(answer, "can_create");
    const kjson::Object counts = kjson::object(answer, "counts");
    page.upcoming = workflow::wn(kjson::at(counts, "upcoming"));
    page.past = workflow::wn(kjson::at(counts, "past"));
    page.all = workflow::wn(kjson::at(counts, "all"));
    for (const kjson::Object &item : kjson::objects(answer, "items"))
        page.items.append(DadiEventRow::fromJson(item));
    page.copy = kjson::Labels::fromJson(kjson::at(answer, "copy"));
    return page;
}

DadiEventEditPage DadiEventEditPage::fromJson(const kjson::Object &answer)
{
    DadiEventEditPage page;
    page.schema = kjson::objects(answer, "schema");
    page.record = kjson::object(answer, "record");
    page.canEdit = kjson::isTrue(answer, "can_edit");
    page.canCreate = kjson::isTrue(answer, "can_create");
    page.copy = kjson::Labels::fromJson(kjson::at(answer, "copy"));
    return page;
}
