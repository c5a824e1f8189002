#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <string_view>

namespace area::home {

/// A choice of the notifications page: a tab (key and text), a type or a sort (value and text).
struct NotificationsChoice {
    QString value;
    QString label;

    bool operator==(const NotificationsChoice &) const = default;
};

/// What the page's head shows: title, subtitle, the unread count (the mark-all button), the
/// tabs, the type and sort menus and the texts. Two heads are equal when they show the same.
struct NotificationsHead {
    QString title;
    QString subtitle;
    qint64 unread = 0;
    QList<NotificationsChoice> tabs;
    QList<NotificationsChoice> types;
    QList<NotificationsChoice> sorts;
    /// The page's labels as `str` of each member (a number as its digits).
    QHash<QString, QString> labels;

    bool operator==(const NotificationsHead &) const = default;
};

/// The answer of the notifications page around its items (which the rows model reads where they
/// arrive): the head and whether a further page follows. No answer fails the load: texts read
/// as `str` (a number as its digits, "" for none), `unread` as `integer` (0 when it does not
/// read), `has_more` only for the JSON literal true, a list member that is no list reads as
/// empty (entries that are not maps skipped), a `labels` that is no map as an empty one. Value
/// type.
struct NotificationsPage {
    NotificationsHead head;
    bool hasMore = false;

    /// The `labels` entry `key`; "" when it has none.
    [[nodiscard]] QString label(std::string_view key) const
    {
        return head.labels.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
    }

    [[nodiscard]] static NotificationsPage fromJson(const kjson::Object &answer);
};

} // namespace area::home
