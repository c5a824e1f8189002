/*
 * Registers the event list and event edit screens and the route that opens the list. Ids travel as
 * JSON values between route and screen, and idOf turns a missing or non-positive one into none on
 * the way in.
 */
#include "screens/dadi_next/area.h"

#include "nav/area_registry.h"
#include "nav/screen_registry.h"
#include "screens/dadi_next/dadi_events_screen.h"

namespace dadi_next_area {

/// A whole number of 1 or more under `key`, else none.
std::optional<qint64> idOf(const kjson::Object &values, std::string_view key)
{
    const qint64 id = kjson::integer(values, key);
    // 0 stands for an absent id here, so 0 and -4 both give none while 1 is the smallest id passed
    // on.
    return id >= 1 ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace dadi_next_area

void area::dadi_next::registerArea(KAreaRegistry &registry)
{
    registry.addScreen("DadiEventsScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new DadiEventsScreen(dadi_next_area::idOf(values, "event"));
                       });
    registry.addScreen("DadiEventEditScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new DadiEventEditScreen(dadi_next_area::idOf(values, "id"));
                       });
    // "dadi_events" with `id` ≥ 1 in its arguments opens the list on that event.
    registry.addScreenRoute("dadi_events", [](const KRouteRequest &request) {
        const qint64 id = request.input().number("id");
        kjson::Object values;
        // Null is written for an id below 1, and idOf then reads it as none, so the list opens on
        // no event in particular.
        values["event"] = id >= 1 ? kjson::Value(id) : kjson::Value(nullptr);
        return KRouteScreen::push(
            KScreenRegistry::make(QStringLiteral("DadiEventsScreen"), values));
    });
}
