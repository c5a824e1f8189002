#pragma once

#include "kits/tv_overlays/overlay_states.h"
#include "ui/runtime/ticket_source.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>

class KTimer;
class VudRealtime;

/// An insertion-ordered set of event ids that forgets its oldest ids past a limit.
class VudSeenIds final {
public:
    explicit VudSeenIds(qsizetype limit) : m_limit(limit) {}
    [[nodiscard]] bool contains(const QString &id) const { return m_ids.contains(id); }
    /// Remembers `id` (again: nothing changes), forgetting the oldest past the limit.
    void insert(const QString &id);
    [[nodiscard]] qsizetype size() const { return m_ids.size(); }

private:
    qsizetype m_limit;
    QSet<QString> m_ids;
    std::deque<QString> m_order;
};

/// The live floor events of one television screen: for an overlay screen key and TV language
/// it fetches the overlay feed through its `TvOverlaySource`, keeps the server's rules, cursors
/// and texts, takes in punch, material and process events (seen sets and queue caps), polls on
/// the server's schedule (6 s while the stream is down, `poll_ms` while it is live, a first
/// request every 30 s while no rules came) and follows the realtime stream on the workspace's
/// https origin, folding stream events into one poll per 400 ms. It turns queued events into
/// the published punch card, note, badges and material card with their display times, voices
/// and process sound, and shows the clock card on the server's schedule in its time zone.
///
/// Owned by its host (the overlay wrapper) for as long as the screen is open; UI thread. Every
/// timer is a `KTimer`, ages and display times run on `KTimers::now`, the clock card's wall
/// time on `vud::wallMs` plus the server's offset. Requests and timers carry the ticket of the
/// feed's run and do nothing once a stop or a new screen ended it; failures are silent.
class TvOverlayController final : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kPunchSeenLimit = 500;
    static constexpr qsizetype kProcessSeenLimit = 500;
    /// The material seen set is bounded too: a television runs for weeks.
    static constexpr qsizetype kMaterialSeenLimit = 5000;
    static constexpr qsizetype kPunchQueueLimit = 100;
    static constexpr qsizetype kMaterialQueueLimit = 30;
    static constexpr qsizetype kProcessQueueLimit = 30;
    static constexpr std::chrono::milliseconds kOfflinePoll{6000};
    static constexpr std::chrono::milliseconds kNoRulesRetry{30'000};
    static constexpr std::chrono::milliseconds kEventDelay{400};
    static constexpr std::chrono::milliseconds kDefaultPoll{15'000};

    TvOverlayController(std::shared_ptr<TvOverlaySource> source, TvOverlayAudioFactory audio,
                        QObject *parent = nullptr);
    ~TvOverlayController() override;

    /// Serves the screen `key` (none: paused) in `lang` ("ja" counts as "jp"); the same key and
    /// language again change nothing, anything else stops everything of the previous screen
    /// and starts a first request.
    void setScreen(std::optional<QString> key, QString lang);
    /// Stops everything and releases the players; the controller is not used afterwards.
    void dispose();

    /// The keyboard previews; true when something was queued (or, for the clock, configured).
    bool previewPunch();
    bool previewMaterial();
    bool previewProcess();
    bool previewClock();

    // What the cards draw.
    [[nodiscard]] const VudObservable<std::shared_ptr<const VudPunchState>> &punch() const
    {
        return m_punch;
    }
    [[nodiscard]] const VudObservable<std::optional<VudPunchNote>> &punchNote() const
    {
        return m_punchNote;
    }
    [[nodiscard]] const VudObservable<std::shared_ptr<const VudMaterialState>> &material() const
    {
        return m_material;
    }
    [[nodiscard]] const VudObservable<std::shared_ptr<const VudClockState>> &clock() const
    {
        return m_clock;
    }
    [[nodiscard]] const VudObservable<VudPunchBadges> &punchBadges() const { return m_punchBadges; }
    [[nodiscard]] const VudObservable<VudProcessBadges> &processBadges() const
    {
        return m_processBadges;
    }
    /// The help-call slot. No event of the feed fills it; a host (or a test) may, and the
    /// controller then holds the queue, the clock and the process sound back.
    [[nodiscard]] VudObservable<std::shared_ptr<const VudCallState>> &call() { return m_call; }
    [[nodiscard]] const VudObservable<bool> &live() const { return m_live; }

    // The feed state, read by the host and tests.
    [[nodiscard]] const std::optional<QString> &screen() const { return m_screen; }
    [[nodiscard]] const QString &lang() const { return m_lang; }
    [[nodiscard]] const TvOverlayRules &rules() const { return m_rules; }
    [[nodiscard]] std::chrono::milliseconds pollPeriod() const { return m_pollMs; }
    [[nodiscard]] const TvOverlayPunchCopy &punchCopy() const { return m_punchCopy; }
    [[nodiscard]] qsizetype punchQueued() const { return m_punchQueue.size(); }
    [[nodiscard]] qsizetype materialQueued() const { return m_materialQueue.size(); }
    [[nodiscard]] qsizetype processQueued() const { return m_processQueue.size(); }
    [[nodiscard]] const VudSeenIds &punchSeen() const { return m_punchSeen; }
    [[nodiscard]] const VudSeenIds &materialSeen() const { return m_materialSeen; }
    [[nodiscard]] bool streaming() const { return m_realtime != nullptr; }
    /// The stream client of the current screen, or none.
    [[nodiscard]] VudRealtime *realtime() const { return m_realtime; }
    /// The process filter in force: the columns on screen under "columns", else none.
    [[nodiscard]] std::optional<QStringList> processFilter() const;
    /// Whether a process event passes the filter.
    [[nodiscard]] bool processMatches(const TvOverlayProcess &event) const;

    /// The stream URL of an answer's `rt` block for `screen`: its path (default "/rt/events")
    /// made absolute by `source`, its query replaced by `t`, `p` and `l`; none without a token
    /// or off the workspace's https origin.
    [[nodiscard]] static std::optional<QUrl>
    streamUrlOf(const TvOverlayStream &rt, const TvOverlaySource &source, const QString &screen);

private:
    // Feed.
    QCoro::Task<void> fetchFeed(KLoadTicket run, bool first);
    /// Applies an answer block by block; stops at a wrongly typed value inside a block.
    void applyAnswer(const TvOverlayFeed &feed);
    bool applyPunch(const TvOverlayPunchBlock &block);
    bool applyMaterial(const TvOverlayMaterialBlock &block);
    bool applyProcess(const TvOverlayProcessBlock &block);
    void takePunch(const TvOverlayPunch &event);
    void takeMaterial(const TvOverlayMaterial &event);
    void takeProcess(const TvOverlayProcess &event);
    void scheduleFeed(const KLoadTicket &run);
    void startRealtime(const KLoadTicket &run);
    QCoro::Task<std::optional<QUrl>> provideStreamUrl(KLoadTicket run);
    void onStreamEvent(const KLoadTicket &run, const QString &name);
    void onColumns();
    void stopAll(bool keepCall);
    [[nodiscard]] bool kindOn(std::string_view kind) const;
    [[nodiscard]] bool anyKindOn() const;

    // Queue and cards.
    void next();
    void showPunch(const VudPunchEvent &event);
    QCoro::Task<void> playVoice(quint64 token, VudPunchEvent event, QString url);
    void finishPunch(VudPunchEvent event);
    void showBadge(const VudPunchEvent &event);
    void dropBadge(VudPunchEvent event);
    void showProcess(const VudProcessEvent &event);
    void dropProcess(VudProcessEvent event);
    void showMaterial(const VudMaterialEvent &event);
    void processSound();
    [[nodiscard]] bool badgeMode() const;
    [[nodiscard]] int procMax() const;
    [[nodiscard]] std::chrono::milliseconds procTime() const;
    [[nodiscard]] qint64 ageSeconds(std::optional<qint64> receivedMs) const;
    [[nodiscard]] QString photoOf(const QString &photo) const;
    void after(std::chrono::milliseconds delay, std::function<void()> fn);
    [[nodiscard]] KTimer *oneShot(std::chrono::milliseconds delay, std::function<void()> fn);

    // Clock.
    void setupClock(const TvOverlayClockConfig &config);
    void armClock();
    void showClock();
    void stopClock();
    [[nodiscard]] std::chrono::milliseconds clockEvery() const;
    [[nodiscard]] std::chrono::milliseconds clockShow() const;
    [[nodiscard]] QDateTime serverWallClock() const;

    std::shared_ptr<TvOverlaySource> m_source;
    TvOverlayAudioFactory m_audioFactory;
    bool m_disposed = false;

    std::optional<QString> m_screen;
    QString m_lang = QStringLiteral("jp");
    /// The runs of the shown screen: a stop or another screen begins a new one, and whatever
    /// the run before started (its requests, timers, stream) changes nothing after. The screen
    /// and its language are the controller's own, so the tickets do not follow the context.
    KTicketSource m_runs;
    KLoadTicket m_run;
    std::optional<int> m_fetching; ///< the number of the run whose request waits
    /// The last rules block, read when it arrived.
    TvOverlayRules m_rules;
    std::chrono::milliseconds m_pollMs = kDefaultPoll;
    std::optional<qint64> m_punchCursor, m_materialCursor, m_processCursor;
    TvOverlayPunchCopy m_punchCopy;
    TvOverlayMaterialCopy m_materialCopy;
    TvOverlayProcessCopy m_processCopy;
    QList<TvOverlayProcessKind> m_processCatalog;
    QList<TvOverlayMaterial> m_materialRecent;
    QList<VudPunchEvent> m_punchQueue;
    QList<VudMaterialEvent> m_materialQueue;
    QList<VudProcessEvent> m_processQueue;
    VudSeenIds m_punchSeen{kPunchSeenLimit};
    VudSeenIds m_materialSeen{kMaterialSeenLimit};
    VudSeenIds m_processSeen{kProcessSeenLimit};
    VudRealtime *m_realtime = nullptr;
    std::optional<QUrl> m_streamUrl;
    KTimer *m_feedTimer = nullptr;
    KTimer *m_eventTimer = nullptr;
    std::function<void()> m_feedAction;
    KLoadTicket m_eventRun; ///< the run of the stream event the event timer waits for
    QPointer<QObject> m_columns;

    KTimer *m_punchTimer = nullptr;
    KTimer *m_materialTimer = nullptr;
    KTimer *m_noteTimer = nullptr;
    std::function<void()> m_punchAction, m_materialAction;
    QList<QPointer<KTimer>> m_badgeTimers, m_processTimers;
    quint64 m_voiceToken = 0;
    qint64 m_punchShownAt = 0;
    std::unique_ptr<TvOverlayAudio> m_punchAudio;
    std::unique_ptr<TvOverlayAudio> m_processAudio;
    std::optional<qint64> m_lastProcessSound;
    int m_previewCount = 0;

    /// The last clock block, read when it arrived.
    TvOverlayClockConfig m_clockConfig;
    qint64 m_clockOffsetMs = 0;
    std::optional<qint64> m_nextClockAt; ///< on `KTimers::now`
    KTimer *m_clockTimer = nullptr;
    KTimer *m_clockHideTimer = nullptr;

    VudObservable<std::shared_ptr<const VudPunchState>> m_punch;
    VudObservable<std::optional<VudPunchNote>> m_punchNote;
    VudObservable<std::shared_ptr<const VudMaterialState>> m_material;
    VudObservable<std::shared_ptr<const VudCallState>> m_call;
    VudObservable<std::shared_ptr<const VudClockState>> m_clock;
    VudObservable<VudPunchBadges> m_punchBadges;
    VudObservable<VudProcessBadges> m_processBadges;
    VudObservable<bool> m_live;
};
