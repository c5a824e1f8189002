#include "nav/nav.h"

#include "core/session.h"
#include "dadi/dadi_routes.h"
#include "kits/tv_overlays/ai_screen_tv.h"
#include "l10n/lang.h"
#include "l10n/s.h"
#include "nav/hub.h"
#include "nav/modules.h"
#include "nav/route_values.h"
#include "nav/screen_registry.h"
#include "nav/web_menu.h"
#include "nav/web_native_route.h"
#include "screens/logistics/daskel_private_asset.h"
#include "screens/presentations/presentation_urls.h"
#include "ui/kit/links.h"
#include "ui/runtime/navigator.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {

struct RouteRow {
    const char *key;
    const char *className;
    const char *values;
};

constexpr RouteRow kRouteRows[] = {
#define K_ROUTE(key, className, values) {key, className, values},
#include "nav/route_table.inc"
#undef K_ROUTE
};

/// Television rows whose overlay key is fixed.
struct TvRow {
    const char *key;
    const char *overlayKey;
    const char *className;
    const char *values;
};

constexpr TvRow kTvRows[] = {
    {"service_workload", "service_workload_tv", "ServiceWorkloadScreen", "production=b:0"},
    {"production_workload", "production_workload_tv", "ServiceWorkloadScreen", "production=b:1"},
    {"factory_board", "factory_tv", "FactoryBoardScreen", ""},
    {"sales_design_tv", "sales_design_tv", "SalesDesignTvScreen", ""},
    {"operations_v2_tv", "operations_v2_tv", "OpsV2TvScreen", ""},
    {"factory_v2_tv", "factory_v2_tv", "FactoryV2TvScreen", ""},
    {"factory_v3_tv", "factory_v3_tv", "FactoryV3TvScreen", "procs=t:procs"},
    {"live_map_tv", "tv_live_map", "LiveMapTvScreen",
     "company=t:company;center=t:center;zoom=t:zoom"},
    {"team_map_tv", "team_location_map", "TeamMapTvScreen", "department=t:dept"},
};

const QStringList kPeopleTvKeys = {
    "tv_staff_v2",           "calendar_v2_tv",     "mural_v2_tv",      "rudazo_v2_tv",
    "services_in_out_v2_tv", "time_tasking_v2_tv", "tasks_flow_v2_tv", "stock_flow_v2_tv"};

QString screenClass(QWidget *screen)
{
    if (auto *titled = qobject_cast<KTitledPage *>(screen))
        screen = titled->content();
    if (auto *placeholder = qobject_cast<KPlaceholderPage *>(screen))
        return placeholder->className();
    return QString::fromLatin1(screen->metaObject()->className());
}

QWidget *make(const char *className, kjson::Object values = {})
{
    return KScreenRegistry::make(QString::fromLatin1(className), values);
}

QWidget *tvHost(const QString &overlayKey, const QString &className, kjson::Object screenValues)
{
    kjson::Object values;
    values["overlayKey"] = kjson::jstr(overlayKey);
    values["screen"] = kjson::jstr(className);
    values["screenValues"] = std::move(screenValues);
    return make("DadiTvOverlays", std::move(values));
}

kjson::Object withId(kjson::Object args, qint64 id)
{
    if (id >= 1)
        args["id"] = id;
    return args;
}

kjson::Value textOrNull(const QString &text)
{
    return text.isEmpty() ? kjson::Value(nullptr) : kjson::Value(kjson::jstr(text));
}

kjson::Value numberOrNull(qint64 n)
{
    return n >= 1 ? kjson::Value(n) : kjson::Value(nullptr);
}

/// A screen `open` pushes for a `web` link, or the deck player marker.
struct NativeScreen {
    bool presentation = false;
    QString className;
    kjson::Object values;
};

QString trimmedSuffix(QString path, QStringView suffix)
{
    if (path.endsWith(suffix))
        path.chop(suffix.size());
    return path;
}

std::optional<NativeScreen> nativeForWebUrl(const QString &link)
{
    if (isDxPresentationUrl(link))
        return NativeScreen{true, QStringLiteral("DxPresentationScreen"), {}};
    if (isPresentationListUrl(link))
        return NativeScreen{false, QStringLiteral("PresentationsScreen"), {}};
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    QString path = url.path();
    if (path.startsWith(u"/system/"))
        path = path.mid(7);
    path = trimmedSuffix(path, u".php");
    path = trimmedSuffix(path, u"/");
    const QUrlQuery query(url);
    const auto value = [&query](const char *key) {
        return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
    };
    static const QRegularExpression dx(
        QStringLiteral("^/modules/(developer/dx_operations|dx_v2(/index)?)$"));
    if (dx.match(path).hasMatch() && value("tv") != u"1") {
        kjson::Object values;
        values["periodSeconds"] = 10;
        return NativeScreen{false, QStringLiteral("DxV2Screen"), values};
    }
    const KHub &hub = KHub::instance();
    if (path == u"/modules/tasks/time_report" && hub.has(QStringLiteral("time_report"))) {
        const QString userId = value("user_id");
        if (userId.isEmpty() || userId == KSession::instance().userId()) {
            kjson::Object values;
            values["month"] = kjson::jstr(value("month"));
            return NativeScreen{false, QStringLiteral("TimeReportScreen"), values};
        }
        return std::nullopt;
    }
    if (path == u"/modules/financeiro/itens_buy" && hub.has(QStringLiteral("purchases"))) {
        kjson::Object values;
        values["tab"] = kjson::jstr(value("tab"));
        return NativeScreen{false, QStringLiteral("PurchasesScreen"), values};
    }
    if (path == u"/modules/tickets/gyoumu/quote_list" && hub.has(QStringLiteral("quotes")))
        return NativeScreen{false, QStringLiteral("QuotesScreen"), {}};
    if (path == u"/modules/projetos/work_order_quotations" &&
        hub.has(QStringLiteral("quotations"))) {
        kjson::Object values;
        values["searchText"] = "";
        return NativeScreen{false, QStringLiteral("QuotationsScreen"), values};
    }
    if (path.startsWith(u"/modules/cadastros/material_stock") && hub.has(QStringLiteral("stock"))) {
        const qint64 id = kDecimal(value("id"));
        if ((path.endsWith(u"/view") || path.endsWith(u"/edit")) && id >= 1) {
            kjson::Object values;
            values["id"] = id;
            return NativeScreen{false, QStringLiteral("StockItemScreen"), values};
        }
        static const QRegularExpression list(
            QStringLiteral("/material_stock(/index|/dashboard)?$"));
        if (list.match(path).hasMatch()) {
            kjson::Object values;
            values["stockType"] = "";
            values["typeLocked"] = false;
            values["embedded"] = false;
            return NativeScreen{false, QStringLiteral("StockScreen"), values};
        }
    }
    return std::nullopt;
}

} // namespace

void KNav::setRootNavigator(KNavigator *navigator)
{
    m_root = navigator;
}

void KNav::setTabNavigator(KNavigator *navigator)
{
    m_tab = navigator;
}

void KNav::setDesktopActive(bool active)
{
    m_desktopActive = active;
}

KNavigator *KNav::activeNavigator() const
{
    if (m_desktopActive && m_tab)
        return m_tab;
    return m_root;
}

void KNav::setGoToTab(QObject *owner, TabSwitch tabSwitch)
{
    m_goToTabOwner = owner;
    m_goToTab = std::move(tabSwitch);
}

void KNav::releaseGoToTab(const QObject *owner)
{
    if (m_goToTabOwner == owner) {
        m_goToTabOwner = nullptr;
        m_goToTab = {};
    }
}

bool KNav::hasGoToTab() const
{
    return m_goToTab && m_goToTabOwner;
}

void KNav::goToTab(int tab) const
{
    if (hasGoToTab())
        m_goToTab(tab);
}

void KNav::setOpenInNewTab(QObject *owner, NewTabOpener opener)
{
    m_openInNewTabOwner = owner;
    m_openInNewTab = std::move(opener);
}

void KNav::releaseOpenInNewTab(const QObject *owner)
{
    if (m_openInNewTabOwner == owner) {
        m_openInNewTabOwner = nullptr;
        m_openInNewTab = {};
    }
}

KNav::NewTabOpener KNav::openInNewTab() const
{
    return m_openInNewTabOwner ? m_openInNewTab : NewTabOpener();
}

std::optional<QString> KNav::habitPageOfClass(const QString &className)
{
    static const QHash<QString, QString> pages = {
        {"TaskCreateScreen", "taskForm"},
        {"TaskDetailScreen", "taskDetail"},
        {"SearchScreen", "search"},
        {"ReportComposeScreen", "reportForm"},
        {"NotificationsScreen", "notifications"},
        {"ApprovalsScreen", "approvals"},
    };
    if (const auto it = pages.constFind(className); it != pages.cend())
        return *it;
    return std::nullopt;
}

QCoro::Task<QVariant> KNav::push(QWidget *screen, std::optional<QString> habitPage)
{
    KNavigator *navigator = activeNavigator();
    if (!navigator) {
        delete screen;
        co_return QVariant();
    }
    if (!habitPage)
        habitPage = habitPageOfClass(screenClass(screen));
    if (habitPage)
        screen->setProperty("habitPage", *habitPage);
    co_return co_await navigator->push(screen);
}

QCoro::Task<QVariant> KNav::pushNamed(QWidget *screen, QString key)
{
    std::optional<QString> page = m_habitOfKey ? m_habitOfKey(key) : std::nullopt;
    co_return co_await push(screen, page);
}

QCoro::Task<QVariant> KNav::pushOnRoot(QWidget *screen)
{
    KNavigator *navigator = m_root ? m_root.data() : m_tab.data();
    if (!navigator) {
        delete screen;
        co_return QVariant();
    }
    co_return co_await navigator->push(screen);
}

QCoro::Task<QVariant> KNav::open(QString route, KOpenParams params)
{
    kjson::Object retired;
    retired["route"] = kjson::jstr(route);
    retired["url"] = kjson::jstr(params.webUrl);
    if (KWebMenu::isRetiredMonthlyPl(retired))
        co_return co_await push(make("DisabledMonthlyPlScreen"), QString());

    const QStringList pieces = route.split(u':');
    const QString key = pieces.value(0);
    const QString routeArg = pieces.size() >= 2 ? pieces.at(1) : QString();

    if (key == u"dadi_call") {
        if (!activeNavigator())
            co_return QVariant();
        co_return co_await push(make("showDadiCallWizard"), QString());
    }
    if (QWidget *floor = dadiScreenFor(key, withId(params.args, params.id), params.label))
        co_return co_await push(floor, QString());
    if (key == u"clock") {
        goToTab(AttendanceTab);
        co_return QVariant();
    }
    co_return co_await openKey(key, routeArg, std::move(params));
}

QCoro::Task<QVariant> KNav::openKey(QString key, QString routeArg, KOpenParams params)
{
    const KRouteInput in{params.id, params.label, params.webUrl, params.args, routeArg};
    const qint64 id = params.id;
    QWidget *screen = nullptr; // the row's screen, pushed with the key's work-habits page
    bool handled = true;       // false: the row falls through to the notifications screen

    const auto tab = [this](int index) { goToTab(index); };
    if (key == u"home") {
        tab(HomeTab);
    } else if (key == u"attendance") {
        tab(AttendanceTab);
    } else if (key == u"tasks") {
        tab(TasksTab);
    } else if (key == u"reports") {
        tab(ReportsTab);
    } else if (key == u"task") {
        if (id >= 1)
            screen = make("TaskDetailScreen", kRouteValues("id=id", in));
        else
            tab(TasksTab);
    } else if (key == u"report") {
        if (id < 1) {
            tab(ReportsTab);
            co_return QVariant();
        }
        co_return co_await push(make("showReportPanel", kRouteValues("reportId=id", in)));
    } else if (key == u"module") {
        screen = KModules::screenFor(in.text("key"));
    } else if (key == u"dx_presentation" || key == u"presentation") {
        co_return co_await openPresentation(params.args, QString());
    } else if (key == u"wiki_topic") {
        if (id >= 1)
            screen = make("wikiTopicDestination", kRouteValues("id=id", in));
    } else if (key == u"approvals") {
        if (KHub::instance().has(QStringLiteral("approvals"))) {
            kjson::Object values;
            values["filter"] = textOrNull(routeArg);
            screen = make("ApprovalsScreen", values);
        } else {
            screen = make("AttendanceRequestsScreen", kRouteValues("scope=c:mine", in));
        }
    } else if (key == u"ticket") {
        if (!params.webUrl.isEmpty() && in.number("id") >= 1) {
            if (!KHub::instance().loaded()) {
                QPointer<KNav> guard(this);
                co_await KHub::instance().refresh();
                if (!guard)
                    co_return QVariant();
            }
            if (!KHub::instance().has(QStringLiteral("tickets"))) {
                kOpenWeb(params.webUrl);
                co_return QVariant();
            }
            screen = make("TicketDetailScreen", kRouteValues("ticket=n:id;focusStage=t:stage", in));
        } else if (id < 1) {
            screen = make("TicketsScreen", kRouteValues("initialFstate=c:all;initial=o:", in));
        } else {
            screen = make("TicketDetailScreen", kRouteValues("ticket=id", in));
        }
    } else if (key == u"schedule_poll") {
        const qint64 poll = id >= 1 ? id : in.number("id");
        if (!KHub::instance().loaded()) {
            QPointer<KNav> guard(this);
            co_await KHub::instance().refresh();
            if (!guard)
                co_return QVariant();
        }
        if (poll >= 1 && KHub::instance().has(QStringLiteral("calendar"))) {
            kjson::Object values;
            values["poll"] = poll;
            values["webUrl"] = kjson::jstr(params.webUrl);
            screen = make("SchedulePollScreen", values);
        } else if (!params.webUrl.isEmpty()) {
            kOpenWeb(params.webUrl);
        }
    } else if (key == u"attendance_request") {
        kjson::Object values = kRouteValues("date=t:date;attendanceType=t:attendance_type", in);
        QString kind = routeArg.isEmpty() ? in.text("kind") : routeArg;
        values["kind"] = kjson::jstr(kind.isEmpty() ? QStringLiteral("absence") : kind);
        screen = make("AttendanceRequestFormScreen", values);
    } else if (key == u"attendance_request_detail") {
        screen = id < 1 ? make("RequestHistoryScreen")
                        : make("AttendanceRequestDetailScreen",
                               kRouteValues("id=id;kind=t:kind|absence", in));
    } else if (key == u"work_schedule_rules") {
        kjson::Object values;
        values["title"] = kjson::jstr(
            params.label.isEmpty() ? S::t(QStringLiteral("mod_attendance_hub")) : params.label);
        values["webUrl"] = kjson::jstr(params.webUrl);
        screen = make("WorkScheduleRulesScreen", values);
    } else if (key == u"calendar") {
        screen = new KTitledPage(S::t(QStringLiteral("cal_title")), make("CalendarScreen"));
    } else if (key == u"profile") {
        screen = new KTitledPage(S::t(QStringLiteral("profile_title")),
                                 make("ProfileScreen", kRouteValues("page=c:profile", in)));
    } else if (key == u"stock_item") {
        screen = in.number("id") >= 1 ? make("StockItemScreen", kRouteValues("id=n:id", in))
                                      : make("StockScreen", kRouteValues("stockType=c:", in));
    } else if (key == u"stock_receiving") {
        kjson::Object values = kRouteValues("searchText=t:q", in);
        values["onlyMine"] = kjson::isTrue(kjson::at(params.args, "mine"));
        screen = make("StockReceivingScreen", values);
    } else if (key == u"gyoumu_worklist") {
        QString kind = in.text("kind");
        if (kind.isEmpty())
            kind = routeArg.isEmpty() ? QStringLiteral("receiving") : routeArg;
        kjson::Object values;
        values["kind"] = kjson::jstr(kind);
        screen = make("GyoumuWorklistScreen", values);
    } else if (key == u"mfg_docs") {
        kjson::Object values =
            kRouteValues("record=r:id;tab=t:tab;statusGroup=t:status_group;access=t:access", in);
        values["document"] = in.text("doc") == u"inv" ? "inv" : "dn";
        screen = make("MfgDocsScreen", values);
    } else if (key == u"outsourced") {
        if (routeArg == u"record" && in.recordId("id") >= 1) {
            co_return co_await pushNamed(
                make("OutsourcedFormScreen", kRouteValues("record=r:id", in)), key);
        }
        kjson::Object values = kRouteValues("record=r:id", in);
        values["startNew"] = in.text("new") == u"true" || in.text("new") == u"1";
        screen = make("OutsourcedScreen", values);
    } else if (key == u"project_file") {
        if (in.number("id") >= 1 && in.number("attachment_id") >= 1)
            screen = make("ProjectFileScreen",
                          kRouteValues("record=n:id;attachment=n:attachment_id;title=label", in));
        else
            handled = false;
    } else if (key == u"lead") {
        if (in.text("lead").isEmpty()) {
            screen = make("LeadsScreen", kRouteValues("pane=c:leads", in));
        } else {
            kjson::Object values = kRouteValues("lead=t:lead", in);
            values["initialTab"] = in.text("tab") == u"tasks" ? "tasks" : "";
            screen = make("LeadDetailScreen", values);
        }
    } else if (key == u"site_quote") {
        screen = id < 1 ? make("LeadsScreen", kRouteValues("pane=c:site_quotes", in))
                        : make("SiteQuoteDetailScreen", kRouteValues("id=id", in));
    } else if (key == u"my_purchases") {
        kjson::Object values = kRouteValues("tab=t:tab", in);
        values["record"] = id >= 1 ? id : in.number("id");
        screen = make("MyPurchasesScreen", values);
    } else if (key == u"rudazo") {
        screen =
            id < 1 ? make("RudazoScreen") : make("RudazoDetailScreen", kRouteValues("id=id", in));
    } else if (key == u"supplier" || key == u"client") {
        kjson::Object values;
        values["type"] = kjson::jstr(key);
        if (id < 1) {
            screen = make("DirectoryScreen", values);
        } else {
            values["id"] = id;
            screen = make("DirectoryDetailScreen", values);
        }
    } else if (key == u"native_page") {
        if (!in.text("page").isEmpty()) {
            kjson::Object values = kRouteValues("page=t:page;title=label", in);
            values["query"] = withId(params.args, id);
            screen = make("NativePageScreen", values);
        }
    } else if (key == u"native_form") {
        kjson::Object values;
        values["endpoint"] = "/api/mobile/brisel/v1/form_view.php";
        values["query"] = withId(params.args, id);
        screen = make("GuidedFormScreen", values);
    } else if (key == u"dadi_quote") {
        kjson::Object values;
        values["preRegistration"] = textOrNull(in.text("pre_registration_id"));
        screen = make("DadiQuoteScreen", values);
    } else if (key == u"dadi_contracts") {
        kjson::Object values;
        values["quote"] = numberOrNull(in.number("quote_id"));
        screen = make("DadiContractsScreen", values);
    } else if (key == u"dadi_events") {
        kjson::Object values;
        values["event"] = numberOrNull(in.number("id"));
        screen = make("DadiEventsScreen", values);
    } else if (key == u"invoice") {
        screen = in.recordId("id") < 1 ? make("InvoicesScreen")
                                       : make("InvoiceDetailScreen", kRouteValues("id=r:id", in));
    } else if (key == u"events") {
        kjson::Object values;
        values["focus"] = nullptr;
        screen = make("EventsScreen", values);
    } else if (key == u"event") {
        if (in.text("tab") == u"production" && in.recordId("id") >= 1) {
            screen = make("EventDetailScreen", kRouteValues("id=r:id;initialTab=c:production", in));
        } else {
            kjson::Object values;
            values["focus"] = in.recordId("id");
            screen = make("EventsScreen", values);
        }
    } else if (key == u"daskel_map_preview") {
        if (id >= 1 && id <= 999'999'999)
            screen = make("DaskelMapScreen", kRouteValues("id=id", in));
    } else if (key == u"daskel_private_asset") {
        if (DaskelPrivateAssetScreen::validSelection(in.text("kind"), id))
            screen =
                make("DaskelPrivateAssetScreen", kRouteValues("kind=t:kind;id=id;title=label", in));
    } else if (key == u"flow_tv") {
        const QString panel = in.text("panel");
        const QString overlay = panel == u"time_tasking" ? QStringLiteral("time_tasking_tv")
                                                         : panel + QStringLiteral("_flow_tv");
        screen = tvHost(overlay, QStringLiteral("FlowTvScreen"), kRouteValues("panel=t:panel", in));
    } else if (key == u"people_v2_tv") {
        const QString board = in.text("key");
        if (kPeopleTvKeys.contains(board))
            screen =
                tvHost(board, QStringLiteral("PeopleV2TvScreen"), kRouteValues("key=t:key", in));
    } else if (key == u"tv_board") {
        const QString board = in.text("key");
        if (board == u"department_tasks_tv" || board == u"factory_capacity_tv")
            screen =
                tvHost(board, QStringLiteral("TvBoardTvScreen"), kRouteValues("key=t:key", in));
        else
            handled = false;
    } else if (key == u"zvr_fenlo_tv") {
        kjson::Object options;
        for (const char *name : {"boards", "board", "dwell", "map"}) {
            const QString text = in.text(name);
            if (!text.isEmpty())
                options[name] = kjson::jstr(text);
        }
        kjson::Object values;
        values["options"] = options;
        screen = tvHost(QStringLiteral("zvr_fenlo_tv"), QStringLiteral("ZvrFenloTvScreen"), values);
    } else if (key == u"ai_screen_tv") {
        const QString view = in.text("screen");
        if (QStringList{"galaxy", "graph", "opsmap", "office"}.contains(view))
            screen = tvHost(AiScreenTvScreen::keyOf(view), QStringLiteral("AiScreenTvScreen"),
                            kRouteValues("screen=t:screen", in));
    } else {
        handled = false;
        for (const TvRow &row : kTvRows) {
            if (key == QLatin1String(row.key)) {
                screen = tvHost(QString::fromLatin1(row.overlayKey),
                                QString::fromLatin1(row.className), kRouteValues(row.values, in));
                handled = true;
            }
        }
        for (const RouteRow &row : kRouteRows) {
            if (!handled && key == QLatin1String(row.key)) {
                screen = make(row.className, kRouteValues(row.values, in));
                handled = true;
            }
        }
    }
    if (screen)
        co_return co_await pushNamed(screen, key);
    if (handled)
        co_return QVariant();

    if (key == u"chat" || key == u"velchat" || key == u"messenger") {
        co_await KVelchat::open();
        co_return QVariant();
    }
    if (key == u"web")
        co_return co_await openWeb(std::move(params));
    if (key == u"browser" && kOpenWeb(params.webUrl))
        co_return QVariant();
    co_return co_await pushNamed(make("NotificationsScreen"), key);
}

QCoro::Task<QVariant> KNav::openWeb(KOpenParams params)
{
    const QString url = params.webUrl;
    kjson::Object chat;
    chat["url"] = kjson::jstr(url);
    if (KVelchat::isChatItem(chat)) {
        co_await KVelchat::open();
        co_return QVariant();
    }
    if (url.contains(u"/modules/announcements/")) {
        static const QRegularExpression idPattern(
            QStringLiteral("(?:announcement_id|[?&]id)=(\\d+)"));
        const QRegularExpressionMatch m = idPattern.match(url);
        kjson::Object values;
        values["id"] = m.hasMatch() ? kDecimal(m.captured(1)) : 0;
        co_return co_await pushNamed(make("AnnouncementsScreen", values), QStringLiteral("web"));
    }
    if (const std::optional<NativeScreen> native = nativeForWebUrl(url)) {
        if (native->presentation)
            co_return co_await openPresentation(params.args, url);
        co_return co_await pushNamed(KScreenRegistry::make(native->className, native->values),
                                     QStringLiteral("web"));
    }
    if (kOpenWeb(url))
        co_return QVariant();
    co_return co_await pushNamed(make("NotificationsScreen"), QStringLiteral("web"));
}

QCoro::Task<QVariant> KNav::openPresentation(kjson::Object args, QString url)
{
    kjson::Object merged;
    const QUrl parsed(url, QUrl::StrictMode);
    if (!url.isEmpty() && parsed.isValid()) {
        for (const auto &[name, value] : QUrlQuery(parsed).queryItems(QUrl::FullyDecoded))
            merged[kjson::jstr(name).c_str()] = kjson::jstr(value);
    }
    for (const auto &entry : args)
        merged[entry.key()] = entry.value();
    const KRouteInput in{0, {}, {}, merged, {}};
    QString lang = in.text("screen_lang");
    if (lang.isEmpty())
        lang = in.text("tv_lang");
    lang = KLang::ownCode(lang);
    QString deck = in.text("deck");
    if (deck.isEmpty())
        deck = presentationDeckFromUrl(url).value_or(QStringLiteral("dx"));
    kjson::Object values;
    values["deck"] = kjson::jstr(deck);
    values["lang"] = kjson::jstr(lang);
    values["theme"] =
        kjson::jstr(in.text("theme").isEmpty() ? QStringLiteral("system") : in.text("theme"));
    values["kiosk"] = in.text("kiosk") == u"1" || in.text("tv") == u"1";
    co_return co_await pushOnRoot(make("DxPresentationScreen", values));
}

QCoro::Task<QVariant> KNav::openNotice(QString route, qint64 id, QString webUrl, kjson::Object args,
                                       QString label)
{
    std::optional<WebNativeRoute> web;
    bool looked = false;
    if (route.startsWith(u"approvals")) {
        web = kWebNativeRoute(webUrl);
        looked = true;
    }
    const bool direct = route != u"web" && route != u"browser";
    if (!direct && !looked)
        web = kWebNativeRoute(webUrl);
    // Parameters are built as locals: a temporary argument of a coroutine call inside a
    // co_await expression is destroyed twice by the compiler in use.
    KOpenParams params{id, label, webUrl, args};
    if ((direct && (!web || web->route != u"attendance_request_detail")) || !web)
        co_return co_await open(route, std::move(params));
    params.id = web->id;
    for (const auto &entry : web->args)
        params.args[entry.key()] = entry.value();
    co_return co_await open(web->route, std::move(params));
}

QCoro::Task<bool> KNav::openDestination(QString link, QString currentRoute)
{
    const std::optional<WebNativeRoute> web = kWebNativeRoute(link);
    if (web && web->route != currentRoute) {
        KOpenParams params{web->id, {}, link, web->args};
        co_await open(web->route, std::move(params));
        co_return true;
    }
    co_return kOpenWeb(link);
}
