// The office camera's rules: time of day, zooms, flights, floor boxes and the static order.
#include "kits/tv_office/office_camera.h"

#include <algorithm>
#include <cmath>
#include <tuple>

using namespace office_world;

namespace ai_office {

// Holds the calculations behind the office view: light from the clock and weather, zoom limits,
// flights, floor boxes in tiles and the drawing order. officeEnv blends its light with
// officeSmooth, and stepFlight paces a flight with officeEase. A flight starts when its from and
// to values and tweenStart are set; stepFlight then needs times of that same clock. Most functions
// return values, while stepFlight changes the camera and officeElevSetup the simulation and its
// lifts.
double officeSmooth(double a, double b, double x)
{
    const double u = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return u * u * (3 - 2 * u);
}

AiOfficeEnv officeEnv(const QDateTime &utc, const kjson::Object *world)
{
    // Japan keeps no summer time: UTC + 9 h needs no time-zone data.
    const QDateTime japan = utc.toUTC().addSecs(9 * 3600);
    const QTime time = japan.time();
    AiOfficeEnv env;
    env.hour = time.hour();
    env.minute = time.minute();
    env.second = time.second();
    // The clock as decimal hours: 17:30:00 is 17.5.
    const double c = env.hour + env.minute / 60.0 + env.second / 3600.0;
    // A morning rise times an evening fall: 1 at noon, 0.5 at 17:06, halfway through the evening
    // step.
    env.sun = officeSmooth(5.4, 6.9, c) * (1 - officeSmooth(16.5, 17.7, c));
    // Two triangular peaks that never overlap: 0.9 at 17:00, gone by 16:06 and 17:54, and 0.5 at
    // 5:54, gone by 5:18 and 6:30.
    env.dusk = 0.9 * std::max(0.0, 1 - std::abs(c - 17) / 0.9) +
               0.5 * std::max(0.0, 1 - std::abs(c - 5.9) / 0.6);
    double cloud = 0;
    bool rain = false;
    if (world) {
        const kjson::Object *weather = kjson::obj(kjson::at(*world, "weather"));
        const kjson::Object *scene = weather ? kjson::obj(kjson::at(*weather, "scene")) : nullptr;
        if (scene) {
            const double readCloud = kjson::num(kjson::at(*scene, "cloud")).value_or(0);
            cloud = std::isfinite(readCloud) ? readCloud : 0;
            rain = kjson::num(kjson::at(*scene, "rain")).value_or(0) > 0;
        }
    }
    double dark = (1 - env.sun) * 0.62;
    if (rain)
        dark += 0.1;
    if (cloud > 0.6)
        dark += (cloud - 0.6) * 0.15;
    // A rainy night would reach 0.62 + 0.1 = 0.72; the cap holds it at 0.66.
    env.dark = std::min(dark, 0.66);
    env.dayT = std::clamp((c - 6) / 11, 0.0, 1.0);
    return env;
}

double officeFitZoom(QSizeF view, int worldTiles)
{
    const double worldW = double(std::max(1, worldTiles)) * kTilePx;
    return std::min(view.width() / worldW, (view.height() - 60) / (kWorldRows * kTilePx)) * 0.98;
}

double officeCloseZoom(double viewHeight, double dpr)
{
    const double d = dpr > 0 && std::isfinite(dpr) ? dpr : 1;
    // A height of 1080 at ratio 1.5 is 1620 device pixels: 4.5 is floored to 4, and 4 / 1.5 gives
    // a zoom of about 2.67.
    return std::max(1.0, std::floor(viewHeight * d / 360)) / d;
}

double officeSnapZoom(double zoom, double dpr)
{
    const double d = dpr > 0 && std::isfinite(dpr) ? dpr : 1;
    return std::max(1.0, std::floor(zoom * d)) / d;
}

double officeUserZoom(double zoom, double fit)
{
    const double low = 0.9 * fit;
    // Written as a negation so that a NaN zoom also ends at the lower bound.
    if (!(zoom >= low))
        return low;
    return std::min(zoom, 7.0);
}

double officeEase(double u)
{
    if (u < 0.5)
        return 4 * u * u * u;
    const double v = 2 - 2 * u;
    return 1 - v * v * v / 2;
}

QPointF AiOfficeCamera::toScreen(QPointF world) const
{
    return {(world.x() - x) * zoom + viewSize.width() / 2,
            (world.y() - y) * zoom + viewSize.height() / 2};
}

QPointF AiOfficeCamera::toWorld(QPointF screen) const
{
    return {(screen.x() - viewSize.width() / 2) / zoom + x,
            (screen.y() - viewSize.height() / 2) / zoom + y};
}

void AiOfficeCamera::stepFlight(double t)
{
    if (tweenStart < 0)
        return;
    // A duration of 0 or less jumps straight to the end.
    const double u = tweenDur > 0 ? std::clamp((t - tweenStart) / tweenDur, 0.0, 1.0) : 1.0;
    const double d = officeEase(u);
    x = fromX + (toX - fromX) * d;
    y = fromY + (toY - fromY) * d;
    // Zooms are kept above 0 before their logarithms.
    const double a = std::log(std::max(fromZoom, 1e-6));
    const double b = std::log(std::max(toZoom, 1e-6));
    // Blending logarithms makes the zoom change by equal factors: halfway from 1 to 4 it is 2, not
    // 2.5. At the end the target is taken as it is, free of rounding.
    zoom = u >= 1 ? toZoom : std::exp(a + (b - a) * d);
    if (u >= 1) {
        x = toX;
        y = toY;
        // Clears the flight, so flying() turns false and later steps leave the camera alone.
        tweenStart = -1;
    }
}

const QStringList &officeTourRooms()
{
    static const QStringList rooms{
        QStringLiteral("hub"),       QStringLiteral("dept:15"), QStringLiteral("dept:8"),
        QStringLiteral("cafe"),      QStringLiteral("fab"),     QStringLiteral("dining"),
        QStringLiteral("dept:3"),    QStringLiteral("cascade"), QStringLiteral("dept:2"),
        QStringLiteral("saaslobby"), QStringLiteral("dept:1"),  QStringLiteral("outside"),
        QStringLiteral("velia"),     QStringLiteral("dept:10")};
    return rooms;
}

AiOfficeBox officeFloorBox0(const QString &key, const OWorld &world)
{
    const double w = world.W.isSet() ? world.W() : 0;
    if (key == u"1")
        return {0, 1, 79, 50};
    if (key == u"2")
        return {80, 1, 127, 50};
    if (key == u"fab") {
        double right = w;
        if (!world.uppers.empty() && world.fab.isSet())
            right = world.fab().x2 + 2;
        return {128, 1, right, 51};
    }
    if (key == u"yard")
        return {0, 50, w, 72};
    return {0, 0, w, 72};
}

AiOfficeBox officeFloorBox(const QString &key, const OWorld &world)
{
    // Upper floors are tried first, so one with level 2 would win over the fixed box "2". With x0
    // = 10 and span 30 the box runs from 9 to 40.
    for (const OUpper &upper : world.uppers) {
        if (QString::number(upper.level) == key)
            return {double(upper.x0 - 1), 1, double(upper.x0 + upper.span), 50};
    }
    return officeFloorBox0(key, world);
}

std::vector<AiOfficeStatic> officeStaticOrder(OWorld &world)
{
    struct Entry {
        double depth;
        int rank;
        AiOfficeStatic thing;
    };
    std::vector<Entry> entries;
    entries.reserve(world.objs.size() + world.doors.size());
    int index = 0;
    for (OObj &obj : world.objs)
        entries.push_back({obj.base, index++, &obj});
    index = 0;
    // The offset ranks doors after objects of equal depth, which holds for up to 100,000 objects.
    // The entries point into the world, so its objects and doors must outlive the result.
    for (ODoor &door : world.doors)
        entries.push_back({door.base, 100000 + index++, &door});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return std::tie(a.depth, a.rank) < std::tie(b.depth, b.rank);
    });
    std::vector<AiOfficeStatic> out;
    out.reserve(entries.size());
    for (const Entry &entry : entries)
        out.push_back(entry.thing);
    return out;
}

void officeElevSetup(OSim &sim, OWorld &world)
{
    sim.v3Elevators = true;
    if (world.uppers.empty())
        return;
    for (OElevator &elevator : world.elevators) {
        // Position and target are equal, so no lift has a trip pending at the start.
        elevator.home = elevator.level;
        elevator.pos = elevator.level;
        elevator.target = elevator.level;
    }
    sim.elevatorLevels = int(world.uppers.size()) + 2;
}

} // namespace ai_office
