/*
 * Registers the TV screens, their routes and their QA entries with the area registry. A route
 * handler turns the request into a JSON object of values, and pushTv wraps these with a class name
 * and an overlay key before pushing the host on the root. The class name is the link: the string a
 * route passes must equal the one its factory is registered under in addScreens. The value names
 * must agree too, since the factories read them back by the same strings. QA entries re-enter
 * through the same routes, except for the live map, whose panel is opened on the screen after the
 * push.
 */
#include "screens/tv_hosts/area.h"

#include "core/detach.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_maps/tv_maps.h"
#include "nav/area_registry.h"
#include "nav/nav.h"
#include "nav/route_values.h"
#include "nav/screen_registry.h"
#include "screens/tv_hosts/factory_board_screen.h"
#include "screens/tv_hosts/flow_tv_screen.h"
#include "screens/tv_hosts/model/endpoints.h"
#include "screens/tv_hosts/service_workload_screen.h"
#include "screens/tv_hosts/tv_screens.h"

#include <QApplication>

namespace tv_hosts_area {

// The accepted keys of the people route; a matching key serves both as the overlay key and as the
// screen's own `key` value.
const QStringList kPeopleKeys = {"tv_staff_v2",      "calendar_v2_tv",        "mural_v2_tv",
                                 "rudazo_v2_tv",     "services_in_out_v2_tv", "time_tasking_v2_tv",
                                 "tasks_flow_v2_tv", "stock_flow_v2_tv"};
const QStringList kBoardKeys = {"department_tasks_tv", "factory_capacity_tv"};
const QStringList kAiScreens = {"galaxy", "graph", "opsmap", "office"};

/// The screen wrapped in the overlay host under its overlay key, pushed above everything.
QCoro::Task<QVariant> pushTv(QString overlayKey, QString className, kjson::Object screenValues)
{
    // The screen's values stay nested under their own name, so a value called `screen` (openAi
    // sends one) cannot overwrite the class name.
    kjson::Object values;
    values["overlayKey"] = kjson::jstr(overlayKey);
    values["screen"] = kjson::jstr(className);
    // The parameters are by value and live in the coroutine frame, so moving from them here leaves
    // the caller's objects alone.
    values["screenValues"] = std::move(screenValues);
    QWidget *host = KScreenRegistry::make(QStringLiteral("DadiTvOverlays"), values);
    QCoro::Task<QVariant> pushed = KNav::instance().pushOnRoot(host);
    co_return co_await std::move(pushed);
}

/// A route whose screen and overlay key are fixed; `spec` builds its values.
struct FixedRoute {
    // All four are string literals with static lifetime; the route lambdas rely on this when they
    // keep `spec` as a bare pointer.
    const char *key;
    const char *overlayKey;
    const char *className;
    const char *spec;
};

// The overlay key may differ from the route key: live_map_tv opens under tv_live_map. The two
// workload rows share one class and differ in the overlay key and the `production` flag.
constexpr FixedRoute kFixed[] = {
    {"sales_design_tv", "sales_design_tv", "SalesDesignTvScreen", ""},
    {"operations_v2_tv", "operations_v2_tv", "OpsV2TvScreen", ""},
    {"factory_v2_tv", "factory_v2_tv", "FactoryV2TvScreen", ""},
    {"factory_v3_tv", "factory_v3_tv", "FactoryV3TvScreen", "procs=t:procs"},
    {"live_map_tv", "tv_live_map", "LiveMapTvScreen",
     "company=t:company;center=t:center;zoom=t:zoom"},
    {"team_map_tv", "team_location_map", "TeamMapTvScreen", "dept=t:dept"},
    {"factory_board", "factory_tv", "FactoryBoardScreen", ""},
    {"service_workload", "service_workload_tv", "ServiceWorkloadScreen", "production=b:0"},
    {"production_workload", "production_workload_tv", "ServiceWorkloadScreen", "production=b:1"},
};

// A key outside kPeopleKeys ends the route with an empty QVariant and pushes nothing, unlike
// openBoard, which hands unknown keys on.
QCoro::Task<QVariant> openPeople(KRouteRequest request)
{
    const KRouteInput in = request.input();
    const QString key = in.text("key");
    if (!kPeopleKeys.contains(key))
        co_return QVariant();
    co_return co_await pushTv(key, QStringLiteral("PeopleV2TvScreen"),
                              kRouteValues("key=t:key", in));
}

QCoro::Task<QVariant> openBoard(KRouteRequest request)
{
    const KRouteInput in = request.input();
    const QString key = in.text("key");
    // Other keys are no TV board: the dispatcher's fallback takes them.
    if (!kBoardKeys.contains(key))
        co_return co_await KNav::instance().openFallback(request.key);
    co_return co_await pushTv(key, QStringLiteral("TvBoardTvScreen"),
                              kRouteValues("key=t:key", in));
}

// Only the parameters with text are kept: with board "a" and the other three empty, the screen
// receives the single pair board, a.
QCoro::Task<QVariant> openZvrFenlo(KRouteRequest request)
{
    const KRouteInput in = request.input();
    kjson::Object params;
    for (const char *name : {"boards", "board", "dwell", "map"}) {
        const QString text = in.text(name);
        if (!text.isEmpty())
            params[name] = kjson::jstr(text);
    }
    kjson::Object values;
    // The nesting matters: the screen's factory walks everything under `params`, so it needs no
    // list of names of its own.
    values["params"] = std::move(params);
    co_return co_await pushTv(QStringLiteral("zvr_fenlo_tv"), QStringLiteral("ZvrFenloTvScreen"),
                              std::move(values));
}

// The overlay key is derived from the panel, which is not checked here against a list of known
// panels.
QCoro::Task<QVariant> openFlow(KRouteRequest request)
{
    const KRouteInput in = request.input();
    co_return co_await pushTv(flow_tv::overlayKeyOf(in.text("panel")),
                              QStringLiteral("FlowTvScreen"), kRouteValues("panel=t:panel", in));
}

// Checks the screen name before anything is built; an unknown one gives an empty QVariant. The
// overlay key is computed from the name, as in openFlow.
QCoro::Task<QVariant> openAi(KRouteRequest request)
{
    const KRouteInput in = request.input();
    const QString screen = in.text("screen");
    if (!kAiScreens.contains(screen))
        co_return QVariant();
    kjson::Object values = kRouteValues("screen=t:screen;look=t:look", in);
    // The menu's entries name no look.
    if (kjson::str(values, "look").isEmpty())
        values.erase("look");
    co_return co_await pushTv(AiScreenTvScreen::keyOf(screen), QStringLiteral("AiScreenTvScreen"),
                              std::move(values));
}

// Each factory returns a fresh widget with no parent given, so whoever calls it must take
// ownership. A value reaches a screen only if its factory reads it here by name.
void addScreens(KAreaRegistry &registry)
{
    using Values = const kjson::Object &;
    using Actions = const KScreenActions &;
    registry.addScreen("SalesDesignTvScreen",
                       [](Values, Actions) -> QWidget * { return new SalesDesignTvScreen; });
    registry.addScreen("OpsV2TvScreen",
                       [](Values, Actions) -> QWidget * { return new OpsV2TvScreen; });
    registry.addScreen("FactoryV2TvScreen",
                       [](Values, Actions) -> QWidget * { return new FactoryV2TvScreen; });
    registry.addScreen("FactoryV3TvScreen", [](Values v, Actions) -> QWidget * {
        return new FactoryV3TvScreen(kjson::str(v, "procs"));
    });
    registry.addScreen("PeopleV2TvScreen", [](Values v, Actions) -> QWidget * {
        return new PeopleV2TvScreen(kjson::str(v, "key"));
    });
    registry.addScreen("LiveMapTvScreen", [](Values v, Actions) -> QWidget * {
        return new LiveMapTvScreen(kjson::str(v, "company"), kjson::str(v, "center"),
                                   kjson::str(v, "zoom"));
    });
    registry.addScreen("TvBoardTvScreen", [](Values v, Actions) -> QWidget * {
        return new TvBoardTvScreen(kjson::str(v, "key"));
    });
    registry.addScreen("ZvrFenloTvScreen", [](Values v, Actions) -> QWidget * {
        QList<std::pair<QString, QString>> params;
        // Flattens the JSON object into name and text pairs, in the order the object iterates its
        // entries.
        for (const auto &entry : kjson::object(kjson::at(v, "params")))
            params.append({kjson::qstr(entry.key()), kjson::str(&entry.value())});
        return new ZvrFenloTvScreen(std::move(params));
    });
    registry.addScreen("TeamMapTvScreen", [](Values v, Actions) -> QWidget * {
        return new TeamMapTvScreen(kjson::str(v, "dept"));
    });
    registry.addScreen("AiScreenTvScreen", [](Values v, Actions) -> QWidget * {
        return new AiScreenTvScreen(kjson::str(v, "screen"), kjson::str(v, "look"));
    });
    registry.addScreen("FlowTvScreen", [](Values v, Actions) -> QWidget * {
        return new FlowTvScreen(kjson::str(v, "panel"));
    });
    registry.addScreen("FactoryBoardScreen",
                       [](Values, Actions) -> QWidget * { return new FactoryBoardScreen; });
    registry.addScreen("ServiceWorkloadScreen", [](Values v, Actions) -> QWidget * {
        // The flag comes from the `production` value of the two workload rows in kFixed: b:1 gives
        // true, b:0 false.
        return new ServiceWorkloadScreen(kjson::isTrue(kjson::at(v, "production")));
    });
}

void addRoutes(KAreaRegistry &registry)
{
    for (const FixedRoute &row : kFixed) {
        const QString overlayKey = QString::fromLatin1(row.overlayKey);
        const QString className = QString::fromLatin1(row.className);
        const char *spec = row.spec;
        // The lambda is no coroutine itself. It builds the values at once and passes everything by
        // value to pushTv, so the running task does not refer to the captures.
        registry.addRoute(
            QString::fromLatin1(row.key), [overlayKey, className, spec](KRouteRequest request) {
                return pushTv(overlayKey, className, kRouteValues(spec, request.input()));
            });
    }
    // These routes check a key, compute an overlay key or filter values, which a row of kFixed
    // cannot express.
    registry.addRoute("people_v2_tv", openPeople);
    registry.addRoute("tv_board", openBoard);
    registry.addRoute("zvr_fenlo_tv", openZvrFenlo);
    registry.addRoute("ai_screen_tv", openAi);
    registry.addRoute("flow_tv", openFlow);
}

/// The live map's screen with the detail panel of a record open (its first page loads first),
/// or with a look: "dark", "bare", "tab=<key>", "search" or "search=<text>".
void openLiveMapPanel(const QString &kind, const QString &key)
{
    // Remembers the live map screens that already exist, so the one made by this open can be told
    // from an earlier one of the same class.
    QSet<QWidget *> before;
    for (QWidget *widget : QApplication::allWidgets())
        if (qobject_cast<LiveMapTvScreen *>(widget))
            before.insert(widget);
    // The open is started but not awaited. The scan below runs straight afterwards, so it finds
    // the screen only if it was created before the open first suspended; otherwise the function
    // ends without opening a panel.
    kDetach(KNav::instance().open(QStringLiteral("live_map_tv")),
            QStringLiteral("opening the live map"));
    // The screen this open made.
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *screen = qobject_cast<LiveMapTvScreen *>(widget);
        if (screen && !before.contains(widget) && screen->view()) {
            if (kind == QLatin1String("look") && key == QLatin1String("dark")) {
                // toggleTheme flips the theme, so a screen that already starts dark must be left
                // as it is.
                if (!screen->dark())
                    screen->toggleTheme();
                return;
            }
            vaduLiveMapOpen(screen->view(), kind, key);
            return;
        }
    }
}

/// QA entries: tv_board:<key>, people_v2_tv:<key>, ai_screen_tv:<screen>[:<look>] (the look a
/// card of the galaxy or the graph: star, galaxy, node, vault), team_map_tv:<dept>,
/// flow_tv:<panel>, zvr_fenlo_tv:<board>, live_map_tv:<driver|stop|online|company>:<key>,
/// live_map_tv:look:<dark|bare|tab=key|search|search=text>.
void addQaEntries(KAreaRegistry &registry)
{
    registry.addQaEntry(QStringLiteral("live_map_tv"),
                        [](const QStringList &p) -> std::optional<KQaOpen> {
                            // p[0] is the entry's name, so kind and key need three parts:
                            // live_map_tv:look:dark gives kind "look" and key "dark".
                            if (p.size() < 3)
                                return std::nullopt;
                            const QString kind = p[1];
                            const QString key = p[2];
                            // Captures copies, since `p` is a reference that belongs to the caller
                            // and the action may run later.
                            return KQaOpen::run([kind, key] { openLiveMapPanel(kind, key); });
                        });
    // Pairs each route with the name under which the entry's second part is passed to it.
    const QList<std::pair<const char *, const char *>> entries = {
        {"tv_board", "key"},     {"people_v2_tv", "key"}, {"ai_screen_tv", "screen"},
        {"team_map_tv", "dept"}, {"flow_tv", "panel"},    {"zvr_fenlo_tv", "board"}};
    for (const auto &[key, arg] : entries) {
        // A plain pointer copy, because lambdas cannot capture structured bindings before C++20.
        // It points to a literal and so outlives `entries`.
        const char *name = arg;
        registry.addQaEntry(QString::fromLatin1(key),
                            [name](const QStringList &p) -> std::optional<KQaOpen> {
                                if (p.size() < 2)
                                    return std::nullopt;
                                kjson::Object args;
                                args[name] = kjson::jstr(p[1]);
                                // Only the AI screen takes a third part: ai_screen_tv:graph:node
                                // becomes screen "graph" and look "node". For the other entries
                                // further parts are ignored.
                                if (p.size() >= 3 && p[0] == u"ai_screen_tv")
                                    args["look"] = kjson::jstr(p[2]);
                                return KQaOpen::route(p[0], 0, std::move(args));
                            });
    }
}

} // namespace tv_hosts_area

// Routes store class names rather than factories, and pushTv uses them only when a route runs.
void area::tv_hosts::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints(
        {endpoints::kFactoryBoardPage, endpoints::kFactoryV2Page, endpoints::kFactoryV3Page,
         endpoints::kFlowPage, endpoints::kLiveMapPage, endpoints::kOperationsV2Page,
         endpoints::kPeopleV2Page, endpoints::kProductionWorkloadPage, endpoints::kSalesDesignPage,
         endpoints::kServiceWorkloadPage, endpoints::kTvBoardPage, endpoints::kZvrFenloPage});
    tv_hosts_area::addScreens(registry);
    tv_hosts_area::addRoutes(registry);
    tv_hosts_area::addQaEntries(registry);
}
