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

QWidget *KModules::screenFor(const QString &key)
{
    for (const ModuleRow &row : kModuleRows) {
        if (key != QLatin1String(row.key))
            continue;
        QWidget *screen = KScreenRegistry::make(QString::fromLatin1(row.className),
                                                kRouteValues(row.values, KRouteInput{}));
        if (*row.titleKey)
            return new KTitledPage(S::t(QString::fromLatin1(row.titleKey)), screen);
        return screen;
    }
    return KScreenRegistry::make(QStringLiteral("NotificationsScreen"));
}

QList<KRouteRow> KModules::rows()
{
    QList<KRouteRow> rows;
    for (const ModuleRow &row : kModuleRows)
        rows.append(KRouteRowData{row.key, row.className, row.values}.row());
    return rows;
}
