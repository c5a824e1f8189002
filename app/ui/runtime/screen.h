#pragma once

#include "ui/kit/error_pane.h"
#include "ui/runtime/load_cycle.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>

class KTabReloadMixin;

/// The base of the program's screens. It owns the load cycle every screen shares (`KLoadCycle`):
/// - right after construction (from the event loop): `restoreSnapshotAsync` (by default the
///   synchronous `restoreSnapshot()`; override it to await `KSnapshot::read`), then the first
///   load with the same ticket;
/// - `reload()` (F5, Ctrl+R, the retry button, `reloadOnTabFocus`) starts a new load that
///   supersedes the one in flight: its ticket dies, so its late answer or failure is dropped;
///   so does a change of language, account or workspace, after which the page loads again;
///   Other entries share that one sequence: `reloadWith(entry)` runs a screen's own load
///   ("load more", a reload that keeps the loaded pages) as the newest load, with the same
///   loading state and failure handling; `nextTicket()` only supersedes, for an entry that
///   handles everything itself;
/// - a failed load shows the failed-load pane with a retry while the screen has nothing to
///   show; with content on screen it shows what `loadCycle().setReloadFailure` chose (a red
///   snack bar by default, nothing, an error banner — `reloadBanner()` places it in the layout,
///   else it floats at the top — the pane, or the pane in a slot atop the content);
/// - a failed action shows a red snack bar (`showActionFailure`);
/// - `setFocusTab(n)`: the screen is the shell's tab `n` and gets `reloadOnTabFocus` when that
///   tab is chosen after another, or when the shell reports a page from its bar closed
///   (`KTabFocus`); a desktop tab's navigator calls it through `KNavigator::notifyTabFocus`.
/// Screen timers follow the screen's show and hide events (`screenPeriodic`): the navigator
/// hides a page covered by another page, the shell a tab that is not chosen.
///
/// Subclasses implement `load`, which throws on failure. Owned by its parent (a navigator page,
/// a tab); UI thread. Closing the screen while a load is in flight is safe: the load's ticket
/// dies with the screen and nothing of it is touched afterwards.
class KScreen : public QWidget {
    Q_OBJECT
public:
    explicit KScreen(QWidget *parent = nullptr);
    ~KScreen() override;

    /// Starts a new load now.
    void reload();
    /// Called when this screen's tab is chosen again, or a page opened over it from the bar
    /// closed. Reloads by default.
    virtual void reloadOnTabFocus();
    /// The screen of `page`: `page` itself when it is a screen, else the outermost screen in
    /// it (a titled page's content), or null.
    [[nodiscard]] static KScreen *within(QWidget *page);

    /// True while the failed-load pane is shown.
    [[nodiscard]] bool showsFailure() const;
    /// True while the error banner of a failed reload is shown.
    [[nodiscard]] bool showsReloadBanner() const;
    /// The screen's load cycle.
    [[nodiscard]] KLoadCycle &loadCycle() const { return *m_cycle; }
    /// Visible and not covered by a page, sheet, side panel or dialog.
    [[nodiscard]] bool isShownToUser() const;

Q_SIGNALS:
    void loadingChanged(bool loading);

protected:
    /// Shows the stored copy of the page, if any, before the first load. True when it showed
    /// something. Runs once.
    virtual bool restoreSnapshot() { return false; }
    /// The awaitable form of `restoreSnapshot` (which it calls by default): read the snapshot,
    /// return false when `ticket` died meanwhile (a reload started), else show it and return
    /// true. Runs once; the first load follows with the same ticket.
    virtual QCoro::Task<bool> restoreSnapshotAsync(KLoadTicket ticket);
    /// Loads the page and shows it. Check `ticket` after every `co_await`; throw on failure.
    virtual QCoro::Task<void> load(KLoadTicket ticket) = 0;

    /// Runs `entry` as the newest load in place of `load` (its late answers are dropped once
    /// another load starts), with the loading state and failure handling of `reload`. `entry`
    /// calls a member coroutine: `reloadWith([this](KLoadTicket t) { return loadMore(t); })`.
    void reloadWith(std::function<QCoro::Task<void>(KLoadTicket)> entry);
    /// Supersedes the load in flight (its loading state ends, its answer will be dropped) and
    /// returns the ticket of a load the screen runs and reports itself.
    [[nodiscard]] KLoadTicket nextTicket();
    /// Starts a new load now and completes when it ended, whatever the outcome (a failure shows
    /// as any other). The caller checks its own guard afterwards.
    QCoro::Task<void> reloadAndWait();
    /// Puts the failed-load pane over `area` (a widget inside the screen, e.g. everything under
    /// a title bar that must stay usable) instead of over the whole screen.
    void setFailurePaneArea(QWidget *area);
    /// The error banner of `KReloadFailure::Banner` ("screen-error-banner"), for the subclass to
    /// put in its layout (above a list, under a title bar). Until this is called it floats at
    /// the top of the screen. Hidden until a reload fails; hidden again when a load works.
    [[nodiscard]] QWidget *reloadBanner();
    /// Gives the error banner a retry button ("screen-error-retry") that reloads.
    void setReloadBannerRetry(bool retry) { m_cycle->setBannerRetry(retry); }
    /// Makes the screen the shell's tab `tab` (0 home, 1 punch clock, 2 tasks, 3 reports,
    /// 4 more): `reloadOnTabFocus` then runs as `KTabFocus` says. -1 stops it.
    void setFocusTab(int tab);
    /// The user-facing text of a failure (failed-load pane, red snack bar): an API error's own
    /// message, else the shared "something went wrong" text, unless a screen knows better.
    [[nodiscard]] virtual QString failureText(std::exception_ptr error) const;
    /// What the failed-load pane adds to the standard one (its own sentence, the retry's words);
    /// the standard pane by default.
    [[nodiscard]] virtual KErrorPane::Options failurePaneOptions() const { return {}; }
    /// A plain line the failed-load pane shows under its sentence for this failure (a screen's
    /// own reason, such as a page that offers nothing to show); none by default. A detail set
    /// in `failurePaneOptions` wins.
    [[nodiscard]] virtual QString failureDetail(std::exception_ptr error) const
    {
        Q_UNUSED(error);
        return {};
    }

    /// A red snack bar with the failure's text.
    void showActionFailure(std::exception_ptr error);
    /// A green snack bar with `text`.
    void showActionSuccess(const QString &text);

    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    /// Keeps the failed-load pane over its area; a subclass that filters events passes the
    /// ones it does not take on to this.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<void> start();
    void startFirstLoad();

    KLoadCycle *m_cycle;
    bool m_started = false;
    KTabReloadMixin *m_tabReload = nullptr;
};
