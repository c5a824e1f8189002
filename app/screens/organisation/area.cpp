#include "screens/organisation/area.h"

#include "core/detach.h"
#include "nav/area_registry.h"
#include "nav/nav.h"
#include "screens/organisation/cleaning_screen.h"
#include "screens/organisation/director_finance_screen.h"
#include "screens/organisation/director_people_screen.h"
#include "screens/organisation/fleet_enroll_screen.h"
#include "screens/organisation/masters_screen.h"

#include <QPointer>

namespace organisation_area {

/// The cleaning rota with the confirmation sheet of its first task open over it.
void openCleaningSheet()
{
    auto *screen = new CleaningScreen;
    QPointer<CleaningScreen> guard(screen);
    auto opened = std::make_shared<QMetaObject::Connection>();
    *opened = QObject::connect(screen, &CleaningScreen::pageShown, screen, [guard, opened] {
        QObject::disconnect(*opened);
        if (!guard || guard->tasks().isEmpty())
            return;
        kDetach(guard->submit(guard->tasks().first()),
                QStringLiteral("opening the cleaning sheet"));
    });
    QCoro::Task<QVariant> pushed = KNav::instance().push(screen);
}

} // namespace organisation_area

void area::organisation::registerArea(KAreaRegistry &registry)
{
    registry.addScreen("FleetEnrollScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new FleetEnrollScreen(kjson::integer(values, "id"));
                       });
    // The route's id is the request to focus (a notification's, the web menu's link).
    registry.addRouteRow("fleet_enroll", "FleetEnrollScreen", "id=id");
    // fleet_enroll[:<id>]
    registry.addQaEntry("fleet_enroll", [](const QStringList &p) -> std::optional<KQaOpen> {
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
}
