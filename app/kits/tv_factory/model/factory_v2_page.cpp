/*
 * Builds the factory page from one JSON payload: figures, notices, processes, people at work,
 * entries needing attention and the orders. Given the page read before, it reuses each order whose
 * JSON text is unchanged at the same position and parses only the others. Each order therefore
 * carries its own serialized text for the next comparison, plus a lower-case search text put
 * together from its card and stages.
 */
#include "kits/tv_factory/model/factory_v2_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace factory_v2 {

// Takes the first process with that key. An unknown key comes back as its own label, so the caller
// still has something to show.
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
    return fromJson(order, nullptr);
}

Order Order::fromJson(const kjson::Object &order, const Order *before)
{
    // Only compared with another entry's: written as it stands, without a copy.
    const std::string text = boost::json::serialize(order);
    // Copies the bytes, since `text` ends with this call while the order keeps its source for the
    // next page.
    QByteArray source(text.data(), qsizetype(text.size()));
    // Reuse is right only because every field of Order comes from this map alone. A field that
    // depended on the clock, the position or the rest of the page would go stale here. The text
    // follows member order, so the same members in another order count as a change and are simply
    // read again.
    if (before && before->source == source)
        return *before;
    Order out;
    // Must come after the comparison, as the move empties `source`. Without it the next page would
    // find nothing to match and parse every order again.
    out.source = std::move(source);
    out.card = factory_common::OrderCard::fromJson(order);
    out.deadline = kjson::object(order, "deadline");
    // Collects the names of the order's own members that are true, including ones the card has no
    // field for: {"overdue": true, "vip": true, "late": 1} gives "overdue" and "vip". Nested maps
    // are not searched.
    for (const auto &member : order) {
        if (kjson::isTrue(&member.value()))
            out.trueMembers << kjson::qstr(member.key());
    }
    // Uses the parsed card, so it has to follow the card read. A person who is both assigned and
    // active appears more than once, which does not change whether a term is found.
    QStringList parts{out.card.code, out.card.title, out.card.client};
    for (const factory_common::CardStage &stage : out.card.stages) {
        parts << stage.label;
        for (const factory_common::OrderPerson &person : stage.assignedPeople)
            parts << person.name;
        parts << stage.assignedNames;
        for (const factory_common::OrderPerson &person : stage.activePeople)
            parts << person.name;
    }
    // A search term has to be lower-cased too: code "A-12" and title "Sign" are stored as "a-12
    // sign".
    out.searchText = parts.join(u' ').toLower();
    return out;
}

FactoryV2Page FactoryV2Page::fromJson(const kjson::Object &payload)
{
    return fromJson(payload, nullptr);
}

FactoryV2Page FactoryV2Page::fromJson(const kjson::Object &payload, const FactoryV2Page *before)
{
    FactoryV2Page page;
    if (const kjson::Object *kpi = kjson::obj(kjson::at(payload, "kpi"))) {
        // Takes every member by its own name, so a new figure reaches the page without a change
        // here.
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
        static constexpr auto kWorkingEntryFields =
            std::tuple{kfield::integer(&WorkingEntry::id, "id"),
                       kfield::anyText(&WorkingEntry::code, "code"),
                       kfield::anyText(&WorkingEntry::icon, "icon"),
                       kfield::anyText(&WorkingEntry::stage, "stage"),
                       kfield::integer(&WorkingEntry::sinceMs, "since_ms"),
                       kfield::anyText(&WorkingEntry::sinceHm, "since_hm"),
                       kfield::map(&WorkingEntry::person, "person")};
        WorkingEntry w = kfield::read<WorkingEntry>(entry, kWorkingEntryFields);
        // Reads from the person map that the table has just filled, so it must stay between the
        // read and the move.
        w.personName = kjson::textOrJson(w.person, "name");
        page.nowWorking.append(std::move(w));
    }
    for (const kjson::Object &entry : kjson::objects(payload, "attention")) {
        static constexpr auto kAttentionEntryFields =
            std::tuple{kfield::integer(&AttentionEntry::id, "id"),
                       kfield::integer(&AttentionEntry::exec, "exec"),
                       kfield::anyText(&AttentionEntry::code, "code"),
                       kfield::anyText(&AttentionEntry::title, "title"),
                       kfield::anyText(&AttentionEntry::stage, "stage"),
                       kfield::anyText(&AttentionEntry::stageIcon, "stage_icon"),
                       kfield::isTrue(&AttentionEntry::problem, "problem"),
                       kfield::isTrue(&AttentionEntry::overdue, "overdue"),
                       kfield::integer(&AttentionEntry::problemSinceMs, "problem_since_ms"),
                       kfield::integer(&AttentionEntry::pausedSinceMs, "paused_since_ms"),
                       kfield::map(&AttentionEntry::deadline, "deadline")};
        AttentionEntry a = kfield::read<AttentionEntry>(entry, kAttentionEntryFields);
        a.flags = factory_common::OrderFlag::listOf(entry);
        page.attention.append(std::move(a));
    }
    const kjson::Array *cards = kjson::arr(kjson::at(payload, "cards"));
    if (cards) {
        page.orders.reserve(qsizetype(cards->size()));
        for (const kjson::Value &entry : *cards) {
            const kjson::Object *order = entry.if_object();
            if (!order)
                continue;
            // Counts the orders kept so far, not the index in "cards", so skipped entries don't
            // shift the pairing. For [A, null, B], B is compared with the earlier page's
            // orders[1].
            const qsizetype at = page.orders.size();
            // Orders are paired by position, not by id. If X is put in front of A and B, X meets
            // A, A meets B and B meets none, so all three are parsed anew with the same result,
            // only with more work.
            const Order *same =
                before && at < before->orders.size() ? &before->orders[at] : nullptr;
            page.orders.append(Order::fromJson(*order, same));
        }
    }
    page.nowMs = kjson::integer(payload, "now_ms");
    return page;
}

} // namespace factory_v2
