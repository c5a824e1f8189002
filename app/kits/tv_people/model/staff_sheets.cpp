/*
 * Prepares the texts shown for one person of the staff map, for those with a position and those
 * without. `personFacts` serves a located person, `entryFacts` an entry of the app list, and
 * `handOver` finds the located person behind such an entry so that the fuller facts can be used.
 * `zoneDistance` and `zoneRule` add zone lines for either sort of item and return none when a line
 * does not apply. Wording comes from the `Texts` passed in, with slots such as "{t}" filled here,
 * and times are worded against the `nowMs` given, so the results age and have to be built again.
 */
#include "kits/tv_people/model/staff_sheets.h"

#include "core/json_read.h"
#include "kits/tv_people/model/staff_pins.h"
#include "kits/tv_people/model/staff_style.h"
#include "ui/kit/links.h"

#include <cmath>

namespace staff_sheets {

namespace staff_sheets_rules {

QString joined(const QStringList &parts)
{
    // Empty parts are dropped before joining, so a missing section leaves no dangling separator:
    // "Sales" and "" give "Sales".
    QStringList kept;
    for (const QString &part : parts)
        if (!part.isEmpty())
            kept.append(part);
    return kept.join(QStringLiteral(" · "));
}

QString kickerOf(const kjson::Object &entry, const staff_map::Texts &ts)
{
    // Only the kicker names a missing department; the `department` fact is left empty in that
    // case.
    QString dept = kjson::textOrJson(entry, "dept");
    if (dept.isEmpty())
        dept = ts(QStringLiteral("no_dept"));
    return joined({dept, kjson::textOrJson(entry, "section")});
}

QString filled(const staff_map::Texts &ts, const char *key, const char *slot, const QString &value)
{
    // Every occurrence of the slot is replaced, and a text without the slot comes back unchanged.
    return ts(QString::fromLatin1(key)).replace(QString::fromLatin1(slot), value);
}

} // namespace staff_sheets_rules

QString platformName(const QString &code)
{
    static const QHash<QString, QString> names{
        {"android", "Android"}, {"ios", "iOS"},     {"web", "Web"},     {"windows", "Windows"},
        {"macos", "macOS"},     {"linux", "Linux"}, {"dock", "BRISEL"},
    };
    // An unlisted code is shown as it was sent, and an empty one stays empty so that `joined` can
    // drop it.
    return names.value(code, code);
}

PersonFacts personFacts(const kjson::Object &person, const kjson::Object &payload, qint64 nowMs,
                        const staff_map::Texts &ts)
{
    using namespace staff_sheets_rules;
    PersonFacts f;
    // The status decides which map the time, accuracy, speed and destination below are taken from,
    // so it has to be settled first.
    f.status = staff_map::status(person, nowMs, kjson::integer(payload, "online_s"));
    const kjson::Object live = kjson::object(person, "live");
    const bool isLive = f.status == u"live";
    f.time = kjson::textOrJson(isLive ? live : person, isLive ? "at" : "last_at");
    const qint64 liveAccuracy = kjson::integer(live, "accuracy_m");
    // A live accuracy of 0 or less counts as missing and gives way to the person's own.
    const qint64 accuracy =
        isLive && liveAccuracy > 0 ? liveAccuracy : kjson::integer(person, "accuracy_m");
    // The leading space lets the text follow another directly: 12 gives " ±12 m". Below 1 there is
    // no text, and the precision line is filled with nothing.
    f.accuracy = accuracy >= 1 ? QStringLiteral(" ±%1 m").arg(accuracy) : QString();
    f.precision = filled(ts, "m_precision_val", "{a}", f.accuracy);
    f.device = joined(
        {platformName(kjson::textOrJson(person, "platform")), kjson::textOrJson(person, "device")});
    f.department =
        joined({kjson::textOrJson(person, "dept"), kjson::textOrJson(person, "section")});
    f.statusWord = ts(isLive                  ? QStringLiteral("st_live")
                      : f.status == u"online" ? QStringLiteral("st_online")
                                              : QStringLiteral("st_recent"));
    f.last = staff_map::hm(f.time) + QStringLiteral(" · ") + staff_map::ago(ts, f.time, nowMs);
    // For a person who is not live both facts keep their initial value; the dash stands only for a
    // live person without a speed.
    if (isLive) {
        f.liveUntil = filled(ts, "m_live_val", "{t}", kjson::textOrJson(live, "until_hm"));
        const std::optional<double> speed = kjson::number(kjson::at(live, "speed_kmh"));
        // Rounded to whole km/h, so 4.6 shows as 5.
        f.speed = speed ? filled(ts, "kmh", "{n}", QString::number(std::llround(*speed)))
                        : QStringLiteral("—");
    }
    // The position is resolved by the same rule as the pin's, so the directions lead to where the
    // pin stands. The server's own link is used only when there is no position, for instance for a
    // "recent" person.
    if (const std::optional<KLatLng> pos = staff_map::position(person, f.status)) {
        if (const std::optional<QUrl> url = kMapDirectionsUrl(pos->lat, pos->lng))
            f.destination = url->toString();
    } else {
        f.destination = kjson::textOrJson(person, "maps_url");
    }
    f.kicker = kickerOf(person, ts);
    f.name = kjson::textOrJson(person, "name");
    f.place = kjson::textOrJson(person, "place");
    // Marked as located, since the facts here are for a person from the map.
    const staff_map::StaffItem item{person, true, std::nullopt};
    f.lines = QStringList{f.statusWord, staff_map::zoneLabel(item, ts)};
    return f;
}

std::optional<kjson::Object> handOver(const kjson::Object &entry, const kjson::Object &payload)
{
    // The flag alone is not enough: an entry marked as on the map whose key is not among the
    // people also gives none. The first match wins and is returned as a copy.
    if (!kjson::isTrue(entry, "on_map"))
        return std::nullopt;
    const QString key = kjson::textOrJson(entry, "key");
    for (const kjson::Object &person : kjson::objects(payload, "people"))
        if (kjson::textOrJson(person, "key") == key)
            return person;
    return std::nullopt;
}

EntryFacts entryFacts(const kjson::Object &entry, const kjson::Object &payload, qint64 nowMs,
                      const staff_map::Texts &ts)
{
    using namespace staff_sheets_rules;
    EntryFacts f;
    const QString status = kjson::textOrJson(entry, "status");
    f.status = status;
    f.name = kjson::textOrJson(entry, "name");
    f.stale = status == u"stale";
    // The third member holds the entry itself unless it is stale. What `stale()` makes of the item
    // decides whether the last-position texts below are filled.
    f.item = staff_map::StaffItem{entry, false, f.stale ? std::nullopt : std::optional(entry)};
    const std::optional<kjson::Object> last = f.item.stale();
    f.lastTime = last ? kjson::textOrJson(*last, "last_at") : QString();
    const qint64 onlineS = kjson::integer(payload, "online_s");
    const qint64 window = onlineS < 1 ? 600 : onlineS;
    // The window is given in minutes, rounded: 600 s reads as 10 and 90 s as 2. Without a last
    // time the text says instead that there is no position.
    f.rule = !f.lastTime.isEmpty()
                 ? filled(ts, "m_stale_rule", "{m}", QString::number(std::llround(window / 60.0)))
                 : ts(QStringLiteral("app_no_pos_long"));
    if (!f.lastTime.isEmpty()) {
        const QString place = last ? kjson::textOrJson(*last, "last_place") : QString();
        f.lastPos = staff_map::hm(f.lastTime) + QStringLiteral(" · ") +
                    staff_map::ago(ts, f.lastTime, nowMs);
        if (!place.isEmpty())
            f.lastPos += QStringLiteral(" · ") + place;
    }
    const QString seenAt = kjson::textOrJson(entry, "seen_at");
    // A stale entry gets no app state and no seen time.
    if (!f.stale) {
        f.app = ts(status == u"online" ? QStringLiteral("st_app_online")
                                       : QStringLiteral("st_app_away"));
        f.seen = staff_map::hm(seenAt) + QStringLiteral(" · ") + staff_map::ago(ts, seenAt, nowMs);
    }
    f.department = joined({kjson::textOrJson(entry, "dept"), kjson::textOrJson(entry, "section")});
    f.kicker = kickerOf(entry, ts);
    // The opening line depends on the status; an entry that is neither stale nor online also says
    // how long ago it was seen.
    const QString first = f.stale ? ts(QStringLiteral("st_stale"))
                          : status == u"online"
                              ? ts(QStringLiteral("st_app_online"))
                              : ts(QStringLiteral("app_away")) + QStringLiteral(" · ") +
                                    staff_map::ago(ts, seenAt, nowMs);
    f.lines.append(first);
    // The second line exists only with a last time, so `lines` holds one or two texts.
    if (!f.lastTime.isEmpty()) {
        f.lines.append(ts(QStringLiteral("stale_last"))
                           .replace(u"{t}"_qs, staff_map::hm(f.lastTime))
                           .replace(u"{a}"_qs, staff_map::ago(ts, f.lastTime, nowMs)));
    }
    return f;
}

std::optional<QString> zoneDistance(const staff_map::StaffItem &item, const staff_map::Texts &ts)
{
    const kjson::Value *dist = kjson::at(item.entry, "zone_dist_m");
    // Null is tested apart from a missing field because it would read as the number 0 and show as
    // a distance of 0 m.
    if (!item.located || !dist || dist->is_null() ||
        staff_map::zone(item.entry, item.located) == u"office")
        return std::nullopt;
    const qint64 metres = kjson::integer(dist);
    // Whole metres up to 999, then kilometres with one decimal: 1000 gives "1.0 km" and 1540 gives
    // "1.5 km".
    const QString text = metres < 1000 ? QStringLiteral("%1 m").arg(metres)
                                       : QString::number(metres / 1000.0, 'f', 1) + u" km"_qs;
    return ts(QStringLiteral("m_zone_dist")).replace(u"{d}"_qs, text);
}

std::optional<QString> zoneRule(const staff_map::StaffItem &item, const kjson::Object &payload,
                                const staff_map::Texts &ts)
{
    // Comes before the geofence, so a person at home gets the home rule even when the geofence is
    // enabled.
    if (staff_map::zone(item.entry, item.located) == u"home")
        return ts(QStringLiteral("m_home_rule"));
    const kjson::Object geofence = kjson::object(payload, "geofence");
    if (item.located && kjson::isTrue(geofence, "enabled"))
        return ts(QStringLiteral("m_zone_rule"))
            .replace(u"{r}"_qs, QString::number(kjson::integer(geofence, "radius_m")));
    return std::nullopt;
}

QColor appColor(const QString &status)
{
    // Every status other than "online", "stale" included, takes the away colour.
    return status == u"online" ? QColor(staff_style::kOnline) : QColor(staff_style::kAppAway);
}

} // namespace staff_sheets
