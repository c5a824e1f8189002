/*
 * Holds the fixed tables that translate the work-habit enums to and from the texts used in events,
 * route properties and navigation. The page, action and filter tables are indexed by enum value,
 * so their row order must match the declarations in the header. Lookups from text scan a table and
 * return none when nothing matches, while the filter and status readers reduce unknown text to a
 * fallback value. The tables are constant, so the functions share no changing state and can be
 * called in any order.
 */
#include "desktop/work_habits_catalog.h"

#include "nav/area_registry.h"

#include <array>

namespace {

// `name` is the enumerator's spelling, carried by routes; `key` is what events send. They often
// differ: `taskForm` has the key "tasks/form". A new page needs an enumerator, a higher
// `kHabitPageCount` and a row at the same position. Too many rows do not compile, but a missing
// one leaves null pointers in the last entry.
struct PageRow {
    const char *name;
    const char *key;
};

// In the order of `HabitPage`.
constexpr std::array<PageRow, kHabitPageCount> kPages{{
    {"home", "home"},
    {"tasks", "tasks/list"},
    {"taskForm", "tasks/form"},
    {"taskDetail", "tasks/detail"},
    {"calendar", "calendar"},
    {"reports", "reports/list"},
    {"reportForm", "reports/form"},
    {"reportCenter", "reports/center"},
    {"more", "more"},
    {"profile", "profile"},
    {"attendance", "attendance"},
    {"approvals", "approvals"},
    {"notifications", "notifications"},
    {"search", "search"},
    {"announcements", "announcements"},
    {"drive", "drive"},
    {"receipts", "receipts"},
    {"monthlyReport", "finance/monthly_report"},
    {"materials", "materials"},
    {"purchases", "purchases"},
    {"tickets", "tickets"},
    {"partners", "partners"},
    {"projects", "projects"},
    {"quotes", "quote/list"},
    {"quoteHistory", "quote/history"},
    {"operations", "operations"},
    {"workload", "operations/worklist"},
    {"meetings", "meetings"},
    {"events", "events"},
    {"invoices", "invoices"},
    {"payments", "payments"},
    {"inventory", "inventory"},
    {"directory", "directory"},
    {"requests", "requests"},
    {"delivery", "delivery"},
    {"wiki", "wiki"},
    {"mail", "mail"},
    {"organization", "organization"},
}};

// Searched by key, so row order is free but a key should appear once: the first match wins.
// Several keys may open one page, as "stock" and "stocktake" both give `inventory`. A page may
// also have no row, as with `taskForm` and `more`.
struct NavRow {
    const char *key;
    HabitPage page;
};

// Navigation route keys that open a catalogued page; every other key opens none.
constexpr NavRow kNavigation[] = {
    {"home", HabitPage::home},
    {"tasks", HabitPage::tasks},
    {"task", HabitPage::taskDetail},
    {"reports", HabitPage::reports},
    {"report_new", HabitPage::reportForm},
    {"report_center", HabitPage::reportCenter},
    {"calendar", HabitPage::calendar},
    {"profile", HabitPage::profile},
    {"attendance", HabitPage::attendance},
    {"attendance_hub", HabitPage::attendance},
    {"attendance_profile", HabitPage::attendance},
    {"time_report", HabitPage::attendance},
    {"approvals", HabitPage::approvals},
    {"notification", HabitPage::notifications},
    {"notifications_center", HabitPage::notifications},
    {"search", HabitPage::search},
    {"announcements", HabitPage::announcements},
    {"drive", HabitPage::drive},
    {"receipt_detail", HabitPage::receipts},
    {"receipts", HabitPage::receipts},
    {"financial_receipts", HabitPage::receipts},
    {"monthly_report", HabitPage::monthlyReport},
    {"monthly_report_list", HabitPage::monthlyReport},
    {"stock_item", HabitPage::materials},
    {"stock_receiving", HabitPage::materials},
    {"my_purchases", HabitPage::purchases},
    {"purchases", HabitPage::purchases},
    {"ticket", HabitPage::tickets},
    {"tickets", HabitPage::tickets},
    {"supplier", HabitPage::partners},
    {"client", HabitPage::partners},
    {"pm_projects", HabitPage::projects},
    {"project_library", HabitPage::projects},
    {"projects", HabitPage::projects},
    {"quotes", HabitPage::quotes},
    {"quotations", HabitPage::quotes},
    {"quotation_history", HabitPage::quoteHistory},
    {"operations", HabitPage::operations},
    {"gyoumu_worklist", HabitPage::workload},
    {"meetings", HabitPage::meetings},
    {"event", HabitPage::events},
    {"events", HabitPage::events},
    {"invoice", HabitPage::invoices},
    {"invoices", HabitPage::invoices},
    {"mfg_docs", HabitPage::invoices},
    {"payments", HabitPage::payments},
    {"mfg_payments", HabitPage::payments},
    {"stock", HabitPage::inventory},
    {"stock_panel", HabitPage::inventory},
    {"stock_create", HabitPage::inventory},
    {"stock_edit", HabitPage::inventory},
    {"stocktake", HabitPage::inventory},
    {"registrations", HabitPage::directory},
    {"directory", HabitPage::directory},
    {"request_hub", HabitPage::requests},
    {"request_history", HabitPage::requests},
    {"attendance_request", HabitPage::requests},
    {"attendance_request_detail", HabitPage::requests},
    {"delivery_history", HabitPage::delivery},
    {"shipping", HabitPage::delivery},
    {"wiki_topic", HabitPage::wiki},
    {"native_mail", HabitPage::mail},
    {"departments", HabitPage::organization},
    {"system_users", HabitPage::organization},
};

// Both search actions have the same key and kind, so a key does not lead back to a single
// `HabitAction`.
struct ActionRow {
    const char *key;
    const char *kind;
};

// In the order of `HabitAction`.
constexpr std::array<ActionRow, kHabitActionCount> kActions{{
    {"tab:home", "action"},
    {"tab:tasks", "action"},
    {"tab:reports", "action"},
    {"tab:more", "action"},
    {"icon:profile", "action"},
    {"icon:search", "action"},
    {"icon:notifications", "action"},
    {"btn:attendance", "action"},
    {"btn:approvals", "action"},
    {"btn:new_task", "action"},
    {"submit:task_form", "submit"},
    {"submit:report_form", "submit"},
    {"search:q", "search"},
    {"search:q", "search"},
}};

// One key covers a run of rows: "scope" the first five, "bucket" the next four, "period" the last
// five. An entry inserted in one run shifts the rows after it, so the enum has to change at the
// same place.
struct FilterRow {
    const char *key;
    const char *value;
};

// In the order of `HabitFilter`.
constexpr std::array<FilterRow, kHabitFilterCount> kFilters{{
    {"scope", "all"},
    {"scope", "mine"},
    {"scope", "personal"},
    {"scope", "official"},
    {"scope", ""},
    {"bucket", "overdue"},
    {"bucket", "today"},
    {"bucket", "all"},
    {"bucket", ""},
    {"period", "all"},
    {"period", "today"},
    {"period", "week"},
    {"period", "month"},
    {"period", ""},
}};

} // namespace

// The enum value is the row index: `reportForm` is 6 and gives "reports/form". `at` throws
// `std::out_of_range` for a value cast from outside the enum instead of reading past the table.
QString habitPageKey(HabitPage page)
{
    return QString::fromLatin1(kPages.at(static_cast<std::size_t>(page)).key);
}

// The counterpart of `habitPageFromName`: both use the same column, so a name written to a route
// property reads back as the same page.
QString habitPageName(HabitPage page)
{
    return QString::fromLatin1(kPages.at(static_cast<std::size_t>(page)).name);
}

// Turns the row index back into the enum, which is right only while table and enum have the same
// order. The comparison is exact: "taskForm" is found, "TaskForm" is not.
std::optional<HabitPage> habitPageFromName(const QString &name)
{
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        if (name == QLatin1String(kPages[i].name))
            return static_cast<HabitPage>(i);
    }
    return std::nullopt;
}

std::optional<HabitPage> habitPageFromRoute(const QString &route)
{
    if (!route.startsWith(QLatin1String("app:")))
        return std::nullopt;
    // Skips the four characters of "app:". The view copies nothing and stays valid because `route`
    // outlives it.
    const QStringView key = QStringView(route).mid(4);
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        // The whole key must match: "app:tasks/list" gives `tasks`, but "app:tasks" gives none,
        // because "tasks" is that page's name and not its key.
        if (key == QLatin1String(kPages[i].key))
            return static_cast<HabitPage>(i);
    }
    return std::nullopt;
}

// Takes the bare route key, without the "app:" prefix of event routes. The two vocabularies
// differ: "task" opens `taskDetail`, whose event key is "tasks/detail".
std::optional<HabitPage> habitPageForNavigation(const QString &routeKey)
{
    for (const NavRow &row : kNavigation) {
        if (routeKey == QLatin1String(row.key))
            return row.page;
    }
    return std::nullopt;
}

void addHabitRoutePages(KAreaRegistry &registry)
{
    // Passes the page's name, not its event key, because `habitPageFromName` is what reads the
    // "habitPage" property later. Using the same rows as `habitPageForNavigation` keeps both
    // answers alike.
    for (const NavRow &row : kNavigation)
        registry.addRouteHabitPage(QString::fromLatin1(row.key), habitPageName(row.page));
}

// For instance `saveTask` is entry 10 and gives "submit:task_form"; an action out of range throws,
// as for pages.
QString habitActionKey(HabitAction action)
{
    return QString::fromLatin1(kActions.at(static_cast<std::size_t>(action)).key);
}

QString habitActionKind(HabitAction action)
{
    // Read from the same row as the key, so the two texts of an event belong together: `saveTask`
    // gives "submit" here.
    return QString::fromLatin1(kActions.at(static_cast<std::size_t>(action)).kind);
}

// Needs `habitFilterValue` beside it to identify a choice, since `tasksToday` and `tasksOverdue`
// both give "bucket".
QString habitFilterKey(HabitFilter filter)
{
    return QString::fromLatin1(kFilters.at(static_cast<std::size_t>(filter)).key);
}

QString habitFilterValue(HabitFilter filter)
{
    // The value comes from the table and not from the screen, so text typed or received elsewhere
    // cannot get into an event this way.
    return QString::fromLatin1(kFilters.at(static_cast<std::size_t>(filter)).value);
}

HabitFilter habitScopeFilter(const QString &scope)
{
    if (scope == u"all")
        return HabitFilter::tasksAll;
    // Two spellings count as one choice; both are sent with the value "mine".
    if (scope == u"mine" || scope == u"my")
        return HabitFilter::tasksMine;
    if (scope == u"personal")
        return HabitFilter::tasksPersonal;
    if (scope == u"official")
        return HabitFilter::tasksOfficial;
    // An empty scope ends here too, together with unknown ones.
    return HabitFilter::tasksOtherScope;
}

HabitFilter habitBucketFilter(const QString &bucket)
{
    // Empty means that no due filter is set, which is a known choice: it becomes `tasksAnyBucket`,
    // sent as "all". It has to be told apart from unknown text, which falls through to the last
    // line.
    if (bucket.isEmpty())
        return HabitFilter::tasksAnyBucket;
    if (bucket == u"overdue")
        return HabitFilter::tasksOverdue;
    if (bucket == u"today")
        return HabitFilter::tasksToday;
    return HabitFilter::tasksOtherBucket;
}

HabitFilter habitPeriodFilter(const QString &period)
{
    if (period == u"all")
        return HabitFilter::tasksPeriodAll;
    if (period == u"today")
        return HabitFilter::tasksPeriodToday;
    if (period == u"week")
        return HabitFilter::tasksPeriodWeek;
    if (period == u"month")
        return HabitFilter::tasksPeriodMonth;
    // Unlike the due filter, an empty period has no case of its own and counts as other.
    return HabitFilter::tasksPeriodOther;
}

QString workHabitsStatusName(WorkHabitsStatus status)
{
    // There is no default case, so a compiler that checks enum switches can point out a status
    // added without a name.
    switch (status) {
    case WorkHabitsStatus::unavailable:
        return QStringLiteral("unavailable");
    case WorkHabitsStatus::unasked:
        return QStringLiteral("unasked");
    case WorkHabitsStatus::on:
        return QStringLiteral("on");
    case WorkHabitsStatus::paused:
        return QStringLiteral("paused");
    case WorkHabitsStatus::off:
        return QStringLiteral("off");
    case WorkHabitsStatus::later:
        return QStringLiteral("later");
    }
    // Reached just for a value outside the enum; it reads as the status without consent.
    return QStringLiteral("unavailable");
}

WorkHabitsStatus workHabitsStatusOf(const QString &text)
{
    // Compares with the texts of `workHabitsStatusName`, so each spelling is kept in one place.
    // `unavailable` is left out because the fallback below returns it anyway. A new status must be
    // added to this list as well, or its text would be read as `unavailable`. Matching is
    // case-sensitive: "On" does not count as consent.
    for (const WorkHabitsStatus status :
         {WorkHabitsStatus::unasked, WorkHabitsStatus::on, WorkHabitsStatus::paused,
          WorkHabitsStatus::off, WorkHabitsStatus::later}) {
        if (text == workHabitsStatusName(status))
            return status;
    }
    return WorkHabitsStatus::unavailable;
}

QString workHabitsChoiceName(WorkHabitsChoice choice)
{
    switch (choice) {
    case WorkHabitsChoice::on:
        return QStringLiteral("on");
    case WorkHabitsChoice::later:
        return QStringLiteral("later");
    case WorkHabitsChoice::paused:
        return QStringLiteral("paused");
    case WorkHabitsChoice::resume:
        return QStringLiteral("resume");
    case WorkHabitsChoice::off:
        return QStringLiteral("off");
    case WorkHabitsChoice::deleteAll:
        // `sendChoice` does not send this text: it handles deletion before asking for a name and
        // uses the action "delete_all".
        return QStringLiteral("deleteAll");
    }
    // A null string for a value outside the enum, as there is no neutral choice to fall back on.
    return QString();
}
