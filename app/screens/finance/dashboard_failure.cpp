/*
 * Moves the pane for a failed load between the whole body and a holder inside the content, with
 * one m_shown recording the failure that last got a pane. The call that made a pane keeps it while
 * the failure stays the same; the call with content drops the body pane first.
 */
#include "screens/finance/dashboard_failure.h"

#include "ui/kit/error_pane.h"
#include "ui/runtime/screen_frame.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace area::finance {

DashboardFailures::DashboardFailures(const KScreenFrame *frame, QString name,
                                     std::function<void()> retry)
    : m_frame(frame), m_name(std::move(name)), m_retry(std::move(retry))
{
}

void DashboardFailures::showWithoutContent(std::exception_ptr failure, bool loading)
{
    if (!failure || loading) {
        m_frame->showLoading();
        return;
    }
    // Two exception_ptr are equal only for the same exception object, so a second load failing
    // alike gets a fresh pane.
    if (m_bodyPane && m_shown != failure) {
        m_frame->body->removeWidget(m_bodyPane);
        m_bodyPane->deleteLater();
        // Cleared by hand: deleteLater leaves the QPointer set until the event loop runs, and the
        // test below needs it null.
        m_bodyPane = nullptr;
    }
    if (!m_bodyPane) {
        m_shown = failure;
        m_bodyPane = new KErrorPane(failure, m_retry);
        m_bodyPane->setObjectName(m_name + QStringLiteral("-failure"));
        m_frame->body->addWidget(m_bodyPane);
    }
    m_frame->body->setCurrentWidget(m_bodyPane);
}

void DashboardFailures::showWithContent(QVBoxLayout *holder, std::exception_ptr failure)
{
    if (m_bodyPane) {
        m_frame->body->removeWidget(m_bodyPane);
        m_bodyPane->deleteLater();
        m_bodyPane = nullptr;
    }
    if (m_inline && (!failure || m_shown != failure)) {
        m_inline->hide();
        m_inline->deleteLater();
        m_inline = nullptr;
    }
    if (failure && !m_inline && holder) {
        m_shown = failure;
        m_inline = new KErrorPane(failure, m_retry);
        m_inline->setObjectName(m_name + QStringLiteral("-error"));
        holder->addWidget(m_inline);
    }
}

} // namespace area::finance
