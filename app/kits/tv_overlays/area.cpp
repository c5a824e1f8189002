#include "kits/tv_overlays/area.h"

#include "kits/tv_overlays/tv_overlays.h"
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
};

} // namespace

void VudProcessColumns::set(std::optional<QStringList> value)
{
    if (value == m_value)
        return;
    m_value = std::move(value);
    Q_EMIT changed();
}

void area::tv_overlays::registerArea(KAreaRegistry &registry)
{
    registry.provide<VudProcessColumns>();
    // Until the overlay layer exists the host shows the screen it wraps, unchanged.
    registry.addScreen(
        "DadiTvOverlays", [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
            const kjson::Object *inner = kjson::obj(kjson::at(values, "screenValues"));
            return KScreenRegistry::make(kjson::str(values, "screen"),
                                         inner ? *inner : kjson::Object());
        });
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
}
