// brisel-office-probe: draws the AI office's world built from a layout file, until the office
// view paints it.
//
//     brisel-office-probe --layout <layout.json> --png <out.png> [--scale <px per tile>]
//                         [--dump <out.txt>]
//
// The file holds the layout map itself, or an answer of the office's "layout" call with the map
// under "layout". Every tile is drawn in its kind's colour (wall, wall face, gap; floor and
// ground in the floor's own colour, darker where furniture blocks it), then each room's
// outline, the doors (orange), the elevators (cyan, on the rows above their boarding tile) and
// the spots (a dot, white for desks and client seats, yellow for the rest). `--dump` writes the
// world's text dump beside it. Exit status 0 on success, 1 when the layout has a value of the
// wrong form, 2 on bad arguments or an unreadable file.
#include "core/json.h"
#include "kits/tv_presentation/model/office_world/office_world.h"

#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstdio>

using namespace office_world;

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: brisel-office-probe --layout <layout.json> --png <out.png> [--scale <n>] "
                 "[--dump <out.txt>]\n");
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString layoutPath;
    QString pngPath;
    QString dumpPath;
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
        else if (arg == u"--scale")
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

    std::shared_ptr<OWorld> world;
    try {
        world = buildWorld(layout);
    } catch (const OLayoutError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    const OWorld &w = *world;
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
    painter.end();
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
    return 0;
}
