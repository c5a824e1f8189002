#pragma once

#include <QList>
#include <QString>

struct KRouteRow;

class QWidget;

/// The module catalogue's keys and the screen of each (the areas' module rows, then the table
/// of modules whose screens no area builds yet, nav/module_table.inc), always in its default view
/// (the "more" list, the `module` route and the desktop shell's module tabs use it). UI thread.
class KModules final {
public:
    KModules() = delete;
    /// A new screen for the module key, never null: an unknown key (compared exactly) gives
    /// the notifications screen. Titled rows use the current interface language.
    [[nodiscard]] static QWidget *screenFor(const QString &key);
    /// The catalogue as route rows (module key, class, value spec), for the table checks: the
    /// table's, then the live registry's.
    [[nodiscard]] static QList<KRouteRow> rows();
};
