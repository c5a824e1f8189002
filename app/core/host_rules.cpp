/*
 * Answers questions about hosts and URLs by comparing their text, with no lookup and no state
 * kept. The origin check fills in missing ports from the scheme, and the maker checks compare with
 * the build settings.
 */
#include "core/host_rules.h"

#include "brisel_build_config.h"

namespace KHostRules {

int defaultPort(const QString &scheme)
{
    return scheme.compare(u"https", Qt::CaseInsensitive) == 0 ||
                   scheme.compare(u"wss", Qt::CaseInsensitive) == 0
               ? 443
               : 80;
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(defaultPort(a.scheme())) == b.port(defaultPort(b.scheme()));
}

bool isWithin(const QString &host, const QString &domain)
{
    // The dot keeps the match on a label border: "a.example.com" is within "example.com",
    // "badexample.com" is not.
    if (domain.isEmpty() || host.isEmpty())
        return false;
    return host.compare(domain, Qt::CaseInsensitive) == 0 ||
           host.endsWith(QLatin1Char('.') + domain, Qt::CaseInsensitive);
}

bool isMakerHost(const QString &host)
{
    return isWithin(host, QString::fromUtf8(brisel::build::kMakerDomain)) ||
           isWithin(host, QString::fromUtf8(brisel::build::kMakerWebDomain));
}

bool isMakerWorkspaceHost(const QString &host)
{
    // Case counts here, unlike in `isWithin`, so the host must come in normalised.
    return host == QString::fromUtf8(brisel::build::kCoreHost) ||
           host.endsWith(QLatin1Char('.') + QString::fromUtf8(brisel::build::kMakerDomain));
}

bool isLoopbackHost(const QString &host)
{
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") ||
           host == QLatin1String("localhost");
}

} // namespace KHostRules
