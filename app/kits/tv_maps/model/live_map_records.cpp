/*
 * Reads the driver, person and alert entries of the payload into records ready to show, and fills
 * values into message texts. Each fromJson runs a field table for the plain members, then adds by
 * hand what depends on nested maps, positions or presence. Figures that end up inside a sentence
 * are kept as a FillValue, which remembers whether the payload sent a single value or a map of
 * named ones; `fill` later picks its way of replacing placeholders from that. No function here
 * keeps state between calls.
 */
#include "kits/tv_maps/model/live_map_records.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "core/map/mercator.h"
#include "kits/tv_maps/model/live_map_lists.h"

namespace live_map {

// A map gives named members as texts, so {"h": 1, "m": 20} becomes ("h", "1") and ("m", "20"); any
// other value becomes the single `text`. An empty map still sets `map`, and `fill` then changes
// nothing.
FillValue FillValue::of(const kjson::Value *value)
{
    FillValue out;
    if (const kjson::Object *map = kjson::obj(value)) {
        out.map = true;
        out.members.reserve(qsizetype(map->size()));
        for (const auto &member : *map)
            out.members.append({kjson::qstr(member.key()), kjson::textOrJson(&member.value())});
        return out;
    }
    out.text = kjson::textOrJson(value);
    return out;
}

// Plain decimal digits without grouping, used by `fill` for "{n}".
FillValue FillValue::of(qint64 number)
{
    FillValue out;
    out.text = QString::number(number);
    return out;
}

FillValue FillValue::ofText(QString text)
{
    FillValue out;
    out.text = std::move(text);
    return out;
}

// The order of `members` is kept, and `fill` applies them in that order.
FillValue FillValue::named(QList<std::pair<QString, QString>> members)
{
    FillValue out;
    out.map = true;
    out.members = std::move(members);
    return out;
}

// Works on its own copy of the text, so the caller's template stays reusable. Placeholders without
// a matching value remain as they are.
QString fill(QString text, const FillValue &value)
{
    if (value.map) {
        // Replaces all occurrences of a name before going on to the next: "{h} h {m} min" with h =
        // 1 and m = 20 gives "1 h 20 min". Later members work on the already changed text.
        for (const auto &[name, filling] : value.members)
            text.replace(u'{' + name + u'}', filling);
        return text;
    }
    // A single value fills the first "{n}" alone, so "{n} of {n}" with 5 gives "5 of {n}". The 3
    // below is the length of "{n}", and a text without it comes back unchanged.
    const qsizetype at = text.indexOf(u"{n}");
    if (at >= 0)
        text.replace(at, 3, value.text);
    return text;
}

// The nested "progress", "duty" and "next" are copied out of the entry by tables of their own; a
// missing one reads as an empty map.
Driver Driver::fromJson(const kjson::Object &driver)
{
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&Driver::key, "key"),
                   kfield::anyText(&Driver::name, "name"),
                   kfield::anyText(&Driver::initial, "initial"),
                   kfield::anyText(&Driver::code, "code"),
                   kfield::anyText(&Driver::company, "company"),
                   kfield::anyText(&Driver::status, "status"),
                   kfield::anyText(&Driver::at, "at"),
                   kfield::integer(&Driver::ageMin, "age_min").hexText(),
                   kfield::isTrue(&Driver::hasPhoto, "has_photo")};
    Driver out = kfield::read<Driver>(driver, kFields);
    // Assigned just when a speed is there, so an absent one stays distinct from a speed of 0.
    if (kjson::has(driver, "speed"))
        out.speed = FillValue::of(kjson::at(driver, "speed"));
    out.stillMin = FillValue::of(kjson::at(driver, "still_min"));
    // The same member as `ageMin`, kept a second time in the form `fill` takes, since the whole
    // number loses a map of named values.
    out.ageFill = FillValue::of(kjson::at(driver, "age_min"));
    if (const kjson::Array *keys = kjson::arr(kjson::at(driver, "route_keys"))) {
        // Set for a list that is there but empty; without a list the member keeps its default, so
        // "no routes" and "not told" stay apart.
        out.noRouteKeys = keys->empty();
        for (const kjson::Value &value : *keys)
            out.routeKeys.append(kjson::textOrJson(&value));
    }
    static constexpr auto kProgress =
        std::tuple{kfield::integer(&Progress::done, "done").hexText(),
                   kfield::integer(&Progress::total, "total").hexText(),
                   kfield::integer(&Progress::late, "late").hexText(),
                   kfield::integer(&Progress::failed, "failed").hexText()};
    static constexpr auto kDuty =
        std::tuple{kfield::anyText(&Duty::state, "state"),
                   kfield::anyText(&Duty::text, "text"),
                   kfield::anyText(&Duty::kind, "kind"),
                   kfield::anyText(&Duty::detail, "detail"),
                   kfield::anyText(&Duty::pieces, "pieces"),
                   kfield::integer(&Duty::gpsPoints, "gps_points").hexText(),
                   kfield::isTrue(&Duty::free, "free"),
                   kfield::isTrue(&Duty::gpsOff, "gps_off")};
    static constexpr auto kNext =
        std::tuple{kfield::anyText(&NextStop::n, "n"), kfield::anyText(&NextStop::area, "area"),
                   kfield::anyText(&NextStop::window, "window")};
    kfield::fill(kjson::object(driver, "progress"), kProgress, out.progress);
    const kjson::Object duty = kjson::object(driver, "duty");
    kfield::fill(duty, kDuty, out.duty);
    // An empty "duty" map counts as none, just like a missing one.
    out.duty.present = !duty.empty();
    out.duty.gpsFill = FillValue::of(kjson::at(duty, "gps_points"));
    // Records just that "out" is there; its value is not kept.
    out.duty.hasOut = kjson::has(duty, "out");
    const kjson::Object next = kjson::object(driver, "next");
    kfield::fill(next, kNext, out.next);
    out.next.present = !next.empty();
    out.position = lmPosition(driver);
    // Kept apart from `position`, which needs both coordinates in range: an entry with "lat" 35
    // and no "lng" has a latitude but no position.
    out.latitude = kjson::number(driver, "lat");
    out.heading = kjson::number(driver, "heading");
    const kjson::Array *trail = kjson::arr(kjson::at(driver, "trail"));
    // The trail needs a numeric "lat" on the driver and at least two listed entries. The size is
    // checked before the filtering below, so `trail` can end up with fewer than two points and
    // readers must not count on a pair.
    if (kjson::number(driver, "lat") && trail && trail->size() >= 2) {
        for (const kjson::Value &entry : *trail) {
            const kjson::Array *pair = kjson::arr(&entry);
            // The size is tested before the indexing. Elements past the second are ignored, and a
            // skipped entry leaves its neighbours adjacent in the trail.
            if (!pair || pair->size() < 2 || !(*pair)[0].is_number() || !(*pair)[1].is_number())
                continue;
            const double lat = (*pair)[0].to_number<double>();
            const double lng = (*pair)[1].to_number<double>();
            if (kmercator::isValid(lat, lng))
                out.trail.append({lat, lng});
        }
    }
    return out;
}

Person Person::fromJson(const kjson::Object &person)
{
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&Person::key, "key"),
                   kfield::anyText(&Person::name, "name"),
                   kfield::anyText(&Person::initial, "initial"),
                   kfield::anyText(&Person::company, "company"),
                   kfield::anyText(&Person::status, "status"),
                   kfield::anyText(&Person::role, "role"),
                   kfield::anyText(&Person::platform, "platform"),
                   kfield::anyText(&Person::version, "version"),
                   kfield::anyText(&Person::latest, "latest"),
                   kfield::anyText(&Person::driverKey, "driver_key"),
                   kfield::anyText(&Person::photoKey, "photo_key"),
                   kfield::isTrue(&Person::onMap, "on_map"),
                   kfield::isTrue(&Person::outdated, "outdated"),
                   kfield::integer(&Person::sessions, "sessions").hexText(),
                   kfield::integer(&Person::ageMin, "age_min").hexText()};
    Person out = kfield::read<Person>(person, kFields);
    out.ageFill = FillValue::of(kjson::at(person, "age_min"));
    const kjson::Object shared = kjson::object(person, "shared");
    // Says that something was shared, not that it can be drawn: {"age_min": 3} sets it while
    // `sharedAt` stays empty.
    out.shared = !shared.empty();
    out.sharedAge = FillValue::of(kjson::at(shared, "age_min"));
    // Left at its default when no accuracy was sent, so that case can be told from an accuracy of
    // 0.
    if (kjson::has(shared, "acc"))
        out.sharedAcc = FillValue::of(kjson::at(shared, "acc"));
    out.sharedAt = lmPosition(shared);
    return out;
}

Alert Alert::fromJson(const kjson::Object &alert)
{
    static constexpr auto kFields = std::tuple{
        kfield::anyText(&Alert::type, "type"), kfield::anyText(&Alert::text, "text"),
        kfield::anyText(&Alert::company, "company"), kfield::anyText(&Alert::driver, "driver")};
    Alert out = kfield::read<Alert>(alert, kFields);
    // Only the exact text "danger" sets the flag; a missing or other severity leaves it false, and
    // the severity text itself is not stored.
    out.danger = kjson::textOrJson(alert, "severity") == u"danger";
    return out;
}

} // namespace live_map
