/*
 * Gives each note kind its colour, its vector icon and the chip that joins them with the
 * translated label. The chip's style takes its tint from the kind's colour, and the chip calls
 * back into the icon painter with the ink to use. Icon shapes are fractions of a square side, so
 * they scale with the box they are given.
 */
#include "kits/whats_new/type_chip.h"

#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// A four-pointed star: the control points lie closer to the centre than the straight edges would,
// which bends the sides inward. For r = 10 they are 2.8 out on each axis, and each curve's middle
// passes at 3.9.
QPainterPath sparkle(QPointF c, double r)
{
    QPainterPath path;
    const double w = r * 0.28;
    path.moveTo(c.x(), c.y() - r);
    path.quadTo(c.x() + w, c.y() - w, c.x() + r, c.y());
    path.quadTo(c.x() + w, c.y() + w, c.x(), c.y() + r);
    path.quadTo(c.x() - w, c.y() + w, c.x() - r, c.y());
    path.quadTo(c.x() - w, c.y() - w, c.x(), c.y() - r);
    return path;
}

} // namespace

// Improved has one colour for both surfaces, so `dark` changes only the other two kinds.
QColor whatsNewTypeColor(WhatsNewType type, bool dark)
{
    switch (type) {
    case WhatsNewType::Added:
        return dark ? KTone::kMint : KTone::kFloorGreenHover;
    case WhatsNewType::Fixed:
        return dark ? KTone::kApricot : KTone::kRust;
    case WhatsNewType::Improved:
        break;
    }
    return KTheme::kPrimary;
}

void whatsNewPaintTypeIcon(QPainter &painter, const QRectF &box, WhatsNewType type,
                           const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = std::min(box.width(), box.height());
    // The icon uses the largest centred square: in a 30 by 20 box the side is 20 and the origin
    // lies 5 in from the left.
    const QPointF o = box.center() - QPointF(s / 2, s / 2);
    switch (type) {
    case WhatsNewType::Added:
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPath(sparkle(o + QPointF(s * 0.42, s * 0.56), s * 0.40));
        painter.drawPath(sparkle(o + QPointF(s * 0.80, s * 0.20), s * 0.18));
        break;
    case WhatsNewType::Improved: {
        // The lower bound keeps the line visible in small boxes; at side 15 the width is 1.65, and
        // below about 13.6 the bound of 1.5 applies.
        QPen pen(color, std::max(1.5, s * 0.11), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        QPainterPath line;
        line.moveTo(o + QPointF(s * 0.08, s * 0.78));
        line.lineTo(o + QPointF(s * 0.38, s * 0.48));
        line.lineTo(o + QPointF(s * 0.56, s * 0.64));
        line.lineTo(o + QPointF(s * 0.90, s * 0.28));
        painter.drawPath(line);
        QPainterPath head;
        head.moveTo(o + QPointF(s * 0.64, s * 0.26));
        head.lineTo(o + QPointF(s * 0.92, s * 0.26));
        head.lineTo(o + QPointF(s * 0.92, s * 0.54));
        painter.drawPath(head);
        break;
    }
    case WhatsNewType::Fixed: {
        painter.setPen(QPen(color, std::max(1.2, s * 0.08)));
        painter.setBrush(Qt::NoBrush);
        // The inset makes room for the outer half of the outline: at side 15 it is 0.75 against
        // 0.6.
        painter.drawEllipse(
            QRectF(o, QSizeF(s, s)).adjusted(s * 0.05, s * 0.05, -s * 0.05, -s * 0.05));
        // The pixmap size is rounded up and then drawn into the exact fractional square, 10 into
        // 9.6 at side 16. The device's pixel ratio is passed on for high-density screens.
        const QPixmap wrench =
            KIcons::pixmap(QStringLiteral("build"), int(std::ceil(s * 0.6)), color,
                           painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
        const QSizeF w(s * 0.6, s * 0.6);
        painter.drawPixmap(QRectF(box.center() - QPointF(w.width() / 2, w.height() / 2), w), wrench,
                           wrench.rect());
        break;
    }
    }
    painter.restore();
}

KChipStyle whatsNewTypeChipStyle(WhatsNewType type)
{
    return kWhatsNewChip.tinted(whatsNewTypeColor(type), kWhatsNewChipGround);
}

KChipLabel *whatsNewTypeChip(WhatsNewType type, const WhatsNewStrings &strings, QWidget *parent)
{
    auto *chip = new KChipLabel(strings.type(type), whatsNewTypeChipStyle(type), {}, parent);
    chip->setObjectName(QStringLiteral("velmar_whats_new_chip"));
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The kind is captured by value because the chip keeps the painter after this function
    // returns.
    chip->setIconPainter([type](QPainter &p, const QRectF &box, const QColor &ink) {
        whatsNewPaintTypeIcon(p, box, type, ink);
    });
    return chip;
}
