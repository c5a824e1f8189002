#include "screens/dadi_stock/area.h"

#include "dadi/dadi.h"
#include "nav/area_registry.h"
#include "screens/dadi_stock/dadi_stock_qr.h"

namespace {

/// A scanned stock item: the floor's stock page on the server's code for it (else the code as
/// scanned).
QCoro::Task<bool> openScannedStock(KQrScan scan)
{
    const QString stockCode = kjson::str(kjson::at(scan.answer, "code"));
    KOpenParams params;
    params.args["code"] = kjson::jstr(stockCode.isEmpty() ? scan.code : stockCode);
    QCoro::Task<QVariant> opening = KNav::instance().open(QStringLiteral("dadi_stock_qr"), params);
    co_await std::move(opening);
    co_return true;
}

} // namespace

void area::dadi_stock::registerArea(KAreaRegistry &registry)
{
    registerDadiStockQr(registry);
    addDadiRoute(registry, "dadi_stock_qr");
    registry.addQrTarget("stock", openScannedStock);
    // dadi_stock_qr:<code>[:edit]: the code resolved at once (a QR link keeps its colons);
    // ":edit" at the end opens the item's edit dialog over it.
    registry.addQaEntry("dadi_stock_qr", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        kjson::Object args;
        QStringList rest = p.mid(1);
        if (rest.size() >= 2 && rest.last() == QLatin1String("edit")) {
            rest.removeLast();
            args["open"] = "edit";
        }
        args["code"] = kjson::jstr(rest.join(QLatin1Char(':')));
        return KQaOpen::route(p[0], 0, std::move(args));
    });
}
