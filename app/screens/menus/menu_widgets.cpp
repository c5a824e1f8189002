/*
 * Provides the pressable box and the count badge that menus are built from. The box adds a long
 * press to a tappable widget: a press starts a timer, and the release either stops it and passes
 * on as a tap or, if the hold has already fired, is swallowed. The badge paints a short count text
 * in a pill and hides itself when there is nothing to count.
 */
#include "screens/menus/menu_widgets.h"

#include "core/timers.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

using namespace std::chrono_literals;

QString kMenuCountText(qint64 count)
{
    // Zero and negative counts give an empty text, which hides the badge. 99 is still written out;
    // 100 and above become "99+".
    if (count < 1)
        return {};
    return count >= 100 ? QStringLiteral("99+") : QString::number(count);
}

KMenuPress::KMenuPress(Qt::Orientation direction, QWidget *parent) : KTappable(parent)
{
    m_row = new QBoxLayout(
        direction == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    m_row->setContentsMargins(10, 7, 10, 7);
    m_row->setSpacing(10);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

void KMenuPress::setLook(const QColor &fill, const QColor &border, int radius)
{
    m_fill = fill;
    m_border = border;
    m_radius = radius;
    update();
}

QPainterPath KMenuPress::tapShape() const
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    return path;
}

void KMenuPress::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_fill.isValid() || m_border.isValid()) {
        p.setPen(m_border.isValid() ? QPen(m_border, 1) : Qt::NoPen);
        p.setBrush(m_fill.isValid() ? QBrush(m_fill) : Qt::NoBrush);
        // Moved in by half a pixel so that the one-pixel border lies wholly inside the widget
        // instead of being cut off at its edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }
    paintFeedback(p);
}

void KMenuPress::holdNow()
{
    if (!m_longPress)
        return;
    // Remembers that the hold has acted, so that the release that follows is not also taken as a
    // tap.
    m_held = true;
    Q_EMIT longPressed();
}

void KMenuPress::mousePressEvent(QMouseEvent *event)
{
    m_held = false;
    if (m_longPress && event->button() == Qt::LeftButton) {
        // The timer is made at the first press that needs it and then reused, so its signal is
        // connected only once.
        if (!m_hold) {
            m_hold = KTimers::make(this);
            m_hold->setSingleShot(true);
            connect(m_hold, &KTimer::timeout, this, &KMenuPress::holdNow);
        }
        m_hold->start(500ms);
    }
    KTappable::mousePressEvent(event);
}

void KMenuPress::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_hold)
        m_hold->stop();
    if (m_held) {
        // The hold already acted: the release is no tap.
        m_held = false;
        // The base class does not see this release, so the pressed state has to be cleared here.
        setDown(false);
        event->accept();
        update();
        return;
    }
    KTappable::mouseReleaseEvent(event);
}

void KMenuPress::keyPressEvent(QKeyEvent *event)
{
    if (m_longPress && event->key() == Qt::Key_Menu) {
        holdNow();
        // The Menu key acts at once and no mouse release follows it, so the mark is cleared here.
        m_held = false;
        return;
    }
    KTappable::keyPressEvent(event);
}

KMenuCount::KMenuCount(qint64 count, const QColor &fill, const QColor &text, qreal px, int minWidth,
                       QWidget *parent)
    : QWidget(parent), m_text(kMenuCountText(count)), m_fill(fill), m_textColor(text), m_px(px),
      m_minWidth(minWidth)
{
    setVisible(!m_text.isEmpty());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize KMenuCount::sizeHint() const
{
    QFont f = font();
    f.setPixelSize(int(m_px));
    f.setBold(true);
    // The 10 extra pixels leave 5 on each side of the text. The font must match the one set in
    // `paintEvent`, or the text no longer fits its pill.
    const int w = QFontMetrics(f).horizontalAdvance(m_text) + 10;
    return {std::max(m_minWidth, w), int(m_px) + 7};
}

void KMenuCount::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_fill);
    const QRectF r = QRectF(rect());
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    QFont f = font();
    f.setPixelSize(int(m_px));
    f.setBold(true);
    p.setFont(f);
    p.setPen(m_textColor);
    p.drawText(r, Qt::AlignCenter, m_text);
}
