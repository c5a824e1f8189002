/*
 * Turns the JSON answer of a workload page into the values the displays draw. The reading goes
 * from the outside in: the page reads its payload, hands each group's object to the group, and
 * that hands its orders and metrics on to theirs. Unreadable members become defaults and raise no
 * error, so a page that parsed says nothing about whether the answer was usable. That question
 * belongs to hasGroups, which looks at the raw answer and has to be asked before the page is
 * built.
 */
#include "screens/tv_hosts/model/workload_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <algorithm>

namespace workload_page {

// Decodes the key by its stated length, so the result does not depend on a terminator behind the
// characters.
QString keyOf(const kjson::Object::value_type &entry)
{
    return QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size()));
}

/// The minutes of a map by day.
QHash<QString, double> minutesByDay(const kjson::Object &days)
{
    QHash<QString, double> out;
    for (const auto &entry : days)
        out.insert(keyOf(entry), kjson::real(&entry.value()));
    return out;
}

} // namespace workload_page

WorkloadMetric WorkloadMetric::fromJson(const kjson::Object &metric)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&WorkloadMetric::count, "count"),
                   kfield::integer(&WorkloadMetric::missing, "missing"),
                   kfield::real(&WorkloadMetric::minutes, "minutes"),
                   kfield::real(&WorkloadMetric::totalMinutes, "total_minutes"),
                   kfield::real(&WorkloadMetric::workedMinutes, "worked_minutes")};
    return kfield::read<WorkloadMetric>(metric, kFields);
}

WorkloadOrder WorkloadOrder::fromJson(const kjson::Object &order)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&WorkloadOrder::id, "id"),
                   kfield::text(&WorkloadOrder::code, "code"),
                   kfield::text(&WorkloadOrder::due, "due"),
                   kfield::isTrue(&WorkloadOrder::missing, "missing"),
                   kfield::real(&WorkloadOrder::plannedMinutes, "planned_minutes"),
                   kfield::real(&WorkloadOrder::workedMinutes, "worked_minutes"),
                   kfield::real(&WorkloadOrder::remainingMinutes, "remaining_minutes")};
    return kfield::read<WorkloadOrder>(order, kFields);
}

WorkloadGroup WorkloadGroup::fromJson(const kjson::Object &group)
{
    using namespace workload_page;
    WorkloadGroup out;
    out.key = kjson::str(group, "key");
    out.label = kjson::str(group, "label");
    // An entry that is no map still gets its key here, with a metric of zeros; reading it gives
    // the same as reading an absent one.
    for (const auto &entry : kjson::object(group, "metrics"))
        out.metrics.insert(keyOf(entry), WorkloadMetric::fromJson(kjson::object(&entry.value())));
    out.orders.append(kfield::listOf<WorkloadOrder>(kjson::at(group, "orders")));
    out.days = minutesByDay(kjson::object(group, "days"));
    out.daysWorked = minutesByDay(kjson::object(group, "days_worked"));
    const kjson::Object sources = kjson::object(group, "sources");
    out.sourceOrders = kjson::integer(sources, "orders");
    out.sourceTasks = kjson::integer(sources, "tasks");
    return out;
}

bool WorkloadPage::hasGroups(const kjson::Object &answer)
{
    const kjson::Object payload = kjson::object(answer, "payload");
    const kjson::Array *groups = kjson::arr(kjson::at(payload, "groups"));
    // One map among the groups is enough. An absent list, an empty one or one of plain values
    // gives false.
    return groups && std::any_of(groups->begin(), groups->end(),
                                 [](const kjson::Value &g) { return g.is_object(); });
}

WorkloadPage WorkloadPage::fromJson(const kjson::Object &answer)
{
    using namespace workload_page;
    WorkloadPage page;
    page.copy = kjson::textMap(kjson::at(answer, "copy"));
    page.logo = kjson::str(answer, "logo");
    // The floor also covers an absent or unreadable value: 0 becomes 5000, and so does 3000, while
    // 12000 stays.
    page.rotateMs = std::max<qint64>(5000, kjson::integer(answer, "rotate_ms"));
    page.refreshMs = std::max(kMinRefreshMs, kjson::integer(answer, "refresh_ms"));
    const kjson::Object payload = kjson::object(answer, "payload");
    page.today = kjson::str(payload, "today");
    page.updated = kjson::str(payload, "updated");
    // A period that is no list is left out altogether, so looking it up later gives an empty list
    // of dates.
    for (const auto &entry : kjson::object(payload, "periods"))
        if (kjson::arr(&entry.value()))
            page.periods.insert(keyOf(entry), kjson::textList(&entry.value()));
    page.groups.append(kfield::listOf<WorkloadGroup>(kjson::at(payload, "groups")));
    return page;
}
