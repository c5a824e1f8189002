#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

namespace area::floor_requests {

/// One choice of the plain call screen: the key sent back and the row's text.
struct DadiCallPair {
    QString key;
    QString label;
};

/// The choices of a list the server gives as an object (key → text, or → {label|name}) or as
/// an array (objects with value|key|id and label|name, or plain values as key and label), in
/// the server's order; anything else gives none.
[[nodiscard]] QList<DadiCallPair> dadiCallPairs(const kjson::Value *value);

/// Whom the plain call screen can call (a map of the options' `targets`): the row's text (the
/// first of `label`, `name` and `id` that is there and not null, else ""), and the id, type and
/// kind sent back as `str`; a target without a `type` member goes as "user". Two targets are the
/// same when their ids and types read alike. Value type.
struct DadiCallTarget {
    QString label;
    QString id;
    QString type;
    QString sentType;
    QString kind;

    [[nodiscard]] bool same(const DadiCallTarget &other) const
    {
        return id == other.id && type == other.type;
    }
    [[nodiscard]] static DadiCallTarget fromJson(const kjson::Object &target);
};

/// The options as the plain call screen reads them (`call.php` without an action): the messages
/// and sources (`dadiCallPairs`), the targets (the maps of an array, or the map values of a map,
/// in order; other entries skipped, any other value none), the call's token and the source path
/// (`source_path_default`), both as `str`. No answer fails the load. Value type.
struct DadiCallChoicesPage {
    QList<DadiCallPair> messages;
    QList<DadiCallPair> sources;
    QList<DadiCallTarget> targets;
    QString csrf;
    QString sourcePath;

    [[nodiscard]] static DadiCallChoicesPage fromJson(const kjson::Object &answer);
};

} // namespace area::floor_requests
