/*
 * Connects one screen to the scanner: it decides whether the screen takes scans now and runs its
 * handler on a read. Readiness is computed by acceptsNow and cached by refresh, which route
 * changes, show and hide events and the handling flag trigger. A read enters through handle; a
 * plain handler finishes there, while a task is passed to awaitHandler, which clears the handling
 * flag at its end.
 */
#include "ui/scan/hid_scan_target.h"

#include "core/error_hook.h"
#include "core/lang.h"
#include "l10n/s.h"
#include "ui/runtime/navigator.h"
#include "ui/scan/hid_scan_feedback.h"
#include "ui/scan/hid_scanner.h"

#include <QEvent>
#include <QLineEdit>
#include <QWidget>

namespace {

// Awaits an asynchronous handler away from the scanner: the target may be gone by the time it
// ends, so it is reached only through the guard.
QCoro::Task<void> awaitHandler(QPointer<HidScanTarget> target, QCoro::Task<void> task)
{
    bool failed = false;
    try {
        co_await std::move(task);
    } catch (...) {
        failed = true;
        KErrorHook::report(QStringLiteral("handling a scanned code"), std::current_exception());
    }
    if (!target)
        co_return;
    // The error is reported in any case, but the notice and sound are kept for a screen the user
    // can still see.
    if (failed && target->isShown())
        HidScanFeedback::error(target->screen());
    target->setHandling(false);
}

} // namespace

HidScanTarget::HidScanTarget(QWidget *screen, Options options)
    : QObject(screen), m_screen(screen), m_field(options.field), m_options(std::move(options))
{
    if (screen)
        screen->installEventFilter(this);
    if (KRouteObserver *observer = KRouteObserver::instance())
        connect(observer, &KRouteObserver::changed, this, &HidScanTarget::refresh,
                Qt::QueuedConnection);
    m_ready = acceptsNow();
    // m_onScan is set only after this constructor returns. Until then it holds an empty Handler,
    // which handle skips.
    if (HidScanner::hasInstance())
        HidScanner::instance().registerTarget(this);
}

HidScanTarget::~HidScanTarget()
{
    // QPointers to this object are cleared only later, in QObject's destructor, so the scanner has
    // to be told here to drop the target.
    if (HidScanner::hasInstance())
        HidScanner::instance().unregisterTarget(this);
}

HidScanTarget *HidScanTarget::nearest(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        // Only direct children count, so a target that belongs to a screen nested deeper is not
        // taken for this ancestor's.
        if (auto *target = w->findChild<HidScanTarget *>(QString(), Qt::FindDirectChildrenOnly))
            return target;
    }
    return nullptr;
}

QString HidScanTarget::labelFor(const QHash<QString, QString> &labels, const QString &id,
                                const QString &lang)
{
    // An empty label counts as missing. With only "en" set to "Stock" and a language that is not
    // extra, the own label and "jp" are empty, so the result is "Stock"; with no labels it is the
    // id.
    const QString own = labels.value(lang);
    if (!own.isEmpty())
        return own;
    const QString near =
        labels.value(KLang::isExtra(lang) ? QStringLiteral("en") : QStringLiteral("jp"));
    if (!near.isEmpty())
        return near;
    const QString english = labels.value(QStringLiteral("en"));
    return english.isEmpty() ? id : english;
}

QString HidScanTarget::label() const
{
    return labelFor(m_options.labels, m_options.id, S::lang());
}

bool HidScanTarget::isShown() const
{
    return m_screen && m_screen->isVisible();
}

bool HidScanTarget::acceptsNow() const
{
    // Checked before acceptWhen, so the screen's callback is not run while the screen is covered
    // or a scan is being handled.
    if (!m_screen || !kIsTopmost(m_screen) || m_handling)
        return false;
    if (!m_options.acceptWhen)
        return true;
    try {
        return m_options.acceptWhen();
    } catch (...) {
        return false;
    }
}

void HidScanTarget::refresh()
{
    const bool ready = acceptsNow();
    if (ready == m_ready)
        return;
    m_ready = ready;
    Q_EMIT readyChanged(ready);
}

void HidScanTarget::setHandling(bool handling)
{
    if (handling == m_handling)
        return;
    m_handling = handling;
    refresh();
}

void HidScanTarget::flash()
{
    if (HidScanner::hasInstance())
        HidScanner::instance().flash();
}

void HidScanTarget::handle(const ScanRead &read)
{
    // The handler may close the screen and destroy this target with it, so members are touched
    // after the call only if the guard still holds.
    const QPointer<HidScanTarget> self(this);
    if (const Handler *now = std::get_if<Handler>(&m_onScan)) {
        try {
            if (*now)
                (*now)(read.text, read);
        } catch (...) {
            KErrorHook::report(QStringLiteral("handling a scanned code"), std::current_exception());
            if (self && self->isShown())
                HidScanFeedback::error(self->screen());
        }
        return;
    }
    // A copy, so the callable stays alive even if its own call destroys the target.
    const AsyncHandler handler = std::get<AsyncHandler>(m_onScan);
    if (!handler)
        return;
    std::optional<QCoro::Task<void>> task;
    try {
        // This catches what is thrown while the task is being made. A failure inside a coroutine
        // is kept in its task and surfaces in awaitHandler.
        task.emplace(handler(read.text, read));
    } catch (...) {
        KErrorHook::report(QStringLiteral("handling a scanned code"), std::current_exception());
        if (self && self->isShown())
            HidScanFeedback::error(self->screen());
        return;
    }
    if (!self)
        return;
    // Set before the wait starts: a task that is already finished lets awaitHandler run straight
    // through to setHandling(false), and the reverse order would leave the target refusing scans.
    setHandling(true);
    awaitHandler(self, std::move(*task));
}

bool HidScanTarget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_screen && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        refresh();
    return QObject::eventFilter(watched, event);
}
