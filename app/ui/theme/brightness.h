#pragma once

#include <QColor>

/// Whether a view draws for a light or a dark surface. The program's look is light; views
/// whose colours have a dark variant take it as a parameter.
enum class KBrightness { light, dark };

/// `from` moved `share` (0 to 1) of the way toward `to`, keeping the alpha of `from`.
[[nodiscard]] inline QColor kMixed(const QColor &from, const QColor &to, double share)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * share),
                            float(from.greenF() + (to.greenF() - from.greenF()) * share),
                            float(from.blueF() + (to.blueF() - from.blueF()) * share),
                            from.alphaF());
}

/// `color` at the given opacity (0 to 1).
[[nodiscard]] inline QColor kWithAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}
