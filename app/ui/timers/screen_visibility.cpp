/*
 * Tracks whether a widget is shown by filtering its show and hide events, and emits a signal when
 * the answer changes.
 */
#include "ui/timers/screen_visibility.h"

#include <QEvent>

KScreenVisibility *KScreenVisibility::of(QWidget *screen)
{
    if (!screen)
        return nullptr;
    // Direct children only: a nested screen's tracker must not be taken for this one's.
    if (auto *existing =
            screen->findChild<KScreenVisibility *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new KScreenVisibility(screen);
}

// Starts from the widget's present state, since events before the filter was installed are missed.
KScreenVisibility::KScreenVisibility(QWidget *screen)
    : QObject(screen), m_screen(screen), m_visible(screen->isVisible())
{
    screen->installEventFilter(this);
}

bool KScreenVisibility::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_screen && !event->spontaneous()) {
        if (event->type() == QEvent::Show)
            set(true);
        else if (event->type() == QEvent::Hide)
            set(false);
    }
    return false;
}

void KScreenVisibility::set(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    Q_EMIT visibilityChanged(visible);
}
