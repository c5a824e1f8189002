#pragma once

// Sending later: the job that sends a message 6 s after "Send" (with "Undo" for 5 s), and the
// dialog that picks the time of a scheduled send.

#include "kits/mail/compose_screen.h"
#include "kits/mail/mail_api.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class KNavigator;
class KTimer;
class QWidget;

namespace velmail {

/// One message on its way: its own copy of the headers, texts, attachments and draft uid, the
/// composer's content to open again, and the recipients to offer as a contact. Shows "Sending
/// in 5 s…" with "Undo" in `host`'s window and sends 6 s after `start`; undo within that time
/// sends nothing and opens the composer again; a failure offers "Open" for 12 s. A job whose
/// kit session ended in between (a sign-out, the host's wipe, another host account) sends
/// nothing and says so; one whose send moment falls in a re-sign-in of the same session (after
/// a 401, or the mail page opened again) waits for it and sends then, or fails with "Open".
/// Several jobs may wait at once. Deletes itself when done. UI thread.
class SendJob final : public QObject {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 6000;
    static constexpr int kUndoMs = 5000;
    static constexpr int kFailureMs = 12000;
    static constexpr int kNoSaveDelayMs = 400;
    /// How long a notice shows before the next one takes its place.
    static constexpr int kNoticeMs = 3000;

    SendJob(OutgoingMail mail, QList<ComposeAttachment> attachments, ComposeInput reopen,
            QList<Recipient> recipients, KNavigator *navigator, QWidget *host);
    ~SendJob() override;

    void start();
    /// Undo: only before delivery started.
    void undo();
    /// Sends now (nothing after an undo or a start already made).
    QCoro::Task<void> deliver();

    [[nodiscard]] bool cancelled() const { return m_cancelled; }
    [[nodiscard]] bool started() const { return m_started; }
    [[nodiscard]] const OutgoingMail &mail() const { return m_mail; }
    [[nodiscard]] const ComposeInput &reopenInput() const { return m_reopen; }

    /// The jobs still waiting.
    [[nodiscard]] static QList<SendJob *> waiting();
    /// The program quits: every waiting job sends now; completes when all have answered.
    static QCoro::Task<void> flushAll();

Q_SIGNALS:
    /// Delivery ended (sent, failed or dropped).
    void finished();

private:
    void reopen();
    /// The session the message was written in has ended.
    [[nodiscard]] bool sessionEnded() const;
    /// Drops the message of an ended session, with a notice.
    void drop();

    OutgoingMail m_mail;
    QList<ComposeAttachment> m_atts;
    ComposeInput m_reopen;
    QList<Recipient> m_recipients;
    QPointer<KNavigator> m_navigator;
    QPointer<QWidget> m_host;
    KTimer *m_timer = nullptr;
    int m_sessionEnds = 0;
    QString m_owner;
    bool m_cancelled = false;
    bool m_started = false;
};

/// The three presets from `now`: in one hour, tomorrow at 08:00, the next Monday at 08:00 (a
/// week on from a Monday).
struct SchedulePresets {
    QDateTime inOneHour;
    QDateTime tomorrow8;
    QDateTime monday8;
};
[[nodiscard]] SchedulePresets schedulePresets(const QDateTime &now);

/// The short date and time ("Md", "Hm") in the kit's language.
[[nodiscard]] QString fmtWhen(const QDateTime &time);

/// The in-window dialog of a scheduled send: the title, the presets, the chosen date and time
/// (opening the date picker, then the time picker), an optional warning, the note, "Cancel" and
/// the confirming button, which refuses a time less than 30 s ahead. UI thread.
class ScheduleDialog final : public QWidget {
    Q_OBJECT
public:
    ScheduleDialog(QDateTime initial, QString confirmLabel, QString title, QString warning);
    [[nodiscard]] const QDateTime &selected() const { return m_selected; }
    void select(const QDateTime &time);
    /// The date picker, then the time picker; the pick has seconds 0.
    QCoro::Task<void> pickDateTime();
    /// Closes with the time, or refuses ("pick a time in the future") and stays.
    void confirm();

private:
    void refresh();

    QDateTime m_selected;
    QDateTime m_opened;
    class QPushButton *m_when = nullptr;
};

/// Shows a `ScheduleDialog`; the chosen local time, or none when cancelled.
QCoro::Task<std::optional<QDateTime>> showScheduleDialog(QWidget *context, QDateTime initial,
                                                         QString confirmLabel, QString title,
                                                         QString warning = {});

} // namespace velmail
