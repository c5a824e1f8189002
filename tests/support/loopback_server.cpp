#include "loopback_server.h"

#include "core/http_transport.h"

#include <QTimer>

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
    headers.append({name, value});
    return *this;
}

KLoopbackServer::KLoopbackServer(QObject *parent) : QObject(parent)
{
    m_server.setHandler([this](std::shared_ptr<KLocalHttpExchange> ex) { handle(std::move(ex)); });
    if (!m_server.listen(0))
        qFatal("loopback server: cannot listen on 127.0.0.1");
}

void KLoopbackServer::on(const QByteArray &method, const QString &path, KScript script)
{
    on(method, path, Responder([script](const KLocalHttpRequest &) { return script; }));
}

void KLoopbackServer::on(const QByteArray &method, const QString &path, Responder responder)
{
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
    Responder responder = route.responders.front();
    if (route.responders.size() > 1)
        route.responders.pop_front();
    const KScript script = responder(request);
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
