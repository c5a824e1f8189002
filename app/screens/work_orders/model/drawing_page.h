#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

/// One file of a work order's drawing (the drawing's `hero` or an entry of its `items`): its id
/// and ticket (`integer`), its texts trimmed, its size (`integer`, at least 0), whether it is a
/// 3D model (`kind` exactly "glb" or "cad3d"), its badge ("3D" for a model, else the upper-cased
/// extension) and whether the viewer can open it (id and ticket both at least 1); `entry` is the
/// entry as it came. Value type.
struct DrawingFile {
    kjson::Object entry;
    qint64 id = 0;
    qint64 ticketId = 0;
    QString name;
    QString file;
    QString kind;
    QString ext;
    QString thumbUrl;
    qint64 size = 0;
    bool is3d = false;
    QString badge;
    bool openable = false;

    /// The name the viewer shows: `file`, else `name`.
    [[nodiscard]] QString viewerName() const { return file.isEmpty() ? name : file; }

    [[nodiscard]] static DrawingFile fromJson(const kjson::Object &entry);
};

/// The drawing block of a work-order row (`hero`, `thumb`, `count`, `items`), read once where a
/// tile or peek is made: the main file (`hero` when it is a map), the preview's address
/// (`thumb.thumb_url`, trimmed), the number of files (`count` as `integer`) and the files (the
/// maps of `items`, a value of another kind counting as none; without any, the main file alone).
/// Nothing fails. Value type.
struct WorkOrderDrawing {
    std::optional<DrawingFile> hero;
    QString thumbUrl;
    qint64 count = 0;
    QList<DrawingFile> files;

    [[nodiscard]] static WorkOrderDrawing fromJson(const kjson::Object &drawing);
};
