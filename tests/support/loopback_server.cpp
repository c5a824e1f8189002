/*
 * Turns scripted answers into HTTP replies on the loopback interface and keeps what was asked. A
 * request enters through handle(), which records it, announces it and then looks up its route by
 * upper-cased method and exact path. A raw handler takes over the exchange; otherwise the front
 * responder yields a script, sent at once or from a timer. KEndlessBody plugs into the raw path
 * through handler() and feeds its body in chunks from more(), which reschedules itself, so delays
 * and streams need a running event loop.
 */
#include "loopback_server.h"

#include "core/http_transport.h"

#include <QPointer>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

KScript KScript::json(int status, const QByteArray &body)
{
    KScript s;
    s.status = status;
    s.body = body;
    return s;
}

KScript KScript::raw(int status, const QByteArray &contentType, const QByteArray &body)
{
    KScript s;
    s.status = status;
    // An empty content type leaves the script with no headers, as the struct's JSON default is
    // replaced by an empty list.
    s.headers = contentType.isEmpty() ? KHeaderList{} : KHeaderList{{"Content-Type", contentType}};
    s.body = body;
    return s;
}

KScript KScript::dropped()
{
    KScript s;
    s.drop = true;
    return s;
}

KScript &KScript::withDelay(int ms)
{
    delayMs = ms;
    return *this;
}

KScript &KScript::withHeader(const QByteArray &name, const QByteArray &value)
{
    // Appends without looking for the name, so a Content-Type added here stands beside the default
    // one instead of replacing it.
    headers.append({name, value});
    return *this;
}

KLoopbackServer::KLoopbackServer(QObject *parent) : QObject(parent)
{
    m_server.setHandler([this](std::shared_ptr<KLocalHttpExchange> ex) { handle(std::move(ex)); });
    if (!m_server.listen(0))
        qFatal("loopback server: cannot listen on 127.0.0.1");
}

KLoopbackServer::~KLoopbackServer()
{
    if (m_heldPort >= 0)
        ::close(m_heldPort);
}

void KLoopbackServer::stop()
{
    // Read before close(), because the bind below needs the same number. A second call finds
    // m_heldPort set and keeps the first socket.
    const quint16 port = m_server.port();
    m_server.close();
    if (m_heldPort >= 0 || port == 0)
        return;
    // Bound without listen(): a connect is answered with a reset (connection refused), as by a
    // host whose server has gone, and the kernel hands the port to nobody else.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    // Connections the server just closed may linger in TIME_WAIT, which could make bind() fail
    // without this option.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return;
    }
    m_heldPort = fd;
}

void KLoopbackServer::on(const QByteArray &method, const QString &path, KScript script)
{
    on(method, path, Responder([script](const KLocalHttpRequest &) { return script; }));
}

void KLoopbackServer::on(const QByteArray &method, const QString &path, Responder responder)
{
    // The first script creates the route. Scripts A and B answer three requests as A, B, B. The
    // raw handler is cleared because handle() would prefer it to the queue.
    Route &route = m_routes[{method.toUpper(), path}];
    route.raw = nullptr;
    route.responders.push_back(std::move(responder));
}

void KLoopbackServer::onRaw(const QByteArray &method, const QString &path, RawHandler handler)
{
    Route &route = m_routes[{method.toUpper(), path}];
    route.responders.clear();
    route.raw = std::move(handler);
}

QList<KLocalHttpRequest> KLoopbackServer::requestsTo(const QString &path) const
{
    QList<KLocalHttpRequest> out;
    for (const auto &r : m_requests) {
        if (r.path == path)
            out.append(r);
    }
    return out;
}

std::optional<KLocalHttpRequest> KLoopbackServer::lastTo(const QString &path) const
{
    for (auto it = m_requests.crbegin(); it != m_requests.crend(); ++it) {
        if (it->path == path)
            return *it;
    }
    return std::nullopt;
}

QString KLoopbackServer::devHostsFor(const QStringList &hosts) const
{
    QStringList parts;
    for (const QString &h : hosts)
        parts.append(h + QLatin1Char('=') + origin());
    return parts.join(QLatin1Char(','));
}

void KLoopbackServer::mapHosts(const QStringList &hosts) const
{
    // The live transport takes the map now; a composition root made later reads it from the
    // environment, as the program does.
    const QString spec = devHostsFor(hosts);
    qputenv("BRISEL_DEV_HOSTS", spec.toUtf8());
    if (KHttpTransport::hasInstance())
        KHttpTransport::instance().setDevHosts(spec);
}

void KLoopbackServer::handle(std::shared_ptr<KLocalHttpExchange> exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    m_requests.append(request);
    Q_EMIT requestArrived(request);

    auto it = m_routes.find({request.method.toUpper(), request.path});
    if (it == m_routes.end()) {
        if (m_fallback)
            m_fallback(exchange);
        else
            exchange->respondJson(404, R"({"error":"not_found"})");
        return;
    }
    Route &route = it->second;
    if (route.raw) {
        route.raw(exchange);
        return;
    }
    // A copy, because pop_front() destroys the queued one and a responder may itself script this
    // route again while it runs.
    Responder responder = route.responders.front();
    if (route.responders.size() > 1)
        route.responders.pop_front();
    const KScript script = responder(request);
    // Holds the exchange and the script by value, so both outlive handle() when the answer is
    // delayed. With `this` as the timer's context, destroying the server cancels a pending answer.
    auto answer = [exchange, script] {
        if (script.drop)
            exchange->drop();
        else
            exchange->respond(script.status, script.headers, script.body);
    };
    if (script.delayMs > 0)
        QTimer::singleShot(script.delayMs, this, answer);
    else
        answer();
}

KEndlessBody::KEndlessBody(QByteArray contentType, qint64 total, int status, QObject *parent)
    : QObject(parent), m_contentType(std::move(contentType)), m_total(total), m_status(status)
{
}

KEndlessBody::~KEndlessBody() = default;

void KEndlessBody::serve(std::shared_ptr<KLocalHttpExchange> exchange)
{
    m_exchange = std::move(exchange);
    m_written = 0;
    m_exchange->startStream(m_status, {{"Content-Type", m_contentType}});
    more();
}

void KEndlessBody::stop()
{
    if (m_exchange)
        m_exchange->drop();
    m_exchange.reset();
}

KLoopbackServer::RawHandler KEndlessBody::handler()
{
    // The handler may outlive the body it was made from; the guarded pointer then makes it do
    // nothing with the exchange.
    QPointer<KEndlessBody> self(this);
    return [self](std::shared_ptr<KLocalHttpExchange> exchange) {
        if (self)
            self->serve(std::move(exchange));
    };
}

void KEndlessBody::more()
{
    // stop() may have cleared the exchange while a timer was pending; this late call then ends the
    // chain.
    if (!m_exchange)
        return;
    if (!m_exchange->connected() || m_written >= m_total) {
        if (m_exchange->connected())
            m_exchange->finish();
        m_exchange.reset();
        return;
    }
    // Never more than one chunk waits in the server's socket: the client's reading sets the
    // pace, and stopping it stops the stream.
    if (m_exchange->unsentBytes() < kChunk) {
        // The last chunk is cut to what is left: a total of 1572864 goes out as 1048576 and 524288
        // bytes, and a later call finishes the stream.
        const qint64 size = std::min(kChunk, m_total - m_written);
        m_exchange->write(QByteArray(size, '0'));
        m_written += size;
    }
    QTimer::singleShot(1, this, [this] { more(); });
}
