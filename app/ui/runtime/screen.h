#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <exception>

class KScreen;

/// Ties one load to its screen: true while the screen exists and no newer load has started.
/// A load coroutine checks it after every `co_await` and at the top of every `catch`, and
/// touches nothing of the screen when it is false. Copyable; UI thread.
class KLoadTicket {
public:
    KLoadTicket() = default;
    KLoadTicket(KScreen *screen, int seq);

    [[nodiscard]] bool alive() const;
    explicit operator bool() const { return alive(); }
    [[nodiscard]] int seq() const { return m_seq; }

private:
    QPointer<KScreen> m_screen;
    int m_seq = 0;
};

/// The base of the program's screens. It runs the load cycle every screen shares:
/// - right after construction (from the event loop): `restoreSnapshot()`, then the first load;
/// - `reload()` (F5, Ctrl+R, the retry button, `reloadOnTabFocus`) starts a new load that
///   supersedes the one in flight: its ticket dies, so its late answer or failure is dropped;
/// - a failed load shows the failed-load pane with a retry while the screen has nothing to
///   show, and a red snack bar when it still shows earlier content (a snapshot or an earlier
///   load);
/// - a failed action shows a red snack bar (`showActionFailure`).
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

    [[nodiscard]] int loadSeq() const { return m_loadSeq; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    /// True while the failed-load pane is shown.
    [[nodiscard]] bool showsFailure() const;
    /// Visible and not covered by a page, sheet, side panel or dialog.
    [[nodiscard]] bool isShownToUser() const;

Q_SIGNALS:
    void loadingChanged(bool loading);

protected:
    /// Shows the stored copy of the page, if any, before the first load. True when it showed
    /// something. Runs once.
    virtual bool restoreSnapshot() { return false; }
    /// Loads the page and shows it. Check `ticket` after every `co_await`; throw on failure.
    virtual QCoro::Task<void> load(KLoadTicket ticket) = 0;
    /// The user-facing text of a failure (failed-load pane, red snack bar): an API error's own
    /// message, else the shared "something went wrong" text, unless a screen knows better.
    [[nodiscard]] virtual QString failureText(std::exception_ptr error) const;

    /// Whether the screen shows a page (set after every successful load and by a restored
    /// snapshot). Clear it when the shown page no longer applies (its parameter changed).
    void setHasContent(bool hasContent) { m_hasContent = hasContent; }
    [[nodiscard]] bool hasContent() const { return m_hasContent; }

    /// A red snack bar with the failure's text.
    void showActionFailure(std::exception_ptr error);
    /// A green snack bar with `text`.
    void showActionSuccess(const QString &text);

    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> runLoad(KLoadTicket ticket);
    void start();
    void setLoading(bool loading);
    void showFailurePane(std::exception_ptr error);
    void hideFailurePane();

    int m_loadSeq = 0;
    bool m_started = false;
    bool m_loading = false;
    bool m_hasContent = false;
    QPointer<QWidget> m_failurePane;
};
