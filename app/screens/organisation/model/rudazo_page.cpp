/*
 * Reads the two answers of the site boxes pages: the list with its filters and key figures, and a
 * single box with its items and reservations. `RudazoPage::fromJson` hands each entry of `items`
 * to `RudazoBox::fromJson`, and `RudazoBoxPage::fromJson` does the same with `RudazoItem` and
 * `RudazoReservation`. Most odd input falls back to an empty text, a zero or an empty list. Two
 * cases throw instead, and the caller then gets no page at all: a list entry that is not a map,
 * and a single-box answer without its box.
 */
#include "screens/organisation/model/rudazo_page.h"
#include "core/json_fields.h"

#include "core/json_shape.h"

#include "core/json_read.h"

#include <stdexcept>

RudazoBox RudazoBox::fromJson(const kjson::Object &box)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&RudazoBox::id, "id"),
                   kfield::text(&RudazoBox::code, "code"),
                   kfield::text(&RudazoBox::name, "name"),
                   kfield::text(&RudazoBox::photoUrl, "photo_url"),
                   kfield::text(&RudazoBox::status, "status"),
                   kfield::text(&RudazoBox::statusLabel, "status_label")};
    RudazoBox out = kfield::read<RudazoBox>(box, kFields);
    // The counts stay outside the table because they are stricter than its fields: only a JSON
    // number counts, so 3 gives 3 while the text "3" gives 0. They are set after the read, which
    // creates the object they go into.
    out.itemsCount = kjson::number(box, "items_count").value_or(0.0);
    out.shortageCount = kjson::number(box, "shortage_count").value_or(0.0);
    out.pendingReplenishments = kjson::number(box, "pending_replenishments").value_or(0.0);
    out.upcomingReservations = kjson::number(box, "upcoming_reservations").value_or(0.0);
    return out;
}

RudazoPage RudazoPage::fromJson(const kjson::Object &answer)
{
    RudazoPage page;
    // Walks the raw array rather than `kjson::objects`, which would silently drop the entries that
    // have to stop the load here.
    if (const kjson::Array *list = kjson::arr(kjson::at(answer, "items"))) {
        for (const kjson::Value &entry : *list) {
            if (!entry.is_object())
                throw std::runtime_error("rudazo: an items entry is not an object");
            page.boxes.append(RudazoBox::fromJson(entry.as_object()));
        }
    }
    // Tests for the member, not for its content: a `title` that is present but empty still sets
    // the optional, and so replaces the screen's own title with an empty one.
    if (kjson::at(answer, "title"))
        page.title = kjson::str(answer, "title");
    page.eyebrow = kjson::str(answer, "eyebrow");
    if (const kjson::Array *stats = kjson::arr(kjson::at(answer, "stats"))) {
        // Filled apart and moved in at the end, so a `stats` that is an empty list gives a set but
        // empty list, distinct from the unset optional that a missing `stats` leaves.
        QList<RudazoStat> list;
        for (const kjson::Value &entry : *stats) {
            if (!entry.is_object())
                continue;
            const kjson::Object &stat = entry.as_object();
            // Only a missing or null value turns into "0"; an empty text stays empty here, unlike
            // in `OrgStat::listOf`.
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
    static constexpr auto kFields = std::tuple{
        kfield::text(&RudazoItem::photoUrl, "photo_url"), kfield::text(&RudazoItem::name, "name"),
        kfield::text(&RudazoItem::code, "code"), kfield::text(&RudazoItem::unit, "unit")};
    RudazoItem out = kfield::read<RudazoItem>(item, kFields);
    out.current = kjson::number(item, "current").value_or(0.0);
    out.expected = kjson::number(item, "expected").value_or(0.0);
    out.missing = kjson::number(item, "missing").value_or(0.0);
    return out;
}

RudazoReservation RudazoReservation::fromJson(const kjson::Object &reservation)
{
    // Aggregate initialisation goes by position, so this order must match the member order of
    // `RudazoReservation`. All five are texts, so a swap would compile unnoticed.
    return {kjson::str(reservation, "start_date"), kjson::str(reservation, "end_date"),
            kjson::str(reservation, "slot"), kjson::str(reservation, "title"),
            kjson::str(reservation, "responsible")};
}

RudazoBoxPage RudazoBoxPage::fromJson(const kjson::Object &answer)
{
    // Checked before anything is read, because every field below, the two lists included, comes
    // from inside this map and not from the answer's top level.
    const kjson::Object *box = kjson::obj(kjson::at(answer, "box"));
    if (!box)
        throw KShapeError("rudazo: the answer holds no box");
    static constexpr auto kRudazoBoxPageFields =
        std::tuple{kfield::text(&RudazoBoxPage::code, "code"),
                   kfield::text(&RudazoBoxPage::name, "name"),
                   kfield::text(&RudazoBoxPage::photoUrl, "photo_url"),
                   kfield::text(&RudazoBoxPage::statusLabel, "status_label"),
                   kfield::text(&RudazoBoxPage::notes, "notes"),
                   kfield::text(&RudazoBoxPage::webUrl, "web_url")};
    RudazoBoxPage out = kfield::read<RudazoBoxPage>(*box, kRudazoBoxPageFields);
    for (const kjson::Object &item : kjson::objects(*box, "items"))
        out.items.append(RudazoItem::fromJson(item));
    for (const kjson::Object &reservation : kjson::objects(*box, "reservations"))
        out.reservations.append(RudazoReservation::fromJson(reservation));
    return out;
}
