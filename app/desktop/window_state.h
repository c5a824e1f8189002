#pragma once

#include "core/single_instance.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class KPrefs;
class KTimer;
class QWidget;

/// Where the window opens: its client frame and whether to maximise it.
struct KWindowPlacement {
    QRect frame;
    bool maximise = false;
    bool operator==(const KWindowPlacement &other) const = default;
};

/// The geometry and the orderly close of the program's one window: places it from the saved
/// frame fitted to the screens attached now, saves frame and maximised state shortly after
/// each move or resize, reports focus changes, and turns a close request into a shutdown that
/// flushes, saves and only then closes the window (the program quits with its last window).
///
/// Owned by the composition root (`KServices`); UI thread. The
/// shutdown is a coroutine started by the close request and not awaited by anyone.
class KWindowState final : public QObject, public KSingleInstance<KWindowState> {
    Q_OBJECT
public:
    KWindowState() = default;
    /// What the shutdown and the focus reports call out to; empty members do nothing.
    struct Hooks {
        std::function<void(bool inFront)> foreground;
        std::function<QCoro::Task<void>()> finishWork;
        std::function<bool()> updateReady;
        std::function<QCoro::Task<void>()> installUpdate;
    };

    static constexpr const char kBoundsKey[] = "brisel_window_bounds";
    static constexpr const char kMaximizedKey[] = "brisel_window_maximized";
    static constexpr std::chrono::milliseconds kSaveDelay{600};

    /// The frame to open with, from the work areas (primary screen first, never empty), the
    /// saved bounds text ("left,top,width,height") and the saved maximised flag. Pure.
    [[nodiscard]] static KWindowPlacement
    windowBoundsFor(const QList<QRect> &areas, const std::optional<QString> &saved, bool maximized);
    /// The visible areas of the attached screens, primary first, each once; never empty.
    [[nodiscard]] static QList<QRect> workAreas();

    /// Prepares, places and shows `window` and takes over its close button. Only the first
    /// call does anything. A QA session (ephemeral) starts from the default frame.
    void init(QWidget *window);
    [[nodiscard]] bool initialised() const { return m_initialised; }
    [[nodiscard]] QWidget *window() const { return m_window; }

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    /// What must reach the disk before the program ends: the work hook, the window frame and
    /// the preferences (flushed). The close runs it; so does an update before it ends the program.
    QCoro::Task<void> saveForExit();

Q_SIGNALS:
    /// The state was written during work (after the debounce).
    void saved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scheduleSave();
    void saveDuringWork();
    /// Writes the maximised flag and, for a normal window, its frame.
    void saveFrame(KPrefs &prefs) const;
    QCoro::Task<void> shutdown();

    QPointer<QWidget> m_window;
    KTimer *m_saveTimer = nullptr;
    Hooks m_hooks;
    bool m_initialised = false;
    bool m_intercepting = false;
    bool m_closing = false;
};
