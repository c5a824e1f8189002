/*
 * Runs one streaming GET at a time as a chain of attempts: `connectOnce()` asks for a URL,
 * `openStream()` sends the request, `onData()` passes lines to `onLine()`, and an attempt that
 * ends while still current goes through `schedule()` to the next. `m_generation` ties this
 * together: each attempt and each stop raises it, and deferred work compares the number it holds
 * before acting. `m_watch` limits the wait for the response head and then the silence after it.
 */
#include "core/realtime.h"

#include "core/detach.h"
#include "core/http_transport.h"
#include "core/reply_drop.h"
#include "core/timers.h"
#include "core/timing_scale.h"

#include <QLoggingCategory>
#include <QNetworkReply>

Q_LOGGING_CATEGORY(lcRealtime, "brisel.realtime")

namespace {

// A URL as it may appear in a log: its token lives in the query.
QString loggable(const QUrl &url)
{
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
}

} // namespace

VudRealtime::VudRealtime(EventFn onEvent, ConnectionFn onConnection, UrlProvider urlProvider,
                         QByteArray userAgent, QObject *parent)
    : QObject(parent), m_onEvent(std::move(onEvent)), m_onConnection(std::move(onConnection)),
      m_urlProvider(std::move(urlProvider)), m_userAgent(std::move(userAgent))
{
    makeTimers();
}

void VudRealtime::makeTimers()
{
    // Both are null on the first call. On a restart the old timer may be the one whose signal is
    // running, so it is deleted later and disconnected to do nothing until then.
    for (KTimer *old : {m_retry, m_watch}) {
        if (old) {
            old->stop();
            old->disconnect(this);
            old->deleteLater();
        }
    }
    m_retry = KTimers::make(this);
    m_watch = KTimers::make(this);
    m_retry->setSingleShot(true);
    m_watch->setSingleShot(true);
    connect(m_retry, &KTimer::timeout, this, [this] {
        if (m_retryGeneration == m_generation && !m_stopped)
            kDetach(connectOnce(), QStringLiteral("connecting an event stream"));
    });
    connect(m_watch, &KTimer::timeout, this, [this] {
        // Connect limit or silence: the stream counts as broken. Deferred so that the reply
        // is never aborted from inside one of its own signals.
        QTimer::singleShot(0, this, [this, g = m_generation] {
            // `g` is the generation when the limit passed; a stop or a new attempt before this
            // queued call makes the numbers differ, and the newer stream is left alone.
            if (g == m_generation && m_reply)
                endAttempt(false);
        });
    });
}

VudRealtime::~VudRealtime()
{
    // Cleared first: as a child object the client can be destroyed after its owner's members are
    // gone, and the callbacks must not reach them.
    m_onConnection = nullptr;
    m_onEvent = nullptr;
    dropReply();
}

void VudRealtime::start()
{
    if (!m_stopped)
        return;
    m_stopped = false;
    // Made anew on each start, so a long-lived client runs on the clock of the moment.
    makeTimers();
    kDetach(connectOnce(), QStringLiteral("connecting an event stream"));
}

void VudRealtime::stop()
{
    m_stopped = true;
    // An attempt still waiting for its URL sees the new number when it resumes and gives up.
    ++m_generation;
    m_retry->stop();
    m_watch->stop();
    dropReply();
    m_pendingEvent.clear();
    // Last, because the callback may call `start()` and must find the old attempt fully cleared.
    setConnected(false);
}

QCoro::Task<void> VudRealtime::connectOnce()
{
    if (m_stopped)
        co_return;
    const quint64 g = ++m_generation;
    QPointer<VudRealtime> guard(this);
    std::optional<QUrl> url;
    bool failed = false;
    try {
        // The copy lives in this coroutine's frame, so the function and its captures last through
        // the wait even if the client is destroyed.
        UrlProvider provider = m_urlProvider;
        QCoro::Task<std::optional<QUrl>> asking = provider();
        url = co_await std::move(asking);
    } catch (...) {
        failed = true;
    }
    // `guard` is tested first, since the members cannot be read once the client is gone.
    if (!guard || g != m_generation || m_stopped)
        co_return;
    if (failed) {
        setConnected(false);
        schedule(g, kFailedRetry);
        co_return;
    }
    // No URL is an answer, not a failure, so it waits the longer delay: 60 s against 10 s before
    // scaling.
    if (!url || !url->isValid() || url->isEmpty()) {
        schedule(g, kNoUrlRetry);
        co_return;
    }
    openStream(g, *url);
}

void VudRealtime::openStream(quint64 generation, const QUrl &url)
{
    dropReply();
    KHttpRequest request;
    request.url = url;
    request.headers = {{"Accept", "text/event-stream"}, {"User-Agent", m_userAgent}};
    QNetworkReply *reply = KHttpTransport::instance().start(request);
    qCDebug(lcRealtime) << "[realtime] conectando a" << loggable(url);
    if (!reply) {
        schedule(generation, kFailedRetry);
        return;
    }
    m_reply = reply;
    m_replyGeneration = generation;
    m_refused = false;
    m_headSeen = false;
    // Half a line or an event name left from the previous stream must not join the first lines of
    // this one.
    m_reader.reset();
    m_pendingEvent.clear();
    // Bounds what Qt holds unread, so a fast sender is slowed down instead of filling memory.
    reply->setReadBufferSize(64 * 1024);
    connect(reply, &QNetworkReply::metaDataChanged, this, &VudRealtime::onHead);
    connect(reply, &QIODevice::readyRead, this, &VudRealtime::onData);
    connect(reply, &QNetworkReply::finished, this, &VudRealtime::onFinished);
    armWatch(kConnectTimeout);
}

void VudRealtime::onHead()
{
    // Reached from three signals, but acts once per reply.
    if (!m_reply || m_headSeen)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A connection that fails before any response has no status; the head then stays unseen and
    // the end counts as a failure, not a refusal.
    if (!status.isValid())
        return;
    m_headSeen = true;
    m_refused = status.toInt() != 200;
    armWatch(kSilence);
}

void VudRealtime::onData()
{
    if (!m_reply)
        return;
    onHead();
    const QByteArray chunk = m_reply->readAll();
    if (m_refused || !m_headSeen) {
        armWatch(kSilence); // a refusal's body is read away and dropped
        return;
    }
    const quint64 g = m_generation;
    const bool ok = m_reader.feed(chunk, [this, g](QByteArrayView line) {
        if (g != m_generation || m_stopped)
            return false;
        return onLine(line);
    });
    if (g != m_generation || m_stopped)
        return; // a callback stopped or restarted the client
    // Ended from the event loop, because this code runs inside the reply's own signal.
    if (!ok && m_reader.broken()) {
        qCDebug(lcRealtime) << "[realtime] linha inválida ou longa demais; fluxo encerrado";
        QTimer::singleShot(0, this, [this, g] {
            if (g == m_generation && m_reply)
                endAttempt(false);
        });
    }
}

bool VudRealtime::onLine(QByteArrayView line)
{
    ++m_linesRead;
    armWatch(kSilence);
    // Data serves only as a sign of life; its content is not kept.
    if (line.startsWith(':') || line.startsWith("retry:") || line.startsWith("data:")) {
        markConnected();
    } else if (line.startsWith("event:")) {
        // Skips the six characters of "event:", so "event: data_translation" leaves
        // "data_translation", held until the blank line. A second such line in the same block
        // replaces the first.
        m_pendingEvent = QString::fromUtf8(line.sliced(6)).trimmed();
    } else if (line.isEmpty()) {
        // A blank line ends the event. A block without an "event:" line has no name and reports
        // nothing.
        const QString name = std::exchange(m_pendingEvent, QString());
        if (!name.isEmpty() && m_onEvent) {
            const quint64 g = m_generation;
            m_onEvent(name);
            // False when the callback stopped or restarted the client: the remaining lines belong
            // to the old stream.
            return g == m_generation && !m_stopped;
        }
    }
    return true;
}

void VudRealtime::markConnected()
{
    setConnected(true);
}

void VudRealtime::onFinished()
{
    if (!m_reply)
        return;
    onHead();
    if (!m_refused && m_headSeen)
        onData(); // lines that came with the end
    // A callback run by `onData()` may have stopped the client, which clears the reply.
    if (!m_reply)
        return;
    endAttempt(m_refused && m_headSeen);
}

void VudRealtime::endAttempt(bool refused)
{
    const quint64 g = m_replyGeneration;
    dropReply();
    if (g != m_generation || m_stopped)
        return;
    // The connected flag needs no change here: lines of a refused reply are never parsed, so it
    // did not raise the flag.
    if (refused) {
        schedule(g, kRefusedRetry);
        return;
    }
    setConnected(false);
    schedule(g, kFailedRetry);
}

void VudRealtime::dropReply()
{
    m_watch->stop();
    kDropReply(m_reply, this);
}

void VudRealtime::setConnected(bool connected)
{
    if (connected == m_connected)
        return;
    // Set before the callback, so `connected()` already gives the new answer inside it.
    m_connected = connected;
    if (m_onConnection)
        m_onConnection(connected);
}

void VudRealtime::schedule(quint64 generation, std::chrono::milliseconds delay)
{
    m_retry->stop();
    m_retryGeneration = generation;
    m_retry->start(std::chrono::milliseconds(KTimingScale::ms(delay)));
}

void VudRealtime::armWatch(std::chrono::milliseconds limit)
{
    m_watch->start(std::chrono::milliseconds(KTimingScale::ms(limit)));
}
