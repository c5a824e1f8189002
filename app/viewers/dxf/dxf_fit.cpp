/*
 * Scales a drawing box by its tighter axis, centres it in the view, and builds the text font.
 */
#include "viewers/dxf/dxf_fit.h"

#include <QGuiApplication>

#include <algorithm>

KDxfFit KDxfFit::of(const QRectF &bounds, const QSizeF &size, double pad)
{
    KDxfFit fit;
    fit.m_bounds = bounds;
    fit.m_size = size;
    // A 100 by 40 view with pad 20 gets a margin of 10.
    const double m = std::min(pad, std::max(0.25 * std::min(size.width(), size.height()), 0.0));
    const double w = bounds.width() > 0 ? bounds.width() : 1.0;
    const double h = bounds.height() > 0 ? bounds.height() : 1.0;
    // The floor keeps the scale above zero, because `unmap` divides by it.
    fit.m_k = std::max(std::min((size.width() - 2 * m) / w, (size.height() - 2 * m) / h), 1e-9);
    // The true width and height: a box of zero width or height is centred.
    fit.m_ox = (size.width() - bounds.width() * fit.m_k) / 2;
    fit.m_oy = (size.height() - bounds.height() * fit.m_k) / 2;
    return fit;
}

QFont dxfPaintFont()
{
    const QFont app = QGuiApplication::font();
    QFont font;
    // An empty family list is replaced by the single family name.
    font.setFamilies(app.families().isEmpty() ? QStringList{app.family()} : app.families());
    return font;
}
