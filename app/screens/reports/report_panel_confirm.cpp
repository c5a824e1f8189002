/*
 * Builds the panel's confirm and reopen controls and runs the report actions behind them.
 * Confirming, undoing and reopening all go through busyAct, which locks the controls, awaits the
 * request and yields nothing if the panel was destroyed meanwhile. A successful confirm or undo is
 * first patched into the loaded rows, counts and detail by applyConfirmLocally; refreshAfterAction
 * then starts the reloads, after refusals too. Widgets are built anew, so drafts, error text and
 * the busy flag live in members that the builders read back. Code that resumes after an await must
 * check that the panel still exists before it touches a member.
 */
#include "screens/reports/report_panel.h"
#include "screens/reports/reports_palette.h"

#include "core/api_error.h"
#include "core/detach.h"
#include "core/session.h"
#include "l10n/s.h"
#include "screens/reports/model/report_action.h"
#include "screens/reports/report_card_actions.h"
#include "screens/reports/report_common.h"
#include "screens/reports/report_panel_list.h"
#include "screens/reports/reports_type.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_row.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One report action; failures that the action helper lets through count as refusals without
// a message.
QCoro::Task<ReportActionResult> rpconfAct(qint64 id, QString action, kjson::Object extra)
{
    try {
        QCoro::Task<ReportActionResult> call =
            reportAction(id, std::move(action), std::move(extra));
        ReportActionResult result = co_await std::move(call);
        co_return result;
    } catch (const KApiError &) {
    }
    co_return ReportActionResult{};
}

// A ready-made "false" task for callers that are not coroutines themselves and so cannot
// co_return, such as the callback in cardActions.
QCoro::Task<bool> rpconfNothing()
{
    co_return false;
}

// The quoted message of the reopen pane: a thick rule at its left, the author line, then the
// text in at most 8 lines.
class RpconfQuote final : public QWidget {
public:
    RpconfQuote(QString author, QString text, const ReportPanelPalette &pal)
        : m_author(std::move(author)), m_text(std::move(text)), m_pal(pal)
    {
        setObjectName(QStringLiteral("report-panel-pellix-last"));
        // The text is painted by hand, so assistive tools would find no label here; the accessible
        // name carries author and full text, without the cut to 8 lines.
        setAccessibleName(m_author + QStringLiteral(": ") + m_text);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The text wraps, so a narrower quote needs more height; the policy tells the layout to
        // ask heightForWidth.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        KKitStyle::followTextScale(this);
    }
    [[nodiscard]] const QString &author() const { return m_author; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // Adds up what paintEvent draws: 8 above, the author line, a gap of 4, the wrapped lines and 8
    // below. With 3 text lines of 16 px and an author line of 15 px that is 8 + 15 + 4 + 48 + 8 =
    // 83. The font sizes here are constants separate from those in paintEvent, so the two sets
    // have to be changed together.
    [[nodiscard]] int heightForWidth(int width) const override
    {
        const QFontMetrics authorM(
            KKitStyle::font(reports_type::kRpconfQuoteAuthorMPx, QFont::DemiBold));
        const QFontMetrics textM(KKitStyle::font(reports_type::kRpconfQuoteTextMPx));
        // The wrap width leaves out the 14 px left inset and never falls below 40: a width of 300
        // wraps at 286, a width of 30 at 40.
        const int lines = int(KRecordRowPaint::elidedLines(
                                  m_text, KKitStyle::font(reports_type::kRpconfQuoteElidedLinesPx),
                                  std::max(40, width - 14), 8)
                                  .size());
        return 8 + authorM.height() + 4 + lines * textM.height() + 8;
    }
    [[nodiscard]] QSize sizeHint() const override { return {300, heightForWidth(300)}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kFillBox(p, rect(), m_pal.dark ? KTone::kSlate800 : KTone::kMistGrey, 8);
        p.setBrush(m_pal.muted());
        p.drawRoundedRect(QRectF(0, 0, 4, height()), 2, 2);
        const QFont authorFont =
            KKitStyle::font(reports_type::kRpconfQuoteAuthorPx, QFont::DemiBold);
        const QFont textFont = KKitStyle::font(reports_type::kRpconfQuoteTextPx);
        const QFontMetrics authorM(authorFont);
        const QFontMetrics textM(textFont);
        p.setFont(authorFont);
        p.setPen(m_pal.muted());
        // Starts right of the 4 px rule and ends 6 px before the right edge (14 + width - 20); a
        // longer author line is elided, not wrapped.
        p.drawText(QRect(14, 8, width() - 20, authorM.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   authorM.elidedText(m_author, Qt::ElideRight, width() - 20));
        p.setFont(textFont);
        p.setPen(m_pal.text());
        int y = 8 + authorM.height() + 4;
        // Wrap width and line limit must equal those in heightForWidth; otherwise lines fall
        // outside the widget or blank space stays below them.
        for (const QString &line :
             KRecordRowPaint::elidedLines(m_text, textFont, std::max(40, width() - 14), 8)) {
            p.drawText(QRect(14, y, width() - 14, textM.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       line);
            y += textM.height();
        }
    }

private:
    QString m_author;
    QString m_text;
    // Held by value, so the quote does not depend on the lifetime of the caller's palette and
    // keeps the colours it was built with.
    ReportPanelPalette m_pal;
};

} // namespace

// ---- the confirmation box

QWidget *ReportPanelHome::confirmBox()
{
    const ReportPanelPalette pal = palette();
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("report-panel-confirm-box"));
    box->setAttribute(Qt::WA_StyledBackground);
    // The selector names the box, which keeps the border and tint off its child widgets. HexArgb
    // is needed because the plain colour name drops the alpha, and the tint would turn opaque.
    box->setStyleSheet(
        QStringLiteral(
            "#report-panel-confirm-box{background:%1;border:1px solid %2;border-radius:12px;}")
            .arg(kWithAlpha(reportspal::kDone, pal.dark ? 0.16 : 0.07).name(QColor::HexArgb),
                 kWithAlpha(reportspal::kDone, pal.dark ? 0.45 : 0.3).name(QColor::HexArgb)));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(KTheme::kSpaceS);
    auto *question =
        new KKitLabel(t(QStringLiteral("rpanel_confirm_ask")),
                      reports_type::kConfirmBoxQuestionDemiBoldPx, QFont::DemiBold, pal.text());
    question->setWordWrap(true);
    column->addWidget(question);
    auto *wrap = new QWidget;
    wrap->setObjectName(QStringLiteral("report-panel-confirm-wrap"));
    auto *row = new QHBoxLayout(wrap);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(KTheme::kSpaceS);
    auto *yes = new QPushButton(KIcons::named(QStringLiteral("check"), Qt::white),
                                t(QStringLiteral("rpanel_confirm_yes")));
    yes->setObjectName(QStringLiteral("report-panel-confirm-yes"));
    yes->setCursor(Qt::PointingHandCursor);
    yes->setMinimumHeight(38);
    yes->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:10px;"
                       "padding:6px 12px;font-weight:700;}QPushButton:disabled{background:%2;}")
            .arg(reportspal::kDone.name(),
                 kWithAlpha(reportspal::kDone, 0.45).name(QColor::HexArgb)));
    // A click handler cannot await, so the task is detached; confirm, called without an id, falls
    // back to the report in the detail view.
    connect(yes, &QPushButton::clicked, this,
            [this] { kDetach(confirm(), QStringLiteral("confirming a report")); });
    auto *no = new QPushButton(KIcons::named(QStringLiteral("replay"), pal.text()),
                               t(QStringLiteral("rpanel_confirm_no")));
    no->setObjectName(QStringLiteral("report-panel-confirm-no"));
    no->setCursor(Qt::PointingHandCursor);
    no->setMinimumHeight(38);
    no->setStyleSheet(
        QStringLiteral(
            "QPushButton{background:transparent;color:%1;border:1px solid %2;border-radius:10px;"
            "padding:6px 12px;font-weight:600;}QPushButton:disabled{color:%3;}")
            .arg(pal.text().name(), pal.line().name(), pal.muted().name()));
    // Sends nothing yet: it switches to the reopen pane, where a reason has to be typed first.
    connect(no, &QPushButton::clicked, this, [this] { setReopening(true); });
    row->addWidget(yes, 1);
    row->addWidget(no, 1);
    column->addWidget(wrap);
    // setBusy reaches the buttons through these two members. The box may also be built while an
    // action is running, so the initial state comes from m_busy instead of waiting for the next
    // setBusy.
    m_confirmYes = yes;
    m_confirmNo = no;
    yes->setEnabled(!m_busy);
    no->setEnabled(!m_busy);
    auto *outer = new QWidget;
    auto *margin = new QVBoxLayout(outer);
    margin->setContentsMargins(12, 2, 12, 6);
    margin->addWidget(box);
    return outer;
}

QWidget *ReportPanelHome::cardActions()
{
    // The callback may be called after the panel is gone, so it holds a guarded pointer. It is a
    // plain function that passes on the task of reopenWith, not a coroutine, so no captured value
    // has to outlive a suspension.
    QPointer<ReportPanelHome> self(this);
    auto *actions = new ReportCardActions(KSession::instance().lang(), m_busy, {},
                                          [self](QString note) -> QCoro::Task<bool> {
                                              if (!self)
                                                  return rpconfNothing();
                                              return self->reopenWith(std::move(note));
                                          });
    actions->setObjectName(QStringLiteral("report-panel-card-actions"));
    if (QPlainTextEdit *field = actions->noteField()) {
        // Restores the draft before the signal is connected, so the restoring itself does not run
        // the handler. From then on each edit is copied to m_cardNote, which lets the note survive
        // a rebuild.
        field->setPlainText(m_cardNote);
        connect(field, &QPlainTextEdit::textChanged, this,
                [this, field] { m_cardNote = field->toPlainText(); });
    }
    m_cardActions = actions;
    return actions;
}

// ---- busy

void ReportPanelHome::setBusy(bool on)
{
    m_busy = on;
    if (m_detailId < 1) {
        if (m_face && m_face == m_listFace)
            syncListFace();
        return;
    }
    // Either button may be absent, depending on what was built, hence the null test for each.
    for (QPushButton *button : {m_confirmYes.data(), m_confirmNo.data()}) {
        if (button)
            button->setEnabled(!on);
    }
    if (m_cardActions)
        m_cardActions->setBusy(on);
    if (m_reopenSend) {
        m_reopenSend->setEnabled(!on);
        // The spinner sits on top of the send button, so the icon is taken away while it turns and
        // put back afterwards.
        m_reopenSend->setIcon(on ? QIcon() : KIcons::named(QStringLiteral("send"), Qt::white));
        if (m_reopenSpinner)
            m_reopenSpinner->setVisible(on);
    }
    updateSend();
}

// ---- confirming and undoing

QCoro::Task<std::optional<ReportActionResult>> ReportPanelHome::busyAct(qint64 id, QString action,
                                                                        kjson::Object extra)
{
    QPointer<ReportPanelHome> self(this);
    setBusy(true);
    QCoro::Task<ReportActionResult> call = rpconfAct(id, std::move(action), std::move(extra));
    ReportActionResult result = co_await std::move(call);
    if (!self)
        co_return std::nullopt;
    setBusy(false);
    co_return result;
}

QCoro::Task<void> ReportPanelHome::confirm(qint64 id)
{
    // An id above 0 wins, otherwise the open report is meant: confirm(0) with report 42 open acts
    // on 42. The number is fixed before the await because the user may open another report
    // meanwhile.
    const qint64 target = id > 0 ? id : m_detailId;
    // A second click during a running action ends here, so no two actions overlap.
    if (m_busy || target < 1)
        co_return;
    QPointer<ReportPanelHome> self(this);
    QCoro::Task<std::optional<ReportActionResult>> acting =
        busyAct(target, QStringLiteral("confirm"));
    const std::optional<ReportActionResult> acted = co_await std::move(acting);
    if (!acted)
        co_return;
    const ReportActionResult &result = *acted;
    if (result.ok) {
        // Patches the local data before the toast and the reloads, so the panel shows the new
        // state without waiting for them.
        applyConfirmLocally(target, result, true);
        // Stays empty once the server has refused an undo, and the toast then gets no undo action.
        // The guarded pointer makes a late click do nothing if the panel has gone.
        std::function<void()> undo;
        if (!m_undoUnavailable) {
            undo = [self, target] {
                if (self)
                    kDetach(self->undoConfirm(target), QStringLiteral("undoing a confirmation"));
            };
        }
        // The server's own message is preferred to the built-in text. The undo period is converted
        // to milliseconds, so an offer of 5 seconds is passed as 5000.
        say(result.message.isEmpty() ? t(QStringLiteral("rpanel_confirmed")) : result.message,
            false, std::move(undo), S::t(QStringLiteral("rcard_undo_action")),
            int(std::chrono::milliseconds(result.undoOffer()).count()));
    } else {
        QCoro::Task<void> refusal =
            showReportActionRefusal(this, result, KSession::instance().lang());
        co_await std::move(refusal);
        // Showing the refusal is a second suspension, so the panel may have vanished again and
        // needs its own check.
        if (!self)
            co_return;
    }
    refreshAfterAction(target);
}

QCoro::Task<void> ReportPanelHome::undoConfirm(qint64 id)
{
    // Takes the toast down before the busy test, so it disappears even when the undo itself is not
    // started.
    hideToast();
    if (m_busy)
        co_return;
    QPointer<ReportPanelHome> self(this);
    QCoro::Task<std::optional<ReportActionResult>> acting =
        busyAct(id, QStringLiteral("undo_confirm"));
    const std::optional<ReportActionResult> acted = co_await std::move(acting);
    if (!acted)
        co_return;
    const ReportActionResult &result = *acted;
    if (result.ok) {
        applyConfirmLocally(id, result, false);
        say(result.message.isEmpty() ? S::t(QStringLiteral("rcard_undone")) : result.message);
    } else if (result.badRequest) {
        // The server no longer takes this confirmation back: no later toast offers it.
        m_undoUnavailable = true;
        say(S::t(QStringLiteral("rcard_undo_unavailable")), true);
    } else {
        QCoro::Task<void> refusal =
            showReportActionRefusal(this, result, KSession::instance().lang());
        co_await std::move(refusal);
        if (!self)
            co_return;
    }
    refreshAfterAction(id);
}

// Carries a confirmation (confirmed true) or its undo (false) into the loaded rows, the pending
// count and the open detail, then rebuilds. Each of the three is handled separately, since the
// report may be in the list, in the detail view, in both or in neither.
void ReportPanelHome::applyConfirmLocally(qint64 id, const ReportActionResult &result,
                                          bool confirmed)
{
    qsizetype found = -1;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).id == id) {
            found = i;
            break;
        }
    }
    // Has to be read before the row is removed or changed. For a report not in the list the
    // fallback is chosen so that neither count branch below applies: a confirm gives false, an
    // undo gives true, and the count stays as it is.
    const bool wasWaiting = found >= 0 ? m_items.at(found).awaiting : !confirmed;
    if (found >= 0) {
        // On the pending tab a confirmed report no longer belongs, so its row goes. On other tabs
        // the row stays and just changes its state.
        if (confirmed && m_tab == u"pending") {
            m_items.removeAt(found);
        } else {
            ReportPanelRow row = m_items.at(found);
            row.awaiting = !confirmed;
            // An empty status or label in the answer means there is nothing to take over, so the
            // old value is kept.
            if (!result.status.isEmpty())
                row.status = result.status;
            if (!result.statusLabel.isEmpty())
                row.statusLabel = result.statusLabel;
            m_items[found] = std::move(row);
        }
    }
    const qint64 pending = m_counts.value(QStringLiteral("pending"));
    // The count moves only when the waiting state really changes. With 3 pending, confirming a
    // waiting row gives 2, and confirming one already confirmed leaves 3. A count of 0 stays 0
    // instead of going negative.
    if (confirmed && wasWaiting)
        m_counts[QStringLiteral("pending")] = pending < 1 ? 0 : pending - 1;
    else if (!confirmed && !wasWaiting)
        m_counts[QStringLiteral("pending")] = pending + 1;
    if (id == m_detailId && m_detail) {
        ReportPanelReport &shown = m_detail->report;
        shown.awaiting = !confirmed;
        if (!result.status.isEmpty())
            shown.status = result.status;
        if (!result.statusLabel.isEmpty())
            shown.statusLabel = result.statusLabel;
    }
    rebuild();
}

// Starts the reloads without waiting for them. The detail is loaded again only if the report acted
// on is still open: after an action on 42 with 43 now on show, just the list is loaded.
void ReportPanelHome::refreshAfterAction(qint64 id)
{
    if (id > 0 && id == m_detailId)
        kDetach(loadDetail(), QStringLiteral("loading a report in the panel"));
    kDetach(loadList(), QStringLiteral("loading the report panel list"));
}

// ---- reopening

QCoro::Task<bool> ReportPanelHome::reopenWith(QString reason)
{
    const qint64 id = m_detailId;
    if (m_busy || id < 1)
        co_return false;
    QPointer<ReportPanelHome> self(this);
    kjson::Object extra;
    extra["reopen_reason"] = kjson::jstr(reason);
    QCoro::Task<std::optional<ReportActionResult>> acting =
        busyAct(id, QStringLiteral("reopen"), std::move(extra));
    const std::optional<ReportActionResult> acted = co_await std::move(acting);
    if (!acted)
        co_return false;
    const ReportActionResult &result = *acted;
    if (result.ok) {
        // Both drafts and the pane flag are reset before rebuild, which would otherwise bring back
        // the pane or the old text. A refusal skips this, so the user can send the same text
        // again.
        m_reopening = false;
        m_reopenText.clear();
        m_cardNote.clear();
        rebuild();
        say(result.message.isEmpty() ? t(QStringLiteral("rpanel_reopened")) : result.message);
    } else {
        QCoro::Task<void> refusal =
            showReportActionRefusal(this, result, KSession::instance().lang());
        co_await std::move(refusal);
        if (!self)
            co_return false;
    }
    refreshAfterAction(id);
    co_return result.ok;
}

QCoro::Task<void> ReportPanelHome::sendReopen()
{
    // Takes the text straight from the field if there is one, otherwise the stored draft is used.
    if (m_reopenField)
        m_reopenText = m_reopenField->toPlainText();
    // Trimming affects what is sent, not the draft. A text of blanks and line breaks becomes empty
    // and gets the error instead of a request.
    const QString reason = m_reopenText.trimmed();
    if (reason.isEmpty()) {
        m_reopenError = t(QStringLiteral("rpanel_reopen_need"));
        showReopenError();
        co_return;
    }
    m_reopenError.clear();
    showReopenError();
    QCoro::Task<bool> reopening = reopenWith(reason);
    // Nothing follows this await, so no check for a destroyed panel is needed here.
    co_await std::move(reopening);
}

void ReportPanelHome::setReopening(bool on)
{
    m_reopening = on;
    m_reopenError.clear();
    // Must be set before rebuild, because pellixReopen reads and clears it while building the
    // field. The draft in m_reopenText is left alone, so closing and reopening the pane keeps what
    // was typed.
    m_reopenFocus = on;
    rebuild();
}

// Brings label and field border in line with m_reopenError; an empty error hides the label and
// restores the normal border. It is also what gives the field its style in the first place, so
// pellixReopen calls it even without an error.
void ReportPanelHome::showReopenError()
{
    if (m_reopenErrorLabel) {
        m_reopenErrorLabel->setText(m_reopenError);
        m_reopenErrorLabel->setVisible(!m_reopenError.isEmpty());
    }
    if (m_reopenField) {
        const ReportPanelPalette pal = palette();
        m_reopenField->setStyleSheet(
            QStringLiteral("QPlainTextEdit{background:%1;color:%2;border:1px solid "
                           "%3;border-radius:12px;padding:4px 6px;}")
                .arg(pal.dark ? QStringLiteral(KCSS_SLATE_800) : QStringLiteral(KCSS_MIST_GREY),
                     pal.text().name(),
                     m_reopenError.isEmpty() ? pal.line().name() : reportspal::kProblem.name()));
    }
}

// ---- the reopen pane

QWidget *ReportPanelHome::pellixReopen()
{
    const ReportPanelPalette pal = palette();
    auto *face = new QWidget;
    face->setObjectName(QStringLiteral("report-panel-reopen"));
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(detailHeader([this] { setReopening(false); }));

    // The messages as the conversation has them; the quote is the last one not mine, else
    // the last one.
    const QList<ReportPanelMessage> messages =
        m_detail ? m_detail->messages : QList<ReportPanelMessage>();
    std::optional<ReportPanelMessage> quote;
    // Searches from the newest message back. For theirs, mine, mine it ends at index 0; if all are
    // mine, the test below takes the newest, and with no messages the caption and quote are left
    // out.
    for (qsizetype i = messages.size() - 1; i >= 0; --i) {
        if (!messages.at(i).isMine) {
            quote = messages.at(i);
            break;
        }
    }
    if (!quote && !messages.isEmpty())
        quote = messages.last();

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("report-panel-pellix-reopen"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *list = new QVBoxLayout(content);
    list->setContentsMargins(12, 12, 12, 12);
    list->setSpacing(KTheme::kSpaceS);
    // Caption and quote line up with the text of the assistant's bubble (avatar 28 + gap 8).
    constexpr int kIndent = 36;
    if (quote) {
        auto *caption = new KKitLabel(t(QStringLiteral("rpanel_last_message")),
                                      reports_type::kPellixReopenCaptionDemiBoldPx, QFont::DemiBold,
                                      pal.muted());
        caption->setContentsMargins(kIndent, 0, 0, 0);
        list->addWidget(caption);
        const bool mine = quote->isMine;
        QString author = mine ? t(QStringLiteral("rpanel_you")) : quote->userName;
        const QString &at = quote->at;
        author += QStringLiteral(" · ") + at;
        auto *quoteRow = new QHBoxLayout;
        quoteRow->setContentsMargins(kIndent, 0, 0, 4);
        quoteRow->addWidget(new RpconfQuote(author, reportPanelClean(quote->text), pal));
        list->addLayout(quoteRow);
    }
    auto *bubbleRow = new QHBoxLayout;
    bubbleRow->setSpacing(KTheme::kSpaceS);
    bubbleRow->addWidget(pellixAvatar(14), 0, Qt::AlignTop);
    auto *bubble = new RChatBubble(pal.dark ? KTone::kNavySlate : KTone::kSoftBlue, false);
    bubble->setObjectName(QStringLiteral("report-panel-pellix-ask"));
    auto *inner = new QVBoxLayout(bubble);
    inner->setContentsMargins(12, 9, 12, 9);
    inner->setSpacing(KTheme::kSpaceXs);
    inner->addWidget(new KKitLabel(QStringLiteral("Pellix"), reports_type::kPellixReopenBoldPx,
                                   QFont::Bold, reportspal::kPanelAccent));
    auto *ask = new KKitLabel(t(QStringLiteral("rpanel_pellix_reopen")),
                              reports_type::kPellixReopenAskNormalPx, QFont::Normal, pal.text());
    ask->setWordWrap(true);
    inner->addWidget(ask);
    bubbleRow->addWidget(bubble, 1);
    list->addLayout(bubbleRow);
    list->addStretch(1);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    // The reason bar.
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("report-panel-reopen-bar"));
    auto *barColumn = new QVBoxLayout(bar);
    barColumn->setContentsMargins(12, 8, 12, 12);
    barColumn->setSpacing(KTheme::kSpaceXs);
    auto *line = new QHBoxLayout;
    line->setSpacing(KTheme::kSpaceS);
    auto *field = new QPlainTextEdit;
    field->setObjectName(QStringLiteral("report-panel-reopen-reason"));
    field->setPlaceholderText(t(QStringLiteral("rpanel_reopen_ph")));
    // Filled before textChanged is connected, so restoring the draft does not count as an edit.
    field->setPlainText(m_reopenText);
    field->setTabChangesFocus(true);
    const int lineHeight = QFontMetrics(field->font()).lineSpacing();
    const auto fit = [field, lineHeight] {
        // For a plain text edit the document height is counted in lines, not pixels. With a line
        // height of 16, 3 lines give 3 * 16 + 18 = 66 px; 9 lines are held at 5, which gives 98
        // px, and the field scrolls from there.
        const int lines = std::clamp(int(field->document()->size().height()), 1, 5);
        field->setFixedHeight(lines * lineHeight + 18);
    };
    fit();
    connect(field, &QPlainTextEdit::textChanged, this, [this, field, fit] {
        m_reopenText = field->toPlainText();
        fit();
        // The first edit after an error clears it; the test avoids setting the style sheet again
        // on every key press.
        if (!m_reopenError.isEmpty()) {
            m_reopenError.clear();
            showReopenError();
        }
    });
    line->addWidget(field, 1);
    auto *send = new QPushButton;
    send->setObjectName(QStringLiteral("report-panel-reopen-send"));
    send->setToolTip(t(QStringLiteral("rpanel_reopen_send")).toHtmlEscaped());
    send->setAccessibleName(t(QStringLiteral("rpanel_reopen_send")));
    send->setFixedSize(44, 44);
    send->setIconSize({20, 20});
    send->setCursor(Qt::PointingHandCursor);
    send->setStyleSheet(QStringLiteral("QPushButton{background:%1;border:none;border-radius:22px;}"
                                       "QPushButton:disabled{background:%2;}")
                            .arg(reportspal::kPanelAccent.name(),
                                 kWithAlpha(reportspal::kPanelAccent, 0.45).name(QColor::HexArgb)));
    auto *ring = new KLoading(18, Qt::white, send);
    // Centres the 18 px ring in the 44 px button: (44 - 18) / 2 = 13. It is a child of the button
    // and lets mouse events through, so it does not block clicks.
    ring->setGeometry(13, 13, 18, 18);
    ring->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(send, &QPushButton::clicked, this,
            [this] { kDetach(sendReopen(), QStringLiteral("reopening a report")); });
    line->addWidget(send, 0, Qt::AlignBottom);
    barColumn->addLayout(line);
    auto *error = new KKitLabel(QString(), reports_type::kPellixReopenErrorNormalPx, QFont::Normal,
                                reportspal::kProblem);
    error->setObjectName(QStringLiteral("report-panel-reopen-error"));
    error->setWordWrap(true);
    barColumn->addWidget(error);
    column->addWidget(bar);

    // These members must be set before showReopenError below, which works through them, as do
    // setBusy and sendReopen later.
    m_reopenField = field;
    m_reopenSend = send;
    m_reopenSpinner = ring;
    m_reopenErrorLabel = error;
    // Repeats the state setBusy would give, for a pane that is built while an action is already
    // running.
    send->setEnabled(!m_busy);
    send->setIcon(m_busy ? QIcon() : KIcons::named(QStringLiteral("send"), Qt::white));
    ring->setVisible(m_busy);
    showReopenError();
    // The exchange clears the request as it reads it, so later rebuilds do not pull the focus
    // back. The field has no window yet at this point, so focusing waits for the next turn of the
    // event loop; with the field as context, the timer does not fire if the field is deleted
    // first.
    if (std::exchange(m_reopenFocus, false)) {
        QPointer<QPlainTextEdit> target(field);
        QTimer::singleShot(0, field, [target] {
            if (target)
                target->setFocus(Qt::OtherFocusReason);
        });
    }
    return face;
}
