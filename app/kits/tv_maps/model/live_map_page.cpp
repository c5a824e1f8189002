/*
 * Reads a live map answer into the plain values its frame, map and dock use. LiveMapPage::fromJson
 * takes the answer and its payload side by side: logo, map settings and minimum rows come from the
 * answer, the rest from the payload. Static field tables handle members that map one to one, and
 * the statements after each table read handle values that need a range, a fallback or a second
 * look. Stop, Route and CompanyFigures are readers of their own, which LiveMapPage::fromJson does
 * not call. The functions share no mutable state.
 */
#include "kits/tv_maps/model/live_map_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "kits/tv_maps/model/live_map_lists.h"

#include <algorithm>
#include <cmath>

namespace live_map {

namespace live_map_page_rules {

/// The number of map entries of a list member (read in place: the drivers' list may be long).
qint64 mapsIn(const kjson::Object &payload, std::string_view key)
{
    const kjson::Array *list = kjson::arr(kjson::at(payload, key));
    if (!list)
        return 0;
    // Entries that are not maps are skipped, so [{}, null, 3, {}] counts as 2.
    return qint64(std::count_if(list->begin(), list->end(),
                                [](const kjson::Value &v) { return v.is_object(); }));
}

} // namespace live_map_page_rules

// The table read comes first and yields a Settings with its member defaults; each later number
// falls back to the value already in `s`, so an answer without "home_zoom" keeps 13.5.
Settings Settings::fromJson(const kjson::Object &map)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&Settings::tiles, "tiles"),
                   kfield::maybeReal(&Settings::maxNativeZoom, "max_native_zoom").numberOnly(),
                   kfield::maybeReal(&Settings::overlayMinZoom, "overlay_min_zoom").numberOnly()};
    Settings s = kfield::read<Settings>(map, kFields);
    if (const kjson::Value *centre = map.if_contains("center"); centre && centre->is_array()) {
        const kjson::Array &pair = centre->as_array();
        // The pair is latitude first, then longitude. The size and type are tested before the
        // conversion, so [34.7] or ["34.7", 137.4] leaves the default home untouched.
        if (pair.size() == 2 && pair[0].is_number() && pair[1].is_number()) {
            const double lat = pair[0].to_number<double>();
            const double lng = pair[1].to_number<double>();
            if (kmercator::isValid(lat, lng))
                s.home = {lat, lng};
        }
    }
    s.homeZoom = kjson::number(map, "home_zoom").value_or(s.homeZoom);
    const kjson::Object fit = kjson::object(map, "fit");
    s.minZoom = kjson::number(fit, "min_zoom").value_or(s.minZoom);
    s.maxZoom = kjson::number(fit, "max_zoom").value_or(s.maxZoom);
    s.singleZoom = kjson::number(fit, "single_zoom").value_or(s.singleZoom);
    const double hold = kjson::number(fit, "hold_ms").value_or(0);
    // An absent value arrives as 0 and so takes 30000, as does 0.5; 1500.9 becomes 1500. The upper
    // bound is applied while the value is still a double, because 10⁹ fits an int and converting a
    // larger double that does not fit is undefined.
    s.holdMs = hold < 1 ? 30000 : int(std::min(hold, 1e9));
    s.overlayTiles = kjson::str(map, "overlay_tiles");
    // Derived from the text just read, so it has to follow that line.
    s.overlay = !s.overlayTiles.isEmpty();
    s.attribution = kjson::textOr(map, "attribution", QString());
    return s;
}

bool Stop::upcoming() const
{
    // The comparison is exact and case-sensitive; an empty or unknown status counts as not
    // upcoming.
    return status == u"pending" || status == u"late" || status == u"in_progress";
}

Stop Stop::fromJson(const kjson::Object &stop)
{
    static constexpr auto kFields = std::tuple{
        kfield::anyText(&Stop::key, "key"),       kfield::anyText(&Stop::n, "n"),
        kfield::anyText(&Stop::status, "status"), kfield::anyText(&Stop::area, "area"),
        kfield::anyText(&Stop::ref, "ref"),       kfield::anyText(&Stop::packages, "packages"),
        kfield::anyText(&Stop::window, "window"), kfield::anyText(&Stop::arrived, "arrived"),
        kfield::anyText(&Stop::done, "done"),     kfield::anyText(&Stop::reason, "reason")};
    Stop out = kfield::read<Stop>(stop, kFields);
    // Both coordinates are read together: a stop with just one of them, or one out of range, has
    // no position at all.
    out.position = lmPosition(stop);
    return out;
}

// Stops keep their payload order as the table reads them; the duration and the distance flag need
// the raw values again, since their texts alone do not tell a number from a string or null from
// "".
Route Route::fromJson(const kjson::Object &route)
{
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&Route::code, "code"),
                   kfield::anyText(&Route::name, "name"),
                   kfield::anyText(&Route::status, "status"),
                   kfield::anyText(&Route::vehicle, "vehicle"),
                   kfield::anyText(&Route::started, "started"),
                   kfield::anyText(&Route::driverKey, "driver_key"),
                   kfield::anyText(&Route::company, "company"),
                   kfield::anyText(&Route::durationText, "duration_min"),
                   kfield::anyText(&Route::distanceText, "distance_km"),
                   kfield::records(&Route::stops, "stops")};
    Route out = kfield::read<Route>(route, kFields);
    // A number is tried before a text: 45.9 gives 45 and " 45 " gives 45, while "45.5" is no whole
    // number and gives 0. Other types leave the default 0, and `durationText` still holds what was
    // sent.
    const kjson::Value *duration = kjson::at(route, "duration_min");
    if (const std::optional<double> number = kjson::number(duration))
        out.durationMinutes = qint64(*number);
    else if (duration && duration->is_string())
        out.durationMinutes = kjson::str(duration).trimmed().toLongLong();
    // `distanceText` is "" both for null and for an empty text; this flag tells the two apart.
    out.hasDistance = kjson::has(route, "distance_km");
    return out;
}

CompanyFigures CompanyFigures::fromJson(const kjson::Object &company)
{
    static constexpr auto kFields = std::tuple{kfield::anyText(&CompanyFigures::key, "key"),
                                               kfield::anyText(&CompanyFigures::color, "color"),
                                               kfield::anyText(&CompanyFigures::name, "name"),
                                               kfield::isTrue(&CompanyFigures::demo, "is_demo"),
                                               kfield::isTrue(&CompanyFigures::test, "is_test")};
    CompanyFigures out = kfield::read<CompanyFigures>(company, kFields);
    // Kept apart from the counts themselves: "counts": {} sets the flag although `counts` stays
    // empty.
    out.hasCounts = kjson::has(company, "counts");
    for (const auto &member : kjson::object(company, "counts"))
        out.counts.insert(kjson::qstr(member.key()), kjson::integerOrHex(&member.value()));
    return out;
}

LiveMapPage LiveMapPage::fromJson(const kjson::Object &response, const kjson::Object &payload)
{
    using namespace live_map_page_rules;
    static constexpr auto kResponseFields = std::tuple{kfield::anyText(&LiveMapPage::logo, "logo"),
                                                       kfield::record(&LiveMapPage::map, "map")};
    LiveMapPage page = kfield::read<LiveMapPage>(response, kResponseFields);
    // Read as 64 bits and bounded before the narrowing to int: a missing value reads as 0 and
    // gives 3, 5 stays 5, and 5000 gives 1000.
    const qint64 rows =
        kjson::integerOrHex(kjson::at(kjson::object(response, "lists"), "min_rows"));
    page.minRows = rows < 1 ? 3 : int(std::min<qint64>(rows, 1000));
    page.scopeCompany = kjson::textOrJson(kjson::object(payload, "scope"), "company");
    page.updated = kjson::textOrJson(payload, "updated");
    // Tests for false rather than for "not true", so a payload without "is_today" is not marked as
    // another day's.
    page.notToday = kjson::isFalse(kjson::at(payload, "is_today"));
    // The braces fill SelectorEntry by position (key, name, demo, test). Reordering its members
    // would still compile but swap the values.
    for (const kjson::Object &entry : kjson::objects(payload, "selector"))
        page.selector.append({kjson::textOrJson(entry, "key"), kjson::textOrJson(entry, "name"),
                              kjson::isTrue(entry, "is_demo"), kjson::isTrue(entry, "is_test")});
    // Filled by position too: label, at, ok, stale.
    for (const kjson::Object &source : kjson::objects(payload, "sources"))
        page.sources.append({kjson::textOrJson(source, "label"), kjson::textOrJson(source, "at"),
                             kjson::isTrue(source, "ok"), kjson::isTrue(source, "stale")});
    // Held in a local because the pointers that kjson::at returns below point into it and must not
    // outlive it.
    const kjson::Object totals = kjson::object(payload, "totals");
    for (const auto &member : totals)
        page.totals.insert(kjson::qstr(member.key()), kjson::integer(&member.value()));
    // Left unset when absent or null, so a reader can tell "no figure" from an online total of 0.
    // The same member is also in `totals`, but there without the hexadecimal reading.
    if (const kjson::Value *online = kjson::at(totals, "online"); online && !online->is_null())
        page.onlineTotal = kjson::integerOrHex(online);
    page.outdated = kjson::integerOrHex(kjson::at(totals, "outdated"));
    // Counted straight from the payload, without building the records; entries that are not maps
    // are left out.
    page.driverCount = mapsIn(payload, "drivers");
    page.onlineCount = mapsIn(payload, "online");
    page.companyCount = mapsIn(payload, "companies");
    page.alertCount = mapsIn(payload, "alerts");
    return page;
}

} // namespace live_map
