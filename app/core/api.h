#pragma once

#include "core/single_instance.h"

#include "core/api_error.h"
#include "core/http_transport.h"
#include "core/json.h"
#include "core/multipart_form.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

/// Names and values of a query, in their order.
using KQueryItems = QList<std::pair<QString, QString>>;
/// The query text of `items`, in their order: "name=value" joined by "&", each name and value
/// percent-encoded in full as UTF-8 (only letters, digits and "-._~" stay; a space is "%20",
/// never "+"); an empty value is "name=". Every query the program writes by hand goes through
/// it, so one text makes one set of bytes on the wire. Pure; any thread.
[[nodiscard]] QByteArray kQueryText(const KQueryItems &items);
/// Appends one name and value to a query text in the same encoding, after a "&" unless `out`
/// is empty.
void kAppendQueryItem(QByteArray &out, const QString &name, const QString &value);

/// The one client of the product's server. It adds the session's credentials (only to the
/// origins `KConfig` builds), the language, the workspace and the client's feature headers to
/// every call, follows no redirect, and turns every outcome that is not a usable answer into a
/// `KApiError`; answers showing the session or workspace unusable are also signalled on
/// `KSessionExpiryBus`. All traffic goes through `KHttpTransport::instance()`. Created by the
/// composition root; UI thread; calls may overlap freely.
class KApi final : public QObject, public KSingleInstance<KApi> {
    Q_OBJECT
public:
    using Timeout = std::optional<std::chrono::milliseconds>;

    /// Distribution of this build, sent as "X-Brisel-Dist".
    static constexpr const char kAppDist[] = "dmg";
    static constexpr std::chrono::milliseconds kConnectTimeout{20'000};
    static constexpr std::chrono::milliseconds kReceiveTimeout{45'000};
    static constexpr std::chrono::milliseconds kDownloadTimeout{100'000};

    explicit KApi(QObject *parent = nullptr) : QObject(parent) {}
    ~KApi() override = default;

    // JSON calls: complete with the answer object or throw KApiError. A query value that is
    // null is dropped, a list repeats its key once per element. Answers are read up to
    // `KBodyCap::kJson`, binary ones up to `KBodyCap::kDocument` unless the call names its own
    // bound; a longer answer throws the code "too_large" (status 0) once it passes the bound.
    QCoro::Task<kjson::Object> get(QString url, kjson::Object query = {});
    /// `body` null sends no body; `auth` false never sends credentials.
    QCoro::Task<kjson::Object> post(QString url, kjson::Value body = nullptr,
                                    kjson::Object query = {}, bool auth = true);
    QCoro::Task<kjson::Object> del(QString url, kjson::Value body = nullptr,
                                   kjson::Object query = {});
    /// The form's body is streamed (file parts read from disk as they go out) and its progress
    /// callback follows the upload.
    QCoro::Task<kjson::Object> postMultipart(QString url, KMultipartForm form,
                                             Timeout timeout = std::nullopt);

    // Binary calls (always authenticated): complete with the bytes or throw KApiError.
    /// A PDF, a ZIP-based file or a text beginning with "BEGI".
    QCoro::Task<QByteArray> getBytes(QString url, kjson::Object query = {},
                                     Timeout timeout = std::nullopt,
                                     qint64 maxBodyBytes = KBodyCap::kDocument);
    QCoro::Task<QByteArray> postBytes(QString url, kjson::Value body = nullptr,
                                      Timeout timeout = std::nullopt);
    /// What `getBytes` takes, or a JPEG, PNG, WebP, GIF or BMP picture (by its signature): a
    /// stored document that may be a scan.
    QCoro::Task<QByteArray> getDocumentBytes(QString url, kjson::Object query = {},
                                             Timeout timeout = std::nullopt,
                                             qint64 maxBodyBytes = KBodyCap::kDocument);
    /// "text/csv" beginning with the UTF-8 byte-order mark.
    QCoro::Task<QByteArray> getCsvBytes(QString url, kjson::Object query = {});
    /// Any body, when the answer names a file in its content disposition.
    QCoro::Task<QByteArray> getAttachmentBytes(QString url, kjson::Object query = {},
                                               Timeout timeout = std::nullopt,
                                               qint64 maxBodyBytes = KBodyCap::kDocument);

    /// The code (and message) of the failure of an answer past its bound.
    static constexpr char kTooLarge[] = "too_large";

    /// The query text of a call: caller entries (nulls dropped, lists repeated), then
    /// "ui_lang" and, outside the core workspace, "tenant"; every key and value
    /// percent-encoded in full.
    [[nodiscard]] static QByteArray encodeQuery(const kjson::Object &query, bool withTenant);
    /// Appends `key` with `value` to a query text: a list repeats the key once per element, a
    /// map goes as its JSON, anything else as its text; key and value percent-encoded in full.
    static void appendQueryValue(QByteArray &out, const QByteArray &key, const kjson::Value &value);

private:
    enum class Accept { Binary, Document, Csv, Attachment };
    struct Prepared {
        KHttpRequest request;
        QString sentToken;
    };

    [[nodiscard]] static Prepared prepare(QByteArray method, const QString &url,
                                          const kjson::Object &query, bool auth, bool withTenant);
    /// A body streamed from a device, with its upload progress.
    struct Stream {
        std::shared_ptr<QIODevice> device;
        KMultipartForm::Progress progress;
    };
    QCoro::Task<kjson::Object> callJson(QByteArray method, QString url, kjson::Object query,
                                        std::optional<QByteArray> body, QByteArray contentType,
                                        bool auth, Timeout timeout, Stream stream = {});
    QCoro::Task<QByteArray> callBytes(QByteArray method, QString url, kjson::Object query,
                                      std::optional<QByteArray> body, Accept accept,
                                      Timeout timeout, qint64 maxBodyBytes);
};
