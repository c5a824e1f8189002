/*
 * Registers the announcements endpoint, the list and detail screens, and the ways a route or link
 * can reach the list. Each entry path boils its input down to one number under the key "id", which
 * the list screen's factory reads back as its initial announcement. The detail screen has no route
 * of its own here; it is built from an "item" and a "labels" object.
 */
#include "screens/announcements/area.h"

#include "nav/area_registry.h"
#include "nav/route_values.h"
#include "nav/screen_registry.h"
#include "screens/announcements/announcements_screen.h"
#include "screens/announcements/model/endpoints.h"

#include <QRegularExpression>

void area::announcements::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kAnnouncementsPage});
    registry.addScreen("AnnouncementsScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           // The key must stay the same as the one the route and the web link
                           // below write.
                           return new AnnouncementsScreen(kjson::integer(values, "id"));
                       });
    registry.addScreen("AnnouncementDetailScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           // Both objects go through the parsers used for the server's answer, so
                           // they need the server's field names.
                           return new AnnouncementDetailScreen(
                               AnnouncementRecord::fromJson(kjson::object(values, "item")),
                               AnnouncementLabels::fromJson(kjson::object(values, "labels")));
                       });
    // "announcements" with an id, or "announcements:<id>", opens the list on that announcement.
    registry.addScreenRoute("announcements", [](const KRouteRequest &request) {
        kjson::Object values;
        // An id of 1 or more in the parameters wins; otherwise the number comes from the route
        // argument, so "announcements:42" without such an id gives 42.
        values["id"] = request.params.id >= 1 ? request.params.id : kDecimal(request.routeArg);
        return KRouteScreen::push(
            KScreenRegistry::make(QStringLiteral("AnnouncementsScreen"), values));
    });
    // Links into the announcements module open the list, on the linked announcement if any.
    registry.addWebLink([](const KWebLink &web) -> std::optional<KWebTarget> {
        if (!web.link.contains(u"/modules/announcements/"))
            return std::nullopt;
        // A bare id counts only right after ? or &, so "?user_id=5&id=7" gives 7, not 5. Being
        // static, the pattern is built once.
        static const QRegularExpression idPattern(
            QStringLiteral("(?:announcement_id|[?&]id)=(\\d+)"));
        const QRegularExpressionMatch m = idPattern.match(web.link);
        kjson::Object values;
        // 0 is also the screen's default for no initial announcement.
        values["id"] = m.hasMatch() ? kDecimal(m.captured(1)) : 0;
        return KWebTarget{QStringLiteral("AnnouncementsScreen"), values, {}};
    });
    registry.addHabitPage(QStringLiteral("AnnouncementsScreen"), QStringLiteral("announcements"));
    const KWebRouteRow announcements = [](const QUrl &, const KWebQuery &q, qint64 id) {
        const std::optional<qint64> given = kDecimalValue(q.value("announcement_id"));
        // A decimal announcement_id in the query takes precedence over the id handed in.
        return std::optional(kWebRoute("announcements", given.value_or(id)));
    };
    registry.addWebRoute("/modules/announcements", announcements);
    registry.addWebRoute("/modules/announcements/view", announcements);
    registry.addModuleRow("announcements", "AnnouncementsScreen", "id=i:0");
}
