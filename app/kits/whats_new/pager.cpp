/*
 * Lays pages side by side and slides them by one number, the strip position counted in pages.
 * Turns from `go`, drags and the wheel end in `place`, which derives each page's geometry from
 * that position. The pager filters the events of its pages and their children, so a gesture that
 * begins on a label or picture still reaches it. The current index is the target of a turn, while
 * the position may lag behind it.
 */
#include "kits/whats_new/pager.h"

#include "ui/theme/motion.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVariantAnimation>
#include <QWheelEvent>

namespace {
constexpr int kTurnMs = 260;
} // namespace

WhatsNewPager::WhatsNewPager(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("velmar_whats_new_pager"));
    m_animation = new QVariantAnimation(this);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_position = v.toDouble();
        place();
    });
}

// The page's existing descendants are watched here; direct children added later are picked up
// through `ChildAdded`.
void WhatsNewPager::addPage(QWidget *page)
{
    page->setParent(this);
    m_pages.append(page);
    watch(page);
    page->show();
    place();
}

void WhatsNewPager::watch(QWidget *widget)
{
    widget->installEventFilter(this);
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->installEventFilter(this);
}

void WhatsNewPager::go(int index, bool animated)
{
    index = std::clamp(index, 0, std::max(0, count() - 1));
    const bool changed = index != m_current;
    m_current = index;
    // A running turn would keep writing the position, so it stops before a jump or a new turn.
    m_animation->stop();
    const int ms = animated ? KMotion::ms(kTurnMs) : 0;
    if (ms <= 0) {
        m_position = index;
        place();
    } else {
        // Starting from the present position lets a turn begun mid-drag or mid-animation continue
        // without a jump. Both ends are doubles because QVariantAnimation interpolates between
        // values of one type.
        m_animation->setStartValue(m_position);
        m_animation->setEndValue(double(index));
        m_animation->setDuration(ms);
        m_animation->start();
    }
    if (changed)
        Q_EMIT currentChanged(index);
}

// With width 400 and position 1.25, page 1 sits at -100, page 2 at 300, and page 0 at -500 is
// hidden. A page deleted elsewhere leaves a null entry that keeps its index.
void WhatsNewPager::place()
{
    for (int i = 0; i < count(); ++i) {
        if (QWidget *p = m_pages[i]) {
            const int x = int(std::lround((i - m_position) * width()));
            p->setGeometry(x, 0, width(), height());
            p->setVisible(x > -width() && x < width());
        }
    }
}

void WhatsNewPager::resizeEvent(QResizeEvent *)
{
    place();
}

void WhatsNewPager::wheelEvent(QWheelEvent *event)
{
    const int dx = event->angleDelta().x();
    if (dx == 0)
        return QWidget::wheelEvent(event);
    m_wheelSum += dx;
    // Small deltas add up to one 120-unit wheel step: three of -50 reach -150, turn one page
    // forward and reset the sum, dropping the extra 30.
    if (std::abs(m_wheelSum) >= 120) {
        go(m_current + (m_wheelSum < 0 ? 1 : -1));
        m_wheelSum = 0;
    }
    event->accept();
}

bool WhatsNewPager::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            child->installEventFilter(this);
        break;
    case QEvent::Wheel:
        if (static_cast<QWheelEvent *>(event)->angleDelta().x() != 0) {
            wheelEvent(static_cast<QWheelEvent *>(event));
            return true;
        }
        break;
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton) {
            m_pressed = true;
            m_dragging = false;
            m_pressAt = e->globalPosition().toPoint();
            m_positionAtPress = m_position;
        }
        break;
    }
    case QEvent::MouseMove: {
        if (!m_pressed)
            break;
        auto *e = static_cast<QMouseEvent *>(event);
        const QPoint delta = e->globalPosition().toPoint() - m_pressAt;
        if (!m_dragging && std::abs(delta.x()) > QApplication::startDragDistance() &&
            std::abs(delta.x()) > std::abs(delta.y()))
            m_dragging = true;
        if (m_dragging && width() > 0) {
            m_animation->stop();
            // Dragging left moves forward: -150 pixels at width 500 adds 0.3. The clamp stops the
            // strip at its first and last page.
            m_position = std::clamp(m_positionAtPress - double(delta.x()) / width(), 0.0,
                                    double(std::max(0, count() - 1)));
            place();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_pressed)
            break;
        m_pressed = false;
        if (m_dragging) {
            m_dragging = false;
            const double moved = m_position - m_current;
            // Beyond a fifth of a page the release turns one page, otherwise the strip settles
            // back: 0.3 turns, 0.15 does not.
            go(m_current + (moved > 0.2 ? 1 : moved < -0.2 ? -1 : 0));
            if (std::abs(moved) <= 0.2)
                go(m_current);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
