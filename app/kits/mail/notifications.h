#pragma once

#include "kits/mail/event_stream.h"
#include "kits/mail/model.h"
#include "ui/runtime/ticket_source.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <set>

class KTimer;

namespace velmail {

/// The message of a tapped new-mail notification.
struct TappedMessage {
    QString folder;
    qint64 uid = 0;
    friend bool operator==(const TappedMessage &, const TappedMessage &) = default;
};

/// The kit's live mailbox: keeps the service's event stream open while the mail home wants it
/// (`startStream` … `stopStream`), opens it again 5 s after any end or failure while the kit
/// holds a token, hands new rows (each uid once per stream start) and sync signals to the home
/// and, with new-mail notifications on, shows one local notification per new message (the
/// sender as title, the subject as body, payload "INBOX|<uid>"). A click of one sets `tapped`.
/// Permission is the platform notifier being available; "notify_new_mail" in the preferences
/// holds the switch and is read at first use. Made on first use, owned by the session; UI
/// thread.
class Notifications final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kRestart{5'000};
    using OnNew = std::function<void(const QList<MailRow> &rows, std::optional<qint64> unread)>;

    [[nodiscard]] static Notifications &instance();
    /// The instance when there is one, never making it (null once the session that owns it
    /// has gone, as at quit).
    [[nodiscard]] static Notifications *existing();

    /// Connects to the platform notifier's clicks and restores the switch; once.
    void init();
    /// Whether the platform can show notifications now (kept in `permitted`).
    QCoro::Task<bool> requestPermission();
    /// Turns new-mail notifications on (when permitted) or off and stores the result.
    QCoro::Task<bool> setEnabled(bool on);
    void startStream();
    void stopStream();
    void show(const MailRow &row);
    /// A click's payload: "<folder>|<uid>" sets `tapped`; anything else changes nothing.
    void handleTap(const QString &payload);

    [[nodiscard]] bool enabled() const { return m_enabled; }
    [[nodiscard]] bool permitted() const { return m_permitted; }
    [[nodiscard]] const std::optional<TappedMessage> &tapped() const { return m_tapped; }
    /// The home took the tapped message: `tapped` is none again (no signal).
    void clearTapped() { m_tapped.reset(); }
    /// Between `startStream` and `stopStream`.
    [[nodiscard]] bool running() const { return m_running; }
    [[nodiscard]] bool streamOpen() const { return m_sub != nullptr; }
    [[nodiscard]] bool opening() const { return m_opening; }
    [[nodiscard]] bool restartPending() const;

    OnNew onNew;
    std::function<void()> onSync;

Q_SIGNALS:
    void tappedChanged();

private:
    Notifications();
    QCoro::Task<void> open();
    void restart();
    void onEvent(const QString &name, const kjson::Object &data);
    void dropSubscription();
    void cancelRetry();

    bool m_inited = false;
    bool m_permitted = false;
    bool m_enabled = false;
    bool m_running = false;
    bool m_opening = false;
    std::unique_ptr<EventStream> m_sub;
    /// The pending restart, if any.
    KTimer *m_retry = nullptr;
    std::optional<TappedMessage> m_tapped;
    std::set<qint64> m_seen;
    /// The openings: a start or a stop begins a new one, so an opening that either overtook
    /// changes nothing. The stream is the mail token's, not the program's language or workspace.
    KTicketSource m_openings;
};

} // namespace velmail
