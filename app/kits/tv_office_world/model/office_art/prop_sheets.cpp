// The props sheets: every furniture, street, machine and decor sprite with the key it is baked
// under, laid out on one picture per kind.
#include "kits/tv_office_world/model/office_art/contact_sheets.h"
#include "kits/tv_office_world/model/office_art/office_art_style.h"

#include <algorithm>

namespace office_art {

namespace office_art_prop_sheets {

using Sprites = std::vector<PropSprite>;

QString text(const char *value)
{
    return QString::fromLatin1(value);
}

/// Keys are the key builder's texts; a JSON string needs only quotes and backslashes escaped.
QByteArray jsonText(const QString &value)
{
    // Works on UTF-8 bytes, which is sound because the bytes of a multi-byte character are all
    // 0x80 or above and cannot be mistaken for a quote or backslash. The text a"b comes out as
    // "a\"b", outer quotes included.
    QByteArray out = "\"";
    for (const char ch : value.toUtf8()) {
        if (ch == '"' || ch == '\\')
            out += '\\';
        out += ch;
    }
    return out + '"';
}

// Pairs each picture with its key by handing the same values to the key builder and to the drawing
// function. Where a size or colour is optional, the key builder receives it as missing, while the
// drawing gets the default filled in. Changing a value on one side alone would file a picture
// under the wrong key.
Sprites furniture()
{
    Sprites s;
    s.push_back({QStringLiteral("desk"), desk()});
    s.push_back({QStringLiteral("deskDark"), desk(text(kDeskDarkColour))});
    s.push_back({QStringLiteral("monitor"), monitorFrame()});
    for (const char *colour :
         {office_art_style::kFurnitureDarkSlateGray, office_art_style::kFurnitureIndianRed}) {
        // One call draws all frames of a colour, and each is then moved out in turn, so the vector
        // must hold at least kChairFrames pictures and is not read again afterwards.
        std::vector<Px> frames = chairFrames(text(colour));
        for (int i = 0; i < kChairFrames; ++i)
            s.push_back({chairKey(colour, i), std::move(frames[std::size_t(i)])});
    }
    for (const char *kind : {"monstera", "tall", "bush"}) {
        for (int frame = 0; frame < 4; ++frame)
            s.push_back({plantKey(kind, frame), plant(text(kind), frame)});
    }
    s.push_back({QStringLiteral("bookshelf"), bookshelf()});
    s.push_back({QStringLiteral("cabinet"), cabinet()});
    s.push_back({QStringLiteral("printer"), printer()});
    s.push_back({QStringLiteral("rack"), rack()});
    s.push_back({QStringLiteral("gpu"), gpuBox()});
    s.push_back({QStringLiteral("roundTable"), roundTable()});
    s.push_back({QStringLiteral("coffee"), coffeeMachine()});
    s.push_back({QStringLiteral("fridge"), fridge()});
    s.push_back({QStringLiteral("vending"), vending()});
    s.push_back({QStringLiteral("cooler"), cooler()});
    // Colour and width vary independently: the first sofa has neither, the last just a width of
    // 48. A missing width is drawn at kPropWidth, but a missing colour is passed on to sofa() as
    // missing.
    const std::vector<std::pair<std::optional<QString>, std::optional<int>>> sofas = {
        {std::nullopt, std::nullopt},
        {text(office_art_style::kFurnitureDarkSlateBlue), 28},
        {text(office_art_style::kFurnitureSteelBlue), 10},
        {text(office_art_style::kFurnitureIndianRed), 32},
        {std::nullopt, 48}};
    for (const auto &[colour, width] : sofas)
        s.push_back({sofaKey(colour, width), sofa(colour, width.value_or(kPropWidth))});
    // The elements are spelled out as optionals because a braced list mixing plain numbers with an
    // empty value has no single type to deduce.
    for (const std::optional<int> width : {std::optional<int>(32), std::optional<int>(11),
                                           std::optional<int>(64), std::optional<int>()}) {
        s.push_back({longTableKey(width), longTable(width.value_or(kPropWidth))});
    }
    // Width and depth fall back separately: {48, nullopt} is drawn 48 wide and kMeetingDepth deep,
    // and its key is built from the missing depth.
    const std::vector<std::pair<std::optional<int>, std::optional<int>>> meetings = {
        {32, 26}, {48, std::nullopt}, {33, 20}, {std::nullopt, std::nullopt}};
    for (const auto &[width, depth] : meetings) {
        s.push_back({meetingTableKey(width, depth),
                     meetingTable(width.value_or(kPropWidth), depth.value_or(kMeetingDepth))});
    }
    for (const std::optional<int> width :
         {std::optional<int>(32), std::optional<int>(20), std::optional<int>()})
        s.push_back({counterKey(width), counter(width.value_or(kPropWidth))});
    // Four sprites, unlit before lit for each colour. The first colour is left out of the key and
    // drawn as kArcadeColour.
    for (const std::optional<QString> &colour :
         {std::optional<QString>(),
          std::optional<QString>(text(office_art_style::kFurnitureTomato))}) {
        for (const bool lit : {false, true}) {
            s.push_back(
                {arcadeKey(colour, lit), arcade(colour.value_or(text(kArcadeColour)), lit)});
        }
    }
    s.push_back({QStringLiteral("clientDesk"), clientDesk()});
    std::vector<Px> robots = robot();
    for (int frame = 0; frame < 2; ++frame)
        s.push_back({robotKey(frame), std::move(robots[std::size_t(frame)])});
    return s;
}

Sprites street()
{
    Sprites s;
    const std::vector<QString> &cars = carColours();
    // The key carries the position in carColours(), not the colour itself, so reordering that list
    // changes which car a key stands for.
    for (int i = 0; i < int(cars.size()); ++i) {
        for (const int direction : {1, -1})
            s.push_back({carKey(i, direction), car(cars[std::size_t(i)], direction)});
    }
    for (int frame = 0; frame < 4; ++frame)
        s.push_back({treeKey(frame), tree(frame)});
    s.push_back({QStringLiteral("lamp"), streetLamp()});
    s.push_back({QStringLiteral("ashtray"), ashtray()});
    for (const std::optional<int> width :
         {std::optional<int>(32), std::optional<int>(20), std::optional<int>()})
        s.push_back({benchKey(width), bench(width.value_or(kPropWidth))});
    s.push_back({QStringLiteral("planter"), planter()});
    std::vector<Px> flags = flagFrames();
    for (int frame = 0; frame < 4; ++frame)
        s.push_back({flagKey(frame), std::move(flags[std::size_t(frame)])});
    s.push_back({QStringLiteral("elevator"), elevatorFrame()});
    s.push_back({QStringLiteral("booth"), booth()});
    // Dividing by 4.0 keeps the fraction, so stage 1 is drawn at 0.25; whole-number division would
    // turn stages 1 to 3 into 0. The key keeps the whole stage number.
    for (int stage = 0; stage < kDockDoorStages; ++stage)
        s.push_back({dockDoorKey(stage), dockDoor(stage / 4.0)});
    for (const int direction : {1, -1})
        s.push_back({forkliftKey(direction), forklift(direction)});
    s.push_back({QStringLiteral("pallet"), pallet()});
    s.push_back({QStringLiteral("shelfRack"), shelfRack()});
    s.push_back({QStringLiteral("toolCart"), toolCart()});
    s.push_back({QStringLiteral("locker"), locker()});
    s.push_back({QStringLiteral("andon"), andonPole()});
    for (const std::optional<int> width :
         {std::optional<int>(32), std::optional<int>(64), std::optional<int>()})
        s.push_back({conveyorKey(width), conveyor(width.value_or(kPropWidth))});
    for (const char *colour :
         {kWipColour, office_art_style::kStreetSteelBlue, office_art_style::kStreetFirebrick})
        s.push_back({wipKey(colour), wipBox(text(colour))});
    s.push_back({QStringLiteral("workbench"), workbench()});
    Px generic = machine();
    // The mirror image has to be taken before `generic` is moved into the list, as the moved-from
    // picture can no longer be relied on.
    Px mirrored = generic.flipX();
    s.push_back({QStringLiteral("machine"), std::move(generic)});
    s.push_back({QStringLiteral("machineF"), std::move(mirrored)});
    return s;
}

Sprites machines()
{
    Sprites s;
    // The sheet follows the order of fabFamilies(), so a family added there appears here without a
    // change.
    for (const QString &family : fabFamilies())
        s.push_back({fabKey(family), fabMachine(family)});
    return s;
}

/// Every glyph of the font, then lower case and characters outside it (drawn as capitals and
/// "?"), one line each.
Px fontSample()
{
    const std::vector<QString> lines = {
        QStringLiteral("0123456789 :.-%/#+>!?\u00B7"),
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
        QStringLiteral("abc xyz \u00E9\u00DF~"),
    };
    int width = 0;
    for (const QString &line : lines)
        width = std::max(width, int(line.size()) * 4);
    Px px(width, int(lines.size()) * 6);
    for (std::size_t i = 0; i < lines.size(); ++i)
        pixelText(px, lines[i], 0, double(i) * 6, text(office_art_style::kFontSampleDarkSlateGray));
    return px;
}

Sprites decor()
{
    Sprites s;
    s.push_back({QStringLiteral("wallclock"), wallClock()});
    s.push_back({QStringLiteral("bigclock"), bigClock()});
    const std::vector<std::pair<std::optional<int>, std::optional<QString>>> signs = {
        {30, text(kSignColour)},
        {std::nullopt, std::nullopt},
        {44, text(office_art_style::kDecorYellowGreen)}};
    // The first sign names the default colour outright and the second leaves it out: both are
    // drawn in kSignColour, but their keys are built from different arguments.
    for (const auto &[width, colour] : signs) {
        s.push_back({signKey(width, colour),
                     sign(width.value_or(kSignWidth), colour.value_or(text(kSignColour)))});
    }
    s.push_back({QStringLiteral("bg:timeclock"), timeClock()});
    for (const auto &[width, height] : {std::pair{kWallScreenW, kWallScreenH}, {64, 30}})
        s.push_back({atlasKey(u"bg:screen", {width, height}), wallScreen(width, height)});
    for (const int width : {kWhiteboardWidth, 16, 40})
        s.push_back({atlasKey(u"bg:whiteboard", {width}), whiteboard(width)});
    for (const char *seed : {"", "sales", "poster:3"})
        s.push_back({atlasKey(u"bg:poster", {seed}), poster(text(seed))});
    const std::vector<std::tuple<int, int, std::optional<QString>>> rugs = {
        {32, 32, std::nullopt}, {48, 24, text(office_art_style::kDecorSteelBlue)}};
    // Unlike the signs, a rug without a colour reaches rug() still without one, so the fallback is
    // chosen there.
    for (const auto &[width, height, colour] : rugs)
        s.push_back({atlasKey(u"bg:rug", {width, height, colour}), rug(width, height, colour)});
    s.push_back({QStringLiteral("bg:font"), fontSample()});
    return s;
}

} // namespace office_art_prop_sheets

std::vector<PropSheet> propSheets()
{
    namespace ops = office_art_prop_sheets;
    // The order here is the order of the sheets in the index, and each name also becomes the stem
    // of the sheet's picture file there.
    return {{QStringLiteral("props_furniture"), ops::furniture()},
            {QStringLiteral("props_street"), ops::street()},
            {QStringLiteral("props_machines"), ops::machines()},
            {QStringLiteral("props_decor"), ops::decor()}};
}

// Packs sprites into rows from left to right in list order, without sorting, then copies them onto
// one picture. Two passes are needed because the picture's size is known once the last sprite has
// its place.
PropLayout layoutPropSheet(const PropSheet &sheet)
{
    PropLayout layout;
    int x = 0;
    int y = 0;
    int rowH = 0;
    int width = 0;
    for (const PropSprite &sprite : sheet.sprites) {
        // Wraps when the sprite would pass the right limit. With a limit of 100 and a gap of 2,
        // widths 60, 30 and 20 would land at x 0, 62 and 0 again, the last one row down. The test
        // x > 0 lets a sprite wider than the limit stand at the start of a row instead of leaving
        // an empty row above it.
        if (x > 0 && x + sprite.px.w > kPropSheetW) {
            x = 0;
            y += rowH + kPropGap;
            rowH = 0;
        }
        layout.places.push_back({sprite.key, x, y, sprite.px.w, sprite.px.h});
        // Measured before the gap is added, so the picture ends flush with its widest row and may
        // be narrower than kPropSheetW.
        width = std::max(width, x + sprite.px.w);
        rowH = std::max(rowH, sprite.px.h);
        x += sprite.px.w + kPropGap;
    }
    // The last row adds its height without a gap. A sheet with no sprites asks for a 0 by 0
    // picture, and the copy loop below does not run.
    layout.picture = Px(width, y + rowH);
    for (std::size_t i = 0; i < sheet.sprites.size(); ++i) {
        const Px &px = sheet.sprites[i].px;
        // Places were appended in sprite order, so one index serves both lists.
        const PropPlace &place = layout.places[i];
        for (int sy = 0; sy < px.h; ++sy) {
            for (int sx = 0; sx < px.w; ++sx) {
                // Words are copied, not blended: blend() skips transparent pixels and would lose
                // the colour bits they may carry. Nothing is overwritten, as the places do not
                // overlap.
                layout.picture.pixels[std::size_t(place.y + sy) * std::size_t(layout.picture.w) +
                                      std::size_t(place.x + sx)] = px.at(sx, sy);
            }
        }
    }
    return layout;
}

QByteArray propSheetIndex(const std::vector<PropSheet> &sheets)
{
    namespace ops = office_art_prop_sheets;
    // One prop a line, in sheet order.
    QByteArray json = "{\n  \"sheets\": [";
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // Lays the sheet out again instead of taking a layout from the caller. The result depends
        // just on the sprites' order and sizes, so the positions agree with any picture laid out
        // from the same sheet.
        const PropLayout layout = layoutPropSheet(sheets[i]);
        // Goes into the JSON as it stands, without jsonText(), so a sheet name must hold no quotes
        // or backslashes.
        const QByteArray name = sheets[i].name.toUtf8();
        // The comma is written before each entry but the first, since JSON allows none after the
        // last.
        json += QByteArray(i ? "," : "") + "\n    {\"name\": \"" + name + "\", \"file\": \"" +
                name + ".png\", \"w\": " + QByteArray::number(layout.picture.w) +
                ", \"h\": " + QByteArray::number(layout.picture.h) + ", \"sprites\": [";
        for (std::size_t n = 0; n < layout.places.size(); ++n) {
            const PropPlace &place = layout.places[n];
            // A sprite is a plain array in the fixed order key, x, y, width, height. Readers
            // depend on the position of each value, as the numbers carry no names.
            json += QByteArray(n ? "," : "") + "\n      [" + ops::jsonText(place.key) + ", " +
                    QByteArray::number(place.x) + ", " + QByteArray::number(place.y) + ", " +
                    QByteArray::number(place.w) + ", " + QByteArray::number(place.h) + "]";
        }
        json += "\n    ]}";
    }
    json += "\n  ]\n}\n";
    return json;
}

} // namespace office_art
