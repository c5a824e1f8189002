#include "kits/mail/send_job.h"

#include "core/detach.h"
#include "core/timers.h"
#include "kits/mail/app_state.h"
#include "kits/mail/brand.h"
#include "kits/mail/common_views.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_args.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

namespace send_job_detail {

/// The program is quitting: jobs started now send without showing anything (the window is
/// going).
bool quitting = false;

QList<QPointer<velmail::SendJob>> &jobs()
{
    static QList<QPointer<velmail::SendJob>> all;
    return all;
}

} // namespace send_job_detail

namespace velmail {

// The send job.

SendJob::SendJob(OutgoingMail mail, QList<ComposeAttachment> attachments, ComposeInput reopen,
                 QList<Recipient> recipients, KNavigator *navigator, QWidget *host)
    : m_mail(std::move(mail)), m_atts(std::move(attachments)), m_reopen(std::move(reopen)),
      m_recipients(std::move(recipients)), m_navigator(navigator), m_host(host)
{
    const AppState &state = AppState::instance();
    m_sessionEnds = state.sessionEndCount();
    m_owner = state.host() ? state.host()->owner() : QString();
    m_timer = KTimers::make(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(std::chrono::milliseconds(kDelayMs));
    connect(m_timer, &KTimer::timeout, this,
            [this] { kDetach(deliver(), QStringLiteral("sending mail")); });
    send_job_detail::jobs().append(this);
}

SendJob::~SendJob()
{
    send_job_detail::jobs().removeAll(QPointer<SendJob>(this));
    send_job_detail::jobs().removeAll(QPointer<SendJob>());
}

QList<SendJob *> SendJob::waiting()
{
    QList<SendJob *> out;
    for (const QPointer<SendJob> &job : send_job_detail::jobs()) {
        if (job && !job->m_cancelled && !job->m_started)
            out.append(job.data());
    }
    return out;
}

void SendJob::start()
{
    const L l = L::app();
    if (m_host) {
        KSnackBar::hide(m_host);
        QPointer<SendJob> self(this);
        KSnackBar::show(m_host,
                        l.t(QStringLiteral("kit_sending_undo"), {{QStringLiteral("n"), "5"}}),
                        palette::kToast, kUndoMs)
            ->setAction(
                l.t(QStringLiteral("kit_undo")),
                [self] {
                    if (self)
                        self->undo();
                },
                QStringLiteral("velmail-send-undo"), palette::kUndoAction);
    }
    m_timer->start();
}

void SendJob::undo()
{
    if (m_cancelled || m_started)
        return;
    m_cancelled = true;
    m_timer->stop();
    if (m_host)
        KSnackBar::show(m_host, L::app().t(QStringLiteral("kit_send_undone")), palette::kToast,
                        2000);
    reopen();
    Q_EMIT finished();
    deleteLater();
}

void SendJob::reopen()
{
    if (!m_navigator)
        return;
    QWidget *page = kMakeScreen(m_reopen);
    kDetach(m_navigator->push(page), QStringLiteral("writing mail"));
}

bool SendJob::sessionEnded() const
{
    if (!AppState::hasInstance())
        return true;
    const AppState &state = AppState::instance();
    const QString owner = state.host() ? state.host()->owner() : QString();
    return state.sessionEndCount() != m_sessionEnds || owner != m_owner;
}

void SendJob::drop()
{
    if (m_host) {
        KSnackBar::hide(m_host);
        KSnackBar::show(m_host, L::app().t(QStringLiteral("kit_send_dropped")),
                        palette::kToastError, kFailureMs);
    }
    Q_EMIT finished();
    deleteLater();
}

QCoro::Task<void> SendJob::deliver()
{
    QPointer<SendJob> self(this);
    if (m_cancelled || m_started)
        co_return;
    m_started = true;
    m_timer->stop();
    if (send_job_detail::quitting)
        m_host = nullptr;
    if (m_host)
        KSnackBar::hide(m_host);
    // Signed out in between: the message belonged to that session.
    if (sessionEnded()) {
        drop();
        co_return;
    }
    QList<OutgoingFile> files;
    for (const ComposeAttachment &attachment : m_atts)
        files.append({attachment.path, attachment.name, {}});
    const L l = L::app();
    QPointer<QWidget> host = m_host;
    AppState &state = AppState::instance();
    std::exception_ptr failure;
    if (!state.token() && state.host()) {
        // A re-sign-in of this session runs (after a 401, or the page opened again): the
        // message goes once it ends.
        QCoro::Task<bool> signingIn = state.embedSignIn();
        const KOutcome<bool> signedIn = co_await kAttempt(std::move(signingIn));
        failure = signedIn.failure();
        if (!failure) {
            if (!self)
                co_return;
            if (sessionEnded()) {
                drop();
                co_return;
            }
        }
    }
    if (!failure && !AppState::instance().token()) {
        failure = AppState::instance().embedError();
        if (!failure)
            failure = std::make_exception_ptr(ApiError(401, QStringLiteral("unauthorized"),
                                                       l.t(QStringLiteral("kit_send_no_session"))));
    }
    KOutcome<kjson::Object> sent = KOutcome<kjson::Object>::failed(failure);
    if (!failure) {
        MailApi api(AppState::instance());
        QCoro::Task<kjson::Object> sending = api.send(m_mail, files);
        sent = co_await kAttempt(std::move(sending));
    }
    if (sent) {
        AppState::instance().bump();
        toast(host, l.t(QStringLiteral("toast_sent")));
        // One notice after another (a snack bar replaces the one showing): "Sent", the note
        // that Sent did not keep it, then the offer of a contact.
        const kjson::Value *saved = kjson::at(*sent, "savedToSent");
        const bool noSave = saved && saved->is_bool() && !saved->as_bool();
        if (noSave && host) {
            KTimers::singleShot(std::chrono::milliseconds(kNoSaveDelayMs), host, [host] {
                toast(host, L::app().t(QStringLiteral("toast_sent_nosave")));
            });
        }
        if (host) {
            const QList<Recipient> recipients = m_recipients;
            KTimers::singleShot(
                std::chrono::milliseconds((noSave ? kNoSaveDelayMs : 0) + kNoticeMs), host,
                [host, recipients] {
                    kDetach(offerAddContacts(recipients, host),
                            QStringLiteral("offering a contact"));
                });
        }
    } else {
        QString detail;
        if (const ApiError *error = sent.failureAs<ApiError>()) {
            if (error->code() == u"attachment_too_large")
                detail = l.t(QStringLiteral("cp_file_too_large"));
            else if (error->code() == u"attachment_count_limit")
                detail = l.t(QStringLiteral("cp_file_count_limit"));
            else
                detail = error->message().isEmpty() ? error->text() : error->message();
        } else if (const std::exception *error = sent.failureAs<std::exception>()) {
            detail = QString::fromUtf8(error->what());
        }
        if (self && host) {
            KSnackBar::hide(host);
            // The bar's action opens the message again; it keeps its own copy.
            const ComposeInput again = m_reopen;
            QPointer<KNavigator> navigator = m_navigator;
            KSnackBar::show(host, l.t(QStringLiteral("toast_send_fail")) + detail,
                            palette::kToastError, kFailureMs)
                ->setAction(
                    l.t(QStringLiteral("kit_open_again")),
                    [navigator, again] {
                        if (!navigator)
                            return;
                        kDetach(navigator->push(kMakeScreen(again)),
                                QStringLiteral("writing mail"));
                    },
                    QStringLiteral("velmail-send-open"), palette::kUndoAction);
        }
    }
    if (self) {
        Q_EMIT finished();
        deleteLater();
    }
}

QCoro::Task<void> SendJob::flushAll()
{
    send_job_detail::quitting = true;
    const QList<SendJob *> now = waiting();
    QList<QPointer<SendJob>> pending;
    for (SendJob *job : now) {
        pending.append(job);
        kDetach(job->deliver(), QStringLiteral("sending mail"));
    }
    send_job_detail::quitting = false;
    for (const QPointer<SendJob> &job : pending) {
        if (job)
            co_await qCoro(job.data(), &SendJob::finished);
    }
}

// The schedule dialog.

SchedulePresets schedulePresets(const QDateTime &now)
{
    const QDate today = now.date();
    const int weekday = today.dayOfWeek();
    int ahead = (8 - weekday) % 7;
    if (ahead == 0)
        ahead = 7;
    return {now.addSecs(3600), QDateTime(today.addDays(1), QTime(8, 0)),
            QDateTime(today.addDays(ahead), QTime(8, 0))};
}

QString fmtWhen(const QDateTime &time)
{
    const QString language = L::app().code();
    return formatSkeleton(time, QStringLiteral("Md"), language) + QLatin1Char(' ') +
           formatSkeleton(time, QStringLiteral("Hm"), language);
}

ScheduleDialog::ScheduleDialog(QDateTime initial, QString confirmLabel, QString title,
                               QString warning)
    : m_selected(std::move(initial)), m_opened(QDateTime::currentDateTime())
{
    setObjectName(QStringLiteral("velmail-sch-dialog"));
    const Tokens tokens = currentTokens();
    const L l = L::app();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 20, 14);
    column->setSpacing(12);
    column->addWidget(velmail::kitLabel(title, 17, tokens.ink, this, QFont::DemiBold, true));
    auto *chips = new QWidget(this);
    auto *flow = new KFlowLayout(chips, 8, 8);
    const SchedulePresets presets = schedulePresets(m_opened);
    const QList<std::pair<QString, QDateTime>> choices{
        {QStringLiteral("app_sch_in1h"), presets.inOneHour},
        {QStringLiteral("sch_tomorrow8"), presets.tomorrow8},
        {QStringLiteral("app_sch_monday8"), presets.monday8}};
    for (int i = 0; i < choices.size(); ++i) {
        const QDateTime at = choices.at(i).second;
        auto *chip = mailChip(
            l.t(choices.at(i).first), {}, [this, at] { select(at); }, false, false, chips);
        chip->setObjectName(QStringLiteral("velmail-sch-preset-%1").arg(i));
        flow->addWidget(chip);
    }
    column->addWidget(chips);
    column->addWidget(velmail::kitLabel(l.t(QStringLiteral("sch_datetime")), 12, tokens.muted, this,
                                        QFont::Normal, true));
    m_when = new QPushButton(icon(QStringLiteral("calendar"), tokens.ink), QString(), this);
    m_when->setObjectName(QStringLiteral("velmail-sch-when"));
    m_when->setFixedHeight(40);
    m_when->setCursor(Qt::PointingHandCursor);
    m_when->setStyleSheet(
        QStringLiteral("QPushButton{border:1px solid %1;border-radius:8px;padding:0 12px;"
                       "text-align:left;color:%2;background:transparent;font-weight:500;}")
            .arg(tokens.border.name(), tokens.ink.name()));
    connect(m_when, &QPushButton::clicked, this,
            [this] { kDetach(pickDateTime(), QStringLiteral("picking a time")); });
    column->addWidget(m_when);
    if (!warning.isEmpty()) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        auto *alert = new QLabel(this);
        alert->setPixmap(icon(QStringLiteral("alert"), palette::kNotice.fg).pixmap(16, 16));
        alert->setAlignment(Qt::AlignTop);
        row->addWidget(alert, 0, Qt::AlignTop);
        QLabel *text =
            velmail::kitLabel(warning, 13, palette::kNotice.fg, this, QFont::Normal, true);
        text->setObjectName(QStringLiteral("velmail-sch-warning"));
        row->addWidget(text, 1);
        column->addLayout(row);
    }
    column->addWidget(velmail::kitLabel(l.t(QStringLiteral("sch_limit_note")), 12, tokens.muted,
                                        this, QFont::Normal, true));
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *cancel = new QPushButton(l.t(QStringLiteral("cancel")), this);
    cancel->setObjectName(QStringLiteral("velmail-sch-cancel"));
    cancel->setFlat(true);
    connect(cancel, &QPushButton::clicked, this, [this] { KOverlayHost::close(this, QVariant()); });
    auto *ok = new QPushButton(confirmLabel, this);
    ok->setObjectName(QStringLiteral("velmail-sch-ok"));
    ok->setFlat(true);
    connect(ok, &QPushButton::clicked, this, &ScheduleDialog::confirm);
    actions->addWidget(cancel);
    actions->addWidget(ok);
    column->addLayout(actions);
    setMinimumWidth(320);
    refresh();
}

void ScheduleDialog::select(const QDateTime &time)
{
    m_selected = time;
    refresh();
}

void ScheduleDialog::refresh()
{
    m_when->setText(longDate(m_selected));
}

QCoro::Task<void> ScheduleDialog::pickDateTime()
{
    QPointer<ScheduleDialog> self(this);
    const QDateTime now = QDateTime::currentDateTime();
    KDatePickerOptions options;
    options.minimum = now.date();
    options.maximum = now.date().addDays(365);
    options.initial = m_selected < now ? now.date() : m_selected.date();
    options.objectName = QStringLiteral("velmail-sch-date");
    QCoro::Task<std::optional<QDateTime>> asked =
        kPickMoment(this, std::move(options), m_selected.time());
    const std::optional<QDateTime> moment = co_await std::move(asked);
    if (!self || !moment)
        co_return;
    select(*moment);
}

void ScheduleDialog::confirm()
{
    if (m_selected < QDateTime::currentDateTime().addSecs(30)) {
        toast(this, L::app().t(QStringLiteral("sch_future")), true);
        return;
    }
    KOverlayHost::close(this, m_selected);
}

QCoro::Task<std::optional<QDateTime>> showScheduleDialog(QWidget *context, QDateTime initial,
                                                         QString confirmLabel, QString title,
                                                         QString warning)
{
    KOverlayHost *host = KOverlayHost::of(context);
    if (!host)
        co_return std::nullopt;
    auto *dialog = new ScheduleDialog(std::move(initial), std::move(confirmLabel), std::move(title),
                                      std::move(warning));
    QCoro::Task<std::optional<QVariant>> showing = host->showDialog(dialog);
    const std::optional<QVariant> result = co_await std::move(showing);
    if (!result || !result->isValid() || !result->canConvert<QDateTime>())
        co_return std::nullopt;
    co_return result->toDateTime();
}

} // namespace velmail
