#include "ui/runtime/screen.h"

#include "core/api_error.h"
#include "core/error_hook.h"
#include "l10n/s.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/runtime_log.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/theme.h"
#include "ui/timers/tab_focus.h"

#include <QKeyEvent>
#include <QVBoxLayout>

KLoadTicket::KLoadTicket(KScreen *screen, int seq) : m_screen(screen), m_seq(seq) {}

bool KLoadTicket::alive() const
{
    return m_screen && m_screen->loadSeq() == m_seq;
}

KScreen::KScreen(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    // The first load starts once the subclass is fully built.
    QMetaObject::invokeMethod(this, &KScreen::startFirstLoad, Qt::QueuedConnection);
}

KScreen::~KScreen() = default;

void KScreen::startFirstLoad()
{
    start();
}

QCoro::Task<void> KScreen::start()
{
    if (m_started)
        co_return;
    m_started = true;
    QPointer<KScreen> guard(this);
    const KLoadTicket ticket(this, ++m_loadSeq);
    setLoading(true);
    bool shown = false;
    try {
        shown = co_await restoreSnapshotAsync(ticket);
    } catch (...) {
        // A snapshot that cannot be shown counts as none; the load follows all the same.
        if (!guard)
            co_return;
        qCWarning(lcUiRuntime) << "[ui] cópia da página ilegível:" << metaObject()->className();
    }
    if (!guard || !ticket)
        co_return;
    if (shown)
        m_hasContent = true;
    runLoad(ticket, {});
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
    m_started = true;
    runLoad(KLoadTicket(this, ++m_loadSeq), std::move(entry));
}

KLoadTicket KScreen::nextTicket()
{
    m_started = true;
    setLoading(false);
    return KLoadTicket(this, ++m_loadSeq);
}

void KScreen::reloadOnTabFocus()
{
    reload();
}

void KScreen::setFocusTab(int tab)
{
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

QCoro::Task<void> KScreen::runLoad(KLoadTicket ticket,
                                   std::function<QCoro::Task<void>(KLoadTicket)> entry)
{
    setLoading(true);
    std::exception_ptr failure;
    try {
        if (entry) {
            QCoro::Task<void> task = entry(ticket);
            co_await std::move(task);
        } else {
            QCoro::Task<void> task = load(ticket);
            co_await std::move(task);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!ticket)
        co_return;
    setLoading(false);
    if (!failure) {
        m_hasContent = true;
        hideFailurePane();
        hideBanner();
        co_return;
    }
    KErrorHook::report(QStringLiteral("carregando %1").arg(metaObject()->className()), failure);
    if (m_hasContent) {
        showReloadFailure(failure);
    } else {
        hideBanner();
        showFailurePane(failure);
    }
}

void KScreen::showReloadFailure(std::exception_ptr error)
{
    switch (m_reloadFailure) {
    case KReloadFailure::SnackBar:
        KSnackBar::show(this, failureText(error), KSnackTone::Failure);
        return;
    case KReloadFailure::Silent:
        return;
    case KReloadFailure::Banner:
        showBanner(failureText(error));
        return;
    case KReloadFailure::Pane:
        showFailurePane(error);
        return;
    }
}

QString KScreen::failureText(std::exception_ptr error) const
{
    // The server's own words say more than the shared text.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const KApiError &api) {
        if (!api.message().trimmed().isEmpty())
            return api.message();
    } catch (...) {
    }
    return S::t(QStringLiteral("common_error"));
}

bool KScreen::showsFailure() const
{
    return m_failurePane && !m_failurePane->isHidden();
}

bool KScreen::showsReloadBanner() const
{
    return m_banner && !m_banner->isHidden();
}

bool KScreen::isShownToUser() const
{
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

void KScreen::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged(loading);
}

void KScreen::showFailurePane(std::exception_ptr error)
{
    delete m_failurePane;
    KErrorPane::Options options = failurePaneOptions();
    if (options.detail.trimmed().isEmpty())
        options.detail = failureDetail(error);
    auto *pane = new KErrorPane(error, [this] { reload(); }, std::move(options), this);
    pane->setObjectName(QStringLiteral("screen-error"));
    pane->setAutoFillBackground(true);
    m_failurePane = pane;
    placeFailurePane();
    pane->show();
    pane->raise();
}

void KScreen::setFailurePaneArea(QWidget *area)
{
    if (m_failureArea)
        m_failureArea->removeEventFilter(this);
    m_failureArea = area;
    if (area) {
        // The area moves and grows with the layout, not only when the screen is resized.
        area->installEventFilter(this);
    }
    placeFailurePane();
}

void KScreen::placeFailurePane()
{
    if (!m_failurePane)
        return;
    if (m_failureArea && isAncestorOf(m_failureArea))
        m_failurePane->setGeometry(
            QRect(m_failureArea->mapTo(this, QPoint(0, 0)), m_failureArea->size()));
    else
        m_failurePane->setGeometry(rect());
}

bool KScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_failureArea &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeFailurePane();
    return QWidget::eventFilter(watched, event);
}

void KScreen::hideFailurePane()
{
    if (m_failurePane) {
        m_failurePane->hide();
        m_failurePane->deleteLater();
    }
}

QWidget *KScreen::reloadBanner()
{
    m_bannerPlaced = true;
    return ensureBanner();
}

QWidget *KScreen::ensureBanner()
{
    if (!m_banner) {
        m_banner = new QWidget(this);
        m_banner->setObjectName(QStringLiteral("screen-error-banner"));
        auto *layout = new QVBoxLayout(m_banner);
        layout->setContentsMargins(0, 0, 0, 0);
        m_banner->hide();
    }
    return m_banner;
}

void KScreen::showBanner(const QString &text)
{
    QWidget *banner = ensureBanner();
    qDeleteAll(banner->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    auto *alert = new KAlert(text, KTheme::kError, KKitStyle::icon(QStringLiteral("error_outline")),
                             banner);
    alert->setObjectName(QStringLiteral("screen-error-text"));
    banner->layout()->addWidget(alert);
    banner->show();
    placeBanner();
}

void KScreen::hideBanner()
{
    if (m_banner)
        m_banner->hide();
}

void KScreen::placeBanner()
{
    if (m_bannerPlaced || !m_banner || m_banner->isHidden())
        return;
    const int margin = KTheme::kSpaceM;
    const int width = std::max(0, this->width() - 2 * margin);
    const int height = m_banner->hasHeightForWidth() ? m_banner->heightForWidth(width)
                                                     : m_banner->sizeHint().height();
    m_banner->setGeometry(margin, margin, width, height);
    m_banner->raise();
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
    QWidget::keyPressEvent(event);
}

void KScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeFailurePane();
    placeBanner();
}
