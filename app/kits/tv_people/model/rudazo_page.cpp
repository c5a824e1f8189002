#include "kits/tv_people/model/rudazo_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace people_v2 {

namespace rudazo_page_read {

/// The entries of a list member as texts (each entry counts; a value that is no list is none).
QStringList texts(const kjson::Object &map, std::string_view key)
{
    QStringList out;
    if (const kjson::Array *list = kjson::arr(kjson::at(map, key))) {
        for (const kjson::Value &entry : *list)
            out << kjson::str(&entry);
    }
    return out;
}

} // namespace rudazo_page_read

RudazoOrder RudazoOrder::fromJson(const kjson::Object &record)
{
    namespace r = rudazo_page_read;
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
                   kfield::integer(&RudazoOrder::boxCount, "box_count")};
    RudazoOrder out = kfield::read<RudazoOrder>(record, kFields);
    const kjson::Object due = kjson::object(record, "due");
    out.dueTone = kjson::str(due, "tone");
    out.dueText = kjson::str(due, "text");
    out.dueDate = kjson::str(due, "date");
    out.steps = r::texts(record, "steps");
    out.boxes = r::texts(record, "boxes");
    for (const kjson::Object &entry : kjson::objects(record, "all_steps"))
        out.allSteps << RudazoStep{kjson::str(entry, "label"), kjson::isTrue(entry, "on")};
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

const RudazoOrder *RudazoPage::find(const QString &id) const
{
    const auto found = orders.constFind(id);
    return found == orders.constEnd() ? nullptr : &*found;
}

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
    namespace r = rudazo_page_read;
    RudazoPage page;
    page.order = r::texts(payload, "order");
    page.installs = r::texts(payload, "install_list");
    for (const auto &member : kjson::object(payload, "items")) {
        const kjson::Object record = kjson::object(&member.value());
        if (!record.empty())
            page.orders.insert(kjson::qstr(member.key()), RudazoOrder::fromJson(record));
    }
    for (const kjson::Object &record : kjson::objects(payload, "boxes"))
        page.boxes << RudazoBox{kjson::str(record, "label"), r::texts(record, "items")};
    return page;
}

} // namespace people_v2
