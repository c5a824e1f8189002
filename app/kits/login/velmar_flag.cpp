/*
 * Paints small country flags from plain shapes, picked by a short text key. The public painting
 * function maps a 30 by 20 unit drawing space onto the caller's rectangle, and `drawFlag` then
 * fills rectangles, polygons and discs in those units, later shapes covering earlier ones. The
 * widget wraps that function: it keeps the key and a fixed size, clips the picture to rounded
 * corners and adds a border.
 */
#include "kits/login/velmar_flag.h"
#include "kits/login/login_palette.h"
#include "ui/theme/roles.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace {

// Ten corners, 36 degrees apart, alternate between radius `r` and 0.4 `r`. The -90 turns the first
// one upwards, since y grows downwards: `star(15, 10.4, 6)` starts at (15, 4.4), and its lowest
// inner corner (i = 5) lies at (15, 12.8).
QPolygonF star(double cx, double cy, double r)
{
    QPolygonF points;
    for (int i = 0; i < 10; ++i) {
        const double angle = (i * 36.0 - 90.0) * std::numbers::pi / 180.0;
        const double distance = i % 2 == 0 ? r : 0.4 * r;
        points << QPointF(cx + std::cos(angle) * distance, cy + std::sin(angle) * distance);
    }
    return points;
}

void poly(QPainter &p, const QPolygonF &points, QRgb colour)
{
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    // `fromRgb` ignores the alpha byte and gives an opaque colour. The flag constants have a zero
    // alpha byte, so reading them with `fromRgba` would paint nothing visible.
    p.fillPath(path, QColor::fromRgb(colour));
}

void rect(QPainter &p, double x, double y, double w, double h, QRgb colour)
{
    p.fillRect(QRectF(x, y, w, h), QColor::fromRgb(colour));
}

// Leaves the painter without a pen and with this brush, so an outline or line drawn afterwards
// must set its own.
void disc(QPainter &p, double cx, double cy, double r, QRgb colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(colour));
    p.drawEllipse(QPointF(cx, cy), r, r);
}

// Expects a lower-case key and a painter already scaled to 30 by 20 units. Each branch paints its
// ground first, because the shapes overlap.
void drawFlag(QPainter &p, const QString &key)
{
    if (key == QLatin1String("jp")) {
        rect(p, 0, 0, 30, 20, login_palette::kFlagWhite);
        disc(p, 15, 10, 6, login_palette::kJpRed);
    } else if (key == QLatin1String("br")) {
        rect(p, 0, 0, 30, 20, login_palette::kBrGreen);
        poly(p, {{15, 2}, {28, 10}, {15, 18}, {2, 10}}, login_palette::kBrYellow);
        disc(p, 15, 10, 4.2, login_palette::kBrBlue);
    } else if (key == QLatin1String("us")) {
        rect(p, 0, 0, 30, 20, login_palette::kFlagWhite);
        // The step of 3.077 is two thirteenths of the height, so the white ground shows as the six
        // stripes between the red ones. The fourth red stripe ends at 9.231 + 1.54 = 10.77, where
        // the blue corner ends too.
        for (int k = 0; k < 7; ++k)
            rect(p, 0, 3.077 * k, 30, 1.54, login_palette::kUsRed);
        rect(p, 0, 0, 12, 10.77, login_palette::kUsBlue);
        for (const QPointF c :
             {QPointF(2.4, 2.2), QPointF(6, 2.2), QPointF(9.6, 2.2), QPointF(4.2, 5.4),
              QPointF(7.8, 5.4), QPointF(2.4, 8.6), QPointF(6, 8.6), QPointF(9.6, 8.6)})
            disc(p, c.x(), c.y(), 0.55, login_palette::kFlagWhite);
    } else if (key == QLatin1String("gb")) {
        rect(p, 0, 0, 30, 20, login_palette::kGbBlue);
        p.setPen(QPen(Qt::white, 4));
        p.drawLine(QPointF(0, 0), QPointF(30, 20));
        p.drawLine(QPointF(30, 0), QPointF(0, 20));
        // The white bars must go over the diagonals and under the red ones: 5 units against 3
        // leaves a white edge of 1 unit on either side.
        rect(p, 12.5, 0, 5, 20, login_palette::kFlagWhite);
        rect(p, 0, 7.5, 30, 5, login_palette::kFlagWhite);
        rect(p, 13.5, 0, 3, 20, login_palette::kGbRed);
        rect(p, 0, 8.5, 30, 3, login_palette::kGbRed);
    } else if (key == QLatin1String("ph")) {
        rect(p, 0, 0, 30, 10, login_palette::kPhBlue);
        rect(p, 0, 10, 30, 10, login_palette::kPhRed);
        poly(p, {{0, 0}, {0, 20}, {14, 10}}, login_palette::kFlagWhite);
        disc(p, 4.6, 10, 2.1, login_palette::kPhYellow);
    } else if (key == QLatin1String("cn")) {
        rect(p, 0, 0, 30, 20, login_palette::kCnRed);
        poly(p, star(5, 5.2, 3.2), login_palette::kCnYellow);
        for (const QPointF c : {QPointF(10, 2), QPointF(12, 4), QPointF(12, 7), QPointF(10, 9)})
            disc(p, c.x(), c.y(), 0.7, login_palette::kCnYellow);
    } else if (key == QLatin1String("vn")) {
        rect(p, 0, 0, 30, 20, login_palette::kVnRed);
        poly(p, star(15, 10.4, 6), login_palette::kVnYellow);
    } else if (key == QLatin1String("es")) {
        rect(p, 0, 0, 30, 20, login_palette::kEsRed);
        rect(p, 0, 5, 30, 10, login_palette::kEsYellow);
    } else if (key == QLatin1String("mm")) {
        rect(p, 0, 0, 30, 6.67, login_palette::kMmYellow);
        rect(p, 0, 6.67, 30, 6.67, login_palette::kMmGreen);
        rect(p, 0, 13.33, 30, 6.67, login_palette::kMmRed);
        poly(p, star(15, 11, 7.5), login_palette::kFlagWhite);
    } else if (key == QLatin1String("bd")) {
        rect(p, 0, 0, 30, 20, login_palette::kBdGreen);
        disc(p, 13.5, 10, 6, login_palette::kBdRed);
    } else {
        // Any other key, an empty one included, gets a neutral globe: a circle, its equator and a
        // flat ellipse.
        rect(p, 0, 0, 30, 20, login_palette::kNoFlagGround);
        p.setPen(QPen(KRole::kTextMuted, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(15, 10), 6, 6);
        p.drawLine(QPointF(9, 10), QPointF(21, 10));
        p.drawEllipse(QPointF(15, 10), 6, 2.5);
    }
}

} // namespace

void paintVelmarFlag(QPainter &painter, const QRectF &target, const QString &key)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Moving before scaling keeps the offset in the caller's units. The axes scale separately, so
    // a 22 by 16 target uses factors of about 0.73 and 0.8 and discs become slightly oval.
    painter.translate(target.topLeft());
    painter.scale(target.width() / 30.0, target.height() / 20.0);
    drawFlag(painter, key.toLower());
    painter.restore();
}

VelmarFlag::VelmarFlag(const QString &key, int width, QWidget *parent)
    : QWidget(parent), m_key(key), m_width(width)
{
    setFixedSize(width, heightFor(width));
    // Mouse events pass through to the widget underneath, so a flag inside a button does not
    // swallow its clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VelmarFlag::setKey(const QString &key)
{
    // Painting ignores case, so a key that differs only in case is stored without a repaint.
    if (key.toLower() == m_key.toLower()) {
        m_key = key;
        return;
    }
    m_key = key;
    update();
}

QSize VelmarFlag::sizeHint() const
{
    return {m_width, heightFor(m_width)};
}

// A width of 22 gives 15.84, rounded to 16.
int VelmarFlag::heightFor(int width)
{
    return int(std::lround(0.72 * width));
}

void VelmarFlag::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, width(), height());
    QPainterPath clip;
    clip.addRoundedRect(box, 3, 3);
    p.setClipPath(clip);
    paintVelmarFlag(p, box, m_key);
    // The border is drawn unclipped so that the clip's edge cannot cut into it. The half-pixel
    // inset puts the 1-pixel line wholly inside the widget.
    p.setClipping(false);
    p.setPen(QPen(kCssColor(KCSS_TEXT, 56), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}
