#pragma once

#include "core/json.h"

#include <QString>

namespace area::operations {

/// A work order as another record's list sends it (a client's recent tickets), read once: the
/// id only from a JSON number (0 otherwise: it opens ticket 0, as the tickets list does), the
/// texts as `str` ("" when absent), the status colours from the map `status_tone` (`fg`, `bg`;
/// one that is no map reads as none). Nothing fails. Value type.
struct TicketCard {
    qint64 id = 0;
    QString code;
    QString title;
    QString client;
    QString statusLabel;
    QString statusFg;
    QString statusBg;
    QString stageLabel;
    QString dueDate;
    QString dueState;
    QString responsible;

    [[nodiscard]] static TicketCard fromJson(const kjson::Object &ticket);
};

} // namespace area::operations
