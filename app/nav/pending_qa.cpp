// How the QA run opens the route entries of screens no area builds yet (part of
// `area::pending::registerArea`). An area that builds one of them moves its entry into its own
// `registerArea`.
#include "nav/pending_routes.h"

#include "nav/area_registry.h"

#include <QUrl>
#include <QUrlQuery>

#include <stdexcept>

namespace pending_qa {

using Parts = QStringList;

void putText(kjson::Object &args, const char *key, const QString &value)
{
    args[key] = kjson::jstr(value);
}

std::optional<KQaOpen> nativePage(const Parts &p)
{
    if (p.size() < 2)
        return std::nullopt;
    std::optional<kjson::Object> args = kQaNativePageArgs(p.join(QLatin1Char(':')));
    if (!args)
        throw std::runtime_error("INVALID_NATIVE_QA_ROUTE");
    return KQaOpen::route(p[0], 0, std::move(*args));
}

std::optional<KQaOpen> dxFinance(const Parts &p)
{
    kjson::Object args;
    if (p.size() >= 2)
        putText(args, "fintab", p[1]);
    if (p.size() >= 3)
        putText(args, "costsub", p[2]);
    return KQaOpen::route(p[0], 0, std::move(args));
}

} // namespace pending_qa

std::optional<kjson::Object> kQaNativePageArgs(const QString &entry)
{
    const QStringList parts = entry.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3 || parts[0] != QLatin1String("native_page"))
        return std::nullopt;
    bool logs = false;
    std::optional<qint64> id;
    if (parts.size() == 3) {
        bool ok = false;
        const qint64 number = parts[2].toLongLong(&ok);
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

void kAddPendingQaEntries(KAreaRegistry &registry)
{
    using namespace pending_qa;
    // One entry a line, so that an area taking its entry changes one line.
    // clang-format off
    const std::pair<const char *, KAreaRegistry::QaEntry> entries[] = {
        {"native_page", nativePage},
        {"dx_finance", dxFinance},
    };
    // clang-format on
    for (const auto &[key, entry] : entries)
        registry.addQaEntry(QString::fromLatin1(key), entry);
}
