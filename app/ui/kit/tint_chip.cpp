/*
 * Sizes and paints a pill chip, both as a widget and straight into another view's painter. The
 * static font, size and paint functions do the work, and the widget passes its own label, font and
 * icon to them, so both forms come out alike. An empty label is a hidden state that the
 * constructor sets up and setVisible keeps.
 */
#include "ui/kit/tint_chip.h"

#include "ui/theme/chip_style.h"
#include "ui/theme/icons.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

KTintChip::KTintChip(const QString &label, const QColor &color, const QString &icon,
                     QWidget *parent)
    : QWidget(parent), m_label(label), m_color(color), m_icon(icon)
{
    setObjectName(QStringLiteral("v18-chip"));
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    if (label.isEmpty()) {
        setFixedSize(0, 0);
        // An explicit hide, so that showing the parent does not show the chip too.
        QWidget::setVisible(false);
    }
}

void KTintChip::setVisible(bool visible)
{
    // An empty chip stays out of its layout: no room, no spacing of its own.
    QWidget::setVisible(visible && !m_label.isEmpty());
}

QFont KTintChip::pillFont(const QFont &base)
{
    QFont shown = base;
    shown.setPixelSize(int(kFontPx));
    shown.setWeight(QFont::Bold);
    return shown;
}

// A label 40 wide in a font 15 high, with an icon, gives 8 + 13 + 4 + 40 + 8 = 73 by 15 + 2 * 3 =
// 21.
QSize KTintChip::pillSize(const QString &label, const QFont &font, bool withIcon)
{
    if (label.isEmpty())
        return QSize(0, 0);
    const QFontMetrics metrics(font);
    // Rounded up, so that a fraction of a pixel does not leave the label short of room.
    const int text = int(std::ceil(QFontMetricsF(font).horizontalAdvance(label)));
    const int line = std::max(metrics.height(), withIcon ? kIconSide : 0);
    const int lead = kPadX + (withIcon ? kIconSide + kIconGap : 0);
    return QSize(lead + text + kPadX, line + 2 * kPadY);
}

namespace {

// The chip's look in the shared chip painter: the label in `font`'s families at the chip's size,
// after the icon's room when there is one.
KChipStyle pillStyle(const QColor &color, const QFont &font, bool withIcon)
{
    // A font without a family list gives its single family instead.
    QStringList families = font.families();
    if (families.isEmpty())
        families.append(font.family());
    KChipStyle style =
        kChip.withPadding({KTintChip::kPadX, KTintChip::kPadY, KTintChip::kPadX, KTintChip::kPadY})
            .withSlack(0)
            .withTextAtStart()
            .withInset(true)
            .tinted(color, KTintChip::kFill)
            .withFamilies(families)
            .withFont(KTintChip::kFontPx, QFont::Bold);
    if (withIcon)
        style = style.withIcon(KTintChip::kIconSide, KTintChip::kIconGap);
    return style;
}

} // namespace

void KTintChip::paintPill(QPainter &painter, const QRect &box, const QString &label,
                          const QColor &color, const QFont &font, const QString &icon)
{
    if (label.isEmpty() || box.isEmpty())
        return;
    kPaintChip(painter, box, pillStyle(color, font, !icon.isEmpty()), label,
               icon.isEmpty() ? QIcon() : KIcons::named(icon, color));
}

QFont KTintChip::chipFont() const
{
    return pillFont(font());
}

int KTintChip::leading() const
{
    return kPadX + (m_icon.isEmpty() ? 0 : kIconSide + kIconGap);
}

QSize KTintChip::sizeHint() const
{
    return pillSize(m_label, chipFont(), !m_icon.isEmpty());
}

QSize KTintChip::minimumSizeHint() const
{
    if (m_label.isEmpty())
        return QSize(0, 0);
    // Narrower than the text: the label ends in "…".
    const QFontMetrics metrics(chipFont());
    // Room for the paddings, the icon and the ellipsis. A label narrower than the ellipsis keeps
    // its natural width through the min below.
    const int least = leading() + metrics.horizontalAdvance(QStringLiteral("…")) + kPadX;
    return QSize(std::min(least, sizeHint().width()), sizeHint().height());
}

// Asks the same style that paintPill paints with, so the text returned follows the same cut.
QString KTintChip::shownLabel() const
{
    return pillStyle(m_color, chipFont(), !m_icon.isEmpty()).shownText(m_label, width());
}

void KTintChip::changeEvent(QEvent *event)
{
    // The size hints are measured in this font, so the layout has to ask for them again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

void KTintChip::paintEvent(QPaintEvent *)
{
    if (m_label.isEmpty())
        return;
    QPainter painter(this);
    paintPill(painter, rect(), m_label, m_color, chipFont(), m_icon);
}
