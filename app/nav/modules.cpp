/*
 * Turns a module key into a new screen widget. The live registry's rows are asked first and the
 * compiled-in table second, so an area's row wins over a table row with the same key. Both paths
 * end in `moduleScreen`, which builds the class from its value spec and wraps it in a titled page
 * when the row has a title key.
 */
#include "nav/modules.h"

#include "l10n/s.h"
#include "nav/area_registry.h"
#include "nav/route_values.h"
#include "nav/screen_registry.h"

namespace {

struct ModuleRow {
    const char *key;
    const char *className;
    const char *values;
    const char *titleKey;
};

constexpr ModuleRow kModuleRows[] = {
#define K_MODULE(key, className, values, titleKey) {key, className, values, titleKey},
#include "nav/module_table.inc"
#undef K_MODULE
};

} // namespace

namespace {

QWidget *moduleScreen(const QString &className, const char *values, const QString &titleKey)
{
    // The empty `KRouteInput` means no route argument or parameter reaches the value spec.
    QWidget *screen = KScreenRegistry::make(className, kRouteValues(values, KRouteInput{}));
    if (!titleKey.isEmpty())
        return new KTitledPage(S::t(titleKey), screen);
    return screen;
}

} // namespace

QWidget *KModules::screenFor(const QString &key)
{
    if (KAreaRegistry::hasInstance()) {
        if (const KModuleRow *row = KAreaRegistry::instance().moduleRow(key)) {
            // `moduleScreen` takes a bare pointer, so the converted text is held in a local whose
            // bytes last until it returns.
            const QByteArray values = row->values.toUtf8();
            return moduleScreen(row->className, values.constData(), row->titleKey);
        }
    }
    for (const ModuleRow &row : kModuleRows) {
        if (key != QLatin1String(row.key))
            continue;
        return moduleScreen(QString::fromLatin1(row.className), row.values,
                            QString::fromLatin1(row.titleKey));
    }
    return KScreenRegistry::make(QStringLiteral("NotificationsScreen"));
}

QList<KRouteRow> KModules::rows()
{
    QList<KRouteRow> rows;
    for (const ModuleRow &row : kModuleRows)
        rows.append(KRouteRowData{row.key, row.className, row.values}.row());
    if (KAreaRegistry::hasInstance()) {
        for (const KModuleRow &row : KAreaRegistry::instance().moduleRows())
            rows.append({row.key, row.className, row.values, {}});
    }
    return rows;
}
