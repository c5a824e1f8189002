/*
 * Opens the stock item sheet in an overlay and turns its closing value into one bool, true when
 * something changed. Both functions fill a DadiStockItemSheetArgs, have kMakeScreen() build the
 * widget, wait for the overlay and accept nothing but a real bool as the answer. The first also
 * picks dialog or bottom sheet by the window's width and can fall back on the sheet's own changed
 * flag.
 */
#include "screens/stock/stock_item_sheet_opener.h"

#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/stock/dadi_stock_item_sheet.h"
#include "screens/stock/model/stock_args.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/theme.h"

#include <QPointer>
#include <QVariant>

#include <memory>

QCoro::Task<bool> showDadiStockItem(QWidget *over, kjson::Object item, bool canManage,
                                    QList<kjson::Object> outputReasons, bool canRequest)
{
    QPointer<QWidget> guard(over);
    if (!over)
        co_return false;
    KOverlayHost *host = KOverlayHost::of(over);
    // Measured once, at opening. The same limit goes to showAdaptive() below, so the options and
    // the kind of overlay agree.
    const bool wide = host->width() >= DadiStockItemSheet::kDialogFrom;
    DadiStockItemSheetArgs args;
    args.item = std::move(item);
    args.canManage = canManage;
    args.canRequest = canRequest;
    kjson::Array reasons;
    for (kjson::Object &reason : outputReasons)
        reasons.emplace_back(std::move(reason));
    args.outputReasons = std::move(reasons);
    args.wide = wide;
    QWidget *sheet = kMakeScreen(args);
    if (!sheet)
        co_return false;
    // The sheet answers with its changed flag; when the overlay goes without an answer (the
    // window closing), the flag as it stood then is the answer.
    std::shared_ptr<const bool> changed;
    // Fetched now, while the sheet exists; shared ownership keeps the flag readable after the
    // sheet is deleted. For a widget of another class it stays null, and a missing answer then
    // counts as false.
    if (auto *real = qobject_cast<DadiStockItemSheet *>(sheet))
        changed = real->changedFlag();
    KOverlayOptions options;
    options.objectName = QStringLiteral("estock-item-sheet");
    if (wide) {
        options.maxWidth = 820;
        options.sideGap = 32;
        options.edgeGap = 24;
        options.radius = KTheme::kRadiusSmall;
    } else {
        options.dragHandle = true;
        // In a window 1000 pixels high the sheet opens at 860 and can be pulled up to 950.
        options.heightFactor = 0.86;
        options.maxHeightFactor = 0.95;
        options.snapHeights = {0.86, 0.95};
    }
    QCoro::Task<std::optional<QVariant>> shown =
        host->showAdaptive(sheet, std::move(options), DadiStockItemSheet::kDialogFrom);
    const std::optional<QVariant> answer = co_await std::move(shown);
    if (!guard)
        co_return false;
    if (!answer)
        co_return changed &&*changed;
    // The type is checked first because toBool() also converts other values: a number 1 would
    // otherwise pass as a change.
    co_return answer->typeId() == QMetaType::Bool && answer->toBool();
}

QCoro::Task<bool> openFloorStockItemDialog(QPointer<QWidget> context, QString lang,
                                           kjson::Object item, bool canManage, kjson::Array reasons)
{
    if (!context)
        co_return false;
    DadiStockItemSheetArgs args;
    args.lang = std::move(lang);
    args.item = std::move(item);
    args.canManage = canManage;
    args.reasons = std::move(reasons);
    QWidget *content = kMakeScreen(args);
    if (!content)
        co_return false;
    KOverlayOptions options;
    options.barrierDismissible = false;
    options.maxWidth = 800;
    options.objectName = QStringLiteral("showDadiStockItem-dialog");
    QCoro::Task<std::optional<QVariant>> showing =
        KOverlayHost::of(context)->showDialog(content, options);
    const std::optional<QVariant> result = co_await std::move(showing);
    // There is no fallback on the changed flag here: a dialog that goes without an answer gives
    // false.
    co_return result && result->typeId() == QMetaType::Bool && result->toBool();
}
