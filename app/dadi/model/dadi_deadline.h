#pragma once

#include "core/json.h"

#include <QHash>
#include <QString>

#include <optional>

namespace area::dadi {

/// The texts of a deadline answer's `copy` by the server's key ("modal_title", "edit_action",
/// …): none when `copy` is no map; a member that is null is left out (the dialog falls back to
/// the floor's texts for it), one of another kind reads as `str`.
using DadiDeadlineTexts = std::optional<QHash<QString, QString>>;

/// A work order's deadline editor as the ticket pages give it: whether the worker may change
/// the deadline, whether a badge must identify them first, and its texts. Nothing fails: the
/// flags read as `isTrue`, `copy` as `DadiDeadlineTexts`. Value type.
struct DadiDeadlineEditor {
    bool canEdit = false;
    bool requiresBadge = false;
    DadiDeadlineTexts copy;

    /// Whether the deadline button shows for this editor on ticket `ticketId` (a real id, and
    /// the worker may edit or identify).
    [[nodiscard]] bool shows(qint64 ticketId) const
    {
        return ticketId >= 1 && (canEdit || requiresBadge);
    }

    [[nodiscard]] static DadiDeadlineEditor fromJson(const kjson::Object &editor);
};

/// The answer to a deadline "prepare" or "save": `ok` (`isTrue`), the stored `due_date`, the
/// editor's name (`editor.name`), the `edit_token` and `version` to send back as they came, the
/// answer's texts and its `error` text. Nothing fails; texts read as `str`. Value type.
struct DadiDeadlineReply {
    bool ok = false;
    QString dueDate;
    QString editorName;
    QString editToken;
    QString version;
    DadiDeadlineTexts copy;
    QString error;

    [[nodiscard]] static DadiDeadlineReply fromJson(const kjson::Object &body);
};

} // namespace area::dadi
