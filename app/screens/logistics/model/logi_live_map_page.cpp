/*
 * Turns the live map's JSON answers into value types: the page's settings, the drivers' positions
 * and one driver's route. Drivers and route points read their coordinates through the same
 * logiPointOf, so one rule decides what a position is. They differ in what follows a failure: a
 * driver keeps its entry with an empty position, while a route point is left out.
 */
#include "screens/logistics/model/logi_live_map_page.h"
#include "core/json_fields.h"

#include <algorithm>
#include <cmath>

namespace area::logistics {

LogiLiveMapPage LogiLiveMapPage::fromJson(const kjson::Object &answer)
{
    LogiLiveMapPage page;
    page.texts = kjson::Labels::fromJson(kjson::at(answer, "t"));
    page.tiles = kjson::trimmed(kjson::at(answer, "tiles"));
    page.today = kjson::str(answer, "today");
    const std::optional<double> seconds = kjson::number(kjson::at(answer, "poll_seconds"));
    // Compared as a double before the cast, because converting a value beyond int's range is
    // undefined. 0.5 meets neither branch and keeps the default of 15; 90.7 becomes 90.
    if (seconds && *seconds > 86'400)
        page.pollSeconds = 86'400;
    else if (seconds && *seconds >= 1)
        page.pollSeconds = int(std::trunc(*seconds));
    return page;
}

std::optional<KLatLng> logiPointOf(const kjson::Object &object)
{
    const std::optional<double> lat = kjson::number(kjson::at(object, "lat"));
    const std::optional<double> lng = kjson::number(kjson::at(object, "lng"));
    if (!lat || !lng || !kmercator::isValid(*lat, *lng))
        return std::nullopt;
    return KLatLng{*lat, *lng};
}

LogiLiveMapDriver LogiLiveMapDriver::fromJson(const kjson::Object &driver)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&LogiLiveMapDriver::uid, "uid"),
                   kfield::text(&LogiLiveMapDriver::name, "name"),
                   kfield::text(&LogiLiveMapDriver::vehicle, "vehicle"),
                   kfield::text(&LogiLiveMapDriver::recordedAt, "recorded_at")};
    LogiLiveMapDriver out = kfield::read<LogiLiveMapDriver>(driver, kFields);
    out.gps = kjson::str(driver, "source") == u"gps";
    if (const kjson::Value *accuracy = kjson::at(driver, "accuracy_m"))
        out.accuracy = kjson::str(accuracy);
    out.position = logiPointOf(driver);
    return out;
}

LogiLiveMapPositions LogiLiveMapPositions::fromJson(const kjson::Object &answer)
{
    LogiLiveMapPositions out;
    out.drivers.append(kfield::listOf<LogiLiveMapDriver>(kjson::at(answer, "drivers")));
    std::stable_sort(out.drivers.begin(), out.drivers.end(),
                     [](const LogiLiveMapDriver &a, const LogiLiveMapDriver &b) {
                         // Compares texts, so the order is by time only while the stamps share one
                         // format with the largest unit first. An empty stamp sorts last.
                         return a.recordedAt > b.recordedAt;
                     });
    out.server = kjson::str(answer, "server");
    return out;
}

QList<KLatLng> logiRouteOf(const kjson::Object &answer)
{
    QList<KLatLng> points;
    for (const kjson::Object &point : kjson::objects(answer, "points")) {
        // A dropped point leaves no gap: its neighbours become adjacent in the result.
        if (const std::optional<KLatLng> at = logiPointOf(point))
            points.append(*at);
    }
    return points;
}

} // namespace area::logistics
