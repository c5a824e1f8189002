/*
 * Draws a push button whose icon gives way to a spinner while work runs, and builds a page column
 * with a capped width. The button paints itself, so no layout places its icon, text and spinner:
 * paintEvent and placeRing each work out the same left edge from the width and the text. The
 * spinner's pointer doubles as the busy state that both of them read.
 */
#pragma once

// Controls the organisation screens share.

#include "screens/organisation/organisation_type.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/panes.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace orgview {

/// A decision button: filled in its colour with white ink, or outlined with ink in its colour;
/// a small ring in the ink replaces the icon while busy. At least `height` pixels high; the
/// look follows the enabled state.
class DecisionButton final : public QAbstractButton {
public:
    DecisionButton(const QString &text, const QString &icon, QColor color, bool filled,
                   QWidget *parent = nullptr, int height = 46)
        : QAbstractButton(parent), m_icon(icon), m_color(color), m_filled(filled), m_height(height)
    {
        setText(text);
        setAccessibleName(text);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setMinimumHeight(m_height);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // A call that repeats the current state returns at once, so a second ring is not stacked on
    // the first. The enabled state is left alone; refusing clicks while busy is up to the caller.
    void setBusy(bool busy)
    {
        if (busy == (m_ring != nullptr))
            return;
        if (busy) {
            m_ring = new KLoading(16, m_filled ? QColor(Qt::white) : m_color, this);
            m_ring->setFixedSize(16, 16);
            m_ring->show();
            placeRing();
        } else {
            // The pointer has to go back to null, as a ring that is not null means busy to the
            // painting and placing code.
            delete m_ring;
            m_ring = nullptr;
        }
        update();
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetrics fm(
            KKitStyle::font(organisation_type::kDecisionButtonPx, QFont::DemiBold));
        // Of the 64, 18 is the icon and 8 the gap before the text; the other 38 leave 19 on either
        // side.
        return {fm.horizontalAdvance(text()) + 64, m_height};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink = m_filled ? QColor(Qt::white) : m_color;
        if (!isEnabled())
            p.setOpacity(0.45);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (m_filled) {
            p.setPen(Qt::NoPen);
            p.setBrush(isDown() ? m_color.darker(115) : m_color);
        } else {
            p.setPen(QPen(m_color, 1.2));
            p.setBrush(isDown() ? KKitStyle::withAlpha(m_color, 0.08) : QColor(Qt::white));
        }
        p.drawRoundedRect(r, KTheme::kRadiusControl, KTheme::kRadiusControl);
        if (hasFocus()) {
            p.setPen(QPen(KTheme::kPrimary, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), KTheme::kRadiusControl - 2,
                              KTheme::kRadiusControl - 2);
        }
        const QFont f = KKitStyle::font(organisation_type::kDecisionButtonPx, QFont::DemiBold);
        const QFontMetricsF fm(f);
        const qreal textW = fm.horizontalAdvance(text());
        const qreal total = 18 + 8 + textW;
        // Icon, gap and text are centred as one block: at a width of 200 with a text of 80 the
        // block is 106, so x is 47 and the text starts at 73. A block too wide for the button
        // starts at 8 and its text is cut.
        const qreal x = std::max(8.0, (width() - total) / 2.0);
        const QRectF iconBox(x, (height() - 18) / 2.0, 18, 18);
        if (!m_ring)
            KKitStyle::paintIcon(p, iconBox, KIcons::named(m_icon, ink), ink);
        p.setFont(f);
        p.setPen(ink);
        p.drawText(QRectF(x + 26, 0, width() - x - 26, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   fm.elidedText(text(), Qt::ElideRight, width() - x - 30));
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractButton::resizeEvent(event);
        placeRing();
    }

private:
    void placeRing()
    {
        if (!m_ring)
            return;
        // The font, the total and x must match those in paintEvent, or the ring would sit beside
        // the place the icon left.
        const QFontMetricsF fm(KKitStyle::font(organisation_type::kPlaceRingPx, QFont::DemiBold));
        const qreal total = 18 + 8 + fm.horizontalAdvance(text());
        const qreal x = std::max(8.0, (width() - total) / 2.0);
        // The ring is 16 wide in the icon's 18, hence the 1: an x of 47 puts it at 48.
        m_ring->move(qRound(x + 1), (height() - 16) / 2);
    }

    QString m_icon;
    QColor m_color;
    bool m_filled;
    int m_height;
    KLoading *m_ring = nullptr;
};

/// Lays `content` out as one centred column at most `maxWidth` wide: extra room goes to the
/// column until its widest, then to both sides equally. Answers the column's layout.
inline QVBoxLayout *centredColumn(QWidget *content, int maxWidth)
{
    // This becomes the top layout of `content`, which must not have one yet.
    auto *centre = new QHBoxLayout(content);
    centre->setContentsMargins(0, 0, 0, 0);
    auto *column = new QWidget;
    column->setMaximumWidth(maxWidth);
    centre->addStretch(1);
    centre->addWidget(column, 1000);
    centre->addStretch(1);
    return new QVBoxLayout(column);
}

} // namespace orgview
