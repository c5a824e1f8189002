#include "nav/web_native_route.h"

#include "brisel_build_config.h"
#include "core/config.h"
#include "core/host_rules.h"
#include "core/workspace.h"
#include "nav/route_values.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

#include <functional>

namespace {

/// The query of a link: its pairs in order, percent-decoded, and the last value per key.
struct Query {
    QList<std::pair<QString, QString>> pairs;
    QHash<QString, QString> last;

    explicit Query(const QUrl &url)
    {
        const QUrlQuery query(url);
        pairs = query.queryItems(QUrl::FullyDecoded);
        for (const auto &[key, value] : pairs)
            last.insert(key, value);
    }
    [[nodiscard]] bool has(const QString &key) const { return last.contains(key); }
    [[nodiscard]] QString value(const QString &key) const { return last.value(key); }
    [[nodiscard]] QString trimmed(const QString &key) const { return last.value(key).trimmed(); }
    /// Every key is one of `keys`.
    [[nodiscard]] bool only(std::initializer_list<const char *> keys) const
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
    /// Every key is one of `keys` and none occurs twice.
    [[nodiscard]] bool onlyOnce(std::initializer_list<const char *> keys) const
    {
        return only(keys) && last.size() == pairs.size();
    }
    /// The query as route arguments (texts).
    [[nodiscard]] kjson::Object asArgs() const
    {
        kjson::Object args;
        for (const auto &[key, value] : pairs)
            args[kjson::jstr(key).c_str()] = kjson::jstr(last.value(key));
        return args;
    }
};

void putTrimmed(kjson::Object &args, const Query &query, const char *from, const char *to = nullptr)
{
    const QString value = query.trimmed(QLatin1String(from));
    if (!value.isEmpty())
        args[to ? to : from] = kjson::jstr(value);
}

bool matches(const char *pattern, const QString &text)
{
    return QRegularExpression(QString::fromLatin1(pattern)).match(text).hasMatch();
}

constexpr char kMonthPattern[] = "^[1-9][0-9]{3}-(0[1-9]|1[0-2])$";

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
    return linkHost == base.host().toLower() && linkPort == base.port(KHostRules::defaultPort(base.scheme()));
}

WebNativeRoute route(const char *key, qint64 id = 0, kjson::Object args = {})
{
    return {QString::fromLatin1(key), id, std::move(args)};
}

using Row = std::function<std::optional<WebNativeRoute>(const QUrl &, const Query &, qint64 id)>;

std::optional<WebNativeRoute> requestDetail(qint64 id, const char *kind, const char *fallback)
{
    if (id < 1)
        return route(fallback);
    kjson::Object args;
    args["kind"] = kind;
    return route("attendance_request_detail", id, std::move(args));
}

std::optional<WebNativeRoute> onlyTrimmed(const char *key, const Query &q,
                                          std::initializer_list<const char *> keys)
{
    if (!q.only(keys))
        return std::nullopt;
    kjson::Object args;
    for (const char *k : keys)
        putTrimmed(args, q, k);
    return route(key, 0, std::move(args));
}

std::optional<WebNativeRoute> mfgDocs(const char *doc, const Query &q)
{
    const std::optional<qint64> open = kDecimalValue(q.trimmed(QStringLiteral("open")));
    if (!open || *open < 1 || !q.only({"open", "tab", "status_group", "access"}))
        return std::nullopt;
    const QString tab = q.trimmed(QStringLiteral("tab"));
    if (!tab.isEmpty() && tab != u"list")
        return std::nullopt;
    kjson::Object args;
    args["doc"] = doc;
    putTrimmed(args, q, "status_group");
    if (q.trimmed(QStringLiteral("access")) == u"pending")
        args["access"] = "pending";
    return route("mfg_docs", *open, std::move(args));
}

const QHash<QString, Row> &mainTable()
{
    static const QHash<QString, Row> table = [] {
        QHash<QString, Row> t;
        const auto fixed = [&t](const char *path, const char *key) {
            t.insert(QLatin1String(path), [key](const QUrl &, const Query &, qint64) {
                return std::optional(route(key));
            });
        };
        fixed("/modules/cadastros/ponto", "attendance_hub");
        fixed("/modules/cadastros/ponto/history", "request_history");
        fixed("/modules/cadastros/ponto/requests", "request_hub");
        fixed("/modules/notifications", "notification");
        fixed("/modules/calendar", "calendar");
        fixed("/modules/tasks", "tasks");
        fixed("/modules/profile", "profile");

        t.insert("/modules/logistica/driver_shift_calendar",
                 [](const QUrl &url, const Query &q, qint64) -> std::optional<WebNativeRoute> {
                     if (url.hasFragment() || !q.onlyOnce({"month", "driver"}))
                         return std::nullopt;
                     if (q.has("month") && !matches(kMonthPattern, q.value("month")))
                         return std::nullopt;
                     if (q.has("driver") && !matches("^[0-9]{1,10}$", q.value("driver")))
                         return std::nullopt;
                     return route("driver_shift_calendar", 0, q.asArgs());
                 });
        t.insert("/modules/settings/work_schedule_rules",
                 [](const QUrl &, const Query &q, qint64) -> std::optional<WebNativeRoute> {
                     if (!q.pairs.isEmpty())
                         return std::nullopt;
                     return route("work_schedule_rules");
                 });
        t.insert("/modules/cadastros/ponto/control",
                 [](const QUrl &, const Query &q, qint64) -> std::optional<WebNativeRoute> {
                     if (!q.only({"from", "to", "status", "q", "view"}))
                         return std::nullopt;
                     const QString view = q.trimmed("view");
                     if (!view.isEmpty() && view != u"list")
                         return std::nullopt;
                     return onlyTrimmed("attendance_control", q, {"from", "to", "status", "q"});
                 });
        t.insert("/modules/cadastros/ponto/time_tracking",
                 [](const QUrl &, const Query &q, qint64) {
                     return onlyTrimmed("attendance_report", q, {"month", "target"});
                 });
        t.insert("/modules/cadastros/ponto/view_profile", [](const QUrl &, const Query &q, qint64) {
            kjson::Object args;
            putTrimmed(args, q, "user_id");
            putTrimmed(args, q, "staff_id");
            putTrimmed(args, q, "outsourced_id");
            return std::optional(route("attendance_profile", 0, std::move(args)));
        });
        t.insert("/modules/cadastros/ponto/request_absence",
                 [](const QUrl &, const Query &q, qint64) {
                     kjson::Object args;
                     putTrimmed(args, q, "date");
                     putTrimmed(args, q, "type", "attendance_type");
                     putTrimmed(args, q, "attendance_type");
                     return std::optional(route("attendance_request:absence", 0, std::move(args)));
                 });
        for (const auto &[path, key] :
             {std::pair{"/modules/cadastros/ponto/request_zangyo", "attendance_request:overtime"},
              std::pair{"/modules/cadastros/ponto/request_correction",
                        "attendance_request:correction"}}) {
            t.insert(QLatin1String(path), [key](const QUrl &, const Query &q, qint64) {
                kjson::Object args;
                putTrimmed(args, q, "date");
                return std::optional(route(key, 0, std::move(args)));
            });
        }
        struct Detail {
            const char *path;
            const char *kind;
            const char *fallback;
        };
        for (const Detail &d : {
                 Detail{"/modules/cadastros/ponto/view_absence_request", "absence",
                        "request_history"},
                 Detail{"/modules/cadastros/ponto/view_zangyo_request", "overtime",
                        "request_history"},
                 Detail{"/modules/cadastros/ponto/view_correction_request", "correction",
                        "request_history"},
                 Detail{"/modules/cadastros/ponto/manage_absences", "absence", "approvals:absence"},
                 Detail{"/modules/cadastros/ponto/manage_zangyo", "overtime", "approvals:overtime"},
                 Detail{"/modules/cadastros/ponto/manage_corrections", "correction",
                        "approvals:correction"},
             }) {
            t.insert(QLatin1String(d.path), [d](const QUrl &, const Query &, qint64 id) {
                return requestDetail(id, d.kind, d.fallback);
            });
        }
        const Row announcements = [](const QUrl &, const Query &q, qint64 id) {
            const std::optional<qint64> given = kDecimalValue(q.value("announcement_id"));
            return std::optional(route("announcements", given.value_or(id)));
        };
        t.insert("/modules/announcements", announcements);
        t.insert("/modules/announcements/view", announcements);
        t.insert("/modules/calendar/schedule_poll",
                 [](const QUrl &url, const Query &q, qint64) -> std::optional<WebNativeRoute> {
                     const QString poll = q.trimmed("poll");
                     if (url.hasFragment() || !q.onlyOnce({"poll"}) ||
                         !matches("^[1-9][0-9]{0,9}$", poll))
                         return std::nullopt;
                     kjson::Object args;
                     args["id"] = kDecimal(poll);
                     return route("schedule_poll", kDecimal(poll), std::move(args));
                 });
        t.insert("/modules/tasks/time_report", [](const QUrl &, const Query &q, qint64) {
            return onlyTrimmed("time_report", q, {"month"});
        });
        t.insert("/modules/tasks/view", [](const QUrl &, const Query &, qint64 id) {
            return std::optional(id >= 1 ? route("task", id) : route("tasks"));
        });
        t.insert("/modules/financeiro/itens_buy", [](const QUrl &, const Query &q, qint64) {
            return onlyTrimmed("purchases", q, {"tab"});
        });
        t.insert("/modules/projetos/work_order_quotations",
                 [](const QUrl &, const Query &q, qint64) {
                     return onlyTrimmed("quotations", q, {"q"});
                 });
        t.insert(
            "/modules/tickets/gyoumu/case_list",
            [](const QUrl &, const Query &q, qint64) -> std::optional<WebNativeRoute> {
                if (!q.only({"scope", "case", "q", "fstate", "section", "show_internal", "status"}))
                    return std::nullopt;
                return route("tickets", 0, q.asArgs());
            });
        t.insert("/modules/tickets/v2/view",
                 [](const QUrl &url, const Query &q, qint64) -> std::optional<WebNativeRoute> {
                     const QString idText = q.trimmed("id");
                     if (url.hasFragment() || !q.onlyOnce({"id", "stage"}) ||
                         !matches("^[1-9][0-9]{0,8}$", idText))
                         return std::nullopt;
                     static const QSet<QString> stages = {"summary",    "visit",    "service",
                                                          "project",    "obra",     "purchase",
                                                          "production", "logistics"};
                     if (q.has("stage") && !stages.contains(q.value("stage")))
                         return std::nullopt;
                     const qint64 id = kDecimal(idText);
                     kjson::Object args;
                     args["id"] = id;
                     const QString stage = q.trimmed("stage");
                     if (q.has("stage") && stage != u"summary")
                         args["stage"] = kjson::jstr(stage);
                     return route("ticket", id, std::move(args));
                 });
        t.insert("/modules/cadastros/material_stock/view",
                 [](const QUrl &, const Query &q, qint64 id) -> std::optional<WebNativeRoute> {
                     if (!q.only({"id"}) || id < 1)
                         return std::nullopt;
                     kjson::Object args;
                     args["id"] = id;
                     return route("stock_item", id, std::move(args));
                 });
        t.insert("/modules/cadastros/material_stock/receiving",
                 [](const QUrl &url, const Query &q, qint64) -> std::optional<WebNativeRoute> {
                     if (url.hasFragment() || !q.onlyOnce({"q", "mine"}))
                         return std::nullopt;
                     if (q.has("mine") && q.value("mine") != u"0" && q.value("mine") != u"1")
                         return std::nullopt;
                     kjson::Object args;
                     if (q.has("q"))
                         args["q"] = kjson::jstr(q.value("q"));
                     if (q.has("mine"))
                         args["mine"] = q.value("mine") == u"1";
                     return route("stock_receiving", 0, std::move(args));
                 });
        t.insert("/modules/comercial_vendas/pre_registrations",
                 [](const QUrl &url, const Query &q, qint64) -> std::optional<WebNativeRoute> {
                     if (url.hasFragment() || !q.pairs.isEmpty())
                         return std::nullopt;
                     kjson::Object args;
                     args["pane"] = "leads";
                     return route("leads", 0, std::move(args));
                 });
        t.insert("/modules/comercial_vendas/pre_registration_view",
                 [](const QUrl &url, const Query &q, qint64) -> std::optional<WebNativeRoute> {
                     const QString lead = q.trimmed("id");
                     if (url.hasFragment() || !q.onlyOnce({"id", "tab"}) ||
                         !matches("^pre_[A-Za-z0-9_]{1,76}$", lead))
                         return std::nullopt;
                     if (q.has("tab") && q.value("tab") != u"tasks")
                         return std::nullopt;
                     kjson::Object args;
                     args["lead"] = kjson::jstr(lead);
                     if (q.has("tab"))
                         args["tab"] = "tasks";
                     return route("lead", 0, std::move(args));
                 });
        t.insert("/modules/events/view",
                 [](const QUrl &url, const Query &q, qint64) -> std::optional<WebNativeRoute> {
                     const QString idText = q.trimmed("id");
                     if (!KWorkspaceStore::instance().current().isCore() || !q.onlyOnce({"id"}) ||
                         !matches("^[1-9][0-9]{0,8}$", idText))
                         return std::nullopt;
                     if (url.hasFragment() && url.fragment() != u"production")
                         return std::nullopt;
                     const qint64 id = kDecimal(idText);
                     kjson::Object args;
                     args["id"] = id;
                     if (url.hasFragment())
                         args["tab"] = "production";
                     return route("event", id, std::move(args));
                 });
        t.insert("/modules/reports/bug_report_view",
                 [](const QUrl &, const Query &q, qint64 id) -> std::optional<WebNativeRoute> {
                     if (id < 1 || !q.only({"id"}))
                         return std::nullopt;
                     return route("report", id);
                 });
        t.insert("/modules/fabricacao/delivery_notes",
                 [](const QUrl &, const Query &q, qint64) { return mfgDocs("dn", q); });
        t.insert("/modules/fabricacao/invoices",
                 [](const QUrl &, const Query &q, qint64) { return mfgDocs("inv", q); });
        t.insert("/purchase_receipts",
                 [](const QUrl &url, const Query &q, qint64) -> std::optional<WebNativeRoute> {
                     if (url.hasFragment() || !q.onlyOnce({"q", "from"}))
                         return std::nullopt;
                     if (q.has("from") && q.value("from") != u"dadi_qr")
                         return std::nullopt;
                     kjson::Object args;
                     putTrimmed(args, q, "q");
                     return route("receipts", 0, std::move(args));
                 });
        t.insert("/purchase_receipt_detail",
                 [](const QUrl &url, const Query &q, qint64) -> std::optional<WebNativeRoute> {
                     if (url.hasFragment() ||
                         !q.onlyOnce({"ticket_id", "part_id", "purchase_order_ref", "return_to"}))
                         return std::nullopt;
                     qint64 numbers[2] = {0, 0};
                     const char *names[2] = {"ticket_id", "part_id"};
                     for (int i = 0; i < 2; ++i) {
                         if (!q.has(names[i]))
                             continue;
                         const std::optional<qint64> n = kDecimalValue(q.trimmed(names[i]));
                         if (!n || *n < 1)
                             return std::nullopt;
                         numbers[i] = *n;
                     }
                     const QString ref = q.trimmed("purchase_order_ref");
                     if (ref.size() > 200 || (numbers[0] < 1 && ref.isEmpty()))
                         return std::nullopt;
                     kjson::Object args;
                     for (int i = 0; i < 2; ++i) {
                         if (numbers[i] >= 1)
                             args[names[i]] = numbers[i];
                     }
                     if (!ref.isEmpty())
                         args["purchase_order_ref"] = kjson::jstr(ref);
                     return route("receipt_detail", 0, std::move(args));
                 });
        return t;
    }();
    return table;
}

bool isTelevision(const Query &q)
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
    return path.startsWith(u"/system/") ? path.mid(7) : path;
}

} // namespace

std::optional<WebNativeRoute> kWebNativeRoute(const QString &link)
{
    const std::optional<QUrl> parsed = parseLink(link);
    if (!parsed)
        return std::nullopt;
    const QUrl &url = *parsed;
    if (!url.scheme().isEmpty() && !webScheme(url))
        return std::nullopt;
    if (!url.userInfo().isEmpty())
        return std::nullopt;
    if (!url.scheme().isEmpty() && url.host().isEmpty())
        return std::nullopt;
    if (!url.host().isEmpty() && !passesHostRule(url))
        return std::nullopt;
    if (!url.path().startsWith(u'/'))
        return std::nullopt;
    const Query query(url);
    if (isTelevision(query))
        return std::nullopt;
    QString path = withoutSystem(url.path());
    path = stripOnce(path, u"/");
    path = stripOnce(path, u".php");
    path = stripOnce(path, u"/index");
    if (path == u"/modules/developer" && !query.only({"scope"}))
        return std::nullopt;
    if (path == u"/modules/developer/view" && !query.only({"id"}))
        return std::nullopt;
    if (path.startsWith(u"/modules/developer"))
        return kDxNativeRoute(link.trimmed());
    const qint64 id = kDecimal(query.value("id"));
    const auto row = mainTable().constFind(path);
    if (row == mainTable().cend())
        return std::nullopt;
    return (*row)(url, query, id);
}

std::optional<WebNativeRoute> kDxNativeRoute(const QString &link)
{
    const std::optional<QUrl> parsed = parseLink(link);
    if (!parsed || (!webScheme(*parsed) && !parsed->scheme().isEmpty()))
        return std::nullopt;
    const QUrl &url = *parsed;
    const Query q(url);
    if (isTelevision(q))
        return std::nullopt;
    QString path = withoutSystem(url.path());
    path = stripOnce(path, u".php");
    path = stripOnce(path, u"/index");
    path = stripOnce(path, u"/");
    if (!path.startsWith(u"/modules/developer"))
        return std::nullopt;
    const qint64 id = kDecimal(q.value("id"));
    if (path == u"/modules/developer") {
        kjson::Object args;
        if (!q.value("scope").isEmpty())
            args["scope"] = kjson::jstr(q.value("scope"));
        return route("report_center", 0, std::move(args));
    }
    if (path == u"/modules/developer/my_reports")
        return route("reports");
    if (path == u"/modules/developer/view")
        return id >= 1 ? std::optional(route("report", id)) : std::nullopt;
    if (path == u"/modules/developer/downloads")
        return route("downloads");
    if (path == u"/modules/developer/servicos/financeiro") {
        if (url.hasFragment() || !q.onlyOnce({"fintab", "invsub", "costsub", "client"}))
            return std::nullopt;
        return route("dx_finance", 0, q.asArgs());
    }
    if (path == u"/modules/developer/servicos/capa_institucional")
        return route("media_studio", 0, q.asArgs());
    if (path == u"/modules/developer/servicos/clientes") {
        kjson::Object args = q.asArgs();
        args["page"] = "developer/clients";
        return route("native_page", 0, std::move(args));
    }
    return std::nullopt;
}
