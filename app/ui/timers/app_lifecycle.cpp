/*
 * Folds the application state, the visibility of the widget's top-level window and a quitting flag
 * into one active flag. Signals from the application and the window lead to update, which
 * recomputes the flag from scratch and emits on a change; the event filter keeps the followed
 * window current.
 */
#include "ui/timers/app_lifecycle.h"

#include <QEvent>
#include <QGuiApplication>

KAppLifecycle::KAppLifecycle(QWidget *widget) : QObject(widget), m_widget(widget)
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, &KAppLifecycle::update);
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            m_quitting = true;
            update();
        });
    }
    if (widget)
        widget->installEventFilter(this);
    followWindow();
    // No listener can be connected yet, so anything followWindow emitted went unheard; the state
    // is worked out afresh from true.
    m_active = true;
    update();
}

bool KAppLifecycle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget &&
        (event->type() == QEvent::Show || event->type() == QEvent::ParentChange))
        followWindow();
    return false;
}

void KAppLifecycle::followWindow()
{
    // The handle is null until the top-level widget has a native window, hence the new look on
    // Show.
    QWindow *window = m_widget ? m_widget->window()->windowHandle() : nullptr;
    if (window == m_window)
        return;
    // Without this the former window would go on triggering updates after the widget moved.
    disconnect(m_windowVisibility);
    m_window = window;
    if (window)
        m_windowVisibility =
            connect(window, &QWindow::visibilityChanged, this, &KAppLifecycle::update);
    update();
}

void KAppLifecycle::update()
{
    bool active = !m_quitting;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        const Qt::ApplicationState state = QGuiApplication::applicationState();
        active = active && (state == Qt::ApplicationActive || state == Qt::ApplicationInactive);
    }
    if (m_window) {
        const QWindow::Visibility visibility = m_window->visibility();
        active = active && visibility != QWindow::Minimized && visibility != QWindow::Hidden;
    }
    if (active == m_active)
        return;
    m_active = active;
    Q_EMIT activeChanged(active);
}
