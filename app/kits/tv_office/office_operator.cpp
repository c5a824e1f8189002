// The operator's controls of the work queue in a task's detail: the actions a task offers,
// the two-step exchange with the server (a request answered with a one-time code, then the
// confirm carrying the code as typed), the slot picker, the log and the confirmation dialogs
// over the detail window, and the outcome's snack bar. The codes live only in the run that
// asked for them: nothing logs or keeps them.
#include "kits/tv_office/office_details.h"

#include "core/api_error.h"
#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office/office_windows.h"
#include "kits/tv_office/tv_office_style.h"
#include "kits/tv_office/tv_office_type.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace office_world;

namespace ai_office {

namespace {

// Failures on this side are given the shape of a server answer, so that OCtlAnswer and ctlErr()
// treat both alike.
kjson::Object refusal(const char *error)
{
    kjson::Object answer;
    answer["ok"] = false;
    answer["error"] = error;
    return answer;
}

KOverlayOptions dialogOptions(const QString &name)
{
    KOverlayOptions options;
    options.surface = QColor::fromRgb(tv_office_style::kDialogOptionsSurfaceBlack);
    options.scrimColor = Qt::black;
    options.scrimOpacity = 0.5;
    options.radius = 14;
    options.maxWidth = 560;
    options.objectName = name;
    return options;
}

QString dialogStyle()
{
    // The first arg() fills %1 to %7 in one go and takes strings only. The number for %8 follows
    // in a second call, when it is the one placeholder left.
    return QStringLiteral(
               "QPushButton { background: %1; color: %2; border: none; border-radius: 6px;"
               " padding: 6px 14px; font-weight: 700; }"
               "QPushButton#office-ctl-confirm { background: %3; color: %4; }"
               "QLineEdit { background: %5; color: white; border: 1px solid %6;"
               " border-radius: 6px; padding: 6px 8px; font-size: %8px; }"
               "QPlainTextEdit { background: %5; color: %7; border: none; }")
        .arg(QColor(tv_office_style::kDialogStyleBackgroundBlack).name(),
             QColor(tv_office_style::kDialogStyleTextLavender).name(),
             QColor(tv_office_style::kDialogStyleBackgroundGoldenrod).name(),
             QColor(tv_office_style::kDialogStyleTextBlack).name(),
             QColor(tv_office_style::kDialogStyleBackgroundBlack2).name(),
             QColor(tv_office_style::kDialogStyleBorderDarkSlateBlue).name(),
             QColor(tv_office_style::kDialogStyleTextLavender2).name())
        .arg(tv_office_type::kOperatorFieldCssPx);
}

// The layout must stay a QVBoxLayout: the dialogs below cast body->layout() to that type without a
// check. The body has no parent here and is handed to showDialog() by ctlRun().
QWidget *dialogBody(const QString &name)
{
    auto *body = new QWidget;
    body->setObjectName(name);
    body->setStyleSheet(dialogStyle());
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(10);
    return body;
}

// `result` tells the waiting ctlRun() how the dialog ended: nullopt means dismissed, a value means
// chosen. With `body` as the context object the connection ends when the body does.
QPushButton *closingButton(const QString &text, const QString &name, QWidget *body,
                           std::optional<QVariant> result)
{
    auto *button = new QPushButton(text, body);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    QObject::connect(button, &QPushButton::clicked, body,
                     [body, result] { KOverlayHost::close(body, result); });
    return button;
}

/// The six slot counts; a choice closes with its number.
QWidget *slotPicker(const OTr &tr)
{
    QWidget *body = dialogBody(QStringLiteral("office-ctl-slots"));
    auto *column = static_cast<QVBoxLayout *>(body->layout());
    column->addWidget(
        officeLabel(tr(QStringLiteral("ov3_ctl_slots_label"), {}), body, 0xFFFFFFFF, 16, 800));
    // The range has to agree with the "(1–6)" that ctlSection() writes into the button's label.
    for (int n = 1; n <= 6; ++n)
        column->addWidget(closingButton(QString::number(n),
                                        QStringLiteral("office-ctl-slot-") + QString::number(n),
                                        body, QVariant(n)));
    return body;
}

/// The task's log, read only.
QWidget *logDialog(const OTr &tr, const QString &task, const QStringList &lines)
{
    QWidget *body = dialogBody(QStringLiteral("office-ctl-log"));
    auto *column = static_cast<QVBoxLayout *>(body->layout());
    column->addWidget(
        officeLabel(tr(QStringLiteral("ov3_ctl_view"), {}) + QStringLiteral(" · ") + task, body,
                    0xFFFFFFFF, 16, 800));
    QString text = lines.join(QLatin1Char('\n'));
    // This tests the joined text, so a log of one blank line also shows the "empty" message.
    if (text.isEmpty())
        text = tr(QStringLiteral("ov3_ctl_view_empty"), {});
    auto *log = new QPlainTextEdit(body);
    log->setObjectName(QStringLiteral("office-ctl-log-text"));
    log->setReadOnly(true);
    // Plain text keeps anything in the log that looks like markup as it is.
    log->setPlainText(text);
    log->setFont(vaduFont(tv_office_type::kOperatorLogPx, 400));
    log->setFixedWidth(520);
    log->setMinimumHeight(220);
    // setReadOnly() sets the interaction flags as well, so the keyboard selection has to be added
    // after it.
    log->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(log);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closingButton(tr(QStringLiteral("close"), {}),
                                     QStringLiteral("office-ctl-close"), body, std::nullopt));
    column->addLayout(buttons);
    return body;
}

/// The confirmation: the question, the dry-run warning, the code and the field it is typed
/// in. Confirming closes with the typed text; closing with nothing.
QWidget *confirmDialog(const OTr &tr, const QString &question, bool dry, const QString &code)
{
    QWidget *body = dialogBody(QStringLiteral("office-ctl-confirm-dialog"));
    auto *column = static_cast<QVBoxLayout *>(body->layout());
    column->addWidget(
        officeLabel(tr(QStringLiteral("ov3_ctl_confirm_t"), {}), body, 0xFFFFFFFF, 16, 800));
    column->addWidget(officeLabel(question, body, 0xFFE8E4F2, 14, 400));
    if (dry) {
        QLabel *warning =
            officeLabel(tr(QStringLiteral("ov3_ctl_dry_text"), {}), body, tone::kServer, 13, 600);
        warning->setObjectName(QStringLiteral("office-ctl-dry"));
        column->addWidget(warning);
    }
    auto *frame = new QWidget(body);
    frame->setObjectName(QStringLiteral("office-ctl-code-box"));
    // Asks for the style sheet's background and border to be painted on this plain QWidget.
    frame->setAttribute(Qt::WA_StyledBackground, true);
    // The selector by name keeps the border to the frame. Bare declarations would apply to the
    // label inside it too.
    frame->setStyleSheet(
        QStringLiteral("#office-ctl-code-box { background: %1;"
                       " border: 1px solid %2; border-radius: 10px; }")
            .arg(QColor(tv_office_style::kConfirmDialogBackgroundBlack).name(),
                 QColor(tv_office_style::kConfirmDialogBorderDarkSlateBlue).name()));
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(12, 10, 12, 10);
    QLabel *shown = officeLabel(ctlCodeShown(code), frame, tone::kServer, 30, 900);
    shown->setObjectName(QStringLiteral("office-ctl-code"));
    shown->setAlignment(Qt::AlignCenter);
    QFont big = shown->font();
    big.setLetterSpacing(QFont::AbsoluteSpacing, 5);
    shown->setFont(big);
    frameLayout->addWidget(shown);
    column->addWidget(frame);
    column->addWidget(
        officeLabel(tr(QStringLiteral("ov3_ctl_type_code"), {}), body, tone::kDim, 12, 400));
    auto *typed = new QLineEdit(body);
    typed->setObjectName(QStringLiteral("office-ctl-typed"));
    // Seven characters leave room for a six-digit code with the space that ctlCodeShown() puts in
    // the middle.
    typed->setMaxLength(7);
    // This is a hint for on-screen keyboards and does not stop other characters from being typed.
    typed->setInputMethodHints(Qt::ImhPreferNumbers);
    typed->setAccessibleName(tr(QStringLiteral("ov3_ctl_type_code"), {}));
    column->addWidget(typed);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closingButton(tr(QStringLiteral("close"), {}),
                                     QStringLiteral("office-ctl-close"), body, std::nullopt));
    auto *confirm = new QPushButton(tr(QStringLiteral("ov3_ctl_confirm"), {}), body);
    confirm->setObjectName(QStringLiteral("office-ctl-confirm"));
    confirm->setCursor(Qt::PointingHandCursor);
    // The text is read at the click. An empty field still closes with a value, so ctlRun() goes on
    // and sends it, unlike the close button's nullopt.
    QObject::connect(confirm, &QPushButton::clicked, body,
                     [body, typed] { KOverlayHost::close(body, QVariant(typed->text())); });
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    // Focus is asked for through the event queue because the body is not in a window yet while it
    // is being built. qOverload picks the setFocus() without arguments.
    QMetaObject::invokeMethod(typed, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    return body;
}

/// The outcome in a snack bar over the view's window.
void message(const QPointer<AiOfficeV2View> &view, const QString &text)
{
    // The view can disappear while a request is under way. The outcome is then dropped without a
    // word.
    if (view && view->window())
        KSnackBar::show(view->window(), text);
}

} // namespace

// The order is that of the buttons. Each name is used three ways: as the action sent to the
// server, as the end of its "ov3_ctl_" text key and as the value ctlRun() branches on, so a new
// action needs its text as well.
QStringList ctlActions(const QString &state)
{
    if (state == u"queue")
        return {QStringLiteral("view"), QStringLiteral("priority"), QStringLiteral("skip"),
                QStringLiteral("pause"), QStringLiteral("defer")};
    if (state == u"paused")
        return {QStringLiteral("view"), QStringLiteral("resume")};
    // Any other state, "running" and an empty one included, offers just the log.
    return {QStringLiteral("view")};
}

// `actions` and `labels` run in parallel: the label at an index belongs to the action at that
// index, so both must grow together.
AiOfficeCtlSection ctlSection(const OTr &tr, const kjson::Object &ctl, bool canPost,
                              const kjson::Object &task)
{
    AiOfficeCtlSection section;
    section.title = tr(QStringLiteral("ov3_ctl_title"), {});
    if (kjson::isTrue(kjson::at(ctl, "dry")))
        section.title += QStringLiteral(" · ") + tr(QStringLiteral("ov3_ctl_dry"), {});
    const QString name = kjson::str(kjson::at(task, "name"));
    // Acting takes three things at once: the server's permission, a source that can post, and a
    // task name to put in the request.
    section.canAct = kjson::isTrue(kjson::at(ctl, "can")) && canPost && !name.isEmpty();
    // Without them the section carries a title and one note, and both lists stay empty.
    if (!section.canAct) {
        section.notes.append(QStringLiteral("👁 ") + tr(QStringLiteral("ov3_ctl_viewonly"), {}));
        return section;
    }
    const QString state = kjson::str(kjson::at(task, "state"));
    section.actions = ctlActions(state);
    for (const QString &action : std::as_const(section.actions))
        section.labels.append(tr(QStringLiteral("ov3_ctl_") + action, {}));
    // Added after the loop because its label carries the range as well. Going through the loop
    // would give it the bare text.
    section.actions.append(QStringLiteral("slots"));
    section.labels.append(tr(QStringLiteral("ov3_ctl_slots"), {}) + QStringLiteral(" (1–6)"));
    if (state == u"running")
        section.notes.append(tr(QStringLiteral("ov3_ctl_running_note"), {}));
    section.notes.append(tr(QStringLiteral("ov3_ctl_note"), {}));
    return section;
}

QString ctlErr(const OTr &tr, const OCtlAnswer &answer)
{
    // An answer that failed without naming an error reads as "http", so the text key is not left
    // without an ending.
    const QString error = answer.error.isEmpty() ? QStringLiteral("http") : answer.error;
    // All three values are passed whatever the error is, and the text uses those it has places
    // for.
    return tr(QStringLiteral("ov3_ctl_err_") + error, {{QStringLiteral("min"), answer.min},
                                                       {QStringLiteral("max"), answer.max},
                                                       {QStringLiteral("s"), answer.state}});
}

QString ctlCodeShown(const QString &code)
{
    // "123456" is shown as "123 456". A code of another length is shown as it came.
    if (code.size() == 6)
        return code.left(3) + QLatin1Char(' ') + code.right(3);
    return code;
}

kjson::Object ctlRequestBody(const QString &action, const QString &task, std::optional<int> arg)
{
    kjson::Object body;
    body["op"] = "request";
    body["action"] = kjson::jstr(action);
    body["task"] = kjson::jstr(task);
    // Without a value the field is left out entirely instead of being sent as null or 0.
    if (arg)
        body["arg"] = *arg;
    return body;
}

// Runs one action to its end: pick a slot count if needed, send the request, show the log or ask
// for the code, send the confirm, show the outcome. Parameters are taken by value because the
// coroutine outlives the caller's expressions, and references would dangle after the first wait.
// View and window are guarded pointers that turn null when their object is destroyed, so they are
// checked again after each wait before being used.
QCoro::Task<void> ctlRun(QPointer<AiOfficeV2View> view, QPointer<QWidget> window, QString action,
                         QString task, std::optional<int> arg)
{
    if (!view || !window || !dynamic_cast<AiScreenExtras *>(view->source()))
        co_return;
    const QPointer<AiOfficeV2View> self = view;
    // The function holds its own guarded pointer to the view and falls back to the bare key once
    // the view is gone.
    const OTr tr = [self](const QString &key, const OTextValues &values) {
        return self ? self->text(key, values) : key;
    };
    auto gone = [&] { return !view || !window; };
    // The source belongs to the view's host: it is asked for anew after every wait.
    auto extras = [&]() -> AiScreenExtras * {
        return view ? dynamic_cast<AiScreenExtras *>(view->source()) : nullptr;
    };

    // The count is asked for before anything is sent, so dismissing the picker leaves the server
    // untouched. A caller that passes `arg` skips the picker.
    if (action == u"slots" && !arg) {
        KOverlayHost *host = KOverlayHost::of(window);
        QCoro::Task<std::optional<QVariant>> picking = host->showDialog(
            slotPicker(tr), dialogOptions(QStringLiteral("office-ctl-slots-window")));
        const std::optional<QVariant> picked = co_await std::move(picking);
        if (gone() || !picked)
            co_return;
        arg = picked->toInt();
    }

    // Read once, before the wait, so that the request and the confirm go out in the same language.
    const QString lang = view->lang();
    kjson::Object answer;
    try {
        QCoro::Task<kjson::Object> posting =
            extras()->post(QStringLiteral("ctl"), lang, ctlRequestBody(action, task, arg));
        answer = co_await std::move(posting);
    } catch (const KApiError &error) {
        // A 403 gets its own message. Other failures, of the API or not, share the "http" one.
        answer = refusal(error.status() == 403 ? "forbidden" : "http");
    } catch (...) {
        answer = refusal("http");
    }
    // This comes ahead of reading the answer, as both the message and the next dialog need the
    // view and the window.
    if (gone())
        co_return;
    const OCtlAnswer taken = OCtlAnswer::fromJson(answer);
    if (!taken.ok) {
        message(view, ctlErr(tr, taken));
        co_return;
    }

    // Looked up afresh: the window may have changed hosts or lost its own during the wait, and the
    // picker's `host` was local to its block.
    KOverlayHost *host = KOverlayHost::of(window);
    // Viewing changes nothing, so it ends after the first answer, with no code and no confirm.
    if (action == u"view") {
        QCoro::Task<std::optional<QVariant>> reading =
            host->showDialog(logDialog(tr, task, taken.lines),
                             dialogOptions(QStringLiteral("office-ctl-log-window")));
        const std::optional<QVariant> closed = co_await std::move(reading);
        Q_UNUSED(closed);
        co_return;
    }

    QString what = tr(QStringLiteral("ov3_ctl_") + action, {});
    // The question names the chosen count, as in "… → 3", so the operator confirms the number too.
    if (action == u"slots" && arg)
        what += QStringLiteral(" → ") + QString::number(*arg);
    const QString question = tr(
        QStringLiteral("ov3_ctl_confirm_q"),
        {{QStringLiteral("a"), what},
         {QStringLiteral("t"), task.isEmpty() ? tr(QStringLiteral("ov3_ctl_system"), {}) : task}});
    QCoro::Task<std::optional<QVariant>> asking =
        host->showDialog(confirmDialog(tr, question, taken.dry, taken.code),
                         dialogOptions(QStringLiteral("office-ctl-confirm-window")));
    const std::optional<QVariant> typed = co_await std::move(asking);
    // Dismissing the dialog ends the run here: the request has been made, but no confirm follows
    // it. extras() is tested as well because the view's source may have changed during the wait.
    if (gone() || !typed || !extras())
        co_return;

    kjson::Object confirm;
    confirm["op"] = "confirm";
    // The id from the first answer ties the confirm to its request. Action, task and count are not
    // sent again, so they cannot differ from what was asked.
    confirm["id"] = taken.id;
    // The code goes out exactly as typed, spaces included. It is not compared with the shown one
    // here, which leaves the decision to the server.
    confirm["code"] = kjson::jstr(typed->toString());
    kjson::Object outcome;
    try {
        QCoro::Task<kjson::Object> confirming =
            extras()->post(QStringLiteral("ctl"), lang, std::move(confirm));
        outcome = co_await std::move(confirming);
    } catch (...) {
        // Here a 403 gets no message of its own, unlike in the first step: whatever is thrown
        // reads as "http".
        outcome = refusal("http");
    }
    if (gone())
        co_return;
    const OCtlAnswer done = OCtlAnswer::fromJson(outcome);
    // A dry run also answers ok, so its state decides the text. Otherwise the operator would be
    // told that something was queued.
    if (done.ok)
        message(view, tr(done.state == u"dry_run" ? QStringLiteral("ov3_ctl_done_dry")
                                                  : QStringLiteral("ov3_ctl_done_queued"),
                         {}));
    else
        message(view, ctlErr(tr, done));
}

} // namespace ai_office
