#include "screens/tv_hosts/model/workload_page.h"

#include "core/json_read.h"

#include <algorithm>

namespace workload_page {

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
    WorkloadMetric out;
    out.count = kjson::integer(metric, "count");
    out.missing = kjson::integer(metric, "missing");
    out.minutes = kjson::real(metric, "minutes");
    out.totalMinutes = kjson::real(metric, "total_minutes");
    out.workedMinutes = kjson::real(metric, "worked_minutes");
    return out;
}

WorkloadOrder WorkloadOrder::fromJson(const kjson::Object &order)
{
    WorkloadOrder out;
    out.id = kjson::integer(order, "id");
    out.code = kjson::str(order, "code");
    out.due = kjson::str(order, "due");
    out.missing = kjson::isTrue(order, "missing");
    out.plannedMinutes = kjson::real(order, "planned_minutes");
    out.workedMinutes = kjson::real(order, "worked_minutes");
    out.remainingMinutes = kjson::real(order, "remaining_minutes");
    return out;
}

WorkloadGroup WorkloadGroup::fromJson(const kjson::Object &group)
{
    using namespace workload_page;
    WorkloadGroup out;
    out.key = kjson::str(group, "key");
    out.label = kjson::str(group, "label");
    for (const auto &entry : kjson::object(group, "metrics"))
        out.metrics.insert(keyOf(entry), WorkloadMetric::fromJson(kjson::object(&entry.value())));
    for (const kjson::Object &order : kjson::objects(group, "orders"))
        out.orders.append(WorkloadOrder::fromJson(order));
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
    return groups && std::any_of(groups->begin(), groups->end(),
                                 [](const kjson::Value &g) { return g.is_object(); });
}

WorkloadPage WorkloadPage::fromJson(const kjson::Object &answer)
{
    using namespace workload_page;
    WorkloadPage page;
    page.copy = kjson::textMap(kjson::at(answer, "copy"));
    page.logo = kjson::str(answer, "logo");
    page.rotateMs = std::max<qint64>(5000, kjson::integer(answer, "rotate_ms"));
    page.refreshMs = std::max(kMinRefreshMs, kjson::integer(answer, "refresh_ms"));
    const kjson::Object payload = kjson::object(answer, "payload");
    page.today = kjson::str(payload, "today");
    page.updated = kjson::str(payload, "updated");
    for (const auto &entry : kjson::object(payload, "periods"))
        if (kjson::arr(&entry.value()))
            page.periods.insert(keyOf(entry), kjson::textList(&entry.value()));
    for (const kjson::Object &group : kjson::objects(payload, "groups"))
        page.groups.append(WorkloadGroup::fromJson(group));
    return page;
}
