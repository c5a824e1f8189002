/*
 * Turns text and coordinates into URLs and hands them to the desktop. Web text first passes the
 * host check in `parseTrusted`, and `kOpenWeb` opens only what that returns. The phone, mail and
 * map builders write their scheme themselves and return nothing for unusable input, which `launch`
 * turns into false. The custom host comes from the current workspace at the time of the call, so
 * the same link can be accepted in one workspace and refused in another.
 */
#include "ui/kit/links.h"

#include "brisel_build_config.h"
#include "core/workspace.h"

#include <QDesktopServices>
#include <QLoggingCategory>

#include <cmath>

Q_LOGGING_CATEGORY(lcLinks, "brisel.links")

namespace {

// The dot is part of the suffix, so "a.example.com" belongs to "example.com" while
// "badexample.com" does not. Both arguments must already be in lower case, since the comparison is
// case-sensitive.
bool isHostOrSubdomain(const QString &host, const QString &domain)
{
    // Without this an empty domain would leave "." as the suffix, which matches a host written
    // with a trailing dot.
    if (domain.isEmpty())
        return false;
    return host == domain || host.endsWith(QLatin1Char('.') + domain);
}

std::optional<QUrl> parseTrusted(const QString &text, const QString &customWorkspaceHost)
{
    const QUrl url(text.trimmed(), QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return std::nullopt;
    const QString host = url.host().toLower();
    if (host.isEmpty())
        return std::nullopt;
    // The custom host has to match whole; its subdomains do not pass here.
    if (!customWorkspaceHost.isEmpty() && host == customWorkspaceHost.toLower())
        return url;
    const QString maker = QString::fromUtf8(brisel::build::kMakerDomain).toLower();
    const QString makerWeb = QString::fromUtf8(brisel::build::kMakerWebDomain).toLower();
    if (isHostOrSubdomain(host, maker) || isHostOrSubdomain(host, makerWeb))
        return url;
    // The maker's public site (policy pages) may live outside both domains.
    const QUrl site(QString::fromUtf8(brisel::build::kMakerSiteOrigin));
    if (site.isValid() && !site.host().isEmpty() && scheme == site.scheme().toLower() &&
        host == site.host().toLower() && url.port(-1) == site.port(-1))
        return url;
    return std::nullopt;
}

// Declared early because the callers come before its definition at the end of the file; both
// belong to the same unnamed namespace.
QString currentCustomWorkspaceHost();

bool launch(const std::optional<QUrl> &url)
{
    if (!url)
        return false;
    if (QDesktopServices::openUrl(*url))
        return true;
    // Only the scheme is logged, which keeps the phone number or address out of the log.
    qCInfo(lcLinks) << "[links] nenhum programa abriu o link" << url->scheme();
    return false;
}

} // namespace

bool kIsTrustedWebUrl(const QString &url, const QString &customWorkspaceHost)
{
    return parseTrusted(url, customWorkspaceHost).has_value();
}

bool kIsTrustedWebUrl(const QString &url)
{
    return kIsTrustedWebUrl(url, currentCustomWorkspaceHost());
}

bool kOpenWeb(const QString &url)
{
    const auto trusted = parseTrusted(url, currentCustomWorkspaceHost());
    if (!trusted) {
        qCInfo(lcLinks) << "[links] link recusado (host não confiável)";
        return false;
    }
    // Opens the parsed URL that passed the check, not the text it came from.
    return QDesktopServices::openUrl(*trusted);
}

std::optional<QUrl> kTelUrl(const QString &phone)
{
    QString number;
    for (const QChar c : phone) {
        // Compares against "0" to "9" directly, so digits of other scripts are dropped too: "+55
        // (11) 90" becomes "+551190".
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+'))
            number += c;
    }
    if (number.isEmpty())
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    url.setPath(number);
    return url;
}

std::optional<QUrl> kMailUrl(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (!trimmed.contains(QLatin1Char('@')))
        return std::nullopt;
    // setPath keeps "?" and "#" inside the path, so a server text cannot add headers or a
    // body to the message.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // `DecodedMode` takes a "%" in the address as a plain character instead of the start of an
    // escape.
    url.setPath(trimmed, QUrl::DecodedMode);
    return url;
}

std::optional<QUrl> kMapUrl(const QString &address)
{
    // Encodes "&", "=" and "#" too, so the whole address stays one query value: "A & B" becomes
    // "A%20%26%20B".
    const QByteArray encoded = QUrl::toPercentEncoding(address.trimmed());
    if (encoded.isEmpty())
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QString::fromUtf8(brisel::build::kMapHost));
    url.setPath(QStringLiteral("/maps/search/"));
    url.setQuery(QStringLiteral("api=1&query=") + QString::fromLatin1(encoded), QUrl::StrictMode);
    return url;
}

std::optional<QUrl> kMapDirectionsUrl(double lat, double lng)
{
    if (!std::isfinite(lat) || !std::isfinite(lng))
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QString::fromUtf8(brisel::build::kMapHost));
    url.setPath(QStringLiteral("/maps/dir/"));
    // `QString::number` ignores the locale, so the decimal mark is a point and the comma only
    // separates the two values: 1.5 and -46.25 give "1.500000,-46.250000".
    url.setQuery(QStringLiteral("api=1&destination=") + QString::number(lat, 'f', 6) +
                     QLatin1Char(',') + QString::number(lng, 'f', 6),
                 QUrl::StrictMode);
    return url;
}

bool kCall(const QString &phone)
{
    return launch(kTelUrl(phone));
}

void kMail(const QString &address)
{
    launch(kMailUrl(address));
}

void kMap(const QString &address)
{
    launch(kMapUrl(address));
}

namespace {

// An empty result means there is no custom host, and `parseTrusted` then skips that comparison.
// The instance check comes first so that links can be tested before a workspace store exists.
QString currentCustomWorkspaceHost()
{
    if (!KWorkspaceStore::hasInstance())
        return {};
    const KWorkspace &workspace = KWorkspaceStore::instance().current();
    return workspace.custom() ? workspace.host() : QString();
}

} // namespace
