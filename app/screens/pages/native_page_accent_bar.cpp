/*
 * Paints a card's accent stripe from a colour and a dashed flag, held here and changed together
 * through one setter that schedules the repaint.
 */
#include "screens/pages/native_page_accent_bar.h"

#include <QPainter>
#include <QPainterPath>

NativePageAccentBar::NativePageAccentBar(QColor color, bool dashed, QWidget *parent)
    : QWidget(parent), m_color(color), m_dashed(dashed)
{
    setFixedWidth(kWidth);
    // Clicks on the stripe go to the card beneath, which may be a link.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NativePageAccentBar::setAccent(const QColor &color, bool dashed)
{
    if (color == m_color && dashed == m_dashed)
        return;
    m_color = color;
    m_dashed = dashed;
    update();
}

// The last dash is cut at the bottom edge: a height of 30 gives dashes at 0, 13 and 26, the last
// one 4 pixels high.
QList<QRectF> NativePageAccentBar::dashes(int height)
{
    QList<QRectF> out;
    for (int top = 0; top < height; top += kDashStep)
        out.append(QRectF(0, top, kWidth, qMin(kDash, height - top)));
    return out;
}

void NativePageAccentBar::paintEvent(QPaintEvent *)
{
    ++m_paints;
    if (!m_color.isValid())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    if (m_dashed) {
        for (const QRectF &dash : dashes(height()))
            p.drawRect(dash);
        return;
    }
    // Rounded on the left only: a rounded rectangle whose right half is squared off.
    const qreal radius = kWidth / 2.0;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0, 0, radius, 0), radius, radius);
    p.setClipRect(rect());
    p.drawPath(path);
}
