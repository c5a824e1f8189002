#pragma once

#include "local_http_server.h"

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

/// A scripted answer of the loopback server.
struct KScript {
    int status = 200;
    KHeaderList headers = {{"Content-Type", "application/json; charset=utf-8"}};
    QByteArray body = "{}";
    int delayMs = 0;   ///< answer after this long
    bool drop = false; ///< close the connection instead of answering

    static KScript json(int status, const QByteArray &body);
    static KScript raw(int status, const QByteArray &contentType, const QByteArray &body);
    static KScript dropped();
    KScript &withDelay(int ms);
    KScript &withHeader(const QByteArray &name, const QByteArray &value);
};

/// The loopback HTTP server of the tests: listens on 127.0.0.1 with a free port, answers each
/// route as the test scripts it and records every request for assertions. Unscripted routes
/// answer 404 `{"error":"not_found"}`. UI thread; owned by the test.
class KLoopbackServer final : public QObject {
    Q_OBJECT
public:
    using Responder = std::function<KScript(const KLocalHttpRequest &)>;
    using RawHandler = std::function<void(std::shared_ptr<KLocalHttpExchange>)>;

    explicit KLoopbackServer(QObject *parent = nullptr);
    ~KLoopbackServer() override;

    [[nodiscard]] quint16 port() const { return m_server.port(); }
    /// The server underneath (body limit, spooling of large bodies, read rate).
    [[nodiscard]] KLocalHttpServer &http() { return m_server; }
    [[nodiscard]] QString origin() const { return m_server.origin(); }

    /// Scripts a route (method and path; the query is not part of the match). Several scripts
    /// for one route are used in turn; the last one stays.
    void on(const QByteArray &method, const QString &path, KScript script);
    void on(const QByteArray &method, const QString &path, Responder responder);
    /// Full control over the answer (streams, answers held by the test).
    void onRaw(const QByteArray &method, const QString &path, RawHandler handler);
    /// Serves every request that no route matches.
    void setFallback(RawHandler handler) { m_fallback = std::move(handler); }

    [[nodiscard]] const QList<KLocalHttpRequest> &requests() const { return m_requests; }
    /// Requests to one path, in order.
    [[nodiscard]] QList<KLocalHttpRequest> requestsTo(const QString &path) const;
    [[nodiscard]] std::optional<KLocalHttpRequest> lastTo(const QString &path) const;
    void clearRequests() { m_requests.clear(); }

    /// Stops listening and drops open connections (a server that has gone away). The port stays
    /// held by a socket that is bound but does not listen, so connecting to it is refused for as
    /// long as the server lives and no other test's server can take the freed port meanwhile.
    void stop();

    /// "host=http://127.0.0.1:<port>" for each host, joined by commas.
    [[nodiscard]] QString devHostsFor(const QStringList &hosts) const;
    /// Maps the hosts to this server: in the live transport and in `BRISEL_DEV_HOSTS`, which
    /// the next composition root reads.
    void mapHosts(const QStringList &hosts) const;

Q_SIGNALS:
    void requestArrived(const KLocalHttpRequest &request);

private:
    struct Route {
        std::deque<Responder> responders;
        RawHandler raw;
    };
    void handle(std::shared_ptr<KLocalHttpExchange> exchange);

    KLocalHttpServer m_server;
    std::map<std::pair<QByteArray, QString>, Route> m_routes;
    RawHandler m_fallback;
    QList<KLocalHttpRequest> m_requests;
    int m_heldPort = -1; ///< descriptor of the bound, non-listening socket after stop()
};

/// A hostile answer: a body streamed without a length, one chunk each time the client has taken
/// the last one, until `total` bytes, until the client goes or until `stop()`. `written()` tells
/// how much the client had taken, so a test can show that a reader cut the answer long before
/// its end, without the server holding it. Serves one request at a time; UI thread; owned by the
/// test.
class KEndlessBody final : public QObject {
public:
    KEndlessBody(QByteArray contentType, qint64 total, int status = 200, QObject *parent = nullptr);
    ~KEndlessBody() override;

    /// Streams the body as the answer to `exchange`.
    void serve(std::shared_ptr<KLocalHttpExchange> exchange);
    /// `serve` as a handler (`KLoopbackServer::onRaw`).
    [[nodiscard]] KLoopbackServer::RawHandler handler();
    [[nodiscard]] qint64 written() const { return m_written; }
    /// Ends the answer where it is, closing the connection (what a client that stopped
    /// reading would otherwise leave to the network layer to drain).
    void stop();
    /// Whether the answer is still going out.
    [[nodiscard]] bool streaming() const { return m_exchange != nullptr; }

    static constexpr qint64 kChunk = 1 << 20;

private:
    void more();

    QByteArray m_contentType;
    qint64 m_total;
    int m_status;
    qint64 m_written = 0;
    std::shared_ptr<KLocalHttpExchange> m_exchange;
};
