#include "screens/field_pages/area.h"

#include "core/detach.h"
#include "nav/area_registry.h"
#include "nav/route_open.h"
#include "nav/web_native_route.h"
#include "screens/field_pages/downloads_screen.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/model/receive_model.h"
#include "screens/field_pages/preview3d_list_screen.h"
#include "screens/field_pages/receive_dialog.h"
#include "screens/field_pages/receive_flow.h"
#include "screens/field_pages/shipping_screen.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kQaTries = 50;
constexpr int kQaTryMs = 200;

/// QA: presses the shown button `name` once a screen has put it up (tried for ten seconds).
void qaPressWhenShown(QString name, int tries)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *button = window->findChild<QPushButton *>(name);
        if (button && button->isVisible() && button->isEnabled()) {
            button->click();
            return;
        }
    }
    if (tries > 0)
        QTimer::singleShot(kQaTryMs, qApp, [name, tries] { qaPressWhenShown(name, tries - 1); });
}

} // namespace

void area::field_pages::registerArea(KAreaRegistry &registry)
{
    // The company's applications for download; also the web application's downloads page.
    registry.addScreen("DownloadsScreen", [](const kjson::Object &, const KScreenActions &) {
        return static_cast<QWidget *>(new DownloadsScreen);
    });
    registry.addRouteRow(kDownloadsRoute, "DownloadsScreen", "");
    registry.addWebRoute("/modules/developer/downloads", kWebFixedRow(kDownloadsRoute));

    // The shared 3D / 2D previews.
    registry.addScreen("Preview3dListScreen", [](const kjson::Object &, const KScreenActions &) {
        return static_cast<QWidget *>(new Preview3dListScreen);
    });
    registry.addRouteRow(kPreview3dListRoute, "Preview3dListScreen", "");

    // Outgoing deliveries: the queue, or one delivery for an id of 1 or more; the module opens
    // the queue.
    registry.addScreen<ShippingArgs>(
        [](ShippingArgs args) -> QWidget * { return new ShippingScreen(args.id); });
    registry.addRoute<ShippingArgs>(kShippingRoute);
    registry.addModuleRow("shipping", "ShippingScreen", "id=i:0");
    // The queue and the delivery views are not built yet: they open as stand-ins showing what
    // they are given.
    registry.addPendingScreen(QString::fromLatin1(kShippingListBody));
    registry.addPendingScreen(QString::fromLatin1(kShippingDetailBody));

    // The receive dialog of a purchase item or a whole order (the purchasing receipt page opens
    // it with its `labels` and an `item` or an `order`); it closes with the receipt's answer.
    registry.addScreen(
        "PurchaseReceiveDialog", [](const kjson::Object &values, const KScreenActions &) {
            return static_cast<QWidget *>(new ReceiveDialog(ReceiveInput::fromValues(values)));
        });
    // receive:<ticket>:<part id or "order">: the purchasing receipt page of the ticket with the
    // receive dialog of that line, or of the whole order, open over it.
    registry.addQaEntry("receive", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() != 3 || KQaOpen::number(p[1]) <= 0)
            return std::nullopt;
        const qint64 ticket = KQaOpen::number(p[1]);
        const QString button =
            p[2] == u"order" ? QStringLiteral("receipt-receive-order")
                             : QStringLiteral("receipt-arrival-%1").arg(KQaOpen::number(p[2]));
        return KQaOpen::run([ticket, button] {
            KOpenParams params;
            params.args["ticket_id"] = ticket;
            kDetach(kNavOpen(QStringLiteral("receipt_detail"), std::move(params)),
                    QStringLiteral("opening a goods receipt for QA"));
            qaPressWhenShown(button, kQaTries);
        });
    });
    // The delivery-note reader the receiving flow opens is not built yet: a stand-in.
    registry.addPendingScreen(QString::fromLatin1(kReceiptOcrDialog));
}
