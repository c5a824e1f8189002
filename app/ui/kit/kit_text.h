#pragma once

#include "ui/kit/kit_label.h"

#include <QColor>
#include <QFont>
#include <QString>

/// A word-wrapped `KKitLabel`: `text` as plain text at `px` and `weight` in `color`, with the
/// view key `name` when one is given. The text block most pages build their columns from.
/// Owned by the layout it is placed in; UI thread.
[[nodiscard]] KKitLabel *kKitText(const QString &text, qreal px, QFont::Weight weight,
                                  const QColor &color, const QString &name = {});
