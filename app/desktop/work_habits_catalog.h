#pragma once

#include <QString>

#include <optional>

class KAreaRegistry;

/// The pages that work-habit statistics know. Events name a page only from this list, as
/// "app:" followed by its key; everything else (floor module, TV views, server pages, chat)
/// produces no event. The declaration order is part of the queue file's reading rules.
enum class HabitPage {
    home,
    tasks,
    taskForm,
    taskDetail,
    calendar,
    reports,
    reportForm,
    reportCenter,
    more,
    profile,
    attendance,
    approvals,
    notifications,
    search,
    announcements,
    drive,
    receipts,
    monthlyReport,
    materials,
    purchases,
    tickets,
    partners,
    projects,
    quotes,
    quoteHistory,
    operations,
    workload,
    meetings,
    events,
    invoices,
    payments,
    inventory,
    directory,
    requests,
    delivery,
    wiki,
    mail,
    organization,
};
inline constexpr int kHabitPageCount = 38;

/// The named controls whose use is counted. Each has a key (the event's `action`) and a kind
/// (the event's `kind`); the search actions never carry the search text.
enum class HabitAction {
    homeTab,
    tasksTab,
    reportsTab,
    moreTab,
    profileIcon,
    searchIcon,
    notificationsIcon,
    attendanceButton,
    approvalsButton,
    newTaskButton,
    saveTask,
    sendReport,
    globalSearch,
    taskSearch,
};
inline constexpr int kHabitActionCount = 14;

/// The task filters that are counted, each one key with one fixed value. A choice outside the
/// known values is recorded as the key's "other" entry (empty value), never as free text.
enum class HabitFilter {
    tasksAll,
    tasksMine,
    tasksPersonal,
    tasksOfficial,
    tasksOtherScope,
    tasksOverdue,
    tasksToday,
    tasksAnyBucket,
    tasksOtherBucket,
    tasksPeriodAll,
    tasksPeriodToday,
    tasksPeriodWeek,
    tasksPeriodMonth,
    tasksPeriodOther,
};
inline constexpr int kHabitFilterCount = 14;

/// The user's consent as the server reports it.
enum class WorkHabitsStatus { unavailable, unasked, on, paused, off, later };

/// What the user can decide.
enum class WorkHabitsChoice { on, later, paused, resume, off, deleteAll };

/// The page's key as events send it after "app:" ("tasks/list", "quote/history" …).
[[nodiscard]] QString habitPageKey(HabitPage page);
/// The page's value name ("taskForm"): what routes carry in their "habitPage" property.
[[nodiscard]] QString habitPageName(HabitPage page);
/// The page of a value name, or none.
[[nodiscard]] std::optional<HabitPage> habitPageFromName(const QString &name);
/// The page of an event route ("app:<key>"), or none.
[[nodiscard]] std::optional<HabitPage> habitPageFromRoute(const QString &route);
/// The page a navigation route key opens (exact, case-sensitive), or none.
[[nodiscard]] std::optional<HabitPage> habitPageForNavigation(const QString &routeKey);
/// Registers the page of every navigation route key of the catalogue
/// (`KAreaRegistry::addRouteHabitPage`).
void addHabitRoutePages(KAreaRegistry &registry);

[[nodiscard]] QString habitActionKey(HabitAction action);
[[nodiscard]] QString habitActionKind(HabitAction action);

[[nodiscard]] QString habitFilterKey(HabitFilter filter);
[[nodiscard]] QString habitFilterValue(HabitFilter filter);
/// The tasks screen's chips, reduced to the catalogue: an unknown value gives the key's
/// "other" entry; an empty due filter gives `tasksAnyBucket`.
[[nodiscard]] HabitFilter habitScopeFilter(const QString &scope);
[[nodiscard]] HabitFilter habitBucketFilter(const QString &bucket);
[[nodiscard]] HabitFilter habitPeriodFilter(const QString &period);

/// "unavailable", "unasked", "on", "paused", "off", "later".
[[nodiscard]] QString workHabitsStatusName(WorkHabitsStatus status);
/// The server's status text; anything unknown, missing included, is `unavailable`.
[[nodiscard]] WorkHabitsStatus workHabitsStatusOf(const QString &text);
/// The choice as the server names it ("deleteAll" for the delete request).
[[nodiscard]] QString workHabitsChoiceName(WorkHabitsChoice choice);
