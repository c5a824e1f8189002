/*
 * Parses QA entry texts into route arguments, giving nothing for a malformed entry. The form
 * variant rewrites its prefix, reuses the page parser and renames one key, so both accept the same
 * syntax.
 */
#include "nav/qa_route_args.h"

#include <QUrl>
#include <QUrlQuery>

std::optional<kjson::Object> kQaNativePageArgs(const QString &entry)
{
    // A colon always separates, so a page containing one is cut there.
    // "native_page:stock/list.php?tab=2:42" gives the page "stock/list.php", tab "2" and id 42.
    const QStringList parts = entry.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3 || parts[0] != QLatin1String("native_page"))
        return std::nullopt;
    bool logs = false;
    std::optional<qint64> id;
    if (parts.size() == 3) {
        bool ok = false;
        const qint64 number = parts[2].toLongLong(&ok);
        // An empty third part is neither "logs" nor a number, so a trailing colon refuses the
        // entry.
        if (parts[2] == QLatin1String("logs"))
            logs = true;
        else if (ok)
            id = number;
        else
            return std::nullopt;
    }
    const QUrl url(parts[1], QUrl::StrictMode);
    if (!url.isValid() || !url.scheme().isEmpty() || !url.authority().isEmpty() ||
        url.hasFragment())
        return std::nullopt;
    const QString path = url.path();
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return std::nullopt;

    kjson::Object args;
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto &[key, value] : items)
        args[kjson::jstr(key)] = kjson::jstr(value);
    // Written after the query items, so a query parameter named "page" cannot replace the path;
    // "view" and "id" likewise win when the entry gives them.
    args["page"] = kjson::jstr(path);
    if (logs)
        args["view"] = "logs";
    if (id)
        args["id"] = *id;
    return args;
}

std::optional<kjson::Object> kQaNativeFormArgs(const QString &entry)
{
    static const QString prefix = QStringLiteral("native_form:");
    if (!entry.startsWith(prefix))
        return std::nullopt;
    const std::optional<kjson::Object> page =
        kQaNativePageArgs(QStringLiteral("native_page:") + entry.mid(prefix.size()));
    if (!page)
        return std::nullopt;
    kjson::Object args;
    for (const auto &member : *page)
        args[member.key() == "page" ? boost::json::string_view("form") : member.key()] =
            member.value();
    return args;
}
