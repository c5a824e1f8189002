// The office bake: the atlas packer, the byte form of a picture, and `bakeOffice`, which makes
// the background, the skylines and the atlas of every sprite for one layout and its characters.
#include "kits/tv_office_world/model/office_art/bake.h"

#include "kits/tv_office_world/model/office_art/office_art_style.h"
#include "kits/tv_office_world/model/office_art/prop_parts.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include <algorithm>
#include <array>
#include <cstring>

Q_LOGGING_CATEGORY(lcOfficeBake, "brisel.office.bake")

namespace office_art {

// ---------------------------------------------------------------------------------------------
// The atlas.

OAtlas::Added OAtlas::add(const QString &key, Px sprite)
{
    // A repeated key returns before the size check and before the cursor moves, so a duplicate
    // leaves the atlas as it was, even when its sprite has another size.
    if (m_rects.contains(key))
        return Added::Duplicate;
    // These bounds make the single row break below enough: at most 2047 pixels plus the 1-pixel
    // gap is 2048, so a sprite that opens a new row fits in it without a further check.
    if (sprite.w < 1 || sprite.w > kMaxSpriteW || sprite.h < 1 || sprite.h > kMaxSpriteH)
        return Added::OutOfSize;
    // The gap counts towards the width. With the cursor at 2000, a sprite 50 wide needs 2051 and
    // opens a new row; if the tallest sprite of the old row is 64 high, the new row's top is 65
    // below the old one.
    if (m_cursorX + sprite.w + 1 > kWidth) {
        m_cursorX = 0;
        m_rowY += m_rowH + 1;
        m_rowH = 0;
    }
    // The rectangle takes its size from the sprite and so has to be made before the sprite is
    // moved into the entries.
    m_rects.insert(key, {m_cursorX, m_rowY, sprite.w, sprite.h});
    m_cursorX += sprite.w + 1;
    m_rowH = std::max(m_rowH, sprite.h);
    m_entries.push_back({key, std::move(sprite)});
    return Added::Placed;
}

// Replays the row breaks of `add` on copies of the cursor, the row's top and its height, so
// nothing is placed. Both must keep the same break rule, or `characterSprites` would decide on a
// height the atlas does not get. A count of 0 gives `height()`.
qint64 OAtlas::heightAfter(int count, int width, int spriteH) const
{
    qint64 cursor = m_cursorX;
    qint64 rowY = m_rowY;
    qint64 rowH = m_rowH;
    for (int n = 0; n < count; ++n) {
        if (cursor + width + 1 > kWidth) {
            cursor = 0;
            rowY += rowH + 1;
            rowH = 0;
        }
        cursor += width + 1;
        rowH = std::max<qint64>(rowH, spriteH);
    }
    return rowY + rowH + 1;
}

Px OAtlas::build() const
{
    Px atlas(kWidth, height());
    for (const Entry &entry : m_entries) {
        // The lookup cannot miss, since `add` inserts the rectangle and the entry together.
        const OAtlasRect &r = m_rects[entry.key];
        for (int row = 0; row < r.h; ++row) {
            // A sprite's rows follow each other directly, while those of the atlas are 2048 words
            // apart, so each row is copied by itself. For a rectangle at (65, 10), row 2 starts at
            // word 12 × 2048 + 65 = 24641.
            std::copy_n(entry.px.pixels.begin() + std::ptrdiff_t(row) * r.w, r.w,
                        atlas.pixels.begin() + (std::ptrdiff_t(r.y) + row) * kWidth + r.x);
        }
    }
    return atlas;
}

QByteArray OAtlas::takeBytes()
{
    // Zero bytes are clear pixels in this format, so the gaps and the unused ends of rows need no
    // writing later.
    QByteArray bytes(qsizetype(kWidth) * height() * 4, '\0');
    char *out = bytes.data();
    for (Entry &entry : m_entries) {
        const OAtlasRect &r = m_rects[entry.key];
        for (int row = 0; row < r.h; ++row) {
            // The offset is the same word position as in `build`, times the 4 bytes of a pixel.
            char *line = out + ((qsizetype(r.y) + row) * kWidth + r.x) * 4;
            const std::uint32_t *words = entry.px.pixels.data() + std::size_t(row) * r.w;
            for (int x = 0; x < r.w; ++x)
                pxRgbaWord(words[x], line + 4 * x);
        }
        entry.px = Px();
    }
    // Only the entries go. The rectangles, the cursor and the row heights stay, so `height()`,
    // `rects()` and `contains` answer as before, a placed key is still a duplicate, and a second
    // call gives a blank picture.
    m_entries.clear();
    return bytes;
}

void pxRgbaWord(std::uint32_t argb, char *out)
{
    const std::uint32_t a = argb >> 24;
    // Most words are opaque or clear: no arithmetic for them.
    if (a == 255 || a == 0) {
        // A clear word loses its colour: 0x00FFFFFF becomes four zero bytes, the same as
        // multiplying by an alpha of 0.
        const std::uint32_t keep = a == 255 ? argb : 0;
        out[0] = char((keep >> 16) & 0xFF);
        out[1] = char((keep >> 8) & 0xFF);
        out[2] = char(keep & 0xFF);
        out[3] = char(a);
        return;
    }
    // Integer division rounds down: a channel of 200 at alpha 128 gives 25600 / 255 = 100. The
    // largest product here, 255 × 254 = 64770, fits easily in 32 bits.
    out[0] = char(((argb >> 16) & 0xFF) * a / 255);
    out[1] = char(((argb >> 8) & 0xFF) * a / 255);
    out[2] = char((argb & 0xFF) * a / 255);
    out[3] = char(a);
}

QByteArray pxRgba(const Px &px)
{
    // The buffer may start uninitialized because the loop writes four bytes for each word and so
    // fills it exactly.
    QByteArray bytes(qsizetype(px.pixels.size()) * 4, Qt::Uninitialized);
    char *out = bytes.data();
    for (const std::uint32_t word : px.pixels) {
        pxRgbaWord(word, out);
        out += 4;
    }
    return bytes;
}

QByteArray bakedRectsJson(const QMap<QString, OAtlasRect> &rects)
{
    kjson::Object object;
    for (auto it = rects.cbegin(); it != rects.cend(); ++it) {
        kjson::Array rect;
        // Readers get bare numbers, so this order is the format: the sprite "white", packed first
        // in a bake, comes out as 0, 0, 64, 64.
        for (const int value : {it->x, it->y, it->w, it->h})
            rect.emplace_back(value);
        object[kjson::jstr(it.key())] = std::move(rect);
    }
    return kjson::serialize(object);
}

// ---------------------------------------------------------------------------------------------
// The bake.

namespace office_art_bake {

using office_world::OWorld;
using prop_parts::c;

/// Fills an atlas in the bake's order and remembers what it left out.
class Packer {
public:
    OAtlas atlas;
    QStringList outOfSize;

    void add(const QString &key, Px sprite)
    {
        // A key out of size never enters the atlas and is refused again each time it comes, so the
        // second check keeps it in the list once. Duplicates are dropped silently, which lets the
        // callers add without asking first.
        if (atlas.add(key, std::move(sprite)) == OAtlas::Added::OutOfSize &&
            !outOfSize.contains(key))
            outOfSize.append(key);
    }
};

/// The chair colours: the office's own, the plan colours, then each chair object's, first
/// occurrence first.
QStringList chairColours(const OWorld &world)
{
    // These eight are baked whether or not a chair in the layout uses them.
    QStringList colours = {c(office_art_style::kChairColoursDarkSlateGray),
                           c(office_art_style::kChairColoursBlack),
                           c(office_art_style::kChairColoursDarkSlateGray2),
                           c(office_art_style::kPlanPaidCornflowerBlue),
                           c(office_art_style::kPlanTrialGoldenrod),
                           c(office_art_style::kPlanFreeDarkGray),
                           c(office_art_style::kPlanPendingMediumSlateBlue),
                           c(office_art_style::kPlanOverdueFirebrick)};
    for (const office_world::OObj &o : world.objs) {
        // Colours are compared as text, so "#ABC" and "#abc" count as two and get their own
        // frames.
        if (o.kind == u"chair" && o.color && !colours.contains(*o.color))
            colours.append(*o.color);
    }
    return colours;
}

// The order of the calls is the packing order, so a sprite inserted or moved here can shift the
// rectangles of those after it. The world matters only for the chair colours.
void fixedSprites(Packer &p, const OWorld &world)
{
    Px white(64, 64);
    std::fill(white.pixels.begin(), white.pixels.end(), 0xFFFFFFFFu);
    p.add(c("white"), std::move(white));
    p.add(c("glow"), glowPx());
    Px shadow(10, 4);
    shadow.ellipse(5, 2, 5, 2, 0xFFFFFFFFu);
    p.add(c("shadow"), std::move(shadow));
    p.add(c("desk"), desk());
    p.add(c("deskDark"), desk(c(kDeskDarkColour)));
    p.add(c("monitor"), monitorFrame());
    for (const QString &colour : chairColours(world)) {
        const std::vector<Px> frames = chairFrames(colour);
        for (std::size_t n = 0; n < frames.size(); ++n)
            p.add(chairKey(colour, int(n)), frames[n]);
    }
    for (const char *kind : {"monstera", "tall", "bush"}) {
        for (int n = 0; n < 4; ++n)
            p.add(plantKey(kind, n), plant(c(kind), n));
    }
    p.add(c("bookshelf"), bookshelf());
    p.add(c("cabinet"), cabinet());
    p.add(c("printer"), printer());
    p.add(c("rack"), rack());
    p.add(c("roundTable"), roundTable());
    p.add(c("coffee"), coffeeMachine());
    p.add(c("fridge"), fridge());
    p.add(c("vending"), vending());
    p.add(c("cooler"), cooler());
    p.add(c("workbench"), workbench());
    // Drawn once and kept, because the mirrored sprite is made from the same picture.
    const Px machineSprite = machine();
    p.add(c("machine"), machineSprite);
    p.add(c("machineF"), machineSprite.flipX());
    p.add(c("shelfRack"), shelfRack());
    p.add(c("pallet"), pallet());
    p.add(c("gpu"), gpuBox());
    p.add(c("bigclock"), bigClock());
    p.add(c("wallclock"), wallClock());
    const std::vector<Px> robotFrames = robot();
    for (std::size_t n = 0; n < robotFrames.size(); ++n)
        p.add(robotKey(int(n)), robotFrames[n]);
    p.add(c("lamp"), streetLamp());
    p.add(c("ashtray"), ashtray());
    for (int n = 0; n < 4; ++n)
        p.add(treeKey(n), tree(n));
    p.add(c("elevator"), elevatorFrame());
    const std::vector<QString> &cars = carColours();
    for (std::size_t i = 0; i < cars.size(); ++i) {
        p.add(carKey(int(i), 1), car(cars[i], 1));
        p.add(carKey(int(i), -1), car(cars[i], -1));
    }
    const std::vector<Px> flags = flagFrames();
    for (std::size_t n = 0; n < flags.size(); ++n)
        p.add(flagKey(int(n)), flags[n]);
    p.add(c("clientDesk"), clientDesk());
    p.add(c("booth"), booth());
    // The 4.0 keeps the division in floating point: stage 1 passes 0.25, where an integer 4 would
    // pass 0.
    for (int stage = 0; stage < kDockDoorStages; ++stage)
        p.add(dockDoorKey(stage), dockDoor(stage / 4.0));
    p.add(c("andon"), andonPole());
    p.add(c("toolCart"), toolCart());
    p.add(c("locker"), locker());
    p.add(forkliftKey(1), forklift(1));
    p.add(forkliftKey(-1), forklift(-1));
    p.add(c("planter"), planter());
    for (const QString &family : fabFamilies())
        p.add(fabKey(family), fabMachine(family));
}

// Ends with one sprite per distinct key, not per object: an object that repeats a key has its
// sprite drawn again and the atlas drops it. Kinds missing from the chain add nothing here.
void objectSprites(Packer &p, const OWorld &world)
{
    for (const office_world::OObj &o : world.objs) {
        // The picture uses this width with its default filled in, while the keys below are made
        // from the optional itself. Whoever looks a sprite up has to pass the object's own value,
        // unset when it is unset.
        const int w = o.w.value_or(kPropWidth);
        if (o.kind == u"sofa") {
            p.add(sofaKey(o.color, o.w), sofa(o.color, w));
        } else if (o.kind == u"counter") {
            p.add(counterKey(o.w), counter(w));
        } else if (o.kind == u"conveyor") {
            p.add(conveyorKey(o.w), conveyor(w));
        } else if (o.kind == u"meetingTable") {
            p.add(meetingTableKey(o.w, o.h), meetingTable(w, o.h.value_or(kMeetingDepth)));
        } else if (o.kind == u"longTable") {
            p.add(longTableKey(o.w), longTable(w));
        } else if (o.kind == u"bench") {
            p.add(benchKey(o.w), bench(w));
        } else if (o.kind == u"arcade") {
            const QString colour = o.color.value_or(c(kArcadeColour));
            // Both variants of the flag are baked for each arcade, so the view can switch between
            // them without another bake.
            p.add(arcadeKey(o.color, false), arcade(colour, false));
            p.add(arcadeKey(o.color, true), arcade(colour, true));
        }
    }
    for (const office_world::OFabStation &s : world.fab().stations) {
        QString colour = c(kWipColour);
        // A station without a process, or whose process has a missing or null colour, keeps the
        // default.
        if (s.proc) {
            const kjson::Value *value = kjson::at(*s.proc, "color");
            if (value && !value->is_null())
                colour = kjson::str(value);
        }
        p.add(wipKey(colour), wipBox(colour));
    }
    // Places the default colour even when there are no stations or each has its own; when a
    // station has used it already, this is a duplicate.
    p.add(wipKey(c(kWipColour)), wipBox(c(kWipColour)));
    for (const office_world::OWallDecor &d : world.decor) {
        if (d.kind == u"sign")
            p.add(signKey(d.ww, d.color),
                  sign(d.ww.value_or(kSignWidth), d.color.value_or(c(kSignColour))));
    }
}

/// 108 frames per request; a key already baked adds nothing, and once the atlas would pass
/// `maxRows` the remaining requests are left out. Returns how many were left out.
int characterSprites(Packer &p, const std::vector<OCharReq> &requests, int maxRows)
{
    for (std::size_t n = 0; n < requests.size(); ++n) {
        const OCharReq &request = requests[n];
        const QString prefix = QStringLiteral("ch:") + request.key;
        // Frame 0 stands for the whole set, since the frames of a request are added together. The
        // key "p:ana" is looked up as "ch:p:ana:0".
        if (p.atlas.contains(prefix + QStringLiteral(":0")))
            continue;
        // Room is checked for the whole set before the first frame is drawn, so the height limit
        // never cuts a character in half. The count takes in this request and all after it,
        // repeated keys too: with 10 requests, stopping at index 7 returns 3.
        if (p.atlas.heightAfter(kCharFrames, kCharW, kCharH) > maxRows)
            return int(requests.size() - n);
        const CharSpec appearance = charSpec(request);
        for (int frame = 0; frame < kCharFrames; ++frame)
            p.add(prefix + QLatin1Char(':') + QString::number(frame),
                  drawCharFrame(appearance, frame));
    }
    return 0;
}

double lap(QElapsedTimer &clock)
{
    // Each lap covers the time since the last one, because the clock restarts here; 2,500,000 ns
    // gives 2.5.
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    return ms;
}

} // namespace office_art_bake

OBaked bakeWorld(const office_world::OWorld &world, const std::vector<OCharReq> &requests,
                 OBakeTimes *times, int maxRows)
{
    namespace ob = office_art_bake;
    QElapsedTimer clock;
    clock.start();
    // Times are gathered in a local, so a bake that throws leaves the caller's struct untouched.
    OBakeTimes spent;

    OBaked baked;
    {
        // The block ends the life of the background's words as soon as their bytes exist, before
        // the atlas is filled.
        const Px background = bakeBackground(world);
        baked.backgroundWidth = background.w;
        baked.backgroundHeight = background.h;
        spent.background = ob::lap(clock);
        baked.backgroundBytes = pxRgba(background);
        spent.bytes += ob::lap(clock);
    }

    ob::Packer packer;
    ob::fixedSprites(packer, world);
    ob::objectSprites(packer, world);
    spent.sprites = ob::lap(clock);
    // Characters come last, and `maxRows` stops only them: the fixed and object sprites above are
    // packed without that limit.
    const int leftOut = ob::characterSprites(packer, requests, maxRows);
    spent.characters = ob::lap(clock);

    const OSkyline sky = bakeSkyline(world);
    // The skyline is added to the background's time, as the conversions share one total in
    // `bytes`.
    spent.background += ob::lap(clock);
    baked.atlasWidth = OAtlas::kWidth;
    baked.atlasHeight = packer.atlas.height();
    baked.rects = packer.atlas.rects();
    baked.atlasBytes = packer.atlas.takeBytes();
    baked.skylineWidth = sky.width;
    baked.skylineBytes = pxRgba(sky.strip);
    baked.hazedSkylineBytes = pxRgba(sky.hazed);
    spent.bytes += ob::lap(clock);

    // Neither case below fails the bake: the result is returned with those keys missing from
    // `rects`.
    if (!packer.outOfSize.isEmpty()) {
        qCWarning(lcOfficeBake).noquote()
            << QStringLiteral("[office] sprites too large for the atlas, not baked: %1")
                   .arg(packer.outOfSize.join(QStringLiteral(", ")));
    }
    if (leftOut > 0) {
        qCWarning(lcOfficeBake).noquote()
            << QStringLiteral("[office] the atlas is full: %1 of %2 character requests not baked")
                   .arg(leftOut)
                   .arg(requests.size());
    }
    if (times)
        *times = spent;
    return baked;
}

OBaked bakeOffice(const kjson::Object &layout, const std::vector<OCharReq> &requests,
                  OBakeTimes *times)
{
    QElapsedTimer clock;
    clock.start();
    // The world lives until this function returns, so the reference passed to `bakeWorld` stays
    // valid throughout.
    const std::shared_ptr<office_world::OWorld> world = office_world::buildWorld(layout);
    const double built = double(clock.nsecsElapsed()) / 1e6;
    OBaked baked = bakeWorld(*world, requests, times);
    // Must come after `bakeWorld`, which assigns the whole struct and leaves `world` at 0.
    if (times)
        times->world = built;
    return baked;
}

std::vector<OCharReq> demoCharRequests()
{
    const auto look = [](std::initializer_list<std::pair<std::string_view, kjson::Value>> entries) {
        kjson::Object object;
        for (const auto &[key, value] : entries)
            object[key] = value;
        return std::optional<kjson::Object>(object);
    };
    std::vector<OCharReq> requests;
    // With no look, uniform or tint, everything about this one is drawn from the name and the
    // kind.
    requests.push_back({.key = QStringLiteral("p:ana"),
                        .kind = QStringLiteral("person"),
                        .name = QStringLiteral("Ana Lima")});
    requests.push_back({.key = QStringLiteral("p:kenji"),
                        .kind = QStringLiteral("person"),
                        .name = QStringLiteral("Kenji Sato"),
                        .look = look({{"hs", 2}, {"gl", true}, {"beard", "stubble"}}),
                        .jacket = true});
    requests.push_back(
        {.key = QStringLiteral("p:yuki"),
         .kind = QStringLiteral("person"),
         .name = QStringLiteral("Yuki Tanaka"),
         .look = look(
             {{"f", true}, {"hs", 5}, {"hair", office_art_style::kDemoCharRequestsHairBlack}})});
    requests.push_back({.key = QStringLiteral("p:rui"),
                        .kind = QStringLiteral("person"),
                        .name = QStringLiteral("Rui Costa"),
                        .uniformColor = office_art_style::kDemoCharRequestsUniformColorSteelBlue,
                        .uniform = true});
    requests.push_back({.key = QStringLiteral("a:atlas"),
                        .kind = QStringLiteral("agent"),
                        .name = QStringLiteral("Atlas"),
                        .accent = office_art_style::kDemoCharRequestsAccentSandyBrown});
    // `charSpec` applies a tint after the look, so this one is mixed into the look's shirt colour,
    // not into a drawn one.
    requests.push_back({.key = QStringLiteral("a:nova"),
                        .kind = QStringLiteral("agent"),
                        .name = QStringLiteral("Nova"),
                        .look = look({{"skin", office_art_style::kDemoCharRequestsSkinPeru},
                                      {"shirt", office_art_style::kDemoCharRequestsShirtTeal},
                                      {"hp", true}}),
                        .tint = office_art_style::kDemoCharRequestsTintDeepSkyBlue});
    requests.push_back(
        {.key = QStringLiteral("r:floor"),
         .kind = QStringLiteral("robot"),
         .name = QStringLiteral("Robo"),
         .look = look({{"robot", office_art_style::kDemoCharRequestsRobotLightSlateGray}})});
    requests.push_back({.key = QStringLiteral("dog"),
                        .kind = QStringLiteral("dog"),
                        .name = QStringLiteral("Pipoca"),
                        .look = look({{"dog", office_art_style::kDemoCharRequestsDogPeru}})});
    // A second request under a key already baked adds nothing.
    requests.push_back({.key = QStringLiteral("p:ana"),
                        .kind = QStringLiteral("agent"),
                        .name = QStringLiteral("Maria Santos")});
    requests.push_back({.key = QStringLiteral("v:visitor"),
                        .kind = QStringLiteral("visitor"),
                        .name = QStringLiteral("Joseph Reyes")});
    return requests;
}

} // namespace office_art
