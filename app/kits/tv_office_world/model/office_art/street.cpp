// The street, the building's shell, the warehouse and the factory floor's props: cars, trees,
// lamps, benches, the flag, the elevator, the booth, dock doors, forklifts, pallets, racks and
// the generic machine.
#include "kits/tv_office_world/model/office_art/prop_parts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace office_art {

namespace office_art_street {

using prop_parts::Brush;
using prop_parts::c;

/// Facing right for 0 or more, else the mirror image of the outlined drawing.
Px faced(Px px, int direction)
{
    return direction < 0 ? px.flipX() : px;
}

constexpr std::array<const char *, 3> kShrubs = {"#4f9a52", "#3f7f45", "#6bb460"};
constexpr std::array<const char *, 4> kCartons = {"#c9a06a", "#b98d58", "#d9b47e", "#a8794a"};
constexpr int kFlagColumns = 20;
constexpr int kShutterRows = 26;

} // namespace office_art_street

const std::vector<QString> &carColours()
{
    static const std::vector<QString> colours = {
        QStringLiteral("#d64545"), QStringLiteral("#3a7bd5"), QStringLiteral("#f2f2f2"),
        QStringLiteral("#2b2f3b"), QStringLiteral("#f2c14e"), QStringLiteral("#3fbf7f"),
        QStringLiteral("#8a5cd6")};
    return colours;
}

Px car(const QString &colour, int direction)
{
    namespace os = office_art_street;
    Px px(36, 18);
    const os::Brush b(px);
    const QString dark = shade(colour, -0.3);
    b.rect(2, 7, 32, 7, colour);
    b.rect(2, 7, 32, 1, shade(colour, 0.25));
    b.rect(9, 2, 16, 6, colour);
    b.rect(10, 3, 6, 4, "#9fd0f0");
    b.rect(18, 3, 6, 4, "#9fd0f0");
    b.rect(2, 12, 32, 2, dark);
    b.disc(9, 14, 3, "#1b1d22");
    b.disc(27, 14, 3, "#1b1d22");
    b.rect(8, 13, 2, 2, "#888");
    b.rect(26, 13, 2, 2, "#888");
    b.rect(33, 8, 2, 2, "#fff3b0");
    b.rect(1, 8, 2, 2, "#ff4d4d");
    px.outline(0.5);
    return os::faced(std::move(px), direction);
}

Px tree(int frame)
{
    namespace os = office_art_street;
    Px px(28, 40);
    const os::Brush b(px);
    const int s = propSway(frame);
    b.rect(12, 24, 4, 14, "#6b4a33");
    b.rect(13, 24, 1, 14, "#8a6446");
    b.disc(s + 14, 16, 11, "#2f5f38");
    b.disc(s + 10, 13, 8, "#3f7f45");
    b.disc(s + 18, 12, 8, "#4f9a52");
    b.disc(s + 14, 8, 7, "#6bb460");
    b.disc(s + 12, 18, 6, "#4f9a52");
    b.rect(s + 10, 6, 2, 2, "#8fd07a");
    b.rect(s + 17, 10, 2, 1, "#8fd07a");
    px.outline(0.45);
    return px;
}

Px streetLamp()
{
    namespace os = office_art_street;
    Px px(12, 40);
    const os::Brush b(px);
    b.rect(5, 6, 2, 34, "#3a3f4c");
    b.rect(2, 2, 8, 4, "#2b2f3b");
    b.rect(3, 5, 6, 2, "#fff3b0");
    b.rect(3, 38, 6, 2, "#2b2f3b");
    px.outline(0.5);
    return px;
}

Px ashtray()
{
    namespace os = office_art_street;
    Px px(8, 16);
    const os::Brush b(px);
    b.rect(3, 4, 2, 10, "#5d6474");
    b.rect(1, 2, 6, 3, "#8a919d");
    b.rect(2, 2, 4, 1, "#3a3f4c");
    b.rect(1, 14, 6, 2, "#3a3f4c");
    px.outline(0.5);
    return px;
}

Px bench(int width)
{
    namespace os = office_art_street;
    if (width < 1)
        return {};
    Px px(width, 10);
    const os::Brush b(px);
    const int w = width;
    b.rect(0, 2, w, 4, "#8a6a4a");
    b.rect(0, 2, w, 1, "#a88866");
    b.rect(0, 5, w, 1, "#5e4630");
    b.rect(2, 6, 2, 4, "#4a3a2a");
    b.rect(w - 4, 6, 2, 4, "#4a3a2a");
    px.outline(0.5);
    return px;
}

int planterColumn(int shrub)
{
    return pxRound(3.4 * shrub + 1);
}

Px planter()
{
    namespace os = office_art_street;
    Px px(32, 14);
    const os::Brush b(px);
    b.rect(0, 6, 32, 8, "#7d8592");
    b.rect(0, 6, 32, 1, "#a7afbc");
    for (int i = 0; i <= 8; ++i)
        b.rect(3.4 * i + 1, (i % 3) + 1, 4, 6, os::kShrubs[std::size_t(i % 3)]);
    px.outline(0.5);
    return px;
}

int flagOffset(int frame, int column)
{
    const double j = column;
    const double along = j / office_art_street::kFlagColumns;
    return pxRound(2 * along *
                   std::sin(2 * std::numbers::pi * j / office_art_street::kFlagColumns +
                            frame * std::numbers::pi / 2));
}

std::vector<Px> flagFrames()
{
    namespace os = office_art_street;
    std::vector<Px> frames;
    for (int i = 0; i < 4; ++i) {
        Px px(26, 44);
        const os::Brush b(px);
        b.rect(2, 2, 2, 42, "#c9ced8");
        b.rect(2, 2, 1, 42, "#ffffff");
        b.rect(1, 0, 4, 3, "#f2c14e");
        for (int j = 0; j < os::kFlagColumns; ++j) {
            const int d = flagOffset(i, j);
            b.rect(j + 4, d + 4, 1, 12, j <= 1 ? "#e9eef6" : "#ffffff");
            if (j >= 7 && j <= 12)
                b.rect(j + 4, d + 8, 1, 4, "#d64545");
        }
        frames.push_back(std::move(px));
    }
    return frames;
}

Px elevatorFrame()
{
    namespace os = office_art_street;
    Px px(36, 32);
    const os::Brush b(px);
    b.rect(0, 0, 36, 32, "#7e8796");
    b.rect(0, 0, 36, 2, "#a7afbc");
    b.rect(2, 6, 32, 26, "#2b2f3b");
    b.rect(13, 1, 10, 4, "#1a1d26");
    return px;
}

Px booth()
{
    namespace os = office_art_street;
    Px px(48, 40);
    const os::Brush b(px);
    b.rect(0, 6, 48, 34, "#d6dbe2");
    b.rect(0, 6, 48, 2, "#f1f3f6");
    b.rect(0, 0, 48, 7, "#3e5878");
    b.rect(0, 6, 48, 1, "#2b3a50");
    b.rect(6, 14, 14, 10, "#9fd0f0");
    b.rect(28, 14, 14, 10, "#9fd0f0");
    b.rect(20, 26, 8, 14, "#5b6b7d");
    px.outline(0.5);
    return px;
}

int dockDoorShutter(double open)
{
    return pxRound((1 - open) * office_art_street::kShutterRows);
}

int dockDoorSlats(double open)
{
    const int n = std::clamp(dockDoorShutter(open), 0, office_art_street::kShutterRows);
    return (n + 2) / 3;
}

Px dockDoor(double open)
{
    namespace os = office_art_street;
    Px px(40, 30);
    const os::Brush b(px);
    b.rect(0, 0, 40, 30, "#5d636e");
    b.rect(2, 2, 36, 28, "#27324a");
    // A fraction outside 0 to 1 draws the door shut or wide open, never more slats than fit.
    const int n = std::clamp(dockDoorShutter(open), 0, os::kShutterRows);
    for (int y = 0; y < n; y += 3) {
        b.rect(2, y + 2, 36, 2, "#aab4c3");
        b.rect(2, y + 4, 36, 1, "#7d8798");
    }
    b.rect(0, 0, 40, 2, "#f2c14e");
    for (int x = 0; x <= 36; x += 6)
        b.rect(x, 0, 3, 2, "#2b2f3b");
    return px;
}

Px forklift(int direction)
{
    namespace os = office_art_street;
    Px px(26, 22);
    const os::Brush b(px);
    b.rect(6, 8, 14, 9, "#f2c14e");
    b.rect(6, 8, 14, 1, "#ffe08a");
    b.rect(8, 2, 9, 7, "rgba(160,210,232,.55)");
    b.rect(8, 2, 9, 1, "#2b2f3b");
    b.rect(16, 2, 1, 7, "#2b2f3b");
    b.rect(8, 2, 1, 7, "#2b2f3b");
    b.rect(20, 1, 2, 16, "#3a3f4c");
    b.rect(22, 15, 4, 2, "#5d636e");
    b.rect(3, 10, 3, 6, "#3a3f4c");
    b.rect(10, 11, 4, 2, "#2b2f3b");
    b.disc(9, 18, 3, "#1b1d22");
    b.disc(18, 18, 3, "#1b1d22");
    b.rect(8, 17, 2, 2, "#888");
    b.rect(17, 17, 2, 2, "#888");
    px.outline(0.5);
    return os::faced(std::move(px), direction);
}

Px pallet()
{
    namespace os = office_art_street;
    Px px(20, 18);
    const os::Brush b(px);
    b.rect(0, 13, 20, 3, "#a0773f");
    b.rect(0, 16, 3, 2, "#7a5a2e");
    b.rect(8, 16, 4, 2, "#7a5a2e");
    b.rect(17, 16, 3, 2, "#7a5a2e");
    b.rect(1, 3, 9, 10, "#c9a06a");
    b.rect(10, 5, 9, 8, "#b98d58");
    b.rect(4, 0, 10, 6, "#d9b47e");
    b.rect(4, 0, 10, 1, "#ead1a5");
    b.rect(1, 3, 9, 1, "#ddb985");
    b.rect(6, 7, 3, 1, "#6a4e30");
    px.outline(0.5);
    return px;
}

Px shelfRack()
{
    namespace os = office_art_street;
    Px px(32, 36);
    const os::Brush b(px);
    b.rect(0, 0, 2, 36, "#3f6fb5");
    b.rect(30, 0, 2, 36, "#3f6fb5");
    ARng rng = arng(ahash(u"rack"));
    for (int i = 0; i < 3; ++i) {
        b.rect(0, 11 * i + 12, 32, 2, "#f08a24");
        for (int x = 3; x < 28;) {
            const double a = rng();
            const double bb = rng();
            const double cc = rng();
            const int v = pxFloor(5 * a);
            const int u = pxFloor(3 * bb);
            const QString colour = os::c(os::kCartons[std::size_t(pxFloor(4 * cc))]);
            b.rect(x, 11 * i + 7 - u, std::min(v + 6, 29 - x), u + 5, colour);
            b.rect(x, 11 * i + 7 - u, std::min(v + 6, 29 - x), 1, shade(colour, 0.2));
            b.rect(x + 2, 11 * i + 9 - u, 2, 1, "#6a4e30");
            x += v + 7;
        }
    }
    px.outline(0.5);
    return px;
}

Px toolCart()
{
    namespace os = office_art_street;
    Px px(16, 20);
    const os::Brush b(px);
    b.rect(1, 3, 14, 13, "#d64545");
    b.rect(1, 3, 14, 1, "#f07a6a");
    for (const int y : {6, 10, 14}) {
        b.rect(2, y, 12, 1, "#8a2f2f");
        b.rect(6, y - 2, 4, 1, "#e8eef4");
    }
    b.disc(4, 18, 1.6, "#1b1d22");
    b.disc(12, 18, 1.6, "#1b1d22");
    px.outline(0.5);
    return px;
}

Px locker()
{
    namespace os = office_art_street;
    Px px(32, 36);
    const os::Brush b(px);
    b.rect(0, 2, 32, 34, "#7d8fa3");
    b.rect(0, 2, 32, 2, "#a9b8c8");
    for (const int x : {1, 9, 17, 25}) {
        b.rect(x, 5, 6, 29, "#8fa1b5");
        b.rect(x, 5, 6, 1, "#b8c6d4");
        for (const int y : {8, 10, 12})
            b.rect(x + 1, y, 4, 1, "#6a7b8e");
        b.rect(x + 4, 20, 1, 3, "#2b2f3b");
    }
    b.rect(0, 34, 32, 2, "#55657a");
    px.outline(0.5);
    return px;
}

Px andonPole()
{
    namespace os = office_art_street;
    Px px(10, 26);
    const os::Brush b(px);
    b.rect(4, 12, 2, 12, "#5f6b78");
    b.rect(2, 23, 6, 3, "#3a3f4c");
    b.rect(2, 0, 6, 13, "#2b2f3b");
    b.rect(2, 0, 6, 1, "#5d6474");
    return px;
}

Px conveyor(int width)
{
    namespace os = office_art_street;
    if (width < 1)
        return {};
    Px px(width, 12);
    const os::Brush b(px);
    const int w = width;
    b.rect(0, 2, w, 7, "#3a3f4c");
    b.rect(0, 2, w, 1, "#5d6474");
    b.rect(0, 9, w, 1, "#1f2229");
    b.rect(0, 10, 2, 2, "#2b2f3b");
    b.rect(w - 2, 10, 2, 2, "#2b2f3b");
    return px;
}

Px wipBox(const QString &colour)
{
    namespace os = office_art_street;
    Px px(12, 9);
    const os::Brush b(px);
    b.rect(0, 1, 12, 8, "#c9a06a");
    b.rect(0, 1, 12, 1, "#e2c28e");
    b.rect(0, 8, 12, 1, "#8a6a3a");
    b.rect(3, 3, 6, 3, colour);
    b.rect(4, 4, 4, 1, "#ffffff");
    px.outline(0.4);
    return px;
}

Px workbench()
{
    namespace os = office_art_street;
    Px px(32, 22);
    const os::Brush b(px);
    b.rect(0, 3, 32, 8, "#8b9aa8");
    b.rect(0, 3, 32, 1, "#b5c2ce");
    b.rect(0, 11, 32, 2, "#5e6b78");
    b.rect(1, 13, 2, 9, "#4a5561");
    b.rect(29, 13, 2, 9, "#4a5561");
    b.rect(2, 17, 28, 1, "#4a5561");
    b.rect(4, 4, 6, 4, "#c96f4a");
    b.rect(13, 5, 8, 2, "#d8dce4");
    b.rect(23, 4, 3, 5, "#f2c14e");
    b.rect(26, 6, 4, 2, "#3a3f4c");
    px.outline(0.5);
    return px;
}

Px machine()
{
    namespace os = office_art_street;
    Px px(32, 34);
    const os::Brush b(px);
    b.rect(0, 6, 32, 26, "#d6dbe2");
    b.rect(0, 6, 32, 2, "#f1f3f6");
    b.rect(3, 10, 18, 14, "#2b303c");
    b.rect(4, 11, 16, 12, "#3a4a5c");
    b.rect(23, 10, 7, 8, "#3a3f4c");
    b.dot(24, 11, "#5af27a");
    b.dot(26, 11, "#f2c14e");
    b.dot(28, 11, "#ff5e5e");
    b.rect(23, 20, 7, 3, "#f2c14e");
    b.rect(0, 30, 32, 2, "#7d8592");
    b.rect(2, 0, 6, 6, "#c3c9d2");
    b.dot(4, 1, "#ff5e5e");
    for (int x = 0; x <= 28; x += 4)
        b.rect(x, 26, 2, 3, x % 8 == 0 ? "#2b2f3b" : "#f2c14e");
    px.outline(0.5);
    return px;
}

} // namespace office_art
