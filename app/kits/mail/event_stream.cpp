/*
 * Turns the bytes of a network reply into named JSON events and reports how the stream opened and
 * ended. `Api::stream` starts the request, hands the reply to `attach` and waits for `headed`
 * before it gives the stream to its caller. Arriving data then runs through the parser to the
 * event callback, and the end goes through `finish`, which raises `ended` once. Callbacks and
 * signal handlers can cancel or destroy the stream, so the code checks a `QPointer` to itself
 * before it goes on.
 */
#include "kits/mail/event_stream.h"

#include "core/http_transport.h"
#include "core/reply_drop.h"
#include "core/timers.h"
#include "kits/mail/api.h"
#include "kits/mail/app_state.h"
#include "kits/mail/mail.h"

#include <QNetworkReply>
#include <QPointer>

#include <QCoro/QCoroSignal>

namespace velmail {

// Keeps the unfinished tail between calls: "event: a\ndata: {}\n\nev" gives one event and leaves
// "ev" for the next chunk.
QList<EventStreamParser::Event> EventStreamParser::feed(const QByteArray &chunk)
{
    QList<Event> out;
    if (m_broken)
        return out;
    m_buffer += m_decoder.decode(chunk);
    qsizetype start = 0;
    for (qsizetype cut = m_buffer.indexOf(QStringLiteral("\n\n")); cut >= 0;
         cut = m_buffer.indexOf(QStringLiteral("\n\n"), start)) {
        if (std::optional<Event> event = parseBlock(m_buffer.sliced(start, cut - start)))
            out.append(std::move(*event));
        start = cut + 2;
    }
    // The consumed blocks go in one removal, so `start` stays a valid offset during the loop.
    m_buffer.remove(0, start);
    // Only the unfinished rest is measured; many complete blocks in one large chunk do not break
    // the stream.
    if (m_buffer.size() > kMaxBlock) {
        m_broken = true;
        m_buffer.clear();
    }
    return out;
}

std::optional<EventStreamParser::Event> EventStreamParser::parseBlock(const QString &block)
{
    std::optional<QString> name;
    std::optional<QString> data;
    const QStringList lines = block.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // The space belongs to the prefix, so a line "data:{}" is ignored. 7 and 6 are the prefix
        // lengths.
        if (line.startsWith(QLatin1String("event: ")))
            name = line.mid(7).trimmed();
        else if (line.startsWith(QLatin1String("data: ")))
            data = line.mid(6);
    }
    if (!name || !data)
        return std::nullopt;
    const std::optional<kjson::Value> decoded = kjson::parse(data->toUtf8());
    if (!decoded)
        return std::nullopt;
    // Valid JSON that is not an object, such as [1], gives no event either.
    const kjson::Object *object = kjson::obj(&*decoded);
    if (!object)
        return std::nullopt;
    return Event{*name, *object};
}

EventStream::EventStream(OnError onError, OnEvent onEvent)
    : m_onError(std::move(onError)), m_onEvent(std::move(onEvent))
{
}

EventStream::~EventStream()
{
    // Set before the drop, so that a handler it might set off finds the stream cancelled.
    m_cancelled = true;
    drop();
}

void EventStream::attach(QNetworkReply *reply, std::chrono::milliseconds connectLimit)
{
    m_reply = reply;
    // Bounds what the reply holds unread; `onData` has to keep draining it for more to arrive.
    reply->setReadBufferSize(64 * 1024);
    connect(reply, &QNetworkReply::metaDataChanged, this, &EventStream::onHead);
    connect(reply, &QIODevice::readyRead, this, &EventStream::onData);
    connect(reply, &QNetworkReply::finished, this, &EventStream::onFinished);
    m_connectTimer = KTimers::make(this);
    m_connectTimer->setSingleShot(true);
    connect(m_connectTimer, &KTimer::timeout, this, [this] {
        if (m_headed || m_cancelled)
            return;
        drop();
        m_openFailure = std::make_exception_ptr(
            ApiError(0, QStringLiteral("network"), QStringLiteral("connectionTimeout"),
                     kjson::Object{{"_ref", "NET-connectionTimeout"}}));
        // Counts as headed with the status still 0, so a late head is ignored. The failure is
        // stored first because the waiter reads it as soon as `headed` rises.
        m_headed = true;
        QPointer<EventStream> self(this);
        Q_EMIT headed();
        if (self)
            finish();
    });
    m_connectTimer->start(connectLimit);
}

void EventStream::cancel()
{
    m_cancelled = true;
    drop();
}

void EventStream::onHead()
{
    if (!m_reply || m_headed)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without a status the head is not here yet; a later signal tries again.
    if (!status.isValid())
        return;
    m_status = status.toInt();
    m_headed = true;
    m_connectTimer->stop();
    Q_EMIT headed();
}

void EventStream::onData()
{
    QPointer<EventStream> self(this);
    // Makes sure the status is known before the body is judged. It may raise `headed`, whose
    // handler can cancel or delete this stream.
    onHead();
    if (!self || !m_reply || m_cancelled)
        return;
    const QByteArray chunk = m_reply->readAll();
    // The chunk is already read at this point, so the body of a 401 is drained and discarded
    // instead of being parsed.
    if (!m_headed || m_status == 401)
        return;
    const QList<EventStreamParser::Event> events = m_parser.feed(chunk);
    for (const EventStreamParser::Event &event : events) {
        if (!self || m_cancelled)
            return;
        if (!m_onEvent)
            continue;
        try {
            m_onEvent(event.name, event.data);
        } catch (...) {
            // A failing listener never breaks the stream.
        }
    }
    // Comes after the loop, so events completed by the same chunk are still delivered before the
    // failure.
    if (self && !m_cancelled && m_parser.broken()) {
        drop();
        fail(std::make_exception_ptr(
            ApiError(0, QStringLiteral("stream_broken"), QStringLiteral("event block too large"))));
    }
}

void EventStream::onFinished()
{
    if (!m_reply || m_cancelled)
        return;
    QPointer<EventStream> self(this);
    onData(); // whatever came with the end
    if (!self || m_cancelled || m_ended)
        return;
    // Read before the drop, which gives up the reply.
    const QNetworkReply::NetworkError error = m_reply ? m_reply->error() : QNetworkReply::NoError;
    const QString text = m_reply ? m_reply->errorString() : QString();
    drop();
    // A connection closed by the other side is an ordinary end, not a failure.
    const bool failed =
        error != QNetworkReply::NoError && error != QNetworkReply::RemoteHostClosedError;
    if (!m_headed) {
        m_openFailure = std::make_exception_ptr(ApiError(
            0, QStringLiteral("network"), text.isEmpty() ? QStringLiteral("network") : text,
            kjson::Object{{"_ref", "NET-connectionError"}}));
        m_headed = true;
        Q_EMIT headed();
        if (self)
            finish();
        return;
    }
    if (failed) {
        fail(std::make_exception_ptr(ApiError(0, QStringLiteral("network"), text)));
        return;
    }
    finish();
}

// The error callback runs before `ended`. If it cancels or destroys the stream, `ended` does not
// rise.
void EventStream::fail(std::exception_ptr failure)
{
    QPointer<EventStream> self(this);
    if (m_onError) {
        try {
            m_onError(failure);
        } catch (...) {
        }
    }
    if (self && !m_cancelled)
        finish();
}

void EventStream::finish()
{
    if (m_ended)
        return;
    // Set before the signal, so a second call from a handler returns at once.
    m_ended = true;
    drop();
    Q_EMIT ended();
}

void EventStream::drop()
{
    if (m_connectTimer)
        m_connectTimer->stop();
    kDropReply(m_reply, this);
}

QCoro::Task<std::unique_ptr<EventStream>> Api::stream(EventStream::OnError onError,
                                                      EventStream::OnEvent onEvent)
{
    KHttpRequest req = request("GET", QStringLiteral("stream"), true, std::nullopt, std::nullopt);
    for (auto &[name, value] : req.headers) {
        if (name == "Accept")
            value = "text/event-stream";
    }
    auto subscription = std::make_unique<EventStream>(std::move(onError), std::move(onEvent));
    QNetworkReply *reply = KHttpTransport::instance().start(req);
    if (!reply)
        throw ApiError(0, QStringLiteral("network"), QStringLiteral("refused"));
    subscription->attach(reply, kConnectTimeout);
    QPointer<EventStream> watched = subscription.get();
    // Waits only while the outcome is open; if the head or a failure were already in, `headed`
    // would not rise again and the wait would not end.
    if (subscription->status() == 0 && !subscription->openFailure())
        co_await qCoro(watched.data(), &EventStream::headed);
    if (const std::exception_ptr failure = subscription->openFailure())
        std::rethrow_exception(failure);
    if (subscription->status() == 401) {
        // Silences the stream before the state hears of the lost session.
        subscription->cancel();
        m_state.onUnauthorized();
        throw ApiError(401, QStringLiteral("unauthorized"));
    }
    co_return subscription;
}

} // namespace velmail
