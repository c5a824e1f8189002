/*
 * Turns located people into map pins and works out how those pins are grouped, marked and followed
 * over time. `mapEntries` comes first: it takes a presence status, resolves a position from it and
 * adds the person's further devices as entries of their own. The layout, framing key, trails,
 * cluster badges and tap rule then work on such entries, by index or by `key`, so keys have to be
 * distinct and the offsets given to `layout` must run parallel to the entries. No state is kept
 * here between calls: the trails sit in a map that the caller passes in again.
 */
#include "kits/tv_people/model/staff_pins.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "core/map/geodesy.h"

#include <QRegularExpression>

#include <cmath>
#include <numbers>

namespace staff_map {

namespace staff_pins_rules {

/// The key of a layout cell: its column and row packed into one number.
quint64 cellKey(qint64 column, qint64 row)
{
    // Both numbers are cut to 32 bits and made unsigned before they are widened. Without that a
    // negative row would be sign-extended over the column's half: column 0, row -1 must give
    // 0x00000000FFFFFFFF, not all bits set.
    return (quint64(quint32(qint32(column))) << 32) | quint64(quint32(qint32(row)));
}

/// A group of pins: its anchor (the first member's offset) and its members.
struct Group {
    // Stays where the first member was; later members do not move it, so a group cannot drift
    // across the map as it grows.
    QPointF anchor;
    // Indexes into the offsets, ascending because the offsets are taken in order.
    QList<int> members;
};

/// Which group an offset joins when several are near: the earliest made, or the first met (the
/// cells column by column from the left, top to bottom, each cell's groups in creation order).
enum class Pick { Earliest, FirstMet };

/// Gathers the first `count` offsets in order: each joins a group whose anchor lies in the 3 × 3
/// cells of `cell` px around it and is `near` it (picked as `pick` says), else anchors a new group.
/// The anchors are kept by cell, so only those nine cells are looked at.
template <class Near>
QList<Group> gather(const QList<QPointF> &offsets, qsizetype count, double cell, Pick pick,
                    Near near)
{
    // `offsets` must hold at least `count` points. `near` may not accept anchors a full `cell` or
    // more away on either axis, since those can lie outside the nine cells searched and would be
    // missed.
    QList<Group> groups;
    QHash<quint64, QList<int>> cells; // cell → group indexes in creation order
    for (int i = 0; i < count; ++i) {
        const QPointF p = offsets[i];
        // Floor, not a plain cast: with 48 px cells an x of -10 belongs to column -1, while
        // truncation would put it in column 0 together with +10.
        const qint64 cx = qint64(std::floor(p.x() / cell));
        const qint64 cy = qint64(std::floor(p.y() / cell));
        int found = -1;
        // `FirstMet` leaves both loops at its first hit. `Earliest` visits all nine cells, because
        // a later cell may hold a group with a lower index.
        for (qint64 dx = -1; dx <= 1 && (pick == Pick::Earliest || found < 0); ++dx) {
            for (qint64 dy = -1; dy <= 1 && (pick == Pick::Earliest || found < 0); ++dy) {
                const auto at = cells.constFind(cellKey(cx + dx, cy + dy));
                if (at == cells.constEnd())
                    continue;
                for (const int g : *at) {
                    // A cell's list ascends, so once an index reaches the best one found, the rest
                    // of that cell cannot be earlier.
                    if (found >= 0 && g >= found)
                        break;
                    if (near(groups[g].anchor, p)) {
                        found = g;
                        break;
                    }
                }
            }
        }
        if (found >= 0) {
            groups[found].members.append(i);
        } else {
            // The size is read before the append, so it is the index the new group is about to
            // get.
            cells[cellKey(cx, cy)].append(int(groups.size()));
            groups.append(Group{p, {i}});
        }
    }
    return groups;
}

} // namespace staff_pins_rules

std::optional<KLatLng> position(const kjson::Object &person, const QString &status)
{
    if (status == u"recent")
        return std::nullopt;
    // A live person whose live coordinates are missing or off the globe is not dropped: control
    // falls through to the last stored position below.
    if (status == u"live") {
        const kjson::Object live = kjson::object(person, "live");
        const std::optional<double> lat = kjson::number(live, "lat");
        const std::optional<double> lng = kjson::number(live, "lng");
        if (lat && lng && kmercator::isValid(*lat, *lng))
            return KLatLng{*lat, *lng};
    }
    // Stored coordinates count only together with the time they were taken.
    if (kjson::textOrJson(person, "last_at").isEmpty())
        return std::nullopt;
    const std::optional<double> lat = kjson::number(person, "lat");
    const std::optional<double> lng = kjson::number(person, "lng");
    // Degrees off the globe would project to no pixel at all.
    if (lat && lng && kmercator::isValid(*lat, *lng))
        return KLatLng{*lat, *lng};
    return std::nullopt;
}

QList<kjson::Object> extraDevices(const kjson::Object &person, qint64 nowMs, qint64 onlineS)
{
    const qint64 limit = onlineS < 1 ? 600 : onlineS;
    QList<kjson::Object> out;
    const QString owner = kjson::textOrJson(person, "key");
    for (const kjson::Object &device : kjson::objects(person, "devices")) {
        if (kjson::isTrue(device, "main"))
            continue;
        const std::optional<double> lat = kjson::number(device, "lat");
        const std::optional<double> lng = kjson::number(device, "lng");
        const std::optional<qint64> at = isoMs(kjson::textOrJson(device, "at"));
        // The age is cut to whole seconds, so with a limit of 600 a report 600.9 s old still
        // passes and one of 601 s does not.
        if (!lat || !lng || !kmercator::isValid(*lat, *lng) || !at || (nowMs - *at) / 1000 > limit)
            continue;
        // Starts from a copy of the whole person, so name, colour and department carry over; the
        // lines below replace what belongs to the device.
        kjson::Object pin = person;
        // Person "7" with device "2" becomes "7~2". The separate key gives the device its own
        // displacement in the layout.
        pin["key"] = kjson::jstr(owner + QLatin1Char('~') + kjson::textOrJson(device, "key"));
        pin["_owner"] = kjson::jstr(owner);
        pin["lat"] = *lat;
        pin["lng"] = *lng;
        const QString atText = kjson::textOrJson(device, "at");
        pin["last_at"] = kjson::jstr(atText);
        pin["at"] = kjson::jstr(atText);
        // The person's live fix belongs to another device and must not travel with this pin.
        pin["live"] = nullptr;
        for (const char *key :
             {"zone", "zone_reason", "zone_approx", "zone_dist_m", "zone_place", "platform",
              "platform_label", "platform_icon", "device", "app_version", "place", "accuracy_m"}) {
            const kjson::Value *value = kjson::at(device, key);
            // A field the device lacks is set to null rather than skipped; otherwise the value
            // copied from the person would show as the device's own.
            pin[key] = value ? *value : kjson::Value(nullptr);
        }
        out.append(std::move(pin));
    }
    return out;
}

char32_t platformIcon(const QString &platform)
{
    if (platform == u"android" || platform == u"ios")
        return 0xF3CD;
    if (platform == u"windows" || platform == u"macos" || platform == u"linux")
        return 0xF109;
    return 0xF0AC;
}

namespace staff_pins_rules {

/// A pin's entry, with what its pin shows read from the person (or device) map.
MapEntry entryOf(kjson::Object person, QString status, KLatLng pos, QString key)
{
    // These fields are read before `person` is moved into the entry, and that order must stay.
    static constexpr auto kMapEntryFields = std::tuple{
        kfield::anyText(&MapEntry::name, "name"), kfield::anyText(&MapEntry::platform, "platform"),
        kfield::isTrue(&MapEntry::zoneApprox, "zone_approx"),
        kfield::color(&MapEntry::colour, "color")};
    MapEntry entry = kfield::read<MapEntry>(person, kMapEntryFields);
    entry.person = std::move(person);
    entry.status = std::move(status);
    entry.pos = pos;
    entry.key = std::move(key);
    return entry;
}

} // namespace staff_pins_rules

QList<MapEntry> mapEntries(const QList<kjson::Object> &people, qint64 nowMs, qint64 onlineS)
{
    using namespace staff_pins_rules;
    QList<MapEntry> out;
    for (const kjson::Object &person : people) {
        const QString st = status(person, nowMs, onlineS);
        const std::optional<KLatLng> pos = position(person, st);
        if (!pos)
            continue;
        out.append(entryOf(person, st, *pos, kjson::textOrJson(person, "key")));
        for (kjson::Object &device : extraDevices(person, nowMs, onlineS)) {
            // Dereferenced without a test because `extraDevices` has just written both values as
            // numbers into every map it returns.
            const KLatLng at{*kjson::number(kjson::at(device, "lat")),
                             *kjson::number(kjson::at(device, "lng"))};
            // Position and key are taken into locals first: the map is moved in the call, and the
            // order in which arguments are evaluated is not fixed.
            const QString key = kjson::textOrJson(device, "key");
            out.append(entryOf(std::move(device), QStringLiteral("online"), at, key));
        }
    }
    return out;
}

MapSettings MapSettings::fromJson(const kjson::Object &map)
{
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&MapSettings::tiles, "tiles"),
                   kfield::anyText(&MapSettings::overlayTiles, "overlay_tiles"),
                   kfield::anyText(&MapSettings::attribution, "attribution"),
                   kfield::integer(&MapSettings::maxNativeZoom, "max_native_zoom"),
                   kfield::maybeReal(&MapSettings::mapMaxZoom, "map_max_zoom").numberOnly(),
                   kfield::maybeReal(&MapSettings::overlayMinZoom, "overlay_min_zoom").numberOnly(),
                   kfield::maybeReal(&MapSettings::minZoom, "min_zoom").numberOnly(),
                   kfield::maybeReal(&MapSettings::maxZoom, "max_zoom").numberOnly(),
                   kfield::maybeReal(&MapSettings::homeZoom, "home_zoom").numberOnly(),
                   kfield::maybeReal(&MapSettings::singleZoom, "single_zoom").numberOnly(),
                   kfield::integer(&MapSettings::trailMaxPoints, "trail_max_points"),
                   kfield::integer(&MapSettings::trailMaxAgeS, "trail_max_age_s")};
    MapSettings s = kfield::read<MapSettings>(map, kFields);
    // A list of another length, or with an entry that does not read as a number, leaves `centre`
    // unset, and `target` then uses its default.
    if (const kjson::Array *list = kjson::arr(kjson::at(map, "center"));
        list && list->size() == 2) {
        const std::optional<double> lat = kjson::number(&(*list)[0]);
        const std::optional<double> lng = kjson::number(&(*list)[1]);
        if (lat && lng)
            s.centre = KLatLng{*lat, *lng};
    }
    return s;
}

Target target(const MapSettings &cfg, const QList<KLatLng> &points)
{
    if (!points.isEmpty())
        return {points.first(), cfg.singleZoom.value_or(15)};
    return {cfg.centre.value_or(KLatLng{34.769, 137.391}), cfg.homeZoom.value_or(11)};
}

QString fitKey(const QList<MapEntry> &entries)
{
    // Rounding keeps small jitter out of the key: latitudes 34.76901 and 34.76904 both give
    // 34.7690, a step of roughly 11 m. The order of the entries is part of the key, and no entries
    // give an empty text.
    QStringList parts;
    parts.reserve(entries.size());
    for (const MapEntry &e : entries)
        parts.append(e.key + QLatin1Char('@') + QString::number(e.pos.lat, 'f', 4) +
                     QLatin1Char(',') + QString::number(e.pos.lng, 'f', 4));
    return parts.join(QLatin1Char('|'));
}

double ringRadius(int count)
{
    // Leaves out 0 and 1, for which the sine below is undefined or practically zero.
    if (count < 2)
        return 44;
    // Neighbours on a ring of radius r are 2·r·sin(π/count) apart, so this keeps them at least 68
    // px from each other. Two or three pins get the minimum of 44, four get about 48 and eleven
    // about 121.
    return std::max(44.0, 34.0 / std::sin(std::numbers::pi / count));
}

Layout layout(const QList<MapEntry> &entries, const QList<QPointF> &offsets, double zoom)
{
    namespace r = staff_pins_rules;
    Layout out;
    const qsizetype n = entries.size();
    // From zoom 18 this branch runs for any number of entries and makes no clusters, so even a
    // large crowd on one spot is spread out.
    if (n < 30 || zoom >= 18) {
        // Each entry joins the first group (in creation order) whose anchor lies within 48 px.
        const QList<r::Group> groups =
            r::gather(offsets, n, 48, r::Pick::Earliest, [](QPointF a, QPointF p) {
                return std::hypot(a.x() - p.x(), a.y() - p.y()) < 48;
            });
        for (const r::Group &g : groups)
            out.groups.append(g.members);
        for (const r::Group &g : groups) {
            const int c = int(g.members.size());
            // Twelve members at zoom 17 form a cluster; the same twelve at zoom 18 go on a ring of
            // about 131 px.
            if (c >= 12 && zoom < 18) {
                out.clusters.append(g.members);
                continue;
            }
            if (c == 1) {
                out.singles.append(g.members.first());
                out.spread.insert(entries[g.members.first()].key, QPointF(0, 0));
                continue;
            }
            // The ring is centred on the members' mean, not on the anchor, so the pins move as
            // evenly as possible from their true places.
            QPointF mean(0, 0);
            for (const int i : g.members)
                mean += offsets[i];
            mean /= c;
            const double radius = ringRadius(c);
            for (int k = 0; k < c; ++k) {
                const int i = g.members[k];
                // Starts at the top, as y grows downwards on screen, and runs clockwise: four
                // members go top, right, bottom, left.
                const double angle = k * 2 * std::numbers::pi / c - std::numbers::pi / 2;
                const QPointF place = mean + QPointF(std::cos(angle), std::sin(angle)) * radius;
                out.singles.append(i);
                // Stored relative to the pin's own offset. Pins at (0, 0) and (10, 0) have the
                // mean (5, 0) and radius 44, so they are displaced by (5, -44) and (-5, 44).
                out.spread.insert(entries[i].key, place - offsets[i]);
            }
        }
        return out;
    }
    const int sizes[] = {64, 96, 128, 176};
    QList<r::Group> groups;
    // Every size groups the entries afresh. The last size is kept even when it still leaves more
    // than 80 groups.
    for (const int s : sizes) {
        // The first group met whose anchor lies less than a cell away on both axes.
        groups = r::gather(offsets, n, s, r::Pick::FirstMet, [s](QPointF a, QPointF p) {
            return std::abs(a.x() - p.x()) < s && std::abs(a.y() - p.y()) < s;
        });
        out.cellSize = s;
        if (groups.size() <= 80)
            break;
    }
    for (const r::Group &g : groups) {
        out.groups.append(g.members);
        // In the grid two members are already a cluster; rings are not used here.
        if (g.members.size() == 1) {
            out.singles.append(g.members.first());
            out.spread.insert(entries[g.members.first()].key, QPointF(0, 0));
        } else {
            out.clusters.append(g.members);
        }
    }
    return out;
}

void updateTrails(Trails &trails, const QList<MapEntry> &entries, qint64 nowMs, qint64 maxPoints,
                  qint64 maxAgeS)
{
    const qint64 points = maxPoints < 1 ? 20 : maxPoints;
    const qint64 age = maxAgeS < 1 ? 900 : maxAgeS;
    QSet<QString> seen;
    for (const MapEntry &e : entries) {
        seen.insert(e.key);
        if (e.status != u"live") {
            trails.remove(e.key);
            continue;
        }
        // Creates an empty trail for an entry that has just gone live.
        QList<TrailPoint> &trail = trails[e.key];
        // An unchanged position adds no point, so a point keeps the time at which it was first
        // noted.
        if (trail.isEmpty() || trail.last().pos.lat != e.pos.lat ||
            trail.last().pos.lng != e.pos.lng)
            trail.append(TrailPoint{e.pos, nowMs});
        // Points are appended in time order, so trimming from the front removes the oldest. The
        // age is in seconds and the times in milliseconds: 900 s is 900000.
        while (trail.size() > points || (!trail.isEmpty() && trail.first().at < nowMs - age * 1000))
            trail.removeFirst();
    }
    // Removes the trails of keys that were not among the entries. `erase` hands back the next
    // valid iterator, so the loop advances only when it keeps a trail.
    for (auto it = trails.begin(); it != trails.end();) {
        if (seen.contains(it.key()))
            ++it;
        else
            it = trails.erase(it);
    }
}

qint64 accuracy(const MapEntry &entry)
{
    if (entry.status == u"live") {
        const qint64 live = kjson::integer(kjson::object(entry.person, "live"), "accuracy_m");
        // A live value below 1 counts as missing, and the person's own is used instead.
        if (live >= 1)
            return live;
    }
    return kjson::integer(entry.person, "accuracy_m");
}

bool hasCircle(const MapEntry &entry)
{
    const qint64 a = accuracy(entry);
    return a > 0 && a < 2000 && kjson::textOrJson(entry.person, "net") != u"office";
}

std::optional<double> arrowHeading(const MapEntry &entry)
{
    // Heading and speed come from the same map; unlike the accuracy, a gap in the live map is not
    // filled from the person.
    const kjson::Object source =
        entry.status == u"live" ? kjson::object(entry.person, "live") : entry.person;
    const std::optional<double> heading = kjson::number(kjson::at(source, "heading"));
    const std::optional<double> speed = kjson::number(kjson::at(source, "speed_kmh"));
    if (heading && speed && *speed >= 3)
        return *heading;
    return std::nullopt;
}

ClusterMark clusterMark(const QList<MapEntry> &members, const QString &clusterText)
{
    ClusterMark out;
    out.count = int(members.size());
    // 19 members give 46, 20 give 54 and 100 give 62.
    out.size = out.count < 20 ? 46 : out.count < 100 ? 54 : 62;
    QHash<QString, int> byZone;
    for (const MapEntry &m : members) {
        QString zone = kjson::textOrJson(m.person, "zone");
        if (zone.isEmpty())
            zone = QStringLiteral("unknown");
        byZone[zone] += 1;
        out.live = out.live || m.status == u"live";
    }
    // A fixed list keeps the order of the segments independent of the hash. Members of another
    // zone still count in the total, so the shares can add up to less than 1. Three in the office
    // and one at home give 0.75 and 0.25.
    for (const char *code : {"office", "external", "home", "unknown"}) {
        const QString zone = QString::fromLatin1(code);
        const int n = byZone.value(zone);
        if (n > 0)
            out.segments.append(ClusterMark::Segment{zoneColor(zone), double(n) / out.count});
    }
    // The count is tested because an empty cluster would otherwise compare 0 with 0 and pass as
    // all in the office.
    out.allOffice = out.count > 0 && byZone.value(QStringLiteral("office")) == out.count;
    if (!clusterText.isEmpty())
        out.tooltip = QString(clusterText).replace(u"{n}"_qs, QString::number(out.count));
    return out;
}

ClusterTap tapCluster(const QList<MapEntry> &members)
{
    ClusterTap out;
    if (members.isEmpty())
        return out;
    double south = members.first().pos.lat, north = south;
    double west = members.first().pos.lng, east = west;
    for (const MapEntry &m : members) {
        south = std::min(south, m.pos.lat);
        north = std::max(north, m.pos.lat);
        west = std::min(west, m.pos.lng);
        east = std::max(east, m.pos.lng);
        out.points.append(m.pos);
    }
    // The diagonal of the members' bounding box, in metres. When no distance comes back the
    // cluster is not treated as tight and the camera fits the points.
    const std::optional<qint64> diagonal = kVincentyMetres({south, west}, {north, east});
    const bool tight = diagonal && *diagonal < 30;
    if (tight && members.size() > 12) {
        // Zones in the order they were first met, so that a tie is settled by the members' order
        // and not by the hash.
        QStringList order;
        QHash<QString, int> byZone;
        for (const MapEntry &m : members) {
            QString zone = kjson::textOrJson(m.person, "zone");
            if (zone.isEmpty())
                zone = QStringLiteral("unknown");
            if (!byZone.contains(zone))
                order.append(zone);
            byZone[zone] += 1;
        }
        QString best;
        // Strictly greater: with five in the office and five at home, the zone met first wins.
        for (const QString &zone : order)
            if (best.isEmpty() || byZone.value(zone) > byZone.value(best))
                best = zone;
        // Another main zone, such as "unknown", cannot be filtered by and falls through to the
        // focus case.
        if (best == u"office" || best == u"external" || best == u"home" || best == u"nopos") {
            out.kind = ClusterTap::Kind::Zone;
            out.zone = best;
            return out;
        }
    }
    if (tight) {
        out.kind = ClusterTap::Kind::Focus;
        out.centre = members.first().pos;
        return out;
    }
    out.kind = ClusterTap::Kind::Fit;
    return out;
}

QString firstName(const QString &name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // A name that is empty or all white space has no parts and gives an empty text.
    const QStringList parts = name.trimmed().split(blanks, Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.first();
}

} // namespace staff_map
