#pragma once

#include "kits/tv_office_world/model/office_art/office_art.h"

/// What the drawing files share: a brush that fills shapes in colour texts written as literals,
/// and such a literal as a colour text.
namespace office_art::prop_parts {

/// Rectangles, pixels, circles and ovals on one buffer, blending, in the order called.
class Brush {
public:
    explicit Brush(Px &px) : m_px(px) {}
    void rect(double x, double y, double width, double height, const QString &colour) const
    {
        m_px.rect(x, y, width, height, colour);
    }
    void rect(double x, double y, double width, double height, const char *colour) const
    {
        m_px.rect(x, y, width, height, QString::fromLatin1(colour));
    }
    void dot(double x, double y, const QString &colour) const { m_px.rect(x, y, 1, 1, colour); }
    void dot(double x, double y, const char *colour) const
    {
        m_px.rect(x, y, 1, 1, QString::fromLatin1(colour));
    }
    void disc(double cx, double cy, double r, const char *colour) const
    {
        m_px.disc(cx, cy, r, QString::fromLatin1(colour));
    }
    void disc(double cx, double cy, double r, const QString &colour) const
    {
        m_px.disc(cx, cy, r, colour);
    }
    void ellipse(double cx, double cy, double rx, double ry, const char *colour) const
    {
        m_px.ellipse(cx, cy, rx, ry, QString::fromLatin1(colour));
    }

private:
    Px &m_px;
};

/// A colour text written as a literal.
[[nodiscard]] inline QString c(const char *colour)
{
    return QString::fromLatin1(colour);
}

} // namespace office_art::prop_parts
