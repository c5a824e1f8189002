#pragma once

#include "core/json.h"

#include <QList>

#include <QCoro/QCoroTask>

class QWidget;

/// Opens the floor stock item sheet over `over`: the screen registered as "showDadiStockItem",
/// made with the values "item" (the catalog's item map as it came), "canManage", "canRequest"
/// and "outputReasons" (a list of maps), shown as a dialog on wide windows and a bottom sheet
/// on narrow ones. The sheet closes its overlay (`KOverlayHost::close`) with true when it
/// recorded a change (a move, a request, an edit). Completes with true only for that answer;
/// dismissed, any other answer or the window gone: false. UI thread.
QCoro::Task<bool> showDadiStockItem(QWidget *over, kjson::Object item, bool canManage,
                                    QList<kjson::Object> outputReasons, bool canRequest);
