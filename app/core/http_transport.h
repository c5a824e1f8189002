#pragma once

#include "core/single_instance.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

using KHttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

/// The largest answer bodies the program's clients read whole when a caller names no bound of
/// its own: a JSON answer (the longest list pages real workspaces send are a few MiB) and a
/// document or picture (the viewer's preview limit; invoices, scans and photos are far below
/// it). A caller that needs more passes its own bound and says why beside it; an answer past
/// the bound fails as it arrives (`KHttpResponse::Failure::TooLarge`), before it is held whole.
struct KBodyCap {
    static constexpr qint64 kJson = 32LL << 20;
    static constexpr qint64 kDocument = 150LL << 20;
};

/// One HTTP request as the program's clients describe it: a logical URL and headers in order.
struct KHttpRequest {
    QByteArray method = "GET";
    QUrl url;
    KHttpHeaders headers;
    QByteArray body;
    /// A body streamed from this device in place of `body`: open, random access, of known size
    /// (it is sent as the Content-Length). The request keeps it alive until the answer.
    std::shared_ptr<QIODevice> bodyDevice;
    /// Called on the UI thread as the body goes out: bytes sent and the body's size.
    std::function<void(qint64 sent, qint64 total)> uploadProgress;
    /// Until the request starts going out (connection, TLS, first body bytes).
    std::chrono::milliseconds connectTimeout{20'000};
    /// For the answer once the request is out; while a body goes out, for each pause in its
    /// progress (unless `sendTimeout` is set).
    std::chrono::milliseconds receiveTimeout{45'000};
    /// While the body goes out, for each pause in its progress (failing with `SendTimeout`);
    /// zero: those pauses count against `receiveTimeout`.
    std::chrono::milliseconds sendTimeout{0};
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
    enum class Failure {
        None,
        ConnectTimeout,
        SendTimeout,
        ReceiveTimeout,
        Network,
        Refused,
        TooLarge
    };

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
/// connect and receive time-outs of each request (the connect limit ends as soon as the request
/// starts going out, so a long upload on a slow link is never a connect time-out) and, for tests
/// and the demo, maps logical hosts to loopback origins (`BRISEL_DEV_HOSTS`) so that callers keep
/// seeing the logical https URLs. A request that is not idempotent (POST, PATCH, …) reaches the
/// server at most once: when its connection drops after the request went out and before the
/// answer, it fails with `Network` instead of being sent again by Qt's HTTP layer, and the caller
/// decides whether to try again; idempotent ones may be sent again on a new connection. The live
/// one is owned by the composition root, which gives it the map of `BRISEL_DEV_HOSTS`; UI thread
/// only.
class KHttpTransport final : public QObject, public KSingleInstance<KHttpTransport> {
    Q_OBJECT
public:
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

    QNetworkAccessManager *manager() const { return m_manager; }

    /// Aborts every request still in flight, so that whatever awaits one ends with a failure
    /// instead of waiting for ever (the composition root calls it first when it goes).
    void abortAll();

private:
    QNetworkAccessManager *m_manager = nullptr;
    QString m_devSpec;
    QHash<QString, QUrl> m_devMap; ///< logical host → loopback origin
    QList<QString> m_refused;      ///< logical hosts whose target was not loopback
};
