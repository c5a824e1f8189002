/*
 * Shows the child in a layout without margins and, after a single-shot wait, runs a release-note
 * check as a coroutine. An attempt that finds a check already running, or the gate covered, starts
 * the timer again instead. The controller's `checking` and `handledThisRun` flags link the steps:
 * the first prevents overlapping checks, the second ends the retries.
 */
#include "kits/whats_new/whats_new.h"

#include "core/error_hook.h"
#include "kits/whats_new/whats_new_log.h"
#include "kits/whats_new/whats_new_ui.h"
#include "ui/runtime/navigator.h"

#include <QVBoxLayout>

namespace {

constexpr int kEarlyTries = 30;

std::chrono::milliseconds &earlyDelay()
{
    static std::chrono::milliseconds d{2000};
    return d;
}

std::chrono::milliseconds &lateDelay()
{
    static std::chrono::milliseconds d{5000};
    return d;
}

} // namespace

VelmarWhatsNewGate::VelmarWhatsNewGate(VelmarWhatsNew *whatsNew, QWidget *child,
                                       std::chrono::milliseconds delay, QWidget *parent)
    : QWidget(parent), m_whatsNew(whatsNew), m_child(child)
{
    setObjectName(QStringLiteral("velmar_whats_new_gate"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &VelmarWhatsNewGate::attempt);
    if (m_whatsNew && !m_whatsNew->handledThisRun)
        m_timer.start(delay);
}

void VelmarWhatsNewGate::setRetryDelays(std::chrono::milliseconds early,
                                        std::chrono::milliseconds late)
{
    earlyDelay() = early;
    lateDelay() = late;
}

bool VelmarWhatsNewGate::ready() const
{
    return kIsTopmost(this);
}

void VelmarWhatsNewGate::attempt()
{
    if (!m_whatsNew || m_whatsNew->handledThisRun)
        return;
    if (!m_whatsNew->checking && ready()) {
        m_whatsNew->checking = true;
        run();
    } else {
        later();
    }
}

void VelmarWhatsNewGate::later()
{
    // Counted before the comparison, so postponements 1 to 29 wait the early delay and the 30th
    // onward waits the late one.
    ++m_attempts;
    m_timer.start(m_attempts < kEarlyTries ? earlyDelay() : lateDelay());
}

QCoro::Task<void> VelmarWhatsNewGate::run()
{
    // The gate and the controller may both go away during the check, so each is followed by a
    // QPointer and tested after the wait.
    QPointer guard(this);
    QPointer<VelmarWhatsNew> whatsNew = m_whatsNew;
    try {
        const WhatsNewDecision decision = co_await whatsNew->check();
        if (whatsNew)
            whatsNew->checking = false;
        if (!guard || !whatsNew || whatsNew->handledThisRun)
            co_return;
        // The gate may have been covered during the check; this decision is then dropped and a
        // later attempt checks again.
        if (decision.kind == u"show" && !ready()) {
            later();
            co_return;
        }
        // Set before presenting, so an exception from the presentation is logged but causes no
        // further attempt.
        whatsNew->handledThisRun = true;
        co_await VelmarWhatsNewUi::present(whatsNew, this, decision);
    } catch (...) {
        if (whatsNew)
            whatsNew->checking = false;
        qCDebug(lcWhatsNew).noquote()
            << "velmar_whats_new: " + KErrorHook::describe(std::current_exception());
        if (guard && whatsNew && !whatsNew->handledThisRun)
            later();
    }
}
