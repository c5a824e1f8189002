/*
 * Turns image addresses from payloads into what `KCachedImage` needs: a URL, headers and a width.
 * `image` picks the pixel ratio and calls `provider`, which gets the width from `pixelWidth` and
 * the source from `of`. There the path splits: a workspace upload goes to the media endpoint with
 * the bearer while a session has one, and other addresses go through `absolute` without headers.
 * Initials, the transparent picture and the address check stand apart from this path.
 */
#include "core/media.h"

#include "brisel_build_config.h"
#include "core/api.h"
#include "core/config.h"
#include "core/host_rules.h"
#include "core/session.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

bool startsWithAny(QStringView text, std::initializer_list<QLatin1String> prefixes)
{
    for (QLatin1String p : prefixes) {
        if (text.startsWith(p))
            return true;
    }
    return false;
}

QString baseHost()
{
    return QUrl(KConfig::baseUrl()).host().toLower();
}

// A base letter and its combining accent count as one grapheme, so an accented initial is not cut
// in half.
QString firstGrapheme(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return text.left(end > 0 ? end : 1);
}

bool isAsciiLetter(const QString &s)
{
    if (s.size() != 1)
        return false;
    const char16_t c = s.at(0).unicode();
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

QString KMedia::absolute(QStringView address)
{
    QString a = address.trimmed().toString();
    if (a.isEmpty())
        return {};
    if (startsWithAny(
            a, {QLatin1String("data:"), QLatin1String("http://"), QLatin1String("https://")}))
        return a;
    // Must come before the test for a single slash, which would take the host for a path.
    if (a.startsWith(QLatin1String("//")))
        return QStringLiteral("https:") + a;
    // Drops the 7 characters of "/system" and keeps the slash after it, so
    // "/system/uploads/a/b.png" becomes "/uploads/a/b.png".
    if (a.startsWith(QLatin1String("/system/")))
        a = a.mid(7);
    else if (!a.startsWith(QLatin1Char('/')))
        a.prepend(QLatin1Char('/'));
    return KConfig::withTenant(KConfig::baseUrl() + a);
}

// An address with an http or https scheme counts only on the workspace's host; others are read as
// a path there, with a leading slash added if it is lacking.
std::optional<QString> KMedia::uploadPath(QStringView address)
{
    static const QRegularExpression upload(
        QStringLiteral("^/(?:system/)?uploads/[A-Za-z0-9_\\-]+/"));
    static const QRegularExpression extension(QStringLiteral("\\.(jpe?g|png|gif|webp|bmp)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QString a = address.trimmed().toString();
    if (a.isEmpty())
        return std::nullopt;
    QUrl url;
    if (a.startsWith(QLatin1String("http://")) || a.startsWith(QLatin1String("https://"))) {
        url = QUrl(a, QUrl::StrictMode);
        if (!url.isValid() || url.host().toLower() != baseHost())
            return std::nullopt;
    } else {
        url = QUrl(a.startsWith(QLatin1Char('/')) ? a : QLatin1Char('/') + a, QUrl::StrictMode);
        if (!url.isValid())
            return std::nullopt;
    }
    // The path leaves out query and fragment, so "/uploads/a/b.png?v=2" gives "/uploads/a/b.png"
    // and the extension test sees the real end.
    QString path = url.path(QUrl::FullyDecoded);
    if (path.startsWith(QLatin1String("/system/")))
        path = path.mid(7);
    if (!upload.match(path).hasMatch() || !extension.match(path).hasMatch())
        return std::nullopt;
    return path;
}

KMedia::Source KMedia::of(QStringView address, int width)
{
    if (address.trimmed().isEmpty())
        return {};
    const QString token = KSession::hasInstance() ? KSession::instance().bearer() : QString();
    // Without a bearer an upload takes the plain route below, at its own address and with no width
    // asked for.
    if (const auto path = uploadPath(address); path && !token.isEmpty()) {
        KQueryItems query{{QStringLiteral("u"), *path}};
        if (width >= 1)
            query.append({QStringLiteral("w"), QString::number(width)});
        const QString url = KConfig::media() + u'?' + QString::fromLatin1(kQueryText(query));
        return {KConfig::withTenant(url),
                {{QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token}}};
    }
    return {absolute(address), {}};
}

int KMedia::pixelWidth(double logical, double ratio)
{
    // Written as a negation so that NaN, which fails the comparison, also gives 0.
    if (!(logical > 0) || !std::isfinite(logical))
        return 0;
    const double px = std::ceil(logical * (ratio > 0 && std::isfinite(ratio) ? ratio : 1.0));
    // 96 at ratio 1.5 gives 144, and 5 at ratio 2 gives 10, raised to 16. Clamping before the cast
    // keeps a huge product from overflowing the int.
    return int(std::clamp(px, 16.0, 2048.0));
}

std::optional<KCachedImage> KMedia::provider(QStringView address, const KMediaHeaders &extraHeaders,
                                             double ratio, double logical)
{
    if (address.trimmed().isEmpty())
        return std::nullopt;
    const int width = pixelWidth(logical, ratio);
    Source source = of(address, width);
    if (source.url.isEmpty())
        return std::nullopt;
    for (const auto &[name, value] : extraHeaders) {
        // Header names are compared without case, so a caller's "authorization" replaces the
        // "Authorization" from `of` instead of being sent beside it.
        source.headers.removeIf(
            [&](const auto &h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
        source.headers.append({name, value});
    }
    return KCachedImage(source.url, source.headers, width);
}

KCachedImage KMedia::image(QStringView address, const KMediaHeaders &headers, double logical)
{
    double ratio = 2.0;
    const auto windows = QGuiApplication::topLevelWindows();
    if (!windows.isEmpty())
        ratio = windows.first()->devicePixelRatio();
    if (auto p = provider(address, headers, ratio, logical))
        return *p;
    return KCachedImage::transparent();
}

QString KMedia::initials(QStringView name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList parts = name.trimmed().toString().split(blanks, Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    QString result = firstGrapheme(parts.at(0));
    // "Joana Maria Lima" gives "JM", from the first two words and not the last; "Élodie Lima"
    // gives "É" alone, which is not ASCII.
    if (parts.size() >= 2 && isAsciiLetter(result))
        result += firstGrapheme(parts.at(1));
    return result.toUpper();
}

const QByteArray &KMedia::transparentPng()
{
    // 1 × 1, 8-bit grey with alpha, fully transparent.
    static const QByteArray png =
        QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNgYAAAAAM"
                               "AASsJTYQAAAAASUVORK5CYII=");
    return png;
}

bool kMediaUrlOk(QStringView address)
{
    const QString a = address.trimmed().toString();
    if (a.isEmpty())
        return false;
    if (!a.contains(QLatin1String("://")))
        return !a.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive) &&
               !a.startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
    const QUrl url(a, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    // With no base URL set, `baseHost()` is empty, so the test for an empty host keeps an address
    // without one from matching it.
    return !host.isEmpty() && (host == baseHost() || KHostRules::isMakerHost(host));
}
