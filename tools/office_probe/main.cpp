// brisel-office-probe: draws the AI office's world built from a layout file, until the office
// view paints it.
//
//     brisel-office-probe --layout <layout.json> --png <out.png> [--scale <px per tile>]
//                         [--dump <out.txt>] [--route <sx,sy,tx,ty>] [--frames <folder>]
//                         [--script <folder>] [--live <live.json> [--world <world.json>]
//                         [--seconds <n>] [--seed <n>]] [--v3 <answer.json>[,<answer.json>...]]
//
// The file holds the layout map itself, or an answer of the office's "layout" call with the map
// under "layout". Every tile is drawn in its kind's colour (wall, wall face, gap; floor and
// ground in the floor's own colour, darker where furniture blocks it), then each room's
// outline, the doors (orange), the elevators (cyan, on the rows above their boarding tile) and
// the spots (a dot, white for desks and client seats, yellow for the rest). `--dump` writes the
// world's text dump beside it. `--route` finds the walking route between two tiles, draws it
// (magenta) and prints its steps and cost or "route: none". `--frames` runs the simulation for
// a minute (seed 1, 0.05 s steps) and writes one picture per second, frame-00.png to
// frame-59.png, with every door shaded by its opening and every elevator's cab at its level and
// its door; with `--route` a walker walks to the route's end (44 px a second) and opens the
// doors on its way. `--script` plays a minute of scripted trips (seed 1, 0.05 s
// steps): a person from the lobby to a desk of the ground floor, one up to the second floor by
// elevator, one leaving the building, two walkers meeting in a corridor; one picture a second,
// each figure a dot (green while walking, blue when it stands or sits; not drawn while it rides).
// `--live` runs the office from a live answer (and `--world`'s world answer) for `--seconds`
// (60 unless given) in steps of 1/60 s, seeded with `--seed` (1 unless given), the wall clock
// at 2026-03-02 10:00 Japan time moving with the frames; the picture then shows every visible
// figure as a dot in its marker colour, and the probe prints who is where. `--v3` builds the
// world as the live-operations view does and hands the V3 layer its answers, the first at 0 s
// and one more every 20 s (with or without `--live`); the probe then also prints every layer
// figure with its status line and every room's sign (texts as their keys and placeholders).
// Exit status 0 on success, 1 when the layout has a value of the
// wrong form, 2 on bad arguments or an unreadable file.
#include "core/json.h"
#include "kits/tv_office_world/model/office_world/office_sim.h"
#include "kits/tv_office_world/model/office_world/office_v3.h"
#include "kits/tv_office_world/model/office_world/office_world.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTimeZone>

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

using namespace office_world;

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: brisel-office-probe --layout <layout.json> --png <out.png> [--scale <n>] "
                 "[--dump <out.txt>] [--route <sx,sy,tx,ty>] [--frames <folder>] "
                 "[--script <folder>] [--live <live.json> [--world <world.json>] "
                 "[--seconds <n>] [--seed <n>]] [--v3 <answer.json>[,<answer.json>...]]\n");
    return 2;
}

QColor tileColour(const OWorld &w, int x, int y)
{
    const auto i = std::size_t(w.idx(x, y));
    QColor colour;
    switch (w.type()[i]) {
    case kTileWall:
        colour = QColor(0x3b, 0x36, 0x44);
        break;
    case kTileFace:
        colour = QColor(0x8d, 0x86, 0x9a);
        break;
    case kTileGap:
        colour = QColor(0x10, 0x10, 0x14);
        break;
    default: {
        const OFloor *floor = w.fkind()[i];
        colour = floor ? QColor(floor->color) : QColor(0xff, 0x00, 0xff);
        if (!colour.isValid())
            colour = QColor(0x99, 0x99, 0x99);
    }
    }
    if (w.solid()[i])
        colour = colour.darker(170);
    return colour;
}

/// The tiles of "sx,sy,tx,ty", or none when the text is not four integers.
std::optional<std::array<int, 4>> parseRoute(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    std::array<int, 4> tiles{};
    for (int k = 0; k < 4; ++k) {
        bool ok = false;
        tiles[std::size_t(k)] = parts[k].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return tiles;
}

void drawRoute(QPainter &painter, int scale, int sx, int sy, const ORoute &route)
{
    painter.setPen(QPen(QColor(0xff, 0x3c, 0xc8), std::max(1, scale / 2)));
    QPointF from((sx + 0.5) * scale, (sy + 0.5) * scale);
    for (const auto &[x, y] : route) {
        const QPointF to((x + 0.5) * scale, (y + 0.5) * scale);
        painter.drawLine(from, to);
        from = to;
    }
}

/// Doors shaded from dark (shut) to orange (open); each elevator's shaft with its cab at its
/// level (level 0 at the bottom of ten) and a bar of its door's opening.
void drawMoving(QPainter &painter, int scale, const OWorld &w)
{
    for (const ODoor &d : w.doors) {
        const int h = d.orient == u"h" ? 2 : 1;
        const double open = std::clamp(d.open, 0.0, 1.0);
        const QColor shut(0x5a, 0x3a, 0x1a);
        const QColor wide(0xff, 0x9f, 0x43);
        const QColor shade(int(shut.red() + (wide.red() - shut.red()) * open),
                           int(shut.green() + (wide.green() - shut.green()) * open),
                           int(shut.blue() + (wide.blue() - shut.blue()) * open));
        painter.fillRect(d.tx * scale, d.ty * scale, d.len * scale, h * scale, shade);
    }
    constexpr double kShaftLevels = 10;
    for (const OElevator &e : w.elevators) {
        const QRectF shaft(e.tx * scale, (e.ty - 2) * scale, 2 * scale, 2 * scale);
        painter.fillRect(shaft, QColor(0x1c, 0x3d, 0x3b));
        const double level = std::clamp(e.pos, 0.0, kShaftLevels - 1);
        const double cabH = shaft.height() / kShaftLevels;
        painter.fillRect(
            QRectF(shaft.left(), shaft.bottom() - (level + 1) * cabH, shaft.width(), cabH),
            QColor(0x4e, 0xcd, 0xc4));
        painter.fillRect(QRectF(shaft.left(), shaft.bottom(),
                                shaft.width() * std::clamp(e.door, 0.0, 1.0),
                                std::max(1.0, scale / 4.0)),
                         QColor(Qt::white));
    }
}

/// A minute of the simulation, one picture a second; a walker follows `route` when given.
int writeFrames(const std::shared_ptr<OWorld> &world, const QImage &base, int scale,
                const QString &folder, const std::optional<std::array<int, 4>> &ends,
                const std::optional<ORoute> &route)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 2;
    }
    OSim sim(world, 1, [] { return QDateTime(QDate(2026, 1, 1), QTime(12, 0)); });
    std::shared_ptr<OActor> walker;
    if (ends && route && !route->empty()) {
        walker = std::make_shared<OActor>(QStringLiteral("person"), 1, kjson::Object{});
        walker->x = (*ends)[0] * kTilePx + 8;
        walker->y = (*ends)[1] * kTilePx + 11;
        walker->visible = true;
        sim._addActor(walker);
        auto end = std::make_shared<OSpot>();
        end->kind = QStringLiteral("floor");
        end->tx = (*ends)[2];
        end->ty = (*ends)[3];
        end->x = end->tx * kTilePx + 8;
        end->y = end->ty * kTilePx + 11;
        end->facing = QStringLiteral("down");
        end->temp = true;
        sim._goTo(*walker, OSpotRef(end), {});
    }
    constexpr double kStep = 0.05;
    constexpr int kStepsPerSecond = 20;
    constexpr int kSeconds = 60;
    double now = 0;
    for (int second = 0; second < kSeconds; ++second) {
        for (int k = 0; k < kStepsPerSecond; ++k) {
            now += kStep;
            sim.update(kStep, now, 0);
        }
        QImage frame = base;
        QPainter painter(&frame);
        drawMoving(painter, scale, *world);
        if (walker) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0xff, 0x3c, 0xc8));
            painter.drawEllipse(
                QPointF(walker->x / kTilePx * scale, (walker->y - 4) / kTilePx * scale),
                scale * 0.6, scale * 0.6);
        }
        painter.end();
        const QString path = QDir(folder).filePath(
            QStringLiteral("frame-%1.png").arg(second, 2, 10, QLatin1Char('0')));
        if (!frame.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 2;
        }
    }
    std::printf("frames: %d in %s\n", kSeconds, qPrintable(folder));
    return 0;
}

/// A visible person standing on tile (tx, ty).
std::shared_ptr<OActor> scriptedPerson(OSim &sim, int id, int tx, int ty)
{
    auto actor = std::make_shared<OActor>(QStringLiteral("person"), id, kjson::Object{});
    actor->x = tx * kTilePx + 8;
    actor->y = ty * kTilePx + 11;
    actor->visible = true;
    actor->state = QStringLiteral("arrived");
    sim._addActor(actor);
    sim.people.insert(id, actor);
    return actor;
}

/// A minute of scripted trips, one picture a second.
int writeScript(const std::shared_ptr<OWorld> &world, const QImage &base, int scale,
                const QString &folder)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 2;
    }
    OSim sim(world, 1, [] { return QDateTime(QDate(2026, 1, 1), QTime(12, 0)); });
    OSpot *desk = nullptr;
    OSpot *upstairs = nullptr;
    for (OSpot &spot : world->spots) {
        if (!desk && spot.kind == u"desk" && spot.room && spot.room->key == u"dept:8")
            desk = &spot;
        if (!upstairs && spot.tx >= 80 && spot.tx <= 125 && spot.ty > 4)
            upstairs = &spot;
    }
    const auto seated = [&sim](OActor &actor) { sim._seatedArrive(actor); };
    if (desk)
        sim._goTo(*scriptedPerson(sim, 1, 72, 9), desk, seated);
    if (upstairs)
        sim._goTo(*scriptedPerson(sim, 2, 73, 10), upstairs, seated);
    sim._leaveToElevator(*scriptedPerson(sim, 3, 60, 8));
    const auto corridorSpot = [](int tx) {
        auto spot = std::make_shared<OSpot>();
        spot->kind = QStringLiteral("floor");
        spot->tx = tx;
        spot->ty = 16;
        spot->x = tx * kTilePx + 8;
        spot->y = 16 * kTilePx + 11;
        spot->facing = QStringLiteral("down");
        spot->temp = true;
        return OSpotRef(spot);
    };
    sim._goTo(*scriptedPerson(sim, 4, 20, 16), corridorSpot(50), {});
    sim._goTo(*scriptedPerson(sim, 5, 50, 16), corridorSpot(20), {});

    constexpr double kStep = 0.05;
    constexpr int kStepsPerSecond = 20;
    constexpr int kSeconds = 60;
    double now = 0;
    for (int second = 0; second < kSeconds; ++second) {
        for (int k = 0; k < kStepsPerSecond; ++k) {
            now += kStep;
            sim.update(kStep, now, 0);
        }
        QImage frame = base;
        QPainter painter(&frame);
        drawMoving(painter, scale, *world);
        painter.setPen(Qt::NoPen);
        for (const std::shared_ptr<OActor> &actor : sim.actors) {
            if (!actor->visible)
                continue;
            painter.setBrush(actor->state == u"walking" ? QColor(0x5a, 0xf2, 0x7a)
                                                        : QColor(0x57, 0xb8, 0xff));
            painter.drawEllipse(
                QPointF(actor->x / kTilePx * scale, (actor->y - 4) / kTilePx * scale), scale * 0.6,
                scale * 0.6);
        }
        for (const ORobot &robot : sim.robots) {
            painter.setBrush(QColor(0xc4, 0x7d, 0xff));
            painter.drawRect(QRectF(robot.x / kTilePx * scale - scale * 0.4,
                                    (robot.y - 4) / kTilePx * scale - scale * 0.4, scale * 0.8,
                                    scale * 0.8));
        }
        painter.end();
        const QString path = QDir(folder).filePath(
            QStringLiteral("frame-%1.png").arg(second, 2, 10, QLatin1Char('0')));
        if (!frame.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 2;
        }
    }
    std::printf("script: %d frames in %s, %zu figures left\n", kSeconds, qPrintable(folder),
                sim.actors.size());
    return 0;
}

std::optional<kjson::Object> readAnswer(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<kjson::Value> value = kjson::parse(file.readAll());
    if (!value || !value->is_object())
        return std::nullopt;
    return value->get_object();
}

/// Runs the office from the server's answers and draws where everyone is at the end.
/// The probe's text lookup: the key, then its placeholders in key order ("k(a=1,b=2)").
QString probeText(const QString &key, const OTextValues &values)
{
    if (values.isEmpty())
        return key;
    QStringList keys = values.keys();
    keys.sort();
    QStringList parts;
    for (const QString &k : keys)
        parts.append(k + QLatin1Char('=') + values.value(k));
    return key + QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

int writeLive(const std::shared_ptr<OWorld> &world, QImage &image, int scale,
              const std::optional<kjson::Object> &live,
              const std::optional<kjson::Object> &worldAnswer,
              const QList<kjson::Object> &v3Answers, double seconds, std::uint64_t seed)
{
    auto elapsed = std::make_shared<double>(0);
    OSim sim(world, seed, [elapsed] {
        return QDateTime(QDate(2026, 3, 2), QTime(1, 0), QTimeZone::utc())
            .addMSecs(qint64(*elapsed * 1000));
    });
    std::unique_ptr<OV3Layer> v3;
    if (!v3Answers.isEmpty()) {
        sim.v3Elevators = true;
        v3 = std::make_unique<OV3Layer>(
            sim, probeText, [](double, double, int) {},
            [](const QString &text, const QString &) {
                std::printf("feed: %s\n", qPrintable(text));
            });
    }
    if (live)
        sim.applyData(*live);
    if (worldAnswer)
        sim.applyWorld(*worldAnswer);
    const auto applyV3 = [&](qsizetype k) {
        try {
            v3->apply(v3Answers[k]);
        } catch (const OV3Error &error) {
            v3->stale = true;
            std::printf("v3 answer %lld: %s\n", static_cast<long long>(k + 1), error.what());
        }
    };
    qsizetype applied = 0;
    if (v3)
        applyV3(applied++);
    const int frames = int(std::lround(seconds * 60));
    for (int f = 1; f <= frames; ++f) {
        *elapsed = f / 60.0;
        if (v3 && applied < v3Answers.size() && *elapsed >= 20.0 * double(applied) - 1e-9)
            applyV3(applied++);
        sim.update(1.0 / 60.0, *elapsed, 0);
    }
    QPainter painter(&image);
    drawMoving(painter, scale, *world);
    painter.setPen(Qt::NoPen);
    for (const std::shared_ptr<OActor> &actor : sim.actors) {
        if (!actor->visible)
            continue;
        painter.setBrush(QColor::fromString(actor->color));
        painter.drawEllipse(QPointF(actor->x / kTilePx * scale, (actor->y - 4) / kTilePx * scale),
                            scale * 0.7, scale * 0.7);
        const auto [tx, ty] = sim._tileOf(actor->x, actor->y);
        std::printf("%s %s at %d,%d %s %s\n", qPrintable(actor->cid()),
                    qPrintable(actor->intent ? actor->intent->key : QStringLiteral("-")), tx, ty,
                    qPrintable(actor->state), qPrintable(actor->pose));
    }
    painter.end();
    if (v3) {
        for (const auto &[key, actor] : v3->actors) {
            const auto [tx, ty] = sim._tileOf(actor->x, actor->y);
            std::printf("v3 %s %s at %d,%d %s: %s\n", qPrintable(actor->v3Actor->kind),
                        qPrintable(key), tx, ty, actor->visible ? "shown" : "hidden",
                        qPrintable(v3->statusLine(*actor)));
        }
        std::printf("v3: %zu presence figures\n", v3->presence->actors.size());
        for (const ORoom &room : world->rooms) {
            const QString sign = v3->roomSuffix(room);
            if (!sign.isEmpty())
                std::printf("sign %s: %s\n", qPrintable(room.key), qPrintable(sign));
        }
    }
    std::printf("office: %zu figures, %zu feed items, %zu particles after %.1f s\n",
                sim.actors.size(), sim.feed.size(), sim.particles.size(), seconds);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString layoutPath;
    QString pngPath;
    QString dumpPath;
    QString framesPath;
    QString scriptPath;
    QString livePath;
    QString worldPath;
    QString v3Paths;
    double seconds = 60;
    std::uint64_t seed = 1;
    std::optional<std::array<int, 4>> routeEnds;
    int scale = 4;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (i + 1 >= args.size())
            return usage();
        if (arg == u"--layout")
            layoutPath = args[++i];
        else if (arg == u"--png")
            pngPath = args[++i];
        else if (arg == u"--dump")
            dumpPath = args[++i];
        else if (arg == u"--frames")
            framesPath = args[++i];
        else if (arg == u"--script")
            scriptPath = args[++i];
        else if (arg == u"--live")
            livePath = args[++i];
        else if (arg == u"--world")
            worldPath = args[++i];
        else if (arg == u"--v3")
            v3Paths = args[++i];
        else if (arg == u"--seconds")
            seconds = std::clamp(args[++i].toDouble(), 0.0, 3600.0);
        else if (arg == u"--seed")
            seed = args[++i].toULongLong(nullptr, 0);
        else if (arg == u"--route") {
            routeEnds = parseRoute(args[++i]);
            if (!routeEnds)
                return usage();
        } else if (arg == u"--scale")
            scale = std::clamp(args[++i].toInt(), 1, 16);
        else
            return usage();
    }
    if (layoutPath.isEmpty() || pngPath.isEmpty())
        return usage();
    QFile file(layoutPath);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(layoutPath));
        return 2;
    }
    const std::optional<kjson::Value> parsed = kjson::parse(file.readAll());
    if (!parsed || !parsed->is_object()) {
        std::fprintf(stderr, "%s holds no JSON map\n", qPrintable(layoutPath));
        return 2;
    }
    kjson::Object layout = parsed->get_object();
    if (const kjson::Object *inner = kjson::obj(kjson::at(layout, "layout")))
        layout = *inner;
    QList<kjson::Object> v3Answers;
    if (!v3Paths.isEmpty()) {
        layout["v3"] = true;
        for (const QString &path : v3Paths.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const std::optional<kjson::Object> answer = readAnswer(path);
            if (!answer) {
                std::fprintf(stderr, "cannot read the V3 answer %s\n", qPrintable(path));
                return 2;
            }
            v3Answers.append(*answer);
        }
    }

    std::shared_ptr<OWorld> world;
    try {
        world = buildWorld(layout);
    } catch (const OLayoutError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    const OWorld &w = *world;
    std::optional<ORoute> route;
    if (routeEnds) {
        const auto [sx, sy, tx, ty] = *routeEnds;
        if (sx < 0 || sy < 0 || sx >= w.W() || sy >= w.H) {
            std::fprintf(stderr, "the route's start lies outside the %d x %d grid\n", w.W(), w.H);
            return 2;
        }
        OPathfinder finder(w);
        route = finder.find(sx, sy, tx, ty);
        if (route) {
            double cost = 0;
            int x = sx;
            int y = sy;
            for (const auto &[nx, ny] : *route) {
                cost += nx != x && ny != y ? OPathfinder::kDiagonal : 1.0;
                x = nx;
                y = ny;
            }
            std::printf("route: %zu steps, cost %.3f\n", route->size(), cost);
        } else {
            std::printf("route: none\n");
        }
    }
    QImage image(w.W() * scale, w.H * scale, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int y = 0; y < w.H; ++y) {
        for (int x = 0; x < w.W(); ++x)
            painter.fillRect(x * scale, y * scale, scale, scale, tileColour(w, x, y));
    }
    painter.setPen(QColor(255, 255, 255, 90));
    for (const ORoom &r : w.rooms)
        painter.drawRect(r.x * scale, r.y * scale, r.w * scale - 1, r.h * scale - 1);
    for (const ODoor &d : w.doors) {
        const int h = d.orient == u"h" ? 2 : 1;
        painter.fillRect(d.tx * scale, d.ty * scale, d.len * scale, h * scale,
                         QColor(0xff, 0x9f, 0x43));
    }
    for (const OElevator &e : w.elevators)
        painter.fillRect(e.tx * scale, (e.ty - 2) * scale, 2 * scale, 2 * scale,
                         QColor(0x4e, 0xcd, 0xc4));
    painter.setPen(Qt::NoPen);
    for (const OSpot &s : w.spots) {
        const bool seat = s.kind == u"desk" || s.kind == u"client";
        painter.setBrush(seat ? QColor(Qt::white) : QColor(0xff, 0xd1, 0x66));
        const double r = std::max(1.0, scale / 3.0);
        painter.drawEllipse(QPointF((s.tx + 0.5) * scale, (s.ty + 0.5) * scale), r, r);
    }
    const QImage base = image.copy();
    if (route && routeEnds)
        drawRoute(painter, scale, (*routeEnds)[0], (*routeEnds)[1], *route);
    painter.end();
    if (!livePath.isEmpty() || !v3Answers.isEmpty()) {
        std::optional<kjson::Object> live;
        if (!livePath.isEmpty())
            live = readAnswer(livePath);
        std::optional<kjson::Object> worldAnswer;
        if (!worldPath.isEmpty())
            worldAnswer = readAnswer(worldPath);
        if ((!livePath.isEmpty() && !live) || (!worldPath.isEmpty() && !worldAnswer)) {
            std::fprintf(stderr, "cannot read the live or world answer\n");
            return 2;
        }
        writeLive(world, image, scale, live, worldAnswer, v3Answers, seconds, seed);
    }
    if (!image.save(pngPath, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(pngPath));
        return 2;
    }
    if (!dumpPath.isEmpty()) {
        QFile dump(dumpPath);
        if (!dump.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(dumpPath));
            return 2;
        }
        dump.write(dumpWorld(w).toUtf8());
    }
    std::printf("%s: %d x %d tiles, %zu rooms, %zu objects, %zu spots, %zu doors\n",
                qPrintable(pngPath), w.W(), w.H, w.rooms.size(), w.objs.size(), w.spots.size(),
                w.doors.size());
    if (!framesPath.isEmpty()) {
        if (const int status = writeFrames(world, base, scale, framesPath, routeEnds, route))
            return status;
    }
    if (!scriptPath.isEmpty())
        return writeScript(world, base, scale, scriptPath);
    return 0;
}
