/*
 * Turns an order's JSON into value structs, from the whole answer down to stages, people and
 * flags. OrderDetail::fromJson reads the card through OrderCard::fromJson and then adds the
 * detail's lists. Simple members go through field tables that pair a struct member with its JSON
 * key; what a table can't express is filled in by hand after the table read. Bad input ends in
 * empty values rather than errors, so callers tell "nothing there" from "read" by the flags known,
 * hasCard and hasDetail.
 */
#include "kits/tv_factory/model/factory_order_card.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace factory_common {

const kjson::Object &objectAt(const kjson::Object &parent, std::string_view key)
{
    // One shared empty object lives until the program ends, so the returned reference is valid for
    // a missing key too; a local object would dangle. A found member belongs to `parent`, so that
    // reference lasts only as long as `parent` stays alive and unchanged.
    static const kjson::Object kNone;
    const kjson::Object *found = kjson::obj(kjson::at(parent, key));
    return found ? *found : kNone;
}

namespace factory_order_card {

// Keeps the list's order and any duplicates. A missing key gives an empty list, because eachObject
// then never calls the lambda.
QList<OrderPerson> people(const kjson::Object &stage, std::string_view key)
{
    QList<OrderPerson> out;
    eachObject(stage, key,
               [&out](const kjson::Object &person) { out.append(OrderPerson::fromJson(person)); });
    return out;
}

} // namespace factory_order_card

QList<OrderFlag> OrderFlag::listOf(const kjson::Object &owner)
{
    QList<OrderFlag> out;
    eachObject(owner, "flags", [&out](const kjson::Object &flag) {
        // The values are matched to the struct by position. All three are QStrings, so reordering
        // OrderFlag's members would swap them without a compile error.
        out.append(OrderFlag{kjson::textOrJson(flag, "label"), kjson::textOrJson(flag, "tone"),
                             kjson::textOrJson(flag, "key")});
    });
    return out;
}

OrderPerson OrderPerson::fromJson(const kjson::Object &person)
{
    // Positional as well: the whole map first, then the two texts taken from it. The texts are
    // read once here and do not follow later changes to `face`.
    return OrderPerson{person, kjson::textOrJson(person, "name"),
                       kjson::textOrJson(person, "since_hm")};
}

QString Deadline::withDate() const
{
    // Text "2 days" with date "Fri" gives "2 days (Fri)".
    return date.isEmpty() ? text : text + QStringLiteral(" (") + date + u')';
}

Deadline Deadline::fromJson(const kjson::Object &deadline)
{
    return Deadline{kjson::textOrJson(deadline, "text"), kjson::textOrJson(deadline, "date"),
                    kjson::textOrJson(deadline, "tone")};
}

CardStage CardStage::fromJson(const kjson::Object &stage)
{
    // A new plain member needs a row here as well as in the struct; without one it keeps its
    // default. The keys are plain strings, so the compiler does not notice a misspelt one.
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&CardStage::key, "key"),
                   kfield::anyText(&CardStage::label, "label"),
                   kfield::anyText(&CardStage::icon, "icon"),
                   kfield::anyText(&CardStage::status, "status"),
                   kfield::isTrue(&CardStage::problem, "problem"),
                   kfield::anyText(&CardStage::problemNote, "problem_note"),
                   kfield::isTrue(&CardStage::missing, "missing"),
                   kfield::isTrue(&CardStage::over, "over"),
                   kfield::real(&CardStage::plannedMinutes, "planned_minutes"),
                   kfield::real(&CardStage::workedMinutes, "worked_minutes"),
                   kfield::real(&CardStage::remainingMinutes, "remaining_minutes"),
                   kfield::integer(&CardStage::pausedSinceMs, "paused_since_ms"),
                   kfield::anyText(&CardStage::startedMd, "started_md"),
                   kfield::anyText(&CardStage::doneMd, "done_md"),
                   kfield::integer(&CardStage::activeCount, "active_count"),
                   kfield::integer(&CardStage::problemSinceMs, "problem_since_ms"),
                   kfield::integer(&CardStage::runSinceMs, "run_since_ms")};
    CardStage out = kfield::read<CardStage>(stage, kFields);
    if (const kjson::Array *names = kjson::arr(kjson::at(stage, "assigned"))) {
        // Every entry is kept, whatever its kind: ["Ann", 5, null] gives "Ann", "5" and "". The
        // people lists below drop entries that are no maps, so the same index in assignedNames and
        // assignedPeople need not mean the same person.
        for (const kjson::Value &name : *names)
            out.assignedNames << kjson::textOrJson(&name);
    }
    out.activePeople = factory_order_card::people(stage, "active_people");
    out.assignedPeople = factory_order_card::people(stage, "assigned_people");
    return out;
}

OrderCard OrderCard::fromJson(const kjson::Object &card)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&OrderCard::id, "id"),
                   kfield::integer(&OrderCard::exec, "exec"),
                   kfield::anyText(&OrderCard::code, "code"),
                   kfield::anyText(&OrderCard::title, "title"),
                   kfield::anyText(&OrderCard::client, "client"),
                   kfield::anyText(&OrderCard::status, "status"),
                   kfield::isTrue(&OrderCard::problem, "problem"),
                   kfield::isTrue(&OrderCard::overdue, "overdue"),
                   kfield::isTrue(&OrderCard::priority, "priority"),
                   kfield::isTrue(&OrderCard::missing, "missing"),
                   kfield::real(&OrderCard::workedMinutes, "worked_minutes"),
                   kfield::real(&OrderCard::plannedMinutes, "planned_minutes"),
                   kfield::real(&OrderCard::remainingMinutes, "remaining_minutes"),
                   kfield::integer(&OrderCard::completed, "completed"),
                   kfield::integer(&OrderCard::required, "required"),
                   kfield::integer(&OrderCard::runningPeople, "running_people"),
                   kfield::record(&OrderCard::owner, "owner"),
                   kfield::record(&OrderCard::face, "face"),
                   kfield::record(&OrderCard::deadline, "deadline"),
                   kfield::records(&OrderCard::stages, "stages")};
    OrderCard out = kfield::read<OrderCard>(card, kFields);
    // Tests the map, not the fields read from it: {"foo": 1} counts as known although id stays 0
    // and the texts stay empty.
    out.known = !card.empty();
    // Goes through objectAt so that a missing "current", or one that is no map, gives an empty key
    // instead of a null to check.
    out.currentKey = kjson::textOrJson(objectAt(card, "current"), "key");
    out.flags = OrderFlag::listOf(card);
    return out;
}

OrderDetail OrderDetail::fromJson(const kjson::Object &answer)
{
    OrderDetail out;
    const kjson::Object card = kjson::object(answer, "card");
    out.card = OrderCard::fromJson(card);
    // An empty card and an absent one both give false here, and `card` then holds the defaults.
    out.hasCard = !card.empty();
    if (const kjson::Object *detail = kjson::obj(kjson::at(answer, "detail"))) {
        static constexpr auto kDetailFields =
            std::tuple{kfield::anyText(&OrderDetail::webUrl, "web_url"),
                       kfield::objects(&OrderDetail::stages, "stages"),
                       kfield::objects(&OrderDetail::materials, "materials"),
                       kfield::objects(&OrderDetail::history, "history")};
        out.hasDetail = true;
        // Fills `out` in place rather than reading a new OrderDetail, which would lose the card
        // set above. The table names only members that come from "detail"; the stages here are raw
        // maps, separate from the parsed card.stages.
        kfield::fill(*detail, kDetailFields, out);
    }
    return out;
}

OrderDetail OrderDetail::fromAnswer(const kjson::Value &answer)
{
    const kjson::Object *map = kjson::obj(&answer);
    // The conditional makes a temporary object that lives until fromJson returns. That is enough,
    // as OrderDetail holds values and keeps no reference into the answer.
    return fromJson(map ? *map : kjson::Object());
}

} // namespace factory_common
