#include "screens/organisation/model/rudazo_page.h"

#include "core/json_shape.h"

#include "core/json_read.h"

#include <stdexcept>

RudazoBox RudazoBox::fromJson(const kjson::Object &box)
{
    RudazoBox out;
    out.id = kjson::integer(box, "id");
    out.code = kjson::str(box, "code");
    out.name = kjson::str(box, "name");
    out.photoUrl = kjson::str(box, "photo_url");
    out.status = kjson::str(box, "status");
    out.statusLabel = kjson::str(box, "status_label");
    out.itemsCount = kjson::number(box, "items_count").value_or(0.0);
    out.shortageCount = kjson::number(box, "shortage_count").value_or(0.0);
    out.pendingReplenishments = kjson::number(box, "pending_replenishments").value_or(0.0);
    out.upcomingReservations = kjson::number(box, "upcoming_reservations").value_or(0.0);
    return out;
}

RudazoPage RudazoPage::fromJson(const kjson::Object &answer)
{
    RudazoPage page;
    if (const kjson::Array *list = kjson::arr(kjson::at(answer, "items"))) {
        for (const kjson::Value &entry : *list) {
            if (!entry.is_object())
                throw std::runtime_error("rudazo: an items entry is not an object");
            page.boxes.append(RudazoBox::fromJson(entry.as_object()));
        }
    }
    if (kjson::at(answer, "title"))
        page.title = kjson::str(answer, "title");
    page.eyebrow = kjson::str(answer, "eyebrow");
    if (const kjson::Array *stats = kjson::arr(kjson::at(answer, "stats"))) {
        QList<RudazoStat> list;
        for (const kjson::Value &entry : *stats) {
            if (!entry.is_object())
                continue;
            const kjson::Object &stat = entry.as_object();
            const kjson::Value *value = kjson::at(stat, "value");
            list.append({kjson::str(stat, "key"), kjson::str(stat, "label"),
                         value && !value->is_null() ? kjson::str(value) : QStringLiteral("0")});
        }
        page.stats = std::move(list);
    }
    const kjson::Object labels = kjson::object(answer, "labels");
    page.statusCaption = kjson::str(labels, "status");
    page.shortageCaption = kjson::str(labels, "shortage");
    for (const kjson::Object &option : kjson::objects(answer, "statuses"))
        page.statuses.append({kjson::str(option, "value"), kjson::str(option, "label")});
    for (const kjson::Object &option : kjson::objects(answer, "shortage_filters"))
        page.shortageFilters.append({kjson::str(option, "value"), kjson::str(option, "label")});
    return page;
}

RudazoItem RudazoItem::fromJson(const kjson::Object &item)
{
    RudazoItem out;
    out.photoUrl = kjson::str(item, "photo_url");
    out.name = kjson::str(item, "name");
    out.code = kjson::str(item, "code");
    out.unit = kjson::str(item, "unit");
    out.current = kjson::number(item, "current").value_or(0.0);
    out.expected = kjson::number(item, "expected").value_or(0.0);
    out.missing = kjson::number(item, "missing").value_or(0.0);
    return out;
}

RudazoReservation RudazoReservation::fromJson(const kjson::Object &reservation)
{
    return {kjson::str(reservation, "start_date"), kjson::str(reservation, "end_date"),
            kjson::str(reservation, "slot"), kjson::str(reservation, "title"),
            kjson::str(reservation, "responsible")};
}

RudazoBoxPage RudazoBoxPage::fromJson(const kjson::Object &answer)
{
    const kjson::Object *box = kjson::obj(kjson::at(answer, "box"));
    if (!box)
        throw KShapeError("rudazo: the answer holds no box");
    RudazoBoxPage out;
    out.code = kjson::str(*box, "code");
    out.name = kjson::str(*box, "name");
    out.photoUrl = kjson::str(*box, "photo_url");
    out.statusLabel = kjson::str(*box, "status_label");
    out.notes = kjson::str(*box, "notes");
    out.webUrl = kjson::str(*box, "web_url");
    for (const kjson::Object &item : kjson::objects(*box, "items"))
        out.items.append(RudazoItem::fromJson(item));
    for (const kjson::Object &reservation : kjson::objects(*box, "reservations"))
        out.reservations.append(RudazoReservation::fromJson(reservation));
    return out;
}
