/*
 * Lays out and paints text whose digits take equal room: the cell is measured from the font at
 * hand, the advance adds up cells and natural widths, and the drawing steps through those same
 * widths. KFigure uses the advance for its size hint and the drawing for its paint, so the two
 * agree.
 */
#include "ui/kit/tabular.h"

#include "ui/kit/kit_style.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

qreal kTabularDigitCell(const QFontMetricsF &metrics)
{
    qreal widest = 0;
    for (char d = '0'; d <= '9'; ++d)
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(d)));
    return widest;
}

// With a digit cell of 8 and a colon 3 wide, "12:30" measures 4 * 8 + 3 = 35.
qreal kTabularAdvance(const QFontMetricsF &metrics, const QString &text)
{
    const qreal cell = kTabularDigitCell(metrics);
    qreal width = 0;
    for (const QChar c : text)
        width += c.isDigit() ? cell : metrics.horizontalAdvance(c);
    return width;
}

void kDrawTabular(QPainter &painter, const QRectF &box, Qt::Alignment align, const QString &text)
{
    const QFontMetricsF metrics(painter.font());
    const qreal cell = kTabularDigitCell(metrics);
    const qreal total = kTabularAdvance(metrics, text);
    // In a box from 0 to 100, a text 40 wide starts at 60, 30 or 0.
    qreal x = align & Qt::AlignRight     ? box.right() - total
              : align & Qt::AlignHCenter ? box.left() + (box.width() - total) / 2
                                         : box.left();
    for (const QChar c : text) {
        const qreal w = c.isDigit() ? cell : metrics.horizontalAdvance(c);
        painter.drawText(QRectF(x, box.top(), w, box.height()), Qt::AlignCenter, QString(c));
        x += w;
    }
}

KFigure::KFigure(QString text, qreal px, QFont::Weight weight, QColor color, Qt::Alignment align,
                 QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_px(px), m_weight(weight), m_color(color),
      m_align(align)
{
    setAccessibleName(m_text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    KKitStyle::followTextScale(this);
}

QSize KFigure::sizeHint() const
{
    const QFontMetricsF metrics(figureFont());
    // Rounded up so that a fractional width is not cut; paintEvent leaves the box's last pixel
    // free.
    return {qCeil(kTabularAdvance(metrics, m_text)) + 2, qCeil(metrics.height())};
}

void KFigure::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(figureFont());
    p.setPen(m_color);
    kDrawTabular(p, QRectF(rect()).adjusted(0, 0, -1, 0), m_align, m_text);
}

QFont KFigure::figureFont() const
{
    return KKitStyle::font(m_px, m_weight);
}
