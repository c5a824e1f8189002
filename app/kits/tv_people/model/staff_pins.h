#pragma once

#include "core/map/mercator.h"
#include "kits/tv_people/model/staff_map.h"

#include <QColor>
#include <QHash>
#include <QPointF>

#include <optional>

/// The staff map's rules, without widgets: which people and further devices stand on the map
/// and where, the camera's home target and framing key, the pin layout (rings and clusters),
/// the live trails, accuracy circles and heading arrows, the cluster badges and what a tap on a
/// cluster does. Pure; any thread.
namespace staff_map {

/// A person's map position for a presence status: none for "recent"; for "live" the live
/// "lat"/"lng" when both are numbers; else (and for "online") the person's own when "last_at"
/// is not empty and both are numbers.
[[nodiscard]] std::optional<KLatLng> position(const kjson::Object &person, const QString &status);
/// The person's further devices that reported a fresh position, each as a person map of its
/// own: key "<person>~<device>", "_owner", the device's position, "at"/"last_at", no "live",
/// and the device's zone, platform and accuracy fields. Main devices, devices without numeric
/// coordinates or a readable "at", and those older than `onlineS` (600 when below 1) are left out.
[[nodiscard]] QList<kjson::Object> extraDevices(const kjson::Object &person, qint64 nowMs,
                                                qint64 onlineS);
/// The icon of a platform: a phone for "android" and "ios", a laptop for "windows", "macos" and
/// "linux", else a globe.
[[nodiscard]] char32_t platformIcon(const QString &platform);

/// One pin of the map: the person (or device) map, its status ("live" or "online"), its
/// position and key, and what its pin shows of the map: "name" and "platform" as texts,
/// "zone_approx" (the JSON literal true only) and "color" (none when it is no colour).
struct MapEntry {
    kjson::Object person;
    QString status;
    KLatLng pos;
    QString key;
    QString name;
    QString platform;
    bool zoneApprox = false;
    std::optional<QColor> colour;
};
/// The entries on the map of the located people `people` (in order), each followed by its
/// further devices; people without a position (and their devices) are left out.
[[nodiscard]] QList<MapEntry> mapEntries(const QList<kjson::Object> &people, qint64 nowMs,
                                         qint64 onlineS);

/// The staff map's settings: the staff block's "map" map, read once per build. Numbers are JSON
/// numbers only (a text reads as missing, and the use's default applies); "max_native_zoom",
/// "trail_max_points" and "trail_max_age_s" are whole numbers that also read from a text (0
/// when they do not read); texts read any value as text; "center" is a list of two JSON
/// numbers, else none. A value that is not a map reads as empty settings; nothing throws.
struct MapSettings {
    QString tiles;
    QString overlayTiles;
    QString attribution;
    qint64 maxNativeZoom = 0;
    std::optional<double> mapMaxZoom;
    std::optional<double> overlayMinZoom;
    std::optional<double> minZoom;
    std::optional<double> maxZoom;
    std::optional<double> homeZoom;
    std::optional<double> singleZoom;
    std::optional<KLatLng> centre;
    qint64 trailMaxPoints = 0;
    qint64 trailMaxAgeS = 0;

    [[nodiscard]] static MapSettings fromJson(const kjson::Object &map);
};

/// The camera's home target: the first point at "single_zoom" (15), or with no point the
/// "center" [lat, lng] (34.769, 137.391) at "home_zoom" (11).
struct Target {
    KLatLng centre;
    double zoom = 0;
};
[[nodiscard]] Target target(const MapSettings &cfg, const QList<KLatLng> &points);
/// The framing key of the entries: "<key>@<lat>,<lng>" with four decimals, joined by "|".
[[nodiscard]] QString fitKey(const QList<MapEntry> &entries);

/// The pin layout: clusters (entry indexes, in group order) and the displacement of each single
/// pin (by entry key; zero for a pin alone).
struct Layout {
    QList<QList<int>> clusters;
    QList<int> singles;
    QHash<QString, QPointF> spread;
    /// Every group in creation order (clusters and spread or single pins alike).
    QList<QList<int>> groups;
    int cellSize = 0; ///< the grid's cell size, 0 when the ring grouping ran
};
/// Lays out entries at their screen offsets (`offsets[i]` of `entries[i]`) at `zoom`: below 30
/// entries (or from zoom 18) groups within 48 px are spread on a ring, or become a cluster from
/// 12 members below zoom 18; from 30 entries below zoom 18 a greedy grid of 64, 96, 128 or
/// 176 px cells gathers them until at most 80 groups remain.
[[nodiscard]] Layout layout(const QList<MapEntry> &entries, const QList<QPointF> &offsets,
                            double zoom);
/// The ring radius of a spread group of `count` members.
[[nodiscard]] double ringRadius(int count);

/// A live trail's point: a position and its time on the server clock.
struct TrailPoint {
    KLatLng pos;
    qint64 at = 0;
};
using Trails = QHash<QString, QList<TrailPoint>>;
/// Follows the entries: a live entry's trail gets its position when it moved, keeps at most
/// `maxPoints` points (20 when below 1) no older than `maxAgeS` (900 when below 1); a trail of
/// an entry that is not live, or not shown, goes.
void updateTrails(Trails &trails, const QList<MapEntry> &entries, qint64 nowMs, qint64 maxPoints,
                  qint64 maxAgeS);

/// The accuracy in metres of an entry: the live one (from 1) for a live entry, else the
/// person's; 0 when it does not read.
[[nodiscard]] qint64 accuracy(const MapEntry &entry);
/// Whether an accuracy circle is drawn (1 to 1999 m, not on the office network).
[[nodiscard]] bool hasCircle(const MapEntry &entry);
/// The heading in degrees of an entry's arrow, when it moves at 3 km/h or more.
[[nodiscard]] std::optional<double> arrowHeading(const MapEntry &entry);

/// The mark of a cluster of people on the map: its size (46, 54 or 62 px), the ring's segments
/// (office, external, home, unknown, in that order, with their shares), whether a member is live,
/// whether everyone is in the office, the member count and the tooltip ("" for none).
struct ClusterMark {
    struct Segment {
        QColor color;
        double share = 0;
        bool operator==(const Segment &) const = default;
    };
    int size = 46;
    QList<Segment> segments;
    bool live = false;
    bool allOffice = false;
    int count = 0;
    QString tooltip;
};
[[nodiscard]] ClusterMark clusterMark(const QList<MapEntry> &members, const QString &clusterText);

/// What a tap on a cluster does: filter by a zone (a tight crowd of more than 12 whose main zone
/// is office, external, home or nopos), move to the first member at zoom 18 (another tight
/// cluster), or fit the camera to the members (zoom 0 to 18).
struct ClusterTap {
    enum class Kind { Zone, Focus, Fit };
    Kind kind = Kind::Fit;
    QString zone;
    KLatLng centre;
    QList<KLatLng> points;
};
[[nodiscard]] ClusterTap tapCluster(const QList<MapEntry> &members);

/// The first word of a name (split at white space).
[[nodiscard]] QString firstName(const QString &name);

} // namespace staff_map
