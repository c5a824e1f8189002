/*
 * Gives a host widget three ways to ask for a reload: F5 or Ctrl+R, wheeling up at the top of a
 * watched scroll area, and dragging down from there with the left button. One event filter on the
 * host, the area and its viewport recognises them and ends in `trigger`, which shows a busy bar
 * and runs the refresh callback. The bar then stays until `setLoading(false)` arrives, so the
 * owner of the load has to report its state.
 */
#include "ui/runtime/pull_refresh.h"

#include "ui/kit/panes.h"
#include "ui/runtime/screen.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

KPullRefresh::KPullRefresh(QWidget *host, std::function<void()> refresh)
    : QObject(host), m_host(host), m_refresh(std::move(refresh))
{
    host->installEventFilter(this);
}

KPullRefresh *KPullRefresh::onScreen(KScreen *screen, QAbstractScrollArea *area,
                                     std::function<void()> refresh)
{
    if (!refresh)
        refresh = [screen] { screen->reload(); };
    auto *pull = new KPullRefresh(screen, std::move(refresh));
    connect(screen, &KScreen::loadingChanged, pull, &KPullRefresh::setLoading);
    // `loadingChanged` reports only later changes, so a load already running is picked up here.
    pull->setLoading(screen->loadCycle().isLoading());
    if (area)
        pull->watch(area);
    return pull;
}

void KPullRefresh::watch(QAbstractScrollArea *area)
{
    // Watching the same area again keeps a half-finished pull; a new area, or null, starts from
    // zero.
    if (m_area == area)
        return;
    if (m_areaObject)
        m_areaObject->removeEventFilter(this);
    if (m_viewport)
        m_viewport->removeEventFilter(this);
    m_area = area;
    m_areaObject = area;
    m_viewport = area ? area->viewport() : nullptr;
    m_wheel = 0;
    m_dragging = false;
    if (area) {
        area->installEventFilter(this);
        area->viewport()->installEventFilter(this);
    }
    placeBar();
}

bool KPullRefresh::atTop() const
{
    // Content that fits without scrolling has minimum equal to maximum, so it counts as at the
    // top.
    return m_area && m_area->verticalScrollBar()->value() <= m_area->verticalScrollBar()->minimum();
}

void KPullRefresh::trigger()
{
    // Set before the callback runs, so that a `setLoading(false)` arriving during it already hides
    // the bar.
    m_active = true;
    m_wheel = 0;
    m_dragging = false;
    if (!m_bar) {
        m_bar = KLoading::bar(m_host);
        m_bar->setObjectName(QStringLiteral("pull_refresh_busy"));
    }
    placeBar();
    m_bar->show();
    m_bar->raise();
    // The callback may delete this object; members are read after it only if the guard still
    // holds.
    QPointer<KPullRefresh> guard(this);
    Q_EMIT pulled();
    if (m_refresh)
        m_refresh();
    // A refresh that started nothing (or ended at once) leaves no bar behind.
    if (guard && !m_loading)
        endBusy();
}

void KPullRefresh::setLoading(bool loading)
{
    // A load not started by a pull is only recorded and shows no bar.
    m_loading = loading;
    if (!loading && m_active)
        endBusy();
}

bool KPullRefresh::showsBusy() const
{
    // `isHidden` looks at the bar's own flag, so the answer holds even while the host is not on
    // screen.
    return m_bar && !m_bar->isHidden();
}

void KPullRefresh::endBusy()
{
    m_active = false;
    if (m_bar)
        m_bar->hide();
}

void KPullRefresh::placeBar()
{
    if (!m_bar)
        return;
    QRect top(0, 0, m_host->width(), m_bar->sizeHint().height());
    // `mapTo` needs the host to be an ancestor; otherwise the bar spans the host's top edge.
    if (m_area && m_host->isAncestorOf(m_area)) {
        const QWidget *viewport = m_area->viewport();
        top = QRect(viewport->mapTo(m_host, QPoint(0, 0)),
                    QSize(viewport->width(), m_bar->sizeHint().height()));
    }
    m_bar->setGeometry(top);
}

bool KPullRefresh::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_host && type == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Modifiers must match exactly, keypad flag aside: Ctrl+Shift+R passes through.
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_F5 && modifiers == Qt::NoModifier) ||
            (key->key() == Qt::Key_R && modifiers == Qt::ControlModifier)) {
            event->accept();
            trigger();
            return true;
        }
    }
    if ((watched == m_host || watched == m_areaObject.data()) &&
        (type == QEvent::Resize || type == QEvent::Move || type == QEvent::LayoutRequest))
        placeBar();
    if (!m_viewport || watched != m_viewport.data())
        return QObject::eventFilter(watched, event);
    switch (type) {
    case QEvent::Wheel: {
        // Pulling down past the top reloads, as a pull on a touch screen would.
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const int dy = wheel->angleDelta().y();
        if (atTop() && dy > 0) {
            // Two notches of 120 add up to 240; a step down clears the sum, a purely horizontal
            // one leaves it.
            m_wheel += dy;
            if (m_wheel >= kWheelPull) {
                trigger();
                return true;
            }
        } else if (dy != 0) {
            m_wheel = 0;
        }
        break;
    }
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Only a press made at the top arms the drag; scrolling up to it mid-drag does not.
        m_dragging = mouse->button() == Qt::LeftButton && atTop();
        m_dragStart = mouse->globalPosition().toPoint();
        break;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_dragging && (mouse->buttons() & Qt::LeftButton) &&
            mouse->globalPosition().toPoint().y() - m_dragStart.y() >= kDragPull)
            trigger();
        break;
    }
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
