#include "screens/field_pages/model/receipts_page.h"
#include "core/json_shape.h"

#include "core/json_read.h"
#include "screens/field_pages/model/field_values.h"

namespace area::field_pages {

QString ReceiptsPage::label(std::string_view key, const QString &fallback) const
{
    const QString text = v18s(kjson::at(labels, key));
    return text.isEmpty() ? fallback : text;
}

std::optional<kjson::Object> ReceiptsPage::itemById(qint64 id) const
{
    for (const kjson::Object &order : orders) {
        for (const kjson::Object &item : kjson::shapeList(order, "items")) {
            if (v18i(kjson::at(item, "id")) == id)
                return item;
        }
    }
    return std::nullopt;
}

kjson::Object ReceiptsPage::receivePayload() const
{
    kjson::Array list;
    list.reserve(size_t(orders.size()));
    for (const kjson::Object &order : orders)
        list.emplace_back(order);
    kjson::Object payload;
    payload["labels"] = labels;
    payload["orders"] = std::move(list);
    return payload;
}

ReceiptsPage ReceiptsPage::fromJson(const kjson::Object &answer)
{
    ReceiptsPage page;
    // What the list needs is read first: an answer it cannot read is a failed load.
    page.orders = kjson::shapeList(answer, "orders");
    for (const kjson::Object &order : page.orders)
        (void)kjson::shapeList(order, "items");
    page.received = kjson::shapeList(answer, "received");
    page.title = v18s(kjson::at(answer, "title"));
    page.pollSeconds = v18i(kjson::at(answer, "poll_seconds"));
    page.labels = kjson::object(answer, "labels");
    const kjson::Object stats = kjson::object(answer, "stats");
    page.stats.items = v18i(kjson::at(stats, "items"));
    page.stats.orders = v18i(kjson::at(stats, "orders"));
    page.stats.late = v18i(kjson::at(stats, "late"));
    page.stats.today = v18i(kjson::at(stats, "today"));
    page.stats.noEta = v18i(kjson::at(stats, "no_eta"));
    page.dates = kjson::object(answer, "dates");
    page.queueUrl = v18s(kjson::at(answer, "queue_url"));
    page.canOpenQueue = kjson::isTrue(answer, "can_open_queue");
    page.canEdit = kjson::isTrue(answer, "can_edit");
    return page;
}

} // namespace area::field_pages
