#pragma once

#include "core/json.h"
#include "dadi/model/dadi_texts.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class DadiApi;
class KAreaRegistry;

/// The floor module's route table: the route keys "dadi_station", "dadi_ticket",
/// "dadi_factory", "dadi_stock_qr" and "dadi_purchase" open floor screens made by class name
/// through `KScreenRegistry` and shown in the floor look. ("dadi_call", the help-call wizard,
/// is a route of its own.) UI thread.
///
/// Floor screens register through `addDadiScreen`; a floor screen not built yet is on the
/// registry's list of screens not built yet (nav/pending_screens.inc) and opens as its
/// placeholder, in the floor look.

/// A floor screen's factory: the floor client, the texts in the opener's floor language and the
/// values the route table gives (see `dadiScreen`).
using DadiScreenFactory =
    std::function<QWidget *(DadiApi &api, const DadiS &texts, const kjson::Object &values)>;

/// Registers a floor screen under its class name. Its factory gets `DadiApi::instance()` and a
/// `DadiS` in the value "lang" (the floor language when absent).
void addDadiScreen(KAreaRegistry &registry, const QString &className, DadiScreenFactory factory);

/// Registers the floor route `key` (one of those `dadiScreen` knows): its screen in the floor
/// look. The area that builds the route's screens registers it.
void addDadiRoute(KAreaRegistry &registry, const char *key);

/// The floor screen of a route, unwrapped, or null when the route is no floor route. `args`
/// are the dispatcher's arguments, with the route's id under "id" when it has one (read as a
/// decimal integer: "42" is 42, "x" and 42.0 are 0). Every screen gets "lang" (the floor
/// language); by key:
/// - "dadi_station" (null without a text "step"): with no id `StationQueueScreen` {step,
///   label (the given one, else the argument "label")}, else `DadiTicketScreen` {ticketId,
///   step, action, stepKey, focusMaterialId (the last three null)};
/// - "dadi_ticket": with no id `TicketLookupScreen` {label, else "現場オペレーション" in
///   Japanese and "Operação da fábrica" otherwise}, else `DadiTicketScreen` {ticketId, step ""};
/// - "dadi_factory": `FactoryOverviewScreen` {label, else "製造管理" / "Controle de fabricação";
///   the arguments "tab", "open" and "order" when given: where it starts};
/// - "dadi_stock_qr": `DadiStockQrScreen` {label, else "QrCode在庫", code};
/// - "dadi_purchase": `DadiPurchaseScreen` {stockItemId 0}.
[[nodiscard]] QWidget *dadiScreen(const QString &key, const kjson::Object &args,
                                  const QString &label);
/// `dadiScreen` in the floor look (`dadiThemed`), or null.
[[nodiscard]] QWidget *dadiScreenFor(const QString &key, const kjson::Object &args,
                                     const QString &label);
/// Floor texts in the floor language, for screens outside the floor that open floor dialogs.
[[nodiscard]] DadiS dadiStrings();
