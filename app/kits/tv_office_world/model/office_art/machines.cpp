// The factory's process machines: the family of a process key and the twelve 48 × 44 drawings.
#include "kits/tv_office_world/model/office_art/office_art_style.h"
#include "kits/tv_office_world/model/office_art/prop_parts.h"

#include <QHash>

#include <array>
#include <initializer_list>

namespace office_art {

namespace office_art_machines {

using prop_parts::Brush;

/// Patterns tried in order; the first that occurs in the key (with case) names the family.
constexpr std::array<std::pair<const char16_t *, const char16_t *>, 16> kFamilyTable = {{
    {u"kagomori", u"kago"},
    {u"corte", u"saw"},
    {u"serra", u"saw"},
    {u"furo", u"drill"},
    {u"dobra", u"brake"},
    {u"solda", u"weld"},
    {u"straight", u"press"},
    {u"acabamento", u"grind"},
    {u"pintura", u"paint"},
    {u"montagem", u"assy"},
    {u"inspec", u"inspect"},
    {u"check", u"inspect"},
    {u"expedi", u"ship"},
    {u"entrega", u"ship"},
    {u"usinag", u"generic"},
    {u"torno", u"generic"},
}};

/// A 4 × 3 foot on rows 41 to 43 at each x.
void feet(Px &px, std::initializer_list<int> xs)
{
    const Brush b(px);
    // The rows are the last three of the 44-row buffer, so no outline row can form under a foot.
    // An x above 44 would lose columns, because the buffer is 48 wide and clips.
    for (const int x : xs)
        b.rect(x, 41, 4, 3, office_art_style::kFeetDarkSlateGray);
}

/// Yellow and dark 2 × 2 blocks with 2-pixel gaps, starting yellow, while 4k < length.
void hazard(Px &px, int x, int y, int length)
{
    const Brush b(px);
    // The loop draws length / 4 blocks, rounded up: a length of 18 from x = 16 gives five, at 16,
    // 20, 24, 28 and 32, the last ending on column 33. When length leaves a remainder of 1 after
    // division by 4, the last block runs one pixel past it. A length of zero or less draws
    // nothing.
    for (int k = 0; 4 * k < length; ++k)
        b.rect(x + 4 * k, y, 2, 2,
               k % 2 == 0 ? office_art_style::kHazardGoldenrod
                          : office_art_style::kHazardDarkSlateGray);
}

// Serves both as a family of its own and as the fallback: fabFamily names it when no pattern
// matches, and fabMachine draws it for a name the table lacks. As in the other drawings, later
// calls paint over earlier ones, so the order of the lines is the stacking order.
void generic(Px &px)
{
    const Brush b(px);
    b.slab(2, 8, 44, 32, office_art_style::kGenericGainsboro, office_art_style::kGenericWhiteSmoke,
           2);
    b.framed(5, 13, 24, 18, office_art_style::kGenericDarkSlateGray,
             office_art_style::kGenericDarkSlateGray2);
    // A translucent streak blends with whatever is already there, so it has to follow the pane it
    // lies on.
    b.rect(7, 15, 9, 3, office_art_style::kGenericWhiteAlpha25);
    b.rect(32, 13, 11, 10, office_art_style::kGenericDarkSlateGray3);
    b.dot(34, 15, office_art_style::kGenericSpringGreen);
    b.dot(36, 15, office_art_style::kGenericGoldenrod);
    b.dot(38, 15, office_art_style::kGenericTomato);
    b.rect(33, 18, 9, 3, office_art_style::kGenericBlack);
    // This band ends on row 39 and the feet start on row 41. The empty row 40 is filled later by
    // the outline, which looks at the neighbour above first and so takes a darkened copy of the
    // band.
    b.rect(2, 36, 44, 4, office_art_style::kGenericLightSlateGray);
    hazard(px, 2, 33, 44);
    feet(px, {4, 40});
}

void kago(Px &px)
{
    const Brush b(px);
    b.rect(4, 12, 40, 26, office_art_style::kKagoSlateGrayAlpha18);
    // Eleven bars, at 4, 8 and so on to 44. The last one stands one column beyond the 40-wide
    // fill, which is why the crossing lines and both rails are 41 wide.
    for (int x = 4; x <= 44; x += 4)
        b.rect(x, 12, 1, 26, office_art_style::kKagoLightSlateGray);
    for (int y = 12; y <= 36; y += 4)
        b.rect(4, y, 41, 1, office_art_style::kKagoLightSlateGray);
    b.rect(4, 12, 41, 2, office_art_style::kKagoLightGray);
    b.rect(4, 37, 41, 2, office_art_style::kKagoSlateGray);
    // The load is painted after the mesh and hides it, so it reads as standing in front of the
    // bars.
    b.slab(8, 26, 14, 10, office_art_style::kKagoBurlyWood, office_art_style::kKagoBurlyWood2);
    b.slab(24, 22, 16, 4, office_art_style::kKagoLightSlateGray2, office_art_style::kKagoLightGray);
    b.rect(26, 28, 10, 8, office_art_style::kKagoSlateGray2);
    b.rect(12, 20, 6, 6, office_art_style::kKagoSienna);
    // Wheels take the place of feet here. With pixels tested at their centres, radius 2.5 around
    // (8, 41) covers columns 6 to 9 and rows 39 to 42, directly under the rail that ends on row
    // 38, and leaves row 43 free for the outline.
    b.disc(8, 41, 2.5, office_art_style::kKagoBlack);
    b.disc(38, 41, 2.5, office_art_style::kKagoBlack);
}

void saw(Px &px)
{
    const Brush b(px);
    b.rect(0, 26, 48, 4, office_art_style::kSawSlateGray);
    // Ten rollers, at 1, 6 and so on to 46. The last would cover columns 46 to 48, and clipping at
    // the 48-pixel width leaves it two pixels wide.
    for (int x = 1; x <= 46; x += 5)
        b.rect(x, 27, 3, 2, office_art_style::kSawLightGray);
    b.slab(0, 24, 48, 2, office_art_style::kSawPeru, office_art_style::kSawPeru2);
    // The housing is drawn over the rollers and the bar, so the bar seems to enter on one side and
    // leave on the other. Drawn earlier, it would have the bar running across its front.
    b.slab(14, 10, 22, 20, office_art_style::kSawSteelBlue, office_art_style::kSawSteelBlue2, 2);
    b.rect(16, 14, 18, 3, office_art_style::kSawDarkSlateGray);
    b.slab(12, 6, 26, 6, office_art_style::kSawSteelBlue3, office_art_style::kSawSteelBlue4);
    b.rect(13, 12, 24, 1, office_art_style::kSawAliceBlue);
    b.rect(16, 30, 18, 10, office_art_style::kSawSteelBlue3);
    b.rect(18, 32, 6, 4, office_art_style::kSawBlack);
    b.dot(30, 33, office_art_style::kSawSpringGreen);
    // The length equals the 18-pixel width of the base, so the last block ends flush with it on
    // column 33.
    hazard(px, 16, 38, 18);
    feet(px, {2, 42});
}

void drill(Px &px)
{
    const Brush b(px);
    b.rect(14, 4, 4, 34, office_art_style::kDrillSlateGray);
    b.rect(15, 4, 1, 34, office_art_style::kDrillLightGray);
    b.slab(8, 4, 20, 9, office_art_style::kDrillFirebrick, office_art_style::kDrillSalmon, 2);
    b.rect(25, 6, 5, 3, office_art_style::kDrillDarkSlateGray);
    b.rect(16, 13, 3, 7, office_art_style::kDrillLightGray2);
    b.rect(17, 20, 1, 4, office_art_style::kDrillAliceBlue);
    b.slab(8, 25, 22, 3, office_art_style::kDrillDarkGray, office_art_style::kDrillLightGray);
    // The bit above spans rows 20 to 23 and this piece begins on row 23. Being painted later, it
    // hides the bit's tip, which makes the bit look sunk into it.
    b.rect(10, 23, 14, 2, office_art_style::kDrillSienna);
    b.rect(6, 36, 26, 4, office_art_style::kDrillSlateGray);
    b.slab(33, 26, 12, 12, office_art_style::kDrillSteelBlue, office_art_style::kDrillSteelBlue2,
           2);
    for (const int x : {35, 37, 39, 41})
        b.rect(x, 29, 1, 6, office_art_style::kDrillLightGray2);
    feet(px, {8, 26, 34, 41});
}

void brake(Px &px)
{
    const Brush b(px);
    b.twins(0, 42, 4, 6, 36, office_art_style::kBrakeSeaGreen);
    // Repaints the top two rows of the posts just drawn as a highlight, so it must come second.
    b.twins(0, 42, 4, 6, 2, office_art_style::kBrakeMediumSeaGreen);
    b.slab(4, 8, 40, 9, office_art_style::kBrakeSeaGreen2, office_art_style::kBrakeMediumSeaGreen2,
           2);
    b.rect(6, 17, 36, 2, office_art_style::kBrakeLightGray);
    b.rect(6, 24, 36, 3, office_art_style::kBrakeLightGray);
    b.slab(4, 27, 40, 9, office_art_style::kBrakeSeaGreen2,
           office_art_style::kBrakeMediumSeaGreen2);
    // The sheet starts on row 21 and the upper tool ends on row 18. Above the sheet, both open
    // rows turn into outline: row 19 copies the tool above it, row 20 finds only empty space above
    // and copies the sheet below it.
    b.rect(10, 21, 28, 3, office_art_style::kBrakeDarkGray);
    hazard(px, 4, 36, 40);
    b.rect(20, 10, 8, 4, office_art_style::kBrakeDarkSlateGray);
    b.dot(22, 11, office_art_style::kBrakeSpringGreen);
    b.dot(24, 11, office_art_style::kBrakeGoldenrod);
    // Each foot is 4 wide under a 6-wide post, so an x one more than the post's centres it: 1 for
    // the post at 0, 43 for the one at 42.
    feet(px, {1, 43});
}

void weld(Px &px)
{
    const Brush b(px);
    b.rect(0, 4, 2, 34, office_art_style::kWeldSlateGray);
    b.rect(0, 4, 18, 2, office_art_style::kWeldSlateGray);
    // Strips 3 wide at a step of 3 meet without overlapping and cover columns 2 to 19, so no
    // column is blended twice. The bench drawn next hides their lower part from column 10 on.
    for (const int x : {2, 5, 8, 11, 14, 17})
        b.rect(x, 6, 3, 22, office_art_style::kWeldIndianRed);
    b.slab(10, 22, 30, 4, office_art_style::kWeldDimGray, office_art_style::kWeldLightSlateGray);
    for (int x = 12; x <= 36; x += 4)
        b.dot(x, 24, office_art_style::kWeldDarkSlateGray);
    b.twins(12, 36, 26, 2, 12, office_art_style::kWeldSlateGray);
    b.rect(16, 18, 16, 4, office_art_style::kWeldDimGray2);
    b.slab(38, 14, 10, 14, office_art_style::kWeldSteelBlue, office_art_style::kWeldSteelBlue2, 2);
    b.dot(41, 18, office_art_style::kWeldSpringGreen);
    b.rect(40, 21, 6, 2, office_art_style::kWeldBlack);
    b.rect(34, 28, 1, 10, office_art_style::kWeldDarkSlateGray2);
    b.rect(30, 37, 6, 1, office_art_style::kWeldDarkSlateGray2);
    feet(px, {10, 36});
}

void press(Px &px)
{
    const Brush b(px);
    b.twins(6, 36, 2, 6, 38, office_art_style::kPressPeru);
    b.slab(6, 2, 36, 7, office_art_style::kPressDarkGoldenrod, office_art_style::kPressGoldenrod,
           2);
    // The ram reaches down to row 14 and its tool to row 18, while the die starts on row 25. Rows
    // 19 to 24 stay open between them; moving either part changes the visible stroke.
    b.rect(20, 9, 8, 6, office_art_style::kPressLightGray);
    b.rect(21, 15, 6, 4, office_art_style::kPressSlateGray);
    b.slab(4, 28, 40, 8, office_art_style::kPressSaddleBrown, office_art_style::kPressPeru2, 2);
    b.slab(12, 25, 24, 3, office_art_style::kPressLightSlateGray,
           office_art_style::kPressLightGray2);
    b.rect(40, 12, 6, 8, office_art_style::kPressDarkSlateGray);
    b.dot(42, 14, office_art_style::kPressSpringGreen);
    hazard(px, 4, 36, 40);
    feet(px, {6, 38});
}

void grind(Px &px)
{
    const Brush b(px);
    b.slab(2, 18, 44, 6, office_art_style::kGrindLightSlateGray,
           office_art_style::kGrindLightSteelBlue);
    b.rect(2, 24, 44, 2, office_art_style::kGrindSlateGray);
    b.twins(4, 42, 26, 2, 12, office_art_style::kGrindDarkSlateGray);
    b.rect(6, 32, 36, 1, office_art_style::kGrindDarkSlateGray);
    b.rect(6, 12, 8, 6, office_art_style::kGrindSteelBlue);
    b.rect(4, 14, 12, 2, office_art_style::kGrindSteelBlue2);
    b.rect(9, 16, 2, 2, office_art_style::kGrindDarkSlateGray2);
    b.rect(26, 10, 14, 8, office_art_style::kGrindDarkSlateGray3);
    // The wheels are centred on the two ends of the motor block, columns 26 and 40, and painted
    // after it, so half of each lies over the block and half sticks out.
    b.disc(26, 13, 4, office_art_style::kGrindDarkGray);
    b.disc(40, 13, 4, office_art_style::kGrindDarkGray);
    b.dot(33, 12, office_art_style::kGrindSpringGreen);
    b.rect(18, 15, 6, 3, office_art_style::kGrindSienna);
    b.rect(6, 34, 10, 4, office_art_style::kGrindFirebrick);
}

void paint(Px &px)
{
    const Brush b(px);
    b.slab(0, 2, 48, 36, office_art_style::kMachinesPaintLightGray,
           office_art_style::kMachinesPaintWhiteSmoke, 2);
    b.rect(3, 6, 42, 28, office_art_style::kMachinesPaintWhiteSmoke2);
    // Four rows of ten tiles, each 3 × 3 at a step of 4, which leaves a one-pixel line of the back
    // wall between them. The last tile ends on column 43 and row 22, inside the back wall.
    for (int y = 8; y <= 20; y += 4) {
        for (int x = 5; x <= 41; x += 4)
            b.rect(x, y, 3, 3, office_art_style::kMachinesPaintSilver);
    }
    b.disc(40, 10, 4, office_art_style::kMachinesPaintDimGray);
    b.rect(39, 9, 2, 2, office_art_style::kMachinesPaintDarkGray);
    // The line starts on row 4, above the back wall's first row 6, and ends on row 17, just above
    // the part at row 18, so the part appears to hang from the ceiling.
    b.rect(22, 4, 1, 14, office_art_style::kMachinesPaintDarkSlateGray);
    b.slab(16, 18, 14, 10, office_art_style::kMachinesPaintRebeccaPurple,
           office_art_style::kMachinesPaintSlateBlue);
    b.rect(3, 34, 42, 2, office_art_style::kMachinesPaintDarkGray2);
    b.rect(0, 38, 48, 2, office_art_style::kMachinesPaintSlateGray);
    b.rect(6, 30, 6, 4, office_art_style::kMachinesPaintLightGray2);
}

void assy(Px &px)
{
    const Brush b(px);
    b.slab(2, 22, 44, 5, office_art_style::kAssySlateGray, office_art_style::kAssyDarkGray);
    b.twins(4, 42, 27, 2, 11, office_art_style::kAssySlateGray2);
    b.rect(4, 33, 40, 1, office_art_style::kAssySlateGray2);
    b.twins(10, 30, 8, 2, 14, office_art_style::kAssySteelBlue);
    b.rect(10, 8, 22, 2, office_art_style::kAssySteelBlue);
    b.rect(10, 15, 22, 2, office_art_style::kAssySteelBlue2);
    // Lightens only the upper row of the two-row top bar, so it has to follow that bar.
    b.rect(10, 8, 22, 1, office_art_style::kAssyDeepSkyBlue);
    b.slab(34, 16, 10, 6, office_art_style::kAssyFirebrick, office_art_style::kAssySalmon);
    b.rect(37, 14, 4, 2, office_art_style::kAssyDarkSlateGray);
    b.twins(16, 22, 19, 3, 3, office_art_style::kAssyLightGray);
    feet(px, {4, 42});
}

void inspect(Px &px)
{
    const Brush b(px);
    b.slab(4, 18, 40, 9, office_art_style::kInspectDarkSlateGray, office_art_style::kInspectDimGray,
           2);
    b.rect(6, 20, 36, 1, office_art_style::kInspectDimGray2);
    b.twins(8, 36, 27, 4, 11, office_art_style::kInspectDimGray3);
    b.rect(8, 33, 32, 2, office_art_style::kInspectDimGray3);
    b.rect(30, 6, 2, 12, office_art_style::kInspectLightGray);
    b.rect(28, 16, 6, 2, office_art_style::kInspectDarkGray);
    b.rect(31, 10, 4, 2, office_art_style::kInspectAliceBlue);
    // The piece ends on row 17 and the table top begins on row 18. Anything meant to rest on the
    // table has to keep y + height at 18, as the column and the lamp post do.
    b.slab(10, 14, 12, 4, office_art_style::kInspectDimGray4, office_art_style::kInspectTan);
    b.rect(6, 2, 2, 16, office_art_style::kInspectSlateGray);
    b.rect(6, 2, 12, 2, office_art_style::kInspectSlateGray);
    b.rect(14, 4, 6, 2, office_art_style::kInspectGoldenrod);
    b.rect(38, 14, 5, 4, office_art_style::kInspectLinen);
    b.rect(39, 15, 3, 1, office_art_style::kInspectSlateGray2);
}

void ship(Px &px)
{
    const Brush b(px);
    b.rect(6, 34, 36, 4, office_art_style::kShipPeru);
    for (const int x : {6, 22, 38})
        b.rect(x, 38, 4, 3, office_art_style::kShipSaddleBrown);
    b.slab(8, 12, 32, 22, office_art_style::kShipBurlyWood, office_art_style::kShipBurlyWood2);
    b.rect(8, 22, 32, 1, office_art_style::kShipPeru2);
    // The film is blended over the box and its tape and reaches one column past the box on each
    // side. The label comes after it and therefore keeps its own colours.
    b.slab(7, 10, 34, 25, office_art_style::kShipLavenderAlpha45,
           office_art_style::kShipWhiteAlpha70);
    b.rect(12, 16, 10, 4, office_art_style::kShipLinen);
    b.rect(13, 17, 6, 1, office_art_style::kShipDarkSlateGray);
}

using Drawing = void (*)(Px &);

/// The drawing of each family; the families in drawing order.
const QHash<QString, Drawing> &fabDraw()
{
    // Built on the first call and only read afterwards; C++ guarantees that a local static is
    // initialised once even when threads race for it. A QHash has no dependable iteration order,
    // so code that needs the drawing order must use fabFamilies. A new family has to be entered in
    // both lists, and in kFamilyTable if process keys are to reach it.
    static const QHash<QString, Drawing> table = {
        {QStringLiteral("generic"), generic}, {QStringLiteral("kago"), kago},
        {QStringLiteral("saw"), saw},         {QStringLiteral("drill"), drill},
        {QStringLiteral("brake"), brake},     {QStringLiteral("weld"), weld},
        {QStringLiteral("press"), press},     {QStringLiteral("grind"), grind},
        {QStringLiteral("paint"), paint},     {QStringLiteral("assy"), assy},
        {QStringLiteral("inspect"), inspect}, {QStringLiteral("ship"), ship},
    };
    return table;
}

} // namespace office_art_machines

QString fabFamily(QStringView key)
{
    // The order of the table decides, not the position in the key: "montagem_solda" gives "weld",
    // because the pattern "solda" is tried before "montagem". A new pattern that can occur
    // together with an older one must be placed accordingly.
    for (const auto &[pattern, family] : office_art_machines::kFamilyTable) {
        // The comparison is case-sensitive, so "Corte" does not match "corte" and falls through to
        // "generic", as an empty key does.
        if (key.contains(QStringView(pattern)))
            return QString::fromUtf16(family);
    }
    return QStringLiteral("generic");
}

const std::vector<QString> &fabFamilies()
{
    // The names must equal the keys of fabDraw exactly. A misspelt one raises no error; fabMachine
    // would quietly draw the generic machine for it.
    static const std::vector<QString> families = {
        QStringLiteral("generic"), QStringLiteral("kago"),    QStringLiteral("saw"),
        QStringLiteral("drill"),   QStringLiteral("brake"),   QStringLiteral("weld"),
        QStringLiteral("press"),   QStringLiteral("grind"),   QStringLiteral("paint"),
        QStringLiteral("assy"),    QStringLiteral("inspect"), QStringLiteral("ship")};
    return families;
}

Px fabMachine(QStringView family)
{
    namespace om = office_art_machines;
    // The drawings use fixed coordinates for exactly this size, and a smaller buffer would
    // silently clip them. It starts transparent, which the outline relies on to find the
    // silhouette.
    Px px(48, 44);
    const QHash<QString, om::Drawing> &table = om::fabDraw();
    // The table is keyed by QString, so the view is copied for the lookup. The fallback needs the
    // "generic" entry to exist: without it, value() would return a null function pointer and the
    // call through it would crash.
    const auto found = table.constFind(family.toString());
    (found == table.constEnd() ? table.value(QStringLiteral("generic")) : *found)(px);
    // Must run after the drawing is complete, since it works from the finished silhouette. Parts
    // that touch the buffer's edge get no outline on that side.
    px.outline(0.5);
    // Returning the local by name lets it be moved or built in place; returning the reference that
    // outline gives back would copy the pixels.
    return px;
}

} // namespace office_art
