#include "kits/tv_boards/model/workload_page.h"

#include "core/json_read.h"
#include "kits/tv_boards/model/board_texts.h"
#include "kits/tv_boards/model/factory_page.h"

namespace tvb_workload_page {

QString keyOf(const auto &entry)
{
    return QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size()));
}

/// Every member of a map as the tolerant number.
QHash<QString, double> figures(const kjson::Object &map)
{
    QHash<QString, double> out;
    for (const auto &entry : map)
        out.insert(keyOf(entry), kjson::real(&entry.value()));
    return out;
}

/// The entries of a list value as texts (`textOrJson`); none for another value.
QStringList texts(const kjson::Value *value)
{
    QStringList out;
    if (const kjson::Array *list = kjson::arr(value))
        for (const kjson::Value &entry : *list)
            out.append(kjson::textOrJson(&entry));
    return out;
}

tvb::WorkloadGroup groupOf(const kjson::Object &group)
{
    tvb::WorkloadGroup g;
    g.key = kjson::textOrJson(group, "key");
    g.label = kjson::textOrJson(group, "label");
    g.blank = group.empty();
    for (const auto &entry : kjson::object(group, "metrics"))
        g.metrics.insert(keyOf(entry), tvb::WorkloadBlock::fromJson(kjson::object(&entry.value())));
    g.days = figures(kjson::object(group, "days"));
    g.daysWorked = figures(kjson::object(group, "days_worked"));
    for (const kjson::Object &order : kjson::objects(group, "orders"))
        g.orders.append({kjson::textOrJson(order, "code"), kjson::textOrJson(order, "due"),
                         kjson::isTrue(order, "missing"), kjson::real(order, "planned_minutes"),
                         kjson::real(order, "worked_minutes"),
                         kjson::real(order, "remaining_minutes")});
    const kjson::Object sources = kjson::object(group, "sources");
    g.sourceOrders = kjson::textOrJson(sources, "orders");
    g.sourceTasks = kjson::textOrJson(sources, "tasks");
    return g;
}

} // namespace tvb_workload_page

namespace twp = tvb_workload_page;

tvb::WorkloadBlock tvb::WorkloadBlock::fromJson(const kjson::Object &block)
{
    return {kjson::real(block, "minutes"), kjson::real(block, "total_minutes"),
            kjson::real(block, "worked_minutes"), kjson::real(block, "count"),
            kjson::real(block, "missing")};
}

QStringList tvb::WorkloadPage::periodDays(const QString &key) const
{
    for (const WorkloadPeriod &period : periods) {
        if (period.key == key)
            return period.days;
    }
    return {};
}

tvb::WorkloadPage tvb::WorkloadPage::fromJson(const kjson::Object &map)
{
    WorkloadPage page;
    page.production = kjson::textOrJson(map, "variant") == u"production";
    page.lang = kjson::textOrJson(map, "lang");
    page.logo = kjson::textOrJson(map, "logo");
    page.copy = boardTexts(kjson::at(map, "copy"));
    const kjson::Object config = kjson::object(map, "config");
    page.colors = twp::texts(kjson::at(config, "colors"));
    page.rotateMs = production::rotateMs(config);
    page.productionOnly = kjson::isTrue(config, "productionOnly");
    const kjson::Object payload = kjson::object(map, "payload");
    for (const auto &entry : kjson::object(payload, "periods"))
        page.periods.append({twp::keyOf(entry), twp::texts(&entry.value())});
    page.today = kjson::textOrJson(payload, "today");
    page.updated = kjson::textOrJson(payload, "updated");
    for (const kjson::Object &group : kjson::objects(payload, "groups"))
        page.groups.append(twp::groupOf(group));
    return page;
}
