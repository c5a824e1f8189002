/*
 * Turns the board's payload into plain value structs and answers lookups on them. The page reader
 * walks the processes; each process reads its own orders, while the page reader adds the material
 * lines, because these need the ticket summaries that stand beside the processes. An earlier page
 * can be handed down through each level: orders and material lines keep their serialized entry,
 * and one whose text matches the entry at the same place is copied instead of read. The shorter
 * `fromJson` forms pass a null `before`, so nothing is reused. The live totals are worked out
 * later from the stored page and a clock value, without changing the page.
 */
#include "kits/tv_factory/model/factory_v3_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <algorithm>
#include <limits>

namespace factory_v3 {

namespace factory_v3_page {

// The page struct starts with the same 4 in its header, so the two values have to change together.
constexpr int kDefaultColumns = 4;

// Examples: 6 gives 6, 2.7 gives 2, while 0, -3, 0.5 and the text "6" all give the default.
int maxColumns(const kjson::Value *value)
{
    // The kind is checked first because `integer` also reads a number written in a text.
    if (!kjson::number(value))
        return kDefaultColumns;
    const qint64 whole = kjson::integer(value);
    // The cap is applied in 64 bits before the cast, so 3000000000 becomes the largest int instead
    // of wrapping to some other number.
    return whole >= 1 ? int(std::min<qint64>(whole, std::numeric_limits<int>::max()))
                      : kDefaultColumns;
}

} // namespace factory_v3_page

// Adds member by member, so a total added to the struct needs its own line here; the defaulted
// comparison picks it up by itself.
StTotals &StTotals::operator+=(const StTotals &other)
{
    noSt += other.noSt;
    planned += other.planned;
    remaining += other.remaining;
    worked += other.worked;
    stWorked += other.stWorked;
    return *this;
}

TicketSummary TicketSummary::fromJson(const kjson::Object &summary)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&TicketSummary::total, "total"),
                   kfield::integer(&TicketSummary::late, "late"),
                   kfield::integer(&TicketSummary::notReleased, "not_released"),
                   kfield::integer(&TicketSummary::toOrder, "to_order"),
                   kfield::anyText(&TicketSummary::nextEta, "next_eta")};
    TicketSummary out = kfield::read<TicketSummary>(summary, kFields);
    const kjson::Object &next = factory_common::objectAt(summary, "next");
    // Decided by the map having members, not by its texts: a `next` with an empty "eta_text" still
    // counts as a next arrival.
    out.hasNext = !next.empty();
    out.nextEtaText = kjson::textOrJson(next, "eta_text");
    out.nextEtaTone = kjson::textOrJson(next, "eta_tone");
    // The braces fill `MaterialItem` by position, and its first three members are all texts, so
    // swapping two of them would compile and show the wrong column.
    factory_common::eachObject(summary, "items", [&out](const kjson::Object &item) {
        out.items.append(MaterialItem{
            kjson::textOrJson(item, "name"), kjson::textOrJson(item, "qty"),
            kjson::textOrJson(item, "eta_text"), kjson::number(kjson::at(item, "eta_days"))});
    });
    return out;
}

Material Material::fromJson(const kjson::Object &material, const kjson::Object &summary)
{
    return fromJson(material, summary, nullptr);
}

Material Material::fromJson(const kjson::Object &material, const kjson::Object &summary,
                            const Material *before)
{
    // Both entries go into the comparison, since a line can stay the same while its ticket's
    // summary changes. Compact JSON escapes line breaks inside texts, so the raw one only
    // separates the two parts.
    QByteArray source = kjson::serialize(material) + '\n' + kjson::serialize(summary);
    if (before && before->source == source)
        return *before;
    static constexpr auto kMaterialFields = std::tuple{
        kfield::integer(&Material::ticketId, "ticket_id"), kfield::anyText(&Material::code, "code"),
        kfield::anyText(&Material::bucket, "bucket"), kfield::isTrue(&Material::ready, "ready")};
    Material out = kfield::read<Material>(material, kMaterialFields);
    out.summary = TicketSummary::fromJson(summary);
    out.source = std::move(source);
    return out;
}

Order Order::fromJson(const kjson::Object &order)
{
    return fromJson(order, nullptr);
}

Order Order::fromJson(const kjson::Object &order, const Order *before)
{
    // Serialized even when there is no `before`, because the result must carry its source for the
    // next page to compare with.
    QByteArray source = kjson::serialize(order);
    // The whole entry is compared, so a change in a member that is not read here also leads to a
    // fresh reading.
    if (before && before->source == source)
        return *before;
    Order out;
    out.card = factory_common::OrderCard::fromJson(order);
    out.stage = factory_common::CardStage::fromJson(factory_common::objectAt(order, "stage"));
    const kjson::Object &current = factory_common::objectAt(order, "current");
    out.current = factory_common::CardStage::fromJson(current);
    out.hasCurrent = !current.empty();
    out.ready = kjson::isTrue(order, "ready");
    out.before = kjson::integer(order, "before");
    const kjson::Object &caseState = factory_common::objectAt(order, "case_state");
    out.caseLabel = kjson::textOrJson(caseState, "label");
    out.caseColor = kjson::textOrJson(caseState, "color");
    out.source = std::move(source);
    return out;
}

// The pointer leads into this process's own lists and is good only while they stay unchanged.
const Order *Process::order(qint64 id) const
{
    for (const QList<Order> *list : {&runningOrders, &pausedOrders, &waitingOrders}) {
        for (const Order &entry : *list) {
            if (entry.card.id == id)
                return &entry;
        }
    }
    return nullptr;
}

// Starts from the page's totals and adds what each running stage gained, rather than summing the
// orders anew. Paused and waiting orders gain nothing.
StTotals Process::liveTotals(qint64 now, qint64 pageNow) const
{
    StTotals out = st;
    if (pageNow < 1 || now <= pageNow)
        return out;
    // Milliseconds to minutes, with the fraction kept: 90000 ms later is 1.5. Each active person
    // on a stage adds that much.
    const double elapsed = double(now - pageNow) / 60000.0;
    for (const Order &order : runningOrders) {
        const factory_common::CardStage &stage = order.stage;
        const double gained = double(stage.activeCount) * elapsed;
        if (gained == 0)
            continue;
        out.worked += gained;
        // Such a stage adds to `worked` only; the planned side, `stWorked` and `remaining`, leaves
        // it out.
        if (stage.missing)
            continue;
        out.stWorked += gained;
        const double left = stage.plannedMinutes - stage.workedMinutes;
        // Adds the change in this stage's remaining minutes, each side held at 0 or above. With 60
        // planned, 57 worked and 4 gained, 3 were left and the total drops by 3, not 4; a stage
        // already over its plan changes nothing.
        out.remaining += std::max(left - gained, 0.0) - std::max(left, 0.0);
    }
    return out;
}

namespace factory_v3_page {

/// The orders of a list, each taken from `before` at its place when it reads the same.
QList<Order> ordersOf(const kjson::Value *list, const QList<Order> *before)
{
    QList<Order> out;
    if (const kjson::Array *entries = kjson::arr(list)) {
        out.reserve(qsizetype(entries->size()));
        for (const kjson::Value &entry : *entries) {
            if (const kjson::Object *map = entry.if_object()) {
                // Counts the orders kept so far, not the entries seen, which is how `before` was
                // built too: in [7, A, B], A is compared with place 0. An order inserted at the
                // front shifts the rest, which costs new readings but never gives a wrong order.
                const qsizetype at = out.size();
                out.append(Order::fromJson(*map, before && at < before->size() ? &before->at(at)
                                                                               : nullptr));
            }
        }
    }
    return out;
}

} // namespace factory_v3_page

Process Process::fromJson(const kjson::Object &process)
{
    return fromJson(process, nullptr);
}

// Leaves `materials` empty for the page reader to fill. The process's own texts and counts are
// read each time; reuse works per order.
Process Process::fromJson(const kjson::Object &process, const Process *before)
{
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&Process::key, "key"), kfield::anyText(&Process::label, "label"),
                   kfield::anyText(&Process::icon, "icon")};
    static constexpr auto kColors = std::tuple{
        kfield::anyText(&Process::baseColor, "base"), kfield::anyText(&Process::softColor, "soft"),
        kfield::anyText(&Process::tintColor, "tint"), kfield::anyText(&Process::washColor, "wash"),
        kfield::anyText(&Process::onColor, "on")};
    // "running", "paused" and "waiting" are numbers inside `counts` but lists of orders on the
    // process itself, so this table must be applied to the `counts` map only.
    static constexpr auto kCounts =
        std::tuple{kfield::integer(&Process::total, "total"),
                   kfield::integer(&Process::running, "running"),
                   kfield::integer(&Process::paused, "paused"),
                   kfield::integer(&Process::waiting, "waiting"),
                   kfield::integer(&Process::late, "late"),
                   kfield::integer(&Process::problem, "problem"),
                   kfield::integer(&Process::materialItems, "material_items"),
                   kfield::integer(&Process::materialsLate, "materials_late")};
    static constexpr auto kSt = std::tuple{kfield::integer(&StTotals::noSt, "no_st"),
                                           kfield::real(&StTotals::planned, "planned_minutes"),
                                           kfield::real(&StTotals::remaining, "remaining_minutes"),
                                           kfield::real(&StTotals::worked, "worked_minutes"),
                                           kfield::real(&StTotals::stWorked, "worked_st_minutes")};
    Process out = kfield::read<Process>(process, kFields);
    kfield::fill(factory_common::objectAt(process, "colors"), kColors, out);
    kfield::fill(factory_common::objectAt(process, "counts"), kCounts, out);
    kfield::fill(factory_common::objectAt(process, "st"), kSt, out.st);
    out.runningOrders = factory_v3_page::ordersOf(kjson::at(process, "running"),
                                                  before ? &before->runningOrders : nullptr);
    out.pausedOrders = factory_v3_page::ordersOf(kjson::at(process, "paused"),
                                                 before ? &before->pausedOrders : nullptr);
    out.waitingOrders = factory_v3_page::ordersOf(kjson::at(process, "waiting"),
                                                  before ? &before->waitingOrders : nullptr);
    return out;
}

const Process *FactoryV3Page::process(const QString &key) const
{
    for (const Process &entry : processes) {
        if (entry.key == key)
            return &entry;
    }
    return nullptr;
}

// An id that stands at two processes gives the earlier one's entry, with the stage it has there.
const Order *FactoryV3Page::order(qint64 id) const
{
    for (const Process &entry : processes) {
        if (const Order *found = entry.order(id))
            return found;
    }
    return nullptr;
}

FactoryV3Page FactoryV3Page::fromJson(const kjson::Object &payload)
{
    return fromJson(payload, nullptr);
}

FactoryV3Page FactoryV3Page::fromJson(const kjson::Object &payload, const FactoryV3Page *before)
{
    FactoryV3Page page;
    const kjson::Object *byTicket = kjson::obj(kjson::at(payload, "materials_by_ticket"));
    // Read where they stand in the answer: a process holds every order and material line of
    // its column, so a copy of it would cost as much as the reading.
    factory_common::eachObject(
        payload, "processes", [&page, byTicket, before](const kjson::Object &entry) {
            // The same process on the page before: the first of its key, as the view finds it.
            const Process *was = nullptr;
            // The key is read ahead of the process itself, since the reading already needs its
            // predecessor.
            if (before) {
                const QString key = kjson::textOrJson(entry, "key");
                was = before->process(key);
            }
            Process process = Process::fromJson(entry, was);
            if (byTicket) {
                factory_common::eachObject(
                    entry, "materials", [&process, byTicket, was](const kjson::Object &material) {
                        // Going through a whole number lets both 12 and "12" find the summary
                        // under "12".
                        const qint64 ticket = kjson::integer(material, "ticket_id");
                        if (const kjson::Object *summary =
                                kjson::obj(kjson::at(*byTicket, std::to_string(ticket)))) {
                            // Again the place among the kept lines, so a line skipped for want of
                            // a summary takes no place.
                            const qsizetype at = process.materials.size();
                            process.materials.append(Material::fromJson(
                                material, *summary,
                                was && at < was->materials.size() ? &was->materials.at(at)
                                                                  : nullptr));
                        }
                    });
            }
            // Moved only after its materials are in; `process` must not be used past this point.
            page.processes.append(std::move(process));
        });
    page.maxColumns = factory_v3_page::maxColumns(kjson::at(payload, "max_columns"));
    page.defaultKeys = keyList(kjson::at(payload, "default"));
    if (const kjson::Object *kpi = kjson::obj(kjson::at(payload, "kpi"))) {
        for (const auto &member : *kpi)
            page.kpi.insert(kjson::qstr(member.key()), kjson::integer(&member.value()));
    }
    factory_common::eachObject(payload, "notices", [&page](const kjson::Object &entry) {
        page.notices.append(
            Notice{kjson::textOrJson(entry, "type"), kjson::textOrJson(entry, "message")});
    });
    // A 0 here makes `liveTotals` return the page's totals unchanged.
    page.nowMs = kjson::integer(payload, "now_ms");
    return page;
}

QStringList FactoryV3Page::selectedOf(const kjson::Object &answer)
{
    return keyList(kjson::at(answer, "selected"));
}

// Drops no entry, unlike the lists of maps: ["cut", null, 7] gives "cut", "" and "7", and repeated
// keys stay.
QStringList keyList(const kjson::Value *list)
{
    QStringList keys;
    if (const kjson::Array *entries = kjson::arr(list)) {
        for (const kjson::Value &entry : *entries)
            keys << kjson::textOrJson(&entry);
    }
    return keys;
}

} // namespace factory_v3
