#include "shell/area.h"

#include "core/session.h"
#include "desktop/work_habits.h"
#include "foundation/wiki.h"
#include "kits/whats_new/controller.h"
#include "kits/whats_new/history_screen.h"
#include "l10n/s.h"
#include "nav/area_registry.h"
#include "shell/account_page.h"
#include "shell/desk_shell.h"
#include "shell/shell_pages.h"

namespace {

/// A route that only switches the shell to one of its tabs.
KAreaRegistry::ScreenRoute tabRoute(int tab)
{
    return [tab](const KRouteRequest &) {
        KNav::instance().goToTab(tab);
        return KRouteScreen::done();
    };
}

} // namespace

void area::shell::registerArea(KAreaRegistry &registry)
{
    // Tab pages (tasks, more) stand in until their areas register the real screens (then these go).
    struct TabPage {
        const char *className;
        int tab;
    };
    static constexpr TabPage kTabPages[] = {
        {"TasksScreen", 2}};
    for (const TabPage &entry : kTabPages) {
        const QString className = QString::fromLatin1(entry.className);
        const int tab = entry.tab;
        registry.addScreen(className, [className, tab](const kjson::Object &,
                                                       const KScreenActions &) -> QWidget * {
            return new KTabPlaceholder(className, tab);
        });
    }
    registry.addScreen("KDesktopShell", [](const kjson::Object &, const KScreenActions &) -> QWidget * {
        return new KDesktopShell;
    });
    registry.addScreen("ProfileScreen", [](const kjson::Object &, const KScreenActions &) -> QWidget * {
        return new KAccountPage;
    });
    registry.addScreen("WorkHabitsSettingsPage",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new WorkHabitsSettingsPage(
                               &BriselWorkHabits::instance().consent(), KSession::instance().lang());
                       });
    registry.addScreen("VelmarWhatsNewScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new VelmarWhatsNewScreen(&VelmarWhatsNew::instance());
                       });
    registry.addScreen("wikiTopicDestination",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           const WikiPageBuilder builder =
                               wikiTopicDestination(kjson::integer(kjson::at(values, "id")));
                           return builder ? builder() : nullptr;
                       });

    registry.addScreenRoute("home", tabRoute(KNav::HomeTab));
    registry.addScreenRoute("attendance", tabRoute(KNav::AttendanceTab));
    registry.addScreenRoute("clock", tabRoute(KNav::AttendanceTab));
    registry.addScreenRoute("tasks", tabRoute(KNav::TasksTab));
    registry.addScreenRoute("reports", tabRoute(KNav::ReportsTab));
    registry.addScreenRoute("profile", [](const KRouteRequest &request) {
        QWidget *profile = KScreenRegistry::make("ProfileScreen",
                                                 kRouteValues("page=c:profile", request.input()));
        return KRouteScreen::push(new KTitledPage(S::t(QStringLiteral("profile_title")), profile));
    });
    registry.addScreenRoute("wiki_topic", [](const KRouteRequest &request) {
        if (request.params.id < 1)
            return KRouteScreen::done();
        return KRouteScreen::push(
            KScreenRegistry::make("wikiTopicDestination", kRouteValues("id=id", request.input())));
    });
    registry.addWebRoute("/modules/tasks", kWebFixedRow("tasks"));
    registry.addWebRoute("/modules/profile", kWebFixedRow("profile"));
}
