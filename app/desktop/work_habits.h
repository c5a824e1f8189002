#pragma once

#include "core/single_instance.h"
#include "desktop/work_habits_catalog.h"
#include "desktop/work_habits_collector.h"
#include "desktop/work_habits_consent.h"
#include "desktop/work_habits_ui.h"
#include "ui/runtime/ticket_source.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class KNavigator;

/// Follows one navigator's top page for work habits: the root navigator's (owned by the
/// facade) and one per desktop tab (owned by the tab). A page counts as a catalogued page when
/// it carries the "habitPage" property (a `HabitPage` value name). UI thread.
class KHabitRouteObserver final : public QObject {
    Q_OBJECT
public:
    explicit KHabitRouteObserver(QObject *parent = nullptr);
    /// Starts following `navigator` (null: none).
    void observe(KNavigator *navigator);
    [[nodiscard]] QWidget *topRoute() const;
    [[nodiscard]] QWidget *firstRoute() const;

private:
    QPointer<KNavigator> m_navigator;
    QMetaObject::Connection m_connection;
};

/// Work-habit statistics, bound to the signed-in account of the core workspace: the consent
/// (`consent()`), the collector (`collector()`) and the one endpoint "/api/work_habits.php" on
/// the core host. Nothing is recorded or sent unless the user is signed in to the core
/// workspace, the server reports the consent on and allows collection, and the program is in
/// the foreground; a QA screenshot run starts it disabled unless it is a work-habit QA run.
///
/// Owned by the composition root; UI thread; no operation blocks. The root view calls
/// `start`/`stop` and hands it the root navigator (`observeRoot`), the window hooks
/// `setForeground` and `finish`, the shells `selectMobile`/`selectDesktop`, and screens report
/// `ready` once their content is shown.
class BriselWorkHabits final : public QObject, public KSingleInstance<BriselWorkHabits> {
    Q_OBJECT
public:
    BriselWorkHabits();
    ~BriselWorkHabits() override;

    /// With `enabled` off, nothing else ever happens until the next `start`.
    void start(bool enabled);
    void stop();
    /// Ends the visible page and uploads what is queued; completes when the queue file and the
    /// upload are settled, or after 2 s at most. Never throws.
    QCoro::Task<void> finish();
    void setForeground(bool foreground);
    /// Asks the consent to refresh when started, in front and bound to an account.
    void refresh();
    /// The mobile shell's selected bottom tab.
    void selectMobile(HabitPage page);
    /// The desktop shell's selected tab's observer (null when the desktop shell is gone).
    void selectDesktop(KHabitRouteObserver *observer);
    /// Works out the visible catalogued page again (the observers call it on every change).
    void updateVisible();
    /// The root navigator whose top page decides the visible page.
    void observeRoot(KNavigator *navigator);
    /// A screen's content is up (not while loading or failed): `context` is any widget of the
    /// screen. Once per visit the collector records how long the page took to be ready.
    void ready(const QWidget *context, HabitPage page);
    /// `ready` for the page visible now, when it is `page`.
    void ready(HabitPage page);
    /// The pages reported ready, latest 64, in order; how many reports came in all; the last.
    [[nodiscard]] const QList<HabitPage> &readyPages() const { return m_ready; }
    [[nodiscard]] int readyCount() const { return m_readyCount; }
    [[nodiscard]] HabitPage lastReady() const
    {
        return m_ready.isEmpty() ? HabitPage::home : m_ready.last();
    }

    [[nodiscard]] WorkHabitsConsent &consent() { return *m_consent; }
    [[nodiscard]] KWorkHabitsCollector &collector() { return *m_collector; }
    [[nodiscard]] bool started() const { return m_started; }
    [[nodiscard]] bool foreground() const { return m_foreground; }
    [[nodiscard]] HabitPage mobilePage() const { return m_mobilePage; }
    [[nodiscard]] const std::optional<KHabitAccount> &account() const { return m_account; }

    /// The signed-in account when the current workspace is the core one, else none.
    [[nodiscard]] static std::optional<KHabitAccount> currentAccount();
    /// The endpoint on `base`.
    [[nodiscard]] static QString endpointOf(const QString &base);

Q_SIGNALS:
    /// The upload in flight ended.
    void ingestEnded();
    /// Neither an upload nor a file step is left.
    void settled();

private:
    [[nodiscard]] bool isCurrent() const;
    void syncAccount();
    void checkSettled();
    QCoro::Task<kjson::Object> fetchStatus();
    QCoro::Task<kjson::Object> sendChoice(WorkHabitsChoice choice);
    QCoro::Task<kjson::Object> upload(kjson::Array events);

    WorkHabitsConsent *m_consent = nullptr;
    KWorkHabitsCollector *m_collector = nullptr;
    KHabitRouteObserver *m_rootObserver = nullptr;
    QPointer<KHabitRouteObserver> m_deskObserver;
    HabitPage m_mobilePage = HabitPage::home;
    std::optional<KHabitAccount> m_account;
    bool m_ingestRunning = false;
    KTicketSource m_uploads; ///< the uploads sent: the newest one's end ends the busy state
    bool m_started = false;
    bool m_foreground = false;
    QList<QMetaObject::Connection> m_listeners;
    QList<HabitPage> m_ready;
    int m_readyCount = 0;
    void noteReady(HabitPage page);
};
