#pragma once

#include "ui/kit/kit_style.h"
#include "ui/theme/icons.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>

namespace rfpanels {

// A pill chip: an optional icon and the text in `ink` on `ground`, with a border when marked.
class Chip final : public QAbstractButton {
public:
    Chip(const QString &text, const QString &icon, QColor ink, QColor ground, QColor border,
         bool tappable)
        : m_icon(icon), m_ink(ink), m_ground(ground), m_border(border)
    {
        setText(text);
        setAccessibleName(text);
        setFont(KKitStyle::font(12, QFont::Bold));
        setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setFocusPolicy(tappable ? Qt::StrongFocus : Qt::NoFocus);
        m_tappable = tappable;
    }
    [[nodiscard]] bool isTappable() const { return m_tappable; }
    void setColors(QColor ink, QColor ground, QColor border)
    {
        m_ink = ink;
        m_ground = ground;
        m_border = border;
        update();
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(text()) + (m_icon.isEmpty() ? 24 : 44), 30};
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (m_tappable)
            QAbstractButton::mouseReleaseEvent(event);
        else
            setDown(false);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(m_border.isValid() ? QPen(m_border, 1.2) : QPen(Qt::NoPen));
        p.setBrush(m_ground);
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        int x = 12;
        if (!m_icon.isEmpty()) {
            KKitStyle::paintIcon(p, QRectF(x, (height() - 16) / 2.0, 16, 16),
                                 KIcons::named(m_icon, m_ink), m_ink);
            x += 20;
        }
        p.setPen(m_ink);
        p.drawText(QRect(x, 0, width() - x - 10, height()), Qt::AlignLeft | Qt::AlignVCenter,
                   text());
    }

private:
    QString m_icon;
    QColor m_ink;
    QColor m_ground;
    QColor m_border;
    bool m_tappable = true;
};

} // namespace rfpanels
