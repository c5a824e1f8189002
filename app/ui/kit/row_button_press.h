#pragma once

#include <QMouseEvent>

#include <utility>

/// A press on the own button of a painted list's row (a trailing icon, a repeat or PDF button
/// drawn as a hit area): it counts when it starts and ends on the same row's button, and a left
/// press there neither selects nor activates the row. The view asks its geometry which row's
/// button lies under the pointer (-1: none) and hands that row in. Value type of the view, UI
/// thread.
class KRowButtonPress final {
public:
    /// On a press: true when it fell on a row's button; the event is then accepted and the view
    /// passes it on no further.
    bool press(QMouseEvent *event, int rowUnderPointer)
    {
        m_row = event->button() == Qt::LeftButton ? rowUnderPointer : -1;
        if (m_row < 0)
            return false;
        event->accept();
        return true;
    }

    /// On a release: true when it ends a press on a button (the event is accepted); `released`
    /// is then the row to act on, or -1 when the pointer left that row's button.
    bool release(QMouseEvent *event, int rowUnderPointer, int &released)
    {
        const int pressed = std::exchange(m_row, -1);
        if (pressed < 0)
            return false;
        event->accept();
        released = rowUnderPointer == pressed ? pressed : -1;
        return true;
    }

private:
    int m_row = -1;
};
