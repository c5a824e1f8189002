#include "shell/area.h"

#include "core/detach.h"
#include "core/session.h"
#include "desktop/doorbell.h"
#include "desktop/work_habits.h"
#include "desktop/work_habits_catalog.h"
#include "foundation/wiki.h"
#include "kits/report/report.h"
#include "kits/whats_new/whats_new.h"
#include "l10n/s.h"
#include "nav/area_registry.h"
#include "shell/desk_shell.h"
#include "ui/scan/hid_scan_check_page.h"
#include "ui/scan/hid_scan_dialog.h"
#include "ui/scan/hid_scanner.h"

#include <QPointer>

#include <QCoro/QCoroTimer>

#include <chrono>

namespace {

/// A route that only switches the shell to one of its tabs.
KAreaRegistry::ScreenRoute tabRoute(int tab)
{
    return [tab](const KRouteRequest &) {
        KNav::instance().goToTab(tab);
        return KRouteScreen::done();
    };
}

/// The reader's check page, and its test dialog once the page has slid in, showing one read.
/// The dialog catches its own failures.
QCoro::Task<void> openScanCheckPage(bool withDialog)
{
    auto *page = new HidScanCheckPage;
    const QPointer<HidScanCheckPage> guard(page);
    QCoro::Task<QVariant> pushed = KNav::instance().push(page);
    if (!withDialog)
        co_return;
    co_await QCoro::sleepFor(std::chrono::milliseconds(800));
    if (!guard)
        co_return;
    QCoro::Task<void> dialog = showHidScanDialog(guard.data());
    // A read as a US-set reader types a link on a JIS keyboard, so the picture shows its rows.
    co_await QCoro::sleepFor(std::chrono::milliseconds(300));
    if (HidScanner::instance().hasProbe())
        HidScanner::instance().handleBurst(QStringLiteral("[Q1https+//core.brisel.test/a?b^1"),
                                           QStringLiteral("enter"), 34, 8.0);
    co_await std::move(dialog);
}

void addShellQaEntries(KAreaRegistry &registry)
{
    // hid_scan[:dialog]: the 2D reader's check page, with its test dialog open.
    registry.addQaEntry("hid_scan", [](const QStringList &p) -> std::optional<KQaOpen> {
        const bool withDialog = p.size() >= 2 && p[1] == QLatin1String("dialog");
        return KQaOpen::run([withDialog] { openScanCheckPage(withDialog); });
    });
    // The doorbell is off in screenshot runs; this asks the server once and shows its card.
    registry.addQaEntry("doorbell", [](const QStringList &) -> std::optional<KQaOpen> {
        return KQaOpen::run([] {
            kDetach(KDoorbell::instance().check(), QStringLiteral("checking the doorbell"));
        });
    });
}

} // namespace

void area::shell::registerArea(KAreaRegistry &registry)
{
    // The kits the shell hosts keep their state in services that go with the root.
    registry.provide<VelmarErrorLog>();
    registry.provide<WhatsNewImageCache>();
    registry.provide<VelmarWiki>(wiki());
    // The work-habits page of the route keys the catalogue knows.
    addHabitRoutePages(registry);
    // The program's release notes speak the session's language unless it follows the device.
    registry.provide<VelmarWhatsNew>(QStringLiteral("brisel"), []() -> std::optional<QString> {
        const KSession &session = KSession::instance();
        if (session.followsDevice())
            return std::nullopt;
        return session.lang();
    });
    registry.addPlacedScreen(
        "KDesktopShell",
        [](const kjson::Object &, const KScreenActions &, QWidget *parent) -> QWidget * {
            return new KDesktopShell(parent);
        });
    registry.addScreen(
        "WorkHabitsSettingsPage", [](const kjson::Object &, const KScreenActions &) -> QWidget * {
            return new WorkHabitsSettingsPage(&BriselWorkHabits::instance().consent(),
                                              KSession::instance().lang());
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
    registry.addScreenRoute("wiki_topic", [](const KRouteRequest &request) {
        if (request.params.id < 1)
            return KRouteScreen::done();
        return KRouteScreen::push(
            KScreenRegistry::make("wikiTopicDestination", kRouteValues("id=id", request.input())));
    });
    registry.addWebRoute("/modules/tasks", kWebFixedRow("tasks"));
    registry.addWebRoute("/modules/profile", kWebFixedRow("profile"));
    addShellQaEntries(registry);
}
