// Decisions of the approvals inbox: the decision sheet, a single decision and the bulk run.
#include "core/attempt.h"
#include "screens/approvals/approvals_screen.h"

#include "core/api.h"
#include "core/config.h"
#include "core/error_hook.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "nav/hub.h"
#include "screens/approvals/approvals_type.h"
#include "screens/approvals/model/endpoints.h"
#include "screens/requests/requests.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/theme/tone_map.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace KRP = KRequestPalette;

namespace {

// Upper bound of a reason, counted in QString's UTF-16 units. follow() cuts the text to it and the
// counter shows it, so an emoji outside the basic plane uses up two of the 1000.
constexpr int kReasonLimit = 1000;

/// The confirmation of a decision: reason (and, for a purchase approved alone, its two
/// dates). Closes its overlay with a QVariantMap answer, or none when cancelled.
class DecisionSheet final : public QWidget {
public:
    // `count` picks the mode: 0 asks about the one `item`, and a higher number asks about that
    // many at once. In a bulk run `item` is a default one, so its kind is empty, m_purchase stays
    // false and the answer carries no dates. `skipped` is shown in bulk only, and `panel` only
    // changes the subtitle of a single decision.
    DecisionSheet(const ApprovalItem &item, bool approve, int count, int skipped, bool panel,
                  const QString &approveCaption, const QString &rejectCaption)
        : m_purchase(item.kind == u"purchase"), m_approve(approve), m_receipt(item.receiptDeadline),
          m_due(item.financeDueDate)
    {
        setObjectName(QStringLiteral("appr-decision-sheet"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(KTheme::kSpaceS);
        const bool bulk = count > 0;
        QString title;
        if (bulk)
            title = S::f(approve ? QStringLiteral("appr_bulk_confirm_approve")
                                 : QStringLiteral("appr_bulk_confirm_reject"),
                         {{QStringLiteral("n"), count}});
        else
            title = S::t(approve ? QStringLiteral("appr_confirm_approve")
                                 : QStringLiteral("appr_confirm_reject"));
        auto *heading = kKitText(title, approvals_type::kApprovalDecisionsHeadingPx, QFont::Bold,
                                 KTheme::kText);
        heading->setObjectName(QStringLiteral("appr-sheet-title"));
        column->addWidget(heading);
        QString subtitle;
        if (bulk)
            subtitle = S::t(approve ? QStringLiteral("appr_bulk_hint_approve")
                                    : QStringLiteral("appr_bulk_hint_reject"));
        else if (panel)
            subtitle = item.label;
        else
            subtitle = item.personName + QStringLiteral(" · ") + item.subtypeLabel;
        column->addWidget(kKitText(subtitle, approvals_type::kApprovalDecisionsSubtitlePx,
                                   QFont::Normal, KTheme::kHint));
        if (bulk && skipped > 0) {
            auto *skip = kKitText(
                S::f(QStringLiteral("appr_bulk_skipped"), {{QStringLiteral("n"), skipped}}),
                approvals_type::kApprovalDecisionsSkipPx, QFont::DemiBold, KRP::kWarnText);
            skip->setObjectName(QStringLiteral("appr-sheet-skipped"));
            column->addWidget(skip);
        }
        // The date rows exist only for a purchase approved alone; otherwise both pointers stay
        // null. A purchase rejected alone still returns its two dates from submit(), unchanged
        // because nothing here can edit them.
        if (!bulk && approve && m_purchase) {
            m_receiptRow = dateRow(S::t(QStringLiteral("appr_receipt_deadline")), true);
            m_dueRow = dateRow(S::t(QStringLiteral("appr_due_date")), false);
            column->addWidget(m_receiptRow);
            column->addWidget(m_dueRow);
        }
        column->addWidget(kKitText(S::t(QStringLiteral("appr_reason")),
                                   approvals_type::kApprovalDecisionsApprReasonPx, QFont::Bold,
                                   KTheme::kText));
        column->addWidget(kKitText(S::t(approve ? QStringLiteral("appr_reason_optional")
                                                : QStringLiteral("appr_reason_required")),
                                   approvals_type::kApprovalDecisionsApprReasonOptionalPx,
                                   QFont::Normal, KTheme::kHint));
        m_reason = new QPlainTextEdit;
        m_reason->setObjectName(QStringLiteral("appr-sheet-reason"));
        m_reason->setTabChangesFocus(true);
        const int line = m_reason->fontMetrics().lineSpacing();
        // The field grows between two and five text lines, with 16 pixels added for its
        // surroundings. With a line spacing of 20 that gives a minimum of 56 and a maximum of 116
        // pixels.
        m_reason->setMinimumHeight(line * 2 + 16);
        m_reason->setMaximumHeight(line * 5 + 16);
        column->addWidget(m_reason);
        m_counter = kKitText(QString(), approvals_type::kApprovalDecisionsCounterPx, QFont::Normal,
                             KTheme::kHint);
        m_counter->setObjectName(QStringLiteral("appr-sheet-counter"));
        m_counter->setAlignment(Qt::AlignRight);
        column->addWidget(m_counter);
        // The caller passes its own captions because panel tasks may bring labels from the server.
        // An empty caption falls back to the app's text, so the button does not end up blank.
        QString caption = approve ? approveCaption : rejectCaption;
        if (caption.isEmpty())
            caption =
                S::t(approve ? QStringLiteral("appr_approve") : QStringLiteral("appr_reject"));
        const QColor tone = approve ? KRP::kGreen : KRP::kFailure;
        m_submit = KRequestViews::styledButton(caption, {}, tone, Qt::white, tone,
                                               QStringLiteral("appr-sheet-submit"));
        column->addWidget(m_submit);
        auto *cancel = KRequestViews::styledButton(S::t(QStringLiteral("common_cancel")), {},
                                                   Qt::white, KRP::kSlate, KRP::kSegmentLine,
                                                   QStringLiteral("appr-sheet-cancel"));
        column->addWidget(cancel);
        // Connected only once m_counter and m_submit exist, since follow() writes to both without
        // a null check.
        connect(m_reason, &QPlainTextEdit::textChanged, this, [this] { follow(); });
        connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
        // Closing without a value is what askDecision() reads as a cancel, so nothing is posted.
        connect(cancel, &QPushButton::clicked, this,
                [this] { KOverlayHost::close(this, std::nullopt); });
        // Sets the starting state, as no textChanged has fired yet: the counter reads "0/1000",
        // and a rejection starts with its submit button disabled.
        follow();
    }

private:
    // Builds a button that shows one of the two dates and opens the day picker when clicked.
    // `receipt` selects which member the row reads and writes: m_receipt when true, m_due when
    // false.
    QPushButton *dateRow(const QString &text, bool receipt)
    {
        auto *row = KRequestViews::styledButton(QString(), QStringLiteral("calendar_today"),
                                                Qt::white, KTheme::kText, KRP::kSegmentLine,
                                                receipt ? QStringLiteral("appr-sheet-receipt")
                                                        : QStringLiteral("appr-sheet-due"));
        // The caption is kept on the button itself, so showDates() can rebuild the whole text
        // after each pick without being told the label again.
        row->setProperty("caption", text);
        // The rule is appended to the button's existing style sheet; setting it alone would drop
        // the colours and borders that styledButton() gave.
        row->setStyleSheet(row->styleSheet() +
                           QStringLiteral("QPushButton{text-align:left;font-weight:500;}"));
        connect(row, &QPushButton::clicked, this, [this, receipt] { pick(receipt); });
        showDates(row, receipt);
        return row;
    }

    // Writes "caption: value", or "caption: —" while the date is empty. Only the label changes
    // here; an empty date is still sent as an empty string.
    void showDates(QPushButton *row, bool receipt)
    {
        const QString value = receipt ? m_receipt : m_due;
        row->setText(row->property("caption").toString() + QStringLiteral(": ") +
                     (value.isEmpty() ? QStringLiteral("—") : value));
    }

    // Runs as a coroutine that nobody awaits, started by a click. The sheet can be closed while
    // the picker is open, so the guard is tested before any member is touched again.
    QCoro::Task<void> pick(bool receipt)
    {
        QPointer<DecisionSheet> guard(this);
        const QString current = receipt ? m_receipt : m_due;
        const std::optional<QString> day = co_await KRequestPickers::pickDay(
            this, current, 30, 365, QDate::currentDate().addDays(7));
        // No day means the picker was left without a choice; the earlier date then stays as it
        // was.
        if (!guard || !day)
            co_return;
        (receipt ? m_receipt : m_due) = *day;
        showDates(receipt ? m_receiptRow : m_dueRow, receipt);
    }

    // Runs after each edit and keeps three things in step: the length limit, the counter and
    // whether the decision may be submitted.
    void follow()
    {
        QString text = m_reason->toPlainText();
        if (text.size() > kReasonLimit) {
            text.truncate(kReasonLimit);
            // setPlainText() emits textChanged, which would call follow() again from inside
            // itself. The blocker stops that, and the counter is still updated below from the
            // shortened text.
            const QSignalBlocker block(m_reason);
            m_reason->setPlainText(text);
            // Replacing the text puts the cursor at the start; moving it to the end lets the user
            // go on typing where they were.
            m_reason->moveCursor(QTextCursor::End);
        }
        m_counter->setText(QStringLiteral("%1/%2").arg(text.size()).arg(kReasonLimit));
        // An approval needs no reason, while a rejection needs two characters after trimming. " a
        // " counts as one and keeps the button disabled, and "ok" enables it. The counter uses the
        // untrimmed text, so " a " shows as 3.
        m_submit->setEnabled(m_approve || text.trimmed().size() >= 2);
    }

    // Relies on the enabled state set by follow() as the check of the reason, so the rule lives in
    // one place. The map it closes with is the one decisionBody() later reads by the same key
    // names.
    void submit()
    {
        if (!m_submit->isEnabled())
            return;
        QVariantMap answer;
        answer.insert(QStringLiteral("reason"), m_reason->toPlainText().trimmed());
        // Tests m_purchase and not the date rows, so the keys are present for a rejected purchase
        // as well. decisionBody() then takes the dates from the answer and does not fall back to
        // the item.
        if (m_purchase) {
            answer.insert(QStringLiteral("receipt_deadline"), m_receipt);
            answer.insert(QStringLiteral("finance_due_date"), m_due);
        }
        KOverlayHost::close(this, answer);
    }

    bool m_purchase;
    bool m_approve;
    QString m_receipt;
    QString m_due;
    QPlainTextEdit *m_reason = nullptr;
    KKitLabel *m_counter = nullptr;
    QPushButton *m_submit = nullptr;
    QPushButton *m_receiptRow = nullptr;
    QPushButton *m_dueRow = nullptr;
};

// Turns a caught exception into one line for the user. A KApiError gets the wording for failed
// calls, and anything else goes through the error hook's description. The inner try exists only to
// sort the exception by type, as an exception_ptr cannot be inspected directly.
QString decisionFailureText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const KApiError &api) {
        return kFailureText(api);
    } catch (...) {
        return KErrorHook::describe(error);
    }
}

} // namespace

// Builds the request for one item out of the item and the sheet's answer. The two endpoints expect
// different members: the panel takes a task id and the word "return" for a refusal, while the
// other takes kind, id and ticket with "reject".
kjson::Object ApprovalsScreen::decisionBody(const ApprovalItem &item, bool approve, bool panel,
                                            const QVariantMap &answer)
{
    kjson::Object body;
    if (panel) {
        body["task_id"] = item.sentTaskId;
        body["decision"] = approve ? "approve" : "return";
        body["reason"] = kjson::jstr(answer.value(QStringLiteral("reason")).toString());
        return body;
    }
    body["kind"] = item.sentKind;
    body["id"] = item.sentId;
    // An item without a ticket sends the number 0 here, not null, so the member has a value in
    // each request of this form.
    body["ticket_id"] = item.sentTicketId.is_null() ? kjson::Value(0) : item.sentTicketId;
    body["decision"] = approve ? "approve" : "reject";
    // This is the bulk case: the shared sheet asks for no dates, so each purchase sends its own.
    // If two purchases are approved together, each body carries that item's dates and both carry
    // the same reason.
    if (item.kind == u"purchase" && !answer.contains(QStringLiteral("receipt_deadline"))) {
        body["receipt_deadline"] = kjson::jstr(item.receiptDeadline);
        body["finance_due_date"] = kjson::jstr(item.financeDueDate);
    }
    // The sheet's answer last, in its own order.
    for (const char *key : {"reason", "receipt_deadline", "finance_due_date"}) {
        const QString name = QString::fromLatin1(key);
        if (answer.contains(name))
            body[key] = kjson::jstr(answer.value(name).toString());
    }
    return body;
}

// Takes its arguments by value, because a coroutine keeps copies of value parameters in its frame.
// The lists that the caller read the item from may change while the request is under way. Failures
// leave as exceptions, which decide() and bulk() handle differently.
QCoro::Task<kjson::Object> ApprovalsScreen::post(ApprovalItem item, bool approve,
                                                 QVariantMap answer, bool panel)
{
    const QString url = panel ? area::approvals::endpoints::kPendingApprovals.url()
                              : area::approvals::endpoints::kApprovals.url();
    const kjson::Object body = decisionBody(item, approve, panel, answer);
    kjson::Object result = co_await KApi::instance().post(url, body);
    co_return result;
}

// Shows the sheet and waits for its answer. decide() calls it with count 0, and bulk() with the
// number to decide and an empty item. Nothing is returned when the sheet closes without a value or
// with one that is not a map.
QCoro::Task<std::optional<QVariantMap>>
ApprovalsScreen::askDecision(ApprovalItem item, bool approve, int count, int skipped)
{
    auto *sheet =
        new DecisionSheet(item, approve, count, skipped, m_selected == ApprovalsScreen::kPanelKind,
                          approveLabel(), rejectLabel());
    KOverlayOptions options;
    options.objectName = QStringLiteral("appr-decision");
    options.dragHandle = true;
    options.maxWidth = 560;
    const std::optional<QVariant> result =
        co_await KOverlayHost::of(this)->showAdaptive(sheet, options);
    if (!result || !result->canConvert<QVariantMap>())
        co_return std::nullopt;
    co_return result->toMap();
}

// Decides one card: ask, mark as posting, send, then drop the card or show the refusal. The item
// is a copy, as the card's button and the list entry may both be gone by the time the answer
// arrives.
QCoro::Task<void> ApprovalsScreen::decide(ApprovalItem item, bool approve)
{
    QPointer<ApprovalsScreen> guard(this);
    try {
        // Fixed before the first wait, so the request goes to the endpoint the item came from even
        // if another kind is selected in the meantime.
        const bool panel = m_selected == ApprovalsScreen::kPanelKind;
        const QString id = idOf(item);
        if (m_posting.contains(id))
            co_return;
        const std::optional<QVariantMap> answer = co_await askDecision(item, approve, 0, 0);
        if (!guard || !answer)
            co_return;
        // The mark is set only after the user confirmed, so a cancel leaves nothing to undo. The
        // redraw that follows disables both buttons of the card, because decisionButtons() looks
        // the id up in m_posting.
        m_posting.insert(id);
        redraw();
        QCoro::Task<kjson::Object> posting = post(item, approve, *answer, panel);
        KOutcome<kjson::Object> outcome = co_await kAttempt(std::move(posting));
        // A refusal is the decision's to show; anything else is reported below.
        if (!outcome && !outcome.failureAs<KApiError>())
            outcome.rethrow();
        // The screen may have been closed during the request. The test comes after the rethrow, so
        // an unexpected failure is still reported when the screen is gone.
        if (!guard)
            co_return;
        const std::exception_ptr failure = outcome.failure();
        std::optional<kjson::Object> result;
        if (outcome)
            result = outcome.take();
        m_posting.remove(id);
        if (result) {
            // The message is chosen in order: the warning text of the answer, then for panel tasks
            // its "message", then the app's own "done" text. A warning therefore replaces the
            // plain confirmation although the decision went through.
            QString text = kjson::str(*result, kToneKey(KToneKind::Warning));
            if (text.isEmpty() && panel)
                text = kjson::str(*result, "message");
            if (text.isEmpty())
                text = S::t(QStringLiteral("appr_done"));
            KSnackBar::show(this, text, KTheme::kSnackPositive);
            removeDecided({id});
            redraw();
            KHub::instance().refresh();
            co_return;
        }
        // After a refusal the card may no longer match the server's state, so the list is loaded
        // again once the message is shown.
        KSnackBar::show(this, decisionFailureText(failure), KRP::kFailure);
        redraw();
        QCoro::Task<void> reloading = loadList();
        co_await std::move(reloading);
    } catch (...) {
        KErrorHook::report(QStringLiteral("decidindo uma aprovação"), std::current_exception());
        if (guard) {
            // The id is out of reach here, as it is local to the try block, so all posting marks
            // are cleared. Without this the card's buttons would stay disabled.
            m_posting.clear();
            redraw();
        }
    }
}

// Decides the selected cards with one shared reason, sending them one after another. A failed item
// does not stop the run: its text is collected and shown in the summary at the end. m_bulkBusy
// keeps a second run from starting and disables the bulk buttons meanwhile.
QCoro::Task<void> ApprovalsScreen::bulk(bool approve)
{
    QPointer<ApprovalsScreen> guard(this);
    QPointer<QWidget> progress;
    try {
        if (m_bulkBusy)
            co_return;
        const bool panel = m_selected == ApprovalsScreen::kPanelKind;
        int chosen = 0;
        QList<ApprovalItem> toDecide;
        for (const ApprovalItem &item : std::as_const(m_items)) {
            if (!m_selection.contains(idOf(item)))
                continue;
            ++chosen;
            // Approval leaves out items that may not be approved, while a rejection takes all
            // selected ones. With five chosen and three approvable, approving sends three and
            // reports two as skipped; rejecting sends five and skips none.
            if (!approve || item.canApprove)
                toDecide.append(item);
        }
        const int skipped = int(chosen - toDecide.size());
        if (toDecide.isEmpty()) {
            KSnackBar::show(this, S::t(QStringLiteral("appr_bulk_none")), KRP::kWarnText);
            co_return;
        }
        const std::optional<QVariantMap> answer =
            co_await askDecision(ApprovalItem(), approve, int(toDecide.size()), skipped);
        if (!guard || !answer)
            co_return;

        m_bulkBusy = true;
        redraw();
        const int total = int(toDecide.size());
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("appr-bulk-progress"));
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(24, 24, 24, 24);
        auto *bar = new QProgressBar;
        bar->setObjectName(QStringLiteral("appr-bulk-progress-bar"));
        bar->setRange(0, total);
        bar->setValue(0);
        auto *line = kKitText(S::f(QStringLiteral("appr_bulk_progress"),
                                   {{QStringLiteral("n"), 0}, {QStringLiteral("total"), total}}),
                              approvals_type::kApprovalDecisionsApprBulkProgressPx, QFont::Normal,
                              KTheme::kText);
        line->setObjectName(QStringLiteral("appr-bulk-progress-text"));
        column->addWidget(bar);
        column->addWidget(line);
        // Held as a guarded pointer because the box belongs to the overlay. `bar` and `line` are
        // its children and are plain pointers, so they may be used only while `progress` is not
        // null.
        progress = box;
        KOverlayOptions modal;
        modal.objectName = QStringLiteral("appr-bulk-progress-dialog");
        // The user cannot dismiss the dialog, which keeps the inbox beneath out of reach while the
        // requests are sent.
        modal.barrierDismissible = false;
        modal.backDismissible = false;
        // Not awaited, unlike the summary below: the dialog stays open while the loop runs and is
        // closed by the code after it.
        KOverlayHost::of(this)->showDialog(box, modal);

        QSet<QString> decided;
        QStringList failures;
        int processed = 0;
        for (const ApprovalItem &item : std::as_const(toDecide)) {
            // The inbox closed mid-run: the decisions not yet sent stay undecided.
            if (!guard)
                break;
            // Uses the `panel` value fixed at the start, not idOf(), which depends on the kind
            // selected at that moment.
            const QString id = item.cardId(panel);
            const QString who = whoOf(item, panel);
            try {
                QCoro::Task<kjson::Object> sending = post(item, approve, *answer, panel);
                co_await std::move(sending);
                decided.insert(id);
            } catch (...) {
                failures.append(who + QStringLiteral(" — ") +
                                decisionFailureText(std::current_exception()));
            }
            // Counts failed items too, so the bar reaches its end even when some decisions were
            // refused.
            ++processed;
            if (progress) {
                bar->setValue(processed);
                line->setText(
                    S::f(QStringLiteral("appr_bulk_progress"),
                         {{QStringLiteral("n"), processed}, {QStringLiteral("total"), total}}));
            }
        }
        // Closed before the guard is tested, so the progress dialog also goes away when the inbox
        // was closed during the run.
        if (progress)
            KOverlayHost::close(progress, std::nullopt);
        if (!guard)
            co_return; // the inbox has gone: nothing more is shown
        m_bulkBusy = false;
        removeDecided(decided);
        // Only decided ids leave the selection. Skipped and failed cards stay chosen, and the
        // selection mode ends only when none is left.
        m_selection.subtract(decided);
        if (m_selection.isEmpty())
            m_selectMode = false;
        redraw();
        KHub::instance().refresh();

        auto *summary = new QWidget;
        summary->setObjectName(QStringLiteral("appr-bulk-summary"));
        auto *rows = new QVBoxLayout(summary);
        rows->setContentsMargins(24, 24, 24, 20);
        rows->setSpacing(KTheme::kSpaceS);
        const bool clean = failures.isEmpty();
        const QColor tone = clean ? KRP::kGreen : KRP::kWarnText;
        rows->addWidget(
            new KIconView(
                KIcons::named(clean ? QStringLiteral("task_alt") : QStringLiteral("info"), tone),
                36, tone),
            0, Qt::AlignHCenter);
        auto *title =
            kKitText(S::f(approve ? QStringLiteral("appr_bulk_done_approve")
                                  : QStringLiteral("appr_bulk_done_reject"),
                          {{QStringLiteral("n"), decided.size()}}),
                     approvals_type::kApprovalDecisionsTitlePx, QFont::Bold, KTheme::kText);
        title->setObjectName(QStringLiteral("appr-bulk-summary-title"));
        rows->addWidget(title);
        if (skipped > 0) {
            auto *skip = kKitText(
                S::f(QStringLiteral("appr_bulk_skipped"), {{QStringLiteral("n"), skipped}}),
                approvals_type::kApprovalDecisionsSkipPx, QFont::DemiBold, KTheme::kText);
            skip->setObjectName(QStringLiteral("appr-bulk-summary-skipped"));
            rows->addWidget(skip);
        }
        if (!clean) {
            rows->addWidget(kKitText(
                S::f(QStringLiteral("appr_bulk_failed"), {{QStringLiteral("n"), failures.size()}}),
                approvals_type::kApprovalDecisionsApprBulkFailedPx, QFont::Bold, KRP::kFailure));
            QStringList lines;
            for (const QString &failure : std::as_const(failures))
                lines.append(QStringLiteral("• ") + failure);
            auto *list =
                kKitText(lines.join(QLatin1Char('\n')), approvals_type::kApprovalDecisionsListPx,
                         QFont::Normal, KTheme::kText);
            list->setObjectName(QStringLiteral("appr-bulk-summary-failures"));
            rows->addWidget(list);
        }
        auto *ok = new QPushButton(S::t(QStringLiteral("common_ok")));
        ok->setObjectName(QStringLiteral("appr-bulk-summary-ok"));
        connect(ok, &QPushButton::clicked, summary,
                [summary] { KOverlayHost::close(summary, std::nullopt); });
        rows->addWidget(ok);
        KOverlayOptions dialog;
        dialog.objectName = QStringLiteral("appr-bulk-summary-dialog");
        // The summary is awaited so that the reload starts after the user has read it. A run
        // without failures needs no reload, as removeDecided() has already brought the list up to
        // date.
        co_await KOverlayHost::of(this)->showDialog(summary, dialog);
        if (!guard || clean)
            co_return;
        QCoro::Task<void> reloading = loadList();
        co_await std::move(reloading);
    } catch (...) {
        KErrorHook::report(QStringLiteral("decidindo aprovações em lote"),
                           std::current_exception());
        // An exception outside the per-item try lands here. The progress dialog cannot be
        // dismissed by the user, so it must be closed here, and m_bulkBusy must be reset or the
        // bulk buttons would stay disabled.
        if (progress)
            KOverlayHost::close(progress, std::nullopt);
        if (guard) {
            m_bulkBusy = false;
            redraw();
        }
    }
}
