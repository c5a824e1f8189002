/*
 * Lets an operator apply one process step to several tickets at once, in a dialog that asks the
 * server for the possible steps, shows them as cards, posts the chosen one and reports what was
 * applied or skipped. The flags and optionals m_loading, m_error, m_result and m_applying, with
 * m_chosen, hold the whole state, and render() rebuilds the body from them after each change.
 * Control runs from open() through the constructor to loadOptions(), then choose(), apply() and
 * the result page. Both requests suspend, so the dialog may be gone when they resume. The value
 * passed to KOverlayHost::close() becomes the boolean that open() returns.
 */
#include "screens/dadi_ticket/batch_options_dialog.h"

#include "core/detach.h"
#include "dadi/dadi.h"
#include "screens/dadi_ticket/dadi_ticket_type.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr QColor kBatchBlue = KRole::kFloorAccent;
constexpr QColor kBatchInk = KRole::kAccentDeep;
constexpr QColor kBatchGrey = KRole::kTextMuted;

/// Every "%d" of `text` replaced by `count`.
QString batchCount(QString text, qsizetype count)
{
    // The text arrives by value, so the replacement changes this copy and not the caller's string.
    // With "%d done" and a count of 3 the result is "3 done"; a text without "%d" comes back
    // unchanged.
    return text.replace(QStringLiteral("%d"), QString::number(count));
}

/// A coloured alert: its icon and plain text in the tone's text colour on its ground.
QWidget *batchAlert(const QString &key, const QString &icon, const KToneColors &tone,
                    const QString &text, QWidget *parent)
{
    // The key serves as object name and as the stylesheet's id selector, so it must be a valid
    // selector name, and the ground and radius do not spread to the icon and label inside.
    auto *alert = new QWidget(parent);
    alert->setObjectName(key);
    // A plain QWidget paints a stylesheet background only with this attribute; without it the
    // alert would show no coloured ground.
    alert->setAttribute(Qt::WA_StyledBackground);
    alert->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; border-radius: 8px; }")
                             .arg(key, tone.bg.name(QColor::HexRgb)));
    auto *row = new QHBoxLayout(alert);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(new KIconView(KIcons::named(icon, tone.fg), 20, tone.fg, alert), 0,
                   Qt::AlignTop);
    auto *label = new KKitLabel(text, dadi_ticket_type::kBatchAlertLabelNormalPx, QFont::Normal,
                                tone.fg, alert);
    label->setObjectName(key + QStringLiteral("-text"));
    label->setWordWrap(true);
    row->addWidget(label, 1);
    return alert;
}

/// An option of the choice: its title, the count pill, its tags; chosen filled blue.
class BatchOptionCard final : public KTappable {
public:
    // The chosen state is fixed at construction. A new choice shows because render() builds new
    // cards, not because a card is updated.
    BatchOptionCard(bool chosen, bool choosable, QWidget *parent)
        : KTappable(parent), m_chosen(chosen)
    {
        setObjectName(QStringLiteral("batch-option"));
        setTappable(choosable);
        setCursor(choosable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // A step that no ticket can take stays in the list at 60 % opacity instead of being left
        // out, so its tags and note can still be read. The widget takes ownership of the effect.
        if (!choosable) {
            auto *fade = new QGraphicsOpacityEffect(this);
            fade->setOpacity(0.6);
            setGraphicsEffect(fade);
        }
    }
    [[nodiscard]] bool chosen() const { return m_chosen; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        kPaintBox(painter, rect(), m_chosen ? kBatchBlue : QColor(Qt::white), kBatchBlue, 10);
        paintFeedback(painter);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // The size follows the card's content once buildChoice() has given it a layout; 200 by 60
        // serves only a card without one.
        return layout() ? layout()->sizeHint() : QSize(200, 60);
    }

private:
    bool m_chosen;
};

} // namespace

QWidget *dadiBatchTag(const QString &text, bool muted, QWidget *parent)
{
    // Builds one ticket code pill, struck through and grey when muted, white with an accent border
    // otherwise. The size, weight and strike-out are set on the font, while the stylesheet sets
    // colours, border and padding.
    auto *tag = new QLabel(text, parent);
    tag->setObjectName(muted ? QStringLiteral("batch-tag-muted") : QStringLiteral("batch-tag"));
    // Plain text keeps a code that contains markup characters from being read as rich text.
    tag->setTextFormat(Qt::PlainText);
    QFont font = tag->font();
    font.setPixelSize(dadi_ticket_type::kDadiBatchTagPx);
    font.setBold(true);
    font.setStrikeOut(muted);
    tag->setFont(font);
    tag->setStyleSheet(
        muted ? QStringLiteral("QLabel { background: " KCSS_SURFACE_MUTED
                               "; color: " KCSS_TEXT_MUTED "; "
                               "border-radius: 6px; padding: 2px 7px; }")
              : QStringLiteral("QLabel { background: white; color: " KCSS_ACCENT_DEEP "; "
                               "border: 1px solid " KCSS_ACCENT_LINE "; border-radius: 6px; "
                               "padding: 2px 7px; }"));
    return tag;
}

DadiBatchDialog::DadiBatchDialog(DadiApi &api, QHash<QString, QString> texts, QString kind,
                                 QList<qint64> ids, QString operatorPayload, CodeOf code,
                                 QWidget *parent)
    : QWidget(parent), m_api(api), m_texts(std::move(texts)), m_kind(std::move(kind)),
      m_ids(std::move(ids)), m_payload(std::move(operatorPayload)), m_code(std::move(code))
{
    setObjectName(QStringLiteral("batch-dialog"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 16, 20, 18);
    outer->setSpacing(KTheme::kSpaceM);
    auto *head = new QHBoxLayout;
    auto *title =
        new KKitLabel(t("batch_scan_title"), dadi_ticket_type::kDadiBatchDialogTitleBoldPx,
                      QFont::Bold, KRole::kText, this);
    title->setObjectName(QStringLiteral("batch-title"));
    title->setWordWrap(true);
    head->addWidget(title, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("batch-close"));
    close->setIcon(KIcons::named(QStringLiteral("close"), kBatchGrey));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, close,
            [close] { KOverlayHost::close(close, QVariant(false)); });
    // The close button and the title sit outside m_body, so they survive each render(). The
    // pointer is kept because render() hides and disables the button by state.
    m_close = close;
    head->addWidget(close, 0, Qt::AlignTop);
    outer->addLayout(head);
    m_body = new QVBoxLayout;
    m_body->setSpacing(0);
    outer->addLayout(m_body, 1);
    // The first render() must follow the creation of m_close and m_body, which it uses, and comes
    // before the request so that the dialog has a body while the options load.
    render();
    kDetach(loadOptions(), QStringLiteral("loading the batch options"));
}

// Shows the dialog over the host of `context` and completes when it closes. It gives false at once
// when there is no host. True means that the result page was closed, which also happens when
// tickets were skipped or the apply request failed, so callers should not read it as proof that a
// ticket changed.
QCoro::Task<bool> DadiBatchDialog::open(QWidget *context, DadiApi &api,
                                        QHash<QString, QString> texts, QString kind,
                                        QList<qint64> ids, QString operatorPayload, CodeOf code)
{
    KOverlayHost *host = KOverlayHost::of(context);
    if (!host)
        co_return false;
    auto *dialog = new DadiBatchDialog(api, std::move(texts), std::move(kind), std::move(ids),
                                       std::move(operatorPayload), std::move(code));
    KOverlayOptions options;
    options.barrierDismissible = false;
    options.maxWidth = 800;
    // The gap depends on the window and not on the context widget: a window 600 wide gets 40 on
    // the side, one 599 wide gets 12.
    const int side = context->window()->width() >= 600 ? 40 : 12;
    options.sideGap = side;
    options.objectName = QStringLiteral("batch-dialog-surface");
    QCoro::Task<std::optional<QVariant>> showing = host->showDialog(dialog, options);
    const std::optional<QVariant> answer = co_await std::move(showing);
    // An absent answer, or one that is not a bool, counts as false.
    co_return answer && answer->typeId() == QMetaType::Bool && answer->toBool();
}

// Builds the fields shared by both requests, so the options are asked for and applied with the
// same kind, operator and tickets. Each ticket adds a pair of its own under the same name: ids 5
// and 9 give "ticket_ids[]" twice, which PHP reads as an array. The step key goes out with
// "batch_apply" alone.
DadiPairs DadiBatchDialog::formOf(const QString &action, const QString &stepKey) const
{
    DadiPairs form{{QStringLiteral("action"), action}, {QStringLiteral("batch_type"), m_kind}};
    if (action == QLatin1String("batch_apply"))
        form.append({QStringLiteral("step_key"), stepKey});
    form.append({QStringLiteral("operator_payload"), m_payload});
    for (qint64 id : m_ids)
        form.append({QStringLiteral("ticket_ids[]"), QString::number(id)});
    return form;
}

QCoro::Task<void> DadiBatchDialog::loadOptions()
{
    // The dialog can be deleted while the reply is awaited. After the co_await no member may be
    // touched before this pointer is checked, and the catch branch needs the same check because a
    // failed request resumes there.
    QPointer<DadiBatchDialog> self(this);
    try {
        QCoro::Task<DadiFormReply> posting =
            m_api.postForm(QStringLiteral("/api/mobile/v1/station.php"),
                           formOf(QStringLiteral("batch_options"), QString()));
        const DadiFormReply reply = co_await std::move(posting);
        if (!self)
            co_return;
        m_loading = false;
        DadiBatchOptions options = DadiBatchOptions::fromJson(reply.body);
        if (options.ok) {
            m_operatorName = std::move(options.operatorName);
            m_options = std::move(options.options);
        } else {
            // A refusal by the server shows its own error text, or the generic one when that is
            // empty. Either way m_error is set, and render() then shows the error page with its
            // back button instead of the choice.
            m_error = options.error.isEmpty() ? t("batch_error_generic") : options.error;
        }
    } catch (...) {
        // An exception thrown while reading the reply also lands here, not just a failed request.
        if (!self)
            co_return;
        m_loading = false;
        m_error = t("batch_error_generic");
    }
    render();
}

// Takes a step only if it is among the loaded options and has at least one eligible ticket; any
// other key leaves the earlier choice in place. Taps are ignored during an apply and after its
// result, so m_chosen stays the step that was posted.
void DadiBatchDialog::choose(const QString &stepKey)
{
    if (m_applying || m_result)
        return;
    for (const DadiBatchOption &option : m_options) {
        if (option.stepKey == stepKey && !option.eligibleIds.isEmpty()) {
            m_chosen = stepKey;
            render();
            return;
        }
    }
}

QCoro::Task<void> DadiBatchDialog::apply()
{
    // Together with setting m_applying before the request, this keeps a second click from posting
    // the batch twice. Once a result is stored, the same dialog cannot apply again.
    if (m_applying || m_chosen.isEmpty() || m_result)
        co_return;
    QPointer<DadiBatchDialog> self(this);
    m_applying = true;
    render();
    DadiBatchResult result;
    try {
        QCoro::Task<DadiFormReply> posting =
            m_api.postForm(QStringLiteral("/api/mobile/v1/station.php"),
                           formOf(QStringLiteral("batch_apply"), m_chosen));
        const DadiFormReply reply = co_await std::move(posting);
        if (!self)
            co_return;
        result = DadiBatchResult::fromJson(reply.body);
    } catch (...) {
        if (!self)
            co_return;
        // A failure becomes a result that carries just the generic error, so it takes the same
        // path as a server answer and ends on the result page, not back at the choice.
        result = DadiBatchResult{};
        result.error = t("batch_error_generic");
    }
    m_applying = false;
    m_result = std::move(result);
    render();
}

// Replaces the whole body with a view built from the current state. The tests run in order:
// loading, then an error from loading the options, then a result, and the choice when none of
// these holds. An apply in progress stays on the choice page, with its buttons disabled.
void DadiBatchDialog::render()
{
    if (m_view) {
        m_view->hide();
        m_view->setParent(nullptr);
        // Deletion is deferred because render() is often reached from a click on a card or button
        // inside this old view, and deleting the sender during its own signal would crash.
        // Removing the parent takes the view out of the layout at once.
        m_view->deleteLater();
    }
    // On the result page the corner button, which answers false, is hidden, leaving the button
    // that answers true. During an apply it is disabled, like the back button.
    m_close->setVisible(!m_result);
    m_close->setEnabled(!m_applying);
    auto *view = new QWidget(this);
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (m_loading) {
        auto *row = new QHBoxLayout;
        row->addWidget(new KLoading(18, kBatchBlue, view));
        auto *line =
            new KKitLabel(t("batch_loading"), dadi_ticket_type::kDadiBatchDialogLineNormalPx,
                          QFont::Normal, kBatchGrey, view);
        line->setObjectName(QStringLiteral("batch-loading"));
        row->addWidget(line, 1);
        column->addLayout(row);
    } else if (m_error) {
        column->addWidget(batchAlert(QStringLiteral("batch-error"), QStringLiteral("error"),
                                     DadiTokens::kErrorSoft, *m_error, view));
        auto *back = new QPushButton(t("batch_step2_back"), view);
        back->setObjectName(QStringLiteral("batch-back"));
        back->setProperty("kind", QStringLiteral("outlined"));
        connect(back, &QPushButton::clicked, back,
                [back] { KOverlayHost::close(back, QVariant(false)); });
        column->addWidget(back, 0, Qt::AlignLeft);
    } else if (m_result) {
        column->addWidget(buildResult(view));
    } else {
        column->addWidget(buildChoice(view));
    }
    m_view = view;
    m_body->addWidget(view);
}

QWidget *DadiBatchDialog::buildChoice(QWidget *parent)
{
    auto *choice = new QWidget(parent);
    auto *column = new QVBoxLayout(choice);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    auto *who = new QHBoxLayout;
    who->addWidget(new KIconView(KIcons::named(QStringLiteral("how_to_reg"), KRole::kFloorSuccess),
                                 20, KRole::kFloorSuccess, choice));
    auto *name = new KKitLabel(m_operatorName, dadi_ticket_type::kBuildChoiceNameBoldPx,
                               QFont::Bold, KRole::kText, choice);
    name->setObjectName(QStringLiteral("batch-operator"));
    who->addWidget(name, 1);
    column->addLayout(who);

    const auto caption = [&](const QString &text) {
        auto *label = new KKitLabel(text.toUpper(), dadi_ticket_type::kBuildChoiceLabelBoldPx,
                                    QFont::Bold, kBatchGrey, choice);
        label->setWordWrap(true);
        column->addWidget(label);
    };
    // Lays out one tag for each ticket. A null `eligible` mutes none, as for the full selection at
    // the top; with a set, tickets outside it are struck through. Tickets 5 and 9 with only 9
    // eligible show 5 struck out and 9 normal. Without a code function the tag shows the id
    // itself.
    const auto tags = [&](const QList<qint64> &ids, const QSet<qint64> *eligible) {
        auto *box = new QWidget(choice);
        auto *flow = new KFlowLayout(box, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        for (qint64 id : ids)
            flow->addWidget(dadiBatchTag(m_code ? m_code(id) : QString::number(id),
                                         eligible && !eligible->contains(id), box));
        return box;
    };
    caption(t("batch_step2_os_label"));
    column->addWidget(tags(m_ids, nullptr));
    caption(t("batch_step2_process_label"));
    auto *hint =
        new KKitLabel(t("batch_step2_process_hint"), dadi_ticket_type::kBuildChoiceHintNormalPx,
                      QFont::Normal, kBatchGrey, choice);
    hint->setWordWrap(true);
    column->addWidget(hint);
    if (m_options.isEmpty()) {
        auto *none =
            new KKitLabel(t("batch_no_options"), dadi_ticket_type::kBuildChoiceNoneNormalPx,
                          QFont::Normal, kBatchGrey, choice);
        none->setObjectName(QStringLiteral("batch-no-options"));
        none->setWordWrap(true);
        column->addWidget(none);
    }
    for (const DadiBatchOption &option : m_options) {
        const QString &key = option.stepKey;
        const QString &label = option.label;
        // The set gives quick lookups for the tags and drops repeated ids, so the pill counts
        // distinct tickets: 7, 7 and 9 count as 2.
        const QSet<qint64> eligible(option.eligibleIds.cbegin(), option.eligibleIds.cend());
        const bool choosable = !eligible.isEmpty();
        // The empty check keeps an option whose key is empty from being drawn as chosen before
        // anything has been picked.
        const bool chosen = !m_chosen.isEmpty() && key == m_chosen;
        auto *card = new BatchOptionCard(chosen, choosable, choice);
        card->setAccessibleName(label);
        auto *inner = new QVBoxLayout(card);
        inner->setContentsMargins(12, 10, 12, 10);
        inner->setSpacing(6);
        auto *top = new QHBoxLayout;
        auto *title = new KKitLabel(label, dadi_ticket_type::kBuildChoiceTitleBoldPx, QFont::Bold,
                                    chosen ? QColor(Qt::white) : kBatchBlue, card);
        title->setObjectName(QStringLiteral("batch-option-title"));
        top->addWidget(title, 1);
        auto *pill = new QLabel(batchCount(t("batch_option_applies_count"), eligible.size()), card);
        pill->setObjectName(QStringLiteral("batch-option-count"));
        pill->setTextFormat(Qt::PlainText);
        pill->setStyleSheet(
            QStringLiteral("QLabel { background: " KCSS_BORDER "; color: " KCSS_TEXT_BODY "; "
                           "border-radius: 9px; padding: 1px 8px; font-weight: bold; }"));
        top->addWidget(pill);
        inner->addLayout(top);
        inner->addWidget(tags(option.ticketIds, &eligible));
        if (!choosable) {
            auto *note = new KKitLabel(t("batch_option_no_eligible"),
                                       dadi_ticket_type::kBuildChoiceNoteNormalPx, QFont::Normal,
                                       kBatchGrey, card);
            note->setObjectName(QStringLiteral("batch-option-none"));
            note->setWordWrap(true);
            inner->addWidget(note);
        }
        // The lambda holds its own copy of the key, so it does not depend on the option in the
        // loop.
        connect(card, &QAbstractButton::clicked, this, [this, key] { choose(key); });
        column->addWidget(card);
    }
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto *back = new QPushButton(t("batch_step2_back"), choice);
    back->setObjectName(QStringLiteral("batch-back"));
    back->setProperty("kind", QStringLiteral("outlined"));
    back->setMinimumHeight(44);
    back->setEnabled(!m_applying);
    connect(back, &QPushButton::clicked, back,
            [back] { KOverlayHost::close(back, QVariant(false)); });
    buttons->addWidget(back, 1);
    auto *confirm = new QPushButton(m_applying ? QString() : t("batch_step2_confirm"), choice);
    confirm->setObjectName(QStringLiteral("batch-confirm"));
    confirm->setMinimumHeight(44);
    // Confirming needs a choice and no request in progress; apply() checks both again.
    confirm->setEnabled(!m_chosen.isEmpty() && !m_applying);
    if (m_applying) {
        auto *ring = new KLoading(18, Qt::white, confirm);
        // The ring stands in for the button's text during an apply. In a button 44 high, a ring of
        // 18 leaves 26, so 13 above centres it.
        ring->move(12, 13);
    }
    connect(confirm, &QPushButton::clicked, this,
            [this] { kDetach(apply(), QStringLiteral("applying a batch action")); });
    buttons->addWidget(confirm, 1);
    column->addLayout(buttons);
    return choice;
}

QWidget *DadiBatchDialog::buildResult(QWidget *parent)
{
    // Needs m_result to be set, as render() ensures, since the two lists are references into it.
    // Applied and skipped tickets get separate alerts, and both appear when a batch succeeded in
    // part.
    auto *result = new QWidget(parent);
    auto *column = new QVBoxLayout(result);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    const QList<DadiBatchEntry> &applied = m_result->applied;
    const QList<DadiBatchEntry> &skipped = m_result->skipped;
    const auto codeOf = [this](const DadiBatchEntry &entry) {
        const qint64 id = entry.ticketId;
        return m_code ? m_code(id) : QString::number(id);
    };
    // The count comes first and the codes follow on a second line. With ids 5 and 9, no code
    // function and the text "%d done", the alert reads "2 done" and below it "5, 9".
    if (!applied.isEmpty()) {
        QStringList codes;
        for (const DadiBatchEntry &entry : applied)
            codes << codeOf(entry);
        column->addWidget(batchAlert(QStringLiteral("batch-applied"),
                                     QStringLiteral("check_circle"), DadiTokens::kOkSoft,
                                     batchCount(t("batch_result_applied_count"), applied.size()) +
                                         QLatin1Char('\n') + codes.join(QStringLiteral(", ")),
                                     result));
    }
    if (!skipped.isEmpty()) {
        QStringList lines{batchCount(t("batch_result_skipped_count"), skipped.size())};
        for (const DadiBatchEntry &entry : skipped)
            lines << QStringLiteral("• ") + codeOf(entry) + QStringLiteral(" — ") + entry.reason;
        column->addWidget(batchAlert(QStringLiteral("batch-skipped"), KIcons::kWarning,
                                     DadiTokens::kWarnSoft, lines.join(QLatin1Char('\n')), result));
    }
    // The error and message texts are shown only when no ticket is listed at all. The error goes
    // first, then the message, then the generic text, so the alert is not left blank when the
    // reply explains nothing.
    if (applied.isEmpty() && skipped.isEmpty()) {
        QString text = m_result->error;
        if (text.isEmpty())
            text = m_result->message;
        if (text.isEmpty())
            text = t("batch_error_generic");
        column->addWidget(batchAlert(QStringLiteral("batch-failed"), QStringLiteral("error"),
                                     DadiTokens::kErrorSoft, text, result));
    }
    auto *close = new QPushButton(t("batch_result_close"), result);
    close->setObjectName(QStringLiteral("batch-result-close"));
    close->setMinimumHeight(46);
    // Answers true whichever alerts are shown, and open() passes that on to its caller.
    connect(close, &QPushButton::clicked, close,
            [close] { KOverlayHost::close(close, QVariant(true)); });
    column->addWidget(close);
    return result;
}
