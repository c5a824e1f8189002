#include "screens/purchasing/model/receipt_detail_page.h"
#include "core/json_fields.h"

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
    static constexpr auto kFields =
        std::tuple{kfield::text(&ReceiptDetailPage::title, "title"),
                   kfield::text(&ReceiptDetailPage::code, "code"),
                   kfield::text(&ReceiptDetailPage::ticketCode, "ticket_code"),
                   kfield::text(&ReceiptDetailPage::ticketTitle, "ticket_title"),
                   kfield::text(&ReceiptDetailPage::client, "client"),
                   kfield::strings(&ReceiptDetailPage::suppliers, "suppliers"),
                   kfield::text(&ReceiptDetailPage::status, "status"),
                   kfield::text(&ReceiptDetailPage::priority, "priority"),
                   kfield::text(&ReceiptDetailPage::labelUrl, "label_url"),
                   kfield::text(&ReceiptDetailPage::expectedAmount, "expected_amount"),
                   kfield::isTrue(&ReceiptDetailPage::canEdit, "can_edit"),
                   kfield::map(&ReceiptDetailPage::scope, "scope"),
                   kfield::map(&ReceiptDetailPage::labels, "labels")};
    ReceiptDetailPage page = kfield::read<ReceiptDetailPage>(answer, kFields);
    const kjson::Object totals = kjson::object(answer, "totals");
    page.totalReceived = kjson::str(totals, "received");
    page.totalOrdered = kjson::str(totals, "ordered");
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
        static constexpr auto kReceiptLineFields =
            std::tuple{kfield::text(&ReceiptLine::id, "id"),
                       kfield::text(&ReceiptLine::name, "name"),
                       kfield::text(&ReceiptLine::destinationLabel, "destination_label"),
                       kfield::text(&ReceiptLine::destinationTitle, "destination_title"),
                       kfield::text(&ReceiptLine::received, "received"),
                       kfield::text(&ReceiptLine::ordered, "ordered"),
                       kfield::text(&ReceiptLine::unit, "unit"),
                       kfield::text(&ReceiptLine::etaRaw, "eta_raw"),
                       kfield::text(&ReceiptLine::statusLabel, "status_label"),
                       kfield::integer(&ReceiptLine::linkedStockItemId, "linked_stock_item_id")};
        ReceiptLine line = kfield::read<ReceiptLine>(item, kReceiptLineFields);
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
        static constexpr auto kReceiptCutGroupFields =
            std::tuple{kfield::text(&ReceiptCutGroup::caseCode, "case_code"),
                       kfield::text(&ReceiptCutGroup::labelsText, "labels_text"),
                       kfield::text(&ReceiptCutGroup::ticketId, "ticket_id"),
                       kfield::text(&ReceiptCutGroup::printKind, "print_kind")};
        ReceiptCutGroup out = kfield::read<ReceiptCutGroup>(group, kReceiptCutGroupFields);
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
