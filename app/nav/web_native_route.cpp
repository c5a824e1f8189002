/*
 * Turns a web link into a native route, or into none as soon as one test fails. The link's scheme,
 * user information and host are tested first, then its path is reduced to a bare form and looked
 * up among the rows in KAreaRegistry. Only a row that was found gets the query, and it may still
 * refuse the link. The other functions are the tools such rows use to read queries and build
 * routes, and a test that recognises the retired report by route key or link.
 */
#include "nav/web_native_route.h"

#include "brisel_build_config.h"
#include "core/config.h"
#include "core/host_rules.h"
#include "nav/area_registry.h"
#include "nav/route_values.h"

#include <QRegularExpression>
#include <QUrlQuery>

QList<std::pair<QString, QString>> kQueryItems(const QUrl &url)
{
    if (!url.hasQuery())
        return {};
    // A query without escapes in its encoded form holds only characters that decoding leaves
    // as they are: splitting it at "&" and at each part's first "=" is all there is to do.
    const QString query = url.query(QUrl::FullyEncoded);
    if (query.contains(u'%'))
        return QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    QList<std::pair<QString, QString>> items;
    const QStringView text(query);
    qsizetype from = 0;
    // A trailing "&" adds no pair: for "a=1&" the first end is 3, the next start is 4, which is
    // the size, and the loop stops.
    while (from < text.size()) {
        qsizetype end = text.indexOf(u'&', from);
        if (end < 0)
            end = text.size();
        const QStringView pair = text.sliced(from, end - from);
        const qsizetype equals = pair.indexOf(u'=');
        // The two empty values are kept apart: "b" gets a null string, "b=" an empty string that
        // is not null.
        if (equals < 0)
            items.append({pair.toString(), QString()});
        else
            items.append({pair.first(equals).toString(), equals + 1 == pair.size()
                                                             ? QString(0, Qt::Uninitialized)
                                                             : pair.sliced(equals + 1).toString()});
        from = end + 1;
    }
    return items;
}

KWebQuery::KWebQuery(const QUrl &url)
{
    // Inserting in order lets the last value win: "id=1&id=2" leaves two pairs but one entry in
    // `last`, with the value 2. `onlyOnce` finds the repeat by comparing those two sizes.
    pairs = kQueryItems(url);
    for (const auto &[key, value] : pairs)
        last.insert(key, value);
}

// An empty query passes, and so does a known key that is repeated.
bool KWebQuery::only(std::initializer_list<const char *> keys) const
{
    for (const auto &pair : pairs) {
        bool known = false;
        for (const char *key : keys)
            known = known || pair.first == QLatin1String(key);
        if (!known)
            return false;
    }
    return true;
}

kjson::Object KWebQuery::asArgs() const
{
    kjson::Object args;
    // A repeated key is written once per pair, each time with its last value, so the result does
    // not depend on the order.
    for (const auto &[key, value] : pairs)
        args[kjson::jstr(key).c_str()] = kjson::jstr(last.value(key));
    return args;
}

WebNativeRoute kWebRoute(const char *key, qint64 id, kjson::Object args)
{
    return {QString::fromLatin1(key), id, std::move(args)};
}

KWebRouteRow kWebFixedRow(const char *key)
{
    // The row keeps the pointer and not a copy of the text, so `key` must outlive the row, as a
    // string literal does. The query is ignored, whatever keys it holds.
    return [key](const QUrl &, const KWebQuery &, qint64) { return std::optional(kWebRoute(key)); };
}

void kWebPutTrimmed(kjson::Object &args, const KWebQuery &query, const char *from, const char *to)
{
    const QString value = query.trimmed(QLatin1String(from));
    // A value of blanks alone counts as absent and leaves `args` as it was.
    if (!value.isEmpty())
        args[to ? to : from] = kjson::jstr(value);
}

std::optional<WebNativeRoute> kWebOnlyTrimmed(const char *key, const KWebQuery &query,
                                              std::initializer_list<const char *> keys)
{
    // One foreign key refuses the whole link, while a listed key that is missing or blank is just
    // left out of the arguments.
    if (!query.only(keys))
        return std::nullopt;
    kjson::Object args;
    for (const char *k : keys)
        kWebPutTrimmed(args, query, k);
    return kWebRoute(key, 0, std::move(args));
}

bool kWebMatches(const char *pattern, const QString &text)
{
    // The match may lie anywhere in the text unless the pattern anchors itself with "^" and "$".
    return QRegularExpression(QString::fromLatin1(pattern)).match(text).hasMatch();
}

namespace {

std::optional<QUrl> parseLink(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

bool webScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"https" || scheme == u"http";
}

// A link without a scheme takes the workspace's, and a missing port becomes the default of the
// scheme, so a link that spells out the default port equals one that does not.
bool passesHostRule(const QUrl &link)
{
    const QUrl base(KConfig::baseUrl());
    const QString linkScheme = link.scheme().isEmpty() ? base.scheme() : link.scheme();
    const int linkPort = link.port(KHostRules::defaultPort(linkScheme));
    const QString linkHost = link.host().toLower();
    if (base.host().toLower() == QLatin1String(brisel::build::kCoreHost) &&
        linkHost == QLatin1String(brisel::build::kMakerDomain) &&
        link.path().startsWith(u"/system/") && linkPort == KHostRules::defaultPort(linkScheme))
        return true;
    return linkHost == base.host().toLower() &&
           linkPort == base.port(KHostRules::defaultPort(base.scheme()));
}

bool isTelevision(const KWebQuery &q)
{
    return q.value("tv") == u"1" || q.value("kiosk") == u"1";
}

QString stripOnce(QString path, QStringView suffix)
{
    if (path.endsWith(suffix))
        path.chop(suffix.size());
    return path;
}

QString withoutSystem(const QString &path)
{
    // Cuts seven of the eight characters, so the slash stays: "/system/chat" becomes "/chat".
    return path.startsWith(u"/system/") ? path.mid(7) : path;
}

} // namespace

std::optional<WebNativeRoute> kWebNativeRoute(const QString &link)
{
    const std::optional<QUrl> parsed = parseLink(link);
    return parsed ? kWebNativeRoute(*parsed) : std::nullopt;
}

std::optional<WebNativeRoute> kWebNativeRoute(const QUrl &url)
{
    if (!url.scheme().isEmpty() && !webScheme(url))
        return std::nullopt;
    if (!url.userInfo().isEmpty())
        return std::nullopt;
    // A link such as "https:/page" has a scheme but no host. It must stop here, because the host
    // rule below runs only for links that have a host.
    if (!url.scheme().isEmpty() && url.host().isEmpty())
        return std::nullopt;
    if (!url.host().isEmpty() && !passesHostRule(url))
        return std::nullopt;
    const QString linkPath = url.path();
    if (!linkPath.startsWith(u'/'))
        return std::nullopt;
    // The order matters, as each step uncovers the next suffix: "/system/reports/index.php/"
    // becomes "/reports/index.php/", "/reports/index.php", "/reports/index" and at last
    // "/reports".
    QString path = withoutSystem(linkPath);
    path = stripOnce(path, u"/");
    path = stripOnce(path, u".php");
    path = stripOnce(path, u"/index");
    if (!KAreaRegistry::hasInstance())
        return std::nullopt;
    // The path decides whether any screen takes the link; only then is its query read.
    const KWebRouteRow *row = KAreaRegistry::instance().webRoute(path);
    if (!row)
        return std::nullopt;
    const KWebQuery query(url);
    if (isTelevision(query))
        return std::nullopt;
    const qint64 id = kDecimal(query.value("id"));
    return (*row)(url, query, id);
}

// The view points into the value's own storage, so it must not be used after the value changes or
// goes. An empty string gives an empty view, which is not the same as none.
std::optional<std::string_view> kAsciiString(const kjson::Value *value)
{
    if (!value || !value->is_string())
        return std::nullopt;
    const boost::json::string &text = value->get_string();
    const std::string_view bytes(text.data(), text.size());
    for (const char c : bytes) {
        // The cast is needed where `char` is signed: bytes beyond ASCII would be negative there
        // and pass the comparison.
        if (static_cast<unsigned char>(c) >= 0x80)
            return std::nullopt;
    }
    return bytes;
}

bool kIsRetiredMonthlyPl(const kjson::Object &item)
{
    // Only a string route can read "monthly_pl" (numbers and flags read as digits or words).
    const kjson::Value *route = kjson::at(item, "route");
    if (const std::optional<std::string_view> key = kAsciiString(route)) {
        // Without a ":" `find` gives npos and the whole key is compared; "monthly_pl:2" is cut to
        // "monthly_pl".
        if (key->substr(0, key->find(':')) == "monthly_pl")
            return true;
    } else if (route && route->is_string() &&
               kjson::str(route).section(u':', 0, 0) == u"monthly_pl") {
        return true;
    }
    const kjson::Value *linkValue = kjson::at(item, "url");
    // Without an escape, only a link that holds the report's name can name it. A link of ASCII
    // alone is checked before its text is made.
    const std::optional<std::string_view> bytes = kAsciiString(linkValue);
    // With a "%" in the link the name may be written with escapes, so the decision is left to the
    // parsed path.
    if (bytes && bytes->find('%') == std::string_view::npos &&
        bytes->find("relatorio_mensal_pl") == std::string_view::npos)
        return false;
    const QString link = kjson::str(linkValue);
    if (!bytes && !link.contains(u'%') && !link.contains(u"relatorio_mensal_pl"))
        return false;
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    static const QRegularExpression report(
        QStringLiteral("(^|/)modules/reports/relatorio_mensal_pl(?:\\.php)?/?$"));
    return report.match(url.path()).hasMatch();
}
