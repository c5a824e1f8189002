#include "screens/stock/stock_item_sheet_opener.h"

#include "nav/screen_registry.h"
#include "ui/runtime/overlay_host.h"

#include <QPointer>
#include <QVariant>

QCoro::Task<bool> showDadiStockItem(QWidget *over, kjson::Object item, bool canManage,
                                    QList<kjson::Object> outputReasons, bool canRequest)
{
    QPointer<QWidget> guard(over);
    if (!over)
        co_return false;
    kjson::Object values;
    values["item"] = std::move(item);
    values["canManage"] = canManage;
    values["canRequest"] = canRequest;
    kjson::Array reasons;
    for (kjson::Object &reason : outputReasons)
        reasons.emplace_back(std::move(reason));
    values["outputReasons"] = std::move(reasons);
    QWidget *sheet = KScreenRegistry::make(QStringLiteral("showDadiStockItem"), values);
    KOverlayOptions options;
    options.objectName = QStringLiteral("estock-item-sheet");
    options.maxHeightFactor = 0.92;
    QCoro::Task<std::optional<QVariant>> shown =
        KOverlayHost::of(over)->showAdaptive(sheet, std::move(options));
    const std::optional<QVariant> answer = co_await std::move(shown);
    if (!guard || !answer || answer->typeId() != QMetaType::Bool)
        co_return false;
    co_return answer->toBool();
}
