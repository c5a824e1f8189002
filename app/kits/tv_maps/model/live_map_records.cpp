#include "kits/tv_maps/model/live_map_records.h"

#include "core/json_read.h"
#include "core/map/mercator.h"
#include "kits/tv_maps/model/live_map_lists.h"

namespace live_map {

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

FillValue FillValue::named(QList<std::pair<QString, QString>> members)
{
    FillValue out;
    out.map = true;
    out.members = std::move(members);
    return out;
}

QString fill(QString text, const FillValue &value)
{
    if (value.map) {
        for (const auto &[name, filling] : value.members)
            text.replace(u'{' + name + u'}', filling);
        return text;
    }
    const qsizetype at = text.indexOf(u"{n}");
    if (at >= 0)
        text.replace(at, 3, value.text);
    return text;
}

Driver Driver::fromJson(const kjson::Object &driver)
{
    Driver out;
    out.key = kjson::textOrJson(driver, "key");
    out.name = kjson::textOrJson(driver, "name");
    out.initial = kjson::textOrJson(driver, "initial");
    out.code = kjson::textOrJson(driver, "code");
    out.company = kjson::textOrJson(driver, "company");
    out.status = kjson::textOrJson(driver, "status");
    out.at = kjson::textOrJson(driver, "at");
    if (kjson::has(driver, "speed"))
        out.speed = FillValue::of(kjson::at(driver, "speed"));
    out.stillMin = FillValue::of(kjson::at(driver, "still_min"));
    out.ageMin = kjson::integerOrHex(driver, "age_min");
    out.ageFill = FillValue::of(kjson::at(driver, "age_min"));
    out.hasPhoto = kjson::isTrue(driver, "has_photo");
    if (const kjson::Array *keys = kjson::arr(kjson::at(driver, "route_keys"))) {
        out.noRouteKeys = keys->empty();
        for (const kjson::Value &value : *keys)
            out.routeKeys.append(kjson::textOrJson(&value));
    }
    const kjson::Object progress = kjson::object(driver, "progress");
    out.progress.done = kjson::integerOrHex(progress, "done");
    out.progress.total = kjson::integerOrHex(progress, "total");
    out.progress.late = kjson::integerOrHex(progress, "late");
    out.progress.failed = kjson::integerOrHex(progress, "failed");
    const kjson::Object duty = kjson::object(driver, "duty");
    out.duty.present = !duty.empty();
    out.duty.state = kjson::textOrJson(duty, "state");
    out.duty.text = kjson::textOrJson(duty, "text");
    out.duty.kind = kjson::textOrJson(duty, "kind");
    out.duty.detail = kjson::textOrJson(duty, "detail");
    out.duty.pieces = kjson::textOrJson(duty, "pieces");
    out.duty.gpsPoints = kjson::integerOrHex(duty, "gps_points");
    out.duty.gpsFill = FillValue::of(kjson::at(duty, "gps_points"));
    out.duty.hasOut = kjson::has(duty, "out");
    out.duty.free = kjson::isTrue(duty, "free");
    out.duty.gpsOff = kjson::isTrue(duty, "gps_off");
    const kjson::Object next = kjson::object(driver, "next");
    out.next.present = !next.empty();
    out.next.n = kjson::textOrJson(next, "n");
    out.next.area = kjson::textOrJson(next, "area");
    out.next.window = kjson::textOrJson(next, "window");
    out.position = lmPosition(driver);
    out.latitude = kjson::number(driver, "lat");
    out.heading = kjson::number(driver, "heading");
    const kjson::Array *trail = kjson::arr(kjson::at(driver, "trail"));
    if (kjson::number(driver, "lat") && trail && trail->size() >= 2) {
        for (const kjson::Value &entry : *trail) {
            const kjson::Array *pair = kjson::arr(&entry);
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
    Person out;
    out.key = kjson::textOrJson(person, "key");
    out.name = kjson::textOrJson(person, "name");
    out.initial = kjson::textOrJson(person, "initial");
    out.company = kjson::textOrJson(person, "company");
    out.status = kjson::textOrJson(person, "status");
    out.role = kjson::textOrJson(person, "role");
    out.platform = kjson::textOrJson(person, "platform");
    out.version = kjson::textOrJson(person, "version");
    out.latest = kjson::textOrJson(person, "latest");
    out.driverKey = kjson::textOrJson(person, "driver_key");
    out.photoKey = kjson::textOrJson(person, "photo_key");
    out.onMap = kjson::isTrue(person, "on_map");
    out.outdated = kjson::isTrue(person, "outdated");
    out.sessions = kjson::integerOrHex(person, "sessions");
    out.ageMin = kjson::integerOrHex(person, "age_min");
    out.ageFill = FillValue::of(kjson::at(person, "age_min"));
    const kjson::Object shared = kjson::object(person, "shared");
    out.shared = !shared.empty();
    out.sharedAge = FillValue::of(kjson::at(shared, "age_min"));
    if (kjson::has(shared, "acc"))
        out.sharedAcc = FillValue::of(kjson::at(shared, "acc"));
    out.sharedAt = lmPosition(shared);
    return out;
}

Alert Alert::fromJson(const kjson::Object &alert)
{
    Alert out;
    out.danger = kjson::textOrJson(alert, "severity") == u"danger";
    out.type = kjson::textOrJson(alert, "type");
    out.text = kjson::textOrJson(alert, "text");
    out.company = kjson::textOrJson(alert, "company");
    out.driver = kjson::textOrJson(alert, "driver");
    return out;
}

} // namespace live_map
