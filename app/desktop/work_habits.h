#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

/// The pages of the mobile shell that work-habit statistics tell apart.
enum class HabitPage { home, tasks, reports, more, attendance, profile, notifications };

/// The shell actions that work-habit statistics count.
enum class HabitAction {
    homeTab,
    tasksTab,
    reportsTab,
    moreTab,
    approvalsButton,
    attendanceButton,
    notificationsIcon,
    searchIcon,
    profileIcon,
};

/// The page's name as the route dispatcher records it ("attendance", "profile" …).
[[nodiscard]] QString habitPageName(HabitPage page);

/// Marks user activity and records shell actions. Until statistics are kept it only holds
/// what it was told, for whoever looks. UI thread.
class KWorkHabitsCollector final {
public:
    void touch() { ++m_touches; }
    void action(HabitAction action) { m_actions.append(action); }
    [[nodiscard]] int touches() const { return m_touches; }
    [[nodiscard]] const QList<HabitAction> &actions() const { return m_actions; }
    void clear();

private:
    int m_touches = 0;
    QList<HabitAction> m_actions;
};

/// The work-habits facade the root view and the shell talk to. It tracks only what it is told
/// (started, in front, the mobile page shown); the statistics themselves come later.
/// Process-wide (created on first use); UI thread.
class BriselWorkHabits final {
public:
    [[nodiscard]] static BriselWorkHabits &instance();

    /// With `enabled` off, does nothing.
    void start(bool enabled);
    void stop();
    void setForeground(bool foreground);
    void selectMobile(HabitPage page);
    /// A screen's content is shown (its timing ends here). The latest 64 are kept, in order.
    void ready(HabitPage page)
    {
        if (m_ready.size() >= 64)
            m_ready.removeFirst();
        m_ready.append(page);
        ++m_readyCount;
    }
    [[nodiscard]] const QList<HabitPage> &readyPages() const { return m_ready; }
    [[nodiscard]] int readyCount() const { return m_readyCount; }
    [[nodiscard]] HabitPage lastReady() const
    {
        return m_ready.isEmpty() ? HabitPage::home : m_ready.last();
    }

    [[nodiscard]] KWorkHabitsCollector &collector() { return m_collector; }
    [[nodiscard]] bool started() const { return m_started; }
    [[nodiscard]] bool foreground() const { return m_foreground; }
    [[nodiscard]] HabitPage mobilePage() const { return m_page; }

private:
    BriselWorkHabits() = default;
    KWorkHabitsCollector m_collector;
    bool m_started = false;
    bool m_foreground = true;
    HabitPage m_page = HabitPage::home;
    QList<HabitPage> m_ready;
    int m_readyCount = 0;
};

/// Shows the work-habit consent notice when it is due, else its child. No notice is ever due
/// yet, so it always shows the child. Owns the child; UI thread.
class WorkHabitsNotice final : public QWidget {
    Q_OBJECT
public:
    WorkHabitsNotice(QString lang, QWidget *child, QWidget *parent = nullptr);
    [[nodiscard]] QWidget *child() const { return m_child; }

private:
    QWidget *m_child;
};
