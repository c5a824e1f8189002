#include "ui/runtime/screen.h"

#include "core/api_error.h"
#include "core/error_hook.h"
#include "l10n/s.h"
#include "ui/kit/error_pane.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/runtime_log.h"
#include "ui/runtime/snack_bar.h"

#include <QKeyEvent>

KLoadTicket::KLoadTicket(KScreen *screen, int seq) : m_screen(screen), m_seq(seq) {}

bool KLoadTicket::alive() const
{
    return m_screen && m_screen->loadSeq() == m_seq;
}

KScreen::KScreen(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    // The first load starts once the subclass is fully built.
    QMetaObject::invokeMethod(this, &KScreen::start, Qt::QueuedConnection);
}

KScreen::~KScreen() = default;

void KScreen::start()
{
    if (m_started)
        return;
    if (restoreSnapshot())
        m_hasContent = true;
    reload();
}

void KScreen::reload()
{
    m_started = true;
    runLoad(KLoadTicket(this, ++m_loadSeq));
}

void KScreen::reloadOnTabFocus()
{
    reload();
}

QCoro::Task<void> KScreen::runLoad(KLoadTicket ticket)
{
    setLoading(true);
    std::exception_ptr failure;
    try {
        co_await load(ticket);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!ticket)
        co_return;
    setLoading(false);
    if (!failure) {
        m_hasContent = true;
        hideFailurePane();
        co_return;
    }
    KErrorHook::report(QStringLiteral("carregando %1").arg(metaObject()->className()), failure);
    if (m_hasContent)
        KSnackBar::show(this, failureText(failure), KSnackTone::Failure);
    else
        showFailurePane(failure);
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
    auto *pane = new KErrorPane(error, [this] { reload(); }, this);
    pane->setObjectName(QStringLiteral("screen-error"));
    pane->setAutoFillBackground(true);
    pane->setGeometry(rect());
    pane->show();
    pane->raise();
    m_failurePane = pane;
}

void KScreen::hideFailurePane()
{
    if (m_failurePane) {
        m_failurePane->hide();
        m_failurePane->deleteLater();
    }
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
    if (m_failurePane)
        m_failurePane->setGeometry(rect());
}
