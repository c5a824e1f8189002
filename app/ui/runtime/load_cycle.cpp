/*
 * Runs a host widget's coroutine loads under tickets and turns each outcome into what the host
 * shows. The reload functions draw the newest ticket and hand it to run(), which enters the
 * loading state, awaits the load and drops the answer if the ticket died meanwhile. Otherwise it
 * records the failure or the arrival of content, then picks the failure pane, banner, snack bar or
 * inline pane. These steps share the loading flag, the content flag and the last failure, from
 * which state() is worked out together with the pane's visibility. An event filter keeps the
 * floating widgets in place.
 */
#include "ui/runtime/load_cycle.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "core/error_hook.h"
#include "core/session.h"
#include "core/workspace.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/panes.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/theme.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

KLoadCycle::KLoadCycle(QWidget *host, Entry load)
    : QObject(host), m_host(host), m_load(std::move(load))
{
    // The pane and a floating banner follow the host's size.
    host->installEventFilter(this);
}

KLoadCycle::~KLoadCycle() = default;

void KLoadCycle::reload()
{
    // An empty entry makes run() fall back to m_load.
    reloadWith({});
}

void KLoadCycle::reloadWith(Entry entry)
{
    // A QCoro task starts at once and goes on after its handle is dropped, so the load needs no
    // owner here.
    run(m_tickets.next(), std::move(entry));
}

QCoro::Task<void> KLoadCycle::reloadAndWait(Entry entry)
{
    QCoro::Task<void> task = run(m_tickets.next(), std::move(entry));
    // Nothing touches the cycle after this await, so it may be gone by the time the load ends.
    co_await std::move(task);
}

KLoadTicket KLoadCycle::side(const QString &lane)
{
    return m_tickets.side(lane);
}

void KLoadCycle::dropSide(const QString &lane)
{
    m_tickets.dropSide(lane);
}

KLoadTicket KLoadCycle::nextTicket()
{
    // The superseded load leaves run() at its ticket check without ending the loading state, so it
    // has to end here.
    setLoading(false);
    return m_tickets.next();
}

QCoro::Task<void> KLoadCycle::run(KLoadTicket ticket, Entry entry)
{
    QPointer<KLoadCycle> guard(this);
    // Both hides come before setLoading(), so a loadingChanged listener that asks state() no
    // longer gets Failed from the old pane.
    if (m_retryShows == KRetryShows::HeldPage)
        hideFailurePane();
    if (m_bannerHidesOnLoad)
        hideBanner();
    // When a superseded load is still running the flag is already true, so the busy view stays up
    // and no second loadingChanged is sent.
    setLoading(true);
    std::exception_ptr failure;
    // A given entry wins over m_load. With neither, failure stays null and the run counts as a
    // load that worked.
    if (entry) {
        QCoro::Task<void> task = entry(ticket);
        // kAttempt turns a throw into a value, so the steps below also run after a failed load.
        const KOutcome<void> outcome = co_await kAttempt(std::move(task));
        failure = outcome.failure();
    } else if (m_load) {
        QCoro::Task<void> task = m_load(ticket);
        const KOutcome<void> outcome = co_await kAttempt(std::move(task));
        failure = outcome.failure();
    }
    if (!ticket) {
        // Still the newest load but asked for under another language, account or workspace:
        // its answer is not shown, and the page is asked for again as it now applies.
        if (guard && ticket.newest() && ticket.contextChanged())
            reloadWith(m_load ? Entry() : std::move(entry));
        // A load replaced by a newer one leaves here with the loading state untouched, because
        // that state now belongs to the newer load.
        co_return;
    }
    // Failure and content are recorded before setLoading(false), whose listeners and busy view
    // update already read them.
    m_failure = failure;
    if (!failure)
        m_hasContent = true;
    setLoading(false);
    if (!guard)
        co_return; // a listener of the loading state closed the host
    if (!failure) {
        hideFailurePane();
        hideBanner();
        Q_EMIT finished(true);
        co_return;
    }
    // The report goes out before the display choice, so failures that are silent or shown by the
    // host are logged too.
    KErrorHook::report(QStringLiteral("carregando %1").arg(m_host->metaObject()->className()),
                       failure);
    if (m_hostShowsFailure) {
        // The host shows it in its own layout.
    } else if (m_hasContent) {
        showReloadFailure(failure);
    } else {
        // The banner goes first so that it and the pane are not up together.
        hideBanner();
        showFailurePane(failure);
    }
    Q_EMIT finished(false);
}

void KLoadCycle::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    // Reached on the change from idle to loading; this is what ends an inline pane when its retry
    // starts.
    if (loading)
        hideReloadPane();
    updateBusyView();
    Q_EMIT loadingChanged(loading);
}

KLoadCycle::State KLoadCycle::state() const
{
    // A visible pane wins over everything, even held content. After a first load fails, a retry
    // keeps the state Failed while the pane stays, but gives Busy under HeldPage because the pane
    // is already hidden. The second test covers a host that shows the failure itself, with no pane
    // to look at.
    if (showsFailure() || (m_failure && !m_hasContent && !m_loading))
        return State::Failed;
    if (m_hasContent)
        return State::Content;
    return m_loading ? State::Busy : State::Empty;
}

void KLoadCycle::setBusyView(QWidget *view, bool overContent)
{
    // updateBusyView() touches the current view alone, so a replaced one would stay visible.
    if (m_busyView && m_busyView != view)
        m_busyView->hide();
    m_busyView = view;
    m_busyOverContent = overContent;
    updateBusyView();
}

void KLoadCycle::updateBusyView()
{
    if (m_busyView)
        m_busyView->setVisible(m_loading && (m_busyOverContent || !m_hasContent));
}

void KLoadCycle::showReloadFailure(std::exception_ptr error)
{
    switch (m_reloadFailure) {
    case KReloadFailure::SnackBar:
        KSnackBar::show(m_host, failureText(error), KSnackTone::Failure);
        return;
    case KReloadFailure::Silent:
        return;
    case KReloadFailure::Banner:
        showBanner(failureText(error));
        return;
    case KReloadFailure::Pane:
        showFailurePane(error);
        return;
    case KReloadFailure::InlinePane:
        // Set even when there is no slot yet: setReloadPaneSlot() checks this flag and builds the
        // pane once a slot arrives.
        m_reloadPaneUp = true;
        showReloadPane();
        return;
    }
}

void KLoadCycle::setReloadPaneSlot(QBoxLayout *slot, const QString &key)
{
    m_reloadSlot = slot;
    m_reloadPaneKey = key;
    if (m_reloadPaneUp)
        showReloadPane();
}

void KLoadCycle::showReloadPane()
{
    if (m_reloadPane) {
        m_reloadPane->hide();
        m_reloadPane->deleteLater();
    }
    // The slot pointer clears itself when its layout is destroyed, and clearFailure() may have
    // emptied m_failure; either way the old pane is gone and no new one comes.
    if (!m_reloadSlot || !m_failure)
        return;
    KErrorPane::Options options = m_paneOptions ? m_paneOptions(m_failure) : KErrorPane::Options();
    auto *pane = new KErrorPane(
        m_failure, [this] { reload(); }, std::move(options));
    pane->setObjectName(m_reloadPaneKey);
    m_reloadSlot->addWidget(pane);
    m_reloadPane = pane;
}

void KLoadCycle::hideReloadPane()
{
    m_reloadPaneUp = false;
    if (m_reloadPane) {
        m_reloadPane->hide();
        // Deletion is deferred because the pane's own retry calls reload(), which leads here while
        // that callback is still running.
        m_reloadPane->deleteLater();
    }
}

void KLoadCycle::setFailureText(std::function<QString(std::exception_ptr)> text)
{
    m_failureText = std::move(text);
}

void KLoadCycle::setFailurePaneOptions(
    std::function<KErrorPane::Options(std::exception_ptr)> options)
{
    m_paneOptions = std::move(options);
}

QString KLoadCycle::failureText(std::exception_ptr error) const
{
    return m_failureText ? m_failureText(error) : defaultFailureText(error);
}

QString KLoadCycle::defaultFailureText(std::exception_ptr error)
{
    // The server's own words say more than the shared text; a code word is for the log.
    return kFailureText(error);
}

bool KLoadCycle::showsFailure() const
{
    // A hidden pane lives on until its deferred deletion, so the pointer alone would still report
    // it.
    return m_failurePane && !m_failurePane->isHidden();
}

bool KLoadCycle::showsReloadBanner() const
{
    return m_banner && !m_banner->isHidden();
}

void KLoadCycle::showFailurePane(std::exception_ptr error)
{
    delete m_failurePane;
    KErrorPane::Options options = m_paneOptions ? m_paneOptions(error) : KErrorPane::Options();
    auto *pane = new KErrorPane(
        error, [this] { reload(); }, std::move(options), m_host);
    pane->setObjectName(QStringLiteral("screen-error"));
    // The pane floats over the host's content outside its layout, so it needs a background of its
    // own to cover what lies beneath.
    pane->setAutoFillBackground(true);
    m_failurePane = pane;
    placeFailurePane();
    pane->show();
    pane->raise();
}

void KLoadCycle::hideFailurePane()
{
    if (m_failurePane) {
        m_failurePane->hide();
        m_failurePane->deleteLater();
    }
}

void KLoadCycle::setFailurePaneArea(QWidget *area)
{
    if (m_failureArea)
        m_failureArea->removeEventFilter(this);
    m_failureArea = area;
    if (area) {
        // The area moves and grows with the layout, not only when the host is resized.
        area->installEventFilter(this);
    }
    // A pane already up moves at once; a null area puts it back over the whole host.
    placeFailurePane();
}

void KLoadCycle::placeFailurePane()
{
    if (!m_failurePane)
        return;
    // mapTo() needs the host to be an ancestor of the area. An area at (10, 5) in a child at (0,
    // 40) gives a pane at (10, 45).
    if (m_failureArea && m_host->isAncestorOf(m_failureArea))
        m_failurePane->setGeometry(
            QRect(m_failureArea->mapTo(m_host, QPoint(0, 0)), m_failureArea->size()));
    else
        m_failurePane->setGeometry(m_host->rect());
}

bool KLoadCycle::eventFilter(QObject *watched, QEvent *event)
{
    const bool geometry = event->type() == QEvent::Resize || event->type() == QEvent::Move;
    if (geometry && (watched == m_failureArea || watched == m_host))
        placeFailurePane();
    // The banner's place depends on the host's size alone, so moves and the failure area are left
    // out.
    if (event->type() == QEvent::Resize && watched == m_host)
        placeBanner();
    return QObject::eventFilter(watched, event);
}

QWidget *KLoadCycle::reloadBanner()
{
    m_bannerPlaced = true;
    return ensureBanner();
}

QWidget *KLoadCycle::ensureBanner()
{
    if (!m_banner) {
        m_banner = new QWidget(m_host);
        m_banner->setObjectName(QStringLiteral("screen-error-banner"));
        auto *layout = new QVBoxLayout(m_banner);
        layout->setContentsMargins(0, 0, 0, 0);
        m_banner->hide();
    }
    return m_banner;
}

void KLoadCycle::showBanner(const QString &text)
{
    QWidget *banner = ensureBanner();
    // Direct children are enough, since each deletes its own; a recursive list would hold pointers
    // already freed.
    qDeleteAll(banner->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    auto *alert =
        new KAlert(text, KTheme::kError, KKitStyle::icon(QStringLiteral("error_outline")));
    alert->setObjectName(QStringLiteral("screen-error-text"));
    if (!m_bannerRetry) {
        alert->setParent(banner);
        banner->layout()->addWidget(alert);
    } else {
        auto *row = new QWidget(banner);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(KTheme::kSpaceS);
        line->addWidget(alert, 1);
        auto *retry = new KOutlineButton(KKitStyle::icon(QStringLiteral("refresh")),
                                         S::t(QStringLiteral("common_retry")), false, row);
        retry->setObjectName(QStringLiteral("screen-error-retry"));
        connect(retry, &KOutlineButton::clicked, this, [this] { reload(); });
        line->addWidget(retry, 0, Qt::AlignVCenter);
        banner->layout()->addWidget(row);
    }
    // Shown before it is placed, because placeBanner() skips a hidden banner.
    banner->show();
    placeBanner();
}

void KLoadCycle::hideBanner()
{
    if (m_banner)
        m_banner->hide();
}

void KLoadCycle::placeBanner()
{
    if (m_bannerPlaced || !m_banner || m_banner->isHidden())
        return;
    const int margin = KTheme::kSpaceM;
    // Clamped for a host narrower than its two margins. With a margin of 12, a host 400 wide gives
    // 376 and one 20 wide gives 0. The height follows from this width, as wrapped text grows
    // taller when narrow.
    const int width = std::max(0, m_host->width() - 2 * margin);
    const int height = m_banner->hasHeightForWidth() ? m_banner->heightForWidth(width)
                                                     : m_banner->sizeHint().height();
    m_banner->setGeometry(margin, margin, width, height);
    m_banner->raise();
}
