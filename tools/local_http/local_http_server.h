#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <utility>

class QTcpSocket;

using KHeaderList = QList<std::pair<QByteArray, QByteArray>>;

/// One request as it arrived: raw method, target and headers in their original order.
struct KLocalHttpRequest {
    QByteArray method;
    QByteArray target;   ///< path and query exactly as sent
    QString path;        ///< percent-decoded path
    QByteArray rawQuery; ///< the query as sent, without "?"
    KHeaderList headers;
    QByteArray body;     ///< empty when the body was spooled to `bodyFile`
    QString bodyFile;    ///< the spooled body (see `KLocalHttpServer::setSpoolDirectory`)
    qint64 bodySize = 0; ///< bytes of the body, in memory or spooled
    QHostAddress peer;

    /// First header of that name (case-insensitive), or an empty array.
    [[nodiscard]] QByteArray header(QByteArrayView name) const;
    [[nodiscard]] bool hasHeader(QByteArrayView name) const;
    /// Decoded query items in order ("+" is kept as a plus sign, as the client sends it).
    [[nodiscard]] QList<std::pair<QString, QString>> queryItems() const;
    /// First value of a query key, or a null string.
    [[nodiscard]] QString queryValue(const QString &key) const;
    /// The Host header without its port.
    [[nodiscard]] QString host() const;
};

/// The answer side of one request. Handlers may answer at once or keep the shared pointer
/// and answer later; answering a request whose connection is gone does nothing.
class KLocalHttpExchange final {
public:
    KLocalHttpExchange(QTcpSocket *socket, KLocalHttpRequest request);
    ~KLocalHttpExchange();
    KLocalHttpExchange(const KLocalHttpExchange &) = delete;
    KLocalHttpExchange &operator=(const KLocalHttpExchange &) = delete;

    /// Requests of every server in the process that reached their handler and have no answer
    /// yet (held back by a test, or waiting on a handler that answers later).
    [[nodiscard]] static int unanswered();

    [[nodiscard]] const KLocalHttpRequest &request() const { return m_request; }
    [[nodiscard]] bool answered() const { return m_answered; }
    [[nodiscard]] bool connected() const;
    /// Bytes written to the answer that the connection has not sent yet (a streaming test
    /// writes on once the client has read).
    [[nodiscard]] qint64 unsentBytes() const;

    void respond(int status, const KHeaderList &headers, const QByteArray &body);
    void respondJson(int status, const QByteArray &json);
    /// A change made to the body of a JSON answer before it goes out, whichever part of the
    /// server writes it (a server that puts its answers, refusals too, in the asked language);
    /// it is given the answer's status.
    void setJsonFilter(std::function<QByteArray(int, const QByteArray &)> filter)
    {
        m_jsonFilter = std::move(filter);
    }
    /// Starts a streamed answer without Content-Length; the connection closes at finish().
    void startStream(int status, const KHeaderList &headers);
    void write(const QByteArray &chunk);
    void finish();
    /// Closes the connection without any answer.
    void drop();

private:
    /// Marks the exchange answered; false when it already was.
    bool close();

    QPointer<QTcpSocket> m_socket;
    KLocalHttpRequest m_request;
    bool m_answered = false;
    bool m_streaming = false;
    std::function<QByteArray(int, const QByteArray &)> m_jsonFilter;
};

/// A minimal HTTP/1.1 server bound to a loopback address. Owner: its creator; UI thread.
class KLocalHttpServer final : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(std::shared_ptr<KLocalHttpExchange>)>;

    explicit KLocalHttpServer(QObject *parent = nullptr);
    ~KLocalHttpServer() override;

    /// Listens on 127.0.0.1 (port 0 picks a free one). Returns false when the port is taken.
    bool listen(quint16 port = 0, const QHostAddress &address = QHostAddress::LocalHost);
    void close();
    [[nodiscard]] quint16 port() const;
    [[nodiscard]] QString origin() const; ///< "http://127.0.0.1:<port>"
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    /// Largest request body accepted; larger ones get 413.
    void setMaxBodyBytes(qint64 bytes) { m_maxBody = bytes; }
    /// Request bodies larger than `threshold` bytes are written to a new file in `directory` as
    /// they arrive (`KLocalHttpRequest::bodyFile`) instead of being kept in memory, so large
    /// uploads can be received without holding them. Empty: everything in memory.
    void setSpoolDirectory(const QString &directory, qint64 threshold = 1024 * 1024);
    /// Reads at most this many bytes per second from each connection (a slow link or a busy
    /// server); 0 reads as fast as data arrives.
    void setReadRate(qint64 bytesPerSecond) { m_readRate = bytesPerSecond; }

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void consume(QTcpSocket *socket, QByteArray data);
    void dispatch(QTcpSocket *socket, KLocalHttpRequest request);

    QTcpServer m_server;
    Handler m_handler;
    qint64 m_maxBody = 64 * 1024 * 1024;
    QString m_spoolDir;
    qint64 m_spoolThreshold = 0;
    qint64 m_readRate = 0;
};

/// Reason phrase for a status code ("OK", "Not Found", …).
QByteArray kHttpReason(int status);
