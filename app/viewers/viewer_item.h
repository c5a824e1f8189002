#pragma once

#include "core/http_transport.h"
#include "core/json.h"
#include "core/media_cache.h"

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <stdexcept>

/// The viewer's kinds of file.
enum class KFileKind { image, video, audio, pdf, sheet, doc, text, zip, dxf, model, other };

/// The kind of a file extension (lower case, without the dot); `other` when unknown.
[[nodiscard]] KFileKind kFileKindOfExt(const QString &ext);

/// How one item is shown: its kind and, for pictures, the address of a ready image and the
/// headers for that address. Page count and size are 0 and the texts empty unless the server
/// said otherwise. Value type.
struct KViewerPlan {
    KFileKind kind = KFileKind::other;
    QString imageUrl;
    KMediaHeaders imageHeaders;
    int pageCount = 0;
    qint64 size = 0;
    QString name;
    QString createdLabel;
    QString originalUrl;
};

/// A failure of fetching a file for the viewer: "HTTP <status>" (0 when no answer came).
class KViewerError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One viewable file: where its bytes come from (`loader`), its name (whose extension decides
/// the kind when no plan does), size, date label, attachment id and an optional `prepare` that
/// tells how to show it. Copies share the loaders. Value type; the loaders are coroutines for
/// the UI thread.
struct KViewerItem {
    using Loader = std::function<QCoro::Task<QByteArray>()>;
    using Prepare = std::function<QCoro::Task<KViewerPlan>()>;

    KViewerItem() = default;
    KViewerItem(Loader loader, QString name, qint64 size = 0, QString createdLabel = {},
                std::optional<qint64> attachmentId = std::nullopt, Prepare prepare = {});

    Loader loader;
    QString name;
    qint64 size = 0;
    QString createdLabel;
    std::optional<qint64> attachmentId;
    Prepare prepare;

    /// The kind by the name's extension.
    [[nodiscard]] KFileKind kindByName() const;
};

/// Server addresses of files and pictures, shared by the record panels and the viewer.
namespace kview {
/// The absolute form of a server address: trimmed; empty stays empty; "http://" and
/// "https://" addresses unchanged; anything else joined to the workspace base URL (with a "/"
/// between when missing) and given the workspace key (`KConfig::withTenant`).
[[nodiscard]] QString _abs(const QString &url);
/// {"Authorization": "Bearer <token>"} while the session has a token, else nothing. Callers
/// send it only where `viewerOwnHost` holds.
[[nodiscard]] KMediaHeaders _auth();
/// `_auth()` when `viewerOwnHost(absoluteUrl)`, else nothing.
[[nodiscard]] KMediaHeaders authFor(const QString &absoluteUrl);
/// `url` with one more query parameter, after "?" or "&".
[[nodiscard]] QString withQueryItem(const QString &url, const QString &item);
} // namespace kview

/// True when `url` parses, has a scheme and no user information, and has the scheme, host
/// (compared in lower case) and port of the workspace base URL.
[[nodiscard]] bool viewerOwnHost(const QString &url);

/// The extension of a file name or address: lower case, cut at the first "?", the part after
/// the last "." when it is "catproduct" or 1 to 8 of [a-z0-9_]; else empty.
[[nodiscard]] QString viewerExtOf(const QString &name);

/// The GET that fetches a viewer file: (absolute URL, headers) → the transport's answer.
using KViewerFetch = std::function<QCoro::Task<KHttpResponse>(QString url, KMediaHeaders headers)>;
/// The process-wide fetch (default: the shared transport, 20 s to connect, 180 s to answer).
[[nodiscard]] const KViewerFetch &viewerFetch();
/// Replaces it (tests); an empty function puts the default back.
void setViewerFetch(KViewerFetch fetch);

/// The bytes of an address: made absolute with `_abs`, sent with `_auth` only to the own host,
/// fetched through `viewerFetch`. Throws `KViewerError` ("HTTP <status>") unless the status
/// is 200 with a body.
QCoro::Task<QByteArray> viewerFetchUrl(QString url);

/// The viewer item of a drawing entry of a material piece (`open_url`, `thumbnail_url`,
/// `kind`, `name`, `size`, `created_label`). Never fails; fetching is the viewer's.
[[nodiscard]] KViewerItem pieceDrawingItem(const kjson::Object &drawing);

/// The viewer item of one stored file of a project or work order: bytes from the project-file
/// endpoint (raw) with the bearer, else from `fallbackUrl` when given; its plan from the same
/// endpoint's description of the file.
[[nodiscard]] KViewerItem projectFileItem(qint64 attachmentId, QString name, qint64 projectId,
                                          qint64 size = 0, QString createdLabel = {},
                                          QString fallbackUrl = {});

/// The project-file endpoint's address for one file (`raw` adds "raw=1"), with the tenant.
[[nodiscard]] QString projectFileUrl(qint64 projectId, qint64 attachmentId, bool raw);
