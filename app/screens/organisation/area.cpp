/*
 * Fills the registry it is given with the organisation area's endpoints, screens, routes, modules
 * and QA entries. A screen is added under a class-name string with a factory that builds the
 * widget, reading any arguments from a JSON object. Route rows, module rows and the route lambdas
 * name the screen by that same string, so a renamed screen has to change in all of those places.
 * Where one route stands for a list and for a single record, a lambda chooses by the id. Two QA
 * variants push their screen themselves and open a sheet or card over it once its first page has
 * shown.
 */
#include "screens/organisation/area.h"

#include "core/detach.h"
#include "nav/area_registry.h"
#include "nav/nav.h"
#include "nav/route_values.h"
#include "nav/screen_registry.h"
#include "screens/organisation/cleaning_screen.h"
#include "screens/organisation/departments_screen.h"
#include "screens/organisation/director_finance_screen.h"
#include "screens/organisation/director_people_screen.h"
#include "screens/organisation/directory_screen.h"
#include "screens/organisation/fleet_enroll_screen.h"
#include "screens/organisation/masters_screen.h"
#include "screens/organisation/model/endpoints.h"
#include "screens/organisation/rudazo_screen.h"
#include "screens/organisation/service_provision_screen.h"
#include "screens/organisation/staff_screen.h"
#include "screens/organisation/system_users_screen.h"

#include <QPointer>

namespace organisation_area {

/// The cleaning rota with the confirmation sheet of its first task open over it.
void openCleaningSheet()
{
    auto *screen = new CleaningScreen;
    QPointer<CleaningScreen> guard(screen);
    // The handler must drop its own connection, which exists only once connect() has returned.
    // Both sides therefore share this holder: the lambda captures it empty and the assignment
    // fills it.
    auto opened = std::make_shared<QMetaObject::Connection>();
    *opened = QObject::connect(screen, &CleaningScreen::pageShown, screen, [guard, opened] {
        // One shot only. A confirmed sheet makes the rota reload, and the pageShown after that
        // reload would otherwise open the sheet again.
        QObject::disconnect(*opened);
        // first() needs a non-empty list, so a day without tasks leaves the plain rota on screen.
        if (!guard || guard->tasks().isEmpty())
            return;
        // tasks() returns a temporary list, but submit() takes its task by value, so the coroutine
        // keeps its own copy across its waits.
        kDetach(guard->submit(guard->tasks().first()),
                QStringLiteral("opening the cleaning sheet"));
    });
    // Pushed after the connect, so the first pageShown already has its listener. The task is not
    // awaited because nothing here uses the value the screen closes with.
    QCoro::Task<QVariant> pushed = KNav::instance().push(screen);
}

/// The staff list with its first person's card open over it.
void openStaffCard()
{
    auto *screen = new StaffScreen;
    QPointer<StaffScreen> guard(screen);
    auto opened = std::make_shared<QMetaObject::Connection>();
    *opened = QObject::connect(screen, &StaffScreen::pageShown, screen, [guard, opened] {
        // Dropped on the first page for the same reason as in openCleaningSheet(): later loads
        // must not open the card again.
        QObject::disconnect(*opened);
        if (guard)
            guard->openPerson(0);
    });
    QCoro::Task<QVariant> pushed = KNav::instance().push(screen);
}

} // namespace organisation_area

// In the QA entries, `p` holds the parts of the entry's text with its name in p[0]: `rudazo:7`
// arrives as "rudazo" and "7". The parts after the name are optional, so p.size() is tested before
// p[1] or p[2] is read.
void area::organisation::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kCleaningPage, endpoints::kDepartmentsPage,
                           endpoints::kDirectorFinancePage, endpoints::kDirectorPeoplePage,
                           endpoints::kDirectory, endpoints::kFleetEnrollPage, endpoints::kRudazo,
                           endpoints::kMastersPage, endpoints::kServiceProvisionPage,
                           endpoints::kStaffPage, endpoints::kSystemUsersPage});
    registry.addScreen("FleetEnrollScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new FleetEnrollScreen(kjson::integer(values, "id"));
                       });
    // The route's id is the request to focus (a notification's, the web menu's link).
    registry.addRouteRow("fleet_enroll", "FleetEnrollScreen", "id=id");
    // fleet_enroll[:<id>]
    registry.addQaEntry("fleet_enroll", [](const QStringList &p) -> std::optional<KQaOpen> {
        // `fleet_enroll:42` routes with id 42, the bare name with id 0.
        return KQaOpen::route(p[0], p.size() >= 2 ? KQaOpen::number(p[1]) : 0);
    });

    registry.addScreen("CleaningScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new CleaningScreen;
                       });
    registry.addRouteRow("cleaning", "CleaningScreen");
    registry.addModuleRow("cleaning", "CleaningScreen");
    // cleaning[:sheet]: the rota, or the rota with its first task's confirmation sheet open.
    registry.addQaEntry("cleaning", [](const QStringList &p) -> std::optional<KQaOpen> {
        // A second part other than `sheet` is ignored and opens the plain rota.
        if (p.size() >= 2 && p[1] == u"sheet")
            return KQaOpen::run([] { organisation_area::openCleaningSheet(); });
        return KQaOpen::route(p[0]);
    });

    registry.addScreen("MastersScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new MastersScreen;
                       });
    registry.addRouteRow("masters", "MastersScreen");
    registry.addQaEntry("masters", [](const QStringList &p) -> std::optional<KQaOpen> {
        return KQaOpen::route(p[0]);
    });

    registry.addScreen("DirectorFinanceScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new DirectorFinanceScreen;
                       });
    registry.addRouteRow("director_finance", "DirectorFinanceScreen");
    registry.addQaEntry("director_finance", [](const QStringList &p) -> std::optional<KQaOpen> {
        return KQaOpen::route(p[0]);
    });

    registry.addScreen("DirectorPeopleScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new DirectorPeopleScreen;
                       });
    registry.addRouteRow("director_people", "DirectorPeopleScreen");
    registry.addQaEntry("director_people", [](const QStringList &p) -> std::optional<KQaOpen> {
        return KQaOpen::route(p[0]);
    });

    registry.addScreen(
        "StaffScreen",
        [](const kjson::Object &, const KScreenActions &) -> QWidget * { return new StaffScreen; });
    registry.addScreen(
        "StaffDetailScreen", [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
            // The card is built from the person object passed in the values, not from an id, so
            // whoever opens it must already hold that person's data.
            return new StaffDetailScreen(StaffPerson::fromJson(kjson::object(values, "person")));
        });
    // The staff list has a module row but no route row, so its QA entry below goes through the
    // `module` route with the key "staff" instead of routing by its own name.
    registry.addModuleRow("staff", "StaffScreen");
    // staff[:card]: the list through its module, or the list with its first person's card open.
    registry.addQaEntry("staff", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() >= 2 && p[1] == u"card")
            return KQaOpen::run([] { organisation_area::openStaffCard(); });
        kjson::Object args;
        args["key"] = "staff";
        return KQaOpen::route(QStringLiteral("module"), 0, args);
    });

    registry.addScreen("DirectoryScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new DirectoryScreen(kjson::str(values, "type"));
                       });
    registry.addScreen("DirectoryDetailScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new DirectoryDetailScreen(kjson::str(values, "type"),
                                                            kjson::integer(values, "id"));
                       });
    // Both modules share one screen and differ only in the type handed to its factory.
    registry.addModuleRow("suppliers", "DirectoryScreen", "type=c:supplier");
    registry.addModuleRow("clients", "DirectoryScreen", "type=c:client");
    for (const char *module : {"suppliers", "clients"}) {
        registry.addQaEntry(QString::fromLatin1(module),
                            [](const QStringList &p) -> std::optional<KQaOpen> {
                                kjson::Object args;
                                // p[0] is the module's own name, so one lambda without captures
                                // serves both modules.
                                args["key"] = kjson::jstr(p[0]);
                                return KQaOpen::route(QStringLiteral("module"), 0, args);
                            });
    }
    // "client" and "supplier": the directory without a record id, else the record's card.
    for (const char *type : {"supplier", "client"}) {
        // A lambda rather than a route row, because the id decides which of two screens opens.
        registry.addScreenRoute(QString::fromLatin1(type), [](const KRouteRequest &q) {
            kjson::Object values;
            // The route's key is itself the directory type, "supplier" or "client", so it goes
            // into the values unchanged.
            values["type"] = kjson::jstr(q.key);
            // Ids below 1 mean that no record was asked for: `client` opens the list of clients,
            // `client:15` the card of client 15.
            if (q.params.id < 1)
                return KRouteScreen::push(KScreenRegistry::make("DirectoryScreen", values));
            values["id"] = q.params.id;
            return KRouteScreen::push(KScreenRegistry::make("DirectoryDetailScreen", values));
        });
        // client[:<id>], supplier[:<id>]
        registry.addQaEntry(
            QString::fromLatin1(type), [](const QStringList &p) -> std::optional<KQaOpen> {
                // Without a number the id is 0, which the route above answers with the directory.
                return KQaOpen::route(p[0], p.size() >= 2 ? KQaOpen::number(p[1]) : 0);
            });
    }

    registry.addScreen("SystemUsersScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new SystemUsersScreen;
                       });
    registry.addRouteRow("system_users", "SystemUsersScreen");
    registry.addQaEntry("system_users", [](const QStringList &p) -> std::optional<KQaOpen> {
        return KQaOpen::route(p[0]);
    });

    registry.addScreen("DepartmentsScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new DepartmentsScreen;
                       });
    registry.addRouteRow("departments", "DepartmentsScreen");
    registry.addQaEntry("departments", [](const QStringList &p) -> std::optional<KQaOpen> {
        return KQaOpen::route(p[0]);
    });

    registry.addScreen("ServiceProvisionScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           // The screen takes the route's arguments as one object, so a further
                           // argument needs no change in this factory or in the route row.
                           return new ServiceProvisionScreen(kjson::object(values, "args"));
                       });
    registry.addRouteRow("service_provision", "ServiceProvisionScreen", "args=args");
    // service_provision[:<status>[:<page>]]
    registry.addQaEntry("service_provision", [](const QStringList &p) -> std::optional<KQaOpen> {
        // Arguments go by position and stay strings: `service_provision:open:2` gives status
        // "open" and page "2". A page can therefore only follow a status, and the bare name sends
        // an empty object.
        kjson::Object args;
        if (p.size() >= 2)
            args["status"] = kjson::jstr(p[1]);
        if (p.size() >= 3)
            args["page"] = kjson::jstr(p[2]);
        return KQaOpen::route(p[0], 0, args);
    });

    registry.addScreen("RudazoScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new RudazoScreen;
                       });
    registry.addScreen("RudazoDetailScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new RudazoDetailScreen(kjson::integer(values, "id"));
                       });
    registry.addModuleRow("rudazo", "RudazoScreen");
    // "rudazo" without a box (an id below 1) is the list; with one, that box.
    registry.addScreenRoute("rudazo", [](const KRouteRequest &q) {
        if (q.params.id < 1)
            return KRouteScreen::push(KScreenRegistry::make(QStringLiteral("RudazoScreen")));
        // The mapping puts the route's id under "id", the key that the RudazoDetailScreen factory
        // above reads.
        return KRouteScreen::push(KScreenRegistry::make(QStringLiteral("RudazoDetailScreen"),
                                                        kRouteValues("id=id", q.input())));
    });
    // rudazo[:<id>]
    registry.addQaEntry("rudazo", [](const QStringList &p) -> std::optional<KQaOpen> {
        // The 0 of a bare `rudazo` falls under the route's test for ids below 1 and so opens the
        // list.
        return KQaOpen::route(p[0], p.size() >= 2 ? KQaOpen::number(p[1]) : 0);
    });
}
