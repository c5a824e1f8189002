#include "kits/tv_factory/model/factory_order_card.h"

#include "core/json_read.h"

namespace factory_common {

namespace factory_order_card {

QList<OrderPerson> people(const kjson::Object &stage, std::string_view key)
{
    QList<OrderPerson> out;
    for (const kjson::Object &person : kjson::objects(stage, key))
        out.append(OrderPerson::fromJson(person));
    return out;
}

} // namespace factory_order_card

QList<OrderFlag> OrderFlag::listOf(const kjson::Object &owner)
{
    QList<OrderFlag> out;
    for (const kjson::Object &flag : kjson::objects(owner, "flags"))
        out.append(OrderFlag{kjson::textOrJson(flag, "label"), kjson::textOrJson(flag, "tone"),
                             kjson::textOrJson(flag, "key")});
    return out;
}

OrderPerson OrderPerson::fromJson(const kjson::Object &person)
{
    return OrderPerson{person, kjson::textOrJson(person, "name"),
                       kjson::textOrJson(person, "since_hm")};
}

QString Deadline::withDate() const
{
    return date.isEmpty() ? text : text + QStringLiteral(" (") + date + u')';
}

Deadline Deadline::fromJson(const kjson::Object &deadline)
{
    return Deadline{kjson::textOrJson(deadline, "text"), kjson::textOrJson(deadline, "date"),
                    kjson::textOrJson(deadline, "tone")};
}

CardStage CardStage::fromJson(const kjson::Object &stage)
{
    CardStage out;
    out.key = kjson::textOrJson(stage, "key");
    out.label = kjson::textOrJson(stage, "label");
    out.icon = kjson::textOrJson(stage, "icon");
    out.status = kjson::textOrJson(stage, "status");
    out.problem = kjson::isTrue(stage, "problem");
    out.problemNote = kjson::textOrJson(stage, "problem_note");
    out.problemSinceMs = kjson::integer(stage, "problem_since_ms");
    out.missing = kjson::isTrue(stage, "missing");
    out.over = kjson::isTrue(stage, "over");
    out.plannedMinutes = kjson::real(stage, "planned_minutes");
    out.workedMinutes = kjson::real(stage, "worked_minutes");
    out.remainingMinutes = kjson::real(stage, "remaining_minutes");
    out.runSinceMs = kjson::integer(stage, "run_since_ms");
    out.pausedSinceMs = kjson::integer(stage, "paused_since_ms");
    out.startedMd = kjson::textOrJson(stage, "started_md");
    out.doneMd = kjson::textOrJson(stage, "done_md");
    out.activeCount = kjson::integer(stage, "active_count");
    if (const kjson::Array *names = kjson::arr(kjson::at(stage, "assigned"))) {
        for (const kjson::Value &name : *names)
            out.assignedNames << kjson::textOrJson(&name);
    }
    out.activePeople = factory_order_card::people(stage, "active_people");
    out.assignedPeople = factory_order_card::people(stage, "assigned_people");
    return out;
}

OrderCard OrderCard::fromJson(const kjson::Object &card)
{
    OrderCard out;
    out.known = !card.empty();
    out.id = kjson::integer(card, "id");
    out.exec = kjson::integer(card, "exec");
    out.code = kjson::textOrJson(card, "code");
    out.title = kjson::textOrJson(card, "title");
    out.client = kjson::textOrJson(card, "client");
    out.status = kjson::textOrJson(card, "status");
    out.owner = OrderPerson::fromJson(kjson::object(card, "owner"));
    out.face = OrderPerson::fromJson(kjson::object(card, "face"));
    out.deadline = Deadline::fromJson(kjson::object(card, "deadline"));
    out.problem = kjson::isTrue(card, "problem");
    out.overdue = kjson::isTrue(card, "overdue");
    out.priority = kjson::isTrue(card, "priority");
    out.missing = kjson::isTrue(card, "missing");
    out.workedMinutes = kjson::real(card, "worked_minutes");
    out.plannedMinutes = kjson::real(card, "planned_minutes");
    out.remainingMinutes = kjson::real(card, "remaining_minutes");
    out.completed = kjson::integer(card, "completed");
    out.required = kjson::integer(card, "required");
    out.runningPeople = kjson::integer(card, "running_people");
    out.currentKey = kjson::textOrJson(kjson::object(card, "current"), "key");
    out.flags = OrderFlag::listOf(card);
    for (const kjson::Object &stage : kjson::objects(card, "stages"))
        out.stages.append(CardStage::fromJson(stage));
    return out;
}

OrderDetail OrderDetail::fromJson(const kjson::Object &answer)
{
    OrderDetail out;
    const kjson::Object card = kjson::object(answer, "card");
    out.card = OrderCard::fromJson(card);
    out.hasCard = !card.empty();
    if (const kjson::Object *detail = kjson::obj(kjson::at(answer, "detail"))) {
        out.hasDetail = true;
        out.webUrl = kjson::textOrJson(*detail, "web_url");
        out.stages = kjson::objects(*detail, "stages");
        out.materials = kjson::objects(*detail, "materials");
        out.history = kjson::objects(*detail, "history");
    }
    return out;
}

OrderDetail OrderDetail::fromAnswer(const kjson::Value &answer)
{
    const kjson::Object *map = kjson::obj(&answer);
    return fromJson(map ? *map : kjson::Object());
}

} // namespace factory_common
