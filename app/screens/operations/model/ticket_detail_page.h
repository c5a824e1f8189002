#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace area::operations {

/// A row of a work order's section: its field key and value as text.
struct TicketDetailField {
    QString key;
    QString value;
};

/// A section the workspace describes: its key and its rows.
struct TicketDetailSection {
    QString key;
    QList<TicketDetailField> rows;
};

/// A comment: author, time as the server wrote it, body, and whether it is the user's own (only
/// the JSON literal true).
struct TicketDetailComment {
    QString author;
    QString createdAt;
    QString body;
    bool mine = false;
};

/// The answer of the work order's detail (`ticket`, `web_url`, `can_comment`). An answer whose
/// `ticket` is no map fails the load (`fromJson` throws `KApiError` "bad_payload"); everything
/// else reads as empty: texts as `str` ("" for none; the description trimmed), the status tone's
/// `fg` and `bg` as written, `file_count` only when it reads as a number, `can_comment` only
/// for the JSON literal true, a list member that is no list as none (sections and comments that
/// are not maps skipped; `commentCount` counts every entry of `comments`). The stages stay the
/// map the server sent (`stages`, a free-form block the shared stages view reads), kept only
/// when its `items` is a list with entries. Value type.
struct TicketDetailPage {
    QString code;
    QString title;
    QString statusLabel;
    QString statusFg;
    QString statusBg;
    QString stageLabel;
    QString priorityLabel;
    QString dueDate;
    bool overdue = false;
    std::optional<double> fileCount;
    std::optional<kjson::Object> stages;
    QList<TicketDetailSection> sections;
    QString description;
    int commentCount = 0;
    QList<TicketDetailComment> comments;
    QString webUrl;
    bool canComment = false;

    [[nodiscard]] static TicketDetailPage fromJson(const kjson::Object &answer);
};

} // namespace area::operations
