// Every screen a user opens on purpose is one menu away. The route keys and web pages the areas
// register are walked against the sample web menu as `make run` shows it in the More tab, the
// desktop sidebar and the rail (its own list, its tools and its sections with every area's
// fragment merged in, without the sections the rail hides) and the sample module hub (the
// mobile home, the More tab without a tree, the desktop's module list and its palette); every
// module key the areas register must be on the hub.
#include "test_support.h"

#include "core/json.h"
#include "core/workspace.h"
#include "nav/area_registry.h"
#include "nav/modules.h"
#include "nav/web_native_route.h"
#include "sample_server.h"
#include "screens/menus/model/web_menu.h"
#include "shell/services.h"

#include <QSet>

#include <QTest>
#include <QUrl>
#include <algorithm>

namespace menu_reach_test {

/// Registered entries that are deliberately no menu entry, each with why. A route key, module
/// key or web page path (as the areas register it) that opens a record, a step inside another
/// screen, a television or kiosk page, or an action that shows no screen of its own.
struct NotInAMenu {
    const char *entry;
    const char *why;
};

constexpr NotInAMenu kNotInAMenu[] = {
    // The shell's own pages: the tab bar, the top bar, the bottom bar and the profile button
    // open them.
    {"home", "the first tab"},
    {"tasks", "a fixed page of the shell"},
    {"reports", "a fixed page of the shell"},
    {"report_new", "the shell's new-report action (Ctrl+N)"},
    {"clock", "the home's and the top bar's clock button"},
    {"profile", "the user panel"},
    {"/modules/profile", "the user panel"},
    {"/modules/tasks", "the tasks tab"},
    {"/modules/notifications", "the notifications bell"},
    {"notification", "one notification, from the bell's list"},
    {"web", "the in-program page every other web item opens"},
    {"chat", "the chat entries, which the menus take out and the shell opens itself"},
    {"messenger", "the same chat under its web name"},
    {"wiki_topic", "a help topic, from the screens' help buttons"},
    // One record, opened from its list, a search hit, a notification or a scanned code.
    {"attendance_profile", "a person's attendance, from the attendance lists"},
    {"attendance_request", "a new request, from the attendance screen"},
    {"attendance_request_detail", "one request, from the request lists"},
    {"client", "one client, from the clients list"},
    {"supplier", "one supplier, from the suppliers list"},
    {"event", "one company event, from the events list"},
    {"invoice", "one invoice, from the invoices list"},
    {"lead", "one lead, from the leads pane"},
    {"project_file", "one file of the project library"},
    {"receivable_form", "the new-entry form of the receivables ledger"},
    {"report", "one report, from the reports tab"},
    {"report_center", "the reports tab's centre"},
    {"request_history", "a person's requests, from the request hub"},
    {"request_hub", "the requests of the approvals screen"},
    {"schedule_poll", "one scheduling poll, from the calendar"},
    {"site_quote", "one quote request, from the sales screens"},
    {"stock_create", "the stock list's add button"},
    {"stock_edit", "one stock item's edit button"},
    {"stock_item", "one stock item, from the stock list or its QR code"},
    {"ticket", "one work order, from the lists and QR codes"},
    {"dadi_cut_labels", "the cut labels of a work order"},
    {"dadi_factory", "the factory board, from the floor hub"},
    {"dadi_print", "a print dialog of the floor"},
    {"dadi_purchase", "one purchase, from the floor hub"},
    {"dadi_station", "a station's page, from the floor hub"},
    {"dadi_stock", "the floor's stock, from the floor hub"},
    {"dadi_stock_qr", "a scanned stock code"},
    {"dadi_ticket", "one work order of the floor"},
    {"presentation", "one deck, from the presentations list"},
    {"dx_presentation", "the automation deck, from the presentations list"},
    // Web pages of one record or one step, which the lists and the mails link to.
    {"/modules/announcements/view", "one announcement"},
    {"/modules/cadastros/material_stock/view", "one stock item"},
    {"/modules/cadastros/ponto/history", "a person's attendance history"},
    {"/modules/cadastros/ponto/manage_absences", "the absence approvals"},
    {"/modules/cadastros/ponto/manage_corrections", "the correction approvals"},
    {"/modules/cadastros/ponto/manage_zangyo", "the overtime approvals"},
    {"/modules/cadastros/ponto/request_absence", "a new absence request"},
    {"/modules/cadastros/ponto/request_correction", "a new correction request"},
    {"/modules/cadastros/ponto/request_zangyo", "a new overtime request"},
    {"/modules/cadastros/ponto/requests", "the attendance requests"},
    {"/modules/cadastros/ponto/time_tracking", "a day's time records"},
    {"/modules/cadastros/ponto/view_absence_request", "one absence request"},
    {"/modules/cadastros/ponto/view_correction_request", "one correction request"},
    {"/modules/cadastros/ponto/view_profile", "a person's attendance"},
    {"/modules/cadastros/ponto/view_zangyo_request", "one overtime request"},
    {"/modules/calendar/schedule_poll", "one scheduling poll"},
    {"/modules/comercial_vendas/pre_registration_view", "one lead"},
    {"/modules/developer", "the reports tab's web page"},
    {"/modules/developer/view", "one report"},
    {"/modules/developer/downloads", "a report's files"},
    {"/modules/developer/my_reports", "the reports tab"},
    {"/modules/events/view", "one company event, from the events list"},
    {"/modules/reports/bug_report_view", "one fault report"},
    {"/modules/tickets/v2/view", "one work order"},
    {"/modules/projetos/work_order_quotations", "a work order's quotations"},
    {"/purchase_receipts", "the goods receipts of a purchase order"},
};

struct Reach {
    QSet<QString> hubModules;
    QSet<QString> routes;
    QSet<QString> modules;
    QSet<QString> classes;
    QSet<QString> paths;
};

kjson::Object answer(const KSampleServer &server, const char *path)
{
    const QByteArray bytes = server.dataFile({}, QString::fromLatin1(path));
    std::optional<kjson::Value> value = kjson::parse(bytes);
    return value && value->is_object() ? value->as_object() : kjson::Object();
}

/// The path part of a menu link as the web pages are registered: no "/system", ".php",
/// "/index" or trailing "/".
QString pagePath(const QString &link)
{
    QString path = QUrl(link).path();
    if (path.startsWith(u"/system/"))
        path = path.mid(7);
    if (path.endsWith(u".php"))
        path.chop(4);
    if (path.endsWith(u"/index"))
        path.chop(6);
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

void reachItem(const KAreaRegistry &areas, const kjson::Object &given, Reach &reach)
{
    const kjson::Object item = KWebMenu::nativeUpgrade(given);
    const QString url = kjson::str(item, "url");
    if (!url.isEmpty())
        reach.paths << pagePath(url);
    QString route = kjson::str(item, "route");
    if (route.isEmpty() || route == u"web") {
        if (const std::optional<KWebTarget> target = areas.webTarget(url))
            reach.classes << target->className;
        return;
    }
    route = route.section(u':', 0, 0);
    reach.routes << route;
    if (route == u"module") {
        const kjson::Object *args = kjson::obj(kjson::at(item, "args"));
        if (args)
            reach.modules << kjson::str(*args, "key");
    }
}

void reachItems(const KAreaRegistry &areas, const kjson::Value *list, Reach &reach)
{
    for (const kjson::Object &item : kjson::objects(list))
        reachItem(areas, item, reach);
}

/// What the sample web menu reaches where every form of the desktop's column and the More tab
/// show it: its own list, its tools and its sections, without those the side rail hides;
/// closed over the classes the reached keys open.
Reach sampleReach(const KAreaRegistry &areas)
{
    const KSampleServer server(kSampleDataDir());
    const kjson::Object rail = answer(server, "/api/mobile/brisel/v1/rail_menu.php");
    QSet<QString> hidden;
    if (const kjson::Object *hiding = kjson::obj(kjson::at(rail, "hidden"))) {
        for (const QString &id : kjson::strings(kjson::at(*hiding, "sections")))
            hidden << id;
    }
    Reach reach;
    const kjson::Object web = answer(server, "/api/mobile/brisel/v1/web_menu.php");
    reachItems(areas, kjson::at(web, "me"), reach);
    reachItems(areas, kjson::at(web, "tools"), reach);
    for (const kjson::Object &section : kjson::objects(kjson::at(web, "sections"))) {
        if (hidden.contains(kjson::str(section, "id")))
            continue;
        for (const kjson::Object &group : kjson::objects(kjson::at(section, "groups")))
            reachItems(areas, kjson::at(group, "items"), reach);
    }
    // The module hub: the mobile home and More tab list it, the desktop's module list and its
    // palette too.
    const kjson::Object hub = answer(server, "/api/mobile/brisel/v1/modules.php");
    for (const kjson::Object &row : kjson::objects(kjson::at(hub, "modules"))) {
        reach.hubModules << kjson::str(row, "key");
        const QString route = kjson::str(row, "route");
        if (!route.isEmpty())
            reach.routes << route;
    }
    reach.modules += reach.hubModules;
    for (const KRouteRow &row : areas.rows()) {
        if (reach.routes.contains(row.key))
            reach.classes << row.className;
    }
    for (const KRouteRow &row : KModules::rows()) {
        if (reach.modules.contains(row.key))
            reach.classes << row.className;
    }
    return reach;
}

} // namespace menu_reach_test

class TestMenuReach : public QObject {
    Q_OBJECT
private slots:
    void everyRegisteredEntryIsInASampleMenu()
    {
        using namespace menu_reach_test;
        KTestRoot root;
        kjson::Object ws;
        ws["key"] = "core";
        ws["host"] = "core.brisel.test";
        KWorkspaceStore::instance().applyEphemeral(*KWorkspace::fromJson(ws));
        const KAreaRegistry &areas = root.services().areas();
        const Reach reach = sampleReach(areas);
        QSet<QString> exempt;
        for (const NotInAMenu &entry : kNotInAMenu)
            exempt << QString::fromLatin1(entry.entry);

        QHash<QString, QString> rowClass;
        for (const KRouteRow &row : areas.rows())
            rowClass.insert(row.key, row.className);
        QStringList missing;
        for (const QString &key : areas.routeKeys()) {
            const QString className = rowClass.value(key);
            if (!className.isEmpty() && !areas.factory(className))
                continue; // a screen not built yet
            // A route of a module's key opens that module's screen.
            if (reach.routes.contains(key) || reach.modules.contains(key) ||
                reach.classes.contains(className) || exempt.contains(key))
                continue;
            missing << QStringLiteral("route ") + key;
        }
        for (const KModuleRow &row : areas.moduleRows()) {
            if (reach.hubModules.contains(row.key) ||
                exempt.contains(QStringLiteral("module ") + row.key))
                continue;
            missing << QStringLiteral("module ") + row.key;
        }
        for (const QString &path : areas.webRoutePaths()) {
            if (reach.paths.contains(path) || exempt.contains(path))
                continue;
            const KWebRouteRow *row = areas.webRoute(path);
            const QUrl url(path);
            const std::optional<WebNativeRoute> opened = (*row)(url, KWebQuery(url), 0);
            const QString key = opened ? opened->route.section(u':', 0, 0) : QString();
            if (opened && (reach.routes.contains(key) || reach.modules.contains(key) ||
                           reach.classes.contains(rowClass.value(key))))
                continue;
            missing << QStringLiteral("page ") + path;
        }
        // The list names registered entries only: a gone entry leaves it.
        const QStringList routes = areas.routeKeys();
        const QStringList pages = areas.webRoutePaths();
        for (const QString &entry : exempt) {
            if (!routes.contains(entry) && !pages.contains(entry))
                missing << QStringLiteral("listed but not registered: ") + entry;
        }
        missing.sort();
        // The whole list goes to the log: a failure message is cut short.
        for (const QString &entry : missing)
            qWarning().noquote() << "not in a menu:" << entry;
        QVERIFY2(missing.isEmpty(), qPrintable(QString::number(missing.size()) +
                                               QStringLiteral(" entries are in no menu")));
    }

    /// Every screen class a route or a module row opens is reached by a path a user takes: a
    /// menu item, a hub module, or a key listed above as opened from another screen (a hub,
    /// a list, a record). A QA entry is no path.
    void everyRoutedScreenClassHasAPath()
    {
        using namespace menu_reach_test;
        KTestRoot root;
        kjson::Object ws;
        ws["key"] = "core";
        ws["host"] = "core.brisel.test";
        KWorkspaceStore::instance().applyEphemeral(*KWorkspace::fromJson(ws));
        const KAreaRegistry &areas = root.services().areas();
        const Reach reach = sampleReach(areas);
        QSet<QString> exempt;
        for (const NotInAMenu &entry : kNotInAMenu)
            exempt << QString::fromLatin1(entry.entry);
        // The keys by which each class opens.
        QHash<QString, QStringList> keysOf;
        for (const KRouteRow &row : areas.rows())
            keysOf[row.className] << row.key;
        for (const KModuleRow &row : areas.moduleRows())
            keysOf[row.className] << QStringLiteral("module ") + row.key;
        QStringList missing;
        for (auto it = keysOf.cbegin(); it != keysOf.cend(); ++it) {
            if (!areas.factory(it.key()) || reach.classes.contains(it.key()))
                continue;
            const bool hosted = std::any_of(it->cbegin(), it->cend(), [&](const QString &key) {
                return exempt.contains(key) || reach.routes.contains(key) ||
                       reach.hubModules.contains(QString(key).remove(QStringLiteral("module ")));
            });
            if (!hosted)
                missing << it.key() + QStringLiteral(" (") + it->join(u',') + u')';
        }
        missing.sort();
        for (const QString &entry : missing)
            qWarning().noquote() << "no path to:" << entry;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
    }
};

QTEST_MAIN(TestMenuReach)
#include "tst_menu_reach.moc"
