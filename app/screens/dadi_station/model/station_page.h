#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace area::dadi_station {

/// A person at work on a step: the name and the photo's address ("" for none).
struct StationPerson {
    QString name;
    QString photo;

    [[nodiscard]] static StationPerson fromJson(const kjson::Object &person);
};

/// The sub-step of a work order the station shows (the order's first step).
struct StationStep {
    QString key;
    /// "not_started", "in_progress", "paused", "done", …; "not_started" when the answer has none.
    QString status = QStringLiteral("not_started");
    QString statusLabel;
    QString tone;
    QList<StationPerson> activePeople;
};

/// One work order of the station's queue.
struct StationTicket {
    /// The work order's id when it is a JSON number above 0; none otherwise (its card opens
    /// nothing).
    std::optional<qint64> id;
    QString ref;
    QString title;
    QString client;
    QString pieceQuantity;
    QString pieceQuantityLabel;
    /// As the server wrote it ("2024-03-07").
    QString dueDate;
    QString durationLabel;
    /// The drawing and the business case as they came (their widgets read them); none when the
    /// member is no map.
    std::optional<kjson::Object> drawing;
    std::optional<kjson::Object> gyoumu;
    StationStep step;

    [[nodiscard]] static StationTicket fromJson(const kjson::Object &ticket);
};

/// One entry of a recent history: who did what, where, on which order, the notes and when.
struct StationHistoryEntry {
    QString actor;
    QString actorPhoto;
    QString actionLabel;
    QString step;
    QString ticket;
    QString title;
    QString notes;
    QString atLabel;
    QString source;

    [[nodiscard]] static StationHistoryEntry fromJson(const kjson::Object &entry);
};

/// The accepted answer of station.php (one whose `ok` is true; the screen shows any other as
/// refused before it reads this): the station's label and figures, its queue of work orders
/// and the recent history. No accepted answer fails the load: texts read as `str` (a number as
/// its digits, "" for none), a `station` that is no map reads as none, a `tickets`, `history`,
/// `steps` or `active_people` that is no list reads as empty and their entries that are not
/// maps are skipped. Value type.
struct StationPage {
    /// Whether the answer has a `station` map (its label stands in for the screen's own).
    bool hasStation = false;
    QString label;
    /// The station's figures as the server wrote them; "" for none.
    QString queueCount;
    QString inProgressCount;
    QList<StationTicket> tickets;
    QList<StationHistoryEntry> history;

    [[nodiscard]] static StationPage fromJson(const kjson::Object &answer);
};

} // namespace area::dadi_station
