/*
 * Draws the provider marks as vector shapes, so they stay sharp at any painter scale.
 * paintVelmarProviderMark picks a helper by provider and hands it a fixed size, from which the
 * helper derives its coordinates. Those sizes must agree with velmarProviderMarkSize, which the
 * sign-in row uses to place a mark and to size an off-screen image; a larger drawing would be cut
 * off there.
 */
#include "kits/login/velmar_provider_marks.h"

#include "kits/login/login_palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <numbers>

namespace {

// The sign flips because the input runs clockwise: -0.35 rad becomes 321, about 20° above the
// three o'clock point.
int qtAngle(double radiansClockwise)
{
    // Qt measures arcs counter-clockwise in sixteenths of a degree.
    return qRound(-radiansClockwise * 180.0 / std::numbers::pi * 16.0);
}

void paintG(QPainter &p, double s)
{
    const double r = s / 2;
    const double w = 0.42 * r;
    // A stroke lies half inside and half outside its path, so the square is one stroke width
    // smaller than the mark: at s = 20, w is 4.2 and the square runs from 2.1 to 17.9, with the
    // ink reaching 0 and 20.
    const double side = 2 * r - w;
    const QRectF square(r - side / 2, r - side / 2, side, side);
    struct Arc {
        QRgb colour;
        double start;
        double sweep;
    };
    // Negative sweeps run counter-clockwise on screen. The colours follow each other from -0.35
    // round to 0.32, and the gap left on the right is the opening of the letter.
    for (const Arc &arc : {Arc{login_palette::kGoogleRed, -0.35, -1.25},
                           Arc{login_palette::kGoogleYellow, -1.6, -1.55},
                           Arc{login_palette::kGoogleGreen, 3.12, -1.62},
                           Arc{login_palette::kGoogleBlue, 1.52, -1.2}}) {
        p.setPen(QPen(QColor::fromRgba(arc.colour), w, Qt::SolidLine, Qt::FlatCap));
        p.drawArc(square, qtAngle(arc.start), qtAngle(arc.sweep));
    }
    p.setPen(QPen(QColor::fromRgba(login_palette::kGoogleBlue), w, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(r, r), QPointF(s - w / 2, r));
}

void paintBriselMark(QPainter &p, double h)
{
    // The mark is laid out in units of h / 24. The ring's outer edge lies at 29 + 7.2 + 1.8 = 38
    // units, 31.7 px at h = 20, which fits the width of 32.
    const double a = h / 24;
    // The letter "B": a stem 4.6a wide and two bowls, the lower one wider, with two counters.
    QPainterPath outer;
    outer.addRect(QRectF(2 * a, 3 * a, 4.6 * a, 18 * a));
    outer.addRoundedRect(QRectF(2 * a, 3 * a, 15 * a, 8.8 * a), 4.4 * a, 4.4 * a);
    outer.addRoundedRect(QRectF(2 * a, 10.6 * a, 17.4 * a, 10.4 * a), 5.2 * a, 5.2 * a);
    // Stem and bowls overlap, and the default odd-even rule would leave holes where they do.
    outer.setFillRule(Qt::WindingFill);
    outer = outer.simplified();
    QPainterPath counters;
    counters.addRoundedRect(QRectF(6.6 * a, 6.6 * a, 6 * a, 2.6 * a), 1.3 * a, 1.3 * a);
    counters.addRoundedRect(QRectF(6.6 * a, 14 * a, 8 * a, 3.4 * a), 1.7 * a, 1.7 * a);
    QLinearGradient letterFill(0, 0, 20 * a, 0);
    letterFill.setColorAt(0, QColor::fromRgba(login_palette::kBriselLetterFrom));
    letterFill.setColorAt(1, QColor::fromRgba(login_palette::kBriselLetterTo));
    p.fillPath(outer.subtracted(counters), letterFill);

    const QPointF centre(29 * a, 12 * a);
    QLinearGradient ringFill(centre.x() - 9 * a, 0, centre.x() + 9 * a, 0);
    ringFill.setColorAt(0, QColor::fromRgba(login_palette::kBriselRingFrom));
    ringFill.setColorAt(1, QColor::fromRgba(login_palette::kBriselRingTo));
    p.setPen(QPen(QBrush(ringFill), 3.6 * a));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 7.2 * a, 7.2 * a);
}

void paintApple(QPainter &p, double s, const QColor &ink)
{
    const double u = s / 22;
    QPainterPath body;
    body.addEllipse(QRectF(3 * u, 6 * u, 9 * u, 14 * u));
    body.addEllipse(QRectF(10 * u, 6 * u, 9 * u, 14 * u));
    body.addEllipse(QRectF(5 * u, 8 * u, 12 * u, 12.5 * u));
    QPainterPath notch;
    notch.addEllipse(QRectF(9.5 * u, 4.2 * u, 3 * u, 3.2 * u));
    QPainterPath bite;
    bite.addEllipse(QRectF(16 * u, 9 * u, 5.5 * u, 6 * u));
    p.fillPath(body.simplified().subtracted(notch).subtracted(bite), ink);
    QPainterPath leaf;
    leaf.moveTo(11 * u, 5.6 * u);
    leaf.cubicTo(10.8 * u, 3 * u, 12.6 * u, 1.2 * u, 15 * u, 1 * u);
    leaf.cubicTo(15.2 * u, 3.4 * u, 13.4 * u, 5.4 * u, 11 * u, 5.6 * u);
    p.fillPath(leaf, ink);
}

void paintFacebook(QPainter &p, double s)
{
    const double u = s / 22;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(login_palette::kFacebookBlue));
    p.drawEllipse(QRectF(0, 0, s, s));
    QPainterPath f;
    f.addRect(QRectF(10 * u, 8 * u, 3.2 * u, 14 * u));
    f.addRect(QRectF(7.6 * u, 10.2 * u, 8 * u, 2.8 * u));
    QPainterPath hook;
    hook.moveTo(10 * u, 8.5 * u);
    hook.cubicTo(10 * u, 5 * u, 11.6 * u, 4 * u, 15.4 * u, 4.2 * u);
    hook.lineTo(15.4 * u, 7 * u);
    hook.cubicTo(13.6 * u, 6.9 * u, 13.2 * u, 7.4 * u, 13.2 * u, 8.5 * u);
    hook.closeSubpath();
    QPainterPath clip;
    clip.addEllipse(QRectF(0, 0, s, s));
    // The stem runs down to 22 units, the lower edge of the mark, so the clip trims its corners to
    // the disc.
    p.fillPath(f.united(hook).intersected(clip), Qt::white);
}

} // namespace

QSizeF velmarProviderMarkSize(VelmarLoginProvider provider)
{
    switch (provider) {
    case VelmarLoginProvider::brisel:
        return {32, 20};
    case VelmarLoginProvider::google:
        return {20, 20};
    case VelmarLoginProvider::apple:
    case VelmarLoginProvider::facebook:
        return {22, 22};
    }
    return {};
}

void paintVelmarProviderMark(QPainter &painter, VelmarLoginProvider provider, const QColor &ink)
{
    // The helpers change pen and brush, so the caller's state is saved here and put back at the
    // end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (provider) {
    case VelmarLoginProvider::brisel:
        paintBriselMark(painter, 20);
        break;
    case VelmarLoginProvider::google:
        paintG(painter, 20);
        break;
    case VelmarLoginProvider::apple:
        paintApple(painter, 22, ink);
        break;
    case VelmarLoginProvider::facebook:
        paintFacebook(painter, 22);
        break;
    }
    painter.restore();
}
