#include "screens/management/model/invoices_page.h"

#include "core/config.h"
#include "screens/management/model/endpoints.h"

#include <QStringList>

namespace invoices_page {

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
    InvoicesPage page;
    page.title = v19s(answer, "title");
    page.ym = v19s(answer, "ym");
    const V19Labels labels(v19m(answer, "labels"));
    page.mineTitle = labels["mine"];
    const QString dueCaption = labels["due"];
    for (const kjson::Object &row : v19l(answer, "mine")) {
        InvoiceWaiting waiting;
        waiting.id = v19i(row, "id");
        waiting.client = v19s(row, "client");
        waiting.subtitle = invoices_page::joined({v19s(row, "number"), v19s(row, "period")});
        waiting.stageLabel = v19s(row, "stage_label");
        waiting.total = v19s(row, "total");
        page.mine.append(std::move(waiting));
    }
    for (const kjson::Object &row : v19l(answer, "items")) {
        InvoiceRow item;
        item.id = v19i(row, "id");
        item.client = v19s(row, "client");
        item.subtitle = v19s(row, "number");
        const qint64 revision = v19i(row, "revision");
        if (revision >= 1)
            item.subtitle += QStringLiteral(" (rev ") + QString::number(revision) + u')';
        const kjson::Object status = v19m(row, "status");
        item.statusLabel = v19s(status, "label");
        item.statusColor = v19color(kjson::at(status, "color"));
        item.approval = v19s(row, "approval");
        const QString due = v19s(row, "due_date");
        if (!due.isEmpty())
            item.due = dueCaption + u' ' + due;
        item.total = v19s(row, "total");
        page.items.append(std::move(item));
    }
    page.webUrl = v19s(answer, "web_url");
    return page;
}

InvoiceDetailPage InvoiceDetailPage::fromJson(const kjson::Object &answer)
{
    InvoiceDetailPage page;
    const kjson::Object invoice = v19m(answer, "invoice");
    page.eyebrow = invoices_page::joined({v19s(invoice, "number"), v19s(invoice, "period")});
    page.client = v19s(invoice, "client");
    page.total = v19s(invoice, "total");
    const kjson::Object status = v19m(invoice, "status");
    page.statusLabel = v19s(status, "label");
    page.statusColor = v19color(kjson::at(status, "color"));
    page.subtotal = v19s(invoice, "subtotal");
    page.tax = v19s(invoice, "tax");
    page.adjustment =
        invoices_page::joined({v19s(invoice, "adjustment"), v19s(invoice, "adjustment_note")});
    page.issueDate = v19s(invoice, "issue_date");
    page.dueDate = v19s(invoice, "due_date");
    const kjson::Object approval = v19m(answer, "approval");
    page.myApprovalId = v19i(approval, "my_approval_id");
    page.approvalLabel = v19s(approval, "label");
    for (const kjson::Object &step : v19l(approval, "rows"))
        page.steps.append(V19Step::fromJson(step));
    page.note = v19s(approval, "note");
    page.labels = V19Labels(v19m(answer, "labels"));
    for (const kjson::Object &row : v19l(answer, "items")) {
        InvoiceLine line;
        const QString project = v19s(row, "project");
        const QString description = v19s(row, "description");
        line.title = project.isEmpty() ? description : project;
        QStringList parts;
        for (const QString &part : {v19s(row, "date"), description, v19s(row, "qty")}) {
            if (!part.trimmed().isEmpty())
                parts << part;
        }
        line.subtitle = parts.join(QStringLiteral(" · "));
        line.amount = v19s(row, "amount_label");
        page.lines.append(std::move(line));
    }
    page.webUrl = v19s(answer, "web_url");
    return page;
}

kjson::Object InvoiceDecision::toJson() const
{
    kjson::Object body;
    body["action"] = approve ? "approve" : "return";
    body["approval_id"] = approvalId;
    body["id"] = invoiceId;
    body["comment"] = kjson::jstr(comment);
    return body;
}
