#pragma once

#include "core/json.h"

#include <QString>

/// The overtime-limit figures of one overtime request, as the request's detail and the approvals'
/// items carry them (`board_*` members): the badge and projection texts the server wrote (blanks
/// around cut; "" when missing), the note, and the minutes approved, requested, projected, of the
/// limit and over it (read as `kjson::integer`, 0 when missing or no number). Any item reads.
/// Value type.
struct OvertimeBoardItem {
    QString badge;
    QString projection;
    QString note;
    qint64 approvedMinutes = 0;
    qint64 requestMinutes = 0;
    qint64 projectedMinutes = 0;
    qint64 limitMinutes = 0;
    qint64 overMinutes = 0;

    [[nodiscard]] static OvertimeBoardItem fromJson(const kjson::Object &item);
};
