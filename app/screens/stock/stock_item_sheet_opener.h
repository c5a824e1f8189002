#pragma once

#include "core/json.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

class QWidget;

/// Opens the floor stock item sheet over `over`: the screen registered as "showDadiStockItem",
/// made with the values "item" (the catalog's item map as it came), "canManage", "canRequest",
/// "outputReasons" (a list of maps) and "wide", shown as a dialog (at most 820 wide) on windows
/// from 700 px and as a bottom sheet (86 % of the height, up to 95 %) on narrower ones. The
/// sheet closes its overlay (`KOverlayHost::close`) with true when it recorded a change (a
/// move, a request, an edit). Completes with true only for that answer, or, when the overlay
/// went without one, with the sheet's changed flag of that moment; otherwise false. UI thread.
QCoro::Task<bool> showDadiStockItem(QWidget *over, kjson::Object item, bool canManage,
                                    QList<kjson::Object> outputReasons, bool canRequest);

/// The sheet as the floor's stock QR page opens it (`DadiStockItemDialogHook`): made with its
/// `DadiStockItemSheetArgs` (language, item, management right and reasons) in a dialog over
/// `context`'s window (at most 800 wide, no close by a click outside). True only when it closed
/// with true.
QCoro::Task<bool> openFloorStockItemDialog(QPointer<QWidget> context, QString lang,
                                           kjson::Object item, bool canManage,
                                           kjson::Array reasons);
