// The factory's process machines: the family of a process key and the twelve 48 × 44 drawings.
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
    for (const int x : xs)
        b.rect(x, 41, 4, 3, "#3a3f4c");
}

/// Yellow and dark 2 × 2 blocks with 2-pixel gaps, starting yellow, while 4k < length.
void hazard(Px &px, int x, int y, int length)
{
    const Brush b(px);
    for (int k = 0; 4 * k < length; ++k)
        b.rect(x + 4 * k, y, 2, 2, k % 2 == 0 ? "#f2c14e" : "#2b2f3b");
}

void generic(Px &px)
{
    const Brush b(px);
    b.rect(2, 8, 44, 32, "#d6dbe2");
    b.rect(2, 8, 44, 2, "#f1f3f6");
    b.rect(5, 13, 24, 18, "#2b303c");
    b.rect(6, 14, 22, 16, "#3a4a5c");
    b.rect(7, 15, 9, 3, "rgba(255,255,255,.25)");
    b.rect(32, 13, 11, 10, "#3a3f4c");
    b.dot(34, 15, "#5af27a");
    b.dot(36, 15, "#f2c14e");
    b.dot(38, 15, "#ff5e5e");
    b.rect(33, 18, 9, 3, "#1b2236");
    b.rect(2, 36, 44, 4, "#7d8592");
    hazard(px, 2, 33, 44);
    feet(px, {4, 40});
}

void kago(Px &px)
{
    const Brush b(px);
    b.rect(4, 12, 40, 26, "rgba(120,130,140,.18)");
    for (int x = 4; x <= 44; x += 4)
        b.rect(x, 12, 1, 26, "#8d97a3");
    for (int y = 12; y <= 36; y += 4)
        b.rect(4, y, 41, 1, "#8d97a3");
    b.rect(4, 12, 41, 2, "#c6d0da");
    b.rect(4, 37, 41, 2, "#5f6b78");
    b.rect(8, 26, 14, 10, "#b98d58");
    b.rect(8, 26, 14, 1, "#d9b47e");
    b.rect(24, 22, 16, 4, "#8a95a3");
    b.rect(24, 22, 16, 1, "#c6d0da");
    b.rect(26, 28, 10, 8, "#6b7787");
    b.rect(12, 20, 6, 6, "#c96f4a");
    b.disc(8, 41, 2.5, "#1b1d22");
    b.disc(38, 41, 2.5, "#1b1d22");
}

void saw(Px &px)
{
    const Brush b(px);
    b.rect(0, 26, 48, 4, "#5f6b78");
    for (int x = 1; x <= 46; x += 5)
        b.rect(x, 27, 3, 2, "#c6d0da");
    b.rect(0, 24, 48, 2, "#b0763e");
    b.rect(0, 24, 48, 1, "#d29a5a");
    b.rect(14, 10, 22, 20, "#3f7fb5");
    b.rect(14, 10, 22, 2, "#6aa3d6");
    b.rect(16, 14, 18, 3, "#2b2f3b");
    b.rect(12, 6, 26, 6, "#2f5f8a");
    b.rect(12, 6, 26, 1, "#5a8fc2");
    b.rect(13, 12, 24, 1, "#e8eef4");
    b.rect(16, 30, 18, 10, "#2f5f8a");
    b.rect(18, 32, 6, 4, "#1b2236");
    b.dot(30, 33, "#5af27a");
    hazard(px, 16, 38, 18);
    feet(px, {2, 42});
}

void drill(Px &px)
{
    const Brush b(px);
    b.rect(14, 4, 4, 34, "#5f6b78");
    b.rect(15, 4, 1, 34, "#c6d0da");
    b.rect(8, 4, 20, 9, "#d64545");
    b.rect(8, 4, 20, 2, "#f07a6a");
    b.rect(25, 6, 5, 3, "#2b2f3b");
    b.rect(16, 13, 3, 7, "#c9ced8");
    b.rect(17, 20, 1, 4, "#e8eef4");
    b.rect(8, 25, 22, 3, "#9aa6b2");
    b.rect(8, 25, 22, 1, "#c6d0da");
    b.rect(10, 23, 14, 2, "#7a5a3a");
    b.rect(6, 36, 26, 4, "#5f6b78");
    b.rect(33, 26, 12, 12, "#3f6fb5");
    b.rect(33, 26, 12, 2, "#6aa3d6");
    for (const int x : {35, 37, 39, 41})
        b.rect(x, 29, 1, 6, "#c9ced8");
    feet(px, {8, 26, 34, 41});
}

void brake(Px &px)
{
    const Brush b(px);
    b.rect(0, 4, 6, 36, "#3f9a5a");
    b.rect(42, 4, 6, 36, "#3f9a5a");
    b.rect(0, 4, 6, 2, "#6cc487");
    b.rect(42, 4, 6, 2, "#6cc487");
    b.rect(4, 8, 40, 9, "#2f7a48");
    b.rect(4, 8, 40, 2, "#5aab73");
    b.rect(6, 17, 36, 2, "#c9ced8");
    b.rect(6, 24, 36, 3, "#c9ced8");
    b.rect(4, 27, 40, 9, "#2f7a48");
    b.rect(4, 27, 40, 1, "#5aab73");
    b.rect(10, 21, 28, 3, "#9aa6b2");
    hazard(px, 4, 36, 40);
    b.rect(20, 10, 8, 4, "#2b2f3b");
    b.dot(22, 11, "#5af27a");
    b.dot(24, 11, "#f2c14e");
    feet(px, {1, 43});
}

void weld(Px &px)
{
    const Brush b(px);
    b.rect(0, 4, 2, 34, "#5f6b78");
    b.rect(0, 4, 18, 2, "#5f6b78");
    for (const int x : {2, 5, 8, 11, 14, 17})
        b.rect(x, 6, 3, 22, "#c0504d");
    b.rect(10, 22, 30, 4, "#5d636e");
    b.rect(10, 22, 30, 1, "#8a909c");
    for (int x = 12; x <= 36; x += 4)
        b.dot(x, 24, "#3a3f4c");
    b.rect(12, 26, 2, 12, "#5f6b78");
    b.rect(36, 26, 2, 12, "#5f6b78");
    b.rect(16, 18, 16, 4, "#8a6a4a");
    b.rect(38, 14, 10, 14, "#3a6ea5");
    b.rect(38, 14, 10, 2, "#6aa3d6");
    b.dot(41, 18, "#5af27a");
    b.rect(40, 21, 6, 2, "#1b2236");
    b.rect(34, 28, 1, 10, "#2b2f3b");
    b.rect(30, 37, 6, 1, "#2b2f3b");
    feet(px, {10, 36});
}

void press(Px &px)
{
    const Brush b(px);
    b.rect(6, 2, 6, 38, "#a16207");
    b.rect(36, 2, 6, 38, "#a16207");
    b.rect(6, 2, 36, 7, "#b8790f");
    b.rect(6, 2, 36, 2, "#e0a84a");
    b.rect(20, 9, 8, 6, "#c9ced8");
    b.rect(21, 15, 6, 4, "#5f6b78");
    b.rect(4, 28, 40, 8, "#6b4a1a");
    b.rect(4, 28, 40, 2, "#a07434");
    b.rect(12, 25, 24, 3, "#8a95a3");
    b.rect(12, 25, 24, 1, "#c6d0da");
    b.rect(40, 12, 6, 8, "#2b2f3b");
    b.dot(42, 14, "#5af27a");
    hazard(px, 4, 36, 40);
    feet(px, {6, 38});
}

void grind(Px &px)
{
    const Brush b(px);
    b.rect(2, 18, 44, 6, "#8b9aa8");
    b.rect(2, 18, 44, 1, "#b5c2ce");
    b.rect(2, 24, 44, 2, "#5e6b78");
    b.rect(4, 26, 2, 12, "#4a5561");
    b.rect(42, 26, 2, 12, "#4a5561");
    b.rect(6, 32, 36, 1, "#4a5561");
    b.rect(6, 12, 8, 6, "#3f6fb5");
    b.rect(4, 14, 12, 2, "#2f5f8a");
    b.rect(9, 16, 2, 2, "#2b2f3b");
    b.rect(26, 10, 14, 8, "#3a3f4c");
    b.disc(26, 13, 4, "#9aa0ac");
    b.disc(40, 13, 4, "#9aa0ac");
    b.dot(33, 12, "#5af27a");
    b.rect(18, 15, 6, 3, "#c96f4a");
    b.rect(6, 34, 10, 4, "#d64545");
}

void paint(Px &px)
{
    const Brush b(px);
    b.rect(0, 2, 48, 36, "#cfd6dc");
    b.rect(0, 2, 48, 2, "#eef2f5");
    b.rect(3, 6, 42, 28, "#e6ebef");
    for (int y = 8; y <= 20; y += 4) {
        for (int x = 5; x <= 41; x += 4)
            b.rect(x, y, 3, 3, "#b8c2cc");
    }
    b.disc(40, 10, 4, "#5d636e");
    b.rect(39, 9, 2, 2, "#9aa0ac");
    b.rect(22, 4, 1, 14, "#2b2f3b");
    b.rect(16, 18, 14, 10, "#3730a3");
    b.rect(16, 18, 14, 1, "#6d68d8");
    b.rect(3, 34, 42, 2, "#9aa6b2");
    b.rect(0, 38, 48, 2, "#5f6b78");
    b.rect(6, 30, 6, 4, "#c9ced8");
}

void assy(Px &px)
{
    const Brush b(px);
    b.rect(2, 22, 44, 5, "#6b7787");
    b.rect(2, 22, 44, 1, "#9aa6b2");
    b.rect(4, 27, 2, 11, "#5f6b78");
    b.rect(42, 27, 2, 11, "#5f6b78");
    b.rect(4, 33, 40, 1, "#5f6b78");
    b.rect(10, 8, 2, 14, "#0369a1");
    b.rect(30, 8, 2, 14, "#0369a1");
    b.rect(10, 8, 22, 2, "#0369a1");
    b.rect(10, 15, 22, 2, "#0e7ab8");
    b.rect(10, 8, 22, 1, "#4aa8de");
    b.rect(34, 16, 10, 6, "#d64545");
    b.rect(34, 16, 10, 1, "#f07a6a");
    b.rect(37, 14, 4, 2, "#2b2f3b");
    b.rect(16, 19, 3, 3, "#c9ced8");
    b.rect(22, 19, 3, 3, "#c9ced8");
    feet(px, {4, 42});
}

void inspect(Px &px)
{
    const Brush b(px);
    b.rect(4, 18, 40, 9, "#3a3f4c");
    b.rect(4, 18, 40, 2, "#5d6474");
    b.rect(6, 20, 36, 1, "#4a505c");
    b.rect(8, 27, 4, 11, "#5d636e");
    b.rect(36, 27, 4, 11, "#5d636e");
    b.rect(8, 33, 32, 2, "#5d636e");
    b.rect(30, 6, 2, 12, "#c9ced8");
    b.rect(28, 16, 6, 2, "#9aa6b2");
    b.rect(31, 10, 4, 2, "#e8eef4");
    b.rect(10, 14, 12, 4, "#8a6a4a");
    b.rect(10, 14, 12, 1, "#b08a64");
    b.rect(6, 2, 2, 16, "#5f6b78");
    b.rect(6, 2, 12, 2, "#5f6b78");
    b.rect(14, 4, 6, 2, "#f2c14e");
    b.rect(38, 14, 5, 4, "#f6f2e8");
    b.rect(39, 15, 3, 1, "#6b7280");
}

void ship(Px &px)
{
    const Brush b(px);
    b.rect(6, 34, 36, 4, "#a0773f");
    for (const int x : {6, 22, 38})
        b.rect(x, 38, 4, 3, "#7a5a2e");
    b.rect(8, 12, 32, 22, "#c9a06a");
    b.rect(8, 12, 32, 1, "#e2c28e");
    b.rect(8, 22, 32, 1, "#a8794a");
    b.rect(7, 10, 34, 25, "rgba(220,235,250,.45)");
    b.rect(7, 10, 34, 1, "rgba(255,255,255,.7)");
    b.rect(12, 16, 10, 4, "#f6f2e8");
    b.rect(13, 17, 6, 1, "#2b2f3b");
}

using Drawing = void (*)(Px &);

/// The drawing of each family; the families in drawing order.
const QHash<QString, Drawing> &fabDraw()
{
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
    for (const auto &[pattern, family] : office_art_machines::kFamilyTable) {
        if (key.contains(QStringView(pattern)))
            return QString::fromUtf16(family);
    }
    return QStringLiteral("generic");
}

const std::vector<QString> &fabFamilies()
{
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
    Px px(48, 44);
    const QHash<QString, om::Drawing> &table = om::fabDraw();
    const auto found = table.constFind(family.toString());
    (found == table.constEnd() ? table.value(QStringLiteral("generic")) : *found)(px);
    px.outline(0.5);
    return px;
}

} // namespace office_art
