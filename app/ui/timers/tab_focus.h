#pragma once

#include "core/single_instance.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

/// The shell tab that is selected (0 home, 1 punch clock, 2 tasks, 3 reports, 4 more).
/// Owned by the composition root (`KServices`); `instance()` is null while no root stands.
/// `focused` is emitted by `select` when the index changes and by `renotify` (the shell, after
/// a page pushed from the bottom bar was closed). UI thread only.
class KTabFocus final : public QObject, public KSingleInstance<KTabFocus> {
    Q_OBJECT
public:
    KTabFocus() = default;
    [[nodiscard]] static KTabFocus *instance()
    {
        return hasInstance() ? &KSingleInstance::instance() : nullptr;
    }

    [[nodiscard]] int index() const { return m_index; }
    /// Selects a tab; listeners hear of it only when the index changes.
    void select(int index);
    /// Tells the listeners again without a change of index.
    void renotify();

Q_SIGNALS:
    void focused(int index);

private:
    int m_index = 0;
};

/// Reloads a tab page when its tab becomes the selected one again (or the shell renotifies
/// while it is selected). An object the screen owns (a child of the screen): the screen gives
/// its tab index and its silent reload, calls `startTabFocusListener` in its set-up and
/// `stopTabFocusListener` at its removal (its destruction also stops it). UI thread only.
class KTabReloadMixin final : public QObject {
    Q_OBJECT
public:
    KTabReloadMixin(QWidget *screen, int focusTab, std::function<void()> reloadOnTabFocus);

    void startTabFocusListener();
    void stopTabFocusListener();
    [[nodiscard]] int focusTab() const { return m_focusTab; }

private:
    void onTabFocus(int index);

    QPointer<QWidget> m_screen;
    int m_focusTab;
    std::function<void()> m_reload;
    QMetaObject::Connection m_connection;
};
