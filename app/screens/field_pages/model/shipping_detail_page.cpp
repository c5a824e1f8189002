#include "screens/field_pages/model/shipping_detail_page.h"
#include "core/json_shape.h"

#include "core/json_read.h"
#include "screens/field_pages/model/field_values.h"

namespace area::field_pages {

namespace {

ShippingLabel shippingLabelOf(const kjson::Object &selected, std::string_view key)
{
    const kjson::Object chip = kjson::object(selected, key);
    return {kjson::str(chip, "label"), kjson::str(chip, "tone")};
}

} // namespace

ShippingDetailPage ShippingDetailPage::fromJson(const kjson::Object &payload)
{
    ShippingDetailPage page;
    page.labels = kjson::textMap(kjson::at(payload, "labels"));
    const kjson::Object s = kjson::object(payload, "selected");
    page.hasSelected = !s.empty();
    page.id = kjson::integerOrHex(kjson::at(s, "id"));
    page.status = shippingLabelOf(s, "status");
    page.priority = shippingLabelOf(s, "priority");
    page.title = kjson::str(s, "title");
    page.client = kjson::str(s, "client");
    page.canAccept = kjson::isTrue(s, "can_accept");
    page.canComplete = kjson::isTrue(s, "can_complete");
    page.recipient = kjson::str(s, "recipient");
    page.address = kjson::str(s, "address");
    page.contact = kjson::str(s, "contact");
    page.deadline = kjson::str(s, "deadline");
    page.dispatchDate = kjson::str(s, "dispatch_date");
    page.provider = kjson::str(s, "provider");
    page.mode = kjson::str(s, "mode");
    page.distance = kjson::str(s, "distance");
    page.minutes = kjson::str(s, "minutes");
    page.serviceNote = kjson::str(s, "service_note");
    page.deliveredAt = kjson::str(s, "delivered_at");
    page.deliveryPhoto = kjson::str(s, "delivery_photo");
    for (const kjson::Object &part : kjson::shapeList(s, "parts"))
        page.parts.append(
            {kjson::str(part, "name"), kjson::str(part, "notes"), kjson::str(part, "qty")});
    for (const kjson::Object &entry : kjson::shapeList(s, "history"))
        page.history.append({kjson::str(entry, "label"), kjson::str(entry, "when"),
                             kjson::str(entry, "who"), kjson::str(entry, "notes"),
                             kjson::str(entry, "photo")});
    return page;
}

} // namespace area::field_pages
