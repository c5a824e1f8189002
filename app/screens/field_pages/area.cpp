#include "screens/field_pages/area.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "nav/area_registry.h"
#include "nav/nav.h"
#include "nav/receipt_detail_scope.h"
#include "nav/route_open.h"
#include "nav/route_values.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "nav/web_native_route.h"
#include "screens/field_pages/asset_screen.h"
#include "screens/field_pages/daily_report_screen.h"
#include "screens/field_pages/downloads_screen.h"
#include "screens/field_pages/external_clock_screen.h"
#include "screens/field_pages/fabrication_time_screen.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/field_request_screen.h"
#include "screens/field_pages/gas_screen.h"
#include "screens/field_pages/location_screen.h"
#include "screens/field_pages/model/endpoints.h"
#include "screens/field_pages/model/receive_model.h"
#include "screens/field_pages/ocr_dialog.h"
#include "screens/field_pages/preview3d_list_screen.h"
#include "screens/field_pages/receipts_list.h"
#include "screens/field_pages/receipts_screen.h"
#include "screens/field_pages/receive_dialog.h"
#include "screens/field_pages/receive_flow.h"
#include "screens/field_pages/shipping_detail.h"
#include "screens/field_pages/shipping_list.h"
#include "screens/field_pages/shipping_screen.h"
#include "screens/field_pages/zangyo_screen.h"
#include "screens/purchasing/model/purchasing_args.h"
#include "ui/runtime/overlay_host.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QUrlQuery>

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

/// QA: the delivery-note reader over the receipt page of `ticket`, with that page's labels and
/// lines; with `read`, a drawn note picture is read at once.
QCoro::Task<void> qaShowReader(qint64 ticket, bool read)
{
    kjson::Object query;
    query["ticket_id"] = ticket;
    QCoro::Task<kjson::Object> loading =
        KApi::instance().get(KConfig::receiptDetailPage(), std::move(query));
    KOutcome<kjson::Object> page = co_await kAttempt(std::move(loading));
    QWidget *window = QApplication::activeWindow();
    for (QWidget *top : QApplication::topLevelWidgets())
        window = window ? window : (top->isVisible() ? top : nullptr);
    KOverlayHost *host = window ? KOverlayHost::of(window) : nullptr;
    if (!page || !host)
        co_return;
    kjson::Object items;
    for (const kjson::Object &item : kjson::objects(page.value(), "items"))
        items[std::to_string(kjson::integer(item, "id"))] = item;
    kjson::Object values;
    values["labels"] = kjson::object(page.value(), "labels");
    values["items"] = std::move(items);
    QPointer<area::field_pages::OcrDialog> reader =
        area::field_pages::OcrDialog::fromValues(values);
    KOverlayOptions options;
    options.barrierDismissible = false;
    options.maxWidth = area::field_pages::OcrDialog::kMaxWidth;
    options.sideGap = window->width() < area::field_pages::OcrDialog::kNarrowWindow
                          ? area::field_pages::OcrDialog::kNarrowInset
                          : area::field_pages::OcrDialog::kWideInset;
    options.objectName = QStringLiteral("receipt-ocr-surface");
    QCoro::Task<std::optional<QVariant>> showing = host->showDialog(reader, std::move(options));
    if (read && reader) {
        QImage note(900, 1200, QImage::Format_RGB32);
        note.fill(Qt::white);
        QPainter painter(&note);
        painter.setPen(Qt::black);
        for (int line = 0; line < 24; ++line)
            painter.drawLine(80, 120 + line * 40, 820 - (line % 5) * 90, 120 + line * 40);
        painter.end();
        const QString path = QDir::temp().filePath(QStringLiteral("brisel-qa-nota.jpg"));
        if (note.save(path, "JPG"))
            kDetach(reader->readFile(path, QStringLiteral("nota.jpg")),
                    QStringLiteral("reading a delivery note for QA"));
    }
    co_await std::move(showing);
}

/// QA: presses the receive button of part `id` on the receiving page once it lists it (tried
/// for ten seconds).
void qaReceiveWhenListed(qint64 id, int tries)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        for (auto *list : window->findChildren<area::field_pages::ReceiptsListView *>()) {
            const int row = list->rowOfItem(id);
            const QList<area::field_pages::ReceiptRowPart> parts = list->parts(row);
            for (int i = 0; i < parts.size(); ++i) {
                if (list->isVisible() &&
                    parts.at(i).action == area::field_pages::ReceiptRowPart::Action::Receive) {
                    list->accessiblePress(row, i);
                    return;
                }
            }
        }
    }
    if (tries > 0)
        QTimer::singleShot(kQaTryMs, qApp, [id, tries] { qaReceiveWhenListed(id, tries - 1); });
}

/// A scanned goods receipt: its receipt page when the server's code is a receipt link of the
/// workspace, else the receiving page searching the link's order reference, or looking the code
/// up.
QCoro::Task<bool> openScannedReceipt(KQrScan scan)
{
    const QString c = kjson::str(kjson::at(scan.answer, "code"));
    KNav &nav = KNav::instance();
    if (const std::optional<kjson::Object> scope = receiptDetailScope(c)) {
        QCoro::Task<QVariant> pushing = nav.push(kMakeScreen(ReceiptDetailArgs{*scope}));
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
    QCoro::Task<QVariant> pushing =
        nav.push(KScreenRegistry::make(QStringLiteral("ReceiptsScreen"), values));
    co_await std::move(pushing);
    co_return true;
}

} // namespace

void area::field_pages::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kAssetPage, endpoints::kDailyReportPage,
                           endpoints::kDownloadsPage, endpoints::kExternalClockPage,
                           endpoints::kFabricationTimePage, endpoints::kFieldRequestPage,
                           endpoints::kGasPage, endpoints::kLocationPage,
                           endpoints::kPreview3dListPage, endpoints::kReceiptsPage,
                           endpoints::kShippingPage, endpoints::kZangyoPage});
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
    // The page's two bodies: the queue and one delivery, each made with the page's answer
    // ("payload") and, for the queue, its "status_filter".
    registry.addScreen(QString::fromLatin1(kShippingListBody), [](const kjson::Object &values,
                                                                  const KScreenActions &) {
        auto *list = new ShippingList;
        list->setPayload(kjson::object(values, "payload"), kjson::str(values, "status_filter"));
        return static_cast<QWidget *>(list);
    });
    registry.addScreen(QString::fromLatin1(kShippingDetailBody),
                       [](const kjson::Object &values, const KScreenActions &) {
                           auto *detail = new ShippingDetail;
                           detail->setPayload(kjson::object(values, "payload"));
                           return static_cast<QWidget *>(detail);
                       });
    // shipping:<id>: one delivery; shipping:<id>:accept or :complete with its dialog or sheet
    // open.
    registry.addQaEntry("shipping", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2 || p.size() > 3 || KQaOpen::number(p[1]) <= 0)
            return std::nullopt;
        const qint64 id = KQaOpen::number(p[1]);
        if (p.size() == 2)
            return KQaOpen::route(QString::fromLatin1(kShippingRoute), id);
        if (p[2] != u"accept" && p[2] != u"complete")
            return std::nullopt;
        const QString button = QStringLiteral("shipping-") + p[2];
        return KQaOpen::run([id, button] {
            KOpenParams params;
            params.id = id;
            kDetach(kNavOpen(QString::fromLatin1(kShippingRoute), std::move(params)),
                    QStringLiteral("opening a delivery for QA"));
            qaPressWhenShown(button, kQaTries);
        });
    });

    // Goods receiving: what is expected and what was received; also the web application's
    // receiving page (with its search) and scanned goods-receipt codes.
    registry.addScreen("ReceiptsScreen", [](const kjson::Object &values, const KScreenActions &) {
        return static_cast<QWidget *>(new ReceiptsScreen(kjson::str(values, "initialCode"),
                                                         kjson::str(values, "initialQuery")));
    });
    registry.addRouteRow("receipts", "ReceiptsScreen", "form=c:brisel;initialQuery=t:q");
    registry.addModuleRow("receipts", "ReceiptsScreen",
                          "form=c:brisel;initialCode=c:;initialQuery=c:");
    registry.addWebRoute(
        "/purchase_receipts",
        [](const QUrl &url, const KWebQuery &q, qint64) -> std::optional<WebNativeRoute> {
            if (url.hasFragment() || !q.onlyOnce({"q", "from"}))
                return std::nullopt;
            if (q.has("from") && q.value("from") != u"dadi_qr")
                return std::nullopt;
            kjson::Object args;
            kWebPutTrimmed(args, q, "q");
            return kWebRoute("receipts", 0, std::move(args));
        });
    registry.addQrTarget("receipt", openScannedReceipt);
    // receipts_receive:<part id>: the receiving page with the receive dialog of that item open.
    registry.addQaEntry("receipts_receive", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() != 2 || KQaOpen::number(p[1]) <= 0)
            return std::nullopt;
        const qint64 id = KQaOpen::number(p[1]);
        return KQaOpen::run([id] {
            kDetach(kNavOpen(QStringLiteral("receipts")),
                    QStringLiteral("opening the receiving page for QA"));
            qaReceiveWhenListed(id, kQaTries);
        });
    });

    // Locations: the zones by place, one zone (with its plan, stock, documents and assets) or
    // one place; scanned location codes open further pages.
    registry.addScreen<LocationArgs>(
        [](LocationArgs args) -> QWidget * { return new LocationScreen(args.id, args.placeId); });
    registry.addRoute<LocationArgs>("location");
    registry.addModuleRow("locations", "LocationScreen", "id=i:0;placeId=i:0");
    // location:<zone id>[:place]: one zone, or with "place" the place of that id.
    registry.addQaEntry("location", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2 || p.size() > 3 || KQaOpen::number(p[1]) <= 0)
            return std::nullopt;
        const bool place = p.size() == 3 && p[2] == u"place";
        const LocationArgs args{place ? 0 : KQaOpen::number(p[1]),
                                place ? KQaOpen::number(p[1]) : 0};
        return KQaOpen::screen(QString::fromLatin1(LocationArgs::kScreen), args.toValues());
    });

    // Assets: the list with its search, or one asset with its photos, details, zone and use;
    // editors log minutes of use and add photos.
    registry.addScreen<AssetArgs>(
        [](AssetArgs args) -> QWidget * { return new AssetScreen(args.id, args.rn); });
    registry.addRoute<AssetArgs>("asset");
    registry.addModuleRow("assets", "AssetScreen", "id=i:0;rn=c:");
    // asset:<id>: one asset.
    registry.addQaEntry("asset", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() != 2 || KQaOpen::number(p[1]) <= 0)
            return std::nullopt;
        const AssetArgs args{KQaOpen::number(p[1]), {}};
        return KQaOpen::screen(QString::fromLatin1(AssetArgs::kScreen), args.toValues());
    });

    // Gas cylinders: the list by status, or one cylinder with its use log; the form creates and
    // edits cylinders.
    registry.addScreen<GasArgs>([](GasArgs args) -> QWidget * { return new GasScreen(args.id); });
    registry.addRoute<GasArgs>("gas");
    registry.addScreen<GasFormArgs>(
        [](GasFormArgs args) -> QWidget * { return new GasFormScreen(args.id); });
    // gas:<id>: one cylinder; gas_form:<id>: the form (0 for a new cylinder).
    registry.addQaEntry("gas", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() != 2 || KQaOpen::number(p[1]) <= 0)
            return std::nullopt;
        return KQaOpen::screen(QString::fromLatin1(GasArgs::kScreen),
                               GasArgs{KQaOpen::number(p[1])}.toValues());
    });
    registry.addQaEntry("gas_form", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() != 2 || KQaOpen::number(p[1]) < 0)
            return std::nullopt;
        return KQaOpen::screen(QString::fromLatin1(GasFormArgs::kScreen),
                               GasFormArgs{KQaOpen::number(p[1])}.toValues());
    });

    // The external clock: clocking in for a trip or an event day, and out again.
    registry.addScreen("ExternalClockScreen", [](const kjson::Object &, const KScreenActions &) {
        return static_cast<QWidget *>(new ExternalClockScreen);
    });
    registry.addRouteRow("external_clock", "ExternalClockScreen", "");

    // Requests filed on the floor for a worker present today: the roster, or one person's
    // form by `sel` or by badge `code`.
    registry.addScreen<FieldRequestArgs>([](FieldRequestArgs args) -> QWidget * {
        return new FieldRequestScreen(args.sel, args.code);
    });
    registry.addRoute<FieldRequestArgs>("field_request");
    // field_request:<sel>: one person's form.
    registry.addQaEntry("field_request", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() != 2)
            return std::nullopt;
        const FieldRequestArgs args{p[1], {}};
        return KQaOpen::screen(QString::fromLatin1(FieldRequestArgs::kScreen), args.toValues());
    });

    // The day's operations report, stepped day by day; the module opens the server's day.
    registry.addScreen(
        "DailyReportScreen", [](const kjson::Object &values, const KScreenActions &) {
            return static_cast<QWidget *>(new DailyReportScreen(kjson::str(values, "date")));
        });
    registry.addRouteRow("daily_report", "DailyReportScreen", "date=t:date");
    registry.addModuleRow("daily_report", "DailyReportScreen", "date=c:");

    // The month's overtime against the company cap, stepped month by month.
    registry.addScreen("ZangyoScreen", [](const kjson::Object &values, const KScreenActions &) {
        return static_cast<QWidget *>(new ZangyoScreen(kjson::str(values, "month")));
    });
    registry.addRouteRow("zangyo", "ZangyoScreen", "month=t:month");

    // Fabrication time: each step's time against its expected time, by period and filters,
    // with charts and drill-down sheets.
    registry.addScreen(
        "FabricationTimeScreen", [](const kjson::Object &values, const KScreenActions &) {
            return static_cast<QWidget *>(new FabricationTimeScreen(kjson::str(values, "period")));
        });
    registry.addRouteRow("fabrication_time", "FabricationTimeScreen", "period=t:period");
    // fabrication_time:<period>: the page of that period ("-" lets the server choose).
    registry.addQaEntry("fabrication_time", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() != 2)
            return std::nullopt;
        kjson::Object args;
        args["period"] = kjson::jstr(p[1] == u"-" ? QString() : p[1]);
        return KQaOpen::route(QStringLiteral("fabrication_time"), 0, std::move(args));
    });

    // The receive dialog of a purchase item or a whole order (the purchasing receipt page opens
    // it with its `labels` and an `item` or an `order`); it closes with the receipt's answer.
    registry.addScreen<ReceiveInput>(
        [](ReceiveInput input) -> QWidget * { return new ReceiveDialog(std::move(input)); });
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
    // receipt_ocr:<ticket>[:read]: the delivery-note reader over the receipt page of the ticket,
    // empty or with a note read.
    registry.addQaEntry("receipt_ocr", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2 || p.size() > 3 || KQaOpen::number(p[1]) <= 0)
            return std::nullopt;
        const qint64 ticket = KQaOpen::number(p[1]);
        const bool read = p.size() == 3 && p[2] == u"read";
        return KQaOpen::run([ticket, read] {
            KOpenParams params;
            params.args["ticket_id"] = ticket;
            kDetach(kNavOpen(QStringLiteral("receipt_detail"), std::move(params)),
                    QStringLiteral("opening a goods receipt for QA"));
            kDetach(qaShowReader(ticket, read),
                    QStringLiteral("showing the delivery-note reader for QA"));
        });
    });
    // The delivery-note reader the receiving flow opens (values `labels` and `items`); it closes
    // with the chosen candidate or with nothing.
    registry.addScreen(QString::fromLatin1(kReceiptOcrDialog),
                       [](const kjson::Object &values, const KScreenActions &) {
                           return static_cast<QWidget *>(OcrDialog::fromValues(values));
                       });
}
