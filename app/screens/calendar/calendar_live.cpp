/*
 * Keeps a realtime client supplied with a stream URL and turns its "calendar_changed" events into
 * one delayed change report. The client calls back into `onEvent` for events and into `tokenUrl`
 * when it needs an address. `tokenUrl` answers from the cached URL, refuses while a back-off runs,
 * or fetches a new token; `miss` sets the back-off and a successful fetch clears it. Time for the
 * cache and the back-off comes from `now`, so a replaced clock governs both.
 */
#include "screens/calendar/calendar_live.h"

#include "core/api.h"
#include "core/config.h"
#include "core/realtime.h"
#include "core/timers.h"
#include "core/timing_scale.h"
#include "screens/calendar/model/calendar_stream_ticket.h"
#include "screens/calendar/model/endpoints.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcCalendarLive, "brisel.calendar.live")

namespace {

KCalendarLive::Clock &calLiveClock()
{
    static KCalendarLive::Clock clock;
    return clock;
}

} // namespace

KCalendarLive::KCalendarLive(ChangeFn onChange, ConnectionFn onConnection, QObject *parent)
    : QObject(parent), m_onChange(std::move(onChange)), m_onConnection(std::move(onConnection))
{
}

KCalendarLive::~KCalendarLive()
{
    // The callbacks are emptied before the client stops, so a loss reported during `stop` does not
    // reach a screen that may be half destroyed.
    m_onChange = nullptr;
    m_onConnection = nullptr;
    if (m_client)
        m_client->stop();
}

qint64 KCalendarLive::now()
{
    const Clock &clock = calLiveClock();
    return clock ? clock() : KTimers::now();
}

void KCalendarLive::setClock(Clock clock)
{
    calLiveClock() = std::move(clock);
}

QString KCalendarLive::stampUrl()
{
    return area::calendar::endpoints::kCalendarStamp.url();
}

void KCalendarLive::start()
{
    if (!m_client) {
        // The client is this object's child: it never calls back after this object is gone.
        m_client = new VudRealtime([this](const QString &name) { onEvent(name); },
                                   [this](bool connected) {
                                       if (m_onConnection)
                                           m_onConnection(connected);
                                   },
                                   [this]() { return tokenUrl(); },
                                   QByteArrayLiteral("BRISEL-App calendar"), this);
    }
    m_client->start();
}

// The cached URL, the failure count and the back-off survive a stop, so a later `start` reuses a
// URL still within its lifetime and keeps waiting out an earlier failure.
void KCalendarLive::stop()
{
    if (m_debounce)
        m_debounce->stop();
    if (m_client)
        m_client->stop();
}

bool KCalendarLive::connected() const
{
    return m_client && m_client->connected();
}

quint64 KCalendarLive::linesRead() const
{
    return m_client ? m_client->linesRead() : 0;
}

bool KCalendarLive::running() const
{
    return m_client && m_client->running();
}

void KCalendarLive::onEvent(const QString &name)
{
    if (name != u"calendar_changed")
        return;
    if (!m_debounce) {
        m_debounce = KTimers::make(this);
        m_debounce->setSingleShot(true);
        connect(m_debounce, &KTimer::timeout, this, [this] {
            if (m_onChange)
                m_onChange();
        });
    }
    // Starting the timer again restarts its wait: at a timing scale of 1, events at 0, 200 and 500
    // ms lead to a single report at 1100 ms.
    m_debounce->start(std::chrono::milliseconds(KTimingScale::ms(kDebounce)));
}

QCoro::Task<std::optional<QUrl>> KCalendarLive::tokenUrl()
{
    // Taken before the request goes out, so both the URL's lifetime and the back-off count from
    // the start of the fetch, not from its answer.
    const qint64 at = now();
    if (m_url && at - m_urlAt < KTimingScale::ms(kUrlLifetime)) {
        std::optional<QUrl> cached = m_url;
        co_return cached;
    }
    // Turning a call away here leaves the failure count as it is, so asking often does not
    // lengthen the wait.
    if (m_nextFetch && at < *m_nextFetch)
        co_return std::nullopt;

    // This object can be destroyed while the request is awaited; the guard is checked before any
    // member is touched again.
    QPointer<KCalendarLive> self(this);
    kjson::Object answer;
    bool failed = false;
    try {
        kjson::Object query;
        query["rt"] = "1";
        QCoro::Task<kjson::Object> asking = KApi::instance().get(stampUrl(), std::move(query));
        answer = co_await std::move(asking);
    } catch (...) {
        // A thrown error ends up as an empty ticket, so it takes the same back-off path as an
        // answer without a token.
        failed = true;
    }
    if (!self)
        co_return std::nullopt;
    const CalendarStreamTicket ticket =
        failed ? CalendarStreamTicket() : CalendarStreamTicket::fromJson(answer);
    const QString &token = ticket.token;
    if (token.isEmpty()) {
        miss(at);
        qCDebug(lcCalendarLive) << "[calendar] no stream token; failures in a row:" << m_failures;
        co_return std::nullopt;
    }

    // Only the path is the server's: scheme, host, port and query stay the workspace's own.
    QUrl url(KConfig::baseUrl());
    // Decoded mode takes the path literally: a "?" in it stays part of the path and does not begin
    // a query.
    url.setPath(ticket.path, QUrl::DecodedMode);
    // The three values go in through one `arg` call, which substitutes in a single pass. Chained
    // calls could mistake an escape such as "%2B" in the encoded token for the placeholder %2.
    url.setQuery(QStringLiteral("t=%1&p=%2&l=%3")
                     .arg(QString::fromLatin1(QUrl::toPercentEncoding(token)),
                          QString::fromLatin1(
                              QUrl::toPercentEncoding(QStringLiteral("/modules/calendar"), "/")),
                          QStringLiteral("calendar-app")),
                 QUrl::StrictMode);
    url.setFragment(QString());
    m_failures = 0;
    m_nextFetch.reset();
    m_urlAt = at;
    m_url = url;
    // The query carries the token, so it is removed before the address is logged.
    qCDebug(lcCalendarLive) << "[calendar] stream at"
                            << url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
    std::optional<QUrl> fresh = m_url;
    co_return fresh;
}

void KCalendarLive::miss(qint64 at)
{
    m_url.reset();
    ++m_failures;
    // 0 after the first failure, then 1, 2, 4, 8 and at most 10 minutes.
    qint64 waitMs = 0;
    if (m_failures >= 2) {
        // The cap on the shift keeps the product small however long the failures go on. The fifth
        // failure shifts by 3 for 8 minutes; the sixth shifts by 4 for 16, which `kMaxBackOff`
        // cuts to 10.
        const int shift = std::min(m_failures - 2, 4);
        const auto wait = std::min(std::chrono::milliseconds(60'000LL << shift), kMaxBackOff);
        waitMs = KTimingScale::ms(wait);
    }
    // After a first failure this equals `at`, so the next call may fetch at once.
    m_nextFetch = at + waitMs;
}
