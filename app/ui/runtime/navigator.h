#pragma once

#include "core/single_instance.h"
#include "ui/runtime/completion.h"
#include "ui/runtime/runtime_input.h"
#include "ui/theme/motion.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <vector>

class QVariantAnimation;

/// How one page comes onto and leaves its navigator (durations pass through `KMotion`).
struct KPageOptions {
    KTransition enter = KTransition::Slide;
    KTransition leave = KTransition::Slide;
    int enterMs = 240;
    int leaveMs = 200;
};

/// A stack of pages filling its own rectangle: the root stack of the window, and one per
/// desktop tab. Only the top page is shown; the pages below are hidden (so their screen timers
/// pause) until the pages above them are popped. Pages are owned by the navigator and deleted
/// when popped; `take` and `moveTo` hand one out undeleted.
///
/// A page pushed while an in-window overlay (sheet, side panel, dialog) covers the navigator
/// shows above the overlays, over the whole window; popped, it uncovers them as they were. Its
/// `KNavigator::of` is still this navigator. Each page comes and goes by its `KPageOptions`
/// (slide by default, fade, or none).
///
/// Back (Esc, Alt+Left, the mouse back button) pops the top page. Key and mouse events bubble
/// from the focused widget upwards, so the innermost navigator that can pop takes them; one
/// holding only its first page lets them pass to the navigator around it.
///
/// Async contract: `push` returns a task that completes with the value the page was popped
/// with (an invalid QVariant when popped by back, `popToFirst`, or when the navigator or the
/// page was destroyed). The continuation runs from the event loop after the pop, so the
/// awaiting code must re-check its own guard. UI thread.
class KNavigator final : public QWidget, public KBackTarget {
    Q_OBJECT
public:
    explicit KNavigator(QWidget *parent = nullptr);
    ~KNavigator() override;

    /// Shows `page` on top (the navigator takes ownership). The first page appears at once,
    /// later ones come in by `options.enter`. Completes with the result of `pop` for this page.
    QCoro::Task<QVariant> push(QWidget *page, KPageOptions options = {});
    /// Puts `page` in the place of the top page, which is deleted and whose `push` completes
    /// with `replacedResult` (invalid unless given: a form that becomes the record it created
    /// hands true to its opener); a push on an empty navigator. Completes as `push` does.
    QCoro::Task<QVariant> replace(QWidget *page, KPageOptions options = {},
                                  QVariant replacedResult = {});
    /// Takes `page` out of the stack undeleted and unparented (the caller owns it); its `push`
    /// completes with an invalid result. Null when `page` is not in this navigator.
    QWidget *take(QWidget *page);
    /// Moves `page` onto `target`'s top, undeleted; its `push` completes when it is popped
    /// there. False when `page` is not in this navigator (or `target` is null or this one).
    bool moveTo(QWidget *page, KNavigator *target);
    /// The shell chose again the tab that shows this navigator: the top page's screen (the page
    /// itself or the outermost `KScreen` in it) gets `reloadOnTabFocus`.
    void notifyTabFocus();
    /// Pops the top page with `result`. The first page is never popped: returns false then.
    bool pop(QVariant result = {});
    /// Pops every page above the first, each with an invalid result.
    void popToFirst();
    /// The back action: asks the top page's back handler, else pops. False when nothing
    /// happened (only the first page left and no handler took it).
    bool back();
    bool handleBack() override { return back(); }

    /// Lets `page` take the back action itself: `handler` returns true when it handled it
    /// (the navigator then does not pop). Cleared with an empty function.
    void setBackHandler(QWidget *page, std::function<bool()> handler);

    [[nodiscard]] int depth() const { return static_cast<int>(m_entries.size()); }
    [[nodiscard]] QWidget *top() const;
    [[nodiscard]] QWidget *pageAt(int index) const;
    /// The navigator whose page holds `widget` (nearest one), or null. A page shown above the
    /// overlays still belongs to its navigator.
    [[nodiscard]] static KNavigator *of(const QWidget *widget);

Q_SIGNALS:
    /// The stack changed (a push or a pop); `top` is the new top page.
    void stackChanged(QWidget *top);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Entry {
        QPointer<QWidget> page;
        KCompletion<QVariant> done;
        QPointer<QWidget> focusBelow; // focus of the page below when this one was pushed
        std::function<bool()> backHandler;
        KPageOptions options;
        bool hosted = false; // shown above the window's overlays
    };

    void addPage(QWidget *page, KCompletion<QVariant> done, KPageOptions options,
                 bool replacing = false, QVariant replacedResult = {});
    /// Takes the entry of `page` out of the stack (the page stays alive); the page below it
    /// comes back when it was the top.
    std::optional<Entry> detach(QWidget *page);
    void uncover(const Entry &gone);
    void removeDestroyed(QObject *page);
    void startTransition(QWidget *moving, QWidget *below, bool entering, KTransition transition,
                         int baseMs);
    void finishTransition();
    void placeMoving(double progress);
    void notifyChanged();

    std::vector<Entry> m_entries;
    QVariantAnimation *m_animation = nullptr;
    QPointer<QWidget> m_moving; // the page sliding in or out
    QPointer<QWidget> m_below;  // the page under it during the transition
    bool m_entering = false;
    bool m_dropBelow = false; // a replaced page: deleted, not hidden, when the entry ends
    KTransition m_transition = KTransition::Slide;
};

/// True when nothing lies over `widget`: no page above the page that holds it in any of its
/// navigators, and no sheet, side panel or dialog above it in its window. Screen timers and
/// "first screen is up" checks read it. UI thread.
[[nodiscard]] bool kIsTopmost(const QWidget *widget);

/// Process-wide notice of page and overlay changes, for what has to follow them (screen
/// timers, activity tracking). Owned by the composition root (`KServices`); `instance()` is
/// null while no root stands (nothing listens then, and navigators tell no one). UI thread.
class KRouteObserver final : public QObject, public KSingleInstance<KRouteObserver> {
    Q_OBJECT
public:
    KRouteObserver() = default;
    [[nodiscard]] static KRouteObserver *instance()
    {
        return hasInstance() ? &KSingleInstance::instance() : nullptr;
    }

Q_SIGNALS:
    void pushed(QWidget *page);
    void popped(QWidget *page);
    /// Any stack or overlay changed: what is topmost may differ now.
    void changed();
};
