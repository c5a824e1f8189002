/*
 * Builds the goods receipt page from its JSON answer, refusing an answer whose schema is not the
 * expected one. The top-level texts, scope and labels come first, then the totals, facts,
 * attachments and review, then the receipt lines and the cut groups. The rules of
 * receipt_detail_model decide which lines are receivable and how the review reads. Each line also
 * keeps its source object, which lines() hands back for code that works on the raw JSON.
 */
#include "screens/purchasing/model/receipt_detail_page.h"
#include "core/json_fields.h"

#include "core/api_error.h"
#include "l10n/s.h"
#include "screens/purchasing/model/receipt_detail_model.h"

QString ReceiptDetailPage::label(const char *key) const
{
    return kjson::str(labels, key);
}

// Returns the source objects in page order, the form purchasing::receivableIds takes, so the ids
// can be gathered without parsing the answer again.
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
    // Checked before anything else is read, so a caller gets either a whole page or the exception,
    // never a half-filled page. An answer without a schema fails here too.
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
    // Both texts sit in the nested "totals" map but are stored as members of the page, so this
    // table goes to fill with that map instead of joining kFields.
    static constexpr auto kTotalFields =
        std::tuple{kfield::text(&ReceiptDetailPage::totalReceived, "received"),
                   kfield::text(&ReceiptDetailPage::totalOrdered, "ordered")};
    static constexpr auto kFactFields = std::tuple{kfield::text(&ReceiptFact::label, "label"),
                                                   kfield::text(&ReceiptFact::value, "value")};
    static constexpr auto kDocumentFields = std::tuple{
        kfield::text(&ReceiptDocument::id, "id"), kfield::text(&ReceiptDocument::name, "name"),
        kfield::text(&ReceiptDocument::createdAt, "created_at")};
    ReceiptDetailPage page = kfield::read<ReceiptDetailPage>(answer, kFields);
    kfield::fill(kjson::object(answer, "totals"), kTotalFields, page);
    // The facts come from the key "context", not from one named after the member.
    page.facts = kfield::readList<ReceiptFact>(kjson::at(answer, "context"), kFactFields);
    page.attachments =
        kfield::readList<ReceiptDocument>(kjson::at(answer, "attachments"), kDocumentFields);
    const kjson::Object review = kjson::object(answer, "review");
    page.hasReview = !review.empty();
    // receiptReviewLines returns one line per check even for an empty review, so without this test
    // a page with no review would show bare captions. It also needs page.labels, which the read
    // above has already set.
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
        // Worked out from the raw item, because "can_receive", "pending_value" and "status" are
        // not in the row table. The flag reflects the answer as it was read and does not follow
        // later changes to the line.
        line.receivable = purchasing::receiptLineReceivable(item);
        // The whole object is kept because the row holds only some of its keys; lines() returns
        // this member.
        line.line = item;
        page.items.append(std::move(line));
    }
    static constexpr auto kCutsFields =
        std::tuple{kfield::text(&ReceiptCuts::title, "title"),
                   kfield::text(&ReceiptCuts::labelsText, "labels_text"),
                   kfield::text(&ReceiptCuts::hint, "hint"),
                   kfield::text(&ReceiptCuts::printLabel, "print_label")};
    // The column captions lie one level deeper, under "col", yet fill the same ReceiptCuts. That
    // is why page.cuts is filled twice, each time with its own table and map.
    static constexpr auto kColumnFields =
        std::tuple{kfield::text(&ReceiptCuts::caseCaption, "case"),
                   kfield::text(&ReceiptCuts::cutCaption, "cut"),
                   kfield::text(&ReceiptCuts::sizeCaption, "size"),
                   kfield::text(&ReceiptCuts::nextCaption, "next")};
    static constexpr auto kCutFields =
        std::tuple{kfield::text(&ReceiptCut::name, "name"),
                   kfield::text(&ReceiptCut::product, "product"),
                   kfield::text(&ReceiptCut::cut, "cut"),
                   kfield::text(&ReceiptCut::size, "size"),
                   kfield::text(&ReceiptCut::next, "next"),
                   kfield::isTrue(&ReceiptCut::unsure, "unsure"),
                   kfield::text(&ReceiptCut::unsureText, "unsure_text"),
                   kfield::text(&ReceiptCut::qty, "qty"),
                   kfield::text(&ReceiptCut::unit, "unit")};
    // Without a "cuts" map the groups loop has nothing to run over, so the page simply ends up
    // with no cut groups.
    const kjson::Object cuts = kjson::object(answer, "cuts");
    kfield::fill(cuts, kCutsFields, page.cuts);
    kfield::fill(kjson::object(cuts, "col"), kColumnFields, page.cuts);
    for (const kjson::Object &group : kjson::objects(cuts, "groups")) {
        static constexpr auto kReceiptCutGroupFields =
            std::tuple{kfield::text(&ReceiptCutGroup::caseCode, "case_code"),
                       kfield::text(&ReceiptCutGroup::labelsText, "labels_text"),
                       kfield::text(&ReceiptCutGroup::ticketId, "ticket_id"),
                       kfield::text(&ReceiptCutGroup::printKind, "print_kind")};
        ReceiptCutGroup out = kfield::read<ReceiptCutGroup>(group, kReceiptCutGroupFields);
        // The default applies only when the group names no kind; a kind sent by the server is kept
        // as it is.
        if (out.printKind.isEmpty())
            out.printKind = QStringLiteral("cut_labels");
        // The parameters become a list of name and text pairs in the map's own order, whatever
        // names the server uses, so a new parameter needs no change here.
        for (const auto &entry : kjson::object(group, "print_params"))
            out.printParams.append({kjson::qstr(entry.key()), kjson::textOrJson(&entry.value())});
        out.lines = kfield::readList<ReceiptCut>(kjson::at(group, "lines"), kCutFields);
        // The group is moved into the page, so its print kind, parameters and lines must all be
        // set before this point.
        page.cuts.groups.append(std::move(out));
    }
    return page;
}
