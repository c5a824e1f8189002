/*
 * Turns the text of a scanned code into one VelmarQrAction by a fixed sequence of tests in which
 * the first that fits decides. The text is trimmed and tried as a URI, shown to the installed
 * recognizers, then tested against the app's own schemes and the maker's https hosts. A house link
 * is classified by its product, path and query, and on an alias host it must also pass a second,
 * narrower check. Whatever no rule claims ends as a web link, another URI or plain text, so a scan
 * gets some action even when nothing is recognised. The helpers keep no state beyond tables and
 * patterns built once.
 */
#include "brisel_build_config.h"
#include "kits/qr_scanner/qr_scanner.h"

#include <QRegularExpression>

namespace {

namespace qr_router {

/// One query: the keys in their order of first appearance, each with its values, fully
/// decoded ("+" a space).
struct Query {
    QStringList keys;
    QHash<QString, QStringList> values;

    [[nodiscard]] bool has(const QString &key) const { return values.contains(key); }
    /// The key's first value ("" for a key without "="), or none.
    [[nodiscard]] std::optional<QString> first(const QString &key) const
    {
        // The emptiness test guards QStringList::first(), which needs a non-empty list.
        const auto it = values.constFind(key);
        if (it == values.constEnd() || it->isEmpty())
            return std::nullopt;
        return it->first();
    }
    /// `first`, "" when the key is absent.
    [[nodiscard]] QString p(const QString &key) const { return first(key).value_or(QString()); }
    /// The key's value when it occurs exactly once, else "".
    [[nodiscard]] QString single(const QString &key) const
    {
        // A repeated parameter is treated as missing, not settled by picking one: "id=5&id=6"
        // gives "", which the patterns and comparisons used on the result all refuse.
        const auto it = values.constFind(key);
        return it != values.constEnd() && it->size() == 1 ? it->first() : QString();
    }
};

// The plus signs must go before percent decoding: "a%2Bb+c" becomes "a+b c", while the other order
// would turn the escaped plus into a space too.
QString decode(QString part)
{
    part.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(part.toUtf8());
}

Query queryOf(const QUrl &uri)
{
    Query out;
    if (!uri.hasQuery())
        return out;
    // Split while still encoded, so an escaped separator stays inside its value: "k=a%26b" is one
    // pair, k with "a&b".
    const QString query = uri.query(QUrl::FullyEncoded);
    for (const QString &pair : query.split(u'&', Qt::SkipEmptyParts)) {
        // Only the first "=" separates, so "token=ab==" keeps the value "ab==".
        const qsizetype eq = pair.indexOf(u'=');
        const QString key = decode(eq < 0 ? pair : pair.left(eq));
        const QString value = eq < 0 ? QString() : decode(pair.mid(eq + 1));
        // Tested before the insertion below, because operator[] creates the entry. "a=1&b=2&a=3"
        // lists a and b once each, and a holds 1 and 3.
        if (!out.values.contains(key))
            out.keys.append(key);
        out.values[key].append(value);
    }
    return out;
}

/// The router's patterns, built once on first use and shared (read-only afterwards, so any
/// thread may match them).
struct Patterns {
    static QRegularExpression make(const char *pattern, bool caseless = false)
    {
        return QRegularExpression(QString::fromLatin1(pattern),
                                  caseless ? QRegularExpression::CaseInsensitiveOption
                                           : QRegularExpression::NoPatternOption);
    }
    // The optional "system/", ".php" and closing slash let "/ponto/qr" and "/system/ponto/qr.php/"
    // match alike; the path patterns for work orders, stock and receipts follow the same scheme.
    QRegularExpression badge = make("^/(?:system/)?ponto/qr(?:\\.php)?/?$");
    QRegularExpression workOrder =
        make("^/(?:system/)?(?:modules/tickets/v2/view|modules/tickets/gyoumu/case_editor|"
             "sub_factory|manufacturing_station)(?:\\.php)?/?$");
    QRegularExpression stock =
        make("^/(?:system/)?modules/cadastros/material_stock/qr(?:\\.php)?/?$");
    QRegularExpression receipt =
        make("^/(?:system/)?(?:purchase_item|purchase_delivery_public)(?:\\.php)?/?$");
    // Narrower than the patterns above, which a path meets first in house(): no "system/" prefix,
    // no closing slash, no badge or manufacturing_station path. "/sub_factory.php" passes,
    // "/sub_factory.php/" does not.
    QRegularExpression aliasPath =
        make("^/(?:modules/tickets/v2/view|modules/tickets/gyoumu/case_editor|sub_factory|"
             "purchase_delivery_public|purchase_item|modules/cadastros/material_stock/qr)"
             "(?:\\.php)?$");
    QRegularExpression chatCode = make("^[A-Za-z0-9_-]{8,32}$");
    QRegularExpression invitePath =
        make("^/(?:(?:ja|jp|pt|br|en|tl|zh|vi|es)/)?join(?:\\.php)?/?$", true);
    QRegularExpression inviteToken = make("^[A-Za-z0-9]{8,64}$");
    QRegularExpression cardId = make("^[1-9][0-9]*$");
    QRegularExpression cardSignature = make("^(?:[A-Za-z0-9_-]{22}|[A-Fa-f0-9]{64})$");
    QRegularExpression stationToken = make("^[a-f0-9]{64}$");
    QRegularExpression teamSubject = make("^[1-9][0-9]{0,14}$");
    QRegularExpression chatAddPath = make("^/(?:workspace/)?add(?:\\.php)?/?$");
    QRegularExpression digits = make("^[0-9]+$");
};

const Patterns &patterns()
{
    static const Patterns all;
    return all;
}

// The search may hit anywhere in the text, so each pattern has to carry its own anchors.
bool matches(const QRegularExpression &pattern, const QString &text)
{
    return pattern.match(text).hasMatch();
}

// Lower case because hosts are lowered before they are compared with it.
QString makerDomain()
{
    return QString::fromLatin1(brisel::build::kMakerDomain).toLower();
}

/// The alias hosts and their products.
const QList<std::pair<QString, QString>> &aliases()
{
    static const QList<std::pair<QString, QString>> list{
        {QString::fromLatin1(brisel::build::kQrChatAliasHost).toLower(), QStringLiteral("VELCHAT")},
        {QString::fromLatin1(brisel::build::kQrPradelAliasHost).toLower(),
         QStringLiteral("Pradel")},
        {QString::fromLatin1(brisel::build::kProductWebHost).toLower(), QStringLiteral("BRISEL")},
    };
    return list;
}

// Compares exactly against lower-case entries, so the caller must pass a host already lowered.
bool isAlias(const QString &host)
{
    for (const auto &[alias, product] : aliases()) {
        if (alias == host)
            return true;
    }
    return false;
}

VelmarQrAction make(VelmarQrKind kind, const QString &raw, const std::optional<QUrl> &uri,
                    const QString &app = {}, std::optional<QString> id = std::nullopt,
                    QHash<QString, QString> params = {})
{
    VelmarQrAction action;
    action.kind = kind;
    action.raw = raw;
    action.link = uri;
    action.app = app;
    action.id = std::move(id);
    action.params = std::move(params);
    return action;
}

// Expects a host that isHouseHost accepts. A branch whose checks fail does not reject the link but
// falls through to the plain houseLink at the end.
VelmarQrAction house(const QString &raw, const QUrl &uri)
{
    const QString product = VelmarQrRouter::productForHost(uri.host());
    const QString path = uri.path();
    const Query q = queryOf(uri);
    if (product == u"BRISEL" || product == u"DADI") {
        // DADI hosts share these paths, and a match is reported as BRISEL; a DADI link that
        // matches none keeps its own product name.
        const QString brisel = QStringLiteral("BRISEL");
        if (matches(patterns().badge, path) && !q.p(QStringLiteral("token")).isEmpty())
            return make(VelmarQrKind::badge, raw, uri, brisel, q.p(QStringLiteral("token")));
        if (matches(patterns().workOrder, path)) {
            // The presence of "id" decides, not its content: "?id=&ticket_id=7" takes the empty
            // id, fails the digits test and ends as a houseLink.
            const QString id = q.has(QStringLiteral("id")) ? q.p(QStringLiteral("id"))
                                                           : q.p(QStringLiteral("ticket_id"));
            if (matches(patterns().digits, id)) {
                QHash<QString, QString> params;
                // Uses first() so that an absent parameter adds no entry, while "m=" adds an empty
                // one.
                if (const auto m = q.first(QStringLiteral("m")))
                    params.insert(QStringLiteral("material"), *m);
                if (const auto stage = q.first(QStringLiteral("stage")))
                    params.insert(QStringLiteral("stage"), *stage);
                if (path.contains(u"case_editor"))
                    params.insert(QStringLiteral("type"), QStringLiteral("case"));
                return make(VelmarQrKind::workOrder, raw, uri, brisel, id, std::move(params));
            }
        }
        // The token is optional here: without it the link still counts as stock, unlike a badge,
        // which needs a non-empty one.
        if (matches(patterns().stock, path))
            return make(VelmarQrKind::houseLink, raw, uri, brisel, q.first(QStringLiteral("token")),
                        {{QStringLiteral("type"), QStringLiteral("stock")}});
        if (matches(patterns().receipt, path))
            return make(VelmarQrKind::houseLink, raw, uri, brisel, std::nullopt,
                        {{QStringLiteral("type"), QStringLiteral("receipt")}});
    } else if (product == u"VELCHAT") {
        const QString c = q.p(QStringLiteral("c"));
        if (matches(patterns().chatAddPath, path) && matches(patterns().chatCode, c))
            return make(VelmarQrKind::velchatAddFriend, raw, uri, product, c);
        const QString token = q.single(QStringLiteral("token"));
        if (matches(patterns().invitePath, path) && matches(patterns().inviteToken, token))
            return make(VelmarQrKind::velchatJoinGroup, raw, uri, product, token);
    } else if (product == u"Sulmo") {
        // Both values must occur exactly once. A "media" parameter, even an empty one, leaves the
        // link a plain houseLink.
        const QString id = q.single(QStringLiteral("id"));
        const QString sig = q.single(QStringLiteral("sig"));
        if (path == u"/public_contact.php" && !q.has(QStringLiteral("media")) &&
            matches(patterns().cardId, id) && matches(patterns().cardSignature, sig))
            return make(VelmarQrKind::sulmoCard, raw, uri, product, id);
    } else if (product == u"Pradel") {
        const QString token = q.single(QStringLiteral("token"));
        if (path == u"/station.php" && matches(patterns().stationToken, token))
            return make(VelmarQrKind::pradelEquipment, raw, uri, product, token);
    }
    return make(VelmarQrKind::houseLink, raw, uri, product);
}

VelmarQrAction velchatScheme(const QString &raw, const QUrl &uri)
{
    const QString host = uri.host().toLower();
    const Query q = queryOf(uri);
    const QString app = QStringLiteral("VELCHAT");
    if (host == u"add") {
        const QString c = q.p(QStringLiteral("c"));
        if (matches(patterns().chatCode, c))
            return make(VelmarQrKind::velchatAddFriend, raw, uri, app, c);
    } else if (host == u"chat") {
        const QString c = q.p(QStringLiteral("c"));
        if (!c.isEmpty())
            return make(VelmarQrKind::velchatConversation, raw, uri, app, c);
    } else if (host == u"office") {
        // The peer travels in the parameters and no id is set, which tells this conversation from
        // one opened by "chat".
        const QString peer = q.p(QStringLiteral("peer"));
        if (!peer.isEmpty())
            return make(VelmarQrKind::velchatConversation, raw, uri, app, std::nullopt,
                        {{QStringLiteral("peer"), peer}});
    }
    return make(VelmarQrKind::other, raw, uri);
}

// Second gate for alias hosts, run on the action house() has already made. On false, parse() drops
// that action and the link becomes a web link.
bool isAliasQrRoute(const VelmarQrAction &action, const QUrl &uri)
{
    const QString path = uri.path();
    const Query q = queryOf(uri);
    if (action.app == u"VELCHAT") {
        // house() took the first "c"; here it must also be the only one, so
        // "c=abcdefgh&c=abcdefgh" is refused.
        if (action.kind == VelmarQrKind::velchatAddFriend)
            return path == u"/workspace/add.php" &&
                   std::optional<QString>(q.single(QStringLiteral("c"))) == action.id;
        // The invite pattern ignores case and allows a closing slash, so this narrows it:
        // "/ja/join.php" and "/join/" pass, "/JA/join.php" and "/join.php/" do not.
        if (action.kind == VelmarQrKind::velchatJoinGroup)
            return path == path.toLower() && !path.endsWith(u".php/");
        return false;
    }
    if (action.app == u"Pradel") {
        if (action.kind == VelmarQrKind::pradelEquipment)
            return true;
        if (!matches(patterns().teamSubject, q.single(QStringLiteral("subject"))))
            return false;
        if (path == u"/team-share.php")
            return true;
        // "/?page=team-tenken&shared=1&subject=12" passes; each of the three parameters must occur
        // once.
        if (path == u"/" && q.single(QStringLiteral("page")) == u"team-tenken")
            return q.single(QStringLiteral("shared")) == u"1";
        return false;
    }
    if (action.app == u"BRISEL")
        return matches(patterns().aliasPath, path);
    return false;
}

} // namespace qr_router

} // namespace

std::optional<QUrl> VelmarQrRouter::tryUri(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // With Unicode properties "\s" also covers spaces such as the ideographic one. Any whitespace
    // inside makes the scan text, not a URI.
    static const QRegularExpression space(QStringLiteral("\\s"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    if (space.match(text).hasMatch())
        return std::nullopt;
    // The scheme must begin with a letter: "note:abc" counts as a URI, "12:30" does not.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch m = scheme.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QUrl uri(text, QUrl::StrictMode);
    if (!uri.isValid()) {
        // A malformed URL keeps only its scheme. Having no host, a broken https link then ends as
        // `other`, not as a web link.
        QUrl bare;
        bare.setScheme(m.captured(1).toLower());
        return bare;
    }
    return uri;
}

bool VelmarQrRouter::isHouseHost(const QString &host)
{
    const QString h = host.toLower();
    const QString domain = qr_router::makerDomain();
    // The added dot keeps the match on a label boundary: for a domain example.com, "a.example.com"
    // fits and "notexample.com" does not.
    return qr_router::isAlias(h) || h == domain || h.endsWith(u'.' + domain);
}

QString VelmarQrRouter::productForHost(const QString &host)
{
    const QString h = host.toLower();
    for (const auto &[alias, product] : qr_router::aliases()) {
        if (alias == h)
            return product;
    }
    if (!isHouseHost(h))
        return {};
    const QString domain = qr_router::makerDomain();
    if (h == domain || h == QStringLiteral("www.") + domain)
        return QStringLiteral("VELMAR");
    // Cuts off the domain and its dot; the checks above guarantee both are there. "eu.chat" before
    // the domain leaves "chat" as the deciding label.
    const QString rest = h.left(h.size() - domain.size() - 1);
    const QString label = rest.split(u'.').last();
    static const std::pair<const char *, const char *> kLabels[] = {
        {"chat", "VELCHAT"},  {"brisel", "BRISEL"}, {"dadi", "DADI"},   {"sulmo", "Sulmo"},
        {"pradel", "Pradel"}, {"zvr", "ZVR"},       {"fenlo", "FENLO"}, {"velmail", "VelMail"},
        {"velpet", "VelPet"}, {"nulba", "NULBA"}};
    for (const auto &[name, product] : kLabels) {
        if (label == QLatin1String(name))
            return QString::fromLatin1(product);
    }
    // Runs after the exact names and needs the dash: "test-chat" is VELCHAT, while "mychat" falls
    // to VELMAR.
    for (const auto &[name, product] : kLabels) {
        if (label.endsWith(u'-' + QLatin1String(name)))
            return QString::fromLatin1(product);
    }
    return QStringLiteral("VELMAR");
}

VelmarQrAction VelmarQrRouter::parse(const QString &text) const
{
    const QString raw = text.trimmed();
    const std::optional<QUrl> uri = tryUri(raw);
    // Recognizers come before every built-in rule, so one can claim a text those rules would
    // classify otherwise; the first to return an action wins.
    for (const VelmarQrScanner::Recognizer &recognize : m_recognizers) {
        if (std::optional<VelmarQrAction> action = recognize(raw, uri))
            return std::move(*action);
    }
    // Must precede the URI branch, where this prefix would read as an unknown scheme and give
    // `other`.
    if (raw.startsWith(QLatin1String("velchat-sn:")))
        return qr_router::make(VelmarQrKind::houseLink, raw, std::nullopt,
                               QStringLiteral("VELCHAT"));
    if (uri) {
        const QString scheme = uri->scheme().toLower();
        if (scheme == u"velchat")
            return qr_router::velchatScheme(raw, *uri);
        const QString host = uri->host().toLower();
        // Plain http, or a user name before the host, rules out house treatment; such a link
        // becomes a web link even on a house host.
        if (scheme == u"https" && !host.isEmpty() && uri->userInfo().isEmpty() &&
            isHouseHost(host)) {
            VelmarQrAction action = qr_router::house(raw, *uri);
            if (!qr_router::isAlias(host))
                return action;
            // port(443) yields 443 when the URL names no port, so only a different explicit port,
            // such as 8443, fails.
            if (uri->port(443) == 443 && qr_router::isAliasQrRoute(action, *uri))
                return action;
        }
        // Takes schemes such as "mailto:" and "tel:", and also http or https without a host.
        if ((scheme != u"https" && scheme != u"http") || host.isEmpty())
            return qr_router::make(VelmarQrKind::other, raw, uri);
        return qr_router::make(VelmarQrKind::webLink, raw, uri);
    }
    QHash<QString, QString> params;
    // A vCard gets here although "BEGIN:" looks like a scheme, because its line breaks make
    // tryUri() return none.
    if (raw.toUpper().startsWith(QLatin1String("BEGIN:VCARD")))
        params.insert(QStringLiteral("format"), QStringLiteral("vcard"));
    return qr_router::make(VelmarQrKind::text, raw, std::nullopt, {}, std::nullopt,
                           std::move(params));
}
