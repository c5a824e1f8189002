/*
 * Recognises links to the presentation pages by comparing a reduced path with fixed ones. Both
 * recognisers first send the address through `sameOrigin`, which drops foreign origins, and then
 * through `commonPath`, so that one comparison covers several spellings of a page. The workspace's
 * base address is read anew for each absolute address, and only the compiled patterns are kept
 * between calls.
 */
#include "screens/presentations/presentation_urls.h"

#include "screens/presentations/model/presentations_page.h"

#include "core/config.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {

int portOf(const QUrl &url)
{
    return url.port(url.scheme().compare(u"http", Qt::CaseInsensitive) == 0 ? 80 : 443);
}

/// The parsed address when it is a bare path or on the workspace's own origin.
std::optional<QUrl> sameOrigin(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    // "//host/x" has an authority but no scheme, so it is compared as well, and its empty scheme
    // does not equal "https".
    if (!url.scheme().isEmpty() || !url.authority().isEmpty()) {
        const QUrl base(KConfig::baseUrl());
        if (url.scheme().compare(base.scheme(), Qt::CaseInsensitive) != 0 ||
            url.host().compare(base.host(), Qt::CaseInsensitive) != 0 ||
            portOf(url) != portOf(base))
            return std::nullopt;
    }
    return url;
}

QString replaceFirst(QString text, const QRegularExpression &pattern)
{
    const QRegularExpressionMatch m = pattern.match(text);
    if (m.hasMatch())
        text.remove(m.capturedStart(), m.capturedLength());
    return text;
}

// "/system/modules/developer/presentations.php" becomes "/modules/developer/presentations"; the
// leading slash is put back because the pattern takes it along.
QString commonPath(const QUrl &url)
{
    static const QRegularExpression system(QStringLiteral("^/system/"));
    static const QRegularExpression php(QStringLiteral("\\.php$"));
    QString path = url.path();
    const QRegularExpressionMatch m = system.match(path);
    if (m.hasMatch())
        path.replace(0, m.capturedLength(), QStringLiteral("/"));
    return replaceFirst(path, php);
}

} // namespace

QString kPresentationSafeSlug(const QString &slug)
{
    return dxlist::safeSlug(slug);
}

bool isPresentationListUrl(const QString &url)
{
    const std::optional<QUrl> parsed = sameOrigin(url);
    if (!parsed)
        return false;
    static const QRegularExpression slash(QStringLiteral("/$"));
    const QString path = replaceFirst(commonPath(*parsed), slash);
    return path == u"/modules/developer/presentations" ||
           path == u"/modules/developer/presentations/index";
}

std::optional<QString> presentationDeckFromUrl(const QString &url)
{
    const std::optional<QUrl> parsed = sameOrigin(url);
    if (!parsed)
        return std::nullopt;
    // Runs after ".php" is gone, so "/dx_presentation_tv/index.php" also ends as
    // "/dx_presentation_tv".
    static const QRegularExpression tail(QStringLiteral("/(index)?$"));
    const QString path = replaceFirst(commonPath(*parsed), tail);
    if (path == u"/modules/developer/presentations/dx" || path == u"/dx_presentation_tv" ||
        path == u"/modules/tv_velmar/dx_presentation_tv")
        return QStringLiteral("dx");
    // "/acme_tools_presentation_tv" gives "acme-tools": slugs hold dashes where these paths hold
    // underscores. Upper case does not match.
    static const QRegularExpression named(QStringLiteral("^/([a-z0-9_]+)_presentation_tv$"));
    if (const QRegularExpressionMatch m = named.match(path); m.hasMatch())
        return m.captured(1).replace(u'_', u'-');
    if (path == u"/showcase" || path == u"/modules/developer/presentations/deck") {
        // A missing deck, or one with no permitted character, falls through to none.
        const QString slug = kPresentationSafeSlug(
            QUrlQuery(*parsed).queryItemValue(QStringLiteral("deck"), QUrl::FullyDecoded));
        if (!slug.isEmpty())
            return slug;
    }
    return std::nullopt;
}

bool isDxPresentationUrl(const QString &url)
{
    return presentationDeckFromUrl(url).has_value();
}
