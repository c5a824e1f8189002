#pragma once

#include "core/json.h"
#include "core/reader_text.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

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

/// Who a notification is from: name, role label and photo.
struct NotificationActor {
    QString name;
    QString label;
    QString photo;
};

/// One notification as its row draws it and a tap opens it. Texts read as `str` ("" for
/// none); `is_read` and `archived` only as the JSON true; `grouped_count` as `integer` (1 when
/// it does not read); `ids` keeps its JSON numbers; an `actor` that is no map reads as none, a
/// `target` that is no map as no target (its `args` kept as they came for the opening route).
/// The title and body carry the reader's translation and the written text. Value type.
struct NotificationRecord {
    QString id;
    KReaderText title;
    KReaderText body;
    bool read = false;
    bool archived = false;
    QString tone;
    QString icon;
    qint64 grouped = 1;
    QString createdAt;
    std::optional<NotificationActor> actor;
    QString readAt;
    QString type;
    QString typeLabel;
    QList<qint64> ids;
    QString route;
    qint64 targetId = 0;
    kjson::Object targetArgs;
    QString webUrl;

    /// Whether the title or the body has a written text apart from the shown one.
    [[nodiscard]] bool hasOriginal() const { return title.differs() || body.differs(); }

    [[nodiscard]] static NotificationRecord fromJson(const kjson::Object &record);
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
