/*
 * Reads the orders once into a hash by id and keeps the lists that refer to them as bare ids.
 * `RudazoPage::fromJson` does not compare the two, so `order`, `installs` and the boxes may name
 * ids without an order. `find` and `known` settle that at lookup: the first answers null, the
 * second leaves such ids out.
 */
#include "kits/tv_people/model/rudazo_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace people_v2 {

RudazoOrder RudazoOrder::fromJson(const kjson::Object &record)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&RudazoOrder::ref, "ref"),
                   kfield::text(&RudazoOrder::title, "title"),
                   kfield::text(&RudazoOrder::client, "client"),
                   kfield::text(&RudazoOrder::status, "status"),
                   kfield::text(&RudazoOrder::statusLabel, "status_label"),
                   kfield::text(&RudazoOrder::accent, "accent"),
                   kfield::text(&RudazoOrder::url, "url"),
                   kfield::text(&RudazoOrder::install, "install"),
                   kfield::text(&RudazoOrder::installLabel, "install_label"),
                   kfield::integer(&RudazoOrder::stepCount, "step_count"),
                   kfield::integer(&RudazoOrder::boxCount, "box_count"),
                   kfield::textList(&RudazoOrder::steps, "steps"),
                   kfield::textList(&RudazoOrder::boxes, "boxes")};
    // A second table, because these fields sit one level down in `due` but belong to the same flat
    // order; `fill` adds them to the order already read.
    static constexpr auto kDue = std::tuple{kfield::text(&RudazoOrder::dueTone, "tone"),
                                            kfield::text(&RudazoOrder::dueText, "text"),
                                            kfield::text(&RudazoOrder::dueDate, "date")};
    RudazoOrder out = kfield::read<RudazoOrder>(record, kFields);
    kfield::fill(kjson::object(record, "due"), kDue, out);
    for (const kjson::Object &entry : kjson::objects(record, "all_steps"))
        out.allSteps << RudazoStep{kjson::str(entry, "label"), kjson::isTrue(entry, "on")};
    // Any map sets the reservation, even an empty one, whose texts are then blank; anything else
    // leaves it unset. The checkout below follows the same rule.
    if (const kjson::Object *reservation = kjson::obj(kjson::at(record, "reservation"))) {
        out.reservation = RudazoReservation{
            kjson::str(*reservation, "status_label"), kjson::str(*reservation, "resp"),
            kjson::str(*reservation, "start"),        kjson::str(*reservation, "end"),
            kjson::str(*reservation, "slot"),         kjson::str(*reservation, "notes")};
    }
    if (const kjson::Object *checkout = kjson::obj(kjson::at(record, "checkout"))) {
        out.checkout =
            RudazoCheckout{kjson::str(*checkout, "resp"), kjson::str(*checkout, "started"),
                           kjson::str(*checkout, "closed"), kjson::str(*checkout, "notes"),
                           kjson::isTrue(*checkout, "open")};
    }
    return out;
}

// The pointer leads into `orders`, so it holds only as long as the page lives and the hash is not
// changed.
const RudazoOrder *RudazoPage::find(const QString &id) const
{
    const auto found = orders.constFind(id);
    return found == orders.constEnd() ? nullptr : &*found;
}

// Gives copies in the order of `ids`, and an id listed twice comes twice: A, X, A with X unknown
// gives A, A.
QList<RudazoOrder> RudazoPage::known(const QStringList &ids) const
{
    QList<RudazoOrder> out;
    for (const QString &id : ids) {
        if (const RudazoOrder *order = find(id))
            out << *order;
    }
    return out;
}

RudazoPage RudazoPage::fromJson(const kjson::Object &payload)
{
    RudazoPage page;
    page.order = kjson::textList(kjson::at(payload, "order"));
    page.installs = kjson::textList(kjson::at(payload, "install_list"));
    for (const auto &member : kjson::object(payload, "items")) {
        // A value that is no map reads as an empty one, so both are skipped here and `find`
        // answers null for them. The key of the map is the id, not the order's `ref`.
        const kjson::Object record = kjson::object(&member.value());
        if (!record.empty())
            page.orders.insert(kjson::qstr(member.key()), RudazoOrder::fromJson(record));
    }
    for (const kjson::Object &record : kjson::objects(payload, "boxes"))
        page.boxes << RudazoBox{kjson::str(record, "label"),
                                kjson::textList(kjson::at(record, "items"))};
    return page;
}

} // namespace people_v2
