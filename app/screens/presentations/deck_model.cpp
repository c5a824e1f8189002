/*
 * Builds a deck's palette over the defaults and keeps one shared palette together with the owner
 * that set it.
 */
#include "screens/presentations/deck_model.h"

namespace {

DxPalette &currentPalette()
{
    static DxPalette palette;
    return palette;
}

const void *&currentOwner()
{
    static const void *owner = nullptr;
    return owner;
}

} // namespace

DxPalette DxPalette::of(const DxDeckColours &colours)
{
    DxPalette palette;
    const auto take = [](const std::optional<QColor> &colour, QColor &field) {
        if (colour)
            field = *colour;
    };
    take(colours.accent, palette.accent);
    take(colours.accent2, palette.accent2);
    take(colours.deep, palette.deep);
    take(colours.floor, palette.floor);
    take(colours.hi, palette.hi);
    take(colours.hi2, palette.hi2);
    return palette;
}

const DxPalette &DxPalette::current()
{
    return currentPalette();
}

void DxPalette::setCurrent(const DxPalette &palette, const void *owner)
{
    currentPalette() = palette;
    currentOwner() = owner;
}

void DxPalette::releaseCurrent(const void *owner)
{
    // With two players overlapping, A may go after B has set its colours; A's release then finds B
    // as owner and leaves them alone.
    if (currentOwner() != owner)
        return;
    currentPalette() = DxPalette();
    currentOwner() = nullptr;
}
