#pragma once

#include "core/http_transport.h"
#include "core/json.h"
#include "core/media_cache.h"
#include "core/multipart_form.h"
#include "core/single_instance.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>
#include <utility>

/// Ordered name/value pairs of a query or a form; a name may repeat ("ticket_ids[]").
using DadiPairs = QList<std::pair<QString, QString>>;

/// What a form post answered: the reply's JSON object (or `ok` false with "http_<status>")
/// and its status (0 when it had none).
struct DadiFormReply {
    kjson::Object body;
    int status = 0;
};

/// The outcome of a help call.
struct DadiCallResult {
    bool ok = false;
    std::optional<QString> error;
};

/// The floor's stock edit page: its meta (GET) and its save (POST form).
inline constexpr char kDadiStockEditPath[] = "/api/mobile/v1/stock_edit.php";

/// The floor module's client of the workspace server. It rides on the application's session
/// and workspace but keeps rules of its own: no redirect is followed, every reply below 500 is
/// handed to the caller, it holds a cookie jar of its own (emptied whenever the session token
/// changes), and every request carries the floor headers ("X-Dadi-Lang", "X-Dadi-App-Build",
/// "Accept"). The bearer token and the cookies go only to the scheme, host and port of the
/// workspace (`KConfig::baseUrl()`, read at every call), and cookies are taken only from there.
/// A 401 to a request that carried the current token tells `KSessionExpiryBus`.
///
/// Failures are `KApiError`s: transport failures (no connection, time-outs, a status of 500 or
/// more) with the code "network" or "server", the reply checks of `getJson` with their own
/// messages. JSON answers are read up to `KBodyCap::kJson`. Owned by the composition root; UI
/// thread; calls may overlap and share the jar.
class DadiApi final : public QObject, public KSingleInstance<DadiApi> {
    Q_OBJECT
public:
    using Timeout = std::optional<std::chrono::milliseconds>;

    static constexpr std::chrono::milliseconds kConnectTimeout{20'000};
    static constexpr std::chrono::milliseconds kReceiveTimeout{45'000};
    static constexpr std::chrono::milliseconds kBytesTimeout{15'000};
    /// The pause before `getJson` asks once more after a lost connection or a time-out.
    static constexpr std::chrono::milliseconds kRetryDelay{500};
    static constexpr char kAppBuild[] = "3";
    static constexpr char kCallPath[] = "/api/mobile/v1/call.php";

    explicit DadiApi(QObject *parent = nullptr);
    ~DadiApi() override;

    /// The floor language: the session's when it is one of "jp", "pt", "en", "tl", "zh", "vi",
    /// "es", else "pt".
    [[nodiscard]] static QString lang();

    /// GETs a workspace path ("/api/mobile/v1/station.php", which may carry a query of its
    /// own) with `query` appended, and completes with the reply's JSON object whatever its
    /// status below 500. Retries once after `kRetryDelay` when the connection was lost or
    /// timed out. Throws on a redirect ("A API respondeu 302 (redirect) em <path>."), on a
    /// reply that is no JSON object ("Resposta não-JSON em <path> (HTTP <status>).") and on
    /// transport failures.
    QCoro::Task<kjson::Object> getJson(QString path, DadiPairs query = {});
    /// POSTs the fields URL-encoded, or the multipart form. Never judges the reply: a body that
    /// is no JSON object gives `ok` false and "http_<status>". Throws on transport failures.
    QCoro::Task<DadiFormReply> postForm(QString path, DadiPairs fields,
                                        Timeout receiveTimeout = {});
    QCoro::Task<DadiFormReply> postForm(QString path, KMultipartForm form,
                                        Timeout receiveTimeout = {});
    /// The bytes of an address or server path when it answered 200 with a body; nothing
    /// otherwise (never throws). Answers are read up to `maxBodyBytes`.
    QCoro::Task<std::optional<QByteArray>>
    getBytes(QString urlOrPath, std::chrono::milliseconds receiveTimeout = kBytesTimeout,
             qint64 maxBodyBytes = KBodyCap::kDocument);
    /// `getBytes` that says why it failed: a transport failure as for `getJson` (an answer
    /// past `maxBodyBytes` with the code "too_large"), any status but 200 or an empty body as
    /// "HTTP <status>" with the code "server".
    QCoro::Task<QByteArray> getDocument(QString urlOrPath,
                                        std::chrono::milliseconds receiveTimeout = kBytesTimeout,
                                        qint64 maxBodyBytes = KBodyCap::kDocument);

    /// The absolute address of a server path: "http…" as it is, "/system/<rest>" as
    /// "<base>/<rest>", any other path as "<base>/" and the path without its leading slashes.
    [[nodiscard]] static QString absolute(const QString &path);
    /// The headers an image view loads `urlOrPath` with: the bearer token and the cookies for
    /// the workspace's own origin, nothing for any other.
    [[nodiscard]] KMediaHeaders imageHeaders(const QString &urlOrPath);

    /// The help call's options; throws "API request failed: call.php" unless `ok` is true.
    QCoro::Task<kjson::Object> callOptions();
    /// The help call's catalog: "action" = "catalog" and the given pairs (an "action" among
    /// them takes the place of "catalog").
    QCoro::Task<kjson::Object> callAction(DadiPairs query = {});
    /// Files a help call: ok only for a 200 whose JSON says `ok` true; the error is the body's
    /// `error`, else its `message`, else none, and "erro" for a body that is no JSON object.
    QCoro::Task<DadiCallResult> createCall(DadiPairs fields);

    /// The cookies held, in the order their names were first stored.
    [[nodiscard]] const DadiPairs &cookies() const { return m_jar; }
    /// Pairs in the form encoding: UTF-8, every byte but letters, digits and "-._~"
    /// percent-encoded (names too), blanks as "+", joined by "&".
    [[nodiscard]] static QByteArray encodePairs(const DadiPairs &pairs);

private:
    struct Sent;

    /// The full address of a path; empties the jar first when the session token changed.
    QUrl urlOf(const QString &path);
    /// A request to `url` with the floor headers, and the credentials when it goes to the
    /// workspace's own origin.
    Sent prepare(QByteArray method, const QUrl &url);
    QCoro::Task<KHttpResponse> send(Sent sent);
    /// Takes the reply's cookies and reports a 401; a reply of 500 or more is a failure.
    void received(const Sent &sent, const KHttpResponse &response);
    /// POSTs a body; a transport failure (or a status of 500 or more) throws.
    QCoro::Task<KHttpResponse> postBody(QString path, QByteArray body, QByteArray contentType,
                                        std::shared_ptr<QIODevice> device, Timeout receiveTimeout);
    [[nodiscard]] static DadiFormReply formReply(const KHttpResponse &response);
    QCoro::Task<void> pause(std::chrono::milliseconds delay);
    [[nodiscard]] QByteArray cookieHeader() const;

    DadiPairs m_jar;
    std::optional<QString> m_jarToken;
};
