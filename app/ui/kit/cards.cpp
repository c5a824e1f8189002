/*
 * Paints two kinds of card, each around one child, and reserves room for shadow, border and
 * padding through layout margins. The margins and the painted rectangle both start from the same
 * shadow padding, so a change to one needs the same change in the other, or the child no longer
 * lines up with the card.
 */
#include "ui/kit/cards.h"
#include "ui/theme/theme.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr qreal kAccentClipRadius = 11;
constexpr int kStripe = 4;
constexpr qreal kCardRadius = 13;

// Shared by KCard's margins, cardRect() and paintEvent(), which must agree on the room the shadow
// takes.
KKitStyle::Shadow plainCardShadow()
{
    return {KKitStyle::withAlpha(QColor(Qt::black), 0.075), 2, 4};
}

// Works on the card's own pointer through the reference. Passing the child already held does
// nothing, which keeps it from being deleted and then added again; null leaves the card empty. The
// old child is deleted at once, so it must not be replaced from within one of its own event
// handlers.
void replaceChild(QVBoxLayout *layout, QWidget *&current, QWidget *child)
{
    if (current == child)
        return;
    delete current;
    current = child;
    if (child)
        layout->addWidget(child);
}

} // namespace

KAccentCard::KAccentCard(QWidget *child, std::optional<QColor> accent, QMargins padding,
                         QWidget *parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)), m_accent(accent), m_padding(padding)
{
    m_layout->setSpacing(0);
    applyMargins();
    setChild(child);
}

void KAccentCard::setChild(QWidget *child)
{
    replaceChild(m_layout, m_child, child);
}

void KAccentCard::setAccent(std::optional<QColor> accent)
{
    m_accent = accent;
    // The stripe takes room from the content, so setting or clearing the accent changes the
    // margins as well as the painting.
    applyMargins();
    update();
}

void KAccentCard::setPadding(QMargins padding)
{
    m_padding = padding;
    applyMargins();
}

void KAccentCard::applyMargins()
{
    // Shadow, 1-pixel border, then padding. With a padding of 10 and an accent, the left margin is
    // the shadow's plus 1 + 10 + 4 = 15, and the right one the shadow's plus 11.
    QMargins m = KKitStyle::shadowPad() + QMargins(1, 1, 1, 1) + m_padding;
    if (m_accent)
        m.setLeft(m.left() + kStripe);
    m_layout->setContentsMargins(m);
}

QRectF KAccentCard::cardRect() const
{
    const QMargins m = KKitStyle::shadowPad();
    return QRectF(rect().marginsRemoved(m));
}

QPainterPath KAccentCard::innerPath() const
{
    QPainterPath path;
    // One pixel in, the width of the border, so that what is clipped to this shape leaves the
    // outline uncovered.
    path.addRoundedRect(cardRect().adjusted(1, 1, -1, -1), kAccentClipRadius, kAccentClipRadius);
    return path;
}

void KAccentCard::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // Clipped to the exposed rectangle (nothing outside it is drawn anyway): the outline's stroke
    // then walks only the exposed part of a tall card's sides, and the shadow's side patches
    // stretch only over it.
    p.setClipRect(event->rect());
    KKitStyle::paintCardDecoration(p, cardRect());
    if (m_accent) {
        p.setRenderHint(QPainter::Antialiasing);
        // This replaces the clip set above. The stripe is a plain rectangle and gets its round
        // corners from this path.
        p.setClipPath(innerPath());
        const QRectF inner = cardRect().adjusted(1, 1, -1, -1);
        p.fillRect(QRectF(inner.left(), inner.top(), kStripe, inner.height()), *m_accent);
    }
}

KCard::KCard(QWidget *child, QMargins padding, bool tappable, QWidget *parent)
    : KTappable(parent), m_layout(new QVBoxLayout(this))
{
    setTappable(tappable);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(KKitStyle::shadowPad(plainCardShadow()) + QMargins(1, 1, 1, 1) +
                                 padding);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setChild(child);
}

void KCard::setChild(QWidget *child)
{
    replaceChild(m_layout, m_child, child);
}

QSize KCard::sizeHint() const
{
    // The layout answers the size questions; its margins already hold shadow, border and padding,
    // so the hints cover the whole widget.
    return m_layout->sizeHint();
}

QSize KCard::minimumSizeHint() const
{
    return m_layout->minimumSize();
}

bool KCard::hasHeightForWidth() const
{
    return m_layout->hasHeightForWidth();
}

int KCard::heightForWidth(int width) const
{
    // When no content has a height that depends on its width, the hinted height serves instead.
    return m_layout->hasHeightForWidth() ? m_layout->totalHeightForWidth(width)
                                         : sizeHint().height();
}

QRectF KCard::cardRect() const
{
    return QRectF(rect().marginsRemoved(KKitStyle::shadowPad(plainCardShadow())));
}

QPainterPath KCard::tapShape() const
{
    // Same rectangle and radius as in paintEvent, so the reacting shape matches the visible card
    // and leaves out the shadow.
    return KKitStyle::roundedPath(cardRect(), kCardRadius);
}

void KCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    KKitStyle::paintCard(p, cardRect(), kCardRadius, KTheme::kLine, plainCardShadow());
    paintFeedback(p);
}
