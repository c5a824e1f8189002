#pragma once

#include "core/http_transport.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

/// The credential headers a kit adds to a request for one URL.
using KHeaderProvider = std::function<KHttpHeaders(const QUrl &url)>;

/// The endpoint catalogue: the API base URL of the current workspace and one getter per
/// server endpoint, each a full https URL. No state: every member reads the current workspace
/// (`KWorkspaceStore`) when called, so a URL taken before a workspace change keeps pointing at
/// the old workspace. UI thread.
class KConfig final {
public:
    KConfig() = delete;

    /// The revision of the answer shapes this client understands, sent with every API request
    /// and with the module hub's query.
    static constexpr int kUiRevision = 71;

    /// One row of the catalogue.
    struct Endpoint {
        const char *name;
        const char *path;
        bool coreHostOnly; ///< always on the core host, whatever the workspace

        /// The full https URL of the row for the current workspace.
        [[nodiscard]] QString url() const;
    };

    /// "https://" + the workspace host when the host rule accepts it, else the core host; no
    /// trailing slash.
    [[nodiscard]] static QString baseUrl();
    /// "https://" + the core host.
    [[nodiscard]] static QString coreBaseUrl();
    /// The URL with "tenant=<key>" added outside the core workspace (before any fragment).
    [[nodiscard]] static QString withTenant(const QString &url);
    /// Whether the session's credentials may go to `url`: its scheme, host and port are those
    /// of `baseUrl()` or of `coreBaseUrl()`.
    [[nodiscard]] static bool isCredentialOrigin(const QUrl &url);
    /// The session's "Authorization: Bearer <token>" for `url` when it is a credential origin
    /// and someone is signed in, else nothing. The header provider handed to kits.
    [[nodiscard]] static KHttpHeaders credentialHeaders(const QUrl &url);

    /// Every endpoint: the shared rows below in catalogue order, then the areas' own rows in
    /// the order the areas were registered.
    [[nodiscard]] static QList<Endpoint> endpoints();
    /// The shared rows only (core/endpoints.inc).
    [[nodiscard]] static const QList<Endpoint> &sharedEndpoints();
    /// The URL of an endpoint by getter name, shared or an area's; empty for an unknown name.
    [[nodiscard]] static QString endpoint(QStringView name);
    /// The areas' own rows (each area declares them in its model part and hands them to its
    /// registry), replacing those of an earlier start. Rows are static data: only the pointers
    /// are kept.
    static void setAreaEndpoints(QList<Endpoint> rows);

#define K_ENDPOINT(name, path, coreOnly) [[nodiscard]] static QString name();
#include "core/endpoints.inc"
#undef K_ENDPOINT
};
