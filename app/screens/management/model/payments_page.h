#pragma once

#include "core/json.h"
#include "screens/management/model/v19_values.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

/// The payments page (`payments_page.php`): one month of payment statements passing the issuer,
/// the director and the CEO, the statements waiting for the user's stamp (of any month), and
/// the decision posted back. Every value is read tolerantly (`v19s`, `v19i`, `v19m`, `v19l`,
/// `v19color`): nothing of an answer that is a JSON object fails. Value types; any thread.
namespace area::management {

/// The endpoint of the payments screen and its decisions.
[[nodiscard]] QString paymentsEndpoint();

/// `month` when it is a year and a month ("YYYY-MM": four digits, "-", two digits), else "".
[[nodiscard]] QString paymentsMonthOf(const QString &month);

/// A statement waiting for the user's stamp (the inbox panel); it may be of another month.
struct PaymentWaiting {
    QString responsible;
    /// `date` and `issuer_name`, the non-empty ones joined with " · ".
    QString subtitle;
    QString stageLabel;
    QString amountLabel;
    QString month;
    qint64 statementId = 0;
};

/// One loan chip of a statement: "vehicle" shows a car, anything else a card; a missing one is
/// red, else teal.
struct PaymentLoan {
    QString label;
    bool vehicle = false;
    bool missing = false;
};

/// The approval state of a statement, by its `pa_state`.
enum class PaymentState { Approved, Pending, Returned, Other };

/// A returned (or commented) step of a statement's chain: its person and comment.
struct PaymentComment {
    QString name;
    QString comment;
};

/// One payment statement of the month.
struct PaymentStatement {
    qint64 id = 0;
    QString responsible;
    QString date;
    QString title;
    QString amountLabel;
    /// The approval step that waits for the user; the decisions show only above 0.
    qint64 myApprovalId = 0;
    QString wfLabel;
    /// `wf_color`, or slate when it is no six-digit colour (the workflow chip).
    QColor wfColor;
    /// `wf_color` when it is six hexadecimal digits (one "#" removed), else none: the row's
    /// stripe takes it while the user's stamp does not wait, else the light grey line colour.
    std::optional<QColor> wfStripe;
    QList<PaymentLoan> loans;
    QString paLabel;
    PaymentState paState = PaymentState::Other;
    QList<V19Step> steps;
    /// The steps whose `comment` is not empty, in chain order.
    QList<PaymentComment> comments;
    QString webUrl;

    [[nodiscard]] bool canDecide() const { return myApprovalId > 0; }
};

/// The month page: the month shown (`month`, the base of the arrows), its count and total, the
/// stage names, the inbox and the month's statements.
struct PaymentsPage {
    QString title;
    QString month;
    qint64 total = 0;
    QString totalAmountLabel;
    V19Labels labels;
    QList<PaymentWaiting> inbox;
    QList<PaymentStatement> items;
    QString webUrl;

    /// The three stage names joined with " → " (the hero's subtitle).
    [[nodiscard]] QString stages() const;
    /// The first statement whose id is `id`, or null.
    [[nodiscard]] const PaymentStatement *statement(qint64 id) const;
    [[nodiscard]] static PaymentsPage fromJson(const kjson::Object &answer);
};

/// What a stamp or a return posts: `{"action","approval_id","reason","month"}` in that order.
struct PaymentDecision {
    bool approve = true;
    qint64 approvalId = 0;
    QString reason;
    /// The month the screen asked for ("" while it asked for none).
    QString month;

    [[nodiscard]] kjson::Object toJson() const;
};

} // namespace area::management
