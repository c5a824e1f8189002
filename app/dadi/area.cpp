#include "dadi/area.h"

#include "nav/area_registry.h"

namespace {

/// A floor page: opened by its route key as class name, with the caller's arguments (with
/// "id" when the caller had one) and label; pushed without a work-habits page.
QCoro::Task<QVariant> openFloorPage(KRouteRequest request)
{
    KNav &nav = KNav::instance();
    kjson::Object args = request.params.args;
    if (request.params.id >= 1)
        args["id"] = request.params.id;
    if (request.key == u"dadi_station" && kjson::str(kjson::at(args, "step")).isEmpty())
        co_return co_await nav.openFallback(request.key);
    if (request.key == u"dadi_call") {
        if (!nav.activeNavigator())
            co_return QVariant();
        co_return co_await nav.push(KScreenRegistry::make(QStringLiteral("showDadiCallWizard")),
                                    QString());
    }
    kjson::Object values;
    values["args"] = args;
    values["label"] = kjson::jstr(request.params.label);
    co_return co_await nav.push(KScreenRegistry::make(request.key, values), QString());
}

kjson::Value floorNumberOrNull(qint64 n)
{
    return n >= 1 ? kjson::Value(n) : kjson::Value(nullptr);
}

} // namespace

void area::dadi::registerArea(KAreaRegistry &registry)
{
    for (const char *key : {"dadi_station", "dadi_ticket", "dadi_factory", "dadi_stock_qr",
                            "dadi_purchase", "dadi_call"})
        registry.addRoute(QString::fromLatin1(key), openFloorPage);
    registry.addScreenRoute("dadi_quote", [](const KRouteRequest &request) {
        const QString pre = request.input().text("pre_registration_id");
        kjson::Object values;
        values["preRegistration"] =
            pre.isEmpty() ? kjson::Value(nullptr) : kjson::Value(kjson::jstr(pre));
        return KRouteScreen::push(KScreenRegistry::make("DadiQuoteScreen", values));
    });
    registry.addScreenRoute("dadi_contracts", [](const KRouteRequest &request) {
        kjson::Object values;
        values["quote"] = floorNumberOrNull(request.input().number("quote_id"));
        return KRouteScreen::push(KScreenRegistry::make("DadiContractsScreen", values));
    });
    registry.addScreenRoute("dadi_events", [](const KRouteRequest &request) {
        kjson::Object values;
        values["event"] = floorNumberOrNull(request.input().number("id"));
        return KRouteScreen::push(KScreenRegistry::make("DadiEventsScreen", values));
    });
}
