#include "screens/mfg_docs/md_detail_opener.h"

#include "core/json.h"
#include "nav/screen_registry.h"
#include "ui/runtime/navigator.h"

#include <QVariant>
#include <QWidget>

QCoro::Task<bool> mdShowDetail(QWidget *from, QString kind, qint64 id, bool wide)
{
    Q_UNUSED(wide);
    KNavigator *navigator = from ? KNavigator::of(from) : nullptr;
    if (!navigator || id < 1)
        co_return false;
    kjson::Object values;
    values["kind"] = kjson::jstr(kind);
    values["id"] = id;
    // The document page is its own screen; until it is built, its placeholder shows the values.
    QWidget *page = KScreenRegistry::make(QStringLiteral("MdDetailPage"), values);
    QCoro::Task<QVariant> pushed = navigator->push(page);
    const QVariant result = co_await std::move(pushed);
    co_return result.typeId() == QMetaType::Bool &&result.toBool();
}
