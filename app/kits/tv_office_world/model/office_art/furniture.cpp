// The furniture of the office floors: desks, monitors, chairs, plants, shelves, the kitchen,
// tables, sofas, counters, arcades, the reception's desk and the floor robot.
#include "kits/tv_office_world/model/office_art/prop_parts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace office_art {

namespace office_art_furniture {

using prop_parts::Brush;
using prop_parts::c;

/// The chair's back at its turn: in front of the seat when it sits low (dy ≥ 1).
void chairBack(const Brush &b, const QString &colour, const QString &light, const QString &dark,
               ChairTurn turn)
{
    const double width = 8 - 0.6 * std::abs(turn.dx);
    b.rect(turn.dx + 4, turn.dy + 5, width, 8, colour);
    b.rect(turn.dx + 4, turn.dy + 5, width, 1, light);
    b.rect(turn.dx + 4, turn.dy + 12, width, 1, dark);
}

constexpr std::array<const char *, 3> kLeafColours = {"#3f8f4a", "#56a85a", "#76c46a"};

void plantPot(const Brush &b)
{
    b.rect(4, 19, 8, 6, "#c96f4a");
    b.rect(3, 18, 10, 2, "#e0855e");
    b.rect(5, 24, 6, 1, "#8f4a32");
    b.rect(4, 19, 1, 5, "#e89b74");
    b.rect(4, 18, 8, 1, "#4a3324");
}

void monstera(const Brush &b, int s)
{
    b.rect(s + 2, 6, 5, 4, "#56a85a");
    b.rect(s + 9, 4, 5, 5, "#3f8f4a");
    b.rect(s + 5, 1, 6, 5, "#76c46a");
    b.rect(1, 11, 5, 4, "#3f8f4a");
    b.rect(10, 10, 5, 4, "#56a85a");
    b.rect(6, 9, 4, 5, "#2f6e3c");
    for (int y = 6; y <= 17; ++y)
        b.dot(y <= 9 ? s + 7 : 7, y, "#2f6e3c");
    b.dot(s + 4, 7, "#2f6e3c");
    b.dot(s + 11, 6, "#2f6e3c");
    b.dot(s + 8, 3, "#2f6e3c");
}

void tallPlant(const Brush &b, int s)
{
    for (int i = 0; i <= 8; ++i) {
        const int x = pxRound(4 * std::sin(1.7 * i)) + 5 + (i <= 4 ? s : 0);
        b.rect(x, 2 * i, 4, 3, kLeafColours[std::size_t(i % 3)]);
        b.dot(x, 2 * i + 2, "#2f6e3c");
    }
    b.rect(7, 10, 2, 8, "#5a4030");
}

void bush(const Brush &b, int s)
{
    for (int i = 0; i <= 6; ++i) {
        const double a = 0.4 * i - 1.2;
        const int lift = pxRound(6 * std::cos(a));
        const int x = pxRound(5 * std::sin(a)) + 7 + (i % 2 == 1 ? s : 0);
        b.rect(x, 10 - lift, 3, 3, kLeafColours[std::size_t(i % 3)]);
        b.rect(7, 12 - lift, 2, lift + 5, "#2f6e3c");
    }
}

constexpr std::array<const char *, 7> kBookColours = {"#c0504d", "#4f81bd", "#9bbb59", "#f2c14e",
                                                      "#8064a2", "#e8e1d0", "#4bacc6"};
constexpr std::array<const char *, 3> kSettingPicks = {"#e0a84a", "#8bd450", "#c0504d"};
constexpr std::array<const char *, 5> kGoods = {"#f2c14e", "#5ad1e6", "#ff7a59", "#8bd450",
                                                "#ffffff"};

} // namespace office_art_furniture

int propSway(int frame)
{
    return pxRound(std::sin(frame * std::numbers::pi / 2));
}

Px desk(const QString &colour)
{
    namespace of = office_art_furniture;
    Px px(32, 22);
    const of::Brush b(px);
    const QString s1 = shade(colour, -0.22);
    const QString s2 = shade(colour, -0.42);
    b.rect(0, 2, 32, 10, colour);
    b.rect(0, 2, 32, 1, shade(colour, 0.2));
    b.rect(0, 11, 32, 1, s1);
    b.rect(1, 12, 30, 7, s1);
    b.rect(1, 18, 30, 1, s2);
    b.rect(2, 13, 12, 5, shade(s1, -0.08));
    b.rect(7, 15, 3, 1, shade(colour, 0.1));
    b.rect(1, 19, 2, 3, s2);
    b.rect(29, 19, 2, 3, s2);
    b.rect(11, 8, 10, 3, "#d8dce4");
    b.rect(11, 10, 10, 1, "#9aa0ac");
    for (int x = 12; x <= 20; x += 2)
        b.dot(x, 9, "#b6bcc7");
    b.rect(23, 7, 3, 2, "#e4e4e4");
    b.rect(24, 8, 3, 2, "#f4f4f0");
    b.rect(4, 9, 4, 3, "#f4f4f0");
    b.rect(5, 9, 2, 1, "#cdd3dd");
    px.outline(0.5);
    return px;
}

Px monitorFrame()
{
    namespace of = office_art_furniture;
    Px px(16, 14);
    const of::Brush b(px);
    b.rect(0, 0, 16, 11, "#262a36");
    b.rect(0, 0, 16, 1, "#3a4052");
    b.rect(6, 11, 4, 2, "#3a4052");
    b.rect(4, 13, 8, 1, "#262a36");
    px.clear(1, 1, 14, 9);
    return px;
}

ChairTurn chairTurn(int frame)
{
    const double theta = frame * 2 * std::numbers::pi / kChairFrames;
    return {pxRound(5 * std::sin(theta)), pxRound(-3 * std::cos(theta))};
}

std::vector<Px> chairFrames(const QString &colour)
{
    namespace of = office_art_furniture;
    const QString light = shade(colour, 0.2);
    const QString dark = shade(colour, -0.25);
    std::vector<Px> frames;
    for (int i = 0; i < kChairFrames; ++i) {
        Px px(16, 20);
        const of::Brush b(px);
        const ChairTurn turn = chairTurn(i);
        b.rect(7, 13, 2, 3, "#4a4f5c");
        b.rect(3, 16, 10, 1, "#4a4f5c");
        for (const auto &[x, y] : {std::pair{2, 17}, {13, 17}, {7, 18}, {5, 17}, {10, 17}})
            b.dot(x, y, "#1f2128");
        if (turn.dy < 1)
            of::chairBack(b, colour, light, dark, turn);
        b.rect(3, 10, 10, 4, colour);
        b.rect(3, 10, 10, 1, light);
        b.rect(3, 13, 10, 1, dark);
        if (turn.dy >= 1)
            of::chairBack(b, colour, light, dark, turn);
        px.outline(0.45);
        frames.push_back(std::move(px));
    }
    return frames;
}

Px plant(const QString &kind, int frame)
{
    namespace of = office_art_furniture;
    Px px(16, 26);
    const of::Brush b(px);
    const int s = propSway(frame);
    of::plantPot(b);
    if (kind == QLatin1String("monstera"))
        of::monstera(b, s);
    else if (kind == QLatin1String("tall"))
        of::tallPlant(b, s);
    else
        of::bush(b, s);
    px.outline(0.45);
    return px;
}

Px bookshelf()
{
    namespace of = office_art_furniture;
    Px px(32, 34);
    const of::Brush b(px);
    b.rect(0, 0, 32, 34, "#7a5236");
    b.rect(0, 0, 32, 2, shade(of::c("#7a5236"), 0.2));
    b.rect(2, 2, 28, 30, "#3d2a1e");
    ARng rng = arng(ahash(u"shelf32"));
    for (int i = 0; i < 3; ++i) {
        for (int x = 3; x < 28;) {
            const double a = rng();
            const double bb = rng();
            const double cc = rng();
            const int t = pxFloor(3 * a);
            const int u = pxFloor(3 * bb);
            const QString colour = of::c(of::kBookColours[std::size_t(pxFloor(7 * cc))]);
            b.rect(x, 10 * i + 5 - u, std::min(t + 2, 28 - x), u + 6, colour);
            b.dot(x, 10 * i + 5 - u, shade(colour, 0.3));
            const double d = rng();
            x += t + 2 + (d < 0.15 ? 2 : 0);
        }
        b.rect(2, 10 * i + 11, 28, 2, "#7a5236");
    }
    px.outline(0.5);
    return px;
}

Px cabinet()
{
    namespace of = office_art_furniture;
    Px px(16, 24);
    const of::Brush b(px);
    b.rect(0, 0, 16, 24, "#9aa5b5");
    b.rect(0, 0, 16, 2, "#c3ccd8");
    for (int i = 0; i < 3; ++i) {
        b.rect(1, 7 * i + 3, 14, 6, "#aab4c3");
        b.rect(6, 7 * i + 5, 4, 1, "#5d6676");
        b.rect(1, 7 * i + 8, 14, 1, "#7d8798");
    }
    px.outline(0.5);
    return px;
}

Px printer()
{
    namespace of = office_art_furniture;
    Px px(24, 24);
    const of::Brush b(px);
    b.rect(1, 8, 22, 14, "#d9dde5");
    b.rect(1, 8, 22, 1, "#f2f4f8");
    b.rect(1, 21, 22, 1, "#9ba3b2");
    b.rect(2, 22, 3, 2, "#5c6370");
    b.rect(19, 22, 3, 2, "#5c6370");
    b.rect(3, 3, 18, 6, "#c5cad5");
    b.rect(3, 3, 18, 1, "#e6e9ef");
    b.rect(4, 11, 16, 2, "#3a3f4c");
    b.rect(15, 15, 6, 4, "#2b303c");
    b.dot(16, 16, "#5af27a");
    b.dot(18, 16, "#f2c14e");
    b.rect(3, 15, 9, 1, "#b3bac7");
    b.rect(3, 17, 9, 1, "#b3bac7");
    px.outline(0.5);
    return px;
}

Px rack()
{
    namespace of = office_art_furniture;
    Px px(16, 36);
    const of::Brush b(px);
    b.rect(0, 0, 16, 36, "#1e222d");
    b.rect(0, 0, 16, 2, "#3a4152");
    b.rect(1, 2, 14, 32, "#272c39");
    for (int i = 0; i < 7; ++i) {
        b.rect(2, 4 * i + 3, 12, 3, "#323949");
        b.rect(2, 4 * i + 3, 12, 1, "#3f4759");
        b.rect(9, 4 * i + 4, 4, 1, "#151821");
    }
    b.rect(0, 34, 16, 2, "#14161d");
    px.outline(0.6);
    return px;
}

Px gpuBox()
{
    namespace of = office_art_furniture;
    Px px(24, 30);
    const of::Brush b(px);
    b.rect(0, 2, 24, 26, "#14161d");
    b.rect(0, 2, 24, 2, "#2a2f3d");
    b.rect(2, 6, 20, 18, "#1c1f29");
    for (const int cy : {10, 16, 22})
        b.disc(12, cy, 2.5, "#2a2f3d");
    b.rect(2, 25, 20, 1, "#7a5cff");
    b.rect(0, 28, 24, 2, "#0c0d12");
    px.outline(0.6);
    return px;
}

Px roundTable()
{
    namespace of = office_art_furniture;
    Px px(20, 18);
    const of::Brush b(px);
    const QString top = of::c("#e6d2b0");
    b.rect(2, 3, 16, 8, top);
    b.rect(4, 2, 12, 10, top);
    b.rect(2, 10, 16, 1, shade(top, -0.25));
    b.rect(4, 2, 12, 1, shade(top, 0.2));
    b.rect(9, 11, 2, 5, "#5a5048");
    b.rect(6, 16, 8, 1, "#3d3632");
    px.outline(0.5);
    return px;
}

Px coffeeMachine()
{
    namespace of = office_art_furniture;
    Px px(16, 22);
    const of::Brush b(px);
    b.rect(2, 2, 12, 16, "#2f3340");
    b.rect(2, 2, 12, 2, "#555c70");
    b.rect(4, 5, 8, 4, "#1a1d26");
    b.dot(5, 6, "#ff5e5e");
    b.dot(7, 6, "#5af27a");
    b.rect(5, 11, 6, 2, "#888fa0");
    b.rect(6, 13, 4, 1, "#1a1d26");
    b.rect(6, 15, 4, 3, "#f6f2e8");
    b.rect(2, 18, 12, 2, "#555c70");
    px.outline(0.5);
    return px;
}

Px fridge()
{
    namespace of = office_art_furniture;
    Px px(16, 32);
    const of::Brush b(px);
    b.rect(1, 0, 14, 32, "#e7ecf2");
    b.rect(1, 0, 14, 1, "#ffffff");
    b.rect(1, 12, 14, 1, "#aeb6c2");
    b.rect(12, 4, 1, 6, "#8a93a3");
    b.rect(12, 15, 1, 10, "#8a93a3");
    b.rect(13, 0, 2, 32, "#cfd6df");
    b.dot(4, 4, "#f2c14e");
    b.dot(5, 5, "#ff7a59");
    px.outline(0.5);
    return px;
}

Px vending()
{
    namespace of = office_art_furniture;
    Px px(18, 32);
    const of::Brush b(px);
    b.rect(0, 0, 18, 32, "#c0392b");
    b.rect(0, 0, 18, 2, "#e74c3c");
    b.rect(2, 3, 10, 22, "#1d2836");
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 3; ++j)
            b.rect(3 * j + 3, 4 * i + 4, 2, 3, of::kGoods[std::size_t((i + j) % 5)]);
    }
    b.rect(13, 6, 4, 6, "#2b2f3b");
    b.rect(13, 14, 4, 2, "#f6f2e8");
    b.rect(2, 27, 10, 3, "#151821");
    px.outline(0.5);
    return px;
}

Px cooler()
{
    namespace of = office_art_furniture;
    Px px(12, 26);
    const of::Brush b(px);
    b.rect(3, 0, 6, 9, "#8fd3f4");
    b.rect(4, 1, 2, 6, "#c7ecfb");
    b.rect(2, 9, 8, 15, "#e8edf3");
    b.rect(2, 9, 8, 1, "#ffffff");
    b.rect(4, 13, 1, 2, "#3a7bd5");
    b.rect(7, 13, 1, 2, "#e74c3c");
    b.rect(2, 24, 8, 2, "#9aa3b0");
    px.outline(0.5);
    return px;
}

Px sofa(const std::optional<QString> &colour, int width)
{
    namespace of = office_art_furniture;
    if (width < 1)
        return {};
    Px px(width, 20);
    const of::Brush b(px);
    const QString base = colour.value_or(of::c(kSofaColour));
    const QString dark = shade(base, -0.25);
    const QString light = shade(base, 0.2);
    const int w = width;
    b.rect(0, 4, w, 12, base);
    b.rect(0, 4, w, 1, light);
    b.rect(2, 9, w - 4, 6, shade(base, 0.08));
    b.rect(2, 9, w - 4, 1, light);
    b.rect(0, 6, 3, 11, dark);
    b.rect(w - 3, 6, 3, 11, dark);
    b.rect(0, 15, w, 2, dark);
    b.rect(1, 17, 2, 2, "#3a2f2a");
    b.rect(w - 3, 17, 2, 2, "#3a2f2a");
    const int cushions = pxCeil(w / 14.0);
    for (int i = 1; i < cushions; ++i)
        b.rect(pxRound(double(w) * i / cushions), 9, 1, 6, dark);
    px.outline(0.5);
    return px;
}

Px longTable(int width)
{
    namespace of = office_art_furniture;
    if (width < 1)
        return {};
    Px px(width, 22);
    const of::Brush b(px);
    const int w = width;
    const QString top = of::c("#d7b98e");
    b.rect(0, 4, w, 10, top);
    b.rect(0, 4, w, 1, shade(top, 0.2));
    b.rect(0, 13, w, 2, shade(top, -0.25));
    b.rect(2, 15, 2, 6, "#6a5340");
    b.rect(w - 4, 15, 2, 6, "#6a5340");
    b.rect(0, 8, w, 2, "#c0504d");
    b.rect(0, 8, w, 1, "#d9706a");
    ARng rng = arng(ahash(QStringLiteral("lt%1").arg(w)));
    // qint64 so that a huge width cannot overflow the step.
    for (qint64 x = 5; x < qint64(w) - 6; x += 16) {
        const QString far = of::c(of::kSettingPicks[std::size_t(rng.index(3))]);
        b.rect(double(x), 5, 6, 2, "#f6f2e8");
        b.dot(double(x + 2), 5, far);
        const QString near = of::c(of::kSettingPicks[std::size_t(rng.index(3))]);
        b.rect(double(x + 7), 11, 6, 2, "#f6f2e8");
        b.dot(double(x + 9), 11, near);
        if (rng() < 0.5)
            b.rect(double(x + 12), 4, 2, 3, "#bfe3f2");
    }
    px.outline(0.5);
    return px;
}

Px meetingTable(int width, int depth)
{
    namespace of = office_art_furniture;
    const qint64 fullHeight = qint64(depth) + 6;
    if (width < 1 || fullHeight < 1)
        return {};
    Px px(width, int(std::min<qint64>(fullHeight, std::numeric_limits<int>::max())));
    const of::Brush b(px);
    const double w = width;
    const double d = depth;
    b.rect(3, 0, w - 6, d, "#e8e3da");
    b.rect(0, 3, w, d - 6, "#e8e3da");
    b.rect(1, 1, w - 2, d - 2, "#e8e3da");
    b.rect(3, 0, w - 6, 1, "#ffffff");
    b.rect(1, d - 2, w - 2, 2, "#b8b0a2");
    b.rect(6, d, 2, 6, "#5a5048");
    b.rect(w - 8, d, 2, 6, "#5a5048");
    b.rect(w / 2 - 6, 4, 12, 6, "#3a3f4c");
    b.rect(w / 2 - 5, 5, 10, 4, "#57b8ff");
    px.outline(0.5);
    return px;
}

Px counter(int width)
{
    namespace of = office_art_furniture;
    if (width < 1)
        return {};
    Px px(width, 24);
    const of::Brush b(px);
    const int w = width;
    b.rect(0, 4, w, 6, "#efe9df");
    b.rect(0, 4, w, 1, "#ffffff");
    b.rect(0, 10, w, 12, "#6f5544");
    b.rect(0, 10, w, 1, "#55402f");
    for (qint64 x = 4; x < w; x += 12)
        b.rect(double(x), 12, 8, 8, "#7d6150");
    b.rect(0, 22, w, 2, "#3a2c22");
    px.outline(0.5);
    return px;
}

Px arcade(const QString &colour, bool lit)
{
    namespace of = office_art_furniture;
    Px px(24, 36);
    const of::Brush b(px);
    const QString dark = shade(colour, -0.35);
    const QString light = shade(colour, 0.25);
    b.rect(3, 2, 18, 34, "#23262f");
    b.rect(3, 2, 3, 34, colour);
    b.rect(18, 2, 3, 34, colour);
    b.rect(3, 2, 18, 6, colour);
    b.rect(5, 3, 14, 4, light);
    if (lit)
        b.rect(6, 10, 12, 10, mix(colour, of::c("#ffffff"), 0.25));
    else
        b.rect(6, 10, 12, 10, "#0d1020");
    b.rect(5, 9, 14, 1, dark);
    b.rect(5, 20, 14, 1, dark);
    b.rect(4, 22, 16, 4, "#3a3f52");
    b.rect(7, 22, 1, 2, "#c9ced8");
    b.rect(6, 21, 3, 1, "#d64545");
    b.rect(13, 23, 2, 1, "#ffcf5a");
    b.rect(16, 23, 2, 1, "#57b8ff");
    b.rect(5, 27, 14, 8, dark);
    b.rect(10, 29, 4, 2, "#11141b");
    px.outline(0.5);
    return px;
}

Px clientDesk()
{
    namespace of = office_art_furniture;
    Px px(32, 22);
    const of::Brush b(px);
    b.rect(0, 6, 32, 7, "#e8e3da");
    b.rect(0, 6, 32, 1, "#ffffff");
    b.rect(0, 12, 32, 2, "#b8b0a2");
    b.rect(2, 14, 2, 8, "#6b6458");
    b.rect(28, 14, 2, 8, "#6b6458");
    b.rect(10, 1, 12, 7, "#2b2f3b");
    b.rect(11, 2, 10, 5, "#1b2236");
    b.rect(9, 8, 14, 2, "#8a919d");
    px.outline(0.5);
    return px;
}

std::vector<Px> robot()
{
    namespace of = office_art_furniture;
    std::vector<Px> frames;
    for (int frame = 0; frame < 2; ++frame) {
        Px px(14, 10);
        const of::Brush b(px);
        b.ellipse(7, 6, 7, 4, "#2b2f3b");
        b.ellipse(7, 5, 6, 3.5, "#d8dde6");
        b.rect(5, 3, 4, 1, "#aab3c2");
        b.dot(7, 5, frame == 0 ? "#2a8f7e" : "#5af2d6");
        frames.push_back(std::move(px));
    }
    return frames;
}

} // namespace office_art
