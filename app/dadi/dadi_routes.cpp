/*
 * Turns a floor route key and its arguments into a class name plus a map of named values, and lets
 * `KScreenRegistry` build the widget from the two. A routed request passes through
 * `dadiRouteArgs`, `dadiScreenFor` and `dadiScreen` in that order, and a null on the way back
 * becomes "not taken". Factories registered through `addDadiScreen` read that map, so the value
 * names set here must match the ones they look up. The language travels in the map as "lang",
 * which keeps a screen's texts in step with the label chosen for it.
 */
#include "dadi/dadi_routes.h"

#include "dadi/dadi_theme.h"
#include "dadi/model/dadi_api.h"
#include "nav/area_registry.h"
#include "nav/page_title.h"
#include "nav/route_values.h"
#include "nav/screen_registry.h"

namespace {

// Gives a value that is present but null, so a key set to it exists in the map, unlike a key left
// out.
kjson::Value dadiNull()
{
    return kjson::Value(nullptr);
}

/// The floor's arguments with the dispatcher's id under "id" when it has one.
kjson::Object dadiRouteArgs(const KRouteRequest &request)
{
    kjson::Object args = request.params.args;
    // An id below 1 counts as none and leaves an "id" already in the arguments standing; an id of
    // 7 replaces it.
    if (request.params.id >= 1)
        args["id"] = request.params.id;
    return args;
}

} // namespace

void addDadiScreen(KAreaRegistry &registry, const QString &className, DadiScreenFactory factory)
{
    registry.addScreen(className,
                       [factory = std::move(factory)](const kjson::Object &values,
                                                      const KScreenActions &) -> QWidget * {
                           const QString lang = kjson::str(kjson::at(values, "lang"));
                           // The language in the map wins over the client's current one, so the
                           // texts match the label that was picked with it.
                           const DadiS texts(lang.isEmpty() ? DadiApi::lang() : lang);
                           return factory(DadiApi::instance(), texts, values);
                       });
}

void addDadiRoute(KAreaRegistry &registry, const char *key)
{
    // The handler captures nothing and takes the key from the request, so `key` need not outlive
    // this call.
    registry.addScreenRoute(QString::fromLatin1(key), [](const KRouteRequest &request) {
        QWidget *screen = dadiScreenFor(request.key, dadiRouteArgs(request), request.params.label);
        return screen ? KRouteScreen::push(screen) : KRouteScreen::notTaken();
    });
}

QWidget *dadiScreen(const QString &key, const kjson::Object &args, const QString &label)
{
    const DadiS texts = dadiStrings();
    // Text that is no decimal number gives 0, just like a missing id, so a malformed id leads to
    // the queue or lookup screen and not to an error.
    const qint64 id = kDecimal(kjson::str(kjson::at(args, "id")));
    // The caller's label comes first, then the argument, then the fallback: label "" with an
    // argument "Cut" gives "Cut", while label "Press" gives "Press" without a look at the
    // arguments.
    const auto orArg = [&](std::string_view name, const QString &fallback) {
        const QString given = label.isEmpty() ? kjson::str(kjson::at(args, name)) : label;
        return given.isEmpty() ? fallback : given;
    };
    kjson::Object values;
    values["lang"] = kjson::jstr(texts.lang());
    QString className;
    if (key == QLatin1String("dadi_station")) {
        const QString step = kjson::str(kjson::at(args, "step"));
        // Leaves before a screen is made, so there is nothing to free on this path.
        if (step.isEmpty())
            return nullptr;
        values["step"] = kjson::jstr(step);
        if (id <= 0) {
            className = QStringLiteral("StationQueueScreen");
            values["label"] = kjson::jstr(orArg("label", QString()));
        } else {
            className = QStringLiteral("DadiTicketScreen");
            values["ticketId"] = id;
        }
    } else if (key == QLatin1String("dadi_ticket")) {
        if (id <= 0) {
            className = QStringLiteral("TicketLookupScreen");
            values["label"] = kjson::jstr(
                label.isEmpty() ? dadiJpEnOr(texts, QStringLiteral("現場オペレーション"),
                                             QStringLiteral("Floor operations"),
                                             QStringLiteral("Operação da fábrica"))
                                : label);
        } else {
            className = QStringLiteral("DadiTicketScreen");
            values["ticketId"] = id;
            values["step"] = "";
        }
    } else if (key == QLatin1String("dadi_factory")) {
        className = QStringLiteral("FactoryOverviewScreen");
        values["label"] =
            kjson::jstr(label.isEmpty() ? dadiJpEnOr(texts, QStringLiteral("製造管理"),
                                                     QStringLiteral("Production control"),
                                                     QStringLiteral("Controle de fabricação"))
                                        : label);
        // A tab to start on, and a work order's dialog to open there.
        for (const std::string_view name : {"tab", "open"}) {
            // A missing or empty argument leaves no key behind, so the screen finds just the start
            // options that were given.
            if (const QString value = kjson::str(kjson::at(args, name)); !value.isEmpty())
                values[name] = kjson::jstr(value);
        }
        // Zero and negative numbers count as no order, and the key stays out of the map.
        if (const qint64 order = kjson::integer(kjson::at(args, "order")); order > 0)
            values["order"] = order;
    } else if (key == QLatin1String("dadi_stock_qr")) {
        className = QStringLiteral("DadiStockQrScreen");
        values["label"] = kjson::jstr(label.isEmpty() ? QStringLiteral("QrCode在庫") : label);
        values["code"] = kjson::jstr(kjson::str(kjson::at(args, "code")));
        // "edit" opens the resolved item's edit dialog at once.
        if (const QString open = kjson::str(kjson::at(args, "open")); !open.isEmpty())
            values["open"] = kjson::jstr(open);
    } else if (key == QLatin1String("dadi_purchase")) {
        className = QStringLiteral("DadiPurchaseScreen");
        values["stockItemId"] = 0;
    } else {
        return nullptr;
    }
    // The station route with an id and the ticket route with an id meet here, so the ticket screen
    // finds these three keys whichever way it was opened.
    if (className == QLatin1String("DadiTicketScreen")) {
        values["action"] = dadiNull();
        values["stepKey"] = dadiNull();
        values["focusMaterialId"] = dadiNull();
    }
    QWidget *screen = KScreenRegistry::make(className, values);
    // The floor screens draw their title themselves: the desktop tab reads it from the page's
    // title property, the one `KNav::open` gives a routed screen.
    if (const QString title = kjson::str(kjson::at(values, "label")); !title.isEmpty())
        screen->setProperty(kPageTitleProperty, title);
    return screen;
}

QWidget *dadiScreenFor(const QString &key, const kjson::Object &args, const QString &label)
{
    QWidget *screen = dadiScreen(key, args, label);
    // Null has to pass through unwrapped, because `addDadiRoute` reads it as a route not taken.
    return screen ? dadiThemed(screen) : nullptr;
}

DadiS dadiStrings()
{
    return DadiS(DadiApi::lang());
}
