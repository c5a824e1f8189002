#pragma once

#include "screens/presentations/model/deck_page.h"
#include "screens/presentations/presentations_palette.h"

#include <QColor>
#include <QString>

/// A deck's six colours, each opaque; missing or malformed entries take their defaults.
/// `current` is the palette of the player on screen, read by the slide views (UI thread).
struct DxPalette {
    QColor accent = prespal::kAccent;
    QColor accent2 = prespal::kAccent2;
    QColor deep = prespal::kDeep;
    QColor floor = prespal::kFloor;
    QColor hi = prespal::kHi;
    QColor hi2 = prespal::kHi2;

    /// The palette of a deck's colours (each one it lacks: the default).
    [[nodiscard]] static DxPalette of(const DxDeckColours &colours);

    /// The palette on screen; the defaults until a player sets its own.
    [[nodiscard]] static const DxPalette &current();
    /// Sets the palette on screen on behalf of `owner` (a player).
    static void setCurrent(const DxPalette &palette, const void *owner);
    /// Back to the defaults, unless another owner has set the palette since.
    static void releaseCurrent(const void *owner);

    friend bool operator==(const DxPalette &, const DxPalette &) = default;
};
