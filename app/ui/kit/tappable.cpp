#include "ui/kit/tappable.h"

#include "ui/kit/kit_style.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

KTappable::KTappable(QWidget *parent) : QAbstractButton(parent)
{
    // A button takes the Button/ButtonText roles, and views inside it inherit them: a label
    // there would draw in the palette's button ink whatever text colour it was given. Tappables
    // paint themselves, so they keep the roles of any other container.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    setTappable(true);
    setAttribute(Qt::WA_Hover);
}

void KTappable::setTappable(bool tappable)
{
    m_tappable = tappable;
    setFocusPolicy(tappable ? Qt::StrongFocus : Qt::NoFocus);
    if (tappable)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
}

QPainterPath KTappable::tapShape() const
{
    QPainterPath path;
    path.addRect(rect());
    return path;
}

void KTappable::paintFeedback(QPainter &p) const
{
    if (!m_tappable || !isEnabled())
        return;
    KKitStyle::paintInteraction(p, tapShape(), underMouse(), isDown(), showsKeyboardFocus());
}

bool KTappable::hitButton(const QPoint &pos) const
{
    return m_tappable && tapShape().contains(pos);
}

void KTappable::keyPressEvent(QKeyEvent *event)
{
    if (m_tappable && isEnabled() &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void KTappable::mousePressEvent(QMouseEvent *event)
{
    if (!m_tappable) {
        event->ignore();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void KTappable::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_tappable) {
        event->ignore();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void KTappable::focusInEvent(QFocusEvent *event)
{
    m_keyboardFocus = event->reason() == Qt::TabFocusReason ||
                      event->reason() == Qt::BacktabFocusReason ||
                      event->reason() == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
    update();
}

void KTappable::focusOutEvent(QFocusEvent *event)
{
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
    update();
}

void KTappable::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void KTappable::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

KFramedTap::KFramedTap(QMargins margins, QWidget *parent) : KTappable(parent)
{
    // A button keeps at least its natural width; a framed row may narrow to what its content
    // allows (a long line wraps or elides), so a narrow window does not cut the column.
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
}

QSize KFramedTap::sizeHint() const
{
    return layout()->sizeHint();
}

QSize KFramedTap::minimumSizeHint() const
{
    return layout()->minimumSize();
}

bool KFramedTap::hasHeightForWidth() const
{
    return layout()->hasHeightForWidth();
}

int KFramedTap::heightForWidth(int width) const
{
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                         : sizeHint().height();
}

KTapArea::KTapArea(QWidget *content, QMargins margins, QWidget *parent)
    : KFramedTap(margins, parent)
{
    setContent(content);
}

KTapArea::KTapArea(QMargins margins, QWidget *parent) : KFramedTap(margins, parent) {}

void KTapArea::setContent(QWidget *content)
{
    layout()->addWidget(content);
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget *w : content->findChildren<QWidget *>())
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void KTapArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintFeedback(p);
}
