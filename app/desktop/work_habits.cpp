#include "desktop/work_habits.h"

#include <QVBoxLayout>

QString habitPageName(HabitPage page)
{
    switch (page) {
    case HabitPage::home:
        return QStringLiteral("home");
    case HabitPage::tasks:
        return QStringLiteral("tasks");
    case HabitPage::reports:
        return QStringLiteral("reports");
    case HabitPage::more:
        return QStringLiteral("more");
    case HabitPage::attendance:
        return QStringLiteral("attendance");
    case HabitPage::profile:
        return QStringLiteral("profile");
    case HabitPage::notifications:
        return QStringLiteral("notifications");
    case HabitPage::announcements:
        return QStringLiteral("announcements");
    case HabitPage::search:
        return QStringLiteral("search");
    }
    return QStringLiteral("home");
}

void KWorkHabitsCollector::clear()
{
    m_touches = 0;
    m_actions.clear();
}

BriselWorkHabits &BriselWorkHabits::instance()
{
    static BriselWorkHabits habits;
    return habits;
}

void BriselWorkHabits::start(bool enabled)
{
    if (enabled)
        m_started = true;
}

void BriselWorkHabits::stop()
{
    m_started = false;
}

void BriselWorkHabits::setForeground(bool foreground)
{
    if (m_started)
        m_foreground = foreground;
}

void BriselWorkHabits::selectMobile(HabitPage page)
{
    m_page = page;
}

WorkHabitsNotice::WorkHabitsNotice(QString lang, QWidget *child, QWidget *parent)
    : QWidget(parent), m_child(child)
{
    Q_UNUSED(lang);
    setObjectName(QStringLiteral("WorkHabitsNotice"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
}
