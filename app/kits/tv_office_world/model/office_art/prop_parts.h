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
    /// A block and then a band of another colour over its top `band` rows (a lit edge, a lid).
    template <class Body, class Top>
    void slab(double x, double y, double width, double height, const Body &body, const Top &top,
              double band = 1) const
    {
        rect(x, y, width, height, body);
        rect(x, y, width, band, top);
    }
    /// A block and then its face one pixel inside it (a frame, a bezel, a board's edge).
    template <class Frame, class Face>
    void framed(double x, double y, double width, double height, const Frame &frame,
                const Face &face) const
    {
        rect(x, y, width, height, frame);
        rect(x + 1, y + 1, width - 2, height - 2, face);
    }
    /// One rectangle at two left edges, `x1` first (a pair of legs, posts or sides).
    template <class Colour>
    void twins(double x1, double x2, double y, double width, double height,
               const Colour &colour) const
    {
        rect(x1, y, width, height, colour);
        rect(x2, y, width, height, colour);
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
