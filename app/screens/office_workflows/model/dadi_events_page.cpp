/*
 * Turns the decoded answers of the events list and the event editor into plain value structs. Both
 * pages read simple members through a table of field descriptions and take the rest by hand. The
 * list page builds its rows through the row reader, and the search test and the filter counts then
 * work on those stored values alone.
 */
#include "screens/office_workflows/model/dadi_events_page.h"
#include "core/json_fields.h"

#include "screens/office_workflows/model/workflow_values.h"

#include <cmath>

DadiEventRow DadiEventRow::fromJson(const kjson::Object &item)
{
    static constexpr auto kFields = std::tuple{
        kfield::text(&DadiEventRow::title, "title"), kfield::text(&DadiEventRow::city, "city"),
        kfield::text(&DadiEventRow::owner, "owner"), kfield::text(&DadiEventRow::dates, "dates"),
        kfield::text(&DadiEventRow::statusLabel, "status_label")};
    DadiEventRow row = kfield::read<DadiEventRow>(item, kFields);
    // The fraction is dropped toward zero before the cast, so an id reading as 12.9 becomes 12.
    row.id = qint64(std::trunc(kjson::commaReal(kjson::at(item, "id"))));
    for (const auto &entry : kjson::object(item, "metrics")) {
        // A metric sent as text, such as "5", is left out rather than converted; whole and
        // fractional JSON numbers both become a double.
        if (entry.value().is_number())
            row.metrics.append({kjson::qstr(entry.key()), entry.value().to_number<double>()});
    }
    return row;
}

bool DadiEventRow::matches(const QString &query) const
{
    if (query.isEmpty())
        return true;
    // The three texts are joined by spaces, so a query may run across them: title "Gala" with city
    // "Rome" matches "gala rome". The query is not trimmed.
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
    // The counts come from the server and are not derived from the rows in `items`, so the two may
    // differ.
    const kjson::Object counts = kjson::object(answer, "counts");
    page.upcoming = kjson::commaReal(kjson::at(counts, "upcoming"));
    page.past = kjson::commaReal(kjson::at(counts, "past"));
    page.all = kjson::commaReal(kjson::at(counts, "all"));
    page.items.append(kfield::listOf<DadiEventRow>(kjson::at(answer, "items")));
    page.copy = kjson::Labels::fromJson(kjson::at(answer, "copy"));
    return page;
}

DadiEventEditPage DadiEventEditPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::objects(&DadiEventEditPage::schema, "schema"),
                   kfield::map(&DadiEventEditPage::record, "record"),
                   kfield::isTrue(&DadiEventEditPage::canEdit, "can_edit"),
                   kfield::isTrue(&DadiEventEditPage::canCreate, "can_create")};
    DadiEventEditPage page = kfield::read<DadiEventEditPage>(answer, kFields);
    page.copy = kjson::Labels::fromJson(kjson::at(answer, "copy"));
    return page;
}
