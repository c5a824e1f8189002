#pragma once

#include "ui/kit/error_pane.h"
#include "ui/runtime/ticket_source.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>

class KLoadCycle;
class QBoxLayout;
class QWidget;

/// What a cycle shows when a reload fails while it still shows content (a snapshot or an
/// earlier load). A failure with nothing on screen always shows the failed-load pane.
enum class KReloadFailure {
    SnackBar,   ///< a red snack bar with the failure's text; the content stays (the default)
    Silent,     ///< nothing; the content stays (a failed reload stays quiet)
    Banner,     ///< an error banner with the failure's text above the content, until a load works
    Pane,       ///< the failed-load pane with retry, in place of the content
    InlinePane, ///< the failed-load pane with retry at the top of the content, in the host's
                ///< slot (`setReloadPaneSlot`), until the next load starts
};

/// What the failed-load pane does while a load runs after it came up (the retry, a pull, F5).
enum class KRetryShows {
    Pane,     ///< the pane stays until a load works (the default)
    HeldPage, ///< the pane goes when the load starts: the page held from before (or the
              ///< loading view, with nothing held) shows again under the busy view, and a
              ///< failure brings the pane back
};

/// The load cycle of one screen, panel or dialog (its host): a load sequence whose newest
/// load alone may show its answer, the loading state, and what a failure shows.
/// - `reload()` runs the host's load as the newest load; `reloadWith(entry)` runs another
///   entry ("load more") as the newest load with the same handling; `reloadAndWait()` does
///   what `reload()` does and completes when that load ended (never throws); `nextTicket()`
///   only supersedes, for a load that handles everything itself.
/// - A load's answer is dropped when a newer load started or, by default, when the language,
///   account or workspace changed since it began; in the second case the cycle starts the
///   load again under the new context.
/// - A failed load shows the failed-load pane with a retry over the host (or its failure area)
///   while nothing is shown; with content on screen it shows what `setReloadFailure` chose.
/// - A load that works marks the content shown and hides the pane and the banner.
/// - Second requests of the host that show no busy state and no failure of their own (a
///   search as one types, a preview, suggestions, a count) take a side ticket, one lane per
///   kind: `side("search")` supersedes the search in flight and leaves the load and other
///   lanes alone; its answer is dropped when a newer one of the lane started or the language,
///   account or workspace changed. No private request counters.
/// Owned by its host (a child object); UI thread. The host going away kills every ticket.
class KLoadCycle final : public QObject {
    Q_OBJECT
public:
    using Entry = std::function<QCoro::Task<void>(KLoadTicket)>;

    /// `load` is the host's own load (it throws on failure); it must call a member coroutine:
    /// `[this](KLoadTicket t) { return load(t); }`. A host that only needs side tickets gives
    /// none.
    explicit KLoadCycle(QWidget *host, Entry load = {});
    ~KLoadCycle() override;

    void reload();
    void reloadWith(Entry entry);
    /// Runs `entry` (the host's load when empty) as the newest load and completes when it
    /// ended, whatever the outcome (its failure shows as any other). The caller checks its own
    /// guard afterwards.
    QCoro::Task<void> reloadAndWait(Entry entry = {});
    /// Supersedes the load in flight (its loading state ends, its answer will be dropped) and
    /// returns the ticket of a load the host runs and reports itself.
    [[nodiscard]] KLoadTicket nextTicket();
    /// Runs `entry` (the host's load when empty) under `ticket`, which must be the newest, with
    /// the loading state and failure handling. For a host that did something of its own with
    /// the ticket first (a stored copy of the page).
    QCoro::Task<void> run(KLoadTicket ticket, Entry entry);

    [[nodiscard]] int seq() const { return m_tickets.seq(); }
    /// The ticket of a new request on the side lane `lane` ("search", "preview"): tickets of
    /// that lane given before it die; the load and other lanes keep theirs. It follows the
    /// context as the cycle does, shows no loading state and runs nothing by itself.
    [[nodiscard]] KLoadTicket side(const QString &lane);
    /// Kills the side ticket of `lane` in flight without starting another (the query was
    /// cleared, the preview closed).
    void dropSide(const QString &lane);
    /// The newest request number of the side lane `lane` (0 before its first).
    [[nodiscard]] int sideSeq(const QString &lane) const { return m_tickets.sideSeq(lane); }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    /// Marks the loading state by hand (a host that shows a stored copy before its first load).
    void setLoading(bool loading);
    /// Whether the host shows content (set after every successful load). Clear it when the
    /// shown content no longer applies.
    [[nodiscard]] bool hasContent() const { return m_hasContent; }
    void setHasContent(bool hasContent) { m_hasContent = hasContent; }
    /// What the host shows as far as the cycle knows.
    enum class State {
        Empty,   ///< nothing loaded yet and no load running
        Busy,    ///< a load runs and nothing is shown yet
        Failed,  ///< the last load failed with nothing shown (the failed-load pane is up)
        Content, ///< content is shown (a reload may run over it)
    };
    [[nodiscard]] State state() const;
    /// A widget of the host's (a `KLoading`) that the cycle shows while a load runs and hides
    /// after; with `overContent` false only while nothing is shown yet.
    void setBusyView(QWidget *view, bool overContent = false);
    /// True while the failed-load pane is shown.
    [[nodiscard]] bool showsFailure() const;
    /// True while the error banner of a failed reload is shown.
    [[nodiscard]] bool showsReloadBanner() const;

    [[nodiscard]] KReloadFailure reloadFailure() const { return m_reloadFailure; }
    /// What a failed reload shows while content is on screen (default: the red snack bar).
    void setReloadFailure(KReloadFailure choice) { m_reloadFailure = choice; }
    [[nodiscard]] KRetryShows retryShows() const { return m_retryShows; }
    /// What shows while a load runs over the failed-load pane (default: the pane stays).
    void setRetryShows(KRetryShows choice) { m_retryShows = choice; }
    /// Whether a language, account or workspace change drops a load's answer (default true).
    /// A host whose own load changes one of them (sign-in) turns it off.
    void setFollowsContext(bool follows) { m_tickets.setFollowsContext(follows); }
    [[nodiscard]] bool followsContext() const { return m_tickets.followsContext(); }
    /// Puts the failed-load pane over `area` (a widget inside the host) instead of over the
    /// whole host.
    void setFailurePaneArea(QWidget *area);
    /// The error banner of `KReloadFailure::Banner` ("screen-error-banner") for the host's
    /// layout. Until this is called it floats at the top of the host.
    [[nodiscard]] QWidget *reloadBanner();
    /// Whether the banner carries a retry button ("screen-error-retry", the shared "try
    /// again") that starts a load; off by default.
    void setBannerRetry(bool retry) { m_bannerRetry = retry; }
    [[nodiscard]] bool bannerRetry() const { return m_bannerRetry; }
    /// Whether the banner goes as soon as a load starts (its retry, a pull, F5), instead of
    /// when a load works; a failure of that load brings it back. Off by default.
    void setBannerHidesOnLoad(bool hides) { m_bannerHidesOnLoad = hides; }
    [[nodiscard]] bool bannerHidesOnLoad() const { return m_bannerHidesOnLoad; }

    /// Where `KReloadFailure::InlinePane` puts its pane ("<key>", a `KErrorPane` whose retry
    /// reloads): `slot`, an empty layout at the top of the host's content. A host that builds
    /// its content again gives the new content's slot each time; a pane that is up then moves
    /// to the new slot (the one in the old slot goes).
    void setReloadPaneSlot(QBoxLayout *slot, const QString &key);
    /// True from a reload that failed under `KReloadFailure::InlinePane` until the next load
    /// starts.
    [[nodiscard]] bool showsReloadPane() const { return m_reloadPaneUp; }

    /// The user-facing text of a failure; by default an API error's own message, else the
    /// shared "something went wrong" text.
    void setFailureText(std::function<QString(std::exception_ptr)> text);
    /// The failed-load pane's additions for a failure (standard pane by default).
    void setFailurePaneOptions(std::function<KErrorPane::Options(std::exception_ptr)> options);
    [[nodiscard]] QString failureText(std::exception_ptr error) const;
    /// The shared text of a failure: the server's own words, else the catalogue's text for its
    /// status (`kFailureText`).
    [[nodiscard]] static QString defaultFailureText(std::exception_ptr error);

    /// The failure of the last load that ended as the newest (null after one that worked).
    [[nodiscard]] std::exception_ptr failure() const { return m_failure; }
    void clearFailure() { m_failure = nullptr; }
    /// With `own` true the cycle shows nothing for a failure (no pane, banner or snack bar):
    /// the host shows `failure()` itself, in its own layout, when `finished(false)` comes.
    /// For a panel that sits inside another page and sizes itself by what it shows.
    void setHostShowsFailure(bool own) { m_hostShowsFailure = own; }
    /// Shows the failed-load pane for `error` now (a host that reports a load itself).
    void showFailurePane(std::exception_ptr error);
    void hideFailurePane();

Q_SIGNALS:
    void loadingChanged(bool loading);
    /// A load ended as the newest load: `ok` false when it failed.
    void finished(bool ok);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showReloadFailure(std::exception_ptr error);
    void updateBusyView();
    void placeFailurePane();
    QWidget *ensureBanner();
    void showBanner(const QString &text);
    void hideBanner();
    void placeBanner();
    void showReloadPane();
    void hideReloadPane();

    QWidget *m_host;
    Entry m_load;
    KTicketSource m_tickets; ///< the load's and the side lanes' request numbers
    bool m_loading = false;
    bool m_hasContent = false;
    bool m_bannerPlaced = false;
    bool m_bannerRetry = false;
    bool m_bannerHidesOnLoad = false;
    bool m_hostShowsFailure = false;
    std::exception_ptr m_failure;
    KReloadFailure m_reloadFailure = KReloadFailure::SnackBar;
    KRetryShows m_retryShows = KRetryShows::Pane;
    std::function<QString(std::exception_ptr)> m_failureText;
    std::function<KErrorPane::Options(std::exception_ptr)> m_paneOptions;
    QPointer<QWidget> m_failurePane;
    QPointer<QWidget> m_failureArea;
    QPointer<QWidget> m_banner;
    QPointer<QWidget> m_busyView;
    bool m_busyOverContent = false;
    QPointer<QBoxLayout> m_reloadSlot;
    QString m_reloadPaneKey;
    QPointer<QWidget> m_reloadPane;
    bool m_reloadPaneUp = false;
};
