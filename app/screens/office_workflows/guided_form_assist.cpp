// The assistants of a discovery form: the guided assistant (the server's questions with ready
// options, whose answers fill the form) and the free chat. Both post discovery actions of the
// form ("guided", "assist") and live in in-window dialogs that a click outside dismisses, also
// while a request runs; a late answer still reaches the form, never the closed dialog.
#include "screens/office_workflows/guided_form_fields.h"
#include "screens/office_workflows/guided_form_labels.h"
#include "screens/office_workflows/guided_form_screen.h"
#include "screens/office_workflows/model/guided_form_page.h"
#include "screens/office_workflows/office_workflows_style.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "screens/field_pages/field_pages.h"
#include "screens/office_workflows/office_workflows_type.h"
#include "ui/kit/flow_layout.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace guided_assist {

using guided_frame::text;

// Looks up one of the application's shared strings. The dialogs use these mostly as the second
// argument of the screen's label(), as in label("next", common_ok).
QString common(const char *key)
{
    return S::t(QString::fromLatin1(key));
}

/// A multi-line input of two to four lines.
QPlainTextEdit *input(const QString &name, const QString &hint)
{
    auto *edit = new QPlainTextEdit;
    edit->setObjectName(name);
    edit->setPlaceholderText(hint);
    // Tab moves on to the next control instead of typing a tab character, so the keyboard can
    // leave the field.
    edit->setTabChangesFocus(true);
    // The limits follow the font: with a line spacing of 20 px the input is at least 58 and at
    // most 98 px high, and longer text scrolls inside it.
    const int line = edit->fontMetrics().lineSpacing();
    edit->setMinimumHeight(line * 2 + 18);
    edit->setMaximumHeight(line * 4 + 18);
    return edit;
}

/// The title row of a dialog: the title and a close button.
QToolButton *titleRow(QVBoxLayout *column, const QString &title)
{
    auto *row = new QHBoxLayout;
    QLabel *heading = text(title, office_workflows_type::kTitleRowHeadingDemiBoldPx,
                           QFont::DemiBold, KRole::kText);
    heading->setObjectName(QStringLiteral("guided-dialog-title"));
    // The heading takes all the spare width, which pushes the close button to the right edge. The
    // button is returned unconnected, and dialogColumn() gives it its action.
    row->addWidget(heading, 1);
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("guided-dialog-close"));
    close->setIcon(KIcons::of(u"fa-solid fa-xmark", guided_style::kInk));
    close->setAutoRaise(true);
    close->setToolTip(common("common_cancel"));
    row->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(row);
    return close;
}

// A thin bar without a percentage: the range 0 to 0 puts QProgressBar into its busy state, as a
// request reports no progress of its own.
QProgressBar *bar()
{
    auto *progress = new QProgressBar;
    progress->setObjectName(QStringLiteral("guided-dialog-progress"));
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedHeight(4);
    return progress;
}

// The content follows the viewport's width, so these lists scroll vertically only. The second
// style rule reaches the content widget inside the viewport, which would otherwise be free to
// paint its own background over the dialog's.
QScrollArea *scrollArea()
{
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea { background: transparent; }"
                       "QScrollArea > QWidget > QWidget { background: transparent; }"));
    return scroll;
}

/// What a dialog and its requests share: the requests outlive a dismissed dialog.
struct GuidedState {
    // Replaced as a whole by each successful answer. The dialog draws from it, and the next
    // request takes its ids from it.
    GuidedSession guided;
    // Emptied once an answer has arrived but kept when the request fails, so that pressing the
    // button again sends the same choice.
    QStringList selected; ///< chosen option ids, in the order chosen
    // True from the start of a request to its end. It turns away a second request and disables the
    // controls.
    bool working = false;
    // Set when a request fails and reset when the next one starts. Redrawing the dialog in between
    // leaves it alone, so the message stays readable.
    std::exception_ptr failure;
};

// Belongs to one opening of the chat. The messages are not in here but in the screen's
// m_conversation, so they outlast the dialog and are there when it opens again.
struct ChatState {
    bool working = false;
    std::exception_ptr failure;
};

/// A dialog's column (22 / 18 / 22 / 16 margins, 10 apart) under its title row; the title
/// row's close button closes the dialog.
QVBoxLayout *dialogColumn(QWidget *dialog, const QString &title, int maxHeight, QToolButton *&close)
{
    dialog->setStyleSheet(guided_frame::inputSheet());
    dialog->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    dialog->setMaximumHeight(maxHeight);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(22, 18, 22, 16);
    column->setSpacing(10);
    close = titleRow(column, title);
    // The button is also handed back through `close`, because the dialogs disable it while a
    // request runs. The dialog is the connection's context, so the connection ends with it.
    QObject::connect(close, &QToolButton::clicked, dialog,
                     [dialog] { KOverlayHost::close(dialog, std::nullopt); });
    return column;
}

} // namespace guided_assist

namespace gas = guided_assist;

/// The guided assistant's dialog (at most 760 × 720): the summary, the answered questions, the
/// current question with its option chips and a free text, and back, start, answer and finish
/// as the server's state offers them.
class GuidedAssistantDialog final : public QWidget {
public:
    // Builds the fixed parts once; refresh() fills them and must come last, since it uses every
    // widget created here. The text input starts as a hidden child of the dialog and moves into
    // the list only while there is a question.
    GuidedAssistantDialog(GuidedFormScreen *screen, std::shared_ptr<gas::GuidedState> state)
        : m_screen(screen), m_state(std::move(state))
    {
        setObjectName(QStringLiteral("guided-assistant"));
        QVBoxLayout *column = gas::dialogColumn(
            this, screen->label("assisted_mode", QStringLiteral("Quenra")), 720, m_close);
        m_scroll = gas::scrollArea();
        column->addWidget(m_scroll, 1);
        m_progress = gas::bar();
        column->addWidget(m_progress);
        m_buttons = new QWidget;
        auto *flow = new KFlowLayout(m_buttons, 8, 8);
        flow->setRightAligned(true);
        column->addWidget(m_buttons);
        m_input =
            gas::input(QStringLiteral("guided-assistant-text"),
                       screen->label("guided_text", screen->label("chat_placeholder", QString())));
        m_input->setParent(this);
        m_input->hide();
        // Typing only updates the answer button. A full refresh() on each key would move the input
        // to another parent while the user is writing in it.
        connect(m_input, &QPlainTextEdit::textChanged, this, [this] { updateButtons(); });
        refresh();
    }
    [[nodiscard]] QSize sizeHint() const override { return {760, QWidget::sizeHint().height()}; }

    // Redraws the dialog from the shared state: it takes the input out of the old list, builds a
    // new list, swaps the two, restores the scroll position and rebuilds the buttons. Call it
    // after each change to the state. Once the screen is gone it does nothing, as the labels come
    // from there.
    void refresh()
    {
        if (!m_screen)
            return;
        const GuidedSession &guided = m_state->guided;
        const bool working = m_state->working;
        m_close->setEnabled(!working);
        m_progress->setVisible(working);
        // The list again, with the one text input carried over.
        m_input->setParent(this);
        // The input has to leave the old list before that list is retired below, or it would go
        // with it and take the typed text along. Without a question it simply stays hidden here.
        m_input->hide();
        auto *content = new QWidget;
        auto *lines = new QVBoxLayout(content);
        lines->setContentsMargins(0, 0, 6, 0);
        lines->setSpacing(10);
        const QString &summary = guided.summary;
        QLabel *top =
            gas::text(summary.isEmpty() ? m_screen->label("assisted_hint", QString()) : summary);
        top->setObjectName(QStringLiteral("guided-assistant-summary"));
        lines->addWidget(top);
        for (const GuidedStep &step : guided.history) {
            auto *entry = new QWidget;
            entry->setObjectName(QStringLiteral("guided-assistant-history"));
            auto *pair = new QVBoxLayout(entry);
            pair->setContentsMargins(0, 0, 0, 0);
            pair->setSpacing(2);
            pair->addWidget(gas::text(step.question,
                                      office_workflows_type::kGuidedAssistantDialogMediumPx,
                                      QFont::Medium, KRole::kTextSecondary));
            pair->addWidget(gas::text(step.answer));
            lines->addWidget(entry);
        }
        if (guided.hasQuestion) {
            QLabel *title = gas::text(guided.questionTitle,
                                      office_workflows_type::kGuidedAssistantDialogTitleDemiBoldPx,
                                      QFont::DemiBold, KRole::kText);
            title->setObjectName(QStringLiteral("guided-assistant-question"));
            lines->addWidget(title);
            if (const QString &hint = guided.questionHint; !hint.isEmpty())
                lines->addWidget(
                    gas::text(hint, office_workflows_type::kGuidedAssistantDialogHintNormalPx,
                              QFont::Normal, KRole::kTextSecondary));
            auto *chips = new QWidget;
            chips->setObjectName(QStringLiteral("guided-chips"));
            auto *flow = new KFlowLayout(chips, 8, 8);
            const bool multiple = guided.multiple;
            for (const GuidedChoice &option : guided.choices) {
                // Copied, because the handler below runs long after this loop, and an answer
                // replaces the session that `option` belongs to.
                const QString id = option.id;
                auto *chip = new QPushButton(guidedButtonText(option.label));
                chip->setObjectName(QStringLiteral("guided-chip"));
                chip->setProperty("guided-value", id);
                chip->setCheckable(true);
                // Set before the handler is connected. The other way round, restoring a chosen
                // chip would emit toggled, queue another refresh() and so redraw without end.
                chip->setChecked(m_state->selected.contains(id));
                // A server text: shown as it stands, never as markup.
                if (const QString &detail = option.detail; !detail.isEmpty())
                    chip->setToolTip(Qt::convertFromPlainText(detail));
                chip->setEnabled(!working);
                // With a single choice, clicking b while a is chosen clears the list and leaves
                // [b]; clicking b again leaves it empty. With several, [a, c] becomes [c] when a
                // is clicked off and [c, a] when it is clicked on again. The chips are not
                // exclusive by themselves: the redraw is what unchecks the former one.
                connect(chip, &QPushButton::toggled, this, [this, id, multiple](bool on) {
                    if (!multiple)
                        m_state->selected.clear();
                    m_state->selected.removeAll(id);
                    if (on)
                        m_state->selected << id;
                    // From the event loop: the chip that was clicked goes with the list.
                    QMetaObject::invokeMethod(
                        this, [this] { refresh(); }, Qt::QueuedConnection);
                });
                flow->addWidget(chip);
            }
            lines->addWidget(chips);
            m_input->setEnabled(!working);
            lines->addWidget(m_input);
            // The input was hidden explicitly above, and adding it to a layout does not undo that.
            m_input->show();
        }
        // Checked apart from hasQuestion, so this line can stand below a question that is still
        // open.
        if (guided.ready) {
            QLabel *ready =
                gas::text(m_screen->label("guided_ready", m_screen->label("review", QString())),
                          office_workflows_type::kGuidedAssistantDialogReadyMediumPx, QFont::Medium,
                          guided_style::kSuccess);
            ready->setObjectName(QStringLiteral("guided-assistant-ready"));
            lines->addWidget(ready);
        }
        if (m_state->failure) {
            QLabel *failure =
                gas::text(v18err(m_state->failure),
                          office_workflows_type::kGuidedAssistantDialogFailureMediumPx,
                          QFont::Medium, KRole::kDanger);
            failure->setObjectName(QStringLiteral("guided-assistant-failure"));
            lines->addWidget(failure);
        }
        lines->addStretch(1);
        // Read before the swap, because the scroll bar's range changes with the content. A value
        // beyond the new range is cut to its end.
        const int scrolled = m_scroll->verticalScrollBar()->value();
        // QScrollArea::setWidget() deletes the widget it still holds on the spot. Taking it out
        // first leaves its disposal to guidedRetire(). On the first call there is nothing to take.
        if (QWidget *old = m_scroll->takeWidget())
            guidedRetire(old);
        m_scroll->setWidget(content);
        m_scroll->verticalScrollBar()->setValue(scrolled);
        // Content 300 px high gets its full 300 px as the minimum; content 900 px high gets 420 px
        // and the rest scrolls.
        m_scroll->setMinimumHeight(std::min(420, content->sizeHint().height()));
        rebuildButtons();
    }

private:
    // Replaces the button row by what the session allows now. The conditions are independent, so
    // several buttons can show together. The cast relies on the constructor having given m_buttons
    // a KFlowLayout.
    void rebuildButtons()
    {
        auto *flow = static_cast<KFlowLayout *>(m_buttons->layout());
        while (QLayoutItem *item = flow->takeAt(0)) {
            // takeAt() passes on the layout item only. Deleting the item does not delete its
            // button, so the two are disposed of separately.
            if (QWidget *button = item->widget())
                guidedRetire(button);
            delete item;
        }
        // The button it pointed to has just been retired. Without a question no new one follows,
        // and updateButtons() must find null here.
        m_answer = nullptr;
        const GuidedSession &guided = m_state->guided;
        const auto add = [&](const char *name, const QString &label, bool filled,
                             const char *operation) {
            auto *button = new QPushButton(guidedButtonText(label));
            button->setObjectName(QString::fromLatin1(name));
            if (!filled)
                button->setProperty("kind", QStringLiteral("outlined"));
            button->setEnabled(!m_state->working);
            const QString op = QString::fromLatin1(operation);
            connect(button, &QPushButton::clicked, this, [this, op] { operate(op); });
            flow->addWidget(button);
            return button;
        };
        const QString ok = gas::common("common_ok");
        if (!guided.history.isEmpty())
            add("guided-assistant-back", m_screen->label("back", gas::common("common_cancel")),
                false, "back");
        if (!guided.started)
            add("guided-assistant-start",
                m_screen->label("guided_start", m_screen->label("next", ok)), true, "start");
        // The only button that is kept, because it also depends on the user's input; the others
        // depend only on whether a request is running.
        if (guided.hasQuestion)
            m_answer = add("guided-assistant-next", m_screen->label("next", ok), true, "answer");
        if (guided.canFinish)
            add("guided-assistant-finish",
                m_screen->label("guided_finish", m_screen->label("review", ok)), true, "finish");
        updateButtons();
    }

    // An answer needs at least one chosen option or some text that is not blank: three spaces with
    // no chip chosen leave the button disabled. Without a question there is no such button and
    // nothing happens.
    void updateButtons()
    {
        if (m_answer)
            m_answer->setEnabled(
                !m_state->working &&
                (!m_state->selected.isEmpty() || !m_input->toPlainText().trimmed().isEmpty()));
    }

    // Takes the typed text as it is at the click, before the request redraws the dialog. All
    // operations share this path, so "back" also sends the current choice and text.
    void operate(const QString &operation)
    {
        kDetach(run(m_screen, this, m_state, operation, m_input->toPlainText()),
                QStringLiteral("asking the guided assistant"));
    }

    /// One guided request; the dialog may be gone by the time it answers.
    static QCoro::Task<void> run(QPointer<GuidedFormScreen> screen,
                                 QPointer<GuidedAssistantDialog> dialog,
                                 std::shared_ptr<gas::GuidedState> state, QString operation,
                                 QString typed)
    {
        // The function is static and gets its pointers by value, so it never relies on a `this`
        // that may be gone after the wait. The screen and the dialog are checked again before each
        // later use, while the state is kept alive by this copy.
        if (!screen || state->working)
            co_return;
        // Set before the first suspension, so that another click already finds the request
        // running. The refresh that follows disables the controls and shows the progress bar.
        state->working = true;
        state->failure = nullptr;
        if (dialog)
            dialog->refresh();
        kjson::Object extra;
        extra["operation"] = kjson::jstr(operation);
        // Both ids come from the latest session, so they name the question on show, the one the
        // choice and text belong to.
        extra["guided_id"] = state->guided.id;
        extra["question_id"] = state->guided.questionId;
        kjson::Array selected;
        for (const QString &chosen : std::as_const(state->selected))
            selected.emplace_back(kjson::jstr(chosen));
        extra["selected"] = std::move(selected);
        extra["text"] = kjson::jstr(typed);
        try {
            QCoro::Task<kjson::Object> asking =
                screen->discoveryAction(QStringLiteral("guided"), std::move(extra));
            const kjson::Object answer = co_await std::move(asking);
            // Reached only when the request succeeded. After a failed request the old question,
            // the chosen options and the typed text are all still there for another try.
            state->guided = GuidedSession::of(answer);
            state->selected.clear();
            if (dialog)
                dialog->m_input->clear();
            const kjson::Object answers = state->guided.answers;
            // Depends on the screen alone, so the answers are filled in even if the dialog has
            // been dismissed meanwhile. An empty set leaves the form untouched.
            if (screen && !answers.empty())
                screen->applyValues(answers);
            // Finishing closes the dialog instead of redrawing it. As this path skips the common
            // end below, it resets `working` itself. If the finish request fails, the exception
            // passes this by and the dialog stays open with the message.
            if (operation == u"finish" && dialog) {
                state->working = false;
                KOverlayHost::close(dialog, QVariant(true));
                co_return;
            }
        } catch (...) {
            // Also catches what applyValues() may throw, at which point the new session is already
            // in place.
            state->failure = std::current_exception();
        }
        state->working = false;
        if (dialog)
            dialog->refresh();
    }

    // Becomes null when the screen is destroyed, which can happen while a request is waiting.
    QPointer<GuidedFormScreen> m_screen;
    std::shared_ptr<gas::GuidedState> m_state;
    QToolButton *m_close;
    QScrollArea *m_scroll;
    QProgressBar *m_progress;
    QWidget *m_buttons;
    // Lives as long as the dialog but changes its parent: the current list while a question shows,
    // otherwise the dialog.
    QPlainTextEdit *m_input;
    // Null whenever there is no question on show.
    QPushButton *m_answer = nullptr;
};

/// The free chat's dialog (at most 720 × 640): the conversation, the input and send.
class GuidedChatDialog final : public QWidget {
public:
    // Here the input, the failure line and the send button are built once and stay in place.
    // refresh() only updates them and replaces the list of messages.
    GuidedChatDialog(GuidedFormScreen *screen, std::shared_ptr<gas::ChatState> state)
        : m_screen(screen), m_state(std::move(state))
    {
        setObjectName(QStringLiteral("guided-chat"));
        QVBoxLayout *column = gas::dialogColumn(
            this, screen->label("chat_title", QStringLiteral("Quenra")), 640, m_close);
        if (const QString note = screen->label("chat_context_note", QString()); !note.isEmpty())
            column->addWidget(gas::text(note, office_workflows_type::kGuidedChatDialogNoteNormalPx,
                                        QFont::Normal, KRole::kTextSecondary));
        m_scroll = gas::scrollArea();
        column->addWidget(m_scroll, 1);
        m_failure = gas::text({}, office_workflows_type::kGuidedChatDialogMediumPx, QFont::Medium,
                              KRole::kDanger);
        m_failure->setObjectName(QStringLiteral("guided-chat-failure"));
        column->addWidget(m_failure);
        m_input = gas::input(QStringLiteral("guided-chat-input"),
                             screen->label("chat_placeholder", QString()));
        column->addWidget(m_input);
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        m_send = new QPushButton;
        m_send->setObjectName(QStringLiteral("guided-chat-send"));
        m_send->setMinimumWidth(110);
        row->addWidget(m_send);
        column->addLayout(row);
        // Trimmed first, so a message of spaces alone becomes empty and send() returns without a
        // request.
        connect(m_send, &QPushButton::clicked, this, [this] {
            kDetach(send(m_screen, this, m_state, m_input->toPlainText().trimmed()),
                    QStringLiteral("chatting with the assistant"));
        });
        refresh();
    }
    [[nodiscard]] QSize sizeHint() const override { return {720, QWidget::sizeHint().height()}; }

    // Brings the controls in line with the state and draws the conversation afresh from the
    // screen, ending at its newest message.
    void refresh()
    {
        if (!m_screen)
            return;
        const bool working = m_state->working;
        m_close->setEnabled(!working);
        m_input->setEnabled(!working);
        m_send->setEnabled(!working);
        m_send->setText(
            working ? QStringLiteral("…")
                    : guidedButtonText(m_screen->label("chat_send", gas::common("common_save"))));
        m_failure->setText(m_state->failure ? v18err(m_state->failure) : QString());
        m_failure->setVisible(bool(m_state->failure));
        auto *content = new QWidget;
        auto *lines = new QVBoxLayout(content);
        lines->setContentsMargins(0, 0, 6, 0);
        lines->setSpacing(8);
        for (const kjson::Value &entry : m_screen->m_conversation) {
            // Entries that are not JSON objects are passed over.
            const kjson::Object *message = entry.if_object();
            if (!message)
                continue;
            auto *card = new QFrame;
            card->setObjectName(QStringLiteral("guided-chat-message"));
            card->setStyleSheet(QStringLiteral("#guided-chat-message { background: %1; "
                                               "border: 1px solid %2; border-radius: 10px; }")
                                    .arg(KRole::kSurfaceMuted.name(), KRole::kBorder.name()));
            auto *inner = new QVBoxLayout(card);
            inner->setContentsMargins(12, 8, 12, 8);
            // Within this loop the name hides the outer `content`, the list widget, which is meant
            // again after the loop. Only the text of a message is drawn, not its role, and it can
            // be selected for copying.
            QLabel *content = gas::text(kjson::str(kjson::at(*message, "content")));
            content->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                             Qt::TextSelectableByKeyboard);
            inner->addWidget(content);
            lines->addWidget(card);
        }
        lines->addStretch(1);
        if (QWidget *old = m_scroll->takeWidget())
            guidedRetire(old);
        m_scroll->setWidget(content);
        // Kept between 120 and 360 px: content of 50 px gives 120, of 200 px gives 200 and of 900
        // px gives 360.
        m_scroll->setMinimumHeight(std::min(360, std::max(120, content->sizeHint().height())));
        // Queued, because the scroll bar's maximum may not cover the new content until it has been
        // laid out. Scrolling at once could stop short of the last message.
        QMetaObject::invokeMethod(
            m_scroll,
            [scroll = QPointer<QScrollArea>(m_scroll)] {
                if (scroll)
                    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            },
            Qt::QueuedConnection);
    }

private:
    static QCoro::Task<void> send(QPointer<GuidedFormScreen> screen,
                                  QPointer<GuidedChatDialog> dialog,
                                  std::shared_ptr<gas::ChatState> state, QString message)
    {
        // Stops before anything has changed, so an empty message or a second click while a request
        // runs leaves no trace in the state.
        if (!screen || state->working || message.isEmpty())
            co_return;
        state->working = true;
        state->failure = nullptr;
        if (dialog)
            dialog->refresh();
        kjson::Object extra;
        extra["message"] = kjson::jstr(message);
        try {
            QCoro::Task<kjson::Object> asking =
                screen->discoveryAction(QStringLiteral("assist"), std::move(extra));
            const kjson::Object answer = co_await std::move(asking);
            // The question and its reply are added together, and only after success, so a failed
            // request leaves no unanswered message behind. With the dialog dismissed they are
            // still added and show at the next opening.
            if (screen) {
                kjson::Object mine;
                mine["role"] = "user";
                mine["content"] = kjson::jstr(message);
                kjson::Object reply;
                reply["role"] = "assistant";
                // The reply is read before either message is appended. If reading it throws, the
                // conversation stays as it was.
                reply["content"] = kjson::jstr(GuidedReply::fromJson(answer).message);
                screen->m_conversation.emplace_back(std::move(mine));
                screen->m_conversation.emplace_back(std::move(reply));
            }
            // The input was disabled during the request, so this removes just the text that was
            // sent. After a failure it is not reached and the text remains for another try.
            if (dialog)
                dialog->m_input->clear();
        } catch (...) {
            state->failure = std::current_exception();
        }
        state->working = false;
        if (dialog)
            dialog->refresh();
    }

    QPointer<GuidedFormScreen> m_screen;
    std::shared_ptr<gas::ChatState> m_state;
    QToolButton *m_close;
    QScrollArea *m_scroll;
    QLabel *m_failure;
    QPlainTextEdit *m_input;
    QPushButton *m_send;
};

// Opens the guided dialog on the session found in the form's data and waits until it closes.
// Without a loaded form it does nothing.
QCoro::Task<void> GuidedFormScreen::guidedAssistant()
{
    if (!m_form)
        co_return;
    // The screen may be destroyed while the dialog is open, so the code after the wait asks this
    // pointer before touching any member. The form is checked again for the same reason.
    QPointer<GuidedFormScreen> guard(this);
    auto state = std::make_shared<gas::GuidedState>();
    state->guided = GuidedSession::of(data());
    auto *dialog = new GuidedAssistantDialog(this, state);
    KOverlayOptions options;
    options.objectName = QStringLiteral("guided-assistant-dialog");
    options.maxWidth = 760;
    QCoro::Task<std::optional<QVariant>> showing =
        KOverlayHost::of(this)->showDialog(dialog, options);
    co_await std::move(showing);
    // Stores the session's record as it stands when the dialog closes, whether it was finished or
    // dismissed, so the form's "guided" entry follows the steps already answered.
    if (guard && m_form)
        m_form->form["guided"] = state->guided.record;
}

// Opens the chat and waits until it closes. Nothing is written back here, since send() adds to
// m_conversation as replies arrive; no member is used after the wait, so no guard on the screen is
// needed.
QCoro::Task<void> GuidedFormScreen::assistant()
{
    if (!m_form)
        co_return;
    auto state = std::make_shared<gas::ChatState>();
    auto *dialog = new GuidedChatDialog(this, state);
    KOverlayOptions options;
    options.objectName = QStringLiteral("guided-chat-dialog");
    options.maxWidth = 720;
    QCoro::Task<std::optional<QVariant>> showing =
        KOverlayHost::of(this)->showDialog(dialog, options);
    co_await std::move(showing);
}
