#pragma once

#include "core/http_transport.h"
#include "core/json.h"
#include "core/multipart_form.h"
#include "kits/mail/cache.h"
#include "kits/mail/event_stream.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace velmail {

class AppState;

/// The mail kit's one client of its mail service ("https://<mail host>/api/mobile/v1/…"), on
/// the program's transport with its own bearer: no `ui_lang`, no `tenant`, no redirects. The
/// kit's token goes only to the mail service's https origin; the program's token never does.
/// Every outcome that is not a usable JSON object is a `velmail::ApiError`; a 401 of an
/// authenticated request of the embedded kit is answered by one fresh sign-in through the host
/// and one repetition. Owned by its `AppState`; UI thread.
class Api final {
public:
    static constexpr std::chrono::milliseconds kConnectTimeout{15'000};
    static constexpr std::chrono::milliseconds kSendTimeout{120'000};
    static constexpr std::chrono::milliseconds kReceiveTimeout{120'000};
    /// How much of a download's body the network layer reads ahead of its writing to disk.
    static constexpr qint64 kDownloadBuffer = 2 * 1024 * 1024;
    /// How much of a failed download's answer is kept for its message.
    static constexpr qsizetype kErrorBodyLimit = 64 * 1024;

    explicit Api(AppState &state) : m_state(state) {}

    /// "https://" and the mail host (a build setting), no trailing slash.
    [[nodiscard]] static QString baseUrl();
    /// The base URL, "/api/mobile/v1/" and `path` (no leading slash).
    [[nodiscard]] static QString url(const QString &path);
    /// "Accept", "User-Agent" and, with `auth` and a token, "Authorization", in this order.
    [[nodiscard]] KHttpHeaders headers(bool auth = true) const;
    /// The query without null and empty-text entries; none stays none.
    [[nodiscard]] static std::optional<kjson::Object> clean(std::optional<kjson::Object> query);

    QCoro::Task<kjson::Object> get(QString path, bool auth = true,
                                   std::optional<kjson::Object> query = std::nullopt,
                                   std::optional<std::chrono::milliseconds> timeout = {});
    /// `json` is sent as the body ("{}" when none).
    QCoro::Task<kjson::Object> post(QString path, bool auth = true,
                                    std::optional<kjson::Object> json = std::nullopt,
                                    std::optional<std::chrono::milliseconds> timeout = {});
    /// Always authenticated; a status below 400 gives the body.
    QCoro::Task<QByteArray> bytes(QString path, std::optional<kjson::Object> query = std::nullopt);
    /// A GET whose good answers are kept on disk (`JsonCache`), read back only when the service
    /// cannot be reached (status 0) and the session is still the one that asked. A change of
    /// account, host owner or token while it runs fails "session_changed" (409), nothing kept.
    QCoro::Task<CachedResult> getCached(QString path,
                                        std::optional<kjson::Object> query = std::nullopt);
    /// A multipart POST whose file parts stream from disk as they go out.
    QCoro::Task<kjson::Object> postForm(QString path, KMultipartForm form,
                                        std::optional<std::chrono::milliseconds> timeout = {});
    /// Writes the body of an authenticated GET into `filePath` as it arrives, reading ahead at
    /// most `kDownloadBuffer` (under a temporary name beside it, renamed over it once whole,
    /// 0600; not flushed to disk, as its targets are working copies); any status but 200, or a
    /// failure, leaves no file and any older one as it was.
    QCoro::Task<void> download(QString path, std::optional<kjson::Object> query, QString filePath,
                               std::function<void(qint64 received, qint64 total)> onProgress = {});
    /// Opens the service's event stream ("stream", `Accept: text/event-stream`, 15 s to
    /// connect, no receive limit). A 401 tells the session and fails "unauthorized"; a failure
    /// before the head fails; any other status is read as the stream.
    QCoro::Task<std::unique_ptr<EventStream>> stream(EventStream::OnError onError,
                                                     EventStream::OnEvent onEvent);

private:
    using Build = std::function<KHttpRequest()>;
    QCoro::Task<kjson::Object> send(Build build, bool retried = false);
    [[nodiscard]] KHttpRequest request(const QByteArray &method, const QString &path, bool auth,
                                       const std::optional<kjson::Object> &query,
                                       std::optional<std::chrono::milliseconds> timeout) const;

    AppState &m_state;
};

} // namespace velmail
