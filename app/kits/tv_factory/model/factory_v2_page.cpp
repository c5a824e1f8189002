#include "kits/tv_factory/model/factory_v2_page.h"

#include "core/json_read.h"

namespace factory_v2 {

QString FactoryV2Page::processLabel(const QString &key) const
{
    for (const Process &process : processes) {
        if (process.key == key)
            return process.label;
    }
    return key;
}

Order Order::fromJson(const kjson::Object &order)
{
    Order out;
    out.card = factory_common::OrderCard::fromJson(order);
    out.deadline = kjson::object(order, "deadline");
    for (const auto &member : order) {
        if (kjson::isTrue(&member.value()))
            out.trueMembers << kjson::qstr(member.key());
    }
    QStringList parts{out.card.code, out.card.title, out.card.client};
    for (const factory_common::CardStage &stage : out.card.stages) {
        parts << stage.label;
        for (const factory_common::OrderPerson &person : stage.assignedPeople)
            parts << person.name;
        parts << stage.assignedNames;
        for (const factory_common::OrderPerson &person : stage.activePeople)
            parts << person.name;
    }
    out.searchText = parts.join(u' ').toLower();
    return out;
}

FactoryV2Page FactoryV2Page::fromJson(const kjson::Object &payload)
{
    FactoryV2Page page;
    if (const kjson::Object *kpi = kjson::obj(kjson::at(payload, "kpi"))) {
        for (const auto &member : *kpi)
            page.kpi.insert(kjson::qstr(member.key()), kjson::integer(&member.value()));
    }
    for (const kjson::Object &entry : kjson::objects(payload, "notices"))
        page.notices.append(
            Notice{kjson::textOrJson(entry, "type"), kjson::textOrJson(entry, "message")});
    for (const kjson::Object &process : kjson::objects(payload, "processes"))
        page.processes.append(
            Process{kjson::textOrJson(process, "key"), kjson::textOrJson(process, "label")});
    for (const kjson::Object &entry : kjson::objects(payload, "now_working")) {
        WorkingEntry w;
        w.id = kjson::integer(entry, "id");
        w.code = kjson::textOrJson(entry, "code");
        w.icon = kjson::textOrJson(entry, "icon");
        w.stage = kjson::textOrJson(entry, "stage");
        w.sinceMs = kjson::integer(entry, "since_ms");
        w.sinceHm = kjson::textOrJson(entry, "since_hm");
        w.person = kjson::object(entry, "person");
        w.personName = kjson::textOrJson(w.person, "name");
        page.nowWorking.append(std::move(w));
    }
    for (const kjson::Object &entry : kjson::objects(payload, "attention")) {
        AttentionEntry a;
        a.id = kjson::integer(entry, "id");
        a.exec = kjson::integer(entry, "exec");
        a.code = kjson::textOrJson(entry, "code");
        a.title = kjson::textOrJson(entry, "title");
        a.stage = kjson::textOrJson(entry, "stage");
        a.stageIcon = kjson::textOrJson(entry, "stage_icon");
        a.problem = kjson::isTrue(entry, "problem");
        a.overdue = kjson::isTrue(entry, "overdue");
        a.problemSinceMs = kjson::integer(entry, "problem_since_ms");
        a.pausedSinceMs = kjson::integer(entry, "paused_since_ms");
        a.flags = factory_common::OrderFlag::listOf(entry);
        a.deadline = kjson::object(entry, "deadline");
        page.attention.append(std::move(a));
    }
    for (const kjson::Object &order : kjson::objects(payload, "cards"))
        page.orders.append(Order::fromJson(order));
    page.nowMs = kjson::integer(payload, "now_ms");
    return page;
}

} // namespace factory_v2
