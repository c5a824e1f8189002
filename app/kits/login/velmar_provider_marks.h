#pragma once

#include "kits/login/login.h"

#include <QColor>
#include <QSizeF>

class QPainter;

/// The size of a provider's mark in the sign-in row (brisel 32 × 20, Google 20 × 20, Apple and
/// Facebook 22 × 22).
[[nodiscard]] QSizeF velmarProviderMarkSize(VelmarLoginProvider provider);
/// Paints a provider's mark with its top-left corner at the painter's origin. `ink` is the
/// colour of marks that follow the label (Apple).
void paintVelmarProviderMark(QPainter &painter, VelmarLoginProvider provider, const QColor &ink);
