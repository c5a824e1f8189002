/*
 * Builds a wrapping label; an empty `name` leaves the object name unset instead of assigning an
 * empty one.
 */
#include "ui/kit/kit_text.h"

KKitLabel *kKitText(const QString &text, qreal px, QFont::Weight weight, const QColor &color,
                    const QString &name)
{
    auto *label = new KKitLabel(text, px, weight, color);
    label->setWordWrap(true);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}
