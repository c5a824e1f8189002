#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>
#include <utility>

class QNetworkAccessManager;
class QNetworkReply;

using KHttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

/// One HTTP request as the program's clients describe it: a logical URL and headers in order.
struct KHttpRequest {
    QByteArray method = "GET";
    QUrl url;
    KHttpHeaders headers;
    QByteArray body;
    std::chrono::milliseconds connectTimeout{20'000};
    /// The whole answer, counted from the request having gone out.
    std::chrono::milliseconds receiveTimeout{45'000};
    /// From the request having gone out to the answer's head; zero: only the receive limit.
    std::chrono::milliseconds headTimeout{0};
    /// Longest silence while the body arrives; zero: only the receive limit.
    std::chrono::milliseconds idleTimeout{0};
    /// Largest answer body accepted; a larger one fails with `TooLarge`. Negative: no limit.
    qint64 maxBodyBytes = -1;
};

/// The outcome of one request. An HTTP status of any value is an answer (failure `None`);
/// a failure means no complete answer arrived.
struct KHttpResponse {
    enum class Failure { None, ConnectTimeout, ReceiveTimeout, Network, Refused, TooLarge };

    Failure failure = Failure::None;
    int status = 0;
    KHttpHeaders headers;
    QByteArray body;
    QUrl url;          ///< the logical URL that was asked for
    QString errorText; ///< the transport's own words for a failure

    [[nodiscard]] bool ok() const { return failure == Failure::None; }
    /// First header of that name (case-insensitive), or an empty array.
    [[nodiscard]] QByteArray header(QByteArrayView name) const;
};

/// The one HTTP transport that every client of the program shares (API client, pictures,
/// sign-in providers, problem reports, streams). It never follows redirects, applies the
/// connect and receive time-outs of each request and, for tests and the demo, maps logical
/// hosts to loopback origins (`BRISEL_DEV_HOSTS`) so that callers keep seeing the logical
/// https URLs. Process-wide; UI thread only.
class KHttpTransport final : public QObject {
    Q_OBJECT
public:
    /// The process-wide transport, created on first use.
    static KHttpTransport &shared();

    explicit KHttpTransport(QObject *parent = nullptr);
    ~KHttpTransport() override;

    /// Sends a request and completes with its answer; never throws.
    QCoro::Task<KHttpResponse> send(KHttpRequest request);

    /// Starts a request whose body the caller reads as it arrives (event streams). The reply
    /// belongs to the caller. Returns nullptr when the host is refused by the dev-host map.
    QNetworkReply *start(const KHttpRequest &request);

    /// Replaces the dev-host map, in the `BRISEL_DEV_HOSTS` form
    /// "host=http://127.0.0.1:8080,other=http://[::1]:9000". Targets that are not loopback are
    /// refused: requests to their hosts fail with `Refused`.
    void setDevHosts(const QString &spec);
    [[nodiscard]] QString devHosts() const { return m_devSpec; }

    /// Where a logical URL is sent: the loopback origin for a mapped host, else the URL itself.
    /// Empty when the host is refused.
    [[nodiscard]] std::optional<QUrl> transportUrl(const QUrl &logical) const;

    /// True when `origin` (scheme, host, port) of both URLs is the same.
    [[nodiscard]] static bool sameOrigin(const QUrl &a, const QUrl &b);

    QNetworkAccessManager *manager() const { return m_manager; }

private:
    QNetworkAccessManager *m_manager = nullptr;
    QString m_devSpec;
    QHash<QString, QUrl> m_devMap; ///< logical host → loopback origin
    QList<QString> m_refused;      ///< logical hosts whose target was not loopback
};
