#pragma once

#include "core/json.h"
#include "viewers/viewer_item.h"

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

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
/// (compared in lower case) and port (a missing one counts as the scheme's default) of the
/// workspace base URL.
[[nodiscard]] bool viewerOwnHost(const QString &url);

/// Whether a file of this name is shown through the server's conversion service: CAD exchange
/// formats, machine tool paths ("gcode", "nc") and every type the viewer does not know; never
/// "dwg", "sldprt" or "sldasm", nor a name without extension.
[[nodiscard]] bool viewerUsesHub(const QString &name);

/// The GET that fetches a viewer file: (absolute URL, headers) → its bytes.
using KViewerFetch = std::function<QCoro::Task<QByteArray>(QString url, KMediaHeaders headers)>;
/// The process-wide fetch (default `_defaultFetch`).
[[nodiscard]] const KViewerFetch &viewerFetch();
/// Replaces it (tests); an empty function puts the default back.
void setViewerFetch(KViewerFetch fetch);

/// While it lives, the fetches `_defaultFetch` starts take at most `maxBytes` of body (the
/// size limit of the view about to show them); an answer past it is cut by the transport and
/// fails with `KViewerError` "too_big". Nested caps keep the smallest. Made on the stack around
/// the call that starts a fetch; UI thread. The cap lives only while the loader starts: a
/// loader that fetches again after a `co_await` takes `current()` before its first one and
/// starts the later fetch under that cap once more (`projectFileItem`'s second address).
class KViewerFetchCap final {
public:
    explicit KViewerFetchCap(qint64 maxBytes);
    ~KViewerFetchCap();
    /// The cap of the fetches started now.
    [[nodiscard]] static qint64 current();
    KViewerFetchCap(const KViewerFetchCap &) = delete;
    KViewerFetchCap &operator=(const KViewerFetchCap &) = delete;

private:
    qint64 m_previous;
};

namespace kview {
/// The default fetch: one GET through the shared transport with exactly these headers, no
/// redirects, 180 s to answer, bodies up to 1 GiB (or the `KViewerFetchCap` in force). Status
/// 200 with a body yields the body; a body past the cap fails with `KViewerError` "too_big", any
/// other answer with "HTTP <status>"; no answer fails with the transport's own words.
QCoro::Task<QByteArray> _defaultFetch(QString url, KMediaHeaders headers);
} // namespace kview

/// The bytes of an address: made absolute with `_abs`, sent with `_auth` only to the own host,
/// fetched through `viewerFetch`.
QCoro::Task<QByteArray> viewerFetchUrl(QString url);

/// The viewer item of a drawing record of a material piece (`open_url`, `thumbnail_url`,
/// `kind`, `name`, `size`, `created_label`). Never fails; fetching is the viewer's.
[[nodiscard]] KViewerItem pieceDrawingItem(const kjson::Object &drawing);

/// The named arguments of `projectFileItem`.
struct KProjectFileOptions {
    qint64 size = 0;
    QString createdLabel;
    /// Where the bytes come from when the project-file download fails.
    QString fallbackUrl;
};

/// The viewer item of one stored file of a project or work order: bytes from the project-file
/// endpoint (raw) with the bearer, else from `fallbackUrl` when given; its plan from the same
/// endpoint's description of the file (which may rename the item to the file's real name,
/// and chooses server page images, a server picture or the conversion service).
[[nodiscard]] KViewerItem projectFileItem(qint64 attachmentId, QString name, qint64 projectId,
                                          KProjectFileOptions options = {});

/// The project-file endpoint's address for one file with extra query items ("raw=1",
/// "asset=1&page=2"), with the tenant.
[[nodiscard]] QString projectFileUrl(qint64 projectId, qint64 attachmentId,
                                     const QString &extra = {});
