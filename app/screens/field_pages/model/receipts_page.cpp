/*
 * Reads the receiving page's answer into records the list can draw without going back to the JSON.
 * ReceiptsPage::fromJson drives it: it keeps the orders and received rows as raw maps, then
 * derives heads, items and lines from them through the smaller fromJson functions. The derived
 * lists run parallel to the raw ones, so one index names the same order in each of them. The raw
 * maps stay because itemById and receivePayload work on them.
 */
#include "screens/field_pages/model/receipts_page.h"
#include "core/json_fields.h"
#include "core/json_shape.h"

#include "core/json_read.h"
#include "screens/field_pages/model/field_values.h"

namespace area::field_pages {

QStringList ReceiptOrderHead::refsShown() const
{
    // `mid` returns the whole list when it has three entries or fewer. Five references give the
    // first three and "+2".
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
    // Binds each JSON key to its member. `receivable` is missing here because only the length of
    // that list is wanted; it is set after the read.
    static constexpr auto kFields =
        std::tuple{kfield::text(&ReceiptOrderHead::kind, "kind"),
                   kfield::text(&ReceiptOrderHead::code, "code"),
                   kfield::text(&ReceiptOrderHead::title, "title"),
                   kfield::text(&ReceiptOrderHead::firstEta, "first_eta"),
                   kfield::text(&ReceiptOrderHead::labelUrl, "label_url"),
                   kfield::text(&ReceiptOrderHead::detailUrl, "detail_url"),
                   kfield::integer(&ReceiptOrderHead::lateItems, "late_items").hexText(),
                   kfield::integer(&ReceiptOrderHead::worstDays, "worst_days").hexText(),
                   kfield::integer(&ReceiptOrderHead::labelCount, "label_count").hexText(),
                   kfield::textList(&ReceiptOrderHead::refs, "refs"),
                   kfield::strings(&ReceiptOrderHead::suppliers, "suppliers")};
    ReceiptOrderHead head = kfield::read<ReceiptOrderHead>(order, kFields);
    // When `receivable` is no list the count keeps its default of 0.
    if (const kjson::Array *receivable = kjson::arr(kjson::at(order, "receivable")))
        head.receivable = qsizetype(receivable->size());
    return head;
}

QString ReceiptLine::pendingText() const
{
    return unit.isEmpty() ? pending : pending + u' ' + unit;
}

ReceiptLine ReceiptLine::fromJson(const kjson::Object &row)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&ReceiptLine::id, "id").hexText(),
                   kfield::text(&ReceiptLine::name, "name"),
                   kfield::text(&ReceiptLine::search, "search"),
                   kfield::text(&ReceiptLine::sku, "sku"),
                   kfield::text(&ReceiptLine::supplier, "supplier"),
                   kfield::text(&ReceiptLine::po, "po"),
                   kfield::text(&ReceiptLine::ticketCode, "ticket_code"),
                   kfield::text(&ReceiptLine::photo, "photo"),
                   kfield::text(&ReceiptLine::photoFull, "photo_full"),
                   kfield::text(&ReceiptLine::pending, "pending"),
                   kfield::text(&ReceiptLine::ordered, "ordered"),
                   kfield::text(&ReceiptLine::qtyValue, "qty_value"),
                   kfield::text(&ReceiptLine::unit, "unit"),
                   kfield::text(&ReceiptLine::eta, "eta"),
                   kfield::text(&ReceiptLine::destKind, "dest_kind"),
                   kfield::text(&ReceiptLine::destination, "destination"),
                   kfield::text(&ReceiptLine::requester, "requester"),
                   kfield::text(&ReceiptLine::requesterPhoto, "requester_photo"),
                   kfield::text(&ReceiptLine::receivedAt, "received_at"),
                   kfield::text(&ReceiptLine::labelUrl, "label_url"),
                   kfield::text(&ReceiptLine::detailUrl, "detail_url"),
                   kfield::isTrue(&ReceiptLine::late, "late"),
                   kfield::integer(&ReceiptLine::daysLate, "days_late").hexText(),
                   kfield::isTrue(&ReceiptLine::canReceive, "can_receive")};
    ReceiptLine line = kfield::read<ReceiptLine>(row, kFields);
    // These two are numbers to calculate with, while `pending` beside them is the text to display.
    // A value sent as the text "5" therefore gives 0 here, though the same kind of value in
    // `pending` shows as "5".
    line.receivedValue = kjson::number(row, "received_value").value_or(0);
    line.pendingValue = kjson::number(row, "pending_value").value_or(0);
    return line;
}

QString ReceiptsPage::label(std::string_view key, const QString &fallback) const
{
    // A label the server sends empty is treated like a missing one, so the fallback appears in
    // both cases.
    const QString text = kjson::str(kjson::at(labels, key));
    return text.isEmpty() ? fallback : text;
}

// Walks the orders in the answer's sequence and returns a copy of the first hit, so with a part
// listed in two orders the earlier order's record wins. Each call searches afresh; for many
// lookups an index by id is cheaper.
std::optional<kjson::Object> ReceiptsPage::itemById(qint64 id) const
{
    for (const kjson::Object &order : orders) {
        for (const kjson::Object &item : kjson::shapeList(order, "items")) {
            // An unreadable id reads as 0, so 0 does not identify a particular part.
            if (kjson::integerOrHex(kjson::at(item, "id")) == id)
                return item;
        }
    }
    return std::nullopt;
}

// Builds a separate object from copies, so whoever receives it can change it without touching the
// page. The received rows are not part of it.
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

ReceiptDates ReceiptDates::fromJson(const kjson::Object &dates)
{
    static constexpr auto kFields = std::tuple{kfield::text(&ReceiptDates::today, "today"),
                                               kfield::text(&ReceiptDates::tomorrow, "tomorrow"),
                                               kfield::text(&ReceiptDates::week, "week"),
                                               kfield::text(&ReceiptDates::month, "month")};
    return kfield::read<ReceiptDates>(dates, kFields);
}

ReceiptsPage ReceiptsPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::shapeList(&ReceiptsPage::orders, "orders"),
                   kfield::shapeList(&ReceiptsPage::received, "received"),
                   kfield::text(&ReceiptsPage::title, "title"),
                   kfield::integer(&ReceiptsPage::pollSeconds, "poll_seconds").hexText(),
                   kfield::map(&ReceiptsPage::labels, "labels"),
                   kfield::record(&ReceiptsPage::dates, "dates"),
                   kfield::text(&ReceiptsPage::queueUrl, "queue_url"),
                   kfield::isTrue(&ReceiptsPage::canOpenQueue, "can_open_queue"),
                   kfield::isTrue(&ReceiptsPage::canEdit, "can_edit")};
    // `orders`, `received` and `labels` must be filled before the steps below, which derive the
    // drawing data from them.
    ReceiptsPage page = kfield::read<ReceiptsPage>(answer, kFields);
    // What the list needs is read first: an answer it cannot read is a failed load.
    for (const kjson::Object &order : page.orders)
        (void)kjson::shapeList(order, "items");
    // Each round appends exactly one entry to `heads`, `orderItems` and `orderLines`, so index i
    // means the same order in these and in `orders`. Skipping an order in one of them would shift
    // the ones after it.
    for (const kjson::Object &order : page.orders) {
        page.heads.append(ReceiptOrderHead::fromJson(order));
        // Items and lines are built from the same list in the same order, so a position from
        // ReceiptFilter::visibleIndexes fits both.
        QList<kjson::Object> items = kjson::shapeList(order, "items");
        QList<ReceiptLine> lines;
        lines.reserve(items.size());
        for (const kjson::Object &item : items)
            lines.append(ReceiptLine::fromJson(item));
        // Moved only now, because the loop above still reads the items to make their lines.
        page.orderItems.append(std::move(items));
        page.orderLines.append(std::move(lines));
    }
    // One line per received row, in the same order, keeps `receivedLines` parallel to `received`.
    for (const kjson::Object &row : page.received)
        page.receivedLines.append(ReceiptLine::fromJson(row));
    // The same labels a second time, flattened to texts for quick lookup by the rows; `labels`
    // keeps the raw map that label() and receivePayload() use.
    page.texts = kjson::textMap(kjson::at(answer, "labels"));
    static constexpr auto kStatFields =
        std::tuple{kfield::integer(&ReceiptStats::items, "items").hexText(),
                   kfield::integer(&ReceiptStats::orders, "orders").hexText(),
                   kfield::integer(&ReceiptStats::late, "late").hexText(),
                   kfield::integer(&ReceiptStats::today, "today").hexText(),
                   kfield::integer(&ReceiptStats::noEta, "no_eta").hexText()};
    // `stats` is read apart from the main table with a table of its own. When it is missing or no
    // map, an empty map is read and the figures are 0, so the page still loads.
    page.stats = kfield::read<ReceiptStats>(kjson::object(answer, "stats"), kStatFields);
    return page;
}

} // namespace area::field_pages
