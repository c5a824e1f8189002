#pragma once

#include "core/json.h"
#include "kits/tv_frame/model/loop_payload.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class KTimer;

/// What a refresh loop takes of an answer that arrived for the page it loads: a failure text
/// (the load fails with it; empty: taken), whether the answer says the held page is unchanged
/// (`same`: the loop keeps the page object it holds), the page's payload as the loop keeps it
/// (its signature, server time and block) and, for a loop that reloads after each answer, the
/// period until the next load.
struct VaduLoopAnswer {
    QString failure;
    bool same = false;
    VaduLoopPayload payload;
    qint64 nextMs = 0;
};

/// How a refresh loop runs. The V2 views' rule (`v2`): a cheap change check every `sig_ms`
/// beside a full reload every `refresh_ms`, both periodic from the first page, and retries that
/// back off (10 s doubling up to 60 s) only while no page has been shown. A loop without a
/// change check (`sigDefaultMs` 0) sends the shown page's signature with every load instead,
/// loads again after each answer on the period its reader gives, and loads at once when the
/// view is shown again. Value type.
struct VaduLoopRules {
    /// Reads an answer; `held` is the page the loop holds (none before the first). Empty: the
    /// V2 page reading (`VaduLoopPayload`, accepted only with `ok` true).
    using Reader =
        std::function<VaduLoopAnswer(const kjson::Object &answer, const kjson::Object *held)>;

    /// The change check's period when the page names none; 0: no change check.
    qint64 sigDefaultMs = 10'000;
    /// The first retry's delay and the longest, doubling from one to the other.
    int firstRetryMs = 10'000;
    int longestRetryMs = 60'000;
    /// Retries also while a page is shown (it stays, marked offline); any load stands in for a
    /// pending retry.
    bool retryOverPage = false;
    /// The page tick's period (0: none): every so often while a page is held, the tick count
    /// goes up and `ticked` fires.
    qint64 tickMs = 0;
    Reader read;

    /// The V2 views' rule with their change check's default period (10,000 for the V2 views,
    /// 8,000 for the sales-and-design board).
    [[nodiscard]] static VaduLoopRules v2(qint64 sigDefaultMs);
};

/// The refresh loop of every television view's page, run by its rules (`VaduLoopRules`): the
/// load, then either a cheap change check and a full reload on the page's periods or the next
/// load after each answer, retries, the page tick, and an offline mark that keeps the last page
/// when a later load or check fails. In the V2 rule the page object carries `payload`
/// (accepted only with `ok` true) and, at its top level, the periods `sig_ms` and `refresh_ms`
/// beside the view's texts.
///
/// Owned by its view (a child object); `close` (or the owner's end) drops every answer that
/// arrives later. A load started while one runs is dropped, not queued. The timers come from
/// `KTimers`, so tests move them by hand. Signals: `answered` when an answer for the page
/// arrives, `accepted` after a page was taken (the view's data hook runs before it), `ticked`
/// on the page tick and `changed` whenever what the view shows changed. UI thread.
class VaduPageLoop final : public QObject {
    Q_OBJECT
public:
    using PageCall = std::function<QCoro::Task<kjson::Object>()>;
    using SigCall = std::function<QCoro::Task<QString>()>;

    /// `sigDefaultMs`: the change check's period when the page names none (10,000 for the V2
    /// views, 8,000 for the sales-and-design board).
    VaduPageLoop(PageCall page, SigCall sig, qint64 sigDefaultMs, QObject *parent = nullptr);
    /// A loop of other rules; `sig` may be empty when the rules run no change check.
    VaduPageLoop(PageCall page, SigCall sig, VaduLoopRules rules, QObject *parent = nullptr);
    ~VaduPageLoop() override;

    /// Loads the page; `first` restarts the periodic timers with the new page's periods.
    QCoro::Task<> load(bool first = false);
    /// The change check: reloads when the signature changed, clears the offline mark when it did
    /// not; a failure sets the mark.
    QCoro::Task<> checkSig();
    /// Starts a load without waiting for it (and the page tick, when the rules have one).
    void start(bool first = true);
    /// Drops the held page and its signature for another one (a view's new key): the failure
    /// text stays until the next answer; a load in flight is dropped when it ends and a new
    /// load follows it at once, else a load starts now (once started and while active).
    void drop();
    /// Asks the page again at once for what the view asks now (another language), keeping the
    /// page shown until the new one comes: a load in flight is dropped when it ends and the new
    /// load follows it at once.
    void reload();
    /// The view's data hook, run after a page is taken and before `changed`; when it throws,
    /// the page is refused and the load counts as failed.
    void setOnData(std::function<void()> onData);

    /// Pauses the periodic timers and the retry while the view is hidden; on showing again a
    /// change check runs at once (or a load when no page is shown yet; without a change check,
    /// a load).
    void setActive(bool active);
    [[nodiscard]] bool isActive() const { return m_active; }
    /// Stops every timer for good; later answers are dropped.
    void close();
    [[nodiscard]] bool isClosed() const { return m_closed; }

    /// The last accepted page object.
    [[nodiscard]] const std::optional<kjson::Object> &response() const { return *m_held; }
    [[nodiscard]] bool hasPage() const { return m_held->has_value(); }
    /// The same page as one object that stays the same while the loop keeps it (an unchanged
    /// answer keeps it too), for views that tell a new page from a new object; none without.
    [[nodiscard]] std::shared_ptr<const kjson::Object> page() const;
    /// The page's `payload` (empty when there is none).
    [[nodiscard]] const kjson::Object &payload() const
    {
        return m_payload ? *m_payload : m_accepted.block;
    }
    /// The failure of the last load while no page is shown ("" when none).
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    [[nodiscard]] bool offline() const { return m_offline; }
    [[nodiscard]] bool loading() const { return m_loading; }
    /// The text of the last failure, with or without a page shown; empty after any answer taken.
    [[nodiscard]] const QString &failure() const { return m_failure; }
    /// The page tick's count (0 until the first tick).
    [[nodiscard]] int tick() const { return m_tick; }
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
    /// The running periods (0 while not started; the change check's 0 without one; after each
    /// answer, the refresh period is the one its reader gave).
    [[nodiscard]] qint64 sigPeriodMs() const;
    [[nodiscard]] qint64 refreshPeriodMs() const;

    /// A period setting of the page's top level: a positive number (truncated) or text (parsed),
    /// else `fallback`; never below 1000.
    [[nodiscard]] qint64 ms(std::string_view key, qint64 fallback) const;
    [[nodiscard]] static qint64 msOf(const kjson::Object *page, std::string_view key,
                                     qint64 fallback);

Q_SIGNALS:
    /// An answer for the current page arrived (before it is read; it may still fail).
    void answered();
    /// A page was accepted (response, signature and clock offset are set), or an unchanged
    /// answer kept the held one.
    void accepted();
    /// The page tick went on (rules with a tick, a page held).
    void ticked();
    /// What the view shows changed: rebuild.
    void changed();

private:
    void fail(const QString &message);
    void restartPeriods();
    void scheduleNext(qint64 periodMs);
    [[nodiscard]] bool changeCheck() const { return m_rules.sigDefaultMs > 0; }
    /// Points `payload` at the held page's own map where the page is held once (below).
    void pointPayload();

    PageCall m_page;
    SigCall m_sigCall;
    std::function<void()> m_onData;
    VaduLoopRules m_rules;
    /// The page, in one object that outlives a replacement for those who keep it (`page`).
    std::shared_ptr<std::optional<kjson::Object>> m_held;
    VaduLoopPayload m_accepted;
    /// With the V2 rule's reading the page is held once: `payload` reads the held page's map
    /// (none: `m_accepted.block`, empty), not a copy of it beside the page.
    bool m_payloadInPage = false;
    const kjson::Object *m_payload = nullptr;
    std::optional<QString> m_error;
    QString m_failure;
    bool m_offline = false;
    bool m_loading = false;
    QString m_sig;
    qint64 m_clockOffsetMs = 0;
    qint64 m_serverMs = 0;
    qint64 m_acceptedAt = 0;
    int m_retryMs = 0;
    int m_tick = 0;
    /// Counts the pages dropped (`drop`): a load that began under an older count is dropped.
    quint64 m_generation = 0;
    bool m_reloadAfterDrop = false;
    bool m_begun = false;
    bool m_active = true;
    bool m_closed = false;
    bool m_started = false;
    bool m_retryWaiting = false;
    KTimer *m_sigTimer;
    KTimer *m_refreshTimer;
    KTimer *m_retryTimer;
    KTimer *m_tickTimer = nullptr;
};
