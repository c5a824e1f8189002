/*
 * Turns the JSON answers of one endpoint into the invoice list and the page of a single invoice,
 * and turns a decision into the JSON body posted back. Both readers copy flat values by key, take
 * a nested object out before reading its keys, and append rows in the order of the answer. The
 * approval id ties the directions together: the detail reader stores it, and a decision carries it
 * back beside the invoice id.
 */
#include "screens/management/model/invoices_page.h"
#include "core/json_fields.h"

#include "core/config.h"
#include "screens/management/model/endpoints.h"

#include <QStringList>

namespace invoices_page {

// Tests for emptiness only, so a part made of blanks is kept. {"A-7", ""} gives "A-7" with no
// separator left over.
QString joined(const QStringList &parts)
{
    QStringList shown;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            shown << part;
    }
    return shown.join(QStringLiteral(" · "));
}

} // namespace invoices_page

QString invoicesEndpoint()
{
    return area::management::endpoints::kInvoicesPage.url();
}

InvoicesPage InvoicesPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{kfield::text(&InvoicesPage::title, "title"),
                                               kfield::text(&InvoicesPage::ym, "ym"),
                                               kfield::text(&InvoicesPage::webUrl, "web_url")};
    InvoicesPage page = kfield::read<InvoicesPage>(answer, kFields);
    const V19Labels labels(kjson::at(answer, "labels"));
    page.mineTitle = labels["mine"];
    // Read once before the rows, because each row with a due date puts this caption in front of
    // it.
    const QString dueCaption = labels["due"];
    for (const kjson::Object &row : kjson::objects(answer, "mine")) {
        InvoiceWaiting waiting;
        waiting.id = kjson::integer(row, "id");
        waiting.client = kjson::str(row, "client");
        waiting.subtitle =
            invoices_page::joined({kjson::str(row, "number"), kjson::str(row, "period")});
        waiting.stageLabel = kjson::str(row, "stage_label");
        waiting.total = kjson::str(row, "total");
        page.mine.append(std::move(waiting));
    }
    for (const kjson::Object &row : kjson::objects(answer, "items")) {
        // The number goes straight into the subtitle, which the revision step below then extends
        // in place.
        static constexpr auto kInvoiceRowFields = std::tuple{
            kfield::integer(&InvoiceRow::id, "id"), kfield::text(&InvoiceRow::client, "client"),
            kfield::text(&InvoiceRow::subtitle, "number")};
        InvoiceRow item = kfield::read<InvoiceRow>(row, kInvoiceRowFields);
        const qint64 revision = kjson::integer(row, "revision");
        // Revision 0 adds nothing; number "A-7" with revision 2 becomes "A-7 (rev 2)".
        if (revision >= 1)
            item.subtitle += QStringLiteral(" (rev ") + QString::number(revision) + u')';
        const kjson::Object status = kjson::object(row, "status");
        item.statusLabel = kjson::str(status, "label");
        item.statusColor = v19color(kjson::at(status, "color"));
        item.approval = kjson::str(row, "approval");
        const QString due = kjson::str(row, "due_date");
        // Without this test a row that has no date would show the bare caption.
        if (!due.isEmpty())
            item.due = dueCaption + u' ' + due;
        item.total = kjson::str(row, "total");
        page.items.append(std::move(item));
    }
    return page;
}

InvoiceDetailPage InvoiceDetailPage::fromJson(const kjson::Object &answer)
{
    InvoiceDetailPage page;
    const kjson::Object invoice = kjson::object(answer, "invoice");
    page.eyebrow =
        invoices_page::joined({kjson::str(invoice, "number"), kjson::str(invoice, "period")});
    page.client = kjson::str(invoice, "client");
    page.total = kjson::str(invoice, "total");
    const kjson::Object status = kjson::object(invoice, "status");
    page.statusLabel = kjson::str(status, "label");
    page.statusColor = v19color(kjson::at(status, "color"));
    page.subtotal = kjson::str(invoice, "subtotal");
    page.tax = kjson::str(invoice, "tax");
    page.adjustment = invoices_page::joined(
        {kjson::str(invoice, "adjustment"), kjson::str(invoice, "adjustment_note")});
    page.issueDate = kjson::str(invoice, "issue_date");
    page.dueDate = kjson::str(invoice, "due_date");
    // The approval sits beside the invoice in the answer, not inside it. When its id reads as 0,
    // canDecide() is false.
    const kjson::Object approval = kjson::object(answer, "approval");
    page.myApprovalId = kjson::integer(approval, "my_approval_id");
    page.approvalLabel = kjson::str(approval, "label");
    page.steps.append(kfield::listOf<V19Step>(kjson::at(approval, "rows")));
    page.note = kjson::str(approval, "note");
    page.labels = V19Labels(kjson::at(answer, "labels"));
    for (const kjson::Object &row : kjson::objects(answer, "items")) {
        InvoiceLine line;
        const QString project = kjson::str(row, "project");
        const QString description = kjson::str(row, "description");
        // The description serves as title when there is no project, and stays in the subtitle
        // either way: date "05-01", description "Design" and quantity "2" give title "Design" and
        // subtitle "05-01 · Design · 2".
        line.title = project.isEmpty() ? description : project;
        QStringList parts;
        // Stricter than joined(): a part of blanks alone is dropped too. The parts that stay are
        // added untrimmed.
        for (const QString &part : {kjson::str(row, "date"), description, kjson::str(row, "qty")}) {
            if (!part.trimmed().isEmpty())
                parts << part;
        }
        line.subtitle = parts.join(QStringLiteral(" · "));
        line.amount = kjson::str(row, "amount_label");
        page.lines.append(std::move(line));
    }
    page.webUrl = kjson::str(answer, "web_url");
    return page;
}

// Writes the fields as they stand, so the caller must have set both ids. The keys are set in the
// order the header promises; keep it when adding one.
kjson::Object InvoiceDecision::toJson() const
{
    kjson::Object body;
    body["action"] = approve ? "approve" : "return";
    body["approval_id"] = approvalId;
    body["id"] = invoiceId;
    body["comment"] = kjson::jstr(comment);
    return body;
}
