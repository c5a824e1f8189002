#pragma once

#include "core/json.h"
#include "kits/tv_frame/model/loop_payload.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class KTimer;

/// The refresh loop of a television view's page: the load, a cheap change check and a full
/// reload on the page's periods, retries with back-off (10 s doubling up to 60 s) while no page
/// has been shown, and an offline mark that keeps the last page when a later load or check
/// fails. The page object carries `payload` (accepted only with `ok` true) and, at its top
/// level, the periods `sig_ms` and `refresh_ms` beside the view's texts.
///
/// Owned by its view (a child object); `close` (or the owner's end) drops every answer that
/// arrives later. A load started while one runs is dropped, not queued. The timers come from
/// `KTimers`, so tests move them by hand. Signals: `accepted` after a page was taken (the
/// view's data hook runs there) and `changed` whenever what the view shows changed. UI thread.
class VaduPageLoop final : public QObject {
    Q_OBJECT
public:
    using PageCall = std::function<QCoro::Task<kjson::Object>()>;
    using SigCall = std::function<QCoro::Task<QString>()>;

    /// `sigDefaultMs`: the change check's period when the page names none (10,000 for the V2
    /// views, 8,000 for the sales-and-design board).
    VaduPageLoop(PageCall page, SigCall sig, qint64 sigDefaultMs, QObject *parent = nullptr);
    ~VaduPageLoop() override;

    /// Loads the page; `first` restarts the periodic timers with the new page's periods.
    QCoro::Task<> load(bool first = false);
    /// The change check: reloads when the signature changed, clears the offline mark when it did
    /// not; a failure sets the mark.
    QCoro::Task<> checkSig();
    /// Starts a load without waiting for it.
    void start(bool first = true);
    /// The view's data hook, run after a page is taken and before `changed`; when it throws,
    /// the page is refused and the load counts as failed.
    void setOnData(std::function<void()> onData);

    /// Pauses the periodic timers and the retry while the view is hidden; on showing again a
    /// change check runs at once (or a load when no page is shown yet).
    void setActive(bool active);
    [[nodiscard]] bool isActive() const { return m_active; }
    /// Stops every timer for good; later answers are dropped.
    void close();
    [[nodiscard]] bool isClosed() const { return m_closed; }

    /// The last accepted page object.
    [[nodiscard]] const std::optional<kjson::Object> &response() const { return m_response; }
    [[nodiscard]] bool hasPage() const { return m_response.has_value(); }
    /// The page's `payload` (empty when there is none).
    [[nodiscard]] const kjson::Object &payload() const { return m_accepted.block; }
    /// The failure of the last load while no page is shown ("" when none).
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    [[nodiscard]] bool offline() const { return m_offline; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] const QString &sig() const { return m_sig; }
    /// Server clock minus local clock, ms (0 when the page gave no time).
    [[nodiscard]] qint64 clockOffsetMs() const { return m_clockOffsetMs; }
    /// Replaces the clock offset taken from the page (a view with a server clock of its own
    /// sets it from its data hook; a refused page restores the former one).
    void setClockOffsetMs(qint64 offsetMs) { m_clockOffsetMs = offsetMs; }
    /// The server time now: the accepted payload's `now_ms` plus the time the timers' clock
    /// (`KTimers::now`) moved since; the local clock when the payload gave no time.
    [[nodiscard]] qint64 serverNowMs() const;
    /// The delay of the pending retry (0 after a success).
    [[nodiscard]] int retryMs() const { return m_retryMs; }
    [[nodiscard]] bool retryPending() const;
    /// The running periods (0 while not started).
    [[nodiscard]] qint64 sigPeriodMs() const;
    [[nodiscard]] qint64 refreshPeriodMs() const;

    /// A period setting of the page's top level: a positive number (truncated) or text (parsed),
    /// else `fallback`; never below 1000.
    [[nodiscard]] qint64 ms(std::string_view key, qint64 fallback) const;
    [[nodiscard]] static qint64 msOf(const kjson::Object *page, std::string_view key,
                                     qint64 fallback);

Q_SIGNALS:
    /// A page was accepted (response, signature and clock offset are set).
    void accepted();
    /// What the view shows changed: rebuild.
    void changed();

private:
    void fail(const QString &message);
    void restartPeriods();

    PageCall m_page;
    SigCall m_sigCall;
    std::function<void()> m_onData;
    qint64 m_sigDefaultMs;
    std::optional<kjson::Object> m_response;
    VaduLoopPayload m_accepted;
    std::optional<QString> m_error;
    bool m_offline = false;
    bool m_loading = false;
    QString m_sig;
    qint64 m_clockOffsetMs = 0;
    qint64 m_serverMs = 0;
    qint64 m_acceptedAt = 0;
    int m_retryMs = 0;
    bool m_active = true;
    bool m_closed = false;
    bool m_started = false;
    bool m_retryWaiting = false;
    KTimer *m_sigTimer;
    KTimer *m_refreshTimer;
    KTimer *m_retryTimer;
};
