/*
 * Turns JSON maps of orders, order rows, events and clients into typed records. Flat members go
 * through constexpr tables of member and key, from which `kfield::read` makes the record; nested
 * maps and lists are then read on top of it. `Order::fromJson` is the widest path: it takes
 * several nested maps and three lists out of one detail map and hands the lists to `Material`,
 * `HistoryEntry` and `Stage`. No state is kept between calls.
 */
#include "kits/tv_frame/model/modal_records.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <algorithm>

namespace vadu_modal {

namespace modal_records_read {

// Works for a `Row` whose static `fromJson` takes a map. One record comes out per map, in input
// order: three maps give three records, an empty list gives an empty one. No map is filtered out,
// not even one without a known key.
template <class Row>
QList<Row> rows(const QList<kjson::Object> &list)
{
    QList<Row> out;
    out.reserve(list.size());
    for (const kjson::Object &row : list)
        out << Row::fromJson(row);
    return out;
}

} // namespace modal_records_read

namespace r = modal_records_read;

Stage Stage::fromJson(const kjson::Object &stage)
{
    static constexpr auto kFields = std::tuple{
        kfield::anyText(&Stage::state, "state"), kfield::anyText(&Stage::label, "label"),
        kfield::anyText(&Stage::due, "due"), kfield::anyText(&Stage::stateLabel, "state_label")};
    Stage out = kfield::read<Stage>(stage, kFields);
    // Only the name is kept from the nested map, so `{"person": {"name": "A"}}` gives `person`
    // "A"; `HistoryEntry` keeps the whole person record instead.
    out.person = kjson::textOrJson(kjson::object(stage, "person"), "name");
    return out;
}

QList<Stage> Stage::list(const QList<kjson::Object> &rows)
{
    return r::rows<Stage>(rows);
}

HistoryEntry HistoryEntry::fromJson(const kjson::Object &entry)
{
    static constexpr auto kFields = std::tuple{
        kfield::anyText(&HistoryEntry::at, "at"), kfield::anyText(&HistoryEntry::what, "what"),
        kfield::anyText(&HistoryEntry::value, "value"), kfield::anyText(&HistoryEntry::via, "via"),
        kfield::record(&HistoryEntry::person, "person")};
    HistoryEntry out = kfield::read<HistoryEntry>(entry, kFields);
    // This is a copy, taken once the table has filled `person`. A later change to `person.name`
    // does not reach it.
    out.personName = out.person.name;
    return out;
}

QList<HistoryEntry> HistoryEntry::list(const QList<kjson::Object> &rows)
{
    return r::rows<HistoryEntry>(rows);
}

Material Material::fromJson(const kjson::Object &row)
{
    // The strings are the payload's keys and may differ from the members, as `eta_late` does from
    // `etaLate`; renaming a member must leave its key alone.
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&Material::photo, "photo"),
                   kfield::anyText(&Material::name, "name"),
                   kfield::anyText(&Material::look, "look"),
                   kfield::anyText(&Material::qty, "qty"),
                   kfield::anyText(&Material::unit, "unit"),
                   kfield::anyText(&Material::state, "state"),
                   kfield::anyText(&Material::stateLabel, "state_label"),
                   kfield::isTrue(&Material::released, "released"),
                   kfield::anyText(&Material::eta, "eta"),
                   kfield::isTrue(&Material::etaLate, "eta_late"),
                   kfield::anyText(&Material::supplier, "supplier")};
    return kfield::read<Material>(row, kFields);
}

QList<Material> Material::list(const QList<kjson::Object> &rows)
{
    return r::rows<Material>(rows);
}

QList<File> File::listOf(const kjson::Object &record)
{
    QList<File> out;
    // Takes the record that holds the files, not the list itself, and reads them under the key
    // `drawings`. The values are positional, and four of them are texts, so reordering the members
    // of `File` would mix them up without a compile error.
    for (const kjson::Object &file : kjson::objects(record, "drawings"))
        out << File{kjson::integerOrHex(file, "id"), kjson::textOrJson(file, "kind"),
                    kjson::textOrJson(file, "label"), kjson::textOrJson(file, "url"),
                    kjson::textOrJson(file, "viewer_url")};
    return out;
}

FileMeta FileMeta::fromJson(const kjson::Object &meta)
{
    // Positional too: pages first, then size. Both come from the same kind of read, so the
    // compiler would not notice a swap.
    return {kjson::integerOrHex(meta, "pages"), kjson::integerOrHex(meta, "size")};
}

Order Order::fromJson(const kjson::Object &detail)
{
    static constexpr auto kFields = std::tuple{
        kfield::integer(&Order::id, "id").hexText(), kfield::anyText(&Order::kind, "kind"),
        kfield::anyText(&Order::code, "code"),       kfield::anyText(&Order::title, "title"),
        kfield::anyText(&Order::client, "client"),   kfield::record(&Order::person, "person"),
        kfield::anyText(&Order::webUrl, "web_url"),  kfield::anyText(&Order::created, "created"),
        kfield::anyText(&Order::endUser, "end_user")};
    // Creates the record, so it has to run before the steps below: they add to this same `out`,
    // and a second `read` assigned to it would drop what they had set.
    Order out = kfield::read<Order>(detail, kFields);
    out.personName = out.person.name;
    const kjson::Object deadline = kjson::object(detail, "deadline");
    out.deadlineText = kjson::textOrJson(deadline, "text");
    out.deadlineDate = kjson::textOrJson(deadline, "date");
    const kjson::Object quote = kjson::object(detail, "quote");
    // Presence is judged by content: `"quote": {}` gives false, `"quote": {"amount": 5}` gives
    // true even without a status or approvals. The reads below run in both cases.
    out.quote = !quote.empty();
    static constexpr auto kStatus = std::tuple{
        kfield::anyText(&Order::statusLabel, "label"), kfield::anyText(&Order::statusIcon, "icon"),
        kfield::anyText(&Order::statusBg, "bg"), kfield::anyText(&Order::statusColor, "color"),
        kfield::anyText(&Order::statusBlocked, "blocked")};
    // The status lies two levels down but lands in flat members of the order: `{"quote":
    // {"status": {"label": "Open"}}}` sets `statusLabel` to "Open". `fill` writes into the
    // existing record where `read` would make a new one.
    kfield::fill(kjson::object(quote, "status"), kStatus, out);
    out.amount = kjson::textOrJson(quote, "amount");
    for (const kjson::Object &approval : kjson::objects(quote, "approvals"))
        out.approvals << Approval{kjson::textOrJson(approval, "label"),
                                  kjson::textOrJson(approval, "name"),
                                  kjson::isTrue(approval, "done")};
    static constexpr auto kSummary =
        std::tuple{kfield::integer(&Order::total, "total").hexText(),
                   kfield::integer(&Order::notReleased, "not_released").hexText(),
                   kfield::integer(&Order::toOrder, "to_order").hexText(),
                   kfield::integer(&Order::arriving, "arriving").hexText(),
                   kfield::integer(&Order::late, "late").hexText(),
                   kfield::integer(&Order::received, "received").hexText()};
    // The counts are taken as the payload states them, not worked out from `materials`, so `total`
    // can differ from the length of that list.
    kfield::fill(kjson::object(detail, "material_summary"), kSummary, out);
    out.materials = Material::list(kjson::objects(detail, "materials"));
    out.history = HistoryEntry::list(kjson::objects(detail, "history"));
    out.stages = Stage::list(kjson::objects(detail, "stages"));
    return out;
}

OrderRow OrderRow::fromJson(const kjson::Object &row)
{
    static constexpr auto kFields = std::tuple{
        kfield::integer(&OrderRow::id, "id").hexText(), kfield::anyText(&OrderRow::stage, "stage"),
        kfield::anyText(&OrderRow::stageLabel, "stage_label"),
        kfield::anyText(&OrderRow::subStatus, "sub_status"),
        kfield::integer(&OrderRow::exec, "exec").hexText()};
    OrderRow out = kfield::read<OrderRow>(row, kFields);
    // Blockers keep their payload order. `{"n": 2, "label": "Glass", "tone": "late"}` becomes
    // `Blocker{"Glass", "late", 2}`: the order of the keys does not matter, that of the braces
    // does.
    for (const kjson::Object &blocker : kjson::objects(row, "blockers"))
        out.blockers << Blocker{kjson::textOrJson(blocker, "label"),
                                kjson::textOrJson(blocker, "tone"),
                                kjson::integerOrHex(blocker, "n")};
    return out;
}

Event Event::fromJson(const kjson::Object &event)
{
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&Event::typeLabel, "type_label"),
                   kfield::anyText(&Event::dayLabel, "day_label"),
                   kfield::anyText(&Event::title, "title"),
                   kfield::anyText(&Event::time, "time"),
                   kfield::anyText(&Event::location, "location"),
                   kfield::anyText(&Event::description, "description"),
                   kfield::records(&Event::participants, "participants")};
    Event out = kfield::read<Event>(event, kFields);
    // The lead comes from `people`, a different key from the `participants` read above, so it need
    // not be one of the participants. When `people` is not an array, `lead` keeps its default.
    if (const kjson::Array *people = kjson::arr(kjson::at(event, "people"))) {
        // Skips entries that are not maps: in `["x", 7, {"name": "B"}, {"name": "C"}]` the third
        // entry becomes the lead and the fourth is ignored.
        const auto first =
            std::find_if(people->begin(), people->end(),
                         [](const kjson::Value &entry) { return entry.is_object(); });
        // An empty array, or one without a map, ends the search at `end()`, which must not be
        // dereferenced.
        if (first != people->end())
            out.lead = VaduPerson::fromJson(first->get_object());
    }
    // Gives one name per participant in the same order, empty names included, so an index fits
    // both lists. `std::as_const` makes the loop use const iterators, which do not detach a shared
    // Qt container.
    for (const VaduPerson &person : std::as_const(out.participants))
        out.participantNames << person.name;
    return out;
}

Client Client::fromJson(const kjson::Object &client)
{
    static constexpr auto kFields = std::tuple{kfield::integer(&Client::id, "id").hexText(),
                                               kfield::anyText(&Client::name, "name"),
                                               kfield::integer(&Client::quotes, "quotes").hexText(),
                                               kfield::integer(&Client::orders, "orders").hexText(),
                                               kfield::anyText(&Client::amount, "amount"),
                                               kfield::anyText(&Client::nextDue, "next_due")};
    // `quotes` and `orders` are the payload's own numbers; the items appended below do not change
    // them.
    Client out = kfield::read<Client>(client, kFields);
    // The braces follow the member order of `ClientItem`: the id, then five texts that would swap
    // silently if that order changed.
    for (const kjson::Object &item : kjson::objects(client, "items"))
        out.items << ClientItem{kjson::integerOrHex(item, "id"),   kjson::textOrJson(item, "kind"),
                                kjson::textOrJson(item, "code"),   kjson::textOrJson(item, "title"),
                                kjson::textOrJson(item, "status"), kjson::textOrJson(item, "due")};
    return out;
}

} // namespace vadu_modal
