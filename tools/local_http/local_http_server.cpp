/*
 * Reads HTTP/1.1 requests from TCP connections, hands them to a single handler, and writes the
 * answers back. Bytes go from onReadyRead() to consume(), which collects a head and its body, in
 * memory or in a spool file, and passes the request to dispatch(). The handler receives a shared
 * exchange and may answer it later; until then the connection is busy and further input waits in
 * its buffer. Progress is kept per connection in a ConnectionState attached to the socket and
 * freed on disconnect, so code that calls a handler must look it up again afterwards.
 */
#include "local_http_server.h"

#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <optional>

namespace {

// Owned by the socket through a raw pointer in a dynamic property: created in onNewConnection(),
// deleted when the socket disconnects. `spooling`, `spool` and `spoolLeft` are set together, and
// `spool` being non-null means that incoming bytes belong to a body.
struct ConnectionState {
    // Bytes received but not yet taken by a request: a partial head or body, or a following
    // request sent early.
    QByteArray buffer;
    bool busy = false;      // a request of this connection waits for its answer
    bool throttled = false; // a paced read is scheduled
    // A request whose body is being written to its spool file.
    std::optional<KLocalHttpRequest> spooling;
    std::unique_ptr<QFile> spool;
    qint64 spoolLeft = 0;
};

constexpr int kReadTickMs = 100;

const char kStateProperty[] = "_k_http_state";

// Null once the socket has disconnected, because the property is cleared then, even though the
// socket object lives on until deleteLater() takes effect.
ConnectionState *stateOf(QTcpSocket *socket)
{
    return static_cast<ConnectionState *>(socket->property(kStateProperty).value<void *>());
}

QString percentDecoded(const QByteArray &raw)
{
    return QUrl::fromPercentEncoding(raw);
}

} // namespace

QByteArray KLocalHttpRequest::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Tells a header sent with an empty value from a missing one; header() returns an empty array for
// both.
bool KLocalHttpRequest::hasHeader(QByteArrayView name) const
{
    for (const auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Splits before decoding, so an escaped separator stays inside its value: "a=1%262&&b" gives ("a",
// "1&2") and ("b", ""), with the empty part skipped.
QList<std::pair<QString, QString>> KLocalHttpRequest::queryItems() const
{
    QList<std::pair<QString, QString>> items;
    if (rawQuery.isEmpty())
        return items;
    for (const QByteArray &part : rawQuery.split('&')) {
        if (part.isEmpty())
            continue;
        // Just the first "=" separates: "k=a=b" has the value "a=b".
        const int eq = part.indexOf('=');
        const QByteArray key = eq < 0 ? part : part.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : part.mid(eq + 1);
        items.append({percentDecoded(key), percentDecoded(value)});
    }
    return items;
}

QString KLocalHttpRequest::queryValue(const QString &key) const
{
    for (const auto &[k, v] : queryItems()) {
        if (k == key)
            return v;
    }
    return {};
}

QString KLocalHttpRequest::host() const
{
    QByteArray h = header("Host");
    // An IPv6 literal has colons of its own, so the brackets mark its end: "[::1]:8080" gives
    // "::1", with `end` at 4 and three characters taken.
    if (h.startsWith('[')) {
        const int end = h.indexOf(']');
        return QString::fromLatin1(h.mid(1, end - 1));
    }
    const int colon = h.lastIndexOf(':');
    if (colon >= 0)
        h = h.left(colon);
    return QString::fromLatin1(h).toLower();
}

QByteArray kHttpReason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 409:
        return "Conflict";
    case 413:
        return "Payload Too Large";
    case 422:
        return "Unprocessable Entity";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

namespace {
// Raised by the constructor and lowered by the first close() of an exchange. Relaxed order is
// enough because the number guards no other data.
std::atomic<int> s_unanswered{0};
} // namespace

KLocalHttpExchange::KLocalHttpExchange(QTcpSocket *socket, KLocalHttpRequest request)
    : m_socket(socket), m_request(std::move(request))
{
    s_unanswered.fetch_add(1, std::memory_order_relaxed);
}

// Keeps the count right when the last owner lets go without answering; close() only does the
// bookkeeping and sends nothing.
KLocalHttpExchange::~KLocalHttpExchange()
{
    close();
}

int KLocalHttpExchange::unanswered()
{
    return s_unanswered.load(std::memory_order_relaxed);
}

// The gate that lets an exchange be answered once: respond() and startStream() go on only when it
// returns true, so a second answer is ignored.
bool KLocalHttpExchange::close()
{
    if (m_answered)
        return false;
    m_answered = true;
    s_unanswered.fetch_sub(1, std::memory_order_relaxed);
    return true;
}

bool KLocalHttpExchange::connected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

qint64 KLocalHttpExchange::unsentBytes() const
{
    return m_socket ? m_socket->bytesToWrite() : 0;
}

void KLocalHttpExchange::respond(int status, const KHeaderList &headers, const QByteArray &given)
{
    // Comes before the connection check, so an answer to a client that has left still counts as
    // given.
    if (!close())
        return;
    if (!connected())
        return;
    QByteArray body = given;
    // Runs before the head is built, since the filter may change the size that Content-Length
    // reports.
    if (m_jsonFilter) {
        for (const auto &[key, value] : headers) {
            if (key.compare("Content-Type", Qt::CaseInsensitive) == 0 && value.contains("json")) {
                body = m_jsonFilter(status, given);
                break;
            }
        }
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + kHttpReason(status) + "\r\n";
    bool hasType = false;
    for (const auto &[key, value] : headers) {
        // The caller's length is left out because the real one is computed from the filtered body
        // below.
        if (key.compare("Content-Length", Qt::CaseInsensitive) == 0)
            continue;
        if (key.compare("Content-Type", Qt::CaseInsensitive) == 0)
            hasType = true;
        out += key + ": " + value + "\r\n";
    }
    if (!hasType && !body.isEmpty())
        out += "Content-Type: application/octet-stream\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    out += body;
    m_socket->write(out);
    // Frees the connection for its next request. If the handler answered inside dispatch(), the
    // loop in consume() carries on by itself; the queued signal serves answers that come later,
    // without re-entering the parser from here.
    if (auto *state = stateOf(m_socket)) {
        state->busy = false;
        // A request that arrived while this one waited is served now.
        if (!state->buffer.isEmpty())
            QMetaObject::invokeMethod(m_socket, "readyRead", Qt::QueuedConnection);
    }
}

void KLocalHttpExchange::respondJson(int status, const QByteArray &json)
{
    respond(status, {{"Content-Type", "application/json; charset=utf-8"}}, json);
}

// Leaves `busy` set, so no further request is served on this connection. The JSON filter is not
// applied to streamed data.
void KLocalHttpExchange::startStream(int status, const KHeaderList &headers)
{
    if (!close())
        return;
    m_streaming = true;
    if (!connected())
        return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + kHttpReason(status) + "\r\n";
    for (const auto &[key, value] : headers)
        out += key + ": " + value + "\r\n";
    // With no length given, the closing of the connection is what tells the client that the body
    // is complete.
    out += "Connection: close\r\n\r\n";
    m_socket->write(out);
    m_socket->flush();
}

// Does nothing before startStream() or after the connection has begun to close. The flush sends
// the chunk without waiting for the event loop.
void KLocalHttpExchange::write(const QByteArray &chunk)
{
    if (m_streaming && connected()) {
        m_socket->write(chunk);
        m_socket->flush();
    }
}

void KLocalHttpExchange::finish()
{
    // Unlike abort(), this lets bytes still queued go out before the socket closes.
    if (m_streaming && connected())
        m_socket->disconnectFromHost();
}

// Also works after an answer or in the middle of a stream, as the result of close() is ignored.
// The abort discards unsent bytes and can free the ConnectionState before it returns.
void KLocalHttpExchange::drop()
{
    close();
    if (m_socket)
        m_socket->abort();
}

KLocalHttpServer::KLocalHttpServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &KLocalHttpServer::onNewConnection);
}

KLocalHttpServer::~KLocalHttpServer()
{
    close();
}

bool KLocalHttpServer::listen(quint16 port, const QHostAddress &address)
{
    return m_server.listen(address, port);
}

void KLocalHttpServer::close()
{
    m_server.close();
    // Closing the listener leaves accepted connections open, so they are found as children of
    // `m_server` and aborted one by one.
    const auto sockets = m_server.findChildren<QTcpSocket *>();
    for (QTcpSocket *socket : sockets)
        socket->abort();
}

quint16 KLocalHttpServer::port() const
{
    return m_server.serverPort();
}

QString KLocalHttpServer::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void KLocalHttpServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(&m_server);
        // At 1000 bytes per second the buffer holds 1000 * 100 / 1000 = 100 bytes. The minimum of
        // 1 matters at rates below 10, where the division gives 0, which Qt takes as no limit. The
        // size is set on accepting, so a later setReadRate() does not resize it for open
        // connections.
        if (m_readRate > 0)
            socket->setReadBufferSize(std::max<qint64>(1, m_readRate * kReadTickMs / 1000));
        auto *state = new ConnectionState;
        socket->setProperty(kStateProperty, QVariant::fromValue(static_cast<void *>(state)));
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // The socket itself is the context and the lambda uses nothing of the server, so the
        // cleanup depends on the socket alone.
        connect(socket, &QTcpSocket::disconnected, socket, [socket] {
            delete stateOf(socket);
            socket->setProperty(kStateProperty, QVariant());
            socket->deleteLater();
        });
    }
}

void KLocalHttpServer::setSpoolDirectory(const QString &directory, qint64 threshold)
{
    m_spoolDir = directory;
    // A threshold of 0 spools every body that is not empty, as the comparison in consume() is
    // strict.
    m_spoolThreshold = std::max<qint64>(0, threshold);
}

void KLocalHttpServer::onReadyRead(QTcpSocket *socket)
{
    ConnectionState *state = stateOf(socket);
    if (!state)
        return;
    if (m_readRate <= 0) {
        consume(socket, socket->readAll());
        return;
    }
    // Signals during a tick are ignored; the timer calls back and picks up what has gathered.
    if (state->throttled)
        return;
    // Paced reading: one slice per tick; the small read buffer makes the sender wait.
    const QByteArray slice = socket->read(std::max<qint64>(1, m_readRate * kReadTickMs / 1000));
    // Ends the chain of timers when nothing is left; the next readyRead starts it again.
    if (slice.isEmpty())
        return;
    // Set before consume(), which may run a handler that drops the connection and frees `state`.
    state->throttled = true;
    QTimer::singleShot(kReadTickMs, socket, [this, socket] {
        if (ConnectionState *st = stateOf(socket)) {
            st->throttled = false;
            onReadyRead(socket);
        }
    });
    consume(socket, slice);
}

void KLocalHttpServer::consume(QTcpSocket *socket, QByteArray data)
{
    ConnectionState *state = stateOf(socket);
    if (!state)
        return;
    if (state->spool) {
        // Takes no more than the body still lacks: with 10 bytes left and 25 arriving, 10 go to
        // the file and 15 continue to the buffer as the start of the next request.
        const qint64 take = std::min<qint64>(state->spoolLeft, data.size());
        if (state->spool->write(data.constData(), take) != take) {
            socket->abort();
            return;
        }
        state->spoolLeft -= take;
        data.remove(0, take);
        if (state->spoolLeft > 0)
            return;
        // Closes the file, so its content is flushed before the handler can open it, and ends body
        // mode before the request is dispatched.
        state->spool.reset();
        KLocalHttpRequest request = std::move(*state->spooling);
        state->spooling.reset();
        dispatch(socket, std::move(request));
        state = stateOf(socket);
        if (!state)
            return;
    }
    state->buffer += data;
    // While a request is unanswered the new bytes just stay in the buffer, which keeps answers in
    // the order of their requests.
    while (!state->busy && !state->spool) {
        const int headEnd = state->buffer.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            // Limits a head that never ends to 1 MiB; bodies have their own limit below.
            if (state->buffer.size() > 1024 * 1024)
                socket->abort();
            return;
        }
        const QList<QByteArray> lines = state->buffer.left(headEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        if (requestLine.size() < 3) {
            socket->abort();
            return;
        }
        KLocalHttpRequest request;
        request.method = requestLine[0];
        request.target = requestLine[1];
        request.peer = socket->peerAddress();
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const int colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        // A missing header converts to 0, so such a request is taken as having no body.
        const qint64 length = request.header("Content-Length").toLongLong();
        if (length < 0 || length > m_maxBody) {
            KLocalHttpExchange(socket, request).respondJson(413, R"({"error":"too large"})");
            socket->disconnectFromHost();
            return;
        }
        // The path is decoded after the split, so "/a%3Fb?x=1" gives the path "/a?b" and the query
        // "x=1".
        const int q = request.target.indexOf('?');
        const QByteArray rawPath = q < 0 ? request.target : request.target.left(q);
        request.rawQuery = q < 0 ? QByteArray() : request.target.mid(q + 1);
        request.path = percentDecoded(rawPath);
        request.bodySize = length;
        if (!m_spoolDir.isEmpty() && length > m_spoolThreshold) {
            // Shared by all servers of the process, so names do not repeat within it. The server
            // closes the file but leaves it on disk.
            static int serial = 0;
            request.bodyFile =
                QDir(m_spoolDir)
                    .filePath(QStringLiteral("body-%1-%2.bin").arg(port()).arg(++serial));
            auto file = std::make_unique<QFile>(request.bodyFile);
            if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                KLocalHttpExchange(socket, request).respondJson(500, R"({"error":"spool"})");
                socket->disconnectFromHost();
                return;
            }
            state->buffer.remove(0, headEnd + 4);
            state->spool = std::move(file);
            state->spoolLeft = length;
            state->spooling = std::move(request);
            // The buffer now starts with the body. It is emptied before the call, which writes
            // those bytes to the spool and puts any surplus back; that call also runs the loop for
            // what follows, hence the return.
            consume(socket, std::exchange(state->buffer, {}));
            return;
        }
        // Waits for the whole body, and the head is parsed again on the next arrival. With the
        // head ending at 40 and a length of 10, 54 bytes are needed.
        if (state->buffer.size() < headEnd + 4 + length)
            return;
        request.body = state->buffer.mid(headEnd + 4, length);
        // Removed before dispatching, so that respond() sees only later requests in the buffer and
        // this one is not parsed twice.
        state->buffer.remove(0, headEnd + 4 + length);
        dispatch(socket, std::move(request));
        // The handler may have dropped the connection, which frees its state.
        state = stateOf(socket);
        if (!state)
            return;
    }
}

// Needs a socket whose state still exists. `busy` is set before the handler runs because an
// immediate answer clears it; set afterwards, it would block the connection.
void KLocalHttpServer::dispatch(QTcpSocket *socket, KLocalHttpRequest request)
{
    ConnectionState *state = stateOf(socket);
    state->busy = true;
    auto exchange = std::make_shared<KLocalHttpExchange>(socket, std::move(request));
    if (m_handler)
        m_handler(exchange);
    else
        exchange->respondJson(404, R"({"error":"not_found"})");
}
