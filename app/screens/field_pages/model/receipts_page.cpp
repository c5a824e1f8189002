#include "screens/field_pages/model/receipts_page.h"
#include "core/json_shape.h"

#include "core/json_read.h"
#include "screens/field_pages/model/field_values.h"

namespace area::field_pages {

QStringList ReceiptOrderHead::refsShown() const
{
    QStringList shown = refs.mid(0, 3);
    if (refs.size() > 3)
        shown.append(QStringLiteral("+%1").arg(refs.size() - 3));
    return shown;
}

QStringList ReceiptOrderHead::suppliersShown() const
{
    return kind == u"supplier" ? QStringList() : suppliers;
}

ReceiptOrderHead ReceiptOrderHead::fromJson(const kjson::Object &order)
{
    ReceiptOrderHead head;
    head.kind = kjson::str(order, "kind");
    head.code = kjson::str(order, "code");
    head.title = kjson::str(order, "title");
    head.firstEta = kjson::str(order, "first_eta");
    head.labelUrl = kjson::str(order, "label_url");
    head.detailUrl = kjson::str(order, "detail_url");
    head.lateItems = kjson::integerOrHex(kjson::at(order, "late_items"));
    head.worstDays = kjson::integerOrHex(kjson::at(order, "worst_days"));
    head.labelCount = kjson::integerOrHex(kjson::at(order, "label_count"));
    if (const kjson::Array *receivable = kjson::arr(kjson::at(order, "receivable")))
        head.receivable = qsizetype(receivable->size());
    head.refs = kjson::textList(kjson::at(order, "refs"));
    head.suppliers = kjson::strings(kjson::at(order, "suppliers"));
    return head;
}

QString ReceiptLine::pendingText() const
{
    return unit.isEmpty() ? pending : pending + u' ' + unit;
}

ReceiptLine ReceiptLine::fromJson(const kjson::Object &row)
{
    ReceiptLine line;
    line.id = kjson::integerOrHex(kjson::at(row, "id"));
    line.name = kjson::str(row, "name");
    line.search = kjson::str(row, "search");
    line.sku = kjson::str(row, "sku");
    line.supplier = kjson::str(row, "supplier");
    line.po = kjson::str(row, "po");
    line.ticketCode = kjson::str(row, "ticket_code");
    line.photo = kjson::str(row, "photo");
    line.photoFull = kjson::str(row, "photo_full");
    line.pending = kjson::str(row, "pending");
    line.ordered = kjson::str(row, "ordered");
    line.qtyValue = kjson::str(row, "qty_value");
    line.unit = kjson::str(row, "unit");
    line.eta = kjson::str(row, "eta");
    line.destKind = kjson::str(row, "dest_kind");
    line.destination = kjson::str(row, "destination");
    line.requester = kjson::str(row, "requester");
    line.requesterPhoto = kjson::str(row, "requester_photo");
    line.receivedAt = kjson::str(row, "received_at");
    line.labelUrl = kjson::str(row, "label_url");
    line.detailUrl = kjson::str(row, "detail_url");
    line.receivedValue = kjson::number(row, "received_value").value_or(0);
    line.pendingValue = kjson::number(row, "pending_value").value_or(0);
    line.late = kjson::isTrue(row, "late");
    line.daysLate = kjson::integerOrHex(kjson::at(row, "days_late"));
    line.canReceive = kjson::isTrue(row, "can_receive");
    return line;
}

QString ReceiptsPage::label(std::string_view key, const QString &fallback) const
{
    const QString text = kjson::str(kjson::at(labels, key));
    return text.isEmpty() ? fallback : text;
}

std::optional<kjson::Object> ReceiptsPage::itemById(qint64 id) const
{
    for (const kjson::Object &order : orders) {
        for (const kjson::Object &item : kjson::shapeList(order, "items")) {
            if (kjson::integerOrHex(kjson::at(item, "id")) == id)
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
    for (const kjson::Object &order : page.orders) {
        page.heads.append(ReceiptOrderHead::fromJson(order));
        QList<kjson::Object> items = kjson::shapeList(order, "items");
        QList<ReceiptLine> lines;
        lines.reserve(items.size());
        for (const kjson::Object &item : items)
            lines.append(ReceiptLine::fromJson(item));
        page.orderItems.append(std::move(items));
        page.orderLines.append(std::move(lines));
    }
    for (const kjson::Object &row : page.received)
        page.receivedLines.append(ReceiptLine::fromJson(row));
    page.title = kjson::str(kjson::at(answer, "title"));
    page.pollSeconds = kjson::integerOrHex(kjson::at(answer, "poll_seconds"));
    page.labels = kjson::object(answer, "labels");
    page.texts = kjson::textMap(kjson::at(answer, "labels"));
    const kjson::Object stats = kjson::object(answer, "stats");
    page.stats.items = kjson::integerOrHex(kjson::at(stats, "items"));
    page.stats.orders = kjson::integerOrHex(kjson::at(stats, "orders"));
    page.stats.late = kjson::integerOrHex(kjson::at(stats, "late"));
    page.stats.today = kjson::integerOrHex(kjson::at(stats, "today"));
    page.stats.noEta = kjson::integerOrHex(kjson::at(stats, "no_eta"));
    page.dates = kjson::object(answer, "dates");
    page.queueUrl = kjson::str(kjson::at(answer, "queue_url"));
    page.canOpenQueue = kjson::isTrue(answer, "can_open_queue");
    page.canEdit = kjson::isTrue(answer, "can_edit");
    return page;
}

} // namespace area::field_pages
