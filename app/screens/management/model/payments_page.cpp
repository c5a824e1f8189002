#include "screens/management/model/payments_page.h"

#include "core/config.h"
#include "screens/management/model/endpoints.h"

#include <QRegularExpression>
#include <QStringList>

namespace area::management {

namespace payments_read {

QString joined(const QStringList &parts)
{
    QStringList shown;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            shown << part;
    }
    return shown.join(QStringLiteral(" · "));
}

PaymentState stateOf(const QString &state)
{
    if (state == u"approved")
        return PaymentState::Approved;
    if (state == u"pending")
        return PaymentState::Pending;
    if (state == u"returned")
        return PaymentState::Returned;
    return PaymentState::Other;
}

} // namespace payments_read

using namespace payments_read;

QString paymentsEndpoint()
{
    return area::management::endpoints::kPaymentsPage.url();
}

QString paymentsMonthOf(const QString &month)
{
    static const QRegularExpression kForm(QStringLiteral("^[0-9]{4}-[0-9]{2}$"));
    return kForm.match(month).hasMatch() ? month : QString();
}

QString PaymentsPage::stages() const
{
    return QStringList{labels["stage_issuer"], labels["stage_director"], labels["stage_ceo"]}.join(
        QStringLiteral(" → "));
}

const PaymentStatement *PaymentsPage::statement(qint64 id) const
{
    for (const PaymentStatement &item : items) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

PaymentsPage PaymentsPage::fromJson(const kjson::Object &answer)
{
    PaymentsPage page;
    page.title = v19s(answer, "title");
    page.month = v19s(answer, "month");
    page.total = v19i(answer, "total");
    page.totalAmountLabel = v19s(answer, "total_amount_label");
    page.labels = V19Labels(v19m(answer, "labels"));
    for (const kjson::Object &row : v19l(answer, "inbox")) {
        PaymentWaiting waiting;
        waiting.responsible = v19s(row, "responsible");
        waiting.subtitle = joined({v19s(row, "date"), v19s(row, "issuer_name")});
        waiting.stageLabel = v19s(row, "stage_label");
        waiting.amountLabel = v19s(row, "amount_label");
        waiting.month = v19s(row, "month");
        waiting.statementId = v19i(row, "statement_id");
        page.inbox.append(std::move(waiting));
    }
    for (const kjson::Object &row : v19l(answer, "items")) {
        PaymentStatement item;
        item.id = v19i(row, "id");
        item.responsible = v19s(row, "responsible");
        item.date = v19s(row, "date");
        item.title = v19s(row, "title");
        item.amountLabel = v19s(row, "amount_label");
        item.myApprovalId = v19i(row, "my_approval_id");
        item.wfLabel = v19s(row, "wf_label");
        item.wfColor = v19color(kjson::at(row, "wf_color"));
        // An invalid colour as the fallback tells a colour the server sent from none.
        const QColor stripe = v19color(kjson::at(row, "wf_color"), QColor());
        if (stripe.isValid())
            item.wfStripe = stripe;
        for (const kjson::Object &entry : v19l(row, "loans")) {
            PaymentLoan loan;
            loan.label = v19s(entry, "label");
            loan.vehicle = v19s(entry, "key") == u"vehicle";
            loan.missing = v19true(kjson::at(entry, "miss"));
            item.loans.append(std::move(loan));
        }
        item.paLabel = v19s(row, "pa_label");
        item.paState = stateOf(v19s(row, "pa_state"));
        for (const kjson::Object &step : v19l(row, "pa_rows")) {
            item.steps.append(V19Step::fromJson(step));
            const QString comment = v19s(step, "comment");
            if (!comment.isEmpty())
                item.comments.append({v19s(step, "name"), comment});
        }
        item.webUrl = v19s(row, "web_url");
        page.items.append(std::move(item));
    }
    page.webUrl = v19s(answer, "web_url");
    return page;
}

kjson::Object PaymentDecision::toJson() const
{
    kjson::Object body;
    body["action"] = approve ? "approve" : "return";
    body["approval_id"] = approvalId;
    body["reason"] = kjson::jstr(reason);
    body["month"] = kjson::jstr(month);
    return body;
}

} // namespace area::management
