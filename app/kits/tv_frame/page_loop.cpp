/*
 * Keeps a television view's page current. Timers and callers feed one coroutine, load(), which
 * awaits the page call, lets the rules' reader judge the answer, and then swaps the page in, keeps
 * the held one or passes a failure text to fail(). m_loading admits one load at a time, and
 * m_generation, noted before the wait and compared after it, lets drop() and reload() void a load
 * in flight. The coroutines can outlive the object, so they test a QPointer after a wait before
 * touching members.
 */
#include "kits/tv_frame/page_loop.h"

#include "core/detach.h"
#include "core/timers.h"
#include "core/wall_clock.h"
#include "kits/tv_frame/tv_frame.h"

#include <QDateTime>
#include <QPointer>

#include <algorithm>
#include <exception>

namespace {
constexpr qint64 kRefreshMs = 60000;

// Sets neither `same` nor `nextMs`, so under this reader a good answer replaces the held page even
// when nothing in it changed.
VaduLoopAnswer readV2Page(const kjson::Object &page, const kjson::Object *)
{
    VaduLoopAnswer answer;
    // The loop holds the page, payload and all: only the payload's head is read here.
    answer.payload = VaduLoopPayload::headOf(page);
    if (!answer.payload.ok)
        answer.failure = QStringLiteral("payload");
    return answer;
}
} // namespace

VaduLoopRules VaduLoopRules::v2(qint64 sigDefaultMs)
{
    VaduLoopRules rules;
    rules.sigDefaultMs = sigDefaultMs;
    return rules;
}

VaduPageLoop::VaduPageLoop(PageCall page, SigCall sig, qint64 sigDefaultMs, QObject *parent)
    : VaduPageLoop(std::move(page), std::move(sig), VaduLoopRules::v2(sigDefaultMs), parent)
{
}

VaduPageLoop::VaduPageLoop(PageCall page, SigCall sig, VaduLoopRules rules, QObject *parent)
    : QObject(parent), m_page(std::move(page)), m_sigCall(std::move(sig)),
      m_rules(std::move(rules)), m_held(std::make_shared<std::optional<kjson::Object>>()),
      m_sigTimer(KTimers::make(this)), m_refreshTimer(KTimers::make(this)),
      m_retryTimer(KTimers::make(this))
{
    // An empty reader also decides where payload() reads from: the held page's own map here,
    // m_accepted.block when the rules bring their own reader.
    if (!m_rules.read) {
        m_rules.read = &readV2Page;
        m_payloadInPage = true;
    }
    m_retryTimer->setSingleShot(true);
    // Without a change check the next load follows each answer once.
    m_refreshTimer->setSingleShot(!changeCheck());
    connect(m_sigTimer, &KTimer::timeout, this,
            [this] { kDetach(checkSig(), QStringLiteral("checking a TV page's signature")); });
    connect(m_refreshTimer, &KTimer::timeout, this,
            [this] { kDetach(load(), QStringLiteral("reloading a TV page")); });
    connect(m_retryTimer, &KTimer::timeout, this, [this] {
        if (!m_closed && (m_rules.retryOverPage || !hasPage()))
            kDetach(load(true), QStringLiteral("retrying a TV page"));
    });
    if (m_rules.tickMs > 0) {
        m_tickTimer = KTimers::make(this);
        m_tickTimer->setInterval(std::chrono::milliseconds(m_rules.tickMs));
        connect(m_tickTimer, &KTimer::timeout, this, [this] {
            // The tick timer may run before the first page or after a drop; such beats pass
            // without counting.
            if (!hasPage())
                return;
            ++m_tick;
            Q_EMIT ticked();
        });
    }
}

VaduPageLoop::~VaduPageLoop() = default;

void VaduPageLoop::setOnData(std::function<void()> onData)
{
    m_onData = std::move(onData);
}

// m_payload is a raw pointer into *m_held, so this must run after each change of m_held; otherwise
// payload() would read a map that may already be destroyed.
void VaduPageLoop::pointPayload()
{
    m_payload = m_payloadInPage && m_held->has_value() ? kjson::obj(kjson::at(**m_held, "payload"))
                                                       : nullptr;
}

void VaduPageLoop::start(bool first)
{
    // Marks the loop as begun even if the load below is turned away; drop() and, without a change
    // check, setActive() load by themselves only after this.
    m_begun = true;
    kDetach(load(first), QStringLiteral("loading a TV page"));
    if (m_tickTimer && m_active && !m_closed && !m_tickTimer->isActive())
        m_tickTimer->start();
}

void VaduPageLoop::drop()
{
    // A fresh optional instead of a reset of the old one: pointers given out by page() share the
    // old object and keep it intact.
    m_held = std::make_shared<std::optional<kjson::Object>>();
    m_accepted = {};
    pointPayload();
    m_sig.clear();
    if (m_offline) {
        // The page the mark kept is gone: the view is offline without one.
        m_offline = false;
        m_error = m_failure;
    }
    // Raising the count voids a load in flight. A second load cannot start beside it, so the flag
    // asks that load to start the next one when it ends.
    ++m_generation;
    Q_EMIT changed();
    if (m_loading)
        m_reloadAfterDrop = true;
    else if (m_begun && m_active && !m_closed)
        kDetach(load(true), QStringLiteral("loading a TV page"));
}

void VaduPageLoop::reload()
{
    if (m_closed)
        return;
    // The held page, its signature and any offline mark stay as they are; only the answer under
    // way is voided.
    ++m_generation;
    if (m_loading)
        m_reloadAfterDrop = true;
    else
        kDetach(load(true), QStringLiteral("loading a TV page"));
}

std::shared_ptr<const kjson::Object> VaduPageLoop::page() const
{
    if (!m_held->has_value())
        return {};
    // The aliasing constructor shares ownership of the optional but points at the object inside
    // it, so the caller keeps the page alive without a copy.
    return std::shared_ptr<const kjson::Object>(m_held, &**m_held);
}

QCoro::Task<> VaduPageLoop::load(bool first)
{
    if (m_loading || m_closed)
        co_return;
    m_loading = true;
    // Without retryOverPage a pending retry stays armed during the load; success stops it and a
    // failure without a page arms it anew.
    if (m_rules.retryOverPage)
        m_retryTimer->stop();
    QPointer<VaduPageLoop> self(this);
    const quint64 generation = m_generation;
    QString failure;
    try {
        QCoro::Task<kjson::Object> call = m_page();
        kjson::Object page = co_await std::move(call);
        // The object may have been destroyed during the wait. Locals live in the coroutine frame
        // and remain usable, members do not, so this test comes before the first member access.
        if (!self)
            co_return;
        if (m_closed) {
            m_loading = false;
            co_return;
        }
        // m_loading must be cleared before the follow-up call, because load() returns at once
        // while it is set.
        if (generation != m_generation) {
            // Asked for a page dropped since: the page that replaced it loads now.
            m_loading = false;
            if (std::exchange(m_reloadAfterDrop, false) && m_active)
                kDetach(load(true), QStringLiteral("loading a TV page"));
            co_return;
        }
        Q_EMIT answered();
        const kjson::Object *held = hasPage() ? &**m_held : nullptr;
        VaduLoopAnswer answer = m_rules.read(page, held);
        // An answer of "same" counts only when a page is held; without one there is nothing to
        // keep, so the answer is taken as a new page.
        const bool same = answer.same && held;
        // With a change check the refresh timer repeats by itself; without one it is single-shot
        // and has to be armed again by each good answer.
        if (answer.failure.isEmpty() && !changeCheck())
            scheduleNext(answer.nextMs);
        if (!answer.failure.isEmpty()) {
            failure = std::move(answer.failure);
        } else if (same) {
            // The page shown stays, object and all; only a failure mark goes.
            const bool wasFailing = m_offline || !m_failure.isEmpty();
            m_offline = false;
            m_error.reset();
            m_failure.clear();
            Q_EMIT accepted();
            if (wasFailing)
                Q_EMIT changed();
            m_retryTimer->stop();
            m_retryWaiting = false;
            m_retryMs = 0;
            m_loading = false;
            co_return;
        } else {
            // The view's data hook may refuse the page (a list that is not a list): the state
            // before it comes back and the load counts as failed.
            std::shared_ptr<std::optional<kjson::Object>> oldHeld = std::move(m_held);
            VaduLoopPayload oldPayload = std::move(m_accepted);
            const QString oldSig = m_sig;
            const qint64 oldOffset = m_clockOffsetMs;
            m_held = std::make_shared<std::optional<kjson::Object>>(std::move(page));
            m_accepted = std::move(answer.payload);
            pointPayload();
            // Signature and clock are set before the hook runs, so the hook sees the new page's
            // state and its own setClockOffsetMs() is not overwritten.
            m_sig = m_accepted.sig;
            const qint64 now = m_accepted.nowMs;
            // Example: a page time of 1,000,500 against a local clock of 1,000,000 gives an offset
            // of 500; a page time of 0 gives 0.
            m_clockOffsetMs = now >= 1 ? now - KWallClock::nowMs() : 0;
            const qint64 oldServerMs = m_serverMs;
            const qint64 oldAcceptedAt = m_acceptedAt;
            m_serverMs = std::max<qint64>(0, now);
            m_acceptedAt = KTimers::now();
            try {
                if (m_onData)
                    m_onData();
            } catch (...) {
                m_held = std::move(oldHeld);
                m_accepted = std::move(oldPayload);
                // Must follow the return of m_held, since the pointer still aims into the refused
                // page.
                pointPayload();
                m_sig = oldSig;
                m_clockOffsetMs = oldOffset;
                m_serverMs = oldServerMs;
                m_acceptedAt = oldAcceptedAt;
                // Goes to the handlers at the end of this function, which turn it into the failure
                // text. The offline and error marks are still untouched at this point.
                throw;
            }
            m_offline = false;
            m_error.reset();
            m_failure.clear();
            Q_EMIT accepted();
            Q_EMIT changed();
            m_retryTimer->stop();
            m_retryWaiting = false;
            m_retryMs = 0;
            // Later refreshes leave the running timers alone, even when the new page names other
            // periods; only a `first` load or the very first page sets them.
            if (changeCheck() && (first || !m_started))
                restartPeriods();
            m_loading = false;
            co_return;
        }
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        if (!self)
            co_return;
        failure = QStringLiteral("failed");
    }
    if (generation != m_generation && !m_closed) {
        // A failure for a page dropped since says nothing of the one that replaced it.
        m_loading = false;
        if (std::exchange(m_reloadAfterDrop, false) && m_active)
            kDetach(load(true), QStringLiteral("loading a TV page"));
        co_return;
    }
    // An exception may carry an empty text, but an empty m_failure means "no failure", so a word
    // is put in its place.
    if (failure.isEmpty())
        failure = QStringLiteral("failed");
    if (!m_closed)
        fail(failure);
    m_loading = false;
}

void VaduPageLoop::fail(const QString &message)
{
    m_failure = message;
    if (hasPage()) {
        // The data on screen stays; the timers go on and bring the view back.
        m_offline = true;
        Q_EMIT changed();
        // The periodic timers already bring the next attempt, so no retry is armed over a shown
        // page unless the rules ask for it.
        if (!m_rules.retryOverPage)
            return;
    } else {
        m_error = message;
        Q_EMIT changed();
    }
    m_retryTimer->stop();
    // With 10,000 and 60,000 as limits, failures in a row wait 10,000, 20,000, 40,000, then 60,000
    // each, as min(80,000, 60,000) caps the doubling. Success resets m_retryMs to 0.
    m_retryMs =
        m_retryMs == 0 ? m_rules.firstRetryMs : std::min(m_retryMs * 2, m_rules.longestRetryMs);
    m_retryTimer->setInterval(std::chrono::milliseconds(m_retryMs));
    if (m_active)
        m_retryTimer->start();
    else
        m_retryWaiting = true;
}

QCoro::Task<> VaduPageLoop::checkSig()
{
    if (m_closed)
        co_return;
    QPointer<VaduPageLoop> self(this);
    bool failed = false;
    QString answer;
    try {
        QCoro::Task<QString> call = m_sigCall();
        answer = co_await std::move(call);
    } catch (...) {
        failed = true;
    }
    if (!self || m_closed)
        co_return;
    // A failed check only sets the mark: it leaves the failure text alone and arms no retry, as
    // the signature timer asks again.
    if (failed) {
        if (!m_offline) {
            m_offline = true;
            Q_EMIT changed();
        }
        co_return;
    }
    // An empty signature means none is known and counts as unchanged. If a load is already
    // running, this one returns at once and that load settles the offline mark.
    if (!answer.isEmpty() && answer != m_sig) {
        QCoro::Task<> reload = load();
        co_await std::move(reload);
        co_return;
    }
    if (m_offline) {
        m_offline = false;
        Q_EMIT changed();
    }
}

void VaduPageLoop::restartPeriods()
{
    m_sigTimer->stop();
    m_refreshTimer->stop();
    m_sigTimer->setInterval(std::chrono::milliseconds(ms("sig_ms", m_rules.sigDefaultMs)));
    m_refreshTimer->setInterval(std::chrono::milliseconds(ms("refresh_ms", kRefreshMs)));
    m_started = true;
    // While hidden, the periods are only stored; setActive() starts the timers later because
    // m_started is set.
    if (m_active) {
        m_sigTimer->start();
        m_refreshTimer->start();
    }
}

void VaduPageLoop::scheduleNext(qint64 periodMs)
{
    m_refreshTimer->stop();
    m_refreshTimer->setInterval(std::chrono::milliseconds(periodMs));
    m_started = true;
    if (m_active)
        m_refreshTimer->start();
}

void VaduPageLoop::setActive(bool active)
{
    // Repeated calls with the same value must not pass, since showing the view triggers a request.
    if (m_closed || m_active == active)
        return;
    m_active = active;
    if (!active) {
        m_sigTimer->stop();
        m_refreshTimer->stop();
        // A stopped timer no longer tells that a retry was due, so the flag takes over.
        if (m_retryTimer->isActive()) {
            m_retryTimer->stop();
            m_retryWaiting = true;
        }
        if (m_tickTimer)
            m_tickTimer->stop();
        return;
    }
    if (!changeCheck()) {
        // The load sends the shown page's signature back: it stands in for the check, and for
        // a retry that waited.
        if (m_begun) {
            m_retryWaiting = false;
            kDetach(load(true), QStringLiteral("loading a TV page"));
            if (m_tickTimer)
                m_tickTimer->start();
        }
        return;
    }
    if (m_started) {
        m_sigTimer->start();
        m_refreshTimer->start();
        kDetach(checkSig(), QStringLiteral("checking a TV page's signature"));
    }
    // The back-off goes on where it stopped: if the waiting delay was 20,000, another failure sets
    // 40,000.
    if (m_retryWaiting && !hasPage()) {
        m_retryWaiting = false;
        start(true);
    }
}

void VaduPageLoop::close()
{
    // Nothing sets this back. A coroutine still waiting sees it when it resumes and leaves without
    // touching the page.
    m_closed = true;
    m_sigTimer->stop();
    m_refreshTimer->stop();
    m_retryTimer->stop();
    if (m_tickTimer)
        m_tickTimer->stop();
}

bool VaduPageLoop::retryPending() const
{
    return m_retryTimer->isActive() || m_retryWaiting;
}

qint64 VaduPageLoop::sigPeriodMs() const
{
    return m_started && changeCheck() ? m_sigTimer->interval().count() : 0;
}

qint64 VaduPageLoop::refreshPeriodMs() const
{
    return m_started ? m_refreshTimer->interval().count() : 0;
}

qint64 VaduPageLoop::ms(std::string_view key, qint64 fallback) const
{
    return msOf(hasPage() ? &**m_held : nullptr, key, fallback);
}

qint64 VaduPageLoop::msOf(const kjson::Object *page, std::string_view key, qint64 fallback)
{
    const qint64 value = page ? kjson::integerOrHex(kjson::at(*page, key)) : 0;
    // The floor holds for the fallback too. A value of 500 gives 1000; a value of 0 with a
    // fallback of 8000 gives 8000.
    return std::max<qint64>(value > 0 ? value : fallback, 1000);
}

qint64 VaduPageLoop::serverNowMs() const
{
    if (m_serverMs < 1)
        return KWallClock::nowMs();
    // Example: a server time of 1,000,000 accepted at timer clock 200 reads 1,005,000 when that
    // clock shows 5,200.
    return m_serverMs + (KTimers::now() - m_acceptedAt);
}
