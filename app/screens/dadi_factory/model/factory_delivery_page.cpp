/*
 * Turns the delivery list's answers into plain values: the list itself, the receipt of a batch
 * delivery and the words of the leader prompt. Flat records go through compile-time field tables,
 * while members with a range or a fallback are read by hand. The readers keep nothing between
 * calls, and a malformed member costs its own value rather than the whole answer.
 */
#include "screens/dadi_factory/model/factory_delivery_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace area::dadi_factory {

FactoryDeliveryOrder FactoryDeliveryOrder::fromJson(const kjson::Object &entry)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&FactoryDeliveryOrder::id, "id"),
                   kfield::text(&FactoryDeliveryOrder::ref, "ref"),
                   kfield::text(&FactoryDeliveryOrder::title, "title"),
                   kfield::text(&FactoryDeliveryOrder::client, "client"),
                   kfield::text(&FactoryDeliveryOrder::defaultDate, "default_date")};
    return kfield::read<FactoryDeliveryOrder>(entry, kFields);
}

QString FactoryDeliveryPage::text(std::string_view key, const QString &fallback) const
{
    // The view need not end in a zero, so its length goes along. A key stored with empty text
    // returns that empty text, not the fallback.
    return texts.value(QString::fromUtf8(key.data(), qsizetype(key.size())), fallback);
}

FactoryDeliveryPage FactoryDeliveryPage::fromJson(const kjson::Object &answer)
{
    FactoryDeliveryPage page;
    page.items.append(kfield::listOf<FactoryDeliveryOrder>(kjson::at(answer, "items")));
    // The range is tested before the cast because converting a double outside int's range is
    // undefined. 250.8 becomes 250, while 2e9 leaves the default of 100.
    const std::optional<double> limit = kjson::num(answer, "batch_limit");
    if (limit && *limit > -1.0e9 && *limit < 1.0e9)
        page.batchLimit = int(*limit);
    page.canDeliver = kjson::isTrue(answer, "can_deliver");
    page.today = kjson::str(answer, "today");
    for (const auto &entry : kjson::object(kjson::at(answer, "texts"))) {
        // Storing a null as empty text would make text() return "" instead of the caller's
        // fallback.
        if (!entry.value().is_null())
            page.texts.insert(kjson::qstr(entry.key()), kjson::str(&entry.value()));
    }
    return page;
}

FactoryDeliveryReceipt FactoryDeliveryReceipt::fromJson(const kjson::Object &answer)
{
    FactoryDeliveryReceipt receipt;
    receipt.listed = kjson::arr(kjson::at(answer, "results")) != nullptr;
    receipt.message = kjson::str(answer, "message");
    for (const kjson::Object &entry : kjson::objects(answer, "results")) {
        // An entry without a literal true `ok` counts as a failure, so a missing flag is reported
        // too.
        if (kjson::isTrue(entry, "ok"))
            continue;
        Failure failure;
        if (const kjson::Value *ticket = kjson::at(entry, "ticket_id"))
            failure.ticketId = kjson::integer(ticket);
        failure.ticketText = kjson::str(entry, "ticket_id");
        failure.message = kjson::str(entry, "message");
        receipt.failures.append(failure);
    }
    if (const kjson::Array *list = kjson::arr(kjson::at(answer, "delivery_ids"))) {
        for (const kjson::Value &value : *list) {
            const std::optional<double> n = kjson::number(&value);
            // Both bounds lie inside qint64 (about ±9.22e18), so the cast is defined; a fraction
            // is dropped, 41.9 giving 41.
            if (n && *n > -9.0e18 && *n < 9.0e18)
                receipt.deliveryIds.append(qint64(*n));
        }
    }
    receipt.printed = kjson::isTrue(kjson::object(answer, "print"), "ok");
    return receipt;
}

FactoryLeaderPrompt FactoryLeaderPrompt::fromJson(const kjson::Value *copy)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&FactoryLeaderPrompt::title, "title"),
                   kfield::text(&FactoryLeaderPrompt::placeholder, "placeholder"),
                   kfield::text(&FactoryLeaderPrompt::body, "body"),
                   kfield::text(&FactoryLeaderPrompt::enter, "enter")};
    return kfield::read<FactoryLeaderPrompt>(kjson::object(copy), kFields);
}

} // namespace area::dadi_factory
