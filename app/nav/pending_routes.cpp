#include "nav/pending_routes.h"

#include "l10n/s.h"
#include "nav/area_registry.h"
#include "nav/hub.h"
#include "nav/receipt_detail_scope.h"

#include <QUrlQuery>

namespace {

constexpr KRouteRowData kPendingRows[] = {
#define K_ROUTE(key, className, values) {key, className, values},
#include "nav/route_table.inc"
#undef K_ROUTE
};

constexpr const char *kPendingScreens[] = {
#define K_PENDING(className) className,
#include "nav/pending_screens.inc"
#undef K_PENDING
};

QWidget *pendingScreen(const char *className, kjson::Object values = {})
{
    return KScreenRegistry::make(QString::fromLatin1(className), values);
}

/// A scanned goods receipt: its detail when the server's code is a receipt detail link of the
/// workspace, else the receipts list searching its order reference (or the code).
QCoro::Task<bool> openScannedReceipt(KQrScan scan)
{
    const QString c = kjson::str(kjson::at(scan.answer, "code"));
    KNav &nav = KNav::instance();
    if (const std::optional<kjson::Object> scope = receiptDetailScope(c)) {
        kjson::Object values;
        values["args"] = *scope;
        QCoro::Task<QVariant> pushing = nav.push(pendingScreen("ReceiptDetailScreen", values));
        co_await std::move(pushing);
        co_return true;
    }
    const QUrl asLink(c, QUrl::StrictMode);
    const QString ref = asLink.isValid()
                            ? QUrlQuery(asLink).queryItemValue(QStringLiteral("purchase_order_ref"),
                                                               QUrl::FullyDecoded)
                            : QString();
    kjson::Object values;
    values["form"] = "brisel";
    values["initialQuery"] = kjson::jstr(ref);
    values["initialCode"] = kjson::jstr(!ref.isEmpty() ? QString() : !c.isEmpty() ? c : scan.code);
    QCoro::Task<QVariant> pushing = nav.push(pendingScreen("ReceiptsScreen", values));
    co_await std::move(pushing);
    co_return true;
}

} // namespace

QList<KRouteRow> kPendingRouteRows()
{
    QList<KRouteRow> rows;
    for (const KRouteRowData &row : kPendingRows)
        rows.append(row.row());
    return rows;
}

void area::pending::registerArea(KAreaRegistry &registry)
{
    for (const char *className : kPendingScreens)
        registry.addPendingScreen(QString::fromLatin1(className));
    for (const KRouteRowData &row : kPendingRows)
        registry.addRouteRow(row.row());
    registry.addQrTarget("receipt", openScannedReceipt);
    kAddPendingWebRoutes(registry);
    kAddPendingQaEntries(registry);
}
