#include "screens/purchasing/model/receipt_detail_page.h"

#include "core/api_error.h"
#include "l10n/s.h"
#include "screens/purchasing/model/receipt_detail_model.h"

QString ReceiptDetailPage::label(const char *key) const
{
    return kjson::str(labels, key);
}

QList<kjson::Object> ReceiptDetailPage::lines() const
{
    QList<kjson::Object> out;
    out.reserve(items.size());
    for (const ReceiptLine &item : items)
        out.append(item.line);
    return out;
}

ReceiptDetailPage ReceiptDetailPage::fromJson(const kjson::Object &answer)
{
    if (kjson::str(answer, "schema") != QLatin1String(purchasing::kReceiptSchema)) {
        // The failure carries no words of the server's: the shared text stands for it.
        throw KApiError(S::t(QStringLiteral("common_error")), 200,
                        QStringLiteral("unsupported_schema"));
    }
    ReceiptDetailPage page;
    page.title = kjson::str(answer, "title");
    page.code = kjson::str(answer, "code");
    page.ticketCode = kjson::str(answer, "ticket_code");
    page.ticketTitle = kjson::str(answer, "ticket_title");
    page.client = kjson::str(answer, "client");
    page.suppliers = kjson::strings(kjson::at(answer, "suppliers"));
    page.status = kjson::str(answer, "status");
    const kjson::Object totals = kjson::object(answer, "totals");
    page.totalReceived = kjson::str(totals, "received");
    page.totalOrdered = kjson::str(totals, "ordered");
    page.priority = kjson::str(answer, "priority");
    page.labelUrl = kjson::str(answer, "label_url");
    page.expectedAmount = kjson::str(answer, "expected_amount");
    page.canEdit = kjson::isTrue(kjson::at(answer, "can_edit"));
    page.scope = kjson::object(answer, "scope");
    page.labels = kjson::object(answer, "labels");
    for (const kjson::Object &fact : kjson::objects(answer, "context"))
        page.facts.append({kjson::str(fact, "label"), kjson::str(fact, "value")});
    for (const kjson::Object &document : kjson::objects(answer, "attachments"))
        page.attachments.append({kjson::str(document, "id"), kjson::str(document, "name"),
                                 kjson::str(document, "created_at")});
    const kjson::Object review = kjson::object(answer, "review");
    page.hasReview = !review.empty();
    if (page.hasReview)
        page.reviewLines = purchasing::receiptReviewLines(review, page.labels);
    for (const kjson::Object &item : kjson::objects(answer, "items")) {
        ReceiptLine line;
        line.id = kjson::str(item, "id");
        line.name = kjson::str(item, "name");
        line.destinationLabel = kjson::str(item, "destination_label");
        line.destinationTitle = kjson::str(item, "destination_title");
        line.received = kjson::str(item, "received");
        line.ordered = kjson::str(item, "ordered");
        line.unit = kjson::str(item, "unit");
        line.etaRaw = kjson::str(item, "eta_raw");
        line.statusLabel = kjson::str(item, "status_label");
        line.linkedStockItemId = kjson::integer(item, "linked_stock_item_id");
        line.receivable = purchasing::receiptLineReceivable(item);
        line.line = item;
        page.items.append(std::move(line));
    }
    const kjson::Object cuts = kjson::object(answer, "cuts");
    page.cuts.title = kjson::str(cuts, "title");
    page.cuts.labelsText = kjson::str(cuts, "labels_text");
    page.cuts.hint = kjson::str(cuts, "hint");
    page.cuts.printLabel = kjson::str(cuts, "print_label");
    const kjson::Object col = kjson::object(cuts, "col");
    page.cuts.caseCaption = kjson::str(col, "case");
    page.cuts.cutCaption = kjson::str(col, "cut");
    page.cuts.sizeCaption = kjson::str(col, "size");
    page.cuts.nextCaption = kjson::str(col, "next");
    for (const kjson::Object &group : kjson::objects(cuts, "groups")) {
        ReceiptCutGroup out;
        out.caseCode = kjson::str(group, "case_code");
        out.labelsText = kjson::str(group, "labels_text");
        out.ticketId = kjson::str(group, "ticket_id");
        out.printKind = kjson::str(group, "print_kind");
        if (out.printKind.isEmpty())
            out.printKind = QStringLiteral("cut_labels");
        for (const auto &entry : kjson::object(group, "print_params"))
            out.printParams.append({kjson::qstr(entry.key()), kjson::textOrJson(&entry.value())});
        for (const kjson::Object &line : kjson::objects(group, "lines"))
            out.lines.append({kjson::str(line, "name"), kjson::str(line, "product"),
                              kjson::str(line, "cut"), kjson::str(line, "size"),
                              kjson::str(line, "next"), kjson::isTrue(kjson::at(line, "unsure")),
                              kjson::str(line, "unsure_text"), kjson::str(line, "qty"),
                              kjson::str(line, "unit")});
        page.cuts.groups.append(std::move(out));
    }
    return page;
}
