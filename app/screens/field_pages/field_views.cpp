#include "screens/field_pages/field_pages.h"

#include "ui/runtime/snack_bar.h"
#include "ui/theme/roles.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace field_pages_views {

constexpr int kPadX = 10;
constexpr int kHeight = 24;

QFont chipFont(QFont font)
{
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace field_pages_views

namespace dfv = field_pages_views;

V18Chip::V18Chip(const QString &label, const QColor &color, QWidget *parent)
    : QWidget(parent), m_label(label), m_color(color)
{
    setObjectName(QStringLiteral("v18-chip"));
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (label.isEmpty())
        setFixedSize(0, 0);
}

QSize V18Chip::sizeHint() const
{
    if (m_label.isEmpty())
        return QSize(0, 0);
    const QFontMetrics metrics(dfv::chipFont(font()));
    return QSize(metrics.horizontalAdvance(m_label) + 2 * dfv::kPadX, dfv::kHeight);
}

void V18Chip::paintEvent(QPaintEvent *)
{
    if (m_label.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    pill.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0,
                        height() / 2.0);
    QColor fill = m_color;
    fill.setAlphaF(0.12);
    // Filled in two halves: Qt's raster engine hands a fill of 96 spans or more to the thread
    // pool and waits for it, and a smoothed pill has about 110 (a half under 60). Each half is
    // the same fill clipped, so the pixels are the same.
    const int half = height() / 2;
    painter.save();
    painter.setClipRect(QRect(0, 0, width(), half));
    painter.fillPath(pill, fill);
    painter.setClipRect(QRect(0, half, width(), height() - half));
    painter.fillPath(pill, fill);
    painter.restore();
    QColor line = m_color;
    line.setAlphaF(0.35);
    painter.setPen(QPen(line, 1));
    painter.drawPath(pill);
    painter.setPen(m_color);
    painter.setFont(dfv::chipFont(font()));
    painter.drawText(rect(), Qt::AlignCenter, m_label);
}

void v18snack(QWidget *context, const QString &text, bool ok)
{
    if (!context)
        return;
    if (ok)
        KSnackBar::show(context, text, KSnackTone::Neutral);
    else
        KSnackBar::show(context, text, KTone::kRed700);
}
