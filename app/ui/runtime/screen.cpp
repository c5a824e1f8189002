/*
 * Drives a page from construction to its first load and hands later loads to the load cycle. The
 * constructor queues `start`, which takes a ticket, tries the stored copy and then runs the load
 * with that same ticket. `m_started` is shared by `start` and the reload entries: whichever comes
 * first sets it, and a `start` that comes later does nothing. Failure texts and pane options are
 * asked of the subclass when a failure needs them.
 */
#include "ui/runtime/screen.h"

#include "ui/kit/error_pane.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/runtime_log.h"
#include "ui/runtime/snack_bar.h"
#include "ui/timers/tab_focus.h"

#include <QKeyEvent>

KScreen::KScreen(QWidget *parent)
    : QWidget(parent), m_cycle(new KLoadCycle(this, [this](KLoadTicket t) { return load(t); }))
{
    // A click or `setFocus` can focus the screen, so its keys reach it, while Tab passes it by.
    setFocusPolicy(Qt::ClickFocus);
    // The lambdas put off the virtual calls until a failure, when the subclass's overrides are in
    // place.
    m_cycle->setFailureText([this](std::exception_ptr error) { return failureText(error); });
    m_cycle->setFailurePaneOptions([this](std::exception_ptr error) {
        KErrorPane::Options options = failurePaneOptions();
        if (options.detail.trimmed().isEmpty())
            options.detail = failureDetail(error);
        return options;
    });
    connect(m_cycle, &KLoadCycle::loadingChanged, this, &KScreen::loadingChanged);
    // The first load starts once the subclass is fully built.
    QMetaObject::invokeMethod(this, &KScreen::startFirstLoad, Qt::QueuedConnection);
}

KScreen::~KScreen() = default;

void KScreen::startFirstLoad()
{
    // A QCoro task starts at once and runs on after its `Task` is dropped, so nobody waits here
    // and `start` must guard itself.
    start();
}

QCoro::Task<void> KScreen::start()
{
    // A reload made before the queued call arrives has already begun the loading.
    if (m_started)
        co_return;
    m_started = true;
    QPointer<KScreen> guard(this);
    const KLoadTicket ticket = m_cycle->nextTicket();
    m_cycle->setLoading(true);
    bool shown = false;
    try {
        shown = co_await restoreSnapshotAsync(ticket);
    } catch (...) {
        // A snapshot that cannot be shown counts as none; the load follows all the same.
        if (!guard)
            co_return;
        qCWarning(lcUiRuntime) << "[ui] cópia da página ilegível:" << metaObject()->className();
    }
    // The guard comes first, since members are gone with the screen. A ticket that is no longer
    // the newest means another load took over, so there is nothing left to do; one that is newest
    // but dead needs a fresh load.
    if (!guard || !ticket.newest())
        co_return;
    if (!ticket) {
        // The language, account or workspace changed while the copy was read.
        m_cycle->reload();
        co_return;
    }
    // Set before the load runs, so that a failure is handled as a failed reload over content.
    if (shown)
        m_cycle->setHasContent(true);
    m_cycle->run(ticket, {});
}

QCoro::Task<bool> KScreen::restoreSnapshotAsync(KLoadTicket ticket)
{
    Q_UNUSED(ticket);
    co_return restoreSnapshot();
}

void KScreen::reload()
{
    reloadWith({});
}

void KScreen::reloadWith(std::function<QCoro::Task<void>(KLoadTicket)> entry)
{
    // Keeps a still queued first load from starting afterwards and superseding this one.
    m_started = true;
    m_cycle->reloadWith(std::move(entry));
}

KLoadTicket KScreen::nextTicket()
{
    m_started = true;
    return m_cycle->nextTicket();
}

QCoro::Task<void> KScreen::reloadAndWait()
{
    m_started = true;
    QCoro::Task<void> task = m_cycle->reloadAndWait();
    co_await std::move(task);
}

void KScreen::reloadOnTabFocus()
{
    reload();
}

void KScreen::setFocusTab(int tab)
{
    // The old listener goes first, so a changed tab never leaves two, and a negative `tab` just
    // stops it.
    delete std::exchange(m_tabReload, nullptr);
    if (tab < 0)
        return;
    m_tabReload = new KTabReloadMixin(this, tab, [this] { reloadOnTabFocus(); });
    m_tabReload->startTabFocusListener();
}

KScreen *KScreen::within(QWidget *page)
{
    // Breadth first: the outermost screen wins over screens embedded in it.
    QList<QWidget *> level;
    // A null page leaves the level empty, and the result is null.
    if (page)
        level.append(page);
    while (!level.isEmpty()) {
        QList<QWidget *> next;
        for (QWidget *w : std::as_const(level)) {
            if (auto *screen = qobject_cast<KScreen *>(w))
                return screen;
            next += w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        }
        level = std::move(next);
    }
    return nullptr;
}

QString KScreen::failureText(std::exception_ptr error) const
{
    return KLoadCycle::defaultFailureText(error);
}

bool KScreen::showsFailure() const
{
    return m_cycle->showsFailure();
}

bool KScreen::showsReloadBanner() const
{
    return m_cycle->showsReloadBanner();
}

bool KScreen::isShownToUser() const
{
    // Qt still calls a widget visible when another one merely covers it, hence the second test.
    return isVisible() && kIsTopmost(this);
}

void KScreen::showActionFailure(std::exception_ptr error)
{
    KSnackBar::show(this, failureText(error), KSnackTone::Failure);
}

void KScreen::showActionSuccess(const QString &text)
{
    KSnackBar::show(this, text, KSnackTone::Success);
}

void KScreen::setFailurePaneArea(QWidget *area)
{
    m_cycle->setFailurePaneArea(area);
}

QWidget *KScreen::reloadBanner()
{
    return m_cycle->reloadBanner();
}

bool KScreen::eventFilter(QObject *watched, QEvent *event)
{
    return QWidget::eventFilter(watched, event);
}

void KScreen::keyPressEvent(QKeyEvent *event)
{
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool refresh = (event->key() == Qt::Key_F5 && modifiers == Qt::NoModifier) ||
                         (event->key() == Qt::Key_R && modifiers == Qt::ControlModifier);
    if (refresh) {
        event->accept();
        reload();
        return;
    }
    // The base class ignores keys it has no use for, so they go on to the parent, where back keys
    // can be handled.
    QWidget::keyPressEvent(event);
}

void KScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}
