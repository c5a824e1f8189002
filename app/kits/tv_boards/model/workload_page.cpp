/*
 * Reads the workload board's JSON map into a WorkloadPage value. The page's fromJson takes the
 * top-level texts first, then the `config` block, then the `payload` with its periods and groups;
 * groupOf builds each group and hands its figure blocks to WorkloadBlock::fromJson. Field tables
 * cover the plain members, while nested maps and lists are walked by hand. Nothing is kept between
 * calls.
 */
#include "kits/tv_boards/model/workload_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "kits/tv_boards/model/board_texts.h"
#include "kits/tv_boards/model/factory_page.h"

namespace tvb_workload_page {

// Takes the entry as a template parameter, so the loops need not name the map's entry type.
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

// Works in two steps: `read` makes the group from its own texts, and `fill` later adds the two
// counts from the nested `sources` map to that same group.
tvb::WorkloadGroup groupOf(const kjson::Object &group)
{
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&tvb::WorkloadGroup::key, "key"),
                   kfield::anyText(&tvb::WorkloadGroup::label, "label")};
    static constexpr auto kSourceFields =
        std::tuple{kfield::anyText(&tvb::WorkloadGroup::sourceOrders, "orders"),
                   kfield::anyText(&tvb::WorkloadGroup::sourceTasks, "tasks")};
    tvb::WorkloadGroup g = kfield::read<tvb::WorkloadGroup>(group, kFields);
    // Judged by the map itself, not by what was read: a group holding just an unknown key is not
    // blank, though its members are empty.
    g.blank = group.empty();
    for (const auto &entry : kjson::object(group, "metrics"))
        g.metrics.insert(keyOf(entry), tvb::WorkloadBlock::fromJson(kjson::object(&entry.value())));
    g.days = figures(kjson::object(group, "days"));
    g.daysWorked = figures(kjson::object(group, "days_worked"));
    // The values follow the member order of WorkloadOrder. The three minute figures share one
    // type, so swapping them would still compile and show wrong numbers.
    for (const kjson::Object &order : kjson::objects(group, "orders"))
        g.orders.append({kjson::textOrJson(order, "code"), kjson::textOrJson(order, "due"),
                         kjson::isTrue(order, "missing"), kjson::real(order, "planned_minutes"),
                         kjson::real(order, "worked_minutes"),
                         kjson::real(order, "remaining_minutes")});
    kfield::fill(kjson::object(group, "sources"), kSourceFields, g);
    return g;
}

} // namespace tvb_workload_page

namespace twp = tvb_workload_page;

tvb::WorkloadBlock tvb::WorkloadBlock::fromJson(const kjson::Object &block)
{
    static constexpr auto kFields =
        std::tuple{kfield::real(&WorkloadBlock::minutes, "minutes"),
                   kfield::real(&WorkloadBlock::totalMinutes, "total_minutes"),
                   kfield::real(&WorkloadBlock::workedMinutes, "worked_minutes"),
                   kfield::real(&WorkloadBlock::count, "count"),
                   kfield::real(&WorkloadBlock::missing, "missing")};
    return kfield::read<WorkloadBlock>(block, kFields);
}

QStringList tvb::WorkloadPage::periodDays(const QString &key) const
{
    // A linear search over the list; if a key occurred twice, the first one would win.
    for (const WorkloadPeriod &period : periods) {
        if (period.key == key)
            return period.days;
    }
    return {};
}

tvb::WorkloadPage tvb::WorkloadPage::fromJson(const kjson::Object &map)
{
    static constexpr auto kFields = std::tuple{
        kfield::anyText(&WorkloadPage::lang, "lang"), kfield::anyText(&WorkloadPage::logo, "logo"),
        kfield::rule(&WorkloadPage::copy, "copy", boardTexts)};
    static constexpr auto kPayloadFields =
        std::tuple{kfield::anyText(&WorkloadPage::today, "today"),
                   kfield::anyText(&WorkloadPage::updated, "updated")};
    WorkloadPage page = kfield::read<WorkloadPage>(map, kFields);
    // An exact comparison: "Production" with a capital reads as the standard board.
    page.production = kjson::textOrJson(map, "variant") == u"production";
    const kjson::Object config = kjson::object(map, "config");
    page.colors = twp::texts(kjson::at(config, "colors"));
    page.rotateMs = production::rotateMs(config);
    page.productionOnly = kjson::isTrue(config, "productionOnly");
    const kjson::Object payload = kjson::object(map, "payload");
    // Appended to a list rather than a hash, since a hash would lose the order in which the map
    // gives the periods.
    for (const auto &entry : kjson::object(payload, "periods"))
        page.periods.append({twp::keyOf(entry), twp::texts(&entry.value())});
    // `fill` writes into the page built so far; a second `read` would return a fresh page without
    // the config and periods.
    kfield::fill(payload, kPayloadFields, page);
    for (const kjson::Object &group : kjson::objects(payload, "groups"))
        page.groups.append(twp::groupOf(group));
    return page;
}
