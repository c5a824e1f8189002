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
constexpr int kFirstRetryMs = 10000;
constexpr int kLongestRetryMs = 60000;
constexpr qint64 kRefreshMs = 60000;
} // namespace

VaduPageLoop::VaduPageLoop(PageCall page, SigCall sig, qint64 sigDefaultMs, QObject *parent)
    : QObject(parent), m_page(std::move(page)), m_sigCall(std::move(sig)),
      m_sigDefaultMs(sigDefaultMs), m_sigTimer(KTimers::make(this)),
      m_refreshTimer(KTimers::make(this)), m_retryTimer(KTimers::make(this))
{
    m_retryTimer->setSingleShot(true);
    connect(m_sigTimer, &KTimer::timeout, this,
            [this] { kDetach(checkSig(), QStringLiteral("checking a TV page's signature")); });
    connect(m_refreshTimer, &KTimer::timeout, this,
            [this] { kDetach(load(), QStringLiteral("reloading a TV page")); });
    connect(m_retryTimer, &KTimer::timeout, this, [this] {
        if (!m_closed && !m_response)
            kDetach(load(true), QStringLiteral("retrying a TV page"));
    });
}

VaduPageLoop::~VaduPageLoop() = default;

void VaduPageLoop::setOnData(std::function<void()> onData)
{
    m_onData = std::move(onData);
}

void VaduPageLoop::start(bool first)
{
    kDetach(load(first), QStringLiteral("loading a TV page"));
}

QCoro::Task<> VaduPageLoop::load(bool first)
{
    if (m_loading || m_closed)
        co_return;
    m_loading = true;
    QPointer<VaduPageLoop> self(this);
    QString failure;
    try {
        QCoro::Task<kjson::Object> call = m_page();
        kjson::Object page = co_await std::move(call);
        if (!self)
            co_return;
        if (m_closed) {
            m_loading = false;
            co_return;
        }
        VaduLoopPayload payload = VaduLoopPayload::fromJson(page);
        if (!payload.ok) {
            failure = QStringLiteral("payload");
        } else {
            // The view's data hook may refuse the page (a list that is not a list): the state
            // before it comes back and the load counts as failed.
            std::optional<kjson::Object> oldResponse = std::move(m_response);
            VaduLoopPayload oldPayload = std::move(m_accepted);
            const QString oldSig = m_sig;
            const qint64 oldOffset = m_clockOffsetMs;
            m_response = std::move(page);
            m_accepted = std::move(payload);
            m_sig = m_accepted.sig;
            const qint64 now = m_accepted.nowMs;
            m_clockOffsetMs = now >= 1 ? now - KWallClock::nowMs() : 0;
            const qint64 oldServerMs = m_serverMs;
            const qint64 oldAcceptedAt = m_acceptedAt;
            m_serverMs = std::max<qint64>(0, now);
            m_acceptedAt = KTimers::now();
            try {
                if (m_onData)
                    m_onData();
            } catch (...) {
                m_response = std::move(oldResponse);
                m_accepted = std::move(oldPayload);
                m_sig = oldSig;
                m_clockOffsetMs = oldOffset;
                m_serverMs = oldServerMs;
                m_acceptedAt = oldAcceptedAt;
                throw;
            }
            m_offline = false;
            m_error.reset();
            Q_EMIT accepted();
            Q_EMIT changed();
            m_retryTimer->stop();
            m_retryWaiting = false;
            m_retryMs = 0;
            if (first || !m_started)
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
    if (failure.isEmpty())
        failure = QStringLiteral("failed");
    if (!m_closed)
        fail(failure);
    m_loading = false;
}

void VaduPageLoop::fail(const QString &message)
{
    if (m_response) {
        // The data on screen stays; the periodic timers go on and bring the view back.
        m_offline = true;
        Q_EMIT changed();
        return;
    }
    m_error = message;
    Q_EMIT changed();
    m_retryTimer->stop();
    m_retryMs = m_retryMs == 0 ? kFirstRetryMs : std::min(m_retryMs * 2, kLongestRetryMs);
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
    if (failed) {
        if (!m_offline) {
            m_offline = true;
            Q_EMIT changed();
        }
        co_return;
    }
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
    m_sigTimer->setInterval(std::chrono::milliseconds(ms("sig_ms", m_sigDefaultMs)));
    m_refreshTimer->setInterval(std::chrono::milliseconds(ms("refresh_ms", kRefreshMs)));
    m_started = true;
    if (m_active) {
        m_sigTimer->start();
        m_refreshTimer->start();
    }
}

void VaduPageLoop::setActive(bool active)
{
    if (m_closed || m_active == active)
        return;
    m_active = active;
    if (!active) {
        m_sigTimer->stop();
        m_refreshTimer->stop();
        if (m_retryTimer->isActive()) {
            m_retryTimer->stop();
            m_retryWaiting = true;
        }
        return;
    }
    if (m_started) {
        m_sigTimer->start();
        m_refreshTimer->start();
        kDetach(checkSig(), QStringLiteral("checking a TV page's signature"));
    }
    if (m_retryWaiting && !m_response) {
        m_retryWaiting = false;
        start(true);
    }
}

void VaduPageLoop::close()
{
    m_closed = true;
    m_sigTimer->stop();
    m_refreshTimer->stop();
    m_retryTimer->stop();
}

bool VaduPageLoop::retryPending() const
{
    return m_retryTimer->isActive() || m_retryWaiting;
}

qint64 VaduPageLoop::sigPeriodMs() const
{
    return m_started ? m_sigTimer->interval().count() : 0;
}

qint64 VaduPageLoop::refreshPeriodMs() const
{
    return m_started ? m_refreshTimer->interval().count() : 0;
}

qint64 VaduPageLoop::ms(std::string_view key, qint64 fallback) const
{
    return msOf(m_response ? &*m_response : nullptr, key, fallback);
}

qint64 VaduPageLoop::msOf(const kjson::Object *page, std::string_view key, qint64 fallback)
{
    const qint64 value = page ? kjson::integerOrHex(kjson::at(*page, key)) : 0;
    return std::max<qint64>(value > 0 ? value : fallback, 1000);
}

qint64 VaduPageLoop::serverNowMs() const
{
    if (m_serverMs < 1)
        return KWallClock::nowMs();
    return m_serverMs + (KTimers::now() - m_acceptedAt);
}
