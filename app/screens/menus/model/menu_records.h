#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

/// One entry of a menu (a web menu item, a rail module, a shortcut of the program): its texts
/// as `kjson::str` (a missing member, null, a list or a map as ""), its badge (the whole value
/// of a number, 0 for none or a badge of another kind), and whether it opens outside the
/// program (`external` the JSON true) or is hidden by the user (`hidden` the JSON true).
/// `source` is the item as the menu holds it: opening it (`KWebMenu::open`) and the native
/// check (`KWebMenu::isNative`) take that. Reading fails nothing. Value type.
struct KMenuItem {
    QString key;
    QString label;
    QString url;
    QString icon;
    QString sub;
    QString route;      ///< "web" when the item has none
    qint64 id = 0;      ///< a number's whole value, else 0
    kjson::Object args; ///< the route's arguments (a map, else none)
    qint64 badge = 0;
    bool external = false;
    bool hidden = false;
    kjson::Object source;

    [[nodiscard]] static KMenuItem fromJson(const kjson::Object &item);
    [[nodiscard]] static QList<KMenuItem> listOf(const QList<kjson::Object> &items);
};

/// A labelled group of a section's items (entries of `items` that are no map skipped).
struct KMenuGroup {
    QString label;
    QList<KMenuItem> items;
    qint64 badge = 0; ///< the sum of its items' badges
};

/// A section of a menu: its id (text form), its identity (the id when the section has one that
/// is not null, else the label), label, icon, colour text, whether the user hid it, and its
/// groups (a `groups` that is no list as none, entries that are no map skipped). `folds` is
/// true from 9 items and 2 labelled groups on: the views fold the groups then. Reading fails
/// nothing. Value type.
struct KMenuSection {
    QString id;
    QString identity;
    QString label;
    QString icon;
    QString color;
    bool hidden = false;
    bool folds = false;
    QList<KMenuGroup> groups;
    qint64 badge = 0; ///< the sum of its items' badges

    /// Every item of every group, in order.
    [[nodiscard]] QList<KMenuItem> items() const;
    [[nodiscard]] qsizetype itemCount() const;

    [[nodiscard]] static KMenuSection fromJson(const kjson::Object &section);
    [[nodiscard]] static QList<KMenuSection> listOf(const QList<kjson::Object> &sections);
};

/// The Material icon name of a module of the program's catalogue (its key as the menus name
/// it), `fallback` for a key it does not know.
[[nodiscard]] QString kModuleIcon(const QString &key, const QString &fallback);
