#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

/// Whether the program runs for a widget or is paused: it runs while the application is active
/// or merely inactive (another program has the focus) and the widget's window is neither
/// minimised nor hidden; the application hidden or suspended, the window minimised or hidden,
/// or the program quitting pause it. Follows the window the widget currently lies in (read
/// again whenever the widget is shown). Owned by its widget (a child object); UI thread.
class KAppLifecycle final : public QObject {
    Q_OBJECT
public:
    explicit KAppLifecycle(QWidget *widget);

    [[nodiscard]] bool isActive() const { return m_active; }

Q_SIGNALS:
    void activeChanged(bool active);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followWindow();
    void update();

    QPointer<QWidget> m_widget;
    QPointer<QWindow> m_window;
    QMetaObject::Connection m_windowVisibility;
    bool m_quitting = false;
    bool m_active = true;
};
