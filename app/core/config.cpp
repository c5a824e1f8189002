/*
 * Builds full URLs by joining a host, chosen at each call from the current workspace, with a path
 * from the endpoint tables. The rows of core/endpoints.inc are expanded here twice under different
 * K_ENDPOINT definitions, into the shared table and into one getter per row, so a row added there
 * reaches both. Bearer tokens are given only for https URLs that share an origin with one of the
 * two base URLs.
 */
#include "core/config.h"

#include "core/api.h"
#include "core/host_rules.h"
#include "core/http_transport.h"
#include "core/session.h"
#include "core/workspace.h"

#include "brisel_build_config.h"

namespace {

QString urlOf(const KConfig::Endpoint &endpoint)
{
    return (endpoint.coreHostOnly ? KConfig::coreBaseUrl() : KConfig::baseUrl()) +
           QLatin1String(endpoint.path);
}

// A function-local static, so the table exists by the first call, even one made while other
// statics are being initialised.
QList<KConfig::Endpoint> &areaEndpoints()
{
    static QList<KConfig::Endpoint> table;
    return table;
}

} // namespace

QString KConfig::Endpoint::url() const
{
    return urlOf(*this);
}

QString KConfig::coreBaseUrl()
{
    return QStringLiteral("https://") + QString::fromUtf8(brisel::build::kCoreHost);
}

QString KConfig::baseUrl()
{
    // A workspace host that the rule refuses falls back to the core host, so it becomes neither
    // the base URL nor, through isCredentialOrigin, a place that receives the token.
    const KWorkspace &workspace = KWorkspaceStore::instance().current();
    if (workspace.isCore() || !KWorkspace::isAllowedHost(workspace.host(), workspace.custom()))
        return coreBaseUrl();
    return QStringLiteral("https://") + workspace.host();
}

QString KConfig::withTenant(const QString &url)
{
    const KWorkspace &workspace = KWorkspaceStore::instance().current();
    if (workspace.isCore())
        return url;
    // The parameter belongs to the query, so it goes in front of a fragment.
    const qsizetype hash = url.indexOf(QLatin1Char('#'));
    // With key k1, "/p?a=1#top" splits into "/p?a=1" and "#top" and becomes
    // "/p?a=1&tenant=k1#top". Behind the "#" the parameter would not be sent to the server.
    const QString head = hash < 0 ? url : url.left(hash);
    const QString fragment = hash < 0 ? QString() : url.mid(hash);
    return head + (head.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) +
           QString::fromLatin1(kQueryText({{QStringLiteral("tenant"), workspace.key()}})) +
           fragment;
}

bool KConfig::isCredentialOrigin(const QUrl &url)
{
    // Plain http is refused before any origin is compared, so the token does not travel
    // unencrypted even to a known host.
    if (!url.isValid() || url.scheme() != QLatin1String("https"))
        return false;
    return KHostRules::sameOrigin(url, QUrl(baseUrl())) ||
           KHostRules::sameOrigin(url, QUrl(coreBaseUrl()));
}

KHttpHeaders KConfig::credentialHeaders(const QUrl &url)
{
    if (!KSession::hasInstance() || !isCredentialOrigin(url))
        return {};
    // Read only once a session exists and the origin is accepted. An empty token gives no header
    // at all rather than a bare "Bearer ".
    const QString token = KSession::instance().bearer();
    if (token.isEmpty())
        return {};
    return {{"Authorization", "Bearer " + token.toUtf8()}};
}

const QList<KConfig::Endpoint> &KConfig::sharedEndpoints()
{
    static const QList<Endpoint> table = {
#define K_ENDPOINT(name, path, coreOnly) Endpoint{#name, path, coreOnly},
#include "core/endpoints.inc"
#undef K_ENDPOINT
    };
    return table;
}

QList<KConfig::Endpoint> KConfig::endpoints()
{
    return sharedEndpoints() + areaEndpoints();
}

QString KConfig::endpoint(QStringView name)
{
    const QList<Endpoint> &areas = areaEndpoints();
    // Shared rows are searched first, so an area's row with the same name as a shared one is not
    // reached here.
    for (const QList<Endpoint> *table : {&sharedEndpoints(), &areas}) {
        for (const Endpoint &endpoint : *table) {
            if (name == QLatin1String(endpoint.name))
                return urlOf(endpoint);
        }
    }
    return {};
}

void KConfig::setAreaEndpoints(QList<Endpoint> rows)
{
    areaEndpoints() = std::move(rows);
}

#define K_ENDPOINT(name, path, coreOnly)                                                           \
    QString KConfig::name()                                                                        \
    {                                                                                              \
        return urlOf(Endpoint{#name, path, coreOnly});                                             \
    }
#include "core/endpoints.inc"
#undef K_ENDPOINT
