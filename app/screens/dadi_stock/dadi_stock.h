#pragma once

// The face of the floor's stock area (stock by QR): the stock dialogs other areas open, and the
// hook through which its page opens the stock area's item sheet.

#include "core/json.h"
#include "dadi/model/dadi_model.h"

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

/// Opens the floor's new stock item form in a dialog over `context`'s window (at most 800
/// wide, no close by a click outside), its fields started from `prefill` when given. True only
/// after an item was created.
QCoro::Task<bool> dadiShowStockCreate(QPointer<QWidget> context, DadiS texts,
                                      std::optional<kjson::Object> prefill = std::nullopt);

/// The stock item sheet as the floor's stock QR page opens it, in a dialog over `context`'s
/// window: filled by the area that builds the sheet (`KAreaRegistry::fill`). `lang` is the
/// floor's language, `item` the item as the floor read it, `reasons` the output reasons (maps).
/// Completes with true when the sheet recorded a change.
struct DadiStockItemDialogHook {
    using Fn =
        std::function<QCoro::Task<bool>(QPointer<QWidget> context, QString lang, kjson::Object item,
                                        bool canManage, kjson::Array reasons)>;
};

/// Opens the edit dialog for item `id` over `context`'s window (at most 800 wide, no close by
/// a click outside). Completes with true only after a save (false after cancel, close or back).
QCoro::Task<bool> showDadiStockEdit(QPointer<QWidget> context, qint64 id, DadiS texts,
                                    kjson::Object editMeta);

/// The floor's JIS material picker in items mode (made by the registry under "StockJisPicker"),
/// reading `endpoint`, for a dialog the caller shows: it closes the overlay that holds it with
/// {"item": …} for a tapped item, or {"jis_family", "jis_size", "jis_data"} for a size picked or,
/// when `canCreate`, one to register. UI thread.
[[nodiscard]] QWidget *dadiStockJisBrowser(const QString &endpoint, bool canCreate);
