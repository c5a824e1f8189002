#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

/// The native route a web link maps to: a route key (possibly "key:argument"), a record id
/// (0 for none) and route arguments (texts, integers or flags). Value type.
struct WebNativeRoute {
    QString route;
    qint64 id = 0;
    kjson::Object args;
};

/// The query of a web link as the path rows read it: its pairs in order, percent-decoded, and
/// the last value per key. Value type.
struct KWebQuery {
    QList<std::pair<QString, QString>> pairs;
    QHash<QString, QString> last;

    explicit KWebQuery(const QUrl &url);
    [[nodiscard]] bool has(const QString &key) const { return last.contains(key); }
    [[nodiscard]] QString value(const QString &key) const { return last.value(key); }
    [[nodiscard]] QString trimmed(const QString &key) const { return last.value(key).trimmed(); }
    /// Every key is one of `keys`.
    [[nodiscard]] bool only(std::initializer_list<const char *> keys) const;
    /// Every key is one of `keys` and none occurs twice.
    [[nodiscard]] bool onlyOnce(std::initializer_list<const char *> keys) const
    {
        return only(keys) && last.size() == pairs.size();
    }
    /// The query as route arguments (texts).
    [[nodiscard]] kjson::Object asArgs() const;
};

/// One path of the web application and the route it opens: given the link, its query and the
/// "id" query value as a number (0 when absent or not a number), the route, or none when the
/// link's query is not one this page takes. Areas add theirs with `KAreaRegistry::addWebRoute`.
using KWebRouteRow = std::function<std::optional<WebNativeRoute>(
    const QUrl &url, const KWebQuery &query, qint64 id)>;

/// Helpers for path rows.
[[nodiscard]] WebNativeRoute kWebRoute(const char *key, qint64 id = 0, kjson::Object args = {});
/// A row that always opens `key` with no arguments.
[[nodiscard]] KWebRouteRow kWebFixedRow(const char *key);
/// Puts the trimmed value of `from` under `to` (or `from`) when it is not empty.
void kWebPutTrimmed(kjson::Object &args, const KWebQuery &query, const char *from,
                    const char *to = nullptr);
/// `key` with the trimmed values of `keys`, when the query holds no other key.
[[nodiscard]] std::optional<WebNativeRoute>
kWebOnlyTrimmed(const char *key, const KWebQuery &query, std::initializer_list<const char *> keys);
/// Whether `text` matches the regular expression `pattern`.
[[nodiscard]] bool kWebMatches(const char *pattern, const QString &text);
/// A "YYYY-MM" month.
inline constexpr char kWebMonthPattern[] = "^[1-9][0-9]{3}-(0[1-9]|1[0-2])$";

/// The native route of a link to a page of the workspace's web application, or none. Only
/// relative links and links to the workspace's own host and port pass (in the core workspace
/// also "/system/" links on the maker's web domain); a foreign host, another scheme, user
/// information, television links (tv=1, kiosk=1) and unexpected or repeated query keys give
/// none. The pages are the rows the areas registered. Reads the current workspace; never
/// throws; UI thread.
[[nodiscard]] std::optional<WebNativeRoute> kWebNativeRoute(const QString &link);
/// The same for a link already parsed: `url` is the trimmed link read in strict mode and valid.
[[nodiscard]] std::optional<WebNativeRoute> kWebNativeRoute(const QUrl &url);

/// The query's name and value pairs of `url`, in order, as `QUrlQuery(url).queryItems(
/// QUrl::FullyDecoded)` gives them ("a=1&b&=2&&c=" gives a 1, b null, "" 2, "" null, c "").
[[nodiscard]] QList<std::pair<QString, QString>> kQueryItems(const QUrl &url);

/// The bytes of a string value that holds ASCII alone, else none (no string, or a character
/// beyond ASCII). Its text as `kjson::str` gives it has the same characters, so quick checks can
/// read it without making the text.
[[nodiscard]] std::optional<std::string_view> kAsciiString(const kjson::Value *value);

/// True when a menu item or route descriptor is the retired monthly profit-and-loss report: its
/// route key (before any ":") is "monthly_pl" or its "url" path is the old report page.
[[nodiscard]] bool kIsRetiredMonthlyPl(const kjson::Object &item);
