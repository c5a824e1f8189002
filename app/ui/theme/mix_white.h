#pragma once

#include <QColor>

#include <cmath>

/// The colour that lies the fraction `f` of the way from opaque white to `color`, every channel
/// (alpha included) mixed linearly: f = 0 gives white, f = 1 the colour. Pure; any thread.
[[nodiscard]] inline QColor mixWhite(const QColor &color, double f)
{
    const auto mix = [f](int channel) { return int(std::lround(255 + (channel - 255) * f)); };
    return QColor(mix(color.red()), mix(color.green()), mix(color.blue()), mix(color.alpha()));
}
