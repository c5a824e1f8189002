/*
 * Reads one month of payment statements, with the inbox of waiting ones, from a JSON answer and
 * builds the body of a stamp or a return. Flat keys are read through field tables; colours, loans,
 * approval state and chain steps need a decision each and are filled in afterwards, row by row.
 * Inbox entries refer to statements by id only, and a lookup over the month's items resolves such
 * an id. The month format check stands apart from the reader, which stores the month of the answer
 * unchecked.
 */
#include "screens/management/model/payments_page.h"
#include "core/json_fields.h"

#include "core/config.h"
#include "screens/management/model/endpoints.h"

#include <QRegularExpression>
#include <QStringList>

namespace area::management {

namespace payments_read {

// Keeps the order of the parts and skips the empty ones, so {"", "Ana"} gives "Ana" without a
// leading separator.
QString joined(const QStringList &parts)
{
    QStringList shown;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            shown << part;
    }
    return shown.join(QStringLiteral(" · "));
}

// The comparison is exact and case-sensitive: "Approved" or an empty text ends up as Other.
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

// Checks the form, not the calendar: "2024-13" passes unchanged, while "2024-5" gives an empty
// text.
QString paymentsMonthOf(const QString &month)
{
    // Static, so the pattern is built on the first call and reused after that.
    static const QRegularExpression kForm(QStringLiteral("^[0-9]{4}-[0-9]{2}$"));
    return kForm.match(month).hasMatch() ? month : QString();
}

// Joins without dropping empty captions, unlike joined(), so there are two arrows whatever the
// labels hold.
QString PaymentsPage::stages() const
{
    return QStringList{labels["stage_issuer"], labels["stage_director"], labels["stage_ceo"]}.join(
        QStringLiteral(" → "));
}

// The pointer leads into `items`: it must not outlive the page or be kept across a change to that
// list. Null is an ordinary result for an inbox entry's `statementId`, since that statement may
// belong to another month.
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
    static constexpr auto kFields = std::tuple{
        kfield::text(&PaymentsPage::title, "title"), kfield::text(&PaymentsPage::month, "month"),
        kfield::integer(&PaymentsPage::total, "total"),
        kfield::text(&PaymentsPage::totalAmountLabel, "total_amount_label"),
        kfield::text(&PaymentsPage::webUrl, "web_url")};
    PaymentsPage page = kfield::read<PaymentsPage>(answer, kFields);
    page.labels = V19Labels(kjson::at(answer, "labels"));
    for (const kjson::Object &row : kjson::objects(answer, "inbox")) {
        static constexpr auto kPaymentWaitingFields =
            std::tuple{kfield::text(&PaymentWaiting::responsible, "responsible"),
                       kfield::text(&PaymentWaiting::stageLabel, "stage_label"),
                       kfield::text(&PaymentWaiting::amountLabel, "amount_label"),
                       kfield::text(&PaymentWaiting::month, "month"),
                       kfield::integer(&PaymentWaiting::statementId, "statement_id")};
        PaymentWaiting waiting = kfield::read<PaymentWaiting>(row, kPaymentWaitingFields);
        waiting.subtitle = joined({kjson::str(row, "date"), kjson::str(row, "issuer_name")});
        page.inbox.append(std::move(waiting));
    }
    for (const kjson::Object &row : kjson::objects(answer, "items")) {
        static constexpr auto kPaymentStatementFields =
            std::tuple{kfield::integer(&PaymentStatement::id, "id"),
                       kfield::text(&PaymentStatement::responsible, "responsible"),
                       kfield::text(&PaymentStatement::date, "date"),
                       kfield::text(&PaymentStatement::title, "title"),
                       kfield::text(&PaymentStatement::amountLabel, "amount_label"),
                       kfield::text(&PaymentStatement::wfLabel, "wf_label")};
        PaymentStatement item = kfield::read<PaymentStatement>(row, kPaymentStatementFields);
        item.myApprovalId = kjson::integer(row, "my_approval_id");
        // The chip needs a colour in every case, so this read accepts the slate fallback. The
        // stripe has to know whether a colour was sent, hence the second read of the same key.
        item.wfColor = v19color(kjson::at(row, "wf_color"));
        // An invalid colour as the fallback tells a colour the server sent from none.
        const QColor stripe = v19color(kjson::at(row, "wf_color"), QColor());
        if (stripe.isValid())
            item.wfStripe = stripe;
        for (const kjson::Object &entry : kjson::objects(row, "loans")) {
            PaymentLoan loan;
            loan.label = kjson::str(entry, "label");
            loan.vehicle = kjson::str(entry, "key") == u"vehicle";
            loan.missing = kjson::isTrue(kjson::at(entry, "miss"));
            item.loans.append(std::move(loan));
        }
        item.paLabel = kjson::str(row, "pa_label");
        item.paState = stateOf(kjson::str(row, "pa_state"));
        // Each entry gives a step, but only one with a comment also gives a comment. Three steps
        // with a remark on the second make three steps and one comment, so the indexes of the two
        // lists don't correspond; the name is stored with the comment for that reason.
        for (const kjson::Object &step : kjson::objects(row, "pa_rows")) {
            item.steps.append(V19Step::fromJson(step));
            const QString comment = kjson::str(step, "comment");
            if (!comment.isEmpty())
                item.comments.append({kjson::str(step, "name"), comment});
        }
        item.webUrl = kjson::str(row, "web_url");
        page.items.append(std::move(item));
    }
    return page;
}

// `approval_id` is the only id sent; the statement's own id is not part of the body. The reason is
// written even when empty, for an approval as well.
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
