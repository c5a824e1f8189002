/*
 * Turns the shipping answer into one flat value for the delivery's detail. fromJson() takes the
 * labels from the payload itself and the rest from its `selected` map: single values through a
 * table that pairs each member with its key, then the two lists entry by entry in the order given.
 * shippingLabelOf() serves that table as the reading rule for both pills.
 */
#include "screens/field_pages/model/shipping_detail_page.h"
#include "core/json_fields.h"
#include "core/json_shape.h"

#include "core/json_read.h"
#include "screens/field_pages/model/field_values.h"

namespace area::field_pages {

namespace {

/// A pill from a map member: its label and tone texts; anything else reads as an empty pill.
ShippingLabel shippingLabelOf(const kjson::Value *value)
{
    const kjson::Object chip = kjson::object(value);
    return {kjson::str(chip, "label"), kjson::str(chip, "tone")};
}

} // namespace

ShippingDetailPage ShippingDetailPage::fromJson(const kjson::Object &payload)
{
    // A new single-value member needs an entry here too; without one it silently keeps its
    // default.
    static constexpr auto kSelectedFields =
        std::tuple{kfield::integer(&ShippingDetailPage::id, "id").hexText(),
                   kfield::rule(&ShippingDetailPage::status, "status", shippingLabelOf),
                   kfield::rule(&ShippingDetailPage::priority, "priority", shippingLabelOf),
                   kfield::text(&ShippingDetailPage::title, "title"),
                   kfield::text(&ShippingDetailPage::client, "client"),
                   kfield::isTrue(&ShippingDetailPage::canAccept, "can_accept"),
                   kfield::isTrue(&ShippingDetailPage::canComplete, "can_complete"),
                   kfield::text(&ShippingDetailPage::recipient, "recipient"),
                   kfield::text(&ShippingDetailPage::address, "address"),
                   kfield::text(&ShippingDetailPage::contact, "contact"),
                   kfield::text(&ShippingDetailPage::deadline, "deadline"),
                   kfield::text(&ShippingDetailPage::dispatchDate, "dispatch_date"),
                   kfield::text(&ShippingDetailPage::provider, "provider"),
                   kfield::text(&ShippingDetailPage::mode, "mode"),
                   kfield::text(&ShippingDetailPage::distance, "distance"),
                   kfield::text(&ShippingDetailPage::minutes, "minutes"),
                   kfield::text(&ShippingDetailPage::serviceNote, "service_note"),
                   kfield::text(&ShippingDetailPage::deliveredAt, "delivered_at"),
                   kfield::text(&ShippingDetailPage::deliveryPhoto, "delivery_photo")};
    ShippingDetailPage page;
    page.labels = kjson::textMap(kjson::at(payload, "labels"));
    const kjson::Object s = kjson::object(payload, "selected");
    // Judged by the map having any member at all, not by the id, so a `selected` holding only a
    // title counts.
    page.hasSelected = !s.empty();
    kfield::fill(s, kSelectedFields, page);
    // The braces fill ShippingItem by position. Its members are all QString, so reordering them in
    // the struct would still compile and put texts in the wrong place.
    for (const kjson::Object &part : kjson::shapeList(s, "parts"))
        page.parts.append(
            {kjson::str(part, "name"), kjson::str(part, "notes"), kjson::str(part, "qty")});
    // The same holds for ShippingStep: label, when, who, notes, photo must follow its declaration.
    // An empty `selected` leaves both lists empty.
    for (const kjson::Object &entry : kjson::shapeList(s, "history"))
        page.history.append({kjson::str(entry, "label"), kjson::str(entry, "when"),
                             kjson::str(entry, "who"), kjson::str(entry, "notes"),
                             kjson::str(entry, "photo")});
    return page;
}

} // namespace area::field_pages
