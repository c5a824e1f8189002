#include "screens/purchasing/model/quotation_history_page.h"

#include "core/json_read.h"
#include "screens/purchasing/model/quotation_history_model.h"

QuotationHistoryTarget QuotationHistoryTarget::fromJson(const kjson::Object &target)
{
    QuotationHistoryTarget out;
    out.route = kjson::str(target, "route");
    out.url = kjson::str(target, "url");
    out.id = kjson::integer(target, "id");
    out.args = kjson::object(target, "args");
    return out;
}

QuotationHistoryCounts QuotationHistoryCounts::fromJson(const kjson::Object &counts)
{
    QuotationHistoryCounts out;
    out.all = kjson::integer(counts, "all");
    out.requests = kjson::integer(counts, "requests");
    out.answered = kjson::integer(counts, "answered");
    out.waiting = kjson::integer(counts, "waiting");
    out.quote = kjson::integer(counts, "quote");
    out.order = kjson::integer(counts, "order");
    out.other = kjson::integer(counts, "other");
    return out;
}

QuotationHistoryGroup QuotationHistoryGroup::fromJson(const kjson::Object &group)
{
    QuotationHistoryGroup out;
    out.kind = kjson::str(group, "kind");
    out.key = kjson::str(group, "key");
    out.code = kjson::str(group, "code");
    out.ticketTitle = kjson::str(group, "ticket_title");
    const kjson::Object lowest = kjson::object(group, "lowest");
    QList<std::string> itemKeys;
    for (const kjson::Object &item : kjson::objects(group, "items")) {
        QuotationHistoryItem row;
        row.key = kjson::str(item, "key");
        row.name = kjson::str(item, "name");
        row.qty = kjson::str(item, "qty");
        row.unit = kjson::str(item, "unit");
        itemKeys.append(row.key.toStdString());
        row.lowest = purchasing::historyNumber(kjson::at(lowest, itemKeys.last()));
        out.items.append(std::move(row));
    }
    const kjson::Object best = kjson::object(group, "best");
    const QList<kjson::Object> requests = kjson::objects(group, "requests");
    for (const kjson::Object &request : requests) {
        QuotationHistoryRequest row;
        row.supplier = kjson::str(request, "supplier");
        row.status = kjson::str(request, "status");
        row.statusLabel = kjson::str(request, "status_label");
        row.sentAt = kjson::str(request, "sent_at");
        row.by = kjson::str(request, "by");
        if (kjson::has(request, "total"))
            row.total = purchasing::historyNumber(kjson::at(request, "total")).value_or(0);
        const kjson::Object prices = kjson::object(request, "prices");
        for (const std::string &key : itemKeys)
            row.prices.append(purchasing::historyNumber(kjson::at(prices, key)));
        // A best of none (an empty map) names no request.
        row.bestTotal = purchasing::historyBestTotal(
            best.empty() ? std::nullopt : std::optional<qint64>(kjson::integer(best, "id")),
            kjson::integer(request, "id"), requests.size());
        out.requests.append(std::move(row));
    }
    out.hasBest = !best.empty();
    out.bestTotal = purchasing::historyNumber(kjson::at(best, "total")).value_or(0);
    out.bestSupplier = kjson::str(best, "supplier");
    out.answered = kjson::integer(group, "answered");
    out.caseTarget = QuotationHistoryTarget::fromJson(kjson::object(group, "case"));
    out.firstSent = kjson::str(group, "first_sent");
    out.lastSent = kjson::str(group, "last_sent");
    out.resendable = kjson::flag(kjson::at(group, "resendable"));
    out.notResendableReason = kjson::str(group, "not_resendable_reason");
    return out;
}

QuotationHistoryRecord QuotationHistoryRecord::fromJson(const kjson::Object &record)
{
    QuotationHistoryRecord out;
    out.id = kjson::integer(record, "id");
    out.kind = kjson::str(record, "kind");
    out.code = kjson::str(record, "code");
    out.ticketTitle = kjson::str(record, "ticket_title");
    out.partName = kjson::str(record, "part_name");
    out.qty = kjson::str(record, "qty");
    out.unit = kjson::str(record, "unit");
    out.suppliers = kjson::textList(kjson::at(record, "suppliers"));
    out.requestsCount = kjson::integer(record, "requests_count");
    const kjson::Object best = kjson::object(record, "best");
    out.hasBest = !best.empty();
    out.bestPrice = purchasing::historyNumber(kjson::at(best, "price")).value_or(0);
    out.bestSupplier = kjson::str(best, "supplier");
    out.requestedAt = kjson::str(record, "requested_at");
    out.archivedAt = kjson::str(record, "archived_at");
    out.archivedBy = kjson::str(record, "archived_by");
    out.caseTarget = QuotationHistoryTarget::fromJson(kjson::object(record, "case"));
    for (const kjson::Object &answer : kjson::objects(record, "answers"))
        out.answers.append({kjson::str(answer, "supplier"),
                            purchasing::historyNumber(kjson::at(answer, "price")).value_or(0),
                            kjson::str(answer, "date"), kjson::str(answer, "delivery"),
                            kjson::str(answer, "lead")});
    for (const kjson::Object &request : kjson::objects(record, "requests"))
        out.requests.append({kjson::str(request, "supplier"), kjson::str(request, "sent_at"),
                             kjson::str(request, "status")});
    return out;
}

QuotationHistoryPage QuotationHistoryPage::fromJson(const kjson::Object &answer)
{
    QuotationHistoryPage page;
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "t"));
    const kjson::Object counts = kjson::object(answer, "counts");
    page.requestCounts = QuotationHistoryCounts::fromJson(kjson::object(counts, "requests"));
    page.archivedCounts = QuotationHistoryCounts::fromJson(kjson::object(counts, "archived"));
    const kjson::Object suppliers = kjson::object(answer, "suppliers");
    page.requestSuppliers = kjson::textList(kjson::at(suppliers, "requests"));
    page.archivedSuppliers = kjson::textList(kjson::at(suppliers, "archived"));
    page.canEdit = kjson::flag(kjson::at(answer, "can_edit"));
    const kjson::Object web = kjson::object(answer, "web");
    page.estimate = QuotationHistoryTarget::fromJson(kjson::object(web, "estimate"));
    page.webPage = kjson::str(web, "page");
    for (const kjson::Object &group : kjson::objects(answer, "groups"))
        page.groups.append(QuotationHistoryGroup::fromJson(group));
    for (const kjson::Object &record : kjson::objects(answer, "archived"))
        page.archived.append(QuotationHistoryRecord::fromJson(record));
    return page;
}

QuotationRestoreAnswer QuotationRestoreAnswer::fromJson(const kjson::Object &answer)
{
    QuotationRestoreAnswer out;
    out.restored = kjson::flag(kjson::at(answer, "ok")) && kjson::integer(answer, "count") > 0;
    out.message = kjson::str(answer, "message");
    return out;
}
