#pragma once

#include "core/json.h"
#include "desktop/work_habits_catalog.h"
#include "ui/runtime/ticket_source.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <deque>
#include <functional>
#include <optional>

class KTimer;
class WorkHabitsConsent;

/// One recorded work-habit event. `serial` tells events apart in memory only (an upload
/// removes exactly the events it sent); it is never written or sent.
struct KHabitEvent {
    HabitPage page = HabitPage::home;
    qint64 ts = 0;
    QString kind;
    std::optional<qint64> durMs;
    std::optional<HabitAction> action;
    std::optional<HabitFilter> filter;
    quint64 serial = 0;

    /// The event object that the queue file stores and the upload sends.
    [[nodiscard]] kjson::Object toJson() const;
    /// An event object read back, or none when any of its members is out of the catalogue or
    /// its limits.
    [[nodiscard]] static std::optional<KHabitEvent> fromJson(const kjson::Value &value);
};

/// The catalogued page on screen and the navigator page that shows it.
struct KHabitVisible {
    HabitPage page = HabitPage::home;
    QPointer<QWidget> route;
    bool operator==(const KHabitVisible &other) const
    {
        return page == other.page && route.data() == other.route.data();
    }
};

/// Turns what the program reports (the visible page, activity, named actions, task filters,
/// readiness) into events while collection is allowed, keeps at most 1,200 of them in memory,
/// mirrors them to "work-habits-queue-v1.json" in the cache folder and uploads them 120 at a
/// time. Nothing is recorded without a bound account, the consent's `collect`, and — for
/// what concerns the screen — the program in the foreground with a catalogued page visible.
///
/// Owned by `BriselWorkHabits` (tests make their own); UI thread. File work runs one step at
/// a time from the event loop in the order it was asked for (`filesIdle` when none is left);
/// file errors are swallowed. One upload loop at a time; a failed upload keeps the events for
/// the next trigger (every 60 s in the foreground, going to the background, a restore).
class KWorkHabitsCollector final : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxQueue = 1200;
    static constexpr int kBatch = 120;
    static constexpr qint64 kIdleMs = 300'000;
    static constexpr qint64 kTickMs = 60'000;
    static constexpr qint64 kMinScreenMs = 1'500;
    static constexpr qint64 kMaxDurationMs = 14'400'000;
    static constexpr qint64 kKeepPastMs = 129'600'000;
    static constexpr qint64 kKeepFutureMs = 300'000;
    static constexpr const char kFileName[] = "work-habits-queue-v1.json";

    using Send = std::function<QCoro::Task<kjson::Object>(kjson::Array events)>;
    /// Wall clock, milliseconds since the epoch.
    using Now = std::function<qint64()>;
    /// A monotonic stopwatch in milliseconds.
    using Elapsed = std::function<qint64()>;
    using CacheFile = std::function<QString()>;

    /// Empty clock and file functions take the system's (the wall clock, a process-wide
    /// stopwatch, the application cache folder).
    KWorkHabitsCollector(Send send, WorkHabitsConsent *consent, Now now = {},
                         Elapsed elapsedMs = {}, CacheFile cacheFile = {},
                         QObject *parent = nullptr);
    ~KWorkHabitsCollector() override;

    void setForeground(bool foreground);
    void setScope(std::optional<QString> scope);
    void syncConsent();
    void setVisible(std::optional<KHabitVisible> visible);
    /// User activity (a press or a wheel turn anywhere in the window).
    void touch();
    /// A named control was used; with `from`, only while that page is the visible one.
    void action(HabitAction action, std::optional<HabitPage> from = std::nullopt);
    /// A task filter was chosen (counted only on the tasks page).
    void filter(HabitFilter filter);
    /// The page shown by `route` has its content up: records how long that took, once.
    void ready(HabitPage page, QWidget *route);
    /// Uploads the queue. Never throws.
    QCoro::Task<void> flush();
    /// Empties the queue and removes the file.
    void discardCache();

    [[nodiscard]] bool filesIdle() const { return m_fileOps.empty() && !m_fileRunning; }
    [[nodiscard]] bool flushing() const { return m_flushing; }
    [[nodiscard]] const QList<KHabitEvent> &queue() const { return m_queue; }
    [[nodiscard]] const std::optional<QString> &scope() const { return m_scope; }
    [[nodiscard]] bool enabled() const { return m_enabled; }
    [[nodiscard]] const std::optional<KHabitVisible> &visible() const { return m_visible; }
    /// Activity marks received (counted whether or not anything is recorded).
    [[nodiscard]] int touches() const { return m_touches; }
    /// The queue file's path (empty when the cache folder is unknown).
    [[nodiscard]] QString cacheFile() const { return m_cacheFile(); }

    /// The process-wide stopwatch, started at its first use.
    [[nodiscard]] static qint64 systemElapsedMs();
    [[nodiscard]] static QString applicationCacheFile();

Q_SIGNALS:
    /// The last queued file step ended.
    void filesDone();

private:
    [[nodiscard]] bool isActive() const;
    [[nodiscard]] bool canCollect() const;
    [[nodiscard]] bool canRecord() const;
    void record(const QString &kind, std::optional<HabitAction> action = std::nullopt,
                std::optional<qint64> durMs = std::nullopt,
                std::optional<HabitFilter> filter = std::nullopt);
    void endScreen();
    void cutVisibility();
    void resetQueue(bool save);
    void save();
    void restore();
    void restoreFrom(const KLoadTicket &run, const QString &scope);
    void prune();
    void startTick();
    void enqueueFile(std::function<void()> step);
    void runNextFileStep();

    Send m_send;
    QPointer<WorkHabitsConsent> m_consent;
    Now m_now;
    Elapsed m_elapsed;
    CacheFile m_cacheFile;

    QList<KHabitEvent> m_queue;
    std::optional<QString> m_scope;
    bool m_enabled = false;
    bool m_foreground = false;
    bool m_flushing = false;
    /// The queue's runs: a reset ends the run, and the uploads and file steps begun under it
    /// change nothing after. The account is the collector's own binding, so the tickets do not
    /// follow the interface's context.
    KTicketSource m_runs;
    KTimer *m_tickTimer = nullptr;
    KTimer *m_idleTimer = nullptr;
    std::deque<std::function<void()>> m_fileOps;
    bool m_fileRunning = false;
    bool m_fileScheduled = false;
    std::optional<KHabitVisible> m_visible;
    std::optional<qint64> m_screenStart;
    std::optional<qint64> m_shownAt;
    std::optional<qint64> m_lastTouch;
    /// Not a load: the id of the next recorded event.
    quint64 m_nextEventId = 1;
    int m_touches = 0;
};
