/*
 * Builds the confirm and reopen controls under a report's reply card, and the dialog that explains
 * a refused action. The constructor makes a group of controls when its callback is set, so widget
 * pointers may stay null and later methods check them. A reopen goes from the send button through
 * `send`, which turns back a blank note, to the coroutine `runReopen`, which awaits the owner's
 * callback. The busy flag comes in through the constructor and `setBusy`; sending does not raise
 * it. The dialog function uses none of the view's state.
 */
#include "screens/reports/report_card_actions.h"
#include "screens/reports/reports_palette.h"

#include "l10n/s.h"
#include "screens/reports/reports_type.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/kit_label.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// The first `limit` characters of a text, one fewer when the cut would split a surrogate pair.
QString noteCut(const QString &text, int limit)
{
    // Sizes count UTF-16 units, so an emoji outside the basic plane takes two of them.
    if (text.size() <= limit)
        return text;
    int n = limit;
    // With a limit of 500, when the unit at index 499 is the first half of a pair, 499 units are
    // kept and no lone half stays in the text.
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

// A field's height for `lines` lines of its font.
int noteLinesHeight(const QPlainTextEdit *edit, int lines)
{
    const QFontMetrics fm(edit->font());
    // Frame and document margin lie both above and below the text, so each counts twice.
    const int frame = 2 * edit->frameWidth() + int(2 * edit->document()->documentMargin());
    return fm.lineSpacing() * lines + frame + 4;
}

} // namespace

// Without `onReopen` there is no prompt, field, error label or send button, and `noteField()`
// answers null.
ReportCardActions::ReportCardActions(QString lang, bool busy, ConfirmFn onConfirm,
                                     ReopenFn onReopen, QWidget *parent)
    : QWidget(parent), m_lang(std::move(lang)), m_busy(busy), m_onConfirm(std::move(onConfirm)),
      m_onReopen(std::move(onReopen))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    if (m_onConfirm) {
        m_confirm = new QPushButton(KIcons::named(QStringLiteral("done_all"), Qt::white),
                                    S::tIn(m_lang, QStringLiteral("rcard_confirm")), this);
        m_confirm->setObjectName(QStringLiteral("rcard-confirm"));
        m_confirm->setMinimumHeight(42);
        m_confirm->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_confirm->setStyleSheet(
            QStringLiteral(
                "QPushButton#rcard-confirm{background:%1;color:white;font-weight:700;border:none;"
                "border-radius:%2px;padding:0 14px;}"
                "QPushButton#rcard-confirm:disabled{background:" KCSS_SUCCESS_RGBA_45 ";}")
                .arg(reportspal::kDone.name())
                .arg(KTheme::kRadiusControl));
        connect(m_confirm, &QPushButton::clicked, this, [this] {
            if (!m_busy && m_onConfirm)
                m_onConfirm();
        });
        column->addWidget(m_confirm);
    }

    if (m_onReopen) {
        if (m_confirm)
            column->addSpacing(10);
        auto *prompt = new KKitLabel(S::tIn(m_lang, QStringLiteral("rcard_reopen_quick")),
                                     reports_type::kReportCardActionsPromptBoldPx, QFont::Bold,
                                     reportspal::kMuted, this);
        prompt->setWordWrap(true);
        column->addWidget(prompt);
        column->addSpacing(6);

        m_note = new QPlainTextEdit(this);
        m_note->setObjectName(QStringLiteral("rcard-reopen-field"));
        m_note->setPlaceholderText(S::tIn(m_lang, QStringLiteral("rcard_reopen_hint")));
        // Tab moves the focus on instead of putting a tab character into the note.
        m_note->setTabChangesFocus(true);
        m_note->setMinimumHeight(noteLinesHeight(m_note, 1));
        m_note->setMaximumHeight(noteLinesHeight(m_note, 3));
        m_note->setFixedHeight(noteLinesHeight(m_note, 2));
        // Runs on every edit, pasting included: the length is enforced first, then the message of
        // an earlier refusal goes away as soon as the author changes the text.
        connect(m_note, &QPlainTextEdit::textChanged, this, [this] {
            limitNote();
            if (!m_error.isEmpty())
                setError({});
        });
        column->addWidget(m_note);

        m_errorLabel = new KKitLabel(QString(), reports_type::kReportCardActionsErrorLabelNormalPx,
                                     QFont::Normal, reportspal::kProblem, this);
        m_errorLabel->setObjectName(QStringLiteral("rcard-reopen-error"));
        m_errorLabel->setWordWrap(true);
        m_errorLabel->hide();
        column->addWidget(m_errorLabel);
        column->addSpacing(6);

        auto *row = new QHBoxLayout;
        row->addStretch(1);
        m_send = new QPushButton(KIcons::named(QStringLiteral("replay"), reportspal::kProblem),
                                 S::tIn(m_lang, QStringLiteral("rcard_reopen_send")), this);
        m_send->setObjectName(QStringLiteral("rcard-reopen-send"));
        m_send->setMinimumHeight(38);
        m_send->setStyleSheet(
            QStringLiteral("QPushButton#rcard-reopen-send{background:transparent;color:%1;"
                           "border:1px solid %1;border-radius:%2px;padding:0 14px;}"
                           "QPushButton#rcard-reopen-send:disabled{color:" KCSS_DANGER_RGBA_40 ";"
                           "border-color:" KCSS_DANGER_RGBA_40 ";}")
                .arg(reportspal::kProblem.name())
                .arg(KTheme::kRadiusControl));
        connect(m_send, &QPushButton::clicked, this, &ReportCardActions::send);
        row->addWidget(m_send);
        column->addLayout(row);
    }
    // Comes last because it needs the buttons: called before they exist, it would find null
    // pointers and a view made busy would start with enabled buttons.
    setBusy(busy);
}

void ReportCardActions::setBusy(bool busy)
{
    m_busy = busy;
    if (m_confirm)
        m_confirm->setEnabled(!busy);
    if (m_send)
        m_send->setEnabled(!busy);
}

void ReportCardActions::limitNote()
{
    // Works after the fact: the field has already taken the text, and whatever exceeds the limit
    // is cut from the end, wherever the typing happened.
    const QString text = m_note->toPlainText();
    if (text.size() <= kNoteLimit)
        return;
    QTextCursor cursor = m_note->textCursor();
    // Read before the text is replaced, since `setPlainText` puts the cursor back to the start.
    const int position = cursor.position();
    // Replacing the text would emit `textChanged` again and re-enter this method through the
    // constructor's connection.
    const QSignalBlocker block(m_note);
    m_note->setPlainText(noteCut(text, kNoteLimit));
    cursor = m_note->textCursor();
    // The old position may lie past the cut: after a paste that ends at 600 the cursor goes to
    // 500, while a position of 120 stays where it was.
    cursor.setPosition(qMin(position, int(m_note->toPlainText().size())));
    m_note->setTextCursor(cursor);
}

void ReportCardActions::setError(const QString &error)
{
    // The text is kept even without a label, so `error()` answers the same in both cases. An empty
    // string clears the message and hides the label, which then takes no room in the column.
    m_error = error;
    if (!m_errorLabel)
        return;
    m_errorLabel->setText(error);
    m_errorLabel->setVisible(!error.isEmpty());
}

void ReportCardActions::send()
{
    // `send` is public, so it can be called without a click; the disabled button alone would not
    // stop a call while busy.
    if (!m_note || !m_onReopen || m_busy)
        return;
    const QString note = m_note->toPlainText().trimmed();
    if (note.isEmpty()) {
        setError(S::tIn(m_lang, QStringLiteral("rcard_reopen_need")));
        return;
    }
    setError({});
    // The returned task is dropped on purpose of nobody awaiting it: a QCoro task starts at once
    // and runs on without its handle. Its failures must therefore be caught inside `runReopen`.
    runReopen(note);
}

QCoro::Task<void> ReportCardActions::runReopen(QString note)
{
    // The view may be deleted while the callback is awaited. The guard turns null then, and no
    // member may be touched after the await before it is checked.
    QPointer<ReportCardActions> guard(this);
    bool reopened = false;
    try {
        // Inside the `try`, because the callback may throw at the call itself as well as during
        // the await.
        QCoro::Task<bool> pending = m_onReopen(note);
        reopened = co_await std::move(pending);
    } catch (...) {
        // The report screen reports its own failures.
        reopened = false;
    }
    // After a refusal or failure the note stays in the field, so the author can send it again
    // without retyping.
    if (!guard || !reopened)
        co_return;
    m_note->clear();
}

QCoro::Task<void> showReportActionRefusal(QWidget *context, ReportActionResult result, QString lang)
{
    // Without a context or an overlay host nothing is shown and the task completes at once. The
    // context is not used after this point, so it need not outlive the dialog.
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host)
        co_return;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(22, 20, 22, 16);
    column->setSpacing(0);

    auto *head = new QHBoxLayout;
    auto *icon = new KIconView(KIcons::named(QStringLiteral("error_outline"), reportspal::kProblem),
                               26, reportspal::kProblem, content);
    head->addWidget(icon, 0, Qt::AlignTop);
    head->addSpacing(10);
    auto *title = new KKitLabel(S::tIn(lang, QStringLiteral("rcard_refused_title")),
                                reports_type::kShowReportActionRefusalTitleDemiBoldPx,
                                QFont::DemiBold, KTheme::kText, content);
    title->setObjectName(QStringLiteral("rcard-refusal-title"));
    title->setWordWrap(true);
    head->addWidget(title, 1);
    column->addLayout(head);
    column->addSpacing(14);

    auto *body = new QWidget;
    auto *texts = new QVBoxLayout(body);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    // Offline wins over any message in the result. When neither gives a text, the reason label is
    // left out and the hint stands alone below the title.
    const QString reason =
        result.offline ? S::tIn(lang, QStringLiteral("rcard_offline")) : result.message;
    if (!reason.isEmpty()) {
        auto *reasonLabel =
            new KKitLabel(reason, reports_type::kShowReportActionRefusalReasonLabelDemiBoldPx,
                          QFont::DemiBold, KTheme::kText, body);
        reasonLabel->setObjectName(QStringLiteral("rcard-refusal-reason"));
        reasonLabel->setWordWrap(true);
        texts->addWidget(reasonLabel);
        texts->addSpacing(10);
    }
    auto *hint = new KKitLabel(S::tIn(lang, QStringLiteral("rcard_refused_hint")),
                               reports_type::kShowReportActionRefusalHintNormalPx, QFont::Normal,
                               KTheme::kMuted, body);
    hint->setObjectName(QStringLiteral("rcard-refusal-hint"));
    hint->setWordWrap(true);
    texts->addWidget(hint);
    texts->addStretch(1);
    // The texts scroll while title and button stay outside, so a long server message cannot push
    // the OK button out of reach.
    column->addWidget(new KContentScroll(body, content), 1);
    column->addSpacing(KTheme::kSpaceL);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(S::tIn(lang, QStringLiteral("common_ok")), content);
    ok->setObjectName(QStringLiteral("rcard-refusal-ok"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, content,
                     [content] { KOverlayHost::close(content, std::nullopt); });
    buttons->addWidget(ok);
    column->addLayout(buttons);

    KOverlayOptions options;
    options.objectName = QStringLiteral("rcard-refusal");
    options.maxWidth = 420;
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(content, options);
    // Suspends until the dialog's task finishes; the OK button brings this about by closing
    // `content` without a value.
    co_await std::move(shown);
}
