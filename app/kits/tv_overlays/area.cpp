#include "kits/tv_overlays/area.h"

#include "kits/tv_overlays/ai_screen_tv.h"
#include "nav/area_registry.h"

namespace {

QWidget *tvHost(const QString &overlayKey, const QString &className, kjson::Object screenValues)
{
    kjson::Object values;
    values["overlayKey"] = kjson::jstr(overlayKey);
    values["screen"] = kjson::jstr(className);
    values["screenValues"] = std::move(screenValues);
    return KScreenRegistry::make(QStringLiteral("DadiTvOverlays"), values);
}

/// Boards whose overlay key is fixed.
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

} // namespace

void area::tv_overlays::registerArea(KAreaRegistry &registry)
{
    for (const TvRow &tv : kTvRows) {
        KRouteRow row = KRouteRowData{tv.key, tv.className, tv.values}.row();
        const QString overlayKey = QString::fromLatin1(tv.overlayKey);
        row.build = [overlayKey](const QString &className, kjson::Object values) {
            return tvHost(overlayKey, className, std::move(values));
        };
        registry.addRouteRow(std::move(row));
    }
    registry.addScreenRoute("flow_tv", [](const KRouteRequest &request) {
        const KRouteInput in = request.input();
        const QString panel = in.text("panel");
        const QString overlay = panel == u"time_tasking" ? QStringLiteral("time_tasking_tv")
                                                         : panel + QStringLiteral("_flow_tv");
        return KRouteScreen::push(
            tvHost(overlay, QStringLiteral("FlowTvScreen"), kRouteValues("panel=t:panel", in)));
    });
    registry.addScreenRoute("people_v2_tv", [](const KRouteRequest &request) {
        const KRouteInput in = request.input();
        const QString board = in.text("key");
        if (!kPeopleTvKeys.contains(board))
            return KRouteScreen::done();
        return KRouteScreen::push(
            tvHost(board, QStringLiteral("PeopleV2TvScreen"), kRouteValues("key=t:key", in)));
    });
    registry.addScreenRoute("tv_board", [](const KRouteRequest &request) {
        const KRouteInput in = request.input();
        const QString board = in.text("key");
        if (board != u"department_tasks_tv" && board != u"factory_capacity_tv")
            return KRouteScreen::notTaken();
        return KRouteScreen::push(
            tvHost(board, QStringLiteral("TvBoardTvScreen"), kRouteValues("key=t:key", in)));
    });
    registry.addScreenRoute("zvr_fenlo_tv", [](const KRouteRequest &request) {
        const KRouteInput in = request.input();
        kjson::Object options;
        for (const char *name : {"boards", "board", "dwell", "map"}) {
            const QString text = in.text(name);
            if (!text.isEmpty())
                options[name] = kjson::jstr(text);
        }
        kjson::Object values;
        values["options"] = options;
        return KRouteScreen::push(
            tvHost(QStringLiteral("zvr_fenlo_tv"), QStringLiteral("ZvrFenloTvScreen"), values));
    });
    registry.addScreenRoute("ai_screen_tv", [](const KRouteRequest &request) {
        const KRouteInput in = request.input();
        const QString view = in.text("screen");
        if (!QStringList{"galaxy", "graph", "opsmap", "office"}.contains(view))
            return KRouteScreen::done();
        return KRouteScreen::push(tvHost(AiScreenTvScreen::keyOf(view),
                                         QStringLiteral("AiScreenTvScreen"),
                                         kRouteValues("screen=t:screen", in)));
    });
}
