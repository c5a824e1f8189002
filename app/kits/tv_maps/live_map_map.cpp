// The live map's map: framing and camera moves, the tile layers, route lines, trails, stop
// dots and avatar markers, and the tools, legend and empty-map pill that float over it.
#include "kits/tv_maps/live_map_map.h"

#include "core/detach.h"
#include "core/json_read.h"
#include "core/map/geodesy.h"
#include "core/map/tile_layer.h"
#include "core/timers.h"
#include "kits/tv_maps/live_map.h"
#include "kits/tv_maps/maps_style.h"
#include "kits/tv_maps/tv_maps_type.h"
#include "ui/map/map_item.h"
#include "ui/theme/motion.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using namespace Qt::StringLiterals;

namespace live_map {

namespace {

// Reads the pair as latitude first, longitude second. A record without a position gives nothing,
// and the callers below use that to skip it.
std::optional<KLatLng> latLng(const std::optional<std::pair<double, double>> &position)
{
    if (!position)
        return std::nullopt;
    return KLatLng{position->first, position->second};
}

// A late stop still counts as open. A status in neither this list nor the closed one is left out
// of the framing by `framedPoints`, yet stays on the route line, because `routeLines` only drops
// closed stops.
bool isOpenStop(const QString &status)
{
    return status == u"pending" || status == u"late" || status == u"in_progress";
}

bool isClosedStop(const QString &status)
{
    return status == u"delivered" || status == u"skipped" || status == u"failed";
}

// Replaces the colour's own alpha instead of multiplying it.
QColor withAlpha(QColor c, double a)
{
    c.setAlphaF(float(a));
    return c;
}

} // namespace

// The lower bound of each band belongs to it: 11.99 is Low, 12 and 13.99 are Mid, 14 is High. The
// band decides dot sizes, numbers and labels, so crossing a bound means the markers have to be
// built again.
Band bandOf(double zoom)
{
    if (zoom < 12)
        return Band::Low;
    if (zoom < 14)
        return Band::Mid;
    return Band::High;
}

// Chooses what the camera should hold, in two tiers. Drivers who are moving or stopped, with the
// open stops of their routes, win whenever at least one of them has a position; otherwise
// everything with a position is taken. The callers use the list for its bounding box and for being
// empty or not, so order and duplicates do not matter.
QList<KLatLng> framedPoints(const LmRecords &records)
{
    QList<KLatLng> active;
    for (const std::shared_ptr<const Driver> &driver : records.driverList) {
        const std::optional<KLatLng> at = latLng(driver->position);
        if (!at || (driver->status != u"moving" && driver->status != u"stopped"))
            continue;
        active.append(*at);
        for (const QString &routeKey : driver->routeKeys) {
            // A driver may name a route that is not among the records; such a key is passed over.
            const auto route = records.routes.constFind(routeKey);
            if (route == records.routes.constEnd())
                continue;
            for (const Stop &stop : route->stops) {
                const std::optional<KLatLng> s = latLng(stop.position);
                if (s && isOpenStop(stop.status))
                    active.append(*s);
            }
        }
    }
    if (!active.isEmpty())
        return active;
    // Reached when no moving or stopped driver has a position. Offline drivers, closed stops and
    // people sharing their place now count too, so the map still frames something before falling
    // back to the home view.
    QList<KLatLng> all;
    for (const std::shared_ptr<const Driver> &driver : records.driverList) {
        if (const std::optional<KLatLng> at = latLng(driver->position))
            all.append(*at);
    }
    for (const Route &route : records.routeList) {
        for (const Stop &stop : route.stops) {
            if (const std::optional<KLatLng> s = latLng(stop.position))
                all.append(*s);
        }
    }
    for (const std::shared_ptr<const Person> &person : records.onlineList) {
        if (const std::optional<KLatLng> s = latLng(person->sharedAt))
            all.append(*s);
    }
    return all;
}

// Names everyone who has a position at this moment. The prefixes keep a driver and an online
// person with the same key apart. `afterData` compares two such sets to notice somebody who has
// just appeared.
QSet<QString> positionKeys(const LmRecords &records)
{
    QSet<QString> keys;
    for (const std::shared_ptr<const Driver> &driver : records.driverList) {
        if (driver->position)
            keys.insert(u"d:"_s + driver->key);
    }
    for (const std::shared_ptr<const Person> &person : records.onlineList) {
        if (person->sharedAt)
            keys.insert(u"o:"_s + person->key);
    }
    return keys;
}

// Finds the camera centre that shows `point` in the middle of the area the insets leave free. With
// insets left 400, right 100, top 0 and bottom 60 the shift is (150, -30): the centre goes 150 px
// left of the point and 30 px below it, so the point appears 150 px right of and 30 px above the
// middle of the frame.
KLatLng freeCentre(KLatLng point, double zoom, const QMarginsF &insets)
{
    const QPointF world = kmercator::project(point, zoom);
    const QPointF shift((insets.left() - insets.right()) / 2, (insets.top() - insets.bottom()) / 2);
    return kmercator::unproject(world - shift, zoom);
}

// Works out the camera that `refit` moves to and that the first build starts from. The negated
// comparisons also turn away a size that is not a number, which then gets the home view like an
// empty list.
Camera fitTarget(const QList<KLatLng> &points, const Settings &settings, QSizeF size,
                 const QMarginsF &insets)
{
    if (points.isEmpty() || !(size.width() > 0) || !(size.height() > 0))
        return {settings.home, settings.homeZoom};
    const KLatLngBounds box = KLatLngBounds::around(points);
    const qint64 metres = kGeodesicMetres(box.northEast, box.southWest);
    // Points spread over less than 30 m, a single one included, take the fixed single zoom:
    // fitting a box of almost no size would run to the closest zoom there is.
    double zoom = settings.singleZoom;
    if (metres >= 30) {
        const double fitted = kmercator::fitZoom(box, size, insets, 5, 19);
        // Rounds down to quarter levels, so 13.87 becomes 13.75; rounding up could push the outer
        // points past the insets. The inner `max` keeps the upper bound from falling below the
        // lower one, for which `std::clamp` is undefined.
        zoom = std::clamp(std::floor(fitted * 4) / 4, settings.minZoom,
                          std::max(settings.minZoom, settings.maxZoom));
    }
    return {freeCentre(kmercator::centreOf(box), zoom, insets), zoom};
}

// Sums up everything a fit depends on as text, so that `refit` can tell whether a new fit would
// differ. Three decimals of a degree are about 110 m of latitude: a vehicle creeping along usually
// leaves the signature alone and the camera at rest. Insets and size are rounded to whole pixels
// for the same reason.
QString fitSignature(const QList<KLatLng> &points, const QMarginsF &insets, QSizeF size)
{
    QString bounds = u"home"_s;
    if (!points.isEmpty()) {
        const KLatLngBounds box = KLatLngBounds::around(points);
        bounds = QStringList{QString::number(box.southWest.lng, 'f', 3),
                             QString::number(box.southWest.lat, 'f', 3),
                             QString::number(box.northEast.lng, 'f', 3),
                             QString::number(box.northEast.lat, 'f', 3)}
                     .join(u',');
    }
    // The separators are there even without points, so a signature is never an empty string. That
    // is why clearing `m_fitSig` is enough to make the next `refit` go ahead.
    const auto r = [](double v) { return QString::number(std::lround(v)); };
    return bounds + u'|' + r(insets.left()) + u',' + r(insets.top()) + u'|' + r(insets.right()) +
           u',' + r(insets.bottom()) + u'|' + r(size.width()) + u'x' + r(size.height());
}

// A move of 1.5 zoom levels or more, or of over 3000 m, takes the long time. Going from zoom 12 to
// 13 on the spot takes 450 ms, from 12 to 13.5 it takes 1400 ms.
int moveMs(const Camera &from, const Camera &to)
{
    const bool far =
        std::abs(to.zoom - from.zoom) >= 1.5 || kGeodesicMetres(from.centre, to.centre) > 3000;
    return far ? 1400 : 450;
}

// A slow start and a slow end, symmetric about the middle, so 0.5 maps to 0.5. The last control
// point must be (1, 1) for the curve to be complete. The curve is built on the first call and
// kept, as this runs for each animation frame.
double ease(double x)
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve.valueForProgress(std::clamp(x, 0.0, 1.0));
}

// Builds, once, the colour matrix that turns pale tiles dark: four rows of five floats, row after
// row, with the fifth column an offset on the 0 to 255 channel scale. Each step's colour rows sum
// to the same value, so greys stay grey. Black is inverted to 255, dimmed to 209.1 and ends at
// 213.18; white ends at -6.375, below the bottom of the scale.
const QList<float> &darkTiles()
{
    static const QList<float> matrix = [] {
        using M = std::array<std::array<double, 5>, 4>;
        // Composes `b` after `a` (both 4 × 5 with an implicit last row 0 0 0 0 1).
        const auto then = [](const M &a, const M &b) {
            M out{};
            for (int r = 0; r < 4; ++r) {
                for (int c = 0; c < 5; ++c) {
                    // The implicit last row has its 1 in the fifth column, so b's own offset is
                    // added there and nowhere else. For the inversion followed by the dimming,
                    // red's offset is 0 + 0.82 × 255 = 209.1.
                    double v = c == 4 ? b[r][4] : 0;
                    for (int k = 0; k < 4; ++k)
                        v += b[r][k] * a[k][c];
                    out[r][c] = v;
                }
            }
            return out;
        };
        const M invert{
            {{-1, 0, 0, 0, 255}, {0, -1, 0, 0, 255}, {0, 0, -1, 0, 255}, {0, 0, 0, 1, 0}}};
        // Inverting a colour also swings its hue to the opposite side; turning it by 185° brings
        // it back to within a few degrees, so that water and parks keep roughly their own colour
        // on the dark map.
        const double a = 185 * std::numbers::pi / 180;
        const double co = std::cos(a), si = std::sin(a);
        const M hue{{{0.213 + 0.787 * co - 0.213 * si, 0.715 - 0.715 * co - 0.715 * si,
                      0.072 - 0.072 * co + 0.928 * si, 0, 0},
                     {0.213 - 0.213 * co + 0.143 * si, 0.715 + 0.285 * co + 0.140 * si,
                      0.072 - 0.072 * co - 0.283 * si, 0, 0},
                     {0.213 - 0.213 * co - 0.787 * si, 0.715 - 0.715 * co + 0.715 * si,
                      0.072 + 0.928 * co + 0.072 * si, 0, 0},
                     {0, 0, 0, 1, 0}}};
        const M bright{
            {{0.82, 0, 0, 0, 0}, {0, 0.82, 0, 0, 0}, {0, 0, 0.82, 0, 0}, {0, 0, 0, 1, 0}}};
        // The offset holds the middle grey still: 1.05 × 127.5 - 6.375 = 127.5. Values above it
        // get lighter and values below it darker.
        const M contrast{{{1.05, 0, 0, 0, -6.375},
                          {0, 1.05, 0, 0, -6.375},
                          {0, 0, 1.05, 0, -6.375},
                          {0, 0, 0, 1, 0}}};
        const M saturate{{{0.64585, 0.32175, 0.0324, 0, 0},
                          {0.09585, 0.87175, 0.0324, 0, 0},
                          {0.09585, 0.32175, 0.5824, 0, 0},
                          {0, 0, 0, 1, 0}}};
        // The order matters, as these steps do not commute: dimming after the inversion darkens
        // the light areas, while dimming before it would lighten the dark ones.
        const M all = then(then(then(then(invert, hue), bright), contrast), saturate);
        QList<float> out;
        for (const auto &row : all) {
            for (const double v : row)
                out.append(float(v));
        }
        return out;
    }();
    return matrix;
}

// Lists the base map first and then, when one is configured and usable, the overlay. An unusable
// base template is replaced, since the map needs a base; an unusable overlay is simply left out.
QList<KTileLayer> tileLayers(const Settings &map, bool dark)
{
    QList<KTileLayer> layers;
    KTileLayer base;
    base.urlTemplate = map.tiles;
    // A template the maps may not fetch (no https, placeholders missing) takes the pale map.
    if (!kIsTileTemplate(base.urlTemplate))
        base.urlTemplate = kPaleTileTemplate();
    // An absent value, or one below 1, means 18. Larger ones are cut to 20 and lose their
    // fraction, so 17.9 gives 17.
    const double native = map.maxNativeZoom.value_or(0);
    base.maxNativeZoom = native >= 1 ? int(std::min(native, 20.0)) : 18;
    base.minZoom = 0;
    base.maxZoom = 20;
    base.keepBuffer = 2;
    base.userAgentPackage = u"com.velmar.tv"_s;
    if (dark)
        base.colourMatrix = darkTiles();
    layers.append(base);
    QString overlay = map.overlayTiles;
    if (!overlay.isEmpty()) {
        // The placeholder has to be filled in before the check, so that the template is judged in
        // the form in which it will be fetched.
        overlay.replace("{r}"_L1, "2"_L1);
        if (kIsTileTemplate(overlay)) {
            KTileLayer layer;
            layer.urlTemplate = overlay;
            // Clamped first and then rounded up, so the result is a whole level from 0 to 20 and
            // the overlay never begins earlier than asked: 15.2 gives 16. Without a value it
            // begins at 16.
            layer.minZoom = int(std::ceil(std::clamp(map.overlayMinZoom.value_or(16), 0.0, 20.0)));
            layer.maxZoom = 20;
            layer.maxNativeZoom = 20;
            layer.keepBuffer = 1;
            layer.tilePixels = 512; // "{r}" 2: double-density tiles
            layer.userAgentPackage = u"com.velmar.tv"_s;
            if (dark)
                layer.colourMatrix = darkTiles();
            layers.append(layer);
        }
    }
    return layers;
}

// The fallback serves three cases: an empty key, a company that is not in the records, and a
// colour text that `vaduHex` is handed the fallback for.
QColor companyColour(const LmRecords &records, const QString &key)
{
    static const QColor fallback(maps_style::kCompanyColourFallbackLightSlateGray);
    const auto company = records.companyFigures.constFind(key);
    if (key.isEmpty() || company == records.companyFigures.constEnd())
        return fallback;
    return vaduHex(company->color, fallback);
}

// Draws one dashed line per route through the stops that are not closed, in route order, starting
// from the driver. It needs two points: one remaining stop and a driver who is not offline make a
// line, while the same stop with an offline driver makes none.
QList<KMapPolyline> routeLines(const LmRecords &records)
{
    QList<KMapPolyline> lines;
    for (const Route &route : records.routeList) {
        QList<KLatLng> points;
        for (const Stop &stop : route.stops) {
            const std::optional<KLatLng> at = latLng(stop.position);
            if (at && !isClosedStop(stop.status))
                points.append(*at);
        }
        // The driver is put in front only while stops remain; a finished route must not leave a
        // stray point behind.
        if (!points.isEmpty()) {
            const auto driver = records.drivers.constFind(route.driverKey);
            if (driver != records.drivers.constEnd() && driver->status != u"offline") {
                if (const std::optional<KLatLng> at = latLng(driver->position))
                    points.prepend(*at);
            }
        }
        if (points.size() < 2)
            continue;
        KMapPolyline line;
        line.points = points;
        line.colour = withAlpha(companyColour(records, route.company), 0.45);
        line.width = 2;
        line.dash = {4, 7};
        line.wholeDashes = true;
        lines.append(line);
    }
    return lines;
}

// A trail is where a driver has been, so unlike the route lines it is drawn for offline drivers
// too. One point is not a line and is skipped.
QList<KMapPolyline> trails(const LmRecords &records)
{
    QList<KMapPolyline> lines;
    for (const std::shared_ptr<const Driver> &driver : records.driverList) {
        if (driver->trail.size() < 2)
            continue;
        KMapPolyline line;
        for (const auto &[lat, lng] : driver->trail)
            line.points.append({lat, lng});
        line.colour = withAlpha(companyColour(records, driver->company), 0.75);
        line.width = 4;
        lines.append(line);
    }
    return lines;
}

// Makes a dot for each stop with a position, sized for the band, and orders them by urgency.
// `MarkerLayer` draws in the order of adding and looks for a tapped marker from the end, so the
// last dots here lie on top and win the tap.
QList<StopDot> stopDots(const LmRecords &records, Band band)
{
    // The order is the rank, from 0 for late to 5 for delivered. The lowest rank is sorted to the
    // end and so is drawn on top.
    static const QStringList ranks{u"late"_s,    u"failed"_s,  u"in_progress"_s,
                                   u"pending"_s, u"skipped"_s, u"delivered"_s};
    struct Ranked {
        int rank;
        StopDot dot;
    };
    QList<Ranked> all;
    for (const Route &route : records.routeList) {
        const QColor glow = companyColour(records, route.company);
        for (const Stop &stop : route.stops) {
            const std::optional<KLatLng> at = latLng(stop.position);
            if (!at)
                continue;
            StopDot dot;
            dot.position = *at;
            dot.key = stop.key;
            dot.status = stop.status;
            dot.number = stop.n;
            dot.glow = glow;
            // A failed stop is closed but not counted as done here: it keeps the full size, as it
            // still asks for attention.
            const bool done = dot.status == u"delivered" || dot.status == u"skipped";
            switch (band) {
            case Band::High:
                dot.size = done ? 25.8 : 30;
                dot.showNumber = true;
                dot.opacity = done ? 0.8 : 1;
                break;
            case Band::Mid:
                dot.size = done ? 12 : 24;
                dot.showNumber = !done;
                break;
            case Band::Low:
                dot.size = done ? 8 : (dot.status == u"late" || dot.status == u"failed" ? 18 : 14);
                break;
            }
            // A status missing from the list gets 3, the rank of a pending stop, instead of the -1
            // that would put it above the late ones.
            const qsizetype rank = ranks.indexOf(dot.status);
            all.append({rank < 0 ? 3 : int(rank), dot});
        }
    }
    // Sorts by falling rank: delivered first, late last. The sort must be stable so that stops of
    // equal rank keep their route order and do not swap places from one build to the next.
    std::stable_sort(all.begin(), all.end(),
                     [](const Ranked &a, const Ranked &b) { return a.rank > b.rank; });
    QList<StopDot> dots;
    dots.reserve(all.size());
    for (const Ranked &r : all)
        dots.append(r.dot);
    return dots;
}

// With the GPS off even a moving driver is dimmed. `AvatarMarker::paint` lays the veil and picks
// its colour by `gpsOff`.
bool PersonMarker::dimmed() const
{
    return gpsOff || status == u"offline" || status == u"nogps" || status == u"recent";
}

namespace {

// A given initial wins; otherwise it is the first character of the name, or a question mark for an
// empty name. The label is the first word: "  Van 12" gives "Van", as the trimming keeps leading
// blanks from producing an empty first section.
void fillIdentity(PersonMarker &m, const QString &name, const QString &initial)
{
    m.initial = initial;
    if (m.initial.isEmpty())
        m.initial = name.isEmpty() ? u"?"_s : QString(name.at(0));
    m.label = name.trimmed().section(QRegularExpression(u"\\s+"_s), 0, 0);
}

} // namespace

// Collects the avatars in drawing order: people who share their place, then drivers at rest, then
// moving drivers on top. A marker's `kind` and `key` travel with its tap to `openFromMap`, which
// picks the page by them.
QList<PersonMarker> personMarkers(const LmRecords &records)
{
    QList<PersonMarker> markers;
    for (const std::shared_ptr<const Person> &person : records.onlineList) {
        const std::optional<KLatLng> at = latLng(person->sharedAt);
        if (!at)
            continue;
        // Points into the records' own table, which stays unchanged during this call. A person
        // linked to a known driver shows that driver's status, name and initial, but keeps the
        // person's key and shared position.
        const Driver *driver = nullptr;
        if (person->onMap) {
            const auto d = records.drivers.constFind(person->driverKey);
            if (d != records.drivers.constEnd())
                driver = &*d;
        }
        PersonMarker m;
        m.position = *at;
        m.kind = u"online"_s;
        m.key = person->key;
        if (driver) {
            m.status = driver->status;
            fillIdentity(m, driver->name, driver->initial);
        } else {
            m.status = person->status;
            fillIdentity(m, person->name, person->initial);
        }
        const QString &company = person->company;
        m.colour = company.isEmpty() ? QColor(maps_style::kPersonMarkersMediumSlateBlue)
                                     : companyColour(records, company);
        // The linked driver's photo goes first; without one the person's own photo key is used,
        // which may be empty and then asks for no photo.
        m.photoKey = driver && driver->hasPhoto ? driver->key : person->photoKey;
        m.shared = true;
        markers.append(m);
    }
    // Kept in two lists so that moving drivers can be added after all the others without a sort.
    QList<PersonMarker> still, moving;
    for (const std::shared_ptr<const Driver> &driver : records.driverList) {
        const std::optional<KLatLng> at = latLng(driver->position);
        if (!at)
            continue;
        PersonMarker m;
        m.position = *at;
        m.kind = u"driver"_s;
        m.key = driver->key;
        m.status = driver->status;
        fillIdentity(m, driver->name, driver->initial);
        m.colour = companyColour(records, driver->company);
        m.photoKey = driver->hasPhoto ? m.key : records.driverPhotos.value(m.key);
        // A heading is taken from moving drivers only, so a vehicle at rest shows no arrow from
        // its last turn.
        if (m.status == u"moving" && driver->heading)
            m.heading = *driver->heading;
        m.free = driver->duty.kind == u"shift" && driver->duty.free;
        m.gpsOff = driver->duty.gpsOff;
        (m.status == u"moving" ? moving : still).append(m);
    }
    markers += still;
    markers += moving;
    return markers;
}

// ---- painted pieces

/// Strokes a circle of `box` (whole, or as eight arcs of 22.5°), filled first when `fill` is
/// given.
void paintRing(QPainter &p, const QRectF &box, QColor colour, double width, bool dashed,
               std::optional<QColor> fill = std::nullopt)
{
    // The pen straddles the circle, so the radius gives up half its width and the stroke's outer
    // edge touches the box. A box of 10 with a width of 2 has radius 4, and the stroke covers 3 to
    // 5.
    const double r = std::min(box.width(), box.height()) / 2 - width / 2;
    const QRectF circle(box.center() - QPointF(r, r), QSizeF(2 * r, 2 * r));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (fill) {
        p.setPen(Qt::NoPen);
        p.setBrush(*fill);
        p.drawEllipse(circle);
    }
    p.setBrush(Qt::NoBrush);
    // Flat caps end each arc exactly at its angle; square or round ones would reach into the gaps
    // of a dashed ring.
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    // The dashed ring has eight arcs starting 45° apart and running 22.5° clockwise, so dash and
    // gap are equally long. In Qt's units an arc is 22.5 × 16 = 360 steps, negative for clockwise.
    if (!dashed) {
        p.drawEllipse(circle);
    } else {
        // Qt counts angles anticlockwise in sixteenths of a degree.
        for (int i = 0; i < 8; ++i)
            p.drawArc(circle, -i * 45 * 16, -int(22.5 * 16));
    }
    p.restore();
}

// Paints from the bottom up: shadow, glow, disc, number. The legend calls it with `onMap` false
// and gets the bare disc and number. The dot's opacity is multiplied into the painter's, so an
// outer fade is kept.
void paintStopDot(QPainter &p, const QPointF &centre, const StopDot &dot, const LmPalette &pal,
                  bool onMap)
{
    const double s = dot.size;
    const QRectF circle(centre - QPointF(s / 2, s / 2), QSizeF(s, s));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(p.opacity() * dot.opacity);
    if (onMap) {
        // Only dots of 20 px or more cast a shadow, set 2 px lower than the dot.
        if (s >= 20) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(maps_style::kPaintStopDotBlackAlpha16));
            const double spread = 3;
            p.drawEllipse(circle.adjusted(-spread, -spread + 2, spread, spread + 2));
        }
        // Small dots get a glow 1 px wide instead of 3: around a dot of 8 px the wide one would
        // outweigh the dot itself.
        const double spread = s >= 14 ? 3 : 1;
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(
            dot.glow.isValid() ? dot.glow : QColor(maps_style::kPaintStopDotDeepSkyBlue), 0.85));
        p.drawEllipse(circle.adjusted(-spread, -spread, spread, spread));
    }
    p.setBrush(pal.stop(dot.status));
    // A pending stop, or one without a status, has an outline. It is moved in by half the pen's
    // width, so the dot is no larger than the others of its size.
    if (dot.status.isEmpty() || dot.status == u"pending") {
        const double w = s >= 14 ? 2 : 1;
        p.setPen(QPen(pal.stopPending.line, w));
        p.drawEllipse(circle.adjusted(w / 2, w / 2, -w / 2, -w / 2));
    } else {
        p.setPen(Qt::NoPen);
        p.drawEllipse(circle);
    }
    if (dot.showNumber && !dot.number.isEmpty()) {
        QFont font = p.font();
        // The number is 0.43 of the dot: a dot of 30 px gets 13 px, one of 24 gets 10. The lower
        // limit is there because Qt accepts only pixel sizes above zero.
        font.setPixelSize(std::max(1, int(std::lround(0.43 * s))));
        font.setWeight(QFont::Black);
        p.setFont(font);
        p.setPen(pal.stopInk(dot.status));
        p.drawText(circle, Qt::AlignCenter, dot.number);
    }
    p.restore();
}

/// One marker of the map's marker layer: a box centred on its position, which takes its taps,
/// its look, painted in the box's coordinates, and what a tap opens.
class MapMarker {
public:
    // The tap action is given at construction and stays the same for the marker's life;
    // `MarkerLayer` calls a copy of it.
    MapMarker(QSizeF size, std::function<void()> onTap) : m_size(size), m_onTap(std::move(onTap)) {}
    MapMarker(const MapMarker &) = delete;
    MapMarker &operator=(const MapMarker &) = delete;
    virtual ~MapMarker() = default;

    // The box starts at (0, 0). `MarkerLayer::positions` subtracts its centre from the projected
    // point, which is what puts the middle of the box on the map position.
    [[nodiscard]] QRectF boundingRect() const { return {QPointF(), m_size}; }
    virtual void paint(QPainter *p) const = 0;
    [[nodiscard]] const std::function<void()> &onTap() const { return m_onTap; }

protected:
    // For a subclass whose size is known only once its own members are worked out. It must be
    // called before the marker is handed to a layer, which caches corners computed from the size.
    void setSize(QSizeF size) { m_size = size; }

private:
    QSizeF m_size;
    std::function<void()> m_onTap;
};

/// A stop dot centred in a 40 × 40 marker.
class StopDotMarker final : public MapMarker {
public:
    // The box is the same for dots of all sizes, so even one of 8 px can be hit. It also holds the
    // largest painting: a dot of 30 px reaches 15, its shadow 3 more and 2 lower, which makes 20,
    // exactly half the box. A larger dot needs a larger box, since the layer sizes its picture by
    // the boxes.
    StopDotMarker(StopDot dot, const LmPalette &palette, std::function<void()> onTap)
        : MapMarker({40, 40}, std::move(onTap)), m_dot(std::move(dot)), m_palette(palette)
    {
    }
    [[nodiscard]] const StopDot &dot() const { return m_dot; }
    void paint(QPainter *p) const override
    {
        paintStopDot(*p, QPointF(20, 20), m_dot, m_palette, true);
    }

private:
    StopDot m_dot;
    // Held by reference, so the palette must outlive the marker.
    const LmPalette &m_palette;
};

/// An avatar marker: 120 wide and 2h high, the avatar's centre at the box centre.
class AvatarMarker final : public MapMarker {
public:
    AvatarMarker(PersonMarker marker, const LmPalette &palette, double av, bool low,
                 std::optional<QImage> photo, std::function<void()> onTap)
        : MapMarker({}, std::move(onTap)), m_m(std::move(marker)), m_palette(palette), m_av(av),
          m_low(low), m_photo(std::move(photo))
    {
        // `m_r` is the status ring's radius, 3 px more than the avatar's; `m_h` is half the box's
        // height. An avatar of 40 gives a radius of 23 and a half height of 18 + 23 + 22 = 63, so
        // the box is 120 × 126; without the label it is 120 × 82. The room below is mirrored
        // above, as the avatar must stay at the centre.
        m_r = (av + 6) / 2;
        m_h = std::max(18 + m_r + (low ? 0 : 22), 36.0);
        setSize({120, 2 * m_h});
    }
    [[nodiscard]] const PersonMarker &marker() const { return m_m; }
    [[nodiscard]] double avatar() const { return m_av; }
    [[nodiscard]] bool hasLabel() const { return !m_low; }
    [[nodiscard]] bool photoShown() const { return m_photo && !m_photo->isNull(); }
    /// Where the heading arrow's centre stands, relative to the avatar's centre; none without.
    [[nodiscard]] std::optional<QPointF> arrowOffset() const
    {
        // Heading 0 points up and grows clockwise: 0 gives (0, -d) and 90 gives (d, 0). The
        // distance must match the triangle in `paint`, whose tip is 15 px beyond the ring and
        // whose base is 12 px nearer.
        if (!m_m.heading)
            return std::nullopt;
        const double a = *m_m.heading * std::numbers::pi / 180;
        const double d = m_r + 15 - 6; // the arrow's centre above the avatar's
        return QPointF(d * std::sin(a), -d * std::cos(a));
    }
    /// The free shift's outer ring: the wrapped avatar's radius; 0 without.
    [[nodiscard]] double outerRing() const { return m_m.free ? m_r + 5 : 0; }
    [[nodiscard]] bool labelDashed() const { return m_m.shared; }

    // Paints from the bottom up: the free shift's outer ring, halo, status ring, company disc,
    // initial, photo, veil, inner dashes, arrow, label. Each disc is smaller than the one before,
    // so what remains visible of the lower ones forms the rings.
    void paint(QPainter *p) const override
    {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setRenderHint(QPainter::SmoothPixmapTransform);
        // The middle of the box, which is the marker's place on the map. The label is laid out
        // from here and not from the avatar's centre, so it does not move down with a free shift's
        // avatar.
        const QPointF c(60, m_h);
        const QColor ring = m_m.status == u"moving"    ? m_palette.green
                            : m_m.status == u"stopped" ? m_palette.amber
                            : m_m.status == u"online"  ? m_palette.violet
                                                       : m_palette.slate;
        // A free shift's wrapped avatar keeps its top, so its centre lies 5 px lower.
        const QPointF ac = m_m.free ? c + QPointF(0, 5) : c;
        if (m_m.free)
            paintRing(*p, QRectF(ac - QPointF(m_r + 4, m_r + 4), QSizeF(2 * m_r + 8, 2 * m_r + 8)),
                      m_m.colour, 2, true);
        p->setPen(Qt::NoPen);
        p->setBrush(withAlpha(m_palette.halo, 0.9));
        p->drawEllipse(ac, m_r + 2, m_r + 2);
        p->setBrush(ring);
        p->drawEllipse(ac, m_r, m_r);
        // The disc's radius is 3 px less than the ring's, which leaves the status colour as a band
        // 3 px wide around it.
        const double a = m_av / 2;
        p->setBrush(m_m.colour);
        p->drawEllipse(ac, a, a);
        QFont font = p->font();
        font.setPixelSize(std::max(1, int(std::lround(0.42 * m_av))));
        font.setWeight(QFont::Black);
        p->setFont(font);
        p->setPen(QColor(maps_style::kPersonItemPaintBlack));
        const QRectF avatar(ac - QPointF(a, a), QSizeF(m_av, m_av));
        // The initial is drawn in any case and the photo goes over it, so a marker whose photo has
        // not arrived yet, or has none, still shows who it is.
        p->drawText(avatar, Qt::AlignCenter, m_m.initial);
        if (photoShown()) {
            QPainterPath clip;
            // The photo is clipped 3 px inside the disc, so the company's colour stays visible as
            // a rim. The inner save and restore drop the clip again before the veil and the label
            // are drawn.
            clip.addEllipse(ac, a - 3, a - 3);
            p->save();
            p->setClipPath(clip);
            p->drawImage(avatar.adjusted(3, 3, -3, -3), *m_photo);
            p->restore();
        }
        // The veil covers the disc but not the status ring, whose colour has to stay readable.
        if (m_m.dimmed()) {
            p->setPen(Qt::NoPen);
            p->setBrush(m_m.gpsOff
                            ? QColor::fromRgba(maps_style::kPersonItemPaintDimGrayAlpha60)
                            : QColor::fromRgba(maps_style::kPersonItemPaintLightSlateGrayAlpha40));
            p->drawEllipse(ac, a, a);
        }
        if (m_m.free)
            paintRing(*p, avatar, m_m.colour, 3, true);
        // The triangle is drawn pointing up and the painter is turned by the heading, clockwise as
        // y runs downwards. The save and restore keep the label upright.
        if (m_m.heading) {
            p->save();
            p->translate(ac);
            p->rotate(*m_m.heading);
            const double top = -m_r - 15;
            QPainterPath tri;
            tri.moveTo(0, top);
            tri.lineTo(7, top + 12);
            tri.lineTo(-7, top + 12);
            tri.closeSubpath();
            p->setPen(Qt::NoPen);
            p->setBrush(QColor::fromRgba(maps_style::kPersonItemPaintBlackAlpha35));
            // The shadow's offset is applied in the turned frame, so it falls towards the avatar
            // whatever the heading is.
            p->drawPath(tri.translated(0, 1.5));
            p->setBrush(m_m.colour);
            p->drawPath(tri);
            p->restore();
        }
        if (!m_low && !m_m.label.isEmpty()) {
            QFont lf = p->font();
            lf.setPixelSize(tv_maps_type::kPersonItemLfPx);
            lf.setWeight(QFont::Black);
            const QFontMetricsF fm(lf);
            // The text is at most 102 px wide, so with 7 px on each side the plate is at most 116
            // and stays within the box of 120. A text of 40 px gives a plate 54 wide that starts
            // at x = 33.
            const double textW = std::min(fm.horizontalAdvance(m_m.label), 116.0 - 14);
            const QRectF box(60 - (textW + 14) / 2, m_h + m_r + 4, textW + 14, fm.height() + 6);
            p->setPen(Qt::NoPen);
            p->setBrush(QColor::fromRgba(maps_style::kPersonItemPaintBlackAlpha16));
            p->drawRoundedRect(box.translated(0, 1.5), 6, 6);
            p->setBrush(m_palette.panel);
            // A dashed outline marks a place that a person shares. The plate is filled without a
            // pen first, then outlined, so the gaps between the dashes show the panel's colour.
            if (m_m.shared) {
                p->drawRoundedRect(box, 6, 6);
                QPen pen(m_m.colour, 2);
                // Qt measures dashes in pen widths: with a pen of 2 px these are 4 px drawn and 3
                // px left out.
                pen.setDashPattern({2, 1.5});
                p->setPen(pen);
                p->setBrush(Qt::NoBrush);
                p->drawRoundedRect(box.adjusted(1, 1, -1, -1), 6, 6);
            } else {
                p->setPen(QPen(m_m.colour, 2));
                p->drawRoundedRect(box.adjusted(1, 1, -1, -1), 6, 6);
            }
            p->setFont(lf);
            p->setPen(m_palette.ink);
            // The spare pixel keeps a text that just fits from being shortened through rounding.
            p->drawText(box, Qt::AlignCenter | Qt::TextSingleLine,
                        fm.elidedText(m_m.label, Qt::ElideRight, textW + 1));
        }
        p->restore();
    }

private:
    PersonMarker m_m;
    const LmPalette &m_palette;
    double m_av;
    bool m_low;
    std::optional<QImage> m_photo;
    double m_r = 0;
    double m_h = 0;
};

/// The attribution caption: one line on a translucent plate.
class Caption final : public V2Item {
public:
    // The size follows from the text, and `buildContent` uses it to put the caption in the bottom
    // right corner. It takes no mouse buttons, so a press on it goes to the map.
    Caption(QString text, bool dark) : m_text(std::move(text)), m_dark(dark)
    {
        m_font.setPixelSize(tv_maps_type::kCaptionPx);
        const QFontMetricsF fm(m_font);
        setSize({fm.horizontalAdvance(m_text) + 10, fm.height() + 4});
        setAcceptedMouseButtons(Qt::NoButton);
        setObjectName(u"lm-attribution"_s);
    }
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        p->fillRect(boundingRect(),
                    m_dark ? QColor::fromRgba(maps_style::kCaptionPaintOverrideBlackAlpha80)
                           : QColor::fromRgba(maps_style::kCaptionPaintOverrideWhiteAlpha80));
        p->setFont(m_font);
        p->setPen(m_dark ? QColor(maps_style::kCaptionPaintLightSkyBlue)
                         : QColor(maps_style::kCaptionPaintDarkSlateGray));
        p->drawText(boundingRect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    bool m_dark;
    QFont m_font;
};

/// The map's stop dots and avatar markers, placed, painted and hit-tested by one item. The
/// markers are not items of the scene: a fleet of thousands would lengthen the scene's list of
/// items, and every rebuild of the view around the map removes its hundreds of items from that
/// list one at a time. Each marker stands centred where the camera projects its position, worked
/// out again after the camera changed. A press on a marker (the topmost whose box holds the
/// point) is held, and its release within that marker's box opens it; a press elsewhere goes on
/// to the map beneath. Over a marker the pointer shows a pointing hand.
///
/// Painting is from one kept picture of them all: a frame rebuilt many times a minute would
/// otherwise paint every marker again, and a picture of each marker apart outgrows the pixmap
/// cache long before a fleet of thousands. The picture is drawn again only when a marker moves
/// (the camera changed) or the painter's device transform differs; else each paint is one
/// image. A pan moves every marker by one shift: the picture, drawn with a margin around the
/// box, is then laid that much further on whole device pixels, as the map's tiles are; when the
/// view leaves what it holds, the picture moves to hold the view again and only the markers of
/// the band it brings in are drawn, where the picture stands for them.
class MarkerLayer final : public V2Item {
public:
    // The left button is needed for taps and hover events for the hand cursor. Presses that hit no
    // marker are passed on in `mousePressEvent`, so the layer may cover the whole map without
    // blocking pans.
    MarkerLayer(KMapSurface *surface, QSizeF size) : m_surface(surface)
    {
        setSize(size);
        setAcceptedMouseButtons(Qt::LeftButton);
        setAcceptHoverEvents(true);
        setObjectName(u"lm-markers"_s);
    }
    /// Takes `marker`, centred on `position` and drawn after those added before it.
    void add(std::unique_ptr<MapMarker> marker, KLatLng position)
    {
        m_markers.push_back(Placed{std::move(marker), position});
        // Both caches are dropped: without the reset `positions` could return a list too short for
        // the new marker, and an empty `m_placed` makes `moved` ask for a fresh picture.
        m_camera.reset();
        m_placed.clear();
    }
    [[nodiscard]] int count() const { return int(m_markers.size()); }
    /// Where marker `index` stands now, in the map's coordinates.
    [[nodiscard]] QRectF box(int index) const
    {
        // `index` must be from 0 to below `count()`; it is not checked here.
        return m_markers[index].marker->boundingRect().translated(positions()[index]);
    }
    void resize(QSizeF size) override
    {
        // Qt must hear of the change before the bounding rectangle differs, or the scene would
        // keep looking for the item in its old place. Clearing `m_placed` has the picture drawn
        // anew for the new box.
        prepareGeometryChange();
        setSize(size);
        m_placed.clear();
    }

    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        // Takes the cheapest way that is right. No usable shift: draw everything anew. A shift
        // whose cover no longer holds the view: `follow` adds the missing band. Otherwise the kept
        // picture is laid down, moved by the shift.
        const QTransform device = p->deviceTransform();
        if (device.type() > QTransform::TxScale) {
            // Turned or sheared: straight onto the painter.
            paintMarkers(*p);
            return;
        }
        std::optional<QPointF> shift = moved(device);
        if (!shift) {
            draw(device);
            shift = QPointF();
        } else if (!m_cover.translated(*shift).contains(
                       device.mapRect(mapRectToParent(boundingRect())))) {
            follow(device, *shift);
        }
        // No marker lies near the view, so there is nothing to lay down. The cover was still
        // recorded, so this empty state is as reusable as a picture.
        if (m_picture.isNull())
            return;
        p->save();
        // Each picture pixel lands on one device pixel; smoothing could only blur it.
        p->setRenderHint(QPainter::SmoothPixmapTransform, false);
        // The picture's pixels fall on the device's pixels it was drawn for.
        const QPointF at = QPointF(m_at) + QPointF(std::round(shift->x()), std::round(shift->y()));
        p->drawImage(device.inverted().mapRect(QRectF(at, m_picture.size())), m_picture);
        p->restore();
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        // Accepting the press makes this item the receiver of the release. An ignored one goes to
        // the item beneath, which lets the map start a pan.
        m_pressed = markerAt(event->pos());
        if (m_pressed < 0)
            event->ignore();
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override
    {
        // The held index is cleared before anything else, so one press opens at most once. The box
        // is worked out under the camera of this moment: if the marker has moved from under the
        // pointer meanwhile, nothing opens.
        const int pressed = std::exchange(m_pressed, -1);
        if (pressed < 0 || pressed >= count() || !box(pressed).contains(event->pos()))
            return;
        // A copy: what the tap opens may rebuild the map and take this layer with it.
        const std::function<void()> open = m_markers[pressed].marker->onTap();
        if (open)
            open();
    }
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override { pointAt(event->pos()); }
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override { pointAt(event->pos()); }
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *) override { showHand(false); }

private:
    struct Placed {
        std::unique_ptr<MapMarker> marker;
        KLatLng position;
    };

    /// The top-left corners of the markers' boxes under the camera as it stands now.
    [[nodiscard]] const QList<QPointF> &positions() const
    {
        const KMapCore &core = m_surface->core();
        const Camera camera{core.centre(), core.zoom()};
        // Projects the markers again only after the camera or the viewport changed. The returned
        // list is the cache itself and is overwritten by the next change, so `draw` copies it to
        // remember where the markers stood.
        if (m_camera != camera || m_viewport != core.viewport()) {
            m_camera = camera;
            m_viewport = core.viewport();
            m_positions.resize(m_markers.size());
            for (qsizetype i = 0; i < qsizetype(m_markers.size()); ++i) {
                const QRectF box = m_markers[i].marker->boundingRect();
                m_positions[i] = core.project(m_markers[i].position) - box.center();
            }
        }
        return m_positions;
    }

    /// The topmost marker whose box holds `at` (the map's coordinates), or -1.
    [[nodiscard]] int markerAt(QPointF at) const
    {
        const QList<QPointF> &pos = positions();
        // Runs backwards because later markers are drawn over earlier ones: where boxes overlap,
        // the one seen on top is found first.
        for (int i = count() - 1; i >= 0; --i) {
            const MapMarker &marker = *m_markers[i].marker;
            const QPointF local = at - pos[i];
            if (marker.boundingRect().contains(local))
                return i;
        }
        return -1;
    }

    void pointAt(QPointF at) { showHand(markerAt(at) >= 0); }
    void showHand(bool hand)
    {
        // The pointer's moves arrive in quick succession, so the cursor is touched only when it
        // has to change.
        if (hand == hasCursor())
            return;
        if (hand)
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
    }

    /// How far, in device pixels, every marker moved since the picture was drawn for `device`,
    /// when they all moved alike; else nothing.
    [[nodiscard]] std::optional<QPointF> moved(const QTransform &device) const
    {
        // A different device transform, or a count other than the one drawn, makes the picture
        // unusable. The count test also catches the empty `m_placed` left by `add` and `resize`.
        if (device != m_device || m_placed.size() != qsizetype(m_markers.size()))
            return std::nullopt;
        if (m_markers.empty())
            return QPointF();
        const QList<QPointF> &pos = positions();
        const QPointF delta = pos.constFirst() - m_placed.constFirst();
        // After a pan all markers differ from their drawn places by the same amount; after a zoom
        // they spread or close up, and the picture is of no use. The tolerance absorbs rounding in
        // the projection. A lone marker always counts as panned, which is right, as markers do not
        // grow with the zoom.
        for (qsizetype i = 1; i < pos.size(); ++i) {
            const QPointF d = pos[i] - m_placed[i];
            if (std::abs(d.x() - delta.x()) > 1e-6 || std::abs(d.y() - delta.y()) > 1e-6)
                return std::nullopt;
        }
        // Subtracting the mapped origin removes the translation and leaves the pure distance: at a
        // scale of 2, a shift of (10, 0) becomes (20, 0).
        return device.map(delta) - device.map(QPointF());
    }

    /// The cover of the box as it stands now: the box and a margin of a quarter of its shorter
    /// side, in the parent's coordinates.
    [[nodiscard]] QRectF coverNow() const
    {
        const QRectF box = mapRectToParent(boundingRect());
        // For a box of 1920 × 1080 the margin is 270, so a pan may go up to 270 px before the
        // picture has to be extended.
        const double margin = std::min(box.width(), box.height()) / 4;
        return box.adjusted(-margin, -margin, margin, margin);
    }

    /// Moves the picture to hold the box's cover again after a pan of `shift` device pixels:
    /// the pixels it holds stay, the markers of what it lacks are drawn where they stood when
    /// the picture was first drawn (it is laid the rounded shift further on, so the two meet).
    void follow(const QTransform &device, QPointF shift)
    {
        // Rounded in the same way as in `paint`, so the new band meets the kept pixels without a
        // seam.
        const QPointF laid(std::round(shift.x()), std::round(shift.y()));
        // Everything below in the picture's own device pixels, those of its first drawing.
        const QRectF cover = device.mapRect(mapRectFromParent(coverNow())).translated(-laid);
        const QRect area = cover.toAlignedRect();
        QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // Source mode copies the kept pixels as they are, alpha included, instead of blending
        // them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(m_at - area.topLeft(), m_picture);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // Within the old cover's whole pixels the picture was right: markers there are in it,
        // and where it held no pixels there were none.
        const QRect known(
            QPoint(int(std::ceil(m_cover.left())), int(std::ceil(m_cover.top()))),
            QPoint(int(std::floor(m_cover.right())) - 1, int(std::floor(m_cover.bottom())) - 1));
        const QRegion band = QRegion(area).subtracted(QRegion(known));
        const QTransform first = m_device * QTransform::fromTranslate(-area.x(), -area.y());
        const QList<QPointF> &pos = positions();
        for (const QRect &rect : band) {
            // Clipped parts of markers at the old picture's edge go: they are drawn whole.
            const QRect local = rect.translated(-area.topLeft());
            // The clip keeps a marker that reaches over the edge of the band from being painted a
            // second time on the kept pixels, where its translucent parts would grow darker.
            painter.setClipRect(local);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(local, Qt::transparent);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            for (qsizetype i = 0; i < m_placed.size(); ++i) {
                const MapMarker &marker = *m_markers[i].marker;
                const QPointF now = pos[i];
                // `back` and `now` add up to the place the marker was first drawn at: now 500 and
                // drawn at 800 gives back 300, and 500 + 300 = 800. The band is thus drawn in the
                // same coordinates as the rest of the picture.
                const QPointF back = m_placed[i] - now;
                const QRectF at =
                    m_device.mapRect(marker.boundingRect().translated(now).translated(back));
                if (!at.intersects(QRectF(rect)))
                    continue;
                painter.save();
                painter.setTransform(first);
                painter.translate(back);
                painter.setTransform(QTransform::fromTranslate(now.x(), now.y()), true);
                marker.paint(&painter);
                painter.restore();
            }
        }
        // The painter must let go of the image before it is moved away.
        painter.end();
        // `m_placed` and `m_device` stay as they are on purpose. Later shifts are still measured
        // from the first drawing, and `m_at` and `m_cover` are given in its pixels; updating one
        // without the others would lay the picture in the wrong place.
        m_picture = std::move(image);
        m_at = area.topLeft();
        m_cover = cover;
    }

    void draw(const QTransform &device)
    {
        m_device = device;
        // A copy, not a reference: these are the places that `moved` compares later positions
        // with.
        m_placed = positions();
        QRectF area;
        for (qsizetype i = 0; i < m_placed.size(); ++i)
            area |= m_markers[i].marker->boundingRect().translated(m_placed[i]);
        // Markers beyond the map's box and its margin are clipped away with it.
        const QRectF box = mapRectToParent(boundingRect());
        const double margin = std::min(box.width(), box.height()) / 4;
        const QRectF cover = box.adjusted(-margin, -margin, margin, margin);
        // Recorded before the early return below, so that an empty picture also has a cover that
        // says how far it holds.
        m_cover = device.mapRect(mapRectFromParent(cover));
        // The picture is only as large as the markers near the view need: the union of their
        // boxes, cut by the cover.
        area &= cover;
        const QRect pixels = device.mapRect(mapRectFromParent(area)).toAlignedRect();
        if (pixels.isEmpty()) {
            m_picture = {};
            return;
        }
        m_at = pixels.topLeft();
        m_picture = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        m_picture.fill(Qt::transparent);
        QPainter painter(&m_picture);
        // Maps as the device would and then moves the picture's corner to (0, 0), so the markers
        // fall on the same pixel fractions as if painted directly.
        painter.setTransform(device * QTransform::fromTranslate(-m_at.x(), -m_at.y()));
        paintMarkers(painter);
    }

    void paintMarkers(QPainter &p) const
    {
        const QList<QPointF> &pos = positions();
        for (qsizetype i = 0; i < pos.size(); ++i) {
            p.save();
            // Combined with the painter's transform, not put in its place: the function serves the
            // direct way in `paint` as well as the picture in `draw`, and each brings its own.
            p.setTransform(QTransform::fromTranslate(pos[i].x(), pos[i].y()), true);
            m_markers[i].marker->paint(&p);
            p.restore();
        }
    }

    KMapSurface *m_surface; ///< outlives the map item, and so this layer
    std::vector<Placed> m_markers;
    // The camera that `m_positions` was worked out for; empty means it must be done again. The
    // cache is mutable since it is filled from const lookups such as hit tests.
    mutable std::optional<Camera> m_camera;
    mutable QSize m_viewport;
    mutable QList<QPointF> m_positions;
    int m_pressed = -1;
    // Where the markers stood when the picture was first drawn; empty while there is no valid
    // picture.
    QList<QPointF> m_placed;
    QTransform m_device;
    // The area the picture speaks for, in the device pixels of its first drawing. It can be larger
    // than the picture, as the parts without markers are not stored.
    QRectF m_cover;
    QImage m_picture;
    // The picture's top left corner, in the same pixels as `m_cover`.
    QPoint m_at;
};

/// The faint grid and edge shading over the dark map; takes no pointer. It never changes while
/// the map moves under it, so it is drawn once into a picture of the device's pixels and each
/// frame lays that picture down: one image blend in place of some forty lines and four
/// gradients a frame (a one-pixel vertical line alone is a thousand spans, which the raster
/// engine hands to its thread pool in pieces).
class DarkGrid final : public V2Item {
public:
    explicit DarkGrid(QSizeF size)
    {
        setSize(size);
        // Neither presses nor hover events stop here, so the map and its markers below keep both.
        setAcceptedMouseButtons(Qt::NoButton);
        setAcceptHoverEvents(false);
        setObjectName(u"lm-grid"_s);
    }
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QTransform device = p->deviceTransform();
        if (device.type() > QTransform::TxScale) {
            // Turned or sheared: straight onto the painter.
            paintGrid(*p);
            return;
        }
        const QRect pixels = device.mapRect(boundingRect()).toAlignedRect();
        if (pixels.isEmpty())
            return;
        // The picture depends on the transform and the pixel area alone, so a change in either is
        // the one reason to draw it again.
        if (m_picture.isNull() || device != m_device || pixels != m_pixels) {
            m_device = device;
            m_pixels = pixels;
            m_picture = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
            m_picture.fill(Qt::transparent);
            QPainter painter(&m_picture);
            painter.setTransform(device * QTransform::fromTranslate(-pixels.x(), -pixels.y()));
            paintGrid(painter);
        }
        p->save();
        p->setRenderHint(QPainter::SmoothPixmapTransform, false);
        p->drawImage(device.inverted().mapRect(QRectF(pixels)), m_picture);
        p->restore();
    }

private:
    void paintGrid(QPainter &p) const
    {
        const QSizeF s = size();
        p.setPen(QPen(QColor::fromRgba(maps_style::kPaintGridDeepSkyBlueAlpha4), 1));
        for (double x = 0; x <= s.width(); x += 48)
            p.drawLine(QPointF(x, 0), QPointF(x, s.height()));
        for (double y = 0; y <= s.height(); y += 48)
            p.drawLine(QPointF(0, y), QPointF(s.width(), y));
        const auto band = [&](QPointF from, QPointF to, const QRectF &rect) {
            QLinearGradient g(from, to);
            g.setColorAt(0, QColor::fromRgba(maps_style::kPaintGridBlackAlpha40));
            g.setColorAt(1, Qt::transparent);
            p.fillRect(rect, g);
        };
        // The shading is 120 px deep but at most half of a side, so opposite bands never overlap:
        // a frame 200 wide and 1000 high gets 100.
        const double b = std::min({120.0, s.width() / 2, s.height() / 2});
        band({0, 0}, {0, b}, QRectF(0, 0, s.width(), b));
        band({0, s.height()}, {0, s.height() - b}, QRectF(0, s.height() - b, s.width(), b));
        band({0, 0}, {b, 0}, QRectF(0, 0, b, s.height()));
        band({s.width(), 0}, {s.width() - b, 0}, QRectF(s.width() - b, 0, b, s.height()));
    }

    QImage m_picture;
    QTransform m_device;
    QRect m_pixels;
};

} // namespace live_map

// ---- state

LmMapState::LmMapState(std::function<void()> rebuild, QObject *parent)
    : QObject(parent), m_rebuild(std::move(rebuild)), m_surface(new KMapSurface(this))
{
    // Until the surface is ready, `refit`, `focusOn`, `zoomBy` and `afterData` do nothing. From
    // here on the camera may move, and the people known at this moment are the ones that later
    // data is compared with.
    connect(m_surface, &KMapSurface::ready, this, [this] {
        m_ready = true;
        // Before the first page there is nothing to know: its positions are no newcomers.
        if (m_input.records && m_input.dataVersion > 0)
            m_knownKeys = live_map::positionKeys(*m_input.records);
        m_fitSig.clear();
        const QList<KLatLng> framed = points();
        // Without points the first build has already put the camera at home, so that fit is
        // recorded as done. With points the signature stays empty, and the next `refit` goes
        // ahead.
        if (framed.isEmpty())
            m_fitSig = live_map::fitSignature({}, m_input.insets, m_size);
    });
    connect(m_surface, &KMapSurface::cameraChanged, this, [this](bool gesture) {
        // A gesture starts the hold during which `refit` leaves the camera alone. `m_moving` is
        // set around the moves made here, so they are not taken for the user's.
        if (gesture && !m_moving) {
            m_userMs = KTimers::now();
            if (m_input.onUserMove)
                m_input.onUserMove();
        }
        // Put off to the next turn of the event loop, as a rebuild replaces the marker layer and
        // must not happen while the surface is still reporting its change. The zoom is read again
        // there, and `checkBand` makes repeated calls harmless.
        if (live_map::bandOf(m_surface->core().zoom()) != m_band) {
            QTimer::singleShot(0, this, [this] { checkBand(m_surface->core().zoom()); });
        }
    });
}

LmMapState::~LmMapState()
{
    if (m_anim)
        m_anim->stop();
    // The pointer is guarded: if the scene has already deleted the item it is null, and deleting
    // null does nothing. The item goes before the surface it draws from, which is a child object
    // and is deleted later.
    delete m_item.data();
}

int LmMapState::markerCount() const
{
    return m_layer ? static_cast<const live_map::MarkerLayer *>(m_layer.data())->count() : 0;
}

QRectF LmMapState::markerBox(int index) const
{
    // The layer is not checked here, so call this only with an index below `markerCount()`, which
    // is 0 while there is no layer.
    return static_cast<const live_map::MarkerLayer *>(m_layer.data())->box(index);
}

bool LmMapState::animating() const
{
    return m_anim && m_anim->state() == QAbstractAnimation::Running;
}

QList<KLatLng> LmMapState::points() const
{
    return m_input.records ? live_map::framedPoints(*m_input.records) : QList<KLatLng>{};
}

// Takes the input of one view rebuild and returns the lasting map item, which the caller places.
// It changes only what differs from the last call: camera and zoom range once, tiles on a change
// of the dark flag, markers on a new content key. Camera moves are put off until the caller has
// finished placing things.
QGraphicsItem *LmMapState::build(const LmMapInput &input, QSizeF size)
{
    // The comparisons must come before `m_input` is overwritten. The first build has nothing to
    // compare with and counts as neither new data nor new insets.
    const bool newData = m_hasInput && input.dataVersion != m_input.dataVersion;
    const bool newInsets = m_hasInput && input.insets != m_input.insets;
    const bool newSize = size != m_size;
    m_input = input;
    m_hasInput = true;
    // Photos belong to one company. Loads still under way compare their company with
    // `m_photoCompany` when they return, so changing it here discards them.
    if (m_photoCompany != input.company) {
        m_photoCompany = input.company;
        m_photos.clear();
        m_photoAsked.clear();
    }
    KMapCore &core = m_surface->core();
    // The starting camera is set directly, without animation, so the map opens on its content
    // instead of travelling there.
    if (!m_optionsBuilt) {
        const live_map::Settings &settings = input.settings;
        core.setZoomRange(5, settings.overlay ? 20 : 19);
        const live_map::Camera start = live_map::fitTarget(points(), settings, size, input.insets);
        core.moveTo(start.centre, start.zoom);
        m_band = live_map::bandOf(start.zoom);
        m_optionsBuilt = true;
    }
    if (m_tilesDark != input.dark) {
        core.replaceLayers(live_map::tileLayers(input.settings, input.dark));
        m_tilesDark = input.dark;
    }
    // A new background drops the map's kept picture: set only when it changes, or every
    // rebuild of the view would draw the map again.
    if (const QColor &background = LmPalette::of(input.dark).mapBg; core.background() != background)
        core.setBackground(background);
    if (!m_item)
        m_item = new KMapItem(m_surface, size);
    m_item->setObjectName(u"lm-map"_s);
    m_item->setVisible(true);
    // At the same size nothing moves: the viewport is set again only for a new size.
    if (m_item->size() != size)
        m_item->resize(size);
    // The marker layer may outlive this build, as a new size alone does not change the content
    // key; it therefore has to be resized by hand.
    if (newSize) {
        for (QGraphicsItem *child : m_item->childItems()) {
            if (child->data(0).toString() == u"lm-markers")
                static_cast<V2Item *>(static_cast<QGraphicsObject *>(child))->resize(size);
        }
    }
    m_size = size;
    if (m_ready && newSize) {
        QTimer::singleShot(0, this, [this] { refit(); });
    }
    // New data takes precedence, as `afterData` ends in a `refit` that sees the new insets too.
    if (newData) {
        QTimer::singleShot(0, this, [this] { afterData(); });
    } else if (newInsets) {
        QTimer::singleShot(0, this, [this] { refit(); });
    }
    // Everything the markers and lines depend on. While the key stays the same, a rebuild of the
    // view keeps the existing layer and its picture. An arrived photo clears the stored key to
    // force new content.
    const QString key = QString::number(input.dataVersion) + u'|' + QString::number(int(m_band)) +
                        u'|' + QString::number(input.dark) + u'|' +
                        QString::number(!input.metrics.tall());
    if (key != m_viewKey) {
        m_viewKey = key;
        buildContent();
    }
    m_surface->requestTiles();
    return m_item;
}

void LmMapState::release(bool placedAgain)
{
    if (!m_item)
        return;
    // The item stays in its scene, at the top, until the build places it again: taking it out
    // of the scene and adding it back would unregister and register it with its children.
    m_item->setParentItem(nullptr);
    if (!placedAgain) {
        m_item->setVisible(false);
        return;
    }
    // Placed again in the same build, it stays shown (hiding and showing it walks its children
    // twice); a press held on the map or a marker ends as a hide would end it.
    if (QGraphicsScene *scene = m_item->scene()) {
        QGraphicsItem *grabber = scene->mouseGrabberItem();
        if (grabber && (grabber == m_item || m_item->isAncestorOf(grabber)))
            grabber->ungrabMouse();
    }
}

// Replaces the lines, the marker layer and the caption from the current input. The old ones are
// found by the tag in data slot 0, so whatever is added here must carry a tag listed in the loop,
// or it would pile up with each build.
void LmMapState::buildContent()
{
    using namespace live_map;
    ++m_contentBuilds;
    KMapCore &core = m_surface->core();
    for (QGraphicsItem *child : m_item->childItems()) {
        const QString tag = child->data(0).toString();
        if (tag == u"lm-caption" || tag == u"lm-markers")
            delete child;
    }
    const LmRecords *records = m_input.records;
    if (!records) {
        core.setPolylines({});
        return;
    }
    QList<KMapPolyline> lines = routeLines(*records);
    lines += trails(*records);
    core.setPolylines(lines);
    const LmPalette &pal = LmPalette::of(m_input.dark);
    const QPointer<LmMapState> self(this);
    // Makes the tap action of a marker. The callback is looked up at the moment of the tap, so the
    // latest input's is used, and the guarded pointer turns a tap after this object's end into
    // nothing.
    const auto open = [self](QString kind, QString key) {
        return [self, kind = std::move(kind), key = std::move(key)] {
            if (self && self->m_input.onOpen)
                self->m_input.onOpen(kind, key);
        };
    };
    auto *layer = new MarkerLayer(m_surface, m_size);
    m_layer = layer;
    // Stops are added before people, so avatars lie over dots and win a tap where the two overlap.
    for (const StopDot &dot : stopDots(*records, m_band))
        layer->add(std::make_unique<StopDotMarker>(dot, pal, open(u"stop"_s, dot.key)),
                   dot.position);
    const bool low = m_band == Band::Low;
    const double av = m_input.metrics.mapAv(low);
    // Photos are kept at twice the avatar's size, so they stay sharp on dense screens. The size is
    // part of the cache key: an avatar of 40 looks for the photo's key followed by "@80".
    const int side = int(std::lround(2 * av));
    for (const PersonMarker &m : personMarkers(*records)) {
        std::optional<QImage> photo;
        if (!m.photoKey.isEmpty()) {
            const QString cacheKey = m.photoKey + u'@' + QString::number(side);
            // A miss starts the load and the marker is built without a photo. When the photo
            // arrives, `loadPhoto` asks for a rebuild, which finds it here.
            if (const auto it = m_photos.constFind(cacheKey); it != m_photos.constEnd())
                photo = *it;
            else
                loadPhoto(m.photoKey, side);
        }
        layer->add(std::make_unique<AvatarMarker>(m, pal, av, low, photo, open(m.kind, m.key)),
                   m.position);
    }
    // Below the caption.
    layer->setData(0, u"lm-markers"_s);
    layer->setParentItem(m_item);
    // Without the server's credit, the credit of the build's pale map.
    const QString text = m_input.attribution.isEmpty() ? kPaleTileCredit() : m_input.attribution;
    auto *caption = new Caption(text, m_input.dark);
    caption->setData(0, u"lm-caption"_s);
    caption->setParentItem(m_item);
    caption->setZValue(10);
    caption->setPos(m_size.width() - caption->size().width(),
                    m_size.height() - caption->size().height());
}

// Answers at once from the cache or not at all. On a miss the load is started, and the caller
// learns of the result through `photoArrived`, which carries the same cache key.
std::optional<QImage> LmMapState::photo(const QString &key, int side)
{
    if (key.isEmpty() || side < 1)
        return std::nullopt;
    const QString cacheKey = key + u'@' + QString::number(side);
    if (const auto it = m_photos.constFind(cacheKey); it != m_photos.constEnd())
        return *it;
    loadPhoto(key, side);
    return std::nullopt;
}

void LmMapState::loadPhoto(const QString &key, int side)
{
    const QString cacheKey = key + u'@' + QString::number(side);
    // Each key and size is asked for once. The note is not removed when a load fails, so the
    // rebuilds that follow do not repeat the request; it is cleared when the company changes.
    if (!m_input.source || m_photoAsked.contains(cacheKey))
        return;
    m_photoAsked.insert(cacheKey);
    const QPointer<LmMapState> self(this);
    LiveMapSource *source = m_input.source;
    const QString company = m_photoCompany;
    // The lambda captures nothing and gets its values as parameters: they are copied into the
    // coroutine's frame, while captures would be gone with the lambda object after the first
    // suspension.
    kDetach(
        [](QPointer<LmMapState> self, LiveMapSource *source, QString key, QString cacheKey,
           int side, QString company) -> QCoro::Task<void> {
            const std::optional<QImage> image = co_await source->photo(key);
            // This object may have been deleted, or the company changed, during any wait, so both
            // are checked again after each `co_await`.
            if (!self || !image || image->isNull() || self->m_photoCompany != company)
                co_return;
            // Smooth scaling is slow enough to hold up frames, so it runs on the thread pool with
            // its own handle to the image.
            QFuture<QImage> scaling = QtConcurrent::run([img = *image, side] {
                // Filled to the square and cut in its middle, so that a portrait keeps the face.
                const QImage filled = img.scaled(side, side, Qt::KeepAspectRatioByExpanding,
                                                 Qt::SmoothTransformation);
                // With a side of 80, a portrait of 400 × 600 is scaled to 80 × 120 and cut from y
                // = 20 to 100.
                return filled.copy((filled.width() - side) / 2, (filled.height() - side) / 2, side,
                                   side);
            });
            const QImage scaled = co_await scaling;
            if (!self || self->m_photoCompany != company)
                co_return;
            self->m_photos.insert(cacheKey, scaled);
            Q_EMIT self->photoArrived(cacheKey);
            // The data version has not changed, so without this the next build would find the same
            // key and keep the markers without the photo.
            self->m_viewKey.clear();
            if (self->m_rebuild)
                self->m_rebuild();
        }(self, source, key, cacheKey, side, company),
        u"loading a live map photo"_s);
}

// Fits the camera to the current points unless something speaks against it. `force` overrides the
// user's hold, an open dialog and an unchanged signature; `release` ends the hold itself, so that
// later automatic fits work again.
void LmMapState::refit(bool force, bool release, bool smooth)
{
    if (!m_ready || !(m_size.width() > 0) || !(m_size.height() > 0))
        return;
    if (release) {
        m_userMs = 0;
        m_fitSig.clear();
    }
    const live_map::Settings &settings = m_input.settings;
    if (!force) {
        // Zero means that no hold is running. Both returns here leave `m_fitSig` untouched, so the
        // change is still noticed by the first `refit` after the hold or the dialog ends.
        if (m_userMs != 0 && KTimers::now() - m_userMs < settings.holdMs)
            return;
        if (m_input.modalOpen && m_input.modalOpen())
            return;
    }
    const QList<KLatLng> framed = points();
    const QString sig = live_map::fitSignature(framed, m_input.insets, m_size);
    if (!force && sig == m_fitSig)
        return;
    m_fitSig = sig;
    moveTo(live_map::fitTarget(framed, settings, m_size, m_input.insets), smooth);
}

void LmMapState::focusOn(double lat, double lng)
{
    if (!m_ready || !(m_size.width() > 0) || !(m_size.height() > 0) ||
        !kmercator::isValid(lat, lng))
        return;
    const live_map::Settings &settings = m_input.settings;
    // Moves closer when needed but never further out: from zoom 12 it goes to the single zoom if
    // that is higher, from 18 it stays at 18 unless the single zoom lies above.
    const double z = std::max(m_surface->core().zoom(), settings.singleZoom);
    moveTo({live_map::freeCentre({lat, lng}, z, m_input.insets), z}, true);
    // Counts as a move by the user, so the next automatic fit does not take the camera away from
    // the chosen place at once.
    m_userMs = KTimers::now();
    if (m_input.onUserMove)
        m_input.onUserMove();
}

void LmMapState::zoomBy(double delta)
{
    if (!m_ready)
        return;
    m_userMs = KTimers::now();
    if (m_input.onUserMove)
        m_input.onUserMove();
    const KMapCore &core = m_surface->core();
    moveTo({core.centre(), std::clamp(core.zoom() + delta, 5.0, 19.0)}, true);
}

// Forgets the last fit, the hold and the known people. The next data then counts nobody as a
// newcomer, and the next `refit` moves the camera even to an equal view.
void LmMapState::reset()
{
    m_fitSig.clear();
    m_knownKeys.reset();
    m_userMs = 0;
}

void LmMapState::moveTo(const live_map::Camera &to, bool smooth)
{
    KMapCore &core = m_surface->core();
    // Read before the running animation is stopped, so a new move starts from where the camera is
    // now and not from where the old move was heading.
    const live_map::Camera from{core.centre(), core.zoom()};
    if (m_anim)
        m_anim->stop();
    // Stopping an animation early does not emit `finished`, so the old target is cleared here.
    m_animTo.reset();
    const int ms = smooth ? KMotion::ms(live_map::moveMs(from, to)) : 0;
    m_lastMoveMs = smooth ? live_map::moveMs(from, to) : 0;
    if (ms <= 0) {
        // The flag must surround the call, as the surface may report the change while it runs; the
        // handler would otherwise start a hold as if the user had moved the map.
        m_moving = true;
        m_surface->moveTo(to.centre, to.zoom);
        m_moving = false;
        checkBand(core.zoom());
        return;
    }
    // Created once and reused; connecting again for each move would run the handlers several times
    // per frame.
    if (!m_anim) {
        m_anim = new QVariantAnimation(this);
        m_anim->setStartValue(0.0);
        m_anim->setEndValue(1.0);
        connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            if (!m_animTo)
                return;
            // The animation itself runs evenly from 0 to 1 and the easing is applied here. From
            // zoom 12 to 14, an eased value of 0.25 gives 12.5; latitude and longitude are blended
            // in the same way.
            const double t = live_map::ease(value.toDouble());
            const live_map::Camera &a = m_animFrom;
            const live_map::Camera &b = *m_animTo;
            m_moving = true;
            m_surface->moveTo({a.centre.lat + (b.centre.lat - a.centre.lat) * t,
                               a.centre.lng + (b.centre.lng - a.centre.lng) * t},
                              a.zoom + (b.zoom - a.zoom) * t);
            m_moving = false;
        });
        connect(m_anim, &QVariantAnimation::finished, this, [this] {
            m_animTo.reset();
            checkBand(m_surface->core().zoom());
        });
    }
    m_animFrom = from;
    m_animTo = to;
    m_anim->setDuration(ms);
    m_anim->start();
}

void LmMapState::checkBand(double zoom)
{
    const live_map::Band band = live_map::bandOf(zoom);
    if (band == m_band)
        return;
    // Stored before the rebuild, because `build` reads it for the content key and for the sizes of
    // dots and avatars.
    m_band = band;
    if (m_rebuild)
        m_rebuild();
}

// Decides whether new data may move the camera. Somebody who had no position before and has one
// now forces a fit, even during the user's hold; otherwise the usual rules of `refit` apply.
void LmMapState::afterData()
{
    if (!m_ready || !m_input.records)
        return;
    const QSet<QString> keys = live_map::positionKeys(*m_input.records);
    bool newcomer = false;
    if (m_knownKeys) {
        for (const QString &key : keys) {
            if (!m_knownKeys->contains(key)) {
                newcomer = true;
                break;
            }
        }
    }
    // The set is replaced, not added to, so somebody who disappears and later returns counts as a
    // newcomer again. The first data after `reset` only fills it.
    m_knownKeys = keys;
    if (newcomer && !(m_input.modalOpen && m_input.modalOpen())) {
        m_fitSig.clear();
        // `release` is false: the hold is overruled for this one move but keeps running for the
        // fits that follow.
        refit(true, false, true);
    } else {
        refit();
    }
}

// ---- what floats over the map

namespace live_map {

/// A tool button: a rounded square with a centred glyph, panel-coloured when idle and accent
/// with a white glyph when active; a tooltip and a tap action.
class ToolButton final : public V2Item {
public:
    ToolButton(VaduIcon icon, double side, const LmPalette &palette, bool active, QString tip,
               std::function<void()> onTap)
        : m_icon(icon), m_side(side), m_palette(palette), m_active(active),
          m_onTap(std::move(onTap))
    {
        setSize({side, side});
        setToolTip(tip);
        setAcceptedMouseButtons(Qt::LeftButton);
        setCursor(Qt::PointingHandCursor);
    }
    [[nodiscard]] bool active() const { return m_active; }
    [[nodiscard]] QColor fill() const { return m_active ? m_palette.accent : m_palette.panel; }
    [[nodiscard]] QColor iconColour() const { return m_active ? QColor(Qt::white) : m_palette.ink; }
    void tap()
    {
        if (m_onTap)
            m_onTap();
    }
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(QPen(m_active ? m_palette.accent : m_palette.line, 1));
        p->setBrush(fill());
        // Moved in by half the pen's width, so that the outline of 1 px lies inside the button's
        // bounds and on whole pixels.
        p->drawRoundedRect(boundingRect().adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        m_icon.paint(*p, boundingRect(), 0.42 * m_side, iconColour());
        p->restore();
    }

protected:
    // The press has to be accepted for the release to arrive here. Sliding off the button before
    // letting go cancels the tap.
    void mousePressEvent(QGraphicsSceneMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *e) override
    {
        if (boundingRect().contains(e->pos()))
            tap();
    }

private:
    VaduIcon m_icon;
    double m_side;
    const LmPalette &m_palette;
    bool m_active;
    std::function<void()> m_onTap;
};

/// The legend bar: the head (icon, the title on wide frames, the chevron) and, while open, the
/// symbols with their labels in one row cut at the bar's edge.
class LegendBar final : public V2Item {
public:
    // One symbol with its label: a stop dot when `dot` is set, otherwise a ring in the colour
    // `ring`. `dashed` matters for rings only.
    struct Entry {
        std::optional<StopDot> dot;
        QColor ring;
        bool dashed = false;
        QString label;
    };
    LegendBar(const LmMetrics &lmm, const LmPalette &palette, bool folded, QString title,
              QList<Entry> entries, std::function<void()> onHead)
        : m_lmm(lmm), m_palette(palette), m_folded(folded), m_title(std::move(title)),
          m_entries(std::move(entries)), m_onHead(std::move(onHead))
    {
        m_s = lmm.fsXs();
        m_font.setPixelSize(std::max(1, int(std::lround(m_s))));
        m_font.setWeight(QFont::ExtraBold);
        m_titleFont = m_font;
        m_titleFont.setWeight(QFont::Black);
        m_titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.05 * m_s);
        // Must come after the fonts are set, as the widths are measured with them.
        layout();
        setAcceptedMouseButtons(Qt::LeftButton);
        setObjectName(u"lm-legend"_s);
    }
    [[nodiscard]] bool folded() const { return m_folded; }
    [[nodiscard]] bool titleShown() const { return m_lmm.wide(); }
    [[nodiscard]] double entryGap() const { return m_lmm.wide() ? 10 : 7; }
    [[nodiscard]] double headWidth() const { return m_headW; }
    [[nodiscard]] qreal naturalWidth() const override { return m_naturalW; }
    void tapHead()
    {
        if (m_onHead)
            m_onHead();
    }
    // Only the width can be set; the height always comes from the metrics. A width below
    // `naturalWidth()` cuts off the last entries and does not squeeze them.
    void resize(QSizeF size) override { setSize({size.width(), m_lmm.lgH()}); }
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF box = boundingRect();
        p->setPen(QPen(m_palette.line, 1));
        p->setBrush(m_palette.panel);
        p->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        p->setClipRect(box);
        const double h = box.height();
        const double icon = m_s + 2;
        // From here `x` takes the same steps as the sums in `layout`. The two must be changed
        // together, or the tappable head and the natural width would no longer match what is
        // drawn.
        double x = 8;
        VaduIcon{0xF05A}.paint(*p, QRectF(x, (h - icon) / 2, icon, icon), icon, m_palette.accent);
        x += icon;
        if (titleShown()) {
            x += 5;
            p->setFont(m_titleFont);
            p->setPen(m_palette.accent);
            const double w = QFontMetricsF(m_titleFont).horizontalAdvance(m_title.toUpper());
            p->drawText(QRectF(x, 0, w + 1, h), Qt::AlignVCenter | Qt::AlignLeft,
                        m_title.toUpper());
            x += w;
        }
        x += 4;
        // Turned about its own centre, so the glyph stays in place whether the bar is folded or
        // open.
        p->save();
        p->translate(x + icon / 2, h / 2);
        if (m_folded)
            p->rotate(180);
        VaduIcon{0xF078}.paint(*p, QRectF(-icon / 2, -icon / 2, icon, icon), icon,
                               m_palette.accent);
        p->restore();
        x += icon + 8;
        if (!m_folded) {
            const QFontMetricsF fm(m_font);
            p->setFont(m_font);
            for (const Entry &e : m_entries) {
                if (e.dot) {
                    paintStopDot(*p, QPointF(x + 7.5, h / 2), *e.dot, m_palette, false);
                    x += 15;
                } else {
                    paintRing(*p, QRectF(x, h / 2 - 5, 10, 10), e.ring, 2, e.dashed,
                              m_palette.halo);
                    x += 10;
                }
                x += m_lmm.wide() ? 5 : 3;
                const double w = fm.horizontalAdvance(e.label);
                p->setPen(m_palette.ink);
                p->drawText(QRectF(x, 0, w + 1, h), Qt::AlignVCenter | Qt::AlignLeft, e.label);
                x += w + entryGap();
            }
        }
        p->restore();
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *e) override
    {
        // Only the head folds and unfolds the bar. Releases over the entries do nothing, but the
        // accepted press still keeps them from the map below.
        if (e->pos().x() <= m_headW && boundingRect().contains(e->pos()))
            tapHead();
    }

private:
    void layout()
    {
        const double icon = m_s + 2;
        // Margin, icon, gap, chevron, margin. At a font size of 10 the icons are 12 wide, so the
        // head is 8 + 12 + 4 + 12 + 8 = 44, plus 5 and the title on wide frames.
        m_headW = 8 + icon + 4 + icon + 8;
        if (titleShown())
            m_headW += 5 + QFontMetricsF(m_titleFont).horizontalAdvance(m_title.toUpper());
        double w = m_headW;
        if (!m_folded) {
            const QFontMetricsF fm(m_font);
            // Symbol, gap, label, space to the next entry. A dot with a label 30 px wide takes 15
            // + 5 + 30 + 10 = 60 on a wide frame and 15 + 3 + 30 + 7 = 55 on a narrow one.
            for (const Entry &e : m_entries)
                w += (e.dot ? 15 : 10) + (m_lmm.wide() ? 5 : 3) + fm.horizontalAdvance(e.label) +
                     entryGap();
        }
        m_naturalW = w;
        setSize({w, m_lmm.lgH()});
    }

    LmMetrics m_lmm;
    const LmPalette &m_palette;
    bool m_folded;
    QString m_title;
    QList<Entry> m_entries;
    std::function<void()> m_onHead;
    double m_s = 10;
    QFont m_font;
    QFont m_titleFont;
    double m_headW = 0;
    double m_naturalW = 0;
};

/// The empty-map pill: the satellite dish and the text, fully rounded; lets the pointer
/// through to the map.
class EmptyPill final : public V2Item {
public:
    EmptyPill(double s, const LmPalette &palette, QString text)
        : m_s(s), m_palette(palette), m_text(std::move(text))
    {
        m_font.setPixelSize(std::max(1, int(std::lround(s))));
        m_font.setWeight(QFont::Bold);
        const QFontMetricsF fm(m_font);
        // The 7 px between icon and text are counted only when there is a text. The whole pill is
        // limited to 520 px, and `paint` shortens a longer text with an ellipsis.
        const double textW = m_text.isEmpty() ? 0 : 7 + fm.horizontalAdvance(m_text);
        setSize({std::min(520.0, 14 + (s + 1) + textW + 14), std::max(fm.height(), s + 1) + 14});
        setAcceptedMouseButtons(Qt::NoButton);
        setObjectName(u"lm-empty"_s);
    }
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF box = boundingRect().adjusted(0.5, 0.5, -0.5, -0.5);
        p->setPen(QPen(m_palette.line, 1));
        p->setBrush(m_palette.panel);
        p->drawRoundedRect(box, box.height() / 2, box.height() / 2);
        const double icon = m_s + 1;
        p->setOpacity(0.75);
        VaduIcon{0xF7C0}.paint(*p, QRectF(14, (size().height() - icon) / 2, icon, icon), icon,
                               m_palette.accent);
        p->setOpacity(1);
        // The same margin, icon and gap as in the constructor's width, so the text gets exactly
        // the room that was measured for it.
        const double x = 14 + icon + 7;
        p->setFont(m_font);
        p->setPen(m_palette.inkSoft);
        const QFontMetricsF fm(m_font);
        p->drawText(QRectF(x, 0, size().width() - x - 14, size().height()),
                    Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                    fm.elidedText(m_text, Qt::ElideRight, size().width() - x - 14));
        p->restore();
    }

private:
    double m_s;
    const LmPalette &m_palette;
    QString m_text;
    QFont m_font;
};

} // namespace live_map

const live_map::Settings &LiveMapView::mapSettings() const
{
    return m_page.map;
}

// Receives the kind and key that `buildContent` put into the marker. An unknown kind opens no
// page, but the hold is still renewed and the signal still sent.
void LiveMapView::openFromMap(const QString &kind, const QString &key)
{
    hold();
    if (kind == u"driver")
        openDriver(key);
    else if (kind == u"stop")
        openStop(key);
    else if (kind == u"online")
        openOnline(key);
    Q_EMIT mapOpened(kind, key);
}

// Puts the map zone together on each rebuild of the view. The map state is created once and kept,
// so camera, tiles and photos survive; grid, tools, legend and pill are made anew. The z values
// put the grid over the map and the controls over the grid.
void LiveMapView::placeMap(QGraphicsItem *zone, const LmMetrics &lmm, const VaduMetrics &m,
                           QSizeF size)
{
    if (!m_map) {
        const QPointer<LiveMapView> self(this);
        m_map = new LmMapState(
            [self] {
                if (self)
                    self->rebuild();
            },
            this);
    }
    const QPointer<LiveMapView> self(this);
    LmMapInput input;
    input.dataVersion = m_dataVersion;
    // A pointer to this view's own records, not a copy. The map state reads them again later, for
    // example in its delayed fits, so they must stay in place as long as it lives.
    input.records = &m_records;
    input.settings = mapSettings();
    input.dark = m_options.dark;
    input.metrics = lmm;
    input.insets = QMarginsF(fitPadding(lmm, size.width(), size.height()));
    input.attribution = input.settings.attribution;
    input.source = m_src;
    input.company = m_company;
    // The callbacks are kept by the map state beyond this call, so each checks a guarded pointer
    // before it touches the view.
    input.modalOpen = [self] { return self && self->modal(); };
    input.onUserMove = [self] {
        if (self)
            self->hold();
    };
    input.onOpen = [self](const QString &kind, const QString &key) {
        if (self)
            self->openFromMap(kind, key);
    };
    QGraphicsItem *map = m_map->build(input, size);
    map->setParentItem(zone);
    map->setPos(0, 0);
    if (m_options.dark) {
        auto *grid = new live_map::DarkGrid(size);
        grid->setParentItem(zone);
        grid->setZValue(1);
    }
    V2Item *column = tools(lmm);
    column->setParentItem(zone);
    column->setZValue(5);
    column->setPos(lmm.gap(), std::max(0.0, (size.height() - column->size().height()) / 2));
    if (!m_bare) {
        V2Item *bar = legend(lmm);
        bar->setParentItem(zone);
        bar->setZValue(5);
        // The legend gets what is left between dock and rail. With a width of 1920, a dock of 380,
        // a rail of 320 and a gap of 12 that is 1920 - 380 - 320 - 48 = 1172. When nothing is left
        // the bar is hidden.
        const double most = std::max(0.0, size.width() - lmm.dockW() - lmm.railW() - 4 * lmm.gap());
        bar->resize({std::min(bar->naturalWidth(), most), lmm.lgH()});
        bar->setPos(lmm.dockW() + 2 * lmm.gap(), size.height() - lmm.gap() - lmm.lgH());
        bar->setVisible(most > 0);
    }
    if (!hasPoints()) {
        V2Item *pill = mapEmpty(m);
        pill->setParentItem(zone);
        pill->setZValue(5);
        // Without the bare layout the pill has to stay clear of the rail on the right; in the bare
        // one a single gap to the edge is enough.
        const double right = m_bare ? lmm.gap() : lmm.railW() + 2 * lmm.gap();
        const double above = LmMetrics::clamp(lmm.vh(3.4), 30, 38) + lmm.gap();
        pill->setPos(std::max(0.0, size.width() - right - pill->size().width()),
                     size.height() - above - pill->size().height());
    }
}

V2Item *LiveMapView::tools(const LmMetrics &lmm)
{
    const LmPalette &pal = c();
    const QPointer<LiveMapView> self(this);
    const double side = lmm.toolBtn();
    auto *column = new V2Item;
    column->setObjectName(u"lm-tools"_s);
    // Wraps a map action for a button: it does nothing once the view or its map state is gone, and
    // renews the view's hold before it acts.
    const auto onMap = [self](std::function<void(LmMapState &)> call) {
        return [self, call = std::move(call)] {
            if (!self || !self->m_map)
                return;
            self->hold();
            call(*self->m_map);
        };
    };
    // `tip` does double duty: it is the key of the translated tooltip and the end of the button's
    // object name.
    struct Tool {
        char32_t icon;
        QString tip;
        std::function<void()> action;
        bool active;
    };
    // The fit button passes true three times: it ignores hold, dialog and signature, ends the
    // hold, and animates. The legend button is lit while the legend is open, that is, not
    // collapsed.
    const QList<Tool> list{
        {0x002B, u"zoom_in"_s, onMap([](LmMapState &s) { s.zoomBy(+1); }), false},
        {0xF068, u"zoom_out"_s, onMap([](LmMapState &s) { s.zoomBy(-1); }), false},
        {0xF065, u"fit"_s, onMap([](LmMapState &s) { s.refit(true, true, true); }), false},
        {0xF05A, u"legend"_s,
         [self] {
             if (self)
                 self->toggleCollapse(u"legend"_s);
         },
         !m_collapsed.value(u"legend"_s)},
    };
    double y = 0;
    for (const Tool &tool : list) {
        auto *button = new live_map::ToolButton(VaduIcon{tool.icon}, side, pal, tool.active,
                                                t(tool.tip), tool.action);
        button->setObjectName(u"lm-tool-"_s + tool.tip);
        button->setParentItem(column);
        button->setPos(0, y);
        y += side + 6;
    }
    // The loop leaves a gap after the last button, which is taken off again: four buttons of 40
    // give 4 × 46 - 6 = 178. `placeMap` needs the true height to centre the column.
    column->resize({side, std::max(0.0, y - 6)});
    return column;
}

V2Item *LiveMapView::legend(const LmMetrics &lmm)
{
    using Entry = live_map::LegendBar::Entry;
    const LmPalette &pal = c();
    QList<Entry> entries;
    for (const QString &status :
         {u"pending"_s, u"in_progress"_s, u"delivered"_s, u"failed"_s, u"late"_s, u"skipped"_s}) {
        live_map::StopDot dot;
        dot.status = status;
        dot.number = u"1"_s;
        // Must match the 15 px that `LegendBar` reserves for a dot in both `layout` and `paint`.
        dot.size = 15;
        dot.showNumber = true;
        entries.append({dot, {}, false, t(u"stop_"_s + status)});
    }
    // The rings repeat the colours `AvatarMarker` uses for moving, stopped and offline; the dashed
    // one stands for a free shift.
    entries.append({std::nullopt, pal.green, false, t(u"st_moving"_s)});
    entries.append({std::nullopt, pal.amber, false, t(u"k_stopped"_s)});
    entries.append({std::nullopt, pal.slate, false, t(u"k_offline"_s)});
    entries.append({std::nullopt, pal.green, true, t(u"lg_free_short"_s)});
    const QPointer<LiveMapView> self(this);
    auto *bar = new live_map::LegendBar(lmm, pal, m_collapsed.value(u"legend"_s), t(u"legend"_s),
                                        entries, [self] {
                                            if (self)
                                                self->toggleCollapse(u"legend"_s);
                                        });
    bar->setToolTip(QStringList{t(u"lg_pin"_s), t(u"lg_driver"_s), t(u"lg_free"_s)}.join(u" · "_s));
    return bar;
}

V2Item *LiveMapView::mapEmpty(const VaduMetrics &m)
{
    // The text grows with the frame within limits: a width of 1920 gives 12.288, while 1280 would
    // give 8.19 and is raised to 10.
    const double s = std::clamp(0.0064 * m.w, 10.0, 13.0);
    return new live_map::EmptyPill(s, c(), t(u"map_empty"_s));
}
